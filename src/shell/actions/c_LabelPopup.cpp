// Labels that pop up a menu of all choices when clicked, as in the action editor's title line.

#include "c_LabelPopup.h"

#include "u_GuardedSlot.h"

#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TFontMenuItem::TFontMenuItem(const QString& caption, QObject* parent) : QAction(caption, parent)
{
}

void TFontMenuItem::SetFont(const QFont& value)
{
    m_Font = value;
    // The font is stored even when custom fonts are off, so a later SetCustomFont(true) can apply
    // it.
    if (m_CustomFont)
        setFont(m_Font);
}

void TFontMenuItem::SetCustomFont(bool value)
{
    m_CustomFont = value;
    // A default QFont puts the item back to the menu's normal font.
    setFont(value ? m_Font : QFont());
}

TObjectMenuItem::TObjectMenuItem(const QString& caption, const QString& objectID, QObject* parent)
    : TFontMenuItem(caption, parent), m_ObjectID(objectID)
{
    // The ID is also stored as the action's data, where code that handles the QAction can read it.
    setData(objectID);
}

// ---------------------------------------------------------------------------------------------

TLabelPopup::TLabelPopup(QWidget* parent) : QWidget(parent), m_Menu(std::make_unique<QMenu>())
{
    m_ItemFont = font();
    m_CurrentItemFont = font();
    setCursor(Qt::PointingHandCursor);
}

TLabelPopup::~TLabelPopup()
{
    // The menu is emptied before the items are deleted, so it holds no pointers to deleted
    // actions.
    m_Menu->clear();
    for (TFontMenuItem* item : m_Items)
        delete item;
}

TFontMenuItem* TLabelPopup::AddItem(const QString& caption)
{
    return PlaceItem(std::make_unique<TFontMenuItem>(caption, nullptr), m_AutoOrder);
}

TFontMenuItem* TLabelPopup::InsertItem(int index, const QString& caption)
{
    // An index below 0 or past the end is clamped to the first or the append position.
    return InsertAt(std::clamp(index, 0, Count()), std::make_unique<TFontMenuItem>(caption, nullptr));
}

TFontMenuItem* TLabelPopup::PlaceItem(std::unique_ptr<TFontMenuItem> item, bool sorted)
{
    if (!sorted)
        return InsertAt(Count(), std::move(item));
    // Sorting compares the lower-cased captions ordinally. With "apple" and "pear" present,
    // "Mango" becomes "mango" and goes at index 1.
    const QString lower = item->text().toLower();
    int index = Count();
    if (m_Sorted) {
        // upper_bound returns the position after any equal captions, so equal captions keep their
        // insertion order.
        index = int(std::upper_bound(m_LowerCaptions.begin(), m_LowerCaptions.end(), lower,
                                     [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; }) -
                    m_LowerCaptions.begin());
    } else {
        // When the list is no longer sorted, a linear scan finds the first caption that compares
        // greater. If none does, the item is appended.
        for (int i = 0; i < Count(); ++i)
            if (QString::compare(m_LowerCaptions[std::size_t(i)], lower) > 0) {
                index = i;
                break;
            }
    }
    // The flag is carried over from before the insertion. A placement found by either search never
    // newly breaks the order the bisection needs, and a false flag stays false.
    const bool keepsOrder = m_Sorted;
    TFontMenuItem* placed = InsertAt(index, std::move(item));
    m_Sorted = keepsOrder;
    return placed;
}

TFontMenuItem* TLabelPopup::InsertAt(int index, std::unique_ptr<TFontMenuItem> item)
{
    PrepareItem(*item);
    const QString lower = item->text().toLower();
    // An unsorted insertion may break the order the bisection relies on.
    if ((index > 0 && QString::compare(m_LowerCaptions[std::size_t(index - 1)], lower) > 0) ||
        (index < Count() && QString::compare(lower, m_LowerCaptions[std::size_t(index)]) > 0))
        m_Sorted = false;
    TFontMenuItem* raw = item.release();
    raw->setParent(this);
    m_Items.insert(m_Items.begin() + index, raw);
    m_LowerCaptions.insert(m_LowerCaptions.begin() + index, lower);
    // Count() already includes the new item here. An insertion at or before the current item moves
    // that index up by one, so it still refers to the same item.
    if (m_ItemIndex >= index && ValidIndex(m_ItemIndex))
        ++m_ItemIndex;
    m_MenuDirty = true;
    return raw;
}

void TLabelPopup::PrepareItem(TFontMenuItem& item)
{
    item.SetFont(m_ItemFont);
    item.SetCustomFont(m_CustomCurrentItemDisplay);
    // The index is looked up when the item is triggered, not when it is connected, because later
    // insertions shift positions. An item no longer in the list does nothing.
    connect(&item, &QAction::triggered, this, [this, raw = &item] {
        const auto it = std::find(m_Items.begin(), m_Items.end(), raw);
        if (it != m_Items.end())
            RunGuarded(this, [this, index = int(it - m_Items.begin())] { Pick(index); });
    });
}

void TLabelPopup::Clear()
{
    m_Menu->clear();
    for (TFontMenuItem* item : m_Items)
        delete item;
    m_Items.clear();
    m_LowerCaptions.clear();
    // With no items the order is trivially sorted again, and the menu must be refilled.
    m_Sorted = true;
    m_MenuDirty = true;
}

int TLabelPopup::IndexOfCaption(const QString& caption) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_Items[std::size_t(i)]->text() == caption)
            return i;
    return -1;
}

void TLabelPopup::Pick(int index)
{
    if (!ValidIndex(index))
        return;
    TFontMenuItem* item = m_Items[std::size_t(index)];
    bool cancel = false;
    if (OnBeforeItemChanged)
        OnBeforeItemChanged(item, cancel);
    if (cancel)
        return;
    // The handler may have rebuilt the menu: find the item again.
    const auto it = std::find(m_Items.begin(), m_Items.end(), item);
    if (it == m_Items.end())
        return;
    if (m_CustomCurrentItemDisplay && ValidIndex(m_ItemIndex))
        m_Items[std::size_t(m_ItemIndex)]->SetFont(m_ItemFont);
    SetCaption(item->text());
    // The index comes from the item's position after the handler ran, because the handler may have
    // moved it.
    m_ItemIndex = int(it - m_Items.begin());
    if (m_CustomCurrentItemDisplay)
        item->SetFont(m_CurrentItemFont);
    if (OnItemChanged)
        OnItemChanged(item);
    update();
}

void TLabelPopup::SetItemIndex(int value)
{
    if (m_CustomCurrentItemDisplay && ValidIndex(m_ItemIndex))
        m_Items[std::size_t(m_ItemIndex)]->SetFont(m_ItemFont);
    if (value < 0) {
        m_ItemIndex = -1;
        return;
    }
    if (value >= Count())
        value = Count() - 1;
    m_ItemIndex = value;
    // With no items, a value of 0 or more was clamped to -1 above, so the index stays -1 and
    // nothing fires.
    if (Count() == 0)
        return;
    TFontMenuItem* item = m_Items[std::size_t(value)];
    SetCaption(item->text());
    if (m_CustomCurrentItemDisplay)
        item->SetFont(m_CurrentItemFont);
    update();
    if (OnItemChanged)
        OnItemChanged(item);
}

void TLabelPopup::SetCaption(const QString& value)
{
    m_Caption = value;
    updateGeometry();
    // The widget is resized to the sizeHint of the new caption.
    adjustSize();
    update();
}

void TLabelPopup::SetCustomCurrentItemDisplay(bool value)
{
    m_CustomCurrentItemDisplay = value;
    for (TFontMenuItem* item : m_Items)
        item->SetCustomFont(value);
    if (value)
        RefreshItemFonts();
}

void TLabelPopup::RefreshItemFonts()
{
    for (int i = 0; i < Count(); ++i)
        m_Items[std::size_t(i)]->SetFont(i == m_ItemIndex ? m_CurrentItemFont : m_ItemFont);
}

QMenu& TLabelPopup::Menu()
{
    // The menu is refilled only after the items have changed, so repeated openings reuse the same
    // filled menu.
    if (m_MenuDirty) {
        m_Menu->clear();
        m_Menu->addActions(QList<QAction*>(m_Items.begin(), m_Items.end()));
        m_MenuDirty = false;
    }
    return *m_Menu;
}

void TLabelPopup::Popup()
{
    update();
    Menu().popup(mapToGlobal(rect().bottomLeft()));
}

QSize TLabelPopup::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The label is exactly as wide as its caption in the widget's font, and one line high.
    return {metrics.horizontalAdvance(m_Caption), metrics.height()};
}

void TLabelPopup::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_Caption);
}

void TLabelPopup::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Popup();
    else
        QWidget::mousePressEvent(event);
}

// ---------------------------------------------------------------------------------------------

TObjectMenuItem* TObjectPopup::AddObjectItem(const QString& caption, const QString& objectID)
{
    // PlaceItem returns the pointer it was given, which was made as a TObjectMenuItem.
    return static_cast<TObjectMenuItem*>(PlaceItem(std::make_unique<TObjectMenuItem>(caption, objectID, nullptr), true));
}

int TObjectPopup::IndexOfObject(const QString& objectID) const
{
    for (int i = 0; i < Count(); ++i)
        if (auto* item = qobject_cast<TObjectMenuItem*>(Item(i)); item && item->ObjectID() == objectID)
            return i;
    return -1;
}
