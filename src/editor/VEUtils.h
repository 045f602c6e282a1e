#pragma once

// Small shared helpers of the visual editor library: GUID strings, enumeration sets, rectangles in
// 64-bit coordinates, saturating stores and the one case-insensitive name comparison.

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

// A new GUID in registry form: "{" + 8-4-4-4-12 upper-case hexadecimal digits + "}" (38 characters).
QString NewGUIDString();
// True for a text in exactly that form.
bool IsGUIDString(const QString& id);

// Names of the tree compare without regard to case everywhere (lookups, uniqueness, renames).
bool VESameName(const QString& a, const QString& b);

// Target = Source, skipped when Target already holds Source's very characters: copies of a state
// mostly share their strings, and a skipped copy neither writes Target nor updates two reference
// counts in memory that may be far from the caches.
inline void VEAssignShared(QString& target, const QString& source)
{
    if (!target.isSharedWith(source) || target.constData() != source.constData() || target.size() != source.size())
        target = source;
}

// Stores a 64-bit intermediate into a 32-bit field without overflow: values beyond the range
// saturate at its ends.
constexpr int VEClampToInt32(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A set of the values of an enumeration whose values are 0 .. 31 (at most 32 elements); element n is
// bit 1 << n, so a set of four flags fits the byte values 1, 2, 4, 8.
template <typename E>
class TVESet
{
    static_assert(std::is_enum_v<E>, "TVESet holds values of an enumeration");

public:
    constexpr TVESet() = default;
    constexpr TVESet(std::initializer_list<E> elements)
    {
        for (E e : elements)
            m_Bits |= Bit(e);
    }

    static constexpr TVESet FromBits(quint32 bits)
    {
        TVESet s;
        s.m_Bits = bits;
        return s;
    }

    constexpr quint32 Bits() const { return m_Bits; }
    constexpr bool IsEmpty() const { return m_Bits == 0; }
    constexpr bool Contains(E e) const { return (m_Bits & Bit(e)) != 0; }

    constexpr TVESet& Include(E e)
    {
        m_Bits |= Bit(e);
        return *this;
    }
    constexpr TVESet& Exclude(E e)
    {
        m_Bits &= ~Bit(e);
        return *this;
    }

    // Union, difference and intersection, as in set arithmetic.
    constexpr TVESet operator+(TVESet other) const { return FromBits(m_Bits | other.m_Bits); }
    constexpr TVESet operator-(TVESet other) const { return FromBits(m_Bits & ~other.m_Bits); }
    constexpr TVESet operator*(TVESet other) const { return FromBits(m_Bits & other.m_Bits); }
    constexpr TVESet operator+(E e) const { return *this + TVESet{e}; }
    constexpr TVESet operator-(E e) const { return *this - TVESet{e}; }
    constexpr bool operator==(const TVESet&) const = default;

private:
    static constexpr quint32 Bit(E e)
    {
        const auto n = static_cast<std::underlying_type_t<E>>(e);
        return (n >= 0 && n < 32) ? quint32(1) << n : 0;
    }

    quint32 m_Bits = 0;
};

// A rectangle (Left, Top, Right, Bottom) with Right and Bottom exclusive. The coordinates are 64-bit
// because sums of 32-bit positions and sizes (the root is 2147483647 wide) do not fit 32 bits.
struct TVERect
{
    qint64 Left = 0;
    qint64 Top = 0;
    qint64 Right = 0;
    qint64 Bottom = 0;

    constexpr qint64 Width() const { return Right - Left; }
    constexpr qint64 Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(qint64 x, qint64 y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
    constexpr TVERect Moved(qint64 dx, qint64 dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    // The same rectangle with its top-left corner at (0, 0).
    constexpr TVERect AtOrigin() const { return {0, 0, Right - Left, Bottom - Top}; }
    constexpr bool operator==(const TVERect&) const = default;
};

// True when the two rectangles share at least one point.
constexpr bool VEIntersects(const TVERect& a, const TVERect& b)
{
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) && std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}
