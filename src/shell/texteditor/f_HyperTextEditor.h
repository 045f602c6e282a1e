#pragma once

// The "Hyper Text Editor" dialog: collects a link's address, target and colours (and the text of
// a new link); the rich-text editor applies them.

#include "c_RichTextEdit.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TColorBox;

class TFormHyperTextEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TFormHyperTextEditor(QWidget* parent = nullptr);

    // Text and Tag of the link under edit, what it is on and the style of its text.
    void SetUp(const QString& text, const QString& tag, TKoHyperTextEditor kind, const TRTTextStyle& style);
    // F1: the caller's help at the dialog's context; nothing without one.
    std::function<void(int context)> OnHelp;


    const TRTTextStyle& JumpFontStyle() const { return m_JumpFontStyle; }
    TKoHyperTextEditor Kind() const { return m_Kind; }
    const QString& NewText() const { return m_NewText; }
    QString Target() const;
    bool TargetBlank() const;

    QLineEdit& TargetEdit() const { return *m_Target; }
    QLineEdit& TextEdit() const { return *m_Text; }
    QComboBox& TargetBox() const { return *m_TargetBox; }
    TColorBox& ColorBox() const { return *m_Color; }
    QPushButton& OKButton() const { return *m_OK; }

private:
    TRTTextStyle m_JumpFontStyle;
    TKoHyperTextEditor m_Kind = TKoHyperTextEditor::kohteHyperLink;
    QString m_NewText;

    QLineEdit* m_Target;
    QLineEdit* m_Text;
    QComboBox* m_TargetBox;
    TColorBox* m_Color;
    TColorBox* m_BackColor;
    QCheckBox* m_Underline;
    TColorBox* m_HoverColor;
    TColorBox* m_HoverBackColor;
    QPushButton* m_OK;
};
