#pragma once

// The "Change borders ..." dialog: the colour, style and width of a Border action.

#include <QDialog>

class QComboBox;
class QPushButton;
class QToolButton;
class TEditValidate;
class TEditValidateInteger;
class TVLActionBorder;

// "Change borders ...": the colour, style and width of a Border action, written into the action
// on OK only. Holds the action for one edit, never owns it.
class TFormActionBorders : public QDialog
{
    Q_OBJECT

public:
    explicit TFormActionBorders(QWidget* parent = nullptr);

    void SetAction(TVLActionBorder* action);
    // OK: writes the fields into the action and closes.
    void Button2Click();
    // Cancel: closes without writing.
    void Button1Click();
    // "...": the colour dialog, starting at the field's colour.
    void SpeedButton1Click();

    TEditValidate* EditBdColor() const { return m_EditBdColor; }
    QComboBox* ComboBdStyle() const { return m_ComboBdStyle; }
    TEditValidateInteger* EditBdWidth() const { return m_EditBdWidth; }
    QPushButton* BtnOK() const { return m_BtnOK; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TVLActionBorder* m_Action = nullptr;
    TEditValidate* m_EditBdColor;
    QComboBox* m_ComboBdStyle;
    TEditValidateInteger* m_EditBdWidth;
    QToolButton* m_SpeedButton1;
    QPushButton* m_BtnOK;
    QPushButton* m_BtnCancel;
};
