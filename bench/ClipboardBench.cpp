// Benchmark of copy, paste and the undo of a paste on pages of 1,000 and 10,000 buttons.
//
// The clipboard roads on pages of 1,000 and 10,000 buttons, each clicked into a message action of
// its own: the copy of the whole page (its data put on the clipboard), the paste of that data into
// an empty page and the Undo of that paste, beside the undo's floor (the pasted components destroyed
// with their page by a new file). Each size runs in processes of its own, the sizes taking
// turns; prints the best and the median wall and processor times (the processor time a loaded
// machine disturbs less), with the caches as the road before left them and emptied before each road,
// with the growth for 10x the components (target: the paste of 1,000 within 100 ms; the growth in
// time is reported), or with --instructions the growth of the instructions callgrind counts (target:
// at most 12).

#include "BenchPage.h"
#include "BenchProcess.h"
#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsForm.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VEScopeGuard.h"
#include "VisualEditor.h"
#include "f_MainClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const QString ClipboardType = QStringLiteral("application/x-velmora-cf-vlclipb");

void Check(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// An editor showing a web page; the actions find the library of the page it shows.
class TBenchEditor
{
public:
    TBenchEditor() { SetUpWebPageEditor(m_Editor); }

    TVisualEditorDev& Editor() { return m_Editor; }
    TVEComponentWebPage& Page() { return RootPage(m_Editor); }
    void Fill(int count) { AddButtonsWithMessages(m_Editor, count, false); }

private:
    TVisualEditorDev m_Editor;
};

// The child's work: one warm-up round and Runs timed rounds of copy, paste and undo, each printed
// under its name. Under callgrind one round, only the road Counted instrumented.
void Measure(int count, int runs, const QString& counted)
{
    TBenchEditor source;
    source.Fill(count);
    TBenchEditor target;
    // The actions of each editor are those of the page it shows, the main window's editor here.
    TCoreServices& services = TCoreServices::Instance();
    const auto unregister = MakeScopeGuard([&services] { services.RegisterMainEditor(nullptr); });

    const bool counting = BenchUnderValgrind();
    // The timed rounds take turns: the roads with the caches as the road before left them, and with
    // the caches emptied before each road.
    bool cold = false;
    const auto time = [&](const char* road, const std::function<void()>& work, bool printed) {
        if (counting) {
            if (counted == QLatin1String(road))
                BenchInstrumented(work);
            else
                work();
            return;
        }
        if (cold)
            BenchEmptyCaches();
        TBenchSamples one;
        one.Time(work);
        if (printed)
            BenchPrintSample((std::string(road) + (cold ? "/cold" : "/warm")).c_str(), one);
    };
    const int rounds = counting ? 1 : runs + 1;
    for (int round = 0; round < rounds; ++round) {
        const bool printed = round > 0;
        cold = printed && round % 2 == 0;
        services.RegisterMainEditor(&source.Editor());
        source.Editor().SelectAll(false);
        QByteArray data;
        time("copy", [&] {
            TMainClipboardCommands::SelectTopLevelOnly(source.Editor());
            data = TMainClipboardCommands::SelectionData(source.Editor());
            auto* mime = new QMimeData;
            mime->setData(ClipboardType, data);
            QGuiApplication::clipboard()->setMimeData(mime);
        }, printed);
        const QByteArray pasted = QGuiApplication::clipboard()->mimeData()->data(ClipboardType);
        Check(pasted.size() == data.size(), "the clipboard holds the copied data");

        target.Editor().NewFile();
        services.RegisterMainEditor(&target.Editor());
        time("paste", [&] { TMainClipboardCommands::PasteData(target.Editor(), pasted, false); }, printed);
        TVEComponentWebPage& page = target.Page();
        Check(page.Children().Count() == count, "every button pasted");
        Check(page.ActionLibrary().Actions().Count() == count, "every action adopted");
        const auto* last = dynamic_cast<TCoreComponentBase*>(page.Children()[count - 1]);
        TVLActionIDList refs(false);
        last->CollectActionIDs(refs);
        Check(refs.Count() == 1 && page.ActionLibrary().FindAction(refs.GetItem(0)->ActionID()),
              "a pasted button refers to its adopted action");

        time("undo", [&] { target.Editor().Undo(); }, printed);
        Check(page.Children().Count() == 0, "the undo removes the paste");

        // The undo's floor: the same components, put back by Redo, destroyed with their page.
        target.Editor().Redo();
        Check(page.Children().Count() == count, "the redo puts the paste back");
        time("floor", [&] { target.Editor().NewFile(); }, printed);
        Check(target.Page().Children().Count() == 0, "the new page is empty");
    }
}

constexpr int Rounds = 3;
constexpr int RunsPerProcess = 6;
const char* const Roads[] = {"copy", "paste", "undo", "floor"};

QStringList ChildArguments(int count, const char* counted)
{
    return {QStringLiteral("--child"), QString::number(count), QString::number(RunsPerProcess),
            QString::fromLatin1(counted)};
}

} // namespace

// clipboard_bench [--instructions] [small large]
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    try {
        if (arguments.size() == 4 && arguments[0] == QStringLiteral("--child")) {
            QTemporaryDir run;
            TCoreServices services(
                TRunFolderPlaces{run.path(), run.filePath(QStringLiteral("bin")), run.filePath(QStringLiteral("cache"))});
            RegisterComponentKinds();
            Measure(std::max(1, arguments[1].toInt()), std::max(1, arguments[2].toInt()), arguments[3]);
            return 0;
        }
        const bool instructions = arguments.removeAll(QStringLiteral("--instructions")) > 0;
        // Other page sizes may be given.
        const int smallCount = arguments.size() > 1 ? std::max(1, arguments[0].toInt()) : 1000;
        const int largeCount = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 10000;
        if (instructions) {
            std::printf("%-6s %14d %14d %7s %12s\n", "road", smallCount, largeCount, "growth", "main thread");
            for (const char* road : Roads) {
                const TBenchInstructions small = BenchChildInstructions(ChildArguments(smallCount, road));
                const TBenchInstructions large = BenchChildInstructions(ChildArguments(largeCount, road));
                std::printf("%-6s %14.0f %14.0f %7.1f %12.1f\n", road, small.All, large.All, large.All / small.All,
                            large.Main / small.Main);
                std::fflush(stdout);
            }
            std::printf("instructions of one run counted by callgrind, on every thread (growth) and on the main "
                        "thread alone; target: growth at most 12 (linear is 10)\n");
            return 0;
        }
        std::map<QString, TBenchSamples> small;
        std::map<QString, TBenchSamples> large;
        for (int round = 0; round < Rounds; ++round) {
            for (auto& [road, samples] : BenchRunChildTagged(ChildArguments(smallCount, "")))
                small[road].Append(samples);
            for (auto& [road, samples] : BenchRunChildTagged(ChildArguments(largeCount, "")))
                large[road].Append(samples);
        }
        std::printf("%-6s %-6s %-18s %10d %10d %7s   (ms)\n", "road", "caches", "time", smallCount, largeCount,
                    "growth");
        for (const char* name : Roads) {
            for (const char* caches : {"warm", "cold"}) {
                const QString tag = QString::fromLatin1(name) + QLatin1Char('/') + QLatin1String(caches);
                const TBenchSamples& a = small[tag];
                const TBenchSamples& b = large[tag];
                const auto line = [&](const char* what, double x, double y) {
                    std::printf("%-6s %-6s %-18s %10.1f %10.1f %7.2f\n", name, caches, what, x, y, y / x);
                };
                line("wall, best", TBenchSamples::Best(a.Wall), TBenchSamples::Best(b.Wall));
                line("wall, median", TBenchSamples::Median(a.Wall), TBenchSamples::Median(b.Wall));
                line("processor, best", TBenchSamples::Best(a.Processor), TBenchSamples::Best(b.Processor));
                line("processor, median", TBenchSamples::Median(a.Processor), TBenchSamples::Median(b.Processor));
            }
        }
        std::printf("buttons with one action each; %d processes of each size taking turns, each one warm-up and %d "
                    "timed rounds, half of them warm (the roads one after the other) and half cold (caches emptied "
                    "by writing %d MiB before each road); load average %s\ntarget: paste of 1,000 within 100 ms; "
                    "growth in time reported (in instructions, --instructions: at most 12)\n",
                    Rounds, RunsPerProcess, BenchEmptiedMiB(), qPrintable(BenchLoadAverage()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
