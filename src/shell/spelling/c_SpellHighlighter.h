#pragma once

// Live spelling marks of the rich-text editor: a QSyntaxHighlighter that underlines the misspelled
// words of each block with a wave, asking the speller once per distinct word (a cache keeps the
// answers until the next restart). It runs on the GUI thread, as the speller and the document need:
// a (re)start marks the blocks on screen at once and checks the others in short slices from the event
// loop. The slices only ask the speller about the words off the screen; a block's marks are found
// again from the cache and kept in its user data when it is painted, where they become layout
// formats, so checking a block off the screen lays nothing out. Marks are layout formats only, so they
// never reach the styles, the undo history, the modified flag, the stream or the export.

#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QTextLayout>

#include <vector>

class TSpeller;

// A word of a text: its start and length.
struct TSpellWord
{
    int Start = 0;
    int Length = 0;
};

// The words of a text to check: letters with inner apostrophes. Tokens holding digits and
// address-like tokens (mail addresses, web addresses, host names) are left out.
std::vector<TSpellWord> SpellWords(const QString& text);
// The word of Text at Position (inside it or at its end), or a word of length 0.
TSpellWord SpellWordAt(const QString& text, int position);

// The speller's answers by word (true: misspelled), looked up in place in the text being checked.
class TSpellWordCache
{
public:
    // 1 misspelled, 0 right, -1 not asked yet.
    int Find(const QChar* word, int length) const;
    void Insert(const QChar* word, int length, bool misspelled);
    void Clear();
    int Size() const { return m_Count; }

private:
    struct TKey
    {
        quint64 Head = 0;
        quint64 Tail = 0;
        quint32 Hash = 0;
    };
    struct TSlot
    {
        QString Word;
        TKey Key;
        bool Used = false;
        bool Misspelled = false;
    };
    static TKey KeyOf(const QChar* word, int length);
    void Place(TSlot&& slot);
    std::vector<TSlot> m_Slots;   // a power of two of them, or none
    size_t m_Mask = 0;            // their count less one
    int m_Count = 0;
};

class TSpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    TSpellHighlighter(TSpeller& speller, QObject* parent);

    // The editor showing the document: its visible blocks are marked first, and a block gets its
    // marks as layout formats when the editor paints it.
    void SetView(QTextEdit* view);

    // Starts marking Document (or stops with none); empties the cache and marks everything again.
    void Start(QTextDocument* document);
    // Empties the cache and marks the document again (after a dictionary change, an added or
    // ignored word).
    void Restart();
    bool IsMisspelled(const QString& word);
    // Distinct words asked of the speller since the last restart.
    int CacheSize() const { return m_Cache.Size(); }
    // True while blocks still wait for their check.
    bool Marking() const { return m_Rest.isActive(); }
    // The block the next slice starts with (invalid when none waits). It follows edits.
    QTextBlock PendingBlock() const;
    // Checks the next waiting blocks now, at most MaxBlocks of them (0: as many as about 4 ms allow);
    // the event loop does this until none waits.
    void MarkSlice(int maxBlocks = 0);
    // Whether Block has been checked since the last (re)start, and its marks then.
    bool Checked(const QTextBlock& block) const;
    QList<QTextLayout::FormatRange> Marks(const QTextBlock& block);

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Marks the blocks an edit changed, while the highlighter's own pass over them is off.
    void MarkEdited(int from, int removed, int added);
    void DropText();
    void MarkVisibleThenRest();
    // The first and last blocks of the view's document shown in Area of its viewport.
    void ViewBlocks(const QRect& area, QTextBlock& first, QTextBlock& last) const;
    // Gives the blocks from First to Last their marks as layout formats, checking those that wait;
    // the blocks whose formats change are laid out again once, together.
    void ShowMarks(QTextBlock first, const QTextBlock& last);
    // Block's marks of the current (re)start, checking it first when it waits.
    const QList<QTextLayout::FormatRange>& CheckedMarks(const QTextBlock& block);
    // The marks of Text's misspelled words.
    void FindMarks(const QString& text, QList<QTextLayout::FormatRange>& marks);
    // Asks the speller about Text's words not in the cache yet.
    void AskWords(QStringView text);
    bool IsMisspelledAt(const QChar* word, int length);

    TSpeller& m_Speller;
    QPointer<QTextEdit> m_View;
    QTimer m_Rest;
    // The next block to check: a cursor, so that it moves with the edits made while slices wait.
    QTextCursor m_Next;
    // The document's text while slices wait, read once instead of block by block; an edit drops it.
    QString m_Text;
    bool m_HaveText = false;
    // Counts (re)starts: a block's marks of an earlier one wait for a new check.
    quint32 m_Generation = 1;
    // Edits are marked by MarkEdited, not by QSyntaxHighlighter (attached to a text).
    bool m_MarkEdits = false;
    TSpellWordCache m_Cache;
    // Marks found for a block holding data of someone else's.
    QList<QTextLayout::FormatRange> m_Found;
    // The blocks whose marks ShowMarks changed last: they alone are repainted.
    std::vector<QTextBlock> m_Changed;
    QTextCharFormat m_Mark;
};
