#pragma once

// The main window: hosts the design surface, owns the configuration, the preview browsers and the
// progress window, carries the program's commands and decides whether the program may end.
//
// Sources: f_Main.cpp (life cycle, the save questions, progress, help), f_MainCommands.cpp
// (actions, menus, tool bars, tool windows, preview menu, design-surface events).

#include "CoreBackgroundWork.h"
#include "CoreBrowsers.h"
#include "CoreDispatcher.h"
#include "u_HelpContents.h"
#include "VEComponentBase.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class QDockWidget;
class QEventLoop;
class QTimer;
class QFrame;
class QLabel;
class QMenu;
class QMimeData;
class QToolBar;
class QToolButton;
class QUrl;
class TCoreRichTextServices;
class TFormSaveLoad;
class TForm_Help;
class TForm_PE;
class TForm_ViewExported;
class TObjectAction;
class TVEBitmap;
class TVLConfiguration;
class TVisualEditorDev;

// The object names of the tool windows that dock in the main window; the configuration file keeps
// the place of each in a section of that name.
namespace ToolWindowNames {
inline constexpr const char* PropertyEditor = "Form_PE";
inline constexpr const char* ComponentList = "form_ComponentList";
inline constexpr const char* Library = "Form_Library";
} // namespace ToolWindowNames

// What the start-up gives the main window; tests give their own.
struct TFormMainSetup
{
    // Path of the configuration file (TVLConfiguration::DefaultFileName() for the program).
    QString ConfigFileName;
    // Folder in which the help folder "help" (its contents file help/contents.xml) is looked for.
    QString ExecutableFolder;
    // The first command-line argument: a project opened at the first show; may be empty.
    QString ProjectArgument;
    // Ends the program at once ("&Exit"); empty: QCoreApplication::exit(0).
    std::function<void()> Terminate;
    // Opens web pages (also those the help links to); empty: the desktop's handler.
    std::function<bool(const QUrl&)> UrlOpener;
    // The system's default browser for a start without browsers, asked on the background pool once
    // the window is shown; empty: CoreBrowsers::GetDefaultBrowserPath.
    std::function<QString()> DefaultBrowserPath;
};

// The main window. Windows built later join through JoinToolWindow (tool windows that dock) and
// SetViewExported; the project, export, preview and clipboard roads plug in through the editor's
// file events, SetCommandHandler on their actions and OnPreviewInBrowser.
class TForm_Main : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm_Main(TFormMainSetup setup, QWidget* parent = nullptr);
    ~TForm_Main() override;

    // ---- state

    TVisualEditorDev& VisualEditor() const { return *m_VisualEditor; }
    // The window that holds the design surface and its own tool bars (Selection, Arrange, Align).
    QMainWindow& DockVE() const { return *m_DockVE; }
    // The preview browsers, once the lookup of the default browser has ended (waited for here): the
    // roads that act on the browsers (the preview commands, F12, the browser list) come through
    // here.
    TBrowserContainer& Browsers();
    // The browsers as they stand, without waiting: what the preview menu and the configuration
    // file show.
    const TBrowserContainer& KnownBrowsers() const { return m_Browsers; }
    // The configuration read no browser: the desktop's default browser is looked up on the
    // background pool, since its helper programs take seconds; when one is found it joins the
    // browsers holding F12 and the preview menu is rebuilt.
    void StartDefaultBrowserLookup();
    TFormSaveLoad& ProgressForm() const { return *m_ProgressForm; }
    // The rich-text services of the page: the shared style table and the view of the exports.
    TCoreRichTextServices& RichTextServices() const { return *m_RichText; }
    TVLConfiguration& Configuration() const { return *m_Configuration; }
    // The help's contents file, "help/contents.xml" in the executable's folder.
    const QString& HelpFileName() const { return m_HelpFileName; }
    // The MIME type under which the clipboard carries components.
    const QString& ClipboardFormat() const { return m_ClipboardFormat; }
    bool FirstShow() const { return m_FirstShow; }
    TObjectAction* F12Action() const { return m_F12Action; }
    TObjectAction* CtrlF12Action() const { return m_CtrlF12Action; }

    // ---- the save questions and the two roads to the end

    // False when the operation that asks must be abandoned: Cancel, or Yes with a save that left
    // the page modified (a cancelled name dialog, a failed save).
    bool AskSaveCurrentFile(TVisualEditorDev& editor);
    // The close question; CanClose false keeps the program running.
    void FormCloseQuery(bool& canClose);
    // Saves the configuration.
    void FormClose();
    // "&Exit": its own question, then the end at once, without the close question and without
    // saving the configuration.
    void FileExitExecute();
    // The end asked from outside the program (SIGTERM, SIGINT): as closing the window, without the
    // save question: the configuration is saved, then the program ends.
    void EndWithoutQuestion();

    // ---- commands

    // The action of that object name ("FileNew", "EditUndo", ...), or nullptr.
    QAction* Action(const QString& name) const;
    // Binds a command's handler (a failure is shown, never thrown on) and shows its action in the
    // menus and tool bars. Commands whose road is not built yet stay hidden until bound.
    void SetCommandHandler(QAction* action, std::function<void()> handler);
    // Runs a handler, showing the message of any exception in an error box.
    void RunCommand(const std::function<void()>& handler);
    // Close, Save as and Export HTML.
    void EnableProjectActions(bool value);
    // The four Arrange commands, Cut, Copy, Delete, Select None and "View exported content ...".
    void EnableSelectionActions(bool value);
    // The states polled while the program is idle: Save, Undo and Redo.
    void UpdateIdleActions();
    // One preview action and menu item per browser, then "Open Browser List".
    void RebuildPreviewMenu();
    // The preview road: runs a preview action's browser. Without it the preview commands are
    // disabled (the menu still lists the browsers).
    void SetPreviewInBrowser(std::function<void(TBrowser& browser)> handler);
    QMenu& PopupPreview() const { return *m_PopupPreview; }
    QMenu& PopupMenuEditor() const { return *m_PopupMenuEditor; }

    // ---- windows

    // Docks a tool window named after one of ToolWindowNames in its default area and binds its
    // Window-menu command; the configuration then keeps its place. The window stays the main
    // window's child.
    void JoinToolWindow(QDockWidget* window);
    // The joined tool window of that object name, or nullptr.
    QDockWidget* ToolWindow(const QString& objectName) const;
    // Joined tool windows in the order they joined.
    const std::vector<QPointer<QDockWidget>>& ToolWindows() const { return m_ToolWindows; }
    // Whether the tool window exists and has not been hidden.
    bool ToolWindowShown(const QString& objectName) const;
    // The exported-code viewer, which follows the selection while it is visible.
    void SetViewExported(TForm_ViewExported* viewer);
    TForm_ViewExported* ViewExported() const;
    // The property editor, which follows the selection, the page and undo and redo.
    void SetPropertyEditor(TForm_PE* editor);
    TForm_PE* PropertyEditor() const;

    // ---- progress services (registered on the progress dispatchers)

    void ShowProgress();
    void HideProgress();
    void ChangeProgress(const void* sender, const QString& description, const QString& stepCaption,
                        int position, int max);

    // ---- help

    // Shows the help window at the contents page (context 0, or a context no topic has) or at the
    // page of a numbered context; nothing without a usable help folder. One window, reused and
    // raised; opened from a modal dialog it takes input while the dialog waits.
    void OpenHelp(int context);
    // Whether the help folder was usable at the start; without it the help commands are disabled.
    bool HasHelp() const { return m_HelpContents.IsValid(); }
    // The help window once opened, or nullptr.
    TForm_Help* HelpWindow() const;

    // ---- design-surface events

    void VisualEditorSelectionChanged();
    // Every added component gets its entry in the property editor's chooser. A component the user
    // adds: a button, edit or memo takes its name as caption, a Text without a
    // text yet its name as its text, in Arial 10. One restored by Undo or Redo, read from a project or
    // pasted keeps what it carries.
    void VisualEditorCompAdded(TVEComponent& component);
    // Each selected component's position notice, in selection order, then the property editor's
    // position rows.
    void VisualEditorSelectionPositionChanged();
    // The page's actions follow the new name (also when a rename is undone or redone), then the
    // property editor's chooser.
    void VisualEditorCompNameChanged(TVEComponent& component, const QString& oldName);
    // The property editor's chooser lets the component's entry go.
    void VisualEditorBeforeDeleteComp(TVEComponent& component);
    void VisualEditorCompDblClick(TVEComponent& component);
    void VisualEditorNeedPopup(const QPoint& clientPosition);
    // The web page paints its background under the grid.
    void VisualEditorPaintBeforeGrid(TVEBitmap& buffer);
    // Tells the listeners and the page that the visible part of the page moved.
    void VisualEditorViewRectChanged();
    void Viewexportedcontent1Click();
    // Whether a drag may drop on the design surface: only from this program's palette list
    // ("ComponentList") naming a registered kind, or its library list ("LibraryList") naming a
    // picture or movie of the library. Drags from other programs have no source.
    bool VisualEditorDragOver(const QObject* source, const QMimeData* data) const;
    // Drops what VisualEditorDragOver accepts at the drop point (client coordinates), as one undo
    // step, the new component selected alone: a palette kind inside the topmost container there, a
    // library picture as an Image, a movie as a Flash component, in the page.
    void VisualEditorDragDrop(const QObject* source, const QMimeData* data, const QPoint& clientPosition);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();

    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateSurface();
    QAction* NewAction(const char* name, const QString& caption, const QString& shortcut = {},
                       const QString& hint = {});
    void Bind(QAction* action, std::function<void()> handler);
    QMessageBox::StandardButton AskYesNoCancel(const QString& text);
    // The editor's save for the two questions; refuses when no save road is installed.
    void SaveForQuestion(TVisualEditorDev& editor);
    void ShowError(const std::exception& error);
    bool OpenUrl(const QUrl& url);

    void GridViewExecute();
    void GridSnapExecute();
    void ActionHidePanelsExecute();
    void ToolWindowActionExecute(QAction* action, const char* windowName);
    void ActionPreviewDefaultExecute();
    void ActionOpenBrowserListExecute();
    void HelpAboutExecute();
    void ScreenShotSizeExecute();
    void PreviewInBrowser(TObjectAction* action);
    // Waits for the default browser's lookup with a wait cursor, the window still painted (user input
    // is held back until the end); false when another wait is under way.
    bool WaitForDefaultBrowser();
    void DefaultBrowserLookupEnded();
    void ClipboardChanged();
    void SetSurfaceFocused(bool focused);
    void ConnectEditorEvents();
    // Hides the menus whose commands are all still to come.
    void UpdateMenus();
    void ShowSelectedInViewer();
    void DropPaletteKind(const QPoint& clientPosition, const QString& kind);
    void DropLibraryItem(const QPoint& clientPosition, const QString& itemID);

    TFormMainSetup m_Setup;
    TVisualEditorDev* m_VisualEditor = nullptr;
    QMainWindow* m_DockVE = nullptr;
    QFrame* m_PanelVE = nullptr;
    QLabel* m_PanelVELabel = nullptr;
    TBrowserContainer m_Browsers;
    // The default browser's path, while its lookup has not been taken in.
    std::future<QString> m_DefaultBrowserLookup;
    // Set when the window goes: a lookup still running stops its helper programs.
    std::shared_ptr<std::atomic<bool>> m_StopDefaultBrowserLookup = std::make_shared<std::atomic<bool>>(false);
    QEventLoop* m_DefaultBrowserWait = nullptr;
    // Looks at the lookup's future until it is ready.
    QTimer* m_DefaultBrowserPoll = nullptr;
    // F12 while the default browser is looked up: the wait, then its preview.
    QAction* m_DefaultBrowserKey = nullptr;
    TFormSaveLoad* m_ProgressForm = nullptr;
    std::unique_ptr<TVLConfiguration> m_Configuration;
    QString m_HelpFileName;
    // Read at the start: without valid contents the help commands are disabled.
    THelpContents m_HelpContents;
    QPointer<TForm_Help> m_HelpWindow;
    QString m_ClipboardFormat;
    QMetaObject::Connection m_ClipboardWatch;
    QMetaObject::Connection m_IdleWatch;
    bool m_FirstShow = true;
    std::unique_ptr<TCoreRichTextServices> m_RichText;
    std::vector<TDispatcherToken> m_DispatcherTokens;

    QMenu* m_PopupPreview = nullptr;
    QMenu* m_PopupMenuEditor = nullptr;
    QMenu* m_ToolBarsMenu = nullptr;
    QAction* m_ViewExportedItem = nullptr;
    QToolButton* m_BPreview = nullptr;
    std::function<void(TBrowser& browser)> m_PreviewInBrowser;
    std::vector<TObjectAction*> m_PreviewActions;
    TObjectAction* m_F12Action = nullptr;
    TObjectAction* m_CtrlF12Action = nullptr;
    std::vector<QPointer<QDockWidget>> m_ToolWindows;
    QPointer<TForm_ViewExported> m_ViewExported;
    QPointer<TForm_PE> m_PropertyEditor;
    // While Edit > Undo or Redo runs: the property grid is built once, after the step.
    bool m_PropertyRefreshDeferred = false;
    // Last: joins the work above before the window's members go.
    TBackgroundWork m_BackgroundWork;
};
