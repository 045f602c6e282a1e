#pragma once

// The main window's clipboard: Cut, Copy and Paste of components with the actions they refer to,
// in the program's own clipboard format, between pages and between running copies of the program;
// Paste follows the clipboard, and the keys Ctrl+C, Ctrl+X and Ctrl+V reach the commands wherever
// the focus is not a text field.

#include "CorePageFile.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class TCoreComponentBase;
class TForm_Main;
class TVEComponent;
class TVisualEditorDev;

namespace ClipboardData {
// The largest clipboard text read (the cap of a project's page XML), its trailing NUL aside.
inline constexpr qsizetype MaxSize = CorePageFile::MaxBytes;
// The page file's version, written on the clipboard document's root.
inline constexpr const char* FileVersion = "1.4";
} // namespace ClipboardData

// Binds EditCut, EditCopy and EditPaste and the editor's three clipboard events of one main
// window, and filters the application's keys for it; lives as the window's child. The roads act
// on the editor that raised the event.
class TMainClipboardCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainClipboardCommands(TForm_Main& main);
    ~TMainClipboardCommands() override;

    // ---- the copy road

    // Unselects (as one undo step) every selected component that has a selected ancestor: it goes
    // to the clipboard inside that ancestor.
    static void SelectTopLevelOnly(TVisualEditorDev& editor);
    // The nearest selected ancestor below the root, or nullptr.
    static TVEComponent* SelectedAncestor(TVisualEditorDev& editor, const TVEComponent& component);
    // The clipboard document of the top-level selection and the actions its subtrees refer to
    // (in the order of the references; one referred to twice is written twice), as raw UTF-8 XML
    // followed by one NUL byte.
    static QByteArray SelectionData(TVisualEditorDev& editor);
    // SelectTopLevelOnly, then SelectionData put on the system clipboard under the program's type.
    void CopySelectionToClipboard(TVisualEditorDev& editor);

    // ---- the paste road

    // Reads clipboard data into the editor's page: into the one selected panel, else the page.
    // Pasted components get new names through one name table, and their IDs the stored ones only
    // when KeepIDs and the load checks allow them; the actions get new IDs, rewired through one map,
    // and join the editor's library. All or nothing: any failure takes back every step and raises
    // EVEError with the reader's message. Empty data, or the NUL alone, pastes nothing and says nothing.
    static void PasteData(TVisualEditorDev& editor, QByteArray data, bool keepIDs);
    // A detached copy of the component (its class, for the same editor) with its properties,
    // events and subtree.
    static std::unique_ptr<TCoreComponentBase> CloneComponent(const TCoreComponentBase& component);

    // ---- the editor's events and the keys

    void VisualEditorCopyProcess(TVisualEditorDev& sender);
    // Copy, then deletion of the selection: one undo step; the next Paste keeps the IDs.
    void VisualEditorCutProcess(TVisualEditorDev& sender);
    // The paste of the clipboard's data; a failure is raised with the message for the user.
    void VisualEditorPasteProcess(TVisualEditorDev& sender);
    // Ctrl+C, Ctrl+X, Ctrl+V run the commands; C, X and V otherwise are consumed. Only while the main
    // window is active and the focus is not a text field, spin box, combo box, cell editor or code
    // viewer. True when the key was taken.
    bool ApplicationEventsShortCut(QObject* watched, QEvent* event);


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FocusTakesText() const;

    TForm_Main& m_Main;
    // The main window's editor; gone first when the window is destroyed with its children.
    QPointer<TVisualEditorDev> m_Editor;
    bool m_CutPending = false;
};
