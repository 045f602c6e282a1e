// The program's own inspector rows: picture buttons, border styles, two-state rows, library items.

#include "c_VLPropertyItemClasses.h"

#include "c_VLCellEditors.h"
#include "c_VLPropertyItemDisplay.h"

// ---------------------------------------------------------------------------------------------
// TVLAlignmentItem, TVLRepeatModeItem

TVLAlignmentItem::TVLAlignmentItem(const QString& caption)
    : TToolbarItem(caption)
{
    // No value text is given, so each button's value text is its caption; the middle button stands
    // for "center".
    AddButton(QStringLiteral("left"), PropertyPicture(u"ALIGNMENTLEFT"));
    AddButton(QStringLiteral("center"), PropertyPicture(u"ALIGNMENTCENTER"));
    AddButton(QStringLiteral("right"), PropertyPicture(u"ALIGNMENTRIGHT"));
}

TVLRepeatModeItem::TVLRepeatModeItem(const QString& caption)
    : TToolbarItem(caption)
{
    // As above, the value texts are the captions, "repeat" through "no-repeat".
    AddButton(QStringLiteral("repeat"), PropertyPicture(u"BTNREPEAT"));
    AddButton(QStringLiteral("repeat-x"), PropertyPicture(u"BTNXREPEAT"));
    AddButton(QStringLiteral("repeat-y"), PropertyPicture(u"BTNYREPEAT"));
    AddButton(QStringLiteral("no-repeat"), PropertyPicture(u"BTNNOREPEAT"));
}

// ---------------------------------------------------------------------------------------------
// TVLBorderStyleItem

TVLBorderStyleItem::TVLBorderStyleItem(const QString& caption)
    : TComboBoxItem(caption)
{
    // The list positions line up with BorderStylePictures by index, so "default" at index 0 takes
    // that vector's first picture.
    SetLines({QStringLiteral("default"), QStringLiteral("inset"), QStringLiteral("none"), QStringLiteral("outset"),
              QStringLiteral("solid")});
    // The row keeps only the pointer; the vector is a function-local static, so it outlives every
    // row.
    SetImages(&BorderStylePictures());
    SetShowPreview(true);
    // With cbDropDownList only the five listed values can be chosen, and free text is not allowed.
    SetStyle(cbDropDownList);
}

const TTextualItemDisplay& TVLBorderStyleItem::Display() const
{
    // One static instance serves every border-style row.
    static const TVLComboBoxItemDisplay display;
    return display;
}

// ---------------------------------------------------------------------------------------------
// TVLCheckBoxItem

bool TVLCheckBoxItem::IsTrueText(const QString& text) const
{
    // Uses an exact comparison with the true text of the current text kind, so with tkTrueFalse a
    // value of "true" leaves the row unchecked, unlike the base class's case-ignoring test.
    return text == StateText(true);
}

// ---------------------------------------------------------------------------------------------
// TVLLibraryItem

TVLLibraryItem::TVLLibraryItem(const QString& caption)
    : TExecuteItem(caption)
{
}

void TVLLibraryItem::SetLines(const QStringList& value)
{
    // View() is null while the row is in no grid; then only the stored list changes, and the next
    // editor created picks it up.
    m_Lines = value;
    if (TPropertiesView* view = View())
        if (auto* editor = qobject_cast<TVLComboButtonsCellEditor*>(view->OpenEditor(*this)))
            editor->SetItems(value);
}

void TVLLibraryItem::SetShowButtonReset(bool value)
{
    m_ShowButtonReset = value;
    if (TPropertiesView* view = View())
        if (auto* editor = qobject_cast<TVLComboButtonsCellEditor*>(view->OpenEditor(*this)))
            editor->SetShowButton3(value);
}

QWidget* TVLLibraryItem::CreateEditor(QWidget* parent)
{
    auto* editor = new TVLLibraryEditor(parent);
    editor->SetItems(m_Lines);
    editor->SetStyle(m_Style == cbDropDownList ? dsDropDownList : dsDropDown);
    editor->SetShowButton3(m_ShowButtonReset);
    TPropertiesView* view = View();
    // clicked(n) builds one handler per button; each records its number before Execute, so an
    // OnExecute handler that reads ButtonClicked sees 1, 2 or 3.
    const auto clicked = [this, view](int number) {
        return [this, view, number] {
            m_ButtonClicked = number;
            view->Execute(*this);
        };
    };
    editor->OnButton1Click = clicked(1);
    editor->OnButton2Click = clicked(2);
    editor->OnButton3Click = clicked(3);
    editor->OnCommit = [view, editor] { view->CommitFromEditor(editor); };
    return editor;
}

void TVLLibraryItem::SetEditorData(QWidget* editor) const
{
    if (auto* library = qobject_cast<TVLComboButtonsCellEditor*>(editor))
        library->SetText(Value());
}

QString TVLLibraryItem::EditorText(QWidget* editor) const
{
    if (auto* library = qobject_cast<TVLComboButtonsCellEditor*>(editor))
        return library->Text();
    // Any other widget yields the current value, so a commit from it leaves the row unchanged.
    return Value();
}

const TTextualItemDisplay& TVLLibraryItem::Display() const
{
    // The name alone, without the execute glyph: the buttons are in the editor.
    return TCustomPropertyItem::Display();
}
