// The rich-text stream: our own versioned binary form of a document, its writer and its reader.

#include "RichTextStream.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

// The four bytes every stream starts with; the reader refuses a stream that does not begin with
// them, before reading anything else.
constexpr char Magic[4] = {'V', 'L', 'R', 'T'};
// The one bit of the flags word the reader accepts: the stream carries its style sheet before the
// document. Any other bit set makes the stream damaged.
constexpr quint16 FlagStyles = 1;

// A plain table keeps the first form; one with borders of its own, spacing, spans or alignment the second.
enum : quint8 { BlockParagraph = 0, BlockTable = 1, BlockTable2 = 2 };
// The byte before each item of a paragraph; the reader takes any other value as damaged.
enum : quint8 { ItemRun = 0, ItemPicture = 1, ItemBreak = 2 };
// The bits of a text style's flags byte. The reader keeps Overline and AllCaps only from a version
// 2 stream, so in a version 1 stream those two bits are ignored.
enum : quint8 {
    TextBold = 1, TextItalic = 2, TextUnderline = 4, TextStrikeOut = 8, TextJump = 16,
    TextOverline = 32, TextAllCaps = 64 // version 2
};

// Whether a sheet needs the fields that version 2 added.
bool NeedsVersion2(const TRTStyleSheet& styles)
{
    // True when any text style has overline, all caps or a character spacing, or any paragraph
    // style leaves out a border side. Otherwise the writer picks version 1, whose records are 2
    // bytes shorter for each text style and 1 byte shorter for each paragraph style.
    const bool text = std::any_of(styles.TextStyles.begin(), styles.TextStyles.end(), [](const TRTTextStyle& s) {
        return s.Overline || s.AllCaps || s.CharSpacing != 0;
    });
    return text || std::any_of(styles.ParaStyles.begin(), styles.ParaStyles.end(),
                               [](const TRTParaStyle& s) { return s.BorderSides != RTAllSides; });
}

// Where the writer puts its bytes: into an array, or only counted.
class TByteSink
{
public:
    // Collects the bytes WriteRichTextStream returns.
    void Append(const char* data, qsizetype n) { m_Bytes.append(data, n); }
    qsizetype Size() const { return m_Bytes.size(); }
    QByteArray& Bytes() { return m_Bytes; }

private:
    QByteArray m_Bytes;
};

// Only adds up lengths, so CheckRichTextStream and RichTextStylesBytes can learn a stream's size
// without building it.
class TCountSink
{
public:
    void Append(const char*, qsizetype n) { m_Size += n; }
    qsizetype Size() const { return m_Size; }

private:
    qsizetype m_Size = 0;
};

// The length of a run's first piece at From: at most RTMaxStringBytes, cut between two characters.
qsizetype PieceLength(const QByteArray& utf8, qsizetype from)
{
    // Backing off continuation bytes keeps a multi-byte character whole. If the cap falls one byte
    // into a three-byte character, n drops by one and the piece ends just before that character.
    // When the rest fits, from + n equals the size and nothing is cut. An empty text gives 0.
    qsizetype n = std::min(utf8.size() - from, RTMaxStringBytes);
    // Back to the first byte of a character: continuation bytes are 10xxxxxx.
    while (from + n < utf8.size() && n > 0 && (quint8(utf8[from + n]) & 0xC0) == 0x80)
        --n;
    return n;
}

// How many runs a run's text is written as.
qsizetype PieceCount(const QByteArray& utf8)
{
    // The do loop counts an empty text as one piece, just as Items writes one run for an empty
    // text.
    qsizetype pieces = 0;
    qsizetype from = 0;
    do {
        from += PieceLength(utf8, from);
        ++pieces;
    } while (from < utf8.size());
    return pieces;
}

// A text of this many UTF-16 units is one piece whatever it holds (UTF-8 takes three bytes a unit at most).
bool OnePiece(const QString& text)
{
    // A shortcut that skips the UTF-8 conversion. One UTF-16 unit makes at most 3 UTF-8 bytes, and
    // a surrogate pair makes 4 bytes from 2 units, so a text of at most a third of the cap in
    // units always fits in one piece.
    return text.size() <= RTMaxStringBytes / 3;
}

// Writes a stream into a sink and keeps the reader's limits as it goes: the parts it counts, the
// nesting, the strings, pictures, tables and style tables; the first limit passed is remembered.
template <class Sink>
class TWriter
{
public:
    // Read after Stream: the sink with the bytes or their count, the first limit passed, the parts
    // counted and the extent measured.
    Sink& Out() { return m_Sink; }
    TRTLimit Limit() const { return m_Limit; }
    qsizetype Parts() const { return m_Parts; }
    const TRTExtent& Extent() const { return m_Extent; }

    void Raw(const char* data, qsizetype n) { m_Sink.Append(data, n); }

    // Writes magic, version, flags, the sheet when given, then the document. It writes everything
    // even past a limit and checks the stream size, nested cells and extent only at the end.
    // Without a sheet only the nested cells are measured, so Height and Width stay 0.
    void Stream(const TRTDocument& document, const TRTStyleSheet* styles, qsizetype* styleBytes)
    {
        Raw(Magic, sizeof(Magic));
        // A stream without a sheet is always version 1.
        const quint16 version = styles && NeedsVersion2(*styles) ? 2 : 1;
        U16(version);
        U16(styles ? FlagStyles : 0);
        // StyleBytes covers the sheet's two counts and all its records.
        const qsizetype before = m_Sink.Size();
        if (styles)
            Styles(*styles, version);
        if (styleBytes)
            *styleBytes = m_Sink.Size() - before;
        Document(document, 0);
        // Checked after the whole document, so every byte written counts.
        if (m_Sink.Size() > RTMaxStreamBytes)
            Pass(TRTLimit::StreamBytes);
        if (styles)
            m_Extent = MeasureRichTextExtent(document, *styles);
        else
            m_Extent.NestedCells = RichTextNestedCells(document);
        if (m_Extent.NestedCells > RTMaxNestedCells)
            Pass(TRTLimit::NestedCells);
        if (m_Extent.Height > RTMaxExtent || m_Extent.Width > RTMaxExtent)
            Pass(TRTLimit::Extent);
    }

    void Styles(const TRTStyleSheet& styles, quint16 version)
    {
        // A sheet past the limit is still written in full; the reader's Count refuses such a count
        // as too large.
        if (styles.TextStyles.size() > size_t(RTMaxStyles) || styles.ParaStyles.size() > size_t(RTMaxStyles))
            Pass(TRTLimit::Styles);
        U32(quint32(styles.TextStyles.size()));
        for (const TRTTextStyle& s : styles.TextStyles) {
            String(s.Name);
            U8(s.Standard ? 1 : 0);
            String(s.FontName);
            // The size goes out as an unsigned 16-bit value.
            U16(quint16(s.Size));
            U32(s.Color);
            U32(s.BackColor);
            U8(quint8((s.Bold ? TextBold : 0) | (s.Italic ? TextItalic : 0) | (s.Underline ? TextUnderline : 0) |
                      (s.StrikeOut ? TextStrikeOut : 0) | (s.Jump ? TextJump : 0) |
                      (s.Overline ? TextOverline : 0) | (s.AllCaps ? TextAllCaps : 0)));
            U32(s.HoverColor);
            U32(s.HoverBackColor);
            // The spacing goes out as signed 16 bits through quint16, so the reader's qint16 cast
            // gets a negative spacing back.
            if (version >= 2)
                U16(quint16(qint16(s.CharSpacing)));
        }
        U32(quint32(styles.ParaStyles.size()));
        for (const TRTParaStyle& s : styles.ParaStyles) {
            String(s.Name);
            U8(s.Standard ? 1 : 0);
            U8(quint8(s.Alignment));
            // Six signed 32-bit values, in the order ReadStyles reads them back.
            for (int v : {s.SpaceBefore, s.SpaceAfter, s.LeftIndent, s.RightIndent, s.FirstIndent, s.LineSpacing})
                I32(v);
            U32(s.BackColor);
            U8(quint8(s.BorderStyle));
            U8(quint8(s.BorderWidth));
            U32(s.BorderColor);
            U8(quint8(s.BorderPadding));
            // A version 1 stream has no sides byte, and the reader leaves its paragraph style's
            // own BorderSides.
            if (version >= 2)
                U8(s.BorderSides);
        }
    }

private:
    // Only the first limit is kept, so the message names the earliest one in writing order: the
    // style tables before the document, the stream size, nested cells and extent last.
    void Pass(TRTLimit limit)
    {
        if (m_Limit == TRTLimit::None)
            m_Limit = limit;
    }
    // Every number of more than one byte goes out little-endian, matching the reader's
    // qFromLittleEndian.
    void U8(quint8 v) { Raw(reinterpret_cast<const char*>(&v), 1); }
    void U16(quint16 v) { Little<quint16>(v); }
    void U32(quint32 v) { Little<quint32>(v); }
    void I32(qint32 v) { Little<qint32>(v); }
    // A 32-bit length, then the bytes themselves: the form TReader::Bytes takes apart.
    void Bytes(QByteArrayView b)
    {
        U32(quint32(b.size()));
        Raw(b.data(), b.size());
    }
    // A name or a tag.
    void String(const QString& s)
    {
        // An over-long string marks the limit but is still written whole.
        const QByteArray utf8 = s.toUtf8();
        if (utf8.size() > RTMaxStringBytes)
            Pass(TRTLimit::StringBytes);
        Bytes(utf8);
    }
    template <class T>
    void Little(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        Raw(b, sizeof(T));
    }

    // Depth counts the tables around a document; each cell's content is written at depth + 1, as
    // ReadDocument reads it.
    void Document(const TRTDocument& document, int depth)
    {
        if (depth > RTMaxNesting)
            Pass(TRTLimit::Nesting);
        U32(quint32(document.Blocks.size()));
        // Blocks, items and cells all add to one budget, as TReader::Parts adds them when reading.
        Count(qsizetype(document.Blocks.size()));
        for (const TRTBlock& block : document.Blocks) {
            if (const auto* paragraph = std::get_if<TRTParagraph>(&block)) {
                U8(BlockParagraph);
                I32(paragraph->Style);
                Items(*paragraph);
            } else {
                const TRTTable& table = std::get<TRTTable>(block);
                // A plain table takes the first form and leaves out the extra border, spacing,
                // span and alignment fields.
                U8(table.IsPlain() ? BlockTable : BlockTable2);
                Table(table, depth);
            }
        }
    }

    void Items(const TRTParagraph& paragraph)
    {
        // A long text counts as several runs.
        qsizetype items = 0;
        for (const TRTItem& item : paragraph.Items) {
            const auto* run = std::get_if<TRTRun>(&item);
            items += run && !OnePiece(run->Text) ? PieceCount(run->Text.toUtf8()) : 1;
        }
        U32(quint32(items));
        Count(items);
        for (const TRTItem& item : paragraph.Items) {
            if (const auto* run = std::get_if<TRTRun>(&item)) {
                const QByteArray text = run->Text.toUtf8();
                qsizetype from = 0;
                do {
                    const qsizetype n = PieceLength(text, from);
                    U8(ItemRun);
                    I32(run->Style);
                    Bytes(QByteArrayView(text.constData() + from, n));
                    String(run->Tag);
                    from += n;
                } while (from < text.size());
            } else if (const auto* picture = std::get_if<TRTPicture>(&item)) {
                U8(ItemPicture);
                // Width and height go out as 16 bits each; the reader clamps each to 32767.
                U16(quint16(picture->Width));
                U16(quint16(picture->Height));
                U8(picture->Clickable ? 1 : 0);
                String(picture->Tag);
                // An oversized picture marks PictureBytes and skips the header test. Otherwise its
                // header must pass PictureHeaderSize, as the reader demands. The bytes are written
                // either way.
                if (picture->Bytes.size() > RTMaxPictureBytes)
                    Pass(TRTLimit::PictureBytes);
                else if (!PictureHeaderSize(picture->Bytes).isValid())
                    Pass(TRTLimit::Picture);
                Bytes(picture->Bytes);
            } else {
                U8(ItemBreak);
            }
        }
    }

    void Table(const TRTTable& t, int depth)
    {
        // The shape comes first: at least one row and column, and exactly Rows × Cols cells. Only
        // a well-shaped table is tested against the cell limit. For example, a 3 × 4 table with 11
        // cells marks TableShape.
        if (t.Rows < 1 || t.Cols < 1 || qint64(t.Cells.size()) != qint64(t.Rows) * t.Cols)
            Pass(TRTLimit::TableShape);
        else if (qint64(t.Rows) * t.Cols > RTMaxTableCells)
            Pass(TRTLimit::TableCells);
        U16(quint16(t.Rows));
        U16(quint16(t.Cols));
        U8(quint8(t.WidthPercent));
        U8(quint8(t.BorderWidth));
        U32(t.BorderColor);
        U32(t.BackColor);
        U8(quint8(t.CellPadding));
        const bool plain = t.IsPlain();
        // The extended fields are written in the order ReadTable reads them when extended is true.
        if (!plain) {
            U8(quint8(t.BorderStyle));
            U32(t.BorderLightColor);
            U8(quint8(t.CellBorderWidth));
            U8(quint8(t.CellBorderStyle));
            U32(t.CellBorderColor);
            U32(t.CellBorderLightColor);
            U8(quint8(t.CellSpacing));
        }
        // Counted as the reader counts them, with Parts(cells), before any cell is read.
        Count(qsizetype(t.Cells.size()));
        for (const TRTCell& cell : t.Cells) {
            U32(cell.BackColor);
            U8(quint8(cell.WidthPercent));
            U16(quint16(cell.Height));
            if (!plain) {
                U16(quint16(cell.ColSpan));
                U16(quint16(cell.RowSpan));
                U8(quint8(cell.VAlign));
            }
            // Each cell is its colour, width and height, its spans and alignment in the second
            // form, then its content.
            Document(cell.Content, depth + 1);
        }
    }

    void Count(qsizetype parts)
    {
        // The count runs over the whole stream, not just one paragraph or table.
        m_Parts += parts;
        if (m_Parts > RTMaxParts)
            Pass(TRTLimit::Parts);
    }

    Sink m_Sink;
    TRTLimit m_Limit = TRTLimit::None;
    qsizetype m_Parts = 0;
    TRTExtent m_Extent;
};

// Reading failures, caught at the top with their reason for the user.
struct EBadStream
{
    // Thrown anywhere inside the reader; ReadRichTextStream turns Reason into its error text.
    const char* Reason;
};

const char* const Damaged = "the rich text is damaged";
const char* const TooLarge = "the rich text is too large";

class TReader
{
public:
    // Reads the array's data in place, so the array must outlive the reader.
    explicit TReader(const QByteArray& bytes)
        : m_Data(reinterpret_cast<const uchar*>(bytes.constData())), m_Left(bytes.size())
    {
    }
    qsizetype Left() const { return m_Left; }
    // Every read goes through Take, so a stream that ends early throws Damaged instead of yielding
    // bytes.
    quint8 U8() { return *Take(1); }
    quint16 U16() { return qFromLittleEndian<quint16>(Take(2)); }
    quint32 U32() { return qFromLittleEndian<quint32>(Take(4)); }
    qint32 I32() { return qFromLittleEndian<qint32>(Take(4)); }
    // A count of things each taking at least MinBytes of the bytes left.
    quint32 Count(qsizetype minBytes, quint32 cap)
    {
        // The cap is tested first, giving TooLarge. Then a count that cannot fit in the bytes left
        // is damaged before anything is reserved for it. For example, 1000 blocks of at least 9
        // bytes need 9000 bytes, so with 5000 left the stream is refused.
        const quint32 n = U32();
        if (n > cap)
            throw EBadStream{TooLarge};
        if (qsizetype(n) * minBytes > m_Left)
            throw EBadStream{Damaged};
        return n;
    }
    QByteArray Bytes(qsizetype cap)
    {
        // The length is tested against the cap before Take tests it against the bytes left, so a
        // huge claimed length gives TooLarge, not Damaged.
        const quint32 n = U32();
        if (qsizetype(n) > cap)
            throw EBadStream{TooLarge};
        const uchar* p = Take(qsizetype(n));
        return QByteArray(reinterpret_cast<const char*>(p), qsizetype(n));
    }
    QString String() { return QString::fromUtf8(Bytes(RTMaxStringBytes)); }
    // Counts N more blocks, items or cells against the stream's budget.
    void Parts(qsizetype n)
    {
        // One budget for the whole stream, shared by blocks, items and cells at every depth.
        m_Parts += n;
        if (m_Parts > RTMaxParts)
            throw EBadStream{TooLarge};
    }

private:
    // Moves the cursor past n bytes and returns where they start.
    const uchar* Take(qsizetype n)
    {
        if (n > m_Left)
            throw EBadStream{Damaged};
        const uchar* p = m_Data;
        m_Data += n;
        m_Left -= n;
        return p;
    }
    const uchar* m_Data;
    qsizetype m_Left;
    qsizetype m_Parts = 0;
};

// Forces alpha to full. OptionalColor instead takes a zero alpha byte as no colour: 0x00123456
// reads as RTNoColor and 0x80123456 as 0xFF123456.
TRTColor Opaque(quint32 c) { return c | 0xFF000000u; }
TRTColor OptionalColor(quint32 c) { return (c >> 24) == 0 ? RTNoColor : c | 0xFF000000u; }

// Text and tags lose the control characters no item may hold (line breaks are items of their own).
QString CleanText(QString text)
{
    // Removes every code below 0x20 and DEL, including tabs and line feeds; everything else is
    // kept.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return text;
}

// A run's text also keeps its tabs, which the editor types and lays out at the tab stops.
QString CleanRunText(QString text)
{
    text.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F; });
    return text;
}

// ReadTable and ReadDocument call each other for the content of cells.
void ReadDocument(TReader& r, TRTDocument& document, int depth);

// An unknown border value reads as Solid.
TRTTableBorder TableBorder(quint8 v) { return v <= quint8(TRTTableBorder::Raised) ? TRTTableBorder(v) : TRTTableBorder::Solid; }

void ReadTable(TReader& r, TRTTable& t, int depth, bool extended)
{
    // The cell limit is tested before zero sizes, so an oversized shape gives TooLarge. The
    // product of two 16-bit values fits in qint64.
    t.Rows = r.U16();
    t.Cols = r.U16();
    if (qint64(t.Rows) * t.Cols > RTMaxTableCells)
        throw EBadStream{TooLarge};
    if (t.Rows == 0 || t.Cols == 0)
        throw EBadStream{Damaged};
    // Out-of-range bytes are clamped, not refused: width 100 at most, border 20, padding 100.
    t.WidthPercent = std::min(int(r.U8()), 100);
    t.BorderWidth = std::min(int(r.U8()), 20);
    t.BorderColor = Opaque(r.U32());
    t.BackColor = OptionalColor(r.U32());
    t.CellPadding = std::min(int(r.U8()), 100);
    // A first-form table draws its cells with its own border.
    t.CellBorderWidth = t.BorderWidth;
    t.CellBorderColor = t.BorderColor;
    if (extended) {
        t.BorderStyle = TableBorder(r.U8());
        t.BorderLightColor = Opaque(r.U32());
        t.CellBorderWidth = std::min(int(r.U8()), 20);
        t.CellBorderStyle = TableBorder(r.U8());
        t.CellBorderColor = Opaque(r.U32());
        t.CellBorderLightColor = Opaque(r.U32());
        t.CellSpacing = std::min(int(r.U8()), 100);
    }
    // Fits in an int, since the product has already passed RTMaxTableCells.
    const int cells = t.Rows * t.Cols;
    // Each cell takes at least 11 bytes (colour, width, height, block count), 16 with spans and alignment.
    if (qsizetype(cells) * (extended ? 16 : 11) > r.Left())
        throw EBadStream{Damaged};
    // Charged to the budget before resize, so an over-budget table is refused before its cells are
    // allocated.
    r.Parts(cells);
    t.Cells.resize(size_t(cells));
    for (TRTCell& cell : t.Cells) {
        cell.BackColor = OptionalColor(r.U32());
        cell.WidthPercent = std::min(int(r.U8()), 100);
        // Heights above 10000 are cut to 10000.
        cell.Height = std::min(int(r.U16()), 10000);
        if (extended) {
            cell.ColSpan = r.U16();
            cell.RowSpan = r.U16();
            const quint8 align = r.U8();
            // An unknown alignment reads as Top.
            cell.VAlign = align <= quint8(TRTCellVAlign::Bottom) ? TRTCellVAlign(align) : TRTCellVAlign::Top;
        }
        // The content is one level deeper, which ReadDocument tests against RTMaxNesting.
        ReadDocument(r, cell.Content, depth + 1);
    }
    // Spans reaching outside the table or over another span are cut.
    NormalizeTableSpans(t);
}

void ReadDocument(TReader& r, TRTDocument& document, int depth)
{
    // Too deep a nesting gives TooLarge, the same limit the writer marks as Nesting.
    if (depth > RTMaxNesting)
        throw EBadStream{TooLarge};
    // A block takes at least 9 bytes (a paragraph's kind, style and item count).
    const quint32 blocks = r.Count(9, std::numeric_limits<quint32>::max());
    // The block count has no cap of its own: the bytes-left test in Count and the parts budget
    // bound it, and they also bound the reserve below.
    r.Parts(blocks);
    document.Blocks.reserve(blocks);
    for (quint32 b = 0; b < blocks; ++b) {
        const quint8 kind = r.U8();
        if (kind == BlockParagraph) {
            TRTParagraph paragraph;
            paragraph.Style = r.I32();
            // Each item takes at least its kind byte.
            const quint32 items = r.Count(1, std::numeric_limits<quint32>::max());
            r.Parts(items);
            paragraph.Items.reserve(items);
            for (quint32 i = 0; i < items; ++i) {
                const quint8 itemKind = r.U8();
                if (itemKind == ItemRun) {
                    TRTRun run;
                    run.Style = r.I32();
                    // Control characters are dropped from a run's text, all but tabs, so a line
                    // break can only come as a break item.
                    run.Text = CleanRunText(r.String());
                    run.Tag = CleanText(r.String());
                    paragraph.Items.emplace_back(std::move(run));
                } else if (itemKind == ItemPicture) {
                    TRTPicture picture;
                    // Picture sides are clamped to 32767.
                    picture.Width = std::min(int(r.U16()), 32767);
                    picture.Height = std::min(int(r.U16()), 32767);
                    picture.Clickable = r.U8() != 0;
                    picture.Tag = CleanText(r.String());
                    picture.Bytes = r.Bytes(RTMaxPictureBytes);
                    // Only pictures whose header a reader accepts within the limits pass.
                    if (!PictureHeaderSize(picture.Bytes).isValid())
                        throw EBadStream{Damaged};
                    paragraph.Items.emplace_back(std::move(picture));
                } else if (itemKind == ItemBreak) {
                    paragraph.Items.emplace_back(TRTBreak{});
                } else {
                    // An unknown item kind ends reading as damaged.
                    throw EBadStream{Damaged};
                }
            }
            document.Blocks.emplace_back(std::move(paragraph));
        } else if (kind == BlockTable || kind == BlockTable2) {
            TRTTable table;
            // Both table forms go to ReadTable, which reads the extra fields only for the second.
            ReadTable(r, table, depth, kind == BlockTable2);
            document.Blocks.emplace_back(std::move(table));
        } else {
            throw EBadStream{Damaged};
        }
    }
}

void ReadStyles(TReader& r, TRTStyleSheet& styles, quint16 version)
{
    // A text style takes at least 28 bytes, a paragraph style at least 41 (30 and 42 from version 2):
    // an empty name's length, then the fields that follow it.
    const bool v2 = version >= 2;
    // The style counts are capped at RTMaxStyles. Each record is then handed to ClampStyle as soon
    // as it is read.
    const quint32 texts = r.Count(v2 ? 30 : 28, RTMaxStyles);
    styles.TextStyles.resize(texts);
    for (TRTTextStyle& s : styles.TextStyles) {
        s.Name = CleanText(r.String());
        s.Standard = r.U8() != 0;
        s.FontName = CleanText(r.String());
        s.Size = r.U16();
        s.Color = r.U32();
        s.BackColor = r.U32();
        const quint8 flags = r.U8();
        s.Bold = flags & TextBold;
        s.Italic = flags & TextItalic;
        s.Underline = flags & TextUnderline;
        s.StrikeOut = flags & TextStrikeOut;
        s.Jump = flags & TextJump;
        // A version 1 stream ignores these two bits even if they are set.
        s.Overline = v2 && (flags & TextOverline);
        s.AllCaps = v2 && (flags & TextAllCaps);
        s.HoverColor = r.U32();
        s.HoverBackColor = r.U32();
        if (v2)
            s.CharSpacing = qint16(r.U16());
        ClampStyle(s);
    }
    const quint32 paras = r.Count(v2 ? 42 : 41, RTMaxStyles);
    styles.ParaStyles.resize(paras);
    for (TRTParaStyle& s : styles.ParaStyles) {
        s.Name = CleanText(r.String());
        s.Standard = r.U8() != 0;
        s.Alignment = TRTAlignment(r.U8());
        // Read in the same order the writer sends them.
        for (int* v : {&s.SpaceBefore, &s.SpaceAfter, &s.LeftIndent, &s.RightIndent, &s.FirstIndent, &s.LineSpacing})
            *v = r.I32();
        s.BackColor = r.U32();
        s.BorderStyle = TRTBorderStyle(r.U8());
        s.BorderWidth = r.U8();
        s.BorderColor = r.U32();
        s.BorderPadding = r.U8();
        if (v2)
            s.BorderSides = r.U8();
        ClampStyle(s);
    }
}

} // namespace

// The translated message for each limit, or an empty string for None. Sizes are whole MiB rounded
// down, so 3,670,016 bytes shows as 3.
QString RichTextLimitMessage(TRTLimit limit)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("RichTextStream", text); };
    const auto mib = [](qsizetype bytes) { return QString::number(bytes / (1024 * 1024)); };
    switch (limit) {
    case TRTLimit::None: break;
    case TRTLimit::StreamBytes:
        return tr("The text would be larger than %1 MiB, the most one text can hold.").arg(mib(RTMaxStreamBytes));
    case TRTLimit::StringBytes:
        return tr("A link address or a style name would be longer than %1 MiB, the most one can be.")
            .arg(mib(RTMaxStringBytes));
    case TRTLimit::Styles:
        return tr("The text would use more than %1 character or paragraph styles, the most one text can hold.")
            .arg(RTMaxStyles);
    case TRTLimit::PictureBytes:
        return tr("A picture would be larger than %1 MiB, the most one picture can be.").arg(mib(RTMaxPictureBytes));
    case TRTLimit::Picture:
        return tr("A picture of the text cannot be read or is too large.");
    case TRTLimit::TableCells:
        return tr("A table would have more than %1 cells, the most one table can have.").arg(RTMaxTableCells);
    case TRTLimit::TableShape:
        return tr("A table of the text has no cells or cells that do not fill its rows.");
    case TRTLimit::Parts:
        return tr("The text would have more than %1 paragraphs, pieces of text, pictures and table cells "
                  "together, the most one text can hold.")
            .arg(RTMaxParts);
    case TRTLimit::Nesting:
        return tr("Tables would be nested more than %1 deep, the most one text can hold.").arg(RTMaxNesting);
    case TRTLimit::Extent:
        return tr("The text could be laid out higher or wider than %L1 pixels, the most one text can make: "
                  "with many lines of large type, wide line spacing, very long words or very condensed characters.")
            .arg(RTMaxExtent);
    case TRTLimit::NestedCells:
        return tr("A table and the tables inside it would have more than %L1 cells together, a cell of a table "
                  "inside another counting twice for each table around it, the most one text can hold.")
            .arg(RTMaxNestedCells);
    }
    return QString();
}

// what() carries the same message RichTextLimitMessage gives, and m_Limit keeps the limit itself.
ERTLimitError::ERTLimitError(TRTLimit limit)
    : std::runtime_error(RichTextLimitMessage(limit).toStdString()), m_Limit(limit)
{
}

// Runs the writer into a counting sink. It reports the byte size, the sheet's share, the parts,
// the extent and the first limit passed, without building the bytes or throwing.
TRTStreamCheck CheckRichTextStream(const TRTDocument& document, const TRTStyleSheet* styles)
{
    TWriter<TCountSink> w;
    TRTStreamCheck check;
    w.Stream(document, styles, &check.StyleBytes);
    check.Bytes = w.Out().Size();
    check.Parts = w.Parts();
    check.Extent = w.Extent();
    check.Limit = w.Limit();
    return check;
}

// Always counts the version 2 layout, which is never shorter than version 1.
qsizetype RichTextStylesBytes(const TRTStyleSheet& styles)
{
    TWriter<TCountSink> w;
    w.Styles(styles, 2);
    return w.Out().Size();
}

// Builds the whole stream and only then throws for the first limit passed; the bytes are then
// discarded.
QByteArray WriteRichTextStream(const TRTDocument& document, const TRTStyleSheet* styles)
{
    TWriter<TByteSink> w;
    w.Stream(document, styles, nullptr);
    if (w.Limit() != TRTLimit::None)
        throw ERTLimitError(w.Limit());
    return std::move(w.Out().Bytes());
}

std::optional<TRTStream> ReadRichTextStream(const QByteArray& bytes, QString* error)
{
    auto fail = [error](const char* reason) -> std::optional<TRTStream> {
        if (error)
            *error = QString::fromLatin1(reason);
        return std::nullopt;
    };
    // Empty bytes are an empty stream without styles, not a failure, and error is left untouched.
    if (bytes.isEmpty())
        return TRTStream{};
    // The size is tested before any parsing.
    if (bytes.size() > RTMaxStreamBytes)
        return fail(TooLarge);
    // Eight bytes are the magic, the version and the flags.
    if (bytes.size() < 8 || !bytes.startsWith(QByteArray(Magic, sizeof(Magic))))
        return fail("the rich text was not written by this program");
    try {
        TReader r(bytes);
        // Skips the magic already tested.
        for (size_t i = 0; i < sizeof(Magic); ++i)
            r.U8();
        const quint16 version = r.U16();
        // Older versions are accepted: version 1 only reads shorter style records.
        if (version > RTStreamVersion)
            return fail("the rich text was written by a newer version");
        const quint16 flags = r.U16();
        if (flags & ~FlagStyles)
            return fail(Damaged);
        TRTStream stream;
        stream.HasStyles = flags & FlagStyles;
        if (stream.HasStyles)
            ReadStyles(r, stream.Styles, version);
        ReadDocument(r, stream.Document, 0);
        // Bytes left over after the document mean damage.
        if (r.Left() != 0)
            return fail(Damaged);
        if (stream.HasStyles)
            ClampStyleNumbers(stream.Document, int(stream.Styles.TextStyles.size()),
                              int(stream.Styles.ParaStyles.size()));
        // What it makes when laid out: a prepared stream's styles are kept elsewhere.
        const TRTExtent extent = stream.HasStyles ? MeasureRichTextExtent(stream.Document, stream.Styles)
                                                  : TRTExtent{0, 0, RichTextNestedCells(stream.Document)};
        // The stream is refused here even though every part passed. When both limits are passed,
        // the message names nested cells.
        if (!ExtentFits(extent)) {
            if (error)
                *error = RichTextLimitMessage(extent.NestedCells > RTMaxNestedCells ? TRTLimit::NestedCells
                                                                                   : TRTLimit::Extent);
            return std::nullopt;
        }
        return stream;
    } catch (const EBadStream& bad) {
        return fail(bad.Reason);
    } catch (const std::bad_alloc&) {
        return fail(TooLarge);
    }
}
