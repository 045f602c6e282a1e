// The rich-text editor's editing control: a QTextEdit over the rich-text bridge and its style sheet.

#include "c_RichTextEdit.h"

#include "CoreFileAccess.h"
#include "RichTextBridge.h"
#include "RichTextTags.h"
#include "VEAssert.h"
#include "VEScopeGuard.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <algorithm>
#include <optional>
#include <set>

namespace {

int StyleNumber(const QTextFormat& format, int fallback = 0)
{
    return format.hasProperty(RTPropTextStyle) ? format.intProperty(RTPropTextStyle) : fallback;
}

// The text of a selection without the object characters of pictures.
QString PlainText(QString text)
{
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Calls Visit with every fragment that overlaps [Start, End), clipped to it.
void ForEachFragment(const QTextDocument& document, int start, int end,
                     const std::function<void(const QTextFragment&, int from, int to)>& visit)
{
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = fragment.position();
            const int to = from + fragment.length();
            if (to <= start || from >= end)
                continue;
            visit(fragment, std::max(from, start), std::min(to, end));
        }
    }
}

QTextFragment FragmentAt(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(position))
            return it.fragment();
    return {};
}

} // namespace

TRichTextEdit::TRichTextEdit(QWidget* parent) : QTextEdit(parent), m_Styles(TRTStyleSheet::Initial())
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    ClearText();
}

TRichTextEdit::~TRichTextEdit() = default;

void TRichTextEdit::LoadDocument(const TRTDocument& document, const TRTStyleSheet& styles)
{
    m_Styles = styles;
    if (m_Styles.TextStyles.empty() || m_Styles.ParaStyles.empty()) {
        const TRTStyleSheet initial = TRTStyleSheet::Initial();
        if (m_Styles.TextStyles.empty())
            m_Styles.TextStyles = initial.TextStyles;
        if (m_Styles.ParaStyles.empty())
            m_Styles.ParaStyles = initial.ParaStyles;
    }
    const int margin = TextMargin();
    // Built apart from the editor: a document with a layout attached lays out after every insert.
    auto* fresh = new QTextDocument(this);
    fresh->setDefaultTextOption(this->document()->defaultTextOption());
    auto pictures = std::make_unique<TRTPictureResources>(*fresh);
    ToQTextDocument(document, m_Styles, *fresh, *pictures);
    // The control deletes a document it made itself; ours are children of the editor.
    QPointer<QTextDocument> old = this->document();
    setDocument(fresh);
    m_Pictures = std::move(pictures);
    if (old && old->parent() == this)
        delete old;
    if (document.IsEmpty()) {
        QTextCursor cursor(this->document());
        QTextBlockFormat block = ParaStyleFormat(m_Styles.Para(0));
        block.setProperty(RTPropParaStyle, 0);
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(FormatOfStyle(0));
    }
    SetTextMargin(margin);
    QTextCursor start(this->document());
    setTextCursor(start);
    setCurrentCharFormat(FormatOfStyle(StyleNumber(start.charFormat(), 0)));
    this->document()->clearUndoRedoStacks();
    this->document()->setModified(false);
    m_Known = TKnownSize{};
}

void TRichTextEdit::ClearText()
{
    TRTStyleSheet styles = m_Styles;
    styles.Reset();
    LoadDocument({}, styles);
}

TRTStream TRichTextEdit::SaveDocument() const
{
    TRTStream stream;
    stream.HasStyles = true;
    TRTStyleSheet styles = m_Styles;
    stream.Document = FromQTextDocument(*document(), styles);
    stream.Styles = CompactStyles(styles, stream.Document);
    return stream;
}

QByteArray TRichTextEdit::SaveStream() const
{
    const TRTStream stream = SaveDocument();
    return WriteRichTextStream(stream.Document, &stream.Styles);
}

// ---------------------------------------------------------------------------------------------
// Limits

TRTStreamCheck TRichTextEdit::CheckLimits()
{
    const TRTStream stream = SaveDocument();
    const TRTStreamCheck check = CheckRichTextStream(stream.Document, &stream.Styles);
    ++m_Measures;
    m_Known = {document(),
               document()->revision(),
               check.Bytes,
               check.Parts,
               RichTextStylesBytes(m_Styles),
               qsizetype(stream.Styles.TextStyles.size()),
               qsizetype(stream.Styles.ParaStyles.size()),
               check.Extent.Height,
               check.Extent.Width};
    return check;
}

void TRichTextEdit::LimitedEdit(const std::function<void()>& edit)
{
    Limited(edit, nullptr);
}

void TRichTextEdit::Limited(const std::function<void()>& edit, const TGrowth* growth)
{
    if (m_LimitedDepth > 0) {
        edit();
        return;
    }
    const int revision = document()->revision();
    const int before = document()->availableUndoSteps();
    TRTLimit limit = TRTLimit::None;
    std::optional<QSizeF> page;
    try {
        ++m_LimitedDepth;
        auto depth = MakeScopeGuard([this] { --m_LimitedDepth; });
        QTextCursor step(document());
        step.beginEditBlock();
        auto close = MakeScopeGuard([&step] { step.endEditBlock(); });
        edit();
        // Measured before the step closes, which lays the text out: Qt's layout of a text past the
        // extent would not end. Such a step is then taken back with the layout off (a document
        // without a page size is not laid out), and the text laid out again as it was. The measure
        // of the stored form reads the document's structure, not its layout.
        if (growth) {
            Grown(revision, *growth);
            limit = LimitForGrowth({});
        } else {
            limit = CheckLimits().Limit;
        }
        if (limit != TRTLimit::None) {
            page = document()->pageSize();
            document()->setPageSize(QSizeF());
        }
    } catch (...) {
        // A failed edit leaves nothing half done.
        UndoRecordedStep(before, document()->availableUndoSteps());
        if (page)
            document()->setPageSize(*page);
        throw;
    }
    // Inside the step the tables it made are not in the document's frames yet: measured again once
    // it closed (a table's cells make no line a layout cannot end).
    if (limit == TRTLimit::None && !growth)
        limit = CheckLimits().Limit;
    if (limit == TRTLimit::None)
        return;
    const int after = document()->availableUndoSteps();
    // The step never happened, so it is no redo step either. The earlier redo history cannot come
    // back: QTextDocument drops it as soon as a new step begins and offers no way to restore it.
    if (UndoRecordedStep(before, after))
        document()->clearUndoRedoStacks(QTextDocument::RedoStack);
    if (page)
        document()->setPageSize(*page);
    throw ERTLimitError(limit);
}

TRTLimit TRichTextEdit::KnownLimit(const TGrowth& growth) const
{
    // The sheet is stored compacted: what it grew by since the measure is a bound of what it adds.
    const qsizetype sheet = std::max<qsizetype>(0, RichTextStylesBytes(m_Styles) - m_Known.SheetBytes);
    if (m_Known.Bytes + growth.Bytes + sheet > RTMaxStreamBytes)
        return TRTLimit::StreamBytes;
    if (m_Known.Parts + growth.Parts > RTMaxParts)
        return TRTLimit::Parts;
    if (m_Known.TextStyles + growth.TextStyles > RTMaxStyles || m_Known.ParaStyles + growth.ParaStyles > RTMaxStyles)
        return TRTLimit::Styles;
    if (m_Known.Height + growth.Height > RTMaxExtent || m_Known.Width + growth.Width > RTMaxExtent)
        return TRTLimit::Extent;
    return TRTLimit::None;
}

TRTLimit TRichTextEdit::LimitForGrowth(const TGrowth& growth)
{
    const bool current = m_Known.Document == document() && m_Known.Revision == document()->revision();
    if (current && KnownLimit(growth) == TRTLimit::None)
        return TRTLimit::None;
    const TRTStreamCheck check = CheckLimits();
    if (!check.Fits())
        return check.Limit;
    return KnownLimit(growth);
}

void TRichTextEdit::Grown(int before, const TGrowth& growth)
{
    if (m_Known.Document != document() || m_Known.Revision != before)
        return;
    m_Known.Revision = document()->revision();
    m_Known.Bytes += growth.Bytes;
    m_Known.Parts += growth.Parts;
    m_Known.TextStyles += growth.TextStyles;
    m_Known.ParaStyles += growth.ParaStyles;
    m_Known.Height += growth.Height;
    m_Known.Width += growth.Width;
}

TRichTextEdit::TGrowth TRichTextEdit::TypingGrowth(const QString& text) const
{
    // A run splits where the caret stands, and the new text may start a run and a paragraph of its
    // own; each run carries its tag. UTF-8 takes at most three bytes for a UTF-16 unit.
    const QTextCursor cursor = textCursor();
    qsizetype tag = 0;
    for (const QTextCharFormat& format :
         {currentCharFormat(), cursor.charFormat(), FragmentAt(*document(), cursor.position()).charFormat()})
        tag = std::max(tag, format.stringProperty(RTPropTag).size());
    const qsizetype run = 1 + 4 + 4 + 4 + 3 * tag;
    // The typed text's style is in use when the text on either side of the caret has it (a new
    // paragraph takes the style of the caret's); an empty paragraph's style is its own format's.
    const int typed = StyleNumber(currentCharFormat());
    const auto has = [typed](const QTextCharFormat& format) {
        return format.hasProperty(RTPropTextStyle) && StyleNumber(format) == typed;
    };
    const QTextBlock block = cursor.block();
    const int position = cursor.position();
    const bool used = (block.length() == 1 && has(block.charFormat())) ||
                      (position > block.position() && has(FragmentAt(*document(), position - 1).charFormat())) ||
                      has(FragmentAt(*document(), position).charFormat());
    // Of the extent: each character may make a line of its own and the next character another,
    // the runs split two more; the breaks after the caret up to the next text take the typed
    // style's line, and a new paragraph brings its spaces and border. The typed characters lengthen
    // one stretch of the line.
    const TRTParaStyle& para = m_Styles.Para(CurrentParaStyleNo());
    qint64 line = RichTextLineBound(m_Styles.Text(typed), para.LineSpacing);
    for (const QTextCharFormat& format : {cursor.charFormat(), FragmentAt(*document(), position).charFormat()})
        line = std::max(line, RichTextLineBound(m_Styles.Text(StyleNumber(format)), para.LineSpacing));
    const qint64 breaks = BreaksAfter(position);
    const qint64 paragraphs = text.count(u'\n') + text.count(u'\r') + text.count(QChar::ParagraphSeparator);
    const qint64 height = (2 * text.size() + 3 + breaks) * line + paragraphs * (RTParagraphHeightRoom + line);
    qint64 width = 0;
    const int next = StyleNumber(FragmentAt(*document(), position).charFormat());
    for (int number : {typed, StyleNumber(cursor.charFormat()), next})
        width = std::max(width, RichTextCharBound(m_Styles.Text(number)) + RTTabBound +
                                    std::max(0, -m_Styles.Text(number).CharSpacing));
    return {3 * text.size() + 9 + 3 * run, 4, used ? 0 : 1, 0, height, width * text.size()};
}

qint64 TRichTextEdit::BreaksAfter(int position) const
{
    // The last line too; a run of breaks is one fragment when its characters share a format.
    qint64 breaks = 1;
    const QTextBlock block = document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() + fragment.length() <= position)
            continue;
        const QString part = fragment.text().mid(std::max(0, position - fragment.position()));
        const qsizetype separators = part.count(QChar::LineSeparator);
        breaks += separators;
        if (separators < part.size() || fragment.charFormat().isImageFormat())
            break;
    }
    return breaks;
}

int TRichTextEdit::ParaStyleAt(int position) const
{
    const QTextBlockFormat format = document()->findBlock(position).blockFormat();
    return format.hasProperty(RTPropParaStyle) ? format.intProperty(RTPropParaStyle) : 0;
}

TRichTextEdit::TGrowth TRichTextEdit::DeletingGrowth(bool joinsParagraphs) const
{
    TGrowth growth;
    growth.Height = joinsParagraphs ? 3 * m_Known.Height : 0;
    growth.Width = m_Known.Width;
    return growth;
}

bool TRichTextEdit::DeletionJoinsParagraphs(QKeyEvent* event) const
{
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return document()->findBlock(cursor.selectionStart()) != document()->findBlock(cursor.selectionEnd()) ||
               cursor.selectedText().contains(QChar::ParagraphSeparator);
    // A deletion without a selection joins paragraphs at the paragraph's edge (or takes a line).
    return cursor.atBlockStart() || cursor.atBlockEnd() || event->matches(QKeySequence::DeleteCompleteLine);
}

bool TRichTextEdit::TypingFits(const TGrowth& growth)
{
    const TRTLimit limit = LimitForGrowth(growth);
    if (limit == TRTLimit::None)
        return true;
    if (OnError)
        OnError(RichTextLimitMessage(limit));
    return false;
}

int TRichTextEdit::TextMargin() const
{
    return qRound(document()->documentMargin());
}

void TRichTextEdit::SetTextMargin(int margin)
{
    document()->setDocumentMargin(std::max(0, margin));
    viewport()->update();
}

QColor TRichTextEdit::MarginColor()
{
    return QColor(0xE4, 0xE8, 0xF0);
}

int TRichTextEdit::CurrentTextStyleNo() const
{
    const QTextCharFormat format = currentCharFormat();
    const int number = StyleNumber(format, 0);
    return number >= 0 && size_t(number) < m_Styles.TextStyles.size() ? number : 0;
}

int TRichTextEdit::CurrentParaStyleNo() const
{
    const QTextBlockFormat format = textCursor().blockFormat();
    const int number = format.hasProperty(RTPropParaStyle) ? format.intProperty(RTPropParaStyle) : 0;
    return number >= 0 && size_t(number) < m_Styles.ParaStyles.size() ? number : 0;
}

void TRichTextEdit::SetSelection(int anchor, int position)
{
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(anchor, 0, document()->characterCount() - 1));
    cursor.setPosition(std::clamp(position, 0, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool TRichTextEdit::UndoRecordedStep(int before, int after)
{
    if (after <= before || document()->availableUndoSteps() != after)
        return false;
    undo();
    return true;
}

void TRichTextEdit::SetCurrentTextStyle(int number)
{
    // QTextEdit would give a selection the format: the selected text keeps its own.
    if (textCursor().hasSelection())
        return;
    setCurrentCharFormat(FormatOfStyle(number));
}

int TRichTextEdit::FindTextStyle(const TRTTextStyle& style, int given)
{
    if (given >= 0 && size_t(given) < m_Styles.TextStyles.size() && m_Styles.TextStyles[size_t(given)] == style)
        return given;
    return m_Styles.FindOrAddText(style);
}

int TRichTextEdit::FindParaStyle(const TRTParaStyle& style, int given)
{
    if (given >= 0 && size_t(given) < m_Styles.ParaStyles.size() && m_Styles.ParaStyles[size_t(given)] == style)
        return given;
    return m_Styles.FindOrAddPara(style);
}

QTextCharFormat TRichTextEdit::FormatOfStyle(int number, const QString& tag) const
{
    const TRTTextStyle& style = m_Styles.Text(number);
    QTextCharFormat format = TextStyleFormat(style);
    format.setProperty(RTPropTextStyle, number);
    if (!tag.isEmpty())
        format.setProperty(RTPropTag, tag);
    if (style.Jump)
        format.setAnchorHref(LinkFromTag(tag).Address);
    return format;
}

void TRichTextEdit::ConvertTextStyles(const std::function<void(TRTTextStyle&, int given)>& change)
{
    // A link's next style: the style the text had before it became a link.
    const auto withNext = [this](QTextCharFormat format, const QTextCharFormat& old, int given, int number) {
        if (m_Styles.Text(number).Jump)
            format.setProperty(RTPropNextStyle, old.hasProperty(RTPropNextStyle) ? old.intProperty(RTPropNextStyle) : given);
        return format;
    };
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        const int given = CurrentTextStyleNo();
        TRTTextStyle style = m_Styles.Text(given);
        change(style, given);
        const int number = FindTextStyle(style, given);
        setCurrentCharFormat(withNext(FormatOfStyle(number), currentCharFormat(), given, number));
        return;
    }
    struct TPiece { int From; int To; QTextCharFormat Format; };
    std::vector<TPiece> pieces;
    ForEachFragment(*document(), cursor.selectionStart(), cursor.selectionEnd(),
                    [&](const QTextFragment& fragment, int from, int to) {
                        // A character format over a picture would make it plain text.
                        if (!fragment.charFormat().isImageFormat())
                            pieces.push_back({from, to, fragment.charFormat()});
                    });
    // Only the pieces at the selection's ends can split a run, each into two stored runs at most
    // (a run longer than a string is stored in pieces), each with its tag.
    TGrowth growth;
    if (!pieces.empty()) {
        for (const TPiece* piece : {&pieces.front(), &pieces.back()}) {
            growth.Bytes += 2 * (1 + 4 + 4 + 4 + 3 * piece->Format.stringProperty(RTPropTag).size());
            growth.Parts += 2;
        }
    }
    // Each style the pieces have becomes one style, which the text may not use yet.
    std::set<int> givenStyles;
    for (const TPiece& piece : pieces)
        givenStyles.insert(StyleNumber(piece.Format));
    growth.TextStyles = qsizetype(givenStyles.size());
    Limited([&] {
        for (const TPiece& piece : pieces) {
            const int given = StyleNumber(piece.Format);
            TRTTextStyle style = m_Styles.Text(given);
            change(style, given);
            const int number = FindTextStyle(style, given);
            // Each character a line of the new style at most, the breaks after the last one too,
            // and each a character of it in the line's widest stretch.
            const TRTTextStyle& now = m_Styles.Text(number);
            const int spacing = m_Styles.Para(ParaStyleAt(piece.From)).LineSpacing;
            const qint64 breaks = &piece == &pieces.back() ? BreaksAfter(piece.To) : 0;
            growth.Height += (2 * qint64(piece.To - piece.From) + 3 + breaks) * RichTextLineBound(now, spacing);
            growth.Width += qint64(piece.To - piece.From) * (RichTextCharBound(now) + std::max(0, -now.CharSpacing));
            QTextCursor range(document());
            range.setPosition(piece.From);
            range.setPosition(piece.To, QTextCursor::KeepAnchor);
            range.setCharFormat(withNext(FormatOfStyle(number, piece.Format.stringProperty(RTPropTag)), piece.Format, given, number));
        }
    }, &growth);
}

void TRichTextEdit::ConvertParaStyles(const std::function<void(TRTParaStyle&)>& change)
{
    const QTextCursor cursor = textCursor();
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    // Paragraphs keep their items: only the sheet can grow, and each style the paragraphs have
    // becomes one style, which the text may not use yet.
    std::set<int> givenStyles;
    for (QTextBlock block = document()->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        givenStyles.insert(format.hasProperty(RTPropParaStyle) ? format.intProperty(RTPropParaStyle) : 0);
        if (block == last)
            break;
    }
    TGrowth growth;
    growth.ParaStyles = qsizetype(givenStyles.size());
    // A paragraph's lines at most four times as high, and its spaces, border and indents added.
    growth.Height = 3 * m_Known.Height + RTParagraphHeightRoom * qint64(document()->blockCount());
    growth.Width = RTParagraphWidthRoom;
    Limited([&] {
        for (QTextBlock block = document()->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
            const QTextBlockFormat old = block.blockFormat();
            const int given = old.hasProperty(RTPropParaStyle) ? old.intProperty(RTPropParaStyle) : 0;
            TRTParaStyle style = m_Styles.Para(given);
            change(style);
            const int number = FindParaStyle(style, given);
            QTextBlockFormat format = ParaStyleFormat(m_Styles.Para(number));
            format.setProperty(RTPropParaStyle, number);
            QTextCursor(block).setBlockFormat(format);
            if (block == last)
                break;
        }
    }, &growth);
}

// ---------------------------------------------------------------------------------------------
// Hyperlinks

bool TRichTextEdit::SelectLinkAt(int position, QString& tag)
{
    const QTextFragment fragment = FragmentAt(*document(), position);
    if (!fragment.isValid() || fragment.charFormat().isImageFormat() ||
        !m_Styles.Text(StyleNumber(fragment.charFormat())).Jump)
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    tag = fragment.charFormat().stringProperty(RTPropTag);
    return true;
}

bool TRichTextEdit::SelectPictureAt(int position, QString& tag)
{
    const QTextFragment fragment = FragmentAt(*document(), position);
    if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    tag = fragment.charFormat().stringProperty(RTPropTag);
    return true;
}

THyperlinkInfo TRichTextEdit::GetHyperlinkInfo()
{
    THyperlinkInfo info;
    info.Style = m_Styles.Text(0);
    if (!textCursor().hasSelection()) {
        const int position = textCursor().position();
        const QTextBlock block = document()->findBlock(position);
        const int blockStart = block.position();
        const int blockEnd = blockStart + block.length() - 1;
        QString tag;
        // The caret's own piece, then the one just before it on the same line.
        const bool found = (position < blockEnd && SelectLinkAt(position, tag)) ||
                           (position > blockStart && SelectLinkAt(position - 1, tag));
        if (!found) {
            if ((position < blockEnd && SelectPictureAt(position, tag)) ||
                (position > blockStart && SelectPictureAt(position - 1, tag)))
                info.Kind = TKoHyperTextEditor::kohteImageOnly;
            else
                info.Kind = TKoHyperTextEditor::kohteAddText;
        }
    }
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        info.Kind = TKoHyperTextEditor::kohteAddText;
        return info;
    }
    bool first = true;
    bool firstIsText = false;
    int firstStyle = 0;
    ForEachFragment(*document(), cursor.selectionStart(), cursor.selectionEnd(),
                    [&](const QTextFragment& fragment, int, int) {
                        const QString tag = fragment.charFormat().stringProperty(RTPropTag);
                        if (first) {
                            info.Tag = tag;
                            firstIsText = !fragment.charFormat().isImageFormat();
                            firstStyle = StyleNumber(fragment.charFormat());
                            first = false;
                        } else if (tag != info.Tag) {
                            info.Tag.clear();
                        }
                    });
    if (!info.Tag.isEmpty() && firstIsText)
        info.Style = m_Styles.Text(firstStyle);
    info.Text = PlainText(cursor.selectedText());
    if (info.Text.isEmpty() && info.Kind != TKoHyperTextEditor::kohteAddText)
        info.Text = QStringLiteral("\"This is a hotspot hyperlink\"");
    return info;
}

std::pair<int, int> TRichTextEdit::GetTaggableRange() const
{
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void TRichTextEdit::SetSelectionTags(const QString& tag)
{
    const auto [start, end] = GetTaggableRange();
    if (start == end)
        return;
    struct TPiece { int From; int To; QTextCharFormat Format; };
    std::vector<TPiece> pieces;
    ForEachFragment(*document(), start, end, [&](const QTextFragment& fragment, int from, int to) {
        pieces.push_back({from, to, fragment.charFormat()});
    });
    QTextCursor edit(document());
    edit.beginEditBlock();
    auto guard = MakeScopeGuard([&edit] { edit.endEditBlock(); });
    for (const TPiece& piece : pieces) {
        QTextCursor range(document());
        range.setPosition(piece.From);
        range.setPosition(piece.To, QTextCursor::KeepAnchor);
        if (piece.Format.isImageFormat()) {
            QTextImageFormat image = piece.Format.toImageFormat();
            image.setProperty(RTPropClickable, !tag.isEmpty());
            if (tag.isEmpty())
                image.clearProperty(RTPropTag);
            else
                image.setProperty(RTPropTag, tag);
            range.setCharFormat(image);
        } else {
            QTextCharFormat format = FormatOfStyle(StyleNumber(piece.Format), tag);
            if (piece.Format.hasProperty(RTPropNextStyle))
                format.setProperty(RTPropNextStyle, piece.Format.property(RTPropNextStyle));
            range.setCharFormat(format);
        }
    }
}

QString TRichTextEdit::RemoveLineBreaks(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

// ---------------------------------------------------------------------------------------------
// Pictures

void TRichTextEdit::InsertPicture(const QByteArray& bytes)
{
    LimitedEdit([this, &bytes] { InsertPictureBytes(bytes); });
}

void TRichTextEdit::InsertPictureBytes(const QByteArray& bytes)
{
    const TRTPictureFormat kind = PictureFormat(bytes);
    if (kind != TRTPictureFormat::Png && kind != TRTPictureFormat::Jpeg && kind != TRTPictureFormat::Gif)
        throw EVEError("The file is not a JPEG, GIF or PNG picture.");
    if (bytes.size() > RTMaxPictureBytes)
        throw EVEError("The picture is too large.");
    const QSize size = PictureHeaderSize(bytes);
    if (!size.isValid() || size.isEmpty())
        throw EVEError("The picture cannot be read or is too large.");
    // Shown at its own size, within the text's budget: past it the placeholder shows.
    bool unreadable = false;
    const QTextImageFormat format =
        m_Pictures->Format(TRTPicture{bytes, size.width(), size.height(), {}, false}, &unreadable);
    if (unreadable)
        throw EVEError("The picture cannot be read or is too large.");
    textCursor().insertImage(format);
}

void TRichTextEdit::InsertPictureFile(const QString& fileName)
{
    QFile file;
    if (!OpenRegularFile(file, fileName))
        throw EVEError(QStringLiteral("The file \"%1\" cannot be read.").arg(fileName).toStdString());
    if (file.size() > RTMaxPictureBytes)
        throw EVEError("The picture is too large.");
    InsertPicture(file.readAll());
}

// ---------------------------------------------------------------------------------------------
// Clipboard

QMimeData* TRichTextEdit::createMimeDataFromSelection() const
{
    auto* mime = new QMimeData;
    const QTextDocumentFragment fragment = textCursor().selection();
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(fragment);
    TRTStyleSheet styles = m_Styles;
    TRTDocument document = FromQTextDocument(copy, styles);
    const TRTStyleSheet used = CompactStyles(styles, document);
    try {
        mime->setData(QString::fromLatin1(RichTextMimeType), WriteRichTextStream(document, &used));
    } catch (const ERTLimitError& e) {
        // The selection cannot travel as rich text: it still goes as plain text.
        if (OnError)
            OnError(QString::fromStdString(e.what()));
    }
    mime->setText(PlainText(fragment.toPlainText()));
    return mime;
}

bool TRichTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(QString::fromLatin1(RichTextMimeType)) || source->hasText() || source->hasImage();
}

void TRichTextEdit::insertFromMimeData(const QMimeData* source)
{
    try {
        LimitedEdit([this, source] { PasteMime(source); });
    } catch (const std::exception& e) {
        if (OnError)
            OnError(QString::fromStdString(e.what()));
    }
}

void TRichTextEdit::PasteMime(const QMimeData* source)
{
    const QString ownType = QString::fromLatin1(RichTextMimeType);
    if (source->hasFormat(ownType)) {
        QString error;
        if (const auto stream = ReadRichTextStream(source->data(ownType), &error)) {
            InsertDocument(*stream);
            return;
        }
        // Refused (past the limits, or damaged) with nothing else to paste: the reader's reason.
        if (!source->hasText() && !source->hasImage())
            throw EVEError(error.toStdString());
    }
    if (source->hasImage() && !source->hasText()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG"))
            throw EVEError("The picture on the clipboard cannot be read.");
        InsertPictureBytes(bytes);
        return;
    }
    if (source->hasText()) {
        // Other programs' rich text arrives as plain text in the current style.
        LeaveLinkAtEnd();
        QString text = source->text();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        textCursor().insertText(text, FormatOfStyle(CurrentTextStyleNo()));
        ensureCursorVisible();
    }
}

void TRichTextEdit::InsertDocument(const TRTStream& stream)
{
    TRTDocument document = stream.Document;
    if (stream.HasStyles)
        MergeStyles(m_Styles, stream.Styles, document);
    else
        ClampStyleNumbers(document, int(m_Styles.TextStyles.size()), int(m_Styles.ParaStyles.size()));
    // The pictures are shown by resources of the editor's document: the fragment's formats name them.
    QTextDocument copy;
    ToQTextDocument(document, m_Styles, copy, *m_Pictures);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    auto guard = MakeScopeGuard([&cursor] { cursor.endEditBlock(); });
    cursor.removeSelectedText();
    cursor.insertFragment(QTextDocumentFragment(&copy));
    setTextCursor(cursor);
    ensureCursorVisible();
}

// ---------------------------------------------------------------------------------------------
// Typing and painting

void TRichTextEdit::LeaveLinkAtEnd()
{
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return;
    const QTextCharFormat format = currentCharFormat();
    if (format.isImageFormat() || !format.hasProperty(RTPropTextStyle)) {
        setCurrentCharFormat(FormatOfStyle(0));
        return;
    }
    if (!m_Styles.Text(StyleNumber(format)).Jump)
        return;
    const QTextBlock block = cursor.block();
    const bool atBlockEnd = cursor.position() >= block.position() + block.length() - 1;
    if (!atBlockEnd) {
        const QTextFragment next = FragmentAt(*document(), cursor.position());
        if (next.isValid() && next.charFormat() == format)
            return;
    }
    const int nextStyle = format.hasProperty(RTPropNextStyle) ? format.intProperty(RTPropNextStyle) : 0;
    setCurrentCharFormat(FormatOfStyle(m_Styles.Text(nextStyle).Jump ? 0 : nextStyle));
}

void TRichTextEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    const bool typing = printable || text == u"\t" || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Deleting never makes the stored text larger: the measure stays a bound.
    const bool deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                          event->matches(QKeySequence::Cut) || event->matches(QKeySequence::DeleteStartOfWord) ||
                          event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteEndOfLine) ||
                          event->matches(QKeySequence::DeleteCompleteLine);
    if (printable)
        LeaveLinkAtEnd();
    TGrowth growth;
    if (typing) {
        growth = TypingGrowth(text);
        if (!TypingFits(growth)) {
            event->accept();
            return;
        }
    } else if (deleting) {
        // Deleting may join lines into a wider one and paragraphs into a higher one: when the bound
        // of that comes near the extent's limit, the deletion is measured and taken back past it.
        const bool joins = DeletionJoinsParagraphs(event);
        // The bound grows with the last measure: made current first.
        if (LimitForGrowth({}) != TRTLimit::None || KnownLimit(DeletingGrowth(joins)) != TRTLimit::None) {
            try {
                Limited([&] { QTextEdit::keyPressEvent(event); }, nullptr);
            } catch (const std::exception& e) {
                if (OnError)
                    OnError(QString::fromStdString(e.what()));
            }
            event->accept();
            return;
        }
        growth = DeletingGrowth(joins);
    }
    const int revision = document()->revision();
    QTextEdit::keyPressEvent(event);
    if (typing || deleting)
        Grown(revision, growth);
}

void TRichTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString text = event->commitString();
    if (text.isEmpty()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    LeaveLinkAtEnd();
    const TGrowth growth = TypingGrowth(text);
    if (!TypingFits(growth)) {
        event->accept();
        return;
    }
    const int revision = document()->revision();
    QTextEdit::inputMethodEvent(event);
    Grown(revision, growth);
}

void TRichTextEdit::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    // The margin bands show the component's padding, in the scrolled coordinates of the text.
    QPainter painter(viewport());
    const int margin = TextMargin();
    const int dx = -horizontalScrollBar()->value();
    const int dy = -verticalScrollBar()->value();
    const int width = qRound(document()->size().width());
    const int height = std::max(qRound(document()->size().height()), viewport()->height() - dy);
    const QColor band = MarginColor();
    painter.fillRect(QRect(dx, dy, margin, height), band);
    if (!horizontalScrollBar()->isVisible())
        painter.fillRect(QRect(dx + width - margin, dy, margin, height), band);
    painter.fillRect(QRect(dx, dy, width, margin), band);
    painter.fillRect(QRect(dx, dy + height - margin, width, margin), band);
    QPen pen(palette().color(QPalette::Mid), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawLine(dx + margin, dy, dx + margin, dy + height);
    painter.drawLine(dx + width - margin, dy, dx + width - margin, dy + height);
    painter.drawLine(dx, dy + margin, dx + width, dy + margin);
    painter.drawLine(dx, dy + height - margin, dx + width, dy + height - margin);
}

// ---------------------------------------------------------------------------------------------
// Tables

QTextTable* TRichTextEdit::WriteTable(QTextCursor& cursor, const TRTTable& table)
{
    return InsertQTextTable(table, m_Styles, cursor, *m_Pictures);
}
