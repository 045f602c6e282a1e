// The bridge between a rich-text document with its style sheet and the QTextDocument that edits it.

#include "RichTextBridge.h"

#include "RichTextTags.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace {

QColor ToQColor(TRTColor c) { return QColor::fromRgba(c); }
// Alpha is forced to opaque, so a translucent colour that an edit gives reads back fully opaque.
TRTColor FromQColor(const QColor& c) { return c.rgba() | 0xFF000000u; }

// The room a paragraph's border takes on each side (border and its padding).
int BorderRoom(const TRTParaStyle& s)
{
    // The room is zero when there is no border style or a zero width; otherwise, for example,
    // width 2 and padding 3 give 5.
    return s.BorderStyle == TRTBorderStyle::None || s.BorderWidth == 0 ? 0 : s.BorderWidth + s.BorderPadding;
}

// Rebuilds a text style from whatever character format the edits left, so the result can differ
// from every style in the sheet. Only the first font family is kept, the point size is rounded,
// and a missing foreground or background brush reads as RTBlack or RTNoColor.
TRTTextStyle StyleOfFormat(const QTextCharFormat& f)
{
    TRTTextStyle s;
    const QStringList families = f.fontFamilies().toStringList();
    s.FontName = families.value(0);
    s.Size = qRound(f.fontPointSize());
    s.Color = f.foreground().style() == Qt::NoBrush ? RTBlack : FromQColor(f.foreground().color());
    s.BackColor = f.background().style() == Qt::NoBrush ? RTNoColor : FromQColor(f.background().color());
    // Any weight from DemiBold up reads as bold; TextStyleFormat writes Bold, so a written bold
    // style reads back bold.
    s.Bold = f.fontWeight() >= QFont::DemiBold;
    s.Italic = f.fontItalic();
    s.Underline = f.fontUnderline();
    s.StrikeOut = f.fontStrikeOut();
    s.Overline = f.fontOverline();
    s.AllCaps = f.fontCapitalization() == QFont::AllUppercase;
    // Letter spacing only counts when it is absolute, which is the only kind TextStyleFormat
    // writes; otherwise CharSpacing keeps the style's default.
    if (f.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        s.CharSpacing = qRound(f.fontLetterSpacing());
    s.Jump = f.isAnchor();
    s.HoverColor = f.property(RTPropHoverColor).toUInt();
    s.HoverBackColor = f.property(RTPropHoverBackColor).toUInt();
    ClampStyle(s);
    return s;
}

// Rebuilds a paragraph style from a block format, which is the inverse of ParaStyleFormat. Absent
// border properties fall back to width 1, RTBlack and all sides, the values ParaStyleFormat leaves
// implied.
TRTParaStyle StyleOfFormat(const QTextBlockFormat& f)
{
    TRTParaStyle s;
    switch (f.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter: s.Alignment = TRTAlignment::Center; break;
    case Qt::AlignRight: s.Alignment = TRTAlignment::Right; break;
    case Qt::AlignJustify: s.Alignment = TRTAlignment::Justify; break;
    default: s.Alignment = TRTAlignment::Left;
    }
    s.BorderStyle = TRTBorderStyle(f.intProperty(RTPropBorderStyle));
    s.BorderWidth = f.hasProperty(RTPropBorderWidth) ? f.intProperty(RTPropBorderWidth) : 1;
    s.BorderColor = f.hasProperty(RTPropBorderColor) ? f.property(RTPropBorderColor).toUInt() : RTBlack;
    s.BorderPadding = f.intProperty(RTPropBorderPadding);
    s.BorderSides = f.hasProperty(RTPropBorderSides) ? std::uint8_t(f.intProperty(RTPropBorderSides)) : RTAllSides;
    // The border fields are clamped before BorderRoom uses them, so the room subtracted matches
    // the one ParaStyleFormat added.
    ClampStyle(s);
    // The margins hold the border's room; an edit that changed a margin changes the spacing.
    const int room = BorderRoom(s);
    // Worked example: SpaceBefore 4 with border width 2 and padding 3 is written as a top margin
    // of 9 and read back as 9 - 5 = 4.
    s.SpaceBefore = qRound(f.topMargin()) - room;
    s.SpaceAfter = qRound(f.bottomMargin()) - room;
    s.LeftIndent = qRound(f.leftMargin()) - room;
    s.RightIndent = qRound(f.rightMargin()) - room;
    s.FirstIndent = qRound(f.textIndent());
    // Only proportional line height counts as the paragraph's own spacing. The minimum height that
    // SetCellLineHeight sets on a cell's first block reads as the default 100.
    s.LineSpacing = f.lineHeightType() == QTextBlockFormat::ProportionalHeight ? qRound(f.lineHeight()) : 100;
    s.BackColor = f.background().style() == Qt::NoBrush ? RTNoColor : FromQColor(f.background().color());
    // A second clamp bounds the spacings derived above, which an edit that shrank a margin below
    // the border's room could make negative.
    ClampStyle(s);
    return s;
}

// Writes a rich-text document into a QTextDocument through a cursor, resolving style numbers
// against the sheet and pictures through the shared resource cache.
class TToQt
{
public:
    TToQt(const TRTStyleSheet& styles, TRTPictureResources& pictures) : m_Styles(styles), m_Pictures(pictures) {}

    // Writes the blocks at Cursor, which stands in an empty block that the first paragraph takes.
    void Write(const TRTDocument& document, QTextCursor cursor)
    {
        // True while the cursor stands in an empty block that the next paragraph should take
        // instead of inserting a block of its own.
        bool fresh = true;
        for (const TRTBlock& block : document.Blocks) {
            if (const auto* paragraph = std::get_if<TRTParagraph>(&block)) {
                QTextBlockFormat format = ParaStyleFormat(m_Styles.Para(paragraph->Style));
                // The style number travels with the block so that ParaNumber can return it
                // unchanged when the format still matches.
                format.setProperty(RTPropParaStyle, paragraph->Style);
                if (fresh)
                    cursor.setBlockFormat(format);
                else
                    cursor.insertBlock(format);
                fresh = false;
                WriteItems(*paragraph, cursor);
            } else {
                // Any block that is not a paragraph is taken as a table.
                const TRTTable& table = std::get<TRTTable>(block);
                WriteTable(table, cursor);
                // The table leaves an empty block after itself, which the next paragraph takes.
                fresh = true;
            }
        }
    }

    // Writes a table at Cursor, which then stands in the block after it.
    QTextTable* Table(const TRTTable& table, QTextCursor& cursor) { return WriteTable(table, cursor); }

private:
    // The run's style number and tag are stored as format properties for TextNumber and
    // ReadParagraph to read back; a jump style also becomes an anchor whose href comes from the
    // tag.
    QTextCharFormat RunFormat(const TRTRun& run) const
    {
        const TRTTextStyle& style = m_Styles.Text(run.Style);
        QTextCharFormat format = TextStyleFormat(style);
        format.setProperty(RTPropTextStyle, run.Style);
        if (!run.Tag.isEmpty())
            format.setProperty(RTPropTag, run.Tag);
        if (style.Jump)
            format.setAnchorHref(LinkFromTag(run.Tag).Address);
        return format;
    }

    // The format of the latest run is kept in last so that a line break written after it takes the
    // same format.
    void WriteItems(const TRTParagraph& paragraph, QTextCursor& cursor)
    {
        QTextCharFormat last;
        if (paragraph.Items.size() == 1) {
            if (const auto* run = std::get_if<TRTRun>(&paragraph.Items.front()); run && run->Text.isEmpty()) {
                // An empty paragraph keeps the format that gives its height.
                cursor.setBlockCharFormat(RunFormat(*run));
                return;
            }
        }
        for (const TRTItem& item : paragraph.Items) {
            if (const auto* run = std::get_if<TRTRun>(&item)) {
                last = RunFormat(*run);
                cursor.insertText(run->Text, last);
            } else if (const auto* picture = std::get_if<TRTPicture>(&item)) {
                // Pictures go through the resource cache, so equal bytes at an equal size share
                // one image resource.
                cursor.insertImage(m_Pictures.Format(*picture));
            } else {
                // A break is a line separator inside the same block, which ReadParagraph splits
                // on; a break before any run gets a default format.
                cursor.insertText(QString(QChar::LineSeparator), last);
            }
        }
    }

    // Writes content, then cell formats, then the covered cells' block formats, then merges, then
    // borders. Merging comes after the first loops so cellAt still reaches each covered cell on
    // its own, and borders come last because a cell's edges depend on its spans.
    QTextTable* WriteTable(const TRTTable& table, QTextCursor& cursor)
    {
        QTextTable* qtable = cursor.insertTable(table.Rows, table.Cols, TableFormat(table));
        const std::vector<int> owners = TableCellOwners(table);
        for (int r = 0; r < table.Rows; ++r) {
            for (int c = 0; c < table.Cols; ++c) {
                const int index = r * table.Cols + c;
                // A cell whose owner index is not its own is covered by a merged cell and has no
                // content of its own.
                if (owners[size_t(index)] != index)
                    continue;
                const TRTCell& cell = table.Cells[size_t(index)];
                QTextTableCell qcell = qtable->cellAt(r, c);
                Write(cell.Content, qcell.firstCursorPosition());
                // The cell's format is its first block's character format, which an empty paragraph sets.
                QTextTableCellFormat cellFormat = qcell.format().toTableCellFormat();
                // Merging into the existing format keeps the character properties that writing the
                // content put there.
                cellFormat.merge(TableCellFormat(cell));
                qcell.setFormat(cellFormat);
                // The cell's height is applied as a minimum line height on its first block.
                SetCellLineHeight(qcell, cell.Height);
            }
        }
        // Merging drops the covered cells' marks, and an empty paragraph just before one would take
        // that cell's block format: each covered cell takes the format of the paragraph before it.
        for (int r = 0; r < table.Rows; ++r)
            for (int c = 0; c < table.Cols; ++c)
                if (owners[size_t(r * table.Cols + c)] != r * table.Cols + c) {
                    QTextCursor covered = qtable->cellAt(r, c).firstCursorPosition();
                    covered.setBlockFormat(covered.block().previous().blockFormat());
                }
        for (int r = 0; r < table.Rows; ++r)
            for (int c = 0; c < table.Cols; ++c) {
                const TRTCell& cell = table.Cells[size_t(r * table.Cols + c)];
                // Only owner cells with a span larger than one are merged.
                if (owners[size_t(r * table.Cols + c)] == r * table.Cols + c && (cell.RowSpan > 1 || cell.ColSpan > 1))
                    qtable->mergeCells(r, c, cell.RowSpan, cell.ColSpan);
            }
        // The borders are derived from the table format that insertTable just applied.
        SetCellBorders(*qtable);
        // The cursor ends in the block after the table, which Write then reuses for the next
        // paragraph.
        cursor = qtable->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        return qtable;
    }

    const TRTStyleSheet& m_Styles;
    TRTPictureResources& m_Pictures;
};

// Reads a QTextDocument back into a rich-text document. Style numbers are resolved against the
// sheet, and styles that match no existing entry are added to it, so reading can grow the sheet.
class TFromQt
{
public:
    explicit TFromQt(TRTStyleSheet& styles) : m_Styles(styles) {}

    // Walks a frame's children in order. Tables become table blocks, and any other frame is
    // flattened into the same block list through recursion.
    void Read(QTextFrame::iterator it, TRTDocument& document)
    {
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(frame))
                    document.Blocks.emplace_back(ReadTable(*table));
                else
                    Read(frame->begin(), document);
            } else if (QTextBlock block = it.currentBlock(); block.isValid()) {
                // This skips the empty blocks Qt keeps around tables.
                if (!IsTextParagraph(block))
                    continue;
                document.Blocks.emplace_back(ReadParagraph(block));
            }
        }
    }

    TRTTable Table(const QTextTable& table) { return ReadTable(table); }

private:
    // The stored number is reused only if it is in range and the style at that index equals the
    // one the format now gives. For example, a run of non-bold style 3 that an edit made bold
    // fails the comparison and goes to FindOrAddText.
    int TextNumber(const QTextCharFormat& format)
    {
        const TRTTextStyle style = StyleOfFormat(format);
        const int n = format.hasProperty(RTPropTextStyle) ? format.intProperty(RTPropTextStyle) : -1;
        if (n >= 0 && size_t(n) < m_Styles.TextStyles.size() && m_Styles.TextStyles[size_t(n)] == style)
            return n;
        return m_Styles.FindOrAddText(style);
    }

    int ParaNumber(const QTextBlockFormat& format)
    {
        const TRTParaStyle style = StyleOfFormat(format);
        const int n = format.hasProperty(RTPropParaStyle) ? format.intProperty(RTPropParaStyle) : -1;
        if (n >= 0 && size_t(n) < m_Styles.ParaStyles.size() && m_Styles.ParaStyles[size_t(n)] == style)
            return n;
        return m_Styles.FindOrAddPara(style);
    }

    // Each text fragment is split on line separators into runs and breaks. For example, "ab",
    // separator, separator, "c" gives run ab, break, break, run c, because the empty middle part
    // adds only its break.
    TRTParagraph ReadParagraph(const QTextBlock& block)
    {
        TRTParagraph paragraph;
        paragraph.Style = ParaNumber(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                // An image fragment holds one character per image, so a fragment of length n
                // yields n pictures with the same format.
                for (int i = 0; i < fragment.length(); ++i) {
                    TRTPicture picture;
                    picture.Bytes = image.property(RTPropPictureBytes).toByteArray();
                    picture.Width = qRound(image.width());
                    picture.Height = qRound(image.height());
                    picture.Tag = image.stringProperty(RTPropTag);
                    picture.Clickable = image.boolProperty(RTPropClickable);
                    paragraph.Items.emplace_back(std::move(picture));
                }
                continue;
            }
            const QStringList parts = fragment.text().split(QChar::LineSeparator);
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i > 0)
                    paragraph.Items.emplace_back(TRTBreak{});
                if (parts[i].isEmpty())
                    continue;
                TRTRun run{TextNumber(format), parts[i], format.stringProperty(RTPropTag)};
                // Fragments of equal formats that the edits split come back as one run.
                if (!paragraph.Items.empty()) {
                    // Only the item just before can absorb a run, so a break between two runs
                    // keeps them apart.
                    if (auto* previous = std::get_if<TRTRun>(&paragraph.Items.back());
                        previous && previous->Style == run.Style && previous->Tag == run.Tag) {
                        previous->Text += run.Text;
                        continue;
                    }
                }
                paragraph.Items.emplace_back(std::move(run));
            }
        }
        // An empty block whose character format carries a style number reads back as the single
        // empty run WriteItems wrote for it; any other empty paragraph gets no items.
        if (paragraph.Items.empty() && block.charFormat().hasProperty(RTPropTextStyle))
            paragraph.Items.emplace_back(TRTRun{TextNumber(block.charFormat()), QString(), QString()});
        return paragraph;
    }

    // TableSettings sizes the cells and reads their formats. Only cells whose top-left is at (r,
    // c) get content; covered cells keep empty content.
    TRTTable ReadTable(const QTextTable& qtable)
    {
        TRTTable table = TableSettings(qtable);
        for (int r = 0; r < table.Rows; ++r) {
            for (int c = 0; c < table.Cols; ++c) {
                const QTextTableCell qcell = qtable.cellAt(r, c);
                if (qcell.row() == r && qcell.column() == c)
                    Read(qcell.begin(), table.Cells[size_t(r * table.Cols + c)].Content);
            }
        }
        return table;
    }

    TRTStyleSheet& m_Styles;
};

} // namespace

namespace {

QTextFrameFormat::BorderStyle QtBorder(TRTTableBorder border)
{
    // Any border other than Lowered or Raised maps to a solid frame border.
    return border == TRTTableBorder::Lowered  ? QTextFrameFormat::BorderStyle_Inset
           : border == TRTTableBorder::Raised ? QTextFrameFormat::BorderStyle_Outset
                                              : QTextFrameFormat::BorderStyle_Solid;
}

TRTTableBorder TableBorderOf(int value)
{
    // Out-of-range stored values fall back to Solid.
    return value >= 0 && value <= int(TRTTableBorder::Raised) ? TRTTableBorder(value) : TRTTableBorder::Solid;
}

TRTColor ColorProperty(const QTextFormat& format, int property, TRTColor otherwise)
{
    // Like FromQColor, a stored colour reads back opaque.
    return format.hasProperty(property) ? format.property(property).toUInt() | 0xFF000000u : otherwise;
}

// The table-wide settings of a table format (no rows, columns or cells).
TRTTable TableLevelSettings(const QTextTableFormat& format)
{
    TRTTable table;
    table.WidthPercent = format.width().type() == QTextLength::PercentageLength
                             ? std::clamp(qRound(format.width().rawValue()), 0, 100) : 0;
    table.BorderWidth = std::clamp(qRound(format.border()), 0, 20);
    table.BorderColor = FromQColor(format.borderBrush().color());
    table.BackColor = format.background().style() == Qt::NoBrush ? RTNoColor : FromQColor(format.background().color());
    table.CellPadding = std::clamp(qRound(format.cellPadding()), 0, 100);
    table.CellSpacing = std::clamp(qRound(format.cellSpacing()), 0, 100);
    table.BorderStyle = TableBorderOf(format.intProperty(RTPropTableBorderStyle));
    table.BorderLightColor = ColorProperty(format, RTPropTableBorderLight, RTBlack);
    // Without its own property, the cells' border width follows the table's border width; the
    // cells' border colour likewise follows the table's border colour.
    table.CellBorderWidth = format.hasProperty(RTPropCellBorderWidth)
                                ? std::clamp(format.intProperty(RTPropCellBorderWidth), 0, 20) : table.BorderWidth;
    table.CellBorderStyle = TableBorderOf(format.intProperty(RTPropCellBorderStyle));
    table.CellBorderColor = ColorProperty(format, RTPropCellBorderColor, table.BorderColor);
    table.CellBorderLightColor = ColorProperty(format, RTPropCellBorderLight, RTBlack);
    return table;
}

// One side of a cell's border in the colours the page's CSS gives it: a lowered border has its top and
// left in its colour and its bottom and right in its light colour, a raised one the other way round.
// Drawn solid: Qt's inset and outset would shade the two colours once more, the light side to white.
void SetBorderSide(QTextTableCellFormat& format, const int properties[3], int width, TRTTableBorder style,
                   TRTColor color, TRTColor light, bool topOrLeft)
{
    // Solid is always dark. For Raised, a top side gives (false == true), which is false, so that
    // side takes the light colour.
    const bool dark = style == TRTTableBorder::Solid || (style == TRTTableBorder::Lowered) == topOrLeft;
    // A negative width becomes 0, and a zero width also gets style None so no border is drawn.
    format.setProperty(properties[0], qreal(std::max(width, 0)));
    format.setProperty(properties[1], int(width > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None));
    format.setProperty(properties[2], QBrush(ToQColor(dark ? color : light)));
}

// The border sides a cell gets: those on the table's edge take the table's border when the borders
// collapse, every other side the cells' border.
QTextTableCellFormat CellBorderFormat(const TRTTable& table, bool collapsed, const QTextTableCell& cell, int rows, int cols)
{
    static const int sides[4][3] = {
        {QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellTopBorderBrush},
        {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellLeftBorderBrush},
        {QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
         QTextFormat::TableCellBottomBorderBrush},
        {QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
         QTextFormat::TableCellRightBorderBrush},
    };
    // A cell whose span reaches the last row or column counts as on that edge. For example, with 3
    // rows, a cell at row 1 with row span 2 gives 1 + 2 >= 3, so it is on the bottom edge.
    const bool edges[4] = {cell.row() == 0, cell.column() == 0, cell.row() + cell.rowSpan() >= rows,
                           cell.column() + cell.columnSpan() >= cols};
    QTextTableCellFormat format;
    for (int side = 0; side < 4; ++side) {
        const bool topOrLeft = side < 2;
        if (collapsed && edges[side])
            SetBorderSide(format, sides[side], table.BorderWidth, table.BorderStyle, table.BorderColor,
                          table.BorderLightColor, topOrLeft);
        else
            SetBorderSide(format, sides[side], table.CellBorderWidth, table.CellBorderStyle, table.CellBorderColor,
                          table.CellBorderLightColor, topOrLeft);
    }
    return format;
}

} // namespace

// Builds the table's frame format and also stores the rich-text border settings as custom
// properties, which TableLevelSettings reads back. A width of 0 leaves Qt's automatic width.
QTextTableFormat TableFormat(const TRTTable& table)
{
    QTextTableFormat format;
    if (table.WidthPercent > 0)
        format.setWidth(QTextLength(QTextLength::PercentageLength, table.WidthPercent));
    format.setBorder(table.BorderWidth);
    format.setBorderStyle(QtBorder(table.BorderStyle));
    format.setBorderBrush(ToQColor(table.BorderColor));
    if (table.BackColor != RTNoColor)
        format.setBackground(ToQColor(table.BackColor));
    format.setCellPadding(table.CellPadding);
    format.setCellSpacing(table.CellSpacing);
    // Collapsed borders let the cells draw their own; Qt gives spaced cells the table's border besides.
    format.setBorderCollapse(table.CellSpacing == 0);
    format.setProperty(RTPropTableBorderStyle, int(table.BorderStyle));
    format.setProperty(RTPropTableBorderLight, table.BorderLightColor);
    format.setProperty(RTPropCellBorderWidth, table.CellBorderWidth);
    format.setProperty(RTPropCellBorderStyle, int(table.CellBorderStyle));
    format.setProperty(RTPropCellBorderColor, table.CellBorderColor);
    format.setProperty(RTPropCellBorderLight, table.CellBorderLightColor);
    QList<QTextLength> widths;
    // Column widths come from the first row's cells only. The loop also stops at the cell count,
    // so a short cell list gives fewer constraints.
    for (int c = 0; c < table.Cols && size_t(c) < table.Cells.size(); ++c) {
        const int percent = table.Cells[size_t(c)].WidthPercent;
        // A zero percentage gives a variable-length column.
        widths << (percent > 0 ? QTextLength(QTextLength::PercentageLength, percent) : QTextLength());
    }
    format.setColumnWidthConstraints(widths);
    return format;
}

// Stores the cell's width, height and alignment as custom properties for TableSettings. The
// alignment array is indexed by the enum value, so its order must follow TRTCellVAlign's.
QTextTableCellFormat TableCellFormat(const TRTCell& cell)
{
    QTextTableCellFormat format;
    if (cell.BackColor != RTNoColor)
        format.setBackground(ToQColor(cell.BackColor));
    format.setProperty(RTPropCellWidth, cell.WidthPercent);
    format.setProperty(RTPropCellHeight, cell.Height);
    format.setProperty(RTPropCellVAlign, int(cell.VAlign));
    static const QTextCharFormat::VerticalAlignment aligns[] = {
        QTextCharFormat::AlignTop, QTextCharFormat::AlignMiddle, QTextCharFormat::AlignBottom};
    format.setVerticalAlignment(aligns[int(cell.VAlign)]);
    return format;
}

// Reads the table-level settings and each owner cell's settings from its format, with width
// clamped to 0..100, height to 0..10000, and an unknown alignment read as Top. Covered cells keep
// default settings and a span of their own default.
TRTTable TableSettings(const QTextTable& qtable)
{
    TRTTable table = TableLevelSettings(qtable.format());
    table.Rows = qtable.rows();
    table.Cols = qtable.columns();
    table.Cells.resize(size_t(table.Rows) * size_t(table.Cols));
    for (int r = 0; r < table.Rows; ++r) {
        for (int c = 0; c < table.Cols; ++c) {
            const QTextTableCell qcell = qtable.cellAt(r, c);
            if (qcell.row() != r || qcell.column() != c)
                continue;   // covered by a merged cell
            const QTextCharFormat cellFormat = qcell.format();
            TRTCell& cell = table.Cells[size_t(r * table.Cols + c)];
            cell.BackColor =
                cellFormat.background().style() == Qt::NoBrush ? RTNoColor : FromQColor(cellFormat.background().color());
            cell.WidthPercent = std::clamp(cellFormat.intProperty(RTPropCellWidth), 0, 100);
            cell.Height = std::clamp(cellFormat.intProperty(RTPropCellHeight), 0, 10000);
            const int align = cellFormat.intProperty(RTPropCellVAlign);
            cell.VAlign = align >= 0 && align <= int(TRTCellVAlign::Bottom) ? TRTCellVAlign(align) : TRTCellVAlign::Top;
            cell.RowSpan = qcell.rowSpan();
            cell.ColSpan = qcell.columnSpan();
        }
    }
    return table;
}

// Recomputes every owner cell's four border sides from the table format's stored properties, so it
// can be called again after any edit that changes rows, spans or table settings.
void SetCellBorders(QTextTable& qtable)
{
    const QTextTableFormat tableFormat = qtable.format();
    const TRTTable table = TableLevelSettings(tableFormat);
    const int rows = qtable.rows();
    const int cols = qtable.columns();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            QTextTableCell cell = qtable.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat wanted = CellBorderFormat(table, tableFormat.borderCollapse(), cell, rows, cols);
            QTextCharFormat format = cell.format();
            const QMap<int, QVariant> properties = wanted.properties();
            // Only changed cells are written: a row inserted into a long table stays cheap.
            bool same = true;
            // Only the properties the wanted format sets are compared; other cell properties do
            // not affect the check.
            for (auto p = properties.cbegin(); same && p != properties.cend(); ++p)
                same = format.property(p.key()) == p.value();
            if (same)
                continue;
            format.merge(wanted);
            cell.setFormat(format);
        }
}

// Acts on the cell's first block only.
void SetCellLineHeight(const QTextTableCell& cell, int height)
{
    QTextCursor cursor = cell.firstCursorPosition();
    QTextBlockFormat format = cursor.blockFormat();
    // A paragraph with line spacing of its own keeps it.
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        return;
    // A positive height becomes a minimum line height; zero resets the block to single height.
    if (height > 0)
        format.setLineHeight(height, QTextBlockFormat::MinimumHeight);
    else
        format.setLineHeight(0, QTextBlockFormat::SingleHeight);
    cursor.setBlockFormat(format);
}

// Optional attributes (background, overline, capitals, letter spacing, hover colours) are set only
// when they differ from the default. When absent, StyleOfFormat reads them as off or none.
QTextCharFormat TextStyleFormat(const TRTTextStyle& style)
{
    QTextCharFormat format;
    format.setFontFamilies({style.FontName});
    format.setFontPointSize(style.Size);
    format.setForeground(ToQColor(style.Color));
    if (style.BackColor != RTNoColor)
        format.setBackground(ToQColor(style.BackColor));
    format.setFontWeight(style.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.Italic);
    format.setFontUnderline(style.Underline);
    format.setFontStrikeOut(style.StrikeOut);
    if (style.Overline)
        format.setFontOverline(true);
    if (style.AllCaps)
        format.setFontCapitalization(QFont::AllUppercase);
    if (style.CharSpacing != 0) {
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(style.CharSpacing);
    }
    format.setAnchor(style.Jump);
    if (style.HoverColor != RTNoColor)
        format.setProperty(RTPropHoverColor, style.HoverColor);
    if (style.HoverBackColor != RTNoColor)
        format.setProperty(RTPropHoverBackColor, style.HoverBackColor);
    return format;
}

// Each margin is the style's spacing plus the border's room, which StyleOfFormat subtracts again.
// The alignment array is indexed by the enum value, so its order must follow TRTAlignment's.
QTextBlockFormat ParaStyleFormat(const TRTParaStyle& style)
{
    QTextBlockFormat format;
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    format.setAlignment(alignments[int(style.Alignment)]);
    const int room = BorderRoom(style);
    format.setTopMargin(style.SpaceBefore + room);
    format.setBottomMargin(style.SpaceAfter + room);
    format.setLeftMargin(style.LeftIndent + room);
    format.setRightMargin(style.RightIndent + room);
    format.setTextIndent(style.FirstIndent);
    // The default 100 writes no line height, matching the 100 that StyleOfFormat reads when none
    // is proportional.
    if (style.LineSpacing != 100)
        format.setLineHeight(style.LineSpacing, QTextBlockFormat::ProportionalHeight);
    if (style.BackColor != RTNoColor)
        format.setBackground(ToQColor(style.BackColor));
    format.setProperty(RTPropBorderStyle, int(style.BorderStyle));
    format.setProperty(RTPropBorderWidth, style.BorderWidth);
    format.setProperty(RTPropBorderColor, style.BorderColor);
    format.setProperty(RTPropBorderPadding, style.BorderPadding);
    // All sides is left implied, since StyleOfFormat reads a missing property as all sides.
    if (style.BorderSides != RTAllSides)
        format.setProperty(RTPropBorderSides, int(style.BorderSides));
    return format;
}

// Caches one image resource per pair of picture bytes and displayed size. A new size of the same
// bytes decodes again under a new name from the running counter. The unreadable flag reports the
// cached entry's decode result, even on a cache hit.
QTextImageFormat TRTPictureResources::Format(const TRTPicture& picture, bool* unreadable)
{
    const QSize size(picture.Width, picture.Height);
    std::vector<TShown>& shown = m_Shown[picture.Bytes];
    auto it = std::find_if(shown.begin(), shown.end(), [size](const TShown& s) { return s.Size == size; });
    if (it == shown.end()) {
        bool failed = false;
        const QImage image = m_Decoder.Decode(picture, &failed);
        const QString name = QStringLiteral("rtimg:%1").arg(++m_Count);
        m_Document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        it = shown.insert(shown.end(), TShown{size, name, failed});
    }
    if (unreadable)
        *unreadable = it->Unreadable;
    QTextImageFormat format;
    format.setName(it->Name);
    format.setWidth(picture.Width);
    format.setHeight(picture.Height);
    // The bytes, clickability and tag ride on the format so ReadParagraph can rebuild the picture
    // exactly.
    format.setProperty(RTPropPictureBytes, picture.Bytes);
    format.setProperty(RTPropClickable, picture.Clickable);
    if (!picture.Tag.isEmpty())
        format.setProperty(RTPropTag, picture.Tag);
    return format;
}

void ToQTextDocument(const TRTDocument& document, const TRTStyleSheet& styles, QTextDocument& target)
{
    // Clearing drops the target's resources: its pictures start afresh.
    target.clear();
    // A fresh cache bound to the cleared target, so resource names restart from that cache's
    // counter.
    TRTPictureResources pictures(target);
    ToQTextDocument(document, styles, target, pictures);
}

// Takes the caller's cache, so pictures already added to the target are reused rather than decoded
// again.
void ToQTextDocument(const TRTDocument& document, const TRTStyleSheet& styles, QTextDocument& target,
                     TRTPictureResources& pictures)
{
    TToQt writer(styles, pictures);
    QTextCursor cursor(&target);
    // One edit for the whole text: otherwise every insert has a laid-out document lay its table or
    // paragraph out again, and has the cursor measure its paragraph, which makes building quadratic.
    cursor.beginEditBlock();
    // The guard ends the edit block even if writing throws.
    const auto end = qScopeGuard([&cursor] { cursor.endEditBlock(); });
    writer.Write(document, cursor);
}

// Styles that no sheet entry matches are added to the sheet while reading.
TRTDocument FromQTextDocument(const QTextDocument& source, TRTStyleSheet& styles)
{
    TRTDocument document;
    TFromQt reader(styles);
    reader.Read(source.rootFrame()->begin(), document);
    return document;
}

// For example, the empty block after a table has length 1, holding only its separator, and none of
// these properties, so it is skipped.
bool IsTextParagraph(const QTextBlock& block)
{
    // QTextDocument keeps an empty block before and after a table; only ours count.
    return block.blockFormat().hasProperty(RTPropParaStyle) || block.length() > 1 ||
           block.charFormat().hasProperty(RTPropTextStyle);
}

// Inserts a single table at the cursor, which then stands in the block after it.
QTextTable* InsertQTextTable(const TRTTable& table, const TRTStyleSheet& styles, QTextCursor& cursor,
                             TRTPictureResources& pictures)
{
    TToQt writer(styles, pictures);
    return writer.Table(table, cursor);
}

// Reads a single table, adding any new styles to the sheet.
TRTTable FromQTextTable(const QTextTable& table, TRTStyleSheet& styles)
{
    TFromQt reader(styles);
    return reader.Table(table);
}
