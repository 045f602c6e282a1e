// Tests of the scrolling design surface: the grid, the paint pipeline, update brackets, scroll bars.

#include "EditorTestSupport.h"
#include "VisualEditorBase.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// A surface whose document size is set by the test; counts renders and records mouse moves.
class TTestSurface : public TVisualEditorBase
{
public:
    // The base reads this only when ranges are recomputed, so after changing DocumentSize a test
    // must call UpdateScrollRanges, end the outermost update or lift the last block before the
    // bars see the new size.
    TPoint GetDocumentSize() const override { return DocumentSize; }
    // Each call counts one content pass, so tests can tell a real rendering from an expose that
    // only shows the existing buffer; the log entry records where content falls relative to the
    // grid hooks.
    void PaintContent() override
    {
        ++Renders;
        if (Log)
            Log->push_back("content");
    }

    TPoint DocumentSize;
    int Renders = 0;
    // Not owned; null means no logging, otherwise it points at a vector in the running test, which
    // must outlive every render that follows.
    std::vector<std::string>* Log = nullptr;
    // Positions of the mouse moves this surface received, in viewport coordinates.
    std::vector<QPoint> Moves;

protected:
    // The base handler is not called, so this surface only records moves.
    void mouseMoveEvent(QMouseEvent* event) override { Moves.push_back(event->position().toPoint()); }
};

// GridPixels finds the grid by exact equality with this opaque colour, so it must differ from
// BackColor and from any colour the paint hooks put into the buffer.
constexpr TArgb kGrid = MakeArgb(255, 0x12, 0x34, 0x56);

// Pixels of the buffer that carry the grid colour.
std::set<std::pair<int, int>> GridPixels(const TVEBitmap& b)
{
    // Every pixel is scanned; an ordered set of (x, y) lets tests compare the exact dot pattern
    // regardless of drawing order.
    std::set<std::pair<int, int>> result;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (*b.GetPixelAddress(x, y) == kGrid)
                result.insert({x, y});
    return result;
}

class Surface : public ::testing::Test
{
protected:
    // The grid colour is set before the first show so every rendering uses kGrid; the view-change
    // hook is attached before showing too, which is why tests reset m_ViewChanges before they
    // count.
    void SetUp() override
    {
        m_Surface.Grid().SetColor(ArgbToColor(kGrid));
        m_Surface.OnViewRectChanged = [this](TVisualEditorBase&) { ++m_ViewChanges; };
        ShowWithClientSize(m_Surface, 200, 100);
    }

    // A rendering now, as the next paint would do it.
    const TVEBitmap& Rendered()
    {
        // The pipeline test shows that one call of this helper runs the hooks and PaintContent
        // once, not twice.
        m_Surface.Redraw();
        m_Surface.RenderBuffer();
        return m_Surface.Buffer();
    }

    // UpdateScrollRanges alone recomputes the ranges; UpdateScrollBars then applies them to the
    // bars, so the fixture always runs both, in this order.
    void SetDocument(int width, int height)
    {
        m_Surface.DocumentSize = {width, height};
        m_Surface.UpdateScrollRanges();
        m_Surface.UpdateScrollBars();
    }

    // Qt's vertical angle delta is 120 per notch; the event goes to the viewport, the widget that
    // receives wheel input in a scroll area, with its global position mapped from the same point.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint at = {20, 30})
    {
        QWheelEvent event(QPointF(at), QPointF(m_Surface.viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_Surface.viewport(), &event);
    }

    TTestSurface m_Surface;
    int m_ViewChanges = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Grid

TEST_F(Surface, GridDotsFollowTheViewOffsetAndNeverSitOnTheBufferEdge)
{
    // Without a large document the scroll limits would be zero and SetPosition would clamp every
    // offset back to 0.
    SetDocument(1000, 1000);  // room to scroll
    // Xs and Ys are the expected dot columns and rows in buffer coordinates; dots lie on document
    // multiples of Size, shifted by the view, e.g. view y 25 with size 10 puts document rows 30,
    // 40 and 50 at buffer rows 5, 15 and 25.
    struct
    {
        int ViewX, ViewY, Size;
        std::vector<int> Xs, Ys;
    } cases[] = {
        {0, 0, 10, {10, 20, 30}, {10, 20, 30}},
        {3, 0, 10, {7, 17, 27}, {10, 20, 30}},
        {0, 25, 10, {10, 20, 30}, {5, 15, 25}},
        {0, 0, 30, {30}, {30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view (" << c.ViewX << ", " << c.ViewY << ") size " << c.Size);
        SetClientSize(m_Surface, 40, 35);
        m_Surface.HorzScrollBar().SetPosition(c.ViewX);
        m_Surface.VertScrollBar().SetPosition(c.ViewY);
        // A clamped position would make the expected dots meaningless, so the case stops here
        // instead of reporting a wrong pattern.
        ASSERT_EQ(m_Surface.ViewOrigin(), (TPoint{c.ViewX, c.ViewY}));
        m_Surface.Grid().SetSize(c.Size);
        std::set<std::pair<int, int>> expected;
        for (int y : c.Ys)
            for (int x : c.Xs)
                expected.insert({x, y});
        // Equality of sets: every expected dot is drawn and nothing else carries the grid colour,
        // including nothing at row or column 0.
        EXPECT_EQ(GridPixels(Rendered()), expected);
    }
}

TEST_F(Surface, GridKindsVisibilitySizeAndColour)
{
    // With size 10 in a 25 by 15 buffer the grid lines fall at x = 10 and 20 and at y = 10 only.
    SetClientSize(m_Surface, 25, 15);
    m_Surface.Grid().SetSize(10);
    m_Surface.Grid().SetKind(gkLine);
    const TVEBitmap& lines = Rendered();
    // One horizontal line across the whole row at y = 10, vertical lines at x = 10 and 20 down the
    // whole column.
    for (int x = 0; x < 25; ++x)
        EXPECT_EQ(*lines.GetPixelAddress(x, 10), kGrid) << x;
    for (int y = 0; y < 15; ++y) {
        EXPECT_EQ(*lines.GetPixelAddress(10, y), kGrid) << y;
        EXPECT_EQ(*lines.GetPixelAddress(20, y), kGrid) << y;
    }
    // 25 pixels of the row plus 15 of each column, less the 2 crossings that both sets hold once:
    // 53 pixels.
    EXPECT_EQ(GridPixels(lines).size(), size_t(25 + 15 + 15 - 2));

    m_Surface.Grid().SetKind(gkDashDot);
    EXPECT_TRUE(GridPixels(Rendered()).empty()) << "the dash-dot kind draws no grid";
    m_Surface.Grid().SetKind(gkDot);
    m_Surface.Grid().SetVisible(false);
    EXPECT_TRUE(GridPixels(Rendered()).empty());
    // With the grid hidden the buffer is left in the background colour.
    EXPECT_EQ(*m_Surface.Buffer().GetPixelAddress(0, 0), m_Surface.BackColor());

    // Sizes below 1, zero or negative, are clamped to 1 by the setter.
    m_Surface.Grid().SetSize(-5);
    EXPECT_EQ(m_Surface.Grid().Size(), 1);
    m_Surface.Grid().SetSize(0);
    EXPECT_EQ(m_Surface.Grid().Size(), 1);
}

TEST_F(Surface, GridSettingsAreReadAndWrittenByName)
{
    // The lowercase "kind" still finds the Kind property, so lookup here does not depend on the
    // case used.
    TrtWrapper wrapper(m_Surface.Grid());
    wrapper.PropertyByName("kind")->SetValue(QStringLiteral("gkLine"));
    // The value arrives as a string and goes through SetSize, so the clamp to 1 applies as it does
    // for a direct call.
    wrapper.PropertyByName("Size")->SetValue(QStringLiteral("-3"));
    EXPECT_EQ(m_Surface.Grid().Kind(), gkLine);
    EXPECT_EQ(m_Surface.Grid().Size(), 1) << "written through the setter";
    // Enumerated settings are read back as the names of their values, as strings.
    EXPECT_EQ(wrapper.PropertyByName("SnapKind")->GetValue(), QVariant(QStringLiteral("skAlways")));
    EXPECT_EQ(wrapper.PropertyByName("DrawMode")->GetValue(), QVariant(QStringLiteral("dmInvert")));
}

// ---------------------------------------------------------------------------------------------
// The paint pipeline and update brackets

TEST_F(Surface, PipelineRunsHooksGridAndContentInOrderOnACleanBuffer)
{
    std::vector<std::string> log;
    m_Surface.Log = &log;
    m_Surface.Grid().SetSize(10);
    // The hook checks that no grid is drawn and (5, 5) still has the background, then marks that
    // pixel, so the second rendering only reports clean if the buffer was cleared again.
    m_Surface.OnPaintBeforeGrid = [&](TVisualEditorBase&, TVEBitmap& b) {
        log.push_back(GridPixels(b).empty() && *b.GetPixelAddress(5, 5) == m_Surface.BackColor() ? "before on clean"
                                                                                                : "before on dirty");
        b.SetPixel(5, 5, MakeArgb(255, 1, 2, 3));
    };
    m_Surface.OnPaintAfterGrid = [&](TVisualEditorBase&, TVEBitmap& b) {
        log.push_back(GridPixels(b).empty() ? "after without grid" : "after grid");
    };
    Rendered();
    Rendered();
    // Each rendering runs the before-grid hook, the grid, the after-grid hook and content in that
    // order, and the second repeats the first exactly.
    EXPECT_EQ(log, (std::vector<std::string>{"before on clean", "after grid", "content", "before on clean",
                                             "after grid", "content"}));
    EXPECT_FALSE(m_Surface.Dirty());
}

TEST_F(Surface, RedrawRepaintsAtOnceOutsideBracketsAndOnceAtTheOutermostEnd)
{
    // SetUp's show may already have rendered, so the count starts from zero here.
    m_Surface.Renders = 0;
    m_Surface.Redraw();
    EXPECT_EQ(m_Surface.Renders, 1) << "painted before Redraw returned";

    SetDocument(150, 50);
    // Brackets nest; only the outermost EndUpdate may render and recompute ranges.
    m_Surface.BeginUpdate();
    m_Surface.BeginUpdate();
    m_Surface.DocumentSize = {5000, 50};
    m_Surface.Redraw();
    m_Surface.Redraw();
    m_Surface.EndUpdate();
    EXPECT_EQ(m_Surface.Renders, 1) << "no repaint while an update is open";
    // The range still reflects the old document size, because UpdateScrollRanges is deferred while
    // the update is open.
    EXPECT_EQ(m_Surface.HorzScrollBar().Range(), 150) << "no scroll-range update yet";
    EXPECT_TRUE(m_Surface.Dirty());
    // An expose during the update shows the last rendering without rendering again.
    m_Surface.viewport()->repaint();
    EXPECT_EQ(m_Surface.Renders, 1);

    m_Surface.EndUpdate();
    EXPECT_EQ(m_Surface.Renders, 2);
    EXPECT_EQ(m_Surface.HorzScrollBar().Range(), 5000);
    EXPECT_TRUE(m_Surface.HorzScrollBar().IsShown());
    // After the outermost end there is one rendering, for any number of Redraw calls inside, and
    // the counter is back at zero.
    EXPECT_EQ(m_Surface.UpdateCount(), 0);
}

TEST_F(Surface, UnpairedEndsAreAssertionsAndLeaveTheCountersAtZero)
{
    // ErrorOf returns the message of the error thrown; the unpaired end raises it and the counter
    // stays at zero instead of going negative.
    EXPECT_EQ(ErrorOf([&] { m_Surface.EndUpdate(); }), "Unpaired EndUpdate");
    EXPECT_EQ(m_Surface.UpdateCount(), 0);
    EXPECT_EQ(ErrorOf([&] { m_Surface.ScrollBarsUnBlock(); }), "Unpaired ScrollBars UnBlock");
    EXPECT_EQ(m_Surface.ScrollBarsBlockCount(), 0);
}

TEST_F(Surface, GuardsCloseBracketsAndBlocksWhenAnOperationThrows)
{
    SetDocument(150, 50);
    m_Surface.Renders = 0;
    EXPECT_EQ(ErrorOf([&] {
                  // Both guards close their bracket in their destructors, so unwinding from the
                  // throw ends the block and the update just as normal exit would.
                  auto update = m_Surface.UpdateGuard();
                  auto block = m_Surface.ScrollBarsBlockGuard();
                  m_Surface.DocumentSize = TPoint{900, 50};
                  m_Surface.Redraw();
                  throw EVEError("inside");
              }),
              "inside");
    EXPECT_EQ(m_Surface.UpdateCount(), 0);
    EXPECT_EQ(m_Surface.ScrollBarsBlockCount(), 0);
    // The range of 900 shows the deferred recomputation ran as the guards were destroyed.
    EXPECT_EQ(m_Surface.HorzScrollBar().Range(), 900) << "the last unblock recomputed the ranges";
    // Only a lower bound is checked: the exact count of renders during unwinding is not fixed by
    // the test.
    EXPECT_GE(m_Surface.Renders, 1) << "the surface is not left frozen";
}

TEST_F(Surface, BlockedScrollBarsKeepTheirRangesUntilTheLastUnblock)
{
    SetDocument(150, 50);
    // Blocks nest like update brackets; while any is held UpdateScrollRanges leaves the bars'
    // ranges as they were.
    m_Surface.ScrollBarsBlock();
    m_Surface.ScrollBarsBlock();
    m_Surface.DocumentSize = {700, 50};
    m_Surface.UpdateScrollRanges();
    m_Surface.ScrollBarsUnBlock();
    // One unblock of two: the range is still the old 150.
    EXPECT_EQ(m_Surface.HorzScrollBar().Range(), 150);
    m_Surface.ScrollBarsUnBlock();
    EXPECT_EQ(m_Surface.HorzScrollBar().Range(), 700);
}

TEST_F(Surface, TheScreenShowsTheRenderedBuffer)
{
    // The red rectangle is painted after the grid into the buffer, so it must reach the screen
    // through the viewport's paint.
    m_Surface.OnPaintAfterGrid = [](TVisualEditorBase&, TVEBitmap& b) { b.FillRect(10, 10, 30, 20, MakeArgb(255, 200, 0, 0)); };
    m_Surface.Redraw();
    // grab paints the viewport through its paint event, so this checks what the user would see,
    // not just the buffer.
    const QImage shown = m_Surface.viewport()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(200, 100));
    EXPECT_EQ(shown.pixelColor(15, 15), QColor(200, 0, 0));
    const TArgb back = m_Surface.BackColor();
    // Only the colour channels of the background are compared.
    EXPECT_EQ(shown.pixelColor(55, 55), QColor(ArgbRed(back), ArgbGreen(back), ArgbBlue(back)));
}

// ---------------------------------------------------------------------------------------------
// Resizing and scroll bars

TEST_F(Surface, ResizeSizesTheBufferToTheClientAndReportsTheViewOnce)
{
    // One resize must produce exactly one view-change report and a buffer of the new client size.
    m_ViewChanges = 0;
    SetClientSize(m_Surface, 321, 123);
    EXPECT_EQ(m_ViewChanges, 1);
    EXPECT_EQ(m_Surface.Buffer().Width(), 321);
    EXPECT_EQ(m_Surface.Buffer().Height(), 123);
    EXPECT_EQ(m_Surface.GetViewRect(), (TVERect{0, 0, 321, 123}));
}

TEST_F(Surface, BarsAppearExactlyWhenTheDocumentDoesNotFit)
{
    // Read before the cases, since the fourth and fifth cases depend on how much width a shown
    // vertical bar takes.
    const int thickness = m_Surface.VertScrollBar().Thickness();
    struct
    {
        const char* Name;
        int DocWidth, DocHeight;
        bool Horz, Vert;
    } cases[] = {
        {"fits", 200, 100, false, false},
        {"too wide", 201, 50, true, false},
        {"too high", 50, 101, false, true},
        // The vertical bar takes room from the width, which then needs a bar of its own.
        {"too high and nearly too wide", 200 - thickness + 1, 300, true, true},
        {"too high, narrow enough beside the bar", 200 - thickness, 300, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetDocument(c.DocWidth, c.DocHeight);
        EXPECT_EQ(m_Surface.HorzScrollBar().IsShown(), c.Horz);
        EXPECT_EQ(m_Surface.VertScrollBar().IsShown(), c.Vert);
        const QSize client = m_Surface.viewport()->size();
        // The limit is the document extent minus the client extent, floored at 0; for "too wide"
        // that is 201 - 200 = 1.
        EXPECT_EQ(m_Surface.HorzScrollBar().ScrollLimit(), std::max(c.DocWidth - client.width(), 0));
        EXPECT_EQ(m_Surface.VertScrollBar().ScrollLimit(), std::max(c.DocHeight - client.height(), 0));
        // The Qt bar's maximum must mirror the limit, or dragging it could reach positions the
        // settings reject.
        EXPECT_EQ(m_Surface.verticalScrollBar()->maximum(), m_Surface.VertScrollBar().ScrollLimit());
        EXPECT_EQ(m_Surface.Buffer().Width(), client.width());
        // Reset so each case starts from a 200 by 100 client with no bars.
        SetDocument(0, 0);
        SetClientSize(m_Surface, 200, 100);
    }
}

TEST_F(Surface, PositionsAreClampedAndMoveTheView)
{
    SetDocument(1000, 500);
    // A positive limit is needed for the clamping checks below to mean anything.
    const int limit = m_Surface.VertScrollBar().ScrollLimit();
    ASSERT_GT(limit, 0);
    m_ViewChanges = 0;
    m_Surface.VertScrollBar().SetPosition(50);
    EXPECT_EQ(m_Surface.ViewOrigin(), (TPoint{0, 50}));
    EXPECT_EQ(m_ViewChanges, 1);
    EXPECT_EQ(m_Surface.verticalScrollBar()->value(), 50);
    // Document = client + view origin: (5, 5) + (0, 50) = (5, 55), and back again.
    EXPECT_EQ(m_Surface.ClientToDocument({5, 5}), (TPoint{5, 55}));
    EXPECT_EQ(m_Surface.DocumentToClient({5, 55}), (TPoint{5, 5}));
    // Both corners shift by the origin: (0, 50, 10, 60) becomes (0, 0, 10, 10).
    EXPECT_EQ(m_Surface.DocumentRectToClient({0, 50, 10, 60}), (TRect{0, 0, 10, 10}));

    // Positions are clamped into 0 .. ScrollLimit, and the view origin follows the clamped value.
    m_Surface.VertScrollBar().SetPosition(-10);
    EXPECT_EQ(m_Surface.VertScrollBar().Position(), 0);
    m_Surface.VertScrollBar().SetPosition(limit + 100);
    EXPECT_EQ(m_Surface.VertScrollBar().Position(), limit);
    EXPECT_EQ(m_Surface.ViewOrigin().Y, limit);

    // The document shrinks: the position follows the new limit.
    SetDocument(1000, 150);
    EXPECT_EQ(m_Surface.VertScrollBar().Position(), m_Surface.VertScrollBar().ScrollLimit());
    EXPECT_EQ(m_Surface.ViewOrigin().Y, m_Surface.VertScrollBar().Position());
}

TEST_F(Surface, TheQtBarDrivesThePositionThroughLinesPagesAndTheThumb)
{
    SetDocument(100, 2000);
    QScrollBar* bar = m_Surface.verticalScrollBar();
    TVEScrollBar& settings = m_Surface.VertScrollBar();
    // A value set on the Qt bar flows into the settings and moves the view origin.
    bar->setValue(123);  // a thumb drag ends here
    EXPECT_EQ(settings.Position(), 123);
    EXPECT_EQ(m_Surface.ViewOrigin().Y, 123);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(settings.Position(), 123 + settings.Increment());
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    // A page step moves by ControlSize(true, false), here subtracted after the single line step.
    EXPECT_EQ(settings.Position(), 123 + settings.Increment() - settings.ControlSize(true, false));
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(settings.Position(), settings.ScrollLimit());
    EXPECT_EQ(bar->value(), settings.ScrollLimit());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(settings.Position(), 0);
    EXPECT_EQ(m_Surface.ViewOrigin().Y, 0);
}

TEST_F(Surface, ScrollMessagesMoveByIncrementPageOrToTheEnds)
{
    SetDocument(100, 2000);
    TVEScrollBar& bar = m_Surface.VertScrollBar();
    // The page increment is nine tenths of the 100-pixel client height, 90.
    EXPECT_EQ(bar.PageIncrement(), 100 * 9 / 10);
    struct
    {
        TVEScrollCode Code;
        int Pos;
        int Expected;
    } steps[] = {
        {scLineDown, 0, 8},       {scLineDown, 0, 16}, {scLineUp, 0, 8},       {scPageDown, 0, 108},
        {scPageUp, 0, 8},         {scPageUp, 0, 0},    {scThumbTrack, 40, 40}, {scThumbPosition, 77, 77},
        {scBottom, 0, 2000 - 100}, {scEndScroll, 0, 1900}, {scTop, 0, 0},
    };
    for (const auto& s : steps) {
        bar.ScrollMessage(s.Code, s.Pos);
        EXPECT_EQ(bar.Position(), s.Expected) << "code " << s.Code;
    }
    // With tracking off scThumbTrack is ignored, so the position stays at 0 where scTop left it.
    bar.SetTracking(false);
    bar.ScrollMessage(scThumbTrack, 60);
    EXPECT_EQ(bar.Position(), 0) << "thumb tracking is off";
}

TEST_F(Surface, SmoothScrollingMovesInQuarterStepsAndARemainder)
{
    SetDocument(100, 2000);
    TVEScrollBar& bar = m_Surface.VertScrollBar();
    std::vector<int> origins;
    m_Surface.OnViewRectChanged = [&](TVisualEditorBase& s) { origins.push_back(s.ViewOrigin().Y); };
    // A line step is cut into quarters of the increment in integer division plus a remainder: 8
    // gives four steps of 2; 10 gives four steps of 2 reaching 8, then a last step of 2 to 10.
    for (auto [increment, expected] : {std::pair{8, std::vector<int>{2, 4, 6, 8}},
                                       std::pair{10, std::vector<int>{2, 4, 6, 8, 10}}}) {
        SCOPED_TRACE(increment);
        // Smooth scrolling is turned off around SetIncrement because, as the end of the test
        // shows, the increment cannot change while it is on.
        bar.SetSmooth(false);
        bar.SetPosition(0);
        bar.SetIncrement(increment);
        bar.SetSmooth(true);
        origins.clear();
        m_Surface.Renders = 0;
        bar.ScrollMessage(scLineDown);
        EXPECT_EQ(origins, expected);
        // Each intermediate step renders at once, one rendering per view change.
        EXPECT_EQ(m_Surface.Renders, int(expected.size())) << "every step is painted at once";
    }
    bar.SetIncrement(3);
    EXPECT_EQ(bar.Increment(), 10) << "the increment is kept while smooth scrolling is on";
}

TEST_F(Surface, WheelScrollsTenLinesPerNotchOrOneLineWithShiftWithinTheLimits)
{
    // With 3 lines per notch, one notch (delta 120) moves ten lines of 3, i.e. 30; shift moves one
    // line, 3; delta 60 moves half a notch, 15; forward deltas scroll up.
    QApplication::setWheelScrollLines(3);
    SetDocument(100, 1000);
    TVEScrollBar& bar = m_Surface.VertScrollBar();
    const int limit = bar.ScrollLimit();
    struct
    {
        const char* Name;
        int Start, Delta;
        Qt::KeyboardModifiers Modifiers;
        int Expected;
    } cases[] = {
        {"one notch forward scrolls up 30", 100, 120, Qt::NoModifier, 70},
        {"one notch back scrolls down 30", 100, -120, Qt::NoModifier, 130},
        {"shift scrolls by 3", 100, 120, Qt::ShiftModifier, 97},
        {"half a notch", 100, 60, Qt::NoModifier, 85},
        {"never below 0", 10, 120, Qt::NoModifier, 0},
        {"never beyond the limit", limit - 5, -120, Qt::NoModifier, limit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        bar.SetPosition(c.Start);
        m_Surface.Moves.clear();
        Wheel(c.Delta, c.Modifiers);
        EXPECT_EQ(bar.Position(), c.Expected);
        EXPECT_EQ(m_Surface.ViewOrigin().Y, c.Expected);
        // A drag in progress hears of the pointer at once.
        EXPECT_EQ(m_Surface.Moves, (std::vector<QPoint>{{20, 30}}));
    }
}

TEST_F(Surface, ArrowKeysAreLeftToTheEditorInsteadOfScrolling)
{
    SetDocument(2000, 2000);
    // The keys are sent to the scroll area itself; an unchanged origin shows the scroll area's
    // default key scrolling is not used.
    for (int key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&m_Surface, &press);
    }
    EXPECT_EQ(m_Surface.ViewOrigin(), (TPoint{0, 0}));
}

TEST_F(Surface, BarSettingsAreAssignedAndReadByName)
{
    SetDocument(100, 2000);
    // A separate settings object for the vertical bar; SetVertScrollBar takes its values, as the
    // increment of 17 read back shows.
    TVEScrollBar other(m_Surface, sbVertical);
    other.SetIncrement(17);
    m_Surface.SetVertScrollBar(other);
    EXPECT_EQ(m_Surface.VertScrollBar().Increment(), 17);

    TrtWrapper wrapper(m_Surface.HorzScrollBar());
    // Booleans are read back as the strings "True" or "False".
    EXPECT_EQ(wrapper.PropertyByName("Tracking")->GetValue(), QVariant(QStringLiteral("True")));
    wrapper.PropertyByName("Increment")->SetValue(0);
    EXPECT_EQ(m_Surface.HorzScrollBar().Increment(), 1) << "1 .. 32767";
    // Setting a colour clears ParentColor; setting ParentColor to true then replaces the colour
    // with the value checked below.
    wrapper.PropertyByName("Color")->SetValue(255);
    EXPECT_FALSE(m_Surface.HorzScrollBar().ParentColor());
    wrapper.PropertyByName("ParentColor")->SetValue(QStringLiteral("True"));
    EXPECT_EQ(m_Surface.HorzScrollBar().Color(), static_cast<TColor>(0x80000014u));

    m_Surface.VertScrollBar().SetSize(23);
    EXPECT_EQ(m_Surface.VertScrollBar().Thickness(), 23);
    // The thickness is applied to the real bar: the viewport narrows by exactly 23 pixels.
    EXPECT_EQ(m_Surface.viewport()->width(), m_Surface.width() - 23);
}

TEST_F(Surface, AHiddenBarNeitherShowsNorScrolls)
{
    SetDocument(100, 2000);
    m_Surface.VertScrollBar().SetPosition(40);
    // Hiding the bar resets its position and the view origin to 0, and later scroll messages leave
    // it there.
    m_Surface.VertScrollBar().SetVisible(false);
    EXPECT_FALSE(m_Surface.VertScrollBar().IsShown());
    EXPECT_EQ(m_Surface.VertScrollBar().Position(), 0);
    EXPECT_EQ(m_Surface.ViewOrigin().Y, 0);
    m_Surface.VertScrollBar().ScrollMessage(scLineDown);
    EXPECT_EQ(m_Surface.VertScrollBar().Position(), 0);
}
