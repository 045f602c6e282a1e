#include "c_SpellHighlighter.h"

#include "u_Spelling.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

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

} // namespace

std::vector<TSpellWord> SpellWords(const QString& text)
{
    std::vector<TSpellWord> words;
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
        if (!IsAddressLike(QStringView(text).mid(i, chunkEnd - i))) {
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
                    words.push_back({start, last - start});
                j = end;
            }
        }
        i = chunkEnd;
    }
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
    connect(&m_Rest, &QTimer::timeout, this, &TSpellHighlighter::MarkSlice);
    m_Mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_Mark.setUnderlineColor(Qt::red);
}

void TSpellHighlighter::Start(QTextDocument* document)
{
    m_Cache.clear();
    if (document == this->document()) {
        Restart();
        return;
    }
    m_Rest.stop();
    setDocument(document);
    if (!document)
        return;
    // Attaching queues a pass over the whole document for the event loop; a pass that marks nothing
    // on blocks without marks changes no layout and takes the queued pass's place.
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
    // Each block whose marks change is laid out again, which costs far more than asking the speller:
    // the blocks on screen are marked at once, the others in short slices from the event loop.
    QTextBlock first = document()->begin();
    QTextBlock last = document()->lastBlock();
    if (m_View && m_View->document() == document()) {
        const QRect area = m_View->viewport()->rect();
        first = m_View->cursorForPosition(area.topLeft()).block();
        last = m_View->cursorForPosition(area.bottomRight()).block();
    }
    const int lastNumber = last.blockNumber();
    MarkBlocks(first, [&](const QTextBlock& block) { return block.isValid() && block.blockNumber() <= lastNumber; });
    m_NextBlock = 0;
    m_Rest.start();
}

void TSpellHighlighter::MarkSlice()
{
    QTextDocument* document = this->document();
    if (!document) {
        m_Rest.stop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    // Blocks marked at once come again (their marks stand, so they cost no layout): typing may have
    // moved them.
    const QTextBlock end = MarkBlocks(document->findBlockByNumber(m_NextBlock),
                                      [&](const QTextBlock& block) { return block.isValid() && slice.elapsed() < 4; });
    if (end.isValid())
        m_NextBlock = end.blockNumber();
    else
        m_Rest.stop();
}

template <typename TWhile>
QTextBlock TSpellHighlighter::MarkBlocks(QTextBlock block, TWhile keepOn)
{
    // Layout formats set directly, not through an edit block: between two typed characters an edit
    // block would end the typing's undo step. Marks change no text, so no undo step and no modified
    // flag; the blocks whose marks changed are laid out again once, together.
    int from = -1;
    int to = -1;
    for (; keepOn(block); block = block.next())
        if (MarkBlock(block)) {
            if (from < 0)
                from = block.position();
            to = block.position() + block.length();
        }
    if (from >= 0)
        document()->markContentsDirty(from, to - from);
    return block;
}

bool TSpellHighlighter::MarkBlock(const QTextBlock& block)
{
    QTextLayout* layout = block.layout();
    // A block under input-method composition is left to the highlighter's own pass.
    if (!layout || !layout->preeditAreaText().isEmpty())
        return false;
    QList<QTextLayout::FormatRange> ranges;
    if (m_Speller.Active()) {
        const QString text = block.text();
        for (const TSpellWord& word : SpellWords(text))
            if (IsMisspelled(text.mid(word.Start, word.Length)))
                ranges.append({word.Start, word.Length, m_Mark});
    }
    if (ranges == layout->formats())
        return false;
    layout->setFormats(ranges);
    return true;
}

bool TSpellHighlighter::IsMisspelled(const QString& word)
{
    auto it = m_Cache.constFind(word);
    if (it == m_Cache.constEnd())
        it = m_Cache.insert(word, m_Speller.IsMisspelled(word));
    return *it;
}

void TSpellHighlighter::highlightBlock(const QString& text)
{
    if (m_Quiet || !m_Speller.Active())
        return;
    for (const TSpellWord& word : SpellWords(text))
        if (IsMisspelled(text.mid(word.Start, word.Length)))
            setFormat(word.Start, word.Length, m_Mark);
}
