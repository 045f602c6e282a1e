// The web form of rich text: a style sheet of one rule per style and the body HTML of a document.

#include "RichTextWeb.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

QString Color(TRTColor c)
{
    // The low 24 bits are printed as six upper-case hex digits and higher bits are dropped:
    // 0x12ABCDEF gives #ABCDEF.
    return QStringLiteral("#%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

QString Px(int v) { return QString::number(v) + QLatin1String("px"); }

// The characters a text never shows: the controls of C0 but the tab, DEL and C1, and the line and
// paragraph separators (the writer makes its own lines and breaks).
bool IsDropped(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F) || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// A page has no tab stops: a tab of the text is a blank there.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Appends one character of a text or attribute value: markup characters as entities, control
// characters dropped. False when nothing was appended.
bool AppendEscaped(QString& out, QChar c)
{
    switch (c.unicode()) {
    case u'&': out += QLatin1String("&amp;"); return true;
    case u'<': out += QLatin1String("&lt;"); return true;
    case u'>': out += QLatin1String("&gt;"); return true;
    case u'"': out += QLatin1String("&quot;"); return true;
    case u'\'': out += QLatin1String("&#39;"); return true;
    default:
        // A text's tabs are written as blanks before they come here; a value has none.
        if (IsDropped(c) || c == u'\t')
            return false;
        out += c;
        return true;
    }
}

QString Escape(const QString& text)
{
    QString result;
    // The few extra slots allow for some entities without an early reallocation.
    result.reserve(text.size() + 8);
    for (const QChar c : text)
        AppendEscaped(result, c);
    return result;
}

const char* BorderKeyword(TRTBorderStyle style)
{
    switch (style) {
    case TRTBorderStyle::Solid: return "solid";
    case TRTBorderStyle::Double: return "double";
    case TRTBorderStyle::Dashed: return "dashed";
    case TRTBorderStyle::Dotted: return "dotted";
    // None, and any value outside the listed ones, falls through to "none" below.
    case TRTBorderStyle::None: break;
    }
    return "none";
}

// A hidden side keeps its width, as on the design surface, with a transparent line.
QString HiddenSides(std::uint8_t sides)
{
    // sides is a bit set, and each side whose bit is clear gets a transparent colour. With only
    // top and bottom set, right and left turn transparent. Each part starts with "; " so it
    // follows the border declaration.
    QString result;
    const std::pair<std::uint8_t, const char*> names[] = {
        {RTSideTop, "top"}, {RTSideRight, "right"}, {RTSideBottom, "bottom"}, {RTSideLeft, "left"}};
    for (const auto& [side, name] : names) {
        if (!(sides & side))
            result += QLatin1String("; border-") + QLatin1String(name) + QLatin1String("-color: transparent");
    }
    return result;
}

const char* AlignKeyword(TRTAlignment alignment)
{
    switch (alignment) {
    case TRTAlignment::Center: return "center";
    case TRTAlignment::Right: return "right";
    case TRTAlignment::Justify: return "justify";
    case TRTAlignment::Left: break;
    }
    return "left";
}

class THTMLWriter
{
public:
    // The writer keeps references to styles and hooks, so both must outlive it. All output
    // collects in m_Out.
    THTMLWriter(const TRTStyleSheet& styles, const TRTWebHooks& hooks) : m_Styles(styles), m_Hooks(hooks) {}

    void Document(const TRTDocument& document)
    {
        // A block that is not a paragraph is taken as a table. std::get throws
        // std::bad_variant_access if it holds anything else.
        for (const TRTBlock& block : document.Blocks) {
            if (const auto* paragraph = std::get_if<TRTParagraph>(&block))
                Paragraph(*paragraph);
            else
                Table(std::get<TRTTable>(block));
        }
    }

    // Returns a reference so that RichTextBodyHTML can move the string out.
    QString& Result() { return m_Out; }

private:
    // When the Link hook is set, it replaces the default reading of the tag.
    TRTLink Link(const QString& tag) const { return m_Hooks.Link ? m_Hooks.Link(tag) : LinkFromTag(tag); }

    void OpenLink(const TRTLink& link, const QString& cls)
    {
        m_Out += QLatin1String("<a");
        if (!cls.isEmpty())
            m_Out += QLatin1String(" class=\"") + cls + u'"';
        m_Out += QLatin1String(" href=\"") + Escape(link.Address) + u'"';
        // A tag that is a lone address writes no target attribute.
        if (link.HasTarget)
            m_Out += link.Blank ? QLatin1String(" target=\"_blank\"") : QLatin1String(" target=\"_self\"");
        m_Out += u'>';
    }

    // Blanks the browser would fold or drop (at the start and end of a line, after a blank) as &nbsp;.
    void Text(const QString& text, bool followedByText)
    {
        // A dropped character is as if it were not there.
        qsizetype lastNonBlank = text.size() - 1;
        // Blanks after lastNonBlank are trailing. For "ab  ", lastNonBlank is 1.
        while (lastNonBlank >= 0 && (IsBlank(text[lastNonBlank]) || IsDropped(text[lastNonBlank])))
            --lastNonBlank;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (IsBlank(c)) {
                // Trailing blanks become &nbsp; only when nothing follows before the line ends. In
                // "a  b" mid-line, the first blank is a space and the second &nbsp;, since
                // m_AfterBlank is then set.
                const bool trailing = i > lastNonBlank && !followedByText;
                m_Out += m_LineStart || m_AfterBlank || trailing ? QLatin1String("&nbsp;") : QLatin1String(" ");
                m_AfterBlank = true;
            } else if (AppendEscaped(m_Out, c)) {
                m_AfterBlank = false;
            } else {
                // A dropped character leaves m_LineStart and m_AfterBlank as they were.
                continue;
            }
            m_LineStart = false;
        }
    }

    // Only a run with text or a picture counts as content. A break or an empty run does not.
    static bool HasContent(const TRTItem& item)
    {
        if (const auto* run = std::get_if<TRTRun>(&item))
            return !run->Text.isEmpty();
        return std::holds_alternative<TRTPicture>(item);
    }

    void Picture(const TRTPicture& picture)
    {
        // A picture gets a link only if it is clickable and its tag yields a non-empty address.
        const TRTLink target = picture.Clickable ? Link(picture.Tag) : TRTLink();
        const bool link = !target.Address.isEmpty();
        if (link)
            OpenLink(target, QString());
        m_Out += QLatin1String("<img width=\"") + QString::number(picture.Width) + QLatin1String("\" height=\"") +
                 QString::number(picture.Height) + QLatin1String("\" border=\"0\"");
        // With no SavePicture hook, or an empty location, the img has no src.
        const QString location = m_Hooks.SavePicture ? m_Hooks.SavePicture(picture) : QString();
        if (!location.isEmpty())
            m_Out += QLatin1String(" src=\"") + Escape(location) + u'"';
        m_Out += u'>';
        if (link)
            m_Out += QLatin1String("</a>");
    }

    void Paragraph(const TRTParagraph& paragraph)
    {
        m_Out += QLatin1String("<p class=\"") + ParaStyleClass(paragraph.Style) + QLatin1String("\">");
        m_LineStart = true;
        m_AfterBlank = false;
        const auto& items = paragraph.Items;
        if (items.empty())
            m_Out += QLatin1String("<br>");
        // For each item: whether content follows it before the next break or the paragraph's end.
        std::vector<bool> followedAt(items.size(), false);
        // Walks backward: item i-1 is followed when item i is not a break and either has content
        // or is followed itself. For run "a ", break, run "b", item 0 is not followed, so its
        // blank becomes &nbsp;. The last item is never followed.
        for (size_t i = items.size(); i-- > 1;)
            followedAt[i - 1] = !std::holds_alternative<TRTBreak>(items[i]) && (HasContent(items[i]) || followedAt[i]);
        for (size_t i = 0; i < items.size(); ++i) {
            if (const auto* run = std::get_if<TRTRun>(&items[i])) {
                const bool followed = followedAt[i];
                const QString cls = TextStyleClass(run->Style);
                // A run becomes a link only when its text style has Jump and the tag yields a
                // non-empty address.
                const TRTLink target = m_Styles.Text(run->Style).Jump ? Link(run->Tag) : TRTLink();
                const bool link = !target.Address.isEmpty();
                if (link)
                    OpenLink(target, cls);
                else
                    m_Out += QLatin1String("<span class=\"") + cls + QLatin1String("\">");
                // A paragraph made of one empty run still writes a line break inside its span.
                if (run->Text.isEmpty() && items.size() == 1)
                    m_Out += QLatin1String("<br>");
                Text(run->Text, followed);
                m_Out += link ? QLatin1String("</a>") : QLatin1String("</span>");
            } else if (const auto* picture = std::get_if<TRTPicture>(&items[i])) {
                Picture(*picture);
                // A picture is content on the line, so a blank after it is neither at a line start
                // nor after a blank.
                m_LineStart = false;
                m_AfterBlank = false;
            } else {
                m_Out += QLatin1String("<br>");
                m_LineStart = true;
                m_AfterBlank = false;
            }
        }
        m_Out += QLatin1String("</p>\r\n");
    }

    // A border as CSS: lowered is inset and raised is outset, their dark sides (top and left of a
    // lowered border) in Color and their lit sides in Light.
    static QString Border(int width, TRTTableBorder style, TRTColor color, TRTColor light)
    {
        // A width of zero or less means no border whatever the style.
        if (width <= 0)
            return QStringLiteral("border: none");
        if (style == TRTTableBorder::Solid)
            return QLatin1String("border: ") + Px(width) + QLatin1String(" solid ") + Color(color);
        const bool lowered = style == TRTTableBorder::Lowered;
        // For a lowered border with Color D and Light L, border-color is D L L D (top, right,
        // bottom, left), so top and left are dark.
        const QString topLeft = Color(lowered ? color : light);
        const QString bottomRight = Color(lowered ? light : color);
        return QLatin1String("border: ") + Px(width) + (lowered ? QLatin1String(" inset") : QLatin1String(" outset")) +
               QLatin1String("; border-color: ") + topLeft + u' ' + bottomRight + u' ' + bottomRight + u' ' + topLeft;
    }

    void Table(const TRTTable& table)
    {
        m_Out += QLatin1String("<table style=\"") +
                 Border(table.BorderWidth, table.BorderStyle, table.BorderColor, table.BorderLightColor) +
                 QLatin1String("; border-collapse: separate; border-spacing: ") + Px(table.CellSpacing);
        if (table.WidthPercent > 0)
            m_Out += QLatin1String("; width: ") + QString::number(table.WidthPercent) + u'%';
        if (table.BackColor != RTNoColor)
            m_Out += QLatin1String("; background-color: ") + Color(table.BackColor);
        m_Out += QLatin1String("\">\r\n");
        const QString cellBorder =
            Border(table.CellBorderWidth, table.CellBorderStyle, table.CellBorderColor, table.CellBorderLightColor);
        // Indexed by VAlign's integer value, so its three values must be 0 to 2 in this order.
        static const char* const aligns[] = {"top", "middle", "bottom"};
        const std::vector<int> owners = TableCellOwners(table);
        for (int r = 0; r < table.Rows; ++r) {
            m_Out += QLatin1String("<tr>\r\n");
            for (int c = 0; c < table.Cols; ++c) {
                const int index = r * table.Cols + c;
                // Covered slots write no td. The browser places each cell from the colspan and
                // rowspan of the cells before it.
                if (owners[size_t(index)] != index)
                    continue;
                const TRTCell& cell = table.Cells[size_t(index)];
                m_Out += QLatin1String("<td");
                if (cell.ColSpan > 1)
                    m_Out += QLatin1String(" colspan=\"") + QString::number(cell.ColSpan) + u'"';
                if (cell.RowSpan > 1)
                    m_Out += QLatin1String(" rowspan=\"") + QString::number(cell.RowSpan) + u'"';
                m_Out += QLatin1String(" style=\"") + cellBorder + QLatin1String("; padding: ") +
                         Px(table.CellPadding) + QLatin1String("; vertical-align: ") +
                         QLatin1String(aligns[int(cell.VAlign)]);
                if (cell.WidthPercent > 0)
                    m_Out += QLatin1String("; width: ") + QString::number(cell.WidthPercent) + u'%';
                if (cell.Height > 0)
                    m_Out += QLatin1String("; height: ") + Px(cell.Height);
                if (cell.BackColor != RTNoColor)
                    m_Out += QLatin1String("; background-color: ") + Color(cell.BackColor);
                m_Out += QLatin1String("\">\r\n");
                // The cell's content is written recursively, so a table in a cell becomes a nested
                // table. Paragraph resets the blank state for each paragraph.
                Document(cell.Content);
                m_Out += QLatin1String("</td>\r\n");
            }
            m_Out += QLatin1String("</tr>\r\n");
        }
        m_Out += QLatin1String("</table>\r\n");
    }

    const TRTStyleSheet& m_Styles;
    const TRTWebHooks& m_Hooks;
    QString m_Out;
    // These carry blank folding across the runs of one paragraph. Paragraphs, breaks and pictures
    // reset them.
    bool m_LineStart = true;
    bool m_AfterBlank = false;
};

} // namespace

// The class is the style's index in the sheet: style 3 becomes rvts3.
QString TextStyleClass(int number) { return QStringLiteral("rvts%1").arg(number); }

QString ParaStyleClass(int number) { return QStringLiteral("rvps%1").arg(number); }

QString RichTextCSS(const TRTStyleSheet& styles, const TRTWebHooks& hooks)
{
    QString css;
    // One rule per text style, named by its index, so the body's class names match the rules.
    for (size_t i = 0; i < styles.TextStyles.size(); ++i) {
        const TRTTextStyle& s = styles.TextStyles[i];
        const QString cls = TextStyleClass(int(i));
        QStringList decoration;
        if (s.Underline)
            decoration << QStringLiteral("underline");
        if (s.Overline)
            decoration << QStringLiteral("overline");
        if (s.StrikeOut)
            decoration << QStringLiteral("line-through");
        // The FontFamily hook is called for every text style, so it must be set. An empty family
        // leaves out font-family.
        const QString family = hooks.FontFamily(s.FontName);
        css += u'.' + cls + QLatin1String(" { ");
        if (!family.isEmpty())
            css += QLatin1String("font-family: ") + family + QLatin1String("; ");
        css += QLatin1String("font-size: ") + QString::number(s.Size) + QLatin1String("pt; color: ") +
               Color(s.Color) + QLatin1String("; font-weight: ") + (s.Bold ? QLatin1String("bold") : QLatin1String("normal")) +
               QLatin1String("; font-style: ") + (s.Italic ? QLatin1String("italic") : QLatin1String("normal")) +
               QLatin1String("; text-decoration: ") +
               (decoration.isEmpty() ? QStringLiteral("none") : decoration.join(u' ')) +
               QLatin1String("; background-color: ") +
               (s.BackColor == RTNoColor ? QStringLiteral("transparent") : Color(s.BackColor)) + u';';
        // Written only when used, so that the rules of texts without them stay as they were.
        if (s.AllCaps)
            css += QLatin1String(" text-transform: uppercase;");
        // The spacing is clamped to plus or minus RTMaxCharSpacing before writing.
        if (s.CharSpacing != 0)
            css += QLatin1String(" letter-spacing: ") + Px(std::clamp(s.CharSpacing, -RTMaxCharSpacing, RTMaxCharSpacing)) + u';';
        css += QLatin1String(" }\r\n");
        // A hover rule is written only for jump styles with a hover colour or hover background.
        if (s.Jump && (s.HoverColor != RTNoColor || s.HoverBackColor != RTNoColor)) {
            css += QLatin1String("a.") + cls + QLatin1String(":hover { ");
            if (s.HoverColor != RTNoColor)
                css += QLatin1String("color: ") + Color(s.HoverColor) + QLatin1String("; ");
            if (s.HoverBackColor != RTNoColor)
                css += QLatin1String("background-color: ") + Color(s.HoverBackColor) + QLatin1String("; ");
            css += QLatin1String("}\r\n");
        }
    }
    for (size_t i = 0; i < styles.ParaStyles.size(); ++i) {
        const TRTParaStyle& s = styles.ParaStyles[i];
        // A border needs both a style and a width. Without either, the padding is 0 and the border
        // none.
        const bool bordered = s.BorderStyle != TRTBorderStyle::None && s.BorderWidth > 0;
        // The margins run top, right, bottom, left: SpaceBefore, RightIndent, SpaceAfter,
        // LeftIndent. LineSpacing 100 is written as normal, any other value as a percent, so 150
        // gives 150%.
        css += u'.' + ParaStyleClass(int(i)) + QLatin1String(" { text-align: ") + QLatin1String(AlignKeyword(s.Alignment)) +
               QLatin1String("; text-indent: ") + Px(s.FirstIndent) + QLatin1String("; margin: ") + Px(s.SpaceBefore) +
               u' ' + Px(s.RightIndent) + u' ' + Px(s.SpaceAfter) + u' ' + Px(s.LeftIndent) +
               QLatin1String("; padding: ") + Px(bordered ? s.BorderPadding : 0) + QLatin1String("; border: ") +
               (bordered ? Px(s.BorderWidth) + u' ' + QLatin1String(BorderKeyword(s.BorderStyle)) + u' ' + Color(s.BorderColor)
                         : QStringLiteral("none")) +
               (bordered ? HiddenSides(s.BorderSides) : QString()) + QLatin1String("; line-height: ") +
               (s.LineSpacing == 100 ? QStringLiteral("normal") : QString::number(s.LineSpacing) + u'%') +
               QLatin1String("; background-color: ") +
               (s.BackColor == RTNoColor ? QStringLiteral("transparent") : Color(s.BackColor)) + QLatin1String("; }\r\n");
    }
    return css;
}

QString RichTextBodyHTML(const TRTDocument& document, const TRTStyleSheet& styles, const TRTWebHooks& hooks)
{
    THTMLWriter writer(styles, hooks);
    writer.Document(document);
    // Moves m_Out out of the writer rather than copying it.
    return std::move(writer.Result());
}
