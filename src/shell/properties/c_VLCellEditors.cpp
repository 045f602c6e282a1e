// The inspector's compound cell editors: a text area with small buttons beside it.

#include "c_VLCellEditors.h"

#include "c_VLPropertyItemDisplay.h"

#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

QToolButton* MakeCellButton(QWidget* parent, const QString& objectName)
{
    // Builds one of the small buttons that sit beside an editor's text area.
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    // The hot look while the mouse is over the editor.
    button->setAutoRaise(true);
    // Clicking the button leaves the focus in the text area.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(12, 12));
    return button;
}

QLineEdit* MakeCellEdit(QWidget* parent)
{
    // Builds the frameless text area of an editor.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setFrame(false);
    // The editor hands its focus on to the text area, so focusing the editor puts the caret in the
    // text.
    parent->setFocusProxy(edit);
    return edit;
}

// An integer as the editors step it: optional sign and digits, blanks around ignored.
bool ParseStepValue(const QString& text, qint64& value)
{
    bool ok = false;
    // Parsed in base 10 as a 64-bit value, so text beyond the int range still parses and Step
    // clamps it; empty or non-numeric text fails.
    value = text.trimmed().toLongLong(&ok, 10);
    return ok;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TSpinCellEditor

TSpinCellEditor::TSpinCellEditor(QWidget* parent)
    : QWidget(parent), m_Edit(MakeCellEdit(this)), m_Up(MakeCellButton(this, QStringLiteral("Up"))),
      m_Down(MakeCellButton(this, QStringLiteral("Down")))
{
    m_Up->setArrowType(Qt::UpArrow);
    m_Down->setArrowType(Qt::DownArrow);
    connect(m_Up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_Down, &QToolButton::clicked, this, [this] { Step(-1); });
    // The filter turns Enter and the arrow keys in the text area into a commit and steps.
    m_Edit->installEventFilter(this);
}

void TSpinCellEditor::SetLimits(int min, int max)
{
    // The limits are not checked against each other here; Step copes with a maximum below the
    // minimum.
    m_Min = min;
    m_Max = max;
}

void TSpinCellEditor::Step(int delta)
{
    qint64 value = 0;
    if (!ParseStepValue(m_Edit->text(), value))
        value = std::max(m_Min, 0);
    value += delta;
    // A maximum of 0 or less means no upper limit, i.e. the int maximum.
    const qint64 upper = m_Max > 0 ? m_Max : std::numeric_limits<int>::max();
    // The upper bound is raised to at least the minimum so that std::clamp gets a valid range.
    // Example: min 10 and max 5 make every step give 10.
    value = std::clamp<qint64>(value, m_Min, std::max<qint64>(upper, m_Min));
    m_Edit->setText(QString::number(value));
}

void TSpinCellEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = 16;
    const int h = height();
    m_Edit->setGeometry(0, 0, std::max(0, width() - w), h);
    m_Up->setGeometry(width() - w, 0, w, h / 2);
    // The button column is 16 pixels wide; Down takes what Up leaves, so a 21-pixel height gives
    // Up 10 and Down 11.
    m_Down->setGeometry(width() - w, h / 2, w, h - h / 2);
}

bool TSpinCellEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter commits and is swallowed, so it goes no further than this editor.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (OnCommit)
                OnCommit();
            return true;
        }
        // Up and Down step the value instead of reaching the text area, and are swallowed.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// TExecuteCellEditor

TExecuteCellEditor::TExecuteCellEditor(const QPixmap& glyph, QWidget* parent)
    : QWidget(parent), m_Edit(MakeCellEdit(this)), m_Button(MakeCellButton(this, QStringLiteral("Execute")))
{
    // Without a glyph the button shows "..." instead.
    if (glyph.isNull())
        m_Button->setText(QStringLiteral("..."));
    else
        m_Button->setIcon(QIcon(glyph));
    connect(m_Button, &QToolButton::clicked, this, [this] {
        if (OnExecute)
            OnExecute();
    });
    // Return in the text area commits, just as Enter does in the spin editor.
    connect(m_Edit, &QLineEdit::returnPressed, this, [this] {
        if (OnCommit)
            OnCommit();
    });
}

void TExecuteCellEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = 18;
    m_Edit->setGeometry(0, 0, std::max(0, width() - w), height());
    m_Button->setGeometry(width() - w, 0, w, height());
}

// ---------------------------------------------------------------------------------------------
// TColorCellEditor

TColorCellEditor::TColorCellEditor(const QStringList& colors, QWidget* parent)
    : QWidget(parent), m_Combo(new QComboBox(this)), m_DialogButton(MakeCellButton(this, QStringLiteral("ColorDialog")))
{
    m_Combo->setObjectName(QStringLiteral("Colors"));
    // Editable with no insert policy: typed text is shown but never added as a new entry.
    m_Combo->setEditable(true);
    m_Combo->setFrame(false);
    m_Combo->setInsertPolicy(QComboBox::NoInsert);
    for (const QString& color : colors) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor(color));
        // Each colour string becomes an entry with a 12 by 12 swatch filled with that colour.
        m_Combo->addItem(QIcon(swatch), color);
    }
    // Focusing the editor puts the focus in the combo.
    setFocusProxy(m_Combo);
    m_DialogButton->setText(QStringLiteral("..."));
    connect(m_DialogButton, &QToolButton::clicked, this, [this] { ChooseColor(); });
    // Fires only for a pick by the user; the picked text is set again through SetText and then
    // committed.
    connect(m_Combo, &QComboBox::activated, this, [this] {
        // The chosen entry's picture would stand beside the editor's own swatch.
        SetText(Text());
        if (OnCommit)
            OnCommit();
    });
    // The swatch follows what is typed.
    connect(m_Combo, &QComboBox::editTextChanged, this, [this] { update(); });
}

QLineEdit* TColorCellEditor::Edit() const
{
    // Exists because the combo is editable.
    return m_Combo->lineEdit();
}

QString TColorCellEditor::Text() const
{
    // For an editable combo this is the edit text, typed or picked.
    return m_Combo->currentText();
}

void TColorCellEditor::SetText(const QString& value)
{
    // No entry is current, so that the text area shows no entry's picture, only the text.
    m_Combo->setCurrentIndex(-1);
    // Set after clearing the index, so the text stays as given.
    m_Combo->setEditText(value);
    // The painted swatch depends on the text.
    update();
}

void TColorCellEditor::ChooseColor()
{
    // The dialog opens at the colour the current text names; a cancelled dialog gives an invalid
    // colour, and nothing changes or commits.
    const QColor chosen = QColorDialog::getColor(QColor(Text()), this);
    if (!chosen.isValid())
        return;
    // Example: "#1a2b3c" from the dialog is stored as "#1A2B3C".
    SetText(chosen.name(QColor::HexRgb).toUpper());
    if (OnCommit)
        OnCommit();
}

int TColorCellEditor::WidthFor(const QWidget& view)
{
    // The widest text of the form "#RRGGBB" in the list's text area, with the swatch before it
    // and the dialog's button after it.
    QStyleOptionComboBox option;
    option.initFrom(&view);
    option.editable = true;
    option.frame = false;
    // "#WWWWWW" stands for the widest text of that form.
    const int text = view.fontMetrics().horizontalAdvance(QStringLiteral("#WWWWWW"));
    // The style adds the drop-down arrow and margins around the bare text size.
    const QSize list = view.style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                      QSize(text, view.fontMetrics().height()), &view);
    // The same three parts, in the same order, as resizeEvent lays out.
    return SwatchWidth + list.width() + DialogButtonWidth;
}

void TColorCellEditor::paintEvent(QPaintEvent* /*event*/)
{
    // The colour the text names, framed as the row shows it; nothing for a text that names none.
    const QColor color(Text().trimmed());
    if (!color.isValid())
        return;
    QPainter painter(this);
    // A 12-pixel square, centred vertically, 3 pixels in, in the room left of the combo.
    const QRect swatch(3, (height() - 12) / 2, 12, 12);
    painter.fillRect(swatch, color);
    painter.setPen(Qt::black);
    // Shrunk by one so the outline's right and bottom edges lie inside the 12-pixel square.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void TColorCellEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The combo fills what lies between the swatch and the button, never narrower than 0.
    m_Combo->setGeometry(SwatchWidth, 0, std::max(0, width() - SwatchWidth - DialogButtonWidth), height());
    m_DialogButton->setGeometry(width() - DialogButtonWidth, 0, DialogButtonWidth, height());
}

// ---------------------------------------------------------------------------------------------
// TVLComboButtonsCellEditor

TVLComboButtonsCellEditor::TVLComboButtonsCellEditor(QWidget* parent)
    : QWidget(parent), m_Edit(MakeCellEdit(this)),
      m_DropDownButton(MakeCellButton(this, QStringLiteral("DropDown"))), m_PopupList(new QListWidget(this))
{
    m_DropDownButton->setArrowType(Qt::DownArrow);
    // Checkable so it stays down while the list is open.
    m_DropDownButton->setCheckable(true);
    for (int i = 0; i < 3; ++i)
        m_Buttons[std::size_t(i)] = MakeCellButton(this, QStringLiteral("Button%1").arg(i + 1));
    // Member pointers let one loop wire each button to its own handler; each handler is read at
    // click time, so handlers set after construction are still called.
    const std::array<std::function<void()> TVLComboButtonsCellEditor::*, 3> handlers{
        &TVLComboButtonsCellEditor::OnButton1Click, &TVLComboButtonsCellEditor::OnButton2Click,
        &TVLComboButtonsCellEditor::OnButton3Click};
    for (std::size_t i = 0; i < 3; ++i)
        connect(m_Buttons[i], &QToolButton::clicked, this, [this, handler = handlers[i]] {
            if (this->*handler)
                (this->*handler)();
        });
    // The list opens on the press; OnPopupButtonClick follows on the release.
    connect(m_DropDownButton, &QToolButton::pressed, this, [this] { OpenList(); });
    connect(m_DropDownButton, &QToolButton::clicked, this, [this] {
        if (OnPopupButtonClick)
            OnPopupButtonClick();
    });
    connect(m_Edit, &QLineEdit::returnPressed, this, [this] {
        if (OnCommit)
            OnCommit();
    });

    m_PopupList->setObjectName(QStringLiteral("PopupList"));
    // A popup window of its own, shown over other widgets rather than inside the editor.
    m_PopupList->setWindowFlags(Qt::Popup);
    m_PopupList->hide();
    // The filter watches the list's Hide so the drop-down button comes up again.
    m_PopupList->installEventFilter(this);
    connect(m_PopupList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ListChosen(item); });
    // Both a click and an activation from the keyboard or a double click choose an entry.
    connect(m_PopupList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { ListChosen(item); });
    m_Edit->installEventFilter(this);
    setMouseTracking(true);
    LayoutChildren();
}

TVLComboButtonsCellEditor::~TVLComboButtonsCellEditor() = default;

void TVLComboButtonsCellEditor::SetStyle(TDropDownStyle value)
{
    m_Style = value;
    // The list-only style makes the text read-only; a press in it opens the list (see
    // eventFilter).
    m_Edit->setReadOnly(value == dsDropDownList);
    m_Edit->setCursor(value == dsDropDownList ? Qt::ArrowCursor : Qt::IBeamCursor);
    update();
}

void TVLComboButtonsCellEditor::SetImages(const std::vector<QPixmap>* value)
{
    // Only the pointer is kept: the vector belongs to the caller and must stay alive while the
    // editor uses it.
    m_Images = value;
    LayoutChildren();
}

void TVLComboButtonsCellEditor::SetShowButton3(bool value)
{
    // An unchanged setting needs no new layout.
    if (m_ShowButton3 == value)
        return;
    m_ShowButton3 = value;
    LayoutChildren();
}

void TVLComboButtonsCellEditor::SetItemIndex(int value)
{
    if (m_Items.isEmpty())
        return;
    // Clamped to the items, so Up on the first item stays there; with 3 items, Down from index 2
    // stays at 2.
    m_ItemIndex = std::clamp(value, 0, int(m_Items.size()) - 1);
    m_Edit->setText(m_Items[m_ItemIndex]);
    update();
}

void TVLComboButtonsCellEditor::SetText(const QString& value)
{
    m_Edit->setText(value);
    // -1 when the text is not an item; paintEvent then draws no image.
    m_ItemIndex = int(m_Items.indexOf(value));
    update();
}

void TVLComboButtonsCellEditor::SetButtonPicture(int number, const QPixmap& picture)
{
    Button(number)->setIcon(QIcon(picture));
}

QRect TVLComboButtonsCellEditor::TextRect() const
{
    QRect r = rect();
    // One ButtonWidth for each visible button: the drop-down, buttons 1 and 2, and button 3 when
    // shown.
    r.setRight(r.right() - ButtonWidth * (m_ShowButton3 ? 4 : 3));
    if (m_Images && !m_Images->empty())
        r.setLeft(r.left() + m_Images->front().width() + 2);
    return r;
}

void TVLComboButtonsCellEditor::LayoutChildren()
{
    // Buttons are placed leftwards from the right edge: button 3 when shown, then 2, then 1, then
    // the drop-down next to the text.
    int right = width();
    const auto place = [&](QToolButton* button) {
        right -= ButtonWidth;
        button->setGeometry(right, 0, ButtonWidth, height());
        button->show();
    };
    if (m_ShowButton3)
        place(m_Buttons[2]);
    else
        m_Buttons[2]->hide();
    place(m_Buttons[1]);
    place(m_Buttons[0]);
    place(m_DropDownButton);
    // TextRect does the same arithmetic, so the text area ends where the drop-down button starts.
    m_Edit->setGeometry(TextRect());
    update();
}

void TVLComboButtonsCellEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void TVLComboButtonsCellEditor::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Draws only when the current item has an image.
    if (!m_Images || m_ItemIndex < 0 || m_ItemIndex >= int(m_Images->size()))
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QPixmap& image = (*m_Images)[std::size_t(m_ItemIndex)];
    // 2 pixels in and centred vertically, in the room TextRect keeps free.
    painter.drawPixmap(2, height() / 2 - image.height() / 2, image);
}

bool TVLComboButtonsCellEditor::StepKey(int key)
{
    if (key == Qt::Key_Up) {
        // From a text that is no item (-1) both Up and Down land on item 0 through the clamp.
        SetItemIndex(m_ItemIndex - 1);
        return true;
    }
    if (key == Qt::Key_Down) {
        SetItemIndex(m_ItemIndex + 1);
        return true;
    }
    return false;
}

void TVLComboButtonsCellEditor::keyPressEvent(QKeyEvent* event)
{
    if (!StepKey(event->key()))
        QWidget::keyPressEvent(event);
}

void TVLComboButtonsCellEditor::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Turning the wheel towards the user steps down to the next item; the event is always accepted
    // so the wheel goes no further.
    if (delta != 0)
        StepKey(delta < 0 ? Qt::Key_Down : Qt::Key_Up);
    event->accept();
}

bool TVLComboButtonsCellEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Edit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Up and Down from the text area step and are swallowed; every other key reaches the
            // text area.
            if (StepKey(static_cast<QKeyEvent*>(event)->key()))
                return true;
            break;
        case QEvent::Wheel:
            // A wheel over the text area steps the item as over the editor, and is swallowed.
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        case QEvent::MouseButtonPress:
            // In the list-only style a press in the text area opens the list instead of placing a
            // caret.
            if (m_Style == dsDropDownList) {
                m_DropDownButton->setChecked(true);
                OpenList();
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == m_PopupList && event->type() == QEvent::Hide) {
        // Closed with or without a choice: the drop-down button comes up again.
        m_DropDownButton->setChecked(false);
    }
    return QWidget::eventFilter(watched, event);
}

void TVLComboButtonsCellEditor::OpenList()
{
    // Rebuilt from the items on each opening, so changed items show.
    m_PopupList->clear();
    m_PopupList->setFont(font());
    for (int i = 0; i < m_Items.size(); ++i) {
        auto* item = new QListWidgetItem(m_Items[i], m_PopupList);
        item->setSizeHint(QSize(0, m_ItemHeight));
        if (m_Images && i < int(m_Images->size()))
            item->setIcon(QIcon((*m_Images)[std::size_t(i)]));
    }
    // At most m_DropDownCount rows: 10 items with a count of 8 show 8 rows, 3 items show 3.
    const int rows = std::min(m_DropDownCount, int(m_Items.size()));
    m_PopupList->setFixedSize(width(), rows * m_ItemHeight + 2 * m_PopupList->frameWidth());
    // The current row follows the shown text, not the item index.
    const int current = int(m_Items.indexOf(m_Edit->text()));
    if (current >= 0)
        m_PopupList->setCurrentRow(current);
    // Placed just below the editor, one pixel further left.
    m_PopupList->move(mapToGlobal(QPoint(-1, height())));
    m_DropDownButton->setChecked(true);
    m_PopupList->show();
    // The list takes the focus so the keys move through it.
    m_PopupList->setFocus();
}

void TVLComboButtonsCellEditor::CloseList()
{
    m_PopupList->hide();
}

void TVLComboButtonsCellEditor::ListChosen(QListWidgetItem* item)
{
    // -1 when the item is not in the list: then the list only closes.
    const int index = m_PopupList->row(item);
    // Hiding the list brings the drop-down button up through the event filter.
    CloseList();
    if (index < 0)
        return;
    SetItemIndex(index);
    // The focus returns to the text area before the commit.
    m_Edit->setFocus();
    if (OnCommit)
        OnCommit();
}

// ---------------------------------------------------------------------------------------------
// TVLLibraryEditor

TVLLibraryEditor::TVLLibraryEditor(QWidget* parent)
    : TVLComboButtonsCellEditor(parent)
{
    // Pictures for the three buttons beside the drop-down.
    SetButtonPicture(1, PropertyPicture(u"BTNOPEN"));
    SetButtonPicture(2, PropertyPicture(u"BTNCLEAR"));
    SetButtonPicture(3, PropertyPicture(u"BTNRESETSIZE"));
}
