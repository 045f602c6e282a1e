// The property editor's component chooser: opening a project of 10,000 buttons (each clicked into a
// message action of its own, as in project_bench) in the program's main window with the property
// editor docked, beside the same open without it; and 1,000 and 10,000 additions to the chooser in
// shuffled name order. Each figure is the best of several runs.
// Targets: the open with the property editor within 10 % of the open without it; the additions
// growing as n log n (13.3 for 10x), not as n squared (100).

#include "BenchPage.h"
#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsForm.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "c_ComponentChooser.h"
#include "f_Main.h"
#include "f_PropertyEditor.h"
#include "u_ProjectFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void Check(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error(what);
}

double BestOf(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// A project of Count buttons with a message action each, saved through the program's own road.
void WriteProject(TVisualEditorDev& editor, int count, const QString& fileName)
{
    AddButtonsWithMessages(editor, count, true);
    SaveProjectFile(editor, fileName);
    editor.SetModified(false);
}

double MeasureOpen(TForm_Main& main, TForm_PE* properties, const QString& fileName, int count)
{
    main.SetPropertyEditor(properties);
    TVisualEditorDev& editor = main.VisualEditor();
    return BestOf(
        3,
        [&] {
            editor.SetModified(false);
            editor.NewFile();
        },
        [&] {
            editor.LoadFile(fileName);
            Check(editor.Container()->Children().Count() == count, "the page was not read");
            if (properties)
                Check(properties->CBComponentList()->count() == count + 1, "the chooser misses entries");
        });
}

double MeasureAdditions(int count)
{
    std::vector<QString> names;
    names.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        names.push_back(QStringLiteral("Component%1").arg(i + 1));
    std::shuffle(names.begin(), names.end(), *QRandomGenerator::global());
    std::unique_ptr<TComponentChooser> chooser;
    return BestOf(
        5, [&] { chooser = std::make_unique<TComponentChooser>(); },
        [&] {
            for (int i = 0; i < count; ++i)
                chooser->AddEntry(QString::number(i + 1), names[std::size_t(i)]);
            Check(chooser->count() == count, "an addition was lost");
        });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        QTemporaryDir dir;
        Check(dir.isValid(), "no temporary folder");
        TVelmoraStartup startup;
        startup.Places = {dir.filePath(QStringLiteral("tmp")), dir.filePath(QStringLiteral("bin")),
                          dir.filePath(QStringLiteral("cache"))};
        startup.ConfigFileName = dir.filePath(QStringLiteral("config.ini"));
        startup.ExecutableFolder = dir.filePath(QStringLiteral("bin"));
        startup.Terminate = [] {};
        TVelmoraProgram program(startup);
        TForm_Main& main = program.Form_Main();
        main.resize(1200, 800);
        main.show();
        QApplication::processEvents();

        constexpr int Count = 10000;
        const QString fileName = dir.filePath(QStringLiteral("page.vlp"));
        WriteProject(main.VisualEditor(), Count, fileName);
        main.VisualEditor().NewFile();

        // Taken in turns, so that neither gains from a warmer machine.
        double without = 1e300;
        double with = 1e300;
        for (int round = 0; round < 2; ++round) {
            without = std::min(without, MeasureOpen(main, nullptr, fileName, Count));
            with = std::min(with, MeasureOpen(main, program.Form_PE(), fileName, Count));
        }
        main.SetPropertyEditor(program.Form_PE());
        main.VisualEditor().SetModified(false);
        main.VisualEditor().NewFile();

        const double small = MeasureAdditions(1000);
        const double large = MeasureAdditions(10000);

        std::printf("%-52s %12s\n", "operation", "ms");
        std::printf("%-52s %12.1f\n", "open of 10,000 components, no property editor", without);
        std::printf("%-52s %12.1f\n", "open of 10,000 components, property editor docked", with);
        std::printf("%-52s %12.2f\n", "1,000 chooser additions", small);
        std::printf("%-52s %12.2f\n", "10,000 chooser additions", large);
        std::printf("\nopen with / without: %.3f (target at most 1.10)\n", with / without);
        std::printf("additions 10,000 / 1,000: %.1f (n log n: %.1f; n squared: 100)\n", large / small,
                    10.0 * std::log(10000.0) / std::log(1000.0));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "chooser_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
