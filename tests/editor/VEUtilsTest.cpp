// Tests of the editor library's small helpers: GUID strings, rectangles, saturation and sets.

#include "VEUtils.h"

#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

TEST(VEUtils, NewGUIDStringIsRegistryFormAndFresh)
{
    // Anchored: a brace, then upper-case hexadecimal digits in hyphen-separated groups of 8, 4, 4,
    // 4 and 12, then a closing brace, with nothing before or after.
    static const QRegularExpression form("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    // Enough for the random bytes to be fetched several times, on two threads at once.
    constexpr int PerThread = 1000;
    const auto make = [] {
        std::vector<QString> ids;
        for (int i = 0; i < PerThread; ++i)
            ids.push_back(NewGUIDString());
        return ids;
    };
    std::vector<QString> other;
    // The thread writes only other, which is read after join.
    std::thread thread([&] { other = make(); });
    std::vector<QString> ids = make();
    thread.join();
    ids.insert(ids.end(), other.begin(), other.end());
    QSet<QString> seen;
    for (const QString& id : ids) {
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        // QUuid reads it back as the same random (version 4) UUID: the bytes are in their places.
        const QUuid read = QUuid::fromString(id);
        EXPECT_EQ(read.version(), QUuid::Random) << id.toStdString();
        EXPECT_EQ(read.variant(), QUuid::DCE) << id.toStdString();
        // QUuid prints lower case, so upper-casing its braced form must give back the exact
        // string.
        EXPECT_EQ(read.toString(QUuid::WithBraces).toUpper(), id);
        seen.insert(id);
    }
    // Any repeat, within one thread or between the two, would leave the set under 2000.
    EXPECT_EQ(seen.size(), 2 * PerThread);
}

TEST(VEUtils, GUIDStringsAreTheRegistryFormInUpperCaseOnly)
{
    const struct
    {
        QString Text;
        bool GUID;
    } cases[] = {
        {QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDEF}"), true},
        {QStringLiteral("{0123abcd-4567-89EF-0123-456789ABCDEF}"), false},
        {QStringLiteral("0123ABCD-4567-89EF-0123-456789ABCDEF"), false},
        {QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDEF"), false},
        {QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDEF}}"), false},
        {QStringLiteral("(0123ABCD-4567-89EF-0123-456789ABCDEF)"), false},
        {QStringLiteral("{0123ABCD4-567-89EF-0123-456789ABCDEF}"), false},
        {QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDEG}"), false},
        {QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDE/}"), false},
        {QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDE:}"), false},
        // A full-width digit, and the same units with a high byte set.
        {QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDE\uFF10}"), false},
        {QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDE\u0130}"), false},
        {QString(), false},
    };
    // Only the first case is accepted. Each other case breaks one rule: lower case, missing or
    // extra braces, parentheses, a hyphen one place off, G, or '/' and ':', which lie just outside
    // '0' to '9' in ASCII. The rest are non-ASCII units and the empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(IsGUIDString(c.Text), c.GUID);
    }
    // A NUL unit inside is no digit either.
    QString withNul = cases[0].Text;
    // Index 5 holds the A of the first group, and the length stays 38, so only the per-character
    // check can reject it.
    withNul[5] = QChar(u'\0');
    EXPECT_FALSE(IsGUIDString(withNul));
}

TEST(VEUtils, RectanglesAreExclusiveAtRightAndBottom)
{
    struct
    {
        // Left, Top, Right, Bottom, with Right and Bottom lying outside the rectangle.
        TVERect A, B;
        bool Intersect;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false},  // touching edges share no point
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false},
        {{0, 0, 10, 10}, {2, 2, 2, 8}, false},     // empty rectangle
        {{-5, -5, 0, 0}, {-1, -1, 3, 3}, true},
    };
    // Each pair is checked both ways round, so the result must not depend on argument order. E.g.
    // {10, 0, 20, 10} starts at x 10, just past A's last column 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.B.Left << "," << c.B.Top << "," << c.B.Right << "," << c.B.Bottom);
        EXPECT_EQ(VEIntersects(c.A, c.B), c.Intersect);
        EXPECT_EQ(VEIntersects(c.B, c.A), c.Intersect);
    }
    const TVERect r{10, 20, 30, 40};
    // The left and top edges are inside; the right edge at 30 and the bottom edge at 40 are not.
    EXPECT_TRUE(r.Contains(10, 20));
    EXPECT_FALSE(r.Contains(30, 20));
    EXPECT_FALSE(r.Contains(10, 40));
    // Left equal to Right means zero width, hence empty, whatever the height.
    EXPECT_TRUE((TVERect{5, 5, 5, 9}).IsEmpty());
    // AtOrigin keeps the size: 30 - 10 = 20 wide and 40 - 20 = 20 high.
    EXPECT_EQ(r.AtOrigin(), (TVERect{0, 0, 20, 20}));
}

TEST(VEUtils, ClampToInt32Saturates)
{
    // 2^40 is far above the int range, so it saturates to the maximum and its negation to the
    // minimum; a value in range passes through unchanged.
    EXPECT_EQ(VEClampToInt32(qint64(1) << 40), std::numeric_limits<int>::max());
    EXPECT_EQ(VEClampToInt32(-(qint64(1) << 40)), std::numeric_limits<int>::min());
    EXPECT_EQ(VEClampToInt32(-7), -7);
}

TEST(VEUtils, SetsUseOneBitPerElement)
{
    // The enumerators take the values 0 to 3, and each names one bit.
    enum TFlag : quint8 { fA, fB, fC, fD };
    TVESet<TFlag> s{fA, fD};
    // fA is bit 0 and fD is bit 3: 1 + 8 = 9.
    EXPECT_EQ(s.Bits(), 9u);
    EXPECT_TRUE(s.Contains(fD));
    EXPECT_FALSE(s.Contains(fB));
    // Adding fB sets bit 1 and removing fA clears bit 0: 2 + 8 = 10.
    EXPECT_EQ((s + fB - fA).Bits(), 10u);
    // The * operator intersects: {fA, fD} and {fA, fB} share only fA.
    EXPECT_EQ((s * TVESet<TFlag>{fA, fB}), (TVESet<TFlag>{fA}));
    EXPECT_TRUE(TVESet<TFlag>().IsEmpty());
}
