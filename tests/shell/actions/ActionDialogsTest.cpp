// Tests of the validating fields and the action parameter dialogs: what each shows, checks and writes.

#include "CoreActions_Kinds.h"
#include "ModalDriver.h"
#include "c_EditValidate.h"
#include "f_ActionBorders.h"
#include "f_ActionDelay.h"
#include "f_ActionFont.h"
#include "f_ActionGoto.h"
#include "f_ActionPosition.h"
#include "f_CaptionEdit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The field gets the focus as when the user enters it, and loses it for Reason.
void Enter(QLineEdit& field)
{
    // Sends the focus event straight to the field with no window shown, so the field's own
    // focus-in handling runs. The tab reason counts as a real entry, which records the old value
    // and selects all the text.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &in);
}

// The default tab reason is a real departure that validates; the popup and window-activation
// reasons are the ones the focus test shows do not.
void Leave(QLineEdit& field, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(&field, &out);
}

// The messages are compared in full, so any change to the field's wording must also be made here.
const QString kRangeMessage =
    QStringLiteral("This value must be in the [-5000..5000] range. The property's value has not been changed.");
const QString kInvalidMessage = QStringLiteral("Invalid integer value. The property's value has not been changed.");

} // namespace

// Each case starts from a field holding "2". Rejected text goes back to "2" once the message is
// answered, while accepted text is put in plain form: " +012 " becomes "12" and "-007" becomes
// "-7". Blank text becomes empty with no message, and the eleven-digit number gets the invalid
// message, not the range one.
TEST(EditValidate, IntegerFieldsCheckTheirTextWhenLeft)
{
    struct TCase
    {
        const char* typed;
        QString message;  // empty: accepted without a message
        QString text;     // the field's text afterwards
    };
    const TCase cases[] = {
        {"6000", kRangeMessage, "2"},       {"12a", kInvalidMessage, "2"}, {"-5000", {}, "-5000"},
        {" +012 ", {}, "12"},               {"", {}, ""},                   {"5001", kRangeMessage, "2"},
        {"  ", {}, ""},                     {"-007", {}, "-7"},
        {"99999999999", kInvalidMessage, "2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        TEditValidateInteger field;
        field.setText(QStringLiteral("2"));
        int validated = 0;
        field.OnValidate = [&validated](TEditValidate*) { ++validated; };
        Enter(field);
        EXPECT_EQ(field.OldValue(), QStringLiteral("2"));
        EXPECT_EQ(field.selectedText(), QStringLiteral("2")) << "entering selects all";
        field.setText(QString::fromLatin1(c.typed));
        TModalDriver driver;
        TSeenBox seen;
        // The message box is modal, so its answer must be queued before Leave; when no message is
        // expected nothing is queued and seen.text stays empty.
        if (!c.message.isEmpty())
            driver.OnNext(Answer(seen, QMessageBox::Ok));
        Leave(field);
        EXPECT_EQ(seen.text, c.message);
        EXPECT_EQ(field.text(), c.text);
        // OnValidate runs once for each accepted change and never for a rejected one, because
        // rejected text ends back at "2".
        EXPECT_EQ(validated, field.text() != QLatin1String("2") ? 1 : 0);
    }
}

TEST(EditValidate, EnterValidatesAtOnceWithoutPressingTheDefaultButton)
{
    QDialog dialog;
    auto* field = new TEditValidateInteger(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    field->setFocus();
    field->setText(QStringLiteral("12a"));
    TModalDriver driver;
    TSeenBox seen;
    driver.OnNext(Answer(seen, QMessageBox::Ok));
    // Return validates inside the field itself: after the invalid message the default OK button
    // has not been pressed and the dialog is still open.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(seen.text, kInvalidMessage);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(EditValidate, FocusToTheContextMenuOrAnotherApplicationDoesNotValidate)
{
    // Focus lost to a pop-up such as the context menu, or to another window becoming active, must
    // neither check the text nor count as leaving.
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        SCOPED_TRACE(int(reason));
        TEditValidateInteger field;
        field.setText(QStringLiteral("2"));
        Enter(field);
        field.setText(QStringLiteral("12a"));
        Leave(field, reason);
        // Coming back is no new entry either: the typed text is still checked against "2".
        QFocusEvent back(QEvent::FocusIn, reason);
        QApplication::sendEvent(&field, &back);
        EXPECT_EQ(field.text(), QStringLiteral("12a"));
        // OldValue is still "2", which shows the return of focus recorded no new entry.
        EXPECT_EQ(field.OldValue(), QStringLiteral("2"));
    }
}

TEST(EditValidate, OffersNoUndo)
{
    TEditValidate field;
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    QTest::keyClicks(&field, QStringLiteral("abc"));
    // The undo shortcut must leave the typed text as it is.
    QTest::keySequence(&field, QKeySequence::Undo);
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
    std::unique_ptr<QMenu> menu = field.CreateContextMenu();
    QStringList captions;
    for (QAction* item : menu->actions())
        captions << item->text().section(u'\t', 0, 0).remove(u'&');
    EXPECT_FALSE(captions.contains(QStringLiteral("Undo")));
    EXPECT_FALSE(captions.contains(QStringLiteral("Redo")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Copy")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Select All")));
    // With Undo and Redo gone, the menu must still begin with a command.
    EXPECT_FALSE(menu->actions().front()->isSeparator());
}

TEST(ActionDialogs, CaptionsAndClientSizes)
{
    TFormActionBorders borders;
    TFormActionPosition position;
    TFormActionFont font;
    TFormActionGoto goTo;
    TFormActionDelay delay;
    TFormCaptionEdit caption;
    const struct
    {
        QDialog* dialog;
        const char* caption;
        QSize size;
    } cases[] = {
        {&borders, "Change borders ...", {242, 144}}, {&position, "Change position ...", {305, 423}},
        {&font, "Change font ...", {241, 142}},       {&goTo, "Go to URL ...", {240, 115}},
        {&delay, "Change Delay ...", {242, 96}},      {&caption, "Edit text...", {411, 381}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.dialog->windowTitle(), QString::fromLatin1(c.caption));
        // The sizes are exact pixel counts, so any layout change to one of these dialogs must
        // update its entry here.
        EXPECT_EQ(c.dialog->size(), c.size);
        EXPECT_TRUE(c.dialog->windowFlags().testFlag(Qt::Tool));
    }
}

TEST(ActionDialogs, BordersShowAndWriteTheActionOnOKOnly)
{
    TVLActionBorder action(nullptr, QStringLiteral("Button1"));
    action.SetNewStyle(QStringLiteral("INSET"));
    TFormActionBorders dialog;
    dialog.SetAction(&action);
    EXPECT_EQ(dialog.EditBdColor()->text(), QStringLiteral("#666666"));
    EXPECT_FALSE(dialog.EditBdColor()->isEnabled());
    // The upper-case stored style "INSET" is shown as the combo's lower-case entry.
    EXPECT_EQ(dialog.ComboBdStyle()->currentText(), QStringLiteral("inset"));
    EXPECT_EQ(dialog.EditBdWidth()->text(), QStringLiteral("2"));

    dialog.EditBdWidth()->setText(QStringLiteral("7"));
    // Index -1 means no style is chosen, which the OK button below writes as an empty style.
    dialog.ComboBdStyle()->setCurrentIndex(-1);
    // Button1Click leaves the action unchanged and Button2Click writes the fields, so they act as
    // Cancel and OK.
    dialog.Button1Click();
    EXPECT_EQ(action.NewWidth(), QStringLiteral("2"));
    EXPECT_EQ(action.NewStyle(), QStringLiteral("INSET"));
    dialog.Button2Click();
    EXPECT_EQ(action.NewWidth(), QStringLiteral("7"));
    EXPECT_EQ(action.NewStyle(), QString()) << "no style chosen is written empty";

    // "..." starts the colour dialog at the field's colour and writes the choice in upper case.
    TModalDriver driver;
    // The driver hands the colour dialog to this callback; the dialog must start at the field's
    // "#666666", and the picked colour comes back as upper-case hex.
    driver.OnNext([](QWidget* modal) {
        auto* colours = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(colours->currentColor(), QColor(0x66, 0x66, 0x66));
        colours->setCurrentColor(QColor(0xAB, 0x01, 0xCD));
        colours->accept();
    });
    dialog.SpeedButton1Click();
    EXPECT_EQ(dialog.EditBdColor()->text(), QStringLiteral("#AB01CD"));
}

TEST(ActionDialogs, FontShowsInstalledFamiliesAndRefusesAnEmptySize)
{
    QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    // The expected list is sorted ignoring case, and stable_sort keeps families that differ only
    // in case in their installed order.
    std::stable_sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(TFormActionFont::FontFamilies(), families) << "whole names, sorted ignoring case";

    TVLActionFont action(nullptr, QStringLiteral("Button1"));
    // A family that is not installed leaves the combo with no choice (index -1), and OK then
    // writes the family empty.
    action.SetFontFamily(QStringLiteral("No Such Family Installed Anywhere"));
    action.SetFontStyle(QStringLiteral("italic"));
    TFormActionFont dialog;
    dialog.SetAction(&action);
    EXPECT_EQ(dialog.ComboFontFamily()->currentIndex(), -1);
    EXPECT_TRUE(dialog.CheckFontItalic()->isChecked());
    EXPECT_FALSE(dialog.CheckFontBold()->isChecked());
    EXPECT_EQ(dialog.EditFontSize()->text(), QStringLiteral("10"));

    dialog.EditFontSize()->clear();
    dialog.CheckFontBold()->setChecked(true);
    TModalDriver driver;
    TSeenBox seen;
    driver.OnNext(Answer(seen, QMessageBox::Ok));
    // OK with an empty size shows the message and writes nothing; FontWidth still reads "normal"
    // although Bold was ticked.
    dialog.Button2Click();
    EXPECT_EQ(seen.text, QStringLiteral("The font size can't be empty. Please enter a size."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the dialog stays open";
    EXPECT_EQ(action.FontWidth(), QStringLiteral("normal"));

    dialog.EditFontSize()->setText(QStringLiteral("14"));
    dialog.Button2Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(action.FontFamily(), QString()) << "a family that is not installed is written empty";
    EXPECT_EQ(action.FontSize(), QStringLiteral("14"));
    EXPECT_EQ(action.FontWidth(), QStringLiteral("bold"));
    EXPECT_EQ(action.FontStyle(), QStringLiteral("italic"));

    // An installed family is found whatever its case.
    action.SetFontFamily(families.front().toUpper());
    dialog.SetAction(&action);
    // The combo shows the installed spelling, not the upper-case text stored in the action.
    EXPECT_EQ(dialog.ComboFontFamily()->currentText(), families.front());
}

TEST(ActionDialogs, GotoShowsTheTargetAsTheListWritesIt)
{
    TVLActionGoTo action(nullptr, QStringLiteral("General Actions"));
    // The lower-case "blank" is shown as the list's "Blank", and OK writes that form back, so
    // opening and accepting changes the stored case.
    action.SetTarget(QStringLiteral("blank"));
    action.SetURL(QStringLiteral("page.htm"));
    TFormActionGoto dialog;
    dialog.SetAction(&action);
    EXPECT_EQ(dialog.ComboTarget()->currentText(), QStringLiteral("Blank"));
    EXPECT_EQ(dialog.EditURL()->text(), QStringLiteral("page.htm"));
    dialog.Button2Click();
    EXPECT_EQ(action.Target(), QStringLiteral("Blank"));
}

TEST(ActionDialogs, PositionDeltaChangeKeepsTheFixedValues)
{
    using P = TVLActionPosition;
    TVLActionPosition action(nullptr, QStringLiteral("Button1"));
    action.SetValue(P::pvLeft, QStringLiteral("5"));
    TFormActionPosition dialog;
    dialog.SetAction(&action);
    // A value in pvLeft makes the dialog open in its first mode, with only the fixed fields
    // enabled.
    EXPECT_TRUE(dialog.RadioButton1()->isChecked());
    EXPECT_TRUE(dialog.Field(P::pvLeft)->isEnabled());
    EXPECT_FALSE(dialog.Field(P::pvDeltaLeft)->isEnabled());
    EXPECT_FALSE(dialog.GroupBox1()->isEnabled());

    dialog.RadioButton2()->click();
    EXPECT_FALSE(dialog.Field(P::pvLeft)->isEnabled());
    EXPECT_TRUE(dialog.Field(P::pvDeltaLeft)->isEnabled());
    EXPECT_TRUE(dialog.Field(P::pvMaxWidth)->isEnabled());
    dialog.Field(P::pvDeltaLeft)->setText(QStringLiteral("10"));
    dialog.Field(P::pvMaxLeft)->setText(QStringLiteral("500"));
    // OK in the delta mode writes Fixed as false but keeps pvLeft at "5", though its field was
    // disabled.
    dialog.Button2Click();
    EXPECT_FALSE(action.Fixed());
    EXPECT_EQ(action.Value(P::pvLeft), QStringLiteral("5"));
    EXPECT_EQ(action.Value(P::pvDeltaLeft), QStringLiteral("10"));
    EXPECT_EQ(action.Value(P::pvMaxLeft), QStringLiteral("500"));

    TFormActionPosition again;
    again.SetAction(&action);
    // A second dialog on the same action opens in the delta mode and still shows the kept fixed
    // value.
    EXPECT_TRUE(again.RadioButton2()->isChecked());
    EXPECT_EQ(again.Field(P::pvLeft)->text(), QStringLiteral("5"));
}

TEST(ActionDialogs, AnEmptyDelayIsStoredAsZero)
{
    TVLActionDelay action(nullptr, QStringLiteral("Timer1"));
    action.SetNewDelay(QStringLiteral("250"));
    TFormActionDelay dialog;
    dialog.SetAction(&action);
    EXPECT_EQ(dialog.EdtDelay()->text(), QStringLiteral("250"));
    dialog.EdtDelay()->clear();
    dialog.Button2Click();
    // An emptied delay is written as "0", not as empty text.
    EXPECT_EQ(action.NewDelay(), QStringLiteral("0"));
}

TEST(ActionDialogs, EveryIntegerFieldStoresTheIntegerItAcceptedInOneForm)
{
    // Types into the field as the user does (entering and leaving it), then presses OK.
    const auto type = [](TEditValidateInteger& field, const QString& typed) {
        // Entering and leaving runs the field's own check and plain-form step before OK reads the
        // text.
        Enter(field);
        field.setText(typed);
        Leave(field);
    };
    struct TField
    {
        std::string name;
        // The value the action holds after Typed was typed into the field and OK pressed.
        std::function<QString(const QString& typed)> store;
    };
    std::vector<TField> fields = {
        {"border width",
         [&type](const QString& typed) {
             TVLActionBorder action(nullptr, QStringLiteral("Button1"));
             TFormActionBorders dialog;
             dialog.SetAction(&action);
             type(*dialog.EditBdWidth(), typed);
             dialog.Button2Click();
             return action.NewWidth();
         }},
        {"font size",
         [&type](const QString& typed) {
             TVLActionFont action(nullptr, QStringLiteral("Button1"));
             TFormActionFont dialog;
             dialog.SetAction(&action);
             type(*dialog.EditFontSize(), typed);
             dialog.Button2Click();
             return action.FontSize();
         }},
        {"delay",
         [&type](const QString& typed) {
             TVLActionDelay action(nullptr, QStringLiteral("Timer1"));
             TFormActionDelay dialog;
             dialog.SetAction(&action);
             type(*dialog.EdtDelay(), typed);
             dialog.Button2Click();
             return action.NewDelay();
         }},
    };
    // One entry for each position value from 0 to pvCount - 1; which is captured by value so every
    // lambda keeps its own field.
    for (int i = 0; i < TVLActionPosition::pvCount; ++i) {
        const auto which = TVLActionPosition::TValue(i);
        fields.push_back({"position field " + std::to_string(i), [&type, which](const QString& typed) {
                              TVLActionPosition action(nullptr, QStringLiteral("Button1"));
                              TFormActionPosition dialog;
                              dialog.SetAction(&action);
                              type(*dialog.Field(which), typed);
                              dialog.Button2Click();
                              return action.Value(which);
                          }});
    }
    const struct
    {
        const char* typed;
        const char* stored;
    } inputs[] = {{" 12 ", "12"}, {"+12", "12"}, {"012", "12"}, {"12", "12"}, {" -0040", "-40"}};
    for (const TField& field : fields) {
        SCOPED_TRACE(field.name);
        for (const auto& input : inputs) {
            SCOPED_TRACE(input.typed);
            EXPECT_EQ(field.store(QString::fromLatin1(input.typed)), QString::fromLatin1(input.stored));
        }
    }
}

TEST(ActionDialogs, TheTextDialogStartsWithItsTextSelected)
{
    TFormCaptionEdit dialog;
    dialog.SetText(QStringLiteral("two\nlines"));
    // "two\nlines" has 9 characters, and QTextCursor turns the newline into one paragraph
    // separator, so 9 means the whole text is selected.
    EXPECT_EQ(dialog.MemoText()->textCursor().selectedText().size(), 9);
    EXPECT_EQ(dialog.Text(), QStringLiteral("two\nlines"));
    EXPECT_TRUE(dialog.BtnOK()->isDefault());
}
