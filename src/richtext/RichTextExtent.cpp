// What a text makes when laid out, bounded from its content and styles alone.

#include "RichTextExtent.h"

#include <algorithm>

namespace {

// The line of a break or of a paragraph without text when no run gives it a font: the editor's
// default of 10 points.
constexpr int DefaultPointSize = 10;

bool AsciiAlnum(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A word a line surely may end before: a letter or digit of an alphabetic script after spaces that
// follow a letter or digit (no rule of line breaking keeps such a word on the line).
bool StartsWord(char16_t c)
{
    return AsciiAlnum(c) || (c < 0x2E80 && QChar(c).isLetterOrNumber());
}

qint64 PictureSide(int side)
{
    return side > 0 ? side : RTMaxPictureSide;
}

// One paragraph, item by item. The height counts a line for every place a line may break (over
// counted: every character but a space, except inside a run of ASCII letters and digits), the width
// the longest stretch no line breaks in (under counted: only between words) and, for condensed
// characters, a whole stretch between line breaks, which one line may hold.
class TParagraphExtent
{
public:
    // Minimum: the least height of each line (a table cell's height sets it for the cell's first
    // paragraph).
    TParagraphExtent(const TRTStyleSheet& styles, const TRTParaStyle& para, qint64 minimum)
        : m_Styles(styles), m_Spacing(para.LineSpacing), m_Minimum(minimum)
    {
        m_Current = std::max(RichTextLineBound(DefaultStyle(), m_Spacing), m_Minimum);
    }

    void Run(const TRTRun& run)
    {
        const TRTTextStyle& style = m_Styles.Text(run.Style);
        const qint64 line = std::max(RichTextLineBound(style, m_Spacing), m_Minimum);
        const qint64 character = RichTextCharBound(style);
        const qint64 condensed = style.CharSpacing < 0 ? -qint64(style.CharSpacing) : 0;
        m_Current = line;
        // A run that goes on with the line before it makes that line as high as its own.
        if (line > m_Line) {
            m_Lines += line - m_Line;
            m_Line = line;
        }
        for (const QChar qc : run.Text) {
            const char16_t c = qc.unicode();
            if (m_Previous != 0 && c != u' ' && !(AsciiAlnum(m_Previous) && AsciiAlnum(c))) {
                m_Lines += line;
                m_Line = line;
            }
            if (c == u' ') {
                if (!m_Spaces)
                    m_WordBefore = m_Previous != 0 && QChar(m_Previous).isLetterOrNumber();
                m_Spaces = true;
            } else {
                if (m_Spaces && m_WordBefore && StartsWord(c))
                    EndStretch();
                m_Spaces = false;
            }
            m_Stretch += c == u'\t' ? character + RTTabBound : character;
            m_Condensed += condensed;
            m_Previous = c;
        }
    }

    // A line of its own, as high as the picture and a line.
    void Picture(const TRTPicture& picture)
    {
        EndStretch();
        m_Stretch = PictureSide(picture.Width);
        EndStretch();
        m_Line = PictureSide(picture.Height) * std::max(m_Spacing, 100) / 100 + m_Current;
        m_Lines += m_Line;
        m_Previous = 0xFFFC;
        m_Spaces = false;
    }

    // The next line starts, of the font before it (a break takes its run's format).
    void Break()
    {
        EndSegment();
        m_Lines += m_Current;
        m_Line = m_Current;
        m_Previous = 0;
    }

    // The paragraph's height and widest line, without its spaces, indents and border.
    std::pair<qint64, qint64> Finish()
    {
        EndSegment();
        if (m_Line == 0)
            m_Lines += m_Current;
        return {m_Lines, m_Widest};
    }

private:
    const TRTTextStyle& DefaultStyle()
    {
        m_Default.Size = DefaultPointSize;
        return m_Default;
    }
    void EndStretch()
    {
        m_Widest = std::max(m_Widest, m_Stretch);
        m_Stretch = 0;
    }
    void EndSegment()
    {
        EndStretch();
        m_Widest = std::max(m_Widest, m_Condensed);
        m_Condensed = 0;
        m_Spaces = false;
    }

    const TRTStyleSheet& m_Styles;
    int m_Spacing;
    qint64 m_Minimum;
    TRTTextStyle m_Default;
    // The line of the last run, which a break takes; the height of the line going on; all lines.
    qint64 m_Current = 0;
    qint64 m_Line = 0;
    qint64 m_Lines = 0;
    qint64 m_Stretch = 0;
    qint64 m_Condensed = 0;
    qint64 m_Widest = 0;
    char16_t m_Previous = 0;
    bool m_Spaces = false;
    bool m_WordBefore = false;
};

class TMeasure
{
public:
    explicit TMeasure(const TRTStyleSheet* styles) : m_Styles(styles) {}

    qint64 NestedCells() const { return m_NestedCells; }

    // The height and the widest line of a document at Depth (the outermost text at 0).
    // FirstLines: the least height of each line of the first paragraph.
    std::pair<qint64, qint64> Document(const TRTDocument& document, int depth, qint64 firstLines = 0)
    {
        qint64 height = 0;
        qint64 width = 0;
        for (const TRTBlock& block : document.Blocks) {
            std::pair<qint64, qint64> extent;
            if (const auto* paragraph = std::get_if<TRTParagraph>(&block)) {
                extent = Paragraph(*paragraph, &block == &document.Blocks.front() ? firstLines : 0);
            } else {
                const qint64 outer = m_Cells;
                if (depth == 0)
                    m_Cells = 0;
                extent = Table(std::get<TRTTable>(block), depth + 1);
                if (depth == 0) {
                    m_NestedCells = std::max(m_NestedCells, m_Cells);
                    m_Cells = outer;
                }
            }
            height += extent.first;
            width = std::max(width, extent.second);
        }
        return {height, width};
    }

private:
    std::pair<qint64, qint64> Paragraph(const TRTParagraph& paragraph, qint64 minimum)
    {
        if (!m_Styles)
            return {};
        const TRTParaStyle& para = m_Styles->Para(paragraph.Style);
        // A paragraph with line spacing of its own keeps it.
        TParagraphExtent extent(*m_Styles, para, para.LineSpacing == 100 ? minimum : 0);
        for (const TRTItem& item : paragraph.Items) {
            if (const auto* run = std::get_if<TRTRun>(&item))
                extent.Run(*run);
            else if (const auto* picture = std::get_if<TRTPicture>(&item))
                extent.Picture(*picture);
            else
                extent.Break();
        }
        const auto [height, width] = extent.Finish();
        const qint64 room = 2 * (qint64(para.BorderWidth) + para.BorderPadding);
        return {height + para.SpaceBefore + para.SpaceAfter + room,
                width + para.LeftIndent + para.RightIndent + std::abs(para.FirstIndent) + room};
    }

    // Rows and columns add up: each the most of the cells that start in it, a spanning cell added
    // whole besides.
    std::pair<qint64, qint64> Table(const TRTTable& table, int depth)
    {
        std::vector<qint64> rows(size_t(std::max(table.Rows, 0)));
        std::vector<qint64> cols(size_t(std::max(table.Cols, 0)));
        qint64 spans = 0;
        qint64 spanWidth = 0;
        const qint64 frame = 2 * (qint64(table.CellPadding) + std::max(table.CellBorderWidth, table.BorderWidth)) +
                             table.CellSpacing;
        for (size_t i = 0; i < table.Cells.size(); ++i) {
            const TRTCell& cell = table.Cells[i];
            m_Cells += NestedCellWeight(depth);
            // A cell's height is the least of each line of its first paragraph (RichTextBridge).
            auto [height, width] = Document(cell.Content, depth, cell.Height);
            height = std::max<qint64>(height, cell.Height) + frame;
            width += frame;
            const size_t row = table.Cols > 0 ? i / size_t(table.Cols) : 0;
            const size_t col = table.Cols > 0 ? i % size_t(table.Cols) : 0;
            if (cell.RowSpan > 1)
                spans += height;
            else if (row < rows.size())
                rows[row] = std::max(rows[row], height);
            if (cell.ColSpan > 1)
                spanWidth += width;
            else if (col < cols.size())
                cols[col] = std::max(cols[col], width);
        }
        qint64 height = spans;
        for (qint64 h : rows)
            height += h;
        qint64 width = spanWidth;
        for (qint64 w : cols)
            width += w;
        const qint64 border = 2 * qint64(table.BorderWidth) + table.CellSpacing;
        return {height + border, width + border};
    }

    const TRTStyleSheet* m_Styles;
    qint64 m_Cells = 0;
    qint64 m_NestedCells = 0;
};

} // namespace

qint64 RichTextLineBound(const TRTTextStyle& style, int spacing)
{
    // Points at 96 dpi are 4/3 pixel; a font's line stays within 1.5 times its size.
    return 2 * qint64(std::clamp(style.Size, RTMinFontSize, RTMaxFontSize)) * std::max(spacing, 100) / 100;
}

qint64 RichTextCharBound(const TRTTextStyle& style)
{
    // Capitals may make three characters of one (a Greek letter with two accents).
    const qint64 one = 2 * qint64(std::clamp(style.Size, RTMinFontSize, RTMaxFontSize)) +
                       std::max(style.CharSpacing, 0);
    return style.AllCaps ? 3 * one : one;
}

TRTExtent MeasureRichTextExtent(const TRTDocument& document, const TRTStyleSheet& styles)
{
    TMeasure measure(&styles);
    const auto [height, width] = measure.Document(document, 0);
    return {height, width, measure.NestedCells()};
}

qint64 RichTextNestedCells(const TRTDocument& document)
{
    TMeasure measure(nullptr);
    measure.Document(document, 0);
    return measure.NestedCells();
}
