#pragma once

// The "Font" dialog: edits a private copy of one text style, shows it in a sample and applies it to
// the editor's selection as one undo step; Apply may be pressed again, Cancel takes it back.

#include "RichTextStyles.h"
#include "u_StyleDialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTextEdit;
class QToolButton;
class TColorBox;
class TRichTextEdit;

class TfrmText : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmText(QWidget* parent = nullptr);

    // Works on the editor's text style StyleNo, for the editor's present selection.
    void SetUp(int styleNo, TRichTextEdit& editor);
    // F1: the caller's help at the dialog's context; nothing without one.
    std::function<void(int context)> OnHelp;

    void Apply();
    // Takes the last Apply back: its undo step (only one it recorded), then the saved styles.
    void Revert();

    const TRTTextStyle& WorkingStyle() const { return m_Working; }
    QComboBox& SizeBox() const { return *m_Size; }
    QCheckBox& BoldBox() const { return *m_Bold; }
    QCheckBox& ItalicBox() const { return *m_Italic; }
    QCheckBox& StrikeBox() const { return *m_Strike; }
    QCheckBox& OverlineBox() const { return *m_Overline; }
    QSpinBox& SpacingBox() const { return *m_Spacing; }
    QToolButton& CondensedButton() const { return *m_Condensed; }
    QToolButton& ExpandedButton() const { return *m_Expanded; }
    TColorBox& ColorBox() const { return *m_Color; }
    QTextEdit& Sample() const { return *m_Sample; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void FillControls();
    void UpdateSample();
    // The size box's text taken as the working size (10 when it is no number); false when refused.
    bool TakeSize(bool refuseBadText);
    void ChooseFont();

    // The spacing field's value with the sign its Condensed and Expensed buttons give it.
    void TakeSpacing();

    TStyleApplication m_Application;
    TRTTextStyle m_Working;
    bool m_Updating = false;
    int m_StyleNo = 0;

    QComboBox* m_Family;
    QComboBox* m_Size;
    QCheckBox* m_Bold;
    QCheckBox* m_Italic;
    QCheckBox* m_Underline;
    QCheckBox* m_Strike;
    QCheckBox* m_Overline;
    QSpinBox* m_Spacing;
    QToolButton* m_Condensed;
    QToolButton* m_Expanded;
    TColorBox* m_Color;
    TColorBox* m_BackColor;
    QTextEdit* m_Sample;
};
