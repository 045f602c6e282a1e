#pragma once

// Undo and redo: undoable steps, groups of steps, the two stacks and the manager that records steps,
// nests groups and moves steps between the stacks.
//
// A recorded step is an inverse: Execute takes back the change just made. Undo executes the newest
// step of the undo stack and pushes it, reversed, on the redo stack; Redo does the opposite.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Base of every undoable step. Execute applies the step in its present direction; Reverse turns it
// into its own inverse without applying anything; the caption names what the next Execute does.
// Subclasses call the inherited Execute and Reverse first. Steps refer to components by ID.
class TUndoRedoAction
{
public:
    TUndoRedoAction() = default;
    TUndoRedoAction(const TUndoRedoAction&) = delete;
    TUndoRedoAction& operator=(const TUndoRedoAction&) = delete;
    virtual ~TUndoRedoAction() = default;

    virtual QString GetCaption() const;
    virtual void Execute();
    virtual void Reverse();
    // Execute, then Reverse: what moving a step from one stack to the other does.
    virtual void ExecuteAndReverse();
};

// Steps that act as one; owns its children, kept in the order in which they were recorded.
class TUndoRedoActionGroup : public TUndoRedoAction
{
public:
    void Add(std::unique_ptr<TUndoRedoAction> step);
    int Count() const { return int(m_Children.size()); }
    const TUndoRedoAction& Child(int index) const;

    // The children from the last to the first.
    void Execute() override;
    // Reverses every child (last to first), then the order of the children.
    void Reverse() override;
    // Each child executed and reversed in turn (last to first), then their order reversed: one
    // visit per step instead of two passes over steps scattered through memory.
    void ExecuteAndReverse() override;

private:
    std::vector<std::unique_ptr<TUndoRedoAction>> m_Children;
};

// An owning last-in-first-out stack of steps.
class TUndoRedoStack
{
public:
    TUndoRedoStack() = default;
    TUndoRedoStack(const TUndoRedoStack&) = delete;
    TUndoRedoStack& operator=(const TUndoRedoStack&) = delete;
    ~TUndoRedoStack();

    void Push(std::unique_ptr<TUndoRedoAction> step);
    bool HasItems() const { return !m_Items.empty(); }
    int Count() const { return int(m_Items.size()); }
    // The newest step, or nullptr.
    const TUndoRedoAction* Top() const;
    // Destroys every step, the newest first.
    void Clear();
    // Pops the newest step and executes it; then pushes it, reversed, on Target, or destroys it when
    // there is no target. A step whose Execute throws is destroyed and the exception passes on.
    void Transfer(TUndoRedoStack* target);

private:
    std::vector<std::unique_ptr<TUndoRedoAction>> m_Items;
};

// The undo manager: the open groups (innermost last), the undo stack and the redo stack; owns every
// step handed to it. OnChange runs whenever the stacks change, so menus can enable Undo and Redo.
class TVEUndoRedo
{
public:
    TVEUndoRedo() = default;
    TVEUndoRedo(const TVEUndoRedo&) = delete;
    TVEUndoRedo& operator=(const TVEUndoRedo&) = delete;
    ~TVEUndoRedo();

    // Into the innermost open group; with none open, onto the undo stack, clearing the redo stack.
    void AddAction(std::unique_ptr<TUndoRedoAction> step);
    void BeginGroup();
    // Closes the innermost group: a group with steps becomes one step (AddAction); an empty group is
    // dropped without touching the stacks. Without an open group: "Unpaired EndGroup call".
    void EndGroup();
    // Closes the innermost group by taking its steps back (last first) and dropping them, so an
    // operation that failed part-way leaves the document and both stacks as they were. Without an
    // open group: "Unpaired CancelGroup call".
    void CancelGroup();
    int OpenGroupCount() const { return int(m_OpenGroups.size()); }

    bool CanUndo() const { return m_UndoStack.HasItems(); }
    bool CanRedo() const { return m_RedoStack.HasItems(); }
    // Nothing happens with an empty stack. A step that throws is destroyed, both stacks are cleared
    // (the history no longer matches the document) and the exception passes on.
    void Undo();
    void Redo();

    const TUndoRedoStack& UndoStack() const { return m_UndoStack; }
    const TUndoRedoStack& RedoStack() const { return m_RedoStack; }
    // Empties both stacks (a new document).
    void ClearStacks();

    void SetOnChange(std::function<void()> onChange) { m_OnChange = std::move(onChange); }

private:
    void Transfer(TUndoRedoStack& from, TUndoRedoStack& to);
    void Changed();

    std::vector<std::unique_ptr<TUndoRedoActionGroup>> m_OpenGroups;
    TUndoRedoStack m_UndoStack;
    TUndoRedoStack m_RedoStack;
    std::function<void()> m_OnChange;
};
