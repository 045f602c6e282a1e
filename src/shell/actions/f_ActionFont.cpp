// The "Change font ..." dialog: the colour, family, size, italic and bold of a Font action.

#include "f_ActionFont.h"

#include "CoreActions_Kinds.h"
#include "c_EditValidate.h"
#include "u_ActionDialogSupport.h"
#include "u_GuardedSlot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

// The dialog is laid out at fixed positions. OK runs Button2Click and Cancel runs Button1Click,
// each through a guarded slot.
TFormActionFont::TFormActionFont(QWidget* parent)
    : QDialog(parent)
    , m_EditFontColor(new TEditValidate(this))
    , m_ComboFontFamily(new QComboBox(this))
    , m_EditFontSize(new TEditValidateInteger(this))
    , m_CheckFontItalic(new QCheckBox(QStringLiteral("Italic"), this))
    , m_CheckFontBold(new QCheckBox(QStringLiteral("Bold"), this))
    , m_BtnFontColor(new QToolButton(this))
{
    SetUpToolDialog(*this, QStringLiteral("Change font ..."), QSize(241, 142));
    AddLabel(*this, QStringLiteral("Font"), QRect(8, 4, 225, 18), true);
    AddLabel(*this, QStringLiteral("Color :"), QRect(16, 26, 52, 21));
    m_EditFontColor->setGeometry(70, 26, 120, 21);
    // The colour field is read-only, so a colour can only come from the "..." picker.
    m_EditFontColor->setEnabled(false);
    m_BtnFontColor->setText(QStringLiteral("..."));
    m_BtnFontColor->setGeometry(194, 26, 23, 21);
    AddLabel(*this, QStringLiteral("Family :"), QRect(16, 50, 52, 21));
    m_ComboFontFamily->addItems(FontFamilies());
    m_ComboFontFamily->setGeometry(70, 50, 147, 21);
    AddLabel(*this, QStringLiteral("Size :"), QRect(16, 74, 52, 21));
    m_EditFontSize->setGeometry(70, 74, 40, 21);
    m_CheckFontItalic->setGeometry(118, 74, 56, 21);
    m_CheckFontBold->setGeometry(176, 74, 56, 21);
    const TOkCancel buttons = AddOkCancel(*this, 110);
    m_BtnOK = buttons.OK;
    m_BtnCancel = buttons.Cancel;
    connect(m_BtnOK, &QPushButton::clicked, this, GuardedSlot(this, [this] { Button2Click(); }));
    connect(m_BtnCancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { Button1Click(); }));
    connect(m_BtnFontColor, &QToolButton::clicked, this, GuardedSlot(this, [this] { BtnFontColorClick(); }));
}

// Sorted ignoring case, but std::unique removes only neighbours that are exactly equal. So "Arial"
// and "arial" would both stay in the list.
QStringList TFormActionFont::FontFamilies()
{
    QStringList families = QFontDatabase::families();
    std::stable_sort(families.begin(), families.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

// action must not be null. Italic and bold are ticked only for the exact strings "italic" and
// "bold". The family is matched ignoring case, and an unknown family leaves no entry selected.
void TFormActionFont::SetAction(TVLActionFont* action)
{
    m_Action = action;
    m_CheckFontItalic->setChecked(action->FontStyle() == QLatin1String("italic"));
    m_CheckFontBold->setChecked(action->FontWidth() == QLatin1String("bold"));
    m_EditFontColor->setText(action->FontColor());
    m_ComboFontFamily->setCurrentIndex(m_ComboFontFamily->findText(action->FontFamily(), Qt::MatchFixedString));
    m_EditFontSize->setText(action->FontSize());
}

void TFormActionFont::Button2Click()
{
    // A size of blanks counts as empty. The dialog stays open with the focus on the size field.
    if (m_EditFontSize->text().trimmed().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Warning"),
                             QStringLiteral("The font size can't be empty. Please enter a size."), QMessageBox::Ok);
        m_EditFontSize->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Nothing is written unless OK passes the size check. An unticked box writes "normal", and an
    // unselected family writes an empty string.
    if (m_Action) {
        m_Action->SetFontStyle(m_CheckFontItalic->isChecked() ? QStringLiteral("italic") : QStringLiteral("normal"));
        m_Action->SetFontWidth(m_CheckFontBold->isChecked() ? QStringLiteral("bold") : QStringLiteral("normal"));
        m_Action->SetFontColor(m_EditFontColor->text());
        m_Action->SetFontFamily(m_ComboFontFamily->currentIndex() < 0 ? QString() : m_ComboFontFamily->currentText());
        m_Action->SetFontSize(m_EditFontSize->text());
    }
    accept();
}

void TFormActionFont::Button1Click()
{
    reject();
}

void TFormActionFont::BtnFontColorClick()
{
    if (const auto chosen = ChooseHTMLColor(this, m_EditFontColor->text()))
        m_EditFontColor->setText(*chosen);
}

void TFormActionFont::showEvent(QShowEvent* event)
{
    // Centred with a null owner, which is unlike the GoTo dialog, which centres on its owner
    // window.
    CentreDialog(*this, nullptr);
    QDialog::showEvent(event);
}
