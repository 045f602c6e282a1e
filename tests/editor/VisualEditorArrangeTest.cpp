// Tests of the editor control's arrange commands: alignment, gravity, z-order, arrows and Delete.

#include "EditorTestSupport.h"

#include <QAction>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

using TCommand = void (TVisualEditorDev::*)(bool);

// Left and Top with a size, unlike TVERect, which holds right and bottom edges.
struct TBox
{
    int Left, Top, Width, Height;
};

// An offscreen editor (grid of 10, snapping on) with components made per test on the root, named
// by letters in the order they were added.
class EditorArrange : public ::testing::Test
{
protected:
    // Each test gets its own 400 by 300 editor and a driver for focus and key presses.
    void SetUp() override
    {
        m_Editor = MakeOffscreenEditor(400, 300);
        m_Driver = std::make_unique<TEditorDriver>(*m_Editor);
    }

    // Components "A", "B", ... with the given bounds under Parent.
    std::vector<QString> AddBoxes(const std::vector<TBox>& boxes, const QString& parent = "0", char first = 'A')
    {
        std::vector<QString> ids;
        for (const TBox& b : boxes) {
            ids.push_back(AddRect(*m_Editor, parent, b.Left, b.Top, b.Width, b.Height));
            // first++ names the components A, B, C and so on in the order they are added, or from
            // another first letter such as R or X.
            m_Editor->SetCompProperty(ids.back(), "Name", QString(QChar(first++)), false);
        }
        // Clearing the stacks leaves no recorded step from the setup, so UndoCount counts only the
        // command under test.
        m_Editor->UndoRedo().ClearStacks();
        return ids;
    }

    // Order lists indices in the order of selecting, and the commands use that order. Middles and
    // centers follow the first selected, and the level that is kept is that of the last selected.
    void Select(const std::vector<QString>& ids, const std::vector<int>& order)
    {
        m_Editor->SelectNone(false);
        for (int i : order)
            m_Editor->SelectComponent(ids[size_t(i)], false);
        // The selection is made before the clear, so whatever it records is not counted.
        m_Editor->UndoRedo().ClearStacks();
    }

    std::string Positions(const std::vector<QString>& ids)
    {
        QStringList list;
        for (const QString& id : ids) {
            const TVEComponent& c = m_Editor->GetComponentByID(id);
            list << QString("%1,%2").arg(c.Left()).arg(c.Top());
        }
        // Gives "Left,Top" pairs joined by spaces, e.g. "10,0 10,9".
        return Str(list);
    }

    // Only the undo stack is counted; steps on the redo stack are not.
    int UndoCount() const { return m_Editor->UndoRedo().UndoStack().Count(); }
    // Child names from the bottom of the z-order to the top, so SendToBack moves the selected to
    // the front of this list.
    std::string Order(const QString& parent = "0") { return Str(ChildNames(m_Editor->GetComponentByID(parent))); }

    std::unique_ptr<TVisualEditorDev> m_Editor;
    std::unique_ptr<TEditorDriver> m_Driver;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Alignment and gravity

TEST_F(EditorArrange, AlignmentsAndGravityFollowTheirRulesAsOneUndoStep)
{
    // Traces: lefts take the smallest Left, 10. Rights move A so its right edge meets B's at 180,
    // giving 180 - 50 = 130. Bottoms put A's bottom at 120, so its top is 70. Middles take B's
    // middle 100 + 20/2 = 110 and give A 110 - 31/2 = 95. Centers take A's 0 + 41/2 = 20 and give
    // B 20 - 15/2 = 13.
    struct
    {
        const char* Name;
        TCommand Command;
        std::vector<TBox> Boxes;
        std::vector<int> Selection;  // indices in the order of selecting
        const char* Expected;        // Left,Top of each box
    } cases[] = {
        {"lefts", &TVisualEditorDev::AlignLefts, {{30, 0, 5, 5}, {10, 9, 5, 5}, {20, 40, 5, 5}}, {0, 1, 2}, "10,0 10,9 10,40"},
        {"rights", &TVisualEditorDev::AlignRights, {{0, 0, 50, 5}, {100, 9, 80, 5}}, {0, 1}, "130,0 100,9"},
        {"tops", &TVisualEditorDev::AlignTops, {{0, 15, 5, 5}, {9, 5, 5, 5}}, {1, 0}, "0,5 9,5"},
        {"bottoms", &TVisualEditorDev::AlignBottoms, {{0, 0, 5, 50}, {9, 100, 5, 20}}, {0, 1}, "0,70 9,100"},
        {"middles from the first selected", &TVisualEditorDev::AlignMiddles, {{0, 0, 5, 31}, {9, 100, 5, 20}}, {1, 0},
         "0,95 9,100"},
        {"centers from the first selected", &TVisualEditorDev::AlignCenters, {{0, 0, 41, 5}, {60, 9, 15, 5}}, {0, 1},
         "0,0 13,9"},
        {"gravity left", &TVisualEditorDev::GravityLeft, {{50, 0, 20, 5}, {0, 9, 30, 5}, {10, 40, 10, 5}}, {0, 1, 2},
         "40,0 0,9 30,40"},
        {"gravity top", &TVisualEditorDev::GravityTop, {{0, 50, 5, 20}, {9, 0, 5, 30}, {40, 10, 5, 10}}, {0, 1, 2},
         "0,40 9,0 40,30"},
        // Equal keys keep the order of the selection.
        {"gravity left, equal lefts", &TVisualEditorDev::GravityLeft, {{0, 0, 10, 5}, {0, 9, 20, 5}}, {1, 0},
         "20,0 0,9"},
        {"gravity left, equal lefts the other way", &TVisualEditorDev::GravityLeft, {{0, 0, 10, 5}, {0, 9, 20, 5}},
         {0, 1}, "0,0 10,9"},
    };
    // Gravity sorts by Left (or Top) and packs from the smallest key. In gravity left, B stays at
    // 0, C follows at 0 + 30 = 30 and A at 30 + 10 = 40. With equal lefts, the order of the
    // selection decides which comes first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // NewFile empties the root, so each case starts with just its own boxes.
        m_Editor->NewFile();
        const std::vector<QString> ids = AddBoxes(c.Boxes);
        const std::string before = Positions(ids);
        Select(ids, c.Selection);
        (m_Editor.get()->*c.Command)(true);
        EXPECT_EQ(Positions(ids), c.Expected);
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(m_Editor->UpdateCount(), 0);
        // Undoing the single step must restore every box to where it stood before the command.
        m_Editor->Undo();
        EXPECT_EQ(Positions(ids), before);
    }
}

TEST_F(EditorArrange, AlignmentKeepsOneLevelAndAContainerClampsItsChildren)
{
    const QString panel = AddPanel(*m_Editor, "0", 200, 0, 150, 100);  // client area 146 wide
    const std::vector<QString> inPanel = AddBoxes({{0, 0, 100, 10}, {10, 20, 100, 10}}, panel);
    const std::vector<QString> onRoot = AddBoxes({{30, 150, 10, 10}}, "0", 'R');

    // R was selected first: the siblings of the last selected (in the panel) stay.
    m_Editor->SelectComponent(onRoot[0], false);
    m_Editor->SelectComponent(inPanel[1], false);
    m_Editor->SelectComponent(inPanel[0], false);
    // Only A and B, the siblings of the last selected A, are arranged. Sorted by Left, A stays at
    // 0 and B would go to 0 + 100 = 100. Its right edge would then pass 146, so B is clamped to
    // 146 - 100 = 46.
    m_Editor->GravityLeft(true);
    EXPECT_EQ(Str(SelectedNames(*m_Editor)), "A B") << "sorted by Left, R dropped";
    EXPECT_EQ(Positions(inPanel), "0,0 46,20") << "100 would leave the panel's client area";
    EXPECT_EQ(UndoCount(), 1) << "the unselection and the writes are one step";
    m_Editor->Undo();
    EXPECT_EQ(Str(SelectedNames(*m_Editor)), "A B R") << "R back; the order of selecting is not history";

    // A single component gives gravity nothing to do: no step, and the surface repaints as before.
    m_Editor->SelectNone(false);
    m_Editor->SelectComponent(onRoot[0], false);
    m_Editor->UndoRedo().ClearStacks();
    m_Editor->GravityLeft(true);
    m_Editor->GravityTop(true);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(m_Editor->UndoRedo().OpenGroupCount(), 0);
    m_Editor->Redraw();
    EXPECT_FALSE(m_Editor->Dirty());
}

// ---------------------------------------------------------------------------------------------
// Z-order

TEST_F(EditorArrange, ZOrderCommandsKeepTheSelectedInTheirRelativeOrder)
{
    // Letters A to F are indices 0 to 5, bottom first. The selected keep their z-order among
    // themselves, not their order of selecting. Sending F then D to the back gives D F at the
    // bottom, and backward moves E and C one place down each, giving A C B E D F.
    struct
    {
        const char* Name;
        TCommand Command;
        std::vector<int> Selection;
        const char* Order;
        int Steps;
    } cases[] = {
        {"to back", &TVisualEditorDev::SendToBack, {5, 3}, "D F A B C E", 1},
        {"to front", &TVisualEditorDev::BringToFront, {2, 0}, "B D E F A C", 1},
        {"backward", &TVisualEditorDev::SendBackward, {4, 2}, "A C B E D F", 1},
        {"forward", &TVisualEditorDev::BringForward, {1, 2}, "A D B C E F", 1},
        // A run at the end stays as it is instead of turning over.
        {"backward, run at the bottom", &TVisualEditorDev::SendBackward, {0, 1}, "A B C D E F", 0},
        {"backward, run at the bottom and another", &TVisualEditorDev::SendBackward, {3, 1, 0}, "A B D C E F", 1},
        {"forward, run at the top", &TVisualEditorDev::BringForward, {5, 4}, "A B C D E F", 0},
        {"forward, run at the top and another", &TVisualEditorDev::BringForward, {4, 2, 5}, "A B D C E F", 1},
        {"forward, the topmost", &TVisualEditorDev::BringForward, {5}, "A B C D E F", 0},
        {"to back, already there", &TVisualEditorDev::SendToBack, {1, 0}, "A B C D E F", 0},
        {"to back, the bottom one and another", &TVisualEditorDev::SendToBack, {0, 3}, "A D B C E F", 1},
        {"to front, already there", &TVisualEditorDev::BringToFront, {4, 5}, "A B C D E F", 0},
        {"to front, the top one and another", &TVisualEditorDev::BringToFront, {5, 3}, "A B C E D F", 1},
        {"to back, scattered", &TVisualEditorDev::SendToBack, {4, 1, 2}, "B C E A D F", 1},
        {"to front, scattered", &TVisualEditorDev::BringToFront, {3, 0, 4}, "B C F A D E", 1},
    };
    // Six identical boxes on the root, so only their z-order tells them apart.
    const std::vector<QString> ids = AddBoxes({{0, 0, 5, 5}, {0, 0, 5, 5}, {0, 0, 5, 5}, {0, 0, 5, 5}, {0, 0, 5, 5}, {0, 0, 5, 5}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Select(ids, c.Selection);
        // Modified is cleared first, so the check below sees only what the command set, even when
        // it moved nothing and recorded no step.
        m_Editor->SetModified(false);
        (m_Editor.get()->*c.Command)(true);
        EXPECT_EQ(Order(), c.Order);
        // A run already at the end it moves towards gives zero steps. A selection that also holds
        // a component able to move, as D in {3, 1, 0}, gives one step: A and B stay and D goes
        // below C.
        EXPECT_EQ(UndoCount(), c.Steps);
        EXPECT_TRUE(m_Editor->Modified()) << "written also when nothing moved";
        // With no step recorded, the undo finds an empty stack and the order must still be the
        // starting one.
        m_Editor->Undo();
        ASSERT_EQ(Order(), "A B C D E F");
        // Only a recorded step can be redone, and redoing it must give the same order again.
        if (c.Steps > 0) {
            m_Editor->Redo();
            EXPECT_EQ(Order(), c.Order) << "redone";
            m_Editor->Undo();
            ASSERT_EQ(Order(), "A B C D E F");
        }
    }
}

TEST_F(EditorArrange, ZOrderWorksWithinEachParentAndOnOneComponent)
{
    const QString panel = AddPanel(*m_Editor, "0", 200, 0, 150, 100);
    m_Editor->SetCompProperty(panel, "Name", "P", false);
    const std::vector<QString> inPanel = AddBoxes({{0, 0, 5, 5}, {0, 0, 5, 5}}, panel, 'X');
    const std::vector<QString> onRoot = AddBoxes({{0, 0, 5, 5}, {0, 0, 5, 5}});
    m_Editor->SelectComponent(inPanel[0], false);
    m_Editor->SelectComponent(onRoot[0], false);
    // Each parent reorders its own children: on the root A goes above B (P B A), and in the panel
    // X goes above Y (Y X).
    m_Editor->BringToFront(true);
    EXPECT_EQ(Order(), "P B A");
    EXPECT_EQ(Order(panel), "Y X");
    // Traces: A to the back gives A P B, and X is already the panel's topmost. Sending B one place
    // back then gives A B P, after which P is already on top and the root has no siblings.
    m_Editor->SendCompToBack(onRoot[0], true);
    m_Editor->BringCompForward(inPanel[0], true);
    EXPECT_EQ(Order(), "A P B");
    EXPECT_EQ(Order(panel), "Y X") << "the topmost does not move";
    m_Editor->SendCompBackward(onRoot[1], true);
    m_Editor->BringCompToFront(panel, true);
    EXPECT_EQ(Order(), "A B P");
    m_Editor->BringCompToFront("0", true);  // the root has no siblings
    // The three steps are the BringToFront, A sent to the back and B sent backward.
    EXPECT_EQ(UndoCount(), 3) << "writes that changed nothing record nothing";
}

// ---------------------------------------------------------------------------------------------
// Keyboard

TEST_F(EditorArrange, ArrowsMoveByTheGridOrOnePixelAndReLayerWithCtrl)
{
    // Three equal boxes at 100,100; only B is selected, so only B moves or changes level.
    const std::vector<QString> ids = AddBoxes({{100, 100, 10, 10}, {100, 100, 10, 10}, {100, 100, 10, 10}});
    struct
    {
        TGridSnapKind Snap;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Position;  // of B afterwards
        const char* Order;
    } cases[] = {
        {skAlways, Qt::Key_Right, {}, "110,100", "A B C"},
        {skAlways, Qt::Key_Right, Qt::ShiftModifier, "101,100", "A B C"},
        {skNone, Qt::Key_Right, {}, "101,100", "A B C"},
        {skNone, Qt::Key_Right, Qt::ShiftModifier, "110,100", "A B C"},
        {skAlways, Qt::Key_Left, {}, "90,100", "A B C"},
        {skAlways, Qt::Key_Left, Qt::ControlModifier, "90,100", "A B C"},
        {skAlways, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, "99,100", "A B C"},
        {skAlways, Qt::Key_Right, Qt::ControlModifier, "110,100", "A B C"},
        {skAlways, Qt::Key_Up, {}, "100,90", "A B C"},
        {skAlways, Qt::Key_Down, Qt::ShiftModifier, "100,101", "A B C"},
        {skAlways, Qt::Key_Up, Qt::ControlModifier, "100,100", "A C B"},
        {skAlways, Qt::Key_Down, Qt::ControlModifier, "100,100", "B A C"},
        {skAlways, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, "100,100", "A C B"},
        {skAlways, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, "100,100", "B A C"},
    };
    Select(ids, {1});
    // Key presses go to the focused widget, so the loop depends on the editor taking focus.
    ASSERT_TRUE(m_Driver->Focus());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.Key << ", modifiers " << c.Modifiers.toInt() << ", snap "
                                        << int(c.Snap));
        m_Editor->Grid().SetSnapKind(c.Snap);
        // With snap on, a plain arrow moves by the grid of 10 and Shift moves by one pixel; with
        // snap off the two swap. Ctrl with Left or Right moves as without Ctrl. Ctrl with Up or
        // Down brings B forward (A C B) or sends it backward (B A C), with or without Shift.
        m_Driver->Key(c.Key, c.Modifiers);
        EXPECT_EQ(Positions({ids[1]}), c.Position);
        EXPECT_EQ(Order(), c.Order);
        EXPECT_EQ(UndoCount(), 1);
        m_Editor->Undo();
        // Clearing after the undo drops the redo step, so each case starts with both stacks empty
        // and expects exactly one step after its key.
        m_Editor->UndoRedo().ClearStacks();
        ASSERT_EQ(Positions({ids[1]}), "100,100");
        ASSERT_EQ(Order(), "A B C");
    }
}

TEST_F(EditorArrange, DeleteDeletesTheSelectionAndTheEditorKeepsItsKeysFromShortcuts)
{
    const std::vector<QString> ids = AddBoxes({{0, 0, 10, 10}, {20, 0, 10, 10}});
    int deleteShortcut = 0;
    int otherShortcut = 0;
    // Two actions on the editor, with Delete and F2 as shortcuts, count how often each fires.
    QAction deleteAction(QStringLiteral("Delete"));
    deleteAction.setShortcut(QKeySequence(Qt::Key_Delete));
    QObject::connect(&deleteAction, &QAction::triggered, [&] { ++deleteShortcut; });
    QAction otherAction(QStringLiteral("Rename"));
    otherAction.setShortcut(QKeySequence(Qt::Key_F2));
    QObject::connect(&otherAction, &QAction::triggered, [&] { ++otherShortcut; });
    m_Editor->addAction(&deleteAction);
    m_Editor->addAction(&otherAction);
    ASSERT_TRUE(m_Driver->Focus());

    // With nothing selected, Delete removes nothing and records nothing.
    m_Driver->Key(Qt::Key_Delete);
    EXPECT_EQ(Order(), "A B") << "nothing selected: nothing deleted";
    EXPECT_EQ(UndoCount(), 0);
    Select(ids, {1});
    // Delete removes the selected B as one undo step.
    m_Driver->Key(Qt::Key_Delete);
    EXPECT_EQ(Order(), "A");
    EXPECT_EQ(UndoCount(), 1);
    // F2 is not one of the editor's keys, so it should reach its action once.
    m_Driver->Key(Qt::Key_F2);
    EXPECT_EQ(deleteShortcut, 0) << "the editor's own key";
    EXPECT_EQ(otherShortcut, 1) << "other keys still reach the shortcuts";

    // Escape and the arrows are kept (not passed on to a dialog); other keys are passed on.
    for (const auto& [key, kept] : {std::pair{Qt::Key_Escape, true}, {Qt::Key_Up, true}, {Qt::Key_A, false}}) {
        // Each press is sent straight to the editor. isAccepted shows whether the editor kept the
        // key, and WantsKey must give the same answer for each key.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(m_Editor.get(), &press);
        EXPECT_EQ(press.isAccepted(), kept) << key;
        EXPECT_EQ(TVisualEditorDev::WantsKey(key), kept) << key;
    }
}
