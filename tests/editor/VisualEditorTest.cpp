// Tests of the editor control: lookups by ID, adding components, containers and the selection.

#include "EditorFixture.h"
#include "VEUndoRedoActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <random>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// The root container and lookups

TEST_F(Editor, LookupByIDAcceptsTheRootAliasesAndNamesAnUnknownIDInItsMessage)
{
    // "0" and "-1" both stand for the root.
    for (const char* alias : {"0", "-1"})
        EXPECT_EQ(&C(alias), &Root()) << alias;
    EXPECT_EQ(&C(Root().ID()), &Root());
    EXPECT_EQ(C(m_P1).Name(), "P1");
    EXPECT_THROW(C(m_P1.toLower()), EVEError) << "IDs compare case-sensitively";
    const QString stranger = NewGUIDString();
    // The message carries the unknown ID itself.
    EXPECT_EQ(ErrorOf([&] { C(stranger); }),
              "Component ID " + stranger.toStdString() + " is unknown. Unable to retreive the specified component.");
}

TEST_F(Editor, LookupFollowsComponentsAddedRenumberedOrDestroyedBehindTheEditor)
{
    // The tree is changed directly, as a loader or the page model may do.
    TVEComponent& added = Root().AddChild(std::make_unique<TColorRect>(&m_Editor->Document()));
    EXPECT_EQ(&C(added.ID()), &added);
    const QString oldID = C(m_B).ID();
    // After the change of ID only the new one finds B.
    C(m_B).SetID(QStringLiteral("{B}"));
    EXPECT_EQ(C("{B}").Name(), "B");
    EXPECT_THROW(C(oldID), EVEError);
    const QString addedID = added.ID();
    // Removed behind the editor, so its ID finds nothing any more.
    Root().RemoveChild(&added);
    EXPECT_THROW(C(addedID), EVEError);
    EXPECT_EQ(C(m_A).Name(), "A");
    // The component found last gives its ID to another one.
    TVEComponent& p1 = C(m_P1);
    TVEComponent& a = C(m_A);
    a.SetID(QStringLiteral("{A2}"));
    p1.SetID(m_A);
    // P1 now holds A's former ID, so the lookup must return P1 even though it answered A for that
    // ID just before.
    EXPECT_EQ(&C(m_A), &p1);
    EXPECT_EQ(&C(QStringLiteral("{A2}")), &a);
}

// The index behind the lookups against a walk of the tree, through additions, deletions, undo,
// redo and IDs changed behind the editor (fresh ones, another component's, ones over raw data),
// with the tables growing past several sizes and entries removed from the middle of their runs.
// Each ID is asked as the component's own string, as a copy of its characters, and after it left.
// An ID written twice behind the editor's back is not noticed: either holder is a right answer. It
// is taken away again before the next command, which would act on either holder.
TEST_F(Editor, LookupByIDAgreesWithAWalkOfTheTreeThroughEveryChange)
{
    // A fixed seed, so a failing step repeats with the same sequence.
    std::mt19937 random(20261215);
    const auto pick = [&random](size_t count) { return size_t(random() % count); };
    // Characters no component owns: an ID over them shares no buffer with its copies.
    std::deque<std::u16string> rawIDs;
    // IDs asked for again later, including those of components that have since been deleted.
    std::vector<QString> seen;
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        std::vector<TVEComponent*> components = TreeOf(Root());
        // Below 40 components only panels are added; in the first 600 steps operations 9 to 11 are
        // never picked.
        const size_t operation = components.size() < 40 ? 0 : pick(step < 600 ? 9 : 12);
        TVEComponent& some = *components[pick(components.size())];
        bool duplicated = false;
        // Operations 0 to 3 add a panel or a rectangle under the nearest container at or above the
        // picked component.
        if (operation <= 3) {
            TVEComponent* parent = &some;
            while (!parent->IsContainer())
                parent = parent->Parent();
            seen.push_back(operation == 0 ? AddPanel(*m_Editor, parent->ID(), 1, 1, 60, 60, true)
                                          : AddRect(*m_Editor, parent->ID(), 2, 2, 5, 5, true));
        } else if (operation <= 5) {
            // The root cannot be deleted, so a pick of the root does nothing here.
            if (&some != &Root()) {
                // Only the picked component is selected, so the deletion takes exactly it and its
                // descendants.
                m_Editor->SelectNone(false);
                m_Editor->SelectComponent(some.ID(), false);
                m_Editor->DeleteSelection(true);
            }
        } else if (operation == 6) {
            m_Editor->Undo();
        } else if (operation == 7) {
            m_Editor->Redo();
        } else if (operation == 8) {
            // Behind the editor: the history may no longer find it, so it is forgotten.
            some.SetID(NewGUIDString());
            m_Editor->UndoRedo().ClearStacks();
        } else if (operation == 9) {
            // The ID may be the component's own, in which case nothing is duplicated.
            some.SetID(components[pick(components.size())]->ID());
            m_Editor->UndoRedo().ClearStacks();
            duplicated = true;
        } else if (operation == 10) {
            rawIDs.push_back(NewGUIDString().toStdU16String());
            // 38 characters, the length of a braced GUID string; fromRawData shares the deque's
            // buffer instead of copying it.
            some.SetID(QString::fromRawData(reinterpret_cast<const QChar*>(rawIDs.back().data()), 38));
            m_Editor->UndoRedo().ClearStacks();
        } else {
            seen.push_back(some.ID());
        }
        // The tree is read again, since the operation may have added or removed components.
        components = TreeOf(Root());
        for (int ask = 0; ask < 8; ++ask) {
            const QString own = components[pick(components.size())]->ID();
            const QString left = seen.empty() ? own : seen[pick(seen.size())];
            // The own ID, a copy of its characters in a fresh buffer, and a remembered ID that may
            // no longer be held.
            for (const QString& id : {own, QString(own.constData(), own.size()), left}) {
                TVEComponent* found = nullptr;
                try {
                    // An unknown ID throws, which leaves found at nullptr.
                    found = &C(id);
                } catch (const EVEError&) {
                }
                // An ID given twice behind the editor's back may find either holder.
                const auto holders = std::count_if(components.begin(), components.end(),
                                                   [&id](const TVEComponent* c) { return c->ID() == id; });
                if (holders > 1)
                    ASSERT_TRUE(found && found->ID() == id && found->GetRoot() == &Root()) << id.toStdString();
                else
                    ASSERT_EQ(found, Root().FindByID(id)) << id.toStdString();
            }
        }
        // The duplicate is taken away before the next step.
        if (duplicated)
            some.SetID(NewGUIDString());
    }
}

TEST_F(Editor, AnIDWrittenByNameMustBeAGUIDThatNoOtherComponentHolds)
{
    const QString a = C(m_A).ID();
    const struct
    {
        const char* name;
        QString id;
    } refused[] = {
        {"no GUID", QStringLiteral("A")},
        {"lower case", NewGUIDString().toLower()},
        {"no braces", NewGUIDString().mid(1, 36)},
        {"held by a sibling", C(m_B).ID()},
        {"held by a child of a panel", C(m_P1).ID()},
        {"held by the root", Root().ID()},
        {"empty", QString()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // A refused ID leaves the old one in place, and the call returns the ID in effect.
        EXPECT_EQ(m_Editor->SetCompProperty(m_A, "ID", c.id, true), a);
        EXPECT_EQ(C(m_A).ID(), a);
        EXPECT_EQ(C(m_A).Name(), "A");
    }
    // None of the refused writes recorded a step.
    EXPECT_EQ(UndoCount(), 0);

    // A fresh GUID is taken, found by the editor and undone like any property.
    const QString fresh = NewGUIDString();
    EXPECT_EQ(m_Editor->SetCompProperty(m_A, "ID", fresh, true), fresh);
    EXPECT_EQ(C(fresh).Name(), "A");
    // After the change the old ID finds nothing.
    EXPECT_THROW(C(a), EVEError);
    m_Editor->Undo();
    EXPECT_EQ(C(a).Name(), "A");
    m_Editor->Redo();
    EXPECT_EQ(C(fresh).Name(), "A");
    m_Editor->Undo();
    EXPECT_EQ(C(a).Name(), "A");
}

TEST(EditorContainer, EnsureContainerAsksTheHostForClassAndRoot)
{
    // Without any handlers the editor builds a root of the base component class.
    TVisualEditorDev editor;
    editor.EnsureContainer();
    ASSERT_NE(editor.Container(), nullptr);
    EXPECT_EQ(editor.CompBaseClass(), &TVEComponent::StaticClassInfo());
    // The default root is as large as an int allows in both directions.
    EXPECT_EQ(editor.Container()->Width(), std::numeric_limits<int>::max());
    EXPECT_EQ(editor.Container()->Height(), std::numeric_limits<int>::max());

    TVisualEditorDev hosted;
    int asked = 0;
    hosted.OnNeedCompBaseClass = [&](TVisualEditorDev&, TVEComponentClass& type) {
        ++asked;
        type = RectClass();
    };
    hosted.OnCreateContainer = [](TVisualEditorDev& sender, std::unique_ptr<TVEComponent>& container) {
        container = PanelClass()->Create(&sender.Document());  // a subclass of the base class
    };
    hosted.EnsureContainer();
    // The second call finds the root in place and asks the host nothing.
    hosted.EnsureContainer();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(&hosted.Container()->ClassType(), PanelClass());
    // The root made by the host belongs to the editor's document.
    EXPECT_EQ(hosted.Container()->OwnerDocument(), &hosted.Document());
}

TEST(EditorContainer, ARootOfAnotherClassIsRefusedAndNotKept)
{
    TVisualEditorDev editor;
    editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) { type = PanelClass(); };
    editor.OnCreateContainer = [](TVisualEditorDev& sender, std::unique_ptr<TVEComponent>& container) {
        container = RectClass()->Create(&sender.Document());
    };
    EXPECT_EQ(ErrorOf([&] { editor.EnsureContainer(); }),
              "Component container is not the same type as Component's Base Class");
    // The refused root is not kept, so lookups and the document size behave as with no root.
    EXPECT_EQ(editor.Container(), nullptr);
    EXPECT_THROW(editor.GetComponentByID("0"), EVEError);
    EXPECT_EQ(editor.GetDocumentSize(), (TPoint{0, 0}));
}

// ---------------------------------------------------------------------------------------------
// Adding

TEST_F(Editor, AddComponentNamesPlacesAndAnnouncesAsOneUndoStep)
{
    TRect seen;
    m_Editor->OnCompAdded = [&](TVisualEditorDev&, TVEComponent& c) {
        // Records the bounds at the moment of the announcement.
        seen = {c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()};
        m_Log.Events << "Added " + c.Name();
    };
    const QString id = AddRect(*m_Editor, "0", 30, 40, 50, 60, true);
    EXPECT_EQ(seen, (TRect{30, 40, 80, 100})) << "announced after position and size are set";
    EXPECT_EQ(C(id).Name(), "Rect1") << "the tree holds A, B, P, P1";
    EXPECT_EQ(ChildNames(Root()).last(), "Rect1") << "on top of the z-order";
    EXPECT_EQ(m_Log.Take(), "Added Rect1 | Position") << "the position event waits for the end of the addition";
    EXPECT_TRUE(m_Editor->Modified());
    EXPECT_EQ(UndoCount(), 1);
    // The single step's first entry is the deletion that undoes the addition.
    EXPECT_EQ(Str(Captions(TopUndo())), "Delete Component Change property Change property Change property Change property");
    // Two components added at the same place still get distinct IDs.
    EXPECT_NE(AddRect(*m_Editor, "0", 0, 0, 1, 1), AddRect(*m_Editor, "0", 0, 0, 1, 1)) << "new IDs";
}

TEST_F(Editor, AddComponentWithOrWithoutAnUndoStepPlacesMarksModifiedAndAnnouncesAlike)
{
    struct TCase
    {
        bool RecordUndo;
        int Left, Top, Width, Height;
        const char* Name;
        int UndoSteps;
    };
    // A place equal to what the new component already holds (0, 0) is written all the same.
    const TCase cases[] = {
        {true, 30, 40, 50, 60, "Rect1", 1},
        {false, 30, 40, 50, 60, "Rect2", 1},
        {false, 0, 0, 50, 60, "Rect3", 1},
        {true, 0, 0, 50, 60, "Rect4", 2},
    };
    m_Editor->OnCompAdded = [&](TVisualEditorDev&, TVEComponent& c) { m_Log.Events << "Added " + c.Name(); };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared in each case so that the case itself shows the addition sets the flag.
        m_Editor->SetModified(false);
        m_Log.Take();
        const QString id = AddRect(*m_Editor, "0", c.Left, c.Top, c.Width, c.Height, c.RecordUndo);
        EXPECT_EQ(C(id).GetBoundsRect(), (TVERect{c.Left, c.Top, c.Left + c.Width, c.Top + c.Height}));
        EXPECT_EQ(C(id).Name(), c.Name);
        EXPECT_EQ(m_Log.Take(), "Added " + std::string(c.Name) + " | Position");
        EXPECT_TRUE(m_Editor->Modified());
        // The stacks are not cleared between cases, so the count adds up: Rect1 records 1, Rect2
        // and Rect3 none, Rect4 brings it to 2.
        EXPECT_EQ(UndoCount(), c.UndoSteps);
    }
}

TEST_F(Editor, AddComponentPlacesThroughTheConstraints)
{
    // Left is clamped while Width is still 0, Width then to the room right of Left.
    const QString inPanel = AddRect(*m_Editor, m_P, 90, 10, 100, 20);
    // With P's client width 146, Left 90 fits and the width 100 is cut to 146 - 90 = 56.
    EXPECT_EQ(C(inPanel).GetBoundsRect(), (TVERect{90, 10, 146, 30}));
    EXPECT_EQ(C(inPanel).Parent(), &C(m_P));
    // A parent that is no container hands the component to the root, at the same position.
    const QString onRoot = AddRect(*m_Editor, m_A, 7, 8, 9, 10);
    EXPECT_EQ(C(onRoot).Parent(), &Root());
    // The position is kept as given, now relative to the root.
    EXPECT_EQ(C(onRoot).GetBoundsRect(), (TVERect{7, 8, 16, 18}));
    // The class's default size.
    const QString def = m_Editor->AddComponentAt("-1", PanelClass(), {1, 2}, false);
    // The panel class's default size is 150 x 100.
    EXPECT_EQ(C(def).GetBoundsRect(), (TVERect{1, 2, 151, 102}));
    EXPECT_EQ(C(def).Name(), "Panel1") << "P holds the panel's first name no longer";
    // No update bracket is left open after the additions.
    EXPECT_EQ(m_Editor->UpdateCount(), 0);
}

TEST_F(Editor, UndoAndRedoOfAnAdditionKeepIDNameAndPlace)
{
    const QString id = AddRect(*m_Editor, m_P, 20, 30, 40, 50, true);
    m_Log.Take();
    m_Editor->Undo();
    EXPECT_THROW(C(id), EVEError);
    // The undone addition moves to the redo stack as one group, ending with its adding entry.
    EXPECT_EQ(Captions(TopRedo()).last(), "Add Component") << "reversed with its group";
    EXPECT_EQ(m_Log.Take(), "BeforeDelete Rect1");
    QString announcedID;
    // The existing log handler is kept and called from the new one, so the log still records the
    // addition.
    const auto logAdded = m_Editor->OnCompAdded;
    m_Editor->OnCompAdded = [&](TVisualEditorDev& sender, TVEComponent& c) {
        announcedID = c.ID();
        logAdded(sender, c);
    };
    m_Editor->Redo();
    EXPECT_EQ(announcedID, id);
    EXPECT_EQ(C(id).Name(), "Rect1");
    EXPECT_EQ(C(id).Parent(), &C(m_P));
    EXPECT_EQ(C(id).GetBoundsRect(), (TVERect{20, 30, 60, 80}));
    // Announced with its own ID and name, not with the temporary ones of the re-creation.
    EXPECT_EQ(m_Log.Take(), "Added Rect1 | Position");
    EXPECT_EQ(Captions(TopUndo()).first(), "Delete Component");
}

// ---------------------------------------------------------------------------------------------
// Deleting

TEST_F(Editor, DeletingTheRootIsRefusedAndChangesNothing)
{
    for (const char* id : {"0", "-1"}) {
        EXPECT_EQ(ErrorOf([&] { m_Editor->DeleteComponent(id, true); }),
                  "Internal Error: top-most container can't be deleted.");
    }
    // Neither alias deletes anything, and nothing is left changed, recorded or open.
    EXPECT_EQ(Str(ChildNames(Root())), "A B P");
    EXPECT_FALSE(m_Editor->Modified());
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(m_Editor->UpdateCount(), 0);
    EXPECT_EQ(m_Editor->UndoRedo().OpenGroupCount(), 0);
    EXPECT_EQ(m_Log.Take(), "");
}

TEST_F(Editor, DeletingAContainerAnnouncesDescendantsFirstAndUndoRebuildsTheSubtree)
{
    // A second child, added after P1, shows in which order siblings are announced.
    const QString p2 = AddRect(*m_Editor, m_P, 50, 5, 30, 30);
    m_Editor->SetCompProperty(p2, "Name", "P2", false);
    m_Log.Take();
    m_Editor->DeleteComponent(m_P, true);
    // Descendants are announced before their container, the later child P2 before P1.
    EXPECT_EQ(m_Log.Take(), "BeforeDelete P2 | BeforeDelete P1 | BeforeDelete P");
    EXPECT_EQ(Str(ChildNames(Root())), "A B");
    EXPECT_TRUE(m_Editor->Modified());
    EXPECT_EQ(UndoCount(), 1);

    m_Editor->Undo();
    // The container comes back before its children, each child in its former parent, and every
    // one is announced under its own name.
    EXPECT_EQ(m_Log.Take(), "Added P | Added P1 | Added P2 | Position");
    EXPECT_EQ(Str(ChildNames(Root())), "A B P");
    EXPECT_EQ(Str(ChildNames(C(m_P))), "P1 P2");
    // The restored child keeps its bounds within P.
    EXPECT_EQ(C(p2).GetBoundsRect(), (TVERect{50, 5, 80, 35}));
    m_Editor->Redo();
    EXPECT_EQ(Str(ChildNames(Root())), "A B");
}

TEST_F(Editor, UndoOfADeletionRestoresTheZOrderAndThePaintedPage)
{
    // A, B and C overlap at (30, 15); C lies between B and the panel in the z-order.
    const QString c = AddRect(*m_Editor, "0", 25, 12, 40, 20);
    m_Editor->SetCompProperty(c, "Name", "C", false);
    // Z-order 1 puts C right above A, giving the order A C B P.
    m_Editor->SetCompProperty(c, "ZOrder", "1", false);
    m_Editor->SetCompProperty(m_A, "Fill", QString::number(0x00FF00), false);
    m_Editor->SetCompProperty(c, "Fill", QString::number(0xFF0000), false);
    ASSERT_EQ(Str(ChildNames(Root())), "A C B P");
    m_Editor->Redraw();
    // (30, 15) lies inside both A and C, so its colour shows which one is on top.
    const TArgb before = *m_Editor->Buffer().GetPixelAddress(30, 15);
    ASSERT_EQ(before, MakeArgb(255, 0, 0, 255)) << "C (blue) over A (green)";

    m_Editor->SelectComponent(m_A, true);
    m_Editor->SelectComponent(c, true);
    m_Editor->DeleteSelection(true);
    EXPECT_EQ(Str(ChildNames(Root())), "B P");
    m_Editor->Undo();
    // The undo puts A and C back at their former indices.
    EXPECT_EQ(Str(ChildNames(Root())), "A C B P");
    // The selection is restored in its former order.
    EXPECT_EQ(Str(SelectedNames(*m_Editor)), "A C");
    m_Editor->Redraw();
    EXPECT_EQ(*m_Editor->Buffer().GetPixelAddress(30, 15), before);
}

TEST_F(Editor, AZOrderWrittenInAReplayMeetsTheComponentsRestoredBeforeIt)
{
    // One group: B to the bottom, P widened, A deleted. Its undo restores A, then writes P's width
    // and B's z-order back; B's old index counts A as back in its place.
    {
        // The guard makes the three changes one undo step.
        auto group = m_Editor->UndoGroupGuard();
        m_Editor->SetCompProperty(m_B, "ZOrder", "0", true);
        m_Editor->SetCompProperty(m_P, "Width", "160", true);
        m_Editor->DeleteComponent(m_A, true);
    }
    ASSERT_EQ(Str(ChildNames(Root())), "B P");
    // Two rounds show that undo and redo can be replayed repeatedly with the same result.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_Editor->Undo();
        EXPECT_EQ(Str(ChildNames(Root())), "A B P");
        EXPECT_EQ(C(m_P).Width(), 150);
        m_Editor->Redo();
        EXPECT_EQ(Str(ChildNames(Root())), "B P");
        EXPECT_EQ(C(m_P).Width(), 160);
    }
}

TEST_F(Editor, AComponentRestoredAfterZOrderWritesInAReplaySeesThemWritten)
{
    // One group: A deleted, then B put on top. Its undo writes B's z-order back, then restores A;
    // what the host reads meanwhile is the order as the steps left it so far.
    {
        auto group = m_Editor->UndoGroupGuard();
        m_Editor->DeleteComponent(m_A, true);
        m_Editor->SetCompProperty(m_B, "ZOrder", "1", true);
    }
    ASSERT_EQ(Str(ChildNames(Root())), "P B");
    int seen = -1;
    m_Editor->OnCompAdded = [&](TVisualEditorDev&, TVEComponent& added) {
        if (added.Name() == "A")
            seen = C(m_B).GetZOrder();
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_Editor->Undo();
        EXPECT_EQ(Str(ChildNames(Root())), "A B P");
        EXPECT_EQ(seen, 0) << "B back under P, A waiting on top";
        m_Editor->Redo();
        EXPECT_EQ(Str(ChildNames(Root())), "P B");
    }
}

TEST_F(Editor, DeletingAContainerWithASelectedDescendantNeverKeepsADestroyedComponentSelected)
{
    // Selected: a child first, then its container, then a grandchild added later.
    const QString inner = AddPanel(*m_Editor, m_P, 40, 40, 50, 50);
    const QString deep = AddRect(*m_Editor, inner, 2, 2, 5, 5);
    m_Editor->SelectComponent(m_P1, true);
    m_Editor->SelectComponent(m_P, true);
    m_Editor->SelectComponent(deep, true);
    m_Editor->SelectComponent(m_B, true);
    // Clearing the stacks makes the deletion the only recorded step.
    m_Editor->UndoRedo().ClearStacks();
    m_Log.Take();

    m_Editor->DeleteSelection(true);
    EXPECT_EQ(m_Editor->Selection().GetCount(), 0);
    EXPECT_EQ(Str(ChildNames(Root())), "A");
    // The selection is announced once, after all the deletions.
    EXPECT_EQ(m_Log.Take(),
              "BeforeDelete B | BeforeDelete Rect1 | BeforeDelete Panel1 | BeforeDelete P1 | BeforeDelete P | Selection");
    EXPECT_EQ(UndoCount(), 1);

    m_Editor->Undo();
    EXPECT_EQ(Str(ChildNames(Root())), "A B P");
    // The undo restores the selection in the order it was made, P1 first.
    EXPECT_EQ(Str(SelectedNames(*m_Editor)), "P1 P Rect1 B") << "the selection comes back in its order";
    m_Editor->Redo();
    EXPECT_EQ(m_Editor->Selection().GetCount(), 0);

    // Deleting a container directly takes its selected descendants out of the selection.
    m_Editor->Undo();
    m_Editor->SelectNone(false);
    m_Editor->SelectComponent(m_P1, false);
    m_Log.Take();
    // Deleting P directly, not the selection, still takes P1 out of the selection.
    m_Editor->DeleteComponent(m_P, true);
    EXPECT_EQ(m_Editor->Selection().GetCount(), 0);
    EXPECT_FALSE(C(m_A).State().Contains(vcsSelected));
    EXPECT_EQ(m_Log.Take(), "BeforeDelete Rect1 | BeforeDelete Panel1 | BeforeDelete P1 | BeforeDelete P | Selection");
}

TEST_F(Editor, DeleteSelectionWithTheRootSelectedIsRefusedBeforeAnythingChanges)
{
    m_Editor->SelectComponent(m_A, true);
    m_Editor->SelectComponent("0", true);
    const int steps = UndoCount();
    EXPECT_EQ(ErrorOf([&] { m_Editor->DeleteSelection(true); }),
              "Internal Error: top-most container can't be deleted.");
    EXPECT_EQ(Str(ChildNames(Root())), "A B P");
    // Both components stay selected, since the refusal comes before any change.
    EXPECT_EQ(m_Editor->Selection().GetCount(), 2);
    EXPECT_EQ(UndoCount(), steps);
    EXPECT_EQ(m_Editor->UpdateCount(), 0);
    EXPECT_EQ(m_Editor->UndoRedo().OpenGroupCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Properties by name

TEST_F(Editor, SetCompPropertyConvertsWritesThroughTheSetterAndReportsTheResult)
{
    // The cases run in order on P1, each after the one before it.
    struct
    {
        const char* Name;
        const char* Prop;
        const char* Value;
        const char* Returned;
        int Steps;  // undo steps recorded
        const char* Events;
    } cases[] = {
        {"integer from text", "Left", "12", "12", 1, "Position"},
        {"clamped by the container", "top", "500", "66", 1, "Position"},
        {"the current value", "Width", "30", "30", 0, "Position"},
        {"enumeration by identifier", "Visible", "false", "False", 1, ""},
        {"a name another component holds", "Name", "a", "P1", 0, "Renamed P1->P1"},
        {"a free name", "Name", "Inner", "Inner", 1, "Renamed P1->Inner"},
        {"a property the component lacks", "Colour", "7", "7", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Editor->SetModified(false);
        m_Editor->UndoRedo().ClearStacks();
        // Property names are matched case-insensitively; "top" 500 is clamped to 96 - 30 = 66 in
        // P's client area; the name "a" is refused because A holds it, so the name stays P1.
        EXPECT_EQ(m_Editor->SetCompProperty(m_P1, c.Prop, c.Value, true), c.Returned);
        EXPECT_EQ(UndoCount(), c.Steps);
        EXPECT_EQ(m_Log.Take(), c.Events);
        // Only the missing property leaves the Modified flag unset.
        EXPECT_EQ(m_Editor->Modified(), QString(c.Prop) != "Colour") << "set also when nothing changed";
    }
    EXPECT_EQ(m_Editor->GetCompProperty(m_P1, "TOP"), "66");
    EXPECT_EQ(m_Editor->GetCompProperty(m_P1, "visible"), "False");
    EXPECT_EQ(m_Editor->GetCompProperty(m_P1, "Colour"), "");
}

TEST_F(Editor, AValueThatDoesNotConvertChangesNothing)
{
    m_Editor->SetModified(false);
    // The conversion fails before any write, so nothing below changes.
    EXPECT_EQ(ErrorOf([&] { m_Editor->SetCompProperty(m_A, "Width", "abc", true); }), "\"abc\" is not a valid integer.");
    EXPECT_EQ(C(m_A).Width(), 40);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(m_Editor->Modified());
    EXPECT_EQ(m_Log.Take(), "");
}

TEST_F(Editor, SameValueDoesNotRedraw)
{
    int renders = 0;
    // Counts repaints through the hook called before the grid is drawn.
    m_Editor->OnPaintBeforeGrid = [&](TVisualEditorBase&, TVEBitmap&) { ++renders; };
    // Writing the value A already holds does not repaint.
    m_Editor->SetCompProperty(m_A, "Left", "10", true);
    EXPECT_EQ(renders, 0);
    m_Editor->SetCompProperty(m_A, "Left", "11", true);
    EXPECT_EQ(renders, 1);
}

// ---------------------------------------------------------------------------------------------
// Selection

TEST_F(Editor, SelectingRecordsStepsAndFiresOncePerChange)
{
    m_Editor->SelectComponent(m_A, true);
    m_Editor->SelectComponent(m_A, true);
    // The second selection of A finds it selected and records nothing.
    EXPECT_EQ(UndoCount(), 1) << "selecting a selected component records nothing";
    EXPECT_EQ(m_Log.Take(), "Selection");
    EXPECT_TRUE(C(m_A).State().Contains(vcsSelected));
    EXPECT_EQ(Str(Captions(TopUndo())), "Change selection");

    m_Editor->ToggleSelection(m_B, true);
    m_Editor->ToggleSelection(m_A, true);
    EXPECT_EQ(Str(SelectedNames(*m_Editor)), "B");
    m_Editor->UnselectComponent(m_A, true);
    // Three steps: A selected, B toggled on, A toggled off; unselecting A, now unselected, records
    // none.
    EXPECT_EQ(UndoCount(), 3);
    // The two toggles each fire an event; the call that changed nothing fires none.
    EXPECT_EQ(m_Log.Take(), "Selection | Selection");

    // Selecting the root is allowed, unlike deleting it.
    m_Editor->SelectComponent("0", false);
    EXPECT_TRUE(Root().State().Contains(vcsSelected)) << "the root can be selected";
}

TEST_F(Editor, SelectionEventsAreDeferredToTheOutermostEndInTheirOrder)
{
    {
        auto outer = m_Editor->UpdateGuard();
        {
            auto inner = m_Editor->UpdateGuard();
            m_Editor->SelectComponent(m_A, true);
            m_Editor->MoveSelection(1, 1, true);
            m_Editor->SelectComponent(m_B, true);
        }
        m_Editor->UnselectComponent(m_A, true);
        // The inner bracket closed, but the outer one still holds the events back.
        EXPECT_EQ(m_Log.Take(), "");
    }
    // At the outermost end the pending events come once each, selection first, in the order they
    // were first raised.
    EXPECT_EQ(m_Log.Take(), "Selection | Position");
    // An empty bracket fires nothing, since no event is pending.
    m_Editor->BeginUpdate();
    m_Editor->EndUpdate();
    EXPECT_EQ(m_Log.Take(), "") << "nothing pending any more";
}

TEST_F(Editor, SelectAllPicksTheRootChildrenOnlyAndSelectNoneClearsAsOneStep)
{
    m_Editor->SelectComponent(m_P1, true);
    // SelectAll replaces the selected P1 with the root's children.
    m_Editor->SelectAll(true);
    EXPECT_EQ(Str(SelectedNames(*m_Editor)), "A B P");
    EXPECT_EQ(m_Log.Take(), "Selection | Selection");
    const int steps = UndoCount();
    m_Editor->SelectNone(true);
    EXPECT_EQ(m_Editor->Selection().GetCount(), 0);
    EXPECT_EQ(UndoCount(), steps + 1);
    m_Editor->Undo();
    EXPECT_EQ(Str(SelectedNames(*m_Editor)), "A B P");
    // One event from SelectNone and one from its undo.
    EXPECT_EQ(m_Log.Take(), "Selection | Selection");
}

TEST_F(Editor, RestrictingTheSelectionKeepsTheSiblingsOfTheLastSelected)
{
    // With an empty selection the call does nothing.
    m_Editor->RestrictSelectionToOneLevel(true);  // empty: nothing
    m_Editor->SelectComponent(m_A, true);
    m_Editor->SelectComponent(m_P1, true);
    m_Editor->SelectComponent(m_B, true);
    // The last selected is B, on the root, so its sibling A stays and P1 is dropped.
    m_Editor->RestrictSelectionToOneLevel(true);
    EXPECT_EQ(Str(SelectedNames(*m_Editor)), "A B");
    m_Editor->SelectComponent(m_P1, true);
    m_Editor->RestrictSelectionToOneLevel(true);
    EXPECT_EQ(Str(SelectedNames(*m_Editor)), "P1");
    // P1 is not a direct child of the root, so it is dropped too.
    m_Editor->UnselectNotIn(&Root(), true);
    EXPECT_EQ(m_Editor->Selection().GetCount(), 0);
}

TEST(EditorSelection, AssertionsCarryTheirMessagesAndSortOrdersByKey)
{
    auto editor = MakeOffscreenEditor(100, 100);
    TVESelection& s = editor->Selection();
    const QString a = AddRect(*editor, "0", 30, 5, 1, 1);
    const QString b = AddRect(*editor, "0", 10, 9, 1, 1);
    const QString c = AddRect(*editor, "0", 20, 1, 1, 1);
    TVEComponent& ca = editor->GetComponentByID(a);
    // Removing a component that is not selected fails with this message.
    EXPECT_EQ(ErrorOf([&] { s.Remove(ca); }), "[Selection Remove] Component doesn't exist in selection");
    EXPECT_TRUE(s.Add(ca));
    EXPECT_TRUE(ca.State().Contains(vcsSelected));
    EXPECT_EQ(ErrorOf([&] { s.Add(ca); }), "[Selection Add] Component already existing in the selection");
    EXPECT_EQ(ErrorOf([&] { s.GetComponent(1); }), "[Selection GetComponent] Component index is too high");
    s.Add(editor->GetComponentByID(b));
    s.Add(editor->GetComponentByID(c));
    struct
    {
        int Kind;
        const char* Order;
    } sorts[] = {{TVESelection::SortByLeft, "Rect2 Rect3 Rect1"},
                 {TVESelection::SortByTop, "Rect3 Rect1 Rect2"},
                 {TVESelection::SortByZOrder, "Rect1 Rect2 Rect3"},
                 {7, "Rect1 Rect2 Rect3"}};
    for (const auto& sort : sorts) {
        s.Sort(sort.Kind);
        EXPECT_EQ(Str(SelectedNames(*editor)), sort.Order) << sort.Kind;
    }
    EXPECT_TRUE(s.Remove(ca));
    EXPECT_FALSE(ca.State().Contains(vcsSelected));
}

TEST(EditorSelection, UnselectingInAnyOrderKeepsTheOthersInTheirOrder)
{
    // Each order takes out enough to make the selection pack its holes more than once; the sorts
    // renumber what stays in between.
    struct
    {
        const char* Title;
        std::vector<int> Unselect; // positions in the first selection, in the order taken out
        int SortAfter;             // a sort after this many are out, or -1
    } cases[] = {
        {"first to last", {0, 1, 2, 3, 4, 5, 6, 7, 8}, -1},
        {"last to first", {8, 7, 6, 5, 4, 3, 2, 1, 0}, -1},
        {"every other, then the rest", {1, 3, 5, 7, 0, 2, 4, 6, 8}, -1},
        {"from the middle outwards", {4, 3, 5, 2, 6, 1, 7, 0, 8}, 3},
        {"sorted half way", {0, 2, 1, 8, 5, 3, 7, 4, 6}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        auto editor = MakeOffscreenEditor(200, 200);
        TVESelection& s = editor->Selection();
        std::vector<TVEComponent*> all;
        for (int i = 0; i < 9; ++i)
            // Left falls as the selection order rises, so that sorting by Left reverses it.
            all.push_back(&editor->GetComponentByID(AddRect(*editor, "0", 100 - 10 * i, 5, 5, 5)));
        std::vector<TVEComponent*> model;
        for (TVEComponent* component : all) {
            editor->SelectComponent(component->ID(), false);
            model.push_back(component);
        }
        for (size_t step = 0; step < c.Unselect.size(); ++step) {
            // The sort by Left reverses the model, since Left falls as the selection order rises.
            if (int(step) == c.SortAfter) {
                s.Sort(TVESelection::SortByLeft);
                std::reverse(model.begin(), model.end());
            }
            TVEComponent* gone = all[size_t(c.Unselect[step])];
            editor->UnselectComponent(gone->ID(), false);
            std::erase(model, gone);
            // After each removal the count, the order, membership, the selected flag and Last are
            // checked against the model.
            ASSERT_EQ(s.GetCount(), int(model.size())) << "after " << step + 1;
            for (size_t i = 0; i < model.size(); ++i)
                EXPECT_EQ(&s.GetComponent(int(i)), model[i]) << "after " << step + 1 << ", position " << i;
            for (TVEComponent* component : all) {
                const bool selected = std::find(model.begin(), model.end(), component) != model.end();
                EXPECT_EQ(s.Contains(*component), selected) << component->Name().toStdString();
                EXPECT_EQ(component->State().Contains(vcsSelected), selected) << component->Name().toStdString();
            }
            EXPECT_EQ(s.Last(), model.empty() ? nullptr : model.back());
        }
        // What was taken out can come back, last in the order.
        editor->SelectComponent(all[4]->ID(), false);
        editor->SelectComponent(all[0]->ID(), false);
        EXPECT_EQ(s.GetCount(), 2);
        EXPECT_EQ(&s.GetComponent(1), all[0]);
        EXPECT_TRUE(s.Contains(*all[4]));
    }
}

// ---------------------------------------------------------------------------------------------
// Moving

TEST_F(Editor, MoveSelectionIsOneStepThatStopsAtTheContainerEdge)
{
    m_Editor->SelectComponent(m_A, false);
    m_Editor->SelectComponent(m_P1, false);
    m_Log.Take();
    // A moves the full (150, -20); P1 from (5, 5) would reach (155, -15) and is clamped to right
    // edge 146 and top 0.
    m_Editor->MoveSelection(150, -20, true);
    EXPECT_EQ(C(m_A).GetBoundsRect(), (TVERect{160, -10, 200, 10})) << "the root does not limit";
    EXPECT_EQ(C(m_P1).GetBoundsRect(), (TVERect{116, 0, 146, 30})) << "stopped by the panel";
    // One position event for the whole move.
    EXPECT_EQ(m_Log.Take(), "Position");
    EXPECT_FALSE(C(m_A).State().Contains(vcsMoving));
    EXPECT_EQ(UndoCount(), 1);
    m_Editor->Undo();
    EXPECT_EQ(C(m_A).GetBoundsRect(), (TVERect{10, 10, 50, 30}));
    EXPECT_EQ(C(m_P1).GetBoundsRect(), (TVERect{5, 5, 35, 35}));
}

TEST_F(Editor, AFailingWriteLeavesNoBracketOrGroupOpen)
{
    // While LeftLimit is set, writing a Left above it fails; the scope guard resets the static
    // even when an expectation fails.
    TColorRect::LeftLimit = 1000;
    auto reset = MakeScopeGuard([] { TColorRect::LeftLimit = 0; });
    m_Editor->SelectComponent(m_A, false);
    m_Editor->SelectComponent(m_B, false);
    m_Editor->UndoRedo().ClearStacks();
    // A reaches 960 and is written; B would reach 1050 and its write fails.
    EXPECT_EQ(ErrorOf([&] { m_Editor->MoveSelection(950, 0, true); }), "Left beyond the test limit");
    EXPECT_EQ(m_Editor->UpdateCount(), 0);
    EXPECT_EQ(m_Editor->UndoRedo().OpenGroupCount(), 0);
    // The moving flag is taken off B even though the move failed.
    EXPECT_FALSE(C(m_B).State().Contains(vcsMoving));
    EXPECT_EQ(C(m_A).Left(), 960) << "what was done before the failure stays";
    m_Log.Take();
    m_Editor->Undo();
    EXPECT_EQ(C(m_A).Left(), 10) << "and is one undo step";
    m_Editor->Redraw();
    // The repaint clears the dirty state, so no update bracket keeps the surface frozen.
    EXPECT_FALSE(m_Editor->Dirty()) << "the surface is not frozen";
}

// ---------------------------------------------------------------------------------------------
// Undo and redo of property steps

TEST_F(Editor, UndoRestoresAValueTheConstraintsWouldNowRefuse)
{
    m_Editor->SetCompProperty(m_P1, "Left", "100", true);
    m_Editor->SetCompProperty(m_P1, "Left", "0", true);
    // Not recorded, so the following undo reverses the Left write of 0.
    m_Editor->SetCompProperty(m_P, "Width", "60", false);  // the panel shrinks around P1
    ASSERT_EQ(C(m_P).Width(), 60);
    // The undo writes Left 100 back although it lies outside the now 60-wide panel.
    m_Editor->Undo();
    EXPECT_EQ(C(m_P1).Left(), 100) << "outside the smaller panel, as it was";
    // The flag for writing without constraints is taken off again after the undo.
    EXPECT_FALSE(C(m_P1).State().Contains(vcsNoConstraints));
    EXPECT_TRUE(m_Editor->Modified());
}

TEST_F(Editor, UndoAndRedoOfARenameTellTheHostLikeTheRenameItself)
{
    m_Editor->SetCompProperty(m_B, "Name", "Submit", true);
    EXPECT_EQ(m_Log.Take(), "Renamed B->Submit");
    m_Editor->Undo();
    EXPECT_EQ(C(m_B).Name(), "B");
    // The undo reports the rename with old and new names swapped.
    EXPECT_EQ(m_Log.Take(), "Renamed Submit->B");
    m_Editor->Redo();
    EXPECT_EQ(C(m_B).Name(), "Submit");
    EXPECT_EQ(m_Log.Take(), "Renamed B->Submit");
}
