// The "Font" dialog: edits one text style, shows it in a sample and applies it to the selection.

#include "f_FontEditor.h"

#include "c_ColorButton.h"
#include "c_RichTextEdit.h"
#include "u_StyleDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

// Builds the controls from top to bottom, then wires them up. Every handler edits only m_Working
// and redraws the sample, so nothing reaches the editor until Apply. The handlers that check
// m_Updating do nothing while FillControls copies m_Working into the controls.
TfrmText::TfrmText(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmText"));
    setWindowTitle(tr("Font"));
    auto* layout = new QVBoxLayout(this);

    auto* fontGroup = new QGroupBox(tr(" Font  "), this);
    auto* fontForm = new QFormLayout(fontGroup);
    m_Family = new QComboBox(fontGroup);
    m_Family->setObjectName(QStringLiteral("cbxFontFamily"));
    // The family list holds the installed families. SetUp and ChooseFont append any name that is
    // not among them, so findText can still select it.
    m_Family->addItems(QFontDatabase::families());
    fontForm->addRow(tr("Font Family :"), m_Family);
    auto* sizeRow = new QHBoxLayout;
    m_Size = new QComboBox(fontGroup);
    m_Size->setObjectName(QStringLiteral("cbxFontSize"));
    // The box is editable so any size can be typed. NoInsert keeps typed sizes out of the list,
    // and the event filter installed below on its line edit catches Escape, Enter and Return.
    m_Size->setEditable(true);
    m_Size->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_Size->addItem(QString::number(size));
    m_Size->lineEdit()->installEventFilter(this);
    auto* fontButton = new QToolButton(fontGroup);
    fontButton->setObjectName(QStringLiteral("spdBtnFont"));
    fontButton->setText(QStringLiteral("..."));
    sizeRow->addWidget(m_Size, 1);
    sizeRow->addWidget(fontButton);
    fontForm->addRow(tr("Size:"), sizeRow);
    layout->addWidget(fontGroup);

    auto* row = new QHBoxLayout;
    auto* styleGroup = new QGroupBox(tr(" Style "), this);
    auto* styleLayout = new QVBoxLayout(styleGroup);
    m_Bold = new QCheckBox(tr("Bold"), styleGroup);
    m_Bold->setObjectName(QStringLiteral("cbBold"));
    m_Italic = new QCheckBox(tr("Italic"), styleGroup);
    m_Italic->setObjectName(QStringLiteral("cbItalic"));
    styleLayout->addWidget(m_Bold);
    styleLayout->addWidget(m_Italic);
    row->addWidget(styleGroup);
    auto* effectsGroup = new QGroupBox(tr(" Effects "), this);
    auto* effectsLayout = new QVBoxLayout(effectsGroup);
    m_Underline = new QCheckBox(tr("Underline"), effectsGroup);
    m_Underline->setObjectName(QStringLiteral("cbUnderline"));
    m_Strike = new QCheckBox(tr("Strikethrough"), effectsGroup);
    m_Strike->setObjectName(QStringLiteral("cbStrikethrough"));
    m_Overline = new QCheckBox(tr("Overline"), effectsGroup);
    m_Overline->setObjectName(QStringLiteral("cbOverline"));
    effectsLayout->addWidget(m_Underline);
    effectsLayout->addWidget(m_Strike);
    effectsLayout->addWidget(m_Overline);
    row->addWidget(effectsGroup);
    layout->addLayout(row);

    auto* spacingGroup = new QGroupBox(tr(" Character Spacing "), this);
    auto* spacingForm = new QFormLayout(spacingGroup);
    m_Spacing = new QSpinBox(spacingGroup);
    m_Spacing->setObjectName(QStringLiteral("spedtCharSpace"));
    // The spin box holds only the magnitude of the spacing. TakeSpacing gives it its sign from the
    // Condensed and Expensed buttons, which one QButtonGroup keeps exclusive.
    m_Spacing->setRange(0, RTMaxCharSpacing);
    spacingForm->addRow(tr("Space :"), m_Spacing);
    auto* kindRow = new QHBoxLayout;
    auto* kind = new QButtonGroup(this);
    m_Condensed = MakeToggleButton(spacingGroup, "spBtnCondensed", tr("Condensed"), kind);
    m_Expanded = MakeToggleButton(spacingGroup, "spdBtnExpensed", tr("Expensed"), kind);
    kindRow->addWidget(m_Condensed);
    kindRow->addWidget(m_Expanded);
    // Expensed is the starting kind. It matches a spacing of zero, which FillControls also shows
    // as Expensed.
    m_Expanded->setChecked(true);
    kindRow->addStretch();
    spacingForm->addRow(tr("Kind :"), kindRow);
    layout->addWidget(spacingGroup);

    auto* colorGroup = new QGroupBox(tr(" Colors "), this);
    auto* colorForm = new QFormLayout(colorGroup);
    m_Color = new TColorBox(tr("&Automatic"), RTBlack, colorGroup);
    m_Color->setObjectName(QStringLiteral("colCmboTextColor"));
    m_BackColor = new TColorBox(tr("&Transparent"), RTNoColor, colorGroup);
    m_BackColor->setObjectName(QStringLiteral("colCmboBackTextColor"));
    colorForm->addRow(tr("Color :"), m_Color);
    colorForm->addRow(tr("Background Color :"), m_BackColor);
    layout->addWidget(colorGroup);

    m_Sample = AddStyleSample(*this, *layout, 60);
    // Help uses context 5002, and the two callbacks are this dialog's own Apply and Revert.
    AddStyleDialogButtons(
        *this, *layout, [this] { if (OnHelp) OnHelp(5002); }, false, [this] { Apply(); }, [this] { Revert(); });

    connect(m_Family, &QComboBox::textActivated, this, [this](const QString& name) {
        if (m_Updating)
            return;
        m_Working.FontName = name;
        UpdateSample();
    });
    // A size picked from the list goes through TakeSize(false), so bad text becomes 10 instead of
    // being refused. Typed text that ends with editingFinished goes through TakeSize(true), which
    // refuses it and restores the working size.
    connect(m_Size, &QComboBox::textActivated, this, [this] { TakeSize(false); });
    connect(m_Size->lineEdit(), &QLineEdit::editingFinished, this, [this] { TakeSize(true); });
    // Binds a check box to one bool member of m_Working through a pointer to member, so the five
    // style flags share one handler.
    const auto flag = [this](QCheckBox* box, bool TRTTextStyle::*member) {
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
            if (m_Updating)
                return;
            m_Working.*member = on;
            UpdateSample();
        });
    };
    flag(m_Bold, &TRTTextStyle::Bold);
    flag(m_Italic, &TRTTextStyle::Italic);
    flag(m_Underline, &TRTTextStyle::Underline);
    flag(m_Strike, &TRTTextStyle::StrikeOut);
    flag(m_Overline, &TRTTextStyle::Overline);
    connect(m_Spacing, &QSpinBox::valueChanged, this, [this] { TakeSpacing(); });
    connect(kind, &QButtonGroup::buttonClicked, this, [this] { TakeSpacing(); });
    // The colour boxes report through their Changed callbacks rather than signals, and these
    // callbacks have no m_Updating check.
    m_Color->Changed = [this](TRTColor color) {
        m_Working.Color = color;
        UpdateSample();
    };
    m_BackColor->Changed = [this](TRTColor color) {
        m_Working.BackColor = color;
        UpdateSample();
    };
    connect(fontButton, &QToolButton::clicked, this, [this] { ChooseFont(); });
}

void TfrmText::SetUp(int styleNo, TRichTextEdit& editor)
{
    // m_Application must be set up before anything is applied or reverted. m_StyleNo is kept for
    // Revert, which makes it the current text style again.
    m_Application.SetUp(editor);
    m_StyleNo = styleNo;
    m_Working = editor.Styles().Text(styleNo);
    // An unknown but non-empty family is appended here. Otherwise setCurrentIndex(-1) in
    // FillControls would leave the family box with nothing selected.
    if (m_Family->findText(m_Working.FontName) < 0 && !m_Working.FontName.isEmpty())
        m_Family->addItem(m_Working.FontName);
    UpdateSample();
    FillControls();
}

void TfrmText::TakeSpacing()
{
    if (m_Updating)
        return;
    // For example, 3 with Condensed checked gives -3, and 0 gives 0 under either button.
    const int value = std::max(m_Spacing->value(), 0);
    m_Working.CharSpacing = m_Condensed->isChecked() ? -value : value;
    UpdateSample();
}

void TfrmText::FillControls()
{
    // m_Updating stays true for the whole copy, so the toggled and valueChanged handlers do not
    // write half-filled controls back into m_Working.
    m_Updating = true;
    m_Family->setCurrentIndex(m_Family->findText(m_Working.FontName));
    m_Size->setEditText(QString::number(m_Working.Size));
    m_Color->SetColor(m_Working.Color);
    m_BackColor->SetColor(m_Working.BackColor);
    m_Bold->setChecked(m_Working.Bold);
    m_Italic->setChecked(m_Working.Italic);
    m_Underline->setChecked(m_Working.Underline);
    m_Strike->setChecked(m_Working.StrikeOut);
    m_Overline->setChecked(m_Working.Overline);
    // abs and the button pair split the signed spacing: -3 shows 3 with Condensed, while 0 and
    // positive values show Expensed.
    m_Spacing->setValue(std::abs(m_Working.CharSpacing));
    (m_Working.CharSpacing >= 0 ? m_Expanded : m_Condensed)->setChecked(true);
    m_Updating = false;
}

void TfrmText::UpdateSample()
{
    // The sample is one centred paragraph with no space after it. It uses a stylesheet whose text
    // style 0 is the working style, and its single run refers to style 0.
    TRTStyleSheet sheet = TRTStyleSheet::Initial();
    sheet.TextStyles[0] = m_Working;
    sheet.ParaStyles[0].Alignment = TRTAlignment::Center;
    sheet.ParaStyles[0].SpaceAfter = 0;
    TRTDocument document;
    TRTParagraph paragraph;
    paragraph.Items.emplace_back(TRTRun{0, tr("AaBbYyZz"), QString()});
    document.Blocks.emplace_back(std::move(paragraph));
    ShowStyleSample(*m_Sample, document, sheet, false);
}

bool TfrmText::TakeSize(bool refuseBadText)
{
    // Empty text is ignored and returns false without touching m_Working or the box.
    const QString text = m_Size->currentText().trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    int size = text.toInt(&ok);
    // This branch catches text that is not an integer or lies outside
    // RTMinFontSize..RTMaxFontSize. With refuseBadText set, the working size is restored;
    // otherwise the size becomes 10, for example when "abc" or a value past RTMaxFontSize comes
    // from the list.
    if (!ok || size < RTMinFontSize || size > RTMaxFontSize) {
        if (refuseBadText) {
            m_Size->setEditText(QString::number(m_Working.Size));
            return false;
        }
        size = 10;
    }
    m_Working.Size = size;
    // The accepted value is written back in canonical form, so " 012 " shows as "12".
    m_Size->setEditText(QString::number(size));
    UpdateSample();
    return true;
}

bool TfrmText::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the size box's line edit are handled here; every other event goes to
    // QDialog's filter.
    if (watched == m_Size->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Escape restores the size and leaves the dialog open.
            m_Size->setEditText(QString::number(m_Working.Size));
            return true;
        }
        // Enter and Return are consumed here: they check the size with refusal and go no further
        // than the size box.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            TakeSize(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmText::ChooseFont()
{
    // The font dialog starts from the working family, size and flags. Colour, background and
    // character spacing are not part of a QFont, so they keep their current values.
    QFont start(m_Working.FontName);
    start.setPointSize(m_Working.Size);
    start.setBold(m_Working.Bold);
    start.setItalic(m_Working.Italic);
    start.setUnderline(m_Working.Underline);
    start.setStrikeOut(m_Working.StrikeOut);
    start.setOverline(m_Working.Overline);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, start, this);
    if (!ok)
        return;
    m_Working.FontName = font.family();
    // pointSize() is not positive for a font sized in pixels, and 10 is used then. The result is
    // clamped into RTMinFontSize..RTMaxFontSize.
    m_Working.Size = std::clamp(font.pointSize() > 0 ? font.pointSize() : 10, RTMinFontSize, RTMaxFontSize);
    m_Working.Bold = font.bold();
    m_Working.Italic = font.italic();
    m_Working.Underline = font.underline();
    m_Working.StrikeOut = font.strikeOut();
    m_Working.Overline = font.overline();
    if (m_Family->findText(m_Working.FontName) < 0)
        m_Family->addItem(m_Working.FontName);
    // FillControls runs with m_Updating set, so the controls change without feeding back into
    // m_Working; UpdateSample then redraws the sample.
    FillControls();
    UpdateSample();
}

void TfrmText::Apply()
{
    // The callback assigns a copy of the working style. Each text style the editor hands to it is
    // replaced whole, and the int argument is ignored.
    const TRTTextStyle working = m_Working;
    m_Application.Apply([&working](TRichTextEdit& editor) {
        editor.ConvertTextStyles([&working](TRTTextStyle& style, int) { style = working; });
    });
}

void TfrmText::Revert()
{
    // When m_Application reports nothing to take back, the editor is left as it is.
    if (!m_Application.Revert())
        return;
    TRichTextEdit& editor = *m_Application.Editor();
    // If the selection was empty at Apply, the editor's current text style is set back to the
    // style number given to SetUp.
    if (m_Application.SelectionWasEmpty())
        editor.SetCurrentTextStyle(m_StyleNo);
    editor.viewport()->update();
}

void TfrmText::reject()
{
    // The close button and Escape keep whatever was applied.
    QDialog::reject();
}
