// The clipboard roads on pages of 1,000 and 10,000 buttons, each clicked into a message action of
// its own: the copy of the whole page (its data put on the clipboard), the paste of that data into
// an empty page and the Undo of that paste. Prints the best and the median wall time of seven runs
// of each, and the best processor time (which a loaded machine disturbs less), with the growth for
// 10x the components (targets: the paste of 1,000 within 100 ms; every growth at most 12).

#include "BenchPage.h"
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

constexpr int Runs = 7;

double ProcessMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The wall and processor times of every run of one road.
struct TTimes
{
    std::vector<double> Wall;
    std::vector<double> Processor;

    void Time(const std::function<void()>& work)
    {
        QElapsedTimer timer;
        const double processor = ProcessMilliseconds();
        timer.start();
        work();
        Wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        Processor.push_back(ProcessMilliseconds() - processor);
    }
    static double Best(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
    static double Median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
};

struct TMeasure
{
    TTimes Copy;
    TTimes Paste;
    TTimes Undo;
};

TMeasure Measure(int count)
{
    TBenchEditor source;
    source.Fill(count);
    TBenchEditor target;
    // The actions of each editor are those of the page it shows, the main window's editor here.
    TCoreServices& services = TCoreServices::Instance();
    const auto unregister = MakeScopeGuard([&services] { services.RegisterMainEditor(nullptr); });

    TMeasure times;
    for (int run = 0; run < Runs; ++run) {
        services.RegisterMainEditor(&source.Editor());
        source.Editor().SelectAll(false);
        QByteArray data;
        times.Copy.Time([&] {
            TMainClipboardCommands::SelectTopLevelOnly(source.Editor());
            data = TMainClipboardCommands::SelectionData(source.Editor());
            auto* mime = new QMimeData;
            mime->setData(ClipboardType, data);
            QGuiApplication::clipboard()->setMimeData(mime);
        });
        const QByteArray pasted = QGuiApplication::clipboard()->mimeData()->data(ClipboardType);
        Check(pasted.size() == data.size(), "the clipboard holds the copied data");

        target.Editor().NewFile();
        services.RegisterMainEditor(&target.Editor());
        times.Paste.Time([&] { TMainClipboardCommands::PasteData(target.Editor(), pasted, false); });
        TVEComponentWebPage& page = target.Page();
        Check(page.Children().Count() == count, "every button pasted");
        Check(page.ActionLibrary().Actions().Count() == count, "every action adopted");
        const auto* last = dynamic_cast<TCoreComponentBase*>(page.Children()[count - 1]);
        TVLActionIDList refs(false);
        last->CollectActionIDs(refs);
        Check(refs.Count() == 1 && page.ActionLibrary().FindAction(refs.GetItem(0)->ActionID()),
              "a pasted button refers to its adopted action");

        times.Undo.Time([&] { target.Editor().Undo(); });
        Check(page.Children().Count() == 0, "the undo removes the paste");
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir run;
    TCoreServices services(TRunFolderPlaces{run.path(), run.filePath(QStringLiteral("bin")), run.filePath(QStringLiteral("cache"))});
    RegisterComponentKinds();
    try {
        // Other page sizes may be given: clipboard_bench [small large].
        const int smallCount = argc > 2 ? std::max(1, atoi(argv[1])) : 1000;
        const int largeCount = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;
        const TMeasure small = Measure(smallCount);
        const TMeasure large = Measure(largeCount);
        std::printf("\n%-6s %-16s %10d %10d %7s   (ms)\n", "road", "time", smallCount, largeCount, "growth");
        auto row = [&](const char* name, TTimes TMeasure::*field) {
            const TTimes& a = small.*field;
            const TTimes& b = large.*field;
            const auto line = [&](const char* what, double x, double y) {
                std::printf("%-6s %-16s %10.1f %10.1f %7.2f\n", name, what, x, y, y / x);
            };
            line("wall, best", TTimes::Best(a.Wall), TTimes::Best(b.Wall));
            line("wall, median", TTimes::Median(a.Wall), TTimes::Median(b.Wall));
            line("processor, best", TTimes::Best(a.Processor), TTimes::Best(b.Processor));
        };
        row("copy", &TMeasure::Copy);
        row("paste", &TMeasure::Paste);
        row("undo", &TMeasure::Undo);
        std::printf("buttons with one action each; %d runs; targets: paste of 1,000 within 100 ms, growth at most 12\n",
                    Runs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
