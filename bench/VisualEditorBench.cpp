// Benchmark of the editor control on large pages: repaint, rendering, drags and undo of deletions.
//
// The editor control on pages of 200, 2,000 and 20,000 simple components on the root, shown on the
// offscreen platform with a 1920x1080 client and the dot grid: a full repaint (render and present),
// the rendering alone, one drag step of 100 selected components (MoveSelection with its events and
// repaint, no undo, as a mouse move does it) and the undo of deleting half of the components: every
// other one (each comes back between its neighbours) or the upper half of the z-order (each comes
// back on top). A second page holds 2,000 components of the real page kinds (every placeable kind
// registered, the panel among them) inside panels nested three deep: its full repaint, and drag
// steps of 100 components inside the panels and of four outer panels with their contents. The
// operations are checked first; at the end tables give the times in milliseconds and how they grow
// with the number of components.

#include "BenchPage.h"
#include "CoreBitmapUtils.h"
#include "CoreComponents.h"
#include "CoreComponentsPanel.h"
#include "CoreComponentsText.h"
#include "CoreLibrary.h"
#include "CoreRichTextServices.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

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
            TVEComponent& c = root.AddChild(TBenchRect::StaticClassInfo().Create(&Editor.Document()));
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

// ---- a page of the real kinds inside nested panels -------------------------------------------

constexpr int kMixedCount = 2000;
// 20 outer panels (4 columns, 5 rows) each hold 2 panels side by side, each of which holds 2 panels
// one above the other; the 80 inner panels hold the 1,860 leaves, 5 x 5 at most, on a 44 x 24 pitch.
constexpr int kOuterPanels = 20;
constexpr int kInnerPanels = kOuterPanels * 4;
constexpr int kLeafCount = kMixedCount - kOuterPanels * 7;
constexpr int kInnerWidth = 5 * 44 + 6;
constexpr int kInnerHeight = 5 * 24 + 6;
constexpr int kMiddleWidth = kInnerWidth + 4;
constexpr int kMiddleHeight = 2 * kInnerHeight + 8;
constexpr int kOuterWidth = 2 * kMiddleWidth + 10;
constexpr int kOuterHeight = kMiddleHeight + 10;
constexpr TArgb kPanelBorder = 0xFF999999;

// The leaf kinds: every registered placeable kind but the panel, in palette order.
std::vector<TVEComponentClass> LeafKinds()
{
    std::vector<TVEComponentClass> kinds;
    for (const char* name : {"Button", "CheckBox", "ComboBox", "Edit", "Flash", "Form", "iFrame", "Image", "ListBox",
                             "Memo", "RadioButton", "Text", "Timer"})
        if (TVEComponentClass kind = ComponentClassFromTypeName(QString::fromLatin1(name)))
            kinds.push_back(kind);
    return kinds;
}

// The program's services (library, dispatchers) and a web page editor shown offscreen like TPage,
// built directly in the tree. The middle panels carry a tiled library picture.
struct TMixedPage
{
    TMixedPage() : Services(TRunFolderPlaces{Temp.path(), Temp.path(), Temp.path()})
    {
        RegisterComponentKinds();
        Kinds = LeafKinds();
        Editor.SetBorderStyle(bsNone);
        SetUpWebPageEditor(Editor);

        QImage tile(16, 16, QImage::Format_ARGB32);
        tile.fill(QColor(230, 230, 250));
        tile.setPixel(0, 0, qRgb(40, 40, 160));
        const QString tileFile = Temp.filePath(QStringLiteral("tile.png"));
        tile.save(tileFile, "PNG");
        auto picture = std::make_unique<TLibImage>(&GlobalLibrary());
        picture->LoadFromFile(tileFile, true);
        const QString pictureID = GlobalLibrary().Add(std::move(picture))->ID();

        TVEComponent& root = *Editor.Container();
        int serial = 0;
        const auto add = [&](TVEComponent& parent, TVEComponentClass kind, const TVERect& bounds) -> TVEComponent& {
            TVEComponent& c = parent.AddChild(kind->Create(&Editor.Document()));
            c.SetBounds(bounds);
            c.SetName(QStringLiteral("C%1").arg(++serial));
            return c;
        };
        const auto panel = [&](TVEComponent& parent, const TVERect& bounds, const char* colour) -> TVEComponentPanel& {
            auto& p = static_cast<TVEComponentPanel&>(add(parent, &TVEComponentPanel::StaticClassInfo(), bounds));
            p.SetBackColor(QString::fromLatin1(colour));
            return p;
        };
        for (int o = 0; o < kOuterPanels; ++o) {
            const qint64 x = (o % 4) * (kOuterWidth + 6);
            const qint64 y = (o / 4) * (kOuterHeight + 6);
            TVEComponentPanel& outer = panel(root, {x, y, x + kOuterWidth, y + kOuterHeight}, "#D0E0D0");
            outer.SetBorderWidth(3);
            Outer.push_back(&outer);
            for (int m = 0; m < 2; ++m) {
                const qint64 mx = 2 + m * (kMiddleWidth + 2);
                TVEComponentPanel& middle = panel(outer, {mx, 2, mx + kMiddleWidth, 2 + kMiddleHeight}, "#E0E0F0");
                middle.SetBackImageID(pictureID);
                for (int i = 0; i < 2; ++i) {
                    const qint64 iy = 2 + i * (kInnerHeight + 2);
                    Inner.push_back(&panel(middle, {1, iy, 1 + kInnerWidth, iy + kInnerHeight}, "#F8F0E0"));
                }
            }
        }
        for (int i = 0; i < kLeafCount && !Kinds.empty(); ++i) {
            TVEComponent& inner = *Inner[size_t(i % kInnerPanels)];
            const int slot = i / kInnerPanels;
            const qint64 x = 2 + (slot % 5) * 44;
            const qint64 y = 2 + (slot / 5) * 24;
            Leaves.push_back(&add(inner, Kinds[size_t(i) % Kinds.size()], {x, y, x + 40, y + 20}));
            // A Text shows its name, as when it is placed.
            if (auto* text = dynamic_cast<TVEComponentText*>(Leaves.back()))
                RichText.TextToRichText(static_cast<TVEComponent*>(text), text->Name(), QString(),
                                        QStringLiteral("Arial"), 10, 0, false, false);
        }
        Count = serial;
        Editor.OnSelectionPositionChanged = [this](TVisualEditorDev&) { ++PositionEvents; };
        Editor.resize(kClientWidth, kClientHeight);
        Editor.show();
        QApplication::processEvents();
        for (int k = 0; k < 3 && Editor.viewport()->size() != QSize(kClientWidth, kClientHeight); ++k)
            Editor.resize(Editor.size() + QSize(kClientWidth, kClientHeight) - Editor.viewport()->size());
        QApplication::processEvents();
    }

    void Select(const std::vector<TVEComponent*>& components)
    {
        auto update = Editor.UpdateGuard();
        Editor.SelectNone(false);
        for (TVEComponent* c : components)
            Editor.SelectComponent(c->ID(), false);
    }
    // 100 leaves spread over the page: every 18th.
    std::vector<TVEComponent*> SpreadLeaves() const
    {
        std::vector<TVEComponent*> picked;
        for (size_t i = 0; picked.size() < 100; i += 18)
            picked.push_back(Leaves[i]);
        return picked;
    }
    std::vector<TVEComponent*> TopLeftOuters() const { return {Outer[0], Outer[1], Outer[4], Outer[5]}; }

    QTemporaryDir Temp;
    TCoreServices Services;
    TCoreRichTextServices RichText;
    TVisualEditorDev Editor;
    std::vector<TVEComponentClass> Kinds;
    std::vector<TVEComponent*> Outer;
    std::vector<TVEComponent*> Inner;
    std::vector<TVEComponent*> Leaves;
    int Count = 0;
    int PositionEvents = 0;
};

std::unique_ptr<TMixedPage>& MixedPageSlot()
{
    static std::unique_ptr<TMixedPage> page;
    return page;
}

TMixedPage& MixedPage()
{
    auto& slot = MixedPageSlot();
    if (!slot)
        slot = std::make_unique<TMixedPage>();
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

// The mixed page is what it should be, paints its nested panels and moves what is dragged.
void CheckMixed()
{
    TMixedPage& page = MixedPage();
    TVisualEditorDev& e = page.Editor;
    const int count = page.Count;
    Expect(count == kMixedCount, "2,000 components", count);
    Expect(page.Kinds.size() >= 3, "button, edit and memo registered", count);
    if (page.Leaves.size() < size_t(kLeafCount))
        return;
    const TVEComponent* leaf = page.Leaves[0];
    Expect(leaf->Parent()->Parent()->Parent()->Parent() == e.Container(), "leaves three panels deep", count);

    e.Redraw();
    const auto pixel = [&e](const TVERect& r, qint64 dx, qint64 dy) { return *e.Buffer().GetPixelAddress(int(r.Left + dx), int(r.Top + dy)); };
    const TVERect outer = page.Outer[5]->GetAbsoluteBounds();
    Expect(pixel(outer, 0, 0) == kPanelBorder, "outer panel border painted", count);
    Expect(pixel(outer, 4, kOuterHeight - 5) == 0xFFD0E0D0, "outer panel background painted", count);
    const TVERect middle = page.Outer[5]->Children()[0]->GetClientArea();
    // Tiles start at the client area's corner; the inner panels leave its first column and row free.
    Expect(pixel(middle, 0, 0) == MakeArgb(255, 40, 40, 160) && pixel(middle, 0, 16) == MakeArgb(255, 40, 40, 160) &&
               pixel(middle, 16, 0) == MakeArgb(255, 40, 40, 160) && pixel(middle, 1, 0) == MakeArgb(255, 230, 230, 250),
           "middle panel picture tiled", count);
    const TVERect inner = page.Inner[20]->GetAbsoluteBounds();
    Expect(pixel(inner, 0, 0) == kPanelBorder && pixel(inner, 1, kInnerHeight - 2) == 0xFFF8F0E0,
           "inner panel painted over the picture", count);
    const TVEComponent* button = page.Leaves[page.Kinds.size() * 21];
    Expect(button->ClassType().GetTypeName() == QStringLiteral("Button") &&
               pixel(button->GetAbsoluteBounds(), 0, 0) == CoreBitmapUtils::WhiteColor,
           "button inside an inner panel painted", count);

    for (const auto& [what, selection] : {std::pair{"leaves", page.SpreadLeaves()}, std::pair{"panels", page.TopLeftOuters()}}) {
        page.Select(selection);
        const int events = page.PositionEvents;
        const TVERect before = selection.back()->GetAbsoluteBounds();
        const TVERect deepBefore = selection.back()->Children().IsEmpty()
                                       ? before
                                       : selection.back()->Children()[0]->Children()[0]->GetAbsoluteBounds();
        e.MoveSelection(1, 1, false);
        Expect(page.PositionEvents == events + 1, "one position event per drag step", count);
        Expect(selection.back()->GetAbsoluteBounds() == before.Moved(1, 1), what, count);
        const TVERect deepAfter = selection.back()->Children().IsEmpty()
                                      ? selection.back()->GetAbsoluteBounds()
                                      : selection.back()->Children()[0]->Children()[0]->GetAbsoluteBounds();
        Expect(deepAfter == deepBefore.Moved(1, 1), "contents move with their panel", count);
        e.MoveSelection(-1, -1, false);
        e.SelectNone(false);
    }
}

void RegisterMixed()
{
    benchmark::RegisterBenchmark("MixedRepaint/2000", [](benchmark::State& state) {
        TMixedPage& page = MixedPage();
        for (auto _ : state)
            page.Editor.Redraw();
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("MixedRender/2000", [](benchmark::State& state) {
        TMixedPage& page = MixedPage();
        page.Editor.viewport()->setUpdatesEnabled(false);
        for (auto _ : state) {
            page.Editor.Redraw();
            page.Editor.RenderBuffer();
        }
        page.Editor.viewport()->setUpdatesEnabled(true);
    })->Unit(benchmark::kMillisecond);

    for (bool panels : {false, true}) {
        benchmark::RegisterBenchmark(panels ? "MixedDragPanels/2000" : "MixedDragLeaves/2000", [panels](benchmark::State& state) {
            TMixedPage& page = MixedPage();
            page.Select(panels ? page.TopLeftOuters() : page.SpreadLeaves());
            int step = 1;
            for (auto _ : state) {
                page.Editor.MoveSelection(step, step, false);
                step = -step;
            }
            if (step < 0)
                page.Editor.MoveSelection(-1, -1, false);
            page.Editor.SelectNone(false);
        })->Unit(benchmark::kMillisecond);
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
    std::printf("\n2,000 components of the real kinds inside panels nested three deep (ms)\n");
    for (const char* op : {"MixedRepaint", "MixedRender", "MixedDragLeaves", "MixedDragPanels"}) {
        const double t = r.Time(std::string(op) + "/2000");
        if (t > 0)
            std::printf("%-18s %10.3f\n", op, t);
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
    CheckMixed();
    if (g_Failed) {
        std::fprintf(stderr, "correctness checks failed; no timing\n");
        return 1;
    }
    std::printf("correctness checks passed\n");

    Register();
    RegisterMixed();
    TCollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
    benchmark::Shutdown();
    Pages().clear();
    MixedPageSlot().reset();
    return 0;
}
