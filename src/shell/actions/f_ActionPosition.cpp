// The "Change position ..." dialog: fixed values, or deltas with their constraints, of a Position action.

#include "f_ActionPosition.h"

#include "c_EditValidate.h"
#include "u_ActionDialogSupport.h"
#include "u_GuardedSlot.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Only the two mode buttons and the group box are built here; every other widget is placed below
// at absolute geometry.
TFormActionPosition::TFormActionPosition(QWidget* parent)
    : QDialog(parent)
    , m_RadioButton1(new QRadioButton(QStringLiteral("Fixed Position"), this))
    , m_RadioButton2(new QRadioButton(QStringLiteral("Delta change"), this))
    , m_GroupBox1(new QGroupBox(QStringLiteral(" Constraints "), this))
{
    using P = TVLActionPosition;
    // The fixed client size fits the geometries below: the group box ends at 232 + 150 = 382, and
    // the OK and Cancel row starts at 392.
    SetUpToolDialog(*this, QStringLiteral("Change position ..."), QSize(305, 423));
    // Creates an integer edit on the given parent and files it in m_Fields under its TValue, so
    // SetAction and Button2Click can handle every value in one loop by index.
    const auto field = [this](P::TValue which, QWidget& parent, const QRect& geometry) {
        auto* edit = new TEditValidateInteger(&parent);
        edit->setGeometry(geometry);
        m_Fields[which] = edit;
        return edit;
    };

    m_RadioButton1->setGeometry(8, 8, 200, 20);
    m_RadioButton1->setChecked(true);
    // Each row pairs a fixed value with the delta value of the same side and shares one label
    // name.
    const struct { P::TValue Fixed; P::TValue Delta; const char* Name; } rows[] = {
        {P::pvLeft, P::pvDeltaLeft, "Left"},
        {P::pvTop, P::pvDeltaTop, "Top"},
        {P::pvHeight, P::pvDeltaHeight, "Height"},
        {P::pvWidth, P::pvDeltaWidth, "Width"},
    };
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(rows[i].Name);
        // Two columns of two: Left at (24, 34), Top at (164, 34), Height at (24, 60), Width at
        // (164, 60).
        const int x = 24 + (i % 2) * 140;
        const int y = 34 + (i / 2) * 26;
        // Labels and fields go into m_FixedPart so that UpdateMode enables or disables them
        // together.
        m_FixedPart.push_back(AddLabel(*this, name + QStringLiteral(" ="), QRect(x, y, 56, 21)));
        m_FixedPart.push_back(field(rows[i].Fixed, *this, QRect(x + 58, y, 64, 21)));
    }

    m_RadioButton2->setGeometry(8, 96, 200, 20);
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(rows[i].Name);
        // One delta row per value, at y = 122, 148, 174 and 200.
        const int y = 122 + i * 26;
        m_DeltaPart.push_back(AddLabel(*this, name + QStringLiteral(" ="), QRect(24, y, 56, 21)));
        m_DeltaPart.push_back(AddLabel(*this, name + QStringLiteral(" +"), QRect(82, y, 56, 21)));
        m_DeltaPart.push_back(field(rows[i].Delta, *this, QRect(140, y, 64, 21)));
    }

    m_GroupBox1->setGeometry(8, 232, 289, 150);
    // Disabling the group box also disables the labels and min/max fields inside it, so they need
    // no entries of their own in m_DeltaPart.
    m_DeltaPart.push_back(m_GroupBox1);
    const struct { P::TValue Min; P::TValue Max; const char* Name; } limits[] = {
        {P::pvMinLeft, P::pvMaxLeft, "Left :"},
        {P::pvMinTop, P::pvMaxTop, "Top :"},
        {P::pvMinHeight, P::pvMaxHeight, "Height :"},
        {P::pvMinWidth, P::pvMaxWidth, "Width :"},
    };
    // Constraint rows inside the box, at y = 24, 54, 84 and 114.
    for (int i = 0; i < 4; ++i) {
        const int y = 24 + i * 30;
        AddLabel(*m_GroupBox1, QString::fromLatin1(limits[i].Name), QRect(12, y, 56, 21));
        AddLabel(*m_GroupBox1, QStringLiteral("Min"), QRect(72, y, 28, 21));
        field(limits[i].Min, *m_GroupBox1, QRect(102, y, 64, 21));
        AddLabel(*m_GroupBox1, QStringLiteral("Max"), QRect(176, y, 28, 21));
        field(limits[i].Max, *m_GroupBox1, QRect(206, y, 64, 21));
    }

    // AddOkCancel places the buttons from dialog.width(), so it must run after SetUpToolDialog has
    // fixed the size.
    const TOkCancel buttons = AddOkCancel(*this, 392);
    m_BtnOK = buttons.OK;
    m_BtnCancel = buttons.Cancel;
    connect(m_BtnOK, &QPushButton::clicked, this, GuardedSlot(this, [this] { Button2Click(); }));
    connect(m_BtnCancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { Button1Click(); }));
    connect(m_RadioButton1, &QRadioButton::clicked, this, GuardedSlot(this, [this] { RadioButton1Click(); }));
    connect(m_RadioButton2, &QRadioButton::clicked, this, GuardedSlot(this, [this] { RadioButton2Click(); }));
    // Starts in Fixed mode, matching the first radio button, which is checked.
    UpdateMode(true);
}

void TFormActionPosition::SetAction(TVLActionPosition* action)
{
    // The action must not be null, since it is used directly. setChecked does not emit clicked, so
    // the mode is applied by the explicit UpdateMode call.
    m_Action = action;
    (action->Fixed() ? m_RadioButton1 : m_RadioButton2)->setChecked(true);
    UpdateMode(action->Fixed());
    // Relies on the constructor having created a field for every TValue below pvCount.
    for (int i = 0; i < TVLActionPosition::pvCount; ++i)
        m_Fields[std::size_t(i)]->setText(action->Value(TVLActionPosition::TValue(i)));
}

void TFormActionPosition::UpdateMode(bool fixed)
{
    for (QWidget* widget : m_FixedPart)
        widget->setEnabled(fixed);
    for (QWidget* widget : m_DeltaPart)
        widget->setEnabled(!fixed);
}

void TFormActionPosition::RadioButton1Click()
{
    UpdateMode(true);
}

void TFormActionPosition::RadioButton2Click()
{
    UpdateMode(false);
}

void TFormActionPosition::Button2Click()
{
    // Without an action, OK only closes the dialog as accepted.
    if (m_Action) {
        // The mode comes from the first radio button, and the values of both modes are written
        // whatever the mode.
        m_Action->SetFixed(m_RadioButton1->isChecked());
        for (int i = 0; i < TVLActionPosition::pvCount; ++i)
            m_Action->SetValue(TVLActionPosition::TValue(i), m_Fields[std::size_t(i)]->text());
    }
    accept();
}

void TFormActionPosition::Button1Click()
{
    reject();
}

void TFormActionPosition::showEvent(QShowEvent* event)
{
    // Passing nullptr centres the dialog on its screen rather than on its parent, before the base
    // class shows it.
    CentreDialog(*this, nullptr);
    QDialog::showEvent(event);
}
