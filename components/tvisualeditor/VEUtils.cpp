#include "VEUtils.h"

#include <QUuid>

QString NewGUIDString()
{
    // The hexadecimal digits come in lower case; only they change (a whole toUpper costs more than
    // the number itself, and every component and action made gets one).
    QString text = QUuid::createUuid().toString(QUuid::WithBraces);
    for (QChar& c : text)
        if (c >= u'a' && c <= u'f')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return text;
}

bool IsGUIDString(const QString& id)
{
    if (id.size() != 38 || id[0] != QLatin1Char('{') || id[37] != QLatin1Char('}'))
        return false;
    for (int i = 1; i < 37; ++i) {
        const QChar c = id[i];
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (dash ? c != QLatin1Char('-') : !hex)
            return false;
    }
    return true;
}

bool VESameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
