// Page writer of the browser's list tests: combo boxes, list boxes and timers, exported by the program.
//   browser_lists_writer <case> <output file>
//   lists    a combo box whose values and "Anything" run their actions, a list box with a selected
//            option and focus actions, an enabled timer with per-tick and per-iteration actions, and a
//            disabled timer started by a button, with a delay of 0 that the export raises to 1 ms.
//   hostile  the same kinds with quotes, "<", "&", "</textarea>" and "</script>" in every text.

#include "CoreComponentsForm.h"
#include "CoreComponentsList.h"
#include "CoreComponentsTimer.h"
#include "PageWriterSupport.h"

namespace
{
const QString Hostile = QStringLiteral("q\"u'o<te>&amp; </textarea></script><!--<script>");

TVLActionCaption& SetCaption(TWriterPage& writer, const QString& target, const QString& text)
{
    auto& action = writer.Action<TVLActionCaption>(target);
    action.SetNewCaption(text);
    return action;
}

void BindTo(TVLActionIDContainer& references, TVLAction& action)
{
    references.InsertActionID(&TVLActionID::StaticClassInfo(), action.ID(), references.ActionList().Count());
}

TVLActionPosition& MoveRight(TWriterPage& writer, const QString& target, int step)
{
    auto& move = writer.Action<TVLActionPosition>(target);
    move.SetFixed(false);
    move.SetValue(TVLActionPosition::pvDeltaLeft, QString::number(step));
    return move;
}

void ListsPage(TWriterPage& writer, const QString&)
{
    auto& anyOut = writer.Add<TVEComponentEdit>(QStringLiteral("AnyOut"), 10, 10);
    auto& choiceOut = writer.Add<TVEComponentEdit>(QStringLiteral("ChoiceOut"), 120, 10);
    auto& focusOut = writer.Add<TVEComponentEdit>(QStringLiteral("FocusOut"), 230, 10);
    for (TVEComponentEdit* edit : {&anyOut, &choiceOut, &focusOut})
        edit->SetCaption(QString());

    auto& colors = writer.Add<TVEComponentComboBox>(QStringLiteral("Colors"), 10, 50);
    TVLValueContainer& values = colors.Values();
    BindTo(values.BoundActions(), SetCaption(writer, QStringLiteral("AnyOut"), QStringLiteral("changed")));
    BindTo(values.AddValue(QStringLiteral(" Red"))->BoundActions(),
           SetCaption(writer, QStringLiteral("ChoiceOut"), QStringLiteral("red")));
    BindTo(values.AddValue(QStringLiteral("Green"))->BoundActions(),
           SetCaption(writer, QStringLiteral("ChoiceOut"), QStringLiteral("green")));
    values.AddValue(QStringLiteral("Blue"));
    colors.SetSelectedIndex(2);

    // No value preselected: the box shows none, as on the design surface.
    auto& unset = writer.Add<TVEComponentComboBox>(QStringLiteral("Unset"), 400, 50);
    BindTo(unset.Values().AddValue(QStringLiteral("First"))->BoundActions(),
           SetCaption(writer, QStringLiteral("ChoiceOut"), QStringLiteral("first")));
    BindTo(unset.Values().AddValue(QStringLiteral("Second"))->BoundActions(),
           SetCaption(writer, QStringLiteral("ChoiceOut"), QStringLiteral("second")));

    auto& sizes = writer.Add<TVEComponentListBox>(QStringLiteral("Sizes"), 10, 90, 120, 80);
    for (const char* text : {"S", "M", "L"})
        sizes.Values().AddValue(QString::fromLatin1(text));
    sizes.SetSelectedIndex(1);
    auto& large = writer.Action<TVLActionBackColor>(QStringLiteral("Sizes"));
    large.SetNewColor(QStringLiteral("#FF0000"));
    BindTo(sizes.Values().FindValue(QStringLiteral("L"))->BoundActions(), large);
    TWriterPage::Bind(sizes, "OnFocus", SetCaption(writer, QStringLiteral("FocusOut"), QStringLiteral("focused")));
    TWriterPage::Bind(sizes, "OnBlur", SetCaption(writer, QStringLiteral("FocusOut"), QStringLiteral("left")));

    // Started by the page: moves Mover 10 px per tick, names the first and third iterations, then
    // stops itself after the third.
    writer.Add<TVEComponentButton>(QStringLiteral("Mover"), 100, 200);
    auto& iterOut = writer.Add<TVEComponentEdit>(QStringLiteral("IterOut"), 10, 250);
    iterOut.SetCaption(QString());
    auto& ticker = writer.Add<TVEComponentTimer>(QStringLiteral("Ticker"), 300, 300);
    ticker.SetEnabled(true);
    ticker.SetDelay(QStringLiteral("100"));
    ticker.SetIterationsCount(QStringLiteral("3"));
    BindTo(ticker.Values().BoundActions(), MoveRight(writer, QStringLiteral("Mover"), 10));
    BindTo(ticker.Values().FindValue(QStringLiteral("Iteration 1"))->BoundActions(),
           SetCaption(writer, QStringLiteral("IterOut"), QStringLiteral("one")));
    BindTo(ticker.Values().FindValue(QStringLiteral("Iteration 3"))->BoundActions(),
           SetCaption(writer, QStringLiteral("IterOut"), QStringLiteral("three")));

    // Started by a button: a delay of 0 ticks every millisecond, five times.
    writer.Add<TVEComponentButton>(QStringLiteral("Creeper"), 100, 300);
    auto& later = writer.Add<TVEComponentTimer>(QStringLiteral("Later"), 330, 300);
    later.SetDelay(QStringLiteral("0"));
    later.SetIterationsCount(QStringLiteral("5"));
    BindTo(later.Values().BoundActions(), MoveRight(writer, QStringLiteral("Creeper"), 1));
    auto& start = writer.Add<TVEComponentButton>(QStringLiteral("StartLater"), 10, 350);
    auto& enable = writer.Action<TVLActionEnabled>(QStringLiteral("Later"));
    enable.SetNewEnabled(true);
    TWriterPage::Bind(start, "OnClick", enable);
    // A Delay action that sets -1: the next start still waits 1 ms per tick.
    auto& negative = writer.Add<TVEComponentButton>(QStringLiteral("NegativeLater"), 120, 350);
    auto& delay = writer.Action<TVLActionDelay>(QStringLiteral("Later"));
    delay.SetNewDelay(QStringLiteral("-1"));
    TWriterPage::Bind(negative, "OnClick", delay);
}

void HostilePage(TWriterPage& writer, const QString&)
{
    writer.Page().SetTitle(Hostile);
    auto& out = writer.Add<TVEComponentEdit>(QStringLiteral("Out"), 10, 10);
    out.SetCaption(QString());

    auto& combo = writer.Add<TVEComponentComboBox>(QStringLiteral("Hostile"), 10, 50);
    auto& list = writer.Add<TVEComponentListBox>(QStringLiteral("HostileList"), 200, 50);
    for (TVEComponentSelectBase* select : {static_cast<TVEComponentSelectBase*>(&combo),
                                           static_cast<TVEComponentSelectBase*>(&list)}) {
        select->SetCaption(Hostile);
        select->SetFontFamily(Hostile);
        select->SetFormFieldName(Hostile);
        select->SetBorderStyle(Hostile);
        select->SetTextAlignement(Hostile);
        select->SetBackColor(Hostile);
        select->Values().AddValue(QStringLiteral("plain"));
        BindTo(select->Values().AddValue(Hostile)->BoundActions(),
               SetCaption(writer, QStringLiteral("Out"), select->Name() + Hostile));
        select->SetSelectedIndex(0);
    }

    auto& timer = writer.Add<TVEComponentTimer>(QStringLiteral("HostileTimer"), 300, 300);
    timer.SetEnabled(true);
    timer.SetDelay(Hostile);
    timer.SetIterationsCount(QStringLiteral("2"));
    timer.SetIterationsCount(Hostile);
    BindTo(timer.Values().FindValue(QStringLiteral("Iteration 2"))->BoundActions(),
           SetCaption(writer, QStringLiteral("Out"), QStringLiteral("tick ") + Hostile));
}
} // namespace

int main(int argc, char* argv[])
{
    return RunPageWriter(argc, argv, {
                                         {QStringLiteral("lists"), ListsPage},
                                         {QStringLiteral("hostile"), HostilePage},
                                     });
}
