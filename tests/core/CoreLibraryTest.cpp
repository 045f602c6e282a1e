#include "CoreLibrary.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreXMLDocument.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QImage SolidImage(int width, int height, QRgb color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Every entry below Root with its kind and, for files, a digest of the content, so that a run can
// be compared with the state before it.
QStringList Snapshot(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString entry = path.mid(root.size());
        if (info.isSymLink())
            entry += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isFile())
            entry += u' ' + QString::fromLatin1(QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha1).toHex());
        entries += entry;
    }
    entries.sort();
    return entries;
}

QStringList FileNames(const TVLLibrary& library)
{
    QStringList names;
    for (int i = 0; i < library.Count(); ++i)
        names += library.GetItem(i)->GetFileName();
    return names;
}

// The run's folders in a sandbox (never the user's temporary folder), a source folder with the
// user's files, a project folder, an export folder and a folder that must never be touched.
class Library : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Sandbox.isValid());
        for (const char* name : {"tmp", "bin", "source", "project", "export", "outside"})
            ASSERT_TRUE(QDir(m_Sandbox.path()).mkdir(QString::fromLatin1(name)));
        m_Services = std::make_unique<TCoreServices>(
            TRunFolderPlaces{Path("tmp"), Path("bin"), Path("cache/Velmora")});
        ASSERT_FALSE(m_Services->Folders().CreationFailed());
        ASSERT_TRUE(Persistent().startsWith(Path("tmp/")));
    }

    void TearDown() override { m_Services.reset(); }

    QString Path(const QString& name) const { return m_Sandbox.filePath(name); }
    QString Path(const char* name) const { return Path(QString::fromLatin1(name)); }
    static QString Persistent() { return GetTempFolder(true); }
    static TVLLibrary& Lib() { return GlobalLibrary(); }

    // A picture saved under source/, in the format its extension names unless Format is given.
    QString SourcePicture(const QString& name, const QImage& image, const char* format = nullptr)
    {
        const QString path = Path(QStringLiteral("source/") + name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    QString SourceFile(const QString& name, const QByteArray& data)
    {
        const QString path = Path(QStringLiteral("source/") + name);
        EXPECT_TRUE(WriteFile(path, data));
        return path;
    }

    template <typename T>
    T* AddFromFile(const QString& path)
    {
        auto item = std::make_unique<T>(&Lib());
        item->LoadFromFile(path, true);
        return static_cast<T*>(Lib().Add(std::move(item)));
    }

    QTemporaryDir m_Sandbox;
    std::unique_ptr<TCoreServices> m_Services;
};

// ---- names ---------------------------------------------------------------------------------

TEST_F(Library, AddingFilesGivesUniqueNamesIgnoringCaseAndPrivateCopies)
{
    const QString logo = SourcePicture(QStringLiteral("logo.png"), SolidImage(3, 2, 0xFF102030));
    const QString upper = SourcePicture(QStringLiteral("LOGO.PNG"), SolidImage(1, 1, 0xFF000000), "PNG");

    TLibImage* first = AddFromFile<TLibImage>(logo);
    TLibImage* second = AddFromFile<TLibImage>(logo);
    TLibImage* third = AddFromFile<TLibImage>(upper);
    EXPECT_EQ(FileNames(Lib()), (QStringList{"logo.png", "logo2.png", "LOGO3.PNG"}));
    EXPECT_EQ(third->NamePartial(), QStringLiteral("LOGO3"));
    EXPECT_EQ(third->Extention(), QStringLiteral(".PNG"));

    for (TLibImage* item : {first, second, third}) {
        SCOPED_TRACE(item->GetFileName().toStdString());
        EXPECT_TRUE(IsLibraryID(item->ID()));
        EXPECT_EQ(item->FileName(), QDir::cleanPath(Persistent()) + "/images/" + item->ID() + item->Extention());
        EXPECT_EQ(ReadAll(item->FileName()), ReadAll(item == third ? upper : logo));
        ASSERT_NE(item->GetPreview(), nullptr);
    }
    EXPECT_NE(first->ID(), second->ID());
    EXPECT_EQ(first->OriginalWidth(), 3);
    EXPECT_EQ(first->OriginalHeight(), 2);

    EXPECT_EQ(Lib().FindByFileName(QStringLiteral("logo2.png")), second);
    EXPECT_EQ(Lib().FindByFileName(QStringLiteral("LOGO2.png")), nullptr);
    EXPECT_EQ(Lib().FindByID(third->ID()), third);
    EXPECT_EQ(Lib().FindByID(third->ID().toLower()), nullptr);
    EXPECT_FALSE(Lib().IsFileNameFree(QStringLiteral("Logo2.PNG")));
    EXPECT_TRUE(Lib().IsFileNameFree(QStringLiteral("logo4.png")));
}

TEST_F(Library, FindByIDFollowsAdditionsRemovalsSortsAndNewIDs)
{
    // Three items; the second and third are later given one ID, the first in list order wins.
    std::vector<TLibItem*> items;
    for (const char* name : {"c.png", "b.png", "a.png"}) {
        auto* item = Lib().Add(std::make_unique<TLibImage>(&Lib()));
        ASSERT_TRUE(item->TrySetFileName(QString::fromLatin1(name)));
        items.push_back(item);
    }
    for (TLibItem* item : items)
        EXPECT_EQ(Lib().FindByID(item->ID()), item);
    const QString shared = QStringLiteral("{0A0A0A0A-0000-4000-8000-000000000001}");
    // The reader and the item dialog write the ID through the property mapping.
    const QString thirdID = items[2]->ID();
    items[2]->ClassInfo().FindProperty(QStringLiteral("ID"))->SetString(*items[2], shared);
    EXPECT_EQ(items[2]->ID(), shared);
    EXPECT_EQ(Lib().FindByID(thirdID), nullptr);
    EXPECT_EQ(Lib().FindByID(shared), items[2]);
    const QString secondID = items[1]->ID();
    items[1]->SetID(shared);
    EXPECT_EQ(Lib().FindByID(secondID), nullptr);
    EXPECT_EQ(Lib().FindByID(shared), items[1]);
    // Sorted by file name, "a.png" (the third) comes first and now wins.
    Lib().SortByFileName();
    EXPECT_EQ(Lib().FindByID(shared), items[2]);
    Lib().Remove(items[2]);
    EXPECT_EQ(Lib().FindByID(shared), items[1]);
    Lib().Remove(items[1]);
    EXPECT_EQ(Lib().FindByID(shared), nullptr);
    EXPECT_EQ(Lib().FindByID(items[0]->ID()), items[0]);
    auto* added = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    EXPECT_EQ(Lib().FindByID(added->ID()), added);
    const QString addedID = added->ID();
    Lib().Clear();
    EXPECT_EQ(Lib().FindByID(addedID), nullptr);
}

TEST_F(Library, RenamesKeepNamesUniqueAndAllowed)
{
    auto* photo = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    ASSERT_TRUE(photo->TrySetFileName(QStringLiteral("Photo.png")));
    auto* other = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    ASSERT_TRUE(other->TrySetFileName(QStringLiteral("other.jpg")));
    auto* remote = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    remote->SetLoadFromURL(true);
    ASSERT_TRUE(remote->TrySetFileName(QStringLiteral("remote.gif")));

    struct Case
    {
        TLibItem* item;
        QString name;
        bool accepted;
        QString nameAfter;
    };
    const QString longName = QString(LibMaxNameBytes, u'a');
    const Case cases[] = {
        {photo, "Photo.png", true, "Photo.png"},            // its own name
        {photo, "photo.png", false, "Photo.png"},           // a change of case only
        {photo, "OTHER.JPG", false, "Photo.png"},           // another item's name in other case
        {photo, "holiday.tar.gz", true, "holiday.tar.gz"},  // split at the last dot
        {photo, "holiday.JPEG", true, "holiday.JPEG"},
        {photo, "../up.png", false, "holiday.JPEG"},
        {photo, "a/b.png", false, "holiday.JPEG"},
        {photo, "a\\b.png", false, "holiday.JPEG"},
        {photo, "..png", false, "holiday.JPEG"},
        {photo, ".png", false, "holiday.JPEG"},
        {photo, "tab\there.png", false, "holiday.JPEG"},
        {photo, QString("nul") + QChar(0) + ".png", false, "holiday.JPEG"},
        {photo, "noextension", false, "holiday.JPEG"},
        {photo, "x.p g", false, "holiday.JPEG"},
        {photo, "x.abcdefghijk", false, "holiday.JPEG"},    // 11 characters after the dot
        {photo, "x.abcdefghij", true, "x.abcdefghij"},
        {photo, longName + ".png", true, longName + ".png"},
        {photo, longName + "a.png", false, longName + ".png"},
        {photo, QString::fromUtf8("caf\xc3\xa9.png"), true, QString::fromUtf8("caf\xc3\xa9.png")},
        {remote, "remote.e/x", true, "remote.e/x"},         // the end of an address, shown only
        {remote, "a/b.gif", false, "remote.e/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(c.item->TrySetFileName(c.name), c.accepted);
        EXPECT_EQ(c.item->GetFileName(), c.nameAfter);
    }

    // Outside a library only the name rules apply.
    TLibFlash loose(nullptr);
    EXPECT_EQ(loose.Extention(), QStringLiteral(".swf"));
    EXPECT_TRUE(loose.TrySetFileName(QStringLiteral("OTHER.jpg")));
    EXPECT_FALSE(loose.TrySetFileName(QStringLiteral("../OTHER.jpg")));
}

TEST_F(Library, UniqueNamesAreMadeAllowedAndNumbered)
{
    auto* first = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    first->SetUniqueFileName(QStringLiteral("pic.png"));
    auto* second = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    second->SetUniqueFileName(QStringLiteral("PIC.png"));
    EXPECT_EQ(second->GetFileName(), QStringLiteral("PIC2.png"));

    struct Case
    {
        QString asked;
        QString given;
    };
    const QString longName = QString(LibMaxNameBytes + 20, u'b');
    const Case cases[] = {
        {"line\nbreak.png", "line_break.png"},
        {"..\\..\\evil.png", ".._.._evil.png"},
        {"...png", "__.png"},
        {longName + ".png", QString(LibMaxNameBytes, u'b') + ".png"},
        {longName + ".png", QString(LibMaxNameBytes - 1, u'b') + "2.png"},
        {"pic.png", "pic3.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        auto* item = Lib().Add(std::make_unique<TLibImage>(&Lib()));
        item->SetUniqueFileName(c.asked);
        EXPECT_EQ(item->GetFileName(), c.given);
        EXPECT_TRUE(item->HasValidFields());
    }

    // An extension that cannot name a file is refused outright.
    auto* bad = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    bad->SetUniqueFileName(QStringLiteral("keep.png"));
    EXPECT_THROW(bad->SetUniqueFileName(QStringLiteral("x.png/../../y")), EVLLibraryError);
    EXPECT_EQ(bad->GetFileName(), QStringLiteral("keep.png"));
}

TEST_F(Library, LoadingFromFilesCopiesAndRefusesBadExtensions)
{
    // A missing file changes nothing.
    auto* image = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    image->LoadFromFile(Path("source/none.png"), true);
    EXPECT_TRUE(image->GetFileName().isEmpty());
    EXPECT_TRUE(image->FileName().isEmpty());
    EXPECT_FALSE(QDir(Persistent() + "images").exists());

    // A file whose extension cannot be a library extension is refused before anything changes.
    const QString odd = SourceFile(QStringLiteral("odd.p g"), "data");
    EXPECT_THROW(image->LoadFromFile(odd, true), EVLLibraryError);
    EXPECT_TRUE(image->GetFileName().isEmpty());
    EXPECT_FALSE(QDir(Persistent() + "images").exists());

    // Flash movies get their copy under flash/ and no preview.
    const QString swf = SourceFile(QStringLiteral("Intro.SWF"), "FWS movie");
    TLibFlash* flash = AddFromFile<TLibFlash>(swf);
    EXPECT_EQ(flash->GetFileName(), QStringLiteral("Intro.SWF"));
    EXPECT_EQ(flash->FileName(), QDir::cleanPath(Persistent()) + "/flash/" + flash->ID() + ".SWF");
    EXPECT_EQ(ReadAll(flash->FileName()), QByteArray("FWS movie"));
    EXPECT_EQ(flash->GetWebReference(), QStringLiteral("flash/Intro.SWF"));

    // Reading a new file into an item replaces its copy; TakeName false keeps the name.
    const QString swf2 = SourceFile(QStringLiteral("other.swf"), "second");
    flash->LoadFromFile(swf2, false);
    EXPECT_EQ(flash->GetFileName(), QStringLiteral("Intro.SWF"));
    EXPECT_EQ(ReadAll(flash->FileName()), QByteArray("second"));
}

TEST_F(Library, ListOperations)
{
    TLibImage* b = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("b.png"), SolidImage(1, 1, 0xFF000000)));
    TLibFlash* a = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("a.swf"), "x"));
    TLibImage* upper = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("C.png"), SolidImage(1, 1, 0xFF000000)));

    std::vector<TLibItem*> list{a};
    Lib().Filter(&TLibImage::StaticClassInfo(), list);
    EXPECT_EQ(list, (std::vector<TLibItem*>{b, upper}));
    Lib().Filter(&TLibFlash::StaticClassInfo(), list);
    EXPECT_EQ(list, (std::vector<TLibItem*>{a}));
    Lib().Filter(nullptr, list);
    EXPECT_EQ(list, (std::vector<TLibItem*>{b, a, upper}));

    Lib().SortByFileName();
    EXPECT_EQ(FileNames(Lib()), (QStringList{"C.png", "a.swf", "b.png"}));

    EXPECT_EQ(LibItemClassFromName(QStringLiteral("TLibImage")), &TLibImage::StaticClassInfo());
    EXPECT_EQ(LibItemClassFromName(QStringLiteral("TLibFlash")), &TLibFlash::StaticClassInfo());
    EXPECT_EQ(LibItemClassFromName(QStringLiteral("tlibimage")), nullptr);
    EXPECT_EQ(LibItemClassFromName(QStringLiteral("TLibItem")), nullptr);

    Lib().Remove(a);
    EXPECT_EQ(FileNames(Lib()), (QStringList{"C.png", "b.png"}));
    EXPECT_TRUE(Lib().IsFileNameFree(QStringLiteral("A.SWF")));
}

// ---- saving, exporting and loading ---------------------------------------------------------

TEST_F(Library, EmptyLibraryWritesNothing)
{
    EXPECT_TRUE(Lib().Save(Path("project"), true, false));
    EXPECT_TRUE(QDir(Path("project")).isEmpty());
}

TEST_F(Library, OnlyTheSubFoldersThatReceiveFilesAreMade)
{
    // Pictures and a movie loaded from the web: nothing goes to "flash", so it is not made.
    AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(1, 1, 0xFF000000)));
    auto* remote = Lib().Add(std::make_unique<TLibFlash>(&Lib()));
    remote->SetLoadFromURL(true);
    remote->SetURL(QStringLiteral("http://example.invalid/m.swf"));
    ASSERT_TRUE(remote->TrySetFileName(QStringLiteral("m.swf")));
    for (const bool byName : {true, false}) {
        SCOPED_TRACE(byName ? "export" : "project");
        const QString folder = Path(byName ? "export" : "project");
        Lib().Save(folder, !byName, byName);
        EXPECT_TRUE(QFileInfo(folder + "/images").isDir());
        EXPECT_FALSE(QFileInfo::exists(folder + "/flash"));
    }

    // A movie alone: no "images".
    Lib().Clear();
    AddFromFile<TLibFlash>(SourceFile(QStringLiteral("movie.swf"), "FWS"));
    EXPECT_TRUE(Lib().Save(Path("movies"), false, true));
    EXPECT_TRUE(QFileInfo::exists(Path("movies/flash/movie.swf")));
    EXPECT_FALSE(QFileInfo::exists(Path("movies/images")));
}

TEST_F(Library, ProjectByIDExportByNameAndWebReferences)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(2, 2, 0xFF00FF00)));
    TLibImage* spaced =
        AddFromFile<TLibImage>(SourcePicture(QStringLiteral("my photo#1 (\"x\").png"), SolidImage(1, 1, 0xFF000000)));
    TLibFlash* movie = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("movie.swf"), "FWS"));
    auto* remote = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    remote->SetLoadFromURL(true);
    remote->SetURL(QStringLiteral("http://example.invalid/a b.gif"));
    ASSERT_TRUE(remote->TrySetFileName(QStringLiteral("remote.gif")));

    EXPECT_TRUE(Lib().Save(Path("project"), true, false));
    QStringList projectImages = QDir(Path("project/images")).entryList(QDir::Files);
    QStringList expected{photo->ID() + ".png", spaced->ID() + ".png"};
    projectImages.sort();
    expected.sort();
    EXPECT_EQ(projectImages, expected);
    EXPECT_EQ(QDir(Path("project/flash")).entryList(QDir::Files), QStringList{movie->ID() + ".swf"});
    EXPECT_EQ(ReadAll(Path("project/images/") + photo->ID() + ".png"), ReadAll(photo->FileName()));
    EXPECT_TRUE(QFileInfo::exists(Path("project/library.xml")));

    EXPECT_TRUE(Lib().Save(Path("export") + "/", false, true));
    projectImages = QDir(Path("export/images")).entryList(QDir::Files);
    projectImages.sort();
    EXPECT_EQ(projectImages, (QStringList{"my photo#1 (\"x\").png", "photo.png"}));
    EXPECT_EQ(QDir(Path("export/flash")).entryList(QDir::Files), QStringList{"movie.swf"});
    EXPECT_FALSE(QFileInfo::exists(Path("export/library.xml")));

    EXPECT_EQ(photo->GetWebReference(), QStringLiteral("images/photo.png"));
    EXPECT_EQ(spaced->GetWebReference(), QStringLiteral("images/my%20photo%231%20%28%22x%22%29.png"));
    EXPECT_EQ(movie->GetWebReference(), QStringLiteral("flash/movie.swf"));
    EXPECT_EQ(remote->GetWebReference(), QStringLiteral("http://example.invalid/a%20b.gif"));

    // The pages and the image actions find the run's pictures by ID and kind.
    EXPECT_EQ(FindLibraryItem<TLibImage>(spaced->ID()), spaced);
    EXPECT_EQ(FindLibraryItem<TLibImage>(remote->ID()), remote);
    EXPECT_EQ(FindLibraryItem<TLibImage>(movie->ID()), nullptr);
    EXPECT_EQ(FindLibraryItem<TLibFlash>(movie->ID()), movie);
    EXPECT_EQ(FindLibraryItem<TLibImage>(photo->ID().toLower()), nullptr);
    EXPECT_EQ(FindLibraryItem<TLibImage>(QString()), nullptr);

    // A local item whose file is gone only lowers the result; the others are still copied.
    ASSERT_TRUE(QFile::remove(photo->FileName()));
    QDir(Path("export2")).removeRecursively();
    EXPECT_FALSE(Lib().Save(Path("export2"), false, true));
    EXPECT_TRUE(QFileInfo::exists(Path("export2/flash/movie.swf")));
}

TEST_F(Library, LibraryXMLIsWrittenAndReadBack)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(4, 3, 0xFF0000FF)));
    TLibFlash* movie = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("intro.swf"), "FWS"));
    auto* remote = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    remote->SetLoadFromURL(true);
    remote->SetURL(QStringLiteral("http://example.invalid/x.gif?a=1&b=<2>"));
    remote->SetExtention(QStringLiteral(".gif"));
    remote->SetNamePartial(QStringLiteral("web & more"));
    const QString photoID = photo->ID(), movieID = movie->ID(), remoteID = remote->ID();

    ASSERT_TRUE(Lib().Save(Path("project"), true, false));
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<VelmoraFile FileVersion=\"1.3\" PropFormat=\"attr\">\r\n"
        "  <VLLibrary>\r\n"
        "    <TLibImage Extention=\".png\" ID=\"%1\" NamePartial=\"photo\"/>\r\n"
        "    <TLibFlash Extention=\".swf\" ID=\"%2\" NamePartial=\"intro\"/>\r\n"
        "    <TLibImage Extention=\".gif\" ID=\"%3\" LoadFromURL=\"1\" NamePartial=\"web &amp;amp; more\" "
        "URL=\"http://example.invalid/x.gif?a=1&amp;amp;b=&amp;lt;2&amp;gt;\"/>\r\n"
        "  </VLLibrary>\r\n"
        "</VelmoraFile>\r\n").arg(photoID, movieID, remoteID);
    EXPECT_EQ(QString::fromUtf8(ReadAll(Path("project/library.xml"))), expected);

    // Opening the project: the items come back from library.xml and their files from the folder.
    Lib().Clear();
    auto* stale = Lib().Add(std::make_unique<TLibImage>(&Lib()));
    stale->SetUniqueFileName(QStringLiteral("stale.png"));
    EXPECT_EQ(Lib().Load(Path("project")), QStringList());
    ASSERT_EQ(FileNames(Lib()), (QStringList{"photo.png", "intro.swf", "web & more.gif"}));

    auto* photoBack = dynamic_cast<TLibImage*>(Lib().GetItem(0));
    ASSERT_NE(photoBack, nullptr);
    EXPECT_EQ(photoBack->ID(), photoID);
    EXPECT_EQ(photoBack->Library(), &Lib());
    EXPECT_EQ(photoBack->OriginalWidth(), 4);
    EXPECT_EQ(photoBack->OriginalHeight(), 3);
    ASSERT_NE(photoBack->GetPreview(), nullptr);
    EXPECT_EQ(photoBack->GetPreview()->GetScanLine(0)[0], 0xFF0000FFu);
    EXPECT_EQ(photoBack->FileName(), QDir::cleanPath(Persistent()) + "/images/" + photoID + ".png");

    EXPECT_NE(dynamic_cast<TLibFlash*>(Lib().GetItem(1)), nullptr);
    EXPECT_EQ(Lib().GetItem(1)->ID(), movieID);
    EXPECT_EQ(ReadAll(Lib().GetItem(1)->FileName()), QByteArray("FWS"));

    TLibItem* remoteBack = Lib().GetItem(2);
    EXPECT_TRUE(remoteBack->LoadFromURL());
    EXPECT_EQ(remoteBack->URL(), QStringLiteral("http://example.invalid/x.gif?a=1&b=<2>"));
    EXPECT_TRUE(remoteBack->FileName().isEmpty());
    EXPECT_EQ(dynamic_cast<TLibImage*>(remoteBack)->GetPreview(), nullptr);
}

TEST_F(Library, LoadWithoutLibraryXMLOrListKeepsTheItems)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(1, 1, 0xFF000000)));
    ASSERT_TRUE(Lib().Save(Path("project"), true, false));

    // No library.xml: the items stay (their files are read again from the folder).
    ASSERT_TRUE(QFile::remove(Path("project/library.xml")));
    EXPECT_EQ(Lib().Load(Path("project")), QStringList());
    EXPECT_EQ(FileNames(Lib()), QStringList{"photo.png"});
    EXPECT_EQ(Lib().GetItem(0), photo);

    // A document without "VLLibrary" leaves the items; an element of an unknown kind is skipped.
    ASSERT_TRUE(WriteFile(Path("project/library.xml"), "<VelmoraFile><Other/></VelmoraFile>"));
    Lib().ReadXML(Path("project"));
    EXPECT_EQ(Lib().GetItem(0), photo);
    ASSERT_TRUE(WriteFile(Path("project/library.xml"),
                          "<VelmoraFile PropFormat=\"attr\"><vllibrary><TLibSound ID=\"{99999999-9999-9999-9999-"
                          "999999999999}\" Extention=\".wav\" NamePartial=\"s\"/></vllibrary></VelmoraFile>"));
    EXPECT_EQ(Lib().ReadXML(Path("project")), QStringList());
    EXPECT_EQ(Lib().Count(), 0);

    // A file that is not XML raises and changes nothing.
    AddFromFile<TLibImage>(SourcePicture(QStringLiteral("again.png"), SolidImage(1, 1, 0xFF000000)));
    ASSERT_TRUE(WriteFile(Path("project/library.xml"), "<VelmoraFile><VLLibrary>"));
    EXPECT_THROW(Lib().Load(Path("project")), EVLXMLError);
    EXPECT_EQ(FileNames(Lib()), QStringList{"again.png"});
}

TEST_F(Library, ReloadMakesFreshPrivateCopies)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(2, 1, 0xFF000000)));
    TLibFlash* movie = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("movie.swf"), "FWS"));
    ASSERT_TRUE(Lib().Save(Path("project"), true, false));
    ASSERT_TRUE(WriteFile(Persistent() + "images/stray.png", "left over"));

    // The project's copy of the picture changes while the movie's vanishes.
    SolidImage(5, 6, 0xFFFF0000).save(Path("project/images/") + photo->ID() + ".png");
    ASSERT_TRUE(QFile::remove(Path("project/flash/") + movie->ID() + ".swf"));

    const QStringList messages = Lib().ReloadFiles(Path("project"));
    EXPECT_EQ(messages, QStringList{"The file of the library item \"movie.swf\" is missing."});
    EXPECT_FALSE(QFileInfo::exists(Persistent() + "images/stray.png"));
    EXPECT_FALSE(QFileInfo::exists(Persistent() + "flash/" + movie->ID() + ".swf"));
    // The former copies are gone once the reload returns, not merely out of the way.
    EXPECT_EQ(QDir(Persistent()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"images"});
    EXPECT_EQ(QDir(Persistent() + "images").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{photo->ID() + ".png"});
    EXPECT_EQ(photo->OriginalWidth(), 5);
    EXPECT_EQ(photo->OriginalHeight(), 6);
    EXPECT_EQ(photo->GetPreview()->GetScanLine(0)[0], 0xFFFF0000u);
    EXPECT_EQ(ReadAll(photo->FileName()), ReadAll(Path("project/images/") + photo->ID() + ".png"));
    EXPECT_EQ(photo->GetFileName(), QStringLiteral("photo.png"));
}

// ---- previews ------------------------------------------------------------------------------

TEST_F(Library, PreviewsKeepTheRealAlpha)
{
    // A palette picture whose entries carry alpha (colour type 3 with a transparency chunk).
    QImage palette(3, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 128), qRgba(0, 255, 0, 0)});
    for (int x = 0; x < 3; ++x)
        palette.setPixel(x, 0, uint(x));
    const QString palettePng = SourcePicture(QStringLiteral("palette.png"), palette);
    ASSERT_EQ(ReadAll(palettePng).at(25), 3) << "not a palette PNG";

    QImage rgba(2, 1, QImage::Format_ARGB32);
    rgba.setPixel(0, 0, qRgba(10, 20, 30, 64));
    rgba.setPixel(1, 0, qRgba(40, 50, 60, 255));
    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.fill(qRgb(1, 2, 3));

    struct Case
    {
        QString file;
        int width, height;
        bool blend;
        std::vector<TArgb> pixels; // row 0; 0 for "alpha 0, colour not checked"
    };
    const Case cases[] = {
        {palettePng, 3, 1, true, {0xFFFF0000, 0x800000FF, 0}},
        {SourcePicture(QStringLiteral("rgba.png"), rgba), 2, 1, true, {0x400A141E, 0xFF28323C}},
        {SourcePicture(QStringLiteral("opaque.png"), opaque), 2, 1, false, {0xFF010203, 0xFF010203}},
        {SourcePicture(QStringLiteral("opaque.bmp"), opaque), 2, 1, false, {0xFF010203, 0xFF010203}},
        {QStringLiteral(VELMORA_TEST_DATA "/library/transparent.gif"), 2, 1, true, {0xFFFF0000, 0}},
        {SourcePicture(QStringLiteral("white.jpg"), SolidImage(8, 8, 0xFFFFFFFF)), 8, 8, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        TLibImage* image = AddFromFile<TLibImage>(c.file);
        const TVEBitmap* preview = image->GetPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(image->OriginalWidth(), c.width);
        EXPECT_EQ(image->OriginalHeight(), c.height);
        EXPECT_EQ(preview->Width(), c.width);
        EXPECT_EQ(preview->Height(), c.height);
        EXPECT_EQ(preview->Blend(), c.blend);
        for (size_t x = 0; x < c.pixels.size(); ++x) {
            SCOPED_TRACE(x);
            const TArgb pixel = preview->GetScanLine(0)[x];
            if (c.pixels[x] == 0) {
                EXPECT_EQ(ArgbAlpha(pixel), 0);
                continue;
            }
            EXPECT_EQ(ArgbAlpha(pixel), ArgbAlpha(c.pixels[x]));
            // Colours go through premultiplied painting: one step of rounding is allowed.
            EXPECT_NEAR(ArgbRed(pixel), ArgbRed(c.pixels[x]), 1);
            EXPECT_NEAR(ArgbGreen(pixel), ArgbGreen(c.pixels[x]), 1);
            EXPECT_NEAR(ArgbBlue(pixel), ArgbBlue(c.pixels[x]), 1);
        }
    }

    // ".jpeg" is a JPEG picture as ".jpg" is, in any case: its preview and its size.
    for (const QString& name : {QStringLiteral("photo.jpeg"), QStringLiteral("PHOTO.JPEG")}) {
        TLibImage* jpeg = AddFromFile<TLibImage>(SourcePicture(name, SolidImage(4, 3, 0xFF808080), "JPG"));
        ASSERT_NE(jpeg->GetPreview(), nullptr);
        EXPECT_EQ(jpeg->GetPreview()->Width(), 4);
        EXPECT_EQ(jpeg->OriginalWidth(), 4);
        EXPECT_EQ(jpeg->OriginalHeight(), 3);
        EXPECT_TRUE(QFileInfo::exists(jpeg->FileName()));
    }
}

TEST_F(Library, AFailedPrivateCopyLeavesTheItemAsItWas)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(6, 4, 0xFF0000FF)));
    TLibFlash* movie = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("intro.swf"), "FWS movie"));
    const QString jpg = SourcePicture(QStringLiteral("other.jpg"), SolidImage(3, 3, 0xFFFF0000));
    const QString swf = SourceFile(QStringLiteral("Other.SWF"), "CWS movie");
    for (TLibItem* item : std::initializer_list<TLibItem*>{photo, movie}) {
        SCOPED_TRACE(item->GetFileName().toStdString());
        const QString copy = item->FileName();
        const QByteArray content = ReadAll(copy);
        // A folder in the place of the new copy (the extension changes, so does its name).
        const QString newExtention = item == photo ? QStringLiteral(".jpg") : QStringLiteral(".SWF");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path() + u'/' + item->ID() + newExtention));
        const QString name = item->GetFileName();
        EXPECT_THROW(item->LoadFromFile(item == photo ? jpg : swf, true), EVLFileError);
        EXPECT_EQ(item->GetFileName(), name);
        EXPECT_EQ(item->FileName(), copy);
        EXPECT_EQ(ReadAll(copy), content);
    }
    EXPECT_EQ(photo->OriginalWidth(), 6);
    ASSERT_NE(photo->GetPreview(), nullptr);
    EXPECT_EQ(photo->GetPreview()->Width(), 6);
}

TEST_F(Library, CheckFileTakesPicturesByTheirContentAndMoviesByTheirSignature)
{
    struct TCase
    {
        const char* what;
        bool picture;
        QString name;
        QByteArray content;
        bool taken;
    };
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        SolidImage(2, 2, 0xFF00FF00).save(&buffer, "PNG");
    }
    const TCase cases[] = {
        {"a PNG named .gif", true, QStringLiteral("a.gif"), png, true},
        {"a PNG named .JPEG", true, QStringLiteral("b.JPEG"), png, true},
        {"a PNG cut short", true, QStringLiteral("c.png"), png.left(png.size() / 2), false},
        {"a movie", false, QStringLiteral("d.swf"), "FWS\x0a...", true},
        {"a zlib movie", false, QStringLiteral("e.swf"), "CWS\x0a...", true},
        {"an LZMA movie", false, QStringLiteral("f.swf"), "ZWS\x0d...", true},
        {"lower-case signature", false, QStringLiteral("g.swf"), "fws\x0a...", false},
        {"a picture named .swf", false, QStringLiteral("h.swf"), png, false},
        {"two bytes", false, QStringLiteral("i.swf"), "FW", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = SourceFile(c.name, c.content);
        std::unique_ptr<TLibItem> item;
        if (c.picture)
            item = std::make_unique<TLibImage>(&Lib());
        else
            item = std::make_unique<TLibFlash>(&Lib());
        if (c.taken) {
            EXPECT_NO_THROW(item->CheckFile(path));
            continue;
        }
        try {
            item->CheckFile(path);
            ADD_FAILURE() << "taken";
        } catch (const EVLLibraryError& e) {
            EXPECT_NE(std::string(e.what()).find('"' + c.name.toStdString() + '"'), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("The library is unchanged."), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Lib().Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(Persistent() + "images"));
}

TEST_F(Library, UndecodablePictureKeepsItsItemWithoutPreview)
{
    const QString bad = SourceFile(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n not really a picture"));
    const QString good = SourcePicture(QStringLiteral("good.png"), SolidImage(2, 2, 0xFF00FF00));

    auto item = std::make_unique<TLibImage>(&Lib());
    try {
        item->LoadFromFile(bad, true);
        FAIL() << "no error for an undecodable picture";
    } catch (const EVLLibraryError& e) {
        EXPECT_NE(std::string(e.what()).find("\"broken.png\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(item->GetFileName(), QStringLiteral("broken.png"));
    EXPECT_EQ(ReadAll(item->FileName()), ReadAll(bad));
    EXPECT_EQ(item->GetPreview(), nullptr);
    Lib().Add(std::move(item));
    AddFromFile<TLibImage>(good);

    // A project holding it still opens: every item is there, the user is told about the one picture.
    ASSERT_TRUE(Lib().Save(Path("project"), true, false));
    Lib().Clear();
    const QStringList messages = Lib().Load(Path("project"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("\"broken.png\""))) << messages[0].toStdString();
    ASSERT_EQ(FileNames(Lib()), (QStringList{"broken.png", "good.png"}));
    auto* brokenBack = static_cast<TLibImage*>(Lib().GetItem(0));
    auto* fineBack = static_cast<TLibImage*>(Lib().GetItem(1));
    EXPECT_EQ(brokenBack->GetPreview(), nullptr);
    EXPECT_EQ(brokenBack->OriginalWidth(), 0);
    EXPECT_FALSE(brokenBack->FileName().isEmpty());
    ASSERT_NE(fineBack->GetPreview(), nullptr);
    EXPECT_EQ(fineBack->OriginalWidth(), 2);

    // It is still exported with the page.
    EXPECT_TRUE(Lib().Save(Path("export"), false, true));
    EXPECT_EQ(ReadAll(Path("export/images/broken.png")), ReadAll(bad));
}

TEST_F(Library, ReloadDecodesSideBySideButReportsInListOrder)
{
    // Previews are decoded in parallel: the messages must still follow the list, mixed with the others.
    const QByteArray broken("\x89PNG\r\n\x1a\n not really a picture");
    std::vector<TLibImage*> pictures;
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i);
        const QString path = i % 3 == 0 ? SourceFile(name, broken) : SourcePicture(name, SolidImage(i, 1, 0xFF0000FF));
        auto item = std::make_unique<TLibImage>(&Lib());
        try {
            item->LoadFromFile(path, true);
        } catch (const EVLLibraryError&) {
        }
        pictures.push_back(static_cast<TLibImage*>(Lib().Add(std::move(item))));
        if (i == 4)
            AddFromFile<TLibFlash>(SourceFile(QStringLiteral("movie.swf"), "FWS"));
    }
    ASSERT_TRUE(Lib().Save(Path("project"), true, false));
    ASSERT_TRUE(QFile::remove(Path("project/flash/") + Lib().GetItem(5)->ID() + ".swf"));

    const QStringList messages = Lib().ReloadFiles(Path("project"));
    ASSERT_EQ(messages.size(), 4) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].contains("\"p0.png\"")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains("\"p3.png\"")) << messages[1].toStdString();
    EXPECT_EQ(messages[2], "The file of the library item \"movie.swf\" is missing.");
    EXPECT_TRUE(messages[3].contains("\"p6.png\"")) << messages[3].toStdString();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i]->GetPreview() == nullptr, i % 3 == 0);
        EXPECT_EQ(pictures[i]->OriginalWidth(), i % 3 == 0 ? 0 : i);
    }
    // The copies are complete files under their own names, without a part file left behind.
    EXPECT_TRUE(QDir(Persistent() + "images").entryList({"*.part"}, QDir::Files).isEmpty());
}

TEST_F(Library, AStartedLoadTakesTheFilesAndAnswersAPictureBeforeItFinishes)
{
    // The open road moves the files out of its scratch folder and builds the page while the previews
    // decode: a picture asked for meanwhile must already be the one a full load gives, and the
    // finished load must report what a full load reports, in the same order.
    const QByteArray broken("\x89PNG\r\n\x1a\n not really a picture");
    QImage truncatedSource(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            truncatedSource.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xFF));
    QByteArray truncated;
    {
        QBuffer buffer(&truncated);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(truncatedSource.save(&buffer, "PNG"));
    }
    truncated.truncate(truncated.size() / 2); // the header is whole, the pixel data cut short
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i);
        const QString path = i == 1 ? SourceFile(name, broken)
                             : i == 4 ? SourceFile(name, truncated)
                                      : SourcePicture(name, SolidImage(i + 1, 2, 0xFF000000u | (0x102030u * i)));
        auto item = std::make_unique<TLibImage>(&Lib());
        try {
            item->LoadFromFile(path, true);
        } catch (const EVLLibraryError&) {
        }
        Lib().Add(std::move(item));
    }
    ASSERT_TRUE(Lib().Save(Path("full"), true, false));
    ASSERT_TRUE(Lib().Save(Path("taken"), true, false));
    const QStringList expectedMessages = Lib().Load(Path("full"));
    ASSERT_EQ(expectedMessages.size(), 2) << expectedMessages.join(u'\n').toStdString();
    EXPECT_TRUE(expectedMessages[0].contains("\"p1.png\"")) << expectedMessages[0].toStdString();
    EXPECT_TRUE(expectedMessages[1].contains("\"p4.png\"")) << expectedMessages[1].toStdString();
    struct TShown
    {
        int Width, Height;
        QByteArray Pixels;
        QByteArray File;
    };
    auto shown = [](const TLibImage& image) {
        const TVEBitmap* preview = image.GetPreview();
        QByteArray pixels;
        for (int y = 0; preview && y < preview->Height(); ++y)
            pixels.append(reinterpret_cast<const char*>(preview->GetScanLine(y)), preview->Width() * 4);
        return TShown{image.OriginalWidth(), image.OriginalHeight(), pixels, ReadAll(image.FileName())};
    };
    std::vector<TShown> expected;
    for (int i = 0; i < Lib().Count(); ++i)
        expected.push_back(shown(*static_cast<TLibImage*>(Lib().GetItem(i))));

    Lib().Clear();
    Lib().StartLoad(Path("taken"), true);
    ASSERT_EQ(Lib().Count(), 6);
    for (int i = 0; i < Lib().Count(); ++i) {
        SCOPED_TRACE(i);
        const TShown now = shown(*static_cast<TLibImage*>(Lib().GetItem(i)));
        EXPECT_EQ(now.Width, expected[size_t(i)].Width);
        EXPECT_EQ(now.Height, expected[size_t(i)].Height);
        EXPECT_EQ(now.Pixels, expected[size_t(i)].Pixels);
        EXPECT_EQ(now.File, expected[size_t(i)].File);
        EXPECT_EQ(now.Pixels.isEmpty(), i == 1 || i == 4);
    }
    EXPECT_EQ(Lib().FinishLoad(), expectedMessages);
    EXPECT_EQ(Lib().FinishLoad(), QStringList{}) << "a finished load leaves nothing pending";
    EXPECT_TRUE(QDir(Path("taken/images")).entryList(QDir::Files).isEmpty()) << "the files were moved";
    EXPECT_EQ(QDir(Path("full/images")).entryList(QDir::Files).size(), 6) << "a plain load only copies";

    // Items freed while their previews decode take their decoding with them.
    ASSERT_TRUE(Lib().Save(Path("again"), true, false));
    Lib().StartLoad(Path("again"), true);
    Lib().Remove(Lib().GetItem(0));
    Lib().Clear();
    EXPECT_EQ(Lib().FinishLoad(), QStringList{});
}

// ---- hostile input -------------------------------------------------------------------------

TEST_F(Library, HostileLibraryXMLKeepsTheGoodItemsAndStaysInsideItsFolders)
{
    const QString project = Path("project");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_TEST_DATA "/library/hostile-library.xml"), project + "/library.xml"));
    const QImage green = SolidImage(2, 2, 0xFF00FF00);
    ASSERT_TRUE(QDir().mkpath(project + "/images"));
    for (const char* id : {"11111111-1111-1111-1111-111111111111", "44444444-4444-4444-4444-444444444444",
                           "77777777-7777-7777-7777-777777777777", "88888888-8888-8888-8888-888888888888",
                           "aaaaaaaa-aaaa-aaaa-aaaa-aaaaaaaaaaaa", "CCCCCCCC-CCCC-CCCC-CCCC-CCCCCCCCCCCC"})
        ASSERT_TRUE(green.save(project + "/images/{" + id + "}.png"));
    ASSERT_TRUE(WriteFile(project + "/flash/{22222222-2222-2222-2222-222222222222}.swf", "FWS"));
    // What the traversals would reach, were they followed.
    ASSERT_TRUE(green.save(Path("outside/steal.png")));
    ASSERT_TRUE(WriteFile(Path("outside/steal.swf"), "secret"));
    ASSERT_TRUE(WriteFile(Path("steal.png"), "secret"));
    const QStringList outsideBefore = Snapshot(Path("outside"));
    const QStringList projectBefore = Snapshot(project);
    const QStringList sandboxTopBefore = QDir(m_Sandbox.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const QStringList messages = Lib().Load(project);
    EXPECT_EQ(FileNames(Lib()), (QStringList{"photo.png", "movie.swf", "remote.gif", ".._.._outside_evil.png", "__.png",
                                             "PHOTO2.png", "line_break.png", ".._.._outside_back.png"}));
    int leftOut = 0, renamed = 0;
    for (const QString& m : messages) {
        leftOut += m.contains(QStringLiteral("was left out")) ? 1 : 0;
        renamed += m.contains(QStringLiteral("was renamed")) ? 1 : 0;
    }
    EXPECT_EQ(leftOut, 6) << messages.join(u'\n').toStdString();
    EXPECT_EQ(renamed, 5) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages.size(), 11) << messages.join(u'\n').toStdString();
    for (int i = 0; i < Lib().Count(); ++i) {
        TLibItem* item = Lib().GetItem(i);
        SCOPED_TRACE(item->GetFileName().toStdString());
        EXPECT_TRUE(item->HasValidFields());
        if (auto* image = dynamic_cast<TLibImage*>(item); image && !item->LoadFromURL()) {
            EXPECT_NE(image->GetPreview(), nullptr);
        }
    }

    EXPECT_TRUE(Lib().Save(Path("export"), false, true));
    QStringList exported = QDir(Path("export/images")).entryList(QDir::Files | QDir::Hidden);
    exported.sort();
    EXPECT_EQ(exported, (QStringList{".._.._outside_back.png", ".._.._outside_evil.png", "PHOTO2.png", "__.png",
                                     "line_break.png", "photo.png"}));
    EXPECT_EQ(QDir(Path("export/flash")).entryList(QDir::Files), QStringList{"movie.swf"});

    // Nothing outside the export folder and the run's folders was written or removed.
    EXPECT_EQ(Snapshot(Path("outside")), outsideBefore);
    EXPECT_EQ(Snapshot(project), projectBefore);
    EXPECT_EQ(QDir(m_Sandbox.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), sandboxTopBefore);
    const QStringList privateCopies = Snapshot(QDir::cleanPath(Persistent()));
    for (const QString& entry : privateCopies)
        EXPECT_FALSE(entry.contains(QStringLiteral("steal"))) << entry.toStdString();
}

TEST_F(Library, SavesAndExportsWriteThroughNoLinkAndReplaceNoFolder)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(2, 1, 0xFF102030)));
    TLibFlash* movie = AddFromFile<TLibFlash>(SourceFile(QStringLiteral("movie.swf"), "FWS\x0a not really a movie"));
    const QByteArray picture = ReadAll(photo->FileName());
    // What the writes must never reach: a file and a folder of the user's.
    ASSERT_TRUE(WriteFile(Path("outside/kept.png"), "the user's own file"));
    ASSERT_TRUE(QDir().mkpath(Path("outside/folder")));
    const QStringList outsideBefore = Snapshot(Path("outside"));

    struct TCase
    {
        const char* what;
        std::function<void(const QString& images, const QString& name)> place;
        const char* failure; // a part of the reason the picture was not written; none when it was
    };
    const TCase cases[] = {
        {"nothing", [](const QString&, const QString&) {}, nullptr},
        {"a file of an earlier export or save",
         [](const QString& images, const QString& name) { WriteFile(images + u'/' + name, "an older picture"); }, nullptr},
        {"a link leading nowhere",
         [this](const QString& images, const QString& name) {
             QFile::link(Path("outside/stolen.png"), images + u'/' + name);
         },
         nullptr},
        {"a link to a file outside",
         [this](const QString& images, const QString& name) { QFile::link(Path("outside/kept.png"), images + u'/' + name); },
         nullptr},
        {"a link to a folder outside",
         [this](const QString& images, const QString& name) { QFile::link(Path("outside/folder"), images + u'/' + name); },
         nullptr},
        {"a folder holding a file",
         [](const QString& images, const QString& name) { WriteFile(images + u'/' + name + "/inside.txt", "kept"); },
         "a folder has that name and is left as it is"},
        {"images itself a link to a folder outside",
         [this](const QString& images, const QString&) {
             QDir(images).removeRecursively();
             QFile::link(Path("outside/folder"), images);
         },
         "it is a link or no folder"},
    };
    int run = 0;
    for (const bool byName : {true, false}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(byName ? "export, " : "project save, ") + c.what);
            const QString folder = Path(QStringLiteral("target%1").arg(++run));
            const QString images = folder + QStringLiteral("/images");
            ASSERT_TRUE(QDir().mkpath(images));
            const QString name = byName ? photo->GetFileName() : photo->ID() + photo->Extention();
            c.place(images, name);
            const QStringList inTheWay = Snapshot(folder);

            std::vector<TLibCopyFailure> failures;
            EXPECT_EQ(Lib().Save(folder, !byName, byName, &failures), c.failure == nullptr);
            // The movie is copied whatever became of the picture.
            EXPECT_EQ(ReadAll(folder + QStringLiteral("/flash/") + (byName ? movie->GetFileName() : movie->ID() + ".swf")),
                      ReadAll(movie->FileName()));
            const QFileInfo written(images + u'/' + name);
            if (!c.failure) {
                EXPECT_TRUE(failures.empty());
                EXPECT_TRUE(written.isFile() && !written.isSymLink());
                EXPECT_EQ(ReadAll(written.filePath()), picture);
                // The link is gone, not written through, and no part file is left.
                EXPECT_EQ(QDir(images).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                          QStringList{name});
            } else {
                ASSERT_EQ(failures.size(), 1u);
                EXPECT_EQ(failures[0].FileName, photo->GetFileName());
                EXPECT_TRUE(failures[0].Reason.contains(QLatin1String(c.failure))) << failures[0].Reason.toStdString();
                // What stood in the way stays as it was, with nothing beside it.
                const QStringList after = Snapshot(folder).filter(QRegularExpression(QStringLiteral("^/images")));
                EXPECT_EQ(after, inTheWay.filter(QRegularExpression(QStringLiteral("^/images"))));
            }
            EXPECT_EQ(Snapshot(Path("outside")), outsideBefore);
        }
    }
}

TEST_F(Library, LinksNeverLeadReadsOrWritesOutOfTheFolders)
{
    TLibImage* photo = AddFromFile<TLibImage>(SourcePicture(QStringLiteral("photo.png"), SolidImage(1, 1, 0xFF000000)));
    ASSERT_TRUE(Lib().Save(Path("project"), true, false));
    const QString id = photo->ID();

    // A received project whose "images" folder is a link to elsewhere is not read through it.
    const QString received = Path("received");
    ASSERT_TRUE(QDir().mkpath(received));
    ASSERT_TRUE(QFile::copy(Path("project/library.xml"), received + "/library.xml"));
    ASSERT_TRUE(QFile::copy(Path("project/images/") + id + ".png", Path("outside/") + id + ".png"));
    ASSERT_TRUE(QFile::link(Path("outside"), received + "/images"));
    const QStringList outsideBefore = Snapshot(Path("outside"));
    QStringList messages = Lib().Load(received);
    EXPECT_EQ(messages, QStringList{"The file of the library item \"photo.png\" is missing."});
    EXPECT_EQ(static_cast<TLibImage*>(Lib().GetItem(0))->GetPreview(), nullptr);

    // A file in the project that is a link is not read either.
    ASSERT_TRUE(QFile::remove(received + "/images"));
    ASSERT_TRUE(QDir().mkpath(received + "/images"));
    ASSERT_TRUE(QFile::link(Path("outside/") + id + ".png", received + "/images/" + id + ".png"));
    messages = Lib().Load(received);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(Lib().GetItem(0)->FileName().isEmpty());

    // An export folder whose "images" is a link, or whose target file is one, is never written through.
    ASSERT_TRUE(Lib().Load(Path("project")).isEmpty());
    ASSERT_TRUE(QDir().mkpath(Path("export")));
    ASSERT_TRUE(QFile::link(Path("outside"), Path("export/images")));
    EXPECT_FALSE(Lib().Save(Path("export"), false, true));
    ASSERT_TRUE(QFile::remove(Path("export/images")));
    ASSERT_TRUE(QDir().mkpath(Path("export/images")));
    ASSERT_TRUE(QFile::link(Path("outside/") + id + ".png", Path("export/images/photo.png")));
    EXPECT_TRUE(Lib().Save(Path("export"), false, true));
    EXPECT_FALSE(QFileInfo(Path("export/images/photo.png")).isSymLink());
    EXPECT_EQ(Snapshot(Path("outside")), outsideBefore);
}

} // namespace
