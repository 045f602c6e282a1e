/*
 * Builds the fixed style sheets and documents that the rich-text tests, the fuzzer's seeds and the
 * benchmark write and compare. Each builder returns a new value. FixtureStylesV2 and
 * FixtureDocumentV2 start from their base and only append, so every style number and block of the
 * base keeps its place. Documents name styles by their position in the sheet's TextStyles and
 * ParaStyles, and the added styles follow the Initial sheet's own entries. Picture bytes are read
 * from the data folder's richtext directory at each call.
 */
#pragma once

// Fixture texts of the rich-text tests, the fuzzer's seeds and the benchmark: every item kind, each
// tag form, pictures of each format, a table, runs of blanks, non-ASCII and hostile text.

#include "RichTextDocument.h"
#include "RichTextTags.h"

#include <QFile>
#include <QString>

// The name is relative to the richtext directory under dataFolder. A file that cannot be opened
// yields an empty array rather than an error, so a missing fixture surfaces later as a picture
// with no bytes.
inline QByteArray RichTextFixtureFile(const QString& dataFolder, const QString& name)
{
    QFile file(dataFolder + QStringLiteral("/richtext/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline TRTStyleSheet FixtureStyles()
{
    // Starting from the Initial sheet puts its entries first, so the styles appended below take
    // the numbers after them: text styles 1 to 4 and paragraph styles 1 to 3, as the V2 comment's
    // numbering implies.
    TRTStyleSheet sheet = TRTStyleSheet::Initial();
    TRTTextStyle boldRed;
    boldRed.Name = QStringLiteral("Bold red");
    boldRed.Bold = true;
    boldRed.Color = 0xFFFF0000u;
    TRTTextStyle times;
    times.FontName = QStringLiteral("Times New Roman");
    times.Size = 14;
    times.Italic = true;
    times.Underline = true;
    times.Color = 0xFF000080u;
    TRTTextStyle link;
    link.Jump = true;
    link.Color = 0xFF0000FFu;
    link.Underline = true;
    link.HoverColor = 0xFFFF0000u;
    link.HoverBackColor = 0xFFFFFF00u;
    TRTTextStyle unicode;
    unicode.FontName = QStringLiteral("DejaVu Sans, sans-serif");
    unicode.Size = 12;
    unicode.BackColor = 0xFFE0E0E0u;
    unicode.StrikeOut = true;
    // The pointers let one loop body handle the four locals. Each is marked not Standard and then
    // appended in this order, which fixes its style number: boldRed 1, times 2, link 3, unicode 4.
    for (TRTTextStyle* s : {&boldRed, &times, &link, &unicode}) {
        s->Standard = false;
        sheet.TextStyles.push_back(*s);
    }
    // Unlike the text styles, these three paragraph styles keep whatever Standard defaults to.
    TRTParaStyle centred;
    centred.Alignment = TRTAlignment::Center;
    TRTParaStyle boxed;
    boxed.Alignment = TRTAlignment::Right;
    boxed.BorderStyle = TRTBorderStyle::Solid;
    boxed.BorderWidth = 2;
    boxed.BorderColor = 0xFF0000FFu;
    boxed.BorderPadding = 3;
    boxed.BackColor = 0xFFFFFFE0u;
    boxed.SpaceBefore = 4;
    TRTParaStyle justified;
    justified.Alignment = TRTAlignment::Justify;
    justified.LeftIndent = 10;
    justified.RightIndent = 6;
    // A negative first indent, beside left and right indents of 10 and 6, gives the signed range a
    // value below zero.
    justified.FirstIndent = -4;
    justified.LineSpacing = 150;
    // Appended in this order, they become centred 1, boxed 2 and justified 3.
    for (TRTParaStyle* s : {&centred, &boxed, &justified})
        sheet.ParaStyles.push_back(*s);
    return sheet;
}

// The fixture's styles with the fields a newer stream adds: overline, capitals, character spacing
// both ways and a border drawn on two sides (text styles 5 to 7, paragraph style 4).
inline TRTStyleSheet FixtureStylesV2()
{
    // Built on FixtureStyles, so FixtureDocument's style numbers still name the same styles under
    // this sheet.
    TRTStyleSheet sheet = FixtureStyles();
    TRTTextStyle overline;
    overline.Overline = true;
    overline.CharSpacing = 3;
    TRTTextStyle caps;
    caps.AllCaps = true;
    caps.Underline = true;
    caps.CharSpacing = -2;
    // all starts as a copy of caps, so it keeps AllCaps and Underline and adds overline and
    // strike-out. Its CharSpacing of 0 sits beside the 3 and -2 of the other two.
    TRTTextStyle all = caps;
    all.Overline = true;
    all.StrikeOut = true;
    all.CharSpacing = 0;
    for (TRTTextStyle* s : {&overline, &caps, &all}) {
        s->Standard = false;
        sheet.TextStyles.push_back(*s);
    }
    TRTParaStyle sides;
    sides.BorderStyle = TRTBorderStyle::Solid;
    sides.BorderWidth = 3;
    sides.BorderPadding = 2;
    // A bit mask of two RTSide flags rather than all sides.
    sides.BorderSides = RTSideTop | RTSideLeft;
    sides.Standard = false;
    sheet.ParaStyles.push_back(sides);
    return sheet;
}

inline TRTParagraph FixtureParagraph(int style, std::vector<TRTItem> items)
{
    // The items vector is moved into the paragraph, not copied.
    return TRTParagraph{style, std::move(items)};
}

// Every item kind and tag form over the styles of FixtureStyles.
inline TRTDocument FixtureDocument(const QString& dataFolder)
{
    // Read once per call and shared by the pictures below. A missing file leaves that picture's
    // bytes empty.
    const QByteArray png = RichTextFixtureFile(dataFolder, QStringLiteral("red.png"));
    const QByteArray jpeg = RichTextFixtureFile(dataFolder, QStringLiteral("blue.jpg"));
    const QByteArray gif = RichTextFixtureFile(dataFolder, QStringLiteral("green.gif"));
    TRTDocument doc;
    // Runs in text styles 0, 1 and 3; the last carries a tag built by TagFromLink with true, from
    // an address holding ? and &.
    doc.Blocks.emplace_back(FixtureParagraph(0, {
        TRTRun{0, QStringLiteral("Plain "), {}}, TRTRun{1, QStringLiteral("bold red"), {}},
        TRTRun{0, QStringLiteral(" and "), {}},
        TRTRun{3, QStringLiteral("a new window"), TagFromLink(QStringLiteral("http://example.com/a?b=1&c=2"), true)}}));
    // Blanks at both ends and runs of blanks inside the centred text, then a break item between
    // two runs.
    doc.Blocks.emplace_back(FixtureParagraph(1, {
        TRTRun{2, QStringLiteral("  Centred   text  "), {}}, TRTBreak{}, TRTRun{0, QStringLiteral("second line "), {}}}));
    // Tags written out directly rather than through TagFromLink: a target and an address separated
    // by a comma, an address alone, and an upper-case target followed by a quoted address that
    // holds a blank.
    doc.Blocks.emplace_back(FixtureParagraph(0, {
        TRTRun{3, QStringLiteral("same window"), QStringLiteral("self,page2.htm")}, TRTRun{0, QStringLiteral(" "), {}},
        TRTRun{3, QStringLiteral("lone address"), QStringLiteral("http://lone.example/")},
        TRTRun{0, QStringLiteral(" "), {}},
        TRTRun{3, QStringLiteral("BLANK upper case"), QStringLiteral("BLANK,\"http://example.com/x y\"")}}));
    // One picture of each format. Only the JPEG has a tag, and only it has its last field,
    // Clickable, true. The 1 x 1 GIF is the smallest size.
    doc.Blocks.emplace_back(FixtureParagraph(2, {
        TRTPicture{png, 12, 8, {}, false}, TRTRun{0, QStringLiteral(" pictures "), {}},
        TRTPicture{jpeg, 20, 12, TagFromLink(QStringLiteral("big.htm"), false), true},
        TRTPicture{gif, 1, 1, {}, false}}));
    // A paragraph whose only run is empty, in text style 1.
    doc.Blocks.emplace_back(FixtureParagraph(0, {TRTRun{1, QString(), {}}}));
    // Rows and Cols are set by hand, and the four cells are pushed below in order, instead of
    // going through MakeTable.
    TRTTable table;
    table.Rows = 2;
    table.Cols = 2;
    table.WidthPercent = 80;
    table.BorderWidth = 1;
    table.BorderColor = 0xFF808080u;
    table.CellBorderColor = table.BorderColor;
    table.CellPadding = 3;
    // For i = 0 to 3, odd cells get 60 percent and even cells 40, so each pair of neighbours adds
    // up to 100. Cells 0 and 1 get height 20 and the rest 0. Only cell 3 gets a background colour;
    // the others get RTNoColor.
    for (int i = 0; i < 4; ++i) {
        TRTCell cell;
        cell.WidthPercent = i % 2 ? 60 : 40;
        cell.Height = i < 2 ? 20 : 0;
        cell.BackColor = i == 3 ? 0xFFC0FFC0u : RTNoColor;
        // Each cell holds its own document of one run, reading "cell 1" to "cell 4". Only the
        // first cell's run uses text style 1.
        cell.Content.Blocks.emplace_back(
            FixtureParagraph(0, {TRTRun{i == 0 ? 1 : 0, QStringLiteral("cell %1").arg(i + 1), {}}}));
        table.Cells.push_back(std::move(cell));
    }
    doc.Blocks.emplace_back(std::move(table));
    // Justified paragraph style 3 with the Unicode text style 4: accented Latin, a dash, CJK and a
    // symbol, long enough to wrap.
    doc.Blocks.emplace_back(FixtureParagraph(3, {
        TRTRun{4, QStringLiteral("Grüße, naïve café — 日本語 ☃ and a long justified line that wraps"), {}}}));
    return doc;
}

// The fixture's text with a paragraph that uses the styles of FixtureStylesV2.
inline TRTDocument FixtureDocumentV2(const QString& dataFolder)
{
    TRTDocument doc = FixtureDocument(dataFolder);
    // Appended after every base block, so the base text stays unchanged. It uses paragraph style 4
    // and text styles 5 to 7, which only exist in FixtureStylesV2's sheet.
    doc.Blocks.emplace_back(FixtureParagraph(4, {
        TRTRun{5, QStringLiteral("overlined, spaced"), {}}, TRTRun{0, QStringLiteral(" "), {}},
        TRTRun{6, QStringLiteral("capitals, condensed"), {}}, TRTRun{7, QStringLiteral(" every line"), {}}}));
    return doc;
}

// Text that tries to leave its place in the page.
inline TRTStyleSheet HostileStyles()
{
    // Text style 1 gets a font name holding closing markup and a script element. Text style 2 is a
    // jump style with nothing else set.
    TRTStyleSheet sheet = TRTStyleSheet::Initial();
    TRTTextStyle font;
    font.FontName = QStringLiteral("}</style><script>alert(1)</script>");
    font.Standard = false;
    sheet.TextStyles.push_back(font);
    TRTTextStyle link;
    link.Jump = true;
    link.Standard = false;
    sheet.TextStyles.push_back(link);
    return sheet;
}

inline TRTDocument HostileDocument()
{
    TRTDocument doc;
    // Uses text styles 0 to 2 of HostileStyles. The first paragraph holds markup, quotes, an
    // ampersand and two control characters as plain text. The second holds jump-style runs whose
    // tags carry a quote that would end an attribute, a crafted target joined through
    // StringsToCommaText, and a javascript: address.
    doc.Blocks.emplace_back(FixtureParagraph(0, {
        TRTRun{0, QStringLiteral("</script><script>alert(1)</script>"), {}},
        TRTRun{1, QStringLiteral("\"quotes' & <b>bold</b>\x01\x1F"), {}}}));
    doc.Blocks.emplace_back(FixtureParagraph(0, {
        TRTRun{2, QStringLiteral("quoted address"),
               TagFromLink(QStringLiteral("http://x.example/\" onclick=\"alert(1)"), true)},
        TRTRun{2, QStringLiteral("crafted target"),
               StringsToCommaText({QStringLiteral("blank\" onclick=\"alert(2)"), QStringLiteral("http://y.example/")})},
        TRTRun{2, QStringLiteral("script address"), TagFromLink(QStringLiteral("javascript:alert(3)"), false)}}));
    return doc;
}

// Tables as a page holds them, for the fuzzer's seeds: merged cells both ways, a table nested in a
// cell, pictures in cells (one a link), cells aligned and coloured, spacing and shaded borders.
inline TRTDocument FixtureTablesDocument(const QString& dataFolder)
{
    const QByteArray png = RichTextFixtureFile(dataFolder, QStringLiteral("red.png"));
    const QByteArray jpeg = RichTextFixtureFile(dataFolder, QStringLiteral("blue.jpg"));
    const QByteArray gif = RichTextFixtureFile(dataFolder, QStringLiteral("green.gif"));
    // The content of a cell: one paragraph of one run in style 0.
    const auto cellText = [](const QString& text) {
        TRTDocument content;
        content.Blocks.emplace_back(FixtureParagraph(0, {TRTRun{0, text, {}}}));
        return content;
    };
    // MakeTable(2, 2, …) gives the four cells indexed 0 to 3 below. The inner table holds text in
    // its first cell and a GIF in its last.
    TRTTable inner = MakeTable(2, 2, TRTTable{});
    inner.CellPadding = 1;
    inner.Cells[0].Content = cellText(QStringLiteral("inner"));
    inner.Cells[3].Content.Blocks.emplace_back(FixtureParagraph(0, {TRTPicture{gif, 4, 4, {}, false}}));

    // The border fields are set first and passed to MakeTable as the template. The result then
    // replaces outer, and its nine cells are edited by index.
    TRTTable outer;
    outer.WidthPercent = 90;
    outer.BorderWidth = 3;
    outer.BorderStyle = TRTTableBorder::Lowered;
    outer.BorderColor = 0xFF404040u;
    outer.BorderLightColor = 0xFFE0E0E0u;
    outer.CellBorderWidth = 1;
    outer.CellBorderStyle = TRTTableBorder::Raised;
    outer.CellBorderColor = 0xFF808080u;
    outer.CellSpacing = 2;
    outer.CellPadding = 3;
    outer = MakeTable(3, 3, outer);
    // Cells 1, 7 and 8 are never edited, so they keep MakeTable's defaults beside the spanning
    // cells.
    outer.Cells[0].ColSpan = 2;
    outer.Cells[0].BackColor = 0xFFFFE0E0u;
    outer.Cells[0].Content = cellText(QStringLiteral("two columns"));
    outer.Cells[2].Content.Blocks.emplace_back(FixtureParagraph(0, {
        TRTPicture{png, 12, 8, {}, false}, TRTRun{1, QStringLiteral(" red"), {}}}));
    // The inner table becomes a block of cell 3's content, which gives one level of nesting.
    outer.Cells[3].Content.Blocks.emplace_back(std::move(inner));
    outer.Cells[4].VAlign = TRTCellVAlign::Middle;
    outer.Cells[4].Content.Blocks.emplace_back(FixtureParagraph(0, {
        TRTPicture{jpeg, 20, 12, TagFromLink(QStringLiteral("big.htm"), false), true}}));
    // Cell 5 spans two rows, with a fixed height and bottom alignment.
    outer.Cells[5].RowSpan = 2;
    outer.Cells[5].VAlign = TRTCellVAlign::Bottom;
    outer.Cells[5].Height = 40;
    outer.Cells[5].Content = cellText(QStringLiteral("two rows"));
    outer.Cells[6].WidthPercent = 30;
    outer.Cells[6].Content = cellText(QStringLiteral("last row"));

    TRTDocument doc;
    // Plain paragraphs before and after the table, so the table is not the first or last block.
    // The second uses paragraph style 1 and text style 2.
    doc.Blocks.emplace_back(FixtureParagraph(0, {TRTRun{0, QStringLiteral("Before the table"), {}}}));
    doc.Blocks.emplace_back(std::move(outer));
    doc.Blocks.emplace_back(FixtureParagraph(1, {TRTRun{2, QStringLiteral("After it"), {}}}));
    return doc;
}

// Much of each kind in little room, for the fuzzer's seeds: a table of 24 x 24 empty cells, a
// paragraph of 1,000 runs and one of 100 pictures.
inline TRTDocument FixtureBulkDocument(const QString& dataFolder)
{
    const QByteArray png = RichTextFixtureFile(dataFolder, QStringLiteral("red.png"));
    TRTDocument doc;
    // 24 x 24 = 576 cells, each left empty.
    doc.Blocks.emplace_back(MakeTable(24, 24, TRTTable{}));
    std::vector<TRTItem> runs;
    for (int i = 0; i < 1000; ++i)
        runs.emplace_back(TRTRun{i % 2, QStringLiteral("r%1 ").arg(i), {}});
    doc.Blocks.emplace_back(FixtureParagraph(0, std::move(runs)));
    // 100 copies of the same small PNG picture with no tag.
    doc.Blocks.emplace_back(FixtureParagraph(0, std::vector<TRTItem>(100, TRTPicture{png, 12, 8, {}, false})));
    return doc;
}
