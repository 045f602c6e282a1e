// Tests of the preview browsers: the shortcut holders, the default browser's lookup and the launch.

#include "CoreBrowsers.h"

#include "VEScopeGuard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// "A=F12 B= C=Ctrl+F12 | F12:A Ctrl:C": every browser's shortcut, then the two holders.
QString State(const TBrowserContainer& browsers)
{
    // Walks the list in its stored order, so each expected string also checks the order of the
    // entries and that removed entries are gone; a browser without a shortcut prints as "B=",
    // since ShortCutToText gives empty text for None.
    QStringList parts;
    for (int i = 0; i < browsers.List().Count(); ++i) {
        const TBrowser* browser = browsers.List().GetItem(i);
        parts << browser->Name() + QLatin1Char('=') + CoreBrowsers::ShortCutToText(browser->ShortCut());
    }
    // A null holder prints as "-", which is how the expected strings show an unassigned role.
    auto holder = [](const TBrowser* browser) { return browser ? browser->Name() : QStringLiteral("-"); };
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" | F12:") + holder(browsers.F12Browser())
        + QStringLiteral(" Ctrl:") + holder(browsers.CtrlF12Browser());
}

struct TThree
{
    // Declared before the three pointers so that it is constructed first: the initialisers below
    // call Add on it in declaration order, giving the list order A, B, C. Reordering the fields
    // would call Add on a container not yet built.
    TBrowserContainer m_Browsers;
    TBrowser* m_A = m_Browsers.Add(std::make_unique<TBrowser>("A", "/usr/bin/a"));
    TBrowser* m_B = m_Browsers.Add(std::make_unique<TBrowser>("B", "/usr/bin/b"));
    TBrowser* m_C = m_Browsers.Add(std::make_unique<TBrowser>("C", "/usr/bin/c"));
};

// Creates any missing parent folders first, since the fixture writes into nested paths such as
// "bin/x" or "my apps/..." under an empty temporary folder. The ASSERT_TRUE returns only from this
// helper, not from the calling test, which then goes on without the file.
void WriteFile(const QString& path, const QByteArray& data, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(data);
    file.close();
    // The owner's execute bit lets the lookup and the launch start the file; the launch-failure
    // test relies on a file written without it.
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace

// Each case starts from a fresh TThree and runs its steps, then compares the whole State string,
// so one comparison checks every browser's shortcut and both holder pointers: a role has at most
// one holder and a browser holds at most one role.
TEST(BrowserContainer, KeepsOneHolderPerShortcut)
{
    struct TCase
    {
        const char* m_Title;
        std::function<void(TThree&)> m_Steps;
        const char* m_Expected;
    };
    const std::vector<TCase> cases = {
        {"F12 to A", [](TThree& t) { t.m_Browsers.SetF12Browser(t.m_A); }, "A=F12 B= C= | F12:A Ctrl:-"},
        {"both roles", [](TThree& t) { t.m_Browsers.SetF12Browser(t.m_A); t.m_Browsers.SetCtrlF12Browser(t.m_B); },
         "A=F12 B=Ctrl+F12 C= | F12:A Ctrl:B"},
        {"the Ctrl+F12 holder moves to F12",
         [](TThree& t) { t.m_Browsers.SetCtrlF12Browser(t.m_B); t.m_Browsers.SetF12Browser(t.m_B); },
         "A= B=F12 C= | F12:B Ctrl:-"},
        {"the F12 holder moves to Ctrl+F12",
         [](TThree& t) { t.m_Browsers.SetF12Browser(t.m_A); t.m_Browsers.SetCtrlF12Browser(t.m_A); },
         "A=Ctrl+F12 B= C= | F12:- Ctrl:A"},
        {"F12 passes on", [](TThree& t) { t.m_Browsers.SetF12Browser(t.m_A); t.m_Browsers.SetF12Browser(t.m_C); },
         "A= B= C=F12 | F12:C Ctrl:-"},
        {"the Ctrl+F12 holder takes F12 from another",
         [](TThree& t) {
             t.m_Browsers.SetF12Browser(t.m_A);
             t.m_Browsers.SetCtrlF12Browser(t.m_B);
             // Trace: A held F12 and B held Ctrl+F12; once B takes F12, A loses it and B drops
             // Ctrl+F12, because one browser keeps a single shortcut, so Ctrl ends as "-".
             t.m_Browsers.SetF12Browser(t.m_B);
         },
         "A= B=F12 C= | F12:B Ctrl:-"},
        {"nil clears the holder and its shortcut",
         [](TThree& t) {
             t.m_Browsers.SetF12Browser(t.m_A);
             t.m_Browsers.SetCtrlF12Browser(t.m_B);
             // Passing nullptr clears only the F12 role and A's shortcut; B's Ctrl+F12 stays.
             t.m_Browsers.SetF12Browser(nullptr);
         },
         "A= B=Ctrl+F12 C= | F12:- Ctrl:B"},
        {"removing a holder",
         [](TThree& t) {
             t.m_Browsers.SetF12Browser(t.m_A);
             t.m_Browsers.SetCtrlF12Browser(t.m_B);
             // A disappears from the list and the F12 role is cleared with it, while B keeps
             // Ctrl+F12.
             t.m_Browsers.Remove(t.m_A);
         },
         "B=Ctrl+F12 C= | F12:- Ctrl:B"},
        {"F12 after its holder was removed",
         [](TThree& t) {
             t.m_Browsers.SetF12Browser(t.m_A);
             // After this the container must no longer point at A, or the next SetF12Browser would
             // reset the shortcut of an entry the container has already freed.
             t.m_Browsers.Remove(t.m_A);
             t.m_Browsers.SetF12Browser(t.m_C);  // must not touch the freed entry
         },
         "B= C=F12 | F12:C Ctrl:-"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.m_Title);
        // A new fixture per case, so the holders of one case never carry over into the next.
        TThree three;
        c.m_Steps(three);
        EXPECT_EQ(State(three.m_Browsers), QString(c.m_Expected));
    }

    // A browser outside the container: both setters throw EVEAssertion and change nothing, neither
    // the holders nor the outsider's own shortcut.
    TThree three;
    three.m_Browsers.SetF12Browser(three.m_A);
    TBrowser stranger("D", "/usr/bin/d");
    EXPECT_THROW(three.m_Browsers.SetF12Browser(&stranger), EVEAssertion);
    EXPECT_THROW(three.m_Browsers.SetCtrlF12Browser(&stranger), EVEAssertion);
    EXPECT_EQ(State(three.m_Browsers), QString("A=F12 B= C= | F12:A Ctrl:-"));
    EXPECT_EQ(stranger.ShortCut(), TBrowserShortCut::None);
}

TEST(BrowserContainer, AssignMakesAnIndependentCopyWithItsOwnHolders)
{
    TThree source;
    source.m_Browsers.SetF12Browser(source.m_A);
    source.m_Browsers.SetCtrlF12Browser(source.m_C);
    TBrowserContainer copy;
    // The target starts with one extra entry, so Assign has to replace what it holds rather than
    // append; with four entries the State strings would differ.
    copy.Add(std::make_unique<TBrowser>());

    copy.Assign(source.m_Browsers);
    EXPECT_EQ(State(copy), State(source.m_Browsers));
    ASSERT_NE(copy.F12Browser(), nullptr);
    // The copied holders point at the copy's own entries, at the same positions as A (0) and C (2)
    // in the source.
    EXPECT_NE(copy.F12Browser(), source.m_A);
    EXPECT_EQ(copy.List().IndexOf(copy.F12Browser()), 0);
    EXPECT_EQ(copy.List().IndexOf(copy.CtrlF12Browser()), 2);
    EXPECT_EQ(copy.List().GetItem(1)->FileName(), "/usr/bin/b");

    // Renaming and moving F12 in the copy must leave the source as it was, which shows the entries
    // were copied rather than shared.
    copy.F12Browser()->SetName("Edited");
    copy.SetF12Browser(copy.List().GetItem(1));
    EXPECT_EQ(State(source.m_Browsers), QString("A=F12 B= C=Ctrl+F12 | F12:A Ctrl:C"));

    // Assigning a container to itself keeps the edited name and both holders.
    copy.Assign(copy);
    EXPECT_EQ(State(copy), QString("Edited= B=F12 C=Ctrl+F12 | F12:B Ctrl:C"));

    // A source whose shortcuts were set around the container: the last F12 wins, the others lose it.
    TThree damaged;
    damaged.m_A->SetShortCut(TBrowserShortCut::F12);
    damaged.m_B->SetShortCut(TBrowserShortCut::F12);
    damaged.m_C->SetShortCut(TBrowserShortCut::F12);
    // No holder was set on the damaged container, yet the copy ends with C as F12 holder and an
    // empty Ctrl role, so the copy's holders come from the entries' own shortcuts.
    copy.Assign(damaged.m_Browsers);
    EXPECT_EQ(State(copy), QString("A= B= C=F12 | F12:C Ctrl:-"));
}

TEST(BrowserShortCut, OnlyF12AndCtrlF12AreShortcuts)
{
    // Matching ignores case and surrounding blanks; other modifiers, other keys, trailing
    // characters, a repeated key and empty text all give None.
    const std::vector<std::pair<QString, TBrowserShortCut>> cases = {
        {"F12", TBrowserShortCut::F12},         {"Ctrl+F12", TBrowserShortCut::CtrlF12},
        {"ctrl+f12", TBrowserShortCut::CtrlF12}, {" F12 ", TBrowserShortCut::F12},
        {"", TBrowserShortCut::None},           {"Ctrl+S", TBrowserShortCut::None},
        {"Shift+F12", TBrowserShortCut::None},  {"F1", TBrowserShortCut::None},
        {"F12x", TBrowserShortCut::None},       {"Ctrl+F12+F12", TBrowserShortCut::None},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(CoreBrowsers::TextToShortCut(text), expected);
    }
    // Round trip for each value: its text parses back to the same value, and the key sequence in
    // portable text spells the same text, so the stored setting and the menu key agree; for None
    // both are empty.
    for (TBrowserShortCut shortCut : {TBrowserShortCut::None, TBrowserShortCut::F12, TBrowserShortCut::CtrlF12}) {
        EXPECT_EQ(CoreBrowsers::TextToShortCut(CoreBrowsers::ShortCutToText(shortCut)), shortCut);
        EXPECT_EQ(CoreBrowsers::ShortCutToKeySequence(shortCut).toString(QKeySequence::PortableText),
                  CoreBrowsers::ShortCutToText(shortCut));
    }
}

namespace {

// A made-up desktop: a PATH of stand-in scripts, a user and a system data folder.
class DefaultBrowser : public ::testing::Test
{
public:
    // Every fixture file lives under the temporary folder, so the lookup never reads the machine's
    // real desktop.
    QString Path(const QString& relative) const { return m_Dir.filePath(relative); }
    // Writes an executable shell script into bin, the only folder on the PATH that Environment
    // passes to the lookup.
    void Script(const QString& name, const QByteArray& body) { WriteFile(Path("bin/" + name), "#!/bin/sh\n" + body + "\n", true); }
    void Program(const QString& path) { WriteFile(path, "#!/bin/sh\nexit 0\n", true); }
    // Puts an entry under <dataFolder>/applications, the layout the lookup searches both in the
    // user folder (UserData) and in the "sys" folder named by XDG_DATA_DIRS.
    void Desktop(const QString& dataFolder, const QString& id, const QByteArray& content)
    {
        WriteFile(Path(dataFolder + "/applications/" + id), content);
    }
    void Answer(const QByteArray& id)
    {
        // The script prints the id only for "get default-web-browser" and exits 2 for any other
        // arguments, so a lookup that asks differently sees a failure.
        Script("xdg-settings", "[ \"$1 $2\" = \"get default-web-browser\" ] || exit 2\necho '" + id + "'");
    }
    QProcessEnvironment Environment() const
    {
        // Holds only these three variables and is passed to the lookup explicitly, so the results
        // do not depend on the environment of the process running the tests.
        QProcessEnvironment environment;
        environment.insert("PATH", Path("bin"));
        environment.insert("HOME", Path("home"));
        environment.insert("XDG_DATA_DIRS", Path("sys"));
        return environment;
    }

    // Removed with its contents when the fixture is destroyed; each TEST_F gets its own.
    QTemporaryDir m_Dir;
};

// The user data folder relative to the test folder, matching HOME=home in Environment.
const char* const UserData = "home/.local/share";

} // namespace

TEST_F(DefaultBrowser, FollowsTheDesktopEntryThenTheFallbacks)
{
    struct TCase
    {
        const char* m_Title;
        std::function<void(DefaultBrowser&)> m_Setup;
        QString m_Expected;  // relative to the test folder; empty: no browser
    };
    const std::vector<TCase> cases = {
        {"entry named by xdg-settings, program on PATH",
         [](DefaultBrowser& t) {
             // x-www-browser is also on PATH, yet the expectation is fakefox: the default entry
             // comes before the fallbacks, and its Exec's %u is not part of the program that is
             // looked up.
             t.Answer("fakefox.desktop");
             t.Desktop(UserData, "fakefox.desktop", "[Desktop Entry]\nType=Application\nName=Fox\nExec=fakefox %u\n");
             t.Script("fakefox", "exit 0");
             t.Script("x-www-browser", "exit 0");
         },
         "bin/fakefox"},
        {"quoted absolute program with blanks",
         [](DefaultBrowser& t) {
             t.Answer("spaced.desktop");
             t.Desktop(UserData, "spaced.desktop",
                       "[Desktop Entry]\nExec=\"" + t.Path("my apps/my \\\\\"best\\\\\" browser").toUtf8() + "\" --new-window %U\n");
             t.Program(t.Path("my apps/my \"best\" browser"));
         },
         "my apps/my \"best\" browser"},
        {"xdg-settings fails, xdg-mime names an entry of the system folder",
         [](DefaultBrowser& t) {
             // With xdg-settings failing, the lookup turns to xdg-mime for the text/html default;
             // that entry exists only in the system folder, and its absolute Exec needs no PATH
             // search.
             t.Script("xdg-settings", "exit 1");
             t.Script("xdg-mime", "[ \"$*\" = \"query default text/html\" ] || exit 2\necho other.desktop");
             t.Desktop("sys", "other.desktop", "[Desktop Entry]\nExec=" + t.Path("opt/other").toUtf8() + "\n");
             t.Program(t.Path("opt/other"));
         },
         "opt/other"},
        {"the user's entry hides the system's",
         [](DefaultBrowser& t) {
             // The same id exists in both folders with different programs; the user's folder is
             // searched first.
             t.Answer("same.desktop");
             t.Desktop(UserData, "same.desktop", "[Desktop Entry]\nExec=homebrowser\n");
             t.Desktop("sys", "same.desktop", "[Desktop Entry]\nExec=sysbrowser\n");
             t.Script("homebrowser", "exit 0");
             t.Script("sysbrowser", "exit 0");
         },
         "bin/homebrowser"},
        {"Exec of another group is not the entry's",
         [](DefaultBrowser& t) {
             t.Answer("actions.desktop");
             // The only Exec sits in the [Desktop Action private] group and [Desktop Entry] has
             // none, so the entry gives no program and the lookup falls back to x-www-browser, not
             // fakefox.
             t.Desktop(UserData, "actions.desktop",
                       "[Desktop Action private]\nExec=fakefox --private\n[Desktop Entry]\nName=No exec\n");
             t.Script("fakefox", "exit 0");
             t.Script("x-www-browser", "exit 0");
         },
         "bin/x-www-browser"},
        {"an entry name that is a path is refused",
         [](DefaultBrowser& t) {
             // The id climbs out of applications/sub towards sys/applications/evil.desktop. The
             // sub folder is created so that the relative path would resolve on disk, which leaves
             // the refusal as the only reason evilbrowser is not returned.
             t.Answer("sub/../../../../../sys/applications/evil.desktop");
             QDir().mkpath(t.Path(UserData + QStringLiteral("/applications/sub")));
             t.Desktop("sys", "evil.desktop", "[Desktop Entry]\nExec=evilbrowser\n");
             t.Script("evilbrowser", "exit 0");
             t.Script("x-www-browser", "exit 0");
         },
         "bin/x-www-browser"},
        {"entry whose program is missing",
         [](DefaultBrowser& t) {
             t.Answer("gone.desktop");
             // gonebrowser is on no PATH folder, so the lookup goes on to x-www-browser instead of
             // returning nothing.
             t.Desktop(UserData, "gone.desktop", "[Desktop Entry]\nExec=gonebrowser %u\n");
             t.Script("x-www-browser", "exit 0");
         },
         "bin/x-www-browser"},
        {"only xdg-open", [](DefaultBrowser& t) { t.Script("xdg-open", "exit 0"); }, "bin/xdg-open"},
        {"nothing at all", [](DefaultBrowser&) {}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.m_Title);
        // The fixture and its folder live for the whole loop, so every folder a case writes to is
        // cleared first; otherwise scripts or entries left by earlier cases would change the
        // result.
        for (const char* folder : {"bin", "home", "sys", "opt", "my apps"})
            QDir(Path(folder)).removeRecursively();
        // bin is made even for cases that write no script, so the PATH always names an existing,
        // possibly empty, folder.
        QDir().mkpath(Path("bin"));
        c.m_Setup(*this);
        // An empty expectation means no browser found; the others are made absolute under the test
        // folder, the form the lookup returns.
        const QString expected = c.m_Expected.isEmpty() ? QString() : Path(c.m_Expected);
        EXPECT_EQ(CoreBrowsers::GetDefaultBrowserPath(Environment()), expected);
    }
}

TEST_F(DefaultBrowser, AStopEndsTheLookupWithoutWaitingForAHungHelper)
{
    // xdg-settings would answer only once released; the stop comes while it waits.
    const QByteArray release = Path("release").toUtf8();
    // The script marks that it has started, then polls every 0.02 s for the release file, which
    // does not exist yet, so until released it never answers.
    Script("xdg-settings", "touch '" + Path("started").toUtf8() + "'\nwhile [ ! -e '" + release
                               + "' ]; do sleep 0.02; done\necho fakefox.desktop");
    Desktop(UserData, "fakefox.desktop", "[Desktop Entry]\nExec=fakefox\n");
    Script("fakefox", "exit 0");
    Script("x-www-browser", "exit 0");

    // The stop callback counts its calls and asks to stop from the second call on; asked above 1
    // shows the lookup kept polling while the helper ran.
    int asked = 0;
    // The stopped lookup returns an empty string even though fakefox and x-www-browser are
    // present, so a stop does not fall through to the fallbacks.
    EXPECT_EQ(CoreBrowsers::GetDefaultBrowserPath(Environment(), [&] { return ++asked > 1; }), QString());
    EXPECT_GT(asked, 1) << "stopped only once the helper had been waited for";

    // Stopped before it begins, it starts no helper.
    QFile::remove(Path("started"));
    // Stopping at the first call must return before xdg-settings is started, which the missing
    // started file shows.
    EXPECT_EQ(CoreBrowsers::GetDefaultBrowserPath(Environment(), [] { return true; }), QString());
    EXPECT_FALSE(QFile::exists(Path("started")));

    // Not stopped, the same desktop answers.
    WriteFile(Path("release"), "");
    // With the release file present the script answers at once and the usual result comes back.
    EXPECT_EQ(CoreBrowsers::GetDefaultBrowserPath(Environment(), [] { return false; }), Path("bin/fakefox"));
}

TEST_F(DefaultBrowser, LaunchPassesTheAbsolutePagePathAsTheOnlyArgument)
{
    // Blanks and shell syntax in both paths: a shell anywhere on the way would split or run them.
    const QString output = Path("arguments.txt");
    // The program path holds $(...) and ;, and the page path holds backticks; if any shell
    // evaluated them, a file named INJECTED would appear, which the end of the test looks for.
    const QString program = Path("odd $(touch INJECTED) dir/my browser;echo");
    // The program writes the argument count, each argument on its own line, and END into
    // arguments.txt; END marks that the write is complete.
    WriteFile(program,
              "#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo END; } > '"
                  + output.toUtf8() + "'\n",
              true);
    const QString page = Path("pages `touch INJECTED`/temp Project.htm");
    WriteFile(page, "<html></html>");
    const TBrowser browser("Odd", program);

    const QString current = QDir::currentPath();
    // Given once absolute and once relative to the test folder; both must arrive as the same
    // absolute path, so a relative page is resolved against the current directory at launch.
    for (const QString& given : {page, QStringLiteral("pages `touch INJECTED`/temp Project.htm")}) {
        SCOPED_TRACE(given.toStdString());
        QFile::remove(output);
        {
            // The current directory is the test folder only for the launch; the guard restores it
            // even if LaunchBrowser throws, so later tests keep the original.
            QDir::setCurrent(m_Dir.path());
            auto restore = MakeScopeGuard([&] { QDir::setCurrent(current); });
            CoreBrowsers::LaunchBrowser(browser, given);
        }

        // The browser runs detached; wait until it has written everything.
        QDeadlineTimer deadline(30000);
        QByteArray received;
        // Polls every 20 ms for up to 30 s; a file read half written is harmless, because the loop
        // stops only when the text ends with END.
        while (!received.endsWith("END\n") && !deadline.hasExpired()) {
            QThread::msleep(20);
            QFile file(output);
            if (file.open(QIODevice::ReadOnly))
                received = file.readAll();
        }
        // "1" means exactly one argument, the absolute page path, unsplit.
        EXPECT_EQ(QString::fromUtf8(received), "1\n" + page + "\nEND\n");
    }
    // Searches the whole test tree for INJECTED, and then the directory that was current before
    // the test.
    QDirIterator it(m_Dir.path(), {"INJECTED"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext());
    EXPECT_FALSE(QFile::exists(current + "/INJECTED"));
}

TEST_F(DefaultBrowser, LaunchFailureGivesThePreviewMessage)
{
    WriteFile(Path("not executable"), "#!/bin/sh\nexit 0\n");
    QDir().mkpath(Path("a folder"));
    // Five browsers that cannot be started: a default-constructed one, a missing path, a file
    // without the execute bit, a folder and an empty path.
    const std::vector<TBrowser> browsers = {
        TBrowser(),  // "none" as read from an incomplete settings file
        TBrowser("Missing", Path("no such browser")),
        TBrowser("Plain file", Path("not executable")),
        TBrowser("Folder", Path("a folder")),
        TBrowser("Empty", ""),
    };
    for (const TBrowser& browser : browsers) {
        SCOPED_TRACE(browser.Name().toStdString());
        // Each must throw EBrowserLaunchError with the same text; a normal return is reported by
        // ADD_FAILURE, and an exception of another type escapes to gtest as an error.
        try {
            CoreBrowsers::LaunchBrowser(browser, Path("page.htm"));
            ADD_FAILURE() << "started";
        } catch (const EBrowserLaunchError& e) {
            EXPECT_STREQ(e.what(), "An error occured while previewing your file");
        }
    }
}
