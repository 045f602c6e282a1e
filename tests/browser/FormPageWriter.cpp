// Page writer of the browser's form tests: pages of form controls, exported by the program's export:
//   browser_form_writer controls <output file>   every event of the button, edit, memo, check box,
//                                                radio button and form runs its actions; two radio
//                                                groups; two forms with fields anywhere on the page,
//                                                a combo box and a list box among them
//   browser_form_writer hostile <output file>    the same kinds with hostile text in every text slot

#include "CoreComponentsCheck.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsList.h"
#include "CoreComponentsWebForm.h"
#include "PageWriterSupport.h"

namespace
{
// Quotes, markup, the ends of a textarea and a script, a comment start, an ampersand and non-ASCII
// text; no "?" or "#", which would end the path of the form's action address.
const QString Hostile = QStringLiteral("Say \"hi\" & 'bye' <b>x</b></textarea></script><!-- \u00e9 \u20ac \\ end");

// Creates an action of kind A aimed at the component named `target` and appends it to the end of
// `event` on `trigger`, so several calls on one event run in call order. It returns the action so
// the caller can set its parameter. Bind throws when `trigger` has no such event, and
// RunPageWriter turns that into exit code 1.
template <typename A>
A& On(TWriterPage& writer, TCoreComponentBase& trigger, const char* event, const QString& target)
{
    A& action = writer.Action<A>(target);
    TWriterPage::Bind(trigger, event, action);
    return action;
}

void SetCaption(TWriterPage& writer, TCoreComponentBase& trigger, const char* event, const QString& target,
                const QString& caption)
{
    // The caption action is bound first and its new caption set afterwards on the returned
    // reference, so binding does not depend on the parameter.
    On<TVLActionCaption>(writer, trigger, event, target).SetNewCaption(caption);
}

void SetColor(TWriterPage& writer, TCoreComponentBase& trigger, const char* event, const QString& target,
              const QString& color)
{
    On<TVLActionBackColor>(writer, trigger, event, target).SetNewColor(color);
}

// Places a radio button in the left column at x 300, in Form1. Group and value are set before the
// checked state, so SetChecked sees the button's group.
TVEComponentRadioButton& AddRadio(TWriterPage& writer, const QString& name, int top, const QString& group,
                                  const QString& value, bool checked)
{
    auto& radio = writer.Add<TVEComponentRadioButton>(name, 300, top);
    radio.SetFormFieldName(QStringLiteral("Form1"));
    radio.SetGroupName(group);
    radio.SetValue(value);
    radio.SetChecked(checked);
    return radio;
}

// A combo box or list box at x 450, 120 wide, in Form1, holding the values "a", "b" and "c" in
// that order. `selected` indexes those values: 1 picks "b", and -1 is what ComboBox1 gets in the
// controls case.
template <typename Select>
Select& AddSelect(TWriterPage& writer, const QString& name, int top, int height, int selected)
{
    auto& select = writer.Add<Select>(name, 450, top, 120, height);
    select.SetFormFieldName(QStringLiteral("Form1"));
    for (const char* value : {"a", "b", "c"})
        select.Values().AddValue(QString::fromLatin1(value));
    select.SetSelectedIndex(selected);
    return select;
}

// The two buttons that submit and reset Form1.
void AddFormButtons(TWriterPage& writer)
{
    // Both buttons sit in row y 400 and aim their actions at the form by its name "Form1", not at
    // a component reference.
    auto& submit = writer.Add<TVEComponentButton>(QStringLiteral("DoSubmit"), 10, 400);
    On<TVLActionSubmit>(writer, submit, "OnClick", QStringLiteral("Form1"));
    auto& reset = writer.Add<TVEComponentButton>(QStringLiteral("DoReset"), 120, 400);
    On<TVLActionReset>(writer, reset, "OnClick", QStringLiteral("Form1"));
}

// The output file is unused here. Form1 gets only an action path and keeps its default method,
// while Form2 is set to "Post", so the page holds one form of each method.
void WriteControls(TWriterPage& writer, const QString&)
{
    auto& form = writer.Add<TVEComponentForm>(QStringLiteral("Form1"), 600, 10);
    form.m_Action = QStringLiteral("submit/form1");
    // An empty target means the message action is aimed at no component.
    On<TVLActionMessage>(writer, form, "OnSubmit", QString()).SetNewMessage(QStringLiteral("submitting Form1"));
    SetCaption(writer, form, "OnReset", QStringLiteral("Status"), QStringLiteral("reset ran"));
    auto& other = writer.Add<TVEComponentForm>(QStringLiteral("Form2"), 630, 10);
    other.m_Action = QStringLiteral("submit/form2");
    other.m_Method = QStringLiteral("Post");

    // Status is 300 wide and receives most of the captions and colours set below, so each event
    // leaves a visible trace.
    writer.Add<TVEComponentEdit>(QStringLiteral("Status"), 10, 450, 300);

    // Button1 carries six events: a click and a double-click set captions, and the remaining four
    // set colours.
    auto& button = writer.Add<TVEComponentButton>(QStringLiteral("Button1"), 10, 10);
    button.SetCaption(QStringLiteral("Fill"));
    SetCaption(writer, button, "OnClick", QStringLiteral("Edit1"), QStringLiteral("filled by button"));
    SetCaption(writer, button, "OnDblClick", QStringLiteral("Status"), QStringLiteral("button dblclick"));
    // Hovering colours Button1 red and leaving it colours it green, so the action targets the
    // component that triggers it.
    SetColor(writer, button, "OnMouseOver", QStringLiteral("Button1"), QStringLiteral("#FF0000"));
    SetColor(writer, button, "OnMouseOut", QStringLiteral("Button1"), QStringLiteral("#00FF00"));
    SetColor(writer, button, "OnFocus", QStringLiteral("Status"), QStringLiteral("#0000FF"));
    SetColor(writer, button, "OnBlur", QStringLiteral("Status"), QStringLiteral("#FFFFFF"));

    auto& edit = writer.Add<TVEComponentEdit>(QStringLiteral("Edit1"), 10, 60);
    edit.SetCaption(QStringLiteral("first"));
    edit.SetFormFieldName(QStringLiteral("Form1"));
    SetCaption(writer, edit, "OnChange", QStringLiteral("Memo1"), QStringLiteral("edit changed"));
    SetColor(writer, edit, "OnFocus", QStringLiteral("Edit1"), QStringLiteral("#FFFF00"));
    SetColor(writer, edit, "OnBlur", QStringLiteral("Edit1"), QStringLiteral("#00FFFF"));
    SetCaption(writer, edit, "OnClick", QStringLiteral("Status"), QStringLiteral("edit clicked"));
    SetCaption(writer, edit, "OnMouseOver", QStringLiteral("Status"), QStringLiteral("edit hovered"));

    auto& memo = writer.Add<TVEComponentMemo>(QStringLiteral("Memo1"), 10, 100, 200, 80);
    // The caption holds a CRLF line break, so the exported memo has two lines.
    memo.SetCaption(QStringLiteral("memo text\r\nline 2"));
    memo.SetFormFieldName(QStringLiteral("Form1"));
    // A change in the memo checks CheckBox1 through CChecked.
    On<TVLActionChecked>(writer, memo, "OnChange", QStringLiteral("CheckBox1")).SetChecked(CChecked);
    SetCaption(writer, memo, "OnDblClick", QStringLiteral("Status"), QStringLiteral("memo dblclick"));

    auto& check = writer.Add<TVEComponentCheckBox>(QStringLiteral("CheckBox1"), 300, 10);
    check.SetFormFieldName(QStringLiteral("Form1"));
    // CheckBox1 is not set checked here; only its value "yes" is fixed.
    check.SetValue(QStringLiteral("yes"));
    SetCaption(writer, check, "OnClick", QStringLiteral("Status"), QStringLiteral("check clicked"));
    SetColor(writer, check, "OnMouseOver", QStringLiteral("Status"), QStringLiteral("#FF00FF"));
    auto& unchecked = writer.Add<TVEComponentCheckBox>(QStringLiteral("CheckBox2"), 300, 30);
    unchecked.SetFormFieldName(QStringLiteral("Form1"));
    unchecked.SetValue(QStringLiteral("never sent"));

    // The Colour group starts with red checked. Green has a click action, and blue is checked
    // later by DoCheck.
    AddRadio(writer, QStringLiteral("RadioButton1"), 60, QStringLiteral("Colour"), QStringLiteral("red"), true);
    auto& green = AddRadio(writer, QStringLiteral("RadioButton2"), 80, QStringLiteral("Colour"),
                           QStringLiteral("green"), false);
    SetCaption(writer, green, "OnClick", QStringLiteral("Status"), QStringLiteral("green chosen"));
    AddRadio(writer, QStringLiteral("RadioButton3"), 100, QStringLiteral("Colour"), QStringLiteral("blue"), false);
    AddRadio(writer, QStringLiteral("RadioButton4"), 140, QStringLiteral("Size"), QStringLiteral("large"), true);
    // Its group is "--- NONE ---", the same text that RadioButton6 and RadioButton7 below get as
    // their form name.
    auto& lone = AddRadio(writer, QStringLiteral("RadioButton5"), 160, QStringLiteral("--- NONE ---"),
                          QStringLiteral("lone"), false);
    SetCaption(writer, lone, "OnFocus", QStringLiteral("Status"), QStringLiteral("lone focused"));
    // Both written checked: the writer goes through the setters, so the group rule leaves the later.
    AddRadio(writer, QStringLiteral("RadioButton6"), 180, QStringLiteral("Pair"), QStringLiteral("pair"), true)
        .SetFormFieldName(QStringLiteral("--- NONE ---"));
    AddRadio(writer, QStringLiteral("RadioButton7"), 200, QStringLiteral("Pair"), QStringLiteral("pair"), true)
        .SetFormFieldName(QStringLiteral("--- NONE ---"));

    // A click on DoCheck checks RadioButton3, which is blue in the Colour group that starts with
    // red checked.
    auto& pick = writer.Add<TVEComponentButton>(QStringLiteral("DoCheck"), 230, 400);
    On<TVLActionChecked>(writer, pick, "OnClick", QStringLiteral("RadioButton3")).SetChecked(CChecked);

    // Not sent: hidden, another form's, and one whose form name differs in case.
    auto& hidden = writer.Add<TVEComponentEdit>(QStringLiteral("Secret"), 10, 200);
    hidden.SetCaption(QStringLiteral("secret"));
    hidden.SetFormFieldName(QStringLiteral("Form1"));
    hidden.SetVisible(false);
    auto& elsewhere = writer.Add<TVEComponentEdit>(QStringLiteral("Edit3"), 10, 230);
    elsewhere.SetCaption(QStringLiteral("other form"));
    elsewhere.SetFormFieldName(QStringLiteral("Form2"));
    auto& cased = writer.Add<TVEComponentEdit>(QStringLiteral("Edit4"), 10, 260);
    cased.SetCaption(QStringLiteral("wrong case"));
    // "form1" differs from "Form1" only in case.
    cased.SetFormFieldName(QStringLiteral("form1"));

    // ComboBox1 (20 high) starts with no selection, and ListBox1 (60 high) starts with "b"
    // selected.
    AddSelect<TVEComponentComboBox>(writer, QStringLiteral("ComboBox1"), 10, 20, -1);
    AddSelect<TVEComponentListBox>(writer, QStringLiteral("ListBox1"), 40, 60, 1);
    AddFormButtons(writer);
}

// Fills every text slot with Hostile. The output file is unused here.
void WriteHostile(TWriterPage& writer, const QString&)
{
    auto& form = writer.Add<TVEComponentForm>(QStringLiteral("Form1"), 600, 10);
    // The action path is "submit/" followed by Hostile with its backslash removed; everything else
    // in Hostile is kept.
    form.m_Action = QStringLiteral("submit/") + QString(Hostile).remove(QLatin1Char('\\'));
    form.m_Method = QStringLiteral("Post");
    On<TVLActionMessage>(writer, form, "OnSubmit", QString()).SetNewMessage(Hostile);
    SetCaption(writer, form, "OnReset", QStringLiteral("Status"), Hostile);
    writer.Add<TVEComponentEdit>(QStringLiteral("Status"), 10, 450, 300);

    auto& button = writer.Add<TVEComponentButton>(QStringLiteral("Button1"), 10, 10);
    button.SetCaption(Hostile);
    button.SetFontFamily(Hostile);
    SetCaption(writer, button, "OnClick", QStringLiteral("Edit1"), Hostile);
    auto& edit = writer.Add<TVEComponentEdit>(QStringLiteral("Edit1"), 10, 60);
    edit.SetCaption(Hostile);
    edit.SetFontFamily(Hostile);
    edit.SetFormFieldName(QStringLiteral("Form1"));
    auto& memo = writer.Add<TVEComponentMemo>(QStringLiteral("Memo1"), 10, 100, 200, 80);
    // The memo gets two copies of Hostile joined by CRLF, so both lines carry the markup.
    memo.SetCaption(Hostile + QStringLiteral("\r\n") + Hostile);
    memo.SetFontFamily(Hostile);
    memo.SetFormFieldName(QStringLiteral("Form1"));
    auto& check = writer.Add<TVEComponentCheckBox>(QStringLiteral("CheckBox1"), 300, 10);
    check.SetFormFieldName(QStringLiteral("Form1"));
    check.SetValue(Hostile);
    // Unlike CheckBox1 in the controls case, this one starts checked.
    check.SetChecked(true);
    SetCaption(writer, check, "OnClick", QStringLiteral("Status"), Hostile);
    // Hostile is both the group name and the value of RadioButton1. RadioButton2 shares that group
    // with a plain value.
    AddRadio(writer, QStringLiteral("RadioButton1"), 60, Hostile, Hostile, true);
    AddRadio(writer, QStringLiteral("RadioButton2"), 80, Hostile, QStringLiteral("second"), false);
    // The combo box uses the default size. Index 0 selects the Hostile value, not "plain".
    auto& combo = writer.Add<TVEComponentComboBox>(QStringLiteral("ComboBox1"), 450, 10);
    combo.SetFormFieldName(QStringLiteral("Form1"));
    combo.Values().AddValue(Hostile);
    combo.Values().AddValue(QStringLiteral("plain"));
    combo.SetSelectedIndex(0);
    // A form name that names no form.
    auto& stray = writer.Add<TVEComponentEdit>(QStringLiteral("Edit2"), 10, 260);
    stray.SetFormFieldName(Hostile);
    AddFormButtons(writer);
}
} // namespace

// Maps the case names "controls" and "hostile" to their writers. RunPageWriter exports the chosen
// case's page.
int main(int argc, char* argv[])
{
    return RunPageWriter(argc, argv, {{QStringLiteral("controls"), WriteControls}, {QStringLiteral("hostile"), WriteHostile}});
}
