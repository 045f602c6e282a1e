#pragma once

// The program's own inspector rows: picture buttons for alignment and background repeat, the
// border-style list with pictures, the two-state row that reads its own texts and the library
// chooser row with its command buttons.

#include "c_VLPropertiesView.h"

// "left", "center", "right" with their pictures.
class TVLAlignmentItem : public TToolbarItem
{
public:
    explicit TVLAlignmentItem(const QString& caption = {});
};

// "repeat", "repeat-x", "repeat-y", "no-repeat" with their pictures.
class TVLRepeatModeItem : public TToolbarItem
{
public:
    explicit TVLRepeatModeItem(const QString& caption = {});
};

// The list "default", "inset", "none", "outset", "solid", each value painted as its picture.
class TVLBorderStyleItem : public TComboBoxItem
{
public:
    explicit TVLBorderStyleItem(const QString& caption = {});
    const TTextualItemDisplay& Display() const override;
};

// A two-state row checked exactly when the value is its true text, compared case-sensitively.
class TVLCheckBoxItem : public TCheckBoxItem
{
public:
    using TCheckBoxItem::TCheckBoxItem;

protected:
    bool IsTrueText(const QString& text) const override;
};

// The library chooser: a list of display names and the open, clear and (ShowButtonReset) reset-size
// buttons. A button sets ButtonClicked (1, 2 or 3) and then runs the row (the view's OnExecute).
class TVLLibraryItem : public TExecuteItem
{
public:
    explicit TVLLibraryItem(const QString& caption = {});

    int ButtonClicked() const { return m_ButtonClicked; }
    const QStringList& Lines() const { return m_Lines; }
    // Also the open editor's items.
    void SetLines(const QStringList& value);
    bool ShowButtonReset() const { return m_ShowButtonReset; }
    // Also the open editor's third button.
    void SetShowButtonReset(bool value);
    TComboBoxStyle Style() const { return m_Style; }
    void SetStyle(TComboBoxStyle value) { m_Style = value; }
    bool ShowPreview() const { return m_ShowPreview; }
    void SetShowPreview(bool value) { m_ShowPreview = value; }

    QWidget* CreateEditor(QWidget* parent) override;
    void SetEditorData(QWidget* editor) const override;
    QString EditorText(QWidget* editor) const override;
    const TTextualItemDisplay& Display() const override;

private:
    int m_ButtonClicked = 0;
    QStringList m_Lines;
    bool m_ShowButtonReset = false;
    TComboBoxStyle m_Style = cbDropDown;
    bool m_ShowPreview = true;
};
