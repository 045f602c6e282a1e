#pragma once

// The rich-text document: paragraphs of runs, pictures and line breaks, and tables whose cells hold
// documents. Style numbers refer to a TRTStyleSheet kept beside the document.

#include "RichTextStyles.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <variant>
#include <vector>

// Text of one text style; Tag is the comma text of a hyperlink (RichTextTags.h) or empty.
struct TRTRun
{
    int Style = 0;
    QString Text;
    QString Tag;
    bool operator==(const TRTRun&) const = default;
};

// A picture kept as its original file bytes and shown at Width x Height pixels. A clickable picture
// with a tag is a hyperlink.
struct TRTPicture
{
    QByteArray Bytes;
    int Width = 0;
    int Height = 0;
    QString Tag;
    bool Clickable = false;
    bool operator==(const TRTPicture&) const = default;
};

// A line break inside a paragraph.
struct TRTBreak
{
    bool operator==(const TRTBreak&) const = default;
};

using TRTItem = std::variant<TRTRun, TRTPicture, TRTBreak>;

struct TRTParagraph
{
    int Style = 0;
    std::vector<TRTItem> Items;
    bool operator==(const TRTParagraph&) const = default;
};

struct TRTCell;

// How a table's or a cell's border is drawn: lowered is inset, raised is outset.
enum class TRTTableBorder : std::uint8_t { Solid, Lowered, Raised };
enum class TRTCellVAlign : std::uint8_t { Top, Middle, Bottom };

// A grid of Rows x Cols cells, row by row. A cell spanning several columns or rows covers the
// cells right of and below it; covered cells stay in the grid, empty, with spans of 1.
struct TRTTable
{
    int Rows = 0;
    int Cols = 0;
    int WidthPercent = 0;           // 0: as wide as the content, else 1..100
    int BorderWidth = 1;            // 0..20
    TRTColor BorderColor = RTBlack;
    TRTColor BackColor = RTNoColor;
    int CellPadding = 2;            // 0..100
    TRTTableBorder BorderStyle = TRTTableBorder::Solid;
    // The colour of the lit sides of a lowered or raised border.
    TRTColor BorderLightColor = RTBlack;
    int CellBorderWidth = 1;        // 0..20
    TRTTableBorder CellBorderStyle = TRTTableBorder::Solid;
    TRTColor CellBorderColor = RTBlack;
    TRTColor CellBorderLightColor = RTBlack;
    int CellSpacing = 0;            // 0..100, between the cells and around them
    std::vector<TRTCell> Cells;
    bool operator==(const TRTTable& other) const;
    // Whether it holds nothing a table of the first stream version lacked.
    bool IsPlain() const;
};

using TRTBlock = std::variant<TRTParagraph, TRTTable>;

struct TRTDocument
{
    std::vector<TRTBlock> Blocks;
    bool IsEmpty() const { return Blocks.empty(); }
    bool operator==(const TRTDocument&) const = default;
};

struct TRTCell
{
    TRTDocument Content;
    TRTColor BackColor = RTNoColor;
    int WidthPercent = 0;           // 0..100
    int Height = 0;                 // pixels, 0 = as high as the content, else up to 10000
    int ColSpan = 1;
    int RowSpan = 1;
    TRTCellVAlign VAlign = TRTCellVAlign::Top;
    bool operator==(const TRTCell&) const = default;
};

// Makes the spans of a table sound: each is cut to the table and to the cells no earlier span
// covers (row by row); covered cells are emptied and get spans of 1.
void NormalizeTableSpans(TRTTable& table);
// For each cell of the grid, the index of the cell whose span covers it (its own when none does).
std::vector<int> TableCellOwners(const TRTTable& table);
// A table of Rows x Cols empty cells, with the table's other settings from Settings.
TRTTable MakeTable(int rows, int cols, const TRTTable& settings);

// Calls the functions with every text and paragraph style number of the document, nested cells
// included, so that they can be read or rewritten.
void ForEachStyleNumber(TRTDocument& document, const std::function<void(int&)>& textStyle,
                        const std::function<void(int&)>& paraStyle);
// Calls the function with every picture of the document, nested cells included.
void ForEachPicture(const TRTDocument& document, const std::function<void(const TRTPicture&)>& picture);

// The picture formats a page can show, by the bytes' content.
enum class TRTPictureFormat { Unknown, Png, Jpeg, Gif, Other };
TRTPictureFormat PictureFormat(const QByteArray& bytes);
// The largest picture decoded (its header's size): wider, higher or larger ones are refused.
constexpr int RTMaxPictureSide = 16384;
constexpr qint64 RTMaxPicturePixels = 16LL * 1024 * 1024;
// The picture's size from its header, or an invalid size when it is unreadable or beyond the limits.
QSize PictureHeaderSize(const QByteArray& bytes);
// The size a picture of Size is decoded at to be shown at Shown: no side larger than shown, none
// larger than its own (the drawing stretches it). An invalid Shown keeps its own size.
QSize PictureDecodedSize(QSize size, QSize shown);
// Decodes the bytes through QImageReader once their header passed the limits, at
// PictureDecodedSize for Shown; a null image otherwise.
QImage DecodePicture(const QByteArray& bytes, QSize shown = QSize());

// The pixels the pictures of one text hold decoded, together: as many as the largest picture.
constexpr qint64 RTMaxTextPicturePixels = RTMaxPicturePixels;

// Decodes the pictures of one text, each at the size it is shown, until they would hold more than
// the budget: that picture and any that cannot be decoded become the placeholder.
class TRTPictureDecoder
{
public:
    // Unreadable, when given, tells whether the bytes could not be decoded; a picture past the budget
    // is not decoded and counts as readable.
    QImage Decode(const TRTPicture& picture, bool* unreadable = nullptr);

private:
    qint64 m_Left = RTMaxTextPicturePixels;
};

// What a picture that is not decoded shows: a light grey box, stretched to its size.
QImage PicturePlaceholder();
