// Undo and redo: steps, groups of steps, the two stacks and the manager that records and moves steps.

#include "VEUndoRedo.h"

#include "VEAssert.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TUndoRedoAction

QString TUndoRedoAction::GetCaption() const
{
    return QString();
}

void TUndoRedoAction::Execute()
{
}

void TUndoRedoAction::Reverse()
{
}

// Both calls are virtual, so a subclass that overrides only Execute and Reverse still gets them
// here.
void TUndoRedoAction::ExecuteAndReverse()
{
    Execute();
    Reverse();
}

// ---------------------------------------------------------------------------------------------
// TUndoRedoActionGroup

void TUndoRedoActionGroup::Add(std::unique_ptr<TUndoRedoAction> step)
{
    VE_ASSERT(step != nullptr, "An undo group cannot hold an empty step");
    m_Children.push_back(std::move(step));
}

const TUndoRedoAction& TUndoRedoActionGroup::Child(int index) const
{
    VE_ASSERT(index >= 0 && index < Count(), "Undo group index out of range");
    return *m_Children[size_t(index)];
}

void TUndoRedoActionGroup::Execute()
{
    TUndoRedoAction::Execute();
    // Each recorded step takes back its own change, so the newest change is taken back first.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
        (*it)->Execute();
}

void TUndoRedoActionGroup::Reverse()
{
    TUndoRedoAction::Reverse();
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
        (*it)->Reverse();
    // With children A, B, C, Execute runs C, B, A. After Reverse the order is C, B, A, so the next
    // Execute runs A, B, C, the order in which the changes were first made.
    std::reverse(m_Children.begin(), m_Children.end());
}

void TUndoRedoActionGroup::ExecuteAndReverse()
{
    // The base methods are called directly, not the group's overrides, so each child is visited
    // only once, in the loop below.
    TUndoRedoAction::Execute();
    TUndoRedoAction::Reverse();
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
        (*it)->ExecuteAndReverse();
    std::reverse(m_Children.begin(), m_Children.end());
}

// ---------------------------------------------------------------------------------------------
// TUndoRedoStack

TUndoRedoStack::~TUndoRedoStack()
{
    Clear();
}

void TUndoRedoStack::Push(std::unique_ptr<TUndoRedoAction> step)
{
    VE_ASSERT(step != nullptr, "An undo stack cannot hold an empty step");
    m_Items.push_back(std::move(step));
}

const TUndoRedoAction* TUndoRedoStack::Top() const
{
    return m_Items.empty() ? nullptr : m_Items.back().get();
}

void TUndoRedoStack::Clear()
{
    // Popping one at a time destroys the steps newest first.
    while (!m_Items.empty())
        m_Items.pop_back();
}

void TUndoRedoStack::Transfer(TUndoRedoStack* target)
{
    if (m_Items.empty())
        return;
    // The step leaves the stack before it runs: if Execute throws, the local pointer destroys it
    // and the stack no longer holds it.
    std::unique_ptr<TUndoRedoAction> step = std::move(m_Items.back());
    m_Items.pop_back();
    if (!target) {
        step->Execute();
        return;
    }
    step->ExecuteAndReverse();
    // The step reaches Target only after it has executed and reversed without throwing.
    target->Push(std::move(step));
}

// ---------------------------------------------------------------------------------------------
// TVEUndoRedo

TVEUndoRedo::~TVEUndoRedo() = default;

void TVEUndoRedo::AddAction(std::unique_ptr<TUndoRedoAction> step)
{
    VE_ASSERT(step != nullptr, "An empty undo step cannot be recorded");
    if (!m_OpenGroups.empty()) {
        // Inside a group the redo stack and OnChange are left alone until the outermost group is
        // closed.
        m_OpenGroups.back()->Add(std::move(step));
        return;
    }
    m_UndoStack.Push(std::move(step));
    // A new step is recorded after a change that no redo step foresaw, so the redo history is
    // dropped.
    m_RedoStack.Clear();
    Changed();
}

void TVEUndoRedo::BeginGroup()
{
    m_OpenGroups.push_back(std::make_unique<TUndoRedoActionGroup>());
}

void TVEUndoRedo::EndGroup()
{
    VE_ASSERT(!m_OpenGroups.empty(), "Unpaired EndGroup call");
    std::unique_ptr<TUndoRedoActionGroup> group = std::move(m_OpenGroups.back());
    m_OpenGroups.pop_back();
    if (group->Count() > 0)
        AddAction(std::move(group));
}

void TVEUndoRedo::CancelGroup()
{
    VE_ASSERT(!m_OpenGroups.empty(), "Unpaired CancelGroup call");
    std::unique_ptr<TUndoRedoActionGroup> group = std::move(m_OpenGroups.back());
    m_OpenGroups.pop_back();
    // Executing takes back the group's steps newest first. The group is destroyed when the scope
    // ends, and OnChange does not run.
    group->Execute();
}

void TVEUndoRedo::Undo()
{
    Transfer(m_UndoStack, m_RedoStack);
}

void TVEUndoRedo::Redo()
{
    Transfer(m_RedoStack, m_UndoStack);
}

void TVEUndoRedo::Transfer(TUndoRedoStack& from, TUndoRedoStack& to)
{
    // Nothing runs and OnChange is not called when there is no step to move.
    if (!from.HasItems())
        return;
    try {
        from.Transfer(&to);
    } catch (...) {
        // The failed step is gone and the document is in an unknown state between two entries.
        m_UndoStack.Clear();
        m_RedoStack.Clear();
        Changed();
        throw;
    }
    Changed();
}

void TVEUndoRedo::ClearStacks()
{
    m_UndoStack.Clear();
    m_RedoStack.Clear();
    Changed();
}

void TVEUndoRedo::Changed()
{
    // No handler may be set; then nothing is notified.
    if (m_OnChange)
        m_OnChange();
}
