// The "Paragraph" dialog: edits one paragraph style with a sample and applies it to the paragraphs.

#include "f_ParagraphEditor.h"

#include "c_ColorButton.h"
#include "c_RichTextEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Positions of the offset boxes in m_Offsets, in the order their names and captions are listed:
// Left, Top, Right, Bottom.
enum { OffLeft, OffTop, OffRight, OffBottom };

// Border side flags in the order of the side buttons (Top, Bottom, Left, Right). A button's index
// picks its flag, and SideButton searches this array to find the index.
const TRTBorderSide Sides[] = {RTSideTop, RTSideBottom, RTSideLeft, RTSideRight};

} // namespace

// Scales a length to a quarter for the sample. In the default rounding mode it rounds to nearest
// with halves going to the even neighbour: 10 gives 2, 6 gives 2, 7 gives 2 and 2 gives 0.
int TfrmParagraph::Quarter(int value)
{
    return int(std::nearbyint(value / 4.0));
}

QSpinBox* TfrmParagraph::MakeSpin(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    return box;
}

// The controls show full-size lengths, while m_Working keeps them at a quarter for the sample.
// AppliedStyle rebuilds the full-size style from the boxes when it is applied.
TfrmParagraph::TfrmParagraph(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParagraph"));
    setWindowTitle(tr("Paragraph"));
    auto* layout = new QVBoxLayout(this);

    auto* alignGroup = new QGroupBox(tr(" Alignement "), this);
    auto* alignLayout = new QHBoxLayout(alignGroup);
    auto* alignButtons = new QButtonGroup(this);
    const char* alignNames[] = {"spdBtnALeft", "spdBtnACenter", "spdBtnARight", "spdBtnAJustify"};
    const QString alignCaptions[] = {tr("Align Left"), tr("Center"), tr("Align Right"), tr("Justify")};
    // m_Align is indexed by the alignment's integer value, so FillControls relies on the buttons
    // being in the order Left, Center, Right, Justify.
    for (int i = 0; i < 4; ++i) {
        m_Align[i] = MakeToggleButton(alignGroup, alignNames[i], alignCaptions[i], alignButtons);
        alignLayout->addWidget(m_Align[i]);
    }
    m_Align[0]->setChecked(true);
    layout->addWidget(alignGroup);

    auto* propGroup = new QGroupBox(tr(" Properties "), this);
    auto* prop = new QGridLayout(propGroup);
    m_SpaceBefore = MakeSpin(propGroup, "spEdtSpaceBef", 0, 1000);
    m_SpaceAfter = MakeSpin(propGroup, "spEdtSpaceAft", 0, 255);
    m_LeftIndent = MakeSpin(propGroup, "spEdtLeftIndent", 0, 255);
    m_RightIndent = MakeSpin(propGroup, "spEdtRightIndent", 0, 255);
    m_FirstIndent = MakeSpin(propGroup, "spEdtFirstLineIndent", 0, 255);
    m_BackColor = new TColorBox(tr("&Transparent"), RTNoColor, propGroup);
    m_BackColor->setObjectName(QStringLiteral("colCmboBackColor"));
    prop->addWidget(new QLabel(tr("Spaces :"), propGroup), 0, 0);
    prop->addWidget(new QLabel(tr("Before:"), propGroup), 0, 1);
    prop->addWidget(m_SpaceBefore, 0, 2);
    prop->addWidget(new QLabel(tr("After:"), propGroup), 0, 3);
    prop->addWidget(m_SpaceAfter, 0, 4);
    prop->addWidget(new QLabel(tr("Color :"), propGroup), 1, 0);
    prop->addWidget(m_BackColor, 1, 1, 1, 4);
    prop->addWidget(new QLabel(tr("Indent :"), propGroup), 2, 0);
    prop->addWidget(new QLabel(tr("Left :"), propGroup), 2, 1);
    prop->addWidget(m_LeftIndent, 2, 2);
    prop->addWidget(new QLabel(tr("Right :"), propGroup), 2, 3);
    prop->addWidget(m_RightIndent, 2, 4);
    prop->addWidget(new QLabel(tr("First Line :"), propGroup), 3, 1);
    prop->addWidget(m_FirstIndent, 3, 2);
    layout->addWidget(propGroup);

    auto* borderGroup = new QGroupBox(tr(" Border "), this);
    auto* border = new QGridLayout(borderGroup);
    m_BorderColor = new TColorBox(tr("&Automatic"), RTBlack, borderGroup);
    m_BorderColor->setObjectName(QStringLiteral("colCmboBorderColor"));
    m_BorderWidth = MakeSpin(borderGroup, "spEdtBorderWidth", 0, 255);
    auto* styleButtons = new QButtonGroup(this);
    m_StyleNone = MakeToggleButton(borderGroup, "spdBtnStyleNone", tr("None"), styleButtons);
    m_StyleSingle = MakeToggleButton(borderGroup, "spdBtnStyleSingle", tr("Single"), styleButtons);
    m_StyleNone->setChecked(true);
    border->addWidget(new QLabel(tr("Color :"), borderGroup), 0, 0);
    border->addWidget(m_BorderColor, 0, 1, 1, 3);
    border->addWidget(new QLabel(tr("Width :"), borderGroup), 1, 0);
    border->addWidget(m_BorderWidth, 1, 1);
    border->addWidget(m_StyleNone, 1, 2);
    border->addWidget(m_StyleSingle, 1, 3);
    border->addWidget(new QLabel(tr("Offsetts :"), borderGroup), 2, 0);
    const char* offsetNames[] = {"spEdtOffLeft", "spEdtOffTop", "spEdtOffRight", "spEdtOffBottom"};
    const QString offsetCaptions[] = {tr("Left :"), tr("Top :"), tr("Right :"), tr("Bottom :")};
    for (int i = 0; i < 4; ++i) {
        m_Offsets[i] = MakeSpin(borderGroup, offsetNames[i], 0, 255);
        // The offsets sit two per row, Left and Top on the first row and Right and Bottom on the
        // second, each label followed by its box.
        border->addWidget(new QLabel(offsetCaptions[i], borderGroup), 3 + i / 2, (i % 2) * 2);
        border->addWidget(m_Offsets[i], 3 + i / 2, (i % 2) * 2 + 1);
    }
    m_SameForAll = new QCheckBox(tr("Same for all"), borderGroup);
    m_SameForAll->setObjectName(QStringLiteral("cbOffSameForAll"));
    border->addWidget(m_SameForAll, 5, 0, 1, 4);
    layout->addWidget(borderGroup);

    m_Sample = AddStyleSample(*this, *layout, 110);
    // The sample's buttons of the border sides, under it.
    auto* sideRow = new QHBoxLayout;
    const char* sideNames[] = {"spdBtnBorderTop", "spdBtnBorderBottom", "spdBtnBorderLeft", "spdBtnBorderRight"};
    const QString sideCaptions[] = {tr("Top"), tr("Bottom"), tr("Left"), tr("Right")};
    for (int i = 0; i < 4; ++i) {
        m_Sides[i] = MakeToggleButton(this, sideNames[i], sideCaptions[i]);
        // All four sides start checked; FillControls then sets them from the style's BorderSides.
        m_Sides[i]->setChecked(true);
        sideRow->addWidget(m_Sides[i]);
        connect(m_Sides[i], &QToolButton::toggled, this, [this, i](bool on) {
            if (m_Updating)
                return;
            // Sets or clears only this button's side flag in m_Working and leaves the other sides
            // alone.
            m_Working.BorderSides = on ? m_Working.BorderSides | Sides[i] : m_Working.BorderSides & ~Sides[i];
            UpdateSample();
        });
    }
    sideRow->addStretch();
    layout->addLayout(sideRow);
    AddStyleDialogButtons(
        *this, *layout, [this] { if (OnHelp) OnHelp(5003); }, true, [this] { Apply(); }, [this] { Revert(); });

    connect(alignButtons, &QButtonGroup::idClicked, this, [this](int id) {
        // The button's id in the group is cast directly to TRTAlignment, so the ids must follow
        // the enum's order.
        m_Working.Alignment = TRTAlignment(id);
        UpdateSample();
    });
    m_BackColor->Changed = [this](TRTColor color) {
        m_Working.BackColor = color;
        UpdateSample();
    };
    m_BorderColor->Changed = [this](TRTColor color) {
        m_Working.BorderColor = color;
        UpdateSample();
    };
    LengthChanged(m_SpaceBefore, &TRTParaStyle::SpaceBefore);
    LengthChanged(m_SpaceAfter, &TRTParaStyle::SpaceAfter);
    LengthChanged(m_LeftIndent, &TRTParaStyle::LeftIndent);
    LengthChanged(m_RightIndent, &TRTParaStyle::RightIndent);
    LengthChanged(m_FirstIndent, &TRTParaStyle::FirstIndent);
    // A value of zero is pushed back to 1. That setValue emits valueChanged again with 1, which
    // does the work, so this call returns. The sample width is a quarter of the value: 1 and 2
    // both give 0, and 3 gives 1.
    connect(m_BorderWidth, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_Updating)
            return;
        if (value <= 0) {
            m_BorderWidth->setValue(1);
            return;
        }
        m_Working.BorderWidth = Quarter(value);
        UpdateSample();
    });
    connect(m_StyleNone, &QToolButton::clicked, this, [this] {
        m_Working.BorderStyle = TRTBorderStyle::None;
        UpdateSample();
    });
    connect(m_StyleSingle, &QToolButton::clicked, this, [this] {
        m_Working.BorderStyle = TRTBorderStyle::Solid;
        UpdateSample();
    });
    // Checking the box sets all four offsets to their rounded average: for example, 4, 8, 8 and 9
    // sum to 29 and become 7 each. Unchecking it changes nothing.
    connect(m_SameForAll, &QCheckBox::toggled, this, [this](bool on) {
        if (m_Updating || !on)
            return;
        int sum = 0;
        for (QSpinBox* box : m_Offsets)
            sum += box->value();
        SetOffsets(int(std::nearbyint(sum / 4.0)), true);
        UpdateSample();
    });
    for (QSpinBox* box : m_Offsets)
        connect(box, &QSpinBox::valueChanged, this, [this, box] { OffsetChanged(box); });
}

// Connects a spin box to one int member of m_Working through a pointer to member. The member
// receives a quarter of the value, and never less than zero.
void TfrmParagraph::LengthChanged(QSpinBox* box, int TRTParaStyle::*member)
{
    connect(box, &QSpinBox::valueChanged, this, [this, member](int value) {
        if (m_Updating)
            return;
        m_Working.*member = Quarter(std::max(value, 0));
        UpdateSample();
    });
}

void TfrmParagraph::OffsetChanged(QSpinBox* box)
{
    if (m_Updating)
        return;
    const int value = std::max(box->value(), 0);
    // With Same for all checked, the edited value is copied to the other three boxes and its
    // quarter becomes the sample padding.
    if (m_SameForAll->isChecked())
        SetOffsets(value, true);
    else
        // The text keeps one border padding: the sample shows the offsets' average.
        m_Working.BorderPadding = Quarter(AppliedStyle().BorderPadding);
    UpdateSample();
}

void TfrmParagraph::SetOffsets(int value, bool toSample)
{
    // m_Updating keeps each setValue from re-entering OffsetChanged. It is false on return,
    // whatever its value was before.
    m_Updating = true;
    if (toSample)
        m_Working.BorderPadding = Quarter(value);
    for (QSpinBox* box : m_Offsets)
        box->setValue(value);
    m_Updating = false;
}

QToolButton& TfrmParagraph::SideButton(TRTBorderSide side) const
{
    // Looks the side up in Sides; its position there is the index of its button.
    return *m_Sides[std::find(std::begin(Sides), std::end(Sides), side) - std::begin(Sides)];
}

void TfrmParagraph::SetUp(int styleNo, TRichTextEdit& editor)
{
    m_Application.SetUp(editor);
    // Only the paragraph style is copied; the style number is not kept.
    m_Working = editor.Styles().Para(styleNo);
    FillControls();
}

void TfrmParagraph::FillControls()
{
    // The alignment and colour are set before m_Updating. setChecked does not emit clicked, so
    // idClicked stays silent.
    m_Align[int(m_Working.Alignment)]->setChecked(true);
    m_BackColor->SetColor(m_Working.BackColor);
    m_Updating = true;
    m_LeftIndent->setValue(m_Working.LeftIndent);
    m_RightIndent->setValue(m_Working.RightIndent);
    m_FirstIndent->setValue(m_Working.FirstIndent);
    m_SpaceBefore->setValue(m_Working.SpaceBefore);
    m_SpaceAfter->setValue(m_Working.SpaceAfter);
    // Once the boxes show the full values, the working lengths are scaled down for the sample. For
    // example, a left indent of 20 shows as 20 and is drawn as 5.
    m_Working.LeftIndent = Quarter(m_Working.LeftIndent);
    m_Working.RightIndent = Quarter(m_Working.RightIndent);
    m_Working.FirstIndent = Quarter(m_Working.FirstIndent);
    m_Working.SpaceBefore = Quarter(m_Working.SpaceBefore);
    m_Working.SpaceAfter = Quarter(m_Working.SpaceAfter);
    // A border style other than None or Solid leaves the style buttons as they were.
    if (m_Working.BorderStyle == TRTBorderStyle::None)
        m_StyleNone->setChecked(true);
    else if (m_Working.BorderStyle == TRTBorderStyle::Solid)
        m_StyleSingle->setChecked(true);
    m_BorderColor->SetColor(m_Working.BorderColor);
    m_BorderWidth->setValue(m_Working.BorderWidth);
    m_Working.BorderWidth = Quarter(m_Working.BorderWidth);
    for (int i = 0; i < 4; ++i)
        m_Sides[i]->setChecked(m_Working.BorderSides & Sides[i]);
    // The text keeps one padding for the four sides: they start equal.
    m_SameForAll->setChecked(true);
    m_Updating = false;
    // This call comes after m_Updating is cleared, because SetOffsets sets and clears the flag
    // itself. The padding becomes a quarter, and every box shows the full padding.
    SetOffsets(m_Working.BorderPadding, true);
    UpdateSample();
}

TRTParaStyle TfrmParagraph::AppliedStyle() const
{
    TRTParaStyle style = m_Working;
    // Takes the full-size values from the boxes, with a border width of at least 1. The padding is
    // the rounded average of the four offsets, and the whole style then passes through ClampStyle.
    style.BorderWidth = std::max(1, m_BorderWidth->value());
    style.LeftIndent = m_LeftIndent->value();
    style.RightIndent = m_RightIndent->value();
    style.FirstIndent = m_FirstIndent->value();
    style.SpaceBefore = m_SpaceBefore->value();
    style.SpaceAfter = m_SpaceAfter->value();
    int sum = 0;
    for (QSpinBox* box : m_Offsets)
        sum += box->value();
    style.BorderPadding = int(std::nearbyint(sum / 4.0));
    ClampStyle(style);
    return style;
}

void TfrmParagraph::UpdateSample()
{
    TRTStyleSheet sheet = TRTStyleSheet::Initial();
    // Paragraph style 1 is the working style, which assumes Initial() provides exactly one
    // paragraph style. Text style 1 is the small italic filler face, and text style 0 is shrunk to
    // 6 to match it.
    sheet.ParaStyles[0].SpaceAfter = 1;
    sheet.ParaStyles.push_back(m_Working);
    ClampStyle(sheet.ParaStyles[1]);
    TRTTextStyle small;
    small.FontName = QStringLiteral("Small Fonts");
    small.Size = 6;
    small.Italic = true;
    small.Color = 0xFF808080u;
    sheet.TextStyles.push_back(small);
    sheet.TextStyles[0].Size = 6;
    const QString texts[] = {
        QStringLiteral("Lorem ipsum dolor sit amet, consectetaur adipisicing elit, sed do eiusmod tempor incididunt "
                       "ut labore et dolore magna aliqua."),
        QStringLiteral("Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea "
                       "commodo consequat."),
        QStringLiteral("Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat "
                       "nulla pariatur."),
    };
    TRTDocument document;
    for (int i = 0; i < 3; ++i) {
        TRTParagraph paragraph;
        // The middle paragraph uses the edited style with text style 0. The paragraphs around it
        // use style 0 with the filler text style 1, so the indents and border show against their
        // neighbours.
        paragraph.Style = i == 1 ? 1 : 0;
        paragraph.Items.emplace_back(TRTRun{i == 1 ? 0 : 1, texts[i], QString()});
        document.Blocks.emplace_back(std::move(paragraph));
    }
    ShowStyleSample(*m_Sample, document, sheet, true);
}

void TfrmParagraph::Apply()
{
    // Apply uses the full-size style from AppliedStyle, not the quarter-scale m_Working. Every
    // paragraph style the editor hands to the callback is replaced whole.
    const TRTParaStyle applied = AppliedStyle();
    m_Application.Apply([&applied](TRichTextEdit& editor) {
        editor.ConvertParaStyles([&applied](TRTParaStyle& style) { style = applied; });
    });
}

void TfrmParagraph::Revert()
{
    // The result of Revert is not used, and no current style is set afterwards.
    m_Application.Revert();
}
