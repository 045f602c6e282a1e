// Tests of ZIP archives: writing and reading back, replacing files safely, hostile or damaged archives.

#include "u_ZipArchive.h"

#include "NoFileOverride.h"
#include "TestFiles.h"
#include "ZipTestSupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/resource.h>

#include <cstring>
#include <functional>
#include <future>
#include <random>
#include <utility>

namespace {

// Every archive made here carries this comment, so the tests can check that it comes back through
// both zipinfo and TZipReader::Comment.
const QString ProjectComment = QStringLiteral("Velmora Project File (https://velmora.example/)");

// A work folder as the project road fills it, with sub-folders, blanks and a non-ASCII name.
QMap<QString, QByteArray> ProjectFiles()
{
    // The map is both the input written to disk and the expected result of ReadAll, so changing a
    // key or content changes what every round-trip test compares.
    return {
        {QStringLiteral("WebPage.xml"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmoraFile FileVersion=\"1.4\"/>\n")},
        {QStringLiteral("library.xml"), QByteArray("<Library/>\n")},
        {QStringLiteral("images/{0F8E2B4C-1A2B-4C3D-9E8F-0123456789AB}.png"), RandomBytes(100000, 1)},
        {QStringLiteral("flash/{1F8E2B4C-1A2B-4C3D-9E8F-0123456789AB}.swf"), RandomBytes(30000, 2)},
        {QStringLiteral("a/b/c/deep text.txt"), QByteArray(50000, 'x')},
        {QString::fromUtf8("notes/\xC3\xA9t\xC3\xA9.txt"), QByteArray("summer")},
    };
}

// Keys are joined to the folder with '/', so nested keys such as "a/b/c/deep text.txt" land in
// sub-folders. Files already in the folder that are not keys stay, which is why the size-limit
// test removes "work" before refilling it.
void WriteFiles(const QString& folder, const QMap<QString, QByteArray>& files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        WriteTestFile(folder + QLatin1Char('/') + it.key(), it.value());
}

// Every entry of the archive read back through the reader.
QMap<QString, QByteArray> ReadAll(TZipReader& reader)
{
    // A QMap orders by name, so comparing the result with ProjectFiles() ignores the order in
    // which entries sit in the archive.
    QMap<QString, QByteArray> files;
    for (const QString& name : reader.EntryNames())
        files.insert(name, reader.ReadEntry(name));
    return files;
}


// Each test gets a fresh temporary folder, and every relative path used by the test resolves
// inside it.
class ZipArchive : public ::testing::Test
{
public:
    // Without a valid folder, Path would give paths under nothing usable, so the test stops here.
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }
    // For example, "out/page.vlp" gives "<temporary folder>/out/page.vlp". Nothing is created on
    // disk.
    QString Path(const QString& relative) const { return m_Dir.filePath(relative); }

    // An empty "out" holding only "out/page.vlp", made from a folder "work" of one old file; gives
    // that archive's bytes, which a failed create must leave as they are.
    QByteArray StartFromAnOldArchive()
    {
        // Both folders are removed first because loop cases change permissions and add files. Each
        // iteration must start from the same state.
        QDir(Path("out")).removeRecursively();
        QDir(Path("work")).removeRecursively();
        // Only old.txt goes into the archive. Callers add ProjectFiles to "work" afterwards, so
        // the old and the new content differ.
        WriteFiles(Path("work"), {{QStringLiteral("old.txt"), QByteArray("old")}});
        QDir().mkpath(Path("out"));
        CreateZipFromFolder(Path("work"), Path("out/page.vlp"), ProjectComment);
        return ReadTestFile(Path("out/page.vlp"));
    }

    // Everything "out" holds (hidden and special files too).
    QStringList OutEntries() const
    {
        // System and Hidden are included so that a leftover dot-named or special temporary file
        // beside the target shows up. The tests expect exactly {"page.vlp"}.
        return QDir(Path("out")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(ZipArchive, RoundTripOfFolderWithSubfoldersAndComment)
{
    const QMap<QString, QByteArray> files = ProjectFiles();
    WriteFiles(Path("work"), files);
    QDir().mkpath(Path("out"));
    const QString archive = Path("out/page.vlp");

    CreateZipFromFolder(Path("work"), archive, ProjectComment);

    // The listing comes from an external tool, which checks the archive independently of
    // TZipReader.
    EXPECT_EQ(UnzipList(archive), Sorted(files.keys()));
    QString output;
    // "unzip -t" checks the CRC of every entry. Its output is printed only on failure.
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), archive}, &output), 0) << output.toStdString();
    // "zipinfo -z" prints the archive comment, and the same output string is reused for the check
    // below.
    EXPECT_EQ(RunTool(QStringLiteral("zipinfo"), {QStringLiteral("-z"), archive}, &output), 0);
    EXPECT_TRUE(output.contains(ProjectComment)) << output.toStdString();
    // After a successful create, nothing but the target is left in the target folder.
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"page.vlp"});

    TZipReader reader(archive);
    EXPECT_EQ(reader.Comment(), ProjectComment);
    EXPECT_EQ(ReadAll(reader), files);
    const QString picture = QStringLiteral("images/{0F8E2B4C-1A2B-4C3D-9E8F-0123456789AB}.png");
    // The folder and the file name are given separately, and the output name differs from the
    // entry's. "again/images" does not exist beforehand, so this also expects the extraction to
    // create it.
    reader.ExtractEntry(picture, Path("again/images"), QStringLiteral("copy.png"));
    EXPECT_EQ(ReadTestFile(Path("again/images/copy.png")), files.value(picture));
    // No hidden part file may remain beside the extracted copy.
    EXPECT_EQ(QDir(Path("again/images")).entryList(QDir::Files | QDir::Hidden), QStringList{"copy.png"});
}

TEST_F(ZipArchive, EmptyFolderGivesAValidArchiveWithItsComment)
{
    // A ZIP with no entries consists of the end-of-central-directory record plus the comment.
    QDir().mkpath(Path("empty"));
    CreateZipFromFolder(Path("empty"), Path("empty.vlp"), ProjectComment);

    QString output;
    // The exit code is ignored here; only the comment in the output matters.
    RunTool(QStringLiteral("zipinfo"), {QStringLiteral("-z"), Path("empty.vlp")}, &output);
    EXPECT_TRUE(output.contains(ProjectComment)) << output.toStdString();
    TZipReader reader(Path("empty.vlp"));
    EXPECT_TRUE(reader.EntryNames().isEmpty());
    EXPECT_EQ(reader.Comment(), ProjectComment);
}

// The target is a symbolic link to a file in another folder, so the create must write through the
// link rather than replace it.
TEST_F(ZipArchive, ReplacingThroughALinkWritesTheRealFileAndKeepsItsPermissions)
{
    WriteFiles(Path("work"), ProjectFiles());
    WriteTestFile(Path("real/page.vlp"), "old content");
    // Owner read and write plus group read. The create is expected to keep exactly these bits.
    QFile::setPermissions(Path("real/page.vlp"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    QDir().mkpath(Path("links"));
    // Without the link the rest of the test checks nothing, hence ASSERT.
    ASSERT_TRUE(QFile::link(Path("real/page.vlp"), Path("links/page.vlp")));

    CreateZipFromFolder(Path("work"), Path("links/page.vlp"), ProjectComment);

    // If the new archive were renamed onto the link path, the link would become a regular file and
    // this would fail.
    EXPECT_TRUE(QFileInfo(Path("links/page.vlp")).isSymLink());
    EXPECT_EQ(UnzipList(Path("real/page.vlp")), Sorted(ProjectFiles().keys()));
    // The mask 0x0777 keeps only the user, group and other flags and drops Qt's separate Owner
    // flags. That is why the expected value uses ReadUser/WriteUser where the setup used
    // ReadOwner/WriteOwner.
    EXPECT_EQ(QFileInfo(Path("real/page.vlp")).permissions() & 0x0777,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
    // The real folder must hold no temporary file, and the link folder must hold nothing but the
    // link.
    EXPECT_EQ(QDir(Path("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"page.vlp"});
    EXPECT_EQ(QDir(Path("links")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"page.vlp"});
}

TEST_F(ZipArchive, FailedCreateLeavesTheOldFileAndNoStrayFile)
{
    struct TCase
    {
        const char* m_Title;
        std::function<QString(ZipArchive&)> m_Prepare;  // returns the folder to archive
    };
    const std::vector<TCase> cases = {
        {"read-only target folder",
         [](ZipArchive& t) {
             // With read and execute only, nothing can be created in "out", so no temporary file
             // can be made beside the target.
             QFile::setPermissions(t.Path("out"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return t.Path("work");
         }},
        {"unreadable file in the folder",
         [](ZipArchive& t) {
             // Empty permissions make the picture unreadable, so reading the work folder fails
             // partway through.
             QFile::setPermissions(t.Path("work/images/{0F8E2B4C-1A2B-4C3D-9E8F-0123456789AB}.png"), {});
             return t.Path("work");
         }},
        {"missing folder", [](ZipArchive& t) { return t.Path("nowhere"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.m_Title);
        // This must come before WriteFiles, because it removes "work" and leaves only old.txt
        // there.
        const QByteArray old = StartFromAnOldArchive();
        WriteFiles(Path("work"), ProjectFiles());

        const QString folder = c.m_Prepare(*this);
        {
            // The throw is expected only inside this scope, which ends before permissions are
            // restored.
            TNoFileOverride asUser;
            EXPECT_THROW(CreateZipFromFolder(folder, Path("out/page.vlp"), ProjectComment), EZipError);
        }
        // Write permission is restored so that the checks, the next iteration's removeRecursively
        // and the temporary folder's own cleanup can work.
        QFile::setPermissions(Path("out"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Byte equality shows that the old archive was neither truncated nor partly overwritten.
        EXPECT_EQ(ReadTestFile(Path("out/page.vlp")), old);
        EXPECT_EQ(OutEntries(), QStringList{"page.vlp"});
    }
}

TEST_F(ZipArchive, ACreatePastTheFileSizeLimitNamesTheCauseAndLeavesTheOldFile)
{
    struct TCase
    {
        const char* m_Title;
        QMap<QString, QByteArray> m_Files;
        // Passed to ZIP_CREATE_HELPER as its fourth argument; the test sees only the helper's exit
        // code and standard error.
        qint64 m_Limit;
    };
    // The archive of the files is larger than the limit; the empty archive is 22 bytes and more.
    const std::vector<TCase> cases = {
        {"files", ProjectFiles(), 64 * 1024},
        {"empty folder", {}, 10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.m_Title);
        const QByteArray old = StartFromAnOldArchive();
        const QString target = Path("out/page.vlp");
        // "work" is emptied so that only the case's files are archived, not the old.txt left by
        // StartFromAnOldArchive.
        QDir(Path("work")).removeRecursively();
        QDir().mkpath(Path("work"));
        WriteFiles(Path("work"), c.m_Files);

        TChildProgram helper;
        helper.Start(QStringLiteral(ZIP_CREATE_HELPER), {Path("work"), target, ProjectComment, QString::number(c.m_Limit)});
        // ASSERT, so that a hung helper ends the case instead of leaving the checks to run against
        // a live process.
        ASSERT_TRUE(helper.WaitForFinished(60000));
        const QString told = QString::fromLocal8Bit(helper.StandardError()).trimmed();
        EXPECT_EQ(helper.ExitCode(), 1) << told.toStdString();
        // The detail must end with the target in native separators and "File too large", the usual
        // system text for a write past the file-size limit.
        EXPECT_TRUE(told.endsWith(QStringLiteral("Could not save the file \"%1\": File too large").arg(QDir::toNativeSeparators(target))))
            << told.toStdString();
        EXPECT_EQ(ReadTestFile(target), old);
        EXPECT_EQ(OutEntries(), QStringList{"page.vlp"});
    }
}

TEST_F(ZipArchive, KilledCreateLeavesTheOldOrTheNewCompleteArchive)
{
    // The new content is large enough that the helper spends a while compressing and writing.
    WriteFiles(Path("old"), {{QStringLiteral("WebPage.xml"), QByteArray("<old/>")}});
    // This makes 16 entries of 512 KiB each, 8 MiB in all, plus a small WebPage.xml whose content
    // differs from the old one.
    QMap<QString, QByteArray> fresh;
    for (int i = 0; i < 16; ++i)
        fresh.insert(QStringLiteral("images/picture%1.png").arg(i), RandomBytes(512 * 1024, quint32(100 + i)));
    fresh.insert(QStringLiteral("WebPage.xml"), QByteArray("<new/>"));
    WriteFiles(Path("new"), fresh);
    QDir().mkpath(Path("out"));
    const QString target = Path("out/page.vlp");
    CreateZipFromFolder(Path("old"), target, ProjectComment);
    // The exact old bytes are kept so that each attempt can both restore them and recognise them
    // afterwards.
    const QByteArray old = ReadTestFile(target);

    // Each run's clock and kill delay start only once WaitForReadyRead has returned.
    auto startHelper = [&](TChildProgram& helper) {
        helper.Start(QStringLiteral(ZIP_CREATE_HELPER), {Path("new"), target, ProjectComment});
        EXPECT_TRUE(helper.WaitForReadyRead(30000));
    };
    // Removing "out" also removes any temporary file a killed helper left, so every attempt starts
    // from the same single old file.
    auto restoreOld = [&] {
        QDir(Path("out")).removeRecursively();
        WriteTestFile(target, old);
    };

    // One undisturbed run tells how long a create takes here; the kills are spread over it.
    QElapsedTimer clock;
    {
        TChildProgram helper;
        startHelper(helper);
        clock.start();
        ASSERT_TRUE(helper.WaitForFinished(60000));
        ASSERT_EQ(helper.ExitCode(), 0) << helper.StandardError().toStdString();
    }
    // The run time is kept in microseconds, with a floor of 1000. A 400 µs run would otherwise
    // allow delays of only 0 to 480 µs.
    const qint64 runMicroseconds = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);

    // The seed is put in the trace so that a failing sequence of delays can be repeated.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Delays reach 1.2 times the measured run. For a 500000 µs run, that means 0 to 600000 µs, so
    // some kills come after the helper has finished.
    std::uniform_int_distribution<qint64> delay(0, runMicroseconds * 6 / 5);
    int keptOld = 0;
    int gotNew = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        SCOPED_TRACE(testing::Message() << "attempt " << attempt);
        restoreOld();
        TChildProgram helper;
        startHelper(helper);
        QThread::usleep(quint64(delay(random)));
        // WaitForFinished below makes sure the process is gone before the file is inspected.
        helper.Kill();
        ASSERT_TRUE(helper.WaitForFinished(30000));

        const QByteArray now = ReadTestFile(target);
        // An untouched old file is one of the two acceptable outcomes.
        if (now == old) {
            ++keptOld;
            continue;
        }
        // Anything but the old bytes must open as an archive and hold exactly the new content. A
        // half-written file would fail here, either by throwing or by mismatching.
        TZipReader reader(target);
        EXPECT_EQ(ReadAll(reader), fresh);
        ++gotNew;
    }
    // The counts go to the test's XML report. Neither count is required to be above zero.
    RecordProperty("kept_old", keptOld);
    RecordProperty("got_new", gotNew);
}

TEST_F(ZipArchive, InfoZipArchiveWithBackslashNamesIsReadWithEitherSlash)
{
    const QMap<QString, QByteArray> files = {
        {QStringLiteral("WebPage.xml"), QByteArray("<page/>")},
        {QStringLiteral("images/{0F8E2B4C-1A2B-4C3D-9E8F-0123456789AB}.png"), RandomBytes(5000, 7)},
        {QStringLiteral("flash/{1F8E2B4C-1A2B-4C3D-9E8F-0123456789AB}.swf"), RandomBytes(3000, 8)},
    };
    WriteFiles(Path("work"), files);
    QString output;
    // The tool runs inside "work" with ".", so entry names are relative to that folder.
    ASSERT_EQ(RunTool(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), Path("old.vlp"), QStringLiteral(".")},
                      &output, Path("work")),
              0)
        << output.toStdString();
    // Renamed in place, as an archive written on Windows names them; same length, so only the
    // name bytes of both headers change.
    QByteArray bytes = ReadTestFile(Path("old.vlp"));
    // Each replacement has the same length, so sizes and offsets stay valid. The CRC covers only
    // the data, not the name, so the archive stays consistent.
    bytes.replace("images/", "images\\").replace("flash/", "flash\\");
    WriteTestFile(Path("old.vlp"), bytes);

    TZipReader reader(Path("old.vlp"));
    // EntryNames gives the names as stored, with the backslash.
    EXPECT_TRUE(reader.EntryNames().contains(QStringLiteral("images\\{0F8E2B4C-1A2B-4C3D-9E8F-0123456789AB}.png")));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QString backslashed = it.key();
        backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // Lookups accept either slash: the backslashed name here, the forward-slash name in
        // ReadEntry below.
        EXPECT_TRUE(reader.HasEntry(backslashed));
        EXPECT_EQ(reader.ReadEntry(it.key()), it.value());
    }
    // Lookup is case-sensitive, so "webpage.xml" does not find "WebPage.xml".
    EXPECT_FALSE(reader.HasEntry(QStringLiteral("webpage.xml")));
    reader.ExtractEntry(QStringLiteral("flash/{1F8E2B4C-1A2B-4C3D-9E8F-0123456789AB}.swf"), Path("out/flash"), QStringLiteral("movie.swf"));
    EXPECT_EQ(ReadTestFile(Path("out/flash/movie.swf")), files.value(QStringLiteral("flash/{1F8E2B4C-1A2B-4C3D-9E8F-0123456789AB}.swf")));
    // A missing entry is an EZipError.
    EXPECT_THROW(reader.ReadEntry(QStringLiteral("library.xml")), EZipError);
    // A file name leading out of the folder is refused as an EVEAssertion, a precondition on the
    // caller, rather than as an archive format error.
    EXPECT_THROW(reader.ExtractEntry(QStringLiteral("WebPage.xml"), Path("out"), QStringLiteral("../WebPage.xml")), EVEAssertion);
}

TEST_F(ZipArchive, ReadOnlyArchiveOpensAndStaysUntouched)
{
    WriteFiles(Path("work"), ProjectFiles());
    QDir().mkpath(Path("projects"));
    const QString archive = Path("projects/page.vlp");
    CreateZipFromFolder(Path("work"), archive, ProjectComment);
    // The archive is read-only and its folder has no write permission, so any attempt to write it
    // or to create something beside it would fail inside the asUser scope.
    QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QFile::setPermissions(Path("projects"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The folder contents and the modification time, compared after reading, show that opening
    // left everything as it was.
    const QMap<QString, QByteArray> before = FolderSnapshot(Path("projects"));
    const QDateTime modified = QFileInfo(archive).lastModified();

    {
        TNoFileOverride asUser;
        TZipReader reader(archive);
        EXPECT_TRUE(QFileInfo::exists(archive));
        EXPECT_EQ(ReadAll(reader), ProjectFiles());
    }
    EXPECT_EQ(FolderSnapshot(Path("projects")), before);
    EXPECT_EQ(QFileInfo(archive).lastModified(), modified);
    // Write permission is restored so that the temporary folder can be removed.
    QFile::setPermissions(Path("projects"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ZipArchive, HostileOrDamagedArchivesAreRefusedWithoutWritingOrChangingAnything)
{
    QDir().mkpath(Path("valid"));
    WriteFiles(Path("valid"), ProjectFiles());
    CreateZipFromFolder(Path("valid"), Path("valid.vlp"), ProjectComment);
    const QByteArray valid = ReadTestFile(Path("valid.vlp"));
    QByteArray damaged = valid;
    // Complementing bytes keeps the length, so only the data check can notice the damage.
    for (qsizetype i = 2000; i < 2100; ++i)
        damaged[i] = char(~damaged[i]);  // inside the Flash file's data

    struct TCase
    {
        const char* m_Title;
        // The detail must contain this text, so that a case is refused for its own reason and not
        // another.
        const char* m_Reason;  // part of the detail, so that the refusal is the expected one
        std::function<void(const QString& archive, const QString& sandbox)> m_Build;
        TZipLimits m_Limits = TZipLimits();
        // Set only for the 1 GiB cases, where unpacking into memory would show as a large peak.
        bool m_CheckMemory = false;
    };
    // Both helpers copy their data into the returned builder, so the builder stays valid after the
    // case list is made.
    auto bytes = [](QByteArray data) {
        return [data](const QString& archive, const QString&) { WriteTestFile(archive, data); };
    };
    auto entries = [](std::vector<TTestEntry> list) {
        return [list](const QString& archive, const QString&) { BuildArchive(archive, list); };
    };
    TZipLimits smallEntries;
    // 1 MiB per entry, so the 2 MiB picture below goes past it.
    smallEntries.m_MaxEntrySize = 1 << 20;
    TZipLimits smallTotal;
    // The total cap is 2500 KiB. Two 1 MiB entries (2048 KiB) fit, but the third brings the total
    // to 3072 KiB, so the refusal comes on the third.
    smallTotal.m_MaxTotalSize = 2500 * 1024;
    TZipLimits smallXml;
    // The in-memory cap for entries read with ReadEntry is 1000 bytes, below the 2000-byte XML.
    smallXml.m_MaxMemoryEntrySize = 1000;

    const std::vector<TCase> cases = {
        {"parent folder in a name", "unsafe entry name", entries({{"WebPage.xml", "<page/>"}, {"../evil", "x"}})},
        {"parent folder behind a backslash", "unsafe entry name",
         entries({{"WebPage.xml", "<page/>"}, {"images\\..\\..\\evil", "x"}})},
        {"absolute name", "unsafe entry name",
         [](const QString& archive, const QString& sandbox) { BuildArchive(archive, {{sandbox + "/abs-evil", "x"}}); }},
        {"drive letter name", "unsafe entry name", entries({{"C:/evil", "x"}})},
        {"1 GiB of zeros", "larger than", bytes(GiBZeroArchive()), TZipLimits(), true},
        {"1 GiB of zeros as a library file", "larger than",
         bytes(QByteArray(GiBZeroArchive()).replace("WebPage.xml", "flash/z.swf")), TZipLimits(), true},
        {"1 GiB of zeros declaring 1000 bytes", "more data than it declares", bytes(WithDeclaredSize(GiBZeroArchive(), 1000)),
         TZipLimits(), true},
        {"declaring more than deflate can give", "compressed beyond", [](const QString& archive, const QString&) {
             // Sixteen MiB of zeros deflate to roughly 16 KiB. Declaring 64 MiB from that asks
             // about four times more than deflate can produce.
             BuildArchive(archive, {{"flash/zeros.swf", {}, 16ll << 20}});
             WriteTestFile(archive, WithDeclaredSize(ReadTestFile(archive), 64u << 20));
         }},
        {"entry above the entry cap", "larger than", entries({{"images/big.png", RandomBytes(2 << 20, 3)}}), smallEntries},
        {"entries above the total cap", "more than",
         entries({{"images/1.png", RandomBytes(1 << 20, 4)}, {"images/2.png", RandomBytes(1 << 20, 5)}, {"images/3.png", RandomBytes(1 << 20, 6)}}),
         smallTotal},
        {"XML above the memory cap", "larger than", entries({{"WebPage.xml", QByteArray(2000, ' ')}}), smallXml},
        {"damaged data", "CRC error", bytes(damaged)},
        {"cut in half", "Not a zip archive", bytes(valid.left(valid.size() / 2))},
        {"last byte missing", "inconsistent", bytes(valid.left(valid.size() - 1))},
        {"not a ZIP", "Not a zip archive", bytes("<?xml version=\"1.0\"?><VelmoraFile/>")},
        {"empty file", "is empty", bytes(QByteArray())},
    };
    // Each case once extracting entry after entry, once leaving the files to the thread pool.
    const auto Extract = [](TZipReader& reader, bool pooled, const QString& name, const QString& folder,
                            const QString& file) {
        // Pooled extraction reports its failures only at FinishExtracting, so both paths are
        // checked for the same refusal.
        if (pooled)
            reader.BeginExtractEntry(name, folder, file);
        else
            reader.ExtractEntry(name, folder, file);
    };
    for (const TCase& c : cases)
        for (const bool pooled : {false, true}) {
            SCOPED_TRACE(c.m_Title + std::string(pooled ? " (pooled)" : ""));
            // Each run gets its own sandbox, so snapshots never see another run's files.
            QTemporaryDir sandbox;
            const QString archive = sandbox.filePath(QStringLiteral("hostile.vlp"));
            const QString work = sandbox.filePath(QStringLiteral("work"));
            // The sandbox path is passed for the absolute-name case, so any file it wrongly writes
            // would land inside the snapshot.
            c.m_Build(archive, sandbox.path());
            QDir().mkpath(work);
            const QMap<QString, QByteArray> before = FolderSnapshot(sandbox.path());
            const QDateTime modified = QFileInfo(archive).lastModified();
            // Peak memory never falls, so the difference measured later is growth beyond any
            // earlier peak.
            const long memoryBefore = PeakMemoryKiB();

            try {
                // The constructor itself may throw, as for the empty file, the file cut in half or
                // the non-ZIP file.
                TZipReader reader(archive, c.m_Limits);
                // XML entries are read into memory, which is subject to the memory cap. Other
                // entries are extracted as "entry<i>".
                for (int i = 0; i < reader.EntryNames().size(); ++i) {
                    const QString& name = reader.EntryNames().at(i);
                    if (name.endsWith(QStringLiteral(".xml")))
                        reader.ReadEntry(name);
                    else
                        Extract(reader, pooled, name, work, QStringLiteral("entry%1").arg(i));
                }
                if (pooled)
                    reader.FinishExtracting();
                // Reaching this line means nothing refused the archive.
                ADD_FAILURE() << "no exception";
            } catch (const EZipFormatError& e) {
                // what() carries only the generic message; the reason is in Detail().
                EXPECT_STREQ(e.what(), "Invalid file format.");
                EXPECT_TRUE(e.Detail().contains(QLatin1String(c.m_Reason))) << e.Detail().toStdString();
            }

            // The entries read before the refusal may be there; nothing else, and no stray file.
            QMap<QString, QByteArray> after = FolderSnapshot(sandbox.path());
            // keys() returns a copy, so removing from "after" while looping is fine. Files
            // extracted from sound entries before the refusal are dropped from the comparison this
            // way.
            for (const QString& name : after.keys())
                if (name.startsWith(QStringLiteral("work/entry")) && !before.contains(name))
                    after.remove(name);
            EXPECT_EQ(after, before);
            EXPECT_EQ(QFileInfo(archive).lastModified(), modified);
            if (c.m_CheckMemory) {
                // The limit is 128 MiB, far below the 1 GiB the archive would inflate to.
                EXPECT_LT(PeakMemoryKiB() - memoryBefore, 128 * 1024);
            }
        }
}

TEST_F(ZipArchive, EntriesAsDenseAsDeflateMakesThemAreRead)
{
    // Uniform data deflates to about 1030:1, close to deflate's bound, at any level from 2 on.
    struct TCase
    {
        const char* m_Title;
        std::function<void(const QString& archive)> m_Build;
        qint64 m_Size;
    };
    const std::vector<TCase> cases = {
        {"16 MiB of zeros at level 9", [](const QString& archive) { BuildArchive(archive, {{"flash/zeros.swf", {}, 16ll << 20}}); },
         16ll << 20},
        {"a white picture as a save writes it", [this](const QString& archive) {
             QDir().mkpath(Path("white"));
             WriteTestFile(Path("white/images/white.bmp"), QByteArray(3 << 20, char(0xFF)));
             CreateZipFromFolder(Path("white"), archive, ProjectComment);
         },
         3ll << 20},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.m_Title);
        const QString archive = Path("dense.vlp");
        c.m_Build(archive);
        const QByteArray bytes = ReadTestFile(archive);
        // ASSERT, so that each case really is denser than 1000:1 before its extraction is expected
        // to succeed.
        ASSERT_GT(qint64(EntryField(bytes, 0, SizeField)), 1000 * qint64(EntryField(bytes, 0, StoredSizeField)))
            << "denser than the former 1000:1";
        TZipReader reader(archive);
        // value(0) gives an empty name if the archive has no entries.
        const QString name = reader.EntryNames().value(0);
        reader.ExtractEntry(name, Path("out"), QStringLiteral("dense"));
        EXPECT_EQ(QFileInfo(Path("out/dense")).size(), c.m_Size);
        // The file is removed so that the next case's size check sees only its own output.
        QFile::remove(Path("out/dense"));
    }
}

TEST_F(ZipArchive, PooledEntryGivesTheSameContentOrFailureAsAnEntryReadHere)
{
    // 48 bytes repeated 4000 times give 192000 bytes of well-compressing text.
    const QByteArray text = QByteArray("<p>Summer in the garden, rain in the hills.</p>\n").repeated(4000);
    const QByteArray noise = RandomBytes(60000, 11);
    // The returned function changes the declared uncompressed size of the first entry by "change"
    // bytes, for example +1 or -1.
    const auto declaring = [](qint64 change) {
        return [change](const QByteArray& archive) {
            return WithDeclaredSize(archive, quint32(qint64(EntryField(archive, 0, SizeField)) + change));
        };
    };
    // 0xFF opens a final block of the reserved type, which no inflater accepts.
    const auto damagedStream = [](QByteArray archive) {
        // A local header is 30 fixed bytes, followed by the name (its length at offset 26) and the
        // extra field (its length at offset 28). The sum points at the first byte of data.
        const qsizetype local = EntryHeaders(archive, 0).first;
        // 0xFF sets the final-block bit and block type 3.
        archive[local + 30 + ReadLE16(archive, local + 26) + ReadLE16(archive, local + 28)] = char(0xFF);
        return archive;
    };
    struct TCase
    {
        const char* m_Title;
        TTestEntry m_Entry;
        std::function<QByteArray(const QByteArray&)> m_Damage;
        // A null reason means the entry is expected to be read or written intact.
        const char* m_Reason;  // null: the file is written
    };
    const std::vector<TCase> cases = {
        {"stored", {"images/a.png", noise, 0, ZIP_CM_STORE}, nullptr, nullptr},
        {"deflated", {"flash/a.swf", text}, nullptr, nullptr},
        {"deflated, empty", {"flash/a.swf", {}}, nullptr, nullptr},
        {"bzip2", {"flash/a.swf", text, 0, ZIP_CM_BZIP2}, nullptr, nullptr},
        {"encrypted", {"flash/a.swf", text, 0, ZIP_CM_DEFLATE, "secret"}, nullptr, "No password provided"},
        {"deflated, checksum damaged", {"flash/a.swf", text}, [](const QByteArray& a) { return WithDamagedCrc(a, 0); }, "CRC error"},
        {"stored, checksum damaged", {"images/a.png", noise, 0, ZIP_CM_STORE}, [](const QByteArray& a) { return WithDamagedCrc(a, 0); },
         "CRC error"},
        {"deflated, declaring a byte more", {"flash/a.swf", text}, declaring(1), "less data than it declares"},
        {"deflated, declaring a byte less", {"flash/a.swf", text}, declaring(-1), "more data than it declares"},
        {"stored, declaring a byte less", {"images/a.png", noise, 0, ZIP_CM_STORE}, declaring(-1), "more data than it declares"},
        {"deflated, stream damaged", {"flash/a.swf", text}, damagedStream, "Zlib error: data error"},
        {"deflated, stream cut short", {"flash/a.swf", text},
         [](const QByteArray& a) { return WithEntryField(a, 0, StoredSizeField, EntryField(a, 0, StoredSizeField) / 2); },
         "CRC error"},
    };
    // Extracted to a file here and on the thread pool; read into memory here, and stored bytes
    // unpacked on another thread.
    enum TMode { mExtract, mExtractPooled, mRead, mReadElsewhere };
    // The array is indexed by TMode, so its order must match the enum.
    const char* const modeNames[] = {"extracted", "extracted on the pool", "read", "unpacked elsewhere"};
    // Each run gets its own archive and output folder. run++ happens after both names are made, so
    // they share one number.
    int run = 0;
    for (const TCase& c : cases)
        for (const TMode mode : {mExtract, mExtractPooled, mRead, mReadElsewhere}) {
            SCOPED_TRACE(c.m_Title + std::string(", ") + modeNames[mode]);
            const QString archive = Path(QStringLiteral("case%1.vlp").arg(run));
            const QString out = Path(QStringLiteral("out%1").arg(run++));
            BuildArchive(archive, {c.m_Entry});
            // Damage is applied to the bytes of the freshly built archive.
            if (c.m_Damage)
                WriteTestFile(archive, c.m_Damage(ReadTestFile(archive)));

            try {
                TZipReader reader(archive);
                QByteArray read;
                switch (mode) {
                case mExtract:
                    reader.ExtractEntry(c.m_Entry.m_Name, out, QStringLiteral("file"));
                    break;
                case mExtractPooled:
                    reader.BeginExtractEntry(c.m_Entry.m_Name, out, QStringLiteral("file"));
                    reader.FinishExtracting();
                    break;
                case mRead:
                    read = reader.ReadEntry(c.m_Entry.m_Name);
                    break;
                case mReadElsewhere:
                    // The raw stored bytes are read here and moved into the task. Any failure in
                    // Unpack is rethrown by get() into the catch below.
                    read = std::async(std::launch::async, [stored = reader.ReadStoredEntry(c.m_Entry.m_Name)]() mutable {
                        return std::move(stored).Unpack();
                    }).get();
                    break;
                }
                // A case with a reason must throw; otherwise the content read or written is
                // compared with the entry's data.
                if (c.m_Reason)
                    ADD_FAILURE() << "no exception";
                else if (mode == mRead || mode == mReadElsewhere)
                    EXPECT_EQ(read, c.m_Entry.m_Data);
                else
                    EXPECT_EQ(ReadTestFile(out + QStringLiteral("/file")), c.m_Entry.m_Data);
            } catch (const EZipFormatError& e) {
                if (c.m_Reason)
                    EXPECT_TRUE(e.Detail().contains(QLatin1String(c.m_Reason))) << e.Detail().toStdString();
                else
                    ADD_FAILURE() << e.Detail().toStdString();
            }
            // Neither a partial file nor its part file is left behind.
            EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      c.m_Reason || mode == mRead || mode == mReadElsewhere ? QStringList() : QStringList{QStringLiteral("file")});
        }
}

TEST_F(ZipArchive, PooledFailuresComeInEntryOrderAfterEveryFileIsDone)
{
    std::vector<TTestEntry> entries;
    // Odd entries are stored and even ones deflated, with sizes from 20000 to 28000 bytes.
    for (int i = 0; i < 9; ++i)
        entries.push_back({QStringLiteral("images/%1.png").arg(i), RandomBytes(20000 + 1000 * i, quint32(40 + i)),
                           0, i % 2 ? ZIP_CM_STORE : ZIP_CM_DEFLATE});
    BuildArchive(Path("page.vlp"), entries);
    // One stored, one deflated, both behind sound entries, the later one in another pool task.
    WriteTestFile(Path("page.vlp"), WithDamagedCrc(WithDamagedCrc(ReadTestFile(Path("page.vlp")), 3), 8));

    TZipReader reader(Path("page.vlp"));
    try {
        // Each entry is written under its base name, for example "3.png".
        for (const TTestEntry& entry : entries)
            reader.BeginExtractEntry(entry.m_Name, Path("out"), QFileInfo(entry.m_Name).fileName());
        reader.FinishExtracting();
        ADD_FAILURE() << "no exception";
    } catch (const EZipFormatError& e) {
        // Only the first failure in entry order, images/3.png, is named, even though entry 8 also
        // fails.
        EXPECT_TRUE(e.Detail().contains(QStringLiteral("\"images/3.png\": CRC error"))) << e.Detail().toStdString();
    }
    // All seven sound entries must be written completely, and neither damaged entry may leave a
    // file.
    QMap<QString, QByteArray> expected;
    for (int i = 0; i < 9; ++i)
        if (i != 3 && i != 8)
            expected.insert(QStringLiteral("%1.png").arg(i), entries[size_t(i)].m_Data);
    EXPECT_EQ(FolderSnapshot(Path("out")), expected);
    // The failures are all collected: the reader is free for further entries.
    reader.BeginExtractEntry(entries[0].m_Name, Path("again"), QStringLiteral("0.png"));
    reader.FinishExtracting();
    EXPECT_EQ(ReadTestFile(Path("again/0.png")), entries[0].m_Data);
}
