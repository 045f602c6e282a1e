// Tests of the property editor in the main window: row kinds, typed checks, undo over the selection.

#include "CoreActionLibrary.h"
#include "CoreActions_Kinds.h"
#include "CoreComponents.h"
#include "CoreComponentsTimer.h"
#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "EditorHarness.h"
#include "ModalDriver.h"
#include "PropertyEditorFixture.h"
#include "VelmoraApp.h"
#include "WindowChecks.h"
#include "VisualEditor.h"
#include "c_VLCellEditors.h"
#include "c_VLPropertiesView.h"
#include "c_VLPropertyItemClasses.h"
#include "f_Main.h"
#include "f_PropertyEditor.h"
#include "u_IniFile.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Adds nothing to PropertyEditorFixture; it gives the tests below their suite name, and gtest
// builds a new fixture object for each TEST_F, so no test sees another's components.
class PropertyEditorTest : public PropertyEditorFixture
{
};

// ---------------------------------------------------------------------------------------------
// Every row kind, on one and on two components

enum class TAct { Type, Choose, Click };

// One row kind for the first test: the component kind to add, the property tag, how the row is
// driven, what is typed or chosen, the value the component must then hold, and the text the row
// must then show.
struct TKindCase
{
    const char* what;
    const char* kind;
    const char* tag;
    // Picks the helper that drives the row: Type for line editors, Choose for list rows, Click for
    // button and check box rows.
    TAct act;
    const char* input; // typed text or chosen line; for clicks the button index
    // Value Get must return after the edit; "*" is replaced in the test by the library picture's
    // ID, which is known only once the picture has been added.
    const char* stored;
    // Differs from stored only where the row shows a name for a stored ID, as in the library
    // picture case, which shows "leaf.png" and stores its ID.
    const char* shown;
};

TEST_F(PropertyEditorTest, EveryRowKindWritesTheSelectionAsOneUndoStep)
{
    // Places a form on the page, away from the components added at y=200, so that the FormName
    // case has a form to choose.
    Add("Form", 600, 20);
    // The library picture case chooses this picture by its name and expects this ID to be stored.
    const QString pictureID = AddLibraryPicture(QStringLiteral("leaf.png"));
    const TKindCase cases[] = {
        {"text", "Button", "Caption", TAct::Type, "Go on", "Go on", "Go on"},
        {"integer", "Button", "Width", TAct::Type, "123", "123", "123"},
        {"colour", "Button", "BackColor", TAct::Type, "#FF8000", "#FF8000", "#FF8000"},
        {"font name", "Button", "FontFamily", TAct::Choose, "Liberation Serif", "Liberation Serif", "Liberation Serif"},
        {"font style", "Button", "FontStyle", TAct::Click, "1", "italic", "italic"},
        {"alignment", "Edit", "TextAlignement", TAct::Click, "2", "right", "right"},
        {"border style", "Button", "BorderStyle", TAct::Choose, "inset", "inset", "inset"},
        {"border width", "Button", "BorderWidth", TAct::Type, "3", "3", "3"},
        {"check box", "Button", "Visibility", TAct::Click, "0", "hidden", "hidden"},
        {"fixed list", "RadioButton", "FormName", TAct::Choose, "Form1", "Form1", "Form1"},
        {"editable list", "RadioButton", "GroupName", TAct::Type, "Sizes", "Sizes", "Sizes"},
        {"binary with pictures", "Panel", "BackImageAttachement", TAct::Click, "0", "fixed", "fixed"},
        {"repeat mode", "Panel", "BackImageRepeat", TAct::Click, "1", "repeat-x", "repeat-x"},
        {"library picture", "Image", "PicID", TAct::Choose, "leaf.png", "*", "leaf.png"},
        {"timer delay", "Timer", "Delay", TAct::Type, "250", "250", "250"},
        {"form method", "Form", "Method", TAct::Click, "1", "Post", "Post"},
        {"form action", "Form", "Action", TAct::Type, "send.php", "send.php", "send.php"},
    };
    // Each case runs first on one component and then on two, placed at x=20 and x=120, so that an
    // edit is seen to write the whole selection.
    for (const int count : {1, 2}) {
        for (const TKindCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (count == 1 ? " on one" : " on two"));
            QStringList ids;
            for (int i = 0; i < count; ++i)
                ids << Add(c.kind, 20 + 100 * i, 200);
            Select(ids);
            const QString tag = QString::fromLatin1(c.tag);
            QStringList before;
            for (const QString& id : ids)
                before << Get(id, tag);
            const QString stored = QString::fromLatin1(c.stored) == QLatin1String("*") ? pictureID : QString::fromLatin1(c.stored);
            // Guards the case itself: if the component already held the expected value, the checks
            // after the edit would pass without any write.
            ASSERT_NE(before[0], stored) << "the case must change the value";
            // Empties the undo stack, so that after the edit a single Undo leaving CanUndo false
            // shows that the edit made exactly one step; the selection is then set again for the
            // edit.
            while (Editor().CanUndo())
                Editor().Undo();
            Select(ids);

            // For clicks the input is a button index, e.g. "1" on FontStyle presses the second
            // button, which must store "italic".
            switch (c.act) {
            case TAct::Type:
                Type(tag, QString::fromLatin1(c.input));
                break;
            case TAct::Choose:
                Choose(tag, QString::fromLatin1(c.input));
                break;
            case TAct::Click:
                Click(tag, QString::fromLatin1(c.input).toInt());
                break;
            }
            // Every selected component must hold the new value, not only the one whose values the
            // rows show.
            for (const QString& id : ids)
                EXPECT_EQ(Get(id, tag), stored);
            ASSERT_NE(Row(tag), nullptr);
            // Compared with shown rather than stored: for PicID the component holds the ID while
            // the row shows "leaf.png".
            EXPECT_EQ(Row(tag)->Value(), QString::fromLatin1(c.shown));

            // A single Undo must put back every component's old value, in the order of ids.
            Editor().Undo();
            EXPECT_FALSE(Editor().CanUndo()) << "one edit is one undo step";
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(Get(ids[i], tag), before[i]);
            // The row reached through Row and the row the view finds by its tag must show the same
            // value after the undo.
            EXPECT_EQ(Row(tag)->Value(), PE()->PropertiesView()->FindItemByTag(tag)->Value());
            // The selection is emptied before the components are deleted, so the next case starts
            // with only the form and the page.
            Select({});
            for (const QString& id : ids)
                Editor().DeleteComponent(id, false);
        }
    }
}

TEST_F(PropertyEditorTest, ThePageShowsItsRowsAndTheRedTitleRule)
{
    // With nothing selected the rows are the page's own.
    Select({});
    TCustomPropertyItem* title = Row(QStringLiteral("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Value(), QStringLiteral("Untitled Document"));
    // The Title caption is red while the title is still the default "Untitled Document".
    EXPECT_EQ(title->CaptionColor(), QColor(Qt::red));
    Type(QStringLiteral("Title"), QStringLiteral("Shop"));
    EXPECT_EQ(Get(Root, QStringLiteral("Title")), QStringLiteral("Shop"));
    // An invalid QColor means the caption has no colour of its own.
    EXPECT_FALSE(Row(QStringLiteral("Title"))->CaptionColor().isValid());
    // Typing the default back makes the caption red again, so the colour follows the current value
    // rather than the first one.
    Type(QStringLiteral("Title"), QStringLiteral("Untitled Document"));
    EXPECT_EQ(Row(QStringLiteral("Title"))->CaptionColor(), QColor(Qt::red));
    // Other rows never turn red, and a component's title would not either.
    Type(QStringLiteral("Keywords"), QStringLiteral("Untitled Document"));
    EXPECT_FALSE(Row(QStringLiteral("Keywords"))->CaptionColor().isValid());
}

// ---------------------------------------------------------------------------------------------
// Refused input

struct TRefusalCase
{
    // Component kind added for the case.
    const char* kind;
    // Property whose row receives the typed text.
    const char* tag;
    // Text committed to the row; it may hold control characters, which are sent as a direct
    // commit.
    const char* typed;
    // Title the message box must have, "Warning" for an empty name and "Error" otherwise.
    const char* title;
    // Exact text the message box must show.
    const char* message;
};

TEST_F(PropertyEditorTest, RefusedInputShowsOneMessageAndChangesNothing)
{
    // Names must begin with a letter, so a digit or "_" first is refused, and "-" or a control
    // character anywhere is refused; Left accepts only decimal integers, so "0x10" and 4294967296
    // fail as integers, and the range is -5000 to 5000 inclusive, so -5001 is refused; BorderWidth
    // stops at 255.
    const TRefusalCase cases[] = {
        {"Button", "Name", "", "Warning", "A component's name can't be empty: the component's name hasn't been changed."},
        {"Button", "Name", "1abc", "Error",
         "Component's name needs to begin with an alphabetical character. The property's value has not been changed."},
        {"Button", "Name", "_abc", "Error",
         "Component's name needs to begin with an alphabetical character. The property's value has not been changed."},
        {"Button", "Name", "ab-c", "Error",
         "Component's name contains illegal characters. The property's value has not been changed."},
        {"Button", "Name", "a\rb", "Error",
         "Component's name contains illegal characters. The property's value has not been changed."},
        {"Button", "Name", "a\bb", "Error",
         "Component's name contains illegal characters. The property's value has not been changed."},
        {"RadioButton", "GroupName", "9lives", "Error",
         "A group name needs to begin with an alphabetical character. The property's value has not been changed."},
        {"RadioButton", "GroupName", "a b", "Error",
         "A group name contains illegal characters. The property's value has not been changed."},
        {"Button", "Left", "x", "Error", "\"x\" is not a valid integer value. The property's value has not been changed."},
        {"Button", "Left", "0x10", "Error",
         "\"0x10\" is not a valid integer value. The property's value has not been changed."},
        {"Button", "Left", "4294967296", "Error",
         "\"4294967296\" is not a valid integer value. The property's value has not been changed."},
        {"Button", "Left", "6000", "Error", "Value must be between -5000 and 5000. The property's value has not been changed."},
        {"Button", "Left", "-5001", "Error",
         "Value must be between -5000 and 5000. The property's value has not been changed."},
        {"Button", "BorderWidth", "256", "Error", "Value must be between 0 and 255. The property's value has not been changed."},
    };
    for (const TRefusalCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case uses a fresh component of its kind, deleted at the end of the iteration.
        const QString id = Add(c.kind);
        Select({id});
        const QString tag = QString::fromLatin1(c.tag);
        const QString before = Get(id, tag);
        TCustomPropertyItem* row = Row(tag);
        ASSERT_NE(row, nullptr);

        // The driver answers the next modal box with Ok and records its title, text and buttons
        // into seen.
        TModalDriver driver;
        TSeenBox seen;
        driver.OnNext(Answer(seen, QMessageBox::Ok));
        const QString typed = QString::fromLatin1(c.typed);
        if (typed.contains(QLatin1Char('\r')) || typed.contains(QLatin1Char('\b'))) {
            // Control characters cannot be typed into a line editor; they come as a commit of the cell.
            View().CommitEdit(*row, typed, OpenEditor(*row));
        } else {
            Type(tag, typed);
        }
        // The focus leaving the cell after the box commits nothing again.
        View().setFocus();
        QApplication::processEvents();
        // Exactly one box: the commit shows it, and the focus leaving the cell afterwards must not
        // show a second one.
        EXPECT_EQ(driver.Handled(), 1);
        EXPECT_EQ(seen.title, QString::fromLatin1(c.title));
        EXPECT_EQ(seen.text, QString::fromLatin1(c.message));
        EXPECT_EQ(seen.buttons, QMessageBox::Ok);
        // The component, the row and the undo stack are all left as they were before the refused
        // input.
        EXPECT_EQ(Get(id, tag), before);
        EXPECT_EQ(Row(tag)->Value(), before);
        EXPECT_FALSE(Editor().CanUndo());
        Select({});
        Editor().DeleteComponent(id, false);
    }
}

TEST_F(PropertyEditorTest, AcceptedNamesAndAnEmptyGroupName)
{
    const QString radio = Add("RadioButton");
    Select({radio});
    Type(QStringLiteral("GroupName"), QStringLiteral("Sizes"));
    ASSERT_EQ(Get(radio, QStringLiteral("GroupName")), QStringLiteral("Sizes"));
    // An empty group name is stored as "--- NONE ---".
    Type(QStringLiteral("GroupName"), QString());
    EXPECT_EQ(Get(radio, QStringLiteral("GroupName")), QStringLiteral("--- NONE ---"));
    // The group list follows the page's groups.
    const auto* groups = dynamic_cast<TComboBoxItem*>(Row(QStringLiteral("GroupName")));
    ASSERT_NE(groups, nullptr);
    // After clearing, no component holds "Sizes", so the group list offers only the "--- NONE ---"
    // line.
    EXPECT_EQ(groups->Lines(), QStringList{QStringLiteral("--- NONE ---")});

    const QString button = Add("Button");
    Select({button});
    // "_" and digits are accepted after a leading letter.
    Type(QStringLiteral("Name"), QStringLiteral("Order_2"));
    EXPECT_EQ(Get(button, QStringLiteral("Name")), QStringLiteral("Order_2"));
    // A name another component holds is refused by the tree without a message.
    const QString other = Add("Button");
    Select({other});
    // Any box shown from here on fails the test and is closed so that the test can go on.
    TModalDriver unexpected;
    unexpected.OnNext([](QWidget* modal) {
        ADD_FAILURE() << "unexpected box";
        modal->close();
    });
    const QString otherName = Get(other, QStringLiteral("Name"));
    // "order_2" differs from the first button's "Order_2" only in case, and the rename is refused
    // with no box, so names are compared without regard to case.
    Type(QStringLiteral("Name"), QStringLiteral("order_2"));
    EXPECT_EQ(Get(other, QStringLiteral("Name")), otherName);
    EXPECT_EQ(Row(QStringLiteral("Name"))->Value(), otherName);
}

TEST_F(PropertyEditorTest, CheckingARadioButtonIsOneStepWithTheUncheckingOfItsGroupsButton)
{
    const QString first = Add("RadioButton", 20, 20);
    const QString second = Add("RadioButton", 20, 60);
    for (const QString& id : {first, second})
        Editor().SetCompProperty(id, QStringLiteral("GroupName"), QStringLiteral("Sizes"), false);
    Editor().SetCompProperty(first, QStringLiteral("Checked"), QStringLiteral("True"), false);
    Select({second});
    const auto states = [this, &first, &second] {
        return QStringList{Get(first, QStringLiteral("Checked")), Get(second, QStringLiteral("Checked"))};
    };
    const QStringList before{QStringLiteral("True"), QStringLiteral("False")};
    const QStringList after{QStringLiteral("False"), QStringLiteral("True")};
    ASSERT_EQ(states(), before);

    // Pressing the check box of the second button checks it and unchecks the first, which shares
    // its group.
    Click(QStringLiteral("Checked"), 0);
    ASSERT_EQ(states(), after);
    // Both changes sit in a single undo step, so one Undo must restore the first button as the
    // checked one.
    ASSERT_EQ(Editor().UndoRedo().UndoStack().Count(), 1);
    Editor().Undo();
    EXPECT_EQ(states(), before) << "the group has its checked button again";
    Editor().Redo();
    EXPECT_EQ(states(), after);
    Editor().Undo();
    EXPECT_EQ(states(), before);
}

// ---------------------------------------------------------------------------------------------
// Several selected

TEST_F(PropertyEditorTest, SeveralSelectedShowTheirCommonRowsWithTheFirstOnesValues)
{
    const QString button = Add("Button", 10, 20);
    const QString edit = Add("Edit", 300, 40);
    const QString timer = Add("Timer", 500, 40);
    // Collects the tags of every row, depth first through sub rows, skipping rows without a tag,
    // and sorts them so that the row order does not matter.
    const auto shownTags = [this] {
        QStringList tags;
        std::function<void(TCustomPropertyItem*)> collect = [&](TCustomPropertyItem* row) {
            if (!row->TagString().isEmpty())
                tags << row->TagString();
            for (int i = 0; i < row->SubItemCount(); ++i)
                collect(row->SubItem(i));
        };
        for (int i = 0; i < View().ItemCount(); ++i)
            collect(View().Item(i));
        tags.sort();
        return tags;
    };
    // A button and a timer share no row that allows several: none is shown.
    Select({button, timer});
    EXPECT_EQ(shownTags(), QStringList());
    // Not even an untagged category row is left.
    EXPECT_EQ(View().ItemCount(), 0);

    // A button and an edit share their look, caption and layout, not their names nor the edit's own rows.
    Select({button, edit});
    QStringList common = shownTags();
    for (const char* tag : {"Caption", "Left", "Top", "Width", "Height", "Visibility", "BackColor", "FontFamily"})
        EXPECT_TRUE(common.contains(QString::fromLatin1(tag))) << tag;
    for (const char* tag : {"Name", "FormName", "Password"})
        EXPECT_FALSE(common.contains(QString::fromLatin1(tag))) << tag;
    // removeDuplicates returns how many entries it dropped, so 0 means that no tag is shown twice.
    EXPECT_EQ(common.removeDuplicates(), 0) << "each row once";
    // Values come from the first component selected: the button's Left of 10, then the edit's 300
    // once the order is reversed.
    EXPECT_EQ(Row(QStringLiteral("Left"))->Value(), QStringLiteral("10"));
    Select({edit, button});
    EXPECT_EQ(Row(QStringLiteral("Left"))->Value(), QStringLiteral("300"));
}

// Components of a kind are described alike: a selection of many shows the rows that one of each
// kind shows, taken in the order of the kinds' last selected components; a double-click on any of
// them opens its kind's main row.
TEST_F(PropertyEditorTest, ManyOfAKindSelectedShowTheRowsOfOneOfEachKind)
{
    // Records each row as caption and tag, indented by one space per level, in view order, so that
    // the order and the nesting are compared as well as the rows themselves.
    const auto shape = [this] {
        QStringList rows;
        std::function<void(TCustomPropertyItem*, const QString&)> collect = [&](TCustomPropertyItem* row,
                                                                                const QString& indent) {
            rows << indent + row->Caption() + QLatin1Char('|') + row->TagString();
            for (int i = 0; i < row->SubItemCount(); ++i)
                collect(row->SubItem(i), indent + QLatin1Char(' '));
        };
        for (int i = 0; i < View().ItemCount(); ++i)
            collect(View().Item(i), QString());
        return rows;
    };
    QStringList buttons, edits, memos;
    for (int i = 0; i < 4; ++i) {
        buttons << Add("Button", 10, 10 + i * 40);
        edits << Add("Edit", 200, 10 + i * 40);
        memos << Add("Memo", 400, 10 + i * 80);
    }
    // OneOfEach takes the last component of each kind in Many, ordered by where that last one
    // stands; for edits[0], buttons[0], memos[0], edits[1], buttons[1] the last memo is third, the
    // last edit fourth and the last button fifth, which gives memos[0], edits[1], buttons[1].
    const struct
    {
        const char* Name;
        QStringList Many;
        QStringList OneOfEach;
    } cases[] = {
        {"buttons, then edits", buttons + edits, {buttons.last(), edits.last()}},
        {"edits, then buttons", edits + buttons, {edits.last(), buttons.last()}},
        {"interleaved, an edit last", {buttons[0], edits[0], buttons[1], memos[0], edits[1]},
         {buttons[1], memos[0], edits[1]}},
        {"a kind coming back last", {edits[0], buttons[0], memos[0], edits[1], buttons[1]},
         {memos[0], edits[1], buttons[1]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The one-of-each selection gives the expected shape, which the larger selection must then
        // repeat exactly.
        Select(c.OneOfEach);
        const QStringList expected = shape();
        ASSERT_FALSE(expected.isEmpty());
        Select(c.Many);
        EXPECT_EQ(shape(), expected);
    }

    // A button never selected alone before, double-clicked among the others.
    Select(buttons);
    TEditorDriver driver(Editor());
    // (20, 20) lies on buttons[0], placed at 10, 10; the selection must stay all four buttons,
    // with the Caption row selected.
    driver.DoubleClick({20, 20});
    ASSERT_EQ(Editor().Selection().GetCount(), buttons.size());
    ASSERT_NE(View().SelectedItem(), nullptr);
    EXPECT_EQ(View().SelectedItem()->TagString(), QStringLiteral("Caption"));
}

// ---------------------------------------------------------------------------------------------
// Renames

TEST_F(PropertyEditorTest, RenamingAFormRewritesItsFieldsAsOneStep)
{
    const QString form = Add("Form");
    const QString edit = Add("Edit", 100, 100);
    const QString check = Add("CheckBox", 100, 150);
    const QString loose = Add("Edit", 100, 200);
    // The form's generated name is read back, since the fields are bound to it by name.
    const QString formName = Get(form, QStringLiteral("Name"));
    Editor().SetCompProperty(edit, QStringLiteral("FormName"), formName, false);
    Editor().SetCompProperty(check, QStringLiteral("FormName"), formName, false);
    Select({form});
    Type(QStringLiteral("Name"), QStringLiteral("Order"));
    EXPECT_EQ(Get(form, QStringLiteral("Name")), QStringLiteral("Order"));
    EXPECT_EQ(Get(edit, QStringLiteral("FormName")), QStringLiteral("Order"));
    EXPECT_EQ(Get(check, QStringLiteral("FormName")), QStringLiteral("Order"));
    // The edit whose FormName was never set keeps "--- NONE ---" and is not touched by the rename.
    EXPECT_EQ(Get(loose, QStringLiteral("FormName")), QStringLiteral("--- NONE ---"));
    Editor().Undo();
    // A single Undo empties the stack, so the rename and both field rewrites made one step and the
    // setup calls above left none.
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_EQ(Get(form, QStringLiteral("Name")), formName);
    EXPECT_EQ(Get(edit, QStringLiteral("FormName")), formName);
    EXPECT_EQ(Get(check, QStringLiteral("FormName")), formName);
}

TEST_F(PropertyEditorTest, RenamingAButtonRetargetsItsActionsAlsoOnUndo)
{
    const QString target = Add("Button", 10, 10);
    const QString trigger = Add("Button", 10, 60);
    auto& triggerComponent = dynamic_cast<TCoreComponentBase&>(Editor().GetComponentByID(trigger));
    // The action names the target button as its destination and is placed first in the trigger
    // button's OnClick event.
    auto* action = Page().ActionLibrary().AddAction<TVLActionVisibility>(Get(target, QStringLiteral("Name")));
    TVLEvent* click = triggerComponent.Events().FindEvent(QStringLiteral("OnClick"));
    click->InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), 0);
    const QString oldName = Get(target, QStringLiteral("Name"));
    const QString before = PageExportText(Page(), QString());
    // True when the export contains the OnClick function of the trigger and, after it, the given
    // name in double quotes.
    const auto statementAbout = [](const QString& text, const QString& name) {
        const int function = int(text.indexOf(QStringLiteral("function FnButton2OnClick()")));
        return function >= 0 && text.indexOf(QLatin1Char('"') + name + QLatin1Char('"'), function) > function;
    };
    ASSERT_TRUE(statementAbout(before, oldName)) << before.toStdString();

    Select({target});
    Type(QStringLiteral("Name"), QStringLiteral("Shown"));
    // The rename reaches the action's destination and the exported statement as well as the
    // component.
    EXPECT_EQ(action->DstCmp(), QStringLiteral("Shown"));
    EXPECT_TRUE(statementAbout(PageExportText(Page(), QString()), QStringLiteral("Shown")));

    Editor().Undo();
    EXPECT_EQ(Get(target, QStringLiteral("Name")), oldName);
    EXPECT_EQ(action->DstCmp(), oldName);
    // After the undo the export must match the one taken before the rename, character for
    // character.
    EXPECT_EQ(PageExportText(Page(), QString()), before);
    Editor().Redo();
    EXPECT_EQ(action->DstCmp(), QStringLiteral("Shown"));
}

TEST_F(PropertyEditorTest, ATimersIterationsComeBackWithTheirActions)
{
    const QString id = Add("Timer");
    auto& timer = dynamic_cast<TCoreComponentBase&>(Editor().GetComponentByID(id));
    // Three iterations give the timer's value container three values.
    Editor().SetCompProperty(id, QStringLiteral("IterationsCount"), QStringLiteral("3"), false);
    TVLValueContainer* values = timer.GetValueContainer();
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->Count(), 3);
    auto* action = Page().ActionLibrary().AddAction<TVLActionMessage>(QString());
    // The third value's text serves as its key for finding it again after the undo.
    const QString third = values->Values().GetItem(2)->Value();
    // Binds the message action to the third value, the one the shrink to a single iteration
    // removes.
    values->FindValue(third)->BoundActions().InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), 0);
    Select({id});
    Type(QStringLiteral("IterationsCount"), QStringLiteral("1"));
    EXPECT_EQ(timer.GetValueContainer()->Count(), 1);
    Editor().Undo();
    EXPECT_FALSE(Editor().CanUndo());
    // The container is fetched from the timer again after the undo, and the third value must be
    // found by its key with its one action.
    values = timer.GetValueContainer();
    ASSERT_EQ(values->Count(), 3);
    ASSERT_NE(values->FindValue(third), nullptr);
    EXPECT_EQ(values->FindValue(third)->GetActionCount(), 1);
    EXPECT_EQ(Get(id, QStringLiteral("IterationsCount")), QStringLiteral("3"));
    Editor().Redo();
    EXPECT_EQ(timer.GetValueContainer()->Count(), 1);
}

// ---------------------------------------------------------------------------------------------
// The window and the main window's events

// At the first start the window is as wide as its rows need: the page's rows and those of one
// component of each kind show their names and option buttons whole.
TEST_F(PropertyEditorTest, TheFirstStartShowsEveryRowWhole)
{
    // The page's rows are checked first, then one component of each palette class, each added at
    // 20, 20 and selected alone.
    ExpectInspectorWhole(View(), "the page");
    for (TVEComponentClass kind : PaletteClasses()) {
        const QString id = Editor().AddComponentAt(Root, kind, {20, 20}, false);
        Select({id});
        ASSERT_EQ(Editor().Selection().GetCount(), 1);
        ExpectInspectorWhole(View(), qPrintable(kind->GetTypeName()));
    }
}

TEST_F(PropertyEditorTest, TheSplitterIsKeptInTheConfiguration)
{
    // Without a configuration the name column is as wide as the longest name needs.
    EXPECT_EQ(PE()->GetSplitterPosition(), PE()->RowsNeed().Names);
    // FormClose writes the position to the configuration file, in the section PropertiesView under
    // SplitterPosition; 0 is the default read if the key is absent.
    PE()->SetSplitterPosition(140);
    Main().FormClose();
    TIniFile file(ConfigFile());
    EXPECT_EQ(file.ReadInteger(QStringLiteral("PropertiesView"), QStringLiteral("SplitterPosition"), 0), 140);
    // Changes the file behind the window's back, then Load must apply 120 to both the stored
    // position and the width of the name column.
    file.WriteInteger(QStringLiteral("PropertiesView"), QStringLiteral("SplitterPosition"), 120);
    file.UpdateFile();
    Main().Configuration().Load();
    EXPECT_EQ(PE()->GetSplitterPosition(), 120);
    EXPECT_EQ(View().columnWidth(0), 120);
}

TEST_F(PropertyEditorTest, AnUnpairedEndUpdateFailsItsAssertion)
{
    try {
        // FAIL is reached only if EndUpdate without a matching BeginUpdate throws nothing; the
        // exception's text must name the unpaired call.
        PE()->EndUpdate();
        FAIL() << "no assertion";
    } catch (const EVEAssertion& e) {
        EXPECT_NE(std::string(e.what()).find("Unpaired TForm_PE.EndUpdate"), std::string::npos) << e.what();
    }
    // The refused EndUpdate leaves the form not updating, and a paired BeginUpdate and EndUpdate
    // switch IsUpdating on and back off.
    EXPECT_FALSE(PE()->IsUpdating());
    PE()->BeginUpdate();
    EXPECT_TRUE(PE()->IsUpdating());
    PE()->EndUpdate();
    EXPECT_FALSE(PE()->IsUpdating());
}

// Records the name of each component whose position change is announced, in the order of the
// notices.
class TPositionCounter
{
public:
    void Updated(TVEComponent* component) { Names << component->Name(); }
    QStringList Names;
};

TEST_F(PropertyEditorTest, PositionRowsFollowADrag)
{
    const QString first = Add("Button", 40, 40);
    const QString second = Add("Button", 40, 120);
    Select({first, second});
    TPositionCounter counter;
    // The token is kept for the whole test while the counter receives each notice through Updated.
    TDispatcherToken token = Disp_CompPositionUpdated().Register(&counter, &TPositionCounter::Updated);
    const QString left = Get(first, QStringLiteral("Left"));
    const QString top = Get(first, QStringLiteral("Top"));
    // A drag of the selection with the mouse, in steps.
    TEditorDriver driver(Editor());
    // Starts at (50, 50), on the first button placed at 40, 40, and ends at (130, 90), moving in 4
    // steps.
    driver.Drag({50, 50}, {130, 90}, {}, 4);
    ASSERT_NE(Get(first, QStringLiteral("Left")), left);
    ASSERT_NE(Get(first, QStringLiteral("Top")), top);
    // The rows must show the first selected component's values as they are after the drag.
    EXPECT_EQ(Row(QStringLiteral("Left"))->Value(), Get(first, QStringLiteral("Left")));
    EXPECT_EQ(Row(QStringLiteral("Top"))->Value(), Get(first, QStringLiteral("Top")));
    EXPECT_EQ(Row(QStringLiteral("Width"))->Value(), Get(first, QStringLiteral("Width")));
    // Each step tells about every selected component, in selection order.
    const QString firstName = Get(first, QStringLiteral("Name"));
    const QString secondName = Get(second, QStringLiteral("Name"));
    // Notices come in pairs, first then second, so their count is even and each pair names both
    // buttons in selection order.
    ASSERT_GE(counter.Names.size(), 2);
    ASSERT_EQ(counter.Names.size() % 2, 0);
    for (int i = 0; i < counter.Names.size(); i += 2)
        EXPECT_EQ(counter.Names.mid(i, 2), QStringList({firstName, secondName}));
}

TEST_F(PropertyEditorTest, ADoubleClickSelectsTheMainPropertysRow)
{
    const QString id = Add("Button", 60, 60);
    // Nothing is selected and the Events sheet, index 1, is current before the double-click.
    Select({});
    PE()->PageControl()->setCurrentIndex(1);
    TEditorDriver driver(Editor());
    // (70, 70) lies on the button placed at 60, 60.
    driver.DoubleClick({70, 70});
    ASSERT_EQ(Editor().Selection().GetCount(), 1);
    ASSERT_NE(View().SelectedItem(), nullptr);
    EXPECT_EQ(View().SelectedItem()->TagString(), QStringLiteral("Caption"));
    // The double-click brings the Properties sheet, index 0, back to front.
    EXPECT_EQ(PE()->PageControl()->currentIndex(), 0);
    // The main row is also open for editing.
    EXPECT_NE(View().OpenEditor(*View().SelectedItem()), nullptr);
}

TEST_F(PropertyEditorTest, LibraryRowsShowNamesStoreIDsAndFollowTheLibrary)
{
    const QString image = Add("Image");
    Select({image});
    // The picture is added while the image is already selected, so the row's list must be refilled
    // by the library's notice.
    const QString id = AddLibraryPicture(QStringLiteral("sky.png"));
    const auto* row = dynamic_cast<TVLLibraryItem*>(Row(QStringLiteral("PicID")));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Lines(), QStringList{QStringLiteral("sky.png")}) << "the notice refilled the row";
    EXPECT_FALSE(row->ShowButtonReset()) << "the picture row has no reset button";
    Choose(QStringLiteral("PicID"), QStringLiteral("sky.png"));
    // The component stores the picture's ID while the row shows its file name.
    EXPECT_EQ(Get(image, QStringLiteral("PicID")), id);
    EXPECT_EQ(Row(QStringLiteral("PicID"))->Value(), QStringLiteral("sky.png"));
    // A second picture reaches every picture row; the chosen one is still shown by its name.
    AddLibraryPicture(QStringLiteral("grass.png"));
    // "grass.png" is listed before "sky.png" though it was added later.
    for (const TCustomPropertyItem* picture : PE()->ImageRows())
        EXPECT_EQ(dynamic_cast<const TVLLibraryItem*>(picture)->Lines(),
                  QStringList({QStringLiteral("grass.png"), QStringLiteral("sky.png")}));
    EXPECT_EQ(Row(QStringLiteral("PicID"))->Value(), QStringLiteral("sky.png"));
    // The clear button empties the property, as one step.
    auto* editor = qobject_cast<TVLLibraryEditor*>(OpenEditor(*Row(QStringLiteral("PicID"))));
    ASSERT_NE(editor, nullptr);
    // The row's Button(2) is its clear button; the property becomes empty, and one Undo restores
    // the ID.
    QTest::mouseClick(editor->Button(2), Qt::LeftButton);
    EXPECT_EQ(Get(image, QStringLiteral("PicID")), QString());
    EXPECT_EQ(Row(QStringLiteral("PicID"))->Value(), QString());
    Editor().Undo();
    EXPECT_EQ(Get(image, QStringLiteral("PicID")), id);
}

TEST_F(PropertyEditorTest, SelectionUndoAndNewRefreshTheRows)
{
    const QString button = Add("Button");
    Select({button});
    EXPECT_NE(Row(QStringLiteral("Caption")), nullptr);
    EXPECT_EQ(Row(QStringLiteral("Title")), nullptr);
    const QString before = Row(QStringLiteral("Caption"))->Value();
    Type(QStringLiteral("Caption"), QStringLiteral("Buy"));
    // Refreshes the main window's action states before the action is triggered; a disabled QAction
    // ignores trigger().
    Main().UpdateIdleActions();
    Main().Action(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(Row(QStringLiteral("Caption"))->Value(), before);
    Main().UpdateIdleActions();
    Main().Action(QStringLiteral("EditRedo"))->trigger();
    EXPECT_EQ(Row(QStringLiteral("Caption"))->Value(), QStringLiteral("Buy"));
    // The document is marked unmodified before FileNew replaces it with a new page, whose Title
    // row then shows while the button's Caption row is gone.
    Editor().SetModified(false);
    Main().Action(QStringLiteral("FileNew"))->trigger();
    EXPECT_NE(Row(QStringLiteral("Title")), nullptr);
    EXPECT_EQ(Row(QStringLiteral("Caption")), nullptr);
    // The window is a joined tool window with its two sheets.
    EXPECT_EQ(Main().ToolWindow(QStringLiteral("Form_PE")), PE());
    EXPECT_EQ(PE()->windowTitle(), QStringLiteral("Properties"));
    ASSERT_EQ(PE()->PageControl()->count(), 2);
    EXPECT_EQ(PE()->PageControl()->tabText(0), QStringLiteral("Properties"));
    EXPECT_EQ(PE()->PageControl()->tabText(1), QStringLiteral("Events"));
}

} // namespace
