// The main window's project, export and preview commands: New, Open, Save, Close, Export HTML, Preview.

#include "f_MainProject.h"

#include "CoreRichTextServices.h"

#include "CoreBrowsers.h"
#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreRichTextServices.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "VisualEditor.h"
#include "f_Library.h"
#include "f_Main.h"
#include "f_PropertyEditor.h"
#include "u_ProjectFile.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace {

// File name of the preview page. PreviewInBrowser joins it to the work folder, so every preview
// exports to this same name.
const QString PreviewFileName = QStringLiteral("tempProject.htm");

// Filter list shared by the save and open project dialogs. The project filter comes first, so a
// new dialog starts on it.
QStringList ProjectFilters()
{
    return {TMainProjectCommands::tr("Velmora project file  (*.vlp)"), TMainProjectCommands::tr("All files  (*.*)")};
}

// Runs the dialog modally and returns its first selected path. Both a cancel and an empty
// selection give an empty string, which every caller reads as "cancelled".
QString RunDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

TMainProjectCommands::TMainProjectCommands(TForm_Main& main, TProjectDialogs dialogs)
    : QObject(&main), m_Main(main), m_Dialogs(std::move(dialogs))
{
    setObjectName(QStringLiteral("MainProjectCommands"));
    // Each hook the caller left empty gets the program's own dialog. The dialog is built anew on
    // each call and freed at the end of the lambda's return statement.
    if (!m_Dialogs.SaveProjectName)
        m_Dialogs.SaveProjectName = [](QWidget* parent, const QString& current) {
            return RunDialog(*MakeSaveProjectDialog(parent, current));
        };
    if (!m_Dialogs.OpenProjectName)
        m_Dialogs.OpenProjectName = [](QWidget* parent) { return RunDialog(*MakeOpenProjectDialog(parent)); };
    if (!m_Dialogs.ExportFileName)
        m_Dialogs.ExportFileName = [](QWidget* parent) { return RunDialog(*MakeExportDialog(parent)); };

    // The window's actions and editor may outlive this object while the window is taken down.
    QPointer<TMainProjectCommands> self(this);
    TVisualEditorDev& editor = m_Main.VisualEditor();
    // The editor hooks hold only a QPointer to this object, so a save or load event that arrives
    // after it is destroyed does nothing.
    editor.OnSaveFileProcess = [self](TVisualEditorDev& sender, const QString& fileName, bool& cancel) {
        if (self)
            self->VisualEditorSaveFileProcess(sender, fileName, cancel);
    };
    editor.OnLoadFileProcess = [self](TVisualEditorDev& sender, const QString& fileName, bool& cancel) {
        if (self)
            self->VisualEditorLoadFileProcess(sender, fileName, cancel);
    };
    // With this object gone, the name request is cancelled rather than left to go on with the name
    // unchanged.
    editor.OnSaveFileNeedName = [self](TVisualEditorDev& sender, QString& fileName, bool& cancel) {
        if (self)
            self->VisualEditorSaveFileNeedName(sender, fileName, cancel);
        else
            cancel = true;
    };

    // Table of action names and the member functions that serve them. Save as and Close come from
    // here as well.
    const std::pair<const char*, void (TMainProjectCommands::*)()> commands[] = {
        {"FileNew", &TMainProjectCommands::FileNewExecute},
        {"FileOpen", &TMainProjectCommands::FileOpenExecute},
        {"FileSave", &TMainProjectCommands::FileSaveExecute},
        {"FileSaveAs", &TMainProjectCommands::FileSaveAsExecute},
        {"FileExportHTML", &TMainProjectCommands::FileExportHTMLExecute},
        {"FileClose", &TMainProjectCommands::FileCloseExecute},
    };
    for (const auto& [name, handler] : commands)
        m_Main.SetCommandHandler(m_Main.Action(QString::fromLatin1(name)), [self, handler = handler] {
            if (self)
                (self.data()->*handler)();
        });
    m_Main.SetPreviewInBrowser([self](TBrowser& browser) {
        if (self)
            self->PreviewInBrowser(browser);
    });
}

TMainProjectCommands::~TMainProjectCommands() = default;

std::unique_ptr<QFileDialog> TMainProjectCommands::MakeSaveProjectDialog(QWidget* parent, const QString& current)
{
    // The default suffix appends ".vlp" when the typed name has none. The project's current name
    // is preselected when there is one.
    auto dialog = std::make_unique<QFileDialog>(parent, tr("Save project"));
    dialog->setObjectName(QStringLiteral("SaveProjectDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(ProjectFilters());
    dialog->setDefaultSuffix(QStringLiteral("vlp"));
    if (!current.isEmpty())
        dialog->selectFile(current);
    return dialog;
}

std::unique_ptr<QFileDialog> TMainProjectCommands::MakeOpenProjectDialog(QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, tr("Open project"));
    dialog->setObjectName(QStringLiteral("OpenDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts only a file that is already there.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(ProjectFilters());
    dialog->setDefaultSuffix(QStringLiteral("vlp"));
    return dialog;
}

std::unique_ptr<QFileDialog> TMainProjectCommands::MakeExportDialog(QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, tr("Export HTML"));
    dialog->setObjectName(QStringLiteral("SaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // A single filter, so exports always default to ".htm".
    dialog->setNameFilters({tr("HTML webpage  (*.htm)")});
    dialog->setDefaultSuffix(QStringLiteral("htm"));
    return dialog;
}

// ---------------------------------------------------------------------------------------------
// Commands

void TMainProjectCommands::NewProject()
{
    // Order: a fresh page, then the rich-text styles reset and the library cleared. After that,
    // the library-list event tells its listeners the list changed.
    m_Main.VisualEditor().NewFile();
    m_Main.RichTextServices().ResetRichTextStyles();
    GlobalLibrary().Clear();
    Disp_LibListUpdated().Fire(&m_Main);
    // Select all has something to act on in any page, but nothing is selected yet, so the
    // selection commands are turned off.
    m_Main.Action(QStringLiteral("EditSelectAll"))->setEnabled(true);
    m_Main.EnableProjectActions(true);
    m_Main.EnableSelectionActions(false);
    m_Main.RebuildPreviewMenu();
}

void TMainProjectCommands::FileNewExecute()
{
    // A false answer means the user cancelled the save question, and the current project stays as
    // it is.
    if (!m_Main.AskSaveCurrentFile(m_Main.VisualEditor()))
        return;
    NewProject();
    // A new project shows every item of its (empty) library.
    if (auto* library = qobject_cast<TForm_Library*>(m_Main.ToolWindow(QString::fromLatin1(ToolWindowNames::Library))))
        library->RefreshList(TForm_Library::AllItems);
}

void TMainProjectCommands::FileOpenExecute()
{
    if (!m_Main.AskSaveCurrentFile(m_Main.VisualEditor()))
        return;
    const QString fileName = m_Dialogs.OpenProjectName(&m_Main);
    if (fileName.isEmpty())
        return;
    // The page is reset before loading so nothing from the previous project's library or styles
    // carries over. The menu and selection steps run again after LoadFile so they match the state
    // it leaves.
    NewProject();
    m_Main.VisualEditor().LoadFile(fileName);
    m_Main.RebuildPreviewMenu();
    m_Main.EnableSelectionActions(false);
}

void TMainProjectCommands::FileSaveExecute()
{
    // The editor runs the save itself, through the name-request and save-process hooks set in the
    // constructor.
    m_Main.VisualEditor().SaveFile();
}

void TMainProjectCommands::FileSaveAsExecute()
{
    m_Main.VisualEditor().SaveFileAs();
}

void TMainProjectCommands::FileExportHTMLExecute()
{
    // An empty name means the dialog was cancelled and nothing is exported.
    const QString fileName = m_Dialogs.ExportFileName(&m_Main);
    if (!fileName.isEmpty())
        ExportHTML(fileName);
}

// ---------------------------------------------------------------------------------------------
// Roads

void TMainProjectCommands::ExportHTML(const QString& fileName)
{
    ExportHTMLFile(m_Main.VisualEditor(), fileName);
}

void TMainProjectCommands::PreviewInBrowser(TBrowser& browser)
{
    // The work folder is cleared before each preview. The page path is made absolute so the
    // browser receives a full path.
    DeleteTempFolder(false);
    const QString target = QFileInfo(GetTempFolder(false) + PreviewFileName).absoluteFilePath();
    ExportHTML(target);
    // Started directly, never through a shell: the browser's path and the page's path are taken
    // as they are, whatever characters they hold.
    try {
        CoreBrowsers::LaunchBrowser(browser, target);
    } catch (const EBrowserLaunchError&) {
        // Only a launch failure is caught here; errors raised by the export itself pass on to the
        // caller.
        ShowError(tr("An error occured while previewing your file"));
    }
}

void TMainProjectCommands::ShowError(const QString& text)
{
    QMessageBox::critical(&m_Main, QStringLiteral("Velmora"), text, QMessageBox::Ok);
}

// ---------------------------------------------------------------------------------------------
// The editor's file events

void TMainProjectCommands::VisualEditorSaveFileProcess(TVisualEditorDev& sender, const QString& fileName, bool&)
{
    // Events from any other editor are ignored and cancel is left untouched.
    if (&sender != &m_Main.VisualEditor())
        return;
    SaveProjectFile(sender, fileName);
}

void TMainProjectCommands::VisualEditorLoadFileProcess(TVisualEditorDev& sender, const QString& fileName, bool& cancel)
{
    if (&sender != &m_Main.VisualEditor())
        return;
    // The chooser takes the names the page was read with in one pass, also after a failed read.
    auto names = MakeScopeGuard([this] {
        // The property editor may be absent, in which case the guard does nothing.
        if (TForm_PE* properties = m_Main.PropertyEditor())
            properties->RefreshComponentNames();
    });
    const TProjectOpenResult result = OpenProjectFile(sender, fileName);
    // After a failed step the page is left untitled, so that Save asks for a name instead of
    // writing a partial page over the file that could not be read.
    cancel = !result.Succeeded();
    // The error message and the warnings are separate. Either one, both or neither may be shown;
    // the warnings appear one per line in a single box.
    if (!result.Message.isEmpty())
        ShowError(result.Message);
    if (!result.Warnings.isEmpty())
        QMessageBox::warning(&m_Main, QStringLiteral("Velmora"), result.Warnings.join(QLatin1Char('\n')),
                             QMessageBox::Ok);
}

void TMainProjectCommands::VisualEditorSaveFileNeedName(TVisualEditorDev& sender, QString& fileName, bool& cancel)
{
    // The editor's current file name is offered as the starting choice. On cancel, fileName keeps
    // its previous value and only cancel is set.
    const QString chosen = m_Dialogs.SaveProjectName(&m_Main, sender.FileName());
    if (chosen.isEmpty())
        cancel = true;
    else
        fileName = chosen;
}
