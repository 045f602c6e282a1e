// The "Hyper Text Editor" dialog: a link's address, target and colours, and the text of a new link.

#include "f_HyperTextEditor.h"

#include "RichTextTags.h"
#include "c_ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Default colour for the link and hover colour boxes, and for a new link's text and hover colour.
constexpr TRTColor Blue = 0xFF0000FFu;

} // namespace

TFormHyperTextEditor::TFormHyperTextEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormHyperTextEditor"));
    setWindowTitle(tr("Hyper Text Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* properties = new QGroupBox(tr(" Properties "), this);
    auto* form = new QFormLayout(properties);
    m_Target = new QLineEdit(properties);
    m_Target->setObjectName(QStringLiteral("edtTarget"));
    m_Text = new QLineEdit(properties);
    m_Text->setObjectName(QStringLiteral("edtText"));
    // The text field stays disabled until SetUp is called with kohteAddText, the only kind that
    // supplies new text.
    m_Text->setEnabled(false);
    m_TargetBox = new QComboBox(properties);
    m_TargetBox->setObjectName(QStringLiteral("cbTarget"));
    // Index 1, Blank, is what TargetBlank reports. SetUp picks it for a tag whose first part is
    // "blank".
    m_TargetBox->addItems({tr("Self"), tr("Blank")});
    form->addRow(tr("URL :"), m_Target);
    form->addRow(tr("Text :"), m_Text);
    form->addRow(tr("Target :"), m_TargetBox);
    layout->addWidget(properties);

    auto* style = new QGroupBox(tr(" Style "), this);
    auto* styleForm = new QFormLayout(style);
    m_Color = new TColorBox(tr("Default"), Blue, style);
    m_Color->setObjectName(QStringLiteral("cmbColor"));
    m_BackColor = new TColorBox(tr("&Transparent"), RTNoColor, style);
    m_BackColor->setObjectName(QStringLiteral("cmbBackColor"));
    m_Underline = new QCheckBox(tr("Underline"), style);
    m_Underline->setObjectName(QStringLiteral("cbUnderline"));
    styleForm->addRow(tr("Color:"), m_Color);
    styleForm->addRow(tr("BackColor :"), m_BackColor);
    styleForm->addRow(m_Underline);
    layout->addWidget(style);

    auto* hover = new QGroupBox(tr(" Mouse over style "), this);
    auto* hoverForm = new QFormLayout(hover);
    m_HoverColor = new TColorBox(tr("Default"), Blue, hover);
    m_HoverColor->setObjectName(QStringLiteral("cmbHoverColor"));
    m_HoverBackColor = new TColorBox(tr("&Transparent"), RTNoColor, hover);
    m_HoverBackColor->setObjectName(QStringLiteral("cmbHoverBackColor"));
    hoverForm->addRow(tr("Color:"), m_HoverColor);
    hoverForm->addRow(tr("BackColor :"), m_HoverBackColor);
    layout->addWidget(hover);

    auto* buttons = new QDialogButtonBox(this);
    m_OK = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_OK->setObjectName(QStringLiteral("btnOK"));
    m_OK->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);
    // OK keeps the text for NewText. With an empty URL it also clears Jump, so the accepted style
    // is no longer a link. The caller reads the URL and target through Target and TargetBlank.
    connect(m_OK, &QPushButton::clicked, this, [this] {
        m_NewText = m_Text->text();
        if (m_Target->text().isEmpty())
            m_JumpFontStyle.Jump = false;
        done(QDialog::Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        if (OnHelp)
            OnHelp(5004);
    });

    // OK is usable only while the text is non-empty. During SetUp this handler runs on setText,
    // before SetUp sets OK's state explicitly, and that later setting wins.
    connect(m_Text, &QLineEdit::textChanged, this, [this](const QString& text) { m_OK->setEnabled(!text.isEmpty()); });
    // Each colour box writes straight into m_JumpFontStyle, so the accepted style holds the last
    // choice without any further copy.
    m_Color->Changed = [this](TRTColor c) { m_JumpFontStyle.Color = c; };
    m_BackColor->Changed = [this](TRTColor c) { m_JumpFontStyle.BackColor = c; };
    m_HoverColor->Changed = [this](TRTColor c) { m_JumpFontStyle.HoverColor = c; };
    m_HoverBackColor->Changed = [this](TRTColor c) { m_JumpFontStyle.HoverBackColor = c; };
    connect(m_Underline, &QCheckBox::toggled, this, [this](bool on) { m_JumpFontStyle.Underline = on; });
}

void TFormHyperTextEditor::SetUp(const QString& text, const QString& tag, TKoHyperTextEditor kind,
                                 const TRTTextStyle& style)
{
    m_JumpFontStyle = style;
    m_Text->setText(text);
    m_Target->clear();
    if (!tag.isEmpty()) {
        // A tag is used only if it splits into exactly two comma-text parts, the target and then
        // the URL. For example, "blank" plus an address selects Blank and fills in the URL. Any
        // other count leaves the URL empty and the target box as it was.
        const QStringList parts = CommaTextToStrings(tag);
        if (parts.size() == 2) {
            m_TargetBox->setCurrentIndex(parts[0] == QLatin1String("blank") ? 1 : 0);
            m_Target->setText(parts[1]);
        }
    }
    m_Kind = kind;
    if (tag.isEmpty()) {
        // A new link: blue and underlined, no backgrounds.
        m_JumpFontStyle.Jump = true;
        m_JumpFontStyle.Underline = true;
        m_JumpFontStyle.Color = Blue;
        m_JumpFontStyle.HoverColor = Blue;
        m_JumpFontStyle.BackColor = RTNoColor;
        m_JumpFontStyle.HoverBackColor = RTNoColor;
    }
    // In kohteAddText mode OK starts disabled, even when text was passed in, and turns on at the
    // first edit that leaves text. Other kinds start with OK enabled.
    const bool addText = kind == TKoHyperTextEditor::kohteAddText;
    m_Text->setEnabled(addText);
    m_OK->setEnabled(!addText);
    m_Color->SetColor(m_JumpFontStyle.Color);
    m_BackColor->SetColor(m_JumpFontStyle.BackColor);
    m_HoverColor->SetColor(m_JumpFontStyle.HoverColor);
    m_HoverBackColor->SetColor(m_JumpFontStyle.HoverBackColor);
    {
        // The blocker stops the toggled handler while the box is set from the style.
        QSignalBlocker blocker(m_Underline);
        m_Underline->setChecked(m_JumpFontStyle.Underline);
    }
}

QString TFormHyperTextEditor::Target() const
{
    return m_Target->text();
}

bool TFormHyperTextEditor::TargetBlank() const
{
    // Index 1 is the Blank item.
    return m_TargetBox->currentIndex() == 1;
}
