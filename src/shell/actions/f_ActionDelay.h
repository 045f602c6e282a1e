#pragma once

// The "Change Delay ..." dialog: the new delay of a Delay action in milliseconds.

#include <QDialog>

class QPushButton;
class TEditValidateInteger;
class TVLActionDelay;

// "Change Delay ...": the new delay of a Delay action in milliseconds, written on OK only (through
// the action's setter: an empty text becomes "0").
class TFormActionDelay : public QDialog
{
    Q_OBJECT

public:
    explicit TFormActionDelay(QWidget* parent = nullptr);

    void SetAction(TVLActionDelay* action);
    void Button2Click();
    void Button1Click();

    TEditValidateInteger* EdtDelay() const { return m_EdtDelay; }
    QPushButton* BtnOK() const { return m_BtnOK; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TVLActionDelay* m_Action = nullptr;
    TEditValidateInteger* m_EdtDelay;
    QPushButton* m_BtnOK;
    QPushButton* m_BtnCancel;
};
