// The "Change borders ..." dialog: the colour, style and width of a Border action.

#include "f_ActionBorders.h"

#include "CoreActions_Kinds.h"
#include "c_EditValidate.h"
#include "u_ActionDialogSupport.h"
#include "u_GuardedSlot.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>


TFormActionBorders::TFormActionBorders(QWidget* parent)
    : QDialog(parent)
    , m_EditBdColor(new TEditValidate(this))
    , m_ComboBdStyle(new QComboBox(this))
    , m_EditBdWidth(new TEditValidateInteger(this))
    , m_SpeedButton1(new QToolButton(this))
{
    // The dialog is laid out at fixed pixel positions inside the given size.
    SetUpToolDialog(*this, QStringLiteral("Change borders ..."), QSize(242, 144));
    AddLabel(*this, QStringLiteral("Borders"), QRect(8, 4, 226, 18), true);
    AddLabel(*this, QStringLiteral("Color :"), QRect(16, 30, 52, 21));
    m_EditBdColor->setGeometry(70, 30, 120, 21);
    // The colour field cannot be typed into; it changes only through the "..." button.
    m_EditBdColor->setEnabled(false);
    m_SpeedButton1->setText(QStringLiteral("..."));
    m_SpeedButton1->setGeometry(194, 30, 23, 21);
    AddLabel(*this, QStringLiteral("Style :"), QRect(16, 56, 52, 21));
    m_ComboBdStyle->addItems({QStringLiteral("default"), QStringLiteral("inset"), QStringLiteral("none"),
                              QStringLiteral("outset"), QStringLiteral("solid")});
    m_ComboBdStyle->setGeometry(70, 56, 147, 21);
    AddLabel(*this, QStringLiteral("Width :"), QRect(16, 82, 52, 21));
    m_EditBdWidth->setGeometry(70, 82, 147, 21);
    // The OK and Cancel buttons are placed at y 112.
    const TOkCancel buttons = AddOkCancel(*this, 112);
    m_BtnOK = buttons.OK;
    m_BtnCancel = buttons.Cancel;
    connect(m_BtnOK, &QPushButton::clicked, this, GuardedSlot(this, [this] { Button2Click(); }));
    connect(m_BtnCancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { Button1Click(); }));
    connect(m_SpeedButton1, &QToolButton::clicked, this, GuardedSlot(this, [this] { SpeedButton1Click(); }));
}

void TFormActionBorders::SetAction(TVLActionBorder* action)
{
    m_Action = action;
    // SetAction dereferences the action, so it needs a non-null action.
    m_EditBdColor->setText(action->NewColor());
    // MatchFixedString compares without case. A style that is not listed gives index -1 and leaves
    // the combo box with no selection.
    m_ComboBdStyle->setCurrentIndex(m_ComboBdStyle->findText(action->NewStyle(), Qt::MatchFixedString));
    m_EditBdWidth->setText(action->NewWidth());
}

void TFormActionBorders::Button2Click()
{
    if (m_Action) {
        m_Action->SetNewColor(m_EditBdColor->text());
        // A combo box with no selection writes an empty style rather than any list entry.
        m_Action->SetNewStyle(m_ComboBdStyle->currentIndex() < 0 ? QString() : m_ComboBdStyle->currentText());
        m_Action->SetNewWidth(m_EditBdWidth->text());
    }
    // The dialog closes as accepted even when no action was set; nothing is written in that case.
    accept();
}

void TFormActionBorders::Button1Click()
{
    reject();
}

void TFormActionBorders::SpeedButton1Click()
{
    // An empty result (the colour dialog was cancelled) leaves the field's text as it was.
    if (const auto chosen = ChooseHTMLColor(this, m_EditBdColor->text()))
        m_EditBdColor->setText(*chosen);
}

void TFormActionBorders::showEvent(QShowEvent* event)
{
    // The dialog is centred before the base class shows it.
    CentreDialog(*this, nullptr);
    QDialog::showEvent(event);
}
