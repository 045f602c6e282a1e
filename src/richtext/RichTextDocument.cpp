// The rich-text document: paragraphs of runs, pictures and line breaks, and tables of cell documents.

#include "RichTextDocument.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>

#include <algorithm>

bool TRTTable::operator==(const TRTTable& other) const
{
    // Every setting field is compared, then the cells through vector equality: the same count and
    // each cell equal by TRTCell's defaulted comparison, which goes down into the cells' content
    // documents and so into nested tables.
    return Rows == other.Rows && Cols == other.Cols && WidthPercent == other.WidthPercent &&
           BorderWidth == other.BorderWidth && BorderColor == other.BorderColor && BackColor == other.BackColor &&
           CellPadding == other.CellPadding && BorderStyle == other.BorderStyle &&
           BorderLightColor == other.BorderLightColor && CellBorderWidth == other.CellBorderWidth &&
           CellBorderStyle == other.CellBorderStyle && CellBorderColor == other.CellBorderColor &&
           CellBorderLightColor == other.CellBorderLightColor && CellSpacing == other.CellSpacing &&
           Cells == other.Cells;
}

// Plain needs both borders solid, both light colours black, the cell border equal to the table
// border in width and colour, and no spacing.
bool TRTTable::IsPlain() const
{
    // The first version drew cells with the table's own solid border, without spacing.
    if (BorderStyle != TRTTableBorder::Solid || CellBorderStyle != TRTTableBorder::Solid ||
        BorderLightColor != RTBlack || CellBorderLightColor != RTBlack || CellBorderWidth != BorderWidth ||
        CellBorderColor != BorderColor || CellSpacing != 0)
        return false;
    // One cell with a span or with middle or bottom alignment is enough to make the table not
    // plain.
    for (const TRTCell& cell : Cells)
        if (cell.ColSpan != 1 || cell.RowSpan != 1 || cell.VAlign != TRTCellVAlign::Top)
            return false;
    return true;
}

// The grid is walked row by row, and covered records the slots an earlier cell's span already
// took. Example, 3 rows x 2 cols: cell (0,1) with RowSpan 3 covers column 1 of every row, so cell
// (1,0) asking ColSpan 2 is cut to 1 at c2 = 1.
void NormalizeTableSpans(TRTTable& table)
{
    // Cells must hold Rows x Cols entries, since both vectors are indexed by r * Cols + c.
    std::vector<bool> covered(table.Cells.size(), false);
    for (int r = 0; r < table.Rows; ++r) {
        for (int c = 0; c < table.Cols; ++c) {
            TRTCell& cell = table.Cells[size_t(r * table.Cols + c)];
            // A covered slot loses whatever content and spans it held, so each area keeps one
            // owner.
            if (covered[size_t(r * table.Cols + c)]) {
                cell.ColSpan = cell.RowSpan = 1;
                cell.Content = {};
                continue;
            }
            // Cols - c is at least 1, so the clamp is well formed; a span of 0 or less becomes 1,
            // and ColSpan 5 at column 3 of a 4-column table becomes 1.
            cell.ColSpan = std::clamp(cell.ColSpan, 1, table.Cols - c);
            cell.RowSpan = std::clamp(cell.RowSpan, 1, table.Rows - r);
            // Cells to the right in this row are free (row order), so only later rows can clash.
            for (int c2 = 1; c2 < cell.ColSpan; ++c2)
                if (covered[size_t(r * table.Cols + c + c2)]) {
                    cell.ColSpan = c2;
                    break;
                }
            // Stops at the first later row where any column of the already narrowed span is
            // covered, so the area stays a rectangle of free slots.
            for (int r2 = 1; r2 < cell.RowSpan; ++r2) {
                bool clash = false;
                for (int c2 = 0; c2 < cell.ColSpan; ++c2)
                    clash = clash || covered[size_t((r + r2) * table.Cols + c + c2)];
                if (clash) {
                    cell.RowSpan = r2;
                    break;
                }
            }
            // Marking only after both cuts keeps later cells from clashing with this area.
            for (int r2 = 0; r2 < cell.RowSpan; ++r2)
                for (int c2 = 0; c2 < cell.ColSpan; ++c2)
                    covered[size_t((r + r2) * table.Cols + c + c2)] = true;
        }
    }
}

// The spans are read without being changed. Each slot starts as its own owner, and each cell that
// still owns itself, in row order, claims its span's area cut at the table's edges. Example, 2 x 2
// with cell 0 of ColSpan 2: the owners are {0, 0, 2, 3}, and cell 1's own span is ignored.
std::vector<int> TableCellOwners(const TRTTable& table)
{
    std::vector<int> owners(table.Cells.size());
    for (size_t i = 0; i < owners.size(); ++i)
        owners[i] = int(i);
    for (int r = 0; r < table.Rows; ++r)
        for (int c = 0; c < table.Cols; ++c) {
            const int index = r * table.Cols + c;
            // A slot already claimed by an earlier span is skipped, whatever span it holds.
            if (owners[size_t(index)] != index)
                continue;
            const TRTCell& cell = table.Cells[size_t(index)];
            for (int r2 = 0; r2 < cell.RowSpan && r + r2 < table.Rows; ++r2)
                for (int c2 = 0; c2 < cell.ColSpan && c + c2 < table.Cols; ++c2)
                    owners[size_t((r + r2) * table.Cols + c + c2)] = index;
        }
    return owners;
}

// Every setting is copied from Settings, its cells included; the cells are then replaced by Rows x
// Cols default cells, which are empty, span 1 and aligned at the top.
TRTTable MakeTable(int rows, int cols, const TRTTable& settings)
{
    TRTTable table = settings;
    table.Rows = rows;
    table.Cols = cols;
    table.Cells.assign(size_t(rows) * size_t(cols), TRTCell{});
    return table;
}

void ForEachStyleNumber(TRTDocument& document, const std::function<void(int&)>& textStyle,
                        const std::function<void(int&)>& paraStyle)
{
    for (TRTBlock& block : document.Blocks) {
        if (auto* paragraph = std::get_if<TRTParagraph>(&block)) {
            paraStyle(paragraph->Style);
            for (TRTItem& item : paragraph->Items) {
                if (auto* run = std::get_if<TRTRun>(&item))
                    textStyle(run->Style);
            }
        } else {
            // A block that is not a paragraph is the variant's only other kind, a table. Recursing
            // into each cell reaches nested tables at any depth.
            for (TRTCell& cell : std::get<TRTTable>(block).Cells)
                ForEachStyleNumber(cell.Content, textStyle, paraStyle);
        }
    }
}

void ForEachPicture(const TRTDocument& document, const std::function<void(const TRTPicture&)>& picture)
{
    for (const TRTBlock& block : document.Blocks) {
        if (const auto* paragraph = std::get_if<TRTParagraph>(&block)) {
            for (const TRTItem& item : paragraph->Items) {
                if (const auto* p = std::get_if<TRTPicture>(&item))
                    picture(*p);
            }
        } else {
            for (const TRTCell& cell : std::get<TRTTable>(block).Cells)
                ForEachPicture(cell.Content, picture);
        }
    }
}

// Only the leading bytes decide. BMP bytes map to Other, which ReaderFormat reads as bmp; anything
// else, empty bytes included, is Unknown.
TRTPictureFormat PictureFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return TRTPictureFormat::Png;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return TRTPictureFormat::Jpeg;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return TRTPictureFormat::Gif;
    if (bytes.startsWith("BM"))
        return TRTPictureFormat::Other;
    return TRTPictureFormat::Unknown;
}

namespace {

// Only the formats a picture can be inserted from: no plug-in reads foreign bytes.
QByteArray ReaderFormat(TRTPictureFormat format)
{
    // Unknown gives an empty name, which WithReader takes as no reader.
    switch (format) {
    case TRTPictureFormat::Png: return "png";
    case TRTPictureFormat::Jpeg: return "jpeg";
    case TRTPictureFormat::Gif: return "gif";
    case TRTPictureFormat::Other: return "bmp";
    case TRTPictureFormat::Unknown: break;
    }
    return {};
}

bool WithinLimits(QSize size)
{
    // 4096 x 4096 is exactly RTMaxPicturePixels and passes, while 4097 x 4096 fails. A side of 0
    // is empty and fails too. The product is taken in 64 bits.
    return size.isValid() && !size.isEmpty() && size.width() <= RTMaxPictureSide &&
           size.height() <= RTMaxPictureSide && qint64(size.width()) * size.height() <= RTMaxPicturePixels;
}

} // namespace

namespace {

// Calls Use with a reader on the bytes for the format they are in, or gives Fallback when no
// reader of ours takes them.
template <typename T, typename F>
T WithReader(const QByteArray& bytes, T fallback, F&& use)
{
    // The reader is told the format found from the content, so it does not choose one by itself.
    // Unknown bytes return Fallback before any buffer is made.
    const QByteArray format = ReaderFormat(PictureFormat(bytes));
    if (format.isEmpty())
        return fallback;
    // The buffer and the reader live only while Use runs, so Use must not keep the reader.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return use(reader);
}

} // namespace

QSize PictureHeaderSize(const QByteArray& bytes)
{
    return WithReader(bytes, QSize(), [](QImageReader& reader) {
        const QSize size = reader.size();
        return WithinLimits(size) ? size : QSize();
    });
}

QSize PictureDecodedSize(QSize size, QSize shown)
{
    // Example: 4000 x 3000 shown at 400 x 300 is decoded at 400 x 300; shown at 8000 x 100 it is
    // decoded at 4000 x 100. QSize(0, 0) is valid, so a shown side of 0 gives an empty size.
    if (!shown.isValid())
        return size;
    return size.boundedTo(shown);
}

QImage DecodePicture(const QByteArray& bytes, QSize shown)
{
    return WithReader(bytes, QImage(), [shown](QImageReader& reader) {
        const QSize size = reader.size();
        if (!WithinLimits(size))
            return QImage();
        const QSize decoded = PictureDecodedSize(size, shown);
        // An empty target, as from a shown side of 0, gives a null image before anything is read.
        if (decoded.isEmpty())
            return QImage();
        // JPEG scales while it decodes; the others are scaled right after, one picture at a time.
        if (decoded != size)
            reader.setScaledSize(decoded);
        QImage image = reader.read();
        // A header that lied about the size must not pass either.
        return WithinLimits(image.size()) ? image : QImage();
    });
}

// The budget is spent only on success, by the decoded pixels. Example: with 16,777,216 left, a
// picture decoded at 4000 x 3000 leaves 4,777,216. A next one at 3000 x 2000 (6,000,000) is over
// and shows the placeholder, counted readable, while a later 1000 x 1000 still fits.
QImage TRTPictureDecoder::Decode(const TRTPicture& picture, bool* unreadable)
{
    const auto placeholder = [unreadable](bool failed) {
        if (unreadable)
            *unreadable = failed;
        return PicturePlaceholder();
    };
    const QSize size = PictureHeaderSize(picture.Bytes);
    if (!size.isValid())
        return placeholder(true);
    const QSize decoded = PictureDecodedSize(size, QSize(picture.Width, picture.Height));
    const qint64 pixels = decoded.isValid() ? qint64(decoded.width()) * decoded.height() : 0;
    // Zero pixels, from a shown side of 0, also give the placeholder, counted readable.
    if (pixels <= 0 || pixels > m_Left)
        return placeholder(false);
    QImage image = DecodePicture(picture.Bytes, decoded);
    // A header that passed but whose decode failed or gave an image beyond the limits counts as
    // unreadable.
    if (image.isNull())
        return placeholder(true);
    m_Left -= pixels;
    if (unreadable)
        *unreadable = false;
    return image;
}

QImage PicturePlaceholder()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    return image;
}
