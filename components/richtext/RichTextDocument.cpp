/*
 * Walks a rich-text document's blocks to visit style numbers and pictures, and recognises and
 * decodes picture bytes under size caps. Both walkers recurse into table cells, so nested tables
 * are reached at any depth. PictureFormat tells the format from the leading bytes. WithReader
 * opens a Qt reader only for formats it maps to a reader name. PictureHeaderSize and DecodePicture
 * both apply WithinLimits, and DecodePicture checks again after decoding.
 */
#include "RichTextDocument.h"

#include <QBuffer>
#include <QImageReader>

// Cells take part too, so two tables match only if every cell compares equal by TRTCell's own ==.
bool TRTTable::operator==(const TRTTable& other) const
{
    return Rows == other.Rows && Cols == other.Cols && WidthPercent == other.WidthPercent &&
           BorderWidth == other.BorderWidth && BorderColor == other.BorderColor && BackColor == other.BackColor &&
           CellPadding == other.CellPadding && Cells == other.Cells;
}

// The callbacks get references, so they may renumber styles in place, for example to remap them
// after a sheet changes.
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
            // Any block that is not a paragraph is taken to be a table; std::get throws
            // bad_variant_access if it holds something else.
            for (TRTCell& cell : std::get<TRTTable>(block).Cells)
                ForEachStyleNumber(cell.Content, textStyle, paraStyle);
        }
    }
}

// Pictures come in document order, and a table's pictures come cell by cell where the table
// stands.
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

// Only leading bytes decide. Empty or unrecognised input gives Unknown, and BM gives Other, which
// ReaderFormat maps to bmp.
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
    // Unknown falls through to an empty name, which WithReader takes as no reader.
    switch (format) {
    case TRTPictureFormat::Png: return "png";
    case TRTPictureFormat::Jpeg: return "jpeg";
    case TRTPictureFormat::Gif: return "gif";
    case TRTPictureFormat::Other: return "bmp";
    case TRTPictureFormat::Unknown: break;
    }
    return {};
}

// Zero or invalid sizes fail, and the area is multiplied in 64 bits so that two sides within
// RTMaxPictureSide cannot overflow int.
bool WithinLimits(QSize size)
{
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
    const QByteArray format = ReaderFormat(PictureFormat(bytes));
    if (format.isEmpty())
        return fallback;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is passed explicitly, so the reader uses our detection rather than guessing from
    // the content.
    QImageReader reader(&buffer, format);
    return use(reader);
}

} // namespace

QSize PictureHeaderSize(const QByteArray& bytes)
{
    return WithReader(bytes, QSize(), [](QImageReader& reader) {
        const QSize size = reader.size();
        // Unrecognised bytes and out-of-limit headers both give an empty QSize, so callers cannot
        // tell them apart.
        return WithinLimits(size) ? size : QSize();
    });
}

QImage DecodePicture(const QByteArray& bytes)
{
    return WithReader(bytes, QImage(), [](QImageReader& reader) {
        // The header is checked before read(), so an oversized picture is refused before its
        // pixels are allocated.
        if (!WithinLimits(reader.size()))
            return QImage();
        QImage image = reader.read();
        // A header that lied about the size must not pass either.
        return WithinLimits(image.size()) ? image : QImage();
    });
}
