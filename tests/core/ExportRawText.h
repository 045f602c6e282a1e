#pragma once

// Reads an exported document as a browser's HTML tokenizer does around the elements whose content
// is raw text (script, style, text area, title), the script's escaped states included: "<!--" then
// "<script" inside a script keeps the element open past the next "</script". A value that ends such
// an element early leaves an end tag with no element open behind it; one that keeps it open runs to
// the end of the document.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace ExportRawText {

// True when Text holds at At "<", or "</" when Closing, then Name (ASCII, any case) and a character
// that ends a tag name.
inline bool TagAt(QStringView text, qsizetype at, const char* name, bool closing)
{
    qsizetype i = at;
    if (i >= text.size() || text[i] != u'<')
        return false;
    ++i;
    if (closing) {
        if (i >= text.size() || text[i] != u'/')
            return false;
        ++i;
    }
    for (const char* c = name; *c; ++c, ++i) {
        if (i >= text.size() || text[i].toLower() != QLatin1Char(*c))
            return false;
    }
    if (i >= text.size())
        return false;
    const char16_t after = text[i].unicode();
    return after == u' ' || after == u'\t' || after == u'\n' || after == u'\r' || after == u'\f' || after == u'/' ||
           after == u'>';
}

// The ">" that ends the start tag beginning at At (quoted attribute values may hold ">"), or -1.
inline qsizetype EndOfTag(QStringView html, qsizetype at)
{
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return -1;
}

// The end tag that closes the script whose content starts at From, or -1 when none does.
inline qsizetype EndOfScript(QStringView html, qsizetype from)
{
    enum { sData, sEscaped, sDoubleEscaped } state = sData;
    for (qsizetype p = from; p < html.size(); ++p) {
        const QStringView rest = html.mid(p);
        if (state == sData && rest.startsWith(u"<!--")) {
            state = sEscaped;
            // Its own dashes may end it at once ("<!-->").
            p += 1;
        } else if (state != sData && rest.startsWith(u"-->")) {
            state = sData;
            p += 2;
        } else if (state == sEscaped && TagAt(html, p, "script", false)) {
            state = sDoubleEscaped;
        } else if (TagAt(html, p, "script", true)) {
            if (state != sDoubleEscaped)
                return p;
            state = sEscaped;
        }
    }
    return -1;
}

// What is wrong with the raw-text elements of Html, or an empty text when nothing is.
inline QString RawTextFault(const QString& html)
{
    static const char* const elements[] = {"script", "style", "textarea", "title"};
    const QStringView view(html);
    qsizetype i = 0;
    while (i < view.size()) {
        if (view[i] != u'<') {
            ++i;
            continue;
        }
        if (view.mid(i).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
            if (end < 0)
                return QStringLiteral("a comment is left open");
            i = end + 3;
            continue;
        }
        for (const char* name : elements) {
            if (TagAt(view, i, name, true))
                return QStringLiteral("an end tag with no element open: ") + html.mid(i, 40);
        }
        const char* opened = nullptr;
        for (const char* name : elements) {
            if (TagAt(view, i, name, false))
                opened = name;
        }
        if (!opened) {
            ++i;
            continue;
        }
        const qsizetype content = EndOfTag(view, i);
        if (content < 0)
            return QStringLiteral("a start tag is left open");
        qsizetype end = -1;
        if (QLatin1String(opened) == QLatin1String("script")) {
            end = EndOfScript(view, content + 1);
        } else {
            for (qsizetype p = content + 1; p < view.size() && end < 0; ++p) {
                if (TagAt(view, p, opened, true))
                    end = p;
            }
        }
        if (end < 0)
            return QStringLiteral("an element is left open: ") + QLatin1String(opened);
        i = end + 2;
    }
    return {};
}

// A start tag as a browser's tokenizer reads it: the element and attribute names lower-cased, the
// values as written (character references not decoded), in order.
struct TStartTag
{
    QString Element;
    QList<std::pair<QString, QString>> Attributes;
    // Just past the tag's ">" (or the document's end); -1 when a quoted value is left open.
    qsizetype End = -1;
};

// The start tag whose "<" is at At.
inline TStartTag ReadStartTag(QStringView html, qsizetype at)
{
    const auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; };
    TStartTag tag;
    qsizetype p = at + 1;
    while (p < html.size() && !isSpace(html[p]) && html[p] != u'/' && html[p] != u'>')
        ++p;
    tag.Element = html.mid(at + 1, p - at - 1).toString().toLower();
    for (;;) {
        while (p < html.size() && (isSpace(html[p]) || html[p] == u'/'))
            ++p;
        if (p >= html.size() || html[p] == u'>') {
            tag.End = std::min(p + 1, html.size());
            return tag;
        }
        const qsizetype nameStart = p;
        while (p < html.size() && !isSpace(html[p]) && html[p] != u'=' && html[p] != u'>' && html[p] != u'/')
            ++p;
        const QString name = html.mid(nameStart, p - nameStart).toString().toLower();
        QString value;
        while (p < html.size() && isSpace(html[p]))
            ++p;
        if (p < html.size() && html[p] == u'=') {
            ++p;
            while (p < html.size() && isSpace(html[p]))
                ++p;
            const qsizetype start = p;
            if (p < html.size() && (html[p] == u'"' || html[p] == u'\'')) {
                const qsizetype end = html.indexOf(html[p], p + 1);
                if (end < 0) {
                    tag.Attributes.emplace_back(name, QString());
                    return tag;
                }
                value = html.mid(start + 1, end - start - 1).toString();
                p = end + 1;
            } else {
                while (p < html.size() && !isSpace(html[p]) && html[p] != u'>')
                    ++p;
                value = html.mid(start, p - start).toString();
            }
        }
        tag.Attributes.emplace_back(name, value);
    }
}

// The start tags of Html outside its raw-text elements, read as a browser reads them: each element
// must be one the export writes (the rich-text layer's included), each attribute name one it writes,
// and an event attribute must only call its event function ("FnButton1OnClick()"); an empty text
// when all are, or when RawTextFault already finds a fault. A value that escaped its attribute shows
// as an attribute of another name.
inline QString TagFault(const QString& html)
{
    static const QStringList elements{
        "a", "body", "br", "div", "form", "head", "html", "iframe", "img", "input", "meta", "object", "option",
        "p", "param", "script", "select", "span", "style", "table", "td", "textarea", "title", "tr"};
    static const QStringList attributes{
        "action", "border", "checked", "class", "colspan", "content", "data", "frameborder", "height", "href",
        "http-equiv", "id", "language", "method", "name", "rowspan", "scrolling", "selected", "size", "src",
        "style", "target", "type", "value", "width"};
    static const QRegularExpression call(QStringLiteral("^Fn[A-Za-z0-9_]+\\(\\)$"));
    if (!RawTextFault(html).isEmpty())
        return {};
    const QStringView view(html);
    qsizetype i = 0;
    while (i < view.size()) {
        if (view[i] != u'<' || i + 1 >= view.size() || !view[i + 1].isLetter()) {
            if (view.mid(i).startsWith(u"<!--"))
                i = html.indexOf(QStringLiteral("-->"), i + 4);
            ++i;
            continue;
        }
        const TStartTag tag = ReadStartTag(view, i);
        if (!elements.contains(tag.Element))
            return QStringLiteral("an element the export does not write: ") + tag.Element;
        if (tag.End < 0)
            return QStringLiteral("an attribute value is left open: ") + tag.Attributes.back().first;
        for (const auto& [name, value] : tag.Attributes) {
            if (name.startsWith(QStringLiteral("on")) && name.size() > 2) {
                if (!call.match(value).hasMatch())
                    return QStringLiteral("an event attribute that does not call its function: ") + name + u'=' + value;
            } else if (!attributes.contains(name)) {
                return QStringLiteral("an attribute the export does not write: ") + tag.Element + u' ' + name;
            }
        }
        i = tag.End;
        // The content of a raw-text element is no markup.
        if (tag.Element == u"script") {
            i = EndOfScript(view, i);
        } else if (tag.Element == u"style" || tag.Element == u"textarea" || tag.Element == u"title") {
            while (i < view.size() && !TagAt(view, i, tag.Element.toLatin1().constData(), true))
                ++i;
        }
    }
    return {};
}

} // namespace ExportRawText
