// Fuzzer of the rich-text stream on arbitrary bytes: reading, writing, rendering and its web form.
//
// libFuzzer target: arbitrary bytes read as a rich-text stream. Whatever reads must write back to
// bytes that read the same, render into a small image, be laid out and drawn whole, and give a style
// sheet and body HTML made only of the rules, tags, attributes and values the writer makes. Anything
// else aborts, and so does an input that takes longer than its bound (TInputWatch), so that a
// layout or a drawing that grows faster than the text is a finding too.

#include "CoreUtils.h"
#include "RichTextRender.h"
#include "RichTextStream.h"
#include "RichTextWeb.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>

#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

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

// The CSS of one property's value: characters outside strings but ; { } < > " and backslash, and
// strings of characters but the quote, backslash, < > and &, and escapes of hexadecimal digits and
// a blank. Scanned by hand: a regular expression backtracks through a long value (a font name of
// 24,000 characters passed the matcher's stack and failed a rule the writer writes).
bool ScanValue(QStringView line, qsizetype& at)
{
    const qsizetype start = at;
    while (at < line.size() && line[at] != u';') {
        const QChar c = line[at];
        if (c == u'{' || c == u'}' || c == u'<' || c == u'>' || c == u'\\')
            return false;
        if (c != u'"') {
            ++at;
            continue;
        }
        for (++at;; ++at) {
            if (at >= line.size())
                return false;
            const QChar inside = line[at];
            if (inside == u'"')
                break;
            if (inside == u'<' || inside == u'>' || inside == u'&')
                return false;
            if (inside == u'\\') {
                const qsizetype digits = at + 1;
                while (at + 1 < line.size() && ((line[at + 1] >= u'0' && line[at + 1] <= u'9') ||
                                                (line[at + 1] >= u'A' && line[at + 1] <= u'F')))
                    ++at;
                if (at + 1 == digits || at + 1 >= line.size() || line[at + 1] != u' ')
                    return false;
                ++at;
            }
        }
        ++at;
    }
    return at > start;
}

// A rule: a selector of the writer's, then "{ ", properties each "name: value; ", and "}".
bool IsRule(QStringView line, QStringList& names)
{
    static const QRegularExpression selector(QStringLiteral(R"(^(?:a\.rvts\d+:hover|\.rvts\d+|\.rvps\d+) \{ )"));
    const auto head = selector.match(line.left(64));
    if (!head.hasMatch())
        return false;
    qsizetype at = head.capturedLength();
    while (at < line.size() && line[at] != u'}') {
        const qsizetype name = at;
        while (at < line.size() && ((line[at] >= u'a' && line[at] <= u'z') || line[at] == u'-'))
            ++at;
        if (at == name || !line.mid(at).startsWith(u": "))
            return false;
        names << line.mid(name, at - name).toString();
        at += 2;
        if (!ScanValue(line, at) || !line.mid(at).startsWith(u"; "))
            return false;
        at += 2;
    }
    return at + 1 == line.size();
}

void CheckCSS(const QString& css)
{
    static const QStringList properties{"font-family", "font-size", "color", "font-weight", "font-style",
                                        "text-decoration", "background-color", "text-align", "text-indent",
                                        "margin", "padding", "border", "line-height", "text-transform",
                                        "letter-spacing", "border-top-color", "border-right-color",
                                        "border-bottom-color", "border-left-color"};
    // The properties whose values are one form only.
    static const QRegularExpression checkedValue(QStringLiteral(
        R"((?:\{ |; )(?:text-transform: (?!uppercase;)|letter-spacing: (?!-?\d{1,4}px;)|border-[a-z]+-color: (?!transparent;)))"));
    for (const QString& line : css.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QStringList names;
        if (!IsRule(line, names))
            Fail("a rule the writer does not make", line);
        if (checkedValue.match(line).hasMatch())
            Fail("a value the writer does not write", line);
        for (const QString& name : names)
            if (!properties.contains(name))
                Fail("a property the writer does not write", line);
    }
}

// The time one input may take, from VELMORA_FUZZ_INPUT_SECONDS (20 by default). libFuzzer's own
// -timeout looks at the input's time on a timer every half of it and a second, and only when the
// timer's signal reaches the fuzzing thread (Qt's threads take it too): an input ran for 31 and 36
// seconds against 20. This watch looks every tenth of a second from a thread of its own and aborts,
// which libFuzzer reports as a crash with the input saved.
class TInputWatch
{
public:
    TInputWatch() : m_Seconds(qEnvironmentVariableIntValue("VELMORA_FUZZ_INPUT_SECONDS"))
    {
        if (m_Seconds <= 0)
            m_Seconds = 20;
        std::thread([this] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const qint64 started = m_Started.load();
                if (started != 0 && Now() - started > qint64(m_Seconds) * 1000) {
                    std::fprintf(stderr, "fuzz_richtext: one input took longer than %d seconds\n", m_Seconds);
                    std::abort();
                }
            }
        }).detach();
    }
    void Start() { m_Started = Now(); }
    void Stop() { m_Started = 0; }

private:
    static qint64 Now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                   .count() + 1;
    }
    int m_Seconds;
    std::atomic<qint64> m_Started{0};
};

TInputWatch* Watch = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The picture readers' complaints about mutated bytes are expected: keep the output readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    static TInputWatch watch;
    Watch = &watch;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Watch->Start();
    auto stop = qScopeGuard([] { Watch->Stop(); });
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
