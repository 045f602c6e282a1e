// Benchmark of the action editor on large pages: opening the dialog and repainting its list.
//
// The action editor on pages of 1,000 and 10,000 components: opening the dialog (EditActions with
// both trees and the object popup, shown and painted once) and repainting an actions list of 1,000 rows. Prints the best
// wall times, the growth for 10x the components (target: at most 12, with 1,000 components within
// 100 ms) and the repaint against one 60 Hz frame (16.7 ms).

#include "BenchPage.h"
#include "CoreActionID.h"
#include "CoreActionLibrary.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsList.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "c_ColoredVirtualDrawTree.h"
#include "c_LabelPopup.h"
#include "f_ActionEditor.h"
#include "f_Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Throws instead of returning, so a failed check ends the run through the catch in main, which
// prints the message and returns 1.
void Check(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// Only Measured is timed: SetUp runs before the timer starts and TearDown after the time is taken.
// It returns the least of Runs times in milliseconds, or 1e100 when Runs is 0.
double BestMs(int runs, const std::function<void()>& setUp, const std::function<void()>& measured,
              const std::function<void()>& tearDown)
{
    double best = 1e100;
    for (int run = 0; run < runs; ++run) {
        setUp();
        QElapsedTimer timer;
        timer.start();
        measured();
        // Nanoseconds to milliseconds: 2,500,000 ns gives 2.5 ms.
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
        tearDown();
    }
    return best;
}

// The program with a page of Count components of four kinds in turn, each named Control<n>.
class TBenchProgram
{
public:
    // Every folder and the configuration go to a temporary folder, so the run neither reads nor
    // writes the user's own.
    explicit TBenchProgram(int count)
    {
        Check(m_Dir.isValid(), "no temporary folder");
        TVelmoraStartup startup;
        startup.Places = {m_Dir.path(), m_Dir.path(), m_Dir.path()};
        startup.ConfigFileName = m_Dir.filePath(QStringLiteral("config.ini"));
        startup.ExecutableFolder = m_Dir.path();
        startup.Terminate = [] {};
        m_Program = std::make_unique<TVelmoraProgram>(startup);
        for (int i = 0; i < count; ++i) {
            // The kinds take turns by index, so 1,000 components give 250 of each, and index 0
            // (Control1) is always a button.
            switch (i % 4) {
            case 0: Place<TVEComponentButton>(i); break;
            case 1: Place<TVEComponentEdit>(i); break;
            case 2: Place<TVEComponentCheckBox>(i); break;
            default: Place<TVEComponentComboBox>(i); break;
            }
        }
    }

    TVisualEditorDev& Editor() { return m_Program->Form_Main().VisualEditor(); }
    TVEComponentWebPage& Page() { return RootPage(Editor()); }
    // Child 0 is the first component placed, which is a button because index 0 takes case 0; this
    // needs a count of at least 1.
    TCoreComponentBase& First() { return static_cast<TCoreComponentBase&>(*Page().Children().GetItem(0)); }
    TForm_Main& Main() { return m_Program->Form_Main(); }

private:
    template <typename T>
    void Place(int index)
    {
        // Names start at Control1 for index 0; the index also picks the cell on the default grid.
        PlaceOnPage<T>(Editor(), QStringLiteral("Control%1").arg(index + 1), index);
    }

    // Declared before m_Program, so the folder is made before the program and removed only after
    // the program is destroyed.
    QTemporaryDir m_Dir;
    std::unique_ptr<TVelmoraProgram> m_Program;
};

// EditActions on a new dialog, then shown with its first paint done.
double MeasureOpen(int count)
{
    TBenchProgram program(count);
    std::unique_ptr<TForm_ActionEditor> dialog;
    const double best = BestMs(
        7, [] {},
        [&] {
            // The dialog is made inside the timed part, so its construction counts toward the time
            // of opening.
            dialog = std::make_unique<TForm_ActionEditor>(&program.Main());
            dialog->EditActions(&program.First(), QStringLiteral("OnClick"), &program.Editor());
            dialog->show();
            dialog->repaint();
        },
        [&] {
            // These checks run after the time is taken. The dialog is also destroyed here, so its
            // destruction is not timed.
            Check(dialog->ComponentsTree()->topLevelItemCount() == count + 2, "every component in the tree");
            Check(dialog->lblppObject()->Count() == count + 1, "every component in the object popup");
            Check(dialog->lblppEvent()->Caption() == QLatin1String("OnClick"), "the event chosen");
            dialog.reset();
        });
    std::printf("open the dialog, %6d components: %8.2f ms\n", count, best);
    return best;
}

double MeasureRepaint(int rows)
{
    // Ten components are enough, because only the first button's OnClick event is filled.
    TBenchProgram program(10);
    TCoreComponentBase& button = program.First();
    TVLActionIDContainer* event = button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString());
    for (int i = 0; i < rows; ++i) {
        TVLActionLibrary& library = program.Page().ActionLibrary();
        // Even rows get a Position action and odd rows a Font action, so 1,000 rows give 500 of
        // each. Each reference is inserted at position i, so the rows keep their order.
        TVLAction* action = i % 2 ? static_cast<TVLAction*>(library.AddAction<TVLActionFont>(button.Name()))
                                  : library.AddAction<TVLActionPosition>(button.Name());
        event->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), i);
    }
    TForm_ActionEditor dialog(&program.Main());
    dialog.EditActions(&button, QStringLiteral("OnClick"), &program.Editor());
    dialog.show();
    // Lets the shown dialog settle before the row count is checked and before the timing starts.
    QApplication::processEvents();
    Check(dialog.ActionsTree()->topLevelItemCount() == rows, "one row per reference");
    // Scrolls to row 500 of 1,000, so that each repaint draws rows from the middle of the list.
    dialog.ActionsTree()->scrollToItem(dialog.ActionsTree()->topLevelItem(rows / 2));
    QWidget* viewport = dialog.ActionsTree()->viewport();
    // Only the viewport is repainted, 50 times, and the best time is kept.
    const double best = BestMs(50, [] {}, [viewport] { viewport->repaint(); }, [] {});
    std::printf("repaint of the actions list, %d rows (%d visible): %6.3f ms (one 60 Hz frame: 16.7 ms)\n", rows,
                viewport->height() / 35 + 1, best);
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is only a default, so a platform the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const double small = MeasureOpen(1000);
        // Growth is the large time over the small one: 40 ms and 400 ms give 10.
        const double large = MeasureOpen(10000);
        std::printf("growth for 10x the components: %.2f (target: at most 12; 1,000 within 100 ms)\n",
                    large / small);
        // The repaint time is only printed; no target is checked against it here.
        MeasureRepaint(1000);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
