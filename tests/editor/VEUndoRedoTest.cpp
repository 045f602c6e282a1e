// Tests of undo and redo: the stacks, groups and their nesting, cancelling and notifications.

#include "VEUndoRedo.h"

#include "VEAssert.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A step that writes "<name>" (or "<name>'" once reversed) into a shared log when executed.
class TLogStep : public TUndoRedoAction
{
public:
    // Destroyed may be null, and then the destructor counts nothing. ThrowOnExecution is the
    // 1-based number of the Execute call that throws. m_Executions is raised before the compare,
    // so the default 0 never matches. With 2, the first execution (an undo) passes and the second
    // (its redo) fails.
    TLogStep(QString name, QStringList& log, int* destroyed = nullptr, int throwOnExecution = 0)
        : m_Name(std::move(name)), m_Log(log), m_Destroyed(destroyed), m_ThrowOn(throwOnExecution)
    {
    }
    // Raising the shared counter here is how the fixture tells which steps the undo manager has
    // destroyed.
    ~TLogStep() override
    {
        if (m_Destroyed)
            ++*m_Destroyed;
    }

    // Each Reverse flips the prime, so a step reversed twice reports its plain name again.
    QString GetCaption() const override { return m_Reversed ? m_Name + "'" : m_Name; }
    void Execute() override
    {
        TUndoRedoAction::Execute();
        // The throw comes before the log write, so a failed execution leaves no entry in the log.
        if (++m_Executions == m_ThrowOn)
            throw std::runtime_error("step failed");
        // The caption is read at execution time, so a reversed step logs its primed name.
        m_Log << GetCaption();
    }
    void Reverse() override
    {
        TUndoRedoAction::Reverse();
        m_Reversed = !m_Reversed;
    }

private:
    QString m_Name;
    // A reference, so the list must outlive the step; that holds for the fixture's m_Log and for
    // the local lists below.
    QStringList& m_Log;
    int* m_Destroyed;
    int m_ThrowOn;
    // Counts Execute calls over the step's whole life, undo and redo alike, for the compare with
    // m_ThrowOn.
    int m_Executions = 0;
    bool m_Reversed = false;
};

// Every step made by Step shares the fixture's log and destruction counter, and m_Changes counts
// the manager's change notifications from SetUp on.
class UndoRedo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Undo.SetOnChange([this] { ++m_Changes; });
    }

    std::unique_ptr<TLogStep> Step(const char* name, int throwOn = 0)
    {
        return std::make_unique<TLogStep>(name, m_Log, &m_Destroyed, throwOn);
    }

    QString TopCaption(const TUndoRedoStack& stack) const
    {
        // An empty stack yields "-", so a caption check never dereferences a null top.
        return stack.Top() ? stack.Top()->GetCaption() : QStringLiteral("-");
    }

    // Joins with single spaces, e.g. "B B'" after an undo and a redo of B.
    std::string LogText() const { return m_Log.join(' ').toStdString(); }

    TVEUndoRedo m_Undo;
    QStringList m_Log;
    int m_Destroyed = 0;
    int m_Changes = 0;
};

} // namespace

TEST_F(UndoRedo, TopLevelStepClearsRedoAndUndoRedoMoveSteps)
{
    // Adding a step does not execute it: the log stays empty until the undo below.
    m_Undo.AddAction(Step("A"));
    m_Undo.AddAction(Step("B"));
    // Undo executes the top step B as recorded, logging "B". It then reverses it and pushes it on
    // the redo stack as "B'", leaving A on top of the undo stack.
    m_Undo.Undo();
    EXPECT_EQ(LogText(), "B");
    EXPECT_EQ(TopCaption(m_Undo.RedoStack()), "B'");
    EXPECT_EQ(TopCaption(m_Undo.UndoStack()), "A");

    // Redo executes the reversed step, logging "B'", and reverses it again on its way back to the
    // undo stack.
    m_Undo.Redo();
    EXPECT_EQ(LogText(), "B B'");
    EXPECT_EQ(m_Undo.UndoStack().Count(), 2) << "undo then redo keeps the number of steps";
    EXPECT_FALSE(m_Undo.CanRedo());
    EXPECT_EQ(TopCaption(m_Undo.UndoStack()), "B") << "reversed twice: the inverse again";

    m_Undo.Undo();
    ASSERT_TRUE(m_Undo.CanRedo());
    // A top-level step clears the redo stack, so the B' step is destroyed; the undo stack then
    // holds A and C.
    m_Undo.AddAction(Step("C"));
    EXPECT_FALSE(m_Undo.CanRedo());
    EXPECT_EQ(m_Destroyed, 1) << "the redo step was destroyed";
    EXPECT_EQ(m_Undo.UndoStack().Count(), 2);
}

TEST_F(UndoRedo, UndoAndRedoOnEmptyStacksDoNothing)
{
    m_Undo.Undo();
    m_Undo.Redo();
    EXPECT_TRUE(m_Log.isEmpty());
    EXPECT_EQ(m_Changes, 0);
}

TEST_F(UndoRedo, GroupTouchesNoStackUntilTheOutermostGroupCloses)
{
    m_Undo.AddAction(Step("X"));
    m_Undo.Undo();  // redo stack: X'
    const int changes = m_Changes;

    // The inner EndGroup closes only the nested group. With the outer one still open, both stacks
    // and the notifications stay untouched.
    m_Undo.BeginGroup();
    m_Undo.AddAction(Step("A"));
    m_Undo.BeginGroup();
    m_Undo.AddAction(Step("B"));
    m_Undo.EndGroup();
    EXPECT_TRUE(m_Undo.CanRedo());
    EXPECT_FALSE(m_Undo.CanUndo());
    EXPECT_EQ(m_Changes, changes) << "no notification while a group is open";

    // Closing the outermost group clears the redo stack, pushes the whole group as one entry and
    // notifies once.
    m_Undo.EndGroup();
    EXPECT_FALSE(m_Undo.CanRedo());
    EXPECT_EQ(m_Undo.UndoStack().Count(), 1);
    EXPECT_EQ(m_Changes, changes + 1);
}

TEST_F(UndoRedo, CancelledGroupTakesItsStepsBackAndLeavesBothStacksAsTheyWere)
{
    m_Undo.AddAction(Step("X"));
    m_Undo.AddAction(Step("Y"));
    m_Undo.Undo(); // redo stack: Y'
    m_Log.clear();
    const int changes = m_Changes;

    m_Undo.BeginGroup();
    m_Undo.AddAction(Step("A"));
    m_Undo.BeginGroup();
    m_Undo.AddAction(Step("B"));
    m_Undo.EndGroup();
    m_Undo.AddAction(Step("C"));
    const int destroyed = m_Destroyed;
    // Cancelling executes the open group's steps from last to first, B from the closed inner group
    // included, and destroys all three. The log reads "C B A" without primes because the steps run
    // as recorded.
    m_Undo.CancelGroup();
    EXPECT_EQ(LogText(), "C B A");
    EXPECT_EQ(m_Destroyed, destroyed + 3);
    EXPECT_EQ(m_Undo.OpenGroupCount(), 0);
    EXPECT_EQ(TopCaption(m_Undo.UndoStack()), QStringLiteral("X"));
    EXPECT_EQ(TopCaption(m_Undo.RedoStack()), QStringLiteral("Y'"));
    EXPECT_EQ(m_Changes, changes);
    // No group is open any more, so a second cancel raises.
    EXPECT_THROW(m_Undo.CancelGroup(), EVEAssertion);
}

TEST_F(UndoRedo, EmptyGroupsLeaveBothStacksAlone)
{
    m_Undo.AddAction(Step("A"));
    m_Undo.AddAction(Step("B"));
    m_Undo.Undo();
    const int changes = m_Changes;
    m_Undo.BeginGroup();
    m_Undo.BeginGroup();
    m_Undo.EndGroup();
    // Both groups close empty: nothing is pushed, the redo step B' survives and no notification is
    // sent.
    m_Undo.EndGroup();
    EXPECT_EQ(m_Undo.UndoStack().Count(), 1);
    EXPECT_EQ(m_Undo.RedoStack().Count(), 1) << "an empty group does not clear the redo stack";
    EXPECT_EQ(m_Changes, changes);
}

TEST_F(UndoRedo, NestedGroupRunsInReverseAndRedoesInRecordingOrder)
{
    m_Undo.BeginGroup();
    m_Undo.AddAction(Step("A"));
    m_Undo.BeginGroup();
    m_Undo.AddAction(Step("B"));
    m_Undo.AddAction(Step("C"));
    m_Undo.EndGroup();
    m_Undo.AddAction(Step("D"));
    m_Undo.EndGroup();
    // The nested group is flattened into the single entry the outer group pushes.
    ASSERT_EQ(m_Undo.UndoStack().Count(), 1);

    // Undo runs the steps last to first. Redo then runs their reversed forms in recording order,
    // and a second undo repeats the first order.
    m_Undo.Undo();
    EXPECT_EQ(LogText(), "D C B A");
    m_Log.clear();
    m_Undo.Redo();
    EXPECT_EQ(LogText(), "A' B' C' D'");
    m_Log.clear();
    m_Undo.Undo();
    EXPECT_EQ(LogText(), "D C B A");
}

TEST(TUndoRedoActionGroup, ReverseReversesEachChildAndTheirOrder)
{
    struct
    {
        QStringList Recorded;
        const char* Reversed;
    } cases[] = {{{"A"}, "A'"}, {{"A", "B"}, "B' A'"}, {{"A", "B", "C"}, "C' B' A'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Recorded.join(' ').toStdString());
        QStringList log;
        TUndoRedoActionGroup group;
        for (const QString& name : c.Recorded)
            group.Add(std::make_unique<TLogStep>(name, log));
        // Reverse both primes each child and turns their order over.
        group.Reverse();
        QStringList children;
        for (int i = 0; i < group.Count(); ++i)
            children << group.Child(i).GetCaption();
        EXPECT_EQ(children.join(' ').toStdString(), c.Reversed);
        // The group executes its children from last to first, as the nested undo above shows. So
        // the turned-over children B', A' log A' then B', which is the recording order.
        group.Execute();
        QStringList recordedReversed;
        for (const QString& name : c.Recorded)
            recordedReversed << name + "'";
        EXPECT_EQ(log, recordedReversed) << "a reversed group executes in recording order";
    }
}

TEST_F(UndoRedo, UnpairedEndGroupRaisesAndChangesNothing)
{
    m_Undo.AddAction(Step("A"));
    try {
        // With no group open, EndGroup raises an EVEAssertion whose file names the undo module.
        m_Undo.EndGroup();
        FAIL() << "no exception";
    } catch (const EVEAssertion& e) {
        EXPECT_EQ(e.Message(), "Unpaired EndGroup call");
        EXPECT_NE(e.File().find("VEUndoRedo"), std::string::npos);
    }
    // The failed call changed nothing: A is still the only step, no group is open and A still
    // undoes.
    EXPECT_EQ(m_Undo.UndoStack().Count(), 1);
    EXPECT_EQ(m_Undo.OpenGroupCount(), 0);
    m_Undo.Undo();
    EXPECT_EQ(LogText(), "A");
}

TEST_F(UndoRedo, FailingStepIsDestroyedAndBothStacksAreCleared)
{
    // Each pass uses a fresh manager with its own change counter but the fixture's log and
    // m_Destroyed, which is reset first.
    for (const bool failOnRedo : {false, true}) {
        SCOPED_TRACE(failOnRedo ? "redo" : "undo");
        TVEUndoRedo undo;
        int changes = 0;
        undo.SetOnChange([&] { ++changes; });
        m_Destroyed = 0;
        undo.AddAction(Step("Old"));
        undo.AddAction(Step("Older"));
        // Older is undone onto the redo stack and Old stays on the undo stack.
        undo.Undo();  // one step on each stack
        // Adding Bad clears the redo stack and destroys Older. With 1, Bad fails on its first
        // execution, the undo; with 2, the undo below succeeds and the redo fails.
        undo.AddAction(Step("Bad", failOnRedo ? 2 : 1));
        if (failOnRedo)
            undo.Undo();
        ASSERT_EQ(m_Destroyed, 1);  // "Older" went with the new step

        changes = 0;
        // The step's exception passes out of Undo or Redo, and both stacks are emptied. The three
        // destroyed steps are Older, Bad and Old, and a single notification reports the cleared
        // state.
        EXPECT_THROW(failOnRedo ? undo.Redo() : undo.Undo(), std::runtime_error);
        EXPECT_FALSE(undo.CanUndo());
        EXPECT_FALSE(undo.CanRedo());
        EXPECT_EQ(m_Destroyed, 3) << "the failed step and the rest of the history";
        EXPECT_EQ(changes, 1) << "menus learn that nothing is left";
    }
}

TEST(TUndoRedoStack, TransferWithoutTargetDestroysTheExecutedStep)
{
    QStringList log;
    int destroyed = 0;
    TUndoRedoStack stack;
    stack.Push(std::make_unique<TLogStep>("A", log, &destroyed));
    stack.Push(std::make_unique<TLogStep>("B", log, &destroyed));
    // Without a target, Transfer executes the top step B and destroys it instead of pushing it
    // anywhere.
    stack.Transfer(nullptr);
    EXPECT_EQ(log, QStringList{"B"});
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(stack.Count(), 1);
    // Clear destroys the remaining A without executing it, since the log keeps its one entry.
    stack.Clear();
    EXPECT_EQ(destroyed, 2);
    stack.Transfer(nullptr);  // empty: nothing
    EXPECT_EQ(log.size(), 1);
}

TEST(TVEUndoRedo, NotifiesEveryStackChangeAfterTheChange)
{
    TVEUndoRedo undo;
    QStringList log;
    QStringList seen;
    // The callback reads both flags when it is called. Each entry therefore shows the state after
    // the change, CanUndo then CanRedo, as 1 or 0.
    undo.SetOnChange([&] { seen << QStringLiteral("%1%2").arg(undo.CanUndo()).arg(undo.CanRedo()); });
    undo.AddAction(std::make_unique<TLogStep>("A", log));
    undo.BeginGroup();
    undo.AddAction(std::make_unique<TLogStep>("B", log));
    undo.EndGroup();
    undo.Undo();
    undo.Undo();
    undo.Redo();
    undo.ClearStacks();
    // Trace: adding A gives 10, and opening the group and adding B notify nothing. EndGroup gives
    // 10, the two undos give 11 then 01, redo gives 11 and ClearStacks gives 00.
    EXPECT_EQ(seen.join(' ').toStdString(), "10 10 11 01 11 00");
}

TEST(TVEUndoRedo, DestructorDestroysEverythingItHolds)
{
    QStringList log;
    int destroyed = 0;
    {
        TVEUndoRedo undo;
        undo.AddAction(std::make_unique<TLogStep>("A", log, &destroyed));
        undo.AddAction(std::make_unique<TLogStep>("B", log, &destroyed));
        undo.Undo();
        undo.BeginGroup();
        // C is still in an open group when the manager goes out of scope; A sits on the undo stack
        // and B' on the redo stack.
        undo.AddAction(std::make_unique<TLogStep>("C", log, &destroyed));
    }
    EXPECT_EQ(destroyed, 3) << "undo stack, redo stack and the open group";
}
