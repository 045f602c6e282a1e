#include "VEUtils.h"

#include <QUuid>

QString NewGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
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
