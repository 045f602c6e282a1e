// Tests of the editor's undo steps: adding and deleting, property changes and selection changes.

#include "EditorTestSupport.h"
#include "VEUndoRedoActions.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh 200 by 200 offscreen editor. It holds a panel at 10, 10 containing the
// rectangle under test (bounds 5, 6 to 12, 14) and a second rectangle added after it, so m_Rect
// sits at z-order 0. The log is attached last, so no setup event shows in it.
class UndoEntries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Editor = MakeOffscreenEditor(200, 200);
        m_Panel = AddPanel(*m_Editor, "0", 10, 10, 100, 100);
        m_Rect = AddRect(*m_Editor, m_Panel, 5, 6, 7, 8);
        AddRect(*m_Editor, m_Panel, 20, 20, 5, 5);  // above the rectangle
        m_Log.Attach(*m_Editor);
    }

    // Throws EVEError for an ID the editor no longer knows, which the tests use to see that a
    // component is gone.
    TVEComponent& C(const QString& id) { return m_Editor->GetComponentByID(id); }

    std::unique_ptr<TVisualEditorDev> m_Editor;
    TEditorEventLog m_Log;
    QString m_Panel, m_Rect;
};

} // namespace

TEST_F(UndoEntries, AddDelRecordsClassParentZOrderAndAFreeStandingSnapshot)
{
    // With false the step adds, and Reverse turns it into a deleting step. The snapshot already
    // exists after construction and belongs to no tree.
    TUndoCompAddDel step(*m_Editor, m_Rect, false);
    EXPECT_EQ(step.CompClass(), RectClass());
    EXPECT_EQ(step.CompID(), m_Rect);
    EXPECT_EQ(step.ParentID(), m_Panel);
    EXPECT_EQ(step.ZOrder(), 0);
    EXPECT_EQ(step.Snapshot().ID(), m_Rect);
    EXPECT_EQ(step.Snapshot().Name(), "Rect1");
    EXPECT_EQ(step.Snapshot().GetBoundsRect(), (TVERect{5, 6, 12, 14}));
    EXPECT_EQ(step.Snapshot().Parent(), nullptr) << "not in the tree";
    EXPECT_EQ(step.GetCaption(), "Add Component");
    step.Reverse();
    EXPECT_EQ(step.GetCaption(), "Delete Component");

    // An unknown ID fails in the constructor with this message, so no step is made.
    const QString stranger = NewGUIDString();
    EXPECT_EQ(ErrorOf([&] { TUndoCompAddDel(*m_Editor, stranger, true); }),
              "Component ID " + stranger.toStdString() + " is unknown. Unable to retreive the specified component.");
}

TEST_F(UndoEntries, ADeletingStepCopiesTheLatestStateAndAddsItBackAtItsIndex)
{
    // The step is built before the rename and move, yet Execute deletes and later restores the
    // renamed, moved state. So it reads the component when it runs, not when it is built.
    TUndoCompAddDel step(*m_Editor, m_Rect, true);
    m_Editor->SetCompProperty(m_Rect, "Name", "Later", false);
    m_Editor->SetCompProperty(m_Rect, "Left", "50", false);
    m_Log.Take();
    step.Execute();
    EXPECT_THROW(C(m_Rect), EVEError);
    EXPECT_EQ(m_Log.Take(), "BeforeDelete Later");
    step.Reverse();
    EXPECT_EQ(step.GetCaption(), "Add Component");
    step.Execute();
    EXPECT_EQ(C(m_Rect).Name(), "Later");
    EXPECT_EQ(C(m_Rect).Left(), 50);
    EXPECT_EQ(C(m_Rect).Parent(), &C(m_Panel));
    EXPECT_EQ(C(m_Rect).GetZOrder(), 0) << "back below its sibling";
    EXPECT_EQ(m_Log.Take(), "Added Later | Position");
}

TEST_F(UndoEntries, APropertyStepWritesItsOldValueExactlyAndSwapsOnReverse)
{
    // The first value is what Execute writes; Reverse swaps the two, so the next Execute writes 5.
    TUndoCompChangeProperty step(*m_Editor, m_Rect, "Left", 200, 5);
    EXPECT_EQ(step.GetCaption(), "Change property");
    m_Editor->SetModified(false);
    step.Execute();
    EXPECT_EQ(C(m_Rect).Left(), 200) << "beyond the panel: the constraints are off for the write";
    EXPECT_TRUE(C(m_Rect).State().IsEmpty());
    EXPECT_FALSE(m_Editor->Modified()) << "the editor's Undo and Redo set Modified, not the step";
    EXPECT_EQ(m_Log.Take(), "");
    step.Reverse();
    EXPECT_EQ(step.OldValue(), QVariant(5));
    EXPECT_EQ(step.NewValue(), QVariant(200));
    step.Execute();
    EXPECT_EQ(C(m_Rect).Left(), 5);

    TUndoCompChangeProperty gone(*m_Editor, m_Rect, "Caption", "x", "y");
    EXPECT_NO_THROW(gone.Execute()) << "a property the component does not have is skipped";
}

TEST_F(UndoEntries, ASelectionStepSelectsOrUnselectsThroughTheDeferredEvent)
{
    // With false the step selects on Execute. After Reverse, UnselectOnExecute is true and Execute
    // clears the selection.
    TUndoCompSelect step(*m_Editor, m_Rect, false);
    EXPECT_EQ(step.GetCaption(), "Change selection");
    {
        // While the update guard is held the Selection event waits; it fires once the guard leaves
        // this scope.
        auto update = m_Editor->UpdateGuard();
        step.Execute();
        EXPECT_TRUE(C(m_Rect).State().Contains(vcsSelected));
        EXPECT_EQ(m_Log.Take(), "");
    }
    EXPECT_EQ(m_Log.Take(), "Selection");
    step.Reverse();
    EXPECT_TRUE(step.UnselectOnExecute());
    step.Execute();
    EXPECT_EQ(m_Editor->Selection().GetCount(), 0);
    EXPECT_EQ(m_Log.Take(), "Selection");
}

TEST_F(UndoEntries, AStepWhoseComponentIsGoneFailsAndTheHistoryIsDropped)
{
    // Both calls with true enter the history; the deletion with false does not, so the newest
    // history step names a component that no longer exists.
    m_Editor->SetCompProperty(m_Rect, "Top", "30", true);
    m_Editor->SelectComponent(m_Rect, true);
    m_Editor->DeleteComponent(m_Rect, false);  // behind the history's back
    m_Editor->Redo();                          // nothing to redo
    const std::string message =
        "Component ID " + m_Rect.toStdString() + " is unknown. Unable to retreive the specified component.";
    // Undo fails with the lookup error, then empties both undo and redo and leaves the update
    // count back at 0.
    EXPECT_EQ(ErrorOf([&] { m_Editor->Undo(); }), message);
    EXPECT_FALSE(m_Editor->CanUndo());
    EXPECT_FALSE(m_Editor->CanRedo());
    EXPECT_EQ(m_Editor->UpdateCount(), 0);
}

TEST_F(UndoEntries, ADeletedLeafIsKeptWholeAndCountsOnceAsLeavingTheTree)
{
    TVEComponent* const leaf = &C(m_Rect);
    // Deleting a leaf keeps that very object in the step, detached from its parent. DestroyedCount
    // rises once so that anything holding a plain pointer learns it left the tree.
    TUndoCompAddDel step(*m_Editor, m_Rect, true);
    const quint64 before = TVEComponent::DestroyedCount();
    step.Execute();
    EXPECT_EQ(&step.Snapshot(), leaf) << "the component itself, not a copy";
    EXPECT_EQ(step.Snapshot().Parent(), nullptr);
    EXPECT_EQ(TVEComponent::DestroyedCount(), before + 1) << "holders of plain pointers must hear it left";
    EXPECT_THROW(C(m_Rect), EVEError);
    EXPECT_EQ(C(m_Panel).Children().Count(), 1);

    // Added back from it, deleted again: the kept component is destroyed in the step, out of any
    // tree, and only the second leaving counts.
    step.Reverse();
    step.Execute();
    EXPECT_EQ(&C(m_Rect), leaf) << "put back itself";
    EXPECT_EQ(C(m_Rect).Parent(), &C(m_Panel));
    EXPECT_EQ(C(m_Rect).GetBoundsRect(), (TVERect{5, 6, 12, 14}));
    EXPECT_EQ(C(m_Rect).GetZOrder(), 0);
    EXPECT_EQ(m_Log.Take(), "BeforeDelete Rect1 | Added Rect1 | Position");
    step.Reverse();
    const quint64 restored = TVEComponent::DestroyedCount();
    // This second deletion destroys the kept object inside the step and counts one more leaving.
    step.Execute();
    EXPECT_EQ(TVEComponent::DestroyedCount(), restored + 1);
    EXPECT_THROW(C(m_Rect), EVEError);

    // A component with children is still copied and destroyed with them; this kind's copy holds
    // no children, and goes back itself.
    TVEComponent* const panelObject = &C(m_Panel);
    // A panel with a child is copied instead. The original and its one remaining child are
    // destroyed, so the count rises by 2, and the copy has no children. Undoing then puts the copy
    // itself back.
    TUndoCompAddDel panel(*m_Editor, m_Panel, true);
    const quint64 beforePanel = TVEComponent::DestroyedCount();
    panel.Execute();
    EXPECT_EQ(TVEComponent::DestroyedCount(), beforePanel + 2) << "the panel and its remaining child";
    const TVEComponent* const copy = &panel.Snapshot();
    EXPECT_NE(copy, panelObject);
    EXPECT_TRUE(copy->Children().IsEmpty());
    EXPECT_THROW(C(m_Panel), EVEError);
    panel.Reverse();
    panel.Execute();
    EXPECT_EQ(&C(m_Panel), copy);
}
