// What the benchmarks share: an editor whose root is a web page as the program sets it up, pages
// filled with components on a grid, and repeated timings with their best and median.
#pragma once

#include "CoreActionLibrary.h"
#include "CoreServices.h"
#include "VEScopeGuard.h"
#include "CoreWebPage.h"
#include "VisualEditor.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

// Gives the editor the program's component base class and a web page as its root.
void SetUpWebPageEditor(TVisualEditorDev& editor);

TVEComponentWebPage& RootPage(TVisualEditorDev& editor);

// Runs Work with Editor taken as the one the main window shows, as in the program: what looks for
// the page being edited (an export preparing its Text actions among them) finds Editor's page.
template <typename F>
auto WithEditorShown(TVisualEditorDev& editor, F&& work)
{
    TCoreServices& services = TCoreServices::Instance();
    TVisualEditorDev* const former = services.MainEditor();
    services.RegisterMainEditor(&editor);
    const auto restore = MakeScopeGuard([&services, former] { services.RegisterMainEditor(former); });
    return work();
}

// Cells of Width x Height, Columns to a row, the first at (Margin, Margin). The default cell holds
// a component of the common kinds at the size it is placed with (a button is 100 x 30).
struct TBenchGrid
{
    int Columns = 40;
    int Width = 110;
    int Height = 40;
    int Margin = 10;
};

// A new component of kind T named Name, in cell Index of the grid at the size the palette places it
// with (so that what is timed paints it), added directly to the root page (the editor's naming would
// make the set-up of large pages quadratic).
template <typename T>
T& PlaceOnPage(TVisualEditorDev& editor, const QString& name, int index, const TBenchGrid& grid = {})
{
    auto component = std::make_unique<T>(&editor.Document());
    T& placed = *component;
    placed.SetName(name);
    if (placed.Name() != name)
        throw std::logic_error("the name was refused");
    placed.SetLeft(grid.Margin + (index % grid.Columns) * grid.Width);
    placed.SetTop(grid.Margin + (index / grid.Columns) * grid.Height);
    placed.SetWidth(T::GetDefaultWidth());
    placed.SetHeight(T::GetDefaultHeight());
    RootPage(editor).AddChild(std::move(component));
    return placed;
}

// Count buttons Button1... (with the captions "Button 1"... when asked), 100 x 30 on the default
// grid, each clicked into a message action of its own.
void AddButtonsWithMessages(TVisualEditorDev& editor, int count, bool captions);

// Wall and thread-processor milliseconds of repeated runs of one operation.
class TBenchTimes
{
public:
    template <typename F>
    void Time(F&& work)
    {
        const double cpu = ThreadMilliseconds();
        QElapsedTimer timer;
        timer.start();
        work();
        m_Wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        m_Cpu.push_back(ThreadMilliseconds() - cpu);
    }

    double BestWall() const;
    double MedianWall() const;
    double BestCpu() const;
    double MedianCpu() const;

private:
    static double ThreadMilliseconds();

    std::vector<double> m_Wall;
    std::vector<double> m_Cpu;
};
