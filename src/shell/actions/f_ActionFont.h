#pragma once

// The "Change font ..." dialog: the colour, family, size, italic and bold of a Font action.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class TEditValidate;
class TEditValidateInteger;
class TVLActionFont;

// "Change font ...": the colour, family, size, italic and bold of a Font action, written into the
// action on OK only; an empty size is refused (it would make the export fail).
class TFormActionFont : public QDialog
{
    Q_OBJECT

public:
    explicit TFormActionFont(QWidget* parent = nullptr);

    // The installed families, whole, sorted ignoring case.
    static QStringList FontFamilies();

    void SetAction(TVLActionFont* action);
    void Button2Click();
    void Button1Click();
    void BtnFontColorClick();

    QComboBox* ComboFontFamily() const { return m_ComboFontFamily; }
    TEditValidateInteger* EditFontSize() const { return m_EditFontSize; }
    QCheckBox* CheckFontItalic() const { return m_CheckFontItalic; }
    QCheckBox* CheckFontBold() const { return m_CheckFontBold; }
    QPushButton* BtnOK() const { return m_BtnOK; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TVLActionFont* m_Action = nullptr;
    TEditValidate* m_EditFontColor;
    QComboBox* m_ComboFontFamily;
    TEditValidateInteger* m_EditFontSize;
    QCheckBox* m_CheckFontItalic;
    QCheckBox* m_CheckFontBold;
    QToolButton* m_BtnFontColor;
    QPushButton* m_BtnOK;
    QPushButton* m_BtnCancel;
};
