// Tests of the action kinds: parameter values, the Text kind's rich text, scripts and detail lines.

#include "ActionTestSupport.h"
#include "CoreActionsUtils.h"
#include "CoreActions_Kinds.h"
#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreScriptGenerator.h"
#include "CoreServices.h"
#include "CoreUtils.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs the action's WriteScript into a fresh generator with the export path "/export/" and splits
// the result on CRLF. An action that writes nothing gives an empty list, so cases that expect no
// script compare against {}.
QStringList Lines(TVLAction& action)
{
    // The generator uses two-space indentation and JavaScript mode. A new generator for each call
    // keeps one action's output apart from the next.
    TScriptGenerator generator(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
    action.WriteScript(generator, QStringLiteral("/export/"));
    // Splitting an empty QString gives a list holding one empty string, not an empty list, so the
    // empty case is handled before splitting.
    return generator.Text().isEmpty() ? QStringList() : generator.Text().split(QStringLiteral("\r\n"));
}

// AddRequiredFunctions adds to the set it is given, so starting from an empty set gives exactly
// the helpers this one action needs.
TVLRequiredFunctions Flags(const TVLAction& action)
{
    TVLRequiredFunctions functions;
    action.AddRequiredFunctions(functions);
    return functions;
}

// Run services whose library holds the tests' pictures: {IMG} a local file whose name needs
// encoding, {URL} used by its address, {FLASH} a Flash item (no picture); every other ID is unknown.
class TTestImages
{
public:
    // Members are built in declaration order, and m_Temp is declared before m_Services, so the
    // temporary folder exists before its path is handed to the services. Swapping the two fields
    // would pass a path from an unbuilt QTemporaryDir. The three places all point to the same
    // folder.
    TTestImages() : m_Services(TRunFolderPlaces{m_Temp.path(), m_Temp.path(), m_Temp.path()})
    {
        // The spaces and parentheses in this name make the expected script show it
        // percent-encoded: "my%20pic%20%281%29.png" under "images/".
        Add<TLibImage>(QStringLiteral("{IMG}"), QStringLiteral("my pic (1)"), QStringLiteral(".png"));
        // Once set to load from its URL, the item's address goes into the script exactly as
        // stored, query string included, rather than an "images/" path.
        TLibItem* remote = Add<TLibImage>(QStringLiteral("{URL}"), QStringLiteral("remote"), QStringLiteral(".gif"));
        remote->SetLoadFromURL(true);
        remote->SetURL(QStringLiteral("http://h/x.gif?s=1"));
        // A Flash item is not a picture. For it, the Image case expects no script line, but it
        // still expects rfGetObject among the helpers.
        Add<TLibFlash>(QStringLiteral("{FLASH}"), QStringLiteral("movie"), QStringLiteral(".swf"));
    }
    // An item added without a file (only its names matter to the actions).
    template <typename T>
    TLibItem* Add(const QString& id, const QString& namePartial, const QString& extention)
    {
        // GlobalLibrary takes ownership of the new item, and the raw pointer returned stays usable
        // for setting the item's names.
        TLibItem* item = GlobalLibrary().Add(std::make_unique<T>(&GlobalLibrary()));
        item->SetID(id);
        item->SetNamePartial(namePartial);
        item->SetExtention(extention);
        return item;
    }

private:
    // Declared before m_Services on purpose, because the constructor reads its path while building
    // m_Services.
    QTemporaryDir m_Temp;
    TCoreServices m_Services;
};

// One row of the table-driven script test. Edit may be empty, which keeps the kind's defaults.
// Expected lists the script lines in order, and Functions is compared by its bits.
struct TScriptCase
{
    const char* Title;
    TVLActionClass Kind;
    const char* Target;
    std::function<void(TVLAction&)> Edit;
    QStringList Expected;
    TVLRequiredFunctions Functions;
};

// Wraps an edit written for one concrete kind so that every table row can hold the same
// std::function type. The static_cast assumes the row's Kind really is T; a mismatched row would
// cast to the wrong type.
template <typename T>
std::function<void(TVLAction&)> Edit(std::function<void(T&)> edit)
{
    return [edit](TVLAction& action) { edit(static_cast<T&>(action)); };
}

// Each row builds its action in one shared container, applies the optional edit, then checks both
// the exact script lines and the set of helper functions they call.
TEST(CoreActionKindsScript, EveryKindWritesItsTemplateAndNamesItsHelpers)
{
    // Kept alive for the whole loop, because the BackImage and Image rows look up "{IMG}", "{URL}"
    // and "{FLASH}" in the global library while writing their script.
    TTestImages images;
    using P = TVLActionPosition;
    // Rows worth noting: an empty border width drops the "px" part and leaves "solid #666666". A
    // Caption's quote becomes \" and its CRLF becomes \n. A Message's apostrophe becomes \'. Only
    // the target "Blank" opens a new window; "blank" in lower case still sets location. A new
    // Position writes nothing but still needs rfGetObjectStyle.
    const TScriptCase cases[] = {
        {"BackColor default", &TVLActionBackColor::StaticClassInfo(), "Button1", nullptr,
         {"setBGColor(\"Button1\", \"#000000\")"}, {rfSetBGColor}},
        {"BackImage none", &TVLActionBackImage::StaticClassInfo(), "Panel1", nullptr,
         {"getObjectStyle(\"Panel1\").backgroundImage = \"none\";"}, {rfGetObjectStyle}},
        {"BackImage file", &TVLActionBackImage::StaticClassInfo(), "WebPage",
         Edit<TVLActionBackImage>([](auto& a) { a.SetPicID("{IMG}"); }),
         {"getObjectStyle(\"WebPage\").backgroundImage = \"url(images/my%20pic%20%281%29.png)\";"}, {rfGetObjectStyle}},
        {"BackImage URL", &TVLActionBackImage::StaticClassInfo(), "Panel1",
         Edit<TVLActionBackImage>([](auto& a) { a.SetPicID("{URL}"); }),
         {"getObjectStyle(\"Panel1\").backgroundImage = \"url(http://h/x.gif?s=1)\";"}, {rfGetObjectStyle}},
        {"Border default", &TVLActionBorder::StaticClassInfo(), "Panel1", nullptr,
         {"getObjectStyle(\"Panel1\").border = \"2px solid #666666\";"}, {rfGetObjectStyle}},
        {"Border style default", &TVLActionBorder::StaticClassInfo(), "Panel1",
         Edit<TVLActionBorder>([](auto& a) { a.SetNewStyle("default"); }),
         {"getObjectStyle(\"Panel1\").border = \"\";"}, {rfGetObjectStyle}},
        // A width stored with blanks, a sign or leading zeros is written as the integer it stands for.
        {"Border width with blanks", &TVLActionBorder::StaticClassInfo(), "Panel1",
         Edit<TVLActionBorder>([](auto& a) { a.SetNewWidth(" 12 "); }),
         {"getObjectStyle(\"Panel1\").border = \"12px solid #666666\";"}, {rfGetObjectStyle}},
        {"Border width with a sign and zeros", &TVLActionBorder::StaticClassInfo(), "Panel1",
         Edit<TVLActionBorder>([](auto& a) { a.SetNewWidth("+012"); }),
         {"getObjectStyle(\"Panel1\").border = \"12px solid #666666\";"}, {rfGetObjectStyle}},
        {"Border width empty", &TVLActionBorder::StaticClassInfo(), "Panel1",
         Edit<TVLActionBorder>([](auto& a) { a.SetNewWidth(""); }),
         {"getObjectStyle(\"Panel1\").border = \"solid #666666\";"}, {rfGetObjectStyle}},
        {"Caption", &TVLActionCaption::StaticClassInfo(), "Edit1",
         Edit<TVLActionCaption>([](auto& a) { a.SetNewCaption("Say \"hi\"\r\nnow"); }),
         {"getObject(\"Edit1\").value = \"Say \\\"hi\\\"\\nnow\""}, {rfGetObject}},
        {"Checked true", &TVLActionChecked::StaticClassInfo(), "CheckBox1",
         Edit<TVLActionChecked>([](auto& a) { a.SetChecked(CChecked); }),
         {"getObject(\"CheckBox1\").checked = true"}, {rfGetObject}},
        {"Checked false", &TVLActionChecked::StaticClassInfo(), "CheckBox1",
         Edit<TVLActionChecked>([](auto& a) { a.SetChecked(CUnChecked); }),
         {"getObject(\"CheckBox1\").checked = false"}, {rfGetObject}},
        {"Checked switch", &TVLActionChecked::StaticClassInfo(), "RadioButton1", nullptr,
         {"getObject(\"RadioButton1\").checked = !getObject(\"RadioButton1\").checked"}, {rfGetObject}},
        {"Delay never edited", &TVLActionDelay::StaticClassInfo(), "Timer1", nullptr, {"Timer1delay = 0"}, {}},
        {"Delay", &TVLActionDelay::StaticClassInfo(), "Timer1",
         Edit<TVLActionDelay>([](auto& a) { a.SetNewDelay("+0250"); }), {"Timer1delay = 250"}, {}},
        {"Enabled false", &TVLActionEnabled::StaticClassInfo(), "Timer1", nullptr, {"Timer1Stop()"}, {}},
        {"Enabled true", &TVLActionEnabled::StaticClassInfo(), "Timer1",
         Edit<TVLActionEnabled>([](auto& a) { a.SetNewEnabled(true); }), {"Timer1Start()"}, {}},
        {"Font", &TVLActionFont::StaticClassInfo(), "Memo1",
         Edit<TVLActionFont>([](auto& a) { a.SetFontSize("010"); a.SetFontWidth("bold"); }),
         {"getObjectStyle(\"Memo1\").fontFamily = \"Arial\"", "getObjectStyle(\"Memo1\").color = \"#000000\"",
          "getObjectStyle(\"Memo1\").fontSize = \"10pt\"", "getObjectStyle(\"Memo1\").fontStyle = \"normal\"",
          "getObjectStyle(\"Memo1\").fontWeight = \"bold\""},
         {rfGetObjectStyle}},
        {"GoTo self", &TVLActionGoTo::StaticClassInfo(), "General Actions",
         Edit<TVLActionGoTo>([](auto& a) { a.SetURL("next.html?a=1"); }), {"location = \"next.html?a=1\""}, {}},
        {"GoTo lower-case blank", &TVLActionGoTo::StaticClassInfo(), "General Actions",
         Edit<TVLActionGoTo>([](auto& a) { a.SetTarget("blank"); a.SetURL("x.html"); }), {"location = \"x.html\""}, {}},
        {"GoTo Blank", &TVLActionGoTo::StaticClassInfo(), "General Actions",
         Edit<TVLActionGoTo>([](auto& a) { a.SetTarget("Blank"); a.SetURL("x.html"); }),
         {"window.open(\"x.html\")"}, {}},
        {"HistoryBack", &TVLActionHistoryBack::StaticClassInfo(), "General Actions", nullptr, {"history.back()"}, {}},
        {"HistoryForward", &TVLActionHistoryForward::StaticClassInfo(), "General Actions", nullptr,
         {"history.forward()"}, {}},
        {"Image none", &TVLActionImage::StaticClassInfo(), "Image1",
         Edit<TVLActionImage>([](auto& a) { a.SetPicID("{FLASH}"); }), {}, {rfGetObject}},
        {"Image file", &TVLActionImage::StaticClassInfo(), "Image1",
         Edit<TVLActionImage>([](auto& a) { a.SetPicID("{IMG}"); }),
         {"getObject(\"Image1\").src = \"images/my%20pic%20%281%29.png\""}, {rfGetObject}},
        {"Image URL", &TVLActionImage::StaticClassInfo(), "Image1",
         Edit<TVLActionImage>([](auto& a) { a.SetPicID("{URL}"); }),
         {"getObject(\"Image1\").src = \"http://h/x.gif?s=1\""}, {rfGetObject}},
        {"Location", &TVLActionLocation::StaticClassInfo(), "IFrame1",
         Edit<TVLActionLocation>([](auto& a) { a.SetURL("a b.html"); }),
         {"getObject(\"IFrame1\").src = \"a b.html\""}, {rfGetObject}},
        {"Message", &TVLActionMessage::StaticClassInfo(), "General Actions",
         Edit<TVLActionMessage>([](auto& a) { a.SetNewMessage("it's"); }), {"alert(\"it\\'s\");"}, {}},
        {"Position new", &TVLActionPosition::StaticClassInfo(), "Button1", nullptr, {}, {rfGetObjectStyle}},
        {"Position fixed top", &TVLActionPosition::StaticClassInfo(), "Button1",
         Edit<P>([](auto& a) { a.SetValue(P::pvTop, "40"); }), {"getObjectStyle(\"Button1\").top = \"40px\""},
         {rfGetObjectStyle}},
        {"Position fixed all", &TVLActionPosition::StaticClassInfo(), "Button1",
         Edit<P>([](auto& a) {
             // Fixed mode writes left, top, width and height in that order, whatever order they
             // were set in. The DeltaLeft of 9 is ignored because only fixed values count in this
             // mode.
             a.SetValue(P::pvHeight, "4");
             a.SetValue(P::pvWidth, "3");
             a.SetValue(P::pvTop, "2");
             a.SetValue(P::pvLeft, "-1");
             a.SetValue(P::pvDeltaLeft, "9");
         }),
         {"getObjectStyle(\"Button1\").left = \"-1px\"", "getObjectStyle(\"Button1\").top = \"2px\"",
          "getObjectStyle(\"Button1\").width = \"3px\"", "getObjectStyle(\"Button1\").height = \"4px\""},
         {rfGetObjectStyle}},
        {"Position delta left clamped", &TVLActionPosition::StaticClassInfo(), "Button1",
         Edit<P>([](auto& a) {
             // In delta mode the left of 77 is ignored. The delta of 10 is added to the current
             // left, then clamped to the range 0 to 500. Delta mode names all five position
             // helpers.
             a.SetFixed(false);
             a.SetValue(P::pvDeltaLeft, "10");
             a.SetValue(P::pvMinLeft, "0");
             a.SetValue(P::pvMaxLeft, "500");
             a.SetValue(P::pvLeft, "77");
         }),
         {"var leftpx = getObjectLeft(\"Button1\") + 10", "if (leftpx < 0) { leftpx = 0 }",
          "if (leftpx > 500) { leftpx = 500 }", "getObjectStyle(\"Button1\").left = leftpx + \"px\""},
         {rfGetObjectStyle, rfGetObjectLeft, rfGetObjectTop, rfGetObjectWidth, rfGetObjectHeight}},
        {"Position bounds without delta", &TVLActionPosition::StaticClassInfo(), "Button1",
         Edit<P>([](auto& a) {
             // Bounds without a delta write no lines. A Min or Max is only applied to a value that
             // has a delta, yet the helpers are still named.
             a.SetFixed(false);
             a.SetValue(P::pvMinLeft, "0");
             a.SetValue(P::pvMaxTop, "5");
         }),
         {}, {rfGetObjectStyle, rfGetObjectLeft, rfGetObjectTop, rfGetObjectWidth, rfGetObjectHeight}},
        {"Position every delta", &TVLActionPosition::StaticClassInfo(), "Button1",
         Edit<P>([](auto& a) {
             // A negative delta is written as "+ -5". Each side gets only the bound checks that
             // were set: top has a minimum, width has no bounds, and height has a maximum of 90.
             // The expected strings match the output byte for byte, trailing blanks included.
             a.SetFixed(false);
             a.SetValue(P::pvDeltaTop, "-5");
             a.SetValue(P::pvMinTop, "1");
             a.SetValue(P::pvDeltaWidth, "20");
             a.SetValue(P::pvDeltaHeight, "3");
             a.SetValue(P::pvMaxHeight, "90");
         }),
         {"var toppx = getObjectTop(\"Button1\") + -5", "if (toppx < 1) { toppx = 1 }",
          "getObjectStyle(\"Button1\").top = toppx + \"px\" ", "var widthpx = getObjectWidth(\"Button1\") + 20",
          "getObjectStyle(\"Button1\").width = widthpx + \"px\" ", "var heightpx = getObjectHeight(\"Button1\") + 3",
          "if (heightpx > 90) { heightpx = 90 }", "getObjectStyle(\"Button1\").height = heightpx + \"px\""},
         {rfGetObjectStyle, rfGetObjectLeft, rfGetObjectTop, rfGetObjectWidth, rfGetObjectHeight}},
        {"Reset", &TVLActionReset::StaticClassInfo(), "Form1", nullptr, {"getObject(\"Form1\").reset()"}, {rfGetObject}},
        {"Submit", &TVLActionSubmit::StaticClassInfo(), "Form1", nullptr,
         {"FnForm1OnSubmit()", "getObject(\"Form1\").submit()"}, {rfGetObject}},
        {"Text without services", &TVLActionText::StaticClassInfo(), "Text1", nullptr,
         {"getObject(\"Text1\").innerHTML = \"\""}, {rfGetObject}},
        {"TextAlign left", &TVLActionTextAlign::StaticClassInfo(), "Edit1", nullptr,
         {"getObjectStyle(\"Edit1\").textAlign = \"left\""}, {rfGetObjectStyle}},
        {"TextAlign center", &TVLActionTextAlign::StaticClassInfo(), "Edit1",
         Edit<TVLActionTextAlign>([](auto& a) { a.SetNewTextAlign(TACenter); }),
         {"getObjectStyle(\"Edit1\").textAlign = \"center\""}, {rfGetObjectStyle}},
        {"TextAlign right", &TVLActionTextAlign::StaticClassInfo(), "Edit1",
         Edit<TVLActionTextAlign>([](auto& a) { a.SetNewTextAlign(TARight); }),
         {"getObjectStyle(\"Edit1\").textAlign = \"right\""}, {rfGetObjectStyle}},
        {"TextAlign justify", &TVLActionTextAlign::StaticClassInfo(), "Edit1",
         Edit<TVLActionTextAlign>([](auto& a) { a.SetNewTextAlign(TAJustify); }),
         {"getObjectStyle(\"Edit1\").textAlign = \"justify\""}, {rfGetObjectStyle}},
        {"Visibility visible", &TVLActionVisibility::StaticClassInfo(), "Text1",
         Edit<TVLActionVisibility>([](auto& a) { a.SetVisibility(VVisible); }),
         {"getObjectStyle(\"Text1\").visibility = \"inherit\""}, {rfGetObjectStyle}},
        {"Visibility hidden", &TVLActionVisibility::StaticClassInfo(), "Text1",
         Edit<TVLActionVisibility>([](auto& a) { a.SetVisibility(VHidden); }),
         {"getObjectStyle(\"Text1\").visibility = \"hidden\""}, {rfGetObjectStyle}},
        {"Visibility switch", &TVLActionVisibility::StaticClassInfo(), "Text1", nullptr,
         {"switchVisibility(\"Text1\")"}, {rfSwitchVisibility}},
    };
    // The container owns every action added in the loop, so all the rows' actions live until the
    // end of the test.
    TVLActionContainer container(nullptr, QStringLiteral("nil"));
    for (const TScriptCase& c : cases) {
        // Names the row in any failure message, because all rows share one loop body.
        SCOPED_TRACE(c.Title);
        TVLAction* action = container.AddAction(c.Kind, QString::fromUtf8(c.Target));
        // A row with no Edit tests the kind exactly as it is created.
        if (c.Edit)
            c.Edit(*action);
        EXPECT_EQ(Lines(*action), c.Expected);
        // Comparing the raw bits checks that no extra helper is named as well as that none is
        // missing.
        EXPECT_EQ(Flags(*action).Bits(), c.Functions.Bits());
    }
}

// Reads the string literals of a script line as the script engine would; fails on a quote that is
// never closed or a line break inside a literal.
bool StringLiterals(const QString& line, QStringList& literals)
{
    // Text outside string literals is skipped. Only a double quote starts a literal.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u'"')
            continue;
        QString value;
        // Starts at the character after the opening quote. When the inner loop breaks on the
        // closing quote, the outer ++i moves past it.
        for (++i;; ++i) {
            // Reaching the end of the line, or a raw CR or LF, before the closing quote fails. A
            // JavaScript string literal cannot span lines, so such a line would break the script.
            if (i >= line.size() || line[i] == u'\n' || line[i] == u'\r')
                return false;
            if (line[i] == u'"')
                break;
            // After a backslash the next character is taken as itself, except "n", which gives a
            // line feed. For example \" gives ", \/ gives / and \' gives '.
            if (line[i] == u'\\') {
                ++i;
                // A backslash as the line's last character escapes nothing and leaves the literal
                // open, so it fails.
                if (i >= line.size())
                    return false;
                value += line[i] == u'n' ? QChar(u'\n') : line[i];
            } else {
                value += line[i];
            }
        }
        // The decoded value is stored. For example, the line a("x\"y") yields the single literal
        // x"y.
        literals.append(value);
    }
    return true;
}

// Puts one awkward text into every string parameter, the target name and a picture file name, then
// checks that every script line keeps it inside its literals.
TEST(CoreActionKindsScript, HostileTextInEveryStringSlotStaysInsideItsString)
{
    // The text holds a double quote, an apostrophe, a backslash, a closing script tag, a comment
    // opener, CRLF, non-ASCII letters and "%1", which has the form of a QString::arg placeholder.
    const QString hostile = QStringLiteral("a\"b'c\\d</script><!--e\r\nf\u00e9\u20ac%1");
    // A picture whose whole file name is the hostile text.
    TTestImages images;
    // The extension is empty, so the file name written to the script is exactly the text given
    // here.
    images.Add<TLibImage>(QStringLiteral("{HOSTILE}"), hostile, QString());
    // Used as the target of every action except the two GoTo actions, which carry no target.
    const QString target = QStringLiteral("Odd\"Name</script>");
    TVLActionContainer container(nullptr, QStringLiteral("nil"));
    std::vector<TVLAction*> actions;
    // The order of pushes fixes the indexes: BackImage ends up at index 8, which the last check
    // reads.
    actions.push_back(container.AddAction<TVLActionBackColor>(target));
    static_cast<TVLActionBackColor*>(actions.back())->SetNewColor(hostile);
    auto* border = container.AddAction<TVLActionBorder>(target);
    border->SetNewColor(hostile);
    border->SetNewStyle(hostile);
    border->SetNewWidth(hostile);
    actions.push_back(border);
    actions.push_back(container.AddAction<TVLActionCaption>(target));
    static_cast<TVLActionCaption*>(actions.back())->SetNewCaption(hostile);
    auto* font = container.AddAction<TVLActionFont>(target);
    font->SetFontColor(hostile);
    font->SetFontFamily(hostile);
    font->SetFontStyle(hostile);
    font->SetFontWidth(hostile);
    actions.push_back(font);
    // Covers both GoTo outputs: the location assignment for "Self" and window.open for "Blank".
    for (const char* blank : {"Self", "Blank"}) {
        auto* goTo = container.AddAction<TVLActionGoTo>(QString());
        goTo->SetTarget(QString::fromLatin1(blank));
        goTo->SetURL(hostile);
        actions.push_back(goTo);
    }
    actions.push_back(container.AddAction<TVLActionLocation>(target));
    static_cast<TVLActionLocation*>(actions.back())->SetURL(hostile);
    actions.push_back(container.AddAction<TVLActionMessage>(target));
    static_cast<TVLActionMessage*>(actions.back())->SetNewMessage(hostile);
    // This is actions[8], whose first line is compared exactly at the end of the test.
    actions.push_back(container.AddAction<TVLActionBackImage>(target));
    static_cast<TVLActionBackImage*>(actions.back())->SetPicID(QStringLiteral("{HOSTILE}"));
    actions.push_back(container.AddAction<TVLActionImage>(target));
    static_cast<TVLActionImage*>(actions.back())->SetPicID(QStringLiteral("{HOSTILE}"));
    // These four kinds take no free text, so only the target name can appear in their literals.
    actions.push_back(container.AddAction<TVLActionVisibility>(target));
    actions.push_back(container.AddAction<TVLActionChecked>(target));
    actions.push_back(container.AddAction<TVLActionReset>(target));
    actions.push_back(container.AddAction<TVLActionTextAlign>(target));

    // The script writes CRLF as \n, and StringLiterals decodes that back to a single LF. The text
    // is therefore compared with its CRLF already reduced to LF.
    QString plain = hostile;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (TVLAction* action : actions) {
        SCOPED_TRACE(action->ClassName().toStdString());
        for (const QString& line : Lines(*action)) {
            SCOPED_TRACE(line.toStdString());
            // Closing tags must come out as "<\/", so no "</" appears anywhere in the line.
            EXPECT_FALSE(line.contains(QStringLiteral("</")));
            // The comment opener must likewise be broken, so "<!--" never appears literally.
            EXPECT_FALSE(line.contains(QStringLiteral("<!--")));
            QStringList literals;
            // Every line must parse with all of its quotes closed. An unescaped quote in the text
            // would end a literal early and leave a stray one open.
            ASSERT_TRUE(StringLiterals(line, literals));
            ASSERT_FALSE(literals.isEmpty());
            const bool hasText = std::any_of(literals.begin(), literals.end(), [&](const QString& literal) {
                // Either the whole text survives inside one literal, or the target name does.
                // After decoding, "<\/" reads as "</" again.
                return literal.contains(plain) || literal == u"Odd\"Name</script>";
            });
            EXPECT_TRUE(hasText);
        }
    }
    // The image file name is percent-encoded before it goes into the string.
    EXPECT_EQ(Lines(*actions[8]).value(0),
              QStringLiteral("getObjectStyle(\"Odd\\\"Name<\\/script>\").backgroundImage = "
                             "\"url(images/a%22b%27c%5Cd<\\/script><\\!--e%0D%0Af\u00e9\u20ac%251)\";"));
}

// An invalid font size must raise an error before the generator receives any line, so no
// half-written script is left behind.
TEST(CoreActionKindsScript, FontSizeMustBeAnIntegerBeforeAnyLineIsWritten)
{
    TVLActionFont font(nullptr, QStringLiteral("Button1"));
    // The values are an empty string, letters, a decimal and a number beyond the 32-bit int range.
    // Each must be rejected.
    for (const char* size : {"", "abc", "12.5", "99999999999"}) {
        SCOPED_TRACE(size);
        font.SetFontSize(QString::fromLatin1(size));
        TScriptGenerator generator(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
        try {
            // A fresh generator for each value lets the empty check below see only this attempt's
            // output.
            font.WriteScript(generator, QString());
            ADD_FAILURE() << "no error";
        } catch (const EVEConvertError& error) {
            // The message quotes the stored size exactly as given, blanks and all.
            EXPECT_EQ(std::string(error.what()), "'" + std::string(size) + "' is not a valid integer value");
        }
        // Nothing was written before the exception, which proves that validation comes before
        // output.
        EXPECT_TRUE(generator.Text().isEmpty());
    }
    // Blanks, a plus sign and leading zeros are accepted. The size is the third line written,
    // after family and color, and reads "7pt".
    font.SetFontSize(QStringLiteral(" +007 "));
    EXPECT_EQ(Lines(font).value(2), QStringLiteral("getObjectStyle(\"Button1\").fontSize = \"7pt\""));
}

// Each text goes in through the setter and again through the property system, and both routes must
// store the same normalized integer text.
TEST(CoreActionKindsValues, NumberSettersStoreTheIntegerTheyStandFor)
{
    // Text that is not an integer, "1e3", and 2147483648 (one past the largest int) are stored as
    // "0". The smallest int, -2147483648, is kept as is, and blanks, signs and leading zeros are
    // normalized away.
    const std::pair<const char*, const char*> delays[] = {
        {"abc", "0"}, {"", "0"}, {"-20", "-20"}, {"0100", "100"}, {" 7 ", "7"}, {"1e3", "0"}, {"2147483648", "0"},
        {"-2147483648", "-2147483648"},
    };
    TVLActionDelay delay(nullptr, QStringLiteral("Timer1"));
    // An untouched Delay already holds "0", which matches the "New delay = 0" detail line.
    EXPECT_EQ(delay.NewDelay(), QStringLiteral("0"));
    for (const auto& [text, stored] : delays) {
        SCOPED_TRACE(text);
        delay.SetNewDelay(QString::fromLatin1(text));
        EXPECT_EQ(delay.NewDelay(), QLatin1String(stored));
        // The same through the property system, as loading and the dialogs use it.
        TrtProperty(delay, QStringLiteral("NewDelay")).SetValue(QString::fromLatin1(text));
        EXPECT_EQ(delay.NewDelay(), QLatin1String(stored));
    }

    // Position values: an integer or nothing ("not set").
    TVLActionPosition position(nullptr, QStringLiteral("Button1"));
    // Unlike Delay, a Position value that is not an integer is stored as "" ("not set") rather
    // than "0". Text with a suffix such as "4px" or trailing code is dropped entirely.
    const std::pair<const char*, const char*> values[] = {
        {"40", "40"}, {"-5000", "-5000"}, {"+010", "10"}, {"", ""}, {"  ", ""}, {"1;alert(1)", ""}, {"4px", ""},
    };
    for (const auto& [text, stored] : values) {
        SCOPED_TRACE(text);
        // The property name "MinWidth" maps to the pvMinWidth slot read back below.
        TrtProperty(position, QStringLiteral("MinWidth")).SetValue(QString::fromLatin1(text));
        EXPECT_EQ(position.Value(TVLActionPosition::pvMinWidth), QLatin1String(stored));
    }
}

// Switching modes must not lose the other mode's values: each mode writes only its own values and
// keeps the rest stored.
TEST(CoreActionKindsValues, PositionKeepsItsFixedValuesWhileInDeltaMode)
{
    TVLActionPosition position(nullptr, QStringLiteral("Panel1"));
    position.SetValue(TVLActionPosition::pvLeft, QStringLiteral("12"));
    position.SetValue(TVLActionPosition::pvDeltaWidth, QStringLiteral("20"));
    position.SetFixed(false);
    // In delta mode only the width delta is written. The fixed left of 12 stays stored but unused.
    EXPECT_EQ(Lines(position), (QStringList{"var widthpx = getObjectWidth(\"Panel1\") + 20",
                                            "getObjectStyle(\"Panel1\").width = widthpx + \"px\" "}));
    // Back in fixed mode, the left of 12 reappears and the width delta is left out.
    position.SetFixed(true);
    EXPECT_EQ(Lines(position), QStringList{"getObjectStyle(\"Panel1\").left = \"12px\""});
    // The fixed detail line shows every side, with unset sides left blank after their colon.
    EXPECT_EQ(position.DetailLine(), QStringLiteral("Fixed (L:12; T:; W:; H:)"));
}

// Checks the default detail line of each kind, then how each line changes as parameters are set,
// ending with the delta-mode form of Position.
TEST(CoreActionKindsPaint, DetailLinesShowTheCurrentParameters)
{
    // Needed so that the BackImage detail can show the picture's name and extension, unencoded:
    // "(my pic (1).png)".
    TTestImages images;
    TVLActionContainer c(nullptr, QStringLiteral("nil"));
    using P = TVLActionPosition;
    auto* position = c.AddAction<P>(QStringLiteral("B"));
    auto* font = c.AddAction<TVLActionFont>(QStringLiteral("B"));
    auto* goTo = c.AddAction<TVLActionGoTo>(QStringLiteral("B"));
    goTo->SetURL(QStringLiteral("u.html"));
    // With no picture chosen, the Image detail shows "(Image)".
    auto* image = c.AddAction<TVLActionImage>(QStringLiteral("B"));
    auto* backImage = c.AddAction<TVLActionBackImage>(QStringLiteral("B"));
    backImage->SetPicID(QStringLiteral("{IMG}"));
    auto* caption = c.AddAction<TVLActionCaption>(QStringLiteral("B"));
    caption->SetNewCaption(QStringLiteral("x"));
    auto* checked = c.AddAction<TVLActionChecked>(QStringLiteral("B"));
    auto* enabled = c.AddAction<TVLActionEnabled>(QStringLiteral("B"));
    auto* align = c.AddAction<TVLActionTextAlign>(QStringLiteral("B"));
    auto* visibility = c.AddAction<TVLActionVisibility>(QStringLiteral("B"));

    // The Border, Font, Delay and Enabled rows show those kinds' default values.
    const std::pair<TVLAction*, const char*> cases[] = {
        {c.AddAction<TVLActionBackColor>(QStringLiteral("B")), "New color = #000000"},
        {backImage, "(my pic (1).png)"},
        {image, "(Image)"},
        {c.AddAction<TVLActionBorder>(QStringLiteral("B")), "Color = #666666 ; Style = solid ; Width = 2"},
        {caption, "New caption = \"x\""},
        {checked, "Switch checked state"},
        {c.AddAction<TVLActionDelay>(QStringLiteral("B")), "New delay = 0"},
        {enabled, "Stop timer"},
        {font, "Name:Arial; Color:#000000; Size:10 [Style:normal, Weight:normal]"},
        {goTo, "Target:Self; URL:u.html"},
        {c.AddAction<TVLActionHistoryBack>(QStringLiteral("B")), "Go back"},
        {c.AddAction<TVLActionHistoryForward>(QStringLiteral("B")), "Go forward"},
        {c.AddAction<TVLActionLocation>(QStringLiteral("B")), "URL:"},
        {c.AddAction<TVLActionMessage>(QStringLiteral("B")), "New text = \"\""},
        {position, "Fixed (L:; T:; W:; H:)"},
        {c.AddAction<TVLActionReset>(QStringLiteral("B")), "Reset Form"},
        {c.AddAction<TVLActionSubmit>(QStringLiteral("B")), "Submit Form"},
        {c.AddAction<TVLActionText>(QStringLiteral("B")), "Double click to edit text content..."},
        {align, "Change to LEFT"},
        {visibility, "Switch visibility"},
    };
    for (const auto& [action, line] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(action->DetailLine(), QString::fromUtf8(line));
    }

    // Each setter sets an absolute value, so every expected line depends only on its own change,
    // not on the rows before it.
    const std::pair<std::function<void()>, QString> changes[] = {
        {[&] { checked->SetChecked(CChecked); }, QStringLiteral("Change to TRUE")},
        {[&] { checked->SetChecked(CUnChecked); }, QStringLiteral("Change to FALSE")},
        {[&] { enabled->SetNewEnabled(true); }, QStringLiteral("Start timer")},
        {[&] { align->SetNewTextAlign(TACenter); }, QStringLiteral("Change to CENTER")},
        {[&] { align->SetNewTextAlign(TARight); }, QStringLiteral("Change to RIGHT")},
        {[&] { align->SetNewTextAlign(TAJustify); }, QStringLiteral("Change to JUSTIFY")},
        {[&] { visibility->SetVisibility(VVisible); }, QStringLiteral("Change to VISIBLE")},
        {[&] { visibility->SetVisibility(VHidden); }, QStringLiteral("Change to INVISIBLE")},
    };
    // Must stay parallel to changes: entry i is the action whose detail line the i-th change
    // alters.
    const TVLAction* changed[] = {checked, checked, enabled, align, align, align, visibility, visibility};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i].first();
        EXPECT_EQ(changed[i]->DetailLine(), changes[i].second);
    }

    // Delta mode shows deltas first, then each side's bounds as "[min max]", with a blank for an
    // unset bound: "[5 6]", "[ ]", "[ 12]".
    position->SetFixed(false);
    position->SetValue(P::pvDeltaLeft, QStringLiteral("1"));
    position->SetValue(P::pvDeltaHeight, QStringLiteral("4"));
    position->SetValue(P::pvMinLeft, QStringLiteral("5"));
    position->SetValue(P::pvMaxLeft, QStringLiteral("6"));
    position->SetValue(P::pvMaxHeight, QStringLiteral("12"));
    EXPECT_EQ(position->DetailLine(),
              QStringLiteral("Delta (L:1; T:; W:; H:4) - Constraints (L:[5 6]; T:[ ]; W:[ ]; H:[ 12])"));
}

// The rich-text services as the tests need them: HTML made from the prepared bytes, and a record
// of the style clean-ups asked for.
class TRichTextStandIn
{
public:
    // Wraps the stream's bytes in a paragraph padded with blanks and CRLFs, then appends the path.
    // The export test below expects those runs of blanks and breaks to come out as single spaces.
    void GetHTML(TRichTextSender, QBuffer* stream, const QString& path, QString& html)
    {
        html = QStringLiteral("<p>\r\n  ") + QString::fromUtf8(stream->data()) + QStringLiteral("  \r\n\r\n</p>") + path;
    }
    // Records each clean-up request's bytes and its sender. std::get throws
    // std::bad_variant_access if the sender holds anything other than a TVLAction*.
    void CleanStyles(TRichTextSender sender, QBuffer* stream)
    {
        m_Cleaned.append(QString::fromUtf8(stream->data()));
        m_Senders.append(std::get<TVLAction*>(sender));
    }

    // Bytes of every stream sent for clean-up, in the order the requests came.
    QStringList m_Cleaned;
    // Sender of each clean-up request, kept parallel to m_Cleaned.
    QList<TVLAction*> m_Senders;
};

// RVText is the Base64 form of the raw bytes kept in RVStream. Copies get a stream of their own,
// and preparing through a view fills a second, prepared stream.
TEST(CoreActionKindsText, RichTextIsKeptAsItsBytesAndPreparedThroughTheSharedView)
{
    TVLActionText text(nullptr, QStringLiteral("Text1"));
    EXPECT_TRUE(text.RVText().isEmpty());
    // The length is given explicitly so that the embedded NUL does not end the array early. The
    // bytes also include 0xFF and 0x01, which text could not carry unchanged.
    const QByteArray bytes("{\\rtf}\0\xff\x01 x", 11);
    text.SetRVText(QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(text.RVStream().data(), bytes);
    EXPECT_EQ(text.RVText(), QString::fromLatin1(bytes.toBase64()));
    // Reading and writing the text back leaves the same bytes.
    text.SetRVText(text.RVText());
    EXPECT_EQ(text.RVStream().data(), bytes);
    // The lenient decoder skips what is outside the alphabet.
    text.SetRVText(QStringLiteral("aG*V\nsb#G8="));
    EXPECT_EQ(text.RVStream().data(), QByteArray("hello"));

    TVLActionText copy(nullptr, QStringLiteral("Text2"));
    // Assign copies the bytes with the stream rewound to 0, and takes the source's DstCmp.
    copy.Assign(text);
    EXPECT_EQ(copy.RVStream().data(), QByteArray("hello"));
    EXPECT_EQ(copy.RVStream().pos(), 0);
    EXPECT_EQ(copy.DstCmp(), QStringLiteral("Text1"));
    // Changing the source afterwards must leave the copy as it was, so the stream was copied, not
    // shared.
    text.SetRVText(QString::fromLatin1(QByteArray("changed").toBase64()));
    EXPECT_EQ(copy.RVStream().data(), QByteArray("hello"));

    TFakeRichView view;
    view.m_Content = "left over";
    // The expected call order shows that the view is cleared before insertion, so "left over" does
    // not leak in, and cleared again after saving.
    copy.PrepareContent(&view);
    EXPECT_EQ(view.m_Calls, (QStringList{"Clear", "Insert", "Save", "Clear"}));
    EXPECT_EQ(copy.PreparedStream().data(), QByteArray("prepared:hello"));
    // Both streams are left rewound, ready to be read from the start.
    EXPECT_EQ(copy.PreparedStream().pos(), 0);
    EXPECT_EQ(copy.RVStream().pos(), 0);
    // A null view leaves the earlier prepared content in place.
    copy.PrepareContent(nullptr);
    EXPECT_EQ(copy.PreparedStream().data(), QByteArray("prepared:hello"));
}

TEST(CoreActionKindsText, ExportWritesTheServicesHTMLAsOneScriptStringAndLoadingAsksForCleanStyles)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    TCoreServices services(TRunFolderPlaces{temp.path(), temp.path(), temp.path()});
    TRichTextStandIn standIn;
    const TDispatcherToken html = Disp_CompRVGetHTML().Register(&standIn, &TRichTextStandIn::GetHTML);
    const TDispatcherToken clean = Disp_CompCleanStylesOfRVStream().Register(&standIn, &TRichTextStandIn::CleanStyles);

    TVLActionText text(nullptr, QStringLiteral("Text1"));
    // Setting the text triggers the clean-up request at once, with the decoded bytes and the
    // action itself as sender.
    text.SetRVText(QString::fromLatin1(QByteArray("say \"x\" </script>").toBase64()));
    ASSERT_EQ(standIn.m_Cleaned, QStringList{"say \"x\" </script>"});
    EXPECT_EQ(standIn.m_Senders.value(0), &text);

    // Never prepared: the HTML of an empty stream.
    EXPECT_EQ(Lines(text), QStringList{"getObject(\"Text1\").innerHTML = \"<p> <\\/p>/export/\""});
    TFakeRichView view;
    text.PrepareContent(&view);
    // After preparing, the HTML comes from the prepared bytes. Quotes are escaped, "</" becomes
    // "<\/", blank runs and CRLFs fold to one space, and the "/export/" path passed to WriteScript
    // reaches GetHTML.
    EXPECT_EQ(Lines(text),
              QStringList{"getObject(\"Text1\").innerHTML = \"<p> prepared:say \\\"x\\\" <\\/script> <\\/p>/export/\""});
}

} // namespace
