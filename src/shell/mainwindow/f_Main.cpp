// The main window: hosts the design surface, carries the program's commands and decides when it may end.

#include "f_Main.h"

#include "CoreServices.h"
#include "CoreActionID.h"
#include "CoreActionLibrary.h"
#include "CoreComponentBase.h"
#include "CoreComponentsMedia.h"
#include "CoreLibrary.h"
#include "CoreRichTextServices.h"
#include "CorePageFile.h"
#include "CoreWebPage.h"
#include "VisualEditor.h"
#include "f_ComponentList.h"
#include "f_Help.h"
#include "f_Library.h"
#include "f_PropertyEditor.h"
#include "f_SaveLoad.h"
#include "f_ViewExported.h"
#include "u_Configuration.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

TForm_Main::TForm_Main(TFormMainSetup setup, QWidget* parent)
    : QMainWindow(parent)
    , m_Setup(std::move(setup))
{
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(QStringLiteral("Velmora"));
    resize(1024, 768);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    CreateSurface();
    CreateActions();
    CreateMenus();
    CreateToolBars();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    FormCreate();
}

TForm_Main::~TForm_Main()
{
    // A lookup still running gives up its helper programs; the pool's join then comes soon.
    m_StopDefaultBrowserLookup->store(true);
    FormDestroy();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void TForm_Main::CreateSurface()
{
    // The design surface lives in a window of its own inside the main window, so that its tool
    // bars dock only around it and the window's tool bars only around the window.
    m_DockVE = new QMainWindow(nullptr, Qt::Widget);
    m_DockVE->setObjectName(QStringLiteral("DockVE"));
    m_VisualEditor = new TVisualEditorDev(m_DockVE);
    m_VisualEditor->setObjectName(QStringLiteral("VisualEditor"));
    m_DockVE->setCentralWidget(m_VisualEditor);

    m_PanelVE = new QFrame;
    m_PanelVE->setObjectName(QStringLiteral("PanelVE"));
    m_PanelVE->setAutoFillBackground(true);
    m_PanelVE->setFrameShape(QFrame::StyledPanel);
    auto* icon = new QLabel(m_PanelVE);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(16, 16));
    m_PanelVELabel = new QLabel(QStringLiteral("Visual Editor"), m_PanelVE);
    QFont bold = m_PanelVELabel->font();
    bold.setBold(true);
    m_PanelVELabel->setFont(bold);
    auto* strip = new QHBoxLayout(m_PanelVE);
    strip->setContentsMargins(6, 2, 6, 2);
    strip->addWidget(icon);
    strip->addWidget(m_PanelVELabel, 1);
    SetSurfaceFocused(false);

    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("PanelCentral"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_PanelVE);
    layout->addWidget(m_DockVE, 1);
    setCentralWidget(central);

    m_VisualEditor->installEventFilter(this);
    m_VisualEditor->viewport()->installEventFilter(this);
    m_VisualEditor->viewport()->setAcceptDrops(true);
    m_PanelVE->installEventFilter(this);
    ConnectEditorEvents();
    // The editor asks for its root container now, while the window is being built.
    m_VisualEditor->EnsureContainer();
}

void TForm_Main::ConnectEditorEvents()
{
    TVisualEditorDev& editor = *m_VisualEditor;
    // Every page is a web page, whose components are the page model's.
    editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& newType) {
        newType = &TCoreComponentBase::StaticClassInfo();
    };
    editor.OnCreateContainer = [](TVisualEditorDev& sender, std::unique_ptr<TVEComponent>& container) {
        container = std::make_unique<TVEComponentWebPage>(&sender.Document());
    };
    editor.OnSelectionChanged = [this](TVisualEditorDev&) { VisualEditorSelectionChanged(); };
    editor.OnCompAdded = [this](TVisualEditorDev&, TVEComponent& component) { VisualEditorCompAdded(component); };
    editor.OnBeforeDeleteComp = [this](TVisualEditorDev&, TVEComponent& component) {
        VisualEditorBeforeDeleteComp(component);
    };
    editor.OnSelectionPositionChanged = [this](TVisualEditorDev&) { VisualEditorSelectionPositionChanged(); };
    editor.OnUpdateEnded = [this](TVisualEditorDev&) {
        if (m_PropertyEditor)
            m_PropertyEditor->EditorUpdateEnded();
    };
    editor.OnCompNameChanged = [this](TVisualEditorDev&, TVEComponent& component, const QString& oldName) {
        VisualEditorCompNameChanged(component, oldName);
    };
    editor.OnCompIDChanged = [this](TVisualEditorDev&, TVEComponent& component, const QString& oldID) {
        if (m_PropertyEditor)
            m_PropertyEditor->ChangeComponentID(component, oldID);
    };
    editor.OnCompDblClick = [this](TVisualEditorDev&, TVEComponent& component, const TPoint&, const TPoint&) {
        VisualEditorCompDblClick(component);
    };
    editor.OnPaintBeforeGrid = [this](TVisualEditorBase&, TVEBitmap& buffer) { VisualEditorPaintBeforeGrid(buffer); };
    editor.OnViewRectChanged = [this](TVisualEditorBase&) { VisualEditorViewRectChanged(); };
    editor.OnNeedPopup = [this](TVisualEditorDev&, TVEComponent&, const TPoint& position, const TPoint&) {
        VisualEditorNeedPopup(QPoint(position.X, position.Y));
    };
}

void TForm_Main::FormCreate()
{
    m_Configuration = std::make_unique<TVLConfiguration>(*this, m_Setup.ConfigFileName);

    // The help is the folder of pages beside the program; without a usable contents file its
    // commands are simply unavailable, without a word.
    m_HelpFileName = QFileInfo(QDir(m_Setup.ExecutableFolder), QStringLiteral("help/contents.xml")).absoluteFilePath();
    m_HelpContents = THelpContents::Load(m_HelpFileName);
    if (!m_HelpContents.IsValid())
        for (const char* name : {"VelmoraHelp", "ActionTutorial1", "ActionTutorial2"})
            Action(QString::fromLatin1(name))->setEnabled(false);

    m_FirstShow = true;
    m_ProgressForm = new TFormSaveLoad(this);

    m_RichText = std::make_unique<TCoreRichTextServices>();
    m_RichText->OnWarning = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Velmora"), text, QMessageBox::Ok);
    };
    if (TCoreServices::Exists()) {
        TCoreDispatchers& dispatchers = TCoreServices::Instance().Dispatchers();
        // The rich-text handlers first, then the progress handlers.
        m_RichText->RegisterHandlers(m_DispatcherTokens);
        m_DispatcherTokens.push_back(dispatchers.ProgressShow.Register(this, &TForm_Main::ShowProgress));
        m_DispatcherTokens.push_back(dispatchers.ProgressHide.Register(this, &TForm_Main::HideProgress));
        m_DispatcherTokens.push_back(dispatchers.ProgressChange.Register(this, &TForm_Main::ChangeProgress));
    }

    // Paste follows the clipboard for as long as the window lives.
    m_ClipboardFormat = QStringLiteral("application/x-velmora-cf-vlclipb");
    m_ClipboardWatch = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                               [this] { ClipboardChanged(); });
    // Save, Undo and Redo follow the page whenever the program waits for input.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        m_IdleWatch = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                              [this] { UpdateIdleActions(); });
}

void TForm_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_FirstShow)
        FormShow();
}

void TForm_Main::FormShow()
{
    // Handled once, even when a step shows the window again (a restored state, a message box).
    m_FirstShow = false;
    // Each step reports its own failure and the start goes on.
    RunCommand([this] { m_Configuration->Load(); });
    Action(QStringLiteral("FileNew"))->trigger();

    const QString& project = m_Setup.ProjectArgument;
    const QFileInfo info(project);
    // Without the open road a load would only give the empty page the file's name, and a later
    // save would overwrite the project with it.
    if (!project.isEmpty() && info.isFile() && info.suffix().compare(QLatin1String("vlp"), Qt::CaseInsensitive) == 0
        && m_VisualEditor->OnLoadFileProcess) {
        RunCommand([this, path = info.absoluteFilePath()] {
            m_VisualEditor->LoadFile(path);
            RebuildPreviewMenu();
        });
    }
    EnableSelectionActions(false);
    // Paste follows the clipboard from the start.
    ClipboardChanged();
}

void TForm_Main::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm_Main::FormCloseQuery(bool& canClose)
{
    canClose = true;
    try {
        if (!m_VisualEditor->Modified())
            return;
        switch (AskYesNoCancel(tr("Do you want to save the modifications made to the currently opened file ?"))) {
        case QMessageBox::Yes: {
            // The save leaves out the actions no component refers to; the page keeps them.
            SaveForQuestion(*m_VisualEditor);
            // A cancelled name dialog or a failed save keeps the program, and the page, alive.
            canClose = !m_VisualEditor->Modified();
            break;
        }
        case QMessageBox::No:
            break;
        default:
            canClose = false;
            break;
        }
    } catch (const std::exception& error) {
        ShowError(error);
        canClose = false;
    }
}

void TForm_Main::FormClose()
{
    RunCommand([this] { m_Configuration->Save(); });
}

void TForm_Main::FormDestroy()
{
    disconnect(m_ClipboardWatch);
    disconnect(m_IdleWatch);
    m_Configuration.reset();
    m_DispatcherTokens.clear();
    // The surface is destroyed with the window's children; it must not call back into a
    // half-destroyed window.
    TVisualEditorDev& editor = *m_VisualEditor;
    editor.OnNeedCompBaseClass = nullptr;
    editor.OnCreateContainer = nullptr;
    editor.OnSelectionChanged = nullptr;
    editor.OnPaintBeforeGrid = nullptr;
    editor.OnViewRectChanged = nullptr;
    editor.OnNeedPopup = nullptr;
    editor.OnSelectionPositionChanged = nullptr;
    editor.OnUpdateEnded = nullptr;
    editor.OnCompAdded = nullptr;
    editor.OnBeforeDeleteComp = nullptr;
    editor.OnCompNameChanged = nullptr;
    editor.OnCompIDChanged = nullptr;
    editor.OnCompDblClick = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The save questions and the two roads to the end

QMessageBox::StandardButton TForm_Main::AskYesNoCancel(const QString& text)
{
    return QMessageBox::question(this, tr("Confirm"), text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}

void TForm_Main::SaveForQuestion(TVisualEditorDev& editor)
{
    // Without the save road the editor would drop the page's changes as if they had been written.
    if (!editor.OnSaveFileProcess)
        throw EVEError("Projects cannot be saved by this version of the program.");
    editor.SaveFile();
}

bool TForm_Main::AskSaveCurrentFile(TVisualEditorDev& editor)
{
    if (!editor.Modified())
        return true;
    switch (AskYesNoCancel(tr("Do you want to save the currently opened file ?"))) {
    case QMessageBox::Yes:
        SaveForQuestion(editor);
        return !editor.Modified();
    case QMessageBox::No:
        editor.SetModified(false);
        return true;
    default:
        return false;
    }
}

void TForm_Main::FileExitExecute()
{
    if (!AskSaveCurrentFile(*m_VisualEditor))
        return;
    if (m_Setup.Terminate)
        m_Setup.Terminate();
    else
        QCoreApplication::exit(0);
}

void TForm_Main::EndWithoutQuestion()
{
    try {
        m_Configuration->Save();
    } catch (const std::exception&) {
        // A logout waits for no answer: a box would only hold up the end.
    }
    if (m_Setup.Terminate)
        m_Setup.Terminate();
    else
        QCoreApplication::exit(0);
}

// ---------------------------------------------------------------------------------------------
// Errors, progress, help

void TForm_Main::ShowError(const std::exception& error)
{
    QMessageBox::critical(this, QStringLiteral("Velmora"), QString::fromUtf8(error.what()), QMessageBox::Ok);
}

void TForm_Main::RunCommand(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

void TForm_Main::ShowProgress()
{
    m_ProgressForm->show();
    m_ProgressForm->raise();
    // The operation keeps the GUI thread busy from here on: let the window appear now, without
    // letting the user's input reach the program in the middle of it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm_Main::HideProgress()
{
    m_ProgressForm->hide();
}

void TForm_Main::ChangeProgress(const void* /*sender*/, const QString& description, const QString& stepCaption,
                                int position, int max)
{
    m_ProgressForm->UpdateProgress(nullptr, description, stepCaption, position, max);
}

bool TForm_Main::OpenUrl(const QUrl& url)
{
    return m_Setup.UrlOpener ? m_Setup.UrlOpener(url) : QDesktopServices::openUrl(url);
}

void TForm_Main::OpenHelp(int context)
{
    if (!m_HelpWindow) {
        if (!m_HelpContents.IsValid())
            return;
        m_HelpWindow = new TForm_Help(m_HelpContents, this);
        m_HelpWindow->OnOpenUrl = [this](const QUrl& url) { return OpenUrl(url); };
    }
    m_HelpWindow->ShowContext(context);
    m_HelpWindow->Present();
}

TForm_Help* TForm_Main::HelpWindow() const
{
    return m_HelpWindow;
}

// ---------------------------------------------------------------------------------------------
// The title strip and the clipboard

bool TForm_Main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_VisualEditor) {
        if (event->type() == QEvent::FocusIn)
            SetSurfaceFocused(true);
        else if (event->type() == QEvent::FocusOut)
            SetSurfaceFocused(false);
    } else if (watched == m_PanelVE && event->type() == QEvent::MouseButtonPress) {
        m_VisualEditor->setFocus(Qt::MouseFocusReason);
    } else if (watched == m_VisualEditor->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (VisualEditorDragOver(drag->source(), drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!VisualEditorDragOver(drop->source(), drop->mimeData()))
                return false;
            drop->acceptProposedAction();
            const QObject* source = drop->source();
            const QMimeData* data = drop->mimeData();
            const QPoint point = drop->position().toPoint();
            RunCommand([this, source, data, point] { VisualEditorDragDrop(source, data, point); });
            return true;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm_Main::VisualEditorPaintBeforeGrid(TVEBitmap& buffer)
{
    if (auto* page = dynamic_cast<TVEComponentWebPage*>(m_VisualEditor->Container()))
        page->PaintBackground(buffer, m_VisualEditor->GetViewRect());
}

void TForm_Main::VisualEditorViewRectChanged()
{
    const TVERect view = m_VisualEditor->GetViewRect();
    if (TCoreServices::Exists())
        Disp_VEViewRectChanged().Fire(QRect(int(view.Left), int(view.Top), int(view.Width()), int(view.Height())));
    if (auto* page = dynamic_cast<TVEComponentWebPage*>(m_VisualEditor->Container()))
        page->SetViewChanged(true);
}

namespace {

// The library item a drop names, when it is a picture or a movie.
TLibItem* DroppedLibraryItem(const QMimeData* data)
{
    if (!data || !data->hasFormat(TLibraryListBox::DragFormat()) || !TCoreServices::Exists())
        return nullptr;
    TLibItem* item = GlobalLibrary().FindByID(QString::fromUtf8(data->data(TLibraryListBox::DragFormat())));
    return dynamic_cast<TLibImage*>(item) || dynamic_cast<TLibFlash*>(item) ? item : nullptr;
}

} // namespace

bool TForm_Main::VisualEditorDragOver(const QObject* source, const QMimeData* data) const
{
    if (!source || !data)
        return false;
    if (qobject_cast<const TComponentListBox*>(source) && source->objectName() == QLatin1String("ComponentList"))
        return data->hasFormat(TComponentListBox::DragFormat())
            && Tform_ComponentList::ClassOfLine(QString::fromUtf8(data->data(TComponentListBox::DragFormat())));
    if (qobject_cast<const TLibraryListBox*>(source) && source->objectName() == QLatin1String("LibraryList"))
        return DroppedLibraryItem(data) != nullptr;
    return false;
}

void TForm_Main::VisualEditorDragDrop(const QObject* source, const QMimeData* data, const QPoint& clientPosition)
{
    TVisualEditorDev& editor = *m_VisualEditor;
    if (editor.EditState() == esInsert)
        editor.SetEditState(esIdle);
    if (!VisualEditorDragOver(source, data))
        return;
    if (qobject_cast<const TLibraryListBox*>(source))
        DropLibraryItem(clientPosition, QString::fromUtf8(data->data(TLibraryListBox::DragFormat())));
    else
        DropPaletteKind(clientPosition, QString::fromUtf8(data->data(TComponentListBox::DragFormat())));
}

void TForm_Main::DropPaletteKind(const QPoint& clientPosition, const QString& kind)
{
    TVisualEditorDev& editor = *m_VisualEditor;
    const TVEComponentClass componentClass = Tform_ComponentList::ClassOfLine(kind);
    if (!componentClass)
        return;
    // Into the topmost container under the drop point, at the point relative to its client area.
    TPoint position = editor.ClientToDocument({clientPosition.x(), clientPosition.y()});
    TVEComponent* parent = editor.Container()->ContainerAt(position.X, position.Y);
    QString parentID = QStringLiteral("0");
    if (parent && !parent->IsRoot()) {
        const TVERect area = parent->GetClientArea();
        position = {int(position.X - area.Left), int(position.Y - area.Top)};
        parentID = parent->ID();
    }
    Tform_ComponentList::PlaceComponent(editor, parentID, componentClass, position);
    if (auto* palette = qobject_cast<Tform_ComponentList*>(ToolWindow(QString::fromLatin1(ToolWindowNames::ComponentList))))
        palette->ComponentList()->clearSelection();
    editor.setFocus(Qt::OtherFocusReason);
}

void TForm_Main::DropLibraryItem(const QPoint& clientPosition, const QString& itemID)
{
    TVisualEditorDev& editor = *m_VisualEditor;
    const TLibItem* item = TCoreServices::Exists() ? GlobalLibrary().FindByID(itemID) : nullptr;
    const bool flash = dynamic_cast<const TLibFlash*>(item) != nullptr;
    if (!item || (!flash && !dynamic_cast<const TLibImage*>(item)))
        return;
    const TVEComponentClass componentClass =
        flash ? &TVEComponentFlash::StaticClassInfo() : &TVEComponentImage::StaticClassInfo();
    auto update = editor.UpdateGuard();
    auto group = editor.UndoGroupGuard();
    // In the page, where the pointer is on the page however far the view is scrolled.
    const TPoint position = editor.ClientToDocument({clientPosition.x(), clientPosition.y()});
    const QString id = editor.AddComponentAt(QStringLiteral("0"), componentClass, position, true);
    editor.SetCompProperty(id, flash ? QStringLiteral("FlashID") : QStringLiteral("PicID"), itemID, true);
    editor.SelectNone(true);
    editor.SelectComponent(id, true);
}

void TForm_Main::SetSurfaceFocused(bool focused)
{
    QPalette palette = m_PanelVE->palette();
    const QColor back = QApplication::palette().color(focused ? QPalette::Highlight : QPalette::Dark);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, QApplication::palette().color(
        focused ? QPalette::HighlightedText : QPalette::BrightText));
    m_PanelVE->setPalette(palette);
}

void TForm_Main::ClipboardChanged()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    Action(QStringLiteral("EditPaste"))->setEnabled(data && data->hasFormat(m_ClipboardFormat));
}
