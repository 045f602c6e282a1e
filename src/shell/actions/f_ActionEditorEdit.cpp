// The action editor's trees, drag and drop, and the commands that edit the working list.

#include "f_ActionEditor.h"

#include "f_ActionEditorTrees.h"

#include "CoreActionID.h"
#include "CoreActionLibrary.h"
#include "CoreActions_Kinds.h"
#include "CoreActionsUtils.h"
#include "CoreComponentBase.h"
#include "CoreWebPage.h"
#include "VisualEditor.h"
#include "c_LabelPopup.h"
#include "f_ActionBorders.h"
#include "f_ActionDelay.h"
#include "f_ActionFont.h"
#include "f_ActionGoto.h"
#include "f_ActionPosition.h"
#include "f_CaptionEdit.h"
#include "u_ActionDialogSupport.h"
#include "u_GuardedSlot.h"
#include "u_WindowSize.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace {

// The private MIME type that both trees drag with; SourceOf refuses any drag that lacks it.
const QString kDragFormat = QStringLiteral("application/x-velmora-action-editor");

// The payload only tags the drag as "kinds" or "actions". The drop works out the source from
// event->source(), not from these bytes.
QMimeData* DragData(TForm_ActionEditor::TDropSource source)
{
    auto* data = new QMimeData;
    data->setData(kDragFormat,
                  source == TForm_ActionEditor::TDropSource::AvailableActions ? "kinds" : "actions");
    return data;
}

// Steps an enum to its next value and wraps at count. For example, with count 3 the value 2 gives
// (2 + 1) % 3 = 0. The enum's values must run 0 to count - 1.
template <typename T>
T Next(T value, int count)
{
    return T((int(value) + 1) % count);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The trees

TForm_ActionEditor::TAvailableTree::TAvailableTree(TForm_ActionEditor& owner) : QTreeWidget(&owner), m_Owner(owner)
{
    setObjectName(QStringLiteral("ComponentsTree"));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setMouseTracking(true);
    setRootIsDecorated(true);
    // Kinds are filled in lazily, when a component node is expanded.
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { RunGuarded(this, [this, item] { m_Owner.FillKinds(item); }); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { m_Owner.UpdateCommandStates(); });
    // Only a selected kind item (one with a parent) is added on double-click. It is appended,
    // because target -1 means after the last row.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent() && item->isSelected())
            RunGuarded(this, [this, item] { m_Owner.AddActionKind(TInsertMode::After, -1, item); });
    });
}

// Nothing is dragged unless the first selected item is a kind, not a component node.
void TForm_ActionEditor::TAvailableTree::startDrag(Qt::DropActions /*supportedActions*/)
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty() || !selected.front()->parent())
        return;
    // DropPlaceAt refuses selected rows, so clearing the list's selection makes every row a drop
    // target for new kinds.
    m_Owner.ClearActionsSelection();
    auto* drag = new QDrag(this);
    drag->setMimeData(DragData(TDropSource::AvailableActions));
    drag->exec(Qt::CopyAction);
}

TForm_ActionEditor::TActionsList::TActionsList(TForm_ActionEditor& owner)
    : TColoredVirtualDrawTree(&owner), m_Owner(owner)
{
    setObjectName(QStringLiteral("ActionsTree"));
    setHeaderHidden(true);
    setIndentation(0);
    setRootIsDecorated(false);
    // DropPlaceAt splits rows into thirds, so these 35 pixels give zones of 11 pixels.
    SetNodeHeight(35);
    SetFocusedSelectionColor(QColor(189, 205, 249));
    SetUnfocusedSelectionColor(QColor(219, 219, 219));
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Each row is painted by the dialog, not by the tree's default drawing.
    OnDrawNode = [this](QPainter& painter, const QRect& rect, QTreeWidgetItem* item) {
        m_Owner.PaintRow(painter, rect, item);
    };
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { m_Owner.UpdateCommandStates(); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            GuardedSlot(this, [this] { m_Owner.ModifySelectedAction(); }));
}

QString TForm_ActionEditor::TActionsList::DragFormat()
{
    return kDragFormat;
}

void TForm_ActionEditor::TActionsList::startDrag(Qt::DropActions /*supportedActions*/)
{
    if (selectedItems().isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(DragData(TDropSource::ActionsList));
    drag->exec(Qt::MoveAction);
}

// Accepts a drag only if it carries the private format and comes from the dialog's components tree
// or from this list. Drags in that format from anywhere else get nullopt.
std::optional<TForm_ActionEditor::TDropSource>
TForm_ActionEditor::TActionsList::SourceOf(const QDropEvent* event) const
{
    if (!event->mimeData()->hasFormat(DragFormat()))
        return std::nullopt;
    if (event->source() == m_Owner.m_ComponentsTree)
        return TDropSource::AvailableActions;
    if (event->source() == this)
        return TDropSource::ActionsList;
    return std::nullopt;
}

void TForm_ActionEditor::TActionsList::dragEnterEvent(QDragEnterEvent* event)
{
    if (SourceOf(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm_ActionEditor::TActionsList::dragMoveEvent(QDragMoveEvent* event)
{
    // Recomputed on every move. It is empty over a selected row or a row's middle third, and that
    // also refuses the drop. The viewport update redraws or erases the line.
    m_Indicator = SourceOf(event) ? m_Owner.DropPlaceAt(event->position().toPoint()) : std::nullopt;
    if (m_Indicator)
        event->acceptProposedAction();
    else
        event->ignore();
    viewport()->update();
}

void TForm_ActionEditor::TActionsList::dragLeaveEvent(QDragLeaveEvent* event)
{
    // Cleared so that no stale insertion line stays painted after the drag leaves.
    m_Indicator.reset();
    viewport()->update();
    TColoredVirtualDrawTree::dragLeaveEvent(event);
}

void TForm_ActionEditor::TActionsList::dropEvent(QDropEvent* event)
{
    m_Indicator.reset();
    const auto source = SourceOf(event);
    const auto place = source ? m_Owner.DropPlaceAt(event->position().toPoint()) : std::nullopt;
    if (!place) {
        event->ignore();
        return;
    }
    // The list is rebuilt by the drop itself: the view must not move rows of its own.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // place->Row may be -1, which means below the last row; DropAt turns that into an append or a
    // move to the end.
    RunGuarded(this, [&] { m_Owner.DropAt(place->Row, place->Mode, *source); });
}

void TForm_ActionEditor::TActionsList::keyPressEvent(QKeyEvent* event)
{
    // Delete removes the selected rows. Every other key keeps the tree's normal handling.
    if (event->key() == Qt::Key_Delete) {
        RunGuarded(this, [this] { m_Owner.DeleteSelectedAction(); });
        return;
    }
    TColoredVirtualDrawTree::keyPressEvent(event);
}

void TForm_ActionEditor::TActionsList::paintEvent(QPaintEvent* event)
{
    TColoredVirtualDrawTree::paintEvent(event);
    if (!m_Indicator)
        return;
    // Where the drop goes: a line at the edge of the target row (or below the last row).
    int y = 0;
    // Row -1 (below the rows) has no item, so the line goes under the last row. In an empty list y
    // stays 0.
    if (QTreeWidgetItem* item = topLevelItem(m_Indicator->Row)) {
        const QRect rect = visualItemRect(item);
        y = m_Indicator->Mode == TInsertMode::Before ? rect.top() : rect.bottom();
    } else if (topLevelItemCount() > 0) {
        y = visualItemRect(topLevelItem(topLevelItemCount() - 1)).bottom();
    }
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(0, 0, 0), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}

// ---------------------------------------------------------------------------------------------
// Adding

TVLAction* TForm_ActionEditor::AddAction(TVLActionClass actionClass, const QString& dstCmp, int index)
{
    // The action is created in the page library first, and then its ID is inserted into the
    // working list. The index is clamped, so with 3 rows an index of 7 appends at 3 and -4 inserts
    // at 0.
    TVLActionLibrary* library = Library();
    VE_ASSERT(library != nullptr, "The action editor has no page library");
    TVLAction* action = library->AddAction(actionClass, dstCmp);
    const int count = m_WorkingActions->ActionList().Count();
    m_WorkingActions->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), std::clamp(index, 0, count));
    m_Modified = true;
    return action;
}

// source must be a kind item. An empty component ID means the general actions, and the kind role
// indexes into that kinds array. Returns nullptr when the component is gone or the index is out of
// range.
TVLAction* TForm_ActionEditor::AddActionKind(TInsertMode mode, int target, QTreeWidgetItem* source)
{
    if (!source || !source->parent())
        return nullptr;
    const QString componentID = source->data(0, TAvailableTree::kComponentRole).toString();
    const int kind = source->data(0, TAvailableTree::kKindRole).toInt();
    const TArrayActionsClass* kinds = nullptr;
    QString dstCmp;
    if (componentID.isEmpty()) {
        kinds = &InitGeneralActionClasses();
        dstCmp = m_GeneralActionsText;
    } else if (TCoreComponentBase* component = ComponentByID(componentID)) {
        kinds = &component->AllowedActions();
        dstCmp = ComponentCaption(*component);
    }
    if (!kinds || kind < 0 || std::size_t(kind) >= kinds->size())
        return nullptr;

    const int count = m_WorkingActions->ActionList().Count();
    // An out-of-range target means the last row. For example, with 5 rows, target 9 becomes 4 and
    // After gives index 5 (append). With an empty list the target is -1 and the index stays 0.
    if (target < 0 || target >= count)
        target = count - 1;
    int index = 0;
    if (target >= 0)
        index = mode == TInsertMode::Before ? target : target + 1;
    // Selection and focus are kept as references, not row numbers, because the insertion shifts
    // rows; the rebuild restores them on the same actions.
    const QSet<const TVLActionID*> selected = SelectedRefs();
    const TVLActionID* current = RefAt(m_ActionsTree->indexOfTopLevelItem(m_ActionsTree->currentItem()));
    TVLAction* action = AddAction((*kinds)[std::size_t(kind)].ActionClass, dstCmp, index);
    RebuildActionsTree(selected, current);
    return action;
}

void TForm_ActionEditor::AddSelectedActions(TInsertMode mode, int target)
{
    const QList<QTreeWidgetItem*> sources = m_ComponentsTree->selectedItems();
    if (sources.isEmpty() || !sources.front()->parent())
        return;
    const bool afterTarget = mode == TInsertMode::After && target >= 0;
    if (afterTarget) {
        // Each right after the target, last first, so that they end in selection order.
        for (auto it = sources.rbegin(); it != sources.rend(); ++it)
            AddActionKind(mode, target, *it);
    } else if (mode == TInsertMode::Before && target >= 0) {
        // Each insertion pushes the target row down one, so target + i always sits just before it.
        // For example, kinds A and B before row 2 give A at 2 and B at 3, with the old row 2 now
        // at 4.
        for (int i = 0; i < sources.size(); ++i)
            AddActionKind(mode, target + i, sources[i]);
    } else {
        // With no target, every kind is appended in selection order.
        for (QTreeWidgetItem* source : sources)
            AddActionKind(TInsertMode::After, -1, source);
    }
}

// Appends every selected kind at the end of the working list.
void TForm_ActionEditor::AddThisAction()
{
    AddSelectedActions(TInsertMode::After, -1);
}

// ---------------------------------------------------------------------------------------------
// Drag and drop

std::optional<TForm_ActionEditor::TDropPlace> TForm_ActionEditor::DropPlaceAt(const QPoint& pos) const
{
    QTreeWidgetItem* item = m_ActionsTree->itemAt(pos);
    // Below the last row the place is row -1, After, which the drop treats as the end of the list.
    if (!item)
        return TDropPlace{-1, TInsertMode::After};
    // A selected row is part of what is being dragged, so it is not a drop place.
    if (item->isSelected())
        return std::nullopt;
    // Thirds of the row: Qt's own drop zones are a few pixels of a 35-pixel row.
    const QRect rect = m_ActionsTree->visualItemRect(item);
    const int offset = pos.y() - rect.top();
    const int third = rect.height() / 3;
    const int row = m_ActionsTree->indexOfTopLevelItem(item);
    // With a 35-pixel row, third is 11. Offsets 0–10 insert before the row, 24–34 after it, and
    // 11–23 give no place.
    if (offset < third)
        return TDropPlace{row, TInsertMode::Before};
    if (offset >= rect.height() - third)
        return TDropPlace{row, TInsertMode::After};
    return std::nullopt;
}

bool TForm_ActionEditor::DropAt(int target, TInsertMode mode, TDropSource source)
{
    const int count = m_WorkingActions->ActionList().Count();
    // A target past the end is treated like a drop below the rows.
    if (target >= count)
        target = -1;
    if (source == TDropSource::AvailableActions) {
        // A new kind dropped at the edge of the focused row goes there too: only a move drags
        // the focused row itself.
        const int before = count;
        // A drop below the rows always appends after the last row. The result reports whether any
        // action was actually added.
        AddSelectedActions(target < 0 ? TInsertMode::After : mode, target);
        return m_WorkingActions->ActionList().Count() != before;
    }
    // For a move, "below the rows" means after the last row. An empty list leaves -1, and the move
    // is refused.
    if (target < 0)
        target = count - 1;
    // The focused row is part of what is dragged: dropping at its edge moves nothing.
    const int focused = m_ActionsTree->indexOfTopLevelItem(m_ActionsTree->currentItem());
    if (target < 0 || SelectedRows().isEmpty() || SelectedRows().contains(target) || target == focused)
        return false;
    // Returns true even if the move leaves the order as it was.
    MoveSelectedRows(target, mode);
    return true;
}

void TForm_ActionEditor::MoveSelectedRows(int target, TInsertMode mode)
{
    // The moved rows are taken as references first, because each Move changes the row numbers. The
    // anchor is then looked up again on every step.
    TVLActionIDList& list = m_WorkingActions->ActionList();
    const QList<int> rows = SelectedRows();
    std::vector<TVLActionID*> moved;
    for (int row : rows)
        moved.push_back(list.GetItem(row));
    TVLActionID* anchor = list.GetItem(target);
    const TVLActionID* current = RefAt(m_ActionsTree->indexOfTopLevelItem(m_ActionsTree->currentItem()));
    if (mode == TInsertMode::After) {
        // Each row is placed right after the anchor, last one first, so that they end in selection
        // order. The decrement allows for the row leaving its old place ahead of the anchor. For
        // example, in A B C D, moving A after C gives to = 3, which becomes 2.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            const int from = list.IndexOf(*it);
            int to = list.IndexOf(anchor) + 1;
            if (from < to)
                --to;
            list.Move(from, to);
        }
    } else {
        // Each row goes right before the anchor, in selection order, so they stay in that order in
        // front of it.
        for (TVLActionID* ref : moved) {
            const int from = list.IndexOf(ref);
            int to = list.IndexOf(anchor);
            if (from < to)
                --to;
            list.Move(from, to);
        }
    }
    m_Modified = true;
    // The moved actions stay selected after the rebuild, and focus stays on the same action.
    RebuildActionsTree(QSet<const TVLActionID*>(moved.begin(), moved.end()), current);
}

// ---------------------------------------------------------------------------------------------
// Moving and deleting

void TForm_ActionEditor::MoveSelectedRowsBy(int step)
{
    TVLActionIDList& list = m_WorkingActions->ActionList();
    QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // Down goes from the last selected row to the first.
    if (step > 0)
        std::reverse(rows.begin(), rows.end());
    const QSet<const TVLActionID*> selected = SelectedRefs();
    const TVLActionID* current = RefAt(m_ActionsTree->indexOfTopLevelItem(m_ActionsTree->currentItem()));
    for (int row : rows) {
        const int to = row + step;
        // A row stops at the list's ends and never swaps with another selected row. For example,
        // with rows 0 and 1 selected, moving up moves neither: row 0 has no row above, and row 1
        // would land on selected row 0.
        if (to >= 0 && to < list.Count() && !selected.contains(list.GetItem(to)))
            list.Move(row, to);
    }
    m_Modified = true;
    RebuildActionsTree(selected, current);
}

void TForm_ActionEditor::MoveUp()
{
    MoveSelectedRowsBy(-1);
}

void TForm_ActionEditor::MoveDown()
{
    MoveSelectedRowsBy(1);
}

void TForm_ActionEditor::DeleteSelectedAction()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    TVLActionLibrary* library = Library();
    TVLActionIDList& list = m_WorkingActions->ActionList();
    // Works from the last row to the first, so the row numbers still to be visited stay valid
    // after each removal.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        TVLActionID* ref = list.GetItem(*it);
        // An action made since loading goes at once; the loaded ones wait for OK.
        if (library && !m_LoadedActions->ContainsActionID(ref->ActionID()))
            if (TVLAction* action = library->FindAction(ref->ActionID()))
                library->RemoveAction(action);
        // The reference leaves the working list whether or not its action was removed from the
        // library.
        m_WorkingActions->RemoveActionID(ref);
    }
    m_Modified = true;
    // Nothing stays selected or focused after a delete.
    RebuildActionsTree({}, nullptr);
}

void TForm_ActionEditor::ClearAllActions()
{
    // No is the default answer, so pressing Enter keeps the actions.
    if (QMessageBox::information(this, QStringLiteral("Information"),
                                 QStringLiteral("You are about to clear all the actions. Are you sure you want to "
                                                "continue ?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Only actions made since loading are removed from the library here; the loaded ones are only
    // dropped from the working list. The loop runs before Clear, while the references still exist.
    if (TVLActionLibrary* library = Library())
        for (int i = 0; i < m_WorkingActions->ActionList().Count(); ++i) {
            const QString id = m_WorkingActions->ActionList().GetItem(i)->ActionID();
            if (!m_LoadedActions->ContainsActionID(id))
                if (TVLAction* action = library->FindAction(id))
                    library->RemoveAction(action);
        }
    m_WorkingActions->Clear();
    m_Modified = true;
    RebuildActionsTree({}, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Modify

void TForm_ActionEditor::ModifySelectedAction()
{
    // Works on the focused row and narrows the selection to it alone.
    QTreeWidgetItem* item = m_ActionsTree->currentItem();
    if (!item)
        return;
    m_ActionsTree->clearSelection();
    item->setSelected(true);
    TVLActionLibrary* library = Library();
    // The row stores its action's ID under Qt::UserRole. If no library or matching action is
    // found, no dialog opens.
    TVLAction* action = library ? library->FindAction(item->data(0, Qt::UserRole).toString()) : nullptr;
    if (action)
        EditWithDialog(*action);
    // The list is marked modified and repainted even when the dialog was cancelled. The repaint
    // picks up any change to the row's drawn text.
    m_Modified = true;
    m_ActionsTree->viewport()->update();
}

// Chooses the editor from the action's dynamic type, and the first match wins. The Border, Delay,
// Font, GoTo and Position dialogs write into the action themselves. The others set the new value
// here, and only when a choice was made.
void TForm_ActionEditor::EditWithDialog(TVLAction& action)
{
    if (auto* backColor = dynamic_cast<TVLActionBackColor*>(&action)) {
        if (const auto chosen = ChooseHTMLColor(this, backColor->NewColor()))
            backColor->SetNewColor(*chosen);
    } else if (dynamic_cast<TVLActionBackImage*>(&action) || dynamic_cast<TVLActionImage*>(&action)) {
        // Image actions can only be edited when an image chooser callback has been set; otherwise
        // nothing happens.
        if (ImageChooser())
            ImageChooser()(action, this);
    } else if (auto* border = dynamic_cast<TVLActionBorder*>(&action)) {
        TFormActionBorders dialog(this);
        dialog.SetAction(border);
        dialog.exec();
    } else if (auto* caption = dynamic_cast<TVLActionCaption*>(&action)) {
        TFormCaptionEdit dialog(this);
        dialog.SetText(caption->NewCaption());
        if (dialog.exec() == QDialog::Accepted)
            caption->SetNewCaption(dialog.Text());
    } else if (auto* checked = dynamic_cast<TVLActionChecked*>(&action)) {
        // A Checked action has no dialog: each edit steps it to the next of its three values.
        checked->SetChecked(Next(checked->Checked(), 3));
    } else if (auto* delay = dynamic_cast<TVLActionDelay*>(&action)) {
        TFormActionDelay dialog(this);
        dialog.SetAction(delay);
        dialog.exec();
    } else if (auto* enabled = dynamic_cast<TVLActionEnabled*>(&action)) {
        // Enabled just flips on each edit.
        enabled->SetNewEnabled(!enabled->NewEnabled());
    } else if (auto* font = dynamic_cast<TVLActionFont*>(&action)) {
        TFormActionFont dialog(this);
        dialog.SetAction(font);
        dialog.exec();
    } else if (auto* goTo = dynamic_cast<TVLActionGoTo*>(&action)) {
        TFormActionGoto dialog(this);
        dialog.SetAction(goTo);
        dialog.exec();
    } else if (auto* location = dynamic_cast<TVLActionLocation*>(&action)) {
        bool ok = false;
        const QString answer =
            AskText(this, QStringLiteral("Location"), QStringLiteral("New Location"), location->URL(), &ok);
        if (ok)
            location->SetURL(answer);
    } else if (auto* message = dynamic_cast<TVLActionMessage*>(&action)) {
        bool ok = false;
        const QString answer = AskText(this, tr("Change message"), tr("Enter new message"), message->NewMessage(), &ok);
        if (ok)
            message->SetNewMessage(answer);
    } else if (auto* position = dynamic_cast<TVLActionPosition*>(&action)) {
        TFormActionPosition dialog(this);
        dialog.SetAction(position);
        dialog.exec();
    } else if (auto* text = dynamic_cast<TVLActionText*>(&action)) {
        if (TextEditor()) {
            // The target is the first component of exactly that name; none when it is gone.
            TCoreComponentBase* target = nullptr;
            for (const QString& id : m_Components)
                if (TCoreComponentBase* component = ComponentByID(id); component && component->Name() == text->DstCmp()) {
                    target = component;
                    break;
                }
            // The editor gets a null target when no component has the action's destination name.
            TextEditor()(*text, target, this);
        }
    } else if (auto* align = dynamic_cast<TVLActionTextAlign*>(&action)) {
        // Text alignment steps through its four values, and Visibility through three, wrapping to
        // the first.
        align->SetNewTextAlign(Next(align->NewTextAlign(), 4));
    } else if (auto* visibility = dynamic_cast<TVLActionVisibility*>(&action)) {
        visibility->SetVisibility(Next(visibility->Visibility(), 3));
    }
    // HistoryBack, HistoryForward, Reset and Submit have nothing to edit.
}
