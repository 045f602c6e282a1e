#pragma once

// The action editor: the modal dialog in which the user builds the list of actions that run when
// one event of one page component (or one value or iteration of it) fires.

#include "CoreActions.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMainWindow;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TActionsPopup;
class TColoredVirtualDrawTree;
class TCoreComponentBase;
class TObjectPopup;
class TVEComponentWebPage;
class TVLActionID;
class TVLActionIDContainer;
class TVLActionLibrary;
class TVLActionText;
class TVisualEditorDev;

// "Action Editor ...". Works on a copy of the event's references (WorkingActions); actions it makes
// enter the page's library at once; OK hands the list to the component, Cancel deletes the actions
// made for the list being edited, the close box does neither. Records no undo step. Rows of both
// trees and the component list hold IDs only: a row whose action is gone draws nothing.
class TForm_ActionEditor : public QDialog
{
    Q_OBJECT

public:
    enum class TInsertMode { Before, After };
    enum class TDropSource { AvailableActions, ActionsList };
    // Where a drop lands in the actions list.
    struct TDropPlace
    {
        int Row;  // -1: below the last row (or an empty list)
        TInsertMode Mode;
        bool operator==(const TDropPlace&) const = default;
    };
    // The image chooser for the Image and BackImage actions (the library window's), set by the
    // program; without one, Modify only marks the list changed.
    using TImageChooser = std::function<void(TVLAction& action, QWidget* parent)>;
    // The rich-text editor for a Text action, with the target component (nullptr when it is gone:
    // the editor then uses its default margins); without one, Modify only marks the list changed.
    using TTextEditor = std::function<void(TVLActionText& action, TCoreComponentBase* target, QWidget* parent)>;

    explicit TForm_ActionEditor(QWidget* parent = nullptr);
    ~TForm_ActionEditor() override;

    static void SetImageChooser(TImageChooser chooser);
    static void SetTextEditor(TTextEditor editor);

    // Prepares the dialog for the event of the component in the editor's page; the caller then
    // runs it modally.
    void EditActions(TCoreComponentBase* component, const QString& eventName, TVisualEditorDev* editor);

    // ---- the lists and choices
    void FillObjectList();
    void FillEventList();
    void FillValueList();
    void SelectObject(const QString& componentID);
    void SelectEvent(const QString& name);
    void SelectValue(const QString& caption);
    void LoadEventActions();
    void ApplyChanges();
    void DiscardChanges();

    // ---- editing the list
    // A new action of the class in the page's library, referenced at Index (0 when negative).
    TVLAction* AddAction(TVLActionClass actionClass, const QString& dstCmp, int index);
    // A new action of the kind node Source, before or after the row Target (-1: after the last).
    TVLAction* AddActionKind(TInsertMode mode, int target, QTreeWidgetItem* source);
    // The selected kind nodes, in the order they were selected, before or after Target.
    void AddSelectedActions(TInsertMode mode, int target);
    // Where a drop at Pos (viewport coordinates of the actions list) lands: nothing over a
    // selected row or over the middle third of a row.
    std::optional<TDropPlace> DropPlaceAt(const QPoint& pos) const;
    // Carries out a drop: a copy of the selected kinds, or a move of the selected rows; works on
    // WorkingActions, then rebuilds the list and restores the selection. False when nothing happens.
    bool DropAt(int target, TInsertMode mode, TDropSource source);
    void MoveUp();
    void MoveDown();
    void DeleteSelectedAction();
    void ClearAllActions();
    void ModifySelectedAction();
    void ExpandAll();
    void ContractAll();
    void AddThisAction();
    void BtnOKClick();
    void BtnCancelClick();

    // ---- state
    TCoreComponentBase* CurrentComponent() const;
    const QString& EventName() const { return m_EventName; }
    const QString& ValueName() const { return m_ValueName; }
    bool Modified() const { return m_Modified; }
    const QStringList& Components() const { return m_Components; }
    const TVLActionIDContainer& WorkingActions() const { return *m_WorkingActions; }
    // The rows selected in the actions list, ascending.
    QList<int> SelectedRows() const;
    // The action ID a row of the actions list holds.
    QString RowActionID(int row) const;

    QTreeWidget* ComponentsTree() const;
    TColoredVirtualDrawTree* ActionsTree() const;
    TObjectPopup* lblppObject() const { return m_lblppObject; }
    TActionsPopup* lblppEvent() const { return m_lblppEvent; }
    TActionsPopup* lblppValueList() const { return m_lblppValueList; }
    QWidget* pnlValueList() const { return m_pnlValueList; }
    QLabel* lblListValue() const { return m_lblListValue; }
    QAction* AddThisActionCommand() const { return m_AddThisAction; }
    QAction* MoveUpCommand() const { return m_MoveUp; }
    QAction* MoveDownCommand() const { return m_MoveDown; }
    QAction* ClearAllCommand() const { return m_ClearAll; }
    QAction* ModifyCommand() const { return m_Modify; }
    QPushButton* BtnOK() const { return m_BtnOK; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }

    // Refreshes the enabled state of the tool bar commands.
    void UpdateCommandStates();
    // Fills the kinds of a top-level node of the available actions, once.
    void FillKinds(QTreeWidgetItem* top);
    // Clears the selection of the actions list (a drag from the available actions starts).
    void ClearActionsSelection();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape is Cancel: the actions made for the list leave the library again.
    void keyPressEvent(QKeyEvent* event) override;

private:
    class TAvailableTree;
    class TActionsList;

    static TImageChooser& ImageChooser();
    static TTextEditor& TextEditor();
    TVLActionLibrary* Library() const;
    TCoreComponentBase* ComponentByID(const QString& id) const;
    // The text of the component's top-level node and object item.
    QString ComponentCaption(const TCoreComponentBase& component) const;
    // Rebuilds the list from WorkingActions; the rows of the references in Select are selected,
    // Current is the current row.
    void RebuildActionsTree(const QSet<const TVLActionID*>& select, const TVLActionID* current);
    QSet<const TVLActionID*> SelectedRefs() const;
    TVLActionID* RefAt(int row) const;
    // Moves the selected rows as a group before or after Target (a row that is not selected).
    void MoveSelectedRows(int target, TInsertMode mode);
    void MarkBold(const QString& componentID);
    // Yes, No and Cancel: Yes applies, No discards, Cancel cancels the switch.
    void AskToValidate(const QString& question, bool& cancel);
    void ConfirmChanges(bool& cancel);
    // Moves each selected row one place up (Step -1) or down (Step 1) unless its neighbour there is
    // selected too.
    void MoveSelectedRowsBy(int step);
    void ObjectBeforeChange(const QString& componentID, bool& cancel);
    void EventBeforeChange(const QString& caption, bool& cancel);
    void ValueBeforeChange(const QString& caption, bool& cancel);
    void PaintRow(QPainter& painter, const QRect& rect, QTreeWidgetItem* item);
    void EditWithDialog(TVLAction& action);

    TVisualEditorDev* m_Editor = nullptr;
    TVEComponentWebPage* m_Page = nullptr;
    QString m_CurrentComponentID;
    QString m_EventName;
    QString m_ValueName;
    QStringList m_Components;
    std::unique_ptr<TVLActionIDContainer> m_LoadedActions;
    std::unique_ptr<TVLActionIDContainer> m_WorkingActions;
    bool m_Modified = false;
    const QString m_GeneralActionsText;
    const QString m_WebPageText;
    QString m_BoldComponentID;

    QMainWindow* m_LeftPanel;
    QMainWindow* m_RightPanel;
    QToolBar* m_tbAvailable;
    QToolBar* m_tbManageActions;
    TAvailableTree* m_ComponentsTree;
    TActionsList* m_ActionsTree;
    TObjectPopup* m_lblppObject;
    TActionsPopup* m_lblppEvent;
    TActionsPopup* m_lblppValueList;
    QWidget* m_pnlValueList;
    QLabel* m_lblListValue;
    QAction* m_ExpandAll;
    QAction* m_ContractAll;
    QAction* m_AddThisAction;
    QAction* m_MoveUp;
    QAction* m_MoveDown;
    QAction* m_Delete;
    QAction* m_ClearAll;
    QAction* m_Modify;
    QPushButton* m_BtnOK;
    QPushButton* m_BtnCancel;
};
