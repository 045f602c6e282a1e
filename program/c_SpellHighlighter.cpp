#include "c_SpellHighlighter.h"

#include "u_Spelling.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextBlockUserData>

namespace {

bool IsApostrophe(QChar c) { return c == u'\'' || c == QChar(0x2019); }

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark() || IsApostrophe(c); }

// A chunk between blanks that names an address: mail, web address or host name.
bool IsAddressLike(QStringView chunk)
{
    if (chunk.contains(u'@') || chunk.contains(QLatin1String("://")) ||
        chunk.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return true;
    // A dot or slash between letters (example.com, path/to): no sentence has those.
    for (qsizetype i = 1; i + 1 < chunk.size(); ++i)
        if ((chunk[i] == u'.' || chunk[i] == u'/' || chunk[i] == u'\\') && chunk[i - 1].isLetterOrNumber() &&
            chunk[i + 1].isLetterOrNumber())
            return true;
    return false;
}

// Calls Found(start, length) for each word of Text, in order.
template <typename TFound>
void ForEachSpellWord(QStringView text, TFound found)
{
    const int size = int(text.size());
    int i = 0;
    while (i < size) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        int chunkEnd = i;
        while (chunkEnd < size && !text[chunkEnd].isSpace())
            ++chunkEnd;
        if (!IsAddressLike(text.mid(i, chunkEnd - i))) {
            int j = i;
            while (j < chunkEnd) {
                if (!IsWordChar(text[j])) {
                    ++j;
                    continue;
                }
                int end = j;
                bool digit = false;
                while (end < chunkEnd && IsWordChar(text[end])) {
                    digit = digit || text[end].isDigit();
                    ++end;
                }
                // Apostrophes count only inside a word.
                int start = j;
                while (start < end && IsApostrophe(text[start]))
                    ++start;
                int last = end;
                while (last > start && IsApostrophe(text[last - 1]))
                    --last;
                if (!digit && last > start)
                    found(start, last - start);
                j = end;
            }
        }
        i = chunkEnd;
    }
}

// A block's marks, kept with it: they become its layout formats when it is painted.
class TSpellMarks : public QTextBlockUserData
{
public:
    // The (re)start they were found in.
    quint32 Generation = 0;
    QList<QTextLayout::FormatRange> Ranges;
};

TSpellMarks* MarksOf(const QTextBlock& block) { return dynamic_cast<TSpellMarks*>(block.userData()); }

} // namespace

std::vector<TSpellWord> SpellWords(const QString& text)
{
    std::vector<TSpellWord> words;
    ForEachSpellWord(text, [&words](int start, int length) { words.push_back({start, length}); });
    return words;
}

TSpellWord SpellWordAt(const QString& text, int position)
{
    for (const TSpellWord& word : SpellWords(text))
        if (position >= word.Start && position <= word.Start + word.Length)
            return word;
    return {};
}

TSpellHighlighter::TSpellHighlighter(TSpeller& speller, QObject* parent)
    : QSyntaxHighlighter(parent), m_Speller(speller)
{
    m_Rest.setInterval(0);
    connect(&m_Rest, &QTimer::timeout, this, [this] { MarkSlice(); });
    m_Mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_Mark.setUnderlineColor(Qt::red);
}

void TSpellHighlighter::SetView(QTextEdit* view)
{
    if (m_View)
        m_View->viewport()->removeEventFilter(this);
    m_View = view;
    if (view)
        view->viewport()->installEventFilter(this);
}

void TSpellHighlighter::Start(QTextDocument* document)
{
    m_Cache.clear();
    if (document == this->document()) {
        Restart();
        return;
    }
    m_Rest.stop();
    m_Next = QTextCursor();
    setDocument(document);
    if (!document)
        return;
    // Attaching queues a pass over the whole document for the event loop, which would check every
    // block and lay out those with marks; a pass that marks nothing on blocks without marks changes no
    // layout and takes the queued pass's place (until a pass has run, the highlighter ignores edits).
    {
        const QScopedValueRollback<bool> quiet(m_Quiet, true);
        rehighlight();
    }
    MarkVisibleThenRest();
}

void TSpellHighlighter::Restart()
{
    m_Cache.clear();
    if (document())
        MarkVisibleThenRest();
}

void TSpellHighlighter::MarkVisibleThenRest()
{
    // Marks found before wait for a new check; the blocks on screen get theirs at once, the others are
    // checked in short slices from the event loop and shown when painted.
    ++m_Generation;
    QTextBlock first = document()->begin();
    QTextBlock last = document()->lastBlock();
    if (m_View && m_View->document() == document()) {
        const QRect area = m_View->viewport()->rect();
        first = m_View->cursorForPosition(area.topLeft()).block();
        last = m_View->cursorForPosition(area.bottomRight()).block();
    }
    ShowMarks(first, last);
    m_Next = QTextCursor(document());
    m_Rest.start();
}

QTextBlock TSpellHighlighter::PendingBlock() const
{
    return m_Rest.isActive() && !m_Next.isNull() ? m_Next.block() : QTextBlock();
}

void TSpellHighlighter::MarkSlice(int maxBlocks)
{
    if (!document() || m_Next.isNull()) {
        m_Rest.stop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    // Blocks checked already (on screen, or edited since the start) cost a look at their data.
    QTextBlock block = m_Next.block();
    for (int count = 0; block.isValid(); block = block.next(), ++count) {
        if (maxBlocks > 0 ? count == maxBlocks : count > 0 && slice.elapsed() >= 4)
            break;
        CheckedMarks(block);
    }
    if (block.isValid()) {
        m_Next.setPosition(block.position());
    } else {
        m_Next = QTextCursor();
        m_Rest.stop();
    }
}

bool TSpellHighlighter::Checked(const QTextBlock& block) const
{
    const TSpellMarks* marks = document() && block.document() == document() ? MarksOf(block) : nullptr;
    return marks && marks->Generation == m_Generation;
}

QList<QTextLayout::FormatRange> TSpellHighlighter::Marks(const QTextBlock& block) const
{
    return Checked(block) ? MarksOf(block)->Ranges : QList<QTextLayout::FormatRange>();
}

const QList<QTextLayout::FormatRange>& TSpellHighlighter::CheckedMarks(const QTextBlock& block)
{
    TSpellMarks* marks = MarksOf(block);
    if (!marks) {
        if (block.userData()) {
            // Data of someone else's: the marks are found each time.
            m_Found.clear();
            FindMarks(block.text(), m_Found);
            return m_Found;
        }
        marks = new TSpellMarks;
        QTextBlock(block).setUserData(marks);
    }
    if (marks->Generation != m_Generation) {
        marks->Ranges.clear();
        FindMarks(block.text(), marks->Ranges);
        marks->Generation = m_Generation;
    }
    return marks->Ranges;
}

void TSpellHighlighter::ShowMarks(QTextBlock block, const QTextBlock& last)
{
    if (!block.isValid() || !last.isValid() || last.position() < block.position())
        return;
    // Layout formats set directly, not through an edit block: between two typed characters an edit
    // block would end the typing's undo step. Marks change no text, so no undo step and no modified
    // flag; the blocks whose marks changed are laid out again once, together.
    int from = -1;
    int to = -1;
    for (; block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        // A block under input-method composition is left to the highlighter's own pass.
        if (layout && layout->preeditAreaText().isEmpty()) {
            const QList<QTextLayout::FormatRange>& marks = CheckedMarks(block);
            if (layout->formats() != marks) {
                layout->setFormats(marks);
                if (from < 0)
                    from = block.position();
                to = block.position() + block.length();
            }
        }
        if (block == last)
            break;
    }
    if (from >= 0)
        document()->markContentsDirty(from, to - from);
}

void TSpellHighlighter::FindMarks(const QString& text, QList<QTextLayout::FormatRange>& marks)
{
    if (!m_Speller.Active())
        return;
    ForEachSpellWord(text, [&](int start, int length) {
        if (IsMisspelledAt(text.constData() + start, length))
            marks.append({start, length, m_Mark});
    });
}

bool TSpellHighlighter::IsMisspelled(const QString& word) { return IsMisspelledAt(word.constData(), int(word.size())); }

bool TSpellHighlighter::IsMisspelledAt(const QChar* word, int length)
{
    // Looked up in place; only a word asked for the first time is copied.
    const QString key = QString::fromRawData(word, length);
    auto it = m_Cache.constFind(key);
    if (it == m_Cache.constEnd())
        it = m_Cache.insert(QString(word, length), m_Speller.IsMisspelled(key));
    return *it;
}

void TSpellHighlighter::highlightBlock(const QString& text)
{
    if (m_Quiet)
        return;
    // An edited block: its marks are found now, kept with it and set by the highlighter with the edit.
    TSpellMarks* marks = dynamic_cast<TSpellMarks*>(currentBlockUserData());
    if (!marks && !currentBlockUserData()) {
        marks = new TSpellMarks;
        setCurrentBlockUserData(marks);
    }
    QList<QTextLayout::FormatRange>& found = marks ? marks->Ranges : m_Found;
    found.clear();
    FindMarks(text, found);
    if (marks)
        marks->Generation = m_Generation;
    for (const QTextLayout::FormatRange& range : found)
        setFormat(range.start, range.length, range.format);
}

bool TSpellHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    // The blocks about to be painted get their marks first (checked now if they still wait).
    if (event->type() == QEvent::Paint && m_View && watched == m_View->viewport() && document() &&
        m_View->document() == document()) {
        const QRect area = static_cast<QPaintEvent*>(event)->rect();
        ShowMarks(m_View->cursorForPosition(area.topLeft()).block(),
                  m_View->cursorForPosition(area.bottomRight()).block());
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}
