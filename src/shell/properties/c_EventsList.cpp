// The list of the property editor's "Events" sheet: each event with its description and action count.

#include "c_EventsList.h"

#include "CoreActionID.h"
#include "CoreComponentBase.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The background of the hovered entry; the paint code also fills the inside of the square with it,
// so the square blends into the highlighted row.
const QColor HoverColor(189, 205, 249);
// The description starts 17 pixels below the entry's top, just under the 15-pixel name line that
// begins 2 pixels down.
constexpr int DescriptionTop = 17;
// The height a word-wrapped description may take: with 47-pixel entries, 17 + 30 = 47, so a
// wrapped text any taller would overflow the entry.
constexpr int DescriptionRoom = 30;

QFont ArialFont(int pointSize, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    font.setItalic(italic);
    return font;
}

} // namespace

TEventsList::TEventsList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("EventsList"));
    setItemDelegate(new TEventsListDelegate(*this));
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    // Tracking on the viewport delivers mouseMoveEvent with no button held, so the hover highlight
    // follows the pointer.
    viewport()->setMouseTracking(true);
    // A click hands the entry's display text, its event name, to OnOpenEvent; nothing happens
    // while no handler is set.
    connect(this, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && OnOpenEvent)
            OnOpenEvent(index.data().toString());
    });
}

void TEventsList::FillEvents(TCoreComponentBase* component)
{
    clear();
    // The old hover row would point at a different event after the refill, so it is dropped
    // together with the rows.
    m_HoverIndex = -1;
    if (component) {
        QStringList names = component->GetEventNames();
        // addItems keeps the given order, so the list shows the names in this case-insensitive
        // order.
        names.sort(Qt::CaseInsensitive);
        addItems(names);
    }
    // Repaints even when the list stays empty, e.g. for a nullptr component.
    viewport()->update();
}

QStringList TEventsList::EventNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << item(i)->text();
    return names;
}

void TEventsList::SetHoverIndex(int index)
{
    // Skipping an unchanged index avoids a repaint on every move within the same row.
    if (index == m_HoverIndex)
        return;
    m_HoverIndex = index;
    viewport()->update();
}

QString TEventsList::CountText(int count)
{
    // Example: 0 gives "No Action", 1 gives "1 Action", 5 gives "5" + " Actions".
    if (count == 0)
        return tr("No Action");
    if (count == 1)
        return tr("1 Action");
    return QString::number(count) + tr(" Actions");
}

QFont TEventsList::DescriptionFont()
{
    return ArialFont(8, true);
}

TEventsList::TDescriptionLayout TEventsList::LayoutDescription(const QFont& font, const QString& description,
                                                               int width)
{
    const QFontMetrics metrics(font);
    const bool fits = metrics.horizontalAdvance(description) <= width;
    // Measures the height the text would take wrapped at this width in an almost unbounded
    // rectangle; the width is floored at 1 so a zero or negative width still gives a usable
    // rectangle.
    const int wrapped = metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, description).height();
    // Only the middle case wraps: text that fits passes through elidedText unchanged, and text
    // whose wrapped height passes 30 pixels is cut to one line with an ellipsis.
    if (fits || wrapped > DescriptionRoom)
        return {true, metrics.elidedText(description, Qt::ElideRight, width)};
    return {false, description};
}

QString TEventsList::DescriptionOf(const QString& eventName) const
{
    // An unset ShownComponent and a nullptr result (several selected) both end in the placeholder
    // text.
    TCoreComponentBase* component = ShownComponent ? ShownComponent() : nullptr;
    const TVLActionIDContainer* actions = component ? component->GetActionsFromEventStr(eventName, QString()) : nullptr;
    if (!actions || actions->Description().isEmpty())
        return tr("no description present");
    return actions->Description();
}

int TEventsList::CountOf(const QString& eventName) const
{
    TCoreComponentBase* component = ShownComponent ? ShownComponent() : nullptr;
    // An event with no action container counts 0 without asking the component for a count.
    if (!component || !component->GetActionsFromEventStr(eventName, QString()))
        return 0;
    return component->GetEventActionCount(eventName, QString());
}

void TEventsList::mouseMoveEvent(QMouseEvent* event)
{
    // The base handler runs first so the view's own mouse handling is kept; the hover is updated
    // after it.
    QListWidget::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    SetHoverIndex(index.isValid() ? index.row() : -1);
    // The pointing hand shows that an entry reacts to a click.
    viewport()->setCursor(index.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool TEventsList::viewportEvent(QEvent* event)
{
    // The base result is returned unchanged; the Leave check below only adds to it.
    const bool result = QListWidget::viewportEvent(event);
    // The entry whose actions are being edited stays highlighted while the pointer is elsewhere.
    if (event->type() == QEvent::Leave && !m_EditingEvent)
        SetHoverIndex(-1);
    return result;
}

void TEventsList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // Each entry's description may switch between wrapped and one-line with the width, so every
    // entry is repainted.
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TEventsListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    // The hover comes from the list's index, not from the option's state, so it can stay set while
    // an event is being edited.
    const bool hovered = index.row() == m_List.HoverIndex();
    QString name = index.data().toString();
    // The placeholder is also what the description and count are looked up by.
    if (name.isEmpty())
        name = TEventsList::tr("unknown event");
    const QString description = m_List.DescriptionOf(name);
    const int count = m_List.CountOf(name);

    painter->save();
    painter->fillRect(r, hovered ? HoverColor : m_List.palette().color(QPalette::Base));

    // The count, right-aligned on the first line.
    painter->setFont(ArialFont(8, true));
    // Red for an event with no actions, green otherwise.
    painter->setPen(count == 0 ? QColor(255, 0, 0) : QColor(0, 128, 0));
    const QRect countRect(r.left(), r.top() + 2, r.width() - 3, 15);
    painter->drawText(countRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(TEventsList::CountText(count), Qt::ElideRight, countRect.width()));
    // Measured on the full count text, so the name's room leaves out the whole count even when the
    // count was elided.
    const int countWidth = painter->fontMetrics().horizontalAdvance(TEventsList::CountText(count));

    // The square.
    painter->setPen(QColor(0, 0, 255));
    painter->setBrush(hovered ? HoverColor : QColor(Qt::white));
    painter->drawRect(QRect(r.left() + 3, r.top() + 7, 6, 6));
    painter->setBrush(Qt::NoBrush);

    // The name.
    QFont nameFont = ArialFont(9, false);
    nameFont.setBold(hovered);
    nameFont.setUnderline(hovered);
    painter->setFont(nameFont);
    painter->setPen(QColor(0, 0, 255));
    // The name starts 12 pixels in, after the square (3 + 6 + 3), and keeps 6 pixels from the
    // count. Example: a 200-pixel row and a 50-pixel count leave 200 - 12 - 50 - 6 = 132 pixels;
    // the width never goes below 0.
    const QRect nameRect(r.left() + 12, r.top() + 2, std::max(r.width() - 12 - countWidth - 6, 0), 15);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(name, Qt::ElideRight, nameRect.width()));

    // The description below.
    const QFont descriptionFont = TEventsList::DescriptionFont();
    painter->setFont(descriptionFont);
    painter->setPen(hovered ? QColor(Qt::black) : QColor(155, 155, 155));
    // From 17 pixels down to the bottom: 30 pixels in a 47-pixel entry, which is the room
    // LayoutDescription measures against.
    const QRect descriptionRect(r.left() + 3, r.top() + DescriptionTop, r.width() - 3, r.height() - DescriptionTop);
    const auto layout = TEventsList::LayoutDescription(descriptionFont, description, descriptionRect.width());
    // A one-line description is raised 3 pixels, closer to the name.
    if (layout.OneLine)
        painter->drawText(descriptionRect.translated(0, -3), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          layout.Text);
    else
        painter->drawText(descriptionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, layout.Text);

    // The separator on the bottom pixel row.
    painter->setPen(m_List.palette().color(QPalette::Midlight));
    // r.bottom() is the last pixel row inside the rectangle, so the separator stays within the
    // entry.
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}

QSize TEventsListDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const
{
    // Every entry takes the same 47 pixels, which matches the uniform item sizes set on the list;
    // the width of 100 is only nominal.
    return QSize(100, TEventsList::EntryHeight);
}
