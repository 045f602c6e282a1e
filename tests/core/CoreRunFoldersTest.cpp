// Tests of the run's working folders: private folders, fallbacks, deletion, and the run's services.

#include "CoreDispatcher.h"
#include "CoreServices.h"
#include "CoreUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tests TRunFolders and TCoreServices against a sandbox that stands in for the temporary,
// executable and cache folders. A run normally gets a private, braced-GUID folder under a shared
// folder in the temporary path. If that shared folder is untrusted, the run gets a fresh private
// parent instead. If the temporary or executable folder is unusable, the run falls back to per-run
// GUID folders under the next usable place. When nothing is usable, the paths are still computed
// and a failure message lists them. Each object deletes its folders when it is destroyed, so
// checks follow its scope. GuidPart matches an uppercase braced GUID, which is 38 characters long.
const QRegularExpression GuidPart(QStringLiteral("\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}"));

// Returns true only when all of the data is written. The default is a single byte.
bool WriteFile(const QString& path, const QByteArray& data = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// lstat reports a link itself rather than its target, and cleanPath drops a trailing slash, which
// would otherwise make lstat follow a link. A missing path gives 0. The 07777 mask keeps the
// permission and special bits, so comparing with 0700 is exact.
mode_t ModeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(QDir::cleanPath(path)).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Unlike QFile::exists, this counts a dangling link as existing.
bool Exists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(QDir::cleanPath(path)).constData(), &st) == 0;
}

// A temporary folder standing in for the system temporary path, the executable's folder and
// the user's cache folder; nothing the tests make lands in the real ones.
class RunFolders : public testing::Test
{
protected:
    // plainfile is a regular file used as an unusable place, because no folder can be created
    // below it.
    void SetUp() override
    {
        ASSERT_TRUE(m_Sandbox.isValid());
        QDir sandbox(m_Sandbox.path());
        ASSERT_TRUE(sandbox.mkdir(QStringLiteral("tmp")) && sandbox.mkdir(QStringLiteral("bin"))
                    && sandbox.mkdir(QStringLiteral("elsewhere")));
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("plainfile"))));
    }

    QString Path(const QString& name) const { return m_Sandbox.filePath(name); }
    QString Temp() const { return Path(QStringLiteral("tmp")); }
    // The places are given in the order temporary path, executable folder, cache folder. The cache
    // folder is never created here, so falling back to it means creating it.
    TRunFolderPlaces Places() const { return {Temp(), Path(QStringLiteral("bin")), Path(QStringLiteral("cache/Velmora"))}; }

    // Removed recursively when the fixture ends.
    QTemporaryDir m_Sandbox;
};

TEST_F(RunFolders, MadePrivateUnderTheSharedFolderAndDeletedAtTheEnd)
{
    QString run, work, persistent;
    {
        // The inner scope destroys the folders before the checks after it run.
        TRunFolders folders(Places());
        run = folders.RunFolder();
        work = folders.WorkFolder();
        persistent = folders.PersistentFolder();
        EXPECT_FALSE(folders.CreationFailed());
        EXPECT_TRUE(folders.FailureMessage().isEmpty());

        const QString prefix = Temp() + QStringLiteral("/Velmora/");
        ASSERT_TRUE(run.startsWith(prefix)) << run.toStdString();
        EXPECT_TRUE(GuidPart.match(run.mid(prefix.size())).hasMatch());
        // The run folder is the prefix, a 38-character GUID and a slash: 8+4+4+4+12 digits, 4
        // dashes and 2 braces, plus 1.
        EXPECT_EQ(run.size(), prefix.size() + 38 + 1);
        // Folder paths end in a slash, so names are appended directly.
        EXPECT_EQ(work, run + QStringLiteral("Velmora/"));
        EXPECT_EQ(persistent, run + QStringLiteral("VelmoraPersistent/"));
        EXPECT_EQ(folders.GetTempFolder(false), work);
        EXPECT_EQ(folders.GetTempFolder(true), persistent);
        // The shared parent must be 0700 as well as the run's own folders.
        for (const QString& folder : {prefix, run, work, persistent}) {
            SCOPED_TRACE(folder.toStdString());
            EXPECT_TRUE(QFileInfo(folder).isDir());
            EXPECT_EQ(ModeOf(folder), mode_t(0700));
        }
        // Putting content in both folders means the deletion at destruction has to be recursive.
        ASSERT_TRUE(QDir().mkpath(persistent + QStringLiteral("images")));
        ASSERT_TRUE(WriteFile(persistent + QStringLiteral("images/a.png")));
        ASSERT_TRUE(WriteFile(work + QStringLiteral("WebPage.xml")));
    }
    EXPECT_FALSE(Exists(run));
    // The shared folder stays for other runs; only the run folder goes.
    EXPECT_TRUE(QFileInfo(Temp() + QStringLiteral("/Velmora")).isDir());
}

// Another local user may create the shared folder first or plant a link in its place.
TEST_F(RunFolders, UntrustedSharedFolderGivesAFreshPrivateOne)
{
    const QString shared = Temp() + QStringLiteral("/Velmora");
    const QString target = Path(QStringLiteral("elsewhere"));
    // Each setup plants one untrusted shape at the shared folder's path.
    const std::pair<const char*, std::function<bool()>> setups[] = {
        {"link", [&] { return QFile::link(target, shared); }},
        {"file", [&] { return WriteFile(shared); }},
        {"writable by others", [&] { return QDir().mkdir(shared) && ::chmod(QFile::encodeName(shared), 0777) == 0; }},
        {"owned by another user",
         [&] { return ::geteuid() == 0 && QDir().mkdir(shared) && ::chown(QFile::encodeName(shared), 65534, 65534) == 0; }},
    };
    for (const auto& [name, plant] : setups) {
        SCOPED_TRACE(name);
        // Only the ownership change may fail to be prepared.
        if (!plant()) {
            EXPECT_EQ(std::string(name), "owned by another user") << "could not prepare";
            // Changing the owner needs root.
            continue; // changing the owner needs root
        }
        QString run, parent;
        {
            TRunFolders folders(Places());
            run = folders.RunFolder();
            EXPECT_FALSE(folders.CreationFailed());
            EXPECT_FALSE(run.startsWith(shared + u'/')) << run.toStdString();
            // cleanPath strips the trailing slash, so path() yields the run folder's parent. That
            // parent must be a new "-"-suffixed folder directly in tmp.
            parent = QFileInfo(QDir::cleanPath(run)).path();
            EXPECT_EQ(QFileInfo(parent).path(), Temp());
            EXPECT_TRUE(QFileInfo(parent).fileName().startsWith(QStringLiteral("Velmora-")));
            EXPECT_EQ(ModeOf(parent), mode_t(0700));
            EXPECT_TRUE(folders.WorkFolder().startsWith(run));
            EXPECT_TRUE(folders.PersistentFolder().startsWith(run));
            EXPECT_TRUE(QFileInfo(folders.WorkFolder()).isDir());
        }
        // The fresh parent is removed at the end, unlike the shared folder.
        EXPECT_FALSE(Exists(parent));
        EXPECT_TRUE(Exists(shared));
        // Nothing was written through the planted link.
        EXPECT_TRUE(QDir(target).isEmpty());
        // The planted entry is removed so the next setup can reuse the path. isDir follows links,
        // so the symlink check decides which kind of removal applies.
        if (QFileInfo(shared).isDir() && !QFileInfo(shared).isSymLink())
            EXPECT_TRUE(QDir(shared).rmdir(shared));
        else
            EXPECT_TRUE(QFile::remove(shared));
    }
}

struct TFallbackCase
{
    const char* Name;
    bool TempUsable;
    bool ExeUsable;
    bool CacheUsable;
    const char* ExpectedBase; // where the work folder ends up: "tmp", "bin" or "cache/Velmora"
};

// Each case makes the earlier places unusable and names where the work folder should end up.
TEST_F(RunFolders, FallbacksGetAGuidFolderPerRunAndAreDeletedAtTheEnd)
{
    const TFallbackCase cases[] = {
        {"temp unusable", false, true, true, "bin"},
        {"temp and executable folder unusable", false, false, true, "cache/Velmora"},
    };
    const QString unusable = Path(QStringLiteral("plainfile")); // a file: nothing can be made below it
    for (const TFallbackCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunFolderPlaces places = Places();
        if (!c.TempUsable)
            places.TempPath = unusable;
        if (!c.ExeUsable)
            places.ExeFolder = unusable;
        QString work, persistent;
        {
            TRunFolders first(places);
            // Two objects at once act as two copies of the program running.
            TRunFolders second(places);
            EXPECT_FALSE(first.CreationFailed()) << first.FailureMessage().toStdString();
            work = first.WorkFolder();
            persistent = first.PersistentFolder();
            const QString base = Path(QString::fromLatin1(c.ExpectedBase));
            // Under a fallback base, work and persistent folders sit in Temp/ and TempPersistent/
            // with a GUID per run.
            ASSERT_TRUE(work.startsWith(base + QStringLiteral("/Temp/"))) << work.toStdString();
            ASSERT_TRUE(persistent.startsWith(base + QStringLiteral("/TempPersistent/"))) << persistent.toStdString();
            EXPECT_TRUE(GuidPart.match(work).hasMatch());
            EXPECT_EQ(ModeOf(work), mode_t(0700));
            EXPECT_EQ(ModeOf(persistent), mode_t(0700));

            // Two running copies have their own folders and never delete each other's files.
            EXPECT_NE(second.WorkFolder(), work);
            EXPECT_NE(second.PersistentFolder(), persistent);
            ASSERT_TRUE(WriteFile(work + QStringLiteral("mine")));
            // The second object deletes only its own work folder and refuses the first one's.
            EXPECT_TRUE(second.DeleteTempFolder(false));
            EXPECT_FALSE(second.DeleteFolder(work));
            EXPECT_TRUE(QFile::exists(work + QStringLiteral("mine")));
        }
        EXPECT_FALSE(Exists(work));
        EXPECT_FALSE(Exists(persistent));
        // The shared Temp parent is kept.
        EXPECT_TRUE(QFileInfo(Path(QString::fromLatin1(c.ExpectedBase)) + QStringLiteral("/Temp")).isDir());
    }
}

TEST_F(RunFolders, NothingUsableStillRunsAndNamesThePathsTried)
{
    const QString unusable = Path(QStringLiteral("plainfile"));
    // The cache path lies under a file too, so all three places fail.
    TRunFolders folders({unusable, unusable, unusable + QStringLiteral("/cache")});
    ASSERT_TRUE(folders.CreationFailed());
    const QString run = folders.RunFolder();
    // Paths are still computed under the unusable places so the program can go on.
    EXPECT_TRUE(run.startsWith(unusable + QStringLiteral("/Velmora/"))) << run.toStdString();
    EXPECT_TRUE(folders.WorkFolder().startsWith(unusable + QStringLiteral("/cache/Temp/")));
    EXPECT_TRUE(folders.PersistentFolder().startsWith(unusable + QStringLiteral("/cache/TempPersistent/")));
    // The message lists the four paths tried, one per line, with no trailing newline.
    EXPECT_EQ(folders.FailureMessage(),
              QStringLiteral("Velmora hasn't been able to create temporary directories on your system. Velmora tried:\n")
                  + run + QStringLiteral("Velmora/\n") + run + QStringLiteral("VelmoraPersistent/\n")
                  + folders.WorkFolder() + u'\n' + folders.PersistentFolder());
    // Deleting reports false when the folders do not exist.
    EXPECT_FALSE(folders.DeleteTempFolder(false));
    EXPECT_FALSE(folders.DeleteFolder(run));
}

TEST_F(RunFolders, DeleteFolderRemovesOnlyInsideTheRunsFoldersAndFollowsNoLink)
{
    TRunFolders folders(Places());
    const QString work = folders.WorkFolder();
    const QString outside = Path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(WriteFile(outside + QStringLiteral("/keep")));
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("real/deeper")));
    ASSERT_TRUE(WriteFile(work + QStringLiteral("real/deeper/file")));
    ASSERT_TRUE(QFile::link(outside, work + QStringLiteral("real/deeper/link")));
    ASSERT_TRUE(QFile::link(outside, work + QStringLiteral("link")));
    ASSERT_TRUE(WriteFile(work + QStringLiteral("file")));

    // Only an existing real folder inside the work folder, given with a trailing slash, is
    // deleted. Refused paths include empty, relative and root paths, paths reached through ".." or
    // a link, files, missing paths, paths outside the run, and that same folder without its slash.
    const std::pair<QString, bool> cases[] = {
        {QString(), false},
        {QStringLiteral("relative/path"), false},
        {QStringLiteral("."), false},
        {QStringLiteral("/"), false},
        {QStringLiteral("//"), false},
        {outside, false},
        {Temp(), false},
        {Temp() + QStringLiteral("/Velmora"), false},
        {work + QStringLiteral("../../../elsewhere"), false},
        {work + QStringLiteral("link"), false},
        {work + QStringLiteral("link/sub"), false},
        {work + QStringLiteral("file"), false},
        {work + QStringLiteral("missing"), false},
        {work + QStringLiteral("real/"), true},
        {work + QStringLiteral("real"), false},
    };
    // After every case, the outside content and the work folder itself must survive.
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(folders.DeleteFolder(path), expected);
        EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/keep")));
        EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/sub")).isDir());
        EXPECT_TRUE(QFileInfo(work).isDir());
    }
    // The link entry itself is left in place, not just its target.
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("link")).isSymLink());
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("file")));

    EXPECT_TRUE(folders.DeleteTempFolder(false));
    EXPECT_FALSE(Exists(work));
    // A second deletion fails because the folder is already gone.
    EXPECT_FALSE(folders.DeleteTempFolder(false));
    // Users make the folder again before writing into it.
    ASSERT_TRUE(QDir().mkpath(folders.GetTempFolder(false)));
    // The run folder itself may be deleted.
    EXPECT_TRUE(folders.DeleteFolder(folders.RunFolder()));
    EXPECT_FALSE(Exists(folders.RunFolder()));
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/keep")));
}

TEST_F(RunFolders, ServicesGiveTheUnitFunctionsTheirFoldersAndDispatchers)
{
    // With no services, the free functions return false or throw EVEAssertion.
    EXPECT_FALSE(TCoreServices::Exists());
    EXPECT_FALSE(DeleteFolder(Temp()));
    EXPECT_FALSE(DeleteTempFolder(false));
    EXPECT_THROW(GetTempFolder(false), EVEAssertion);
    EXPECT_THROW(Disp_ProgressShow(), EVEAssertion);
    QString run;
    {
        TCoreServices services(Places());
        // Only one TCoreServices may exist at a time; a second one throws.
        EXPECT_THROW(TCoreServices{Places()}, EVEAssertion);
        ASSERT_TRUE(TCoreServices::Exists());
        run = services.Folders().RunFolder();
        EXPECT_EQ(GetTempFolder(false), services.Folders().WorkFolder());
        EXPECT_EQ(GetTempFolder(true), services.Folders().PersistentFolder());
        // The dispatcher accessors return references to the services' own members.
        EXPECT_EQ(&Disp_LibListUpdated(), &services.Dispatchers().LibListUpdated);
        EXPECT_EQ(&Disp_ProgressChange(), &services.Dispatchers().ProgressChange);
        // Registered services do not widen what DeleteFolder accepts.
        EXPECT_FALSE(DeleteFolder(Temp()));
        EXPECT_TRUE(DeleteTempFolder(true));
        EXPECT_FALSE(Exists(services.Folders().PersistentFolder()));
    }
    // Destroying the services unregisters them and removes the run folder.
    EXPECT_FALSE(TCoreServices::Exists());
    EXPECT_FALSE(Exists(run));
}

} // namespace
