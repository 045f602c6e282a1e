#pragma once

// The "Change position ..." dialog: fixed values, or deltas with their constraints, of a Position action.

#include "CoreActions_Kinds.h"

#include <QDialog>

#include <array>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TEditValidateInteger;

// "Change position ...": fixed values, or deltas with their constraints, of a Position action.
// OK writes the mode and all sixteen values (those of the inactive mode too, so switching back
// shows them again).
class TFormActionPosition : public QDialog
{
    Q_OBJECT

public:
    explicit TFormActionPosition(QWidget* parent = nullptr);

    void SetAction(TVLActionPosition* action);
    void Button2Click();
    void Button1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    // Enables the fixed fields and labels when Fixed, the delta fields and the constraints otherwise.
    void UpdateMode(bool fixed);

    // The field of one value (EditFLeft ... EditMaxWidth).
    TEditValidateInteger* Field(TVLActionPosition::TValue which) const { return m_Fields[which]; }
    QRadioButton* RadioButton1() const { return m_RadioButton1; }
    QRadioButton* RadioButton2() const { return m_RadioButton2; }
    QGroupBox* GroupBox1() const { return m_GroupBox1; }
    QPushButton* BtnOK() const { return m_BtnOK; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TVLActionPosition* m_Action = nullptr;
    std::array<TEditValidateInteger*, TVLActionPosition::pvCount> m_Fields{};
    std::vector<QWidget*> m_FixedPart;
    std::vector<QWidget*> m_DeltaPart;
    QRadioButton* m_RadioButton1;
    QRadioButton* m_RadioButton2;
    QGroupBox* m_GroupBox1;
    QPushButton* m_BtnOK;
    QPushButton* m_BtnCancel;
};
