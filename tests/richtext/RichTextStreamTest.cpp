// Tests of the rich-text stream: pinned bytes, versions, clamped and hostile streams, tables.

#include "RichTextStream.h"

#include "RichTextFixtures.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The test data directory, given by the build as a macro. UpdateWhenAsked writes into its richtext
// subfolder.
const QString Data = QStringLiteral(VELMORA_TEST_DATA);

// Written with its style sheet. The first test calls it twice to show the writer gives the same
// bytes for the same text.
QByteArray FixtureStream()
{
    const TRTStyleSheet styles = FixtureStyles();
    return WriteRichTextStream(FixtureDocument(Data), &styles);
}

// Writes the actual bytes beside the build when asked, so that a changed form can be reviewed.
void UpdateWhenAsked(const QString& name, const QByteArray& bytes)
{
    // Each caller runs this before comparing with the pinned file. When the variable is unset,
    // nothing is written.
    if (qEnvironmentVariableIsSet("VELMORA_UPDATE_GOLDEN")) {
        QFile file(Data + QStringLiteral("/richtext/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

// Overwrites four bytes at the offset as little-endian. The caller must keep at + 4 within the
// array.
void PutU32(QByteArray& bytes, qsizetype at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }

// Eight bytes: the four-letter magic, then version and flags as 16-bit little-endian. The tests
// read the version at offset 4 and set flags at offset 6.
QByteArray Header(quint16 version, quint16 flags)
{
    QByteArray bytes("VLRT");
    char b[2];
    qToLittleEndian(version, b);
    bytes.append(b, 2);
    qToLittleEndian(flags, b);
    bytes.append(b, 2);
    return bytes;
}

// The four little-endian bytes of a 32-bit value.
QByteArray U32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// A prepared stream of one paragraph holding one picture with these bytes.
QByteArray PictureStream(const QByteArray& picture)
{
    // Built by hand, so any picture bytes can be placed in a stream, even ones the writer or a
    // picture reader would not accept. The picture's length comes just before its bytes.
    QByteArray bytes = Header(1, 0) + U32(1) + QByteArray(1, '\0') + U32(0) + U32(1);
    bytes += QByteArray(1, '\1') + QByteArray("\x0A\x00\x06\x00\x00", 5) + U32(0) + U32(quint32(picture.size())) + picture;
    return bytes;
}

// Tables nested Depth deep, each one cell holding the next.
QByteArray NestedTables(int depth)
{
    // Each pass appends one more level, and the final four zero bytes close the innermost cell.
    // Depth 0 gives only the header and those four bytes.
    QByteArray bytes = Header(1, 0);
    for (int i = 0; i < depth; ++i) {
        bytes += U32(1) + QByteArray(1, '\1');
        bytes += QByteArray("\x01\x00\x01\x00\x00\x01", 6) + U32(0xFF000000u) + U32(0) + QByteArray(1, '\2');
        bytes += U32(0) + QByteArray(1, '\0') + QByteArray(2, '\0');
    }
    bytes += U32(0);
    return bytes;
}

} // namespace

TEST(RichTextStream, FixtureIsPinnedByteForByteAndReadsBackUnchanged)
{
    const QByteArray bytes = FixtureStream();
    // Runs before the comparison, so a changed form can be written out and reviewed.
    UpdateWhenAsked(QStringLiteral("fixture.vlrt"), bytes);
    EXPECT_EQ(bytes, RichTextFixtureFile(Data, QStringLiteral("fixture.vlrt")));
    EXPECT_EQ(FixtureStream(), bytes) << "the same text gives the same bytes";

    QString error;
    // error is filled only on failure and is printed if the read fails.
    const auto stream = ReadRichTextStream(bytes, &error);
    ASSERT_TRUE(stream.has_value()) << error.toStdString();
    EXPECT_TRUE(stream->HasStyles);
    EXPECT_EQ(stream->Styles, FixtureStyles());
    EXPECT_EQ(stream->Document, FixtureDocument(Data));

    // A prepared stream carries no tables and keeps its numbers as they are.
    TRTDocument doc;
    doc.Blocks.emplace_back(FixtureParagraph(9, {TRTRun{12, QStringLiteral("x"), {}}}));
    const auto prepared = ReadRichTextStream(WriteRichTextStream(doc, nullptr));
    ASSERT_TRUE(prepared.has_value());
    EXPECT_FALSE(prepared->HasStyles);
    EXPECT_EQ(prepared->Document, doc);

    // An empty stream is an empty text.
    const auto empty = ReadRichTextStream(QByteArray());
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->Document.IsEmpty());
}

TEST(RichTextStream, FuzzerSeedsOfTablesAndOfBulkArePinnedAndReadBackUnchanged)
{
    struct TCase
    {
        const char* File;
        TRTDocument Document;
    };
    const TCase cases[] = {
        {"tables.vlrt", FixtureTablesDocument(Data)},
        {"bulk.vlrt", FixtureBulkDocument(Data)},
    };
    const TRTStyleSheet styles = FixtureStyles();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const QByteArray bytes = WriteRichTextStream(c.Document, &styles);
        UpdateWhenAsked(QString::fromLatin1(c.File), bytes);
        EXPECT_EQ(bytes, RichTextFixtureFile(Data, QString::fromLatin1(c.File)));
        // Each seed must fit the fuzzer's 64 KiB input, so a grown fixture would fail here.
        EXPECT_LE(bytes.size(), 65536) << "the fuzzer reads at most 64 KiB";
        QString error;
        const auto stream = ReadRichTextStream(bytes, &error);
        ASSERT_TRUE(stream.has_value()) << error.toStdString();
        EXPECT_EQ(stream->Document, c.Document);
    }
}

TEST(RichTextStream, NewerStyleFieldsAreWrittenAsVersion2OnlyWhenUsed)
{
    // The fixture above uses none of them: it stays version 1, as every text written before.
    EXPECT_EQ(qFromLittleEndian<quint16>(FixtureStream().constData() + 4), 1);

    // Fixtures that use the newer fields are written as version 2 and pinned in a file of their
    // own.
    const TRTStyleSheet styles = FixtureStylesV2();
    const QByteArray bytes = WriteRichTextStream(FixtureDocumentV2(Data), &styles);
    UpdateWhenAsked(QStringLiteral("fixture-v2.vlrt"), bytes);
    EXPECT_EQ(bytes, RichTextFixtureFile(Data, QStringLiteral("fixture-v2.vlrt")));
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 4), 2);
    QString error;
    const auto stream = ReadRichTextStream(bytes, &error);
    ASSERT_TRUE(stream.has_value()) << error.toStdString();
    EXPECT_EQ(stream->Styles, styles);
    EXPECT_EQ(stream->Document, FixtureDocumentV2(Data));

    // Each new field alone asks for version 2 and comes back; spacing is clamped.
    struct TCase
    {
        const char* what;
        std::function<void(TRTStyleSheet&)> apply;
    };
    // Each case changes one field of the initial sheet and writes an empty document. Spacing -1000
    // reads back as it was, so it lies inside the clamped range. Border sides 0 also needs version
    // 2.
    const TCase cases[] = {
        {"overline", [](TRTStyleSheet& s) { s.TextStyles[0].Overline = true; }},
        {"capitals", [](TRTStyleSheet& s) { s.TextStyles[0].AllCaps = true; }},
        {"spacing", [](TRTStyleSheet& s) { s.TextStyles[0].CharSpacing = -1000; }},
        {"border sides", [](TRTStyleSheet& s) { s.ParaStyles[0].BorderSides = RTSideBottom; }},
        {"no border side", [](TRTStyleSheet& s) { s.ParaStyles[0].BorderSides = 0; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TRTStyleSheet sheet = TRTStyleSheet::Initial();
        c.apply(sheet);
        const QByteArray written = WriteRichTextStream(TRTDocument{}, &sheet);
        EXPECT_EQ(qFromLittleEndian<quint16>(written.constData() + 4), 2);
        const auto read = ReadRichTextStream(written);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Styles, sheet);
    }
    // Out-of-range values: spacing 30000 reads as RTMaxCharSpacing, and border sides 0xFF read as
    // RTAllSides.
    TRTStyleSheet wide = TRTStyleSheet::Initial();
    wide.TextStyles[0].CharSpacing = 30000;
    wide.ParaStyles[0].BorderSides = 0xFF;
    const auto clamped = ReadRichTextStream(WriteRichTextStream(TRTDocument{}, &wide));
    ASSERT_TRUE(clamped.has_value());
    EXPECT_EQ(clamped->Styles.TextStyles[0].CharSpacing, RTMaxCharSpacing);
    EXPECT_EQ(clamped->Styles.ParaStyles[0].BorderSides, RTAllSides);

    // Version 1 knows no overline or capitals bits: an old stream's spare bits stay without meaning.
    QByteArray old = FixtureStream();
    // The flag byte's offset assumes the fixture's first text style is named Font Style and uses
    // the font Arial. Renaming either moves it.
    const qsizetype flags = 8 + 4 + 4 + QByteArray("Font Style").size() + 1 + 4 + QByteArray("Arial").size() + 2 + 4 + 4;
    old[flags] = char(1 | 32 | 64); // bold, and the bits version 2 gives overline and capitals
    // The fixture is still version 1, so bits 32 and 64 must read as nothing while bold, bit 1,
    // still reads.
    const auto oldRead = ReadRichTextStream(old);
    ASSERT_TRUE(oldRead.has_value());
    EXPECT_TRUE(oldRead->Styles.TextStyles[0].Bold);
    EXPECT_FALSE(oldRead->Styles.TextStyles[0].Overline);
    EXPECT_FALSE(oldRead->Styles.TextStyles[0].AllCaps);

    // Every truncation of the newer form is refused.
    for (qsizetype n = 1; n < bytes.size(); ++n) {
        // n starts at 1 because the empty stream is a valid empty text. Every prefix from 1 to
        // size - 1 bytes must be refused.
        if (ReadRichTextStream(bytes.left(n)).has_value())
            ADD_FAILURE() << "a stream cut after " << n << " bytes was read";
    }
}

TEST(RichTextStream, StylesWithShortNamesAndNoTextReadBack)
{
    // The smallest stored streams: styles with empty names, nothing after them but an empty
    // document. What the writer writes, the reader must take.
    for (const int paras : {1, 2, 3})
        for (const int texts : {0, 1})
            for (const bool v2 : {false, true}) {
                SCOPED_TRACE(std::to_string(paras) + " paragraph and " + std::to_string(texts) + " text styles" +
                             (v2 ? ", version 2" : ""));
                TRTStyleSheet sheet = TRTStyleSheet::Initial();
                // Covers one to three paragraph styles, with or without a text style, each with
                // empty names.
                sheet.ParaStyles.resize(size_t(paras));
                sheet.TextStyles.resize(size_t(texts));
                for (TRTParaStyle& style : sheet.ParaStyles)
                    style.Name.clear();
                for (TRTTextStyle& style : sheet.TextStyles) {
                    style.Name.clear();
                    style.FontName.clear();
                }
                // Giving the first paragraph style RTSideBottom is enough to make the writer use
                // version 2, as the test above shows.
                if (v2)
                    sheet.ParaStyles[0].BorderSides = RTSideBottom;
                const QByteArray written = WriteRichTextStream(TRTDocument{}, &sheet);
                EXPECT_EQ(qFromLittleEndian<quint16>(written.constData() + 4), v2 ? 2 : 1);
                QString error;
                const auto read = ReadRichTextStream(written, &error);
                ASSERT_TRUE(read.has_value()) << error.toStdString();
                // The round trip compares rewritten bytes, so a field lost on reading shows up as
                // a byte difference.
                EXPECT_EQ(WriteRichTextStream(read->Document, &read->Styles), written);
            }
}

TEST(RichTextStream, UnknownNumbersReadAsZeroAndValuesAreClamped)
{
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    styles.TextStyles[0].Size = 5000;
    styles.TextStyles[0].Color = 0x00123456u;        // a text colour is always opaque
    styles.ParaStyles[0].LineSpacing = 9999;
    styles.ParaStyles[0].FirstIndent = -70000;
    TRTDocument doc;
    // Paragraph style 3 and run styles -2 and 1 are indices outside the initial sheet. All three
    // read as 0.
    doc.Blocks.emplace_back(FixtureParagraph(3, {TRTRun{-2, QStringLiteral("a"), {}}, TRTRun{1, QStringLiteral("b"), {}}}));
    const auto stream = ReadRichTextStream(WriteRichTextStream(doc, &styles));
    ASSERT_TRUE(stream.has_value());
    // The reader clamps: size 5000 to RTMaxFontSize, line spacing 9999 to 400, first indent -70000
    // to -1000. The colour's alpha is forced to opaque.
    EXPECT_EQ(stream->Styles.TextStyles[0].Size, RTMaxFontSize);
    EXPECT_EQ(stream->Styles.TextStyles[0].Color, 0xFF123456u);
    EXPECT_EQ(stream->Styles.ParaStyles[0].LineSpacing, 400);
    EXPECT_EQ(stream->Styles.ParaStyles[0].FirstIndent, -1000);
    const auto& paragraph = std::get<TRTParagraph>(stream->Document.Blocks[0]);
    EXPECT_EQ(paragraph.Style, 0);
    EXPECT_EQ(std::get<TRTRun>(paragraph.Items[0]).Style, 0);
    EXPECT_EQ(std::get<TRTRun>(paragraph.Items[1]).Style, 0);
}

TEST(RichTextStream, HostileStreamsReadAsUnreadable)
{
    const QByteArray fixture = FixtureStream();
    // A block count of 0xFFFFFFF0 with no data after it.
    QByteArray hugeCount = Header(1, 0) + U32(0xFFFFFFF0u);
    QByteArray longString = fixture;
    PutU32(longString, 12, 0x7FFFFFFF);                // the first text style's name length
    QByteArray bigPicture = RichTextFixtureFile(Data, QStringLiteral("blue.jpg"));
    // The frame header (SOF0) claims 60000 x 60000 pixels.
    const qsizetype sof = bigPicture.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // The SOF0 segment has a two-byte length and a one-byte precision, then height and width as
    // big-endian 16-bit values, at +5 and +7 from the marker.
    qToBigEndian<quint16>(60000, bigPicture.data() + sof + 5);
    qToBigEndian<quint16>(60000, bigPicture.data() + sof + 7);
    QByteArray bigBitmap = RichTextFixtureFile(Data, QStringLiteral("green.bmp"));
    // In a BMP, the 14-byte file header and the 4-byte info size put width at offset 18 and height
    // at 22.
    PutU32(bigBitmap, 18, 60000);
    PutU32(bigBitmap, 22, 60000);
    QByteArray extraFlags = fixture;
    // Offset 6 is the low byte of the flags. Value 3 sets bits the reader does not define.
    extraFlags[6] = 3;
    QByteArray badKind = Header(1, 0) + U32(1) + QByteArray(1, '\7');
    // Line breaks take one byte each: more of them than a text may hold in memory.
    QByteArray manyParts = Header(1, 0) + U32(1) + QByteArray(1, '\0') + U32(0) + U32(quint32(RTMaxParts) + 1) +
                           QByteArray(RTMaxParts + 1, '\2');
    QByteArray hugeTable = Header(1, 0) + U32(1) + QByteArray(1, '\1') + QByteArray("\xFF\xFF\xFF\xFF", 4);

    struct TCase
    {
        const char* what;
        QByteArray bytes;
    };
    // Every case must fail and must also give a non-empty error.
    const TCase cases[] = {
        {"another program's rich text", QByteArray("{\\rtf1\\ansi Hello}")},
        {"an older rich-text pack's stream", QByteArray("-8 1 3\r\n0 1 0 0 0 0\r\nText1\r\n")},
        {"foreign bytes after the magic", QByteArray("VLRT") + QByteArray(64, '\xEE')},
        {"a newer version", Header(RTStreamVersion + 1, 0) + U32(0)},
        {"unknown flags", extraFlags},
        {"bytes after the text", fixture + QByteArray(1, '\0')},
        {"a block count beyond the data", hugeCount},
        {"a string longer than the data", longString},
        {"an unknown block kind", badKind},
        {"a table of 65535 x 65535 cells", hugeTable},
        {"more blocks, items and cells than a text may hold", manyParts},
        {"tables nested too deep", NestedTables(RTMaxNesting + 2)},
        {"a JPEG claiming 60000 x 60000", PictureStream(bigPicture)},
        {"a bitmap claiming 60000 x 60000", PictureStream(bigBitmap)},
        {"picture bytes no reader knows", PictureStream(QByteArray("<svg onload=alert(1)>"))},
        {"too large", QByteArray("VLRT") + QByteArray(RTMaxStreamBytes, '\0')},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(ReadRichTextStream(c.bytes, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
    // Nesting up to the cap reads, as does a picture within the limits.
    EXPECT_TRUE(ReadRichTextStream(NestedTables(RTMaxNesting)).has_value());
    EXPECT_TRUE(ReadRichTextStream(PictureStream(RichTextFixtureFile(Data, QStringLiteral("blue.jpg")))).has_value());

    // Every truncation of the fixture is refused.
    for (qsizetype n = 1; n < fixture.size(); ++n) {
        if (ReadRichTextStream(fixture.left(n)).has_value())
            ADD_FAILURE() << "a stream cut after " << n << " bytes was read";
    }
}

namespace {

// A 3 x 3 table of the second form: borders of its own, spacing, alignment and spans.
TRTTable SpannedTable(int colSpan, int rowSpan)
{
    TRTTable table;
    table.Rows = 3;
    table.Cols = 3;
    table.BorderStyle = TRTTableBorder::Lowered;
    table.CellBorderStyle = TRTTableBorder::Raised;
    table.BorderLightColor = 0xFFEEEEEEu;
    table.CellBorderWidth = 2;
    table.CellSpacing = 4;
    table.Cells.resize(9);
    // Cells are stored row by row, so index 4 is row 1, column 1, in the middle of the 3 x 3
    // table.
    for (int i = 0; i < 9; ++i)
        table.Cells[size_t(i)].Content.Blocks.emplace_back(
            TRTParagraph{0, {TRTRun{0, QString(QChar(u'a' + i)), {}}}});
    table.Cells[4].VAlign = TRTCellVAlign::Middle;
    table.Cells[4].ColSpan = colSpan;
    table.Cells[4].RowSpan = rowSpan;
    // The first cell spans two columns and covers cell 1, whose written content is dropped on
    // reading.
    table.Cells[0].ColSpan = 2;
    return table;
}

TEST(RichTextStream, TablesKeepTheirSettingsAndSpansAreCutToTheTableWhenRead)
{
    struct TCase
    {
        const char* Name;
        int ColSpan, RowSpan;        // of the middle cell, as written
        int ReadColSpan, ReadRowSpan;
    };
    // From the middle cell, only two columns and two rows remain. So 9 x 500 is cut to 2 x 2, and
    // 0 x 0 reads as 1 x 1.
    for (const TCase& c : {TCase{"inside", 2, 2, 2, 2}, TCase{"beyond the right and the bottom", 9, 500, 2, 2},
                           TCase{"zero", 0, 0, 1, 1}}) {
        SCOPED_TRACE(c.Name);
        TRTDocument doc;
        doc.Blocks.emplace_back(SpannedTable(c.ColSpan, c.RowSpan));
        const auto read = ReadRichTextStream(WriteRichTextStream(doc, nullptr));
        ASSERT_TRUE(read.has_value());
        const TRTTable& table = std::get<TRTTable>(read->Document.Blocks.at(0));
        EXPECT_EQ(table.BorderStyle, TRTTableBorder::Lowered);
        EXPECT_EQ(table.CellBorderStyle, TRTTableBorder::Raised);
        EXPECT_EQ(table.BorderLightColor, 0xFFEEEEEEu);
        EXPECT_EQ(table.CellBorderWidth, 2);
        EXPECT_EQ(table.CellSpacing, 4);
        EXPECT_EQ(table.Cells[4].VAlign, TRTCellVAlign::Middle);
        EXPECT_EQ(table.Cells[4].ColSpan, c.ReadColSpan);
        EXPECT_EQ(table.Cells[4].RowSpan, c.ReadRowSpan);
        // The first cell covers the second, which reads empty.
        EXPECT_EQ(table.Cells[0].ColSpan, 2);
        EXPECT_TRUE(table.Cells[1].Content.IsEmpty());
        // Maps each cell index to the index of the cell covering it. Cell 8, at row 2, column 2,
        // belongs to cell 4 only when cell 4 spans 2 x 2.
        const std::vector<int> owners = TableCellOwners(table);
        EXPECT_EQ(owners[1], 0);
        EXPECT_EQ(owners[8], c.ReadColSpan == 2 ? 4 : 8);
        // What was read writes back to the same bytes.
        TRTDocument again;
        again.Blocks.emplace_back(table);
        // The normalized table written again gives the same bytes as the document read, so reading
        // once more changes nothing.
        EXPECT_EQ(WriteRichTextStream(again, nullptr), WriteRichTextStream(read->Document, nullptr));
    }
    // A span over another span is cut where they meet.
    TRTTable overlapping = SpannedTable(1, 1);
    overlapping.Cells[1].RowSpan = 3;   // covered by the first cell: reset
    overlapping.Cells[3].ColSpan = 3;   // row 1 is free
    overlapping.Cells[2].RowSpan = 3;   // reaches (1, 2), which the fourth cell's span covers later
    // Cells are taken in index order, so cell 2, at row 0, column 2, claims row 1, column 2 before
    // cell 3 does. Cell 3's span of three columns is cut to two, and cell 2 keeps its three rows.
    NormalizeTableSpans(overlapping);
    EXPECT_EQ(overlapping.Cells[1].RowSpan, 1);
    EXPECT_EQ(overlapping.Cells[2].RowSpan, 3);
    EXPECT_EQ(overlapping.Cells[3].ColSpan, 2);
}

} // namespace
