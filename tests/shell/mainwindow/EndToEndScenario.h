#pragma once

// One user's session, shared by the end-to-end GoogleTest and the browser test's page writer: the
// whole program builds a page through its palette, property editor (cells, events list, values
// editor, rich-text row), action editor, library window and text editor; the components travel with Ctrl+C and Ctrl+V into a second main window on the
// same services, which saves the project; the first window opens and exports it. Failures to drive
// a window are thrown as std::runtime_error (the page writer has no test framework).

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPoint;
class QWidget;
class TForm_ActionEditor;
class TBoxRecorder;
class TForm_Main;
class TVelmoraProgram;
class TVisualEditorDev;

// What a step did, for the checks of whoever runs the scenario.
struct TEndToEndStep
{
    QString Name;
    TForm_Main* Window = nullptr;
    // Undo steps the step added to its window's history.
    int UndoAdded = 0;
};

// The names the scenario gives, and those the pasted components end up with.
struct TEndToEndNames
{
    static constexpr const char* Button = "BuyButton";
    static constexpr const char* Edit = "NameEdit";
    static constexpr const char* Combo = "Colours";
    static constexpr const char* Message = "Thank you for buying";
    static constexpr const char* Caption = "Bought";
    static constexpr const char* Text = "Welcome to the shop";
    static constexpr const char* Picture = "shop";
    // Of the page the first window exports, by kind ("Button", "Edit", "ComboBox", "Image", "Text").
    QString PastedName(const QString& kind) const;
    QStringList Pasted; // "kind=name" per pasted component
};

class TEndToEndScenario
{
public:
    // The program and the second window on folders below Folder (which must exist).
    explicit TEndToEndScenario(const QString& folder);
    ~TEndToEndScenario();
    TEndToEndScenario(const TEndToEndScenario&) = delete;
    TEndToEndScenario& operator=(const TEndToEndScenario&) = delete;

    // Called after every step.
    std::function<void(const TEndToEndStep&)> OnStep;

    // Every step up to the export of the first window's page to ExportFile.
    void Run(const QString& exportFile);

    TVelmoraProgram& Program() const { return *m_Program; }
    TForm_Main& First() const;
    TForm_Main& Second() const { return *m_Second; }
    const TEndToEndNames& Names() const { return m_Names; }
    QString ProjectFile() const;
    // The texts of the message boxes answered so far.
    const QStringList& Boxes() const;

private:
    void Step(const QString& name, TForm_Main& window, const std::function<void()>& act);
    QString Drop(TForm_Main& window, const QString& kind, const QPoint& at);
    void Select(TForm_Main& window, const QString& id);
    void TypeCell(const QString& tag, const QString& text);
    void ChooseCell(const QString& tag, const QString& line);
    QWidget* OpenCell(const QString& tag);
    void PressCellButton(const QString& tag);
    void EditEvent(const QString& event, const QString& value,
                   const std::function<void(TForm_ActionEditor&)>& act);
    void AddKindAndModify(TForm_ActionEditor& dialog, const QString& top, const QString& kind,
                          const std::function<void(QWidget*)>& answer);
    void Activate(TForm_Main& window);
    void Trigger(TForm_Main& window, const char* command);

    QString m_Folder;
    std::unique_ptr<TVelmoraProgram> m_Program;
    std::unique_ptr<TForm_Main> m_Second;
    QString m_SaveName;
    QString m_OpenName;
    QString m_ExportName;
    QString m_PictureFile;
    std::unique_ptr<TBoxRecorder> m_BoxRecorder;
    TEndToEndNames m_Names;
};
