#pragma once

// Draws a document as the page shows it: into a transparent image at 96 dpi, paragraph borders
// included (QTextBlockFormat has none).

#include "RichTextDocument.h"

#include <QImage>
#include <QRectF>

#include <memory>

class QPainter;
class QTextDocument;

// The dots per metre of 96 dpi, the resolution pages are laid out at.
constexpr int RTDotsPerMeter = 3780;

// A transparent ARGB image of Size at 96 dpi with the text laid out Margins inside on every side.
QImage RenderRichText(const TRTDocument& document, const TRTStyleSheet& styles, QSize size, int margins);
// The text as a QTextDocument laid out for 96 dpi, Margins inside on every side: kept by a caller
// that renders the same text again (at another size). A text past the extent's limits is empty.
std::unique_ptr<QTextDocument> LayoutRichText(const TRTDocument& document, const TRTStyleSheet& styles, int margins);
// A transparent ARGB image of Size with the laid-out text drawn at Size's width.
QImage RenderRichText(QTextDocument& text, QSize size);
// Margins pixels around the text on every side, and the first paragraph's space before it, which
// QTextDocument would drop.
void SetPageMargins(QTextDocument& document, int margins);
// Lays the QTextDocument out at Width (its own margins kept) and draws it with Painter, only the
// part inside Clip when that is valid: paragraph borders first, then the content.
// Give its layout the painter's device before filling it.
void PaintRichText(QTextDocument& document, QPainter& painter, int width, const QRectF& clip = QRectF());
