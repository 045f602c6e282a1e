// Benchmark of the property editor on large selections: refresh, edit with undo, drag, long texts.
//
// The property editor in the program's main window (offscreen) on pages of 1,000 and 10,000
// components of mixed kinds, all selected: the rebuild of its rows (Refresh), one edit of them all
// through the grid with its Undo, and a drag step of 100 selected components while the window is
// shown. Each operation is checked first, then timed (best of several runs); the table gives the
// milliseconds and the growth for 10x the components.
// Then a memo with 4 MiB of text and a button with a 50 MiB caption: selecting each (from the page)
// with the window repainted at once.
// Targets: Refresh at 1,000 within a 60 Hz frame (16.7 ms); the edit and its Undo grow linearly
// (at most 12 for 10x); the drag step within the frame; selecting a long text within the frame.

#include "CoreComponents.h"
#include "CoreServices.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "c_VLPropertiesView.h"
#include "f_Main.h"
#include "f_PropertyEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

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

struct TFigures
{
    double Refresh = 0;
    double Edit = 0;
    double Undo = 0;
    double Drag = 0;
};

class TBench
{
public:
    TBench()
    {
        TVelmoraStartup startup;
        startup.Places = {m_Dir.filePath(QStringLiteral("tmp")), m_Dir.filePath(QStringLiteral("bin")),
                          m_Dir.filePath(QStringLiteral("cache"))};
        startup.ConfigFileName = m_Dir.filePath(QStringLiteral("config.ini"));
        startup.ExecutableFolder = m_Dir.filePath(QStringLiteral("bin"));
        startup.Terminate = [] {};
        m_Program = std::make_unique<TVelmoraProgram>(startup);
        m_Program->Form_Main().resize(1600, 1000);
        m_Program->Form_Main().show();
        QApplication::processEvents();
    }

    ~TBench()
    {
        Editor().SetModified(false);
    }

    TVisualEditorDev& Editor() const { return m_Program->Form_Main().VisualEditor(); }
    TForm_PE& PE() const { return *m_Program->Form_PE(); }

    TFigures Measure(int count)
    {
        Editor().SetModified(false);
        m_Program->Form_Main().Action(QStringLiteral("FileNew"))->trigger();
        // The kinds placed on the page (the timer and the form have no Layout rows to share).
        const QStringList kinds{QStringLiteral("Button"),   QStringLiteral("Edit"),        QStringLiteral("Memo"),
                                QStringLiteral("CheckBox"), QStringLiteral("RadioButton"), QStringLiteral("ComboBox"),
                                QStringLiteral("ListBox"),  QStringLiteral("Image"),       QStringLiteral("Panel"),
                                QStringLiteral("iFrame"),   QStringLiteral("Flash")};
        {
            auto update = Editor().UpdateGuard();
            for (int i = 0; i < count; ++i) {
                TVEComponentClass kind = ComponentClassFromTypeName(kinds[i % kinds.size()]);
                Check(kind != nullptr, "kind registered");
                Editor().AddComponentAt(QStringLiteral("0"), kind, {(i % 40) * 45, (i / 40) * 25}, false);
            }
            Editor().SelectAll(false);
        }
        Check(Editor().Selection().GetCount() == count, "all selected");
        TPropertiesView& view = *PE().PropertiesView();

        TFigures f;
        // Refresh: the rows every kind shares for several (Layout).
        PE().Refresh();
        Check(view.FindItemByTag(QStringLiteral("Left")) && view.FindItemByTag(QStringLiteral("Visibility")),
              "common rows shown");
        Check(!view.FindItemByTag(QStringLiteral("Caption")), "no row of only some kinds");
        f.Refresh = BestOf(7, [] {}, [&] { PE().Refresh(); });

        // One edit of them all through the grid, then its Undo.
        const auto visibility = [&] { return view.FindItemByTag(QStringLiteral("Visibility")); };
        Check(visibility()->Value() == QLatin1String("visible"), "visible at first");
        double editBest = 1e300;
        double undoBest = 1e300;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            view.CommitEdit(*visibility(), QStringLiteral("hidden"), nullptr);
            editBest = std::min(editBest, double(timer.nsecsElapsed()) / 1e6);
            const QString last = Editor().Selection().GetComponent(count - 1).ID();
            Check(Editor().GetCompProperty(last, QStringLiteral("Visibility")) == QLatin1String("hidden"), "edited");
            timer.restart();
            Editor().Undo();
            undoBest = std::min(undoBest, double(timer.nsecsElapsed()) / 1e6);
            Check(Editor().GetCompProperty(last, QStringLiteral("Visibility")) == QLatin1String("visible"), "undone");
            Check(!Editor().CanUndo(), "one undo step");
            PE().Refresh();
        }
        f.Edit = editBest;
        f.Undo = undoBest;

        // A drag step of 100 selected components with the window shown.
        {
            auto update = Editor().UpdateGuard();
            Editor().SelectNone(false);
            for (int i = 0; i < 100; ++i)
                Editor().SelectComponent(Editor().Container()->Children()[i]->ID(), false);
        }
        const QString first = Editor().Selection().GetComponent(0).ID();
        const int left = Editor().GetCompProperty(first, QStringLiteral("Left")).toInt();
        Editor().MoveSelection(1, 1, false);
        Check(view.FindItemByTag(QStringLiteral("Left"))->Value() == QString::number(left + 1), "position rows follow");
        Editor().MoveSelection(-1, -1, false);
        int step = 1;
        f.Drag = BestOf(21, [] {}, [&] {
            Editor().MoveSelection(step, step, false);
            step = -step;
        });
        return f;
    }

    // Selecting a memo with 4 MiB of text and a button with a 50 MiB caption, each from the page,
    // with the whole window repainted; milliseconds, best of several runs.
    std::pair<double, double> MeasureLongTexts()
    {
        Editor().SetModified(false);
        m_Program->Form_Main().Action(QStringLiteral("FileNew"))->trigger();
        const auto text = [](qsizetype size, bool lines) {
            const QString word = lines ? QStringLiteral("Some words on a line of the memo.\n") : QStringLiteral("caption ");
            QString result;
            result.reserve(size);
            while (result.size() + word.size() <= size)
                result += word;
            return result;
        };
        const QString memo = Editor().AddComponentAt(QStringLiteral("0"), ComponentClassFromTypeName(QStringLiteral("Memo")),
                                                     {20, 20}, false);
        const QString memoText = text(4 << 20, true);
        Editor().SetCompProperty(memo, QStringLiteral("Caption"), memoText, false);
        const QString button = Editor().AddComponentAt(
            QStringLiteral("0"), ComponentClassFromTypeName(QStringLiteral("Button")), {20, 300}, false);
        const QString buttonText = text(50 << 20, false);
        Editor().SetCompProperty(button, QStringLiteral("Caption"), buttonText, false);
        TPropertiesView& view = *PE().PropertiesView();
        QWidget& window = m_Program->Form_Main();
        window.repaint();

        const auto select = [&](const QString& id) {
            return BestOf(
                7,
                [&] {
                    Editor().SelectNone(false);
                    window.repaint();
                },
                [&] {
                    Editor().SelectComponent(id, false);
                    window.repaint();
                });
        };
        const double memoTime = select(memo);
        Check(Editor().GetCompProperty(memo, QStringLiteral("Caption")) == memoText, "the memo holds its text");
        Check(view.FindItemByTag(QStringLiteral("Name"))->Value() == Editor().GetComponentByID(memo).Name(),
              "the memo's rows shown");
        const double buttonTime = select(button);
        Check(view.FindItemByTag(QStringLiteral("Caption"))->Value() == buttonText, "the button's rows shown");
        Editor().SelectNone(false);
        return {memoTime, buttonTime};
    }

private:
    QTemporaryDir m_Dir;
    std::unique_ptr<TVelmoraProgram> m_Program;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        TBench bench;
        const TFigures small = bench.Measure(1000);
        const TFigures large = bench.Measure(10000);
        std::printf("\nProperty editor, milliseconds (best of several runs)\n");
        std::printf("%-52s %10s %10s %10s\n", "operation", "1,000", "10,000", "growth");
        const auto line = [](const char* what, double a, double b) {
            std::printf("%-52s %10.2f %10.2f %10.1f\n", what, a, b, b / a);
        };
        line("Refresh, all selected", small.Refresh, large.Refresh);
        line("one edit of all selected (Visibility)", small.Edit, large.Edit);
        line("its Undo", small.Undo, large.Undo);
        line("drag step of 100 selected, window shown", small.Drag, large.Drag);
        const auto [memo, button] = bench.MeasureLongTexts();
        std::printf("\nSelecting a long text with the window repainted, milliseconds (best of several runs)\n");
        std::printf("%-52s %10.2f\n", "a memo with 4 MiB of text", memo);
        std::printf("%-52s %10.2f\n", "a button with a 50 MiB caption", button);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "property_editor_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
