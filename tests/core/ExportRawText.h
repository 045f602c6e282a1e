#pragma once

// Reads an exported document as a browser's HTML tokenizer does around the elements whose content
// is raw text (script, style, text area, title), the script's escaped states included: "<!--" then
// "<script" inside a script keeps the element open past the next "</script". A value that ends such
// an element early leaves an end tag with no element open behind it; one that keeps it open runs to
// the end of the document.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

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
    if (!RawTextFault(html).isEmpty())
        return {};
    const QStringView view(html);
    const auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; };
    qsizetype i = 0;
    while (i < view.size()) {
        if (view[i] != u'<' || i + 1 >= view.size() || !view[i + 1].isLetter()) {
            if (view.mid(i).startsWith(u"<!--"))
                i = html.indexOf(QStringLiteral("-->"), i + 4);
            ++i;
            continue;
        }
        qsizetype p = i + 1;
        while (p < view.size() && !isSpace(view[p]) && view[p] != u'/' && view[p] != u'>')
            ++p;
        const QString element = view.mid(i + 1, p - i - 1).toString().toLower();
        if (!elements.contains(element))
            return QStringLiteral("an element the export does not write: ") + element;
        for (;;) {
            while (p < view.size() && (isSpace(view[p]) || view[p] == u'/'))
                ++p;
            if (p >= view.size() || view[p] == u'>')
                break;
            const qsizetype nameStart = p;
            while (p < view.size() && !isSpace(view[p]) && view[p] != u'=' && view[p] != u'>' && view[p] != u'/')
                ++p;
            const QString name = view.mid(nameStart, p - nameStart).toString().toLower();
            QString value;
            while (p < view.size() && isSpace(view[p]))
                ++p;
            if (p < view.size() && view[p] == u'=') {
                ++p;
                while (p < view.size() && isSpace(view[p]))
                    ++p;
                const qsizetype start = p;
                if (p < view.size() && (view[p] == u'"' || view[p] == u'\'')) {
                    const qsizetype end = html.indexOf(view[p], p + 1);
                    if (end < 0)
                        return QStringLiteral("an attribute value is left open: ") + name;
                    value = view.mid(start + 1, end - start - 1).toString();
                    p = end + 1;
                } else {
                    while (p < view.size() && !isSpace(view[p]) && view[p] != u'>')
                        ++p;
                    value = view.mid(start, p - start).toString();
                }
            }
            if (name.startsWith(QStringLiteral("on")) && name.size() > 2) {
                static const QRegularExpression call(QStringLiteral("^Fn[A-Za-z0-9_]+\\(\\)$"));
                if (!call.match(value).hasMatch())
                    return QStringLiteral("an event attribute that does not call its function: ") + name + u'=' + value;
            } else if (!attributes.contains(name)) {
                return QStringLiteral("an attribute the export does not write: ") + element + u' ' + name;
            }
        }
        i = p;
        // The content of a raw-text element is no markup.
        if (element == u"script") {
            i = EndOfScript(view, i);
        } else if (element == u"style" || element == u"textarea" || element == u"title") {
            while (i < view.size() && !TagAt(view, i, element.toLatin1().constData(), true))
                ++i;
        }
    }
    return {};
}

} // namespace ExportRawText
