// Tests of the shared small services: Base64, web addresses, text, IDs, colours and escaping.

#include "CoreUtils.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The low byte is red, the next is green, the third is blue, and the top byte is dropped.
// 0x00ABCDEF gives red EF, green CD and blue AB, so "#EFCDAB"; 0x80000005 gives "#050000".
TEST(CoreUtilsColor, ColorToHTMLTakesTheLowThreeBytesRedFirst)
{
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x000000FF, "#FF0000"}, {0x00010000, "#000001"}, {0x80000005, "#050000"},
        {0x00ABCDEF, "#EFCDAB"}, {0x00000000, "#000000"}, {0xFFFFFFFF, "#FFFFFF"},
    };
    for (const auto& [color, html] : cases) {
        SCOPED_TRACE(html);
        EXPECT_EQ(ColorToHTML(color), QString::fromLatin1(html));
    }
}

// The first character is skipped whatever it is, then pairs are read as red, green and blue.
// "#FF0" gives red 255 and green 0. "#FF00F" gives 255, since the cut-short blue pair counts as
// zero. "#GG00ZZ" gives 0. Digits past six are ignored, so "#123456789" reads 12, 34 and 56 into
// 0x563412.
TEST(CoreUtilsColor, HTMLToColorReadsPairsAndCountsMissingDigitsAsZero)
{
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"#FF0000", 255},      {"#0000FF", 16711680}, {"", 0},           {"#", 0},
        {"#FF", 255},          {"#FF0", 255},          {"#FF00F", 255},   {"xEFCDAB", 0x00ABCDEF},
        {"#ff8000", 0x0080FF}, {"#GG00ZZ", 0},         {"#123456789", 0x563412},
    };
    for (const auto& [html, color] : cases) {
        SCOPED_TRACE(html);
        EXPECT_EQ(HTMLToColor(QString::fromLatin1(html)), color);
    }
}

TEST(CoreUtilsColor, RoundTripKeepsTheRgbBytes)
{
    for (std::uint32_t color : {0x000000u, 0x123456u, 0xFEDCBAu, 0x0A0B0Cu, 0xFF00FFu}) {
        SCOPED_TRACE(color);
        EXPECT_EQ(HTMLToColor(ColorToHTML(color)), color);
        // Setting the top bit changes nothing after the round trip, because ColorToHTML drops that
        // byte.
        EXPECT_EQ(HTMLToColor(ColorToHTML(color | 0x80000000u)), color);
    }
}

// Reads a JavaScript string literal body as a script engine would (only the escapes we write,
// plus the identity escapes every engine accepts).
QString UnescapeScript(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash as the last character has nothing to escape and is kept as written.
        if (s[i] == u'\\' && i + 1 < s.size()) {
            ++i;
            out += s[i] == u'n' ? QChar(u'\n') : s[i];
        } else {
            out += s[i];
        }
    }
    return out;
}

// One text, with what EscapeText gives for it in script mode and in HTML mode.
struct TEscapeCase
{
    const char* Text;
    const char* Script;
    const char* Html;
};

TEST(CoreUtilsEscape, BothModes)
{
    // Script mode escapes both quotes and the backslash, turns every CR LF, lone CR and lone LF
    // into \n, and breaks each "</" and "<!--" with a backslash; "<!-" alone is left as is. HTML
    // mode writes only the double quote and the angle brackets as entities, keeping single quotes,
    // backslashes and line ends.
    const TEscapeCase cases[] = {
        {"say \"hi\"\r\nnext", "say \\\"hi\\\"\\nnext", "say &quot;hi&quot;\r\nnext"},
        {"it's a\\b", "it\\'s a\\\\b", "it's a\\b"},
        {"a\rb\nc\r\n\r\nd", "a\\nb\\nc\\n\\nd", "a\rb\nc\r\n\r\nd"},
        {"</script><script>x()</SCRIPT>", "<\\/script><script>x()<\\/SCRIPT>",
         "&lt;/script&gt;&lt;script&gt;x()&lt;/SCRIPT&gt;"},
        {"<!--<script>", "<\\!--<script>", "&lt;!--&lt;script&gt;"},
        {"a & b <!- <", "a & b <!- <", "a & b &lt;!- &lt;"},
        {"", "", ""},
    };
    for (const TEscapeCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromLatin1(c.Text);
        EXPECT_EQ(EscapeText(text, true).toStdString(), c.Script);
        // The ampersand is left alone in HTML mode: user text may hold entities on purpose.
        EXPECT_EQ(EscapeText(text, false).toStdString(), c.Html);
    }
}

TEST(CoreUtilsEscape, ScriptTextReadsBackAndCannotLeaveItsString)
{
    const QString texts[] = {
        QStringLiteral("plain"),
        QStringLiteral("\"'\\ mixed ' quotes \\\" </ </script> <!-- -->"),
        QStringLiteral("line\r\nline\rline\nend\\"),
        QStringLiteral("\u00E9\u20AC</style>"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString escaped = EscapeText(text, true);
        QString expected = text;
        // Reading back cannot tell line-end kinds apart, since all three became \n.
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        EXPECT_EQ(UnescapeScript(escaped), expected);
        // No end tag and no comment opener survive, so the text cannot close a script element or
        // start an escaped script section.
        EXPECT_FALSE(escaped.contains(QStringLiteral("</")));
        EXPECT_FALSE(escaped.contains(QStringLiteral("<!--")));
        // A literal line end would end a script string, so none may remain.
        EXPECT_FALSE(escaped.contains(u'\n') || escaped.contains(u'\r'));
        // Every quote is escaped: an odd run of backslashes stands before it.
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // An even run would mean the backslashes escape each other, leaving the quote to end
            // the string.
            if (escaped[i] != u'"' && escaped[i] != u'\'')
                continue;
            qsizetype slashes = 0;
            while (i - slashes - 1 >= 0 && escaped[i - slashes - 1] == u'\\')
                ++slashes;
            EXPECT_EQ(slashes % 2, 1) << "quote at " << i;
        }
    }
}

TEST(CoreUtilsEscape, TextToScriptLine)
{
    // Each line is trimmed, blank lines are dropped, and the rest are joined with one space and
    // then escaped as in script mode: "  one  \r\n\r\n two\n" gives "one two".
    const std::pair<const char*, const char*> cases[] = {
        {"  one  \r\n\r\n two\n", "one two"},
        {"\"a\"\n\t b \r</p>", "\\\"a\\\" b <\\/p>"},
        {" \t\r\n ", ""},
        {"", ""},
        {"single", "single"},
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TextToScriptLine(QString::fromLatin1(text)).toStdString(), line);
    }
}

TEST(CoreUtilsText, TrimBlanksRemovesControlsAndBlanksOnly)
{
    // Control characters count as blanks at both ends, but the no-break space does not.
    EXPECT_EQ(TrimBlanks(QStringLiteral("\r\n\t\x01 a b \x1F")), QStringLiteral("a b"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));
    // A text of blanks only trims to empty.
    EXPECT_EQ(TrimBlanks(QStringLiteral("   ")), QString());
}

TEST(CoreUtilsText, SplitLinesAtEveryKindOfLineEnd)
{
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\rc\nd")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    // "a\n\r\n" holds two breaks after "a", so two empty lines follow it.
    EXPECT_EQ(SplitLines(QStringLiteral("a\n\r\n")), (QStringList{QStringLiteral("a"), QString(), QString()}));
}

TEST(CoreUtilsBase64, StreamToBase64)
{
    // A null stream gives an empty text.
    EXPECT_EQ(StreamToBase64(nullptr), QString());

    const std::pair<QByteArray, const char*> cases[] = {
        {"abc", "YWJj"}, {"a", "YQ=="}, {"ab", "YWI="}, {"", ""}, {QByteArray("\x00\xFF\xFE", 3), "AP/+"}};
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        QBuffer stream;
        stream.setData(bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        // The conversion reads from the start, whatever the position.
        stream.seek(stream.size() / 2); // read from the start whatever the position
        EXPECT_EQ(StreamToBase64(&stream), QString::fromLatin1(text));
        // The conversion leaves the stream at its end.
        EXPECT_TRUE(stream.atEnd());
    }
}

TEST(CoreUtilsBase64, Base64ToStreamSkipsJunkAndRewinds)
{
    // Characters outside the Base64 alphabet are skipped, so line breaks, blanks and "*!" vanish,
    // and "-_." leaves nothing.
    const std::pair<const char*, QByteArray> cases[] = {
        {"YWJj", "abc"},         {"YW\r\nJj", "abc"},       {" Y W*J!j\t", "abc"}, {"YQ==", "a"},
        {"AP/+", QByteArray("\x00\xFF\xFE", 3)}, {"", ""}, {"-_.", ""},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        QBuffer stream;
        // Earlier content and a position past the start, both of which the call must discard.
        stream.setData("previous content that must go");
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        stream.seek(5);
        Base64ToStream(QString::fromLatin1(text), stream);
        EXPECT_EQ(stream.data(), bytes);
        // The stream is left at the start, ready to be read, and open for both reading and
        // writing.
        EXPECT_EQ(stream.pos(), 0);
        EXPECT_TRUE(stream.isReadable() && stream.isWritable());
    }
}

TEST(CoreUtilsBase64, Base64ToStreamCreatesMissingStreamAndRoundTrips)
{
    QByteArray all;
    // Every byte value appears once, so the round trip covers the whole range.
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QBuffer source(&all);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QString text = StreamToBase64(&source);
    // The output is a single line; the break inserted next must be skipped on the way back.
    EXPECT_FALSE(text.contains(u'\n'));
    text.insert(text.size() / 2, QStringLiteral("\r\n"));

    std::unique_ptr<QBuffer> target;
    // A null pointer gets a new buffer.
    Base64ToStream(text, target);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->data(), all);
    EXPECT_EQ(target->pos(), 0);
    EXPECT_EQ(target->readAll(), all);

    QBuffer* const kept = target.get();
    Base64ToStream(QStringLiteral("YQ=="), target);
    // An existing buffer is reused, with its content replaced.
    EXPECT_EQ(target.get(), kept);
    EXPECT_EQ(target->data(), QByteArray("a"));
}

TEST(CoreUtilsID, NewIDIsUpperCaseRegistryFormAndFresh)
{
    // Braces around upper-case hex groups of 8, 4, 4, 4 and 12 digits, 38 characters in all.
    const QRegularExpression form(QStringLiteral(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = NewID();
        ASSERT_EQ(id.size(), 38);
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // 200 calls give 200 distinct IDs.
    EXPECT_EQ(seen.size(), 200);
}

TEST(CoreUtilsWebAddress, FileNamePartIsPercentEncoded)
{
    // Letters, digits, the dot and non-ASCII letters stay as they are; space, parentheses, quotes,
    // backslash, percent, "#", "?" and tab become %XX.
    const std::pair<const char*, const char*> cases[] = {
        {"photo.png", "photo.png"},
        {"my photo (1).png", "my%20photo%20%281%29.png"},
        {"it's \"q\".gif", "it%27s%20%22q%22.gif"},
        {"a\\b.jpg", "a%5Cb.jpg"},
        {"100%.png", "100%25.png"},
        {"a#b?c.png", "a%23b%3Fc.png"},
        {"tab\there.png", "tab%09here.png"},
        {"caf\u00e9.png", "caf\u00e9.png"},
    };
    for (const auto& [name, encoded] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(EncodeURLFileName(QString::fromUtf8(name)), QString::fromUtf8(encoded));
    }
}

TEST(CoreUtilsWebAddress, LibraryItemAddressUsesTheSubFolderOrTheTypedURL)
{
    // When the address is not typed, the result is the sub-folder plus the encoded file name, and
    // the typed address is ignored.
    EXPECT_EQ(LibraryItemWebAddress(QStringLiteral("images/"), QStringLiteral("a (b).png"), false, QStringLiteral("http://x/")),
              QStringLiteral("images/a%20%28b%29.png"));
    // An empty address does not matter when the name is used.
    EXPECT_EQ(LibraryItemWebAddress(QStringLiteral("flash/"), QStringLiteral("m.swf"), false, QString()),
              QStringLiteral("flash/m.swf"));
    // A typed address keeps its query and fragment; only what would end url(...) or a string changes.
    EXPECT_EQ(LibraryItemWebAddress(QStringLiteral("images/"), QStringLiteral("ignored.png"), true,
                                    QStringLiteral("http://h/p a.png?x=1&y=%20#f")),
              QStringLiteral("http://h/p%20a.png?x=1&y=%20#f"));
    // Quotes, parentheses and the backslash are encoded, so the address cannot end a url(...) or a
    // quoted string.
    EXPECT_EQ(LibraryItemWebAddress(QStringLiteral("images/"), QString(), true, QStringLiteral("http://h/a'b\"c(d)\\e")),
              QStringLiteral("http://h/a%27b%22c%28d%29%5Ce"));
    // The angle brackets are encoded and the slash is kept, so "</style>" cannot close the style
    // element.
    EXPECT_EQ(LibraryItemWebAddress(QStringLiteral("images/"), QString(), true, QStringLiteral("http://h/?q=</style>")),
              QStringLiteral("http://h/?q=%3C/style%3E"));
}

} // namespace
