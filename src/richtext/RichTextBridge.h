#pragma once

// The bridge between a document with its style sheet and a QTextDocument, which edits and lays
// out. Style numbers, tags, hover colours and paragraph borders (with their drawn sides) travel as
// format user properties; pictures become image resources whose original bytes are kept in their
// format beside them.

#include "RichTextDocument.h"

#include <QHash>
#include <QTextFormat>

#include <vector>

class QTextBlock;
class QTextCursor;
class QTextDocument;
class QTextTable;
class QTextTableCell;
class QTextTableCellFormat;
class QTextTableFormat;

// The user properties the bridge puts on QTextDocument formats.
enum TRTFormatProperty : int {
    RTPropTextStyle = QTextFormat::UserProperty + 0x5254, // int: the text style number
    RTPropTag,                                            // QString: the item's tag
    RTPropHoverColor,                                     // uint: TRTColor
    RTPropHoverBackColor,                                 // uint: TRTColor
    RTPropParaStyle,                                      // int, on a block: the paragraph style number
    // The paragraph border; the block's margins hold its room besides the paragraph's spacing.
    RTPropBorderStyle,                                    // int: TRTBorderStyle
    RTPropBorderWidth,                                    // int
    RTPropBorderColor,                                    // uint: TRTColor
    RTPropBorderPadding,                                  // int
    RTPropPictureBytes,                                   // QByteArray, on an image: its file bytes
    RTPropClickable,                                      // bool, on an image
    RTPropCellWidth,                                      // int percent, on a table cell
    RTPropCellHeight,                                     // int pixels, on a table cell
    RTPropBorderSides,                                    // int, on a block: TRTBorderSide bits drawn
    // The table settings Qt does not draw, on the table's format.
    RTPropTableBorderStyle,                               // int: TRTTableBorder
    RTPropTableBorderLight,                               // uint: TRTColor
    RTPropCellBorderWidth,                                // int
    RTPropCellBorderStyle,                                // int: TRTTableBorder
    RTPropCellBorderColor,                                // uint: TRTColor
    RTPropCellBorderLight,                                // uint: TRTColor
    RTPropCellVAlign,                                     // int: TRTCellVAlign, on a table cell
};

// The pictures a QTextDocument shows, as image resources of it. Each picture is decoded once for its
// bytes and the size it is shown at, all within one pixel budget (TRTPictureDecoder); a picture
// written again with the same bytes and size takes the resource it has. QTextDocument keeps every
// resource until it goes, so one of these serves the document for its whole life.
class TRTPictureResources
{
public:
    explicit TRTPictureResources(QTextDocument& document) : m_Document(document) {}
    TRTPictureResources(const TRTPictureResources&) = delete;
    TRTPictureResources& operator=(const TRTPictureResources&) = delete;

    // The image format that shows the picture, its resource added when it has none. Unreadable, when
    // given, tells whether the bytes could not be decoded (the placeholder shows then).
    QTextImageFormat Format(const TRTPicture& picture, bool* unreadable = nullptr);
    // The resources added: the pictures decoded, found unreadable or past the budget.
    int Count() const { return m_Count; }

private:
    struct TShown
    {
        QSize Size;
        QString Name;
        bool Unreadable = false;
    };
    QTextDocument& m_Document;
    TRTPictureDecoder m_Decoder;
    QHash<QByteArray, std::vector<TShown>> m_Shown;
    int m_Count = 0;
};

// Replaces the content of Target by the document (the style sheet gives each item's formats).
void ToQTextDocument(const TRTDocument& document, const TRTStyleSheet& styles, QTextDocument& target);
// Writes the document into Target, which is empty, its pictures shown through Pictures: resources of
// Pictures' document, which may be another one that the text is then inserted into.
void ToQTextDocument(const TRTDocument& document, const TRTStyleSheet& styles, QTextDocument& target,
                     TRTPictureResources& pictures);
// The document a QTextDocument holds. A format still equal to the style its number names keeps the
// number; any other format is found in or appended to Styles.
TRTDocument FromQTextDocument(const QTextDocument& source, TRTStyleSheet& styles);

// Whether a block is a paragraph of the text: not one of the empty blocks QTextDocument keeps
// before and after a table.
bool IsTextParagraph(const QTextBlock& block);

// Writes a table at Cursor as ToQTextDocument writes it, into a document that holds other text, its
// pictures shown through Pictures. The cursor then stands in the block after it.
QTextTable* InsertQTextTable(const TRTTable& table, const TRTStyleSheet& styles, QTextCursor& cursor,
                             TRTPictureResources& pictures);
// The table a QTextTable holds, with its cells' content, as FromQTextDocument reads it.
TRTTable FromQTextTable(const QTextTable& table, TRTStyleSheet& styles);

// The formats of a table and of a cell, as the bridge writes them (spans and content aside).
QTextTableFormat TableFormat(const TRTTable& table);
QTextTableCellFormat TableCellFormat(const TRTCell& cell);
// A table's settings and its cells' formats read back from Qt: cells without content, spans from the
// merged cells (a covered cell is an empty cell of span 1).
TRTTable TableSettings(const QTextTable& table);
// Gives each cell the border sides the page draws for it from the table's settings (its format); to
// be called again after the settings or the cells change.
void SetCellBorders(QTextTable& table);
// A cell's height is the least height of its first line (Qt tables have no row height); 0 removes it.
void SetCellLineHeight(const QTextTableCell& cell, int height);

// The formats of a style, as the bridge writes them.
QTextCharFormat TextStyleFormat(const TRTTextStyle& style);
QTextBlockFormat ParaStyleFormat(const TRTParaStyle& style);
