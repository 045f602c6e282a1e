// Tests of the combo box and list box kinds: values, the dispatch by value, export, painting and rows.

#include "CoreActions_Kinds.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentsList.h"
#include "CoreUtils.h"
#include "PageTestKinds.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Returns the class info of TVLActionID, which AddMessage passes to InsertActionID as the kind of
// reference to create for each message action.
TVLActionIDClass Ref()
{
    return &TVLActionID::StaticClassInfo();
}

// Each test gets a fresh page editor with the list kinds registered; the static helpers run one
// export step of a component into a fresh generator and return only that step's text.
class CoreListKinds : public testing::Test
{
protected:
    // Registration runs before any test adds a combo box or list box, and before the lookups by
    // type name and by class name are checked.
    void SetUp() override { RegisterListKinds(); }

    static QString HTML(TCoreComponentBase& component)
    {
        // An empty prefix and a two-space indent: the two spaces in front of each option and each
        // statement in the expectations come from this indent.
        TScriptGenerator html(QString(), QStringLiteral("  "), TScriptMode::smHTML);
        // An empty component list and an empty set of excluded kinds, so the component writes its
        // element in full.
        component.WriteHTML(html, QString(), TVEComponentList(false), {});
        return html.Text();
    }
    static QString CSS(TCoreComponentBase& component)
    {
        // Only the rule of this one component is written, in the same two-space indent as the
        // HTML.
        TScriptGenerator css(QString(), QStringLiteral("  "), TScriptMode::smCSS);
        component.WriteCSS(css);
        return css.Text();
    }
    static QString Script(TCoreComponentBase& component)
    {
        TScriptGenerator script(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
        // An empty component list and an empty prefix, so only the functions of this component's
        // own events appear.
        component.WriteScript(script, TVEComponentList(false), QString());
        return script.Text();
    }
    static TVLRequiredFunctions Needs(const TCoreComponentBase& component)
    {
        // Starts empty, so whatever the component adds is exactly what its script needs.
        TVLRequiredFunctions functions;
        component.AddRequiredFunctions(functions, TVEComponentList(false));
        return functions;
    }

    // A message action of the page's library referred to by Target's references.
    void AddMessage(TVLActionIDContainer& target, const QString& message)
    {
        // The action gets an empty name and lives in the page's library; only its ID is stored in
        // the target container.
        auto* action = m_Page.Library().AddAction<TVLActionMessage>(QString());
        action->SetNewMessage(message);
        // Inserting at the current count appends, so several calls keep their messages in call
        // order, as "own 1" and "own 2" rely on.
        target.InsertActionID(Ref(), action->ID(), target.ActionList().Count());
    }

    // The page under test; every Add places a component on it and names it after its kind with a
    // running number.
    TTestPageEditor m_Page;
};
} // namespace

TEST_F(CoreListKinds, NewKindsHaveTheirDefaultsEventsAndActions)
{
    // The first component of each kind is numbered 1, so ComboBox1 and ListBox1 below.
    auto& combo = m_Page.Add<TVEComponentComboBox>();
    auto& list = m_Page.Add<TVEComponentListBox>();
    EXPECT_EQ(combo.Name(), "ComboBox1");
    EXPECT_EQ(list.Name(), "ListBox1");
    EXPECT_EQ((std::pair{combo.Width(), combo.Height()}), (std::pair{150, 20}));
    EXPECT_EQ((std::pair{list.Width(), list.Height()}), (std::pair{190, 180}));
    // Both kinds share TVEComponentSelectBase, so the same checks run on each through the base
    // pointer.
    for (TVEComponentSelectBase* c : {static_cast<TVEComponentSelectBase*>(&combo), static_cast<TVEComponentSelectBase*>(&list)}) {
        SCOPED_TRACE(c->Name().toStdString());
        // The event names come in this order, and OnChange is the last of the three.
        EXPECT_EQ(c->GetEventNames(), QStringList({"OnBlur", "OnFocus", "OnChange"}));
        // The list's own value is named "Anything"; its actions are the ones run on every change,
        // whatever value is chosen.
        EXPECT_EQ(c->Values().Value(), "Anything");
        EXPECT_EQ(c->Values().BoundActions().Description(), EventDescription("OnChange"));
        // The component's value container is its own Values, not a copy.
        EXPECT_EQ(c->GetValueContainer(), &c->Values());
        // A new list has no selected value, stored as -1.
        EXPECT_EQ(c->SelectedIndex(), -1);
        EXPECT_TRUE(c->Caption().isEmpty());
        QStringList kinds;
        for (const TRecActionClass& entry : c->AllowedActions())
            kinds << entry.Name;
        // The allowed action kinds are collected by name from AllowedActions, in the order it
        // yields them.
        EXPECT_EQ(kinds, QStringList({"BackColor", "Border", "Font", "Position", "TextAlignement", "Visibility"}));
    }
    EXPECT_EQ(ComponentClassFromTypeName("ComboBox"), &TVEComponentComboBox::StaticClassInfo());
    EXPECT_EQ(ComponentClassFromName("TVEComponentListBox"), &TVEComponentListBox::StaticClassInfo());

    TVLXMLDocument doc;
    // Saves the whole page into the document so the stored attributes of the combo box can be read
    // back.
    m_Page.Save(doc);
    // Goes from the root through the page and its component list to the first TVEComponentComboBox
    // element.
    const TVLXMLElement element = TVLXMLReader::FindElement(
        TVLXMLReader::FindElement(TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPage")),
                                  QStringLiteral("ComponentList")),
        QStringLiteral("TVEComponentComboBox"));
    QStringList names;
    // The attribute names are listed in alphabetical order; each becomes "name=value" so a
    // mismatch shows which one differs.
    for (const char* name : {"BackColor", "BorderColor", "BorderStyle", "BorderWidth", "FontColor", "FontFamily",
                                "FontSize", "FontStyle", "FormName", "SelectedIndex", "TextAlignement"})
        names << QString::fromLatin1(name) + "=" + element.Attribute(QString::fromLatin1(name));
    // A component not placed in any form stores "--- NONE ---" as its form name, and the selection
    // -1 is stored as written.
    EXPECT_EQ(names, QStringList({"BackColor=#FFFFFF", "BorderColor=#999999", "BorderStyle=default", "BorderWidth=2",
                                  "FontColor=#000000", "FontFamily=Arial", "FontSize=10", "FontStyle=[]",
                                  "FormName=--- NONE ---", "SelectedIndex=-1", "TextAlignement=left"}));
    // The events and the values are stored as child elements of the component, not as attributes.
    EXPECT_TRUE(TVLXMLReader::FindElement(element, QStringLiteral("TVLEventContainer")));
    EXPECT_TRUE(TVLXMLReader::FindElement(element, QStringLiteral("TVLValueContainer")));
}

TEST_F(CoreListKinds, ANewComboBoxWritesAnEmptySelectWithItsFullSizeRule)
{
    // Added with the parent "0" at left 10 and top 20, which the rule below writes as left and
    // top.
    auto& combo = m_Page.Add<TVEComponentComboBox>(QStringLiteral("0"), 10, 20);
    // A combo box writes size "0"; with no values there is no onChange attribute and no option.
    EXPECT_EQ(HTML(combo).toStdString(), "<select id=\"ComboBox1\" class=\"ClComboBox1\" size=\"0\">\r\n</select>");
    // No values and no event actions leave the script empty and no helper function required.
    EXPECT_EQ(Script(combo), QString());
    EXPECT_TRUE(Needs(combo).IsEmpty());
    // The rule keeps the full default size of 150 by 20 although a 2-pixel border is drawn, and
    // writes the default border style as the keyword "default".
    EXPECT_EQ(CSS(combo).toStdString(), ".ClComboBox1\r\n{\r\n"
                                        "  background-color: #FFFFFF;\r\n"
                                        "  border: 2px default #999999;\r\n"
                                        "  font-family: \"Arial\";\r\n"
                                        "  color: #000000;\r\n"
                                        "  font-size: 10pt;\r\n"
                                        "  font-style: normal;\r\n"
                                        "  font-weight: normal;\r\n"
                                        "  position: absolute;\r\n"
                                        "  height: 20px;\r\n"
                                        "  width: 150px;\r\n"
                                        "  left: 10px;\r\n"
                                        "  top: 20px;\r\n"
                                        "  text-align: left;\r\n"
                                        "  visibility: inherit;\r\n"
                                        "}");

    // Every border style keeps the full size; a keyword typed wrongly is written as the default.
    struct TCase
    {
        const char* Style;
        const char* Border;
    };
    // A list box with a 3-pixel border, so each case shows the width in the border shorthand.
    auto& list = m_Page.Add<TVEComponentListBox>();
    list.SetBorderWidth(3);
    for (const TCase& c : {TCase{"solid", "3px solid #999999"}, TCase{"none", "3px none #999999"},
                           TCase{"dotted;}</style>", "3px default #999999"}}) {
        SCOPED_TRACE(c.Style);
        list.SetBorderStyle(c.Style);
        const QString css = CSS(list);
        EXPECT_TRUE(css.contains(QStringLiteral("  border: %1;\r\n").arg(c.Border))) << css.toStdString();
        // The size is not reduced by the border width: 190 by 180 whatever the style.
        EXPECT_TRUE(css.contains("  height: 180px;\r\n  width: 190px;\r\n"));
        // No padding or margin is added to make room for the border.
        EXPECT_FALSE(css.contains("padding") || css.contains("margin"));
    }
}

TEST_F(CoreListKinds, OptionsAreWrittenInOrderWithTheSelectedOne)
{
    auto& list = m_Page.Add<TVEComponentListBox>();
    // Three values in this order; their options are written in the same order.
    for (const char* text : {"Red", "Green", "Blue"})
        list.Values().AddValue(QString::fromLatin1(text));
    // Index 1 selects the second value, Green, which alone gets the selected attribute.
    list.SetSelectedIndex(1);
    // A list box writes size "2", and with values present it gets the onChange attribute that
    // calls its change function.
    EXPECT_EQ(HTML(list).toStdString(), "<select id=\"ListBox1\" class=\"ClListBox1\" size=\"2\" onChange=\"FnListBox1OnChange()\">\r\n"
                                        "  <option value=\"Red\"> Red </option>\r\n"
                                        "  <option value=\"Green\" selected> Green </option>\r\n"
                                        "  <option value=\"Blue\"> Blue </option>\r\n"
                                        "</select>");
    // Values without actions still make the change function, with nothing in it.
    EXPECT_EQ(Script(list).toStdString(), "function FnListBox1OnChange()\r\n{\r\n}");
    // The list box is expected to require getObject even though its change function is empty.
    EXPECT_TRUE(Needs(list).Contains(rfGetObject));

    // Option texts are escaped for the element and its attribute; the value is trimmed.
    list.Values().Values().Clear();
    // Quotes, angle brackets, ampersands and closing tags are written as entities in both the
    // value attribute and the option text; the value attribute is trimmed while the text keeps its
    // spaces, giving two spaces on each side.
    list.Values().AddValue(QStringLiteral(" a\"b'<c>&d</textarea></script> "));
    // A value of spaces only trims to nothing, so the option has no value attribute; its text is
    // the three spaces between the single spaces around it, five in all.
    list.Values().AddValue(QStringLiteral("   "));
    // Index 7 is beyond the two values, so no option is marked selected.
    list.SetSelectedIndex(7);
    const QString html = HTML(list);
    EXPECT_TRUE(html.contains("  <option value=\"a&quot;b&#39;&lt;c&gt;&amp;d&lt;/textarea&gt;&lt;/script&gt;\">  "
                              "a&quot;b&#39;&lt;c&gt;&amp;d&lt;/textarea&gt;&lt;/script&gt;  </option>\r\n"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("  <option>     </option>\r\n")) << html.toStdString();
    EXPECT_FALSE(html.contains("selected"));
}

TEST_F(CoreListKinds, AComboBoxWithoutAPreselectedValueShowsNoneInThePageEither)
{
    auto& combo = m_Page.Add<TVEComponentComboBox>();
    auto& list = m_Page.Add<TVEComponentListBox>();
    for (TVEComponentSelectBase* select : {static_cast<TVEComponentSelectBase*>(&combo),
                                           static_cast<TVEComponentSelectBase*>(&list)})
        for (const char* text : {"Red", "Green"})
            select->Values().AddValue(QString::fromLatin1(text));
    // Both kinds write these two options the same way; only the opening tag and what follows the
    // select differ.
    const std::string options = "  <option value=\"Red\"> Red </option>\r\n"
                                "  <option value=\"Green\"> Green </option>\r\n"
                                "</select>";
    // The drop-down list would show and select its first option: the page unselects it at once.
    const std::string unselect = "\r\n<script language=\"JavaScript\" type=\"text/JavaScript\">"
                                 "getObject(\"ComboBox1\").selectedIndex = \"-1\"</script>";
    // Both -1 and 2, which is past the last of the two values, count as no preselected value.
    for (const int selected : {-1, 2}) {
        SCOPED_TRACE(selected);
        combo.SetSelectedIndex(selected);
        list.SetSelectedIndex(selected);
        EXPECT_EQ(HTML(combo).toStdString(),
                  "<select id=\"ComboBox1\" class=\"ClComboBox1\" size=\"0\" onChange=\"FnComboBox1OnChange()\">\r\n" +
                      options + unselect);
        // A list box shows no option unless one is selected.
        EXPECT_EQ(HTML(list).toStdString(),
                  "<select id=\"ListBox1\" class=\"ClListBox1\" size=\"2\" onChange=\"FnListBox1OnChange()\">\r\n" +
                      options);
    }
    // Index 0 names a real value, so the option is marked and no unselect script is written.
    combo.SetSelectedIndex(0);
    EXPECT_FALSE(HTML(combo).contains(QStringLiteral("<script"))) << "a preselected option is shown as it is";
}

TEST_F(CoreListKinds, ChangeFunctionRunsTheListsActionsThenTheChosenValuesOnce)
{
    auto& combo = m_Page.Add<TVEComponentComboBox>();
    // A leading space in the value text; the comparison in the change function uses the trimmed
    // text "Red".
    TVLValue* red = combo.Values().AddValue(QStringLiteral(" Red"));
    combo.Values().AddValue(QStringLiteral("Green"));
    TVLValue* quote = combo.Values().AddValue(QStringLiteral("say \"hi\"</script>"));
    TVLValue* anything = combo.Values().AddValue(QStringLiteral("Anything"));
    // A second value with the same text as the first; its actions never run, since the first
    // matching value is the one chosen.
    TVLValue* again = combo.Values().AddValue(QStringLiteral(" Red"));
    AddMessage(combo.Values().BoundActions(), "any");
    AddMessage(red->BoundActions(), "red");
    AddMessage(quote->BoundActions(), "quote");
    AddMessage(again->BoundActions(), "never: the first Red is found");
    // The value named "Anything" has no actions, so it gets no if-block of its own.
    EXPECT_EQ(anything->BoundActions().ActionList().Count(), 0);
    // An action on OnFocus adds an onFocus attribute after onChange and a second function after
    // the change function.
    AddMessage(*combo.Events().FindEvent("OnFocus"), "focus");

    EXPECT_TRUE(HTML(combo).startsWith("<select id=\"ComboBox1\" class=\"ClComboBox1\" size=\"0\" "
                                       "onChange=\"FnComboBox1OnChange()\" onFocus=\"FnComboBox1OnFocus()\">"));
    // The list's own action comes first and always runs; then one if-block follows per value that
    // has actions, in list order: Green and the empty "Anything" are skipped, the repeated Red is
    // not written again, and the quoted value is escaped for a JavaScript string, with the closing
    // tag split as "<\/".
    EXPECT_EQ(Script(combo).toStdString(), "function FnComboBox1OnChange()\r\n{\r\n"
                                           "  alert(\"any\");\r\n"
                                           "  if (getObject(\"ComboBox1\").value == \"Red\")\r\n  {\r\n"
                                           "    alert(\"red\");\r\n  }\r\n"
                                           "  if (getObject(\"ComboBox1\").value == \"say \\\"hi\\\"<\\/script>\")\r\n  {\r\n"
                                           "    alert(\"quote\");\r\n  }\r\n"
                                           "}\r\n"
                                           "function FnComboBox1OnFocus()\r\n{\r\n"
                                           "  alert(\"focus\");\r\n"
                                           "}");

    // Actions only on the list itself: the function without if-blocks.
    auto& list = m_Page.Add<TVEComponentListBox>();
    // Actions only on the list's own value still give the list box its onChange attribute.
    AddMessage(list.Values().BoundActions(), "changed");
    EXPECT_TRUE(HTML(list).contains(" onChange=\"FnListBox1OnChange()\">"));
    EXPECT_EQ(Script(list).toStdString(), "function FnListBox1OnChange()\r\n{\r\n  alert(\"changed\");\r\n}");
    // With no value to compare, the function does not read the element, so no helper function is
    // required.
    EXPECT_TRUE(Needs(list).IsEmpty());
}

TEST_F(CoreListKinds, ChangeActionsAreFoundByValueText)
{
    auto& combo = m_Page.Add<TVEComponentComboBox>();
    TVLValueContainer& values = combo.Values();
    TVLValue* a = values.AddValue(QStringLiteral("a"));
    TVLValue* b = values.AddValue(QStringLiteral("b"));
    values.AddValue(QStringLiteral("b"));
    // Two own actions and one or two on values; the counts below add these up.
    AddMessage(values.BoundActions(), "own 1");
    AddMessage(values.BoundActions(), "own 2");
    AddMessage(a->BoundActions(), "a");
    AddMessage(b->BoundActions(), "b 1");
    AddMessage(b->BoundActions(), "b 2");
    AddMessage(*combo.Events().FindEvent("OnBlur"), "blur");

    struct TCase
    {
        const char* Event;
        const char* Value;
        TVLActionIDContainer* Found;
        int Count;
    };
    // An empty value gives the list's own container but the count of every change action, 2 own
    // plus 1 for a plus 2 for b, so 5. "Anything" gives only the own 2. Values are matched by
    // exact text, so "B" and the index "0" find nothing. Other events ignore the value, and event
    // names must match in case: OnClick is not an event of this kind and "onchange" is not found.
    for (const TCase& c : {TCase{"OnChange", "", &values.BoundActions(), 5}, TCase{"OnChange", "Anything", &values.BoundActions(), 2},
                           TCase{"OnChange", "a", &a->BoundActions(), 1}, TCase{"OnChange", "b", &b->BoundActions(), 2},
                           TCase{"OnChange", "B", nullptr, 0}, TCase{"OnChange", "0", nullptr, 0},
                           TCase{"OnBlur", "a", combo.Events().FindEvent("OnBlur"), 1}, TCase{"OnClick", "", nullptr, 0},
                           TCase{"onchange", "", nullptr, 0}}) {
        SCOPED_TRACE(std::string(c.Event) + "/" + c.Value);
        EXPECT_EQ(combo.GetActionsFromEventStr(c.Event, c.Value), c.Found);
        EXPECT_EQ(combo.GetEventActionCount(c.Event, c.Value), c.Count);
    }

    // Every reference is collected and every one is renamed.
    TVLActionIDList collected(false);
    // Six references in all: the five change actions and the one on OnBlur.
    combo.CollectActionIDs(collected);
    EXPECT_EQ(collected.Count(), 6);
    const QString id = a->BoundActions().ActionList().GetItem(0)->ActionID();
    // Renaming one ID reaches the reference stored under value a, which is not the list's own
    // container.
    combo.ReplaceActionID(id, QStringLiteral("{NEW}"));
    EXPECT_EQ(a->BoundActions().ActionList().GetItem(0)->ActionID(), "{NEW}");

    // The action editor's list for a value reaches that value only.
    TVLActionIDContainer edited(nullptr);
    // Setting an empty container for value b replaces b's two actions; the first value named b is
    // the one reached.
    combo.SetEventActions(QStringLiteral("OnChange"), QStringLiteral("b"), edited);
    EXPECT_EQ(b->BoundActions().ActionList().Count(), 0);
    // What remains is 2 own actions plus 1 for a, so 3.
    EXPECT_EQ(combo.GetEventActionCount(QStringLiteral("OnChange"), QString()), 3);
}

TEST_F(CoreListKinds, ValuesAndTheirActionsAreSavedLoadedAndCopied)
{
    // A leading space, quotes, markup and closing tags, used below as a value, a message, a
    // caption and a font family to show each is stored and read back unchanged.
    const QString hostile = QStringLiteral(" a\"b'<c>&d</textarea></script>");
    auto& combo = m_Page.Add<TVEComponentComboBox>();
    combo.Values().AddValue(QStringLiteral("one"));
    // The hostile text is both the second value and the message of that value's only action.
    AddMessage(combo.Values().AddValue(hostile)->BoundActions(), hostile);
    AddMessage(combo.Values().BoundActions(), "own");
    AddMessage(*combo.Events().FindEvent("OnBlur"), "blur");
    combo.SetSelectedIndex(1);
    combo.SetFormFieldName("Form1");
    combo.SetCaption(hostile);
    combo.SetFontFamily(hostile);
    auto& list = m_Page.Add<TVEComponentListBox>();
    list.Values().AddValue(QStringLiteral("x"));

    // Reading the saved bytes and saving again must give the same bytes, so nothing is lost or
    // changed in a round trip.
    const QByteArray saved = m_Page.SaveBytes();
    m_Page.LoadBytes(saved);
    EXPECT_EQ(m_Page.SaveBytes(), saved);
    // Loading replaces the components, so the old references are not used; the new ones are found
    // by name.
    auto* c = dynamic_cast<TVEComponentComboBox*>(m_Page.Page().FindByName("ComboBox1"));
    auto* l = dynamic_cast<TVEComponentListBox*>(m_Page.Page().FindByName("ListBox1"));
    ASSERT_TRUE(c && l);
    EXPECT_EQ(c->Values().Count(), 2);
    EXPECT_EQ(c->Values().Values().GetItem(1)->Value(), hostile);
    // The hostile value still finds its one action by its exact text, leading space included.
    EXPECT_EQ(c->GetEventActionCount("OnChange", hostile), 1);
    // An empty value counts every change action: the own one plus the hostile value's one.
    EXPECT_EQ(c->GetEventActionCount("OnChange", QString()), 2);
    EXPECT_EQ(c->GetEventActionCount("OnBlur", QString()), 1);
    EXPECT_EQ(c->SelectedIndex(), 1);
    EXPECT_EQ(c->FormFieldName(), "Form1");
    EXPECT_EQ(c->Caption(), hostile);
    EXPECT_EQ(l->Values().Count(), 1);

    // A file that renames the list's own value still finds the list's own actions by "Anything".
    TVLXMLDocument doc;
    m_Page.Save(doc);
    TVLXMLElement element = TVLXMLReader::FindElement(
        TVLXMLReader::FindElement(TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPage")),
                                  QStringLiteral("ComponentList")),
        QStringLiteral("TVEComponentComboBox"));
    // The own container's stored name is changed to "one", the text of the first value.
    TVLXMLReader::FindElement(element, QStringLiteral("TVLValueContainer")).SetAttribute("Value", "one");
    m_Page.Load(doc);
    c = dynamic_cast<TVEComponentComboBox*>(m_Page.Page().FindByName("ComboBox1"));
    ASSERT_NE(c, nullptr);
    // On reading, the own value is named "Anything" again, whatever name the file holds.
    EXPECT_EQ(c->Values().Value(), "Anything");
    // So the own action is still reached by "Anything", and a value named "one" cannot take it
    // over.
    EXPECT_EQ(c->GetEventActionCount("OnChange", "Anything"), 1);

    // Copies: a combo box from a combo box takes everything with its own value list; from a list
    // box only the base part.
    TVEComponentComboBox copy(&m_Page.Editor().Document());
    copy.Assign(*c);
    EXPECT_EQ(copy.Values().Count(), 2);
    // The copy's values carry their own action containers, not the source's.
    EXPECT_NE(&copy.Values().Values().GetItem(0)->BoundActions(), &c->Values().Values().GetItem(0)->BoundActions());
    EXPECT_EQ(copy.GetEventActionCount("OnChange", QString()), 2);
    // The font family and the name come along with the combo box's own parts.
    EXPECT_EQ(copy.FontFamily(), hostile);
    EXPECT_EQ(copy.Name(), "ComboBox1");
    TVEComponentListBox other(&m_Page.Editor().Document());
    // A list box copied from a combo box takes only the base part: no values and no selection, but
    // the name.
    other.Assign(*c);
    EXPECT_EQ(other.Values().Count(), 0);
    EXPECT_EQ(other.SelectedIndex(), -1);
    EXPECT_EQ(other.Name(), "ComboBox1");
}

// Under the border style "default" each form kind draws its native edge: the button raised, the
// input fields sunken.
TEST_F(CoreListKinds, UnderTheDefaultBorderTheButtonIsRaisedAndTheFieldsSunken)
{
    using namespace CoreBitmapUtils;
    // Each case adds its kind to the page and says whether its default edge should look raised.
    const struct
    {
        const char* Kind;
        std::function<TVEComponentFormControl&()> Add;
        bool Raised;
    } cases[] = {
        {"Button", [&]() -> TVEComponentFormControl& { return m_Page.Add<TVEComponentButton>(); }, true},
        {"Edit", [&]() -> TVEComponentFormControl& { return m_Page.Add<TVEComponentEdit>(); }, false},
        {"Memo", [&]() -> TVEComponentFormControl& { return m_Page.Add<TVEComponentMemo>(); }, false},
        {"ComboBox", [&]() -> TVEComponentFormControl& { return m_Page.Add<TVEComponentComboBox>(); }, false},
        {"ListBox", [&]() -> TVEComponentFormControl& { return m_Page.Add<TVEComponentListBox>(); }, false},
    };
    // One bitmap of 240 by 240 is reused; it is cleared to opaque black before each kind is
    // painted at the origin.
    TVEBitmap bmp(240, 240);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        TVEComponentFormControl& control = c.Add();
        // Every kind starts with the border style "default", which is what this test covers.
        ASSERT_EQ(control.BorderStyle(), QStringLiteral("default"));
        bmp.Clear(0xFF000000);
        control.Paint(bmp, {0, 0, 240, 240}, 0, 0);
        // The top-left pixel is white for a raised edge and grey for a sunken one; one pixel in,
        // the light and dark shades swap in the same way.
        EXPECT_EQ(*bmp.GetPixelAddress(0, 0), c.Raised ? WhiteColor : GreyColor);
        EXPECT_EQ(*bmp.GetPixelAddress(1, 1), c.Raised ? LightColor : DarkColor);
        // Near the right end of the top edge the shades reverse: dark when raised, white when
        // sunken.
        EXPECT_EQ(*bmp.GetPixelAddress(control.Width() - 1, 1), c.Raised ? DarkColor : WhiteColor);
    }
}

TEST_F(CoreListKinds, PaintingShowsTheSelectedValue)
{
    using namespace CoreBitmapUtils;
    TVEBitmap bmp(240, 240);
    const TVERect view{0, 0, 240, 240};

    auto& list = m_Page.Add<TVEComponentListBox>();
    // A green back colour, so the checks below can tell the list's inside from the highlight and
    // the scroll bar.
    list.SetBackColor("#00FF00");
    // Forty values are far more than fit, so the lower ones must be left out.
    for (int i = 0; i < 40; ++i)
        list.Values().AddValue(QStringLiteral("v%1").arg(i));
    // Paints with one value selected and scans the column at x 170 over the list's 180-pixel
    // height, counting the pixels in the highlight colour and noting the first such row.
    const auto highlighted = [&](int selected) {
        list.SetSelectedIndex(selected);
        bmp.Clear(0xFF000000);
        list.Paint(bmp, view, 0, 0);
        int rows = 0;
        int first = -1;
        for (int y = 0; y < 180; ++y) {
            if (*bmp.GetPixelAddress(170, y) == 0xFF0A246Au) {
                ++rows;
                if (first < 0)
                    first = y;
            }
        }
        return std::pair{rows, first};
    };
    bmp.Font() = QFont(list.FontFamily());
    bmp.Font().setPointSize(list.FontSize());
    // The expected line height is taken as the text width of "Ap" in the list's font plus 2.
    const int pitch = bmp.TextWidth(QStringLiteral("Ap")) + 2;
    ASSERT_GT(pitch, 2);
    // Lines start 2 pixels down, inside the border, so the second line begins at 2 plus one pitch
    // and is highlighted for one pitch: with a pitch of 14, 14 rows starting at 16.
    EXPECT_EQ(highlighted(1), (std::pair{pitch, 2 + pitch}));
    // With no selection no row is highlighted.
    EXPECT_EQ(highlighted(-1), (std::pair{0, -1}));
    // A value below the last whole line is not drawn, nor highlighted.
    const int whole = 176 / pitch;
    EXPECT_EQ(highlighted(whole - 1).first, pitch);
    EXPECT_EQ(highlighted(whole).first, 0);
    // The last paint left index "whole" selected and not drawn; the border, back colour and scroll
    // bar are still checked on that picture.
    EXPECT_EQ(*bmp.GetPixelAddress(0, 0), GreyColor);        // sunken border
    EXPECT_EQ(*bmp.GetPixelAddress(170, 100), 0xFF00FF00u);  // the back colour
    EXPECT_NE(*bmp.GetPixelAddress(180, 100), 0xFF00FF00u);  // the scroll bar

    // The combo box: its drop-down button at the right, the selected value's text at the left.
    auto& combo = m_Page.Add<TVEComponentComboBox>();
    // A blue back colour, so any other pixel in the text area must come from the value's text.
    combo.SetBackColor("#0000FF");
    // A wide text, so its drawn pixels reach into the scanned area.
    combo.Values().AddValue(QStringLiteral("WWWW"));
    // Counts non-blue pixels inside the border, in the left part from x 2 to 59 and y 2 to 17,
    // where the selected value's text is drawn.
    const auto textPixels = [&](int selected) {
        combo.SetSelectedIndex(selected);
        bmp.Clear(0xFF000000);
        combo.Paint(bmp, view, 0, 0);
        int count = 0;
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 60; ++x)
                count += *bmp.GetPixelAddress(x, y) != 0xFF0000FFu;
        return count;
    };
    EXPECT_EQ(textPixels(-1), 0);
    // Index 3 is beyond the only value, so no text is drawn, as for -1.
    EXPECT_EQ(textPixels(3), 0);
    EXPECT_GT(textPixels(0), 0);
    // Near the right end of the 150-pixel-wide combo box lies the face colour of the drop-down
    // button.
    EXPECT_EQ(*bmp.GetPixelAddress(134, 5), FaceColor);
    // Between the text and the button the back colour shows.
    EXPECT_EQ(*bmp.GetPixelAddress(100, 10), 0xFF0000FFu);
}

TEST_F(CoreListKinds, RowsEndWithTheFormAndTheValuesEditor)
{
    // Built without a document; filling the rows does not need one here.
    TVEComponentComboBox combo(nullptr);
    TVLItemDescriptionList rows;
    combo.FillItemDescriptions(rows);
    QStringList names;
    for (int i = 0; i < rows.Count(); ++i)
        names << rows.GetItem(i).PropertyName();
    // The rows end with the form name and then the values editor.
    EXPECT_EQ(names, QStringList({"Name", "Height", "Left", "Top", "Width", "Visibility", "BackColor", "BorderColor",
                                  "BorderStyle", "BorderWidth", "TextAlignement", "FontColor", "FontFamily",
                                  "FontSize", "FontStyle", "FormName", "Values"}));
    // The eleventh row is the text alignment, shown under Font with the caption "Alignement".
    EXPECT_EQ(rows.GetItem(10).Category() + "/" + rows.GetItem(10).Caption(), "Font/Alignement");
    // The last row is an editor row whose tag opens the values editor, under the Form category.
    const auto& values = dynamic_cast<const TVLEditorItemDescription&>(rows.GetItem(16));
    EXPECT_EQ(values.EditorTag(), VLEditorTag::ValuesEditor);
    EXPECT_EQ(values.Category() + "/" + values.Caption(), "Form/Values");
    // The form name is chosen from a fixed list.
    EXPECT_EQ(rows.GetItem(15).EditorKind(), TVLItemEditorKind::FixedList);
    EXPECT_EQ(combo.MainPropertyName(), "esValuesEditor");
}
