#pragma once

// The "Paragraph" dialog: edits a private copy of one paragraph style with a quarter-size sample
// and applies it to the selected paragraphs as one undo step; Cancel takes the last Apply back.

#include "RichTextStyles.h"
#include "u_StyleDialogs.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QSpinBox;
class QTextEdit;
class QToolButton;
class TColorBox;
class TRichTextEdit;

class TfrmParagraph : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmParagraph(QWidget* parent = nullptr);

    // A length of the sample: a quarter, a half to the even neighbour.
    static int Quarter(int value);

    void SetUp(int styleNo, TRichTextEdit& editor);
    // F1: the caller's help at the dialog's context; nothing without one.
    std::function<void(int context)> OnHelp;

    void Apply();
    void Revert();
    // Sets the four offset fields to Value, and the sample's offsets when ToSample.
    void SetOffsets(int value, bool toSample);

    // The working style: the sample's, with lengths at quarter size.
    const TRTParaStyle& WorkingStyle() const { return m_Working; }
    // The style Apply gives the paragraphs (the fields' real values).
    TRTParaStyle AppliedStyle() const;

    QSpinBox& SpaceBefore() const { return *m_SpaceBefore; }
    QSpinBox& SpaceAfter() const { return *m_SpaceAfter; }
    QSpinBox& LeftIndent() const { return *m_LeftIndent; }
    QSpinBox& RightIndent() const { return *m_RightIndent; }
    QSpinBox& FirstIndent() const { return *m_FirstIndent; }
    QSpinBox& BorderWidth() const { return *m_BorderWidth; }
    QSpinBox& Offset(int side) const { return *m_Offsets[side]; }
    QCheckBox& SameForAll() const { return *m_SameForAll; }
    QToolButton& AlignButton(TRTAlignment alignment) const { return *m_Align[int(alignment)]; }
    // The sample's buttons of the drawn border sides (TRTBorderSide).
    QToolButton& SideButton(TRTBorderSide side) const;
    QTextEdit& Sample() const { return *m_Sample; }

private:
    void FillControls();
    void UpdateSample();
    QSpinBox* MakeSpin(QWidget* parent, const char* name, int minimum, int maximum);
    void LengthChanged(QSpinBox* box, int TRTParaStyle::*member);
    void OffsetChanged(QSpinBox* box);

    TStyleApplication m_Application;
    TRTParaStyle m_Working;
    bool m_Updating = false;

    QToolButton* m_Align[4];
    QSpinBox* m_SpaceBefore;
    QSpinBox* m_SpaceAfter;
    QSpinBox* m_LeftIndent;
    QSpinBox* m_RightIndent;
    QSpinBox* m_FirstIndent;
    QSpinBox* m_BorderWidth;
    QSpinBox* m_Offsets[4];
    QCheckBox* m_SameForAll;
    QToolButton* m_StyleNone;
    QToolButton* m_StyleSingle;
    QToolButton* m_Sides[4]; // top, bottom, left, right
    TColorBox* m_BackColor;
    TColorBox* m_BorderColor;
    QTextEdit* m_Sample;
};
