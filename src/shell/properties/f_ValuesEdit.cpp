// The "Values editor ..." dialog: the options of a combo box or list box and the preselected one.

#include "f_ValuesEdit.h"

#include "CoreComponents.h"
#include "CoreComponentsList.h"
#include "u_WindowSize.h"

#include <QGridLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Height in pixels that sizeHint gives every row; with uniform item sizes set on the list, all
// rows are this tall.
constexpr int ValueHeight = 16;

} // namespace

TForm_ValuesEdit::TForm_ValuesEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_ValuesEdit"));
    setWindowTitle(tr("Values editor ..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The dialog cannot be resized, so the grid below only shares out this fixed area.
    setFixedSize(389, 277);

    m_ListValues = new QListWidget(this);
    m_ListValues->setObjectName(QStringLiteral("ListValues"));
    // The delegate is parented to the dialog and reads its SelectedIndex while painting, so the
    // preselected row is drawn from the dialog's state rather than from item data.
    m_ListValues->setItemDelegate(new TValuesListDelegate(*this));
    m_ListValues->setUniformItemSizes(true);
    m_BtnSetSelected = new QPushButton(tr("Set selected"), this);
    m_BtnAdd = new QPushButton(tr("Add ..."), this);
    m_BtnDelete = new QPushButton(tr("Delete"), this);
    m_BtnMoveUp = new QPushButton(tr("Move Up"), this);
    m_BtnMoveDown = new QPushButton(tr("Move Down"), this);
    m_BtnOK = new QPushButton(tr("OK"), this);
    m_BtnCancel = new QPushButton(tr("Cancel"), this);
    m_BtnOK->setDefault(true);
    // No button takes the default role when it gets focus; only OK stays default and answers
    // Enter.
    for (QPushButton* button : {m_BtnSetSelected, m_BtnAdd, m_BtnDelete, m_BtnMoveUp, m_BtnMoveDown, m_BtnOK, m_BtnCancel})
        button->setAutoDefault(false);
    m_BtnOK->setAutoDefault(true);
    // These four act on a selected row and stay disabled until ListValuesClick sees a selection.
    for (QPushButton* button : {m_BtnSetSelected, m_BtnDelete, m_BtnMoveUp, m_BtnMoveDown})
        button->setEnabled(false);

    auto* layout = new QGridLayout(this);
    // The list spans rows 0 to 7 of column 0; the stretch on empty row 5 pushes OK and Cancel to
    // the bottom, and column 0's stretch gives the list the extra width.
    layout->addWidget(m_ListValues, 0, 0, 8, 1);
    layout->addWidget(m_BtnSetSelected, 0, 1);
    layout->addWidget(m_BtnAdd, 1, 1);
    layout->addWidget(m_BtnDelete, 2, 1);
    layout->addWidget(m_BtnMoveUp, 3, 1);
    layout->addWidget(m_BtnMoveDown, 4, 1);
    layout->setRowStretch(5, 1);
    layout->addWidget(m_BtnOK, 6, 1);
    layout->addWidget(m_BtnCancel, 7, 1);
    layout->setColumnStretch(0, 1);

    connect(m_ListValues, &QListWidget::itemSelectionChanged, this, &TForm_ValuesEdit::ListValuesClick);
    // A double-click toggles the preselection like the Set selected button.
    connect(m_ListValues, &QListWidget::itemDoubleClicked, this, [this] { BtnSetSelectedClick(); });
    connect(m_BtnSetSelected, &QPushButton::clicked, this, &TForm_ValuesEdit::BtnSetSelectedClick);
    connect(m_BtnAdd, &QPushButton::clicked, this, &TForm_ValuesEdit::BtnAddClick);
    connect(m_BtnDelete, &QPushButton::clicked, this, &TForm_ValuesEdit::BtnDeleteClick);
    connect(m_BtnMoveUp, &QPushButton::clicked, this, &TForm_ValuesEdit::BtnMoveUpClick);
    connect(m_BtnMoveDown, &QPushButton::clicked, this, &TForm_ValuesEdit::BtnMoveDownClick);
    connect(m_BtnOK, &QPushButton::clicked, this, &TForm_ValuesEdit::BtnOKClick);
    connect(m_BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_ValuesEdit::~TForm_ValuesEdit() = default;

bool TForm_ValuesEdit::SetComponent(TCoreComponentBase* component)
{
    auto* select = dynamic_cast<TVEComponentSelectBase*>(component);
    // A component that is not a select kind is left untouched, as are the list and the dialog's
    // fields.
    if (!select)
        return false;
    m_Component = component;
    m_SelectedIndex = select->SelectedIndex();
    m_ListValues->clear();
    m_Values.clear();
    const TVLValueContainer& values = select->Values();
    m_OwnValue = values.Value();
    for (int i = 0; i < values.Values().Count(); ++i) {
        // Each working value is a separate object filled by Assign from the component's value, so
        // edits here touch only these copies until OK.
        auto working = std::make_unique<TVLValue>(QStringLiteral("unknown"));
        working->Assign(*values.Values().GetItem(i));
        AddWorking(std::move(working));
    }
    // The preselected text is kept so BtnDeleteClick can find the value again after rows shift; an
    // index outside the values, such as 5 with 3 values, leaves it empty.
    m_SelectedValue = m_SelectedIndex >= 0 && m_SelectedIndex < values.Values().Count()
        ? values.Values().GetItem(m_SelectedIndex)->Value()
        : QString();
    // Nothing is selected after clear(), so this disables the row buttons.
    ListValuesClick();
    return true;
}

QStringList TForm_ValuesEdit::Texts() const
{
    QStringList texts;
    for (const auto& value : m_Values)
        texts << value->Value();
    return texts;
}

void TForm_ValuesEdit::AddWorking(std::unique_ptr<TVLValue> value)
{
    m_ListValues->addItem(value->Value());
    m_Values.push_back(std::move(value));
}

int TForm_ValuesEdit::SelectedRow() const
{
    const QList<QListWidgetItem*> selected = m_ListValues->selectedItems();
    // Returns the first selected item's row, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : m_ListValues->row(selected.constFirst());
}

void TForm_ValuesEdit::ListValuesClick()
{
    const bool any = SelectedRow() >= 0;
    for (QPushButton* button : {m_BtnSetSelected, m_BtnDelete, m_BtnMoveUp, m_BtnMoveDown})
        button->setEnabled(any);
}

void TForm_ValuesEdit::ClearPreselection()
{
    m_SelectedIndex = -1;
    m_SelectedValue.clear();
}

void TForm_ValuesEdit::BtnSetSelectedClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Pressing on the preselected row again clears the preselection: with row 2 preselected, a
    // second press gives -1.
    if (row == m_SelectedIndex) {
        ClearPreselection();
    } else {
        m_SelectedIndex = row;
        m_SelectedValue = m_Values[std::size_t(row)]->Value();
    }
    // Only the dialog's index changed, not any item, so the viewport is repainted for the delegate
    // to redraw bold and red.
    m_ListValues->viewport()->update();
}

void TForm_ValuesEdit::BtnAddClick()
{
    const QString text = AskText(this, tr("Add a value to the list"), tr("Value"), QString(), nullptr);
    if (text.isEmpty())
        return;
    // Actions are found by a value's text: a second value of the same text could never have its own.
    if (text == m_OwnValue || Texts().contains(text)) {
        QMessageBox::critical(this, tr("Values editor ..."), tr("The value \"%1\" is already in the list.").arg(text),
                              QMessageBox::Ok);
        return;
    }
    AddWorking(std::make_unique<TVLValue>(text));
}

void TForm_ValuesEdit::BtnDeleteClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (row == m_SelectedIndex)
        ClearPreselection();
    // takeItem hands the item to the caller, so it is deleted here; the list row and m_Values are
    // removed together and stay parallel.
    delete m_ListValues->takeItem(row);
    m_Values.erase(m_Values.begin() + row);
    // The preselected value is looked up again by text, case-insensitively: with A, B, C and B
    // preselected at 1, deleting A moves B to row 0 and the search finds it there.
    if (m_SelectedIndex >= 0 && !m_SelectedValue.isEmpty()) {
        m_SelectedIndex = -1;
        for (std::size_t i = 0; i < m_Values.size(); ++i)
            if (m_Values[i]->Value().compare(m_SelectedValue, Qt::CaseInsensitive) == 0) {
                m_SelectedIndex = int(i);
                break;
            }
    }
    // With the selection gone, ListValuesClick disables the row buttons.
    m_ListValues->clearSelection();
    ListValuesClick();
    m_ListValues->viewport()->update();
}

void TForm_ValuesEdit::Exchange(int row, int other)
{
    // Swapping the owned pointers moves the whole working values; only the two item texts need
    // rewriting, and making Other current keeps the moved entry selected.
    std::swap(m_Values[std::size_t(row)], m_Values[std::size_t(other)]);
    m_ListValues->item(row)->setText(m_Values[std::size_t(row)]->Value());
    m_ListValues->item(other)->setText(m_Values[std::size_t(other)]->Value());
    m_ListValues->setCurrentRow(other);
    m_ListValues->viewport()->update();
}

void TForm_ValuesEdit::BtnMoveUpClick()
{
    const int row = SelectedRow();
    // Row 0 cannot move up, and -1 means nothing is selected.
    if (row <= 0)
        return;
    // The preselection follows its value: preselected at 2, moving row 2 up makes it 1; moving row
    // 3 up puts the preselected value at 3.
    if (row == m_SelectedIndex)
        --m_SelectedIndex;
    else if (row - 1 == m_SelectedIndex)
        ++m_SelectedIndex;
    Exchange(row, row - 1);
}

void TForm_ValuesEdit::BtnMoveDownClick()
{
    const int row = SelectedRow();
    // The last row cannot move down.
    if (row < 0 || row >= int(m_Values.size()) - 1)
        return;
    if (row == m_SelectedIndex)
        ++m_SelectedIndex;
    else if (row + 1 == m_SelectedIndex)
        --m_SelectedIndex;
    Exchange(row, row + 1);
}

void TForm_ValuesEdit::BtnOKClick()
{
    // SetComponent stored this only after a successful cast, so a null or other kind just closes
    // the dialog; the preselected index is not written here.
    auto* select = dynamic_cast<TVEComponentSelectBase*>(m_Component);
    if (select) {
        TVLValueList& values = select->Values().Values();
        // The old values go; the library actions they referred to stay, now held by the copies.
        values.Clear();
        for (const auto& working : m_Values) {
            // Each copy is created with the working text and then given the rest of the working
            // value by Assign.
            TVLValue* value = values.Add(std::make_unique<TVLValue>(working->Value()));
            value->Assign(*working);
        }
    }
    accept();
}

void TValuesListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Selected rows get a fixed blue fill; the others get the palette's base colour.
    painter->fillRect(option.rect, selected ? QColor(189, 205, 249) : option.palette.color(QPalette::Base));
    QFont font = option.font;
    const bool preselected = index.row() == m_Dialog.SelectedIndex();
    font.setBold(preselected);
    painter->setFont(font);
    painter->setPen(preselected ? QColor(Qt::red) : option.palette.color(QPalette::WindowText));
    const QFontMetrics metrics(font);
    // The text is centred vertically: a 16-pixel row with a 13-pixel font height starts one pixel
    // down, because integer division drops the half.
    const int top = option.rect.top() + (option.rect.height() - metrics.height()) / 2;
    // The text starts 5 pixels from the left edge, and its rectangle narrows by the same amount.
    painter->drawText(QRect(option.rect.left() + 5, top, option.rect.width() - 5, metrics.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
    painter->restore();
}

QSize TValuesListDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const
{
    return QSize(100, ValueHeight);
}
