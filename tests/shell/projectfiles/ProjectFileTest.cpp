// Tests of the project file: saving and opening, failed saves, and damaged or hostile projects.

#include "ProjectFixture.h"

#include "NoFileOverride.h"
#include "ZipTestSupport.h"
#include "u_ZipArchive.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <functional>
#include <random>

namespace {

// These are the three texts the open shows: for an unreadable archive, for a missing or broken
// page entry, and for a broken library list.
const QString InvalidFormat = QStringLiteral("Invalid file format.");
const QString InvalidWebPage = QStringLiteral("Invalid WebPage File.");
const QString LibraryFailure = QStringLiteral("An error has occured while loading the Library.");

QByteArray Entry(const QString& archive, const QString& name)
{
    TZipReader reader(archive);
    return reader.ReadEntry(name);
}

// Lists every entry of a folder, hidden and system ones included. A failed or completed save must
// leave nothing beside the project file.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The library's entries a saved project holds: sub-folder, ID and extension of each local item.
QStringList LibraryEntries()
{
    QStringList names;
    for (int i = 0; i < GlobalLibrary().Count(); ++i) {
        const TLibItem* item = GlobalLibrary().GetItem(i);
        // Items loaded from a URL have no file of their own, so they have no archive entry.
        if (!item->LoadFromURL())
            names << item->GetSubFolder(false) + item->ID() + item->Extention();
    }
    return names;
}

} // namespace

class ProjectFiles : public ProjectFixture
{
};

// ---------------------------------------------------------------------------------------------
// Save and open

TEST_F(ProjectFiles, SaveWritesTheArchiveOfThePageAndItsLibraryFiles)
{
    StartProject();
    BuildPage();
    const QString project = Path(QStringLiteral("projects/site.vlp"));
    m_SaveName = project;
    // The name dialog returns a path inside projects, so the folder has to exist first.
    QDir().mkpath(Path(QStringLiteral("projects")));

    Trigger("FileSave");

    EXPECT_EQ(Boxes(), QStringList{});
    EXPECT_EQ(Editor().FileName(), project);
    EXPECT_FALSE(Editor().Modified());
    // After the save, the folder holds only the archive, with no temporary file left beside it.
    EXPECT_EQ(FilesIn(Path(QStringLiteral("projects"))), QStringList{QStringLiteral("site.vlp")});
    // One entry per local item, named by ID and the item's own extension (the GIF keeps ".gif").
    EXPECT_EQ(UnzipList(project), Sorted(QStringList{QStringLiteral("WebPage.xml"), QStringLiteral("library.xml")}
                                          + LibraryEntries()));
    EXPECT_EQ(LibraryEntries().filter(QStringLiteral(".gif")).size(), 1);
    QString output;
    // unzip's test mode must accept the archive. Its output is shown on failure.
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), project}, &output), 0) << output.toStdString();
    // The archive comment must have its fixed opening and end with a closing parenthesis.
    EXPECT_TRUE(TZipReader(project).Comment().startsWith(QStringLiteral("Velmora Project File ("))) << TZipReader(project).Comment().toStdString();
    EXPECT_TRUE(TZipReader(project).Comment().endsWith(QLatin1Char(')')));

    const QByteArray xml = Entry(project, QStringLiteral("WebPage.xml"));
    // The page file starts with an XML declaration, a CRLF and the root element with FileVersion
    // 1.4.
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VelmoraFile FileVersion=\"1.4\"")) << xml.left(120).toStdString();
    // The page file equals the page's own XML minus the action that no event runs.
    EXPECT_EQ(xml, WithoutAction(PageXml(), m_UnusedActionID))
        << "the page, then its action library without the action no event runs";
    EXPECT_NE(ThePage().ActionLibrary().FindAction(m_UnusedActionID), nullptr) << "which the page keeps";
    // Each local item is stored byte-identical to its file on disk.
    for (int i = 0; i < GlobalLibrary().Count(); ++i) {
        const TLibItem* item = GlobalLibrary().GetItem(i);
        if (!item->LoadFromURL()) {
            EXPECT_EQ(Entry(project, item->GetSubFolder(false) + item->ID() + item->Extention()), ReadTestFile(item->FileName()));
        }
    }
    m_Main->UpdateIdleActions();
    EXPECT_FALSE(m_Main->Action(QStringLiteral("FileSave"))->isEnabled());
}

TEST_F(ProjectFiles, OpenGivesBackThePageAndLibraryAndASecondSaveTheSameWebPageXml)
{
    StartProject();
    BuildPage();
    const QString first = Path(QStringLiteral("projects/site.vlp"));
    SaveAs(first);
    // The library summary is taken before New, so it can be compared after the open.
    const QStringList library = LibrarySummary();
    // The file holds only what its next open keeps: the action no event runs stays out of it.
    const QByteArray expected = Entry(first, QStringLiteral("WebPage.xml"));
    EXPECT_FALSE(expected.contains(m_UnusedActionID.toUtf8()));
    EXPECT_NE(ThePage().ActionLibrary().FindAction(m_UnusedActionID), nullptr) << "the page keeps it";

    // New must empty both the library and the page before the open. Otherwise a passing comparison
    // could come from the old state.
    Trigger("FileNew");
    ASSERT_EQ(GlobalLibrary().Count(), 0);
    ASSERT_EQ(ThePage().Children().Count(), 0);
    Open(first);

    EXPECT_EQ(Boxes(), QStringList{});
    EXPECT_EQ(Editor().FileName(), first);
    EXPECT_FALSE(Editor().Modified());
    EXPECT_EQ(LibrarySummary(), library);
    // The purged action is now missing from the page too, because the file never held it.
    EXPECT_EQ(ThePage().ActionLibrary().FindAction(m_UnusedActionID), nullptr) << "the unreferenced action is purged";
    // The opened page serializes to the same bytes that were stored.
    EXPECT_EQ(PageXml(), expected);
    EXPECT_FALSE(QFileInfo::exists(WorkFolder())) << "the open ends by deleting the work folder";
    m_Main->UpdateIdleActions();
    EXPECT_FALSE(m_Main->Action(QStringLiteral("FileSave"))->isEnabled());
    EXPECT_TRUE(m_Main->Action(QStringLiteral("FileSaveAs"))->isEnabled());
    EXPECT_TRUE(m_Main->Action(QStringLiteral("FileExportHTML"))->isEnabled());

    // Save, open, save: the same page file and the same entries.
    const QString second = Path(QStringLiteral("projects/again.vlp"));
    // A second save of the opened page gives the same page file and the same entry names as the
    // first.
    SaveAs(second);
    EXPECT_EQ(Entry(second, QStringLiteral("WebPage.xml")), expected);
    EXPECT_EQ(UnzipList(second), UnzipList(first));
}

TEST_F(ProjectFiles, APlainWhitePictureDeflatedBeyondAThousandToOneOpensAsSaved)
{
    StartProject();
    // A 1024 × 1024 RGB888 BMP carries 3 × 1,048,576 = 3,145,728 bytes of pixels plus its header.
    // That is why its size exceeds 3 << 20.
    QImage white(1024, 1024, QImage::Format_RGB888);
    white.fill(Qt::white);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(white.save(&buffer, "BMP"));
    ASSERT_GT(bmp.size(), 3 << 20);
    // The picture becomes the page background, so the page refers to it after the open.
    TLibItem& picture = AddLibraryFile(QStringLiteral("white.bmp"), bmp);
    ThePage().SetBackImageID(picture.ID());
    const QString entry = picture.GetSubFolder(false) + picture.ID() + picture.Extention();
    const QString project = Path(QStringLiteral("projects/white.vlp"));
    SaveAs(project);
    ASSERT_EQ(Boxes(), QStringList{});
    const QStringList library = LibrarySummary();
    {
        // The fixture is the case: the save deflated the picture beyond 1000:1.
        int code = 0;
        // libzip opens the saved archive directly to read the entry's stored sizes. A size over
        // 1000 × comp_size means this 3 MiB picture was stored in under about 3.2 kB.
        zip_t* archive = zip_open(QFile::encodeName(project).constData(), ZIP_RDONLY, &code);
        ASSERT_NE(archive, nullptr);
        zip_stat_t stat;
        ASSERT_EQ(zip_stat(archive, entry.toUtf8().constData(), 0, &stat), 0);
        EXPECT_GT(stat.size, 1000 * stat.comp_size);
        zip_discard(archive);
    }

    Trigger("FileNew");
    // This open must accept the high ratio, while the GiB-of-zeros cases further down must be
    // refused.
    Open(project);

    EXPECT_EQ(Boxes(), QStringList{});
    EXPECT_EQ(Editor().FileName(), project);
    EXPECT_EQ(LibrarySummary(), library);
    // The reopened image keeps its bytes, its width of 1024 and a preview, and it is still the
    // page background.
    const auto* opened = dynamic_cast<const TLibImage*>(GlobalLibrary().GetItem(0));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(ReadTestFile(opened->FileName()), bmp);
    EXPECT_EQ(opened->OriginalWidth(), 1024);
    EXPECT_NE(opened->GetPreview(), nullptr);
    EXPECT_EQ(ThePage().BackImageID(), opened->ID());
}

TEST_F(ProjectFiles, ADamagedPictureOpensWithItsMessageAndTheOtherPicturesAsSaved)
{
    // Cut short inside its pixel data: the picture's header is whole, only decoding it finds the damage.
    StartProject();
    BuildPage();
    // The pixels vary with x and y, so the PNG holds real compressed data that a cut can damage.
    TLibItem& damaged = AddLibraryFile(QStringLiteral("noise.png"), [] {
        QImage image(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xFF));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }());
    const QString damagedEntry = damaged.GetSubFolder(false) + damaged.ID() + damaged.Extention();
    const QString saved = Path(QStringLiteral("projects/site.vlp"));
    SaveAs(saved);
    const QStringList library = LibrarySummary();
    std::vector<TTestEntry> entries;
    {
        TZipReader reader(saved);
        for (const QString& name : reader.EntryNames()) {
            QByteArray data = reader.ReadEntry(name);
            // The picture's entry is halved while every other entry is copied unchanged.
            // BuildArchive then writes a new archive, so only decoding the picture can find the
            // damage.
            if (name == damagedEntry)
                data.truncate(data.size() / 2);
            entries.push_back({name, data});
        }
    }
    const QString received = Path(QStringLiteral("received.vlp"));
    BuildArchive(received, entries);

    Trigger("FileNew");
    Open(received);

    // Exactly one box appears, and it names noise.png. The page still has its three components.
    ASSERT_EQ(Boxes().size(), 1) << Boxes().join(u'\n').toStdString();
    EXPECT_TRUE(Boxes()[0].startsWith(QStringLiteral("The picture \"noise.png\" of the library cannot be shown")))
        << Boxes()[0].toStdString();
    EXPECT_EQ(ThePage().Children().Count(), 3);
    const QStringList opened = LibrarySummary();
    ASSERT_EQ(opened.size(), library.size());
    for (qsizetype i = 0; i < opened.size(); ++i) {
        SCOPED_TRACE(library[i].toStdString());
        // Only the damaged picture's summary changes, to a 0 × 0 size with no preview. The other
        // items must match the saved ones.
        if (library[i].contains(QStringLiteral(" noise.png ")))
            EXPECT_TRUE(opened[i].contains(QStringLiteral(" 0x0 preview=0 "))) << opened[i].toStdString();
        else
            EXPECT_EQ(opened[i], library[i]);
    }
    // The work folder is deleted even though a picture failed.
    EXPECT_FALSE(QFileInfo::exists(WorkFolder()));
}

TEST_F(ProjectFiles, EveryOpenStartsFromAnEmptyWorkFolder)
{
    // A project without library, saved first; then one with pictures, whose save leaves its files
    // in the work folder. Opening the first must not pick them up.
    StartProject();
    AddComponent<TVEComponentButton>(QStringLiteral("Plain"), 5, 5);
    const QString plain = Path(QStringLiteral("plain.vlp"));
    SaveAs(plain);
    // With an empty library, the archive holds only WebPage.xml and no library.xml.
    EXPECT_EQ(UnzipList(plain), QStringList{QStringLiteral("WebPage.xml")}) << "an empty library writes nothing";

    Trigger("FileNew");
    BuildPage();
    SaveAs(Path(QStringLiteral("pictures.vlp")));
    // The second save leaves library.xml and its files in the work folder, which the next open
    // must ignore.
    ASSERT_TRUE(QFileInfo::exists(WorkFolder() + QStringLiteral("library.xml")));

    // Opening the plain project must give an empty library and its one button, not the pictures
    // left behind.
    Open(plain);
    EXPECT_EQ(Boxes(), QStringList{});
    EXPECT_EQ(GlobalLibrary().Count(), 0);
    ASSERT_EQ(ThePage().Children().Count(), 1);
    EXPECT_EQ(ThePage().Children()[0]->Name(), QStringLiteral("Plain"));
}

TEST_F(ProjectFiles, InfoZipArchiveWithBackslashNamesOpensWithItsPictures)
{
    StartProject();
    BuildPage();
    SaveAs(Path(QStringLiteral("site.vlp")));
    const QStringList library = LibrarySummary();
    const QByteArray page = WithoutAction(PageXml(), m_UnusedActionID);

    // The same files zipped by Info-ZIP, then named as an archive written on Windows names them.
    QString output;
    // The saved archive is unpacked into "files". zip then runs from inside that folder, which
    // keeps the entry names relative.
    ASSERT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), Path(QStringLiteral("site.vlp")), QStringLiteral("-d"), Path(QStringLiteral("files"))}, &output), 0)
        << output.toStdString();
    ASSERT_EQ(RunTool(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), Path(QStringLiteral("old.vlp")), QStringLiteral(".")}, &output,
                      Path(QStringLiteral("files"))),
              0)
        << output.toStdString();
    QByteArray bytes = ReadTestFile(Path(QStringLiteral("old.vlp")));
    // The bytes are replaced with bytes of the same length, so header sizes and offsets stay valid
    // while the entry names change to backslash form.
    bytes.replace("images/", "images\\").replace("flash/", "flash\\");
    WriteTestFile(Path(QStringLiteral("old.vlp")), bytes);
    // At least two entries must now carry "images\". Otherwise the open below would not exercise
    // the backslash names.
    ASSERT_TRUE(TZipReader(Path(QStringLiteral("old.vlp"))).EntryNames().filter(QStringLiteral("images\\")).size() >= 2);

    Trigger("FileNew");
    Open(Path(QStringLiteral("old.vlp")));

    EXPECT_EQ(Boxes(), QStringList{});
    EXPECT_EQ(LibrarySummary(), library);
    // The opened page must equal the saved page minus the unused action, as in a normal open.
    EXPECT_EQ(PageXml(), page);
}

TEST_F(ProjectFiles, ReadOnlyProjectOpensInPlaceAndStaysUntouched)
{
    StartProject();
    BuildPage();
    const QString project = Path(QStringLiteral("projects/site.vlp"));
    SaveAs(project);
    const QStringList library = LibrarySummary();
    Trigger("FileNew");
    // The project becomes read-only, and its folder becomes readable and enterable by the owner
    // but not writable. Nothing can be created beside the project.
    QFile::setPermissions(project, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QFile::setPermissions(Path(QStringLiteral("projects")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QMap<QString, QByteArray> before = FolderSnapshot(Path(QStringLiteral("projects")));
    const QDateTime modified = QFileInfo(project).lastModified();

    {
        TNoFileOverride asUser;
        Open(project);
    }

    // Write permission is restored before the checks, so the test folder can still be cleaned up
    // whatever they find.
    QFile::setPermissions(Path(QStringLiteral("projects")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(Boxes(), QStringList{});
    EXPECT_EQ(LibrarySummary(), library);
    EXPECT_EQ(Editor().FileName(), project);
    // The folder's contents and the project's modification time are unchanged, so the open wrote
    // nothing there.
    EXPECT_EQ(FolderSnapshot(Path(QStringLiteral("projects"))), before);
    EXPECT_EQ(QFileInfo(project).lastModified(), modified);
}

TEST_F(ProjectFiles, StartWithAProjectArgumentOpensItWithItsPictures)
{
    {
        StartProject();
        BuildPage();
        // The first program run saves the project under an upper-case name and suffix.
        SaveAs(Path(QStringLiteral("Site.VLP")));
    }
    const QStringList library = LibrarySummary();
    TVelmoraStartup startup = ProjectStartup();
    // The second start gets the path as its project argument and must open it with its pictures
    // and three components.
    startup.ProjectArgument = Path(QStringLiteral("Site.VLP"));
    StartProject(startup);

    EXPECT_EQ(Boxes(), QStringList{});
    EXPECT_EQ(Editor().FileName(), Path(QStringLiteral("Site.VLP")));
    EXPECT_EQ(LibrarySummary(), library);
    EXPECT_EQ(ThePage().Children().Count(), 3);
}

// ---------------------------------------------------------------------------------------------
// Archives that cannot be opened

namespace {

// The ID that library.xml gives the picture. The same ID builds the picture's entry name.
const QString PictureID = QStringLiteral("{0F8E2B4C-1A2B-4C3D-9E8F-0123456789AB}");

// A library list with a single png item, whose file name is made from "zeros" and the item's
// extension.
QByteArray LibraryXml()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmoraFile FileVersion=\"1.3\" PropFormat=\"attr\">"
                          "<VLLibrary><TLibImage Extention=\".png\" ID=\"%1\" NamePartial=\"zeros\"/></VLLibrary></VelmoraFile>")
        .arg(PictureID)
        .toUtf8();
}

// A minimal page file holding one button named "Kept".
const QByteArray PageWithButton =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmoraFile FileVersion=\"1.4\" PropFormat=\"attr\">"
    "<TVEComponentWebPage Name=\"WebPage\" Width=\"800\" Height=\"600\" ZOrder=\"0\" Visibility=\"visible\">"
    "<ComponentList><TVEComponentButton Name=\"Kept\" Width=\"100\" Height=\"30\" ZOrder=\"0\" Visibility=\"visible\"/></ComponentList>"
    "</TVEComponentWebPage></VelmoraFile>";

// A page with a button and two components of kinds no build knows, one of them twice and one
// nested in a panel.
const QByteArray PageWithUnknownKinds =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmoraFile FileVersion=\"1.4\" PropFormat=\"attr\">"
    "<TVEComponentWebPage Name=\"WebPage\" Width=\"800\" Height=\"600\" ZOrder=\"0\" Visibility=\"visible\">"
    "<ComponentList><TVEComponentButton Name=\"Kept\" Width=\"100\" Height=\"30\" ZOrder=\"0\" Visibility=\"visible\"/>"
    "<TVEComponentHologram Name=\"Ghost\"/><TVEComponentHologram Name=\"Ghost2\"/>"
    "<TVEComponentPanel Name=\"Box\" Width=\"200\" Height=\"200\"><ComponentList><TVEComponentTheremin Name=\"Sound\"/>"
    "</ComponentList></TVEComponentPanel></ComponentList>"
    "</TVEComponentWebPage></VelmoraFile>";

// Each unknown kind is named once, even though the hologram appears twice. The theremin nested in
// the panel is found as well.
const QString UnknownKindsWarning = QStringLiteral(
    "Components of a kind this version does not know were left out of the page: TVEComponentHologram, TVEComponentTheremin.");

// An archive of a page whose library lists one picture made of 1 GiB of zeros; built once.
const QByteArray& GiBPictureArchive()
{
    // Built once, on first use, then kept in a static. The third field of the picture entry is the
    // size of the zero-filled entry, here 1 << 30 bytes. The temporary folder disappears once the
    // bytes have been read.
    static const QByteArray bytes = [] {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("zeros.vlp"));
        BuildArchive(path, {{QStringLiteral("WebPage.xml"), PageWithButton},
                            {QStringLiteral("library.xml"), LibraryXml()},
                            {QStringLiteral("images/") + PictureID + QStringLiteral(".png"), {}, 1ll << 30}});
        return ReadTestFile(path);
    }();
    return bytes;
}

struct THostileCase
{
    // Becomes the test suffix through the name generator.
    const char* name;
    // Writes the archive. The second argument is the projects folder, which the absolute-path case
    // aims at.
    std::function<void(const QString& archive, const QString& sandbox)> build;
    QStringList messages;   // the boxes shown, in order
    int expectChildren;     // components on the page afterwards
    // Whether the file opens and becomes the editor's file name.
    bool expectOpened = false;
    // When set, peak memory growth during the open is checked.
    bool checkMemory = false;
};

void PrintTo(const THostileCase& c, std::ostream* out)
{
    *out << c.name;
}

std::function<void(const QString&, const QString&)> Bytes(QByteArray data)
{
    // The data is captured by value, so the bytes are written as they were when the case was
    // listed.
    return [data](const QString& archive, const QString&) { WriteTestFile(archive, data); };
}

// The same for content that is costly to make: made when the case runs, not when it is listed.
std::function<void(const QString&, const QString&)> MadeBytes(QByteArray (*make)())
{
    // Only a function pointer is stored. The content is made when the case runs.
    return [make](const QString& archive, const QString&) { WriteTestFile(archive, make()); };
}

std::function<void(const QString&, const QString&)> Entries(std::vector<TTestEntry> list)
{
    // The archive is built from the listed entries when the case runs.
    return [list](const QString& archive, const QString&) { BuildArchive(archive, list); };
}

QByteArray ValidProject()
{
    // A well-formed archive holding just PageWithButton. Truncated cuts it, and PlainPageOpens
    // uses it whole.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("valid.vlp"));
    BuildArchive(path, {{QStringLiteral("WebPage.xml"), PageWithButton}});
    return ReadTestFile(path);
}

class HostileProjects : public ProjectFixture, public ::testing::WithParamInterface<THostileCase>
{
};

} // namespace

TEST_F(HostileProjects, ADamagedPageEntryIsReportedBeforeADamagedLibraryFile)
{
    // The library's files are written on the thread pool after the page entry is read: the page
    // entry's failure is the one the user is told.
    StartProject();
    QDir().mkpath(Path(QStringLiteral("projects")));
    const QString archive = Path(QStringLiteral("projects/damaged.vlp"));
    // The picture is stored uncompressed. Its damaged checksum is then not caught while inflating,
    // only by the CRC check.
    BuildArchive(archive, {{QStringLiteral("WebPage.xml"), PageWithButton},
                           {QStringLiteral("library.xml"), LibraryXml()},
                           {QStringLiteral("images/") + PictureID + QStringLiteral(".png"), QByteArray(4096, 'p'), 0,
                            ZIP_CM_STORE}});
    // Both the page entry, at index 0, and the picture, at index 2, get a bad CRC.
    WriteTestFile(archive, WithDamagedCrc(WithDamagedCrc(ReadTestFile(archive), 0), 2));
    // OpenProjectFile is called directly, with no dialogs or boxes. The failure kind, the message
    // and the detail naming WebPage.xml are all checked.
    const TProjectOpenResult result = OpenProjectFile(Editor(), archive);
    EXPECT_EQ(result.Failure, TProjectOpenFailure::pofFileFormat);
    EXPECT_EQ(result.Message, InvalidFormat);
    EXPECT_TRUE(result.Detail.contains(QStringLiteral("\"WebPage.xml\": CRC error"))) << result.Detail.toStdString();
}

TEST_P(HostileProjects, GiveTheirMessageAndChangeNothingOutsideTheWorkFolder)
{
    const THostileCase& c = GetParam();
    StartProject();
    AddComponent<TVEComponentButton>(QStringLiteral("Before"), 0, 0);
    // The modified flag is cleared, so the check below sees any change the open makes to it.
    Editor().SetModified(false);
    QDir().mkpath(Path(QStringLiteral("projects")));
    const QString archive = Path(QStringLiteral("projects/hostile.vlp"));
    c.build(archive, Path(QStringLiteral("projects")));
    const QByteArray bytes = ReadTestFile(archive);
    const QDateTime modified = QFileInfo(archive).lastModified();
    // The work folder and the temp folder lie in the run folder. That is the only place the open
    // may write.
    const QString runFolder = TCoreServices::Instance().Folders().RunFolder();
    // Takes a snapshot of every file under the test folder except the run folder, before and after
    // the open.
    auto outsideRun = [&] {
        QMap<QString, QByteArray> files = FolderSnapshot(m_Dir.path());
        const QString run = QDir(m_Dir.path()).relativeFilePath(runFolder);
        for (const QString& name : files.keys())
            if (name.startsWith(run))
                files.remove(name);
        return files;
    };
    const QMap<QString, QByteArray> before = outsideRun();
    // Peak memory is read before the open, for the GiB cases.
    const long memoryBefore = PeakMemoryKiB();

    Open(archive);

    EXPECT_EQ(Boxes(), c.messages);
    // A failed open leaves the page untitled.
    EXPECT_EQ(Editor().FileName(), c.expectOpened ? archive : QString()) << "a failed open leaves the page untitled";
    EXPECT_FALSE(Editor().Modified());
    EXPECT_EQ(ThePage().Children().Count(), c.expectChildren);
    // The archive's bytes and modification time must be unchanged, so the open never writes to it.
    EXPECT_EQ(ReadTestFile(archive), bytes);
    EXPECT_EQ(QFileInfo(archive).lastModified(), modified);
    EXPECT_EQ(outsideRun(), before);
    // Every path left in the run folder must lie in the work folder or the temp folder, or be one
    // of those folders itself. No path anywhere may contain "evil".
    QDirIterator it(runFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_TRUE(path.startsWith(WorkFolder()) || path.startsWith(GetTempFolder(true)) || path + QLatin1Char('/') == WorkFolder()
                    || path + QLatin1Char('/') == GetTempFolder(true))
            << path.toStdString();
        EXPECT_FALSE(path.contains(QStringLiteral("evil"))) << path.toStdString();
    }
    if (c.checkMemory) {
        // The limit is 128 × 1024 KiB, which is 128 MiB. That is far below the 1 GiB entry, so the
        // entry cannot have been inflated into memory whole.
        EXPECT_LT(PeakMemoryKiB() - memoryBefore, 128 * 1024);
    }
    // The surface repaints normally afterwards.
    Editor().viewport()->repaint();
    // Save asks for a name instead of overwriting the damaged file.
    if (!c.expectOpened) {
        // After a failed open, Save must ask for a name rather than write over the damaged file.
        // The archive's bytes are checked again afterwards.
        m_SaveName.clear();
        AddComponent<TVEComponentButton>(QStringLiteral("After"), 0, 40);
        Trigger("FileSave");
        EXPECT_EQ(m_AskedNames.size(), 1);
        EXPECT_EQ(ReadTestFile(archive), bytes);
    }
}

// Each case gives the boxes expected in order, the children left, and whether the file opened. The
// GiB cases also check memory. MissingFile writes no archive at all.
INSTANTIATE_TEST_SUITE_P(
    ProjectFiles, HostileProjects,
    ::testing::Values(
        THostileCase{"ParentFolderEntry", Entries({{"WebPage.xml", PageWithButton}, {"../evil", "x"}}), {InvalidFormat}, 0},
        THostileCase{"BackslashParentEntry", Entries({{"WebPage.xml", PageWithButton}, {"images\\..\\..\\evil", "x"}}), {InvalidFormat}, 0},
        THostileCase{"AbsoluteEntry",
                     [](const QString& archive, const QString& sandbox) {
                         // This entry's name is an absolute path inside the projects folder.
                         // Nothing may appear there.
                         BuildArchive(archive, {{"WebPage.xml", PageWithButton}, {sandbox + "/abs-evil", "x"}});
                     },
                     {InvalidFormat}, 0},
        THostileCase{"GiBOfZerosAsThePage", MadeBytes([] { return GiBZeroArchive(); }), {InvalidFormat}, 0, false, true},
        THostileCase{"GiBOfZerosAsALibraryPicture", MadeBytes([] { return GiBPictureArchive(); }), {InvalidFormat}, 0, false, true},
        THostileCase{"Truncated", [](const QString& archive, const QString&) {
                         const QByteArray valid = ValidProject();
                         // Cutting the last 10 bytes damages the end-of-central-directory record,
                         // which takes at least 22 bytes at the end of the file.
                         WriteTestFile(archive, valid.left(valid.size() - 10));
                     }, {InvalidFormat}, 0},
        THostileCase{"NotAZip", Bytes(PageWithButton), {InvalidFormat}, 0},
        THostileCase{"EmptyFile", Bytes(QByteArray()), {InvalidFormat}, 0},
        THostileCase{"NoPageFile", Entries({{"readme.txt", "hello"}}), {InvalidWebPage}, 0},
        THostileCase{"PageFileNotXml", Entries({{"WebPage.xml", "<VelmoraFile><oops"}}), {InvalidWebPage}, 0},
        THostileCase{"LibraryNotXml", Entries({{"WebPage.xml", PageWithButton}, {"library.xml", "not < xml"}}), {LibraryFailure}, 0},
        // The page is parsed beside the library's extraction, yet the library's step still speaks first.
        THostileCase{"LibraryAndPageNotXml", Entries({{"WebPage.xml", "<VelmoraFile><oops"}, {"library.xml", "not < xml"}}),
                     {LibraryFailure}, 0},
        // The picture's checksum fails on the thread pool while the page is parsed: the archive speaks first.
        THostileCase{"DamagedPictureAndPageNotXml",
                     [](const QString& archive, const QString&) {
                         // The page entry is not XML, and the stored picture gets a bad CRC. The
                         // archive's "Invalid file format." must be the only box.
                         BuildArchive(archive, {{QStringLiteral("WebPage.xml"), "<VelmoraFile><oops"},
                                                {QStringLiteral("library.xml"), LibraryXml()},
                                                {QStringLiteral("images/") + PictureID + QStringLiteral(".png"),
                                                 QByteArray(4096, 'p'), 0, ZIP_CM_STORE}});
                         WriteTestFile(archive, WithDamagedCrc(ReadTestFile(archive), 2));
                     },
                     {InvalidFormat}, 0},
        THostileCase{"NoPageElementOpensEmpty", Entries({{"WebPage.xml", "<VelmoraFile PropFormat=\"attr\"/>"}}), {}, 0, true},
        THostileCase{"PlainPageOpens", MadeBytes(&ValidProject), {}, 1, true},
        THostileCase{"UnknownKindsAreNamed", Entries({{"WebPage.xml", PageWithUnknownKinds}}), {UnknownKindsWarning}, 2, true},
        // The library's list is read once, beside the page: its notes still reach the user.
        THostileCase{"LibraryNotesAreShown",
                     [](const QString& archive, const QString&) {
                         // A second library item, named "twin", reuses the first item's ID. It is
                         // left out with a note, and the page opens with its button.
                         QByteArray library = LibraryXml();
                         library.replace("</VLLibrary>", QStringLiteral("<TLibImage Extention=\".png\" ID=\"%1\" "
                                                                        "NamePartial=\"twin\"/></VLLibrary>")
                                                             .arg(PictureID)
                                                             .toUtf8());
                         QImage picture(4, 4, QImage::Format_RGB32);
                         picture.fill(Qt::darkGreen);
                         QByteArray png;
                         QBuffer buffer(&png);
                         buffer.open(QIODevice::WriteOnly);
                         picture.save(&buffer, "PNG");
                         BuildArchive(archive, {{QStringLiteral("WebPage.xml"), PageWithButton},
                                                {QStringLiteral("library.xml"), library},
                                                {QStringLiteral("images/") + PictureID + QStringLiteral(".png"), png}});
                     },
                     {QStringLiteral("The library item \"twin.png\" was left out: its ID belongs to another item.")}, 1, true},
        THostileCase{"MissingFile", [](const QString&, const QString&) {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Saves that fail

struct TFailedSaveCase
{
    const char* name;
    // Spoils the saved project, its folder or a library file after the change, just before the
    // save.
    std::function<void(ProjectFiles& test)> spoil;
    // A piece of text the single box must contain.
    const char* expectInMessage;
};

void PrintTo(const TFailedSaveCase& c, std::ostream* out)
{
    *out << c.name;
}

// Derives from ProjectFiles so that spoil can take a ProjectFiles& and call Path.
class FailedSaves : public ProjectFiles, public ::testing::WithParamInterface<TFailedSaveCase>
{
};

TEST_P(FailedSaves, KeepTheOldProjectByteForByteAndTheChanges)
{
    StartProject();
    BuildPage();
    const QString project = Path(QStringLiteral("projects/site.vlp"));
    SaveAs(project);
    // These bytes are what every failed save must leave in place.
    const QByteArray old = ReadTestFile(project);
    AddComponent<TVEComponentButton>(QStringLiteral("Later"), 0, 200);
    ASSERT_TRUE(Editor().Modified());
    // The page is modified before the spoil runs, so the failed save has real changes to lose.
    GetParam().spoil(*this);

    {
        TNoFileOverride asUser;
        Trigger("FileSave");
    }
    // Write permission is restored for the ReadOnlyFolder case before the checks.
    QFile::setPermissions(Path(QStringLiteral("projects")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // There is one box naming the cause. The old bytes remain, no file is left beside them, and
    // the changes, the name and the enabled Save stay.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes().constFirst().contains(QLatin1String(GetParam().expectInMessage))) << Boxes().constFirst().toStdString();
    EXPECT_EQ(ReadTestFile(project), old);
    EXPECT_EQ(FilesIn(Path(QStringLiteral("projects"))), QStringList{QStringLiteral("site.vlp")});
    EXPECT_TRUE(Editor().Modified());
    EXPECT_EQ(Editor().FileName(), project);
    m_Main->UpdateIdleActions();
    EXPECT_TRUE(m_Main->Action(QStringLiteral("FileSave"))->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    ProjectFiles, FailedSaves,
    ::testing::Values(
        TFailedSaveCase{"ReadOnlyFolder",
                        [](ProjectFiles& t) {
                            // The folder loses its write bit, so the save cannot create files
                            // beside site.vlp.
                            QFile::setPermissions(t.Path(QStringLiteral("projects")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                        },
                        "site.vlp\": Permission denied"},
        TFailedSaveCase{"UnreadableLibraryFile",
                        [](ProjectFiles&) {
                            // An empty permission set removes read access for everyone.
                            QFile::setPermissions(GlobalLibrary().FindByFileName(QStringLiteral("photo.png"))->FileName(), {});
                        },
                        "\"photo.png\" could not be copied"},
        TFailedSaveCase{"LibraryFileGone",
                        [](ProjectFiles&) { QFile::remove(GlobalLibrary().FindByFileName(QStringLiteral("movie.swf"))->FileName()); },
                        "\"movie.swf\" could not be copied"}),
    [](const auto& info) { return std::string(info.param.name); });

// The project path runs through a plain file, so the save must fail.
TEST_F(ProjectFiles, ASaveIntoAFolderThatIsAFileNamesTheRealCause)
{
    StartProject();
    BuildPage();
    WriteTestFile(Path(QStringLiteral("plain")), "not a folder");
    const QString project = Path(QStringLiteral("plain/site.vlp"));
    SaveAs(project);
    ASSERT_EQ(Boxes().size(), 1);
    // The message names the native path with "Not a directory", and must not say "Success".
    EXPECT_TRUE(Boxes().constFirst().contains(QStringLiteral("\"%1\": Not a directory").arg(QDir::toNativeSeparators(project))))
        << Boxes().constFirst().toStdString();
    EXPECT_FALSE(Boxes().constFirst().contains(QLatin1String("Success"))) << Boxes().constFirst().toStdString();
    EXPECT_TRUE(Editor().Modified());
}

TEST_F(ProjectFiles, ASaveWritingPastTheFileSizeLimitNamesTheCauseAndKeepsTheFormerProject)
{
    const QString target = Path(QStringLiteral("out/site.vlp"));
    // Runs the save helper in its own root, run0 without a limit and run1 with one. Its exit code
    // and trimmed standard error are returned.
    auto save = [&](const QStringList& limit) {
        const QString root = Path(QStringLiteral("run%1").arg(limit.size()));
        QDir().mkpath(root);
        TChildProgram helper;
        // Eight pictures of about 100 kB: each file of the work folder stays below the limit, the
        // archive of them all does not.
        helper.Start(QStringLiteral(PROJECT_SAVE_HELPER), QStringList{root, target, QStringLiteral("100"), QStringLiteral("8")} + limit);
        EXPECT_TRUE(helper.WaitForFinished(120000));
        return std::make_pair(helper.ExitCode(), QString::fromLocal8Bit(helper.StandardError()).trimmed());
    };
    QDir().mkpath(Path(QStringLiteral("out")));
    // The unlimited save must succeed and give an archive over 400 KiB to compare against.
    ASSERT_EQ(save({}).first, 0);
    const QByteArray former = ReadTestFile(target);
    ASSERT_GT(former.size(), 400 * 1024);

    // The limit is 300 × 1024 = 307,200 bytes. Each picture of about 100 kB fits under it, but the
    // archive of eight does not.
    const auto [code, told] = save({QString::number(300 * 1024)});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(told.endsWith(QStringLiteral("Could not save the file \"%1\": File too large").arg(QDir::toNativeSeparators(target))))
        << told.toStdString();
    // The former archive is intact, and nothing else was left in out.
    EXPECT_EQ(ReadTestFile(target), former);
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"site.vlp"});
}

// ---------------------------------------------------------------------------------------------
// A save killed at any moment

TEST_F(ProjectFiles, KilledSaveLeavesTheOldOrTheNewCompleteProject)
{
    const QString target = Path(QStringLiteral("out/page.vlp"));
    QDir().mkpath(Path(QStringLiteral("out")));
    int attempt = 0;
    // Each attempt gets its own root, runs/0, runs/1 and so on. The helper's first output is
    // awaited before any kill.
    auto startHelper = [&](TChildProgram& helper, int components, int pictures) {
        const QString root = Path(QStringLiteral("runs/%1").arg(attempt++));
        QDir().mkpath(root);
        helper.Start(QStringLiteral(PROJECT_SAVE_HELPER), {root, target, QString::number(components), QString::number(pictures)});
        EXPECT_TRUE(helper.WaitForReadyRead(60000)) << helper.StandardError().toStdString();
    };
    // Runs one save to completion and returns its wall time in microseconds, nsecsElapsed divided
    // by 1000.
    auto runToEnd = [&](int components, int pictures) {
        TChildProgram helper;
        startHelper(helper, components, pictures);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(helper.WaitForFinished(120000));
        EXPECT_EQ(helper.ExitCode(), 0) << helper.StandardError().toStdString();
        return clock.nsecsElapsed() / 1000;
    };
    constexpr int Components = 100;
    constexpr int Pictures = 8;
    QList<QByteArray> expected;
    for (int i = 0; i < Pictures; ++i)
        expected << HelperPicture(i);
    // Accepts only a whole new project. It must have eight pictures, each one of the expected
    // bytes, 100 buttons, a page file ending in its closing tag and CRLF, and a library list
    // naming the last picture.
    auto isNewComplete = [&](const QByteArray& bytes) {
        const QString copy = Path(QStringLiteral("check.vlp"));
        WriteTestFile(copy, bytes);
        TZipReader reader(copy);
        QStringList pictures = reader.EntryNames().filter(QStringLiteral("images/"));
        EXPECT_EQ(pictures.size(), Pictures);
        for (const QString& name : pictures)
            EXPECT_TRUE(expected.contains(reader.ReadEntry(name))) << name.toStdString();
        const QByteArray xml = reader.ReadEntry(QStringLiteral("WebPage.xml"));
        EXPECT_EQ(xml.count("<TVEComponentButton "), Components);
        EXPECT_TRUE(xml.endsWith("</VelmoraFile>\r\n"));
        EXPECT_TRUE(reader.ReadEntry(QStringLiteral("library.xml")).contains(QStringLiteral("picture%1").arg(Pictures - 1).toUtf8()));
    };

    // A save of one button and no pictures writes the old project that the kills start from.
    runToEnd(1, 0);
    const QByteArray old = ReadTestFile(target);
    // One undisturbed run tells how long a save takes here; the kills are spread over it.
    const qint64 runMicroseconds = std::max<qint64>(runToEnd(Components, Pictures), 1000);
    isNewComplete(ReadTestFile(target));

    // The seed is random, but it appears in every failure message, so a failing run can be
    // repeated.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Delays range from 0 to 1.2 times the measured run. With a 500,000 µs run, kills land up to
    // 600,000 µs in, so some fall after the save has finished. The run time is floored at 1000 µs,
    // so the range is never zero.
    std::uniform_int_distribution<qint64> delay(0, runMicroseconds * 6 / 5);
    int keptOld = 0;
    int gotNew = 0;
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(testing::Message() << "attempt " << i);
        // The old project is restored before each attempt, so "unchanged" always means the same
        // bytes.
        WriteTestFile(target, old);
        TChildProgram helper;
        startHelper(helper, Components, Pictures);
        QThread::usleep(quint64(delay(random)));
        helper.Kill();
        ASSERT_TRUE(helper.WaitForFinished(30000));
        const QByteArray now = ReadTestFile(target);
        // Whatever the moment of the kill, the target is either the old bytes or a complete new
        // project. Anything else fails the check.
        if (now == old) {
            ++keptOld;
            continue;
        }
        isNewComplete(now);
        ++gotNew;
    }
    // The two counts are only recorded, not asserted, since how the kills split depends on timing.
    RecordProperty("kept_old", keptOld);
    RecordProperty("got_new", gotNew);
}
