// The editor control on pages of 200, 2,000 and 20,000 simple components on the root, shown on the
// offscreen platform with a 1920x1080 client and the dot grid: a full repaint (render and present),
// the rendering alone, one drag step of 100 selected components (MoveSelection with its events and
// repaint, no undo, as a mouse move does it) and the undo of deleting half of the components: every
// other one (each comes back between its neighbours) or the upper half of the z-order (each comes
// back on top). The operations are checked first; at the end a table gives the times in
// milliseconds and how they grow with the number of components.

#include "VisualEditor.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A filled rectangle, the simplest component that paints.
class TBenchRect : public TVEComponent
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TVEComponent::TVEComponent;

    static QString GetTypeName() { return QStringLiteral("Rect"); }

    void Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y) override
    {
        buffer.FillRect(x, y, x + Width(), y + Height(), MakeArgb(255, 200, 40, 40));
    }
};

const TVEComponentClassInfo& TBenchRect::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TBenchRect, TVEComponent>("TBenchRect"));
    return info;
}

constexpr int kClientWidth = 1920;
constexpr int kClientHeight = 1080;
constexpr int kCounts[] = {200, 2000, 20000};

// Components of 40 x 20 on a 48 x 24 pitch, 40 to a row: 2,000 cover 1920 x 1200.
TVERect BoundsOf(int i)
{
    const qint64 x = (i % 40) * 48;
    const qint64 y = (i / 40) * 24;
    return {x, y, x + 40, y + 20};
}

// An editor shown offscreen with a page of N rectangles. The page is built directly in the tree, as
// a loader does, so that setting up 20,000 components stays quick.
struct TPage
{
    explicit TPage(int count)
    {
        Editor.SetBorderStyle(bsNone);
        Editor.EnsureContainer();
        TVEComponent& root = *Editor.Container();
        for (int i = 0; i < count; ++i) {
            TVEComponent& c = root.AddChild(TBenchRect::StaticClassInfo().Create(&Editor));
            c.SetBounds(BoundsOf(i));
            c.SetName(QStringLiteral("Rect%1").arg(i + 1));
        }
        Editor.OnPaintBeforeGrid = [this](TVisualEditorBase&, TVEBitmap&) { ++Renders; };
        Editor.OnSelectionPositionChanged = [this](TVisualEditorDev&) { ++PositionEvents; };
        Editor.OnSelectionChanged = [this](TVisualEditorDev&) { ++SelectionEvents; };
        Editor.resize(kClientWidth, kClientHeight);
        Editor.show();
        QApplication::processEvents();
        // The bars take room from the client; grow the window until the client is 1920 x 1080.
        for (int k = 0; k < 3 && Editor.viewport()->size() != QSize(kClientWidth, kClientHeight); ++k)
            Editor.resize(Editor.size() + QSize(kClientWidth, kClientHeight) - Editor.viewport()->size());
        QApplication::processEvents();
    }

    QString IDAt(int index) { return Editor.Container()->Children()[index]->ID(); }

    void SelectFirst(int count)
    {
        auto update = Editor.UpdateGuard();
        Editor.SelectNone(false);
        for (int i = 0; i < count; ++i)
            Editor.SelectComponent(IDAt(i), false);
    }

    // Every other component (each comes back between two neighbours), or the upper half of the
    // z-order (the lower half of the page, as a rubber band picks it: each comes back on top).
    void SelectHalf(bool everyOther)
    {
        auto update = Editor.UpdateGuard();
        Editor.SelectNone(false);
        const int n = Editor.Container()->Children().Count();
        for (int i = everyOther ? 1 : n / 2; i < n; i += everyOther ? 2 : 1)
            Editor.SelectComponent(IDAt(i), false);
    }

    TVisualEditorDev Editor;
    int Renders = 0;
    int PositionEvents = 0;
    int SelectionEvents = 0;
};

std::map<int, std::unique_ptr<TPage>>& Pages()
{
    static std::map<int, std::unique_ptr<TPage>> pages;
    return pages;
}

TPage& PageOf(int count)
{
    auto& slot = Pages()[count];
    if (!slot)
        slot = std::make_unique<TPage>(count);
    return *slot;
}

int g_Failed = 0;

void Expect(bool ok, const char* what, int count)
{
    if (!ok) {
        std::fprintf(stderr, "check failed with %d components: %s\n", count, what);
        ++g_Failed;
    }
}

// Every measured operation does what it should on every page size.
void Check()
{
    for (int count : kCounts) {
        TPage& page = PageOf(count);
        TVisualEditorDev& e = page.Editor;
        Expect(e.viewport()->size() == QSize(kClientWidth, kClientHeight), "client is 1920 x 1080", count);

        const int renders = page.Renders;
        e.Redraw();
        Expect(page.Renders == renders + 1, "Redraw renders at once", count);
        Expect(*e.Buffer().GetPixelAddress(50, 26) == MakeArgb(255, 200, 40, 40), "second component painted", count);
        Expect(*e.Buffer().GetPixelAddress(45, 5) != MakeArgb(255, 200, 40, 40), "gap left unpainted", count);

        page.SelectFirst(100);
        const int events = page.PositionEvents;
        e.MoveSelection(1, 1, false);
        Expect(page.PositionEvents == events + 1, "one position event per drag step", count);
        Expect(e.Container()->Children()[99]->Left() == int(BoundsOf(99).Left) + 1, "selection moved", count);
        // The selected components carry their dashed frames: the right edge of the first one moved
        // from x = 39 into the gap at x = 40.
        const TArgb edge = *e.Buffer().GetPixelAddress(40, 10);
        Expect(*e.Buffer().GetPixelAddress(0, 0) != MakeArgb(255, 200, 40, 40) &&
                   *e.Buffer().GetPixelAddress(20, 10) == MakeArgb(255, 200, 40, 40) &&
                   (edge == TVEVisualHelpers::Black || edge == TVEVisualHelpers::White),
               "repainted after the move", count);
        e.MoveSelection(-1, -1, false);

        for (bool everyOther : {true, false}) {
            page.SelectHalf(everyOther);
            e.DeleteSelection(true);
            Expect(e.Container()->Children().Count() == count - count / 2, "half deleted", count);
            e.Undo();
            bool same = e.Container()->Children().Count() == count;
            for (int i = 0; same && i < count; ++i) {
                const TVEComponent* c = e.Container()->Children()[i];
                same = c->Name() == QStringLiteral("Rect%1").arg(i + 1) && c->GetBoundsRect() == BoundsOf(i);
            }
            Expect(same, "undo restores names, bounds and z-order", count);
            Expect(e.Selection().GetCount() == count / 2, "undo restores the selection", count);
            e.SelectNone(false);
            e.UndoRedo().ClearStacks();
        }
    }
}

void Register()
{
    for (int count : kCounts) {
        benchmark::RegisterBenchmark(("Repaint/" + std::to_string(count)).c_str(), [count](benchmark::State& state) {
            TPage& page = PageOf(count);
            for (auto _ : state)
                page.Editor.Redraw();
        })->Unit(benchmark::kMillisecond);

        benchmark::RegisterBenchmark(("Render/" + std::to_string(count)).c_str(), [count](benchmark::State& state) {
            TPage& page = PageOf(count);
            // Without updates the viewport is not repainted: Redraw only marks the buffer dirty.
            page.Editor.viewport()->setUpdatesEnabled(false);
            for (auto _ : state) {
                page.Editor.Redraw();
                page.Editor.RenderBuffer();
            }
            page.Editor.viewport()->setUpdatesEnabled(true);
        })->Unit(benchmark::kMillisecond);

        benchmark::RegisterBenchmark(("DragStep/" + std::to_string(count)).c_str(), [count](benchmark::State& state) {
            TPage& page = PageOf(count);
            page.SelectFirst(100);
            int step = 1;
            for (auto _ : state) {
                page.Editor.MoveSelection(step, step, false);
                step = -step;
            }
            if (step < 0)
                page.Editor.MoveSelection(-1, -1, false);
            page.Editor.SelectNone(false);
        })->Unit(benchmark::kMillisecond);

        for (bool everyOther : {true, false}) {
            const std::string name = std::string(everyOther ? "UndoDeleteHalf/" : "UndoDeleteTopHalf/") + std::to_string(count);
            benchmark::RegisterBenchmark(name.c_str(), [count, everyOther](benchmark::State& state) {
                TPage& page = PageOf(count);
                for (auto _ : state) {
                    state.PauseTiming();
                    page.SelectHalf(everyOther);
                    page.Editor.DeleteSelection(true);
                    state.ResumeTiming();
                    page.Editor.Undo();
                }
                page.Editor.SelectNone(false);
                page.Editor.UndoRedo().ClearStacks();
            })->Unit(benchmark::kMillisecond);
        }
    }
}

class TCollectingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_Milliseconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations) * 1e3;
        ConsoleReporter::ReportRuns(runs);
    }

    double Time(const std::string& name) const
    {
        const auto it = m_Milliseconds.find(name);
        return it == m_Milliseconds.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_Milliseconds;
};

// Times per page size and the growth from 200 components (the count grows 10x and 100x).
void PrintTable(const TCollectingReporter& r)
{
    std::printf("\nWall time in ms (the frame of a 60 Hz display is 16.7 ms); growth = time / time at 200\n");
    std::printf("%-18s %10s %10s %10s %12s %12s\n", "operation", "200", "2000", "20000", "growth 10x", "growth 100x");
    for (const char* op : {"Repaint", "Render", "DragStep", "UndoDeleteHalf", "UndoDeleteTopHalf"}) {
        const double t0 = r.Time(std::string(op) + "/200");
        const double t1 = r.Time(std::string(op) + "/2000");
        const double t2 = r.Time(std::string(op) + "/20000");
        if (t0 <= 0)
            continue;
        std::printf("%-18s %10.3f %10.3f %10.3f %12.1f %12.1f\n", op, t0, t1, t2, t1 / t0, t2 / t0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Check();
    if (g_Failed) {
        std::fprintf(stderr, "correctness checks failed; no timing\n");
        return 1;
    }
    std::printf("correctness checks passed\n");

    Register();
    TCollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
    benchmark::Shutdown();
    Pages().clear();
    return 0;
}
