// The component palette: one line per component kind, pressed, double-clicked or dragged to place it.

#include "f_ComponentList.h"

#include "CoreComponents.h"
#include "VisualEditor.h"
#include "u_GuardedSlot.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Each line has a fixed height. The list's height hint multiplies it by the row count, and the
// delegate centres text within it.
constexpr int LineHeight = 25;
constexpr int GlyphSize = KindGlyph::Size;
// This is only the width hint of the docked list. Its minimum width is set separately, to 100, in
// the palette's constructor.
constexpr int DockedWidth = 140;
const QColor SelectedBack(0xBD, 0xCD, 0xF9);

// One line: the selected line on a light blue with bold text, the glyph at (10, 2), the text at 40,
// centred in the line's height.
class TComponentLineDelegate : public QStyledItemDelegate
{
public:
    // The delegate keeps a reference to the palette's glyph vector, not a copy, and looks glyphs
    // up by row index.
    TComponentLineDelegate(const std::vector<QPixmap>& glyphs, QObject* parent)
        : QStyledItemDelegate(parent), m_Glyphs(glyphs) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect rect = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->fillRect(rect, selected ? SelectedBack : option.palette.color(QPalette::Base));
        const int row = index.row();
        // A row with no matching glyph is still painted, with its background and text but no
        // picture.
        if (row >= 0 && row < int(m_Glyphs.size()))
            painter->drawPixmap(rect.left() + 10, rect.top() + 2, m_Glyphs[std::size_t(row)]);
        QFont font = option.font;
        font.setBold(selected);
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::WindowText));
        const int textHeight = QFontMetrics(font).height();
        // The text is centred against LineHeight rather than rect.height(). For example, a font 15
        // pixels high gets a top offset of (25 - 15) / 2 = 5.
        const QRect textRect(rect.left() + 40, rect.top() + (LineHeight - textHeight) / 2,
                             rect.width() - 40, textHeight);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QFont bold = option.font;
        bold.setBold(true);
        // The width is measured in bold, so a line still fits when it is selected. For example,
        // text 60 pixels wide gives 40 + 60 + 4 = 104.
        return QSize(40 + QFontMetrics(bold).horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4, LineHeight);
    }

private:
    const std::vector<QPixmap>& m_Glyphs;
};

// The glyph of a kind, drawn by the kind itself.
QPixmap DrawGlyph(const TComponentKindLook& look)
{
    // The pixmap starts fully transparent, so only what the kind draws shows on the list's
    // background. Pen and brush are set first, so any shape the kind draws without choosing its
    // own takes the shared ink and fill.
    QPixmap glyph(GlyphSize, GlyphSize);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KindGlyph::Ink, 1.2));
    p.setBrush(KindGlyph::Fill);
    look.DrawGlyph(p);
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
    // The base handler runs first, so the current item and selection already reflect this press
    // when Pressed reaches SelectedLine.
    QListWidget::mousePressEvent(event);
    m_ButtonHeld = event->button() == Qt::LeftButton;
    // std::exchange reads the flag and clears it at once, so only the press replayed from a
    // double-click is marked as the second one.
    const bool second = std::exchange(m_SecondPress, false);
    emit Pressed(itemAt(event->position().toPoint()), second);
}

QSize TComponentListBox::sizeHint() const
{
    // The height covers every line without scrolling. For example, 10 kinds give 250 pixels.
    return QSize(DockedWidth, LineHeight * count());
}

void TComponentListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click arrives here instead of as a press.
    m_SecondPress = true;
    // The double-click replays the press handler, so selection and the held-button state update as
    // for a normal press. Pressed is emitted with the second-press flag set, which the palette
    // ignores.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}

void TComponentListBox::mouseMoveEvent(QMouseEvent* event)
{
    // The drag starts at the first move with the button held, not after the platform's distance.
    QListWidgetItem* item = currentItem();
    // A drag needs a left press recorded by mousePressEvent, the left button still down, and a
    // current item that is also selected.
    if (!m_ButtonHeld || !(event->buttons() & Qt::LeftButton) || !item || !item->isSelected())
        return;
    // The held-button flag is cleared before the drag, so one press starts at most one drag.
    m_ButtonHeld = false;
    auto* data = new QMimeData;
    data->setData(DragFormat(), item->text().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(item->icon().pixmap(GlyphSize, GlyphSize));
    // The drag offers only a copy. The receiver reads the kind back from the line's UTF-8 text.
    drag->exec(Qt::CopyAction);
}

void TComponentListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    // The palette answers FocusLost by clearing the selection.
    emit FocusLost();
}

// ---------------------------------------------------------------------------------------------
// The palette

QStringList Tform_ComponentList::PaletteNames()
{
    QStringList names;
    // The names come from PaletteClasses, the same source the constructor walks, so their order
    // matches the rows.
    for (TVEComponentClass componentClass : PaletteClasses())
        names << componentClass->GetTypeName();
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

    for (TVEComponentClass componentClass : PaletteClasses()) {
        // Each glyph is pushed before its line is created, so a glyph's index in m_Glyphs always
        // equals its line's row, which is what the delegate relies on.
        m_Glyphs.push_back(DrawGlyph(*ComponentKindLook(componentClass)));
        new QListWidgetItem(QIcon(m_Glyphs.back()), componentClass->GetTypeName(), m_ComponentList);
    }
    // The delegate is installed only after the vector is filled.
    m_ComponentList->setItemDelegate(new TComponentLineDelegate(m_Glyphs, m_ComponentList));
    m_ComponentList->setMinimumWidth(100);
    setWidget(m_ComponentList);

    connect(m_ComponentList, &TComponentListBox::Pressed, this, &Tform_ComponentList::ComponentListMouseDown);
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
    const TVEComponentClass componentClass = ComponentClassFromTypeName(paletteName);
    // A class qualifies only if it exists under that name and also has a look. A name that fails
    // either test gives nullptr.
    return componentClass && ComponentKindLook(componentClass) ? componentClass : nullptr;
}

QString Tform_ComponentList::PlaceComponent(TVisualEditorDev& editor, const QString& parentID,
                                            TVEComponentClass componentClass, TPoint position)
{
    // Both guards live until the function returns. The addition, the deselect and the select
    // therefore form one undo group, reported as a single update.
    auto update = editor.UpdateGuard();
    auto group = editor.UndoGroupGuard();
    const QString id = editor.AddComponentAt(parentID, componentClass, position, true);
    editor.SelectNone(true);
    editor.SelectComponent(id, true);
    return id;
}

QListWidgetItem* Tform_ComponentList::SelectedLine() const
{
    QListWidgetItem* line = m_ComponentList->currentItem();
    // A current item can exist without being selected, for example after clearSelection. In that
    // case it counts as no line.
    return line && line->isSelected() ? line : nullptr;
}

void Tform_ComponentList::LeaveInsertState()
{
    if (m_Editor.EditState() == esInsert)
        m_Editor.SetEditState(esIdle);
}

void Tform_ComponentList::ComponentListMouseDown(QListWidgetItem* item, bool secondOfDoubleClick)
{
    // A press on empty space below the lines drops any pending insert class and leaves the insert
    // state.
    if (!item) {
        m_ComponentList->clearSelection();
        m_Editor.MouseInfo().InsertClass = nullptr;
        LeaveInsertState();
        return;
    }
    QListWidgetItem* line = SelectedLine();
    // The replayed press of a double-click does nothing here, so ComponentListDblClick alone
    // decides what happens.
    if (secondOfDoubleClick || !line)
        return;
    // The next press on the design surface places a component of this kind.
    m_Editor.MouseInfo().InsertClass = ClassOfLine(line->text());
    // A name with no class falls back to the idle state rather than inserting nothing.
    if (m_Editor.MouseInfo().InsertClass)
        m_Editor.SetEditState(esInsert);
    else
        LeaveInsertState();
}

void Tform_ComponentList::ComponentListExit()
{
    m_ComponentList->clearSelection();
}

void Tform_ComponentList::ComponentListDblClick()
{
    // The first press of the double-click has already entered the insert state. Leaving it here
    // keeps the next press on the surface from placing a second component.
    LeaveInsertState();
    QListWidgetItem* line = SelectedLine();
    if (!line)
        return;
    if (TVEComponentClass componentClass = ClassOfLine(line->text())) {
        // The centre of the editor's window, taken as page coordinates whatever the scrolling.
        const QSize client = m_Editor.viewport()->size();
        // The ID "0" is the page itself, as DropPaletteKind also uses. For example, an 800 by 600
        // viewport places the component at (400, 300).
        PlaceComponent(m_Editor, QStringLiteral("0"), componentClass, {client.width() / 2, client.height() / 2});
    }
    m_ComponentList->clearSelection();
    // Focus goes back to the editor, which triggers the palette's focus-out and clears its
    // selection again.
    m_Editor.setFocus(Qt::OtherFocusReason);
}
