#pragma once

// The rich-text stream: our own versioned binary form of a document, little-endian, length-prefixed
// and deterministic (the same text always gives the same bytes). A stored stream carries its style
// sheet; a prepared one refers to a sheet kept elsewhere. Layout and background are not stored.
//
// Stored streams are outside input: the reader checks every count and length against the bytes left
// and caps the total size, strings, style tables, pictures, tables and nesting.

#include "RichTextDocument.h"

#include <QByteArray>
#include <QString>

#include <optional>

constexpr qsizetype RTMaxStreamBytes = 32 * 1024 * 1024;
constexpr qsizetype RTMaxStringBytes = 1024 * 1024;
constexpr int RTMaxStyles = 4096;
constexpr qsizetype RTMaxPictureBytes = 16 * 1024 * 1024;
constexpr int RTMaxTableCells = 10000;
// Blocks, items and cells of a whole stream together: what the reader may hold in memory.
constexpr qsizetype RTMaxParts = 200000;
constexpr int RTMaxNesting = 8;
// Version 2 adds overline, capitals and character spacing to text styles and the drawn border sides
// to paragraph styles; a sheet that uses none of them is still written as version 1.
constexpr quint16 RTStreamVersion = 2;

// What a stream holds. HasStyles tells a stored stream from a prepared one.
struct TRTStream
{
    bool HasStyles = false;
    TRTStyleSheet Styles;
    TRTDocument Document;
};

// The bytes of a document. With Styles the stream is stored (self-contained), without it prepared.
QByteArray WriteRichTextStream(const TRTDocument& document, const TRTStyleSheet* styles);

// Reads a stream. Empty bytes are an empty text. Style numbers beyond a carried sheet read as 0
// (a prepared stream's numbers are kept: ClampStyleNumbers against the sheet they refer to), values
// outside their range are clamped. Nothing on failure, and the reason in Error: damaged, too large,
// written by a newer version, or not a rich text of this program.
std::optional<TRTStream> ReadRichTextStream(const QByteArray& bytes, QString* error = nullptr);
