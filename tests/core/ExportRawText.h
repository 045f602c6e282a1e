#pragma once

// Reads an exported document as a browser's HTML tokenizer does around the elements whose content
// is raw text (script, style, text area, title), the script's escaped states included: "<!--" then
// "<script" inside a script keeps the element open past the next "</script". A value that ends such
// an element early leaves an end tag with no element open behind it; one that keeps it open runs to
// the end of the document.

#include <QString>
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

} // namespace ExportRawText
