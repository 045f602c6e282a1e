// Fuzzer of the rich-text stream on arbitrary bytes: reading, writing, rendering and its web form.
//
// libFuzzer target: arbitrary bytes read as a rich-text stream. Whatever reads must write back to
// bytes that read the same, render into a small image, be laid out and drawn whole, and give a style
// sheet and body HTML made only of the rules, tags, attributes and values the writer makes. Anything
// else aborts; scripts/fuzz.sh bounds the time of one input, so that a layout or a drawing that
// grows faster than the text is a finding too.

#include "CoreUtils.h"
#include "RichTextRender.h"
#include "RichTextStream.h"
#include "RichTextWeb.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "fuzz_richtext: %s\n%s\n", what, qPrintable(detail.left(2000)));
    std::abort();
}

// Text between tags holds no markup; entities are the writer's own.
void CheckText(const QString& html, qsizetype from, qsizetype to)
{
    static const QStringList entities{"&amp;", "&lt;", "&gt;", "&quot;", "&#39;", "&nbsp;"};
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = html[i];
        if (c == u'>' || c == u'"' || c == u'\'' || (c.unicode() < 0x20 && c != u'\r' && c != u'\n'))
            Fail("markup character in text", html.mid(from, to - from));
        if (c == u'&') {
            bool known = false;
            for (const QString& e : entities)
                known = known || QStringView(html).mid(i).startsWith(e);
            if (!known)
                Fail("unknown entity", html.mid(i, 10));
        }
    }
}

void CheckHTML(const QString& html)
{
    static const QRegularExpression tag(QRegularExpression::anchoredPattern(QStringLiteral(
        R"(<(/?)(p|span|a|img|br|table|tr|td)((?: (?:class|href|target|width|height|border|src|style|colspan|rowspan)="[^"<>]*")*)>)")));
    static const QRegularExpression target(QStringLiteral(R"re( target="([^"]*)")re"));
    // A merged cell's spans: a count of two or more cells.
    static const QRegularExpression span(QStringLiteral(R"re( (?:colspan|rowspan)="([^"]*)")re"));
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype open = html.indexOf(u'<', at);
        CheckText(html, at, open < 0 ? html.size() : open);
        if (open < 0)
            break;
        // Matched alone: a match in the whole text checks all of it first, which made the check
        // quadratic in the tags.
        const qsizetype close = html.indexOf(u'>', open);
        const auto match = tag.match(QStringView(html).mid(open, close < 0 ? 0 : close + 1 - open));
        if (close < 0 || !match.hasMatch())
            Fail("a tag the writer does not make", html.mid(open, 200));
        const auto t = target.match(match.captured(3));
        if (t.hasMatch() && t.captured(1) != u"_blank" && t.captured(1) != u"_self")
            Fail("a target other than _blank or _self", match.captured(0));
        for (auto it = span.globalMatch(match.captured(3)); it.hasNext();) {
            const QString value = it.next().captured(1);
            const int cells = value.toInt();
            if (match.captured(2) != u"td" || cells < 2 || value != QString::number(cells))
                Fail("a span the writer does not write", match.captured(0));
        }
        at = close + 1;
    }
}

void CheckCSS(const QString& css)
{
    static const QRegularExpression rule(QStringLiteral(
        R"(^(?:a\.rvts\d+:hover|\.rvts\d+|\.rvps\d+) \{ (?:[a-z-]+: (?:[^;{}<>"\\]|"(?:[^"\\<>&]|\\[0-9A-F]+ )*")+; )*\}$)"));
    static const QStringList properties{"font-family", "font-size", "color", "font-weight", "font-style",
                                        "text-decoration", "background-color", "text-align", "text-indent",
                                        "margin", "padding", "border", "line-height", "text-transform",
                                        "letter-spacing", "border-top-color", "border-right-color",
                                        "border-bottom-color", "border-left-color"};
    // The properties whose values are one form only.
    static const QRegularExpression checkedValue(QStringLiteral(
        R"((?:\{ |; )(?:text-transform: (?!uppercase;)|letter-spacing: (?!-?\d{1,4}px;)|border-[a-z]+-color: (?!transparent;)))"));
    static const QRegularExpression property(QStringLiteral(R"((?:\{ |; )([a-z-]+): )"));
    for (const QString& line : css.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (!rule.match(line).hasMatch())
            Fail("a rule the writer does not make", line);
        if (checkedValue.match(line).hasMatch())
            Fail("a value the writer does not write", line);
        for (auto it = property.globalMatch(line); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!properties.contains(name))
                Fail("a property the writer does not write", line);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The picture readers' complaints about mutated bytes are expected: keep the output readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto stream = ReadRichTextStream(bytes);
    if (!stream)
        return 0;
    const QByteArray again = WriteRichTextStream(stream->Document, stream->HasStyles ? &stream->Styles : nullptr);
    const auto reread = ReadRichTextStream(again);
    if (!reread || reread->HasStyles != stream->HasStyles || !(reread->Styles == stream->Styles) ||
        !(reread->Document == stream->Document))
        Fail("a stream that read did not read the same after writing it back");
    if (WriteRichTextStream(reread->Document, reread->HasStyles ? &reread->Styles : nullptr) != again)
        Fail("writing is not deterministic");

    // A prepared stream refers to a sheet kept elsewhere: here the initial one.
    TRTStyleSheet styles = stream->HasStyles ? stream->Styles : TRTStyleSheet::Initial();
    TRTDocument document = stream->Document;
    ClampStyleNumbers(document, int(styles.TextStyles.size()), int(styles.ParaStyles.size()));
    const QImage image = RenderRichText(document, styles, QSize(64, 32), 2);
    if (image.size() != QSize(64, 32))
        Fail("the rendering has another size");
    // The whole text laid out and drawn, not only what the small image shows.
    const auto text = LayoutRichText(document, styles, 2);
    QImage whole(200, 100, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        PaintRichText(*text, painter, whole.width());
    }

    TRTWebHooks hooks;
    hooks.FontFamily = CSSFontFamily;
    int pictures = 0;
    hooks.SavePicture = [&pictures](const TRTPicture&) {
        return ++pictures % 2 ? QStringLiteral("images/imgText%1.png").arg(pictures) : QString();
    };
    CheckCSS(RichTextCSS(styles, hooks));
    CheckHTML(RichTextBodyHTML(document, styles, hooks));
    return 0;
}
