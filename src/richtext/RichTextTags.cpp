// Item tags held as comma text, such as a hyperlink's target and address.

#include "RichTextTags.h"

namespace {

// An empty string is written bare, as nothing between commas. Any character at or below a blank,
// such as a tab, also forces quotes.
bool NeedsQuotes(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c.unicode() <= u' ' || c == u',' || c == u'"')
            return true;
    }
    return false;
}

} // namespace

QString StringsToCommaText(const QStringList& strings)
{
    QStringList parts;
    for (const QString& s : strings) {
        if (NeedsQuotes(s))
            parts << QLatin1Char('"') + QString(s).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                         QLatin1Char('"');
        else
            parts << s;
    }
    return parts.join(QLatin1Char(','));
}

// Empty text gives an empty list. A leading comma gives a first empty string: ",a" reads as "" and
// "a".
QStringList CommaTextToStrings(const QString& text)
{
    QStringList result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].unicode() <= u' ')
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // Inside quotes a doubled quote is one quote, and blanks and commas are kept. Text right
        // after the closing quote begins a new string: "a"b reads as a and b.
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // An unquoted string ends at a comma or a blank, so a b reads as two strings.
            while (i < n && text[i] != u',' && text[i].unicode() > u' ')
                item += text[i++];
        }
        result << item;
        skipBlanks();
        if (i < n && text[i] == u',') {
            ++i;
            skipBlanks();
            // A trailing comma adds a last empty string: a, reads as a and "".
            if (i == n)
                result << QString();
        }
    }
    return result;
}

TRTLink LinkFromTag(const QString& tag)
{
    const QStringList parts = CommaTextToStrings(tag);
    TRTLink link;
    if (parts.size() == 2) {
        link.Address = parts[1];
        link.HasTarget = true;
        link.Blank = parts[0].compare(QLatin1String("blank"), Qt::CaseInsensitive) == 0;
    } else if (parts.size() == 1) {
        link.Address = parts[0];
    }
    return link;
}

QString TagFromLink(const QString& address, bool blank)
{
    return StringsToCommaText({blank ? QStringLiteral("blank") : QStringLiteral("self"), address});
}
