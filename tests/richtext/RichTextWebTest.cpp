// Tests of the web form of rich text: the golden style sheet and body, hostile text, blanks, tables.

#include "RichTextWeb.h"

#include "CoreUtils.h"
#include "RichTextFixtures.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Root of the test data, taken from the VELMORA_TEST_DATA macro. The golden files live in its
// richtext folder.
const QString Data = QStringLiteral(VELMORA_TEST_DATA);

// Pictures named as an export names them; fonts through the page's CSS font names.
struct TTestHooks
{
    // Counts the saved pictures per extension, so each extension is numbered from 1 on its own.
    // Written records the extensions in the order the pictures were saved.
    QMap<QString, int> Numbers;
    QStringList Written;
    TRTWebHooks Hooks;

    TTestHooks()
    {
        Hooks.FontFamily = CSSFontFamily;
        Hooks.SavePicture = [this](const TRTPicture& picture) {
            // Indexed by the numeric value of PictureFormat. Formats that map to an empty entry
            // get an empty name, are not recorded, and so give an img without src.
            static const char* const ext[] = {"", ".png", ".jpg", ".gif", ""};
            const QString e = QLatin1String(ext[int(PictureFormat(picture.Bytes))]);
            if (e.isEmpty())
                return QString();
            Written << e;
            // For example, the first png saved is named images/imgText1.png, a second would be
            // imgText2.png, and the first jpg is imgText1.jpg.
            return QStringLiteral("images/imgText%1%2").arg(++Numbers[e]).arg(e);
        };
    }
};

// With VELMORA_UPDATE_GOLDEN set, the golden file is rewritten with the actual text before it is
// read, so the comparison then passes. Without it, a missing golden stops the test at the open.
void ExpectGolden(const QString& name, const QString& actual)
{
    const QString path = Data + QStringLiteral("/richtext/") + name;
    if (qEnvironmentVariableIsSet("VELMORA_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // out is closed when it goes out of scope at the end of the if block, so the bytes are on
        // disk before the same file is opened for reading.
        out.write(actual.toUtf8());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // Compared as std::string so that a mismatch prints both texts in full.
    EXPECT_EQ(actual.toStdString(), QString::fromUtf8(file.readAll()).toStdString()) << name.toStdString();
}

} // namespace

TEST(RichTextWeb, FixtureTextsGiveTheGoldenStyleSheetAndBody)
{
    TTestHooks hooks;
    ExpectGolden(QStringLiteral("fixture.css"), RichTextCSS(FixtureStyles(), hooks.Hooks));
    ExpectGolden(QStringLiteral("fixture.html"), RichTextBodyHTML(FixtureDocument(Data), FixtureStyles(), hooks.Hooks));
    // The same hooks serve all three calls. After them, exactly three pictures have been saved:
    // one png, one jpg and one gif, in that order.
    EXPECT_EQ(hooks.Written, (QStringList{QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".gif")}));
    // Overline, capitals, spacing and hidden border sides add to their own rules only.
    const QString v2 = RichTextCSS(FixtureStylesV2(), hooks.Hooks);
    ExpectGolden(QStringLiteral("fixture-v2.css"), v2);
    // section takes everything before the first ".rvps0". The version-2 style sheet must begin
    // with exactly that text from the first sheet, so the new properties change no earlier rule.
    EXPECT_TRUE(v2.startsWith(RichTextCSS(FixtureStyles(), hooks.Hooks).section(QStringLiteral(".rvps0"), 0, 0)));
    ExpectGolden(QStringLiteral("hostile.css"), RichTextCSS(HostileStyles(), hooks.Hooks));
    ExpectGolden(QStringLiteral("hostile.html"), RichTextBodyHTML(HostileDocument(), HostileStyles(), hooks.Hooks));
}

TEST(RichTextWeb, HostileTextStaysInItsPlace)
{
    TTestHooks hooks;
    const QString css = RichTextCSS(HostileStyles(), hooks.Hooks);
    const QString html = RichTextBodyHTML(HostileDocument(), HostileStyles(), hooks.Hooks);
    // The style sheet must contain no '<' at all, so it cannot close its style element. The body
    // must hold no script or bold tag and no U+0001 character.
    EXPECT_FALSE(css.contains(QStringLiteral("</style")));
    EXPECT_FALSE(css.contains(u'<'));
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_FALSE(html.contains(QChar(1)));
    // Every attribute is one the writer makes, and targets are _blank or _self only.
    static const QRegularExpression attribute(QStringLiteral(R"( ([a-z-]+)=")"));
    for (auto it = attribute.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(QStringList({"class", "href", "target", "width", "height", "border", "src", "style"}).contains(name))
            << name.toStdString();
    }
    static const QRegularExpression target(QStringLiteral(R"re(target="([^"]*)")re"));
    for (auto it = target.globalMatch(html); it.hasNext();) {
        const QString value = it.next().captured(1);
        EXPECT_TRUE(value == QLatin1String("_blank") || value == QLatin1String("_self")) << value.toStdString();
    }
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"javascript:alert(3)\"")))
        << "the address is kept as typed, escaped";
}

TEST(RichTextWeb, BlanksBreaksAndEmptyParagraphs)
{
    // With the initial sheet, style 0 is written as class rvts0 for text and rvps0 for paragraphs.
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    struct TCase
    {
        const char* what;
        std::vector<TRTItem> items;
        QString html;
    };
    const TCase cases[] = {
        {"single blanks stay", {TRTRun{0, QStringLiteral("a b c"), {}}}, QStringLiteral("<span class=\"rvts0\">a b c</span>")},
        {"leading, repeated and trailing blanks",
         {TRTRun{0, QStringLiteral("  a  b "), {}}},
         QStringLiteral("<span class=\"rvts0\">&nbsp;&nbsp;a &nbsp;b&nbsp;</span>")},
        {"a blank before the next run is not trailing",
         {TRTRun{0, QStringLiteral("a "), {}}, TRTRun{0, QStringLiteral("b"), {}}},
         QStringLiteral("<span class=\"rvts0\">a </span><span class=\"rvts0\">b</span>")},
        {"blanks around a break",
         {TRTRun{0, QStringLiteral("a "), {}}, TRTBreak{}, TRTRun{0, QStringLiteral(" b"), {}}},
         QStringLiteral("<span class=\"rvts0\">a&nbsp;</span><br><span class=\"rvts0\">&nbsp;b</span>")},
        {"an empty paragraph keeps its height", {TRTRun{0, QString(), {}}},
         QStringLiteral("<span class=\"rvts0\"><br></span>")},
        {"no items at all", {}, QStringLiteral("<br>")},
        {"controls of C0 and C1, DEL and the separators are dropped",
         {TRTRun{0, QStringLiteral("a\u0001b\u0085c\u009Fd\u007Fe\u00A0f\u2028g"), {}}},
         QStringLiteral("<span class=\"rvts0\">abcde\u00A0fg</span>")},
        {"a tab is a blank", {TRTRun{0, QStringLiteral("a\tb\t\tc\t"), {}}},
         QStringLiteral("<span class=\"rvts0\">a b &nbsp;c&nbsp;</span>")},
        {"a dropped character leaves the blanks around it as they were",
         {TRTRun{0, QStringLiteral(" \u0085a \u0090"), {}}},
         QStringLiteral("<span class=\"rvts0\">&nbsp;a&nbsp;</span>")},
        {"a picture without a file has no src", {TRTPicture{QByteArray("BM"), 3, 4, {}, false}},
         QStringLiteral("<img width=\"3\" height=\"4\" border=\"0\">")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TRTDocument doc;
        // Each case is a single paragraph in paragraph style 0, so the expected text wraps the
        // case's HTML in one rvps0 paragraph ending in CR LF.
        doc.Blocks.emplace_back(TRTParagraph{0, c.items});
        TTestHooks hooks;
        EXPECT_EQ(RichTextBodyHTML(doc, styles, hooks.Hooks),
                  QStringLiteral("<p class=\"rvps0\">") + c.html + QStringLiteral("</p>\r\n"));
    }
}

namespace {

TEST(RichTextWeb, TablesWriteSpansBorderStylesSpacingAndAlignment)
{
    TRTTable table;
    table.Rows = 2;
    table.Cols = 2;
    table.BorderWidth = 2;
    table.BorderStyle = TRTTableBorder::Lowered;
    table.BorderColor = 0xFF000000u;
    table.BorderLightColor = 0xFFFFFFFFu;
    table.CellBorderWidth = 1;
    table.CellBorderStyle = TRTTableBorder::Raised;
    table.CellBorderColor = 0xFF000000u;
    table.CellBorderLightColor = 0xFFFFFFFFu;
    table.CellSpacing = 3;
    table.Cells.resize(4);
    table.Cells[0].ColSpan = 2;
    // Cell 2 is row 1, column 0, and is the only cell set to bottom alignment; cell 0 is written
    // with top.
    table.Cells[2].VAlign = TRTCellVAlign::Bottom;
    TRTDocument doc;
    doc.Blocks.emplace_back(table);
    // Empty hooks are passed, since this document has no pictures or fonts that need them.
    const QString html = RichTextBodyHTML(doc, TRTStyleSheet::Initial(), {});
    EXPECT_TRUE(html.contains(QStringLiteral("<table style=\"border: 2px inset; border-color: #000000 #FFFFFF "
                                             "#FFFFFF #000000; border-collapse: separate; border-spacing: 3px\"")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<td colspan=\"2\" style=\"border: 1px outset; border-color: #FFFFFF "
                                             "#000000 #000000 #FFFFFF; padding: 2px; vertical-align: top\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("vertical-align: bottom")));
    // The covered cell is not written.
    EXPECT_EQ(html.count(QStringLiteral("<td")), 3);
}

} // namespace
