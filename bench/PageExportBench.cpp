// The page export on pages of 1,000 and 10,000 components of the registered kinds (button, edit and
// memo in turn), each with an event carrying actions, beside one plain write of the same bytes (the
// floor); prints the times, the ratio to the floor and the growth factor for 10× the components
// (target: at most 12) at the end.

#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsForm.h"
#include "CoreWebPage.h"
#include "VisualEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <stdexcept>

namespace
{
// An editor with a web page of Count form controls. Kind by kind, each one's event gets two or
// three actions aimed at itself, at its neighbour or at the whole page.
class TBenchPage
{
public:
    explicit TBenchPage(int count)
    {
        RegisterFormControlKinds();
        m_Editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TVEComponentWebPage::StaticClassInfo();
        };
        m_Editor.OnCreateContainer = [](TVisualEditorDev& owner, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&owner);
        };
        m_Editor.EnsureContainer();
        TVLActionLibrary& library = Page().ActionLibrary();
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("Control%1").arg(i + 1);
            const QString neighbour = QStringLiteral("Control%1").arg((i + 1) % count + 1);
            switch (i % 3) {
            case 0: {
                auto* visibility = library.AddAction<TVLActionVisibility>(neighbour);
                auto* message = library.AddAction<TVLActionMessage>(QString());
                message->SetNewMessage(QStringLiteral("clicked %1").arg(i + 1));
                Place<TVEComponentButton>(name, QStringLiteral("Button %1").arg(i + 1), "OnClick", {visibility, message});
                break;
            }
            case 1: {
                auto* color = library.AddAction<TVLActionBackColor>(name);
                color->SetNewColor(QStringLiteral("#FFEE00"));
                auto* caption = library.AddAction<TVLActionCaption>(neighbour);
                caption->SetNewCaption(QStringLiteral("changed \"%1\"").arg(i + 1));
                Place<TVEComponentEdit>(name, QStringLiteral("Edit %1").arg(i + 1), "OnChange", {color, caption});
                break;
            }
            default: {
                auto* font = library.AddAction<TVLActionFont>(name);
                font->SetFontColor(QStringLiteral("#0000FF"));
                auto* border = library.AddAction<TVLActionBorder>(name);
                border->SetNewColor(QStringLiteral("#FF0000"));
                auto* back = library.AddAction<TVLActionBackColor>(QStringLiteral("WebPage"));
                back->SetNewColor(QStringLiteral("#EEEEEE"));
                Place<TVEComponentMemo>(name, QStringLiteral("Memo %1\nsecond line").arg(i + 1), "OnFocus",
                                        {font, border, back});
                break;
            }
            }
        }
    }

    TVEComponentWebPage& Page() { return static_cast<TVEComponentWebPage&>(*m_Editor.Container()); }

    // The export with this page's library as the active one, as when its editor is shown.
    void Export(const QString& file)
    {
        const TVLActionLibraryLookupScope scope = ActiveScope();
        ExportPage(Page(), file);
    }
    QString Text()
    {
        const TVLActionLibraryLookupScope scope = ActiveScope();
        return PageExportText(Page(), QString());
    }

private:
    TVLActionLibraryLookupScope ActiveScope()
    {
        return TVLActionLibraryLookupScope(TVLActionLibraryLookup{
            [this](TVisualEditorDev*) { return &Page().ActionLibrary(); }, [this] { return &m_Editor; }});
    }

    // A control of kind T on the page, 40 to a row, whose event holds the actions in order.
    template <typename T>
    void Place(const QString& name, const QString& caption, const char* eventName,
               std::initializer_list<TVLAction*> actions)
    {
        auto control = std::make_unique<T>(&m_Editor);
        const int index = Page().Children().Count();
        control->SetName(name);
        control->m_Caption = caption;
        control->SetLeft(10 + (index % 40) * 110);
        control->SetTop(10 + (index / 40) * 40);
        TVLEvent* event = control->Events().FindEvent(QString::fromLatin1(eventName));
        if (!event)
            throw std::logic_error("the kind has no such event");
        for (TVLAction* action : actions)
            event->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), event->ActionList().Count());
        Page().AddChild(std::move(control));
    }

    TVisualEditorDev m_Editor;
};

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Wall and processor time of one call.
struct TTimes
{
    double Wall = 1e9;
    double Cpu = 1e9;
};

template <typename F>
TTimes Time(F&& work)
{
    QElapsedTimer timer;
    const double cpu = ThreadSeconds();
    timer.start();
    work();
    return {double(timer.nsecsElapsed()) / 1e9, ThreadSeconds() - cpu};
}

void PlainWrite(const QByteArray& bytes, const QString& file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("the plain write failed");
}

void BM_PageExport(benchmark::State& state)
{
    TBenchPage page(int(state.range(0)));
    const QString file = Folder().filePath(QStringLiteral("export.html"));
    for (auto _ : state)
        page.Export(file);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PageExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PlainWrite(benchmark::State& state)
{
    TBenchPage page(int(state.range(0)));
    const QByteArray bytes = page.Text().toUtf8();
    const QString file = Folder().filePath(QStringLiteral("plain.html"));
    for (auto _ : state)
        PlainWrite(bytes, file);
}
BENCHMARK(BM_PlainWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

struct TMeasure
{
    TTimes Export;
    TTimes Plain;
    qint64 Bytes = 0;
};

// One page size: its page, its exported bytes and the best times so far.
class TMeasuredPage
{
public:
    explicit TMeasuredPage(int count)
        : m_Page(count), m_File(Folder().filePath(QStringLiteral("measure%1.html").arg(count))),
          m_PlainFile(Folder().filePath(QStringLiteral("plain%1.html").arg(count)))
    {
        m_Page.Export(m_File);
        QFile exported(m_File);
        if (!exported.open(QIODevice::ReadOnly))
            throw std::runtime_error("the export wrote no file");
        m_Bytes = exported.readAll();
        m_Result.Bytes = m_Bytes.size();
    }

    void Run()
    {
        const TTimes exportTime = Time([this] { m_Page.Export(m_File); });
        const TTimes plainTime = Time([this] { PlainWrite(m_Bytes, m_PlainFile); });
        m_Result.Export = {std::min(m_Result.Export.Wall, exportTime.Wall), std::min(m_Result.Export.Cpu, exportTime.Cpu)};
        m_Result.Plain = {std::min(m_Result.Plain.Wall, plainTime.Wall), std::min(m_Result.Plain.Cpu, plainTime.Cpu)};
    }

    const TMeasure& Result() const { return m_Result; }

private:
    TBenchPage m_Page;
    QString m_File;
    QString m_PlainFile;
    QByteArray m_Bytes;
    TMeasure m_Result;
};

void Report(int count, const TMeasure& measure)
{
    std::printf("export %6d: %8.2f ms wall, %8.2f ms cpu, %5.1f MB; plain write %6.2f ms wall: %5.1f× the floor\n",
                count, measure.Export.Wall * 1e3, measure.Export.Cpu * 1e3, double(measure.Bytes) / 1e6,
                measure.Plain.Wall * 1e3, measure.Export.Wall / measure.Plain.Wall);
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

    // Best of eleven runs, the two sizes taking turns so that a busy spell of the machine weighs on
    // both alike.
    TMeasuredPage smallPage(1000);
    TMeasuredPage largePage(10000);
    for (int run = 0; run < 11; ++run) {
        smallPage.Run();
        largePage.Run();
    }
    const TMeasure& small = smallPage.Result();
    const TMeasure& large = largePage.Result();
    std::printf("\n");
    Report(1000, small);
    Report(10000, large);
    std::printf("growth factor for 10× the components: %.2f wall, %.2f cpu (target: at most 12)\n",
                large.Export.Wall / small.Export.Wall, large.Export.Cpu / small.Export.Cpu);
    return 0;
}
