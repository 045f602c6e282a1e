// The editor control's commands on the whole selection: alignment, gravity, z-order and the keyboard.
// Each command is one update bracket and one undo group, and writes through SetCompProperty, except
// sending to the back and bringing to the front, which make the new order in one pass and record the
// same steps.

#include "VisualEditor.h"
#include "VEUndoRedoActions.h"

#include <QHash>
#include <QKeyEvent>
#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

std::vector<TVEComponent*> SelectedItems(const TVESelection& selection)
{
    std::vector<TVEComponent*> items;
    items.reserve(size_t(selection.GetCount()));
    for (TVEComponent* c : selection.Items())
        items.push_back(c);
    return items;
}

QString Decimal(qint64 value)
{
    return QString::number(VEClampToInt32(value));
}

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kZOrder = QStringLiteral("ZOrder");

} // namespace

// ---------------------------------------------------------------------------------------------
// Alignment and gravity

template <typename F>
void TVisualEditorDev::AlignSelection(bool recordUndo, F writes)
{
    auto update = UpdateGuard();
    auto group = UndoGroupGuard();
    RestrictSelectionToOneLevel(recordUndo);
    writes(SelectedItems(*m_Selection));
}

void TVisualEditorDev::AlignLefts(bool recordUndo)
{
    AlignSelection(recordUndo, [&](const std::vector<TVEComponent*>& items) {
        qint64 left = std::numeric_limits<int>::max();
        for (const TVEComponent* c : items)
            left = std::min<qint64>(left, c->Left());
        for (TVEComponent* c : items)
            SetCompProperty(*c, kLeft, Decimal(left), recordUndo);
    });
}

void TVisualEditorDev::AlignRights(bool recordUndo)
{
    AlignSelection(recordUndo, [&](const std::vector<TVEComponent*>& items) {
        qint64 right = std::numeric_limits<int>::min();
        for (const TVEComponent* c : items)
            right = std::max(right, qint64(c->Left()) + c->Width());
        for (TVEComponent* c : items)
            SetCompProperty(*c, kLeft, Decimal(right - c->Width()), recordUndo);
    });
}

void TVisualEditorDev::AlignTops(bool recordUndo)
{
    AlignSelection(recordUndo, [&](const std::vector<TVEComponent*>& items) {
        qint64 top = std::numeric_limits<int>::max();
        for (const TVEComponent* c : items)
            top = std::min<qint64>(top, c->Top());
        for (TVEComponent* c : items)
            SetCompProperty(*c, kTop, Decimal(top), recordUndo);
    });
}

void TVisualEditorDev::AlignBottoms(bool recordUndo)
{
    AlignSelection(recordUndo, [&](const std::vector<TVEComponent*>& items) {
        qint64 bottom = std::numeric_limits<int>::min();
        for (const TVEComponent* c : items)
            bottom = std::max(bottom, qint64(c->Top()) + c->Height());
        for (TVEComponent* c : items)
            SetCompProperty(*c, kTop, Decimal(bottom - c->Height()), recordUndo);
    });
}

void TVisualEditorDev::AlignCenters(bool recordUndo)
{
    AlignSelection(recordUndo, [&](const std::vector<TVEComponent*>& items) {
        if (items.empty())
            return;
        // Halves truncate toward zero.
        const qint64 middle = qint64(items[0]->Left()) + items[0]->Width() / 2;
        for (size_t i = 1; i < items.size(); ++i)
            SetCompProperty(*items[i], kLeft, Decimal(middle - items[i]->Width() / 2), recordUndo);
    });
}

void TVisualEditorDev::AlignMiddles(bool recordUndo)
{
    AlignSelection(recordUndo, [&](const std::vector<TVEComponent*>& items) {
        if (items.empty())
            return;
        const qint64 middle = qint64(items[0]->Top()) + items[0]->Height() / 2;
        for (size_t i = 1; i < items.size(); ++i)
            SetCompProperty(*items[i], kTop, Decimal(middle - items[i]->Height() / 2), recordUndo);
    });
}

void TVisualEditorDev::GravityLeft(bool recordUndo)
{
    AlignSelection(recordUndo, [&](const std::vector<TVEComponent*>& selected) {
        if (selected.size() < 2)
            return;
        m_Selection->Sort(TVESelection::SortByLeft);
        const std::vector<TVEComponent*> items = SelectedItems(*m_Selection);
        // Each one follows where the previous one ended up (a container may have clamped it).
        for (size_t i = 1; i < items.size(); ++i)
            SetCompProperty(*items[i], kLeft, Decimal(qint64(items[i - 1]->Left()) + items[i - 1]->Width()), recordUndo);
    });
}

void TVisualEditorDev::GravityTop(bool recordUndo)
{
    AlignSelection(recordUndo, [&](const std::vector<TVEComponent*>& selected) {
        if (selected.size() < 2)
            return;
        m_Selection->Sort(TVESelection::SortByTop);
        const std::vector<TVEComponent*> items = SelectedItems(*m_Selection);
        for (size_t i = 1; i < items.size(); ++i)
            SetCompProperty(*items[i], kTop, Decimal(qint64(items[i - 1]->Top()) + items[i - 1]->Height()), recordUndo);
    });
}

// ---------------------------------------------------------------------------------------------
// Z-order

void TVisualEditorDev::SendCompToBack(const QString& id, bool recordUndo)
{
    auto update = UpdateGuard();
    SetCompProperty(GetComponentByID(id), kZOrder, QStringLiteral("0"), recordUndo);
}

void TVisualEditorDev::SendCompBackward(const QString& id, bool recordUndo)
{
    auto update = UpdateGuard();
    TVEComponent& c = GetComponentByID(id);
    SetCompProperty(c, kZOrder, Decimal(qint64(c.GetZOrder()) - 1), recordUndo);
}

void TVisualEditorDev::BringCompForward(const QString& id, bool recordUndo)
{
    auto update = UpdateGuard();
    TVEComponent& c = GetComponentByID(id);
    SetCompProperty(c, kZOrder, Decimal(qint64(c.GetZOrder()) + 1), recordUndo);
}

void TVisualEditorDev::BringCompToFront(const QString& id, bool recordUndo)
{
    auto update = UpdateGuard();
    TVEComponent& c = GetComponentByID(id);
    if (c.Parent())
        SetCompProperty(c, kZOrder, Decimal(c.Parent()->Children().Count() - 1), recordUndo);
}

void TVisualEditorDev::SendToBack(bool recordUndo)
{
    StackSelection(false, recordUndo);
}

void TVisualEditorDev::BringToFront(bool recordUndo)
{
    StackSelection(true, recordUndo);
}

void TVisualEditorDev::StackSelection(bool toFront, bool recordUndo)
{
    auto update = UpdateGuard();
    auto group = UndoGroupGuard();
    PlaceRestoredComponents();
    m_Selection->Sort(TVESelection::SortByZOrder);
    // Each parent's selected children, lowest first.
    std::vector<TVEComponent*> parents;
    QHash<TVEComponent*, std::vector<TVEComponent*>> selectedIn;
    for (TVEComponent* c : SelectedItems(*m_Selection)) {
        if (!c->Parent())
            continue;
        std::vector<TVEComponent*>& list = selectedIn[c->Parent()];
        if (list.empty())
            parents.push_back(c->Parent());
        list.push_back(c);
    }
    // Written as if one after the other, nearest the end they go to first: the k-th from that end
    // takes the k-th place from it, passing only unselected siblings, so the selected keep their
    // order and each one leaves from the index it had before the command. One already in its place
    // (a paste is on top) records no step. The new order is made in one pass; sending each one to
    // the end instead would move every sibling in between, at a cost growing with the square of
    // their number, for the command and for its undo.
    bool moved = false;
    for (TVEComponent* parent : parents) {
        const std::vector<TVEComponent*>& selected = selectedIn[parent];
        const int count = parent->Children().Count();
        const int selectedCount = int(selected.size());
        std::vector<int> from;
        from.reserve(selected.size());
        for (TVEComponent* c : selected)
            from.push_back(c->GetZOrder());
        const auto target = [&](int i) { return toFront ? count - selectedCount + i : i; };
        bool changed = false;
        for (int i = 0; i < selectedCount && !changed; ++i)
            changed = from[size_t(i)] != target(i);
        if (!changed)
            continue;
        for (int k = 0; k < selectedCount; ++k) {
            const int i = toFront ? selectedCount - 1 - k : k;
            if (recordUndo && from[size_t(i)] != target(i))
                AddUndoAction(std::make_unique<TUndoCompChangeProperty>(*this, selected[size_t(i)]->ID(), kZOrder,
                                                                       QVariant(from[size_t(i)]), QVariant(target(i))));
        }
        std::vector<TVEComponent*> order;
        order.reserve(size_t(count));
        if (!toFront)
            order.insert(order.end(), selected.begin(), selected.end());
        size_t next = 0;
        int index = 0;
        for (TVEComponent* child : parent->Children()) {
            if (next < from.size() && from[next] == index)
                ++next;
            else
                order.push_back(child);
            ++index;
        }
        if (toFront)
            order.insert(order.end(), selected.begin(), selected.end());
        parent->ArrangeChildren(order);
        moved = true;
    }
    if (moved)
        Redraw();
    m_Modified = true;
}

void TVisualEditorDev::SendBackward(bool recordUndo)
{
    StepZOrder(-1, recordUndo);
}

void TVisualEditorDev::BringForward(bool recordUndo)
{
    StepZOrder(+1, recordUndo);
}

void TVisualEditorDev::StepZOrder(int step, bool recordUndo)
{
    auto update = UpdateGuard();
    auto group = UndoGroupGuard();
    m_Selection->Sort(TVESelection::SortByZOrder);
    std::vector<TVEComponent*> items = SelectedItems(*m_Selection);
    // The ones nearest the end they move toward go first, so each passes an unselected sibling.
    if (step > 0)
        std::reverse(items.begin(), items.end());
    // A selected component that cannot move (it is at the end) holds back the selected sibling
    // next to it, and so on along the run: the run keeps its order instead of turning over.
    QSet<const TVEComponent*> held;
    for (TVEComponent* c : items) {
        bool holds = false;
        if (const TVEComponent* parent = c->Parent()) {
            const int target = c->GetZOrder() + step;
            holds = target < 0 || target >= parent->Children().Count() || held.contains(parent->Children()[target]);
        }
        if (holds) {
            held.insert(c);
            // Written in place like the clamped write at the end: no step, but the document counts
            // as modified as after every command.
            auto bracket = UpdateGuard();
            SetCompProperty(*c, kZOrder, Decimal(c->GetZOrder()), recordUndo);
        } else if (step < 0) {
            SendCompBackward(c->ID(), recordUndo);
        } else {
            BringCompForward(c->ID(), recordUndo);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard

bool TVisualEditorDev::WantsKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

bool TVisualEditorDev::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // Shift inverts the grid's snap setting: grid steps or single pixels.
    const int step = SnapWanted(modifiers) ? Grid().Size() : 1;
    switch (key) {
    case Qt::Key_Left:
        MoveSelection(-step, 0, true);
        return true;
    case Qt::Key_Right:
        MoveSelection(step, 0, true);
        return true;
    case Qt::Key_Up:
        if (ctrl && shift)
            BringToFront(true);
        else if (ctrl)
            BringForward(true);
        else
            MoveSelection(0, -step, true);
        return true;
    case Qt::Key_Down:
        if (ctrl && shift)
            SendToBack(true);
        else if (ctrl)
            SendBackward(true);
        else
            MoveSelection(0, step, true);
        return true;
    case Qt::Key_Delete:
        DeleteSelection(true);
        return true;
    default:
        return false;
    }
}

void TVisualEditorDev::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    try {
        handled = KeyDown(event->key(), event->modifiers());
    } catch (const std::exception& e) {
        ReportHandlerError("key", e);
        handled = true;
    }
    // Escape is kept too, so that it does not close a dialog around the surface.
    if (handled || WantsKey(event->key())) {
        event->accept();
        return;
    }
    TVisualEditorBase::keyPressEvent(event);
}

bool TVisualEditorDev::event(QEvent* event)
{
    // The editor's own keys are not taken by shortcuts while it has the focus.
    if (event->type() == QEvent::ShortcutOverride && WantsKey(static_cast<QKeyEvent*>(event)->key())) {
        event->accept();
        return true;
    }
    return TVisualEditorBase::event(event);
}
