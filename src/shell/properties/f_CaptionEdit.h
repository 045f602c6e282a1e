#pragma once

// The "Edit text..." dialog: a multi-line text in a sizeable tool window.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Edit text...": a multi-line text in a sizeable tool window. The caller sets MemoText, selects
// it, runs the dialog and reads MemoText only when it was accepted (OK).
class TFormCaptionEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCaptionEdit(QWidget* parent = nullptr);

    // Sets the memo's text, all of it selected.
    void SetText(const QString& text);
    QString Text() const;

    QPlainTextEdit* MemoText() const { return m_MemoText; }
    QPushButton* BtnOK() const { return m_BtnOK; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* m_MemoText;
    QPushButton* m_BtnOK;
    QPushButton* m_BtnCancel;
};
