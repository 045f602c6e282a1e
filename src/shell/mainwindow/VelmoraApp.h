#pragma once

// One run of the program: its shared services, its windows and the registration of component kinds.

#include "CoreUtils.h"
#include "f_MainProject.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QApplication;
class TCoreServices;
class TForm_Main;
class TForm_PE;
class TForm_ViewExported;
class TVEComponent;
class TVLActionLibrary;
class TVisualEditorDev;
class TForm_Library;
class Tform_ComponentList;
class QUrl;
class TfrmTextEditor;

// What a start needs to know; RunVelmora fills it from the system, tests with their own places.
struct TVelmoraStartup
{
    TRunFolderPlaces Places;
    QString ConfigFileName;
    QString ExecutableFolder;
    // The first command-line argument (a project to open), may be empty.
    QString ProjectArgument;
    // Ends the program at once ("&Exit"); empty: QCoreApplication::exit(0).
    std::function<void()> Terminate;
    // Opens web pages (also those the help links to); empty: the desktop's handler.
    std::function<bool(const QUrl&)> UrlOpener;
    // The system's default browser for a start without browsers, asked on the background pool once
    // the main window is shown; empty: the system's own answer.
    std::function<QString()> DefaultBrowserPath;
    // The project commands' file dialogs; empty members: the program's own.
    TProjectDialogs ProjectDialogs;
};

// One run of the program: owns the run's shared services (folders, dispatchers, the action
// library lookup) and the windows. Made before any window and destroyed after the last one: the windows
// go first (the main window with its children), the services after them.
class TVelmoraProgram
{
public:
    explicit TVelmoraProgram(const TVelmoraStartup& startup);
    ~TVelmoraProgram();
    TVelmoraProgram(const TVelmoraProgram&) = delete;
    TVelmoraProgram& operator=(const TVelmoraProgram&) = delete;

    // The running program, or nullptr; the windows reach each other through it.
    static TVelmoraProgram* Instance();

    TCoreServices& Services() const { return *m_Services; }
    TForm_Main& Form_Main() const { return *m_FormMain; }
    TForm_ViewExported* Form_ViewExported() const;
    Tform_ComponentList* form_ComponentList() const;
    // The rich-text editor, made once and reused for every text.
    TfrmTextEditor* frmTextEditor() const;
    TForm_Library* Form_Library() const;
    TForm_PE* Form_PE() const;

    // Another main window on this run's services, with its own project and clipboard commands and
    // its own configuration file; the caller destroys it before the program. Components travel
    // between the two pages through the clipboard.
    std::unique_ptr<TForm_Main> MakeSecondMainWindow(const QString& configFileName) const;

private:
    TVelmoraStartup m_Startup;
    std::unique_ptr<TCoreServices> m_Services;
    std::unique_ptr<TForm_Main> m_FormMain;
    QPointer<TForm_ViewExported> m_FormViewExported;
    QPointer<Tform_ComponentList> m_FormComponentList;
    QPointer<TfrmTextEditor> m_FrmTextEditor;
    QPointer<TForm_Library> m_FormLibrary;
    QPointer<TForm_PE> m_FormPE;
};

// Registers the page component kinds that exist, once; the palette finds them by type name.
void RegisterComponentKinds();

// Starts the program on an existing QApplication and runs its event loop; returns the exit code.
// SIGTERM and SIGINT end it as a quit does, without the save question.
int RunVelmora(QApplication& app);
