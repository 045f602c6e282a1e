// Tests of the script generator: its exact text, the CSS it re-indents and saving to its file.

#include "CoreScriptGenerator.h"
#include "CoreUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two spaces per level; every expected text below counts its indentation in these units, so a
// level-two line starts with four spaces.
const QString Indent = QStringLiteral("  ");

// One named case: the generator's mode, the calls made on a fresh generator, and the exact text
// those calls must leave.
struct TGeneratorCase
{
    const char* Name;
    TScriptMode Mode;
    std::function<void(TScriptGenerator&)> Write;
    QString Expected;
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const TGeneratorCase& c, std::ostream* os) { *os << c.Name; }

class ScriptGeneratorOutput : public testing::TestWithParam<TGeneratorCase>
{
};

TEST_P(ScriptGeneratorOutput, WritesExactText)
{
    // An empty file name keeps the output in memory, so Text() holds everything written; lines are
    // joined by CR LF and the first line has no break before it.
    TScriptGenerator generator({}, Indent, GetParam().Mode);
    GetParam().Write(generator);
    // Compared as std::string so that a failure prints both texts.
    EXPECT_EQ(generator.Text().toStdString(), GetParam().Expected.toStdString());
}

// The same calls give three shapes by mode: CSS and JavaScript put each brace on its own line at
// the outer level and indent the inner line, while HTML writes no braces and only indents.
void Block(TScriptGenerator& g)
{
    g.AddLine(QStringLiteral("x"));
    g.BeginBlock(true);
    g.AddLine(QStringLiteral("y"));
    g.EndBlock(true);
}

// In HTML the attribute is appended to the current line with the double quote and angle brackets
// escaped but the ampersand kept; in CSS it becomes its own "name: value;" line with nothing
// escaped; in JavaScript nothing is written.
void EscapedAttr(TScriptGenerator& g)
{
    g.AddLine(QStringLiteral("<input"));
    g.AddAttr(QStringLiteral("value"), QStringLiteral("a\"<b>&c"), true);
}

// The name generator turns each case's Name into the test's name, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScriptGeneratorOutput,
    testing::Values(
        TGeneratorCase{"TwoLinesNoLeadingBreak", TScriptMode::smJavaScript,
                       [](TScriptGenerator& g) {
                           g.AddLine(QStringLiteral("a"));
                           // Only this second line gets a CR LF before it.
                           g.AddLine(QStringLiteral("b"));
                       },
                       QStringLiteral("a\r\nb")},
        TGeneratorCase{"CssBlockWithBraces", TScriptMode::smCSS, Block, QStringLiteral("x\r\n{\r\n  y\r\n}")},
        TGeneratorCase{"ScriptBlockWithBraces", TScriptMode::smJavaScript, Block, QStringLiteral("x\r\n{\r\n  y\r\n}")},
        TGeneratorCase{"HtmlBlockOnlyIndents", TScriptMode::smHTML, Block, QStringLiteral("x\r\n  y")},
        TGeneratorCase{"BlockWithoutBraceOnlyIndents", TScriptMode::smCSS,
                       [](TScriptGenerator& g) {
                           // BeginBlock(false) raises the level without writing anything. At level
                           // one the brace line gets one unit, and z at level two gets two.
                           // EndBlock(true) lowers the level before its brace, so the closing
                           // brace lines up with the opening one. EndBlock(false) returns to zero,
                           // so w is unindented. The brace is the first written line, so the text
                           // starts with its indent, not a break.
                           g.BeginBlock(false);
                           g.BeginBlock(true);
                           g.AddLine(QStringLiteral("z"));
                           g.EndBlock(true);
                           g.EndBlock(false);
                           g.AddLine(QStringLiteral("w"));
                       },
                       QStringLiteral("  {\r\n    z\r\n  }\r\nw")},
        TGeneratorCase{"HtmlAttrEscaped", TScriptMode::smHTML, EscapedAttr,
                       QStringLiteral("<input value=\"a&quot;&lt;b&gt;&c\"")},
        TGeneratorCase{"CssAttrOnOwnLineUnescaped", TScriptMode::smCSS, EscapedAttr,
                       QStringLiteral("<input\r\nvalue: a\"<b>&c;")},
        TGeneratorCase{"ScriptAttrWritesNothing", TScriptMode::smJavaScript, EscapedAttr, QStringLiteral("<input")},
        TGeneratorCase{"HtmlAttrUnescapedWhenAsked", TScriptMode::smHTML,
                       [](TScriptGenerator& g) {
                           g.AddLine(QStringLiteral("<a"));
                           // Passing false as the escape flag leaves the angle brackets as they
                           // are.
                           g.AddAttr(QStringLiteral("title"), QStringLiteral("<b>"), false);
                       },
                       QStringLiteral("<a title=\"<b>\"")},
        TGeneratorCase{"AttrIfNotEmptyTrimsOrSkips", TScriptMode::smHTML,
                       [](TScriptGenerator& g) {
                           g.AddLine(QStringLiteral("<div"));
                           // All blank: it trims to nothing, so no attribute is written.
                           g.AddAttrIfNotEmpty(QStringLiteral("class"), QStringLiteral("   "), false);
                           // The tab, spaces, CR and LF around the value are trimmed, leaving
                           // id="A".
                           g.AddAttrIfNotEmpty(QStringLiteral("id"), QStringLiteral(" \tA \r\n"), false);
                           // An empty value is skipped even when escaping is asked for.
                           g.AddAttrIfNotEmpty(QStringLiteral("title"), QString(), true);
                           // AddText appends to the current line without a break, closing the tag.
                           g.AddText(QStringLiteral(">"));
                       },
                       QStringLiteral("<div id=\"A\">")},
        TGeneratorCase{"CssAttrIfNotEmptyTrims", TScriptMode::smCSS,
                       [](TScriptGenerator& g) {
                           g.AddLine(QStringLiteral(".ClA"));
                           g.BeginBlock(true);
                           // In CSS the trimmed value becomes its own line at the block's indent,
                           // ending with a semicolon.
                           g.AddAttrIfNotEmpty(QStringLiteral("color"), QStringLiteral(" #FFFFFF "), false);
                           g.AddAttrIfNotEmpty(QStringLiteral("border"), QStringLiteral(" "), false);
                           g.EndBlock(true);
                       },
                       QStringLiteral(".ClA\r\n{\r\n  color: #FFFFFF;\r\n}")},
        TGeneratorCase{"AddTextSpaceAndEscape", TScriptMode::smHTML,
                       [](TScriptGenerator& g) {
                           g.AddLine(QStringLiteral("<p>"));
                           // Across these two calls that pass true second, one with empty text,
                           // the output holds a single space between "<p>" and the escaped text.
                           g.AddText(QString(), true, false);
                           // The third argument true escapes the quotes and angle brackets.
                           g.AddText(QStringLiteral("<b>\"x\"</b>"), true, true);
                           g.AddText(QStringLiteral("</p>"));
                       },
                       QStringLiteral("<p> &lt;b&gt;&quot;x&quot;&lt;/b&gt;</p>")},
        TGeneratorCase{"NegativeLevelWritesNoIndent", TScriptMode::smCSS,
                       [](TScriptGenerator& g) {
                           // Ending blocks at level zero takes the level below zero.
                           // EndBlock(false) writes nothing and EndBlock(true) writes its brace. A
                           // negative level adds no indent to the brace or to the next line.
                           g.EndBlock(false);
                           g.EndBlock(true);
                           g.AddLine(QStringLiteral("q"));
                       },
                       QStringLiteral("}\r\nq")},
        TGeneratorCase{"ClearKeepsLevelAndStartsFresh", TScriptMode::smJavaScript,
                       [](TScriptGenerator& g) {
                           g.BeginBlock(true);
                           g.AddLine(QStringLiteral("old"));
                           // Clear empties the text but keeps level one, and the next line is
                           // written as a first line: indented, with no break before it.
                           g.Clear();
                           g.AddLine(QStringLiteral("new"));
                       },
                       QStringLiteral("  new")}),
    [](const testing::TestParamInfo<TGeneratorCase>& info) { return std::string(info.param.Name); });

// One CSS text to re-indent, and the exact output expected after a "<style>" line.
struct TCssCase
{
    const char* Name;
    TScriptMode Mode;
    QString Css;
    QString Expected;
};

void PrintTo(const TCssCase& c, std::ostream* os) { *os << c.Name; }

class ScriptGeneratorCssText : public testing::TestWithParam<TCssCase>
{
};

// Written one level deep, so the re-indenting is visible.
TEST_P(ScriptGeneratorCssText, ReindentsAndRewrites)
{
    TScriptGenerator generator({}, Indent, GetParam().Mode);
    // The style line is written at level zero, then the level goes to one. Every CSS line
    // therefore gets one unit, and lines between braces get two.
    generator.AddLine(QStringLiteral("<style>"));
    generator.BeginBlock(false);
    // As the cases below show, the text is split at CR LF, lone CR or lone LF, and each line is
    // trimmed. Blank lines are dropped, and a line that is a lone brace opens or closes an
    // indented block at the current level.
    generator.AddCSSText(GetParam().Css);
    EXPECT_EQ(generator.Text().toStdString(), GetParam().Expected.toStdString());
    // In every case the braces either balance or are not alone on their line, so the level comes
    // back to where it was.
    EXPECT_EQ(generator.Level(), 1);
}

// After trimming, the first line starting with "body, table" in any letter case is replaced whole
// by "p, a, table, li", here losing its brace. A later such line is kept, and "body, tabl" is too
// short to match. In HTML mode the brace lines are dropped but still indent what lies between
// them.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScriptGeneratorCssText,
    testing::Values(
        TCssCase{"FirstBodyTableLineReplacedWhole", TScriptMode::smCSS,
                 QStringLiteral("Body, Table, TD\r\n{\r\n      color: red;\r\n}\r\nBODY, TABLE, TH\r\n{\r\n}"),
                 QStringLiteral("<style>\r\n  p, a, table, li\r\n  {\r\n    color: red;\r\n  }\r\n  BODY, TABLE, TH"
                                "\r\n  {\r\n  }")},
        TCssCase{"ShorterPrefixNotReplaced", TScriptMode::smCSS, QStringLiteral("body, tabl\n.x {"),
                 QStringLiteral("<style>\r\n  body, tabl\r\n  .x {")},
        TCssCase{"LeadingBlanksDoNotHideTheRule", TScriptMode::smCSS, QStringLiteral("   body, table {"),
                 QStringLiteral("<style>\r\n  p, a, table, li")},
        TCssCase{"BraceBetweenBlanksAndMixedLineEnds", TScriptMode::smCSS,
                 QStringLiteral(".a\r  {  \n\n\t b: c;\r\n\r\n }\t"),
                 QStringLiteral("<style>\r\n  .a\r\n  {\r\n    b: c;\r\n  }")},
        TCssCase{"HtmlModeDropsBracesButIndents", TScriptMode::smHTML, QStringLiteral("<p>\n{\n<b>x</b>\n}\n</p>"),
                 QStringLiteral("<style>\r\n  <p>\r\n    <b>x</b>\r\n  </p>")},
        TCssCase{"EmptyTextAddsNothing", TScriptMode::smCSS, QStringLiteral(" \r\n\t\n"),
                 QStringLiteral("<style>")}),
    [](const testing::TestParamInfo<TCssCase>& info) { return std::string(info.param.Name); });

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // No expected content equals this marker, so an unreadable file fails the comparison instead
    // of matching empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

TEST(ScriptGeneratorSave, WritesTrimmedUtf8WithoutSignatureAndEmptiesText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    // With a file name, SaveToFile writes the text there.
    TScriptGenerator generator(path, Indent, TScriptMode::smHTML);
    // An empty first line, so the text starts with nothing before the break that the second line
    // adds.
    generator.AddLine(QString());
    generator.AddLine(QStringLiteral("<p>caf\u00E9 \u20AC</p>"));
    // Trailing blanks and a tab that the save must trim.
    generator.AddLine(QStringLiteral("<p>2</p>  \t "));

    generator.SaveToFile();
    // The leading break and the trailing blanks are gone, the non-ASCII text is written as UTF-8
    // bytes, and nothing comes before the first character.
    EXPECT_EQ(ReadAll(path), QByteArray("<p>caf\xC3\xA9 \xE2\x82\xAC</p>\r\n<p>2</p>"));
    // A successful save empties the text and clears FirstLine, so the next AddLine starts with CR
    // LF.
    EXPECT_TRUE(generator.Text().isEmpty());
    EXPECT_FALSE(generator.FirstLine());

    // The next pass starts with a line break, which the next save trims away again.
    generator.AddLine(QStringLiteral("again"));
    EXPECT_EQ(generator.Text(), QStringLiteral("\r\nagain"));
    generator.SaveToFile();
    // The save trims that leading break and replaces the file's earlier content.
    EXPECT_EQ(ReadAll(path), QByteArray("again"));
}

TEST(ScriptGeneratorSave, WithoutFileNameKeepsTheText)
{
    // No file name: the save has nowhere to write.
    TScriptGenerator generator({}, Indent, TScriptMode::smCSS);
    generator.AddLine(QStringLiteral("  a  "));
    generator.SaveToFile();
    // The text is kept untouched, blanks included, because nothing was saved.
    EXPECT_EQ(generator.Text(), QStringLiteral("  a  "));
}

TEST(ScriptGeneratorSave, FailureRaisesAndKeepsTextAndTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    // Two paths that cannot be written: a file in a folder that does not exist, and a path already
    // taken by a folder.
    const QString targets[] = {dir.filePath(QStringLiteral("missing/page.htm")), dir.filePath(QStringLiteral("taken"))};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        TScriptGenerator generator(target, Indent, TScriptMode::smHTML);
        generator.AddLine(QStringLiteral("<html>"));
        try {
            generator.SaveToFile();
            ADD_FAILURE() << "no exception";
        } catch (const EVLFileError& e) {
            // The error's message names the path it failed on.
            EXPECT_NE(std::string(e.what()).find(target.toStdString()), std::string::npos) << e.what();
        }
        // A failed save keeps the text for another try.
        EXPECT_EQ(generator.Text(), QStringLiteral("<html>"));
    }
    // The folder in the way is still a folder, and neither attempt left any other entry in the
    // temporary folder.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("taken")});
}

} // namespace
