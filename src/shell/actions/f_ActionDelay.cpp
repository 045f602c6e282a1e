// The "Change Delay ..." dialog: the new delay of a Delay action in milliseconds.

#include "f_ActionDelay.h"

#include "CoreActions_Kinds.h"
#include "c_EditValidate.h"
#include "u_ActionDialogSupport.h"
#include "u_GuardedSlot.h"

#include <QPushButton>

// The edit field is created in the initializer list with the dialog as its parent, so it exists
// before the body places it between the "Delay :" and "ms" labels.
TFormActionDelay::TFormActionDelay(QWidget* parent) : QDialog(parent), m_EdtDelay(new TEditValidateInteger(this))
{
    SetUpToolDialog(*this, QStringLiteral("Change Delay ..."), QSize(242, 96));
    AddLabel(*this, QStringLiteral("Delay :"), QRect(16, 20, 52, 21));
    m_EdtDelay->setGeometry(70, 20, 120, 21);
    AddLabel(*this, QStringLiteral("ms"), QRect(196, 20, 30, 21));
    const TOkCancel buttons = AddOkCancel(*this, 62);
    m_BtnOK = buttons.OK;
    m_BtnCancel = buttons.Cancel;
    // OK is wired to Button2Click and Cancel to Button1Click, so the numbers in the names run
    // opposite to the buttons' order.
    connect(m_BtnOK, &QPushButton::clicked, this, GuardedSlot(this, [this] { Button2Click(); }));
    connect(m_BtnCancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { Button1Click(); }));
}

// The action pointer is kept, not copied, and must not be null here because it is read at once to
// fill the edit.
void TFormActionDelay::SetAction(TVLActionDelay* action)
{
    m_Action = action;
    m_EdtDelay->setText(action->NewDelay());
}

void TFormActionDelay::Button2Click()
{
    // Without a prior SetAction, OK closes the dialog and writes nothing.
    if (m_Action)
        m_Action->SetNewDelay(m_EdtDelay->text());
    accept();
}

void TFormActionDelay::Button1Click()
{
    reject();
}

void TFormActionDelay::showEvent(QShowEvent* event)
{
    // The dialog is centred before the base show handling runs, with no reference window given.
    CentreDialog(*this, nullptr);
    QDialog::showEvent(event);
}
