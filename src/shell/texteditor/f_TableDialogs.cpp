// The table dialogs of the rich-text editor: "Insert Table" and "Table Properties".

#include "f_TableDialogs.h"

#include "c_ColorButton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Every spin box starts at a floor of 0. The name is set so the control can be found by its object
// name. Callers that need a floor of 1 raise the minimum afterwards.
QSpinBox* SpinBox(QWidget* parent, const char* name, int maximum, const QString& suffix = QString())
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, maximum);
    box->setSuffix(suffix);
    return box;
}

// The item order Solid, Lowered, Raised is the order of TRTTableBorder. SetSettings selects an
// item by int(style), and Settings casts the index straight back, so the two lists must stay in
// step.
QComboBox* BorderBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems({QDialog::tr("Solid"), QDialog::tr("Lowered"), QDialog::tr("Raised")});
    return box;
}

// The caption and the automatic colour go straight to TColorBox. The table and cell backgrounds
// pass "Transparent" with RTNoColor, and every border passes "Automatic" with RTBlack.
TColorBox* ColorBox(QWidget* parent, const char* name, const QString& caption, TRTColor automatic)
{
    auto* box = new TColorBox(caption, automatic, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The buttons go last in the layout, so they sit below the dialog's groups. Accepted and rejected
// are wired to accept and reject, so the caller learns the answer from exec's result.
void AddOKCancel(QDialog& dialog, QBoxLayout& layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
}

} // namespace

// Two groups are built: the table-wide settings, then the cell borders with spacing and padding.
// The outer margins are zeroed so the panel lines up with the host dialog's own groups.
TTableSettingsPanel::TTableSettingsPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new QGroupBox(tr("Table"), this);
    auto* tableForm = new QFormLayout(table);
    m_Width = SpinBox(table, "spnWidth", 100, QStringLiteral(" %"));
    // Width runs from 0 to 100 %. At 0, its minimum, the box shows "Auto" instead of "0 %".
    m_Width->setSpecialValueText(tr("Auto"));
    tableForm->addRow(tr("&Width:"), m_Width);
    m_BackColor = ColorBox(table, "cbTableColor", tr("&Transparent"), RTNoColor);
    tableForm->addRow(tr("&Background:"), m_BackColor);
    m_BorderWidth = SpinBox(table, "spnBorderWidth", 20, QStringLiteral(" px"));
    tableForm->addRow(tr("Border width:"), m_BorderWidth);
    m_BorderStyle = BorderBox(table, "cmbBorderStyle");
    tableForm->addRow(tr("Border style:"), m_BorderStyle);
    m_BorderColor = ColorBox(table, "cbBorderColor", tr("&Automatic"), RTBlack);
    tableForm->addRow(tr("Border color:"), m_BorderColor);
    m_BorderLightColor = ColorBox(table, "cbBorderLightColor", tr("&Automatic"), RTBlack);
    tableForm->addRow(tr("Border light color:"), m_BorderLightColor);
    layout->addWidget(table);

    auto* cells = new QGroupBox(tr("Cells"), this);
    auto* cellForm = new QFormLayout(cells);
    m_CellBorderWidth = SpinBox(cells, "spnCellBorderWidth", 20, QStringLiteral(" px"));
    cellForm->addRow(tr("Border width:"), m_CellBorderWidth);
    m_CellBorderStyle = BorderBox(cells, "cmbCellBorderStyle");
    cellForm->addRow(tr("Border style:"), m_CellBorderStyle);
    m_CellBorderColor = ColorBox(cells, "cbCellBorderColor", tr("&Automatic"), RTBlack);
    cellForm->addRow(tr("Border color:"), m_CellBorderColor);
    m_CellBorderLightColor = ColorBox(cells, "cbCellBorderLightColor", tr("&Automatic"), RTBlack);
    cellForm->addRow(tr("Border light color:"), m_CellBorderLightColor);
    m_CellSpacing = SpinBox(cells, "spnCellSpacing", 100, QStringLiteral(" px"));
    cellForm->addRow(tr("&Spacing:"), m_CellSpacing);
    m_CellPadding = SpinBox(cells, "spnCellPadding", 100, QStringLiteral(" px"));
    cellForm->addRow(tr("&Padding:"), m_CellPadding);
    layout->addWidget(cells);
}

// Each field of settings is copied into its control. The two border styles become combo indices by
// their enum value.
void TTableSettingsPanel::SetSettings(const TRTTable& settings)
{
    m_Width->setValue(settings.WidthPercent);
    m_BackColor->SetColor(settings.BackColor);
    m_BorderWidth->setValue(settings.BorderWidth);
    m_BorderStyle->setCurrentIndex(int(settings.BorderStyle));
    m_BorderColor->SetColor(settings.BorderColor);
    m_BorderLightColor->SetColor(settings.BorderLightColor);
    m_CellBorderWidth->setValue(settings.CellBorderWidth);
    m_CellBorderStyle->setCurrentIndex(int(settings.CellBorderStyle));
    m_CellBorderColor->SetColor(settings.CellBorderColor);
    m_CellBorderLightColor->SetColor(settings.CellBorderLightColor);
    m_CellSpacing->setValue(settings.CellSpacing);
    m_CellPadding->setValue(settings.CellPadding);
}

// The copy of base keeps every field this panel does not show. Only the twelve shown values are
// overwritten.
TRTTable TTableSettingsPanel::Settings(const TRTTable& base) const
{
    TRTTable settings = base;
    settings.WidthPercent = m_Width->value();
    // The background is not passed through opaque, so choosing Transparent keeps RTNoColor, while
    // the borders below turn it into RTBlack.
    settings.BackColor = m_BackColor->Color();
    settings.BorderWidth = m_BorderWidth->value();
    // currentIndex is -1 when nothing is selected. std::max turns that into 0, the first style,
    // Solid.
    settings.BorderStyle = TRTTableBorder(std::max(0, m_BorderStyle->currentIndex()));
    // Borders always have a colour: "no colour" from the menu counts as black.
    const auto opaque = [](TRTColor c) { return c == RTNoColor ? RTBlack : c; };
    settings.BorderColor = opaque(m_BorderColor->Color());
    settings.BorderLightColor = opaque(m_BorderLightColor->Color());
    settings.CellBorderWidth = m_CellBorderWidth->value();
    settings.CellBorderStyle = TRTTableBorder(std::max(0, m_CellBorderStyle->currentIndex()));
    settings.CellBorderColor = opaque(m_CellBorderColor->Color());
    settings.CellBorderLightColor = opaque(m_CellBorderLightColor->Color());
    settings.CellSpacing = m_CellSpacing->value();
    settings.CellPadding = m_CellPadding->value();
    return settings;
}

// m_Base keeps the caller's whole table, so that Settings() can return the fields the panel does
// not edit unchanged.
TfrmInsertTable::TfrmInsertTable(const TRTTable& settings, QWidget* parent) : QDialog(parent), m_Base(settings)
{
    setObjectName(QStringLiteral("frmInsertTable"));
    setWindowTitle(tr("Insert Table"));
    auto* layout = new QVBoxLayout(this);
    auto* size = new QGroupBox(tr("Table size"), this);
    auto* sizeForm = new QFormLayout(size);
    m_Cols = SpinBox(size, "spnColumns", 100);
    // The minimum is raised from SpinBox's 0 to 1, so the smallest table is 1 by 1. It opens at 2
    // by 2, with up to 100 columns and 1000 rows.
    m_Cols->setMinimum(1);
    m_Cols->setValue(2);
    sizeForm->addRow(tr("Number of &columns:"), m_Cols);
    m_Rows = SpinBox(size, "spnRows", 1000);
    m_Rows->setMinimum(1);
    m_Rows->setValue(2);
    sizeForm->addRow(tr("Number of &rows:"), m_Rows);
    layout->addWidget(size);
    m_Panel = new TTableSettingsPanel(this);
    m_Panel->SetSettings(settings);
    layout->addWidget(m_Panel);
    AddOKCancel(*this, *layout);
}

int TfrmInsertTable::Rows() const { return m_Rows->value(); }
int TfrmInsertTable::Cols() const { return m_Cols->value(); }
TRTTable TfrmInsertTable::Settings() const { return m_Panel->Settings(m_Base); }

// m_Cell keeps every field of the given cell. Cell() overwrites only width, vertical alignment and
// colour.
TfrmTableProperties::TfrmTableProperties(const TRTTable& settings, const TRTCell& cell, QWidget* parent)
    : QDialog(parent), m_Base(settings), m_Cell(cell)
{
    setObjectName(QStringLiteral("frmTableProperties"));
    setWindowTitle(tr("Table Properties"));
    auto* layout = new QVBoxLayout(this);
    m_Panel = new TTableSettingsPanel(this);
    m_Panel->SetSettings(settings);
    layout->addWidget(m_Panel);
    auto* selected = new QGroupBox(tr("Selected cells"), this);
    auto* form = new QFormLayout(selected);
    m_CellWidth = SpinBox(selected, "spnCellWidth", 100, QStringLiteral(" %"));
    m_CellWidth->setSpecialValueText(tr("Auto"));
    // As with the table width, 0 shows "Auto".
    m_CellWidth->setValue(cell.WidthPercent);
    form->addRow(tr("Cell &width:"), m_CellWidth);
    m_VAlign = new QComboBox(selected);
    m_VAlign->setObjectName(QStringLiteral("cmbVAlign"));
    m_VAlign->addItems({tr("Top"), tr("Middle"), tr("Bottom")});
    // The items Top, Middle, Bottom follow TRTCellVAlign, since the enum's int value selects the
    // item here and the index is cast back in Cell().
    m_VAlign->setCurrentIndex(int(cell.VAlign));
    form->addRow(tr("&Vertical alignment:"), m_VAlign);
    m_CellColor = ColorBox(selected, "cbCellColor", tr("&Transparent"), RTNoColor);
    m_CellColor->SetColor(cell.BackColor);
    form->addRow(tr("Cell &color:"), m_CellColor);
    layout->addWidget(selected);
    AddOKCancel(*this, *layout);
}

TRTTable TfrmTableProperties::Settings() const { return m_Panel->Settings(m_Base); }

// The result is the caller's cell with the three edited fields replaced. The colour keeps
// RTNoColor (Transparent) as chosen, unlike the border colours. An unselected alignment (-1)
// becomes Top.
TRTCell TfrmTableProperties::Cell() const
{
    TRTCell cell = m_Cell;
    cell.WidthPercent = m_CellWidth->value();
    cell.VAlign = TRTCellVAlign(std::max(0, m_VAlign->currentIndex()));
    cell.BackColor = m_CellColor->Color();
    return cell;
}
