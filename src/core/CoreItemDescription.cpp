// Rows of the property editor as the page components describe them, and the lists that hold them.

#include "CoreItemDescription.h"

#include "VEAssert.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <numeric>
#include <string>

// ---------------------------------------------------------------------------------------------
// TVLItemDescription

TVLItemDescription::TVLItemDescription(QString propertyName, QString category, QString caption,
                                       TVLItemEditorKind editorKind, bool multiSelect)
    : m_MultiSelect(multiSelect)
    , m_Category(std::move(category))
    , m_Caption(std::move(caption))
    , m_EditorKind(editorKind)
    , m_PropertyName(std::move(propertyName))
{
}

// The destructor is virtual so the list can free rows of any derived class through their base
// pointers.
TVLItemDescription::~TVLItemDescription() = default;

// Caption, category and the multi-select setting are ignored, and "Width" and "width" count as
// different properties.
bool TVLItemDescription::Matches(const TVLItemDescription& other) const
{
    return m_EditorKind == other.m_EditorKind
           && QStringView(m_PropertyName).compare(other.m_PropertyName, Qt::CaseSensitive) == 0;
}

// ---------------------------------------------------------------------------------------------
// TVLItemDescriptionList

TVLItemDescriptionList::TVLItemDescriptionList() = default;
TVLItemDescriptionList::~TVLItemDescriptionList() = default;

TVLItemDescription& TVLItemDescriptionList::Add(std::unique_ptr<TVLItemDescription> row)
{
    VE_ASSERT(row != nullptr, "TVLItemDescriptionList.Add: no row");
    m_Items.push_back(std::move(row));
    // The reference stays valid through later adds and sorts, since only the owning pointers move.
    // It ends when the row is extracted or the list is cleared.
    return *m_Items.back();
}

std::unique_ptr<TVLItemDescription> TVLItemDescriptionList::Extract(const TVLItemDescription* row)
{
    // Rows are found by address, not by Matches, so a matching row from elsewhere is not found.
    auto it = std::find_if(m_Items.begin(), m_Items.end(),
                           [row](const auto& item) { return item.get() == row; });
    if (it == m_Items.end())
        return nullptr;
    std::unique_ptr<TVLItemDescription> result = std::move(*it);
    m_Items.erase(it);
    return result;
}

TVLItemDescription& TVLItemDescriptionList::GetItem(int index) const
{
    // Valid indexes run from 0 to Count() - 1, and the row comes back writable even from a const
    // list.
    VE_ASSERT(index >= 0 && index < Count(),
              "List index out of bounds (" + std::to_string(index) + ")");
    return *m_Items[static_cast<std::size_t>(index)];
}

void TVLItemDescriptionList::Clear()
{
    m_Items.clear();
}

int TVLItemDescriptionList::CountMatches(const TVLItemDescription& row) const
{
    // A list holding row and one matching row gives 2; a row outside the list gives just the
    // number of rows that match it.
    return static_cast<int>(std::count_if(m_Items.begin(), m_Items.end(),
                                          [&row](const auto& item) { return item->Matches(row); }));
}

bool TVLItemDescriptionList::IsUnique(const TVLItemDescription& row) const
{
    // The address test skips row itself, so a row from outside the list is unique only when
    // nothing in the list matches it.
    return std::none_of(m_Items.begin(), m_Items.end(), [&row](const auto& item) {
        return item.get() != &row && item->Matches(row);
    });
}

template <typename KeyOf>
void TVLItemDescriptionList::SortBy(KeyOf keyOf)
{
    // Everything that can throw happens before the rows move, so a failure leaves the list whole.
    std::vector<QString> keys;
    keys.reserve(m_Items.size());
    for (const auto& item : m_Items)
        keys.push_back(keyOf(*item));
    // The index permutation is sorted rather than the rows, so each key is computed once and stays
    // tied to its row's old index.
    std::vector<std::size_t> order(m_Items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return CompareRowKeys(keys[a], keys[b]) < 0;
    });
    std::vector<std::unique_ptr<TVLItemDescription>> sorted;
    sorted.reserve(m_Items.size());
    // Moving unique_ptrs into reserved space cannot throw, so from here on the rows only change
    // places.
    for (std::size_t index : order)
        sorted.push_back(std::move(m_Items[index]));
    m_Items.swap(sorted);
}

void TVLItemDescriptionList::SortByCategory()
{
    // "Layout,Top" sorts before "Layout2,Height" because ',' (0x2C) is below '2' (0x32), which
    // keeps a category together. A row without a category falls among them by caption alone, so
    // caption "Color" lands between categories "Border" and "Layout".
    SortBy([](const TVLItemDescription& row) {
        if (row.Category().isEmpty())
            return row.Caption();
        return row.Category() + QLatin1Char(',') + row.Caption();
    });
}

void TVLItemDescriptionList::SortByCaption()
{
    SortBy([](const TVLItemDescription& row) { return row.Caption(); });
}

int CompareRowKeys(QStringView a, QStringView b)
{
    // Lower-case ASCII letters are raised to upper case, as the classic case-blind text comparison
    // does, so that '_' and the other characters between 'Z' and 'a' sort after the letters.
    auto fold = [](char16_t c) -> char16_t {
        // Only 'a'..'z' move, by 0x20. Accented letters compare as they stand, so "é" (0xE9)
        // follows all ASCII and differs from "É".
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t ca = fold(a[i].unicode());
        const char16_t cb = fold(b[i].unicode());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // A prefix sorts first, so "Top" comes before "Topmost". "abc" and "ABC" give 0, and "_x"
    // comes after "Ab" because 0x5F exceeds 0x41.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// ---------------------------------------------------------------------------------------------
// Value pictures

namespace
{
constexpr int GlyphSize = 16;

QImage NewGlyph()
{
    QImage image(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A tray open at the top, with an arrow pointing into it (down) or out of it (up).
QImage DrawTransferGlyph(bool down, QColor arrowColor)
{
    QImage image = NewGlyph();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(64, 64, 64), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(2, 10), QPointF(2, 14), QPointF(14, 14), QPointF(14, 10)}));

    QPolygonF arrow;
    // The down arrow's tip at (8, 12) lies inside the tray; the up arrow starts inside at y 12 and
    // points to (8, 1).
    if (down)
        arrow << QPointF(6, 1) << QPointF(10, 1) << QPointF(10, 6) << QPointF(13, 6) << QPointF(8, 12)
              << QPointF(3, 6) << QPointF(6, 6);
    else
        arrow << QPointF(6, 12) << QPointF(10, 12) << QPointF(10, 7) << QPointF(13, 7) << QPointF(8, 1)
              << QPointF(3, 7) << QPointF(6, 7);
    p.setPen(QPen(arrowColor.darker(150), 1));
    p.setBrush(arrowColor);
    p.drawPolygon(arrow);
    return image;
}

// Three rising bars, the first `filled` of them solid: the movie's playback quality.
QImage DrawQualityGlyph(int filled)
{
    QImage image = NewGlyph();
    QPainter p(&image);
    const QColor solid(200, 40, 40);
    const QColor hollow(200, 40, 40, 70);
    for (int i = 0; i < 3; ++i) {
        // Heights are 5, 9 and 13, with bars 4 wide at x 1, 6 and 11. Each top is 15 minus the
        // height, so every bar ends on row 14.
        const int height = 5 + 4 * i;
        const QRect bar(1 + 5 * i, GlyphSize - 1 - height, 4, height);
        // Bars below filled are solid and the rest are the same red at alpha 70, so
        // DrawQualityGlyph(1) fills only the shortest bar.
        p.fillRect(bar, i < filled ? solid : hollow);
        p.setPen(QColor(120, 20, 20));
        // The rectangle is shrunk by one because a one-pixel pen draws one past the right and
        // bottom edges.
        p.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    return image;
}

// A page sheet; the background either scrolls with it (double arrow) or stays fixed (a pin).
QImage DrawAttachmentGlyph(bool scroll)
{
    QImage image = NewGlyph();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(QColor(250, 250, 245));
    // Half-pixel coordinates put the one-pixel outline on pixel centres, so it stays sharp.
    p.drawRect(QRectF(1.5, 0.5, 10, 15));
    if (scroll) {
        const QColor blue(30, 90, 200);
        p.setPen(QPen(blue, 1.5));
        p.drawLine(QPointF(6.5, 4), QPointF(6.5, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPolygon(QPolygonF({QPointF(3.5, 5), QPointF(6.5, 1.5), QPointF(9.5, 5)}));
        p.drawPolygon(QPolygonF({QPointF(3.5, 11), QPointF(6.5, 14.5), QPointF(9.5, 11)}));
    } else {
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.drawLine(QPointF(10, 9), QPointF(14.5, 14.5));
        p.setPen(QPen(QColor(140, 0, 0), 1));
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(QPointF(9.5, 7.5), 3.5, 3.5);
    }
    return image;
}
} // namespace

TVLValuePictures::TVLValuePictures()
{
    // GET gets a green arrow into the tray and POST an orange arrow out. SWFLOW has one bar filled
    // and SWFHIGH all three. BTNSCROLL gets the double arrow and BTNFIXED the pin.
    m_Pictures.emplace_back(QStringLiteral("GET"), DrawTransferGlyph(true, QColor(40, 150, 60)));
    m_Pictures.emplace_back(QStringLiteral("POST"), DrawTransferGlyph(false, QColor(230, 130, 20)));
    m_Pictures.emplace_back(QStringLiteral("SWFLOW"), DrawQualityGlyph(1));
    m_Pictures.emplace_back(QStringLiteral("SWFHIGH"), DrawQualityGlyph(3));
    m_Pictures.emplace_back(QStringLiteral("BTNSCROLL"), DrawAttachmentGlyph(true));
    m_Pictures.emplace_back(QStringLiteral("BTNFIXED"), DrawAttachmentGlyph(false));
}

const QImage* TVLValuePictures::Find(QStringView name) const
{
    // The vector never changes after construction, so the returned address lasts as long as this
    // object. The match is case-sensitive, so "get" gives nullptr.
    for (const auto& [pictureName, picture] : m_Pictures)
        if (pictureName == name)
            return &picture;
    return nullptr;
}

const TVLValuePictures& ValuePictures()
{
    // The static is built on the first call, with the language making concurrent first calls wait,
    // and kept until the program ends, as the unowned pointers held by two-state rows need.
    static const TVLValuePictures pictures;
    return pictures;
}
