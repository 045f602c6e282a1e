#pragma once

// Live spelling marks of the rich-text editor: a QSyntaxHighlighter that underlines the misspelled
// words of each block with a wave, asking the speller once per distinct word (a cache keeps the
// answers until the next restart). It runs on the GUI thread, as the speller and the document need:
// a (re)start marks the blocks on screen at once and the others in short slices from the event loop.
// Its marks are layout formats only, so they never reach the styles, the undo history, the modified
// flag, the stream or the export.

#include <QHash>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QSyntaxHighlighter>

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

class TSpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    TSpellHighlighter(TSpeller& speller, QObject* parent);

    // The editor showing the document: its visible blocks are marked first.
    void SetView(QTextEdit* view) { m_View = view; }

    // Starts marking Document (or stops with none); empties the cache and marks everything again.
    void Start(QTextDocument* document);
    // Empties the cache and marks the document again (after a dictionary change, an added or
    // ignored word).
    void Restart();
    bool IsMisspelled(const QString& word);
    // Distinct words asked of the speller since the last restart.
    int CacheSize() const { return int(m_Cache.size()); }
    // True while blocks off the screen still wait for their marks.
    bool Marking() const { return m_Rest.isActive(); }

protected:
    void highlightBlock(const QString& text) override;

private:
    void MarkVisibleThenRest();
    void MarkSlice();
    // Marks the blocks from Block on while KeepOn holds for them; returns the first block left.
    template <typename TWhile>
    QTextBlock MarkBlocks(QTextBlock block, TWhile keepOn);
    // Sets Block's marks; true when they changed.
    bool MarkBlock(const QTextBlock& block);

    TSpeller& m_Speller;
    QPointer<QTextEdit> m_View;
    QTimer m_Rest;
    int m_NextBlock = 0;
    bool m_Quiet = false;
    QHash<QString, bool> m_Cache;
    QTextCharFormat m_Mark;
};
