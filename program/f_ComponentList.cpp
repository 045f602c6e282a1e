/*
 * Provides the component palette, a dock listing each component kind with a glyph drawn at
 * startup. Glyphs and list lines are made together in PaletteNames order, and the delegate finds a
 * line's glyph by its row. A press on a line stores that kind's class in the editor's mouse info
 * and sets the insert state, so the next press on the design surface places it. A double-click
 * instead places the component at once at the centre of the editor's viewport. Dragging a selected
 * line carries its kind name under DragFormat.
 */
#include "f_ComponentList.h"

#include "CoreComponents.h"
#include "VisualEditor.h"
#include "u_GuardedSlot.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {

// Every line is this tall; the delegate centres text against it and not against the row rectangle.
constexpr int LineHeight = 25;
constexpr int GlyphSize = 20;
constexpr int DockedWidth = 140;
// Background of the selected line; other lines use the palette's base colour.
const QColor SelectedBack(0xBD, 0xCD, 0xF9);

// One line: the selected line on a light blue with bold text, the glyph at (10, 2), the text at 40,
// centred in the line's height.
class TComponentLineDelegate : public QStyledItemDelegate
{
public:
    TComponentLineDelegate(const std::vector<QPixmap>& glyphs, QObject* parent)
        : QStyledItemDelegate(parent), m_Glyphs(glyphs) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect rect = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->fillRect(rect, selected ? SelectedBack : option.palette.color(QPalette::Base));
        const int row = index.row();
        // A row past the glyph list gets no glyph but is still painted with its text.
        if (row >= 0 && row < int(m_Glyphs.size()))
            painter->drawPixmap(rect.left() + 10, rect.top() + 2, m_Glyphs[std::size_t(row)]);
        QFont font = option.font;
        font.setBold(selected);
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::WindowText));
        const int textHeight = QFontMetrics(font).height();
        // The text's vertical placement uses LineHeight, not rect.height(): for a font 17 pixels
        // high, the text starts 4 pixels below the row's top.
        const QRect textRect(rect.left() + 40, rect.top() + (LineHeight - textHeight) / 2,
                             rect.width() - 40, textHeight);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QFont bold = option.font;
        bold.setBold(true);
        // The width is measured in bold so that a line still fits when selection makes it bold: 40
        // for the glyph column, the text's advance, then 4 pixels of margin.
        return QSize(40 + QFontMetrics(bold).horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4, LineHeight);
    }

private:
    // Refers to the form's glyph vector and indexes it by row at each paint, so the form must keep
    // it alive and in palette order.
    const std::vector<QPixmap>& m_Glyphs;
};

// The glyph of one kind, drawn here so that the program carries no image files for them.
QPixmap DrawGlyph(const QString& kind)
{
    QPixmap glyph(GlyphSize, GlyphSize);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x40, 0x60);
    const QColor fill(0xF4, 0xF6, 0xFB);
    const QColor accent(0x3A, 0x6E, 0xD8);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(fill);
    // Any kind not matched below returns the transparent square with nothing drawn on it.
    if (kind == QLatin1String("Button")) {
        p.drawRoundedRect(QRectF(1.5, 5.5, 17, 9), 2.5, 2.5);
        p.drawLine(QPointF(6, 10), QPointF(14, 10));
    } else if (kind == QLatin1String("CheckBox")) {
        p.drawRect(QRectF(3.5, 3.5, 13, 13));
        p.setPen(QPen(accent, 2));
        p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(9, 13), QPointF(14, 6)}));
    } else if (kind == QLatin1String("ComboBox")) {
        p.drawRect(QRectF(1.5, 5.5, 17, 9));
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(12, 8.5), QPointF(17, 8.5), QPointF(14.5, 12)}));
    } else if (kind == QLatin1String("Edit")) {
        p.drawRect(QRectF(1.5, 5.5, 17, 9));
        p.drawLine(QPointF(5, 7.5), QPointF(5, 12.5));
    } else if (kind == QLatin1String("Flash")) {
        p.setBrush(QColor(0xE8, 0x3A, 0x2E));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(11, 1), QPointF(4, 11), QPointF(9, 11), QPointF(7, 19),
                                 QPointF(15, 8), QPointF(10, 8)}));
    } else if (kind == QLatin1String("Form")) {
        p.drawRect(QRectF(2.5, 2.5, 15, 15));
        for (qreal y : {6.5, 10.0, 13.5})
            p.drawLine(QPointF(5, y), QPointF(15, y));
    } else if (kind == QLatin1String("iFrame")) {
        p.drawRect(QRectF(1.5, 2.5, 17, 15));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 6.5, 9, 7));
    } else if (kind == QLatin1String("Image")) {
        p.drawRect(QRectF(1.5, 3.5, 17, 13));
        p.setBrush(QColor(0x4C, 0xA0, 0x4C));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(2.5, 15.5), QPointF(8, 8), QPointF(12, 12.5), QPointF(14, 10.5),
                                 QPointF(17.5, 15.5)}));
        p.setBrush(QColor(0xF2, 0xC0, 0x30));
        p.drawEllipse(QPointF(14, 7), 1.8, 1.8);
    } else if (kind == QLatin1String("ListBox")) {
        p.drawRect(QRectF(2.5, 1.5, 15, 17));
        p.fillRect(QRectF(4, 7.5, 12, 3), accent);
        for (qreal y : {5.0, 13.0, 16.0})
            p.drawLine(QPointF(5, y), QPointF(15, y));
    } else if (kind == QLatin1String("Memo")) {
        p.drawRect(QRectF(2.5, 1.5, 15, 17));
        for (qreal y : {5.0, 8.0, 11.0, 14.0})
            p.drawLine(QPointF(5, y), QPointF(y < 13 ? 15 : 11, y));
    } else if (kind == QLatin1String("Panel")) {
        p.setBrush(QColor(0xDD, 0xE3, 0xEE));
        p.drawRect(QRectF(1.5, 3.5, 17, 13));
        p.setBrush(fill);
        p.drawRect(QRectF(4.5, 6.5, 6, 4));
    } else if (kind == QLatin1String("RadioButton")) {
        p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(10, 10), 3, 3);
    } else if (kind == QLatin1String("Text")) {
        QFont font = p.font();
        font.setPixelSize(16);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, GlyphSize, GlyphSize), Qt::AlignCenter, QStringLiteral("A"));
    } else if (kind == QLatin1String("Timer")) {
        p.drawEllipse(QPointF(10, 11), 7.5, 7.5);
        p.drawLine(QPointF(10, 11), QPointF(10, 6));
        p.drawLine(QPointF(10, 11), QPointF(13.5, 12.5));
        p.drawLine(QPointF(8, 1.5), QPointF(12, 1.5));
    }
    return glyph;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The list box

TComponentListBox::TComponentListBox(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("ComponentList"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString TComponentListBox::DragFormat()
{
    return QStringLiteral("application/x-velmora-component-kind");
}

void TComponentListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    m_ButtonHeld = event->button() == Qt::LeftButton;
    // The flag is read and cleared together, so it marks only the one press that follows a
    // double-click.
    const bool second = std::exchange(m_SecondPress, false);
    // The item may be null when the press lands below the last line; the form treats that as
    // deselecting.
    emit Pressed(itemAt(event->position().toPoint()), second);
}

QSize TComponentListBox::sizeHint() const
{
    // For example, the 14 palette names give a height of 14 × 25 = 350 at a width of 140.
    return QSize(DockedWidth, LineHeight * count());
}

void TComponentListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click arrives here instead of as a press.
    m_SecondPress = true;
    // The base class handles the press before Pressed is emitted with second set, and only then
    // does DoubleClicked follow.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}

void TComponentListBox::mouseMoveEvent(QMouseEvent* event)
{
    // The drag starts at the first move with the button held, not after the platform's distance.
    QListWidgetItem* item = currentItem();
    // A drag needs a left press on this widget that is still held and a current item that is
    // selected.
    if (!m_ButtonHeld || !(event->buttons() & Qt::LeftButton) || !item || !item->isSelected())
        return;
    // Cleared before exec so that one press starts at most one drag.
    m_ButtonHeld = false;
    auto* data = new QMimeData;
    // The payload is only the kind name in UTF-8, the same text ClassOfLine turns into a class.
    data->setData(DragFormat(), item->text().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(item->icon().pixmap(GlyphSize, GlyphSize));
    // exec runs its own loop until the drop or cancel and offers only a copy.
    drag->exec(Qt::CopyAction);
}

void TComponentListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    emit FocusLost();
}

// ---------------------------------------------------------------------------------------------
// The palette

const QStringList& Tform_ComponentList::PaletteNames()
{
    static const QStringList names = {
        QStringLiteral("Button"), QStringLiteral("CheckBox"), QStringLiteral("ComboBox"), QStringLiteral("Edit"),
        QStringLiteral("Flash"), QStringLiteral("Form"), QStringLiteral("iFrame"), QStringLiteral("Image"),
        QStringLiteral("ListBox"), QStringLiteral("Memo"), QStringLiteral("Panel"), QStringLiteral("RadioButton"),
        QStringLiteral("Text"), QStringLiteral("Timer")};
    return names;
}

Tform_ComponentList::Tform_ComponentList(TVisualEditorDev& editor, QWidget* parent)
    : QDockWidget(parent)
    , m_Editor(editor)
    , m_ComponentList(new TComponentListBox(this))
{
    setObjectName(QStringLiteral("form_ComponentList"));
    setWindowTitle(tr("Component List"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

    // Each name adds one glyph and one line, so row N's glyph is m_Glyphs[N]; sorting or
    // reordering the lines would pair glyphs with the wrong names.
    for (const QString& name : PaletteNames()) {
        m_Glyphs.push_back(DrawGlyph(name));
        new QListWidgetItem(QIcon(m_Glyphs.back()), name, m_ComponentList);
    }
    // The delegate is parented to the list box, so the list box deletes it.
    m_ComponentList->setItemDelegate(new TComponentLineDelegate(m_Glyphs, m_ComponentList));
    m_ComponentList->setMinimumWidth(100);
    setWidget(m_ComponentList);

    connect(m_ComponentList, &TComponentListBox::Pressed, this, &Tform_ComponentList::ComponentListMouseDown);
    // DoubleClicked is wrapped in GuardedSlot, while Pressed and FocusLost connect straight to
    // members.
    connect(m_ComponentList, &TComponentListBox::DoubleClicked, this,
            GuardedSlot(this, [this] { ComponentListDblClick(); }));
    connect(m_ComponentList, &TComponentListBox::FocusLost, this, &Tform_ComponentList::ComponentListExit);
}

Tform_ComponentList::~Tform_ComponentList()
{
    // The list box outlives this part of the window and still loses its focus when it goes.
    m_ComponentList->disconnect(this);
}

TVEComponentClass Tform_ComponentList::ClassOfLine(const QString& paletteName)
{
    return ComponentClassFromTypeName(paletteName);
}

QString Tform_ComponentList::PlaceComponent(TVisualEditorDev& editor, const QString& parentID,
                                            TVEComponentClass componentClass, TPoint position)
{
    auto update = editor.UpdateGuard();
    auto group = editor.UndoGroupGuard();
    // The add, the deselection and the new selection all run while both guards above are held;
    // they are released when the function returns.
    const QString id = editor.AddComponentAt(parentID, componentClass, position, true);
    editor.SelectNone(true);
    editor.SelectComponent(id, true);
    return id;
}

QListWidgetItem* Tform_ComponentList::SelectedLine() const
{
    QListWidgetItem* line = m_ComponentList->currentItem();
    // A current item that is not selected counts as no selection.
    return line && line->isSelected() ? line : nullptr;
}

void Tform_ComponentList::LeaveInsertState()
{
    // Only the insert state is left; any other edit state is kept.
    if (m_Editor.EditState() == esInsert)
        m_Editor.SetEditState(esIdle);
}

void Tform_ComponentList::ComponentListMouseDown(QListWidgetItem* item, bool secondOfDoubleClick)
{
    // A press on empty space clears the pending insert class as well as the selection.
    if (!item) {
        m_ComponentList->clearSelection();
        m_Editor.MouseInfo().InsertClass = nullptr;
        LeaveInsertState();
        return;
    }
    QListWidgetItem* line = SelectedLine();
    // The second press of a double-click sets no insert state; ComponentListDblClick handles that
    // gesture instead.
    if (secondOfDoubleClick || !line)
        return;
    // The next press on the design surface places a component of this kind.
    m_Editor.MouseInfo().InsertClass = ClassOfLine(line->text());
    // A kind with no class leaves the editor in idle instead of inserting, though its line stays
    // selected.
    if (m_Editor.MouseInfo().InsertClass)
        m_Editor.SetEditState(esInsert);
    else
        LeaveInsertState();
}

void Tform_ComponentList::ComponentListExit()
{
    // Runs on FocusLost, so the selection does not survive the list losing focus, whether to the
    // design surface or to the editor in ComponentListDblClick.
    m_ComponentList->clearSelection();
}

void Tform_ComponentList::ComponentListDblClick()
{
    LeaveInsertState();
    QListWidgetItem* line = SelectedLine();
    if (!line)
        return;
    // An unknown kind places nothing, but the selection is still cleared and focus still moves to
    // the editor.
    if (TVEComponentClass componentClass = ClassOfLine(line->text())) {
        // The centre of the editor's window, taken as page coordinates whatever the scrolling.
        const QSize client = m_Editor.viewport()->size();
        // The point is half the viewport size, for example (400, 300) for an 800 × 600 viewport,
        // used without adding the scroll offset.
        PlaceComponent(m_Editor, QStringLiteral("0"), componentClass, {client.width() / 2, client.height() / 2});
    }
    m_ComponentList->clearSelection();
    // Moving focus makes the list lose it, which emits FocusLost and clears the selection once
    // more.
    m_Editor.setFocus(Qt::OtherFocusReason);
}
