// One run of the program: its shared services, its windows and the registration of component kinds.

#include "VelmoraApp.h"

#include "CoreActionLibrary.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsWebForm.h"
#include "CoreComponentsList.h"
#include "CoreComponentsTimer.h"
#include "CoreComponentsMedia.h"
#include "CoreComponentsPanel.h"
#include "CoreComponentsText.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "VisualEditor.h"
#include "f_ComponentList.h"
#include "f_TextEditor.h"
#include "f_Library.h"
#include "f_ActionEditor.h"
#include "f_ActionImage.h"
#include "f_Main.h"
#include "f_MainClipboard.h"
#include "f_MainProject.h"
#include "f_PropertyEditor.h"
#include "f_ViewExported.h"
#include "u_Configuration.h"
#include "u_QuitSignals.h"

#include <QApplication>
#include <QMessageBox>

namespace {
TVelmoraProgram* s_Program = nullptr;

TFormMainSetup MainWindowSetup(const TVelmoraStartup& startup, const QString& configFileName)
{
    TFormMainSetup setup;
    setup.ConfigFileName = configFileName;
    setup.ExecutableFolder = startup.ExecutableFolder;
    setup.Terminate = startup.Terminate;
    setup.UrlOpener = startup.UrlOpener;
    setup.DefaultBrowserPath = startup.DefaultBrowserPath;
    return setup;
}
} // namespace

TVelmoraProgram::TVelmoraProgram(const TVelmoraStartup& startup) : m_Startup(startup)
{
    VE_ASSERT(s_Program == nullptr, "The program runs already");
    m_Services = std::make_unique<TCoreServices>(startup.Places);
    if (m_Services->Folders().CreationFailed())
        QMessageBox::critical(nullptr, QStringLiteral("Velmora"), m_Services->Folders().FailureMessage(),
                              QMessageBox::Ok);

    RegisterComponentKinds();

    TFormMainSetup setup = MainWindowSetup(startup, startup.ConfigFileName);
    setup.ProjectArgument = startup.ProjectArgument;

    // The windows in their order; those made after the main window are its children.
    m_FormMain = std::make_unique<TForm_Main>(std::move(setup));
    // The actions reach the library of the page the main window shows.
    m_Services->RegisterMainEditor(&m_FormMain->VisualEditor());
    m_FormViewExported = new TForm_ViewExported(m_FormMain.get());
    m_FormMain->SetViewExported(m_FormViewExported);
    m_FormComponentList = new Tform_ComponentList(m_FormMain->VisualEditor(), m_FormMain.get());
    m_FormMain->JoinToolWindow(m_FormComponentList);
    m_FrmTextEditor = new TfrmTextEditor(m_FormMain.get());
    // Without a usable help folder the editor's help command is disabled, as the main window's are.
    if (m_FormMain->HasHelp())
        m_FrmTextEditor->SetHelp([main = m_FormMain.get()](int context) { main->OpenHelp(context); });
    m_FormLibrary = new TForm_Library(m_FormMain->VisualEditor(), m_FormMain.get());
    m_FormMain->JoinToolWindow(m_FormLibrary);
    // New, Open, Save, Save as, Close, Export HTML and the preview.
    new TMainProjectCommands(*m_FormMain, startup.ProjectDialogs);
    // Cut, Copy, Paste and their keys.
    new TMainClipboardCommands(*m_FormMain);
    m_FormPE = new TForm_PE(*m_FormMain, m_FormMain.get());
    m_FormMain->JoinToolWindow(m_FormPE);
    m_FormMain->SetPropertyEditor(m_FormPE);
    m_FormPE->SetTextEditor(m_FrmTextEditor);
    // The action editor picks the pictures of Image and BackImage actions in the library's chooser.
    TForm_ActionEditor::SetImageChooser([](TVLAction& action, QWidget* parent) {
        Tform_ActionImage chooser(parent);
        chooser.SetAction(&action);
        chooser.exec();
    });
    // A Text action's text is edited in the rich-text editor with its target's margins, which the
    // editor does not let the user change; a target that is gone gives a new Text's margins.
    TForm_ActionEditor::SetTextEditor([this](TVLActionText& action, TCoreComponentBase* target, QWidget*) {
        if (!m_FrmTextEditor)
            return;
        const auto* text = dynamic_cast<const TVEComponentText*>(target);
        action.RVStream().seek(0);
        m_FrmTextEditor->LoadRichText(&action.RVStream(), false, text ? text->Margins() : TVEComponentText::DefaultMargins);
        m_FrmTextEditor->exec();
    });
    s_Program = this;
}

TVelmoraProgram::~TVelmoraProgram()
{
    s_Program = nullptr;
    m_Services->RegisterMainEditor(nullptr);
    TForm_ActionEditor::SetImageChooser({});
    TForm_ActionEditor::SetTextEditor({});
    m_FormMain.reset();
    m_Services.reset();
}

void RegisterComponentKinds()
{
    RegisterFormControlKinds();
    RegisterCheckControlKinds();
    RegisterWebFormKinds();
    RegisterListKinds();
    RegisterTimerKinds();
    RegisterMediaKinds();
    RegisterPanelKinds();
    RegisterTextKinds();
}

std::unique_ptr<TForm_Main> TVelmoraProgram::MakeSecondMainWindow(const QString& configFileName) const
{
    auto window = std::make_unique<TForm_Main>(MainWindowSetup(m_Startup, configFileName));
    new TMainProjectCommands(*window, m_Startup.ProjectDialogs);
    new TMainClipboardCommands(*window);
    return window;
}

TVelmoraProgram* TVelmoraProgram::Instance()
{
    return s_Program;
}

TForm_ViewExported* TVelmoraProgram::Form_ViewExported() const
{
    return m_FormViewExported;
}

TfrmTextEditor* TVelmoraProgram::frmTextEditor() const
{
    return m_FrmTextEditor;
}

Tform_ComponentList* TVelmoraProgram::form_ComponentList() const
{
    return m_FormComponentList;
}

TForm_Library* TVelmoraProgram::Form_Library() const
{
    return m_FormLibrary;
}

TForm_PE* TVelmoraProgram::Form_PE() const
{
    return m_FormPE;
}

int RunVelmora(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Velmora"));

    TVelmoraStartup startup;
    startup.Places = TRunFolderPlaces::System();
    startup.ConfigFileName = TVLConfiguration::DefaultFileName();
    startup.ExecutableFolder = QCoreApplication::applicationDirPath();
    startup.ProjectArgument = QCoreApplication::arguments().value(1);
    // Before the run's folders are made, so that no signal can leave them behind.
    TQuitSignals quitSignals;
    TVelmoraProgram program(startup);
    quitSignals.OnQuit = [&program] { program.Form_Main().EndWithoutQuestion(); };
    program.Form_Main().show();
    // A signal handled while the start was still asking something found no loop to end.
    return quitSignals.Received() ? 0 : app.exec();
}
