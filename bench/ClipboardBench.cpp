// The clipboard roads on pages of 1,000 and 10,000 buttons, each clicked into a message action of
// its own: the copy of the whole page (its data put on the clipboard), the paste of that data into
// an empty page and the Undo of that paste. Prints the best of five of each with the growth for 10x
// the components (targets: the paste of 1,000 within 100 ms; every growth at most 12).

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
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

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

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct TMeasure
{
    double Copy = 1e12;
    double Paste = 1e12;
    double Undo = 1e12;
};

TMeasure Measure(int count)
{
    TBenchEditor source;
    source.Fill(count);
    TBenchEditor target;
    // The actions of each editor are those of the page it shows, the main window's editor here.
    TCoreServices& services = TCoreServices::Instance();
    const auto unregister = MakeScopeGuard([&services] { services.RegisterMainEditor(nullptr); });

    TMeasure best;
    for (int run = 0; run < 5; ++run) {
        services.RegisterMainEditor(&source.Editor());
        source.Editor().SelectAll(false);
        QByteArray data;
        best.Copy = std::min(best.Copy, Milliseconds([&] {
            TMainClipboardCommands::SelectTopLevelOnly(source.Editor());
            data = TMainClipboardCommands::SelectionData(source.Editor());
            auto* mime = new QMimeData;
            mime->setData(ClipboardType, data);
            QGuiApplication::clipboard()->setMimeData(mime);
        }));
        const QByteArray pasted = QGuiApplication::clipboard()->mimeData()->data(ClipboardType);
        Check(pasted.size() == data.size(), "the clipboard holds the copied data");

        target.Editor().NewFile();
        services.RegisterMainEditor(&target.Editor());
        best.Paste = std::min(best.Paste, Milliseconds([&] {
            TMainClipboardCommands::PasteData(target.Editor(), pasted, false);
        }));
        TVEComponentWebPage& page = target.Page();
        Check(page.Children().Count() == count, "every button pasted");
        Check(page.ActionLibrary().Actions().Count() == count, "every action adopted");
        const auto* last = dynamic_cast<TCoreComponentBase*>(page.Children()[count - 1]);
        TVLActionIDList refs(false);
        last->CollectActionIDs(refs);
        Check(refs.Count() == 1 && page.ActionLibrary().FindAction(refs.GetItem(0)->ActionID()),
              "a pasted button refers to its adopted action");

        best.Undo = std::min(best.Undo, Milliseconds([&] { target.Editor().Undo(); }));
        Check(page.Children().Count() == 0, "the undo removes the paste");
    }
    return best;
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
        std::printf("\n%-8s %8d ms %8d ms %7s\n", "road", smallCount, largeCount, "growth");
        auto row = [&](const char* name, double TMeasure::*field) {
            std::printf("%-8s %10.1f %10.1f %7.2f\n", name, small.*field, large.*field, large.*field / small.*field);
        };
        row("copy", &TMeasure::Copy);
        row("paste", &TMeasure::Paste);
        row("undo", &TMeasure::Undo);
        std::printf("buttons with one action each; best of 5; targets: paste of 1,000 within 100 ms, growth at most 12\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
