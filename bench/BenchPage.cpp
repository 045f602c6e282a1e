// What the benchmarks share: an editor on a web page, pages filled with components, timings.

#include "BenchPage.h"

#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsForm.h"

#include <algorithm>
#include <ctime>

// Both callbacks are set first, so they are in place when EnsureContainer runs.
void SetUpWebPageEditor(TVisualEditorDev& editor)
{
    editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
        type = &TCoreComponentBase::StaticClassInfo();
    };
    editor.OnCreateContainer = [](TVisualEditorDev& owner, std::unique_ptr<TVEComponent>& container) {
        container = TVEComponentWebPage::StaticClassInfo().Create(&owner.Document());
    };
    editor.EnsureContainer();
}

TVEComponentWebPage& RootPage(TVisualEditorDev& editor)
{
    // The cast assumes the root is a web page, as SetUpWebPageEditor arranges.
    return static_cast<TVEComponentWebPage&>(*editor.Container());
}

void AddButtonsWithMessages(TVisualEditorDev& editor, int count, bool captions)
{
    TVEComponentWebPage& page = RootPage(editor);
    // New buttons take the grid cells after the existing children: with 5 children on the page,
    // Button1 goes to cell 5.
    const int first = page.Children().Count();
    for (int i = 0; i < count; ++i) {
        auto& button = PlaceOnPage<TVEComponentButton>(editor, QStringLiteral("Button%1").arg(i + 1), first + i);
        if (captions)
            button.SetCaption(QStringLiteral("Button %1").arg(i + 1));
        auto* message = page.ActionLibrary().AddAction<TVLActionMessage>(QString());
        message->SetNewMessage(QStringLiteral("clicked %1").arg(i + 1));
        // Each button's OnClick gets a reference to its own message action, inserted at position
        // 0.
        button.Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(&TVLActionID::StaticClassInfo(), message->ID(), 0);
    }
}

namespace {

// Takes a copy, because nth_element reorders the values.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const size_t middle = values.size() / 2;
    // After this, values[middle] holds the value a sort would put there, and every value before it
    // is no larger.
    std::nth_element(values.begin(), values.begin() + qsizetype(middle), values.end());
    if (values.size() % 2)
        return values[middle];
    const double upper = values[middle];
    // For an even count, the other middle value is the largest of the lower half. {4,1,3,2} gives
    // 3 at index 2 and 2 as the largest before it, so the median is 2.5.
    return (*std::max_element(values.begin(), values.begin() + qsizetype(middle)) + upper) / 2;
}

double Least(const std::vector<double>& values)
{
    // An empty list gives 0 rather than reading an element that is not there.
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

} // namespace

double TBenchTimes::BestWall() const { return Least(m_Wall); }
double TBenchTimes::MedianWall() const { return Median(m_Wall); }
double TBenchTimes::BestCpu() const { return Least(m_Cpu); }
double TBenchTimes::MedianCpu() const { return Median(m_Cpu); }

double TBenchTimes::ThreadMilliseconds()
{
    timespec now{};
    // Processor time of the calling thread only, so work done on other threads is not counted.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // 1 s and 500,000 ns give 1000.5 ms.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
