// Live spelling marks of the rich-text editor: misspelled words underlined with a wave.

#include "c_SpellHighlighter.h"

#include "u_Spelling.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHashFunctions>
#include <QPaintEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextTable>
#include <QTextBlockUserData>

#include <algorithm>
#include <array>
#include <cstring>
#include <typeinfo>

namespace {

// What the word scan needs to know of a character; the ASCII ones are looked up in a table.
enum : uchar { CharSpace = 1, CharWord = 2, CharDigit = 4, CharApostrophe = 8, CharAddress = 16, CharLetterOrNumber = 32 };

constexpr std::array<uchar, 128> AsciiClasses = [] {
    std::array<uchar, 128> classes{};
    for (int c = 9; c <= 13; ++c)
        classes[c] = CharSpace;
    classes[' '] = CharSpace;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = classes[c - 'a' + 'A'] = CharWord | CharLetterOrNumber;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = CharWord | CharLetterOrNumber | CharDigit;
    classes['\''] = CharWord | CharApostrophe;
    for (char c : {'@', ':', '.', '/', '\\'})
        classes[uchar(c)] = CharAddress;
    return classes;
}();

// Words are letters and digits with apostrophes (inner ones count) and combining marks; no combining
// mark lies below U+0300.
uchar ClassOf(char16_t c)
{
    if (c < 128)
        return AsciiClasses[c];
    const QChar q(c);
    if (q.isSpace())
        return CharSpace;
    if (q.isLetterOrNumber())
        return CharWord | CharLetterOrNumber | (q.isDigit() ? CharDigit : 0);
    if (c == 0x2019)
        return CharWord | CharApostrophe;
    return c >= 0x300 && q.isMark() ? CharWord : 0;
}

// Moves At past the ASCII letters from there (most words are such letters); true if it moved.
bool SkipAsciiLetters(const char16_t* s, int size, int& at)
{
    const int start = at;
    // (c | 0x20) - 'a' at most 25, unsigned: A to Z and a to z only.
    while (at < size && char16_t((s[at] | 0x20) - u'a') <= 25)
        ++at;
    return at > start;
}

// Calls Found(start, length) for each word of Text, in order. Every character of every text checked
// passes here, so each chunk between blanks is read once to find its end, its first word and whether
// it names an address (mail, web address or host name: its words are left out); only what follows
// the first word (mostly a punctuation mark) is read again for more words.
template <typename TFound>
void ForEachSpellWord(QStringView text, TFound found)
{
    const char16_t* s = text.utf16();
    const int size = int(text.size());
    // The word from Start to End holding the classes All, its apostrophes at either end left out.
    const auto word = [&](int start, int end, uchar all) {
        int last = end;
        if (all & CharApostrophe) {
            while (start < end && (ClassOf(s[start]) & CharApostrophe))
                ++start;
            while (last > start && (ClassOf(s[last - 1]) & CharApostrophe))
                --last;
        }
        if (!(all & CharDigit) && last > start)
            found(start, last - start);
    };
    int i = 0;
    while (i < size) {
        if (ClassOf(s[i]) & CharSpace) {
            ++i;
            continue;
        }
        bool address = i + 3 < size && (s[i] | 0x20) == u'w' && (s[i + 1] | 0x20) == u'w' && (s[i + 2] | 0x20) == u'w' &&
                       s[i + 3] == u'.';
        int firstEnd = -1;
        uchar firstAll = 0;
        int chunkEnd = i;
        if (SkipAsciiLetters(s, size, chunkEnd))
            firstAll = CharWord | CharLetterOrNumber;
        for (; chunkEnd < size; ++chunkEnd) {
            const char16_t c = s[chunkEnd];
            const uchar cls = ClassOf(c);
            if (cls & CharSpace)
                break;
            if (firstEnd < 0) {
                if (cls & CharWord) {
                    firstAll |= cls;
                    continue;
                }
                firstEnd = chunkEnd;
            }
            if (!(cls & CharAddress))
                continue;
            if (c == u'@' || (c == u':' && chunkEnd + 2 < size && s[chunkEnd + 1] == u'/' && s[chunkEnd + 2] == u'/'))
                address = true;
            // A dot or slash between letters (example.com, path/to): no sentence has those.
            else if (c != u':' && chunkEnd > i && chunkEnd + 1 < size && (ClassOf(s[chunkEnd - 1]) & CharLetterOrNumber) &&
                     (ClassOf(s[chunkEnd + 1]) & CharLetterOrNumber))
                address = true;
        }
        if (!address) {
            if (firstEnd < 0)
                firstEnd = chunkEnd;
            if (firstEnd > i)
                word(i, firstEnd, firstAll);
            int j = firstEnd;
            while (j < chunkEnd) {
                if (!(ClassOf(s[j]) & CharWord)) {
                    ++j;
                    continue;
                }
                int end = j;
                uchar all = 0;
                for (uchar cls; end < chunkEnd && ((cls = ClassOf(s[end])) & CharWord); ++end)
                    all |= cls;
                word(j, end, all);
                j = end;
            }
        }
        i = chunkEnd;
    }
}

// A block's marks, kept with it: they become its layout formats when it is painted.
class TSpellMarks final : public QTextBlockUserData
{
public:
    // The (re)start they were found in.
    quint32 Generation = 0;
    QList<QTextLayout::FormatRange> Ranges;
};

// Our data, told by its exact type: every block of every pass asks.
TSpellMarks* MarksOf(QTextBlockUserData* data)
{
    return data && typeid(*data) == typeid(TSpellMarks) ? static_cast<TSpellMarks*>(data) : nullptr;
}

TSpellMarks* MarksOf(const QTextBlock& block) { return MarksOf(block.userData()); }

} // namespace

namespace {

quint64 Load64(const uchar* p)
{
    quint64 value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Two lanes of eight bytes mixed with a multiply and a shift each.
quint64 Mix(quint64 hash, quint64 lane)
{
    hash = (hash ^ lane) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 32);
}

} // namespace

// The whole word, with the process's seed: a text of many words alike in most of their characters
// (a received project is outside input) must not make them meet in one run of slots. Computed here
// rather than by qHash: every word of every block checked passes, and most are a few letters long.
// Head and Tail are its first and last eight bytes (overlapping when shorter; up to eight bytes, both
// the whole word): with the length they tell apart any two words of up to eight characters, so
// comparing those needs no loop.
TSpellWordCache::TKey TSpellWordCache::KeyOf(const QChar* word, int length)
{
    static const quint64 Seed = quint64(QHashSeed::globalSeed()) * 0xD6E8FEB86659FD93ull + 0x2545F4914F6CDD1Dull;
    const auto* bytes = reinterpret_cast<const uchar*>(word);
    const size_t size = size_t(length) * sizeof(QChar);
    TKey key;
    quint64 hash = Mix(Seed, size);
    if (size <= 8) {
        // Two, four, six or eight bytes: two fixed loads that overlap rather than a copy of any length.
        if (size >= 4) {
            quint32 head;
            quint32 tail;
            std::memcpy(&head, bytes, 4);
            std::memcpy(&tail, bytes + size - 4, 4);
            key.Head = head | quint64(tail) << 32;
        } else if (size == 2) {
            quint16 one;
            std::memcpy(&one, bytes, 2);
            key.Head = one;
        }
        key.Tail = key.Head;
    } else {
        key.Head = Load64(bytes);
        key.Tail = Load64(bytes + size - 8);
        // The middle eight bytes at a time; the head and tail go in below.
        for (size_t at = 8; at + 8 < size; at += 8)
            hash = Mix(hash, Load64(bytes + at));
    }
    hash = Mix(Mix(hash, key.Head), key.Tail);
    hash = (hash ^ (hash >> 29)) * 0xBF58476D1CE4E5B9ull;
    key.Hash = quint32(hash ^ (hash >> 32));
    return key;
}

int TSpellWordCache::Find(const QChar* word, int length) const
{
    if (m_Slots.empty())
        return -1;
    const TKey key = KeyOf(word, length);
    for (size_t i = key.Hash & m_Mask;; i = (i + 1) & m_Mask) {
        const TSlot& slot = m_Slots[i];
        if (!slot.Used)
            return -1;
        if (slot.Key.Hash == key.Hash && slot.Key.Head == key.Head && slot.Key.Tail == key.Tail &&
            slot.Word.size() == length &&
            (length <= 8 || std::equal(word, word + length, slot.Word.constData())))
            return slot.Misspelled ? 1 : 0;
    }
}

void TSpellWordCache::Insert(const QChar* word, int length, bool misspelled)
{
    // At most half full, so that a probe meets an empty slot soon.
    if ((m_Count + 1) * 2 > int(m_Slots.size())) {
        std::vector<TSlot> old(std::max<size_t>(64, m_Slots.size() * 2));
        old.swap(m_Slots);
        m_Mask = m_Slots.size() - 1;
        m_Count = 0;
        for (TSlot& slot : old)
            if (slot.Used)
                Place(std::move(slot));
    }
    Place({QString(word, length), KeyOf(word, length), true, misspelled});
}

void TSpellWordCache::Place(TSlot&& slot)
{
    size_t i = slot.Key.Hash & m_Mask;
    while (m_Slots[i].Used)
        i = (i + 1) & m_Mask;
    m_Slots[i] = std::move(slot);
    ++m_Count;
}

void TSpellWordCache::Clear()
{
    m_Slots.clear();
    m_Mask = 0;
    m_Count = 0;
}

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
    m_Cache.Clear();
    if (document == this->document()) {
        Restart();
        return;
    }
    m_Rest.stop();
    m_Next = QTextCursor();
    DropText();
    if (this->document()) {
        disconnect(this->document(), &QTextDocument::contentsChange, this, &TSpellHighlighter::MarkEdited);
        disconnect(this->document(), &QTextDocument::contentsChange, this, &TSpellHighlighter::DropText);
    }
    m_MarkEdits = false;
    setDocument(document);
    if (!document)
        return;
    connect(document, &QTextDocument::contentsChange, this, &TSpellHighlighter::DropText);
    if (document->isEmpty()) {
        // Nothing queued; a pass over the one empty block makes QSyntaxHighlighter mark edits again
        // after an earlier attachment whose queued pass was dropped.
        rehighlight();
    } else {
        // Attaching to a text queues a pass over the whole document for the event loop, and until it
        // has run QSyntaxHighlighter leaves edits alone. That pass would only walk every block once
        // more: it is dropped, and edits are marked here (MarkEdited) as the highlighter would.
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        m_MarkEdits = true;
        connect(document, &QTextDocument::contentsChange, this, &TSpellHighlighter::MarkEdited);
    }
    MarkVisibleThenRest();
}

void TSpellHighlighter::Restart()
{
    m_Cache.Clear();
    if (document())
        MarkVisibleThenRest();
}

void TSpellHighlighter::MarkVisibleThenRest()
{
    // Marks found before wait for a new check; the blocks on screen get theirs at once, the others are
    // checked in short slices from the event loop and shown when painted.
    ++m_Generation;
    DropText();
    QTextBlock first = document()->begin();
    QTextBlock last = document()->lastBlock();
    if (m_View && m_View->document() == document())
        ViewBlocks(m_View->viewport()->rect(), first, last);
    ShowMarks(first, last);
    m_Next = QTextCursor(document());
    m_Rest.start();
}

void TSpellHighlighter::ViewBlocks(const QRect& area, QTextBlock& first, QTextBlock& last) const
{
    QTextDocument& doc = *document();
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    const int scroll = m_View->verticalScrollBar()->value();
    // A point above the first block (the document's top margin, at the top of the text) is before
    // every block, and the view's hit test then walks them all: the first block is the answer.
    first = doc.begin();
    if (area.top() + scroll > layout.blockBoundingRect(first).bottom())
        first = m_View->cursorForPosition(area.topLeft()).block();
    // Down to the first block that starts below the area (a hit test there can answer the last block
    // while the text is still being laid out). In a table, that is the first block of a cell starting
    // below it: the row's other cells are no higher; a nested table's neighbours may be.
    const qreal bottom = area.bottom() + scroll;
    last = first;
    for (QTextBlock block = first.next(); block.isValid(); block = block.next()) {
        if (layout.blockBoundingRect(block).top() > bottom) {
            QTextFrame* frame = doc.frameAt(block.position());
            if (frame == doc.rootFrame())
                break;
            auto* table = qobject_cast<QTextTable*>(frame);
            if (table && frame->parentFrame() == doc.rootFrame() &&
                table->cellAt(block.position()).firstPosition() == block.position())
                break;
        }
        last = block;
    }
}

QTextBlock TSpellHighlighter::PendingBlock() const
{
    return m_Rest.isActive() && !m_Next.isNull() ? m_Next.block() : QTextBlock();
}

void TSpellHighlighter::MarkSlice(int maxBlocks)
{
    if (!document() || m_Next.isNull() || !m_Speller.Active()) {
        m_Next = QTextCursor();
        m_Rest.stop();
        DropText();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    // One copy of the whole text instead of one per block; kept until an edit or the pass's end.
    if (!m_HaveText) {
        m_Text = document()->toRawText();
        m_HaveText = true;
    }
    // Only the words are asked: a block gets its marks from the cache when it is painted. Blocks
    // checked already (on screen, or edited since the start) are read again, their words all cached.
    QTextBlock block = m_Next.block();
    qsizetype position = block.position();
    for (int count = 0; block.isValid(); block = block.next(), ++count) {
        if (maxBlocks > 0 ? count == maxBlocks : count % 16 == 0 && count > 0 && slice.elapsed() >= 4)
            break;
        const int length = block.length();
        AskWords(QStringView(m_Text).mid(position, length - 1));
        position += length;
    }
    if (block.isValid()) {
        // Made from the block: setting a cursor's position would lay its block out.
        m_Next = QTextCursor(block);
    } else {
        m_Next = QTextCursor();
        m_Rest.stop();
        DropText();
    }
}

void TSpellHighlighter::DropText()
{
    m_HaveText = false;
    m_Text = QString();
}

bool TSpellHighlighter::Checked(const QTextBlock& block) const
{
    if (!document() || block.document() != document())
        return false;
    const TSpellMarks* marks = MarksOf(block);
    if (marks && marks->Generation == m_Generation)
        return true;
    // Its words asked by the slices: it is above the next block to check, or none waits.
    return m_Next.isNull() || block.position() < m_Next.block().position();
}

QList<QTextLayout::FormatRange> TSpellHighlighter::Marks(const QTextBlock& block)
{
    if (!Checked(block))
        return {};
    const TSpellMarks* marks = MarksOf(block);
    if (marks && marks->Generation == m_Generation)
        return marks->Ranges;
    QList<QTextLayout::FormatRange> found;
    FindMarks(block.text(), found);
    return found;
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
    m_Changed.clear();
    for (; block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        // A block under input-method composition is left to the highlighter's own pass.
        if (layout && layout->preeditAreaText().isEmpty()) {
            const QList<QTextLayout::FormatRange>& marks = CheckedMarks(block);
            // Painted next: the glyphs shaped when the changed range is laid out again are kept for
            // that paint (see eventFilter) instead of being shaped once more to be drawn.
            layout->setCacheEnabled(true);
            if (layout->formats() != marks) {
                layout->setFormats(marks);
                m_Changed.push_back(block);
                if (from < 0)
                    from = block.position();
                to = block.position() + block.length();
            }
        }
        if (block == last)
            break;
    }
    if (from < 0)
        return;
    // Laid out again, the range would be repainted from its first block down, though only the blocks
    // whose marks changed look different (marks move nothing): those alone are repainted, in every view.
    QAbstractTextDocumentLayout& layout = *document()->documentLayout();
    const QSizeF size = layout.documentSize();
    {
        const QSignalBlocker quiet(&layout);
        document()->markContentsDirty(from, to - from);
    }
    if (layout.documentSize() != size) {
        emit layout.documentSizeChanged(layout.documentSize());
        emit layout.update(QRectF(0, 0, qreal(INT_MAX), qreal(INT_MAX)));
        return;
    }
    for (const QTextBlock& changed : m_Changed)
        emit layout.update(layout.blockBoundingRect(changed));
}

void TSpellHighlighter::AskWords(QStringView text)
{
    ForEachSpellWord(text, [&](int start, int length) { IsMisspelledAt(text.data() + start, length); });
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
    const int found = m_Cache.Find(word, length);
    if (found >= 0)
        return found != 0;
    const bool misspelled = m_Speller.IsMisspelled(QString::fromRawData(word, length));
    m_Cache.Insert(word, length, misspelled);
    return misspelled;
}

void TSpellHighlighter::highlightBlock(const QString& text)
{
    // An edited block: its marks are found now, kept with it and set by the highlighter with the edit.
    TSpellMarks* marks = MarksOf(currentBlockUserData());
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

void TSpellHighlighter::MarkEdited(int from, int removed, int added)
{
    if (!m_MarkEdits || !document())
        return;
    // The blocks QSyntaxHighlighter would highlight for this change, each found again and set with
    // the edit (still inside the document's change, so the layout that follows it takes them along).
    QTextDocument& doc = *document();
    QTextBlock block = doc.findBlock(from);
    const QTextBlock last = doc.findBlock(from + added + (removed > 0 ? 1 : 0));
    const int end = last.isValid() ? last.position() + last.length() : doc.characterCount();
    for (; block.isValid() && block.position() < end; block = block.next()) {
        QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        TSpellMarks* marks = MarksOf(block);
        if (!marks && !block.userData()) {
            marks = new TSpellMarks;
            QTextBlock(block).setUserData(marks);
        }
        QList<QTextLayout::FormatRange>& found = marks ? marks->Ranges : m_Found;
        found.clear();
        FindMarks(block.text(), found);
        if (marks)
            marks->Generation = m_Generation;
        // Under input-method composition the preedit's own formats stay and the marks after its
        // start move past it, as QSyntaxHighlighter places its formats.
        QList<QTextLayout::FormatRange> ranges;
        const int preeditStart = layout->preeditAreaPosition();
        const int preeditLength = int(layout->preeditAreaText().size());
        if (preeditLength > 0) {
            for (const QTextLayout::FormatRange& range : layout->formats())
                if (range.start >= preeditStart && range.start + range.length <= preeditStart + preeditLength)
                    ranges.append(range);
            for (QTextLayout::FormatRange range : found) {
                if (range.start >= preeditStart)
                    range.start += preeditLength;
                else if (range.start + range.length >= preeditStart)
                    range.length += preeditLength;
                ranges.append(range);
            }
        } else {
            ranges = found;
        }
        if (layout->formats() != ranges) {
            layout->setFormats(ranges);
            doc.markContentsDirty(block.position(), block.length());
        }
    }
}

bool TSpellHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    // The blocks about to be painted get their marks first (checked now if they still wait).
    if (event->type() == QEvent::Paint && m_View && watched == m_View->viewport() && document() &&
        m_View->document() == document()) {
        const QRect area = static_cast<QPaintEvent*>(event)->rect();
        QTextBlock first;
        QTextBlock last;
        ViewBlocks(area, first, last);
        ShowMarks(first, last);
        // This paint draws with the glyphs kept and then lets them go, as a layout does by default.
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            if (QTextLayout* layout = block.layout(); layout && layout->cacheEnabled())
                layout->setCacheEnabled(false);
            if (block == last)
                break;
        }
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}
