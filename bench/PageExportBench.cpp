// The page export on pages of 1,000 and 10,000 components, each with an event and actions, beside
// one plain write of the same bytes (the floor); prints the growth factor (target: at most 12× the
// time for 10× the components) and the ratio to the floor at the end.

#include "CoreActions_Kinds.h"
#include "CoreWebPage.h"
#include "PageTestKinds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
// An editor with a web page of Count leaves, each clicked into a visibility switch and a message.
class TBenchPage
{
public:
    explicit TBenchPage(int count)
    {
        RegisterTestKinds();
        m_Editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TVEComponentWebPage::StaticClassInfo();
        };
        m_Editor.OnCreateContainer = [](TVisualEditorDev& owner, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&owner);
        };
        m_Editor.EnsureContainer();
        TVEComponentWebPage& page = Page();
        m_Scope = std::make_unique<TVLActionLibraryLookupScope>(TVLActionLibraryLookup{
            [&page](TVisualEditorDev*) { return &page.ActionLibrary(); }, [this] { return &m_Editor; }});
        for (int i = 0; i < count; ++i) {
            auto leaf = std::make_unique<TTestLeaf>(&m_Editor);
            leaf->SetName(QStringLiteral("Leaf%1").arg(i + 1));
            leaf->m_Caption = QStringLiteral("Item %1").arg(i + 1);
            TVLEvent* click = leaf->Events().FindEvent(QStringLiteral("OnClick"));
            auto* visibility = page.ActionLibrary().AddAction<TVLActionVisibility>(leaf->Name());
            click->InsertActionID(&TVLActionID::StaticClassInfo(), visibility->ID(), 0);
            auto* message = page.ActionLibrary().AddAction<TVLActionMessage>(QString());
            message->SetNewMessage(QStringLiteral("clicked %1").arg(i + 1));
            click->InsertActionID(&TVLActionID::StaticClassInfo(), message->ID(), 1);
            page.AddChild(std::move(leaf));
        }
    }

    TVEComponentWebPage& Page() { return static_cast<TVEComponentWebPage&>(*m_Editor.Container()); }

private:
    TVisualEditorDev m_Editor;
    std::unique_ptr<TVLActionLibraryLookupScope> m_Scope;
};

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

double ExportSeconds(TBenchPage& page, const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    ExportPage(page.Page(), file);
    return double(timer.nsecsElapsed()) / 1e9;
}

double PlainWriteSeconds(const QByteArray& bytes, const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    out.close();
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_PageExport(benchmark::State& state)
{
    TBenchPage page(int(state.range(0)));
    const QString file = Folder().filePath(QStringLiteral("export.html"));
    for (auto _ : state)
        ExportPage(page.Page(), file);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PageExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PlainWrite(benchmark::State& state)
{
    TBenchPage page(int(state.range(0)));
    const QByteArray bytes = PageExportText(page.Page(), QString()).toUtf8();
    const QString file = Folder().filePath(QStringLiteral("plain.html"));
    for (auto _ : state)
        PlainWriteSeconds(bytes, file);
}
BENCHMARK(BM_PlainWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Best of five runs of the export and of the plain write for one page size.
std::pair<double, double> Measure(int count)
{
    TBenchPage page(count);
    const QString file = Folder().filePath(QStringLiteral("measure.html"));
    const QByteArray bytes = PageExportText(page.Page(), QString()).toUtf8();
    double exportTime = 1e9;
    double plainTime = 1e9;
    for (int run = 0; run < 5; ++run) {
        exportTime = std::min(exportTime, ExportSeconds(page, file));
        plainTime = std::min(plainTime, PlainWriteSeconds(bytes, file));
    }
    return {exportTime, plainTime};
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto [small, smallFloor] = Measure(1000);
    const auto [large, largeFloor] = Measure(10000);
    std::printf("\nexport 1,000: %.2f ms (%.1f× the plain write)\n", small * 1e3, small / smallFloor);
    std::printf("export 10,000: %.2f ms (%.1f× the plain write)\n", large * 1e3, large / largeFloor);
    std::printf("growth factor for 10× the components: %.2f (target: at most 12)\n", large / small);
    return 0;
}
