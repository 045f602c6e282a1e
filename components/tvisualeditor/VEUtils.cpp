/*
 * Makes and checks brace-wrapped GUID text in upper case, and compares names ignoring case.
 */
#include "VEUtils.h"

#include <QUuid>

QString NewGUIDString()
{
    // Written digit by digit in upper case: every component and action made gets one, and QUuid's
    // own text would then still need its letters raised.
    const QUuid uuid = QUuid::createUuid();
    // The bytes go in the order QUuid's text uses: data1, data2 and data3 most significant byte
    // first, then data4.
    const quint8 bytes[16] = {quint8(uuid.data1 >> 24), quint8(uuid.data1 >> 16), quint8(uuid.data1 >> 8),
                              quint8(uuid.data1),       quint8(uuid.data2 >> 8),  quint8(uuid.data2),
                              quint8(uuid.data3 >> 8),  quint8(uuid.data3),       uuid.data4[0],
                              uuid.data4[1],            uuid.data4[2],            uuid.data4[3],
                              uuid.data4[4],            uuid.data4[5],            uuid.data4[6],
                              uuid.data4[7]};
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    // The length is 38: two braces, 32 hex digits and 4 dashes.
    QString text(38, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    *out++ = u'{';
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = u'-';
        *out++ = digits[bytes[i] >> 4];
        *out++ = digits[bytes[i] & 15];
    }
    *out = u'}';
    return text;
}

bool IsGUIDString(const QString& id)
{
    // Only upper-case hex passes, so lower-case GUID text is rejected.
    if (id.size() != 38 || id[0] != QLatin1Char('{') || id[37] != QLatin1Char('}'))
        return false;
    for (int i = 1; i < 37; ++i) {
        const QChar c = id[i];
        // These are the positions where NewGUIDString puts its dashes: the brace plus 8 digits
        // puts the first dash at 9.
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
