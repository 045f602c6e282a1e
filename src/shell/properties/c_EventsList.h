#pragma once

// The list on the property editor's "Events" sheet: every event of the shown component with its
// description and its number of actions.

#include <QListWidget>
#include <QStyledItemDelegate>

#include <functional>

class TCoreComponentBase;

// The events list (47-pixel entries). An entry holds only its event name; the description and the
// count are asked from the shown component when painted. A click opens the entry's event through
// OnOpenEvent; the entry under the pointer is highlighted, and stays so while EditingEvent is set.
class TEventsList : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int EntryHeight = 47;

    explicit TEventsList(QWidget* parent = nullptr);

    // The page or the first selected component, or nullptr (several selected).
    std::function<TCoreComponentBase*()> ShownComponent;
    // A click on an entry: its event name.
    std::function<void(const QString& eventName)> OnOpenEvent;

    // Clears the list, then the component's events sorted ignoring case (nothing for nullptr).
    void FillEvents(TCoreComponentBase* component);
    QStringList EventNames() const;

    int HoverIndex() const { return m_HoverIndex; }
    void SetHoverIndex(int index);
    bool EditingEvent() const { return m_EditingEvent; }
    void SetEditingEvent(bool value) { m_EditingEvent = value; }

    // The count line: "No Action", "1 Action" or n " Actions".
    static QString CountText(int count);
    // How a description is drawn at a width: word-wrapped within two lines, or on one line (with an
    // ellipsis when it is cut) when it fits on one or needs more than the 30 pixels below the name.
    struct TDescriptionLayout
    {
        bool OneLine = false;
        QString Text;
    };
    static TDescriptionLayout LayoutDescription(const QFont& font, const QString& description, int width);
    static QFont DescriptionFont();

    // What an entry shows: its description ("no description present" when it has none) and count.
    QString DescriptionOf(const QString& eventName) const;
    int CountOf(const QString& eventName) const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_HoverIndex = -1;
    bool m_EditingEvent = false;
};

// Paints an events-list entry: the count, the square, the name, the description, the separator.
class TEventsListDelegate : public QStyledItemDelegate
{
public:
    explicit TEventsListDelegate(TEventsList& list) : QStyledItemDelegate(&list), m_List(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TEventsList& m_List;
};
