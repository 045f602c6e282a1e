#pragma once

// What a text makes when laid out, bounded from its content and styles alone, whatever the width it
// is laid out at: the height of the text, the widest a line can be, and the cells of its tables
// weighted by their nesting. Qt's text layout keeps coordinates in fixed point (6 bits of fraction
// in 32) and pages a text taller than 2^23 pixels; past that its layout does not end.

#include "RichTextDocument.h"

#include <algorithm>

// The highest a text and the widest a line may be laid out, in pixels: a text within it lays out
// at any width. The bound is reckoned with every character a line of its own where a line may
// break (about once a word), a line as high as twice the font's point size and a character as wide.
constexpr qint64 RTMaxExtent = 4000000;
// The cells of an outermost table and of the tables nested in it together, a cell of the outermost
// table counting 1, of a table inside it 2, one level deeper 4, and so on: laying out a nested
// table costs about twice as much a cell for each table it is in.
constexpr qint64 RTMaxNestedCells = 10000;

// A tab reaches the next tab stop, this many pixels apart.
constexpr qint64 RTTabBound = 80;
// The most a paragraph's spaces and border add to its height, and its indents and border to a line.
constexpr qint64 RTParagraphHeightRoom = 2 * 1000 + 2 * (20 + 100);
constexpr qint64 RTParagraphWidthRoom = 3 * 1000 + 2 * (20 + 100);

struct TRTExtent
{
    // The most the text can be high, and a line wide (in pixels), at any width.
    qint64 Height = 0;
    qint64 Width = 0;
    // The largest weighted count of an outermost table's cells.
    qint64 NestedCells = 0;
};

// Whether a text of this extent lays out within the limits.
inline bool ExtentFits(const TRTExtent& extent)
{
    return extent.Height <= RTMaxExtent && extent.Width <= RTMaxExtent && extent.NestedCells <= RTMaxNestedCells;
}

// The extent of a document whose style numbers refer to Styles (numbers outside it read as 0).
TRTExtent MeasureRichTextExtent(const TRTDocument& document, const TRTStyleSheet& styles);
// The weighted cells of the largest outermost table, without styles.
qint64 RichTextNestedCells(const TRTDocument& document);
// The weight of one cell of a table at Depth (the outermost table's cells are at depth 1).
inline qint64 NestedCellWeight(int depth) { return qint64(1) << std::max(0, std::min(depth, 40) - 1); }
// The bound of one line's height for a text style in a paragraph of Spacing percent.
qint64 RichTextLineBound(const TRTTextStyle& style, int spacing);
// The bound of one character's width in a text style.
qint64 RichTextCharBound(const TRTTextStyle& style);
