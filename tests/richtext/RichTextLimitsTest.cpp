// Tests of the rich-text stream's limits: the writer and reader at each limit and one past it.

#include "RichTextStream.h"

#include "RichTextFixtures.h"
#include "RichTextShapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

namespace {

// The data folder comes from the build's VELMORA_TEST_DATA define. Fixtures and golden seeds live
// under its richtext directory.
const QString Data = QStringLiteral(VELMORA_TEST_DATA);

// Adjacent runs of one style and tag as one run, in every cell too: a run the writer cut into
// pieces reads back as its pieces.
TRTDocument MergedRuns(TRTDocument document)
{
    // Recurses into every table cell. A block that is not a paragraph is taken to be a table, and
    // std::get would throw on any other alternative.
    for (TRTBlock& block : document.Blocks) {
        if (auto* paragraph = std::get_if<TRTParagraph>(&block)) {
            std::vector<TRTItem> items;
            for (TRTItem& item : paragraph->Items) {
                const auto* run = std::get_if<TRTRun>(&item);
                // Only the last kept item is compared, so a run merges only with a run directly
                // before it. For example, runs "ab" and "cd" in style 0, then a break, then "e" in
                // style 0 become "abcd", the break, and "e".
                auto* last = items.empty() ? nullptr : std::get_if<TRTRun>(&items.back());
                // Style and tag must both match. Runs with equal text styles but different links
                // stay apart.
                if (run && last && last->Style == run->Style && last->Tag == run->Tag)
                    last->Text += run->Text;
                else
                    items.push_back(std::move(item));
            }
            paragraph->Items = std::move(items);
        } else {
            for (TRTCell& cell : std::get<TRTTable>(block).Cells)
                cell.Content = MergedRuns(std::move(cell.Content));
        }
    }
    return document;
}

// The property: the check agrees with the writer; what the writer writes reads back as the text
// written and writes again to the same bytes. Returns the limit the writer refused the text for.
TRTLimit WriteAndReadBack(const TRTDocument& document, const TRTStyleSheet* styles)
{
    // The check runs first so that both its Limit and its predicted byte count can be compared
    // with what the writer does.
    const TRTStreamCheck check = CheckRichTextStream(document, styles);
    QByteArray bytes;
    try {
        bytes = WriteRichTextStream(document, styles);
    } catch (const ERTLimitError& e) {
        // On refusal, the check must name the same limit and the message must not be empty. The
        // writer's limit is returned for the caller to compare with the expected one.
        EXPECT_EQ(e.Limit(), check.Limit) << "the check and the writer disagree";
        EXPECT_FALSE(QString::fromStdString(e.what()).isEmpty());
        return e.Limit();
    }
    EXPECT_TRUE(check.Fits()) << "the writer wrote a text the check refused";
    // The check predicts the written size exactly, not just an upper bound.
    EXPECT_EQ(check.Bytes, bytes.size());
    QString error;
    const auto read = ReadRichTextStream(bytes, &error);
    if (!read) {
        ADD_FAILURE() << "the writer wrote a stream the reader refuses: " << error.toStdString();
        return TRTLimit::None;
    }
    // A stream written without a sheet must read back without one.
    EXPECT_EQ(read->HasStyles, styles != nullptr);
    if (styles) {
        EXPECT_TRUE(read->Styles == *styles);
    }
    // Both sides are merged because the writer may split a long run into several; merging hides
    // only that split.
    EXPECT_TRUE(MergedRuns(read->Document) == MergedRuns(document)) << "the text read is not the text written";
    // Writing what was read again must give the same bytes, sheet or no sheet.
    EXPECT_EQ(WriteRichTextStream(read->Document, read->HasStyles ? &read->Styles : nullptr), bytes);
    // Returns None after a successful write even when an expectation above failed; those failures
    // are reported through gtest.
    return TRTLimit::None;
}

TRTDocument OneParagraph(std::vector<TRTItem> items)
{
    TRTDocument document;
    document.Blocks.emplace_back(TRTParagraph{0, std::move(items)});
    return document;
}

// Tables nested Depth deep, each one cell holding the next.
TRTDocument NestedTables(int depth)
{
    // Starts from a one-run paragraph and wraps it depth times. Each pass moves the current
    // document into the only cell of a new 1 x 1 table. Depth 0 returns the paragraph alone, and
    // depth 2 returns a table inside a table.
    TRTDocument document = OneParagraph({TRTRun{0, QStringLiteral("inside"), {}}});
    for (int i = 0; i < depth; ++i) {
        TRTTable table = MakeTable(1, 1, TRTTable{});
        table.Cells[0].Content = std::move(document);
        // Reassigned after the move, so the variable holds a known empty document before the new
        // table is added to it.
        document = TRTDocument{};
        document.Blocks.emplace_back(std::move(table));
    }
    return document;
}

QByteArray Png() { return RichTextFixtureFile(Data, QStringLiteral("red.png")); }

// A PNG of Size bytes: what follows the end of its data is not read.
QByteArray PngOfSize(qsizetype size)
{
    // Growing pads with zero bytes after the PNG's own data. A size below the file's length would
    // instead cut the data off.
    QByteArray bytes = Png();
    bytes.resize(size, '\0');
    return bytes;
}

// Four pictures that make the stream exactly Size bytes.
TRTDocument PicturesOfStreamSize(const TRTStyleSheet& styles, qsizetype size)
{
    // Measures the stream with four unpadded pictures and spreads the shortfall over them. Each
    // grows by room / 4, and the first also takes room % 4. With room 10, the first grows by 4 and
    // the other three by 2. This relies on the stream growing byte for byte with the picture
    // bytes.
    TRTDocument document = OneParagraph({});
    auto& items = std::get<TRTParagraph>(document.Blocks[0]).Items;
    for (int i = 0; i < 4; ++i)
        items.emplace_back(TRTPicture{Png(), 4, 3, {}, false});
    const qsizetype room = size - CheckRichTextStream(document, &styles).Bytes;
    for (int i = 0; i < 4; ++i) {
        auto& picture = std::get<TRTPicture>(items[size_t(i)]);
        picture.Bytes = PngOfSize(picture.Bytes.size() + room / 4 + (i == 0 ? room % 4 : 0));
    }
    return document;
}

} // namespace

TEST(RichTextLimits, AtEachLimitTheWriterWritesWhatReadsBackAndOnePastItRefusesWithTheReadersReason)
{
    const TRTStyleSheet initial = TRTStyleSheet::Initial();
    const QString euro = QString(QChar(0x20AC));         // three bytes of UTF-8
    const QString smile = QString::fromUcs4(U"\U0001F600"); // four bytes, two UTF-16 units
    // Words of a hundred letters: a word as long as a string would make a line past the extent.
    const auto text = [](qsizetype bytes) {
        // Every hundredth character is a blank, at indices 99, 199 and so on. A text of 250 bytes
        // becomes words of 99, 99 and 50 letters.
        QString words(bytes, u'a');
        for (qsizetype i = 99; i < bytes; i += 100)
            words[i] = u' ';
        return words;
    };
    // The loops start at 1, after the Initial sheet's first entry. Each added text style differs
    // in size or colour. Each paragraph style's pair (i % 1000, i / 1000) is unique.
    const auto styles = [](size_t texts, size_t paras) {
        TRTStyleSheet sheet = TRTStyleSheet::Initial();
        for (size_t i = 1; i < texts; ++i) {
            TRTTextStyle style;
            // 1 + i % RTMaxFontSize keeps the size within 1 to RTMaxFontSize. The colour's low
            // bits hold i.
            style.Size = 1 + int(i % RTMaxFontSize);
            style.Color = 0xFF000000u | quint32(i);
            sheet.TextStyles.push_back(style);
        }
        for (size_t i = 1; i < paras; ++i) {
            TRTParaStyle style;
            style.SpaceBefore = int(i % 1000);
            style.LeftIndent = int(i / 1000);
            sheet.ParaStyles.push_back(style);
        }
        return sheet;
    };
    const auto named = [](qsizetype bytes) {
        TRTStyleSheet sheet = TRTStyleSheet::Initial();
        // Only the first text style gets a name: bytes copies of 'n', one UTF-8 byte each.
        sheet.TextStyles[0].Name = QString(bytes, u'n');
        return sheet;
    };
    const auto breaks = [](qsizetype count) {
        return OneParagraph(std::vector<TRTItem>(size_t(count), TRTBreak{}));
    };
    const auto table = [](int rows, int cols) {
        TRTDocument document;
        document.Blocks.emplace_back(MakeTable(rows, cols, TRTTable{}));
        return document;
    };
    // Dropping the last of the four cells leaves three for a table whose shape says 2 x 2.
    TRTDocument unevenTable = table(2, 2);
    std::get<TRTTable>(unevenTable.Blocks[0]).Cells.pop_back();

    // Documents and sheets are built by functions, so each large input is made only when its own
    // case runs.
    struct TCase
    {
        const char* What;
        std::function<TRTDocument()> Document;
        std::function<TRTStyleSheet()> Styles;
        TRTLimit Limit;
    };
    const auto sheet = [&initial] { return initial; };
    // Cases come in pairs, one at a limit and one just past it. The cell limit: 100 x 100 = 10,000
    // cells fit, and 73 x 137 = 10,001 is one too many. For parts, RTMaxParts - 1 breaks fit and
    // RTMaxParts do not. A run over three strings long, and multi-byte characters straddling the
    // RTMaxStringBytes cut, must still read back as the same characters once MergedRuns rejoins
    // the pieces.
    const TCase cases[] = {
        {"a stream of the largest size", [&] { return PicturesOfStreamSize(initial, RTMaxStreamBytes); }, sheet,
         TRTLimit::None},
        {"a stream one byte larger", [&] { return PicturesOfStreamSize(initial, RTMaxStreamBytes + 1); }, sheet,
         TRTLimit::StreamBytes},
        {"a run of the longest string", [&] { return OneParagraph({TRTRun{0, text(RTMaxStringBytes), {}}}); }, sheet,
         TRTLimit::None},
        {"a run three strings and a byte long",
         [&] { return OneParagraph({TRTRun{0, text(3 * RTMaxStringBytes + 1), QStringLiteral("self,x")}}); }, sheet,
         TRTLimit::None},
        {"a three-byte character across the cut",
         [&] { return OneParagraph({TRTRun{0, text(RTMaxStringBytes - 1) + euro + QStringLiteral("b"), {}}}); },
         sheet, TRTLimit::None},
        {"a four-byte character across the cut",
         [&] { return OneParagraph({TRTRun{0, text(RTMaxStringBytes - 2) + smile + smile, {}}}); }, sheet,
         TRTLimit::None},
        {"a tag of the longest string", [&] { return OneParagraph({TRTRun{0, QStringLiteral("x"), text(RTMaxStringBytes)}}); },
         sheet, TRTLimit::None},
        {"a tag one byte longer",
         [&] { return OneParagraph({TRTRun{0, QStringLiteral("x"), text(RTMaxStringBytes + 1)}}); }, sheet,
         TRTLimit::StringBytes},
        {"a picture's tag one byte longer",
         [&] { return OneParagraph({TRTPicture{Png(), 4, 3, text(RTMaxStringBytes + 1), true}}); }, sheet,
         TRTLimit::StringBytes},
        {"a style name of the longest string", [] { return OneParagraph({}); }, [&] { return named(RTMaxStringBytes); },
         TRTLimit::None},
        {"a style name one byte longer", [] { return OneParagraph({}); }, [&] { return named(RTMaxStringBytes + 1); },
         TRTLimit::StringBytes},
        {"the most styles", [] { return OneParagraph({}); }, [&] { return styles(RTMaxStyles, RTMaxStyles); },
         TRTLimit::None},
        {"one text style more", [] { return OneParagraph({}); }, [&] { return styles(RTMaxStyles + 1, 1); },
         TRTLimit::Styles},
        {"one paragraph style more", [] { return OneParagraph({}); }, [&] { return styles(1, RTMaxStyles + 1); },
         TRTLimit::Styles},
        {"the largest picture", [&] { return OneParagraph({TRTPicture{PngOfSize(RTMaxPictureBytes), 4, 3, {}, false}}); },
         sheet, TRTLimit::None},
        {"a picture one byte larger",
         [&] { return OneParagraph({TRTPicture{PngOfSize(RTMaxPictureBytes + 1), 4, 3, {}, false}}); }, sheet,
         TRTLimit::PictureBytes},
        {"picture bytes no reader takes",
         [&] { return OneParagraph({TRTPicture{QByteArray("<svg onload=alert(1)>"), 4, 3, {}, false}}); }, sheet,
         TRTLimit::Picture},
        {"the most parts", [&] { return breaks(RTMaxParts - 1); }, sheet, TRTLimit::None},
        {"one part more", [&] { return breaks(RTMaxParts); }, sheet, TRTLimit::Parts},
        {"the most cells", [&] { return table(100, 100); }, sheet, TRTLimit::None},
        {"one cell more", [&] { return table(73, 137); }, sheet, TRTLimit::TableCells},
        {"a table without rows", [&] { return table(0, 3); }, sheet, TRTLimit::TableShape},
        {"a table missing a cell", [&] { return unevenTable; }, sheet, TRTLimit::TableShape},
        {"the deepest tables", [] { return NestedTables(RTMaxNesting); }, sheet, TRTLimit::None},
        {"one table deeper", [] { return NestedTables(RTMaxNesting + 1); }, sheet, TRTLimit::Nesting},
    };
    // Each case's sheet is built once and passed by address, so every case in the table writes a
    // stream that stores its styles.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TRTStyleSheet caseStyles = c.Styles();
        EXPECT_EQ(WriteAndReadBack(c.Document(), &caseStyles), c.Limit);
    }
    // A prepared stream keeps the same limits.
    EXPECT_EQ(WriteAndReadBack(table(73, 137), nullptr), TRTLimit::TableCells);
    // A run in style 7 with no sheet, five bytes longer than a string, is accepted rather than
    // refused.
    EXPECT_EQ(WriteAndReadBack(OneParagraph({TRTRun{7, text(RTMaxStringBytes + 5), {}}}), nullptr), TRTLimit::None);
}

namespace {

// Random texts within the values the editor makes: styles in their ranges, valid style numbers,
// text without other control characters or lone surrogates, pictures of each format, tables with sound
// spans nested a few deep, tabs in the runs' text as the editor types them; with LongRun, its first run is longer than a string may be.
class TRandomText
{
public:
    // The seed fixes the whole sequence, so a failing seed reproduces the same text on every run.
    TRandomText(unsigned seed, bool longRun) : m_Random(seed), m_LongRun(longRun) {}

    // Must run before Document: it sets m_Texts and m_Paras, the bounds Document picks style
    // numbers below. Without it both stay 1 and only style 0 is used.
    TRTStyleSheet Styles()
    {
        TRTStyleSheet sheet = TRTStyleSheet::Initial();
        for (int i = Pick(0, 4); i > 0; --i) {
            TRTTextStyle style;
            style.Name = Text(Pick(0, 8));
            style.FontName = Text(Pick(0, 12));
            style.Size = Pick(RTMinFontSize, RTMaxFontSize);
            style.Color = Colour(false);
            style.BackColor = Colour(true);
            style.Bold = Chance(2);
            style.Jump = Chance(3);
            style.Overline = Chance(5);
            // A bool Chance times the pick gives a nonzero spacing in about one style in four and
            // 0 otherwise.
            style.CharSpacing = Pick(-RTMaxCharSpacing, RTMaxCharSpacing) * Chance(4);
            style.HoverColor = Colour(true);
            sheet.TextStyles.push_back(style);
        }
        for (int i = Pick(0, 3); i > 0; --i) {
            TRTParaStyle style;
            style.Alignment = TRTAlignment(Pick(0, 3));
            style.SpaceBefore = Pick(0, 1000);
            style.FirstIndent = Pick(-1000, 1000);
            style.LineSpacing = Pick(50, 400);
            style.BackColor = Colour(true);
            style.BorderStyle = TRTBorderStyle(Pick(0, 4));
            // Any mask from 0 to RTAllSides, including no side at all.
            style.BorderSides = std::uint8_t(Pick(0, RTAllSides));
            sheet.ParaStyles.push_back(style);
        }
        m_Texts = int(sheet.TextStyles.size());
        m_Paras = int(sheet.ParaStyles.size());
        return sheet;
    }

    TRTDocument Document(int depth = 0)
    {
        TRTDocument document;
        for (int b = Pick(0, 4); b > 0; --b) {
            // Tables are made only while depth < 3, and cells recurse with depth + 1. Tables
            // therefore nest at most three deep.
            if (depth < 3 && Chance(5)) {
                document.Blocks.emplace_back(Table(depth));
                continue;
            }
            TRTParagraph paragraph{Pick(0, m_Paras - 1), {}};
            for (int i = Pick(0, 6); i > 0; --i) {
                // One choice in six is a break, one in six a picture, and the other four a run.
                switch (Pick(0, 5)) {
                case 0: paragraph.Items.emplace_back(TRTBreak{}); break;
                case 1: paragraph.Items.emplace_back(Picture()); break;
                default:
                    // Half a string's length in characters of one to four bytes (up to two strings), in
                    // words of the first style that a line of the largest extent holds.
                    if (std::exchange(m_LongRun, false)) {
                        const QString word = Text(Pick(1, 20), true) + QStringLiteral("words ").repeated(10);
                        QString text;
                        while (text.size() < RTMaxStringBytes / 2)
                            text += word;
                        paragraph.Items.emplace_back(TRTRun{0, text, {}});
                        break;
                    }
                    // About a third of the ordinary runs get a tag built from random text.
                    paragraph.Items.emplace_back(TRTRun{Pick(0, m_Texts - 1), Text(Pick(0, 20), true),
                                                        Chance(3) ? TagFromLink(Text(Pick(0, 30)), Chance(2)) : QString()});
                }
            }
            document.Blocks.emplace_back(std::move(paragraph));
        }
        return document;
    }

private:
    // Both ends are included, since uniform_int_distribution draws from the closed range.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }
    // True with a chance of one in one.
    bool Chance(int one) { return Pick(1, one) == 1; }
    // An optional colour is RTNoColor half the time. Otherwise the top byte is set and the low 24
    // bits are random.
    TRTColor Colour(bool optional) { return optional && Chance(2) ? RTNoColor : 0xFF000000u | quint32(Pick(0, 0xFFFFFF)); }

    // Characters of one to four bytes of UTF-8.
    QString Text(int length, bool tabs = false)
    {
        static const QString Samples[] = {QStringLiteral("a"), QStringLiteral("Z"), QStringLiteral(" "),
                                          QStringLiteral(","), QStringLiteral("\""), QStringLiteral("<"),
                                          QString(QChar(0xE9)), QString(QChar(0x20AC)), QString(QChar(0x65E5)),
                                          QString::fromUcs4(U"\U0001F600"), QStringLiteral("\t")};
        // The tab is the last sample, so leaving out one sample excludes it unless tabs is true.
        const int samples = int(std::size(Samples)) - (tabs ? 0 : 1);
        QString text;
        // The four-byte sample takes two UTF-16 units, so the loop can overshoot length by one.
        text.reserve(length + 1);
        // Size counts UTF-16 units, so the result has length or length + 1 units. A length of 0
        // gives an empty string.
        while (text.size() < length)
            text += Samples[Pick(0, samples - 1)];
        return text;
    }

    TRTPicture Picture()
    {
        static const QString Files[] = {QStringLiteral("red.png"), QStringLiteral("blue.jpg"), QStringLiteral("green.gif")};
        // Width and height range over 0 to 32767, and the tag is set only for clickable pictures.
        TRTPicture picture{RichTextFixtureFile(Data, Files[Pick(0, 2)]), Pick(0, 32767), Pick(0, 32767), {}, Chance(2)};
        if (picture.Clickable)
            picture.Tag = TagFromLink(Text(Pick(1, 20)), Chance(2));
        return picture;
    }

    TRTTable Table(int depth)
    {
        TRTTable table = MakeTable(Pick(1, 4), Pick(1, 4), TRTTable{});
        table.WidthPercent = Pick(0, 100);
        // Table and cell borders start equal. The branch below may then give the cells their own
        // width.
        table.BorderWidth = table.CellBorderWidth = Pick(0, 20);
        table.BorderColor = table.CellBorderColor = Colour(false);
        table.BackColor = Colour(true);
        table.CellPadding = Pick(0, 100);
        if (Chance(2)) {
            table.BorderStyle = TRTTableBorder(Pick(0, 2));
            table.CellBorderWidth = Pick(0, 20);
            table.CellSpacing = Pick(0, 100);
        }
        for (TRTCell& cell : table.Cells) {
            cell.BackColor = Colour(true);
            cell.WidthPercent = Pick(0, 100);
            cell.Height = Pick(0, 10000);
            // Spans of 1 to 3 are drawn without regard to the table's size and left to
            // NormalizeTableSpans at the end.
            cell.ColSpan = Pick(1, 3);
            cell.RowSpan = Pick(1, 3);
            cell.VAlign = TRTCellVAlign(Pick(0, 2));
            // Each cell's content recurses one level deeper, which is what bounds the nesting.
            cell.Content = Document(depth + 1);
        }
        NormalizeTableSpans(table);
        return table;
    }

    std::mt19937 m_Random;
    bool m_LongRun;
    // 1 until Styles runs, which limits Document to style 0.
    int m_Texts = 1;
    int m_Paras = 1;
};

} // namespace

TEST(RichTextLimits, WhateverTheWriterWritesTheReaderReadsAsWritten)
{
    // Seeds 1 to 400. Seeds 50, 100, …, 400 give eight texts with a long run. All of them are
    // multiples of 5, so each of those is written without a sheet.
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TRandomText random(seed, seed % 50 == 0);
        // Styles must come before Document, which picks its style numbers from the sheet's counts.
        const TRTStyleSheet styles = random.Styles();
        const TRTDocument document = random.Document();
        // Large type, pictures and tables together may make a text past the extent (only a stored
        // stream knows its styles) or tables of too many cells: those alone are refused.
        const bool stored = seed % 5 != 0;
        const TRTExtent extent = MeasureRichTextExtent(document, styles);
        // The nested-cell count is checked first and wins over the extent. The extent is checked
        // only when a sheet is stored.
        const TRTLimit expected = extent.NestedCells > RTMaxNestedCells ? TRTLimit::NestedCells
                                  : stored && !ExtentFits(extent)      ? TRTLimit::Extent
                                                                       : TRTLimit::None;
        EXPECT_EQ(WriteAndReadBack(document, stored ? &styles : nullptr), expected);
        // Stops at the first failing seed, whose number SCOPED_TRACE reports.
        if (HasFailure())
            break;
    }
}

TEST(RichTextLimits, TextsLargeWhenLaidOutAreWrittenUpToTheirLimitAndRefusedOnePastItByWriterAndReader)
{
    for (const TRTShape& shape : LargeShapes()) {
        SCOPED_TRACE(shape.Name);
        // The largest size that fits is written and read back. One size more must be refused with
        // the shape's own limit.
        const int largest = LargestFitting(shape);
        EXPECT_EQ(WriteAndReadBack(shape.Make(largest), &shape.Styles), TRTLimit::None);
        EXPECT_EQ(WriteAndReadBack(shape.Make(largest + 1), &shape.Styles), shape.Limit);
        // A stream one past it, written by another program, and one much further.
        for (const QByteArray& bytes : {OnePast(shape, largest), OnePast(shape, largest, largest)}) {
            QString error;
            // The reader refuses the stream and reports exactly the message RichTextLimitMessage
            // gives for that limit.
            EXPECT_FALSE(ReadRichTextStream(bytes, &error).has_value());
            EXPECT_EQ(error, RichTextLimitMessage(shape.Limit));
        }
    }
    // Tables nested with fan-out that took half a minute to lay out, in a prepared stream too.
    const TRTStyleSheet initial = TRTStyleSheet::Initial();
    // Each fan-out and depth is tried with the Initial sheet and with none, and must be refused
    // for nested cells either way.
    for (const auto& [fan, depth] : {std::pair{2, 7}, std::pair{3, 5}, std::pair{2, 5}}) {
        SCOPED_TRACE(testing::Message() << fan << " x " << fan << " nested " << depth << " deep");
        EXPECT_EQ(WriteAndReadBack(FanOut(fan, depth), &initial), TRTLimit::NestedCells);
        EXPECT_EQ(WriteAndReadBack(FanOut(fan, depth), nullptr), TRTLimit::NestedCells);
    }
    // FanOut(2, 4) fits even without a sheet.
    EXPECT_EQ(WriteAndReadBack(FanOut(2, 4), nullptr), TRTLimit::None);
}

TEST(RichTextLimits, FuzzerSeedsAtTheLimitsArePinned)
{
    // Each shape just within the limits and just past them, and a font name longer than a matcher
    // of the style sheet's rules once took.
    std::vector<std::pair<QString, QByteArray>> seeds;
    for (const TRTShape& shape : LargeShapes()) {
        const int largest = LargestFitting(shape);
        const QString seed = QString::fromLatin1(shape.Seed);
        // Each seed file is named after the shape's Seed with a -within or -past suffix.
        seeds.emplace_back(seed + QStringLiteral("-within.vlrt"),
                           WriteRichTextStream(shape.Make(largest), &shape.Styles));
        seeds.emplace_back(seed + QStringLiteral("-past.vlrt"), OnePast(shape, largest));
    }
    TRTStyleSheet named = TRTStyleSheet::Initial();
    TRTTextStyle font;
    // 30,000 copies of 'F' followed by a quote, a backslash and a comma-separated fallback font.
    font.FontName = QString(30000, u'F') + QStringLiteral("\"\\, sans-serif");
    named.TextStyles.push_back(font);
    // Text style 1 is the long-named font added just above.
    const TRTDocument namedText = ShapeParagraph({TRTRun{1, QStringLiteral("a font's long name"), {}}});
    seeds.emplace_back(QStringLiteral("long-font-name.vlrt"), WriteRichTextStream(namedText, &named));
    for (const auto& [name, bytes] : seeds) {
        SCOPED_TRACE(name.toStdString());
        // With the variable set, each seed is written first, so the comparison below then passes
        // against the new file.
        if (qEnvironmentVariableIsSet("VELMORA_UPDATE_GOLDEN")) {
            QFile file(Data + QStringLiteral("/richtext/") + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // A missing golden file reads as an empty array and fails this comparison.
        EXPECT_EQ(bytes, RichTextFixtureFile(Data, name));
        // Keeps every seed within the fuzzer's 64 KiB input.
        EXPECT_LE(bytes.size(), 65536) << "the fuzzer reads at most 64 KiB";
    }
}
