// Tests of the timer kind: its iterations, its script, its value list in the page file, painting, rows.

#include "CoreActions_Kinds.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentsTimer.h"
#include "PageTestKinds.h"

#include <gtest/gtest.h>

namespace
{
class CoreTimerKind : public testing::Test
{
protected:
    // Registers the timer kinds so "Timer" resolves to TVEComponentTimer.
    void SetUp() override { RegisterTimerKinds(); }

    static QString Script(TCoreComponentBase& component)
    {
        TScriptGenerator script(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
        // Writes the component's JavaScript with a two-space indent and an empty component list,
        // returning the script text.
        component.WriteScript(script, TVEComponentList(false), QString());
        return script.Text();
    }

    void AddMessage(TVLActionIDContainer& target, const QString& message)
    {
        // Each call adds a new message action to the page library. Its ID is then bound at the end
        // of the target's list, at index Count, so actions keep the order they were added.
        auto* action = m_Page.Library().AddAction<TVLActionMessage>(QString());
        action->SetNewMessage(message);
        target.InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), target.ActionList().Count());
    }

    static QStringList ValueTexts(const TVLValueContainer& values)
    {
        QStringList texts;
        for (int i = 0; i < values.Count(); ++i)
            texts << values.Values().GetItem(i)->Value();
        return texts;
    }

    TTestPageEditor m_Page;
};
} // namespace

TEST_F(CoreTimerKind, ANewTimerWritesOnlyItsScript)
{
    auto& timer = m_Page.Add<TVEComponentTimer>();
    EXPECT_EQ(timer.Name(), "Timer1");
    // A new timer is 22 x 22 and disabled, with a 1000 ms delay and count -1. It has no
    // iterations, and its value list carries the OnTimer actions under "Anything".
    EXPECT_EQ((std::pair{timer.Width(), timer.Height()}), (std::pair{22, 22}));
    EXPECT_EQ(timer.Delay(), "1000");
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.IterationsCount(), "-1");
    EXPECT_EQ(timer.Values().Count(), 0);
    EXPECT_EQ(timer.Values().Value(), "Anything");
    EXPECT_EQ(timer.Values().BoundActions().Description(), EventDescription("OnTimer"));
    EXPECT_EQ(timer.GetEventNames(), QStringList{"OnTimer"});
    QStringList kinds;
    for (const TRecActionClass& entry : timer.AllowedActions())
        kinds << entry.Name;
    EXPECT_EQ(kinds, QStringList({"Delay", "Enabled"}));
    EXPECT_EQ(ComponentClassFromTypeName("Timer"), &TVEComponentTimer::StaticClassInfo());

    TScriptGenerator html(QString(), QStringLiteral("  "), TScriptMode::smHTML);
    timer.WriteHTML(html, QString(), TVEComponentList(false), {});
    TScriptGenerator css(QString(), QStringLiteral("  "), TScriptMode::smCSS);
    timer.WriteCSS(css);
    // A timer has no markup and no style; only its script is written.
    EXPECT_EQ(html.Text() + css.Text(), QString());
    // Timer1val counts ticks and Timer1Process stops when it reaches Timer1max. With count -1
    // Timer1max is 0, and since the first tick already makes Timer1val 1 the interval keeps
    // running. Math.max keeps the interval at 1 ms or more.
    EXPECT_EQ(Script(timer).toStdString(), "var Timer1delay = new Number(1000)\r\n"
                                           "var Timer1id = new Number()\r\n"
                                           "var Timer1val = new Number(0)\r\n"
                                           "var Timer1max = new Number(0)\r\n"
                                           "\r\n"
                                           "function Timer1Process()\r\n{\r\n"
                                           "  Timer1val += 1\r\n"
                                           "  if (Timer1val == Timer1max) Timer1Stop()\r\n"
                                           "}\r\n"
                                           "\r\n"
                                           "function Timer1Start()\r\n{\r\n"
                                           "  Timer1Stop()\r\n"
                                           "  Timer1val = 0\r\n"
                                           "  Timer1id = setInterval(\"Timer1Process()\", Math.max(1, Timer1delay))\r\n"
                                           "}\r\n"
                                           "\r\n"
                                           "function Timer1Stop()\r\n{\r\n"
                                           "  clearInterval(Timer1id)\r\n"
                                           "}");
}

TEST_F(CoreTimerKind, IterationsFollowTheCountKeepingTheirActions)
{
    auto& timer = m_Page.Add<TVEComponentTimer>();
    timer.SetIterationsCount("3");
    // Each iteration is named "Iteration n", counting from 1.
    EXPECT_EQ(ValueTexts(timer.Values()), QStringList({"Iteration 1", "Iteration 2", "Iteration 3"}));
    AddMessage(timer.Values().Values().GetItem(0)->BoundActions(), "first");

    struct TCase
    {
        const char* Count;
        int Iterations;
    };
    // The cases are cumulative, so each count starts from the list the previous case left. Text
    // that is not a number, such as "abc" or "", leaves the list as it was, while the text is
    // still stored as typed. Spaces are trimmed, zero and negative counts clear the list, and
    // counts above 500 are held at 500.
    for (const TCase& c : {TCase{"1", 1}, TCase{"abc", 1}, TCase{"4", 4}, TCase{" 2 ", 2}, TCase{"", 2}, TCase{"0", 0},
                           TCase{"5", 5}, TCase{"-1", 0}, TCase{"2", 2}, TCase{"-7", 0}, TCase{"99999999", 500}}) {
        SCOPED_TRACE(c.Count);
        timer.SetIterationsCount(QString::fromLatin1(c.Count));
        EXPECT_EQ(timer.IterationsCount(), c.Count);
        EXPECT_EQ(timer.Values().Count(), c.Iterations);
        // Only the last iteration's name is checked; it confirms the list was renumbered up to the
        // new count.
        if (c.Iterations > 0) {
            EXPECT_EQ(timer.Values().Values().GetItem(c.Iterations - 1)->Value(),
                      QStringLiteral("Iteration %1").arg(c.Iterations));
        }
        // At "abc" the list has just gone from 3 to 1 and stayed there. The first iteration, with
        // the "first" action bound earlier, must have survived the shrink.
        if (std::string(c.Count) == "abc") {
            // Raising again keeps the first iteration with its action.
            EXPECT_EQ(timer.GetEventActionCount("OnTimer", "Iteration 1"), 1);
        }
    }
}

TEST_F(CoreTimerKind, ScriptRunsTheTicksActionsThenTheIterationsByPosition)
{
    auto& timer = m_Page.Add<TVEComponentTimer>();
    timer.SetIterationsCount("3");
    AddMessage(timer.Values().BoundActions(), "tick");
    AddMessage(timer.Values().Values().GetItem(0)->BoundActions(), "one");
    AddMessage(timer.Values().Values().GetItem(2)->BoundActions(), "three");
    // The tick's own actions are written first. Then each iteration with actions gets a block
    // keyed on Timer1val before the increment, which is zero-based, so Iteration 1 tests 0 and
    // Iteration 3 tests 2. Iteration 2 has no actions and gets no block.
    const QString script = Script(timer);
    EXPECT_TRUE(script.contains("var Timer1max = new Number(3)\r\n"));
    EXPECT_TRUE(script.contains("function Timer1Process()\r\n{\r\n"
                                "  alert(\"tick\");\r\n"
                                "  if (Timer1val == 0)\r\n  {\r\n    alert(\"one\");\r\n  }\r\n"
                                "  if (Timer1val == 2)\r\n  {\r\n    alert(\"three\");\r\n  }\r\n"
                                "  Timer1val += 1\r\n"))
        << script.toStdString();

    // The delay is the integer typed, 1000 for what is none, and never below 1 ms.
    struct TCase
    {
        const char* Delay;
        int Written;
    };
    // The delay is written as a whole number only. Trimmed digits pass, zero and negatives become
    // 1, and anything else, including text that is not only digits or a value past the int range,
    // becomes 1000. 2147483647 still fits and is kept.
    for (const TCase& c : {TCase{"250", 250}, TCase{" 40 ", 40}, TCase{"abc", 1000}, TCase{"", 1000},
                           TCase{"0", 1}, TCase{"-1", 1}, TCase{"1);alert(1", 1000}, TCase{"99999999999", 1000},
                           TCase{"2147483647", 2147483647}}) {
        SCOPED_TRACE(c.Delay);
        timer.SetDelay(QString::fromLatin1(c.Delay));
        EXPECT_TRUE(Script(timer).startsWith(QStringLiteral("var Timer1delay = new Number(%1)\r\n").arg(c.Written)));
    }
}

TEST_F(CoreTimerKind, TickActionsAreFoundByIterationText)
{
    auto& timer = m_Page.Add<TVEComponentTimer>();
    timer.SetIterationsCount("2");
    TVLValueContainer& values = timer.Values();
    AddMessage(values.BoundActions(), "tick");
    AddMessage(values.Values().GetItem(1)->BoundActions(), "two a");
    AddMessage(values.Values().GetItem(1)->BoundActions(), "two b");
    struct TCase
    {
        const char* Event;
        const char* Value;
        TVLActionIDContainer* Found;
        int Count;
    };
    // An empty value counts the tick's actions and every iteration's together: 1 + 2 = 3. Any
    // other text that names no iteration, such as "0" or "Anything", means the tick's own
    // container. An unknown iteration or an event other than OnTimer finds nothing.
    for (const TCase& c : {TCase{"OnTimer", "", &values.BoundActions(), 3}, TCase{"OnTimer", "0", &values.BoundActions(), 1},
                           TCase{"OnTimer", "Anything", &values.BoundActions(), 1},
                           TCase{"OnTimer", "Iteration 2", &values.Values().GetItem(1)->BoundActions(), 2},
                           TCase{"OnTimer", "Iteration 3", nullptr, 0}, TCase{"OnClick", "", nullptr, 0}}) {
        SCOPED_TRACE(std::string(c.Event) + "/" + c.Value);
        EXPECT_EQ(timer.GetActionsFromEventStr(c.Event, c.Value), c.Found);
        EXPECT_EQ(timer.GetEventActionCount(c.Event, c.Value), c.Count);
    }
    TVLActionIDList collected(false);
    timer.CollectActionIDs(collected);
    // Collecting gathers the IDs bound to the tick and to every iteration.
    EXPECT_EQ(collected.Count(), 3);
    const QString id = values.BoundActions().ActionList().GetItem(0)->ActionID();
    // Replacing an ID rewrites the binding in place, keeping its position in the list.
    timer.ReplaceActionID(id, QStringLiteral("{NEW}"));
    EXPECT_EQ(values.BoundActions().ActionList().GetItem(0)->ActionID(), "{NEW}");
}

TEST_F(CoreTimerKind, StoredIterationsReplaceThePlaceholders)
{
    auto& timer = m_Page.Add<TVEComponentTimer>();
    timer.SetIterationsCount("2");
    timer.SetDelay("250");
    timer.SetEnabled(true);
    AddMessage(timer.Values().BoundActions(), "tick");
    AddMessage(timer.Values().Values().GetItem(1)->BoundActions(), "second");
    timer.Values().Values().GetItem(0)->SetValue("renamed first");

    // Saving the loaded page must reproduce the same bytes. Renamed iteration texts and the
    // actions bound to them survive the round trip.
    const QByteArray saved = m_Page.SaveBytes();
    m_Page.LoadBytes(saved);
    EXPECT_EQ(m_Page.SaveBytes(), saved);
    EXPECT_FALSE(saved.contains("TVLEventContainer><TVLValueContainer")) << "a timer keeps no event container";
    auto* t = dynamic_cast<TVEComponentTimer*>(m_Page.Page().FindByName("Timer1"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ValueTexts(t->Values()), QStringList({"renamed first", "Iteration 2"}));
    EXPECT_EQ(t->GetEventActionCount("OnTimer", "Iteration 2"), 1);
    // An empty value counts the tick's action and the second iteration's action.
    EXPECT_EQ(t->GetEventActionCount("OnTimer", QString()), 2);
    EXPECT_EQ(t->Delay(), "250");
    EXPECT_TRUE(t->Enabled());

    TVLXMLDocument doc;
    m_Page.Save(doc);
    TVLXMLElement element = TVLXMLReader::FindElement(
        TVLXMLReader::FindElement(TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPage")),
                                  QStringLiteral("ComponentList")),
        QStringLiteral("TVEComponentTimer"));
    EXPECT_FALSE(TVLXMLReader::FindElement(element, QStringLiteral("TVLEventContainer")));
    // Without a stored value list the count makes the iterations; a huge count is read as the
    // row's limit.
    element.RemoveChild(TVLXMLReader::FindElement(element, QStringLiteral("TVLValueContainer")));
    element.SetAttribute("IterationsCount", "100000");
    m_Page.Load(doc);
    t = dynamic_cast<TVEComponentTimer*>(m_Page.Page().FindByName("Timer1"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->IterationsCount(), "500");
    EXPECT_EQ(t->Values().Count(), 500);

    TVEComponentTimer copy(&m_Page.Editor().Document());
    // Assign copies the count, the rebuilt iterations, the delay and the enabled flag.
    copy.Assign(*t);
    EXPECT_EQ(copy.IterationsCount(), "500");
    EXPECT_EQ(copy.Values().Count(), 500);
    EXPECT_EQ(copy.Delay(), "250");
    EXPECT_TRUE(copy.Enabled());
}

TEST_F(CoreTimerKind, PaintingAndRows)
{
    using namespace CoreBitmapUtils;
    auto& timer = m_Page.Add<TVEComponentTimer>();
    TVEBitmap bmp(40, 40);
    bmp.Clear(0xFF000000);
    // The 22 x 22 timer is painted at (5, 5) and covers (5, 5) to (26, 26). The frame's top-left
    // pixel is lightened by 60 and the bottom-right darkened by 60. (27, 27) lies outside and
    // keeps the black clear colour.
    timer.Paint(bmp, TVERect{0, 0, 40, 40}, 5, 5);
    EXPECT_EQ(*bmp.GetPixelAddress(5, 5), AdjustArgb(GreyColor, 60));   // outset frame
    EXPECT_EQ(*bmp.GetPixelAddress(26, 26), AdjustArgb(GreyColor, -60));
    EXPECT_EQ(*bmp.GetPixelAddress(6, 6), FaceColor);                   // face shows through the glyph's corner
    EXPECT_EQ(*bmp.GetPixelAddress(27, 27), 0xFF000000u);
    EXPECT_NE(*bmp.GetPixelAddress(15, 18), FaceColor);                 // the dial

    TVLItemDescriptionList rows;
    timer.FillItemDescriptions(rows);
    QStringList names;
    for (int i = 0; i < rows.Count(); ++i)
        names << rows.GetItem(i).Category() + "/" + rows.GetItem(i).Caption() + "/" + rows.GetItem(i).PropertyName();
    // The timer shows three attribute rows, in this order, then its design name.
    EXPECT_EQ(names, QStringList({"Attribute/Iterations/IterationsCount", "Attribute/Delay/Delay",
                                  "Attribute/Enabled/Enabled", "Design/Name/Name"}));
    const auto& iterations = dynamic_cast<const TVLIntegerItemDescription&>(rows.GetItem(0));
    // Iterations range from -1 to 500, matching the cap that SetIterationsCount and loading apply.
    EXPECT_EQ((std::pair{iterations.MinValue(), iterations.MaxValue()}), (std::pair{-1, 500}));
    const auto& delay = dynamic_cast<const TVLIntegerItemDescription&>(rows.GetItem(1));
    // The delay row allows -1 to 5000.
    EXPECT_EQ((std::pair{delay.MinValue(), delay.MaxValue()}), (std::pair{-1, 5000}));
    EXPECT_EQ(rows.GetItem(2).EditorKind(), TVLItemEditorKind::Binary);
    // The name row takes no multiple selection.
    EXPECT_FALSE(rows.GetItem(3).MultiSelect());
    EXPECT_EQ(timer.MainPropertyName(), "IterationsCount");
}
