#pragma once

// Single-line fields that check their text when the user leaves them (or presses Enter), used by
// the action parameter dialogs.

#include <QLineEdit>

#include <functional>
#include <memory>

class QMenu;

// A line edit that remembers its text on entry (OldValue), selects all when entered, validates on
// Enter (which it consumes, so the dialog's default button is not pressed) and on focus loss, and
// offers no undo: Ctrl+Z does nothing and its context menu has no Undo or Redo.
class TEditValidate : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEditValidate(QWidget* parent = nullptr);

    // The text as it was when the field last got the focus or last validated.
    const QString& OldValue() const { return m_OldValue; }
    // Called by Validate when the text differs from OldValue.
    std::function<void(TEditValidate*)> OnValidate;

    // Selects all, reports a changed text through OnValidate, then takes the text as OldValue.
    virtual void Validate();
    // The context menu the field shows: the platform's, without Undo and Redo.
    std::unique_ptr<QMenu> CreateContextMenu();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

    // Puts OldValue back into the field.
    void RestoreOldValue();

private:
    QString m_OldValue;
};

// A field for an integer within [-5000..5000] (an empty text is accepted): another text is
// replaced by OldValue with a message. An accepted text becomes the integer's decimal form ("+012 "
// gives 12; blanks alone give an empty text).
class TEditValidateInteger : public TEditValidate
{
    Q_OBJECT

public:
    explicit TEditValidateInteger(QWidget* parent = nullptr);

    void Validate() override;

private:
    int m_RangeLower = -5000;
    int m_RangeUpper = 5000;
};
