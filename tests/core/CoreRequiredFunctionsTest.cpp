// Tests of the JavaScript helper functions: the flag set, its closure and the helpers' exact text.

#include "CoreRequiredFunctions.h"
#include "CoreScriptGenerator.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Tests that each required-function flag is one bit of the set, that CompleteRequiredFunctions
// adds the helpers a chosen helper calls, and that WriteRequiredFunctions emits the helpers in a
// fixed order with exact text. Written renders a set through a JavaScript-mode generator and
// returns its text. It opens `level` blocks first, so at level 1 every helper line starts two
// spaces in. FunctionNames then pulls the helper names out of that text so their order can be
// compared.
QString Written(TVLRequiredFunctions functions, int level = 0)
{
    // The two-space indent unit is why each nested line in the expected text gains two spaces.
    TScriptGenerator generator(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
    for (int i = 0; i < level; ++i)
        generator.BeginBlock(false);
    WriteRequiredFunctions(generator, functions);
    // The text keeps the indentation already written for the next line, which is why the expected
    // text ends in two spaces.
    return generator.Text();
}

// The names of the functions in the order written.
QStringList FunctionNames(const QString& text)
{
    QStringList names;
    // MultilineOption makes ^ match at every line start, and the leading \s* allows for block
    // indentation. The pattern is static so it is compiled once.
    static const QRegularExpression header(QStringLiteral("^\\s*function (\\w+)\\("), QRegularExpression::MultilineOption);
    for (auto it = header.globalMatch(text); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

TEST(CoreRequiredFunctions, FlagsAreTheBitsOfTheSet)
{
    // rfGetObject is bit 0, rfSwitchVisibility bit 3, rfGetObjectHeight bit 7 and rfIsVisible bit
    // 8. The full set, 0x1FF, is the nine low bits.
    EXPECT_EQ(TVLRequiredFunctions{rfGetObject}.Bits(), 0x1u);
    EXPECT_EQ(TVLRequiredFunctions{rfSwitchVisibility}.Bits(), 0x8u);
    EXPECT_EQ(TVLRequiredFunctions{rfGetObjectHeight}.Bits(), 0x80u);
    EXPECT_EQ(TVLRequiredFunctions{rfIsVisible}.Bits(), 0x100u);
    EXPECT_EQ(AllRequiredFunctions.Bits(), 0x1FFu);
}

TEST(CoreRequiredFunctions, ClosureAddsWhatTheHelpersCall)
{
    struct TCase
    {
        TVLRequiredFunctions In;
        TVLRequiredFunctions Out;
    };
    // The closure is transitive. rfSetBGColor needs getObjectStyle, which in turn needs getObject,
    // so one flag in gives three out. An empty set stays empty.
    const TCase cases[] = {
        {{}, {}},
        {{rfGetObject}, {rfGetObject}},
        {{rfGetObjectStyle}, {rfGetObject, rfGetObjectStyle}},
        {{rfSetBGColor}, {rfGetObject, rfGetObjectStyle, rfSetBGColor}},
        {{rfSwitchVisibility}, {rfGetObject, rfGetObjectStyle, rfSwitchVisibility}},
        {{rfGetObjectTop}, {rfGetObject, rfGetObjectStyle, rfGetObjectTop}},
        // The form helpers call getObject themselves; their users add it.
        {{rfIsVisible}, {rfIsVisible}},
    };
    for (const TCase& c : cases) {
        // Tracing the input bits names the failing case.
        SCOPED_TRACE(c.In.Bits());
        EXPECT_EQ(CompleteRequiredFunctions(c.In).Bits(), c.Out.Bits());
    }
}

TEST(CoreRequiredFunctions, OnlyWidthWritesItsHelpersInOrderWithTheirExactText)
{
    // Every line ends in CRLF. The helpers the width helper pulls in come first, and a line
    // holding only the indentation separates each pair of helpers.
    const QString expected = QStringLiteral(
        "  function getObject(obj)\r\n"
        "  {\r\n"
        "    if (document.layers)\r\n"
        "    {\r\n"
        "      if (typeof obj == \"string\") return document.layers[obj]\r\n"
        "      else return obj\r\n"
        "    }\r\n"
        "    if (document.all)\r\n"
        "    {\r\n"
        "      if (typeof obj == \"string\") return document.all(obj)\r\n"
        "      else return obj\r\n"
        "    }\r\n"
        "    if (document.getElementById)\r\n"
        "    {\r\n"
        "      if (typeof obj == \"string\") return document.getElementById(obj)\r\n"
        "      else return obj\r\n"
        "    }\r\n"
        "    return null\r\n"
        "  }\r\n"
        "  \r\n"
        "  function getObjectStyle(obj)\r\n"
        "  {\r\n"
        "    var theObj\r\n"
        "    theObj = getObject(obj)\r\n"
        "    if (theObj == null) return null\r\n"
        "    if (document.layers) return theObj\r\n"
        "    return theObj.style\r\n"
        "  }\r\n"
        "  \r\n"
        "  function getObjectWidth(obj)\r\n"
        "  {\r\n"
        "    var theObj = getObject(obj)\r\n"
        "    if (theObj.currentStyle)\r\n"
        "     return parseInt(theObj.currentStyle[\"width\"])\r\n"
        "    if (document.defaultView.getComputedStyle(theObj, \"\").getPropertyValue)\r\n"
        "     return parseInt(document.defaultView.getComputedStyle(theObj, \"\").getPropertyValue(\"width\"))\r\n"
        "  }\r\n"
        "  ");
    // Comparing as std::string makes gtest print both texts on a mismatch.
    EXPECT_EQ(Written({rfGetObjectWidth}, 1).toStdString(), expected.toStdString());
}

TEST(CoreRequiredFunctions, EveryFlagWritesTheFullLibraryInItsFixedOrder)
{
    // At level 0, the function headers start at column zero.
    const QString text = Written(AllRequiredFunctions);
    EXPECT_EQ(FunctionNames(text),
              (QStringList{"getObject", "getObjectStyle", "getObjectLeft", "getObjectTop", "getObjectWidth",
                           "getObjectHeight", "setBGColor", "switchVisibility", "isVisible", "addHiddenInput"}));
    // Braces balance and the helpers end back at the starting level.
    EXPECT_EQ(text.count(u'{'), text.count(u'}'));
    // These spot checks cover lines whose odd indentation (three or seven spaces) must be kept
    // exactly as written, not re-indented by the generator.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n       ( ( (origObj.type == \"select-one\")")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n  {\r\n    if (origObj.name != \"\")\r\n      ctrlObj.name = origObj.name")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n   var isVisible = theObj.currentStyle[\"visibility\"]")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n    isVisible = theObj.currentStyle[\"visibility\"]")));
    // An empty set writes nothing at all, not even indentation.
    EXPECT_TRUE(Written({}).isEmpty());
}

} // namespace
