// Tests of the main window's command table, row by row: actions, menus, tool bars, the pop-up menu.

#include "TestFiles.h"
#include "VelmoraApp.h"
#include "f_Main.h"

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// One expected row per named action of the main window, as it stands right after the program
// starts with no project open.
struct TCommandRow
{
    const char* Name;
    const char* Caption;
    // Portable key text read through QKeySequence, so "" expects an action with no shortcut at
    // all.
    const char* Shortcut;
    const char* Hint; // nullptr: none (the tool tip is the caption)
    // Expected isEnabled() at start; the file and edit commands that need an open page are false.
    bool Enabled;
    bool Checkable;
    // Only meaningful when Checkable is true; the grid and tool-window toggles start checked, Hide
    // Panels does not.
    bool Checked;
};

// clang-format off
const TCommandRow CommandRows[] = {
    {"VelmoraHelp", "Velmora Help", "", nullptr, true, false, false},
    {"FileNew", "&New web-page", "Ctrl+N", "New web-page", true, false, false},
    {"FileOpen", "&Open project ...", "Ctrl+O", "Open project", true, false, false},
    {"FileSave", "&Save project", "Ctrl+S", "Save project", false, false, false},
    {"FileSaveAs", "Save &as ...", "", "Save as", false, false, false},
    {"FileExportHTML", "E&xport HTML ...", "Ctrl+E", "Export HTML", false, false, false},
    {"FileClose", "&Close project", "", "Close project", false, false, false},
    {"FileExit", "&Exit", "", "Exit environment", true, false, false},
    {"EditCut", "Cu&t", "", "Cut", false, false, false},
    {"EditCopy", "&Copy", "", "Copy", false, false, false},
    {"EditPaste", "&Paste", "", "Paste", false, false, false},
    {"EditDelete", "&Delete", "", "Delete", false, false, false},
    {"ArrangeSendToBack", "Send to back", "", "Send to back", false, false, false},
    {"ArrangeBringForward", "Bring Forward", "", "Bring forward", false, false, false},
    {"ArrangeBringToFront", "Bring to Front", "", "Bring to front", false, false, false},
    {"ArrangeSendBackward", "Send backward", "", "Send backward", false, false, false},
    {"HelpAbout", "About ...", "", nullptr, true, false, false},
    {"ActionOpenBrowserList", "Open Browser List", "", nullptr, true, false, false},
    {"ActionKorvaneVelmora", "Velmora Home Page", "", nullptr, true, false, false},
    {"ActionTutorial1", "Tutorial 1 - First Steps", "", nullptr, true, false, false},
    {"ActionTutorial2", "Tutorial 2 - Buiding a dynamic web page", "", nullptr, true, false, false},
    {"EditSelectAll", "Se&lect All", "Ctrl+A", "Select all", false, false, false},
    {"EditSelectNone", "Select &None", "Ctrl+D", "Select None", false, false, false},
    {"EditUndo", "Undo", "Ctrl+Z", "Undo", false, false, false},
    {"EditRedo", "Redo", "Ctrl+Y", "Redo", false, false, false},
    {"GridView", "View Grid", "Ctrl+Alt+G", nullptr, true, true, true},
    {"GridSnap", "Snap to Grid", "Ctrl+Alt+Shift+G", nullptr, true, true, true},
    {"ScreenShotSize", "ScreenShotSize", "Ctrl+Alt+Shift+F10", nullptr, true, false, false},
    {"ActionHidePanels", "Hide Panels", "F4", nullptr, true, true, false},
    {"ActionCL", "Component List", "F5", nullptr, true, true, true},
    {"ActionPE", "Property Editor", "F6", nullptr, true, true, true},
    {"ActionLib", "Library", "F7", nullptr, true, true, true},
    {"AlignLeft", "Align Lefts", "", "Align Lefts", false, false, false},
    {"AlignVertCenter", "Align Centers", "", "Align Centers", false, false, false},
    {"AlignRight", "Align Rights", "", "Align Rights", false, false, false},
    {"AlignGravityLeft", "Gravity Left", "", "Gravity Left", false, false, false},
    {"AlignTop", "Align Tops", "", "Align Tops", false, false, false},
    {"AlignHorizCenter", "Align Middles", "", "Align Centers", false, false, false},
    {"AlignBottom", "Align Bottoms", "", "Align Bottoms", false, false, false},
    {"AlignGravityTop", "Gravity Top", "", "Gravity Top", false, false, false},
    {"ActionPreviewDefault", "Preview in browser", "", "Preview in browser", true, false, false},
    // F12 while the default browser waits to be looked up; enabled only then, in no menu.
    {"DefaultBrowserKey", "Preview in browser", "F12", nullptr, false, false, false},
};
// clang-format on

// The items of a menu or tool bar: action object names, "-" for a separator, ">Title" for a
// sub-menu, "#name" for a widget's default action.
QStringList Items(const QList<QAction*>& actions)
{
    // The entries are built in the order of the given actions, so the result can be compared with
    // an expected list in order.
    QStringList items;
    for (QAction* action : actions) {
        // Separators come first because a separator action has no name to list; a sub-menu's title
        // has its spaces turned into underscores so it survives Split, e.g. "Browser List" becomes
        // ">Browser_List".
        if (action->isSeparator())
            items << QStringLiteral("-");
        else if (action->menu())
            items << QLatin1Char('>') + action->menu()->title().replace(QLatin1Char(' '), QLatin1Char('_'));
        else
            items << (action->objectName().isEmpty() ? action->text() : action->objectName());
    }
    // An action without an object name falls back to its text, so an unnamed entry can still be
    // matched.
    return items;
}

// Splits an expected list on spaces, dropping empty parts, e.g. "File  Edit" gives {"File",
// "Edit"}.
QStringList Split(const char* items)
{
    // Latin-1 is enough because every expected name and title in this file is plain ASCII.
    return QString::fromLatin1(items).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Gives each test a freshly started program whose settings, cache and executable folder all lie
// inside one temporary folder.
class CommandTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // half-made program.
        ASSERT_TRUE(m_Dir.isValid());
        // With the help's contents present the help commands are available.
        WriteTestFile(m_Dir.filePath(QStringLiteral("bin/help/contents.xml")),
                      QByteArray(R"(<contents title="Velmora Help" file="index.html"/>)"));
        // Only these fields are filled in; the rest keep whatever TVelmoraStartup gives them by
        // default.
        TVelmoraStartup startup;
        // The desktop is not asked for its browser: the test runs no helper programs.
        startup.DefaultBrowserPath = [] { return QString(); };
        // Root, binary and cache places all point into the temporary folder.
        startup.Places = {m_Dir.path(), m_Dir.filePath(QStringLiteral("bin")), m_Dir.filePath(QStringLiteral("cache"))};
        // The settings file does not exist yet, so the program starts from its defaults.
        startup.ConfigFileName = m_Dir.filePath(QStringLiteral("config.ini"));
        // The same bin folder that holds help/contents.xml, so the help commands find their
        // contents there.
        startup.ExecutableFolder = m_Dir.filePath(QStringLiteral("bin"));
        // An empty handler: a call to it has no effect on the test process.
        startup.Terminate = [] {};
        // Built only after every startup field is set; the unique_ptr lets TearDown destroy it at
        // a known point.
        m_Program = std::make_unique<TVelmoraProgram>(startup);
    }
    // Destroys the program while m_Dir still exists; m_Dir itself is removed afterwards with the
    // fixture.
    void TearDown() override { m_Program.reset(); }

    // Valid only between SetUp and TearDown, while m_Program is set.
    TForm_Main& Main() { return m_Program->Form_Main(); }

    // Removed with all its contents when the fixture is destroyed.
    QTemporaryDir m_Dir;
    // Declared after m_Dir, so it would also be destroyed before the folder.
    std::unique_ptr<TVelmoraProgram> m_Program;
};

} // namespace

// Checks the table against the live window in both directions: the counts must match, and every
// row must find its action.
TEST_F(CommandTable, EveryRowHasItsCaptionShortcutHintAndInitialState)
{
    // Counts the window's named actions, leaving out the ones whose names start with
    // "PreviewBrowser": there is one of those per configured browser, so their number depends on
    // the settings.
    int actionsWithNames = 0;
    for (QAction* action : Main().actions())
        if (!action->objectName().isEmpty() && !action->objectName().startsWith(QLatin1String("PreviewBrowser")))
            ++actionsWithNames;
    // Together with the lookup below, this makes an extra named action without a row fail, as well
    // as a row without an action.
    EXPECT_EQ(actionsWithNames, int(std::size(CommandRows)));
    for (const TCommandRow& row : CommandRows) {
        // Failures inside the loop are labelled with the row's name.
        SCOPED_TRACE(row.Name);
        // Looked up by object name; a missing one fails the assertion, which ends the whole test.
        QAction* action = Main().Action(QString::fromLatin1(row.Name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromLatin1(row.Caption));
        // Both sides go through QKeySequence, so the comparison does not depend on how the action
        // stores its shortcut.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(row.Shortcut)));
        // Without a hint the tool tip is the one Qt derives from the caption.
        const QAction plain(QString::fromLatin1(row.Caption));
        // For rows with no hint, a fresh QAction built from the same caption gives the tool tip Qt
        // makes by itself.
        EXPECT_EQ(action->toolTip(), row.Hint ? QString::fromLatin1(row.Hint) : plain.toolTip());
        // Every command is shown, the tool windows' ones too: their windows have joined.
        EXPECT_TRUE(action->isVisible());
        EXPECT_EQ(action->isEnabled(), row.Enabled);
        EXPECT_EQ(action->isCheckable(), row.Checkable);
        // isChecked is compared even for non-checkable actions, where it must be false.
        EXPECT_EQ(action->isChecked(), row.Checked);
    }
}

// Compares each menu, each tool bar and the editor's pop-up menu with an expected list written in
// the notation Items uses.
TEST_F(CommandTable, MenusToolBarsAndThePopUpMenuListTheirCommandsInOrder)
{
    // A title or object name, and the space-separated items expected under it.
    struct TList
    {
        const char* Title;
        const char* Items;
    };
    // Sub-menus such as Grid and Tutorials are checked as menus in their own right, found by title
    // like the rest.
    const TList menus[] = {
        {"File", "FileNew FileOpen FileClose - FileSave FileSaveAs FileExportHTML - >Browser_List - FileExit"},
        {"Edit", "EditUndo EditRedo - EditCut EditCopy EditPaste - EditDelete - EditSelectAll EditSelectNone"},
        {"View", ">Grid"},
        {"Arrange", "ArrangeSendToBack ArrangeBringForward ArrangeBringToFront ArrangeSendBackward"},
        {"Window", ">ToolBars - ActionHidePanels - ActionCL ActionPE ActionLib"},
        {"Help", "VelmoraHelp >Tutorials - ActionKorvaneVelmora - HelpAbout"},
        {"Grid", "GridView GridSnap"},
        {"Tutorials", "ActionTutorial1 ActionTutorial2"},
    };
    // Titles come from the menu bar's actions' texts, which keep their spaces.
    QStringList titles;
    for (QAction* item : Main().menuBar()->actions())
        titles << item->text();
    EXPECT_EQ(titles, Split("File Edit View Arrange Window Help"));
    for (const TList& menu : menus) {
        SCOPED_TRACE(menu.Title);
        // If several menus share a title, the last one findChildren returns is kept.
        QMenu* found = nullptr;
        for (QMenu* candidate : Main().findChildren<QMenu*>())
            if (candidate->title() == QLatin1String(menu.Title))
                found = candidate;
        ASSERT_NE(found, nullptr);
        // Order matters: QStringList equality compares position by position.
        EXPECT_EQ(Items(found->actions()), Split(menu.Items));
    }
    // The ToolBars sub-menu holds one toggle per tool bar; the toggles are compared by text.
    QMenu* toolBarsMenu = nullptr;
    for (QMenu* candidate : Main().findChildren<QMenu*>())
        if (candidate->title() == QLatin1String("ToolBars"))
            toolBarsMenu = candidate;
    ASSERT_NE(toolBarsMenu, nullptr);
    QStringList toggles;
    for (QAction* toggle : toolBarsMenu->actions())
        toggles << toggle->text();
    // Expects one toggle per tool bar, in the same order as the bars list below.
    EXPECT_EQ(toggles, Split("File Preview Edit Selection Arrange Align"));

    // No menu lists the screenshot command.
    for (QMenu* menu : Main().findChildren<QMenu*>())
        EXPECT_FALSE(menu->actions().contains(Main().Action(QStringLiteral("ScreenShotSize"))));

    // Tool bars are found by object name, not by title.
    const TList bars[] = {
        {"TBFile", "FileNew FileOpen FileClose - FileSave FileSaveAs FileExportHTML"},
        {"TBPreview", "ActionPreviewDefault"},
        {"TBEdit", "EditCut EditCopy EditPaste EditDelete - EditUndo EditRedo"},
        {"TBSelection", "EditSelectAll EditSelectNone"},
        {"TBArrange", "ArrangeBringToFront ArrangeSendToBack ArrangeBringForward ArrangeSendBackward"},
        {"TBAlign", "AlignLeft AlignVertCenter AlignRight AlignGravityLeft - AlignTop AlignHorizCenter AlignBottom "
                    "AlignGravityTop"},
    };
    // Each bar is also checked for the widget it hangs from.
    for (const TList& bar : bars) {
        SCOPED_TRACE(bar.Title);
        auto* toolBar = Main().findChild<QToolBar*>(QString::fromLatin1(bar.Title));
        ASSERT_NE(toolBar, nullptr);
        QStringList items;
        // Normally the widget for an action is a QToolButton whose default action is that same
        // action, so Items is used; only a button holding some other action, such as one inside a
        // widget action, lists that action's name instead.
        for (QAction* action : toolBar->actions()) {
            if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
                button && button->defaultAction() && button->defaultAction() != action)
                items << button->defaultAction()->objectName();
            else
                items << Items({action});
        }
        // Separators count as items here too, so they must sit at the expected places.
        EXPECT_EQ(items, Split(bar.Items));
        // The design surface's bars dock around it, the others around the window.
        const bool surface = QByteArray(bar.Title) == "TBSelection" || QByteArray(bar.Title) == "TBArrange"
            || QByteArray(bar.Title) == "TBAlign";
        // The cast gives both branches the common type QWidget*, so the conditional compiles.
        EXPECT_EQ(toolBar->parentWidget(), surface ? static_cast<QWidget*>(&Main().DockVE()) : &Main());
    }

    // The last entry is listed by its object name, "Viewexportedcontent1".
    EXPECT_EQ(Items(Main().PopupMenuEditor().actions()),
              QStringList({"ArrangeBringToFront", "ArrangeSendToBack", "ArrangeBringForward", "ArrangeSendBackward",
                           "-", "EditDelete", "-", "Viewexportedcontent1"}));
    // Same action as the last entry checked above, so its text and state can be tested too.
    QAction* viewExported = Main().PopupMenuEditor().actions().constLast();
    EXPECT_EQ(viewExported->text(), QStringLiteral("View exported content ..."));
    // Starts disabled, like the other commands that need a page.
    EXPECT_FALSE(viewExported->isEnabled());
}
