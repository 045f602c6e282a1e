#pragma once

// The "Go to URL ..." dialog: the address and the target window of a GoTo action.

#include <QDialog>

class QComboBox;
class QPushButton;
class TEditValidate;
class TVLActionGoTo;

// "Go to URL ...": the address and the target window ("Self" or "Blank") of a GoTo action,
// written into the action on OK only.
class TFormActionGoto : public QDialog
{
    Q_OBJECT

public:
    explicit TFormActionGoto(QWidget* parent = nullptr);

    void SetAction(TVLActionGoTo* action);
    void Button2Click();
    void Button1Click();

    TEditValidate* EditURL() const { return m_EditURL; }
    QComboBox* ComboTarget() const { return m_ComboTarget; }
    QPushButton* BtnOK() const { return m_BtnOK; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TVLActionGoTo* m_Action = nullptr;
    TEditValidate* m_EditURL;
    QComboBox* m_ComboTarget;
    QPushButton* m_BtnOK;
    QPushButton* m_BtnCancel;
};
