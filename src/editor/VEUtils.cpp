// Small shared helpers of the visual editor library: GUID strings, sets, 64-bit rectangles, names.

#include "VEUtils.h"

#include <QRandomGenerator>

#include <cstring>

QString NewGUIDString()
{
    // A random (version 4) UUID. The system's generator costs about 15 ns a byte here, and reading
    // a page makes a component or an action by the thousand; so each thread draws from a generator
    // of its own, seeded with 512 bits from the system's. These IDs only need to be unique, never
    // secret.
    thread_local QRandomGenerator generator = [] {
        quint32 seed[16];
        QRandomGenerator::system()->fillRange(seed);
        return QRandomGenerator(seed, 16);
    }();
    quint32 words[4];
    generator.fillRange(words);
    quint8 bytes[16];
    std::memcpy(bytes, words, sizeof bytes);
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40); // version 4: random
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80); // variant 10: RFC 4122 (DCE)
    // Written digit by digit in upper case, as the registry form wants.
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    QString text(38, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    *out++ = u'{';
    for (int i = 0; i < 16; ++i) {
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
    // Every component and action read is asked this: walked as UTF-16 units, without QChar.
    if (id.size() != 38)
        return false;
    const char16_t* c = reinterpret_cast<const char16_t*>(id.constData());
    if (c[0] != u'{' || c[37] != u'}')
        return false;
    for (int i = 1; i < 37; ++i) {
        const char16_t u = c[i];
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (u != u'-')
                return false;
        } else if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F'))) {
            return false;
        }
    }
    return true;
}

bool VESameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
