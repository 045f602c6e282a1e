// Tests of the check box and radio button kinds: attributes, the radio group rule, export, painting.

#include "CoreActions_Kinds.h"
#include "CoreComponentsCheck.h"
#include "CoreUtils.h"
#include "PageTestKinds.h"
#include "VisualEditor.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace
{
// A page editor with the option kinds registered.
class CoreCheckControls : public testing::Test
{
public:
    // Registration runs before each test, so every test can add both kinds.
    void SetUp() override { RegisterCheckControlKinds(); }

    // Adds a radio button under parentID, where "0" is what the tests use for the page's top
    // level. The group is set before the checked state, so the check is judged within that group.
    TVEComponentRadioButton& Radio(const QString& group, bool checked, const QString& parentID = QStringLiteral("0"))
    {
        auto& radio = m_Page.Add<TVEComponentRadioButton>(parentID);
        radio.SetGroupName(group);
        radio.SetChecked(checked);
        return radio;
    }

    static QString CSS(TCoreComponentBase& component)
    {
        // Each helper writes one kind of output with a two-space indent and returns its text; HTML
        // passes an empty component list along with the excluded classes.
        TScriptGenerator css(QString(), QStringLiteral("  "), TScriptMode::smCSS);
        component.WriteCSS(css);
        return css.Text();
    }
    static QString HTML(TCoreComponentBase& component, const TVEComponentClassArray& excluded = {})
    {
        TScriptGenerator html(QString(), QStringLiteral("  "), TScriptMode::smHTML);
        component.WriteHTML(html, QString(), TVEComponentList(false), excluded);
        return html.Text();
    }
    static QString Script(TCoreComponentBase& component)
    {
        TScriptGenerator script(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
        component.WriteScript(script, TVEComponentList(false), QString());
        return script.Text();
    }
    void AddMessage(TCoreComponentBase& component, const char* event, const QString& message)
    {
        // The action joins the page's library, and its ID goes in at position 0 of the event's
        // action list. FindEvent's result is used unchecked, so the event must be one the kind
        // has.
        auto* action = m_Page.Library().AddAction<TVLActionMessage>(QString());
        action->SetNewMessage(message);
        component.Events().FindEvent(QString::fromLatin1(event))->InsertActionID(&TVLActionID::StaticClassInfo(),
                                                                                  action->ID(), 0);
    }
    // The checked state of each radio button, in the order given.
    static std::vector<bool> States(std::initializer_list<const TVEComponentRadioButton*> buttons)
    {
        std::vector<bool> states;
        for (const TVEComponentRadioButton* b : buttons)
            states.push_back(b->Checked());
        return states;
    }

    TTestPageEditor m_Page;
};

QImage Pixels(const TVEBitmap& bmp)
{
    return QImage(reinterpret_cast<const uchar*>(bmp.GetScanLine(0)), bmp.Width(), bmp.Height(),
                  QImage::Format_ARGB32)
        .copy();
}
} // namespace

TEST_F(CoreCheckControls, NewKindsHaveTheirDefaultsAndReadBackWhatTheyStored)
{
    // Positions 4 and 6 are given here so that they can be checked after the reload below.
    auto& check = m_Page.Add<TVEComponentCheckBox>(QStringLiteral("0"), 4, 6);
    auto& radio = m_Page.Add<TVEComponentRadioButton>(QStringLiteral("0"), 1, 2);
    EXPECT_EQ(check.Name(), "CheckBox1");
    EXPECT_EQ(radio.Name(), "RadioButton1");
    EXPECT_EQ((std::pair{check.Width(), check.Height()}), (std::pair{13, 13}));
    EXPECT_EQ((std::pair{radio.Width(), radio.Height()}), (std::pair{12, 12}));
    EXPECT_FALSE(check.Checked());
    // "--- NONE ---" stands for no form and, below, for no group.
    EXPECT_EQ(check.FormFieldName(), "--- NONE ---");
    EXPECT_EQ(radio.GroupName(), "--- NONE ---");

    const QString text = QString::fromUtf8(m_Page.SaveBytes());
    // Captures each component tag's class and the rest of its opening tag. Attribute names are the
    // words before =", kept in the order the save writes them, so the expectation fixes that order
    // too.
    const QRegularExpression attributes(QStringLiteral("<(TVEComponent\\w+)\\b([^>]*)>"));
    QStringList stored;
    for (QRegularExpressionMatchIterator it = attributes.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList names;
        QRegularExpressionMatchIterator a = QRegularExpression(QStringLiteral("(\\w+)=\"")).globalMatch(m.captured(2));
        while (a.hasNext())
            names << a.next().captured(1);
        stored << m.captured(1) + ": " + names.join(' ');
    }
    EXPECT_EQ(stored.join("\n").toStdString(), QStringList({"TVEComponentCheckBox: ID Name Width Height Left Top ZOrder Visibility Checked FormName",
                                   "TVEComponentRadioButton: ID Name Width Height Left Top ZOrder Visibility Checked "
                                   "FormName GroupName"}).join("\n").toStdString());

    // Both quote kinds, markup, an ampersand, a closing script tag and a CRLF must all come back
    // unchanged after the save and load.
    const QString hostile = QStringLiteral("a\"b'<c>&d</script>\r\nline");
    check.SetChecked(true);
    check.SetFormFieldName(hostile);
    check.SetValue(hostile);
    radio.SetFormFieldName("Form1");
    radio.SetGroupName(hostile);
    radio.SetChecked(true);
    // Spaces around the value are kept in storage; only the HTML output trims them.
    radio.SetValue(" v ");
    AddMessage(radio, "OnClick", QStringLiteral("clicked"));
    const QByteArray saved = m_Page.SaveBytes();
    m_Page.LoadBytes(saved);
    // The second save must match the first byte for byte, so the load neither loses nor adds
    // anything.
    EXPECT_EQ(m_Page.SaveBytes(), saved);
    auto* c = dynamic_cast<TVEComponentCheckBox*>(m_Page.Page().FindByName("CheckBox1"));
    auto* r = dynamic_cast<TVEComponentRadioButton*>(m_Page.Page().FindByName("RadioButton1"));
    ASSERT_TRUE(c && r);
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(c->FormFieldName(), hostile);
    EXPECT_EQ(c->Value(), hostile);
    EXPECT_EQ((std::pair{c->Left(), c->Top()}), (std::pair{4, 6}));
    EXPECT_TRUE(r->Checked());
    EXPECT_EQ(r->GroupName(), hostile);
    EXPECT_EQ(r->FormFieldName(), "Form1");
    EXPECT_EQ(r->Value(), " v ");
    // The message action attached before the save is still attached after the reload.
    EXPECT_EQ(r->GetEventActionCount("OnClick", QString()), 1);
}

TEST_F(CoreCheckControls, ARadioGroupKeepsOneButtonChecked)
{
    struct TCase
    {
        const char* Name;
        std::function<std::vector<bool>(CoreCheckControls&)> Run;
        std::vector<bool> Expected;
    };
    const TCase cases[] = {
        {"checking B unchecks A", [](CoreCheckControls& t) {
             // Each case builds its buttons on a fresh page and returns their checked states in
             // the listed order.
             auto& a = t.Radio("G", true);
             auto& b = t.Radio("G", false);
             b.SetChecked(true);
             return States({&a, &b});
         }, {false, true}},
        {"no group never unchecks another", [](CoreCheckControls& t) {
             // "--- NONE ---" is the no-group placeholder, so two checked buttons there both stay
             // checked.
             auto& a = t.Radio("--- NONE ---", true);
             auto& b = t.Radio("--- NONE ---", true);
             return States({&a, &b});
         }, {true, true}},
        {"groups differing in case are different groups", [](CoreCheckControls& t) {
             // Group names are compared with case, so "G" and "g" hold one checked button each.
             auto& a = t.Radio("G", true);
             auto& b = t.Radio("g", true);
             return States({&a, &b});
         }, {true, true}},
        {"moving a checked button into a group unchecks that group's", [](CoreCheckControls& t) {
             auto& g = t.Radio("G", true);
             auto& h = t.Radio("H", true);
             auto& other = t.Radio("G", false);
             // g moves from G into H while checked, so h, already checked in H, is unchecked, and
             // other in G was never checked.
             g.SetGroupName("H");
             return States({&g, &h, &other});
         }, {true, false, false}},
        {"checking a checked button again changes nothing", [](CoreCheckControls& t) {
             auto& a = t.Radio("G", true);
             auto& b = t.Radio("G", false);
             // A copy may bring a second checked button into a group; only a change runs the rule.
             TVEComponentRadioButton copy(nullptr);
             copy.SetGroupName("G");
             copy.SetChecked(true);
             // Assign copies the checked state without the rule, which leaves a and b both checked
             // in G.
             b.Assign(copy);
             EXPECT_TRUE(a.Checked() && b.Checked());
             // b is already checked, so this call is no change and a stays checked.
             b.SetChecked(true);
             return States({&a, &b});
         }, {true, true}},
        {"the buttons of a group are found in containers too", [](CoreCheckControls& t) {
             // inner sits in a panel and is checked first; outer, added later in the same group,
             // unchecks it.
             auto& box = t.m_Page.Add<TTestPanel>();
             auto& inner = t.Radio("G", true, box.ID());
             auto& outer = t.Radio("G", true);
             return States({&inner, &outer});
         }, {false, true}},
        {"a button outside a tree finds no others", [](CoreCheckControls& t) {
             auto& a = t.Radio("G", true);
             // loose has the document but no place in the tree, so checking it leaves a checked,
             // and loose stays checked too.
             TVEComponentRadioButton loose(&t.m_Page.Editor().Document());
             loose.SetGroupName("G");
             loose.SetChecked(true);
             return States({&a, &loose});
         }, {true, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new page for each case keeps earlier buttons out of a later case's groups.
        m_Page.NewPage();
        EXPECT_EQ(c.Run(*this), c.Expected);
    }
}

TEST_F(CoreCheckControls, WhatTheGroupRuleChangesIsUndoneAndRedoneWithTheChangeThatCausedIt)
{
    TVisualEditorDev& editor = m_Page.Editor();
    const auto write = [&editor](const TVEComponentRadioButton& button, const char* property, const char* value) {
        // The final true records the write as an undo step.
        editor.SetCompProperty(button.ID(), QString::fromLatin1(property), QString::fromLatin1(value), true);
    };
    struct TCase
    {
        const char* Name;
        int Steps; // undo steps the edit records
        // Makes the buttons (A checked in G, and others), edits them, returns them in a fixed order.
        std::function<std::vector<const TVEComponentRadioButton*>(CoreCheckControls&)> Edit;
        std::vector<bool> Before;
        std::vector<bool> After;
    };
    const TCase cases[] = {
        {"checking B", 1,
         [&write](CoreCheckControls& t) -> std::vector<const TVEComponentRadioButton*> {
             auto& a = t.Radio("G", true);
             auto& b = t.Radio("G", false);
             write(b, "Checked", "True");
             return {&a, &b};
         },
         {true, false}, {false, true}},
        {"moving checked C into A's group", 1,
         [&write](CoreCheckControls& t) -> std::vector<const TVEComponentRadioButton*> {
             auto& a = t.Radio("G", true);
             auto& c = t.Radio("H", true);
             // C, checked in H, moves into G, which unchecks A; undoing that one step must give
             // both buttons back their checks.
             write(c, "GroupName", "G");
             return {&a, &c};
         },
         {true, true}, {false, true}},
        {"checking B, then C, in one group of steps", 1,
         [&write, &editor](CoreCheckControls& t) -> std::vector<const TVEComponentRadioButton*> {
             auto& a = t.Radio("G", true);
             auto& b = t.Radio("G", false);
             auto& c = t.Radio("G", false);
             // The guard lasts until the lambda returns, so both writes form a single step;
             // undoing it goes straight back to A checked.
             auto group = editor.UndoGroupGuard();
             write(b, "Checked", "True");
             write(c, "Checked", "True");
             return {&a, &b, &c};
         },
         {true, false, false}, {false, false, true}},
        {"checking B, then C, one step each", 2,
         [&write](CoreCheckControls& t) -> std::vector<const TVEComponentRadioButton*> {
             auto& a = t.Radio("G", true);
             auto& b = t.Radio("G", false);
             auto& c = t.Radio("G", false);
             write(b, "Checked", "True");
             write(c, "Checked", "True");
             return {&a, &b, &c};
         },
         {true, false, false}, {false, false, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Page.NewPage();
        const std::vector<const TVEComponentRadioButton*> buttons = c.Edit(*this);
        const auto states = [&buttons] {
            std::vector<bool> result;
            for (const TVEComponentRadioButton* b : buttons)
                result.push_back(b->Checked());
            return result;
        };
        EXPECT_EQ(states(), c.After);
        // The stack must hold exactly Steps entries after the edit, so the undo loops below reach
        // exactly the state before it.
        EXPECT_EQ(editor.UndoRedo().UndoStack().Count(), c.Steps);
        // Two rounds show that an undo after a redo restores the same states again.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < c.Steps; ++i)
                editor.Undo();
            EXPECT_EQ(states(), c.Before) << "undone";
            for (int i = 0; i < c.Steps; ++i)
                editor.Redo();
            EXPECT_EQ(states(), c.After) << "redone";
        }
    }

    // A write that records nothing leaves nothing to undo, what it implied included.
    m_Page.NewPage();
    auto& a = Radio("G", true);
    auto& b = Radio("G", false);
    // false records nothing, yet the group rule still unchecks a, and nothing is left to undo.
    editor.SetCompProperty(b.ID(), QStringLiteral("Checked"), QStringLiteral("True"), false);
    EXPECT_EQ(States({&a, &b}), (std::vector<bool>{false, true}));
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(CoreCheckControls, OfCheckedButtonsStoredInOneGroupTheOneReadLastStaysChecked)
{
    // A is checked and B unchecked in G, and C is checked in H.
    auto& a = Radio("G", true);
    auto& b = Radio("G", false);
    auto& c = Radio("H", true);
    TVLXMLDocument doc;
    m_Page.Save(doc);
    // Mark B checked in the file as well; the group rule runs while the page is read.
    const TVLXMLElement list = TVLXMLReader::FindElement(
        TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPage")), QStringLiteral("ComponentList"));
    for (TVLXMLElement e = list.FirstChildElement(); e; e = e.NextSiblingElement())
        if (e.Attribute("Name") == b.Name())
            e.SetAttribute("Checked", "1");
    // The names are copied before the load, and the buttons are looked up again by name afterwards
    // instead of through a, b and c.
    const QString names[] = {a.Name(), b.Name(), c.Name()};
    m_Page.Load(doc);
    std::vector<bool> states;
    for (const QString& name : names)
        states.push_back(dynamic_cast<TVEComponentRadioButton*>(m_Page.Page().FindByName(name))->Checked());
    // B, read after A, unchecks it, and C in group H is untouched, which gives {false, true,
    // true}.
    EXPECT_EQ(states, (std::vector<bool>{false, true, true}));
}

TEST_F(CoreCheckControls, ElementsCarryTheirValueStateGroupAndEvents)
{
    auto& check = m_Page.Add<TVEComponentCheckBox>();
    auto& radio = m_Page.Add<TVEComponentRadioButton>();
    // The default output has no value, checked state or events; the radio button writes its type
    // first and the check box writes it last.
    EXPECT_EQ(HTML(check).toStdString(), "<input id=\"CheckBox1\" class=\"ClCheckBox1\" type=\"checkbox\">");
    EXPECT_EQ(HTML(radio).toStdString(), "<input type=\"radio\" id=\"RadioButton1\" class=\"ClRadioButton1\">");
    // With no action on any event, no script is written.
    EXPECT_TRUE(Script(check).isEmpty());

    check.SetChecked(true);
    check.SetValue("  yes  ");
    check.SetFormFieldName("Form1");
    AddMessage(check, "OnClick", QStringLiteral("a"));
    AddMessage(check, "OnMouseOut", QStringLiteral("b"));
    // The value is written trimmed ("  yes  " becomes "yes") and Checked is bare. Each event with
    // an action gets a handler named Fn, then the component name, then the event. The form field
    // name does not appear.
    EXPECT_EQ(HTML(check).toStdString(), "<input id=\"CheckBox1\" class=\"ClCheckBox1\" type=\"checkbox\" value=\"yes\""
                                         " Checked onClick=\"FnCheckBox1OnClick()\" onMouseOut=\"FnCheckBox1OnMouseOut()\">");
    // There is one function per event, with CRLF line ends and a two-space body, and no line end
    // after the last function.
    EXPECT_EQ(Script(check).toStdString(), "function FnCheckBox1OnClick()\r\n{\r\n  alert(\"a\");\r\n}\r\n"
                                           "function FnCheckBox1OnMouseOut()\r\n{\r\n  alert(\"b\");\r\n}");

    radio.SetGroupName("Colours");
    radio.SetChecked(true);
    // A value of only spaces is left out entirely; the group is written as the name attribute.
    radio.SetValue("   ");
    AddMessage(radio, "OnFocus", QStringLiteral("f"));
    EXPECT_EQ(HTML(radio).toStdString(), "<input type=\"radio\" id=\"RadioButton1\" class=\"ClRadioButton1\""
                                         " name=\"Colours\" Checked onFocus=\"FnRadioButton1OnFocus()\">");
    EXPECT_EQ(Script(radio).toStdString(), "function FnRadioButton1OnFocus()\r\n{\r\n  alert(\"f\");\r\n}");

    // Quotes, markup and line breaks in the value and the group stay inside their attributes.
    const QString hostile = QStringLiteral("x\"y'z<b>&amp;</script>\r\n");
    check.SetValue(hostile);
    radio.SetGroupName(hostile);
    radio.SetValue(hostile);
    // " becomes &quot;, ' becomes &#39;, < becomes &lt;, > becomes &gt; and & becomes &amp;, so
    // "&amp;" turns into "&amp;amp;". The trailing CRLF is trimmed away, and the same text serves
    // for the radio button's name.
    const QString escaped = QStringLiteral("\"x&quot;y&#39;z&lt;b&gt;&amp;amp;&lt;/script&gt;\"");
    EXPECT_TRUE(HTML(check).contains(" value=" + escaped + " Checked")) << HTML(check).toStdString();
    EXPECT_TRUE(HTML(radio).contains(" name=" + escaped + " value=" + escaped + " Checked"))
        << HTML(radio).toStdString();
    // A single '<' means the whole output is one tag, and an even count of quotes means no
    // attribute value is left open.
    for (TCoreComponentBase* c : std::initializer_list<TCoreComponentBase*>{&check, &radio}) {
        EXPECT_EQ(HTML(*c).count('<'), 1);
        EXPECT_EQ(HTML(*c).count('"') % 2, 0);
    }

    // A kind named in the excluded classes writes nothing.
    EXPECT_TRUE(HTML(check, {&TVEComponentCheckBox::StaticClassInfo()}).isEmpty());
    EXPECT_TRUE(HTML(radio, {&TVEComponentRadioButton::StaticClassInfo()}).isEmpty());
}

TEST_F(CoreCheckControls, BothKindsWriteTheSameBareRule)
{
    auto& check = m_Page.Add<TVEComponentCheckBox>(QStringLiteral("0"), 30, 40);
    auto& radio = m_Page.Add<TVEComponentRadioButton>(QStringLiteral("0"), 30, 40);
    // The radio button is resized to the check box's default 13 x 13, so the two rule bodies match
    // and only the selector differs.
    radio.SetWidth(13);
    radio.SetHeight(13);
    const std::string rule = "{\r\n"
                             "  margin: 0px;\r\n"
                             "  padding: 0px;\r\n"
                             "  position: absolute;\r\n"
                             "  height: 13px;\r\n"
                             "  width: 13px;\r\n"
                             "  left: 30px;\r\n"
                             "  top: 40px;\r\n"
                             "  visibility: inherit;\r\n"
                             "}";
    EXPECT_EQ(CSS(check).toStdString(), ".ClCheckBox1\r\n" + rule);
    EXPECT_EQ(CSS(radio).toStdString(), ".ClRadioButton1\r\n" + rule);
    radio.SetVisible(false);
    // A hidden component writes visibility: hidden instead of inherit.
    EXPECT_TRUE(CSS(radio).contains("  visibility: hidden;\r\n"));
}

TEST_F(CoreCheckControls, PaintingStretchesThePictureOfTheStateOverTheComponent)
{
    // Back is an opaque background, and every paint clears the 40 x 40 bitmap to it first, so only
    // the component's own pixels differ.
    constexpr TArgb Back = 0xFF102030;
    TVEBitmap bmp(40, 40);
    const TVERect view{0, 0, 40, 40};
    const auto paint = [&](TCoreComponentBase& c, int x, int y) {
        bmp.Clear(Back);
        c.Paint(bmp, view, x, y);
        return Pixels(bmp);
    };

    auto& check = m_Page.Add<TVEComponentCheckBox>();
    // Painted at (5, 5), the 13 x 13 box covers columns and rows 5 to 17.
    const QImage unchecked = paint(check, 5, 5);
    check.SetChecked(true);
    const QImage checked = paint(check, 5, 5);
    EXPECT_NE(unchecked, checked);
    // Nothing outside the component's rectangle.
    for (const QImage& image : {unchecked, checked})
        for (int i = 0; i < 40; ++i) {
            // Rows and columns 4 and 18 border the box on all four sides and must keep the
            // background.
            EXPECT_EQ(image.pixel(i, 4), Back);
            EXPECT_EQ(image.pixel(4, i), Back);
            EXPECT_EQ(image.pixel(i, 18), Back);
            EXPECT_EQ(image.pixel(18, i), Back);
        }
    // Resized to 26 x 26 the picture is drawn twice as large.
    check.SetWidth(26);
    check.SetHeight(26);
    const QImage large = paint(check, 0, 0);
    // Each large pixel (x, y) must equal the small checked picture's pixel at (5 + x/2, 5 + y/2).
    // So x = 25 maps to 17, the small box's last column, and each source pixel becomes a 2 x 2
    // block. ASSERT stops at the first mismatch rather than reporting up to 676.
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x)
            ASSERT_EQ(large.pixel(x, y), checked.pixel(5 + x / 2, 5 + y / 2)) << x << "," << y;
    // (26, 26) lies just outside the enlarged box.
    EXPECT_EQ(large.pixel(26, 26), Back);

    // The radio button's corners let the surface show through; its face is white, its dot dark.
    auto& radio = m_Page.Add<TVEComponentRadioButton>();
    // The default 12 x 12 radio button is painted at the origin, so (0, 0) and (11, 11) are its
    // corners and (5, 5) is near its centre.
    const QImage empty = paint(radio, 0, 0);
    EXPECT_EQ(empty.pixel(0, 0), Back);
    EXPECT_EQ(empty.pixel(11, 11), Back);
    EXPECT_EQ(empty.pixel(5, 5), 0xFFFFFFFFu);
    radio.SetChecked(true);
    const QImage dot = paint(radio, 0, 0);
    EXPECT_EQ(dot.pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(dot.pixel(0, 0), Back);
}

TEST_F(CoreCheckControls, RowsEventsAndAllowedActionsAreTheKinds)
{
    struct TCase
    {
        std::unique_ptr<TCoreComponentBase> Component;
        QStringList Rows;
    };
    // The shared rows come first and the kind's own rows after, in an order that differs between
    // the two kinds.
    const QStringList base{"Name", "Height", "Left", "Top", "Width", "Visibility"};
    TCase cases[] = {
        {std::make_unique<TVEComponentCheckBox>(nullptr), base + QStringList{"FormName", "Checked", "Value"}},
        {std::make_unique<TVEComponentRadioButton>(nullptr), base + QStringList{"FormName", "Value", "GroupName", "Checked"}},
    };
    for (TCase& c : cases) {
        SCOPED_TRACE(c.Component->ClassType().GetTypeName().toStdString());
        TVLItemDescriptionList rows;
        c.Component->FillItemDescriptions(rows);
        QStringList names;
        for (int i = 0; i < rows.Count(); ++i) {
            const TVLItemDescription& row = rows.GetItem(i);
            names << row.PropertyName();
            // Only the kind's own rows are checked for multi-select, the "Form" category, caption
            // and editor.
            if (i < base.size())
                continue;
            EXPECT_TRUE(row.MultiSelect());
            EXPECT_EQ(row.Category(), "Form");
            // at() throws for any row not listed here, so an unexpected own row fails the test.
            const std::map<QString, std::pair<QString, TVLItemEditorKind>> kinds{
                {"FormName", {"Name", TVLItemEditorKind::FixedList}},
                {"Checked", {"Checked", TVLItemEditorKind::Binary}},
                {"Value", {"Value", TVLItemEditorKind::Text}},
                {"GroupName", {"Group", TVLItemEditorKind::EditableList}}};
            EXPECT_EQ(row.Caption(), kinds.at(row.PropertyName()).first);
            EXPECT_EQ(row.EditorKind(), kinds.at(row.PropertyName()).second);
        }
        EXPECT_EQ(names, c.Rows);
        EXPECT_EQ(c.Component->MainPropertyName(), "Value");
        // indexOf gives the Checked row's position, and the cast throws unless that row is a
        // binary description.
        const auto& checked = dynamic_cast<const TVLBinaryItemDescription&>(rows.GetItem(int(c.Rows.indexOf("Checked"))));
        EXPECT_EQ(checked.FalseText() + "/" + checked.TrueText(), "False/True");
        EXPECT_FALSE(checked.UsePictures());

        EXPECT_EQ(c.Component->GetEventNames(),
                  QStringList({"OnBlur", "OnClick", "OnDblClick", "OnFocus", "OnMouseOver", "OnMouseOut"}));
        QStringList allowed;
        for (const TRecActionClass& entry : c.Component->AllowedActions())
            allowed << entry.Name;
        EXPECT_EQ(allowed, QStringList({"Checked", "Position", "Visibility"}));
    }
    TVEComponentCheckBox a(nullptr);
    TVEComponentCheckBox b(nullptr);
    TVEComponentRadioButton r(nullptr);
    // Two check boxes share one allowed-actions object and the radio button has another, so the
    // list is kept per kind.
    EXPECT_EQ(&a.AllowedActions(), &b.AllowedActions());
    EXPECT_NE(&a.AllowedActions(), &r.AllowedActions());
    // A kind is found both by its short type name and by its class name.
    EXPECT_EQ(ComponentClassFromTypeName("CheckBox"), &TVEComponentCheckBox::StaticClassInfo());
    EXPECT_EQ(ComponentClassFromName("TVEComponentRadioButton"), &TVEComponentRadioButton::StaticClassInfo());
}

TEST_F(CoreCheckControls, AssignCopiesTheOwnPropertiesWithoutTheGroupRule)
{
    auto& a = Radio("G", true);
    TVEComponentRadioButton source(nullptr);
    source.SetGroupName("G");
    source.SetChecked(true);
    source.SetFormFieldName("Form1");
    source.SetValue("v");
    auto& b = Radio("H", false);
    // Assign copies the group, checked state, form name and value from a source outside the page
    // without running the group rule, so a and b are both checked in G.
    b.Assign(source);
    EXPECT_TRUE(a.Checked());
    EXPECT_TRUE(b.Checked());
    EXPECT_EQ(b.GroupName(), "G");
    EXPECT_EQ(b.FormFieldName(), "Form1");
    EXPECT_EQ(b.Value(), "v");

    auto& check = m_Page.Add<TVEComponentCheckBox>();
    check.SetChecked(true);
    check.SetFormFieldName("Form2");
    check.SetValue("w");
    TVEComponentCheckBox copy(&m_Page.Editor().Document());
    // The copy has the document but no place in the tree; Assign carries the name over as well.
    copy.Assign(check);
    EXPECT_TRUE(copy.Checked());
    EXPECT_EQ(copy.FormFieldName(), "Form2");
    EXPECT_EQ(copy.Value(), "w");
    EXPECT_EQ(copy.Name(), check.Name());
}
