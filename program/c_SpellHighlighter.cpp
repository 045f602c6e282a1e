#include "c_SpellHighlighter.h"

#include "u_Spelling.h"

#include <QTextDocument>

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
    m_Mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_Mark.setUnderlineColor(Qt::red);
}

void TSpellHighlighter::Start(QTextDocument* document)
{
    m_Cache.clear();
    if (document != this->document())
        setDocument(document);
    // At once rather than from the event loop: a pass that comes between two typed characters would
    // end the typing's undo step there.
    if (document)
        rehighlight();
}

void TSpellHighlighter::Restart()
{
    m_Cache.clear();
    if (document())
        rehighlight();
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
    if (!m_Speller.Active())
        return;
    for (const TSpellWord& word : SpellWords(text))
        if (IsMisspelled(text.mid(word.Start, word.Length)))
            setFormat(word.Start, word.Length, m_Mark);
}
