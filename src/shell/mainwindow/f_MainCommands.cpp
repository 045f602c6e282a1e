// The main window's commands: actions, menus, tool bars, tool windows, preview menu, design-surface events.

#include "f_Main.h"

#include "CoreComponentLoad.h"
#include "CoreComponentsForm.h"
#include "CoreActionLibrary.h"
#include "CoreComponentsText.h"
#include "CoreDispatcher.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "VEScopeGuard.h"
#include "VelmoraSettings.h"
#include "VisualEditor.h"
#include "c_ObjectAction.h"
#include "f_About.h"
#include "f_BrowserList.h"
#include "f_PropertyEditor.h"
#include "f_ViewExported.h"
#include "u_CommandPictures.h"
#include "u_Configuration.h"
#include "u_ToolBarWrap.h"

#include <QDockWidget>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// Commands whose road is built elsewhere: hidden until their handler is bound.
constexpr const char* RoadCommands[] = {
    "FileOpen", "FileSave", "FileSaveAs", "FileExportHTML", "FileClose", "EditCut", "EditCopy", "EditPaste"};

// The four arrangement commands start disabled and are enabled or disabled together with the
// selection by EnableSelectionActions.
constexpr const char* ArrangeCommands[] = {"ArrangeSendToBack", "ArrangeBringForward", "ArrangeBringToFront",
                                           "ArrangeSendBackward"};
// The alignment commands start disabled; VisualEditorSelectionChanged enables them only while two
// or more components are selected, since aligning needs one component to align the others to.
constexpr const char* AlignCommands[] = {"AlignLeft", "AlignVertCenter", "AlignRight", "AlignGravityLeft",
                                         "AlignTop", "AlignHorizCenter", "AlignBottom", "AlignGravityTop"};

// The Window-menu command of each tool window.
struct TToolWindowCommand
{
    // The dock widget's object name; CommandOfWindow and ToolWindow match windows against it.
    const char* Window;
    // The object name of the checkable command created in CreateActions; Action() looks it up by
    // this name.
    const char* Action;
    // Where JoinToolWindow docks the window when it joins.
    Qt::DockWidgetArea DefaultArea;
};
// Every Action named here is created in CreateActions, and CreateActions, JoinToolWindow,
// ToolWindowActionExecute and ActionHidePanelsExecute use Action()'s result without a null check.
constexpr TToolWindowCommand ToolWindowCommands[] = {
    {ToolWindowNames::PropertyEditor, "ActionPE", Qt::LeftDockWidgetArea},
    {ToolWindowNames::ComponentList, "ActionCL", Qt::LeftDockWidgetArea},
    {ToolWindowNames::Library, "ActionLib", Qt::RightDockWidgetArea},
};

// A linear search over the table; an unknown name yields nullptr, which JoinToolWindow asserts
// against.
const TToolWindowCommand* CommandOfWindow(const QString& windowName)
{
    for (const TToolWindowCommand& command : ToolWindowCommands)
        if (windowName == QLatin1String(command.Window))
            return &command;
    return nullptr;
}

// Decides whether a menu would show anything: separators and hidden actions never count, and a
// submenu counts only when it holds a visible action itself, checked recursively.
bool HasVisibleAction(const QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        // A separator between hidden commands would otherwise keep an empty menu on the bar.
        if (action->isSeparator() || !action->isVisible())
            continue;
        // A plain visible command is enough; a visible submenu entry is enough only if its own
        // menu passes the same test, so a submenu holding only hidden commands counts as empty.
        if (!action->menu() || HasVisibleAction(*action->menu()))
            return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Actions

QAction* TForm_Main::NewAction(const char* name, const QString& caption, const QString& shortcut,
                               const QString& hint)
{
    // The window owns the action, so it is deleted with the window.
    auto* action = new QAction(caption, this);
    // The object name is the key for Action() and for Bind's special cases, so it must be unique
    // among the window's actions.
    action->setObjectName(QString::fromLatin1(name));
    // An empty shortcut or hint string leaves the action without one.
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    if (!hint.isEmpty())
        action->setToolTip(hint);
    // Adding the action to the window puts it in actions(), where Action() finds it, and lets its
    // shortcut work while the window has focus.
    addAction(action);
    return action;
}

// Connects the action's triggered signal to the handler, run through RunCommand; Undo and Redo get
// a deferred property refresh, and the page-replacing commands get a second connection that
// refreshes the property editor.
void TForm_Main::Bind(QAction* action, std::function<void()> handler)
{
    const QString name = action->objectName();
    // Undo and Redo are recognised by object name, so the special handling follows the action
    // whatever handler is bound.
    if (name == QLatin1String("EditUndo") || name == QLatin1String("EditRedo")) {
        // A step through the history: the editor's events keep the chooser's entries and names
        // through it, and the property grid is built once, after it, whether or not the step
        // changed the selection (a value put back leaves the selection as it was).
        connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
            {
                // Sets m_PropertyRefreshDeferred for the inner block only; the rollback restores
                // the previous value when the block ends, even if RunCommand throws, and
                // VisualEditorSelectionChanged skips its own refresh while the flag is set.
                const QScopedValueRollback<bool> later(m_PropertyRefreshDeferred, true);
                RunCommand(handler);
            }
            // Runs after the rollback, so the grid is rebuilt exactly once per undo or redo step,
            // however many selection events the step raised.
            if (m_PropertyEditor)
                RunCommand([this] { m_PropertyEditor->Refresh(); });
        });
        // Undo and Redo take only the connection above, not the plain one below.
        return;
    }
    // Qt calls a signal's slots in the order they were connected, so this handler runs before the
    // refresh connected next and the refresh sees the new page.
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { RunCommand(handler); });
    // The commands that replace the page then refresh the property editor, whatever handler is
    // bound (the first show runs New).
    static const QStringList refreshing{QStringLiteral("FileNew"), QStringLiteral("FileOpen"),
                                        QStringLiteral("FileClose")};
    // SetCommandHandler disconnects every triggered connection to this window and calls Bind
    // again, so the refresh is re-added rather than duplicated when FileOpen or FileClose gets a
    // new handler.
    if (refreshing.contains(name))
        connect(action, &QAction::triggered, this, [this] {
            if (m_PropertyEditor)
                RunCommand([this] {
                    // The chooser's entries in one pass: a load may have changed any name.
                    m_PropertyEditor->RefreshComponentNames();
                    // Names are refreshed before the grid, so the grid is built with the new
                    // names.
                    m_PropertyEditor->Refresh();
                });
        });
}

// A linear search of the window's actions by object name; nullptr when none matches. The callers
// in this file use the result directly, so each name they pass must have been created by
// NewAction.
QAction* TForm_Main::Action(const QString& name) const
{
    for (QAction* action : actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// Replaces the handler of an action, shows it and updates the menu bar. For example, FileOpen
// starts hidden as a road command, so the File menu lists it only after this call.
void TForm_Main::SetCommandHandler(QAction* action, std::function<void()> handler)
{
    // Asserted because the action is dereferenced below.
    VE_ASSERT(action != nullptr, "A command handler needs its action");
    // A new handler replaces the stand-in or the former one.
    disconnect(action, &QAction::triggered, this, nullptr);
    Bind(action, std::move(handler));
    // Road commands are hidden in CreateActions until a handler arrives; this makes them visible.
    action->setVisible(true);
    // A menu hidden because all its commands were hidden may now have a visible one.
    UpdateMenus();
}

// Creates every command of the window by object name, gives each its picture, sets its starting
// enabled, visible and checked state, and binds the handlers. CreateMenus and CreateToolBars look
// the actions up by name, so they rely on this having run first.
void TForm_Main::CreateActions()
{
    QStyle* s = style();
    // Created without a binding here; it is bound further down through Action("VelmoraHelp").
    NewAction("VelmoraHelp", tr("Velmora Help"));
    QAction* fileNew = NewAction("FileNew", tr("&New web-page"), QStringLiteral("Ctrl+N"), tr("New web-page"));
    QAction* fileOpen = NewAction("FileOpen", tr("&Open project ..."), QStringLiteral("Ctrl+O"), tr("Open project"));
    QAction* fileSave = NewAction("FileSave", tr("&Save project"), QStringLiteral("Ctrl+S"), tr("Save project"));
    NewAction("FileSaveAs", tr("Save &as ..."), {}, tr("Save as"));
    NewAction("FileExportHTML", tr("E&xport HTML ..."), QStringLiteral("Ctrl+E"), tr("Export HTML"));
    QAction* fileClose = NewAction("FileClose", tr("&Close project"), {}, tr("Close project"));
    QAction* fileExit = NewAction("FileExit", tr("&Exit"), {}, tr("Exit environment"));
    NewAction("EditCut", tr("Cu&t"), {}, tr("Cut"));
    NewAction("EditCopy", tr("&Copy"), {}, tr("Copy"));
    NewAction("EditPaste", tr("&Paste"), {}, tr("Paste"));
    QAction* editDelete = NewAction("EditDelete", tr("&Delete"), {}, tr("Delete"));
    NewAction("ArrangeSendToBack", tr("Send to back"), {}, tr("Send to back"));
    NewAction("ArrangeBringForward", tr("Bring Forward"), {}, tr("Bring forward"));
    NewAction("ArrangeBringToFront", tr("Bring to Front"), {}, tr("Bring to front"));
    NewAction("ArrangeSendBackward", tr("Send backward"), {}, tr("Send backward"));
    QAction* about = NewAction("HelpAbout", tr("About ..."));
    QAction* browserList = NewAction("ActionOpenBrowserList", tr("Open Browser List"));
    QAction* homePage = NewAction("ActionKorvaneVelmora", tr("Velmora Home Page"));
    QAction* tutorial1 = NewAction("ActionTutorial1", tr("Tutorial 1 - First Steps"));
    QAction* tutorial2 = NewAction("ActionTutorial2", tr("Tutorial 2 - Buiding a dynamic web page"));
    QAction* selectAll = NewAction("EditSelectAll", tr("Se&lect All"), QStringLiteral("Ctrl+A"), tr("Select all"));
    QAction* selectNone = NewAction("EditSelectNone", tr("Select &None"), QStringLiteral("Ctrl+D"), tr("Select None"));
    QAction* undo = NewAction("EditUndo", tr("Undo"), QStringLiteral("Ctrl+Z"), tr("Undo"));
    QAction* redo = NewAction("EditRedo", tr("Redo"), QStringLiteral("Ctrl+Y"), tr("Redo"));
    QAction* gridView = NewAction("GridView", tr("View Grid"), QStringLiteral("Ctrl+Alt+G"));
    QAction* gridSnap = NewAction("GridSnap", tr("Snap to Grid"), QStringLiteral("Ctrl+Alt+Shift+G"));
    QAction* screenShot = NewAction("ScreenShotSize", tr("ScreenShotSize"), QStringLiteral("Ctrl+Alt+Shift+F10"));
    QAction* hidePanels = NewAction("ActionHidePanels", tr("Hide Panels"), QStringLiteral("F4"));
    NewAction("ActionCL", tr("Component List"), QStringLiteral("F5"));
    NewAction("ActionPE", tr("Property Editor"), QStringLiteral("F6"));
    NewAction("ActionLib", tr("Library"), QStringLiteral("F7"));
    NewAction("AlignLeft", tr("Align Lefts"), {}, tr("Align Lefts"));
    NewAction("AlignVertCenter", tr("Align Centers"), {}, tr("Align Centers"));
    NewAction("AlignRight", tr("Align Rights"), {}, tr("Align Rights"));
    NewAction("AlignGravityLeft", tr("Gravity Left"), {}, tr("Gravity Left"));
    NewAction("AlignTop", tr("Align Tops"), {}, tr("Align Tops"));
    NewAction("AlignHorizCenter", tr("Align Middles"), {}, tr("Align Centers"));
    NewAction("AlignBottom", tr("Align Bottoms"), {}, tr("Align Bottoms"));
    NewAction("AlignGravityTop", tr("Gravity Top"), {}, tr("Gravity Top"));
    QAction* previewDefault =
        NewAction("ActionPreviewDefault", tr("Preview in browser"), {}, tr("Preview in browser"));
    // A separate F12 action that waits for the default-browser lookup before running the F12
    // browser's preview.
    m_DefaultBrowserKey = NewAction("DefaultBrowserKey", tr("Preview in browser"), QStringLiteral("F12"));
    // It stays disabled outside a running lookup, so it does not share F12 with the browser action
    // that holds the key; a shared shortcut would leave both silent.
    m_DefaultBrowserKey->setEnabled(false);

    fileNew->setIcon(CommandPicture("FILENEW"));
    fileOpen->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    fileSave->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    fileClose->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    editDelete->setIcon(s->standardIcon(QStyle::SP_TrashIcon));
    undo->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    redo->setIcon(s->standardIcon(QStyle::SP_ArrowForward));
    previewDefault->setIcon(s->standardIcon(QStyle::SP_ComputerIcon));
    // Every tool-bar command shows a picture, so that the bars fit beside each other.
    const std::pair<const char*, const char*> pictures[] = {
        {"FileSaveAs", "FILESAVEAS"}, {"FileExportHTML", "FILEEXPORTHTML"},
        {"EditSelectAll", "SELECTALL"}, {"EditSelectNone", "SELECTNONE"},
        {"ArrangeBringToFront", "BRINGTOFRONT"}, {"ArrangeSendToBack", "SENDTOBACK"},
        {"ArrangeBringForward", "BRINGFORWARD"}, {"ArrangeSendBackward", "SENDBACKWARD"},
        {"AlignLeft", "ALIGNLEFTS"}, {"AlignVertCenter", "ALIGNCENTERS"}, {"AlignRight", "ALIGNRIGHTS"},
        {"AlignGravityLeft", "GRAVITYLEFT"}, {"AlignTop", "ALIGNTOPS"}, {"AlignHorizCenter", "ALIGNMIDDLES"},
        {"AlignBottom", "ALIGNBOTTOMS"}, {"AlignGravityTop", "GRAVITYTOP"}};
    // Each name in the table is created above; Action() would otherwise return nullptr here.
    for (const auto& [action, picture] : pictures)
        Action(QString::fromLatin1(action))->setIcon(CommandPicture(picture));
    Action(QStringLiteral("EditCut"))->setIcon(ThemedCommandPicture("edit-cut", "EDITCUT"));
    Action(QStringLiteral("EditCopy"))->setIcon(ThemedCommandPicture("edit-copy", "EDITCOPY"));
    Action(QStringLiteral("EditPaste"))->setIcon(ThemedCommandPicture("edit-paste", "EDITPASTE"));

    // These start disabled; EnableProjectActions, EnableSelectionActions and UpdateIdleActions
    // turn most of them back on once a project and a selection exist.
    for (const char* name : {"FileSave", "FileSaveAs", "FileExportHTML", "FileClose", "EditCut", "EditCopy",
                             "EditPaste", "EditDelete", "EditSelectAll", "EditSelectNone", "EditUndo", "EditRedo"})
        Action(QString::fromLatin1(name))->setEnabled(false);
    for (const char* name : ArrangeCommands)
        Action(QString::fromLatin1(name))->setEnabled(false);
    for (const char* name : AlignCommands)
        Action(QString::fromLatin1(name))->setEnabled(false);
    // Hidden until SetCommandHandler binds them; UpdateMenus then hides any menu left without
    // visible commands.
    for (const char* name : RoadCommands)
        Action(QString::fromLatin1(name))->setVisible(false);
    // A tool window's command appears when the window joins.
    for (const TToolWindowCommand& command : ToolWindowCommands) {
        // Each tool-window command starts checked but hidden, and JoinToolWindow shows it and sets
        // its check from the window's state when the window joins.
        QAction* action = Action(QString::fromLatin1(command.Action));
        action->setCheckable(true);
        action->setChecked(true);
        action->setVisible(false);
        // Qt toggles a checkable action's state before emitting triggered, so
        // ToolWindowActionExecute reads the new state; the window name is a pointer into the
        // static table, which outlives the connection.
        connect(action, &QAction::triggered, this, [this, action, window = command.Window] {
            RunCommand([this, action, window] { ToolWindowActionExecute(action, window); });
        });
    }
    // Both grid commands start checked; GridViewExecute and GridSnapExecute read the check state
    // to set the editor and the configuration.
    for (QAction* action : {gridView, gridSnap}) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    hidePanels->setCheckable(true);
    // Disabled until SetPreviewInBrowser supplies a preview handler.
    previewDefault->setEnabled(false);

    Bind(fileExit, [this] { FileExitExecute(); });
    Bind(editDelete, [this] { m_VisualEditor->DeleteSelection(true); });
    Bind(selectAll, [this] { m_VisualEditor->SelectAll(true); });
    Bind(selectNone, [this] { m_VisualEditor->SelectNone(true); });
    Bind(undo, [this] { m_VisualEditor->Undo(); });
    // Arrangement and alignment act on the selection, each as one undo step.
    using TEditorCommand = void (TVisualEditorDev::*)(bool);
    const std::pair<const char*, TEditorCommand> editorCommands[] = {
        {"ArrangeSendToBack", &TVisualEditorDev::SendToBack},
        {"ArrangeBringForward", &TVisualEditorDev::BringForward},
        {"ArrangeBringToFront", &TVisualEditorDev::BringToFront},
        {"ArrangeSendBackward", &TVisualEditorDev::SendBackward},
        {"AlignLeft", &TVisualEditorDev::AlignLefts},
        {"AlignVertCenter", &TVisualEditorDev::AlignCenters},
        {"AlignRight", &TVisualEditorDev::AlignRights},
        {"AlignGravityLeft", &TVisualEditorDev::GravityLeft},
        {"AlignTop", &TVisualEditorDev::AlignTops},
        {"AlignHorizCenter", &TVisualEditorDev::AlignMiddles},
        {"AlignBottom", &TVisualEditorDev::AlignBottoms},
        {"AlignGravityTop", &TVisualEditorDev::GravityTop}};
    for (const auto& [name, command] : editorCommands)
        Bind(Action(QString::fromLatin1(name)), [this, command = command] { (m_VisualEditor->*command)(true); });
    Bind(redo, [this] { m_VisualEditor->Redo(); });
    Bind(gridView, [this] { GridViewExecute(); });
    Bind(gridSnap, [this] { GridSnapExecute(); });
    Bind(screenShot, [this] { ScreenShotSizeExecute(); });
    Bind(hidePanels, [this] { ActionHidePanelsExecute(); });
    Bind(about, [this] { HelpAboutExecute(); });
    Bind(homePage, [this] { OpenUrl(QUrl(QString::fromLatin1(VelmoraSettings::WebSiteUrl))); });
    Bind(Action(QStringLiteral("VelmoraHelp")), [this] { OpenHelp(0); });
    Bind(tutorial1, [this] { OpenHelp(3000); });
    Bind(tutorial2, [this] { OpenHelp(3001); });
    Bind(browserList, [this] { ActionOpenBrowserListExecute(); });
    Bind(previewDefault, [this] { ActionPreviewDefaultExecute(); });
    // WaitForDefaultBrowser returns false when a wait is already running, so a second F12 pressed
    // during the wait does nothing; otherwise the F12 browser's action runs if one holds the key.
    Bind(m_DefaultBrowserKey, [this] {
        if (WaitForDefaultBrowser() && m_F12Action)
            m_F12Action->trigger();
    });
}

void TForm_Main::CreateMenus()
{
    // Adds the named actions to a menu in order; an empty name stands for a separator.
    auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // The first character is NUL only for the empty string, which marks a separator.
            if (!*name)
                menu->addSeparator();
            else
                menu->addAction(Action(QString::fromLatin1(name)));
        }
    };
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu* file = bar->addMenu(tr("File"));
    file->setObjectName(QStringLiteral("MenuFile"));
    add(file, {"FileNew", "FileOpen", "FileClose", "", "FileSave", "FileSaveAs", "FileExportHTML", ""});
    // The window owns the browser menu; RebuildPreviewMenu fills it, and the preview tool button
    // uses it as its drop-down.
    m_PopupPreview = new QMenu(tr("Browser List"), this);
    m_PopupPreview->setObjectName(QStringLiteral("PopupPreview"));
    // addMenu returns the action that stands for the submenu; the name is set on that action.
    file->addMenu(m_PopupPreview)->setObjectName(QStringLiteral("mPreview"));
    add(file, {"", "FileExit"});

    QMenu* edit = bar->addMenu(tr("Edit"));
    edit->setObjectName(QStringLiteral("MenuEdit"));
    add(edit, {"EditUndo", "EditRedo", "", "EditCut", "EditCopy", "EditPaste", "", "EditDelete", "",
               "EditSelectAll", "EditSelectNone"});

    QMenu* view = bar->addMenu(tr("View"));
    view->setObjectName(QStringLiteral("MenuView"));
    QMenu* grid = view->addMenu(tr("Grid"));
    add(grid, {"GridView", "GridSnap"});

    QMenu* arrange = bar->addMenu(tr("Arrange"));
    arrange->setObjectName(QStringLiteral("MenuArrange"));
    add(arrange, {"ArrangeSendToBack", "ArrangeBringForward", "ArrangeBringToFront", "ArrangeSendBackward"});

    QMenu* window = bar->addMenu(tr("Window"));
    window->setObjectName(QStringLiteral("MenuWindow"));
    // CreateToolBars adds each bar's show/hide action to this submenu, so the menus must be
    // created before the tool bars.
    m_ToolBarsMenu = window->addMenu(tr("ToolBars"));
    add(window, {"", "ActionHidePanels", "", "ActionCL", "ActionPE", "ActionLib"});

    QMenu* help = bar->addMenu(tr("Help"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    add(help, {"VelmoraHelp"});
    QMenu* tutorials = help->addMenu(tr("Tutorials"));
    add(tutorials, {"ActionTutorial1", "ActionTutorial2"});
    add(help, {"", "ActionKorvaneVelmora", "", "HelpAbout"});

    // The design surface's context menu, shown by VisualEditorNeedPopup.
    m_PopupMenuEditor = new QMenu(this);
    m_PopupMenuEditor->setObjectName(QStringLiteral("PopupMenuEditor"));
    add(m_PopupMenuEditor, {"ArrangeBringToFront", "ArrangeSendToBack", "ArrangeBringForward",
                            "ArrangeSendBackward", "", "EditDelete", ""});
    // Enabled and disabled with the selection by EnableSelectionActions; Viewexportedcontent1Click
    // also returns early when nothing is selected.
    m_ViewExportedItem = m_PopupMenuEditor->addAction(tr("View exported content ..."));
    m_ViewExportedItem->setObjectName(QStringLiteral("Viewexportedcontent1"));
    m_ViewExportedItem->setEnabled(false);
    Bind(m_ViewExportedItem, [this] { Viewexportedcontent1Click(); });
}

void TForm_Main::CreateToolBars()
{
    // Creates a named tool bar in the given main window's top area with the listed actions (an
    // empty name gives a separator) and lists its show/hide action in the ToolBars menu.
    auto bar = [this](QMainWindow& owner, const char* name, const QString& title,
                      std::initializer_list<const char*> names) {
        QToolBar* toolBar = new QToolBar(title, &owner);
        toolBar->setObjectName(QString::fromLatin1(name));
        for (const char* action : names) {
            if (!*action)
                toolBar->addSeparator();
            else
                toolBar->addAction(Action(QString::fromLatin1(action)));
        }
        owner.addToolBar(Qt::TopToolBarArea, toolBar);
        m_ToolBarsMenu->addAction(toolBar->toggleViewAction());
        return toolBar;
    };
    bar(*this, "TBFile", tr("File"),
        {"FileNew", "FileOpen", "FileClose", "", "FileSave", "FileSaveAs", "FileExportHTML"});
    // The preview bar starts empty and receives one tool button.
    QToolBar* preview = bar(*this, "TBPreview", tr("Preview"), {});
    m_BPreview = new QToolButton(preview);
    m_BPreview->setObjectName(QStringLiteral("bPreview"));
    m_BPreview->setDefaultAction(Action(QStringLiteral("ActionPreviewDefault")));
    m_BPreview->setMenu(m_PopupPreview);
    // With MenuButtonPopup a click on the button runs ActionPreviewDefault and its arrow opens the
    // browser menu.
    m_BPreview->setPopupMode(QToolButton::MenuButtonPopup);
    preview->addWidget(m_BPreview);
    bar(*this, "TBEdit", tr("Edit"), {"EditCut", "EditCopy", "EditPaste", "EditDelete", "", "EditUndo", "EditRedo"});
    // The design surface's own bars.
    bar(*m_DockVE, "TBSelection", tr("Selection"), {"EditSelectAll", "EditSelectNone"});
    bar(*m_DockVE, "TBArrange", tr("Arrange"),
        {"ArrangeBringToFront", "ArrangeSendToBack", "ArrangeBringForward", "ArrangeSendBackward"});
    bar(*m_DockVE, "TBAlign", tr("Align"),
        {"AlignLeft", "AlignVertCenter", "AlignRight", "AlignGravityLeft", "", "AlignTop", "AlignHorizCenter",
         "AlignBottom", "AlignGravityTop"});
    // Between wide tool windows the surface's bars take a second line rather than hide commands.
    TToolBarWrap::Install(*m_DockVE);
    // Run after the bars exist, which also puts their show/hide actions into the Window menu
    // before it is checked.
    UpdateMenus();
}

// Shows or hides each top-level menu of the bar by HasVisibleAction; submenus are not hidden
// themselves but count only when they hold a visible command.
void TForm_Main::UpdateMenus()
{
    // A menu whose commands are all still to come is not shown.
    for (QAction* item : menuBar()->actions())
        if (item->menu())
            item->setVisible(HasVisibleAction(*item->menu()));
}

// Switches the commands that need an open project; FileSave is left to UpdateIdleActions, which
// follows the editor's modified state.
void TForm_Main::EnableProjectActions(bool value)
{
    for (const char* name : {"FileClose", "FileSaveAs", "FileExportHTML"})
        Action(QString::fromLatin1(name))->setEnabled(value);
}

// Switches the commands that need at least one selected component; alignment is handled separately
// in VisualEditorSelectionChanged because it needs two.
void TForm_Main::EnableSelectionActions(bool value)
{
    for (const char* name : ArrangeCommands)
        Action(QString::fromLatin1(name))->setEnabled(value);
    for (const char* name : {"EditCut", "EditCopy", "EditDelete", "EditSelectNone"})
        Action(QString::fromLatin1(name))->setEnabled(value);
    m_ViewExportedItem->setEnabled(value);
}

// Sets Save, Undo and Redo from the editor's current state; it reads m_VisualEditor, so the editor
// must exist.
void TForm_Main::UpdateIdleActions()
{
    Action(QStringLiteral("FileSave"))->setEnabled(m_VisualEditor->Modified());
    Action(QStringLiteral("EditUndo"))->setEnabled(m_VisualEditor->CanUndo());
    Action(QStringLiteral("EditRedo"))->setEnabled(m_VisualEditor->CanRedo());
}

// ---------------------------------------------------------------------------------------------
// Command handlers

void TForm_Main::GridViewExecute()
{
    // The check state has already toggled when the command runs, so this is the new value; it goes
    // to both the editor's grid and the configuration.
    const bool checked = Action(QStringLiteral("GridView"))->isChecked();
    m_VisualEditor->Grid().SetVisible(checked);
    m_Configuration->SetGridVisible(checked);
}

void TForm_Main::GridSnapExecute()
{
    const bool checked = Action(QStringLiteral("GridSnap"))->isChecked();
    // Checked means the editor always snaps to the grid, unchecked means it never snaps.
    m_VisualEditor->Grid().SetSnapKind(checked ? skAlways : skNone);
    m_Configuration->SetGridSnap(checked);
}

void TForm_Main::ScreenShotSizeExecute()
{
    // Leaves a maximized or full-screen state first so that the fixed 640 by 480 size can take
    // effect.
    showNormal();
    resize(640, 480);
}

void TForm_Main::HelpAboutExecute()
{
    // A modal dialog on the stack; exec returns when it closes and the dialog is destroyed with
    // the scope.
    TFormAbout about(this, m_Setup.UrlOpener);
    about.exec();
}

// ---------------------------------------------------------------------------------------------
// Tool windows

void TForm_Main::JoinToolWindow(QDockWidget* window)
{
    // A tool window joins once: its object name must match a ToolWindowCommands entry and must not
    // already be among the joined windows.
    VE_ASSERT(window != nullptr, "No tool window to join");
    const TToolWindowCommand* command = CommandOfWindow(window->objectName());
    VE_ASSERT(command != nullptr, "A tool window must carry the object name of its configuration section");
    VE_ASSERT(ToolWindow(window->objectName()) == nullptr, "That tool window has joined already");
    // The window is docked at its command's default area; m_ToolWindows holds QPointers, so a
    // window destroyed later is skipped by ToolWindow.
    addDockWidget(command->DefaultArea, window);
    m_ToolWindows.emplace_back(window);
    QAction* action = Action(QString::fromLatin1(command->Action));
    action->setVisible(true);
    // The command's check follows whether the window is hidden at the moment it joins.
    action->setChecked(!window->isHidden());
    // The window's own close button unchecks its command.
    connect(window->toggleViewAction(), &QAction::toggled, action, &QAction::setChecked);
    // The Window menu may have had no visible command before this one.
    UpdateMenus();
}

// Finds a joined window by object name; destroyed windows read as null through their QPointer and
// are skipped, and an unjoined name gives nullptr.
QDockWidget* TForm_Main::ToolWindow(const QString& objectName) const
{
    for (const QPointer<QDockWidget>& window : m_ToolWindows)
        if (window && window->objectName() == objectName)
            return window;
    return nullptr;
}

// False both for a window that has not joined and for one that is hidden.
bool TForm_Main::ToolWindowShown(const QString& objectName) const
{
    const QDockWidget* window = ToolWindow(objectName);
    return window && !window->isHidden();
}

// Shows or hides the command's window to match its check, then checks Hide Panels only when no
// tool window is shown. For example, with Property Editor and Component List hidden, unchecking
// Library leaves none shown, so Hide Panels becomes checked.
void TForm_Main::ToolWindowActionExecute(QAction* action, const char* windowName)
{
    if (QDockWidget* window = ToolWindow(QString::fromLatin1(windowName)))
        window->setVisible(action->isChecked());
    bool anyShown = false;
    for (const TToolWindowCommand& command : ToolWindowCommands)
        anyShown = anyShown || ToolWindowShown(QString::fromLatin1(command.Window));
    Action(QStringLiteral("ActionHidePanels"))->setChecked(!anyShown);
}

// Checked hides every joined tool window and unchecks every tool-window command; unchecked shows
// them all and checks every command.
void TForm_Main::ActionHidePanelsExecute()
{
    const bool hide = Action(QStringLiteral("ActionHidePanels"))->isChecked();
    for (const TToolWindowCommand& command : ToolWindowCommands) {
        if (QDockWidget* window = ToolWindow(QString::fromLatin1(command.Window)))
            window->setVisible(!hide);
        Action(QString::fromLatin1(command.Action))->setChecked(!hide);
    }
}

// ---------------------------------------------------------------------------------------------
// Preview menu and browser list

TBrowserContainer& TForm_Main::Browsers()
{
    WaitForDefaultBrowser();
    return m_Browsers;
}

// Starts the default-browser lookup on the background work unless one is already pending, and
// starts a timer that ends it once the work is idle.
void TForm_Main::StartDefaultBrowserLookup()
{
    if (m_DefaultBrowserLookup.valid())
        return;
    // The setup's lookup function takes precedence; without one, the built-in lookup reads the
    // system environment and stops early when the shared stop flag is set.
    std::function<QString()> lookUp = m_Setup.DefaultBrowserPath;
    if (!lookUp)
        lookUp = [stop = m_StopDefaultBrowserLookup] {
            return CoreBrowsers::GetDefaultBrowserPath(QProcessEnvironment::systemEnvironment(),
                                                       [stop] { return stop->load(); });
        };
    // The task touches nothing of the window: its path comes back through the future, taken once
    // the window's work has ended, which the window asks from its own thread a few times a frame.
    // Nothing else crosses between the threads (a call posted from the task would hand Qt's event
    // over unseen by the race checker, and a future taken as soon as it is ready may be dropped
    // while the pool still holds the task).
    m_DefaultBrowserLookup = m_BackgroundWork.Start(std::move(lookUp));
    // The timer is created once and restarted by later lookups.
    if (!m_DefaultBrowserPoll) {
        m_DefaultBrowserPoll = new QTimer(this);
        m_DefaultBrowserPoll->setInterval(5);
        connect(m_DefaultBrowserPoll, &QTimer::timeout, this, [this] {
            // Keeps polling every 5 ms while the lookup is pending and the background work is
            // still busy.
            if (m_DefaultBrowserLookup.valid() && !m_BackgroundWork.Idle())
                return;
            m_DefaultBrowserPoll->stop();
            // The timer stops before the lookup is ended, so the ending runs once per lookup.
            RunCommand([this] { DefaultBrowserLookupEnded(); });
        });
    }
    m_DefaultBrowserPoll->start();
    // No browser holds F12 yet: the key waits for the lookup.
    m_DefaultBrowserKey->setEnabled(true);
}

// Returns true once no lookup is pending, waiting for it in a nested event loop if needed; returns
// false without waiting when a wait is already running, which happens when a command re-enters
// from inside that loop.
bool TForm_Main::WaitForDefaultBrowser()
{
    if (!m_DefaultBrowserLookup.valid())
        return true;
    if (m_DefaultBrowserWait)
        return false;
    // The lookup bounds the wait: each of its helper programs is given a few seconds at most.
    QEventLoop wait;
    m_DefaultBrowserWait = &wait;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard clears the wait pointer and restores the cursor on every exit from this function.
    auto done = MakeScopeGuard([this] {
        m_DefaultBrowserWait = nullptr;
        QGuiApplication::restoreOverrideCursor();
    });
    // The window's look at the task's future is a timer, which the wait serves.
    while (m_DefaultBrowserLookup.valid())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

// Takes the lookup's result, ends any waiting loop and disables the F12 wait key; a found path is
// added as a browser that holds F12, and the preview menu is rebuilt.
void TForm_Main::DefaultBrowserLookupEnded()
{
    // Guards a second call after the result has already been taken.
    if (!m_DefaultBrowserLookup.valid())
        return;
    QString path;
    try {
        // A failure in the task comes back as an exception from get(), caught below, which leaves
        // the path empty.
        path = m_DefaultBrowserLookup.get();
    } catch (const std::exception&) {
        // No default browser: the list stays as the configuration gave it.
    }
    // Ends the nested loop of WaitForDefaultBrowser, if one is running.
    if (m_DefaultBrowserWait)
        m_DefaultBrowserWait->quit();
    m_DefaultBrowserKey->setEnabled(false);
    if (path.isEmpty())
        return;
    // The browser is named after the file name of its path; for example, "/opt/web/browse" gives
    // the name "browse".
    m_Browsers.SetF12Browser(m_Browsers.Add(std::make_unique<TBrowser>(QFileInfo(path).fileName(), path)));
    RebuildPreviewMenu();
}

// An empty handler disables the default preview command and, through the rebuild, every browser's
// preview action.
void TForm_Main::SetPreviewInBrowser(std::function<void(TBrowser& browser)> handler)
{
    m_PreviewInBrowser = std::move(handler);
    Action(QStringLiteral("ActionPreviewDefault"))->setEnabled(bool(m_PreviewInBrowser));
    RebuildPreviewMenu();
}

// Rebuilds the browser menu from the browser list: one preview action per browser, F12 and
// Ctrl+F12 given to the browsers that hold those keys, then Open Browser List at the end.
void TForm_Main::RebuildPreviewMenu()
{
    m_PopupPreview->clear();
    for (TObjectAction* action : m_PreviewActions) {
        // Old actions are removed from the window and deleted so that their shortcuts no longer
        // fire.
        removeAction(action);
        delete action;
    }
    m_PreviewActions.clear();
    // Cleared before the rebuild, so they stay null when no browser holds the keys.
    m_F12Action = nullptr;
    m_CtrlF12Action = nullptr;

    const TBrowserList& list = m_Browsers.List();
    for (int i = 0; i < list.Count(); ++i) {
        TBrowser* browser = list.GetItem(i);
        QString name = browser->Name();
        // Ampersands are doubled so that a name shows them literally instead of as a mnemonic; for
        // example, "A&B" becomes "A&&B" in the caption and displays as "A&B".
        auto* action = new TObjectAction(tr("Preview in %1").arg(name.replace(QLatin1Char('&'), QLatin1String("&&"))),
                                         this);
        action->setObjectName(QStringLiteral("PreviewBrowser%1").arg(i));
        // The browser is stored on the action and read back by PreviewInBrowser.
        action->SetActionObject(browser);
        action->setEnabled(bool(m_PreviewInBrowser));
        // Only the holders get the keys: two actions sharing a shortcut would both stay silent.
        if (browser == m_Browsers.F12Browser()) {
            action->setShortcut(CoreBrowsers::ShortCutToKeySequence(TBrowserShortCut::F12));
            m_F12Action = action;
        } else if (browser == m_Browsers.CtrlF12Browser()) {
            action->setShortcut(CoreBrowsers::ShortCutToKeySequence(TBrowserShortCut::CtrlF12));
            m_CtrlF12Action = action;
        }
        connect(action, &QAction::triggered, this, [this, action] { RunCommand([this, action] { PreviewInBrowser(action); }); });
        addAction(action);
        m_PopupPreview->addAction(action);
        m_PreviewActions.push_back(action);
    }
    // The separator appears only when there are browsers above Open Browser List.
    if (list.Count() > 0)
        m_PopupPreview->addSeparator();
    m_PopupPreview->addAction(Action(QStringLiteral("ActionOpenBrowserList")));
}

// Does nothing when the action carries no browser or no preview handler is set.
void TForm_Main::PreviewInBrowser(TObjectAction* action)
{
    if (TBrowser* browser = action->ActionObject<TBrowser>(); browser && m_PreviewInBrowser)
        m_PreviewInBrowser(*browser);
}

// Runs the F12 browser's preview, else the Ctrl+F12 browser's preview, else tells the user the
// list is empty; it returns at once when a wait is already running.
void TForm_Main::ActionPreviewDefaultExecute()
{
    if (!WaitForDefaultBrowser())
        return;
    if (m_F12Action)
        m_F12Action->trigger();
    else if (m_CtrlF12Action)
        m_CtrlF12Action->trigger();
    else
        QMessageBox::information(this, tr("Information"),
                                 tr("You browser list is empty. You can add browsers by clicking ")
                                     + QStringLiteral("\"Open Browser List\"."),
                                 QMessageBox::Ok);
}

void TForm_Main::ActionOpenBrowserListExecute()
{
    // The menu follows the browsers whatever happens to the settings file.
    auto rebuild = MakeScopeGuard([this] { RebuildPreviewMenu(); });
    // Browsers() waits for the lookup first, so the dialog edits the complete list.
    TForm_BrowserList dialog(Browsers(), this);
    // The configuration is saved only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        m_Configuration->Save();
}

// ---------------------------------------------------------------------------------------------
// Design-surface events

void TForm_Main::VisualEditorSelectionChanged()
{
    // Skipped while an undo or redo defers the refresh; Bind refreshes once after the step.
    if (m_PropertyEditor && !m_PropertyRefreshDeferred)
        RunCommand([this] { m_PropertyEditor->Refresh(); });
    const int count = m_VisualEditor->Selection().GetCount();
    EnableSelectionActions(count > 0);
    for (const char* name : AlignCommands)
        Action(QString::fromLatin1(name))->setEnabled(count >= 2);
    // The exported-content viewer follows the selection only while it is open.
    if (m_ViewExported && m_ViewExported->isVisible())
        ShowSelectedInViewer();
}

void TForm_Main::VisualEditorCompAdded(TVEComponent& component)
{
    // The property editor learns of every added component, including ones added during replay or
    // load.
    if (m_PropertyEditor)
        m_PropertyEditor->AddComponent(component);
    TVisualEditorDev& editor = *m_VisualEditor;
    // A history replay or a tree load restores components with their stored values, which must not
    // be overwritten.
    if (editor.ReplayingHistory() || TCoreTreeLoad::Current())
        return;
    if (dynamic_cast<TVEComponentButton*>(&component) || dynamic_cast<TVEComponentEdit*>(&component)
        || dynamic_cast<TVEComponentMemo*>(&component))
        editor.SetCompProperty(component.ID(), QStringLiteral("Caption"), component.Name(), false);
    // Only while the text is empty: a Text restored by an undo has its text back and keeps it.
    auto* text = dynamic_cast<TVEComponentText*>(&component);
    // Only a Text component whose stored text is empty gets starting text, and only when the core
    // services exist.
    if (!text || !text->RVStream().data().isEmpty() || !TCoreServices::Exists())
        return;
    // Sets the Text component's starting text to its own name through the dispatcher.
    Disp_CompText2RV().Fire(TRichTextSender(&component), text->Name(), QString(), QStringLiteral("Arial"), 10, 0,
                            false, false);
}

void TForm_Main::VisualEditorSelectionPositionChanged()
{
    // Announces the new position of each selected component, when the core services exist, then
    // updates the grid's position entries.
    RunCommand([this] {
        if (TCoreServices::Exists()) {
            TDisp_CompPositionUpdated& updated = TCoreServices::Instance().Dispatchers().CompPositionUpdated;
            const TVESelection& selection = m_VisualEditor->Selection();
            for (int i = 0; i < selection.GetCount(); ++i)
                updated.Fire(&selection.GetComponent(i));
        }
        if (m_PropertyEditor)
            m_PropertyEditor->UpdatePositionItems();
    });
}

void TForm_Main::VisualEditorCompNameChanged(TVEComponent& component, const QString& oldName)
{
    // Not recorded: the rename's own undo step announces the undone rename, which comes back here.
    TVLActionLibrary* library = nullptr;
    // GetEditorActionLibrary fills library and returns whether one is available for the editor.
    if (GetEditorActionLibrary(m_VisualEditor, library))
        library->ComponentRenamed(component, oldName);
    if (m_PropertyEditor)
        m_PropertyEditor->RenameComponent(component, oldName);
}

void TForm_Main::VisualEditorBeforeDeleteComp(TVEComponent& component)
{
    // Called before the deletion, so the property editor drops the component while it still
    // exists.
    if (m_PropertyEditor)
        m_PropertyEditor->RemoveComponent(component);
}

void TForm_Main::VisualEditorCompDblClick(TVEComponent& component)
{
    if (m_PropertyEditor)
        RunCommand([this, &component] { m_PropertyEditor->OpenDefaultEditor(component); });
}

void TForm_Main::SetPropertyEditor(TForm_PE* editor)
{
    m_PropertyEditor = editor;
}

TForm_PE* TForm_Main::PropertyEditor() const
{
    return m_PropertyEditor;
}

// Shows the first selected component, or nullptr when nothing is selected.
void TForm_Main::ShowSelectedInViewer()
{
    TVEComponent* first = m_VisualEditor->Selection().GetCount() > 0
        ? &m_VisualEditor->Selection().GetComponent(0) : nullptr;
    // Callers check that m_ViewExported is set before calling.
    m_ViewExported->ShowComponent(first, m_VisualEditor);
}

void TForm_Main::SetViewExported(TForm_ViewExported* viewer)
{
    m_ViewExported = viewer;
}

TForm_ViewExported* TForm_Main::ViewExported() const
{
    return m_ViewExported;
}

void TForm_Main::VisualEditorNeedPopup(const QPoint& clientPosition)
{
    // The click position is in viewport coordinates; the popup needs global screen coordinates.
    m_PopupMenuEditor->popup(m_VisualEditor->viewport()->mapToGlobal(clientPosition));
}

void TForm_Main::Viewexportedcontent1Click()
{
    // Needs both a viewer and a selection.
    if (!m_ViewExported || m_VisualEditor->Selection().GetCount() == 0)
        return;
    ShowSelectedInViewer();
    // Shows the viewer placed beside the main window.
    m_ViewExported->ShowBeside(*this);
}
