#pragma once

// What the font and paragraph dialogs share: their sample, their buttons, and the Apply and Revert
// that keep the editor's styles and selection as they were at set-up and the step Apply recorded.

#include "RichTextDocument.h"

#include <functional>

class QBoxLayout;
class QDialog;
class QButtonGroup;
class QTextEdit;
class QToolButton;
class QWidget;
class TRichTextEdit;

// The read-only " Sample " of a dialog, Height pixels high, added to Layout.
QTextEdit* AddStyleSample(QDialog& dialog, QBoxLayout& layout, int height);
// Shows Content in the sample inside a table of one borderless cell without padding, centred
// vertically in the sample's height; WholeWidth makes the table as wide as the sample.
void ShowStyleSample(QTextEdit& sample, const TRTDocument& content, const TRTStyleSheet& styles, bool wholeWidth);
// "OK", "Cancel" and "Apply" and F1 (Help): OK applies and closes, Cancel reverts and closes.
void AddStyleDialogButtons(QDialog& dialog, QBoxLayout& layout, const std::function<void()>& help, bool okDefault,
                           const std::function<void()>& apply, const std::function<void()>& revert);

// A checkable tool button named Name with Caption; it joins Group (exclusive) when there is one.
QToolButton* MakeToggleButton(QWidget* parent, const char* name, const QString& caption, QButtonGroup* group = nullptr);

// The Apply and Revert of one dialog over the editor it was set up for.

class TStyleApplication
{
public:
    // Remembers the editor, a copy of its style sheet and its present selection.
    void SetUp(TRichTextEdit& editor);
    TRichTextEdit* Editor() const { return m_Editor; }

    // Takes the previous Apply back, then runs Convert on the editor as one recorded step; a failure
    // (a text the editor refuses past its limits) goes to the editor's OnError.
    void Apply(const std::function<void(TRichTextEdit&)>& convert);
    // Takes the last Apply back: only the undo step it recorded (the user's own last edit stays
    // when it recorded none), then the saved styles and the selection. False when nothing was applied.
    bool Revert();
    bool SelectionWasEmpty() const { return m_SelAnchor == m_SelPosition; }

private:
    TRichTextEdit* m_Editor = nullptr;
    TRTStyleSheet m_SavedStyles;
    bool m_Applied = false;
    int m_UndoStepsBefore = 0;
    int m_UndoStepsAfter = 0;
    int m_SelAnchor = 0;
    int m_SelPosition = 0;
};
