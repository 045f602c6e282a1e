// Tests of the main window: start, the ways it ends, configuration, menus, previews and browser list.

#include "MainWindowFixture.h"

#include "CoreDispatcher.h"
#include "c_ObjectAction.h"
#include "f_BrowserList.h"
#include "f_SaveLoad.h"
#include "u_Configuration.h"
#include "u_IniFile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <atomic>
#include <optional>

namespace {

// The close road's question must carry exactly this text; ExpectDialogs compares the box it
// answered with it, so a changed wording fails every EndRoads case that asks.
const QString CloseQuestion = QStringLiteral("Do you want to save the modifications made to the currently opened file ?");
// The "&Exit" road asks a question of its own, shorter than the close road's, and the Exit test
// checks for this text.
const QString ExitQuestion = QStringLiteral("Do you want to save the currently opened file ?");
// Written before the start in the end tests; comparing the file's bytes afterwards with these
// tells whether the configuration was saved, since any save rewrites the file with more than these
// two keys.
const QByteArray UntouchedConfig = "[Visual Editor]\nGridVisible=1\nGridSnap=1\n";

// The texts of a menu's items as the user sees them: separators as "-", never two in a row nor
// at either end.
QStringList ItemsOf(const QMenu& menu)
{
    QStringList items;
    for (QAction* action : menu.actions()) {
        // Hidden actions are left out, so a command whose road is not bound (FileOpen before
        // SetCommandHandler) does not count as an item.
        if (!action->isVisible())
            continue;
        // A separator is kept only after a text and never after another separator: the actions
        // [sep, A, sep, sep, B, sep] give [A, -, B, -], and the trailing one is then dropped.
        if (!action->isSeparator())
            items << action->text();
        else if (!items.isEmpty() && items.last() != QLatin1String("-"))
            items << QStringLiteral("-");
    }
    // Removes a separator left at the end, as in [A, -, B, -] becoming [A, -, B].
    if (!items.isEmpty() && items.last() == QLatin1String("-"))
        items.removeLast();
    // Items keep the menu's order and their ampersands, so "&Exit" is compared as written.
    return items;
}

// Finds a menu by its title in the menu bar, matched exactly; returns nullptr when no visible or
// hidden bar action with a menu has that text, which callers check before use.
QMenu* MenuNamed(TForm_Main& main, const QString& title)
{
    for (QAction* item : main.menuBar()->actions())
        if (item->menu() && item->text() == title)
            return item->menu();
    return nullptr;
}

// A type of its own for the object an action carries, so that asking for any other type can be
// seen to fail.
struct TCarried
{
    // The value is never read; only the object's address and type matter to the test.
    int Value = 7;
};

// An action carries at most one object and hands it back only when asked for with that same type;
// qobject_cast on the QAction base needs TObjectAction to be known to Qt's meta-object system,
// which the preview tests rely on when counting preview actions.
TEST(CoreUtilsObjectAction, HandsBackTheCarriedObjectOnlyAsItsOwnType)
{
    TObjectAction action(QStringLiteral("Preview in X"));
    // Before anything is set the carried object is null.
    EXPECT_EQ(action.ActionObject<TCarried>(), nullptr);
    TCarried carried;
    action.SetActionObject(&carried);
    EXPECT_EQ(action.ActionObject<TCarried>(), &carried);
    // Asking for int gives null even though an object is set, since the type must match.
    EXPECT_EQ(action.ActionObject<int>(), nullptr);
    QAction* asAction = &action;
    ASSERT_NE(qobject_cast<TObjectAction*>(asAction), nullptr);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up with a project argument

struct TStartCase
{
    // The case's name, printed by PrintTo and used as the test name by the generator below.
    const char* name;
    // Tested as *fileToMake, so an empty string makes no file.
    const char* fileToMake;  // made in the test folder; empty: none
    // Also tested by its first character: empty means the window starts with no project argument.
    const char* argument;    // relative to the test folder; empty: no argument
    // Whether OnLoadFileProcess is set; without it the editor has no way to load a file.
    bool withOpenRoad;
    // Whether the window should end up holding the argument's file as its page.
    bool expectOpened;
};

// Lets gtest name the parameter by its case name in failure messages instead of dumping the
// struct's bytes.
void PrintTo(const TStartCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartWithArgument : public MainWindowFixture, public ::testing::WithParamInterface<TStartCase>
{
};

// Only a file that exists, is not a folder, and ends in .vlp in any letter case is opened, and
// only when the editor has an open road.
TEST_P(StartWithArgument, OpensOnlyExistingProjectsWhateverTheCaseOfTheirExtension)
{
    const TStartCase& c = GetParam();
    // The content is no real project: the open road below only records the name, so the load never
    // reads it.
    if (*c.fileToMake)
        WriteTestFile(m_Dir.filePath(QString::fromLatin1(c.fileToMake)), "not really a project");
    TFormMainSetup setup = MainSetup();
    if (*c.argument)
        setup.ProjectArgument = m_Dir.filePath(QString::fromLatin1(c.argument));
    TForm_Main& main = Make(std::move(setup));
    QStringList loaded;
    // The callback records each name it is asked to load; loaded stays empty when no road is set
    // or nothing is opened.
    if (c.withOpenRoad)
        main.VisualEditor().OnLoadFileProcess = [&loaded](TVisualEditorDev&, const QString& fileName, bool&) {
            loaded << fileName;
        };

    // The argument is acted on during the show, so every check below comes after it.
    Show(main);

    // With no argument this is the folder's own path, but it is only compared when a file is
    // expected to open.
    const QString expected = m_Dir.filePath(QString::fromLatin1(c.argument));
    EXPECT_EQ(loaded, c.expectOpened ? QStringList{expected} : QStringList{});
    // The page takes the file's name only when it was opened; otherwise its name stays empty.
    EXPECT_EQ(main.VisualEditor().FileName(), c.expectOpened ? expected : QString());
    // Opening a project, or refusing one, leaves the page unmodified.
    EXPECT_FALSE(main.VisualEditor().Modified());
    // The main window alone holds a web page as well: no setup chooses another root.
    EXPECT_NE(dynamic_cast<TVEComponentWebPage*>(main.VisualEditor().Container()), nullptr);
    // After the first show the first-show flag is cleared.
    EXPECT_FALSE(main.FirstShow());
}

// Upper, mixed and lower case .vlp open; an .htm page, a missing file, a folder named like a
// project and no argument do not; the generator turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, StartWithArgument,
    ::testing::Values(TStartCase{"CapitalExtension", "Site.VLP", "Site.VLP", true, true},
                      TStartCase{"MixedCaseExtension", "Site.Vlp", "Site.Vlp", true, true},
                      TStartCase{"LowerCaseExtension", "site.vlp", "site.vlp", true, true},
                      TStartCase{"HtmlPage", "page.htm", "page.htm", true, false},
                      TStartCase{"MissingProject", "", "gone.vlp", true, false},
                      TStartCase{"FolderNamedLikeAProject", "", "folder.vlp/", true, false},
                      TStartCase{"NoArgument", "", "", true, false},
                      // Without the open road the page would take the file's name and could overwrite it.
                      TStartCase{"NoOpenRoad", "site.vlp", "site.vlp", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The first start

TEST_F(MainWindowFixture, FirstStartWithoutConfigurationUsesTheDefaultsAndWritesTheFileOnClose)
{
    m_DefaultBrowser = QStringLiteral("/usr/lib/firefox-esr/firefox-esr");
    TForm_Main& main = Make();
    // JoinTestWindow returns the tool window's dock, which the checks below inspect.
    QDockWidget* palette = JoinTestWindow(main, ToolWindowNames::ComponentList);
    QDockWidget* library = JoinTestWindow(main, ToolWindowNames::Library);
    // The library is first put on the left and hidden, so that the first start's defaults must
    // visibly show it and move it to the right.
    main.addDockWidget(Qt::LeftDockWidgetArea, library);
    library->hide();
    // No configuration file exists, which is what makes this a first start.
    ASSERT_FALSE(QFileInfo::exists(ConfigFile()));

    Show(main);

    // FileExisted reports whether the file was there when the window started, not whether it
    // exists now.
    EXPECT_FALSE(main.Configuration().FileExisted());
    // Only the first start maximises the window.
    EXPECT_TRUE(main.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_FALSE(palette->isHidden());
    EXPECT_EQ(main.dockWidgetArea(palette), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(library->isHidden());
    EXPECT_EQ(main.dockWidgetArea(library), Qt::RightDockWidgetArea);
    EXPECT_TRUE(main.Action(QStringLiteral("ActionCL"))->isChecked());
    EXPECT_TRUE(main.Action(QStringLiteral("ActionLib"))->isChecked());
    EXPECT_FALSE(main.Action(QStringLiteral("ActionHidePanels"))->isChecked());
    EXPECT_TRUE(main.Action(QStringLiteral("GridView"))->isChecked());
    EXPECT_TRUE(main.Action(QStringLiteral("GridSnap"))->isChecked());
    EXPECT_TRUE(main.VisualEditor().Grid().Visible());
    EXPECT_EQ(main.VisualEditor().Grid().SnapKind(), skAlways);

    // The desktop's browser, named after its executable, holds F12 and heads the preview menu.
    ASSERT_EQ(main.Browsers().List().Count(), 1);
    // One browser, the desktop's, holding F12 and named after its executable.
    EXPECT_EQ(main.Browsers().F12Browser()->Name(), QStringLiteral("firefox-esr"));
    EXPECT_EQ(main.Browsers().F12Browser()->FileName(), m_DefaultBrowser);
    // The browser's entry, then a separator, then the list command.
    EXPECT_EQ(ItemsOf(main.PopupPreview()),
              (QStringList{QStringLiteral("Preview in firefox-esr"), QStringLiteral("-"), QStringLiteral("Open Browser List")}));
    ASSERT_NE(main.F12Action(), nullptr);
    EXPECT_EQ(main.F12Action()->shortcut(), QKeySequence(Qt::Key_F12));
    // Showing the window writes nothing; the file appears only on close.
    EXPECT_FALSE(QFileInfo::exists(ConfigFile())) << "nothing is written before the first save";

    // close returns true: with an unmodified page no question is asked and the window closes.
    EXPECT_TRUE(main.close());
    TIniFile written(ConfigFile());
    // The grid settings are written with their defaults, both on.
    EXPECT_EQ(written.ReadString(QStringLiteral("Visual Editor"), QStringLiteral("GridVisible"), {}), QStringLiteral("1"));
    EXPECT_EQ(written.ReadString(QStringLiteral("Visual Editor"), QStringLiteral("GridSnap"), {}), QStringLiteral("1"));
    EXPECT_EQ(written.ReadString(QStringLiteral("BrowserList"), QStringLiteral("BrowserCount"), {}), QStringLiteral("1"));
    EXPECT_EQ(written.ReadString(QStringLiteral("BrowserList"), QStringLiteral("BrowserName0"), {}), QStringLiteral("firefox-esr"));
    EXPECT_EQ(written.ReadString(QStringLiteral("BrowserList"), QStringLiteral("BrowserFileName0"), {}), m_DefaultBrowser);
    // The shortcut is stored by name, so F12 is written as "F12".
    EXPECT_EQ(written.ReadString(QStringLiteral("BrowserList"), QStringLiteral("BrowserShortCut0"), {}), QStringLiteral("F12"));
    // Each joined tool window gets a section of its own, the hidden-then-shown library as well.
    EXPECT_TRUE(written.SectionExists(QString::fromLatin1(ToolWindowNames::ComponentList)));
    EXPECT_TRUE(written.SectionExists(QString::fromLatin1(ToolWindowNames::Library)));
    // After the close has written the file, FileExisted answers true.
    EXPECT_TRUE(main.Configuration().FileExisted());
}

// Menus hold only the commands bound at this stage, in their fixed order, with the shortcuts they
// show.
TEST_F(MainWindowFixture, MenusHoldTheCommandsOfThisStageInTheirOrder)
{
    TForm_Main& main = Make();
    JoinTestWindow(main, ToolWindowNames::ComponentList);
    Show(main);
    ASSERT_NE(MenuNamed(main, QStringLiteral("File")), nullptr);
    // Commands without a bound road are hidden, so File shows only New, Browser List and Exit, and
    // ItemsOf collapses the separators around hidden items.
    EXPECT_EQ(ItemsOf(*MenuNamed(main, QStringLiteral("File"))),
              (QStringList{QStringLiteral("&New web-page"), QStringLiteral("-"), QStringLiteral("Browser List"),
                           QStringLiteral("-"), QStringLiteral("&Exit")}));
    EXPECT_EQ(ItemsOf(*MenuNamed(main, QStringLiteral("Edit"))),
              (QStringList{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("-"),
                           QStringLiteral("&Delete"), QStringLiteral("-"), QStringLiteral("Se&lect All"),
                           QStringLiteral("Select &None")}));
    EXPECT_EQ(ItemsOf(*MenuNamed(main, QStringLiteral("Window"))),
              (QStringList{QStringLiteral("ToolBars"), QStringLiteral("-"), QStringLiteral("Hide Panels"),
                           QStringLiteral("-"), QStringLiteral("Component List")}));
    // Shortcuts are compared as key sequences, so the text's spelling of the modifiers does not
    // matter.
    EXPECT_EQ(main.Action(QStringLiteral("FileNew"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(main.Action(QStringLiteral("GridSnap"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+Shift+G")));
    EXPECT_EQ(main.Action(QStringLiteral("ActionCL"))->shortcut(), QKeySequence(Qt::Key_F5));

    // A road that binds its command makes it appear where the menu has its place.
    main.SetCommandHandler(main.Action(QStringLiteral("FileOpen")), [] {});
    // Once FileOpen has a handler it becomes visible and takes its place right after New, ahead of
    // the separator.
    EXPECT_EQ(ItemsOf(*MenuNamed(main, QStringLiteral("File"))).mid(0, 2),
              (QStringList{QStringLiteral("&New web-page"), QStringLiteral("&Open project ...")}));
}

// ---------------------------------------------------------------------------------------------
// The close road and the "&Exit" road

enum class TSaveOutcome { Written, NameCancelled, Fails, NoRoad };

// One way a session can end: how modified the page is, what the question is answered, how saving
// behaves, and what must follow.
struct TEndCase
{
    const char* name;
    bool modified;
    // std::nullopt means no question may appear; ExpectDialogs then registers no handler and the
    // driver's count must stay at zero.
    std::optional<QMessageBox::StandardButton> answer;  // none: no question expected
    TSaveOutcome outcome;
    // For the close road this means the window closed; for Exit it means Terminate ran.
    bool expectEnd;      // closed, or terminated
    int expectSaves;     // save road runs
    // An error box follows the question only when a Yes answer could not save.
    bool expectError;    // an error box follows the question
};

void PrintTo(const TEndCase& c, std::ostream* out)
{
    *out << c.name;
}

// Runs each TEndCase through both the close road and the Exit road; the fixture's m_Terminated
// counts calls to the program's end.
class EndRoads : public MainWindowFixture, public ::testing::WithParamInterface<TEndCase>
{
protected:
    // A started main window on an existing configuration file, whose page is modified as asked,
    // with a save road behaving as asked.
    TForm_Main& StartForEnd()
    {
        // A configuration file exists from the start, so that an unsaved one can be told from a
        // saved one by its bytes.
        WriteTestFile(ConfigFile(), UntouchedConfig);
        TForm_Main& main = Start();
        const TEndCase& c = GetParam();
        TVisualEditorDev& editor = main.VisualEditor();
        // With NoRoad neither callback is set, so a Yes answer finds no way to save and leads to
        // an error box.
        if (c.outcome != TSaveOutcome::NoRoad) {
            // c is captured by value, since the lambda lives in the editor beyond this call.
            editor.OnSaveFileNeedName = [c](TVisualEditorDev&, QString& name, bool& cancel) {
                if (c.outcome == TSaveOutcome::NameCancelled)
                    cancel = true;
                else
                    name = QStringLiteral("/nowhere/page.vlp");
            };
            // Each save run is counted before it may fail, so a failing save still counts as one,
            // as the YesSaveFails case expects.
            editor.OnSaveFileProcess = [this, c](TVisualEditorDev&, const QString&, bool&) {
                ++m_Saves;
                if (c.outcome == TSaveOutcome::Fails)
                    throw EVEError("The disk is full.");
            };
        }
        // Modified is set last, after the callbacks, so nothing above clears it again.
        editor.SetModified(c.modified);
        return main;
    }

    // Answers the question (checking its text and buttons) and, when expected, the error box.
    void ExpectDialogs(TModalDriver& driver, const QString& question)
    {
        const TEndCase& c = GetParam();
        // With no expected answer no handler is registered, so any question would go unanswered by
        // this driver.
        if (c.answer)
            driver.OnNext([this, question, answer = *c.answer](QWidget* modal) {
                Answer(m_Question, answer)(modal);
                EXPECT_EQ(m_Question.text, question);
                EXPECT_EQ(m_Question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                // The error box's handler is queued only once the question is answered, so it
                // catches the box that follows the question and nothing before it.
                if (GetParam().expectError)
                    m_ErrorDriver.OnNext(Answer(m_Error, QMessageBox::Ok));
            });
    }

    void ExpectAfterwards(TModalDriver& driver, TForm_Main& main)
    {
        const TEndCase& c = GetParam();
        // Exactly one question when an answer was expected, otherwise none.
        EXPECT_EQ(driver.Handled(), c.answer ? 1 : 0);
        EXPECT_EQ(m_Saves, c.expectSaves);
        // An empty recorded text means no error box was met; the stream shows the text when one
        // came unexpectedly.
        EXPECT_EQ(m_Error.text.isEmpty(), !c.expectError) << m_Error.text.toStdString();
        // Whenever the road stops, the page keeps its changes.
        if (!c.expectEnd) {
            // Checked only when the road stops; when it ends, a No answer may have forgotten the
            // changes.
            EXPECT_TRUE(main.VisualEditor().Modified());
        }
    }

    // Runs of the save road, counted by the OnSaveFileProcess callback.
    int m_Saves = 0;
    TSeenBox m_Question;
    TSeenBox m_Error;
    // A driver of its own for the error box, so the question's driver counts only the question.
    TModalDriver m_ErrorDriver;
};

// Closing the window asks the close question and writes the configuration only when the window
// really closes; it never terminates the program.
TEST_P(EndRoads, ClosingAsksAndSavesTheConfigurationOnlyWhenItCloses)
{
    const TEndCase& c = GetParam();
    TForm_Main& main = StartForEnd();
    TModalDriver driver;
    ExpectDialogs(driver, CloseQuestion);

    // close returns false when the question is cancelled or saving fails.
    const bool closed = main.close();

    ExpectAfterwards(driver, main);
    EXPECT_EQ(closed, c.expectEnd);
    // A closed window is hidden; a refused close leaves it on screen.
    EXPECT_EQ(main.isVisible(), !c.expectEnd);
    const QByteArray config = ReadTestFile(ConfigFile());
    if (c.expectEnd)
        EXPECT_NE(config, UntouchedConfig) << "the configuration is saved on closing";
    else
        EXPECT_EQ(config, UntouchedConfig);
    // Closing never goes through Terminate.
    EXPECT_EQ(m_Terminated, 0);
}

// Exit asks its own question and ends the program through Terminate, but never writes the
// configuration and never closes the window.
TEST_P(EndRoads, ExitAsksItsOwnQuestionAndNeverSavesTheConfiguration)
{
    const TEndCase& c = GetParam();
    TForm_Main& main = StartForEnd();
    TModalDriver driver;
    ExpectDialogs(driver, ExitQuestion);

    // Exit is reached through its command, as the menu would.
    main.Action(QStringLiteral("FileExit"))->trigger();

    ExpectAfterwards(driver, main);
    // Terminate runs once exactly when the road ends.
    EXPECT_EQ(m_Terminated, c.expectEnd ? 1 : 0);
    EXPECT_TRUE(main.isVisible()) << "Exit ends the program without closing the window";
    // The file keeps the bytes written before the start, whatever the answer.
    EXPECT_EQ(ReadTestFile(ConfigFile()), UntouchedConfig);
}

// For example YesSaveFails: the question is answered Yes, the save runs once and throws, an error
// box follows, and the window stays with its page still modified.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, EndRoads,
    ::testing::Values(
        TEndCase{"Unmodified", false, std::nullopt, TSaveOutcome::Written, true, 0, false},
        TEndCase{"Cancel", true, QMessageBox::Cancel, TSaveOutcome::Written, false, 0, false},
        TEndCase{"No", true, QMessageBox::No, TSaveOutcome::Written, true, 0, false},
        TEndCase{"YesSaves", true, QMessageBox::Yes, TSaveOutcome::Written, true, 1, false},
        // A cancelled name dialog, or a failing save, must not lose the page.
        TEndCase{"YesNameCancelled", true, QMessageBox::Yes, TSaveOutcome::NameCancelled, false, 0, false},
        TEndCase{"YesSaveFails", true, QMessageBox::Yes, TSaveOutcome::Fails, false, 1, true},
        TEndCase{"YesWithoutSaveRoad", true, QMessageBox::Yes, TSaveOutcome::NoRoad, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Answering No to the Exit question ends the program and clears the page's modified flag.
TEST_F(MainWindowFixture, ExitAnsweredNoForgetsTheChanges)
{
    TForm_Main& main = Start();
    main.VisualEditor().SetModified(true);
    TModalDriver driver;
    TSeenBox seen;
    // No is the answer that ends without saving.
    driver.OnNext(Answer(seen, QMessageBox::No));
    main.Action(QStringLiteral("FileExit"))->trigger();
    EXPECT_EQ(m_Terminated, 1);
    // The changes are dropped rather than kept for later.
    EXPECT_FALSE(main.VisualEditor().Modified());
}

// Ending from outside asks no question even with a modified page, yet still writes the current
// settings.
TEST_F(MainWindowFixture, AnEndAskedFromOutsideAsksNothingAndKeepsTheSettings)
{
    WriteTestFile(ConfigFile(), UntouchedConfig);
    TForm_Main& main = Start();
    main.VisualEditor().SetModified(true);
    // Toggles the grid from its written value 1 to off, so a written file with GridVisible=0
    // proves the settings were saved at the end.
    main.Action(QStringLiteral("GridView"))->trigger();
    TModalDriver unexpected;
    // Any modal box fails the test and is closed, so that an unexpected question cannot hang it.
    unexpected.OnNext([](QWidget* modal) {
        ADD_FAILURE() << "a question at the end: " << modal->metaObject()->className();
        modal->close();
    });
    main.EndWithoutQuestion();
    // Waits briefly so that work posted to the event loop has run before the count is read.
    QTest::qWait(50);
    EXPECT_EQ(m_Terminated, 1);
    TIniFile written(ConfigFile());
    // The toggled grid setting reached the file.
    EXPECT_EQ(written.ReadString(QStringLiteral("Visual Editor"), QStringLiteral("GridVisible"), {}), QStringLiteral("0"));
}

// ---------------------------------------------------------------------------------------------
// Progress through the dispatchers

TEST_F(MainWindowFixture, ProgressWindowFollowsTheProgressDispatchers)
{
    // The progress window is shown and hidden through dispatchers, and changes reach it only while
    // it is visible.
    TForm_Main& main = Start();
    TFormSaveLoad& progress = main.ProgressForm();
    // The window's state as four strings: description, action, value and maximum.
    const auto state = [&progress] {
        return QStringList{progress.lblDescription()->text(), progress.lblAction()->text(),
                           QString::number(progress.ProgressBar()->value()),
                           QString::number(progress.ProgressBar()->maximum())};
    };
    ASSERT_FALSE(progress.isVisible());
    // The state before any firing, against which the hidden update is compared.
    const QStringList initial = state();

    // An update fired while the window is hidden changes nothing.
    Disp_ProgressChange().Fire(nullptr, QStringLiteral("Saving"), QStringLiteral("Step 1"), 1, 3);
    EXPECT_EQ(state(), initial) << "a hidden progress window ignores updates";

    Disp_ProgressShow().Fire();
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&progress));
    // Once shown, an update fills all four fields, e.g. step 2 of 3.
    Disp_ProgressChange().Fire(nullptr, QStringLiteral("Saving"), QStringLiteral("Step 2"), 2, 3);
    EXPECT_EQ(state(), (QStringList{QStringLiteral("Saving"), QStringLiteral("Step 2"), QStringLiteral("2"),
                                    QStringLiteral("3")}));

    Disp_ProgressHide().Fire();
    EXPECT_FALSE(progress.isVisible());
    Disp_ProgressChange().Fire(nullptr, QStringLiteral("Loading"), QStringLiteral("Step 1"), 1, 5);
    // After hiding, the Loading update is ignored and the description stays "Saving".
    EXPECT_EQ(state().first(), QStringLiteral("Saving"));

    // Once the window is gone, firing reaches nobody.
    m_Services->RegisterMainEditor(nullptr);
    // Dropping the fixture's pointer and owner destroys the window, which must leave every
    // progress dispatcher without listeners.
    m_Main = nullptr;
    m_OwnMain.reset();
    // Count is the number of listeners, zero once the window is gone.
    EXPECT_EQ(Disp_ProgressShow().Count(), 0);
    EXPECT_EQ(Disp_ProgressHide().Count(), 0);
    EXPECT_EQ(Disp_ProgressChange().Count(), 0);
    Disp_ProgressShow().Fire();
}

// ---------------------------------------------------------------------------------------------
// Browser list and preview menu

class BrowserListCommand : public MainWindowFixture
{
protected:
    // Starts on a file listing two browsers, Firefox holding F12 and Chromium with no shortcut.
    TForm_Main& StartWithBrowsers()
    {
        WriteTestFile(ConfigFile(), "[BrowserList]\nBrowserCount=2\n"
                                    "BrowserName0=Firefox\nBrowserFileName0=/usr/bin/firefox\nBrowserShortCut0=F12\n"
                                    "BrowserName1=Chromium\nBrowserFileName1=/usr/bin/chromium\nBrowserShortCut1=\n");
        // The file's bytes before the start, for the Cancel test to compare with.
        m_Before = ReadTestFile(ConfigFile());
        return Start();
    }

    // Runs "Open Browser List", makes Chromium the primary browser and leaves with OK or Cancel.
    void RunDialog(TForm_Main& main, bool ok)
    {
        // The browser list is modal; the driver's handler acts on it while the trigger below
        // waits.
        TModalDriver driver;
        driver.OnNext([ok](QWidget* modal) {
            auto* dialog = qobject_cast<TForm_BrowserList*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Row 1 is Chromium, the second entry of the file.
            dialog->lstBxBrowserList()->setCurrentRow(1);
            // Clicking the primary-browser box moves F12 to the selected browser.
            dialog->chkbxPrimBrowser()->click();
            (ok ? dialog->btnOK() : dialog->btnCancel())->click();
        });
        main.Action(QStringLiteral("ActionOpenBrowserList"))->trigger();
        // Exactly one modal was met: the browser list.
        EXPECT_EQ(driver.Handled(), 1);
    }

    QByteArray m_Before;
};

// OK writes the new list to the file and rebuilds the preview menu, moving F12 to Chromium.
TEST_F(BrowserListCommand, OkSavesTheConfigurationAndRebuildsThePreviewMenu)
{
    TForm_Main& main = StartWithBrowsers();
    // F12 is held by Firefox before the dialog.
    ASSERT_EQ(main.F12Action()->text(), QStringLiteral("Preview in Firefox"));

    RunDialog(main, true);

    ASSERT_NE(main.F12Action(), nullptr);
    EXPECT_EQ(main.F12Action()->text(), QStringLiteral("Preview in Chromium"));
    // The menu keeps the list's order; only the shortcut moved.
    EXPECT_EQ(ItemsOf(main.PopupPreview()),
              (QStringList{QStringLiteral("Preview in Firefox"), QStringLiteral("Preview in Chromium"),
                           QStringLiteral("-"), QStringLiteral("Open Browser List")}));
    TIniFile written(ConfigFile());
    // The default "?" tells a missing key from an empty one: expecting an empty string proves the
    // key was written with no shortcut.
    EXPECT_EQ(written.ReadString(QStringLiteral("BrowserList"), QStringLiteral("BrowserShortCut0"), QStringLiteral("?")), QString());
    EXPECT_EQ(written.ReadString(QStringLiteral("BrowserList"), QStringLiteral("BrowserShortCut1"), {}), QStringLiteral("F12"));
}

// Cancel keeps the browsers, the F12 holder, the menu and the file's bytes as they were.
TEST_F(BrowserListCommand, CancelLeavesBrowsersMenuAndFileUntouched)
{
    TForm_Main& main = StartWithBrowsers();
    RunDialog(main, false);
    EXPECT_EQ(main.F12Action()->text(), QStringLiteral("Preview in Firefox"));
    EXPECT_EQ(main.Browsers().F12Browser()->Name(), QStringLiteral("Firefox"));
    EXPECT_EQ(ReadTestFile(ConfigFile()), m_Before);
}

TEST_F(MainWindowFixture, PreviewShortcutsGoOnlyToTheirHolders)
{
    TForm_Main& main = Start();
    // Three entries carry F12 in their own shortcut; the last one holds it.
    TBrowserContainer source;
    // Three entries ask for F12; only one action can carry it, and the last one does.
    for (const char* name : {"One", "Two", "Three"})
        source.Add(std::make_unique<TBrowser>(QString::fromLatin1(name), QStringLiteral("/bin/true"), TBrowserShortCut::F12));
    source.Add(std::make_unique<TBrowser>(QStringLiteral("Four"), QStringLiteral("/bin/true"), TBrowserShortCut::CtrlF12));
    // Assign replaces the window's list with a copy of the source.
    main.Browsers().Assign(source);
    QList<QString> previewed;
    main.SetPreviewInBrowser([&previewed](TBrowser& browser) { previewed << browser.Name(); });
    main.RebuildPreviewMenu();  // twice: still one action per browser

    QStringList shortcuts;
    for (QAction* action : main.PopupPreview().actions())
        if (!action->isSeparator())
            shortcuts << action->text() + QLatin1Char('=') + action->shortcut().toString();
    // One and Two lose F12 and show no shortcut; Four keeps Ctrl+F12; the list command has none.
    EXPECT_EQ(shortcuts, (QStringList{QStringLiteral("Preview in One="), QStringLiteral("Preview in Two="),
                                      QStringLiteral("Preview in Three=F12"), QStringLiteral("Preview in Four=Ctrl+F12"),
                                      QStringLiteral("Open Browser List=")}));
    // Counts the window's actions that carry an object: four means the rebuild replaced the old
    // preview actions rather than adding to them.
    int previewActions = 0;
    for (QAction* action : main.actions())
        previewActions += qobject_cast<TObjectAction*>(action) != nullptr;
    EXPECT_EQ(previewActions, 4);

    // The default preview goes to the F12 holder, Three, and Ctrl+F12 to Four.
    main.Action(QStringLiteral("ActionPreviewDefault"))->trigger();
    main.CtrlF12Action()->trigger();
    EXPECT_EQ(previewed, (QList<QString>{QStringLiteral("Three"), QStringLiteral("Four")}));
}

// With a browser but no holder of F12, the default preview shows a box instead of previewing.
TEST_F(MainWindowFixture, PreviewWithoutHoldersTellsHowToAddBrowsers)
{
    TForm_Main& main = Start();
    // A browser added without a shortcut, so none holds F12.
    main.Browsers().Add(std::make_unique<TBrowser>(QStringLiteral("A & B"), QStringLiteral("/bin/true")));
    int previews = 0;
    main.SetPreviewInBrowser([&previews](TBrowser&) { ++previews; });
    // The ampersand is doubled in the menu text so that Qt shows it literally instead of taking it
    // as a mnemonic mark.
    EXPECT_EQ(ItemsOf(main.PopupPreview()).first(), QStringLiteral("Preview in A && B"));

    TModalDriver driver;
    TSeenBox seen;
    driver.OnNext(Answer(seen, QMessageBox::Ok));
    main.Action(QStringLiteral("ActionPreviewDefault"))->trigger();
    // The box's text is compared word for word, its spelling included.
    EXPECT_EQ(seen.text, QStringLiteral("You browser list is empty. You can add browsers by clicking \"Open Browser List\"."));
    // The preview callback never ran.
    EXPECT_EQ(previews, 0);
}

// ---------------------------------------------------------------------------------------------
// The desktop's browser, looked up on the background pool once the window is shown

class DefaultBrowserLookup : public MainWindowFixture
{
protected:
    // Builds a small desktop in the test folder whose helper programs the lookup runs.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A made-up desktop whose xdg-settings answers only once the test releases it (or fails
        // then), naming an entry whose program is "fakefox".
        Script(QStringLiteral("xdg-settings"),
               "[ \"$1 $2\" = \"get default-web-browser\" ] || exit 2\n"
               "while [ ! -e '" + Desktop("release").toUtf8() + "' ]; do sleep 0.02; done\n"
               "[ -e '" + Desktop("fail").toUtf8() + "' ] && exit 1\n"
               "echo fakefox.desktop");
        // The browser program itself only has to exist and be runnable.
        Script(QStringLiteral("fakefox"), "exit 0");
        // The desktop entry names fakefox as its program, which the lookup turns into the
        // browser's path.
        WriteTestFile(Desktop("data/applications/fakefox.desktop"), "[Desktop Entry]\nExec=fakefox %u\n");
        // PATH holds only the made-up bin folder, so only these scripts are found by the lookup.
        m_Environment.insert(QStringLiteral("PATH"), Desktop("bin"));
        m_Environment.insert(QStringLiteral("XDG_DATA_HOME"), Desktop("data"));
        // A data folder that is never made, so no entry from the real system can be found; only
        // XDG_DATA_HOME's entry counts.
        m_Environment.insert(QStringLiteral("XDG_DATA_DIRS"), Desktop("none"));
    }

    // A lookup still waiting in the script would never end without the release file, and the
    // window's join on its way out would wait forever.
    void TearDown() override
    {
        // The window joins its lookup when it goes.
        Release();
        MainWindowFixture::TearDown();
    }

    // Paths under the test folder's desktop folder.
    QString Desktop(const char* relative) const { return m_Dir.filePath(QStringLiteral("desktop/") + QLatin1String(relative)); }
    void Script(const QString& name, const QByteArray& body)
    {
        const QString path = m_Dir.filePath(QStringLiteral("desktop/bin/") + name);
        // The body is prefixed with a shell line so the file runs as a script.
        WriteTestFile(path, "#!/bin/sh\n" + body + "\n");
        // The owner's execute bit is added so that the lookup can run it.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    // An empty file is enough: the script only tests whether it exists.
    void Release() { WriteTestFile(Desktop("release"), QByteArray()); }
    // The full path the lookup is expected to find for the browser.
    QString FakeFox() const { return Desktop("bin/fakefox"); }

    // A start on that configuration whose lookup runs the desktop's helper programs and counts
    // its ends; the preview records the browser it runs.
    TForm_Main& StartLookingUp(const QByteArray& config, bool fails = false)
    {
        // A null array writes no file, so the start looks the browser up; ReadTestFile's result is
        // not null and is written as the next start's file.
        if (!config.isNull())
            WriteTestFile(ConfigFile(), config);
        // The fail file makes the script exit with 1 once released, so the lookup finds nothing.
        if (fails)
            WriteTestFile(Desktop("fail"), QByteArray());
        TFormMainSetup setup = MainSetup();
        // The environment is copied into the lambda, as it runs on the background pool after this
        // call.
        setup.DefaultBrowserPath = [this, environment = m_Environment] {
            const QString path = CoreBrowsers::GetDefaultBrowserPath(environment);
            // Counted after the lookup returns, so a zero means it is still waiting; atomic
            // because it is bumped off the main thread.
            ++m_LookupsEnded;
            return path;
        };
        TForm_Main& main = Start(std::move(setup));
        // Previews are recorded by name instead of starting a browser.
        main.SetPreviewInBrowser([this](TBrowser& browser) { m_Previewed << browser.Name(); });
        // Serves pending events once before the test goes on.
        QCoreApplication::processEvents();
        return main;
    }

    QProcessEnvironment m_Environment;
    std::atomic<int> m_LookupsEnded = 0;
    QStringList m_Previewed;
};

TEST_F(DefaultBrowserLookup, TheMenuOpensAtOnceWithWhatIsKnownAndGainsTheBrowserWhenTheLookupEnds)
{
    // No configuration file, so the browser must be looked up.
    TForm_Main& main = StartLookingUp(QByteArray());
    QMenu& menu = main.PopupPreview();
    // The menu is opened while the lookup still waits on the release file.
    menu.popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu.isVisible());
    // Only the list command is known before the lookup ends.
    EXPECT_EQ(ItemsOf(menu), QStringList{QStringLiteral("Open Browser List")});
    EXPECT_EQ(m_LookupsEnded.load(), 0) << "the menu waited for the lookup";

    Release();
    const QStringList found{QStringLiteral("Preview in fakefox"), QStringLiteral("-"), QStringLiteral("Open Browser List")};
    // Waits up to thirty seconds for the open menu to gain the found browser; on failure the
    // stream shows its items.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ItemsOf(menu) == found; }, 30000)) << ItemsOf(menu).join(u'|').toStdString();
    EXPECT_TRUE(menu.isVisible()) << "the open menu grew";
    ASSERT_NE(main.F12Action(), nullptr);
    EXPECT_EQ(main.F12Action()->shortcut(), QKeySequence(Qt::Key_F12));
    // The found browser holds F12 and previews under its name.
    main.F12Action()->trigger();
    EXPECT_EQ(m_Previewed, QStringList{QStringLiteral("fakefox")});
    menu.hide();

    // The file keeps the browser found; the next start needs no lookup.
    EXPECT_TRUE(main.close());
    TIniFile written(ConfigFile());
    EXPECT_EQ(written.ReadString(QStringLiteral("BrowserList"), QStringLiteral("BrowserCount"), {}), QStringLiteral("1"));
    // The found browser is stored with the full path of its program.
    EXPECT_EQ(written.ReadString(QStringLiteral("BrowserList"), QStringLiteral("BrowserFileName0"), {}), FakeFox());
    EXPECT_EQ(written.ReadString(QStringLiteral("BrowserList"), QStringLiteral("BrowserShortCut0"), {}), QStringLiteral("F12"));
    // Reset so that the next start's count shows whether it looked up again.
    m_LookupsEnded = 0;
    TForm_Main& next = StartLookingUp(ReadTestFile(ConfigFile()));
    EXPECT_EQ(ItemsOf(next.PopupPreview()), found);
    // A file that lists a browser needs no lookup: the count stays at zero.
    EXPECT_EQ(m_LookupsEnded.load(), 0);
}

// F12, the default preview and the browser list, taken before the lookup ends, wait for it with a
// wait cursor while the window keeps serving events, then act on what it found.
TEST_F(DefaultBrowserLookup, RoadsTakenBeforeTheEndWaitWithAWaitCursorThenUseWhatItFound)
{
    struct TCase
    {
        const char* name;
        bool fails;
        std::function<void(TForm_Main&)> road;
        QStringList previewed;
        QString box;              // the information box the road shows, if any
        bool opensBrowserList;
        QStringList browserList;  // the lines the browser list showed
    };
    // The box the default preview shows when no browser holds F12.
    const QString emptyList =
        QStringLiteral("You browser list is empty. You can add browsers by clicking \"Open Browser List\".");
    // The key goes to the design surface of the active window, so the window's F12 shortcut is
    // what handles it.
    const auto f12 = [](TForm_Main& main) {
        main.activateWindow();
        QTest::keyClick(&main.VisualEditor(), Qt::Key_F12);
    };
    const auto previewDefault = [](TForm_Main& main) { main.Action(QStringLiteral("ActionPreviewDefault"))->trigger(); };
    const auto browserList = [](TForm_Main& main) { main.Action(QStringLiteral("ActionOpenBrowserList"))->trigger(); };
    // Each road with a lookup that succeeds, then fails; e.g. F12 on a failed lookup previews
    // nothing and shows no box, unlike the default preview.
    const std::vector<TCase> cases = {
        {"F12", false, f12, {QStringLiteral("fakefox")}, {}, false, {}},
        {"Preview in browser", false, previewDefault, {QStringLiteral("fakefox")}, {}, false, {}},
        {"the browser list", false, browserList, {}, {}, true, {QStringLiteral("fakefox F12")}},
        {"F12, the lookup fails", true, f12, {}, {}, false, {}},
        {"Preview in browser, the lookup fails", true, previewDefault, {}, emptyList, false, {}},
        {"the browser list, the lookup fails", true, browserList, {}, {}, true, {}},
    };
    // Every case starts a new window on a clean desktop.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without removing them, an earlier case's release or fail file would let this lookup end
        // at once or fail.
        QFile::remove(ConfigFile());
        QFile::remove(Desktop("release"));
        QFile::remove(Desktop("fail"));
        m_LookupsEnded = 0;
        m_Previewed.clear();
        TForm_Main& main = StartLookingUp(QByteArray(), c.fails);
        // The lookup must still be waiting when the road is taken.
        ASSERT_EQ(m_LookupsEnded.load(), 0);

        // While the road waits: the window's events are served, with the wait cursor, and
        // nothing has been previewed; then the lookup may end.
        bool servedWhileWaiting = false;
        // Runs only if the road's wait serves the window's event loop; it is the only release in
        // this loop, so a road that blocked would wait forever.
        QTimer::singleShot(0, &main, [&] {
            servedWhileWaiting = true;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            EXPECT_TRUE(cursor && cursor->shape() == Qt::WaitCursor);
            EXPECT_EQ(m_LookupsEnded.load(), 0);
            EXPECT_TRUE(m_Previewed.isEmpty());
            Release();
        });
        TModalDriver driver;
        TSeenBox seen;
        QStringList lines;
        // The browser list is read and cancelled so nothing is saved; any other modal is taken as
        // the information box and answered OK.
        driver.OnNext([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<TForm_BrowserList*>(modal)) {
                for (int i = 0; i < dialog->lstBxBrowserList()->count(); ++i)
                    lines << dialog->lstBxBrowserList()->item(i)->text();
                dialog->btnCancel()->click();
            } else {
                Answer(seen, QMessageBox::Ok)(modal);
            }
        });
        c.road(main);

        EXPECT_TRUE(servedWhileWaiting) << "the road held up the window";
        // The road waited for exactly one lookup to end.
        EXPECT_EQ(m_LookupsEnded.load(), 1);
        // The wait cursor is taken down once the road goes on.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(m_Previewed, c.previewed);
        EXPECT_EQ(seen.text, c.box);
        EXPECT_EQ(lines, c.browserList);
        // One modal when a box or the browser list appeared, none otherwise.
        EXPECT_EQ(driver.Handled(), c.box.isEmpty() && !c.opensBrowserList ? 0 : 1);
        // The menu holds what the lookup found, and always the browser list.
        EXPECT_EQ(ItemsOf(main.PopupPreview()),
                  c.fails ? QStringList{QStringLiteral("Open Browser List")}
                          : (QStringList{QStringLiteral("Preview in fakefox"), QStringLiteral("-"), QStringLiteral("Open Browser List")}));
        // A second time the road no longer waits.
        if (!c.fails && c.previewed.size() == 1) {
            // Only the cases that previewed once run again; the lookup has ended, so the second
            // run previews at once.
            c.road(main);
            EXPECT_EQ(m_Previewed, c.previewed + c.previewed);
        }
    }
}

// Closing while the lookup waits writes the list as it stood, empty, and the next start looks the
// browser up again.
TEST_F(DefaultBrowserLookup, ACloseBeforeTheEndKeepsTheListAsReadForTheNextStart)
{
    TForm_Main& main = StartLookingUp(QByteArray());
    EXPECT_TRUE(main.close());
    // The close did not wait for the lookup.
    EXPECT_EQ(m_LookupsEnded.load(), 0);
    TIniFile written(ConfigFile());
    // The written list holds no browser.
    EXPECT_EQ(written.ReadString(QStringLiteral("BrowserList"), QStringLiteral("BrowserCount"), {}), QStringLiteral("0"));

    // The next start looks it up again.
    Release();
    // A file with a browser count of zero still leads to a lookup.
    TForm_Main& next = StartLookingUp(ReadTestFile(ConfigFile()));
    // The lookup was released before the start, so the default preview gets the found browser.
    next.Action(QStringLiteral("ActionPreviewDefault"))->trigger();
    EXPECT_EQ(m_Previewed, QStringList{QStringLiteral("fakefox")});
}

// ---------------------------------------------------------------------------------------------
// Tool windows, selection and clipboard

TEST_F(MainWindowFixture, PanelCommandsShowAndHideTheToolWindows)
{
    // The panel commands and each window's own command keep the tool windows and their check marks
    // in step.
    TForm_Main& main = Make();
    QDockWidget* palette = JoinTestWindow(main, ToolWindowNames::ComponentList);
    Show(main);
    ASSERT_FALSE(palette->isHidden());
    QAction* hidePanels = main.Action(QStringLiteral("ActionHidePanels"));
    QAction* componentList = main.Action(QStringLiteral("ActionCL"));
    // A command whose tool window never joined stays hidden.
    EXPECT_FALSE(main.Action(QStringLiteral("ActionPE"))->isVisible()) << "no property editor has joined";

    // Hide Panels hides every tool window and unchecks each window's command.
    hidePanels->trigger();
    EXPECT_TRUE(palette->isHidden());
    EXPECT_FALSE(componentList->isChecked());

    // A second trigger brings back what it hid.
    hidePanels->trigger();
    EXPECT_FALSE(palette->isHidden());
    EXPECT_TRUE(componentList->isChecked());

    componentList->trigger();
    EXPECT_TRUE(palette->isHidden());
    // Hiding the last visible tool window by its own command checks Hide Panels too.
    EXPECT_TRUE(hidePanels->isChecked()) << "no tool window is left";
    componentList->trigger();
    EXPECT_FALSE(palette->isHidden());
    EXPECT_FALSE(hidePanels->isChecked());

    // The window's own close button unchecks its command.
    palette->close();
    // Closing the dock by its own button unchecks the command as well.
    EXPECT_FALSE(componentList->isChecked());
}

// Which edit, arrange and align commands are enabled follows the selection, and Select None can be
// undone.
TEST_F(MainWindowFixture, SelectionEnablesItsCommands)
{
    TForm_Main& main = Start();
    TVisualEditorDev& editor = main.VisualEditor();
    // Two components on the root, whose ID is "0"; each call returns the new component's ID.
    const QString first = editor.AddComponentAt(QStringLiteral("0"), &TVEComponent::StaticClassInfo(), {10, 10}, true);
    const QString second = editor.AddComponentAt(QStringLiteral("0"), &TVEComponent::StaticClassInfo(), {90, 40}, true);
    // Reads whether a named action is enabled.
    const auto enabled = [&main](const char* name) { return main.Action(QString::fromLatin1(name))->isEnabled(); };

    editor.SelectComponent(first, true);
    EXPECT_TRUE(enabled("EditDelete"));
    EXPECT_TRUE(enabled("EditSelectNone"));
    // The editor's popup menu ends with the export view, which a single selection enables.
    EXPECT_TRUE(main.PopupMenuEditor().actions().last()->isEnabled()) << "View exported content ...";
    EXPECT_TRUE(enabled("ArrangeBringToFront"));
    // Aligning needs two selected components; one is not enough.
    EXPECT_FALSE(enabled("AlignLeft")) << "aligning needs two components";
    editor.SelectComponent(second, true);
    EXPECT_TRUE(enabled("AlignLeft"));
    main.Action(QStringLiteral("AlignTop"))->trigger();
    // After aligning both components share the same Top.
    EXPECT_EQ(editor.GetComponentByID(second).Top(), editor.GetComponentByID(first).Top());
    // Only the second stays selected, so sending to back moves it to index 0.
    editor.UnselectComponent(first, true);
    main.Action(QStringLiteral("ArrangeSendToBack"))->trigger();
    EXPECT_EQ(editor.Container()->Children()[0]->ID(), second);
    main.Action(QStringLiteral("EditSelectNone"))->trigger();
    EXPECT_FALSE(enabled("EditDelete"));

    // The undo command's state is refreshed by the idle update, which the test calls itself.
    main.UpdateIdleActions();
    EXPECT_TRUE(enabled("EditUndo"));
    main.Action(QStringLiteral("EditUndo"))->trigger();
    // Undoing Select None brings back the one component selected before it.
    EXPECT_EQ(editor.Selection().GetCount(), 1) << "the selection before Select None";
}

// Paste is enabled only while the clipboard holds data in the window's own format.
TEST_F(MainWindowFixture, PasteFollowsTheClipboard)
{
    TForm_Main& main = Start();
    QAction* paste = main.Action(QStringLiteral("EditPaste"));
    // A bound handler makes Paste a live command whose state can follow the clipboard.
    main.SetCommandHandler(paste, [] {});
    // The clipboard takes ownership of the data given to setMimeData, so it is not deleted here.
    auto* ours = new QMimeData;
    ours->setData(main.ClipboardFormat(), "<components/>");
    QGuiApplication::clipboard()->setMimeData(ours);
    EXPECT_TRUE(paste->isEnabled());
    // Plain text replaces the window's data, which disables Paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    EXPECT_FALSE(paste->isEnabled());
}
