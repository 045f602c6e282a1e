#pragma once

// Texts small as streams that are large when laid out, of a size given: tall texts in the largest
// font, a condensed justified line, nested tables with fan-out; the largest size of a shape within
// the limits, and the stream of one size past it as a writer without the limits would write it.

#include "RichTextStream.h"

#include <QtEndian>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

struct TRTShape
{
    const char* Name;
    // The fuzzer's seeds of the shape: <Seed>-within.vlrt and <Seed>-past.vlrt.
    const char* Seed;
    TRTStyleSheet Styles;
    std::function<TRTDocument(int size)> Make;
    // The limit a text of the shape passes first.
    TRTLimit Limit;
};

// The largest font at the widest line spacing, paragraphs without spaces around them.
inline TRTStyleSheet LargestFontStyles()
{
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    styles.TextStyles[0].Size = RTMaxFontSize;
    styles.ParaStyles[0].LineSpacing = 400;
    styles.ParaStyles[0].SpaceAfter = 0;
    return styles;
}

// The most condensed characters in a justified paragraph.
inline TRTStyleSheet CondensedStyles()
{
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    styles.TextStyles[0].CharSpacing = -RTMaxCharSpacing;
    styles.ParaStyles[0].Alignment = TRTAlignment::Justify;
    return styles;
}

inline TRTDocument ShapeParagraph(std::vector<TRTItem> items)
{
    TRTDocument document;
    document.Blocks.emplace_back(TRTParagraph{0, std::move(items)});
    return document;
}

// A word and Breaks line breaks.
inline TRTDocument TallLines(int breaks)
{
    std::vector<TRTItem> items{TRTRun{0, QStringLiteral("W"), {}}};
    items.resize(size_t(breaks) + 1, TRTBreak{});
    return ShapeParagraph(std::move(items));
}

// Words of one letter, one run.
inline TRTDocument TallWords(int words)
{
    return ShapeParagraph({TRTRun{0, QStringLiteral("W ").repeated(words), {}}});
}

// Words of one letter in the one cell of a table, at the greatest height a cell may have, which is
// the least height of each line of its first paragraph.
inline TRTDocument TallCell(int words)
{
    TRTTable table = MakeTable(1, 1, TRTTable{});
    table.Cells[0].Height = 10000;
    table.Cells[0].Content = TallWords(words);
    TRTDocument document;
    document.Blocks.emplace_back(std::move(table));
    return document;
}

// Characters of short words in one run.
inline TRTDocument CondensedLine(int characters)
{
    QString text = QStringLiteral("ab cd ").repeated(characters / 6 + 1);
    text.truncate(characters);
    return ShapeParagraph({TRTRun{0, text, {}}});
}

// Tables of Fan x Fan cells nested Depth deep, a word in each innermost cell.
inline TRTDocument FanOut(int fan, int depth)
{
    TRTDocument document = ShapeParagraph({TRTRun{0, QStringLiteral("cell"), {}}});
    for (int level = 0; level < depth; ++level) {
        TRTTable table = MakeTable(fan, fan, TRTTable{});
        for (TRTCell& cell : table.Cells)
            cell.Content = document;
        document = TRTDocument{};
        document.Blocks.emplace_back(std::move(table));
    }
    return document;
}

// A table of Rows rows of one cell, each holding tables of 2 x 2 cells nested three deep.
inline TRTDocument NestedFanOut(int rows)
{
    TRTTable table = MakeTable(rows, 1, TRTTable{});
    const TRTDocument inner = FanOut(2, 3);
    for (TRTCell& cell : table.Cells)
        cell.Content = inner;
    TRTDocument document;
    document.Blocks.emplace_back(std::move(table));
    return document;
}

inline std::vector<TRTShape> LargeShapes()
{
    return {
        {"lines of the largest font", "tall-lines", LargestFontStyles(), TallLines, TRTLimit::Extent},
        {"words of the largest font", "tall-words", LargestFontStyles(), TallWords, TRTLimit::Extent},
        {"words in a cell of the greatest height", "tall-cell", TRTStyleSheet::Initial(), TallCell, TRTLimit::Extent},
        {"characters of a condensed justified line", "condensed-line", CondensedStyles(), CondensedLine,
         TRTLimit::Extent},
        {"rows of nested tables with fan-out", "nested-fan-out", TRTStyleSheet::Initial(), NestedFanOut,
         TRTLimit::NestedCells},
    };
}

// The largest size whose text stays within the limits.
inline int LargestFitting(const TRTShape& shape)
{
    const auto fits = [&shape](int size) { return CheckRichTextStream(shape.Make(size), &shape.Styles).Fits(); };
    int low = 1;
    int high = 2;
    while (fits(high))
        high *= 2;
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

// The stream of the shape at Extra sizes past Size, which the writer refuses, as another program
// might write it: the part the stream at Size has more than the one a size smaller (a last item,
// word, character or cell) repeated, and the count or length of its kind (the first byte the two
// streams differ in) grown by as much again.
inline QByteArray OnePast(const TRTShape& shape, int size, int extra = 1)
{
    const QByteArray smaller = WriteRichTextStream(shape.Make(size - 1), &shape.Styles);
    QByteArray bytes = WriteRichTextStream(shape.Make(size), &shape.Styles);
    qsizetype at = 0;
    while (at < smaller.size() && smaller[at] == bytes[at])
        ++at;
    qsizetype same = 0;
    while (same < smaller.size() - at && smaller[smaller.size() - 1 - same] == bytes[bytes.size() - 1 - same])
        ++same;
    const qsizetype grown = bytes.size() - smaller.size();
    const qsizetype end = bytes.size() - same;
    const QByteArray part = bytes.mid(end - grown, grown);
    const quint32 was = qFromLittleEndian<quint32>(smaller.constData() + at);
    const quint32 now = qFromLittleEndian<quint32>(bytes.constData() + at);
    qToLittleEndian<quint32>(now + quint32(extra) * (now - was), bytes.data() + at);
    return bytes.insert(end, part.repeated(extra));
}

// Ends the test program when the scope it guards has not ended after Seconds: a layout that does
// not end fails its test instead of holding the whole run until its time is up.
class TRTWatchdog
{
public:
    TRTWatchdog(const char* what, int seconds)
        : m_Thread([this, what, seconds] {
              std::unique_lock lock(m_Mutex);
              if (!m_Done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_Ended; })) {
                  std::fprintf(stderr, "%s did not end within %d seconds\n", what, seconds);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~TRTWatchdog()
    {
        {
            std::lock_guard lock(m_Mutex);
            m_Ended = true;
        }
        m_Done.notify_one();
        m_Thread.join();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Done;
    bool m_Ended = false;
    std::thread m_Thread;
};
