// Tests of the button, edit and memo kinds: stored attributes, export, hostile text, painting and rows.

#include "CoreActions_Kinds.h"
#include "CoreBitmapUtils.h"
#include "CoreComponentsForm.h"
#include "CoreUtils.h"
#include "PageTestKinds.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace
{
// Class info of the action-ID type, passed by AddMessage as the first argument when it links an
// action to an event.
TVLActionIDClass Ref()
{
    return &TVLActionID::StaticClassInfo();
}

// A page editor with the form controls registered.
class CoreFormControls : public testing::Test
{
protected:
    // Runs before every test, so the kinds are registered ahead of any Add, Load or class-name
    // lookup the test makes.
    void SetUp() override { RegisterFormControlKinds(); }

    // The attribute names of the first element of that name in the saved page, in order.
    QStringList StoredAttributes(const QString& element)
    {
        // Saves the whole page and reads it as UTF-8, so the result reflects what is stored rather
        // than the live objects.
        const QString text = QString::fromUtf8(m_Page.SaveBytes());
        // The \b keeps a name from matching a longer element, e.g. "TVEComponentEdit" won't match
        // "<TVEComponentEditX". The capture runs to the first '>', so it holds only the opening
        // tag's attributes.
        const QRegularExpression tag(QLatin1Char('<') + element + QStringLiteral("\\b([^>]*)>"));
        const QRegularExpressionMatch match = tag.match(text);
        // On no match the test is marked failed but goes on; captured(1) is then empty and the
        // returned list is empty.
        EXPECT_TRUE(match.hasMatch()) << element.toStdString();
        QStringList names;
        // Takes each word directly followed by =" in stored order; for ` ID="3" Name="Edit1"` it
        // yields ID then Name.
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("(\\w+)=\"")).globalMatch(match.captured(1));
        while (it.hasNext())
            names << it.next().captured(1);
        return names;
    }

    // Each helper builds a fresh generator in one mode with a two-space indent, which is why
    // expected rule and function bodies start with two spaces.
    template <typename T>
    QString CSS(T& component)
    {
        TScriptGenerator css(QString(), QStringLiteral("  "), TScriptMode::smCSS);
        component.WriteCSS(css);
        return css.Text();
    }
    template <typename T>
    QString HTML(T& component)
    {
        TScriptGenerator html(QString(), QStringLiteral("  "), TScriptMode::smHTML);
        // The empty braces exclude no classes; the HTML test later passes the memo's class info
        // there to show that an excluded kind writes nothing.
        component.WriteHTML(html, QString(), TVEComponentList(false), {});
        return html.Text();
    }
    template <typename T>
    QString Script(T& component)
    {
        TScriptGenerator script(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
        component.WriteScript(script, TVEComponentList(false), QString());
        return script.Text();
    }
    // Adds a message action to the page library and links its ID at position 0 of the named event.
    // The event name must be one the component defines, because the found event is dereferenced
    // directly.
    void AddMessage(TCoreComponentBase& component, const char* event, const QString& message)
    {
        auto* action = m_Page.Library().AddAction<TVLActionMessage>(QString());
        action->SetNewMessage(message);
        TVLEvent* target = component.Events().FindEvent(QString::fromLatin1(event));
        target->InsertActionID(Ref(), action->ID(), 0);
    }

    // gtest builds a new fixture for each test, so every test works on its own page editor.
    TTestPageEditor m_Page;
};

// Expected order of the attributes every kind stores first. LookAttributes follow them, then each
// kind's own attributes.
const QStringList CommonAttributes{"ID", "Name", "Width", "Height", "Left", "Top", "ZOrder", "Visibility"};
const QStringList LookAttributes{"BackColor", "BorderColor", "BorderStyle", "BorderWidth", "Caption",
                                 "FontColor", "FontFamily", "FontSize", "FontStyle"};
} // namespace

TEST_F(CoreFormControls, NewKindsHaveTheirDefaultsAndStoreTheirAttributesInOrder)
{
    // Each kind numbers its own names, so the first of each kind ends in 1 even though three
    // components share the page.
    auto& button = m_Page.Add<TVEComponentButton>(QStringLiteral("0"), 5, 7);
    auto& edit = m_Page.Add<TVEComponentEdit>(QStringLiteral("0"), 5, 7);
    auto& memo = m_Page.Add<TVEComponentMemo>(QStringLiteral("0"), 5, 7);
    EXPECT_EQ(button.Name(), "Button1");
    EXPECT_EQ(edit.Name(), "Edit1");
    EXPECT_EQ(memo.Name(), "Memo1");
    EXPECT_EQ((std::pair{button.Width(), button.Height()}), (std::pair{100, 30}));
    EXPECT_EQ((std::pair{edit.Width(), edit.Height()}), (std::pair{100, 20}));
    EXPECT_EQ((std::pair{memo.Width(), memo.Height()}), (std::pair{200, 200}));

    // The button stores nothing after the shared and look attributes. Edit adds FormName, Password
    // and TextAlignement; memo adds the same without Password.
    EXPECT_EQ(StoredAttributes("TVEComponentButton"), CommonAttributes + LookAttributes);
    EXPECT_EQ(StoredAttributes("TVEComponentEdit"),
              (CommonAttributes + LookAttributes + QStringList{"FormName", "Password", "TextAlignement"}));
    EXPECT_EQ(StoredAttributes("TVEComponentMemo"),
              (CommonAttributes + LookAttributes + QStringList{"FormName", "TextAlignement"}));

    TVLXMLDocument doc;
    m_Page.Save(doc);
    const TVLXMLElement list = TVLXMLReader::FindElement(
        TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPage")), QStringLiteral("ComponentList"));
    struct TCase
    {
        const char* Element;
        const char* BackColor;
        const char* Caption;
    };
    // The button differs only in its grey back colour. Edit and memo default to white, and each
    // caption is the kind's type name.
    for (const TCase& c : {TCase{"TVEComponentButton", "#C0C0C0", "Button"}, TCase{"TVEComponentEdit", "#FFFFFF", "Edit"},
                           TCase{"TVEComponentMemo", "#FFFFFF", "Memo"}}) {
        SCOPED_TRACE(c.Element);
        const TVLXMLElement e = TVLXMLReader::FindElement(list, QString::fromLatin1(c.Element));
        EXPECT_EQ(e.Attribute("BackColor"), c.BackColor);
        EXPECT_EQ(e.Attribute("Caption"), c.Caption);
        EXPECT_EQ(e.Attribute("BorderColor"), "#999999");
        EXPECT_EQ(e.Attribute("BorderStyle"), "default");
        EXPECT_EQ(e.Attribute("BorderWidth"), "2");
        EXPECT_EQ(e.Attribute("FontColor"), "#000000");
        EXPECT_EQ(e.Attribute("FontFamily"), "Arial");
        EXPECT_EQ(e.Attribute("FontSize"), "10");
        EXPECT_EQ(e.Attribute("FontStyle"), "[]");
        // Only edit and memo store FormName, so the button case skips this check.
        if (e.HasAttribute("FormName")) {
            EXPECT_EQ(e.Attribute("FormName"), "--- NONE ---");
        }
    }
    // A false Password is stored as "0".
    EXPECT_EQ(TVLXMLReader::FindElement(list, QStringLiteral("TVEComponentEdit")).Attribute("Password"), "0");
}

TEST_F(CoreFormControls, EveryKindReadsBackWhatItStored)
{
    // Holds quotes, markup, an ampersand, closing tags and CRLF, to show that stored text survives
    // escaping unchanged.
    const QString hostile = QStringLiteral("a\"b'<c>&d</textarea></script>\r\nline");
    auto& button = m_Page.Add<TVEComponentButton>();
    button.SetBackColor("#123abc");
    button.SetBorderStyle("outset");
    button.SetBorderWidth(4);
    button.SetCaption(hostile);
    button.SetFontStyle(TVLFontStyle{fsBold, fsItalic});
    auto& edit = m_Page.Add<TVEComponentEdit>(QStringLiteral("0"), 10, 20);
    edit.SetPassword(true);
    edit.SetTextAlignement("right");
    edit.SetFormFieldName("Form1");
    edit.SetFontFamily(hostile);
    edit.SetVisible(false);
    auto& memo = m_Page.Add<TVEComponentMemo>();
    memo.SetCaption(hostile);
    memo.SetTextAlignement("center");
    memo.SetFontColor("#00ff00");
    AddMessage(memo, "OnChange", QStringLiteral("changed"));

    // Saving after a load must give the very same bytes, so load restores every attribute that
    // save writes, in the same order.
    const QByteArray saved = m_Page.SaveBytes();
    m_Page.LoadBytes(saved);
    EXPECT_EQ(m_Page.SaveBytes(), saved);

    auto* b = dynamic_cast<TVEComponentButton*>(m_Page.Page().FindByName("Button1"));
    auto* e = dynamic_cast<TVEComponentEdit*>(m_Page.Page().FindByName("Edit1"));
    auto* m = dynamic_cast<TVEComponentMemo*>(m_Page.Page().FindByName("Memo1"));
    ASSERT_TRUE(b && e && m);
    // Colours read back in upper case. The value form adds a full alpha byte, so "#123abc" becomes
    // 0xFF123ABC.
    EXPECT_EQ(b->BackColor(), "#123ABC");
    EXPECT_EQ(b->BackColorValue(), 0xFF123ABCu);
    EXPECT_EQ(b->BorderStyle(), "outset");
    EXPECT_EQ(b->BorderWidth(), 4);
    EXPECT_EQ(b->Caption(), hostile);
    EXPECT_EQ(b->FontStyle(), (TVLFontStyle{fsBold, fsItalic}));
    EXPECT_TRUE(e->Password());
    EXPECT_EQ(e->TextAlignement(), "right");
    EXPECT_EQ(e->FormFieldName(), "Form1");
    EXPECT_EQ(e->FontFamily(), hostile);
    EXPECT_EQ((std::pair{e->Left(), e->Top()}), (std::pair{10, 20}));
    EXPECT_FALSE(e->Visible());
    EXPECT_EQ(m->Caption(), hostile);
    EXPECT_EQ(m->FontColor(), "#00FF00");
    // The message action linked by AddMessage survives the round trip together with its event
    // link.
    EXPECT_EQ(m->GetEventActionCount("OnChange", QString()), 1);
}

TEST_F(CoreFormControls, StoredKeywordsAndSizesAreReadWithinTheirChoices)
{
    m_Page.Add<TVEComponentEdit>();
    TVLXMLDocument doc;
    m_Page.Save(doc);
    // Edits the saved XML directly, so load is fed values that the setters would not produce.
    TVLXMLElement edit = TVLXMLReader::FindElement(
        TVLXMLReader::FindElement(TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPage")),
                                  QStringLiteral("ComponentList")),
        QStringLiteral("TVEComponentEdit"));
    struct TCase
    {
        const char* Style;
        const char* Alignment;
        const char* Size;
        const char* ReadStyle;
        const char* ReadAlignment;
        int ReadSize;
    };
    // Keywords are read without regard to case, so "SOLID" becomes "solid". An unknown style falls
    // back to "default" and an unknown alignment to "left". Font size is clamped to 1..5000, so
    // 999999 reads as 5000 and -3 as 1.
    for (const TCase& c : {TCase{"SOLID", "Right", "12", "solid", "right", 12},
                           TCase{"dotted;}</style>", "justify\"", "999999", "default", "left", 5000},
                           TCase{"none", "center", "-3", "none", "center", 1}}) {
        SCOPED_TRACE(c.Style);
        edit.SetAttribute("BorderStyle", c.Style);
        edit.SetAttribute("TextAlignement", c.Alignment);
        edit.SetAttribute("FontSize", c.Size);
        // Reloads the same document on each pass; only these three attributes change between
        // passes.
        m_Page.Load(doc);
        auto* e = dynamic_cast<TVEComponentEdit*>(m_Page.Page().FindByName("Edit1"));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->BorderStyle(), c.ReadStyle);
        EXPECT_EQ(e->TextAlignement(), c.ReadAlignment);
        EXPECT_EQ(e->FontSize(), c.ReadSize);
    }
}

TEST_F(CoreFormControls, RulesWriteTheInnerSizeOfInputFieldsAndTheFullSizeOfButtons)
{
    auto& button = m_Page.Add<TVEComponentButton>(QStringLiteral("0"), 10, 20);
    // The button keeps its full 100x30 size. With the default style it writes no border line and
    // no text-align line.
    EXPECT_EQ(CSS(button).toStdString(), ".ClButton1\r\n{\r\n"
                           "  background-color: #C0C0C0;\r\n"
                           "  font-family: \"Arial\";\r\n"
                           "  color: #000000;\r\n"
                           "  font-size: 10pt;\r\n"
                           "  font-style: normal;\r\n"
                           "  font-weight: normal;\r\n"
                           "  padding: 0px;\r\n"
                           "  position: absolute;\r\n"
                           "  height: 30px;\r\n"
                           "  width: 100px;\r\n"
                           "  left: 10px;\r\n"
                           "  top: 20px;\r\n"
                           "  visibility: inherit;\r\n"
                           "}");

    auto& memo = m_Page.Add<TVEComponentMemo>();
    memo.SetFontStyle(TVLFontStyle{fsBold, fsItalic});
    memo.SetTextAlignement("center");
    memo.SetVisible(false);
    // Bold and italic split into font-style and font-weight, and a hidden memo writes "visibility:
    // hidden" instead of inherit. Its default 200x200 size, less the default 2px border on each
    // side, gives 196px.
    EXPECT_EQ(CSS(memo).toStdString(), ".ClMemo1\r\n{\r\n"
                         "  background-color: #FFFFFF;\r\n"
                         "  font-family: \"Arial\";\r\n"
                         "  color: #000000;\r\n"
                         "  font-size: 10pt;\r\n"
                         "  font-style: italic;\r\n"
                         "  font-weight: bold;\r\n"
                         "  margin: 0px;\r\n"
                         "  padding: 0px;\r\n"
                         "  position: absolute;\r\n"
                         "  height: 196px;\r\n"
                         "  width: 196px;\r\n"
                         "  left: 0px;\r\n"
                         "  top: 0px;\r\n"
                         "  text-align: center;\r\n"
                         "  visibility: hidden;\r\n"
                         "}");

    auto& edit = m_Page.Add<TVEComponentEdit>();
    // Worked with width 3: solid and inset take 3 off each side, so 100-6=94 and 20-6=14. None
    // keeps the full size yet still writes a border line. Default writes no border line and takes
    // 2 per side, giving 96x16 whatever width was set.
    edit.SetBorderWidth(3);
    struct TCase
    {
        const char* Style;
        const char* Border; // empty: no declaration
        const char* Height;
        const char* Width;
    };
    for (const TCase& c : {TCase{"solid", "3px solid #999999", "14px", "94px"},
                           TCase{"none", "3px none #999999", "20px", "100px"},
                           TCase{"default", "", "16px", "96px"}, TCase{"inset", "3px inset #999999", "14px", "94px"}}) {
        SCOPED_TRACE(c.Style);
        edit.SetBorderStyle(c.Style);
        // The button gets the same style and width on each pass, to show that its written size
        // never changes.
        button.SetBorderStyle(c.Style);
        button.SetBorderWidth(3);
        const QString css = CSS(edit);
        EXPECT_EQ(css.contains(QStringLiteral("  border: ") + c.Border + ";\r\n"), *c.Border != 0);
        // Together with the check above, this requires that with the default style the word
        // "border" appears nowhere in the rule.
        EXPECT_EQ(css.contains("border"), *c.Border != 0);
        EXPECT_TRUE(css.contains(QStringLiteral("  height: ") + c.Height + ";\r\n"));
        EXPECT_TRUE(css.contains(QStringLiteral("  width: ") + c.Width + ";\r\n"));
        EXPECT_TRUE(css.contains("  text-align: left;\r\n"));
        EXPECT_TRUE(CSS(button).contains("  height: 30px;\r\n  width: 100px;\r\n"));
    }
}

TEST_F(CoreFormControls, ElementsCarryValueTypeAndTheEventsThatHaveActions)
{
    auto& button = m_Page.Add<TVEComponentButton>();
    // With no actions the input carries only id, class, type and value.
    EXPECT_EQ(HTML(button).toStdString(), "<input id=\"Button1\" class=\"ClButton1\" type=\"button\" value=\"Button\">");
    AddMessage(button, "OnClick", QStringLiteral("hi"));
    AddMessage(button, "OnMouseOut", QStringLiteral("bye"));
    // Handler attributes appear only for events that have actions. Each is named Fn plus the
    // component name plus the event name, in the event list's order.
    EXPECT_EQ(HTML(button).toStdString(), "<input id=\"Button1\" class=\"ClButton1\" type=\"button\" value=\"Button\""
                            " onClick=\"FnButton1OnClick()\" onMouseOut=\"FnButton1OnMouseOut()\">");
    EXPECT_EQ(Script(button).toStdString(), "function FnButton1OnClick()\r\n{\r\n  alert(\"hi\");\r\n}\r\n"
                              "function FnButton1OnMouseOut()\r\n{\r\n  alert(\"bye\");\r\n}");

    auto& edit = m_Page.Add<TVEComponentEdit>();
    // No actions means no script text at all.
    EXPECT_TRUE(Script(edit).isEmpty());
    edit.SetPassword(true);
    edit.SetCaption("   ");
    AddMessage(edit, "OnChange", QStringLiteral("x"));
    // A caption of only spaces writes no value attribute, and the password flag switches the type
    // to password.
    EXPECT_EQ(HTML(edit).toStdString(), "<input id=\"Edit1\" class=\"ClEdit1\" type=\"password\" onChange=\"FnEdit1OnChange()\">");
    EXPECT_EQ(Script(edit).toStdString(), "function FnEdit1OnChange()\r\n{\r\n  alert(\"x\");\r\n}");
    edit.SetPassword(false);
    edit.SetCaption(" two words ");
    // The caption is trimmed at both ends before it is written as the value.
    EXPECT_TRUE(HTML(edit).startsWith("<input id=\"Edit1\" class=\"ClEdit1\" type=\"text\" value=\"two words\""));

    auto& memo = m_Page.Add<TVEComponentMemo>();
    memo.SetCaption("one\r\ntwo");
    // The memo writes its caption twice: escaped as character references in value, and as raw text
    // between the tags.
    EXPECT_EQ(HTML(memo).toStdString(), "<textarea id=\"Memo1\" class=\"ClMemo1\" value=\"one&#13;&#10;two\">one\r\ntwo</textarea>");

    // A kind named in the excluded classes writes nothing.
    TScriptGenerator html(QString(), QString(), TScriptMode::smHTML);
    memo.WriteHTML(html, QString(), TVEComponentList(false), {&TVEComponentMemo::StaticClassInfo()});
    EXPECT_TRUE(html.Text().isEmpty());
}

TEST_F(CoreFormControls, HostileTextNeverLeavesItsPlace)
{
    const QString hostile = QStringLiteral("x\"y'z<b>&amp;</textarea></script></style>");
    auto& button = m_Page.Add<TVEComponentButton>();
    auto& edit = m_Page.Add<TVEComponentEdit>();
    auto& memo = m_Page.Add<TVEComponentMemo>();
    const auto spoil = [&](auto& c) {
        c.SetCaption(hostile);
        c.SetFontFamily(hostile);
        c.SetBorderStyle(hostile);
        c.SetBackColor(hostile);
        c.SetBorderColor(hostile);
        c.SetFontColor(hostile);
    };
    spoil(button);
    spoil(edit);
    spoil(memo);
    edit.SetFormFieldName(hostile);
    edit.SetTextAlignement(hostile);
    memo.SetFormFieldName(hostile);
    memo.SetTextAlignement(hostile);

    // In attributes the quote, apostrophe, <, > and & are all escaped, and the "&amp;" already in
    // the text is escaped again.
    const QString value = QStringLiteral(" value=\"x&quot;y&#39;z&lt;b&gt;&amp;amp;&lt;/textarea&gt;&lt;/script&gt;"
                                         "&lt;/style&gt;\"");
    struct TCase
    {
        TCoreComponentBase* Component;
        QString Tail;
    };
    // Inside the textarea only <, > and & are escaped; the quotes stay raw.
    for (const TCase& c : {TCase{&button, value + ">"}, TCase{&edit, value + ">"},
                           TCase{&memo, value + ">x\"y'z&lt;b&gt;&amp;amp;&lt;/textarea&gt;&lt;/script&gt;"
                                                "&lt;/style&gt;</textarea>"}}) {
        SCOPED_TRACE(c.Component->Name().toStdString());
        const QString html = HTML(*c.Component);
        EXPECT_TRUE(html.endsWith(c.Tail)) << html.toStdString();
        // Counting '<' shows that no raw tag slipped in: one for the input, and two for the
        // textarea's opening and closing tags.
        EXPECT_EQ(html.count('<'), c.Component == &memo ? 2 : 1);
        EXPECT_FALSE(html.contains("</script"));

        const QString css = CSS(*c.Component);
        EXPECT_FALSE(css.contains('<')) << css.toStdString();
        // A single '{' means the hostile text never opened a second rule.
        EXPECT_EQ(css.count('{'), 1);
        EXPECT_TRUE(css.contains("  font-family: " + CSSFontFamily(hostile) + ";\r\n"));
        // Colours keep their "#RRGGBB" form whatever was typed (only the hex digit "b" survives here).
        EXPECT_TRUE(css.contains("  background-color: #00000B;\r\n")) << css.toStdString();
        // A hostile border style is read as the default style, so no border line is written.
        // Hostile alignment falls back to left.
        EXPECT_FALSE(css.contains("border"));
        if (c.Component != &button) {
            EXPECT_TRUE(css.contains("  text-align: left;\r\n"));
        }
    }
}

TEST_F(CoreFormControls, PaintingDrawsTheBorderBackgroundAndText)
{
    using namespace CoreBitmapUtils;
    TVEBitmap bmp(240, 240);
    const TVERect view{0, 0, 240, 240};

    auto& button = m_Page.Add<TVEComponentButton>();
    // The caption is cleared so that text drawing doesn't touch the checked pixels.
    button.SetCaption(QString());
    bmp.Clear(0xFF000000);
    // Worked numbers: at 10,10 the 100x30 button covers x 10..109 and y 10..39, so (110,40) keeps
    // the black clear colour.
    button.Paint(bmp, view, 10, 10);
    EXPECT_EQ(*bmp.GetPixelAddress(10, 10), WhiteColor); // raised: light top-left
    EXPECT_EQ(*bmp.GetPixelAddress(109, 39), DarkColor); // dark bottom-right
    EXPECT_EQ(*bmp.GetPixelAddress(60, 25), FaceColor);  // the back colour #C0C0C0
    EXPECT_EQ(*bmp.GetPixelAddress(110, 40), 0xFF000000u);

    auto& edit = m_Page.Add<TVEComponentEdit>();
    edit.SetBorderStyle("solid");
    edit.SetBorderWidth(3);
    edit.SetBorderColor("#FF0000");
    edit.SetBackColor("#00FF00");
    edit.SetCaption(QString());
    bmp.Clear(0xFF000000);
    // With a 3px solid border at 5,5, x and y from 5 to 7 are red and 8 is the first inside pixel.
    // The 100x20 edit ends at 104,24, so the inside ends at 101,21.
    edit.Paint(bmp, view, 5, 5);
    EXPECT_EQ(*bmp.GetPixelAddress(5, 5), 0xFFFF0000u);
    EXPECT_EQ(*bmp.GetPixelAddress(7, 24), 0xFFFF0000u);
    EXPECT_EQ(*bmp.GetPixelAddress(8, 8), 0xFF00FF00u);
    EXPECT_EQ(*bmp.GetPixelAddress(101, 21), 0xFF00FF00u);

    // A password paints one star per character, whatever the characters are.
    const auto paint = [&](const QString& caption, bool password) {
        edit.SetCaption(caption);
        edit.SetPassword(password);
        bmp.Clear(0xFF000000);
        edit.Paint(bmp, view, 5, 5);
        // QImage wraps the bitmap memory without copying it. copy() is therefore needed before the
        // next paint clears and redraws the same buffer.
        return QImage(reinterpret_cast<const uchar*>(bmp.GetScanLine(0)), 240, 240, QImage::Format_ARGB32).copy();
    };
    const QImage stars = paint("***", false);
    // Compares with plain "***" painted without the flag. An empty caption must differ, which
    // shows the stars really draw something.
    EXPECT_EQ(paint("abc", true), stars);
    EXPECT_NE(paint("abc", false), stars);
    EXPECT_NE(stars, paint(QString(), false));

    // The memo keeps room for its scroll bars at the right and the bottom.
    auto& memo = m_Page.Add<TVEComponentMemo>();
    memo.SetBackColor("#0000FF");
    memo.SetCaption(QString());
    bmp.Clear(0xFF000000);
    memo.Paint(bmp, view, 0, 0);
    EXPECT_EQ(*bmp.GetPixelAddress(0, 0), GreyColor); // sunken: dark top-left
    // Pixels 190 across or 190 down still lie inside the 200px memo, yet they aren't the back
    // colour, because room is kept for the scroll bars there.
    EXPECT_EQ(*bmp.GetPixelAddress(100, 100), 0xFF0000FFu);
    EXPECT_NE(*bmp.GetPixelAddress(190, 100), 0xFF0000FFu);
    EXPECT_NE(*bmp.GetPixelAddress(100, 190), 0xFF0000FFu);
}

TEST_F(CoreFormControls, RowsFollowTheBaseInTheirOrder)
{
    struct TCase
    {
        std::unique_ptr<TCoreComponentBase> Component;
        QStringList Rows;
        const char* MainProperty;
    };
    const QStringList base{"Name", "Height", "Left", "Top", "Width", "Visibility", "BackColor", "BorderColor",
                           "BorderStyle", "BorderWidth"};
    const QStringList font{"FontColor", "FontFamily", "FontSize", "FontStyle"};
    // Components are made with nullptr, so rows are checked without a page.
    TCase cases[] = {
        {std::make_unique<TVEComponentButton>(nullptr), base + font + QStringList{"Caption"}, "Caption"},
        {std::make_unique<TVEComponentEdit>(nullptr),
         base + QStringList{"TextAlignement"} + font + QStringList{"Caption", "Password", "FormName"}, "Caption"},
        {std::make_unique<TVEComponentMemo>(nullptr),
         base + QStringList{"TextAlignement"} + font + QStringList{"Caption", "FormName"}, "esLongStringEditor"},
    };
    for (TCase& c : cases) {
        SCOPED_TRACE(c.MainProperty);
        TVLItemDescriptionList rows;
        c.Component->FillItemDescriptions(rows);
        QStringList names;
        for (int i = 0; i < rows.Count(); ++i) {
            names << rows.GetItem(i).PropertyName();
            // Only rows after the first are checked for multi-select.
            if (i > 0) {
                EXPECT_TRUE(rows.GetItem(i).MultiSelect());
            }
        }
        EXPECT_EQ(names, c.Rows);
        EXPECT_EQ(c.Component->MainPropertyName(), c.MainProperty);
        // The Caption and FontSize rows are found at their expected positions, so these checks
        // hold for all three kinds.
        const TVLItemDescription& caption = rows.GetItem(int(c.Rows.indexOf("Caption")));
        EXPECT_EQ(caption.Category() + "/" + caption.Caption(), "Caption/Text");
        const TVLItemDescription& size = rows.GetItem(int(c.Rows.indexOf("FontSize")));
        EXPECT_EQ(size.Category(), "Caption,Font");
        // The minimum of 1 matches the lower clamp applied on load.
        EXPECT_EQ(dynamic_cast<const TVLIntegerItemDescription&>(size).MinValue(), 1);
    }
    TVLItemDescriptionList memoRows;
    TVEComponentMemo memo(nullptr);
    memo.FillItemDescriptions(memoRows);
    // For the memo, index 15 is Caption: 10 base rows, then TextAlignement, then 4 font rows.
    const auto& text = dynamic_cast<const TVLEditorItemDescription&>(memoRows.GetItem(15));
    EXPECT_EQ(text.EditorTag(), VLEditorTag::LongStringEditor);
    EXPECT_EQ(text.EditorKind(), TVLItemEditorKind::EditorButton);
    TVLItemDescriptionList editRows;
    TVEComponentEdit edit(nullptr);
    edit.FillItemDescriptions(editRows);
    // For the edit, index 16 is Password, shown with a binary editor, and 17 is FormName, shown
    // with a fixed list.
    EXPECT_EQ(editRows.GetItem(16).EditorKind(), TVLItemEditorKind::Binary);
    EXPECT_EQ(editRows.GetItem(17).EditorKind(), TVLItemEditorKind::FixedList);
}

TEST_F(CoreFormControls, EventsAllowedActionsAndClassesAreTheKinds)
{
    const auto kinds = [](const TCoreComponentBase& c) {
        QStringList names;
        for (const TRecActionClass& entry : c.AllowedActions())
            names << entry.Name;
        return names;
    };
    TVEComponentButton button(nullptr);
    TVEComponentButton other(nullptr);
    TVEComponentEdit edit(nullptr);
    TVEComponentMemo memo(nullptr);
    // Allowed action names come sorted. Only edit and memo add TextAlignement.
    EXPECT_EQ(kinds(button), QStringList({"BackColor", "Border", "Caption", "Font", "Position", "Visibility"}));
    EXPECT_EQ(kinds(edit),
              QStringList({"BackColor", "Border", "Caption", "Font", "Position", "TextAlignement", "Visibility"}));
    EXPECT_EQ(kinds(memo), kinds(edit));
    // The same address shows that all buttons share one allowed-actions list. Edit and memo have
    // separate lists with equal content.
    EXPECT_EQ(&button.AllowedActions(), &other.AllowedActions());
    EXPECT_NE(&edit.AllowedActions(), &memo.AllowedActions());

    // The button lacks OnChange, which both text fields have.
    EXPECT_EQ(button.GetEventNames(),
              QStringList({"OnBlur", "OnClick", "OnDblClick", "OnFocus", "OnMouseOver", "OnMouseOut"}));
    const QStringList fields{"OnBlur", "OnChange", "OnClick", "OnDblClick", "OnFocus", "OnMouseOver", "OnMouseOut"};
    EXPECT_EQ(edit.GetEventNames(), fields);
    EXPECT_EQ(memo.GetEventNames(), fields);
    EXPECT_EQ(memo.Events().FindEvent("OnChange")->Description(), EventDescription("OnChange"));

    EXPECT_EQ(ComponentClassFromName("TVEComponentMemo"), &TVEComponentMemo::StaticClassInfo());
    // Type names map the short name to the class.
    EXPECT_EQ(ComponentClassFromTypeName("Edit"), &TVEComponentEdit::StaticClassInfo());
    EXPECT_EQ(ComponentClassFromTypeName("Button"), &TVEComponentButton::StaticClassInfo());
}

TEST_F(CoreFormControls, AssignCopiesEveryOwnProperty)
{
    auto& edit = m_Page.Add<TVEComponentEdit>();
    edit.SetBackColor("#010203");
    edit.SetCaption("text");
    edit.SetFormFieldName("Form1");
    edit.SetPassword(true);
    edit.SetTextAlignement("center");
    edit.SetFontSize(14);
    // The copy is built on the editor's document.
    TVEComponentEdit copy(&m_Page.Editor().Document());
    copy.Assign(edit);
    EXPECT_EQ(copy.BackColor(), "#010203");
    EXPECT_EQ(copy.Caption(), "text");
    EXPECT_EQ(copy.FormFieldName(), "Form1");
    EXPECT_TRUE(copy.Password());
    EXPECT_EQ(copy.TextAlignement(), "center");
    EXPECT_EQ(copy.FontSize(), 14);
    // The name is copied too, so the copy carries "Edit1".
    EXPECT_EQ(copy.Name(), "Edit1");

    // From another kind only the base part is copied.
    TVEComponentMemo memo(&m_Page.Editor().Document());
    memo.Assign(edit);
    // The memo keeps its own default caption even though the edit has a Caption, but it takes the
    // edit's name.
    EXPECT_EQ(memo.Caption(), "Memo");
    EXPECT_EQ(memo.Name(), "Edit1");
}
