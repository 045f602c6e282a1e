// The editor control's selection: TVESelection, selecting with undo, moving it, its deferred events.

#include "VisualEditor.h"

#include "VEAssert.h"
#include "VEUndoRedoActions.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::vector<TVEComponent*> Snapshot(const TVEComponentList& list)
{
    std::vector<TVEComponent*> items;
    items.reserve(size_t(list.Count()));
    for (TVEComponent* c : list)
        items.push_back(c);
    return items;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TVESelection

TVESelection::TVESelection(TVisualEditorDev& editor) : m_Editor(editor)
{
}

bool TVESelection::Contains(const TVEComponent& component) const
{
    // A component is contained only when its vcsSelected flag is set and the slot it stores points
    // back to it; the bounds check guards against a slot index from a vector that has since
    // shrunk.
    const size_t slot = component.m_SelectionSlot;
    return component.State().Contains(vcsSelected) && slot < m_Slots.size() && m_Slots[slot] == &component;
}

bool TVESelection::Add(TVEComponent& component)
{
    VE_ASSERT(!Contains(component), "[Selection Add] Component already existing in the selection");
    // A new component takes the next slot at the end, so slot order is selection order.
    component.m_SelectionSlot = m_Slots.size();
    m_Slots.push_back(&component);
    m_ItemsStale = true;
    component.SetState(component.State() + vcsSelected);
    return true;
}

bool TVESelection::Remove(TVEComponent& component)
{
    VE_ASSERT(Contains(component), "[Selection Remove] Component doesn't exist in selection");
    // Removing leaves a null hole, so the other components keep their slot indexes.
    m_Slots[component.m_SelectionSlot] = nullptr;
    ++m_Holes;
    // Holes at the end are dropped at once and no longer counted.
    while (!m_Slots.empty() && !m_Slots.back()) {
        m_Slots.pop_back();
        --m_Holes;
    }
    // The vector is compacted once holes make up more than half of it; for example, 3 holes in 5
    // slots trigger it.
    if (m_Holes > m_Slots.size() / 2)
        Compact();
    m_ItemsStale = true;
    component.SetState(component.State() - vcsSelected);
    return true;
}

void TVESelection::Compact()
{
    // Compacting keeps the order of the remaining components and renumbers each one's slot.
    std::erase(m_Slots, nullptr);
    m_Holes = 0;
    for (size_t i = 0; i < m_Slots.size(); ++i)
        m_Slots[i]->m_SelectionSlot = i;
}

const TVEComponentList& TVESelection::Items() const
{
    // The list is rebuilt only after a change, in slot order, without the holes.
    if (m_ItemsStale) {
        m_Items.Clear();
        for (TVEComponent* c : m_Slots)
            if (c)
                m_Items.Add(c);
        m_ItemsStale = false;
    }
    return m_Items;
}

TVEComponent& TVESelection::GetComponent(int index) const
{
    VE_ASSERT(index >= 0 && index < GetCount(), "[Selection GetComponent] Component index is too high");
    return *Items()[index];
}

void TVESelection::Sort(int kind)
{
    // Any other kind leaves the order as it is.
    if (kind != SortByLeft && kind != SortByTop && kind != SortByZOrder)
        return;
    // After compacting, m_Slots holds no null, so every entry below has a key.
    Compact();
    // The order read is the settled one.
    if (kind == SortByZOrder)
        m_Editor.PlaceRestoredComponents();
    // Keys are taken once: a z-order is a search among the siblings.
    std::vector<std::pair<qint64, TVEComponent*>> keyed;
    keyed.reserve(m_Slots.size());
    for (TVEComponent* c : m_Slots) {
        const qint64 key = kind == SortByLeft ? c->Left() : kind == SortByTop ? c->Top() : c->GetZOrder();
        keyed.emplace_back(key, c);
    }
    // The stable sort keeps the current selection order among equal keys.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        m_Slots[i] = keyed[i].second;
        m_Slots[i]->m_SelectionSlot = i;
    }
    m_ItemsStale = true;
}

// ---------------------------------------------------------------------------------------------
// Selecting

void TVisualEditorDev::SelectComponent(const QString& id, bool recordUndo)
{
    SelectComponent(GetComponentByID(id), recordUndo);
}

void TVisualEditorDev::SelectComponent(TVEComponent& component, bool recordUndo)
{
    // An already selected component is left alone, with no undo action and no event.
    if (component.State().Contains(vcsSelected) || !m_Selection->Add(component))
        return;
    if (recordUndo)
        AddUndoAction(std::make_unique<TUndoCompSelect>(*this, component.ID(), true));
    Redraw();
    // When an update is open, the event is postponed.
    SelectionChanged();
}

void TVisualEditorDev::UnselectComponent(const QString& id, bool recordUndo)
{
    UnselectComponent(GetComponentByID(id), recordUndo);
}

void TVisualEditorDev::UnselectComponent(TVEComponent& component, bool recordUndo)
{
    if (!component.State().Contains(vcsSelected) || !m_Selection->Remove(component))
        return;
    if (recordUndo)
        AddUndoAction(std::make_unique<TUndoCompSelect>(*this, component.ID(), false));
    Redraw();
    SelectionChanged();
}

void TVisualEditorDev::ToggleSelection(const QString& id, bool recordUndo)
{
    ToggleSelection(GetComponentByID(id), recordUndo);
}

void TVisualEditorDev::ToggleSelection(TVEComponent& component, bool recordUndo)
{
    // The toggle follows the vcsSelected flag.
    if (component.State().Contains(vcsSelected))
        UnselectComponent(component, recordUndo);
    else
        SelectComponent(component, recordUndo);
}

void TVisualEditorDev::SelectNone(bool recordUndo)
{
    auto update = UpdateGuard();
    auto group = UndoGroupGuard();
    // Each item is unselected from a copy, from the last one to the first, inside one update and
    // one undo group.
    const std::vector<TVEComponent*> items = Snapshot(m_Selection->Items());
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        UnselectComponent(**it, recordUndo);
}

void TVisualEditorDev::SelectAll(bool recordUndo)
{
    auto update = UpdateGuard();
    auto group = UndoGroupGuard();
    // Only the direct children of the editor's container are selected.
    SelectNone(recordUndo);
    if (!Container())
        return;
    for (TVEComponent* c : Container()->Children())
        SelectComponent(*c, recordUndo);
}

void TVisualEditorDev::UnselectNotIn(const TVEComponent* parent, bool recordUndo)
{
    auto update = UpdateGuard();
    auto group = UndoGroupGuard();
    const std::vector<TVEComponent*> items = Snapshot(m_Selection->Items());
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if ((*it)->Parent() != parent)
            UnselectComponent(**it, recordUndo);
    }
}

void TVisualEditorDev::RestrictSelectionToOneLevel(bool recordUndo)
{
    // The selection is reduced to the level of the last component in it; an empty selection is
    // left alone.
    if (const TVEComponent* last = m_Selection->Last())
        UnselectNotIn(last->Parent(), recordUndo);
}

void TVisualEditorDev::MoveSelection(int dx, int dy, bool recordUndo)
{
    auto update = UpdateGuard();
    auto group = UndoGroupGuard();
    for (TVEComponent* c : Snapshot(m_Selection->Items())) {
        // vcsMoving is set during the two writes for components that do not have it yet, and the
        // guard removes it again afterwards, even when a write throws.
        const bool wasMoving = c->State().Contains(vcsMoving);
        if (!wasMoving)
            c->SetState(c->State() + vcsMoving);
        auto restore = MakeScopeGuard([c, wasMoving] {
            if (!wasMoving)
                c->SetState(c->State() - vcsMoving);
        });
        // The new coordinates are summed in qint64 and clamped before being written as text.
        SetCompProperty(*c, QStringLiteral("Left"), QString::number(VEClampToInt32(qint64(c->Left()) + dx)), recordUndo);
        SetCompProperty(*c, QStringLiteral("Top"), QString::number(VEClampToInt32(qint64(c->Top()) + dy)), recordUndo);
    }
}

// ---------------------------------------------------------------------------------------------
// Deferred events

void TVisualEditorDev::SelectionChanged()
{
    if (UpdateCount() > 0) {
        // While an update is open, only the pending flag is set and the host's handler is not
        // called.
        m_SelectionChangedPending = true;
        return;
    }
    m_SelectionChangedPending = false;
    if (OnSelectionChanged)
        OnSelectionChanged(*this);
}

void TVisualEditorDev::SelectionPositionChanged()
{
    if (UpdateCount() > 0) {
        m_SelectionPositionChangedPending = true;
        return;
    }
    // The position event follows the same rule: it is postponed while an update is open.
    m_SelectionPositionChangedPending = false;
    if (OnSelectionPositionChanged)
        OnSelectionPositionChanged(*this);
}
