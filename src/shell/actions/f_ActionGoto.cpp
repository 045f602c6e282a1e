// The "Go to URL ..." dialog: the address and the target window of a GoTo action.

#include "f_ActionGoto.h"

#include "CoreActions_Kinds.h"
#include "c_EditValidate.h"
#include "u_ActionDialogSupport.h"
#include "u_GuardedSlot.h"

#include <QComboBox>
#include <QPushButton>

// Fixed layout with an address field and a two-entry target list. OK runs Button2Click and Cancel
// runs Button1Click.
TFormActionGoto::TFormActionGoto(QWidget* parent)
    : QDialog(parent), m_EditURL(new TEditValidate(this)), m_ComboTarget(new QComboBox(this))
{
    SetUpToolDialog(*this, QStringLiteral("Go to URL ..."), QSize(240, 115));
    AddLabel(*this, QStringLiteral("URL to go to"), QRect(8, 4, 224, 18), true);
    AddLabel(*this, QStringLiteral("URL :"), QRect(16, 28, 52, 21));
    m_EditURL->setGeometry(70, 28, 160, 21);
    AddLabel(*this, QStringLiteral("Target :"), QRect(16, 54, 52, 21));
    m_ComboTarget->addItems({QStringLiteral("Self"), QStringLiteral("Blank")});
    m_ComboTarget->setGeometry(70, 54, 160, 21);
    const TOkCancel buttons = AddOkCancel(*this, 84);
    m_BtnOK = buttons.OK;
    m_BtnCancel = buttons.Cancel;
    connect(m_BtnOK, &QPushButton::clicked, this, GuardedSlot(this, [this] { Button2Click(); }));
    connect(m_BtnCancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { Button1Click(); }));
}

void TFormActionGoto::SetAction(TVLActionGoTo* action)
{
    m_Action = action;
    m_EditURL->setText(action->URL());
    // The target is matched ignoring case. An unknown target leaves no entry selected, so OK then
    // writes an empty target.
    m_ComboTarget->setCurrentIndex(m_ComboTarget->findText(action->Target(), Qt::MatchFixedString));
}

void TFormActionGoto::Button2Click()
{
    if (m_Action) {
        // The action changes only here, on OK; Cancel leaves it untouched.
        m_Action->SetURL(m_EditURL->text());
        m_Action->SetTarget(m_ComboTarget->currentIndex() < 0 ? QString() : m_ComboTarget->currentText());
    }
    accept();
}

void TFormActionGoto::Button1Click()
{
    reject();
}

void TFormActionGoto::showEvent(QShowEvent* event)
{
    // Centred over the window that owns the dialog.
    CentreDialog(*this, OwnerWindow(*this));
    QDialog::showEvent(event);
}
