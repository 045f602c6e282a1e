// The "Edit text..." dialog: a multi-line text in a sizeable tool window.

#include "f_CaptionEdit.h"

#include "u_ActionDialogSupport.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormCaptionEdit::TFormCaptionEdit(QWidget* parent)
    : QDialog(parent)
    , m_MemoText(new QPlainTextEdit(this))
    , m_BtnOK(new QPushButton(QStringLiteral("OK"), this))
    , m_BtnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    // The title and the starting size of 411 by 381 pixels are set before the layout is built.
    SetUpToolDialog(*this, QStringLiteral("Edit text..."), QSize(411, 381), true);
    // With the scroll bar always shown, the text area keeps the same width whether the text fits
    // or not.
    m_MemoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_BtnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_BtnOK);
    buttons->addWidget(m_BtnCancel);
    auto* layout = new QVBoxLayout(this);
    // The stretch factor of 1 gives the memo all the height the dialog gains when it is resized,
    // while the button row keeps its own height.
    layout->addWidget(m_MemoText, 1);
    layout->addLayout(buttons);
    connect(m_BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCaptionEdit::SetText(const QString& text)
{
    // All of the text is selected after it is set, so typing replaces the whole text at once.
    m_MemoText->setPlainText(text);
    m_MemoText->selectAll();
}

QString TFormCaptionEdit::Text() const
{
    return m_MemoText->toPlainText();
}

void TFormCaptionEdit::showEvent(QShowEvent* event)
{
    // The dialog is centred over its owner each time it is shown, before the base class handles
    // the event.
    CentreDialog(*this, OwnerWindow(*this));
    QDialog::showEvent(event);
}
