// Tests of the editor control's mouse: snapping, inserting, selecting, dragging, moving into panels.

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// An offscreen editor (grid of 10, snapping on, not drawn) driven through the harness, with a page
// of two rectangles A (10, 10, 40 x 20) and B (100, 50, 40 x 20) and a panel P (200, 20, 150 x 100;
// client area (202, 22)-(348, 118)) holding P1 (5, 5, 30 x 30, at (207, 27) on the page).
class EditorMouse : public ::testing::Test
{
protected:
    // The components are added before ClearStacks so each test starts with an empty undo history,
    // and the log is attached after them so the setup's additions and renames stay out of what the
    // tests take from it.
    void SetUp() override
    {
        m_Editor = MakeOffscreenEditor(400, 300);
        m_Editor->SetColor(0x404040);  // a back colour apart from the overlays' black and white
        m_Driver = std::make_unique<TEditorDriver>(*m_Editor);
        m_A = Add("A", "0", 10, 10, 40, 20);
        m_B = Add("B", "0", 100, 50, 40, 20);
        m_P = AddPanel(*m_Editor, "0", 200, 20, 150, 100);
        m_Editor->SetCompProperty(m_P, "Name", "P", false);
        m_P1 = Add("P1", m_P, 5, 5, 30, 30);
        m_Editor->UndoRedo().ClearStacks();
        m_Log.Attach(*m_Editor);
        // The focus tests rely on the editor holding the focus from the start, since they end a
        // gesture by taking it away.
        ASSERT_TRUE(m_Driver->Focus());
    }

    // Adds a rectangle under the given parent and names it; the returned ID is what the tests look
    // up by, and the name is what Selected() reports.
    QString Add(const QString& name, const QString& parent, int left, int top, int width, int height)
    {
        const QString id = AddRect(*m_Editor, parent, left, top, width, height);
        m_Editor->SetCompProperty(id, "Name", name, false);
        return id;
    }

    TVEComponent& C(const QString& id) { return m_Editor->GetComponentByID(id); }
    TVERect Bounds(const QString& id) { return C(id).GetBoundsRect(); }
    // Counts undo steps, so one grouped gesture counts as one.
    int UndoCount() const { return m_Editor->UndoRedo().UndoStack().Count(); }
    // The names come in selection order, not z-order, which is why the tests compare strings such
    // as "B A".
    std::string Selected() const { return Str(SelectedNames(*m_Editor)); }
    // The class is set before the state, because the insertion reads MouseInfo().InsertClass and
    // the tests expect it back at nullptr once the insertion ends.
    void StartInsert(TVEComponentClass kind = RectClass())
    {
        m_Editor->MouseInfo().InsertClass = kind;
        m_Editor->SetEditState(esInsert);
    }

    std::unique_ptr<TVisualEditorDev> m_Editor;
    std::unique_ptr<TEditorDriver> m_Driver;
    TEditorEventLog m_Log;
    QString m_A, m_B, m_P, m_P1;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Snapping arithmetic

TEST_F(EditorMouse, GridSnappingTruncatesAndSendsExactlyHalfDown)
{
    struct
    {
        int Size, V, Snapped;
    } cases[] = {
        {10, 15, 10}, {10, 16, 20}, {10, 23, 20}, {10, 37, 40}, {10, 40, 40}, {10, 0, 0},
        // The remainder keeps the sign of the value, so negative values go toward zero.
        {10, -3, 0}, {10, -7, 0}, {10, -13, -10},
        // An odd size: half is 2.
        {5, 7, 5}, {5, 8, 10},
        {10, 2147483646, 2147483647},  // beyond the range: saturates
    };
    // Traced with size 10: 15 leaves 5, exactly half, and goes down to 10, while 16 goes up to 20;
    // -13 leaves -3 and goes toward zero to -10; 2147483646 + 4 would overflow and stays at the
    // int maximum.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.Size << ", v " << c.V);
        m_Editor->Grid().SetSize(c.Size);
        // The Y of 2 snaps to 0 in every case: under 10 it is below half, and under 5 it is
        // exactly half (2) and goes down.
        EXPECT_EQ(m_Editor->SnapPointToGrid({c.V, 2}), (TPoint{c.Snapped, 0}));
    }
}

TEST_F(EditorMouse, MoveAndResizeSnapToTheNearestOfGridAndStartEdges)
{
    // A moved rectangle: back to the start column (13) or onto the grid, the start on a tie.
    C(m_A).SetSavedBounds({13, 12, 53, 32});
    // The saved bounds are the start rectangle that the snapping measures against, here left 13
    // and top 12.
    struct
    {
        int Left, Top, SnappedLeft, SnappedTop;
    } moves[] = {{15, 14, 13, 12}, {19, 18, 20, 20}, {14, 11, 13, 12}, {11, 10, 10, 10}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << "moved to " << m.Left << ", " << m.Top);
        TVERect r{m.Left, m.Top, m.Left + 40, m.Top + 20};
        m_Editor->SnapMoveRect(C(m_A), r);
        EXPECT_EQ(r, (TVERect{m.SnappedLeft, m.SnappedTop, m.SnappedLeft + 40, m.SnappedTop + 20}));
    }
    // A resized corner: the grid, the start's left/top edge or its right/bottom edge, in this order.
    const TVERect start{13, 27, 58, 71};
    // X 56 is 2 from the start's right edge 58 and 4 from the grid at 60, so it takes 58; Y 33 is
    // 3 from the grid at 30 and 6 from the top edge 27, so it takes 30.
    EXPECT_EQ(m_Editor->SnapResizePoint({56, 33}, start), (TPoint{58, 30}));
    // X 59 is 1 from both 60 and the right edge 58, and Y 69 is 1 from both 70 and the bottom edge
    // 71, so both ties go to the grid.
    EXPECT_EQ(m_Editor->SnapResizePoint({59, 69}, start), (TPoint{60, 70})) << "ties go to the grid";
    // X 15 is 2 from the left edge 13 and 5 from either grid line; Y 74 is 3 from the bottom edge
    // 71 and 4 from the grid at 70.
    EXPECT_EQ(m_Editor->SnapResizePoint({15, 74}, start), (TPoint{13, 71}));
}

// ---------------------------------------------------------------------------------------------
// Inserting

TEST_F(EditorMouse, InsertingSnapsTheRectangleOrGivesTheDefaultSize)
{
    // Traced: a click snaps (23, 37) to (20, 40) and gives the default 40 x 20; a drag backwards
    // is turned so that left and top are the smaller values; a 7 x 7 drag is too small and falls
    // back to the default size; in the panel, (331, 100) snaps on the page to (330, 100), which is
    // (128, 78) from the client origin (202, 22), and the end is clipped to the client corner
    // (348, 118), giving (146, 96).
    struct
    {
        const char* Name;
        TPoint From, To;
        Qt::KeyboardModifiers Modifiers;
        TVERect Expected;
    } cases[] = {
        {"click, snapped", {23, 37}, {23, 37}, {}, {20, 40, 60, 60}},
        {"click with Shift, exact", {23, 37}, {23, 37}, Qt::ShiftModifier, {23, 37, 63, 57}},
        {"drag, snapped", {23, 37}, {77, 92}, {}, {20, 40, 80, 90}},
        {"drag backwards with Shift", {77, 92}, {23, 37}, Qt::ShiftModifier, {23, 37, 77, 92}},
        {"drag smaller than a cell", {23, 37}, {30, 44}, Qt::ShiftModifier, {23, 37, 63, 57}},
        {"drag in the panel, clipped to its client area", {331, 100}, {390, 140}, {}, {128, 78, 146, 96}},
    };
    // Each case is undone at its end, so every case starts from the same tree and the child lists
    // can be checked against the setup.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        StartInsert();
        EXPECT_EQ(Selected(), "") << "entering insert mode clears the selection";
        const int steps = UndoCount();
        m_Driver->Drag(c.From, c.To, c.Modifiers, 3);
        ASSERT_EQ(m_Editor->Selection().GetCount(), 1);
        TVEComponent& added = m_Editor->Selection().GetComponent(0);
        EXPECT_EQ(added.GetBoundsRect(), c.Expected);
        EXPECT_EQ(m_Editor->EditState(), esIdle);
        EXPECT_EQ(m_Editor->MouseInfo().InsertClass, nullptr);
        EXPECT_EQ(UndoCount(), steps + 1) << "the insertion with its selection changes is one step";
        // The one undo step takes away both the new component and its selection.
        m_Editor->Undo();
        EXPECT_EQ(m_Editor->Selection().GetCount(), 0);
        EXPECT_EQ(Str(ChildNames(*m_Editor->Container())), "A B P");
        EXPECT_EQ(Str(ChildNames(C(m_P))), "P1");
    }
    // The case in the panel landed in the panel.
    m_Editor->Redo();
    EXPECT_EQ(m_Editor->Selection().GetComponent(0).Parent(), &C(m_P));
}

TEST_F(EditorMouse, TheInsertRectangleIsDrawnWithDashesOfTwo)
{
    StartInsert();
    m_Driver->Press({20, 100});
    EXPECT_EQ(m_Driver->Row(100, 18, 24), "......") << "no frame before the rectangle has a size";
    m_Driver->Move({60, 130});
    // From (20, 100) to (60, 130): top edge dashes k, k (k + 1 < 2), then w, w, then k, k ...
    EXPECT_EQ(m_Driver->Row(100, 18, 30), "..kwwkkwwkkw");
    EXPECT_EQ(m_Driver->Column(20, 98, 106), "..kwwkkw");
    m_Driver->Release({60, 130});
    // Now the new component's top-left handle (17..22) and its selection frame, dashes of three.
    EXPECT_EQ(m_Driver->Row(100, 18, 30), "wwwwkwwkkkww");
    EXPECT_EQ(Bounds(m_Editor->Selection().GetComponent(0).ID()), (TVERect{20, 100, 60, 130}));
}

// ---------------------------------------------------------------------------------------------
// Selecting by pressing

TEST_F(EditorMouse, PressingSelectsTogglesOrKeepsTheSelection)
{
    // A press outside any selection selects only the pressed component and records a step; the
    // undo count checks this.
    m_Driver->Click({20, 20});
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(UndoCount(), 1) << "selecting only the pressed component is one step";
    m_Driver->Click({110, 60}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "A B") << "Ctrl toggles";
    m_Driver->Click({20, 20}, Qt::MiddleButton);
    EXPECT_EQ(Selected(), "B") << "the middle button toggles";
    m_Driver->Click({20, 20}, Qt::LeftButton, Qt::ControlModifier);
    m_Driver->Click({110, 60});
    EXPECT_EQ(Selected(), "B A") << "pressing a selected component keeps the selection";
    // Four steps: A selected, B toggled on, A toggled off, A toggled on; pressing the selected B
    // records nothing.
    EXPECT_EQ(UndoCount(), 4);
    // (300, 100) lies in P's client area but outside P1 (207..237, 27..57), so the panel itself is
    // selected.
    m_Driver->Click({300, 100});
    EXPECT_EQ(Selected(), "P");
    EXPECT_EQ(m_Editor->EditState(), esIdle);
}

TEST_F(EditorMouse, RightPressAsksForAPopupAndADoubleClickAsksTheHost)
{
    // Scrolled by 5 so that client and document points differ.
    AddRect(*m_Editor, "0", 1000, 1000, 10, 10);
    m_Editor->HorzScrollBar().SetPosition(5);
    QStringList calls;
    m_Editor->OnNeedPopup = [&](TVisualEditorDev&, TVEComponent& c, const TPoint& client, const TPoint& doc) {
        calls << QString("popup %1 %2,%3 %4,%5").arg(c.Name()).arg(client.X).arg(client.Y).arg(doc.X).arg(doc.Y);
    };
    m_Editor->OnCompDblClick = [&](TVisualEditorDev&, TVEComponent& c, const TPoint& client, const TPoint& doc) {
        calls << QString("dblclick %1 %2,%3 %4,%5").arg(c.Name()).arg(client.X).arg(client.Y).arg(doc.X).arg(doc.Y);
    };
    m_Driver->Click({110, 60}, Qt::RightButton);
    EXPECT_EQ(Selected(), "B") << "selected before the popup";
    // The root is named here so that its popup line shows a name.
    m_Editor->SetCompProperty("0", "Name", "Page", false);
    m_Driver->Click({5, 250}, Qt::RightButton);
    EXPECT_EQ(Selected(), "") << "the empty page clears the selection";
    m_Driver->DoubleClick({20, 20});
    // With the scroll of 5 the client X is the document X less 5: B's press at 110 reports 105,
    // and the page's press at 5 reports 0.
    EXPECT_EQ(calls.join(" | ").toStdString(), "popup B 105,60 110,60 | popup Page 0,250 5,250 | dblclick A 15,20 20,20");
    EXPECT_EQ(m_Editor->EditState(), esIdle);
    // The double click only reaches the host; it neither moves nor resizes A.
    EXPECT_EQ(Bounds(m_A), (TVERect{10, 10, 50, 30}));
}

// ---------------------------------------------------------------------------------------------
// Moving

TEST_F(EditorMouse, ADragIsOneUndoStepAndSnapsToStartColumnOrGrid)
{
    // Left 13 is off the grid, so the start column and the grid line can compete.
    m_Editor->SetCompProperty(m_A, "Left", "13", false);
    m_Editor->SelectComponent(m_A, false);
    struct
    {
        const char* Name;
        int DX;
        Qt::KeyboardModifiers Modifiers;
        int Left;
    } cases[] = {
        {"2 pixels: the start column is nearer", 2, {}, 13},
        {"6 pixels: the grid is nearer", 6, {}, 20},
        {"6 pixels with Shift", 6, Qt::ShiftModifier, 19},
        {"-3 pixels: onto the grid line", -3, {}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool shift = c.Modifiers.testFlag(Qt::ShiftModifier);
        m_Editor->UndoRedo().ClearStacks();
        // Traced from Left 13: +2 gives 15, 2 from the start and 5 from the grid, so it stays at
        // 13; +6 gives 19, 1 from the grid at 20; -3 gives 10, on a grid line; with Shift the 19
        // stays exact.
        m_Driver->Drag({30, 20}, {30 + c.DX, 22}, c.Modifiers, 4);
        EXPECT_EQ(C(m_A).Left(), c.Left);
        EXPECT_EQ(C(m_A).Top(), shift ? 12 : 10) << "2 pixels down: the start row is as near as the grid";
        // Only the unshifted 2-pixel case ends on the old bounds (13, 10), so only it records no
        // step.
        EXPECT_EQ(UndoCount(), c.Left == 13 && !shift ? 0 : 1) << "no step when nothing moved";
        // The moving flag is taken off again at the release.
        EXPECT_FALSE(C(m_A).State().Contains(vcsMoving));
        m_Editor->Undo();
        EXPECT_EQ(Bounds(m_A), (TVERect{13, 10, 53, 30}));
    }
}

TEST_F(EditorMouse, AMoveCarriesTheSelectedSiblingsAndDropsTheOthers)
{
    m_Editor->SelectComponent(m_P1, true);
    m_Editor->SelectComponent(m_B, true);
    m_Editor->SelectComponent(m_A, true);
    m_Editor->UndoRedo().ClearStacks();
    m_Log.Take();
    // The press lands on A, which is already selected, so the selection of P1, B and A is kept
    // until the move starts.
    m_Driver->Press({20, 20});
    m_Driver->Move({45, 20});
    // P1 has another parent than the pressed A, so the move takes it out of the selection.
    EXPECT_EQ(Selected(), "B A") << "P1 in the panel leaves the selection at the first move";
    EXPECT_FALSE(C(m_P1).State().Contains(vcsMoving));
    EXPECT_TRUE(C(m_B).State().Contains(vcsMoving));
    m_Driver->Move({65, 11});
    // One selection event for dropping P1, then one position event for each of the two moves.
    EXPECT_EQ(m_Log.Take(), "Selection | Position | Position") << "the host follows each step";
    m_Driver->Release({65, 11});
    // From (20, 20) to (65, 11) A goes to (55, 1); 55 is exactly half between 50 and 60 and goes
    // down, 1 goes to the grid 0, so A moves by (40, -10) and B follows by the same offset to
    // (140, 40).
    EXPECT_EQ(Bounds(m_A), (TVERect{50, 0, 90, 20}));
    EXPECT_EQ(Bounds(m_B), (TVERect{140, 40, 180, 60}));
    EXPECT_EQ(Bounds(m_P1), (TVERect{5, 5, 35, 35}));
    // Two steps: dropping P1 from the selection, then the move of A and B.
    EXPECT_EQ(UndoCount(), 2) << "the unselection and the move";
    EXPECT_EQ(Str(Captions(m_Editor->UndoRedo().UndoStack().Top())),
              "Change property Change property Change property Change property");
    m_Editor->Undo();
    EXPECT_EQ(Bounds(m_A), (TVERect{10, 10, 50, 30}));
    EXPECT_EQ(Bounds(m_B), (TVERect{100, 50, 140, 70}));
    // The scroll bars were blocked during the drag; the count returns to zero at the release.
    EXPECT_EQ(m_Editor->ScrollBarsBlockCount(), 0);
}

TEST_F(EditorMouse, AMoveInAPanelStopsAtItsEdgesButNotOnThePage)
{
    // P1 is clamped inside P's client area of 146 x 96: its right edge stops at 146 and its top at
    // 0.
    m_Driver->Drag({220, 40}, {400, -100}, Qt::ShiftModifier, 3);
    EXPECT_EQ(Bounds(m_P1), (TVERect{116, 0, 146, 30})) << "stopped by the panel";
    m_Driver->Drag({20, 20}, {-30, -50}, Qt::ShiftModifier, 3);
    // A moved by (-50, -70) from (10, 10) keeps the full offset, since the root sets no bounds.
    EXPECT_EQ(Bounds(m_A), (TVERect{-40, -60, 0, -40})) << "the page does not limit";
}

TEST_F(EditorMouse, TheMoveOverlayShowsFramesButNoHandles)
{
    m_Editor->SelectComponent(m_A, false);
    const TPoint handle{50, 30};  // A's bottom-right corner: the middle of its handle
    EXPECT_TRUE(m_Driver->PixelIs(handle, TVEVisualHelpers::White));
    m_Driver->Press({20, 20}, Qt::LeftButton, Qt::ShiftModifier);
    // A one-pixel move with Shift starts the move state without snapping the offset away.
    m_Driver->Move({21, 20}, Qt::ShiftModifier);
    EXPECT_EQ(m_Editor->EditState(), esMove);
    // After the one-pixel move the handle would cover (51, 30); the back colour there shows no
    // handle is drawn.
    EXPECT_TRUE(m_Driver->PixelIs({51, 30}, m_Editor->BackColor())) << "no handle while moving";
    // The dash pattern now starts at x = 11, one pixel right of where the unmoved frame starts it.
    EXPECT_EQ(m_Driver->Row(10, 11, 14), "kkw") << "the frame moved with A";
    m_Driver->Release({21, 20}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(m_Driver->PixelIs({51, 30}, TVEVisualHelpers::White)) << "handles again after the release";
}

// ---------------------------------------------------------------------------------------------
// Handles and resizing

TEST_F(EditorMouse, HandlesReactOverEightPixelsAndSetTheCursor)
{
    m_Editor->SelectComponent(m_A, false);
    m_Editor->SelectComponent(m_B, false);
    struct
    {
        TPoint Point;
        Qt::CursorShape Cursor;
    } cases[] = {
        // A's top-left handle is (7, 7)-(13, 13); with the tolerance of 1, (6, 6)-(14, 14).
        {{6, 6}, Qt::SizeFDiagCursor}, {{13, 13}, Qt::SizeFDiagCursor},
        {{14, 10}, Qt::ArrowCursor}, {{5, 10}, Qt::ArrowCursor}, {{10, 14}, Qt::ArrowCursor},
        {{50, 6}, Qt::SizeBDiagCursor}, {{10, 33}, Qt::SizeBDiagCursor}, {{53, 33}, Qt::SizeFDiagCursor},
        {{30, 20}, Qt::ArrowCursor},
        {{140, 70}, Qt::SizeFDiagCursor},  // B's bottom-right
        {{225, 20}, Qt::ArrowCursor},      // P is not selected
    };
    // With the tolerance the top-left handle reacts on x and y from 6 to 13, eight pixels; 5 and
    // 14 fall outside and show the arrow.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.Point.X << ", " << c.Point.Y << ")");
        m_Driver->Move(c.Point);
        EXPECT_EQ(m_Driver->Cursor(), c.Cursor);
    }
    // Starting from a kind other than the expected one shows that a hit writes it and a miss
    // leaves it.
    TVEHandleKind kind = hkBottomLeft;
    TVEComponent* owner = nullptr;
    // (13, 6) lies inside the top-left handle widened by the tolerance of 1.
    EXPECT_TRUE(m_Editor->VisualHelpers().HandleAt({13, 6}, 1, kind, owner));
    EXPECT_EQ(kind, hkTopLeft);
    EXPECT_EQ(owner, &C(m_A));
    EXPECT_FALSE(m_Editor->VisualHelpers().HandleAt({14, 6}, 1, kind, owner));
    EXPECT_EQ(kind, hkTopLeft) << "untouched on a miss";
}

TEST_F(EditorMouse, AResizeSnapsTheCornerFlipsAndIsOneStepWithItsSelection)
{
    m_Editor->SelectComponent(m_A, false);
    m_Editor->SelectComponent(m_B, false);
    m_Log.Take();
    // The bottom-right handle of A, anchored at (10, 10); the corner snaps to the grid.
    m_Driver->Press({51, 31});
    EXPECT_EQ(m_Editor->EditState(), esResize);
    EXPECT_EQ(Selected(), "A") << "only the resized component stays selected";
    // (73, 52) snaps to the grid (70, 50), since the start's right and bottom edges 50 and 30 are
    // farther.
    m_Driver->Move({73, 52});
    EXPECT_EQ(Bounds(m_A), (TVERect{10, 10, 70, 50}));
    // During the resize only the selection change is announced; the new bounds wait for the
    // release.
    EXPECT_EQ(m_Log.Take(), "Selection") << "the bounds reach the host at the end";
    // (52, 29) is 2 from the start's right edge 50 and 1 from the grid at 30, which is also the
    // start's bottom edge.
    m_Driver->Move({52, 29});
    EXPECT_EQ(Bounds(m_A), (TVERect{10, 10, 50, 30})) << "back onto the old edges";
    // With Shift the corner lands exactly at (-4, 3), beyond the anchor (10, 10), and the
    // rectangle is turned so that the anchor becomes its bottom-right.
    m_Driver->Move({-4, 3}, Qt::ShiftModifier);
    EXPECT_EQ(Bounds(m_A), (TVERect{-4, 3, 10, 10})) << "turned over the anchor";
    m_Driver->Release({-4, 3});
    EXPECT_EQ(m_Log.Take(), "Position");
    EXPECT_EQ(m_Editor->EditState(), esIdle);
    EXPECT_FALSE(C(m_A).State().Contains(vcsResizing));
    // The narrowing of the selection and the resize share this one step, so the undo also brings B
    // back into the selection.
    EXPECT_EQ(UndoCount(), 1);
    m_Editor->Undo();
    EXPECT_EQ(Bounds(m_A), (TVERect{10, 10, 50, 30}));
    EXPECT_EQ(Selected(), "A B");
}

TEST_F(EditorMouse, AContainerKeepsItsChildrenInsideAndItsAnchorSide)
{
    m_Editor->SelectComponent(m_P, false);
    // P1 ends at 35 in P's client area; with the frame of 2 + 2 the panel needs 39 x 39.
    struct
    {
        const char* Name;
        TPoint Handle, To;
        TVERect Expected;
    } cases[] = {
        {"bottom-right, too small", {350, 120}, {210, 50}, {200, 20, 239, 59}},
        {"bottom-right, past the anchor", {350, 120}, {150, 0}, {200, 20, 239, 59}},
        {"top-left, past the anchor", {200, 20}, {400, 200}, {311, 81, 350, 120}},
        {"top-left, larger", {200, 20}, {180, 10}, {180, 10, 350, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Driver->Drag(c.Handle, c.To, Qt::ShiftModifier, 2);
        EXPECT_EQ(Bounds(m_P), c.Expected);
        m_Editor->Undo();
        // ASSERT, since every later case expects to start from the original bounds.
        ASSERT_EQ(Bounds(m_P), (TVERect{200, 20, 350, 120}));
    }
    // A child is resized inside its panel's client area only.
    m_Editor->SelectNone(false);
    m_Editor->SelectComponent(m_P1, false);
    // (237, 57) is P1's bottom-right corner on the page: (207 + 30, 27 + 30).
    m_Driver->Drag({237, 57}, {500, 500}, Qt::ShiftModifier);
    // The corner dragged to (500, 500) stops at the client size 146 x 96.
    EXPECT_EQ(Bounds(m_P1), (TVERect{5, 5, 146, 96}));
}

// ---------------------------------------------------------------------------------------------
// Rubber band

TEST_F(EditorMouse, TheBandSelectsRootChildrenOnlyAndTogglesWithCtrlOrTheMiddleButton)
{
    m_Editor->SelectComponent(m_B, false);
    // The press on the empty page starts a band from (380, 280).
    m_Driver->Press({380, 280});
    EXPECT_EQ(Selected(), "") << "a press on the page clears the selection";
    m_Driver->Move({90, 40});
    EXPECT_EQ(m_Driver->Row(40, 88, 96), "..wkwkwk") << "dashes of one, from the band's left";
    // The band (90, 40)-(380, 280) touches B and P without containing P, so touching is enough; A,
    // left of 90, is not touched.
    m_Driver->Release({90, 40});
    EXPECT_EQ(Selected(), "P B") << "the panel, never P1 inside it; from the top of the z-order";

    // With Ctrl the band over A adds it to the selection, keeping P and B.
    m_Driver->Drag({0, 0}, {60, 60}, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "P B A");
    // The middle button toggles: the band touches A and B, which were selected, so only P stays.
    m_Driver->Drag({0, 0}, {120, 60}, {}, 1, Qt::MiddleButton);
    EXPECT_EQ(Selected(), "P") << "A and B toggled off";
    m_Driver->Drag({5, 0}, {5, 100});
    EXPECT_EQ(Selected(), "") << "a band without width selects nothing";
    // The band's rectangle is cleared at the release.
    EXPECT_EQ(m_Editor->MouseInfo().RubberRect, TVERect());
    EXPECT_EQ(m_Editor->EditState(), esIdle);

    m_Editor->UndoRedo().ClearStacks();
    // A band over the whole view selects all three root children in one undo step.
    m_Driver->Drag({0, 0}, {399, 299}, {}, 5);
    EXPECT_EQ(Selected(), "P B A");
    EXPECT_EQ(UndoCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// Overlays

TEST_F(EditorMouse, SelectionFramesHandlesAndGuidesLieAtKnownPixels)
{
    m_Editor->SelectComponent(m_A, false);
    // A's top edge: handle (7..12) black-white-black, the frame's dashes of three counted from x = 10
    // (k, k, w, w, w, k, k, k, ...), the top-right handle (47..52).
    EXPECT_EQ(m_Driver->Row(10, 5, 26), "..kwwwwkwwkkkwwwkkkww");
    EXPECT_EQ(m_Driver->Row(10, 44, 55), "wkkkwwwwk..");
    EXPECT_EQ(m_Driver->Row(7, 5, 15), "..kkkkkk..");
    EXPECT_EQ(m_Driver->Column(10, 12, 24), "kwwkkkwwwkkk");
    EXPECT_EQ(m_Driver->Column(49, 13, 28), "wwkkkwwwkkkwwwk") << "the right edge lies at Right - 1";

    // Guides: blue and white dashes of 15 across the client; the frame is drawn over them.
    m_Editor->VisualHelpers().SetGuide(30, 10);
    m_Editor->Redraw();
    const std::string blue(14, 'b');
    EXPECT_EQ(m_Driver->Row(10, 0, 7), blue.substr(0, 7));
    EXPECT_EQ(m_Driver->Row(10, 13, 16), "wwk") << "the frame, not the guide";
    // The vertical guide at x = 30 shows one run of blue, then white, from y = 40.
    EXPECT_EQ(m_Driver->Column(30, 40, 56), "bbbb" + std::string(12, 'w'));
    EXPECT_EQ(m_Driver->Row(10, 53, 60), "wwwwwwb");

    // The overlays follow the view.
    AddRect(*m_Editor, "0", 1000, 1000, 10, 10);
    // Taking the guides away lets the rows below match the ones above.
    m_Editor->VisualHelpers().SetGuide(-1, -1);
    m_Editor->HorzScrollBar().SetPosition(3);
    m_Editor->VertScrollBar().SetPosition(2);
    // The driver's points are document points, so after scrolling by (3, 2) the same rows read the
    // same.
    EXPECT_EQ(m_Driver->Row(10, 5, 26), "..kwwwwkwwkkkwwwkkkww");
    EXPECT_EQ(m_Driver->Pixel({10, 13}), TVEVisualHelpers::White);
}

// A selected component as large as a size may be shows the handles in the view; those far beyond
// it are not drawn (their client coordinates would overflow the drawing's arithmetic).
TEST_F(EditorMouse, HandlesOfTheLargestComponentAreDrawnInTheViewOnly)
{
    // qint64 so that 20 + largest is computed without overflowing an int.
    const qint64 largest = std::numeric_limits<int>::max();
    m_Editor->GetComponentByID(m_A).SetBounds({20, 20, 20 + largest, 20 + largest});
    m_Editor->SelectComponent(m_A, false);
    m_Editor->Redraw();
    // The top-left handle around (20, 20) spans 17..22 on its top row.
    EXPECT_EQ(m_Driver->Row(17, 15, 25), "..kkkkkk..") << "the top-left handle";
}

// ---------------------------------------------------------------------------------------------
// Focus

TEST_F(EditorMouse, LosingTheFocusCommitsAMoveButAPopupMenuDoesNot)
{
    // The click selects A first, so the following press moves it; the stacks are cleared so that
    // only the move counts.
    m_Driver->Click({20, 20});
    m_Editor->UndoRedo().ClearStacks();
    m_Driver->Press({20, 20}, Qt::LeftButton, Qt::ShiftModifier);
    m_Driver->Move({27, 25}, Qt::ShiftModifier);
    m_Driver->OpenAndClosePopupMenu();
    EXPECT_EQ(m_Editor->EditState(), esMove) << "a menu opening is no loss of focus";
    ASSERT_TRUE(m_Editor->hasFocus());
    // The move continues after the menu closed, from (27, 25) to (33, 29).
    m_Driver->Move({33, 29}, Qt::ShiftModifier);
    ASSERT_TRUE(m_Driver->LoseFocus());
    EXPECT_EQ(m_Editor->EditState(), esIdle);
    // Losing the focus ends the move as one committed step, at A's offset (13, 9) from (10, 10).
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(m_Editor->ScrollBarsBlockCount(), 0);
    // The rest of the gesture changes nothing.
    m_Driver->Move({60, 60}, Qt::ShiftModifier);
    m_Driver->Release({60, 60}, Qt::LeftButton, Qt::ShiftModifier);
    // The later move and release are ignored; A keeps (23, 19) from the focus loss.
    EXPECT_EQ(Bounds(m_A), (TVERect{23, 19, 63, 39}));
    m_Editor->Undo();
    EXPECT_EQ(Bounds(m_A), (TVERect{10, 10, 50, 30}));
}

TEST_F(EditorMouse, LosingTheFocusLeavesInsertModeButNotTheBlockedState)
{
    StartInsert();
    m_Driver->Press({100, 200});
    ASSERT_TRUE(m_Driver->LoseFocus());
    EXPECT_EQ(m_Editor->EditState(), esIdle);
    // The insertion's undo group is closed when the focus goes.
    EXPECT_EQ(m_Editor->UndoRedo().OpenGroupCount(), 0);
    m_Driver->Release({100, 200});
    // Three root children: A, B and P, as at the setup.
    EXPECT_EQ(m_Editor->Container()->Children().Count(), 3) << "nothing inserted";

    m_Editor->SelectComponent(m_A, false);
    m_Editor->SetEditState(esBlocked);
    EXPECT_EQ(Selected(), "") << "blocking clears the selection";
    ASSERT_TRUE(m_Driver->Focus());
    ASSERT_TRUE(m_Driver->LoseFocus());
    EXPECT_EQ(m_Editor->EditState(), esBlocked);
    // In the blocked state the press neither selects nor moves A.
    m_Driver->Click({20, 20});
    EXPECT_EQ(Bounds(m_A), (TVERect{10, 10, 50, 30}));
}

// ---------------------------------------------------------------------------------------------
// Robustness

TEST_F(EditorMouse, DeletingTheDraggedComponentEndsTheDragSafely)
{
    m_Driver->Press({20, 20});
    m_Driver->Move({25, 30});
    m_Driver->Key(Qt::Key_Delete);
    // The Delete key removed A, so looking it up throws.
    EXPECT_THROW(C(m_A), EVEError);
    m_Driver->Move({60, 60});
    m_Driver->Release({60, 60});
    EXPECT_EQ(m_Editor->EditState(), esIdle);
    EXPECT_EQ(m_Editor->ScrollBarsBlockCount(), 0);
    // The drag's bracket and undo group are closed although the component vanished in the middle
    // of it.
    EXPECT_EQ(m_Editor->UndoRedo().OpenGroupCount(), 0);
    m_Editor->Undo();
    // The undo brings A back under its old ID.
    EXPECT_EQ(C(m_A).Name(), "A");
}

TEST_F(EditorMouse, ANewDocumentEndsInsertModeWithItsUndoGroup)
{
    m_Editor->SelectComponent(m_A, false);
    StartInsert();
    // A new document leaves insert mode, closes the insertion's group and empties the history.
    m_Editor->NewFile();
    EXPECT_EQ(m_Editor->EditState(), esIdle);
    EXPECT_EQ(m_Editor->UndoRedo().OpenGroupCount(), 0);
    EXPECT_FALSE(m_Editor->CanUndo());
    m_Driver->Click({20, 20});  // a harmless press on the new, empty page
    EXPECT_EQ(m_Editor->Selection().GetCount(), 0);
}

namespace {

// Makes the protected MouseDown callable so that a press can be sent without the driver.
class TPressableEditor : public TVisualEditorDev
{
public:
    using TVisualEditorDev::MouseDown;
};

} // namespace

TEST(EditorMouseFailures, APressOutsideTheDocumentAndAMoveWithoutAPressAreRefused)
{
    auto editor = MakeOffscreenEditor<TPressableEditor>(100, 100);
    // At (-5, -5) not even the root is found, so the press fails with an internal error.
    EXPECT_EQ(ErrorOf([&] { editor->MouseDown(Qt::LeftButton, {}, {-5, -5}, false); }),
              "Internal Error - Component is nil");
    // A move or resize state needs the component of a press; the refusal leaves the state idle and
    // no update bracket open.
    EXPECT_EQ(ErrorOf([&] { editor->SetEditState(esMove); }), "A move or a resize needs the component of a press");
    EXPECT_EQ(editor->EditState(), esIdle);
    EXPECT_EQ(editor->UpdateCount(), 0);
    // Through Qt the failure is reported, not thrown across the event loop.
    TEditorDriver driver(*editor);
    // The same press sent through the driver is reported instead of thrown, and the state stays
    // idle.
    driver.Click({-5, -5});
    EXPECT_EQ(editor->EditState(), esIdle);
}
