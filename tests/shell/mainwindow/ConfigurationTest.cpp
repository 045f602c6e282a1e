// Tests of the settings file: grid, browsers, layout, tool windows, and where the file lives.

#include "MainWindowFixture.h"

#include "NoFileOverride.h"
#include "f_TextEditor.h"
#include "u_Configuration.h"
#include "u_IniFile.h"

#include <QMainWindow>
#include <QToolBar>

namespace {

// What a browser container holds: "name|file|shortcut" per entry, then the holders' names.
QStringList BrowsersOf(const TBrowserContainer& browsers)
{
    // One entry per browser, then "F12=" and "Ctrl+F12=" with the holder's name, or nothing after
    // "=" when that key has no holder.
    QStringList lines;
    const TBrowserList& list = browsers.List();
    for (int i = 0; i < list.Count(); ++i) {
        const TBrowser* b = list.GetItem(i);
        // Empty after the last "|" when the browser has no shortcut, e.g. "a|/usr/bin/a|".
        lines << b->Name() + QLatin1Char('|') + b->FileName() + QLatin1Char('|') + CoreBrowsers::ShortCutToText(b->ShortCut());
    }
    lines << QStringLiteral("F12=") + (browsers.F12Browser() ? browsers.F12Browser()->Name() : QString());
    lines << QStringLiteral("Ctrl+F12=") + (browsers.CtrlF12Browser() ? browsers.CtrlF12Browser()->Name() : QString());
    return lines;
}

// A tool window with a setting of its own, like the property editor's splitter.
class TSplitterWindow : public QDockWidget, public TVLConfigurableWindow
{
public:
    // Takes the property editor's object name, so the main window handles it as that tool window.
    explicit TSplitterWindow(QWidget* parent) : QDockWidget(parent)
    {
        setObjectName(QString::fromLatin1(ToolWindowNames::PropertyEditor));
        // A dock widget needs some content; an empty QWidget is enough here.
        setWidget(new QWidget(this));
    }
    // Falls back to 90 when the key is missing.
    void LoadSettings(const TIniFile& file) override
    {
        m_Position = file.ReadInteger(QStringLiteral("PropertiesView"), QStringLiteral("SplitterPosition"), 90);
    }
    void SaveSettings(TIniFile& file) const override
    {
        // Written into the same section and key it reads.
        file.WriteInteger(QStringLiteral("PropertiesView"), QStringLiteral("SplitterPosition"), m_Position);
    }
    // -1 stays only if LoadSettings was never called.
    int m_Position = -1;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Where the file lives

TEST(ConfigurationFile, LivesBesideTheExecutableOnlyWhenOneIsThereAndCanBeRewritten)
{
    // Lays out a bin folder and a per-user folder under a temporary root and asks which config.ini
    // path is chosen.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    // The user folder is never created; DefaultFileName only has to return a path in it.
    const QString user = dir.filePath(QStringLiteral("home/.config/Velmora"));
    QDir().mkpath(bin);
    const QString portable = QDir(bin).filePath(QStringLiteral("config.ini"));
    const QString personal = QDir(user).filePath(QStringLiteral("config.ini"));

    // With nothing in bin, the user's path is chosen.
    EXPECT_EQ(TVLConfiguration::DefaultFileName(bin, user), personal) << "no file beside the executable";

    // Once a writable file exists in bin, that one is chosen.
    WriteTestFile(portable, "[Visual Editor]\n");
    EXPECT_EQ(TVLConfiguration::DefaultFileName(bin, user), portable);

    {
        // Kept alive for exactly the block in which the permissions are changed.
        TNoFileOverride asUser;
        // No write bit for anyone, so the file cannot be rewritten.
        QFile::setPermissions(portable, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        EXPECT_EQ(TVLConfiguration::DefaultFileName(bin, user), personal) << "a read-only file";
        // Write is given back to the file, but the folder loses its own write bit.
        QFile::setPermissions(portable, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(TVLConfiguration::DefaultFileName(bin, user), personal) << "a folder that takes no new file";
        // Restores write on the folder so the temporary folder can be deleted.
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// ---------------------------------------------------------------------------------------------
// Reading and writing through the main window

class Configuration : public MainWindowFixture
{
protected:
    // Writes the settings before Start, so the program reads them as it starts.
    TForm_Main& StartOn(const QByteArray& text)
    {
        WriteTestFile(ConfigFile(), text);
        return Start();
    }
};

// Table of settings files with the browser list and grid state each must produce.
TEST_F(Configuration, ReadsGridAndBrowsersAsTheFileSays)
{
    // defaultBrowser is what the desktop reports as its browser; empty means none.
    struct TCase
    {
        const char* name;
        QByteArray text;
        QString defaultBrowser;
        QStringList browsers;
        bool gridVisible;
        bool gridSnap;
    };
    // Builds the three keys of entry i, e.g. entry(0, "a", "F12") gives "BrowserName0=a",
    // "BrowserFileName0=/usr/bin/a" and "BrowserShortCut0=F12" on separate lines.
    const auto entry = [](int i, const char* name, const char* shortcut) {
        return QByteArray("BrowserName") + QByteArray::number(i) + '=' + name + "\nBrowserFileName" + QByteArray::number(i)
            + "=/usr/bin/" + name + "\nBrowserShortCut" + QByteArray::number(i) + '=' + shortcut + '\n';
    };
    // The cases show that section and key names are read without regard to case, that lowercase
    // "f12" is taken as F12, that a clash leaves the shortcut only on the later entry, and that
    // the desktop's browser, named after its file name, is used only when no whole entry is read.
    const std::vector<TCase> cases = {
        {"grid switched off", "[Visual Editor]\nGridSnap=0\nGridVisible=0\n", {}, {"F12=", "Ctrl+F12="}, false, false},
        {"any number but 0 is on", "[Visual Editor]\nGridSnap=-3\nGridVisible=2\n", {}, {"F12=", "Ctrl+F12="}, true, true},
        {"text reads as the default", "[visual editor]\ngridsnap=no\ngridvisible=0\n", {}, {"F12=", "Ctrl+F12="}, false, true},
        {"the later F12 wins",
         "[BrowserList]\nBrowserCount=2\n" + entry(0, "a", "F12") + entry(1, "b", "f12"), {},
         {"a|/usr/bin/a|", "b|/usr/bin/b|F12", "F12=b", "Ctrl+F12="}, true, true},
        {"only F12 and Ctrl+F12 are shortcuts",
         "[BrowserList]\nBrowserCount=3\n" + entry(0, "a", "Ctrl+S") + entry(1, "b", "Ctrl+F12") + entry(2, "c", "F5"), {},
         {"a|/usr/bin/a|", "b|/usr/bin/b|Ctrl+F12", "c|/usr/bin/c|", "F12=", "Ctrl+F12=b"}, true, true},
        {"a missing entry makes no browser",
         "[BrowserList]\nBrowserCount=2\n" + entry(0, "a", ""), {},
         {"a|/usr/bin/a|", "F12=", "Ctrl+F12="}, true, true},
        {"an entry without a name or a path makes no browser, a whole one past the count does",
         "[BrowserList]\nBrowserCount=3\nBrowserName0=a\nBrowserFileName1=/usr/bin/b\nBrowserName2= \nBrowserFileName2=/usr/bin/c\n"
             + entry(3, "d", "F12"),
         "/usr/bin/epiphany", {"d|/usr/bin/d|F12", "F12=d", "Ctrl+F12="}, true, true},
        {"half entries only: the desktop's browser",
         "[BrowserList]\nBrowserCount=3\nBrowserName0=a\nBrowserFileName1=/usr/bin/b\nBrowserName2= \nBrowserFileName2=/usr/bin/c\n",
         "/usr/bin/epiphany", {"epiphany|/usr/bin/epiphany|F12", "F12=epiphany", "Ctrl+F12="}, true, true},
        {"no entries: the desktop's browser", "[BrowserList]\nBrowserCount=0\n", "/opt/web/Browser.bin",
         {"Browser.bin|/opt/web/Browser.bin|F12", "F12=Browser.bin", "Ctrl+F12="}, true, true},
        {"a count that is no number", "[BrowserList]\nBrowserCount=lots\n", "/usr/bin/epiphany",
         {"epiphany|/usr/bin/epiphany|F12", "F12=epiphany", "Ctrl+F12="}, true, true},
        {"no browser anywhere", "", {}, {"F12=", "Ctrl+F12="}, true, true},
    };
    // Each case starts the program again on its own file.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before StartOn, since the desktop's browser is asked for during the start.
        m_DefaultBrowser = c.defaultBrowser;
        TForm_Main& main = StartOn(c.text);
        EXPECT_EQ(BrowsersOf(main.Browsers()), c.browsers);
        EXPECT_EQ(main.Configuration().GridVisible(), c.gridVisible);
        EXPECT_EQ(main.Configuration().GridSnap(), c.gridSnap);
        EXPECT_EQ(main.VisualEditor().Grid().Visible(), c.gridVisible);
        // Snap on maps to skAlways and off to skNone.
        EXPECT_EQ(main.VisualEditor().Grid().SnapKind(), c.gridSnap ? skAlways : skNone);
        EXPECT_EQ(main.Action(QStringLiteral("GridView"))->isChecked(), c.gridVisible);
        // The menu check marks follow the file as well.
        EXPECT_EQ(main.Action(QStringLiteral("GridSnap"))->isChecked(), c.gridSnap);
    }
}

// A huge count with entries only at indexes 0 and 7: the count is not used to make browsers, and
// the gap at 1 to 6 does not stop the reading.
TEST_F(Configuration, ADamagedBrowserCountMakesOnlyTheRealEntriesAndSavesOnlyThem)
{
    // 2000000000 still fits in a signed 32-bit int; the missing entries in between make no
    // browsers.
    TForm_Main& main = StartOn("[BrowserList]\nBrowserCount=2000000000\nBrowserName0=Web\nBrowserFileName0=/usr/bin/web\n"
                               "BrowserName7=Late\nBrowserFileName7=/usr/bin/late\nBrowserShortCut7=F12\n");
    EXPECT_EQ(BrowsersOf(main.Browsers()),
              QStringList({"Web|/usr/bin/web|", "Late|/usr/bin/late|F12", "F12=Late", "Ctrl+F12="}));
    // The preview actions are made one per browser.
    QStringList lines;
    for (QAction* action : main.findChildren<QAction*>())
        if (action->objectName().startsWith(QStringLiteral("PreviewBrowser")))
            lines.append(action->text());
    // Sorted so the check does not depend on the order findChildren returns them in.
    lines.sort();
    EXPECT_EQ(lines, QStringList({"Preview in Late", "Preview in Web"}));

    // An entry without a path (as an older list may hold) is not written either.
    main.Browsers().Add(std::make_unique<TBrowser>(QStringLiteral("Lost"), QString()));
    // Saving renumbers from 0 and writes an empty shortcut as "BrowserShortCut0=".
    main.Configuration().Save();
    const QString text = QString::fromUtf8(ReadTestFile(ConfigFile()));
    EXPECT_TRUE(text.contains(QStringLiteral("[BrowserList]\nBrowserCount=2\n"
                                             "BrowserName0=Web\nBrowserFileName0=/usr/bin/web\nBrowserShortCut0=\n"
                                             "BrowserName1=Late\nBrowserFileName1=/usr/bin/late\nBrowserShortCut1=F12\n")))
        << text.toStdString();
    // The entry with no path is left out of the file.
    EXPECT_FALSE(text.contains(QStringLiteral("Lost"))) << text.toStdString();
}

// Fills the list to MaxBrowserCount from the file, adds one more in memory, and checks that the
// save is capped.
TEST_F(Configuration, TheSaveWritesNoMoreBrowsersThanTheStartReads)
{
    QByteArray text = "[BrowserList]\n";
    // No BrowserCount key is written, so only whole entries decide what is read.
    for (int i = 0; i < CoreBrowsers::MaxBrowserCount; ++i)
        text += QStringLiteral("BrowserName%1=B%1\nBrowserFileName%1=/usr/bin/b%1\n").arg(i).toUtf8();
    TForm_Main& main = StartOn(text);
    const QStringList read = BrowsersOf(main.Browsers());
    // All of them are read, none is dropped.
    ASSERT_EQ(main.Browsers().List().Count(), CoreBrowsers::MaxBrowserCount);
    // One more than the reader accepts.
    main.Browsers().Add(std::make_unique<TBrowser>(QStringLiteral("Beyond"), QStringLiteral("/usr/bin/beyond")));
    main.Configuration().Save();

    const QString saved = QString::fromUtf8(ReadTestFile(ConfigFile()));
    // The saved count is capped at 64, the limit the entries above filled.
    EXPECT_TRUE(saved.contains(QStringLiteral("BrowserCount=64\n"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("Beyond"))) << saved.toStdString();
    // Restarting on the saved file gives back exactly the first list.
    EXPECT_EQ(BrowsersOf(Start().Browsers()), read);
}

// Whatever the count says, the two whole entries are read and written back with a count of 2.
TEST_F(Configuration, WholeBrowserEntriesAreKeptWhateverTheCountSays)
{
    const QByteArray entries = "BrowserName0=Web\nBrowserFileName0=/usr/bin/web\nBrowserShortCut0=F12\n"
                               "BrowserName1=Fire Fox\nBrowserFileName1=/opt/fire fox/ff\nBrowserShortCut1=Ctrl+F12\n";
    // Negative, not a number, too big, too small, empty, and missing altogether.
    const QByteArray damagedCounts[] = {"BrowserCount=-3\n", "BrowserCount=abc\n", "BrowserCount=99999999999\n",
                                        "BrowserCount=0\n", "BrowserCount=1\n", "BrowserCount=\n", ""};
    for (const QByteArray& count : damagedCounts) {
        SCOPED_TRACE(count.toStdString());
        // A desktop browser is offered so that a fallback, if one were taken, would show up in the
        // list.
        m_DefaultBrowser = QStringLiteral("/usr/bin/epiphany");
        TForm_Main& main = StartOn("[BrowserList]\n" + count + entries);
        EXPECT_EQ(BrowsersOf(main.Browsers()),
                  QStringList({"Web|/usr/bin/web|F12", "Fire Fox|/opt/fire fox/ff|Ctrl+F12", "F12=Web", "Ctrl+F12=Fire Fox"}));

        // Closing writes them back with the count they make.
        ASSERT_TRUE(main.close());
        const QString text = QString::fromUtf8(ReadTestFile(ConfigFile()));
        // The rewritten section puts the new count first, followed by the entries.
        EXPECT_TRUE(text.contains(QStringLiteral("[BrowserList]\nBrowserCount=2\n") + QString::fromUtf8(entries)))
            << text.toStdString();
    }
}

// Saving keeps comments and other sections, rewrites its own sections whole, and drops keys it no
// longer writes.
TEST_F(Configuration, SavesItsKeysAndKeepsTheRestOfTheFile)
{
    TForm_Main& main = StartOn("; kept\n[Other]\nKey=Value\n"
                               "[BrowserList]\nBrowserCount=3\nBrowserName0=a\nBrowserName1=b\nBrowserName2=c\nStale=1\n");
    // A separate container, copied into the window by Assign.
    TBrowserContainer browsers;
    TBrowser* first = browsers.Add(std::make_unique<TBrowser>(QStringLiteral("Fire Fox"), QStringLiteral("/opt/fire fox/ff")));
    TBrowser* second = browsers.Add(std::make_unique<TBrowser>(QStringLiteral("Web"), QStringLiteral("/usr/bin/web")));
    browsers.SetCtrlF12Browser(first);
    // Ctrl+F12 goes to the first browser and F12 to the second, so each saved shortcut follows its
    // holder.
    browsers.SetF12Browser(second);
    main.Browsers().Assign(browsers);
    // Turns the grid view off; snap stays on.
    main.Action(QStringLiteral("GridView"))->trigger();

    main.Configuration().Save();

    const QString text = QString::fromUtf8(ReadTestFile(ConfigFile()));
    // The comment line and the other section stay at the start, in their original order.
    EXPECT_TRUE(text.startsWith(QStringLiteral("; kept\n[Other]\nKey=Value\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Visual Editor]\nGridVisible=0\nGridSnap=1\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[BrowserList]\nBrowserCount=2\n"
                                             "BrowserName0=Fire Fox\nBrowserFileName0=/opt/fire fox/ff\nBrowserShortCut0=Ctrl+F12\n"
                                             "BrowserName1=Web\nBrowserFileName1=/usr/bin/web\nBrowserShortCut1=F12\n")))
        << text.toStdString();
    // The old "Stale" key is gone, because the whole section is written again.
    EXPECT_FALSE(text.contains(QStringLiteral("Stale")));
    // Only the two assigned browsers are saved; the third of the old entries is gone.
    EXPECT_FALSE(text.contains(QStringLiteral("BrowserName2")));
}

// The grid state is saved when the window is closed, and not when File Exit is used.
TEST_F(Configuration, ViewGridOffIsKeptWhenClosingButNotOnExit)
{
    // The same steps are run twice, once for each way of leaving.
    for (bool closeWindow : {true, false}) {
        SCOPED_TRACE(closeWindow ? "closed" : "exit");
        TForm_Main& main = StartOn("[Visual Editor]\nGridVisible=1\n");
        // The file exactly as it was before, for the exit case.
        const QByteArray before = ReadTestFile(ConfigFile());
        main.Action(QStringLiteral("GridView"))->trigger();
        EXPECT_FALSE(main.VisualEditor().Grid().Visible());
        // close() must accept the close for the save to happen.
        if (closeWindow)
            EXPECT_TRUE(main.close());
        else
            main.Action(QStringLiteral("FileExit"))->trigger();
        // Closing writes "0"; exiting leaves the file byte for byte as it was.
        if (closeWindow)
            EXPECT_EQ(TIniFile(ConfigFile()).ReadString(QStringLiteral("Visual Editor"), QStringLiteral("GridVisible"), {}),
                      QStringLiteral("0"));
        else
            EXPECT_EQ(ReadTestFile(ConfigFile()), before);
    }
}

// A [Layout] section makes the start use the default layout over the palette's own saved section,
// and is then erased from the file.
TEST_F(Configuration, ALayoutSectionAsksForTheDefaultLayoutOnceAndIsErasedAtLoad)
{
    WriteTestFile(ConfigFile(), "[Layout]\nAny=1\n[form_ComponentList]\nVisible=0\nArea=Right\n[Other]\nKey=1\n");
    // Built but not shown, so the test window can be joined before the settings are applied.
    TForm_Main& main = Make();
    QDockWidget* palette = JoinTestWindow(main, ToolWindowNames::ComponentList);
    // Docked right and hidden, the opposite of what the default layout gives.
    main.addDockWidget(Qt::RightDockWidgetArea, palette);
    palette->hide();

    // Applying the default layout happens when the window is shown.
    Show(main);

    EXPECT_TRUE(main.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_FALSE(palette->isHidden());
    // The default layout docks the palette on the left, although its own section says Right.
    EXPECT_EQ(main.dockWidgetArea(palette), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(main.Action(QStringLiteral("ActionCL"))->isChecked());
    const TIniFile file(ConfigFile());
    // Layout is erased, while the unrelated section survives.
    EXPECT_FALSE(file.SectionExists(QStringLiteral("Layout")));
    EXPECT_TRUE(file.SectionExists(QStringLiteral("Other")));
}

// The first run saves a hidden palette on the right and a library on the left; later runs restore
// both, with and without the library's section.
TEST_F(Configuration, ToolWindowsComeBackWhereTheyWereAndAMissingLibrarySectionDocksItRight)
{
    {
        TForm_Main& main = Make();
        QDockWidget* palette = JoinTestWindow(main, ToolWindowNames::ComponentList);
        QDockWidget* library = JoinTestWindow(main, ToolWindowNames::Library);
        Show(main);
        // Docked after Show, so the saved places come from this move, not from the defaults.
        main.addDockWidget(Qt::RightDockWidgetArea, palette);
        main.addDockWidget(Qt::LeftDockWidgetArea, library);
        // The toggle hides the palette, and close saves that state.
        main.Action(QStringLiteral("ActionCL"))->trigger();  // hides the palette
        ASSERT_TRUE(palette->isHidden());
        ASSERT_TRUE(main.close());
    }
    // The same saved file is written back before each run.
    const QByteArray saved = ReadTestFile(ConfigFile());
    for (bool withLibrarySection : {true, false}) {
        SCOPED_TRACE(withLibrarySection ? "library section kept" : "library section deleted");
        WriteTestFile(ConfigFile(), saved);
        if (!withLibrarySection) {
            TIniFile file(ConfigFile());
            file.EraseSection(QString::fromLatin1(ToolWindowNames::Library));
            // Writes the erased section out to the file before the next start reads it.
            file.UpdateFile();
        }
        TForm_Main& main = Make();
        QDockWidget* palette = JoinTestWindow(main, ToolWindowNames::ComponentList);
        QDockWidget* library = JoinTestWindow(main, ToolWindowNames::Library);
        Show(main);
        // Hidden and on the right, as saved, with its menu toggle unchecked.
        EXPECT_TRUE(palette->isHidden());
        EXPECT_EQ(main.dockWidgetArea(palette), Qt::RightDockWidgetArea);
        EXPECT_FALSE(main.Action(QStringLiteral("ActionCL"))->isChecked());
        EXPECT_FALSE(library->isHidden());
        EXPECT_TRUE(main.Action(QStringLiteral("ActionLib"))->isChecked());
        // Without its section, the library docks on the right rather than where it was.
        EXPECT_EQ(main.dockWidgetArea(library), withLibrarySection ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea);
    }
}

// A joined window with its own settings gets LoadSettings at start and SaveSettings at close.
TEST_F(Configuration, ToolWindowsWithSettingsOfTheirOwnReadAndWriteThem)
{
    WriteTestFile(ConfigFile(), "[PropertiesView]\nSplitterPosition=120\n");
    TForm_Main& main = Make();
    // Owned by the main window through its parent.
    auto* window = new TSplitterWindow(&main);
    // Joined before Show, so its setting is read when the window is shown, as the check below
    // expects.
    main.JoinToolWindow(window);
    Show(main);
    EXPECT_EQ(window->m_Position, 120);
    EXPECT_TRUE(main.Action(QStringLiteral("ActionPE"))->isVisible());
    // The new value is saved on close, replacing the 120 read from the file.
    window->m_Position = 75;
    ASSERT_TRUE(main.close());
    EXPECT_EQ(TIniFile(ConfigFile()).ReadInteger(QStringLiteral("PropertiesView"), QStringLiteral("SplitterPosition"), 0), 75);
}

// The text editor's tool bar moved in one run is back in the same area in the next.
TEST_F(Configuration, TheTextEditorsToolBarsAreSavedAndRestoredThroughTheFile)
{
    {
        TForm_Main& main = Make();
        // Parented to the main window, whose close saves the text editor's tool bars too.
        auto* editor = new TfrmTextEditor(&main);
        Show(main);
        auto* bar = editor->Inner().findChild<QToolBar*>(QStringLiteral("tbFontPara"));
        ASSERT_NE(bar, nullptr);
        // Moves the bar from its own area to the bottom one.
        editor->Inner().addToolBar(Qt::BottomToolBarArea, bar);
        ASSERT_TRUE(main.close());
    }
    // The tool bar layout is saved under the State key of section TBTextEdt.
    EXPECT_TRUE(TIniFile(ConfigFile()).ValueExists(QStringLiteral("TBTextEdt"), QStringLiteral("State")));
    TForm_Main& main = Make();
    auto* editor = new TfrmTextEditor(&main);
    Show(main);
    auto* bar = editor->Inner().findChild<QToolBar*>(QStringLiteral("tbFontPara"));
    // The second run finds the bar in the bottom area again.
    EXPECT_EQ(editor->Inner().toolBarArea(bar), Qt::BottomToolBarArea);
}

// A file that cannot be read gives the defaults, and a save that fails throws and leaves the file
// untouched.
TEST_F(Configuration, AnUnreadableFileGivesTheDefaultsAndAFailedSaveLeavesTheFileAsItWas)
{
    // Kept for the whole test, across both permission changes.
    TNoFileOverride asUser;
    WriteTestFile(ConfigFile(), "[Visual Editor]\nGridVisible=0\n");
    // Write-only, so the start cannot read the file.
    QFile::setPermissions(ConfigFile(), QFile::WriteOwner);
    TForm_Main& main = Start();
    // The default state: grid visible and window maximized, although the file says GridVisible=0.
    EXPECT_TRUE(main.Configuration().GridVisible());
    EXPECT_TRUE(main.windowState().testFlag(Qt::WindowMaximized));
    // Save signals its failure by throwing EVEError.
    EXPECT_THROW(main.Configuration().Save(), EVEError);

    // Now the file can be read but not written, and the folder can take no new file.
    QFile::setPermissions(ConfigFile(), QFile::ReadOwner);
    const QString folder = QFileInfo(ConfigFile()).absolutePath();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THROW(main.Configuration().Save(), EVEError);
    // Write is given back to the folder so the temporary folder can be cleaned up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Neither failed save changed the file's contents.
    EXPECT_EQ(ReadTestFile(ConfigFile()), QByteArray("[Visual Editor]\nGridVisible=0\n"));
}
