#pragma once

// The main window's project, export and preview commands: New, Open, Save, Save as, Close, Export
// HTML and the preview in a browser, with their dialogs and messages. It plugs the file roads of
// u_ProjectFile into the main window's editor events, commands and preview menu.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QFileDialog;
class QWidget;
class TBrowser;
class TForm_Main;
class TVisualEditorDev;

// The file dialogs of the commands; each gives the chosen path, or an empty string when cancelled.
// Empty members: the program's own dialogs (below). Tests give their own.
struct TProjectDialogs
{
    // The name dialog of Save and Save as; Current is the project's name so far.
    std::function<QString(QWidget* parent, const QString& current)> SaveProjectName;
    std::function<QString(QWidget* parent)> OpenProjectName;
    std::function<QString(QWidget* parent)> ExportFileName;
};

// Binds the commands and the editor's file events of one main window and serves them; lives as the
// window's child.
class TMainProjectCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainProjectCommands(TForm_Main& main, TProjectDialogs dialogs = {});
    ~TMainProjectCommands() override;

    // The program's dialogs: for the project's name (save, "*.vlp", asks before overwriting), for
    // opening a project and for the exported page (save, "*.htm", asks before overwriting).
    static std::unique_ptr<QFileDialog> MakeSaveProjectDialog(QWidget* parent, const QString& current);
    static std::unique_ptr<QFileDialog> MakeOpenProjectDialog(QWidget* parent);
    static std::unique_ptr<QFileDialog> MakeExportDialog(QWidget* parent);

    // ---- commands

    // New and Close: the save question, then a new empty page with an empty library.
    void FileNewExecute();
    void FileCloseExecute() { FileNewExecute(); }
    // The save question, the open dialog, then a new page into which the chosen project is loaded.
    void FileOpenExecute();
    void FileSaveExecute();
    void FileSaveAsExecute();
    void FileExportHTMLExecute();

    // ---- roads

    // Exports the page to FileName (see ExportHTMLFile), with the progress window.
    void ExportHTML(const QString& fileName);
    // Exports into the work folder as "tempProject.htm" and starts the browser on that page.
    void PreviewInBrowser(TBrowser& browser);

    // ---- the editor's file events

    void VisualEditorSaveFileProcess(TVisualEditorDev& sender, const QString& fileName, bool& cancel);
    void VisualEditorLoadFileProcess(TVisualEditorDev& sender, const QString& fileName, bool& cancel);
    void VisualEditorSaveFileNeedName(TVisualEditorDev& sender, QString& fileName, bool& cancel);

private:
    // A new empty page, library and action library, the commands enabled for it.
    void NewProject();
    void ShowError(const QString& text);

    TForm_Main& m_Main;
    TProjectDialogs m_Dialogs;
};
