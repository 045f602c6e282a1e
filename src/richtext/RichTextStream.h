#pragma once

// The rich-text stream: our own versioned binary form of a document, little-endian, length-prefixed
// and deterministic (the same text always gives the same bytes). A stored stream carries its style
// sheet; a prepared one refers to a sheet kept elsewhere. Layout and background are not stored.
//
// Stored streams are outside input: the reader checks every count and length against the bytes left
// and caps the total size, strings, style tables, pictures, tables and nesting, and what the text
// makes when laid out (RichTextExtent.h). The writer keeps the
// same limits, so that whatever it writes reads back, and the editor keeps them at every step.

#include "RichTextDocument.h"
#include "RichTextExtent.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

// The limits of one stream. A text holding several large photographs fits (a picture may take up to
// RTMaxPictureBytes); the page file, the project and the clipboard are sized to carry such a text.
constexpr qsizetype RTMaxStreamBytes = 64 * 1024 * 1024;
// A name, a font name or a tag. A run's text may be longer: it is written as several runs.
constexpr qsizetype RTMaxStringBytes = 1024 * 1024;
constexpr int RTMaxStyles = 4096;
constexpr qsizetype RTMaxPictureBytes = 16 * 1024 * 1024;
constexpr int RTMaxTableCells = 10000;
// Blocks, items and cells of a whole stream together: what the reader may hold in memory.
constexpr qsizetype RTMaxParts = 200000;
// Tables inside table cells: the cells of the outermost table are at depth 1.
constexpr int RTMaxNesting = 8;
// Version 2 adds overline, capitals and character spacing to text styles and the drawn border sides
// to paragraph styles; a sheet that uses none of them is still written as version 1.
constexpr quint16 RTStreamVersion = 2;

// Which limit a text passes: None, or the one the reader would refuse it for. TableShape is a table
// whose rows, columns and cells do not agree (no road of the editor makes one). Extent and
// NestedCells are what the text makes when laid out (RTMaxExtent, RTMaxNestedCells); a prepared
// stream, whose styles are kept elsewhere, is held to NestedCells only.
enum class TRTLimit : quint8 { None, StreamBytes, StringBytes, Styles, PictureBytes, Picture, TableCells, TableShape,
                               Parts, Nesting, Extent, NestedCells };

// The message for the user about a text that would pass the limit.
QString RichTextLimitMessage(TRTLimit limit);

// A text beyond a limit, raised by the writer and by the editor's steps: what() is the message.
class ERTLimitError : public std::runtime_error
{
public:
    explicit ERTLimitError(TRTLimit limit);
    TRTLimit Limit() const { return m_Limit; }

private:
    TRTLimit m_Limit;
};

// What a stream holds. HasStyles tells a stored stream from a prepared one.
struct TRTStream
{
    bool HasStyles = false;
    TRTStyleSheet Styles;
    TRTDocument Document;
};

// What the stream of a document would be, measured as the writer writes it without making the bytes:
// its size, of which its style sheet, its parts as the reader counts them, its extent, and the first
// limit passed.
struct TRTStreamCheck
{
    qsizetype Bytes = 0;
    qsizetype StyleBytes = 0;
    qsizetype Parts = 0;
    TRTExtent Extent;
    TRTLimit Limit = TRTLimit::None;
    bool Fits() const { return Limit == TRTLimit::None; }
};
TRTStreamCheck CheckRichTextStream(const TRTDocument& document, const TRTStyleSheet* styles);
// The most a stored stream's style sheet takes with these styles, or any of them.
qsizetype RichTextStylesBytes(const TRTStyleSheet& styles);

// The bytes of a document. With Styles the stream is stored (self-contained), without it prepared.
// A run longer than a string may be is written as several runs of its style and tag. Raises
// ERTLimitError for a document whose stream the reader would refuse.
QByteArray WriteRichTextStream(const TRTDocument& document, const TRTStyleSheet* styles);

// Reads a stream. Empty bytes are an empty text. Style numbers beyond a carried sheet read as 0
// (a prepared stream's numbers are kept: ClampStyleNumbers against the sheet they refer to), values
// outside their range are clamped. Nothing on failure, and the reason in Error: damaged, too large,
// written by a newer version, or not a rich text of this program.
std::optional<TRTStream> ReadRichTextStream(const QByteArray& bytes, QString* error = nullptr);
