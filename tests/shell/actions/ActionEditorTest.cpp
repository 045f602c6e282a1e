// Tests of the action editor on real pages: trees, choices, drops, library, OK, Cancel and Modify.

#include "ActionEditorFixture.h"

#include "CoreComponentsForm.h"
#include "CoreComponentsList.h"
#include "CoreComponentsMedia.h"
#include "CoreComponentsTimer.h"
#include "CoreComponentsCheck.h"
#include "f_ActionBorders.h"
#include "f_ActionDelay.h"
#include "f_ActionFont.h"
#include "f_ActionGoto.h"
#include "f_ActionPosition.h"
#include "f_CaptionEdit.h"
#include "c_EditValidate.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDropEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using TMode = TForm_ActionEditor::TInsertMode;
using TSource = TForm_ActionEditor::TDropSource;

// Gathers the item texts of a popup in menu order, so a test can compare the whole menu, order
// included, in one expectation.
QStringList Captions(const TLabelPopup& popup)
{
    QStringList captions;
    for (int i = 0; i < popup.Count(); ++i)
        captions << popup.Item(i)->text();
    return captions;
}

// Returns only the first-column text of each top-level node, in tree order; children are not
// visited.
QStringList TopTexts(const QTreeWidget& tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts << tree.topLevelItem(i)->text(0);
    return texts;
}

const QString kFive[] = {"BackColor", "Border", "Caption", "Font", "Position"};

} // namespace

// Opens on Button1's OnClick with an edit and a flash beside it, then checks the tree, the two
// popups and how the command states follow the selections.
TEST_F(ActionEditorFixture, OpensOnTheEventWithTheTreesAndTheChoices)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    Add<TVEComponentEdit>(100, 10);
    Add<TVEComponentFlash>(200, 10);
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Action Editor ..."));
    EXPECT_EQ(dialog.size(), QSize(626, 470));
    QTreeWidget& tree = *dialog.ComponentsTree();
    // The top-level nodes are the three components, then "General Actions" and "WebPage"; with
    // these names the expected order is also alphabetical.
    EXPECT_EQ(TopTexts(tree), (QStringList{"Button1", "Edit1", "Flash1", "General Actions", "WebPage"}));
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree.topLevelItem(i);
        SCOPED_TRACE(top->text(0).toStdString());
        // Top-level nodes are headings that are neither selectable nor draggable, so only kind
        // nodes can be added or dragged.
        EXPECT_FALSE(top->flags() & (Qt::ItemIsSelectable | Qt::ItemIsDragEnabled));
        // Only the node of the component the dialog was opened on is bold; a later test shows the
        // bold follows the object popup.
        EXPECT_EQ(top->font(0).bold(), top->text(0) == QLatin1String("Button1"));
        EXPECT_EQ(top->toolTip(0), top->text(0));
    }
    QTreeWidgetItem* caption = Kind(dialog, "Button1", "Caption");
    ASSERT_NE(caption, nullptr);
    QStringList kinds;
    for (int k = 0; k < caption->parent()->childCount(); ++k)
        kinds << caption->parent()->child(k)->text(0);
    // A button offers these six kinds in this order; the tests below load five of them and add
    // "Visibility" as the sixth.
    EXPECT_EQ(kinds, (QStringList{"BackColor", "Border", "Caption", "Font", "Position", "Visibility"}));
    EXPECT_EQ(caption->toolTip(0), QStringLiteral("Change the Caption"));
    EXPECT_TRUE(caption->flags() & Qt::ItemIsDragEnabled);
    ASSERT_NE(Kind(dialog, "General Actions", "Message"), nullptr);
    ASSERT_NE(Kind(dialog, "WebPage", "BackImage"), nullptr);

    // The object popup holds the components and the page but not "General Actions", and it starts
    // on the component the dialog was opened for.
    EXPECT_EQ(Captions(*dialog.lblppObject()), (QStringList{"Button1", "Edit1", "Flash1", "WebPage"}));
    EXPECT_EQ(dialog.lblppObject()->Caption(), QStringLiteral("Button1"));
    EXPECT_EQ(Captions(*dialog.lblppEvent()),
              (QStringList{"OnBlur", "OnClick", "OnDblClick", "OnFocus", "OnMouseOut", "OnMouseOver"}));
    EXPECT_EQ(dialog.lblppEvent()->Caption(), QStringLiteral("OnClick"));
    // OnClick has no value list, so the value panel stays hidden; the combo and timer events
    // further down show it.
    EXPECT_FALSE(dialog.pnlValueList()->isVisibleTo(&dialog));
    // Four entries: the three added components plus the page, whose ID comes first.
    EXPECT_EQ(dialog.Components().size(), 4);
    EXPECT_EQ(dialog.Components().front(), Page().ID());
    EXPECT_FALSE(dialog.Modified());

    // Command states follow the two trees.
    EXPECT_FALSE(dialog.ClearAllCommand()->isEnabled());
    // Add This Action needs a selected kind and Clear All needs at least one row, so both start
    // disabled on an empty list.
    EXPECT_FALSE(dialog.AddThisActionCommand()->isEnabled());
    caption->setSelected(true);
    EXPECT_TRUE(dialog.AddThisActionCommand()->isEnabled());
    dialog.AddThisActionCommand()->trigger();
    EXPECT_EQ(Kinds(Refs(dialog.WorkingActions())), QStringList{"Caption"});
    EXPECT_TRUE(dialog.ClearAllCommand()->isEnabled());
    // Modify and Move Up need a selected row, and adding an action does not select one.
    EXPECT_FALSE(dialog.ModifyCommand()->isEnabled());
    SelectRows(dialog, {0});
    EXPECT_TRUE(dialog.ModifyCommand()->isEnabled());
    EXPECT_TRUE(dialog.MoveUpCommand()->isEnabled());
}

// Runs each drop case on a fresh dialog over the five loaded kinds, cancels, and checks the stored
// event is untouched; a final drop is kept with OK.
TEST_F(ActionEditorFixture, DropsWorkOnTheWorkingListAndKeepTheTreeInStep)
{
    struct TCase
    {
        const char* name;
        std::vector<int> selected;  // rows of the list, the last one focused
        TSource source;
        // Row the drop lands on; -1 means below the last row.
        int target;
        TMode mode;
        // Whether DropAt accepts the drop; the dialog counts as modified exactly when it does.
        bool done;
        QStringList kinds;
    };
    // Traced on BackColor, Border, Caption, Font, Position: Visibility dropped before row 2 lands
    // at index 2 and after row 2 lands at index 3; rows 0 and 1 moved after row 3 give Caption,
    // Font, BackColor, Border, Position; row 1 dropped after itself is refused and the list stays
    // as it was.
    const TCase cases[] = {
        {"a kind above the third", {}, TSource::AvailableActions, 2, TMode::Before, true,
         {"BackColor", "Border", "Visibility", "Caption", "Font", "Position"}},
        {"a kind below the last", {}, TSource::AvailableActions, -1, TMode::After, true,
         {"BackColor", "Border", "Caption", "Font", "Position", "Visibility"}},
        {"a kind at the edge of the focused row", {2}, TSource::AvailableActions, 2, TMode::After, true,
         {"BackColor", "Border", "Caption", "Visibility", "Font", "Position"}},
        {"two rows after the fourth", {0, 1}, TSource::ActionsList, 3, TMode::After, true,
         {"Caption", "Font", "BackColor", "Border", "Position"}},
        {"the last row before the first", {4}, TSource::ActionsList, 0, TMode::Before, true,
         {"Position", "BackColor", "Border", "Caption", "Font"}},
        {"two rows below the last", {1, 2}, TSource::ActionsList, -1, TMode::After, true,
         {"BackColor", "Font", "Position", "Border", "Caption"}},
        {"a row onto the focused row", {1}, TSource::ActionsList, 1, TMode::After, false,
         {"BackColor", "Border", "Caption", "Font", "Position"}},
    };
    TVEComponentButton& button = Add<TVEComponentButton>();
    LoadFive(button, QStringLiteral("OnClick"));
    // The stored references before any dialog opens; each cancelled case is checked against them.
    const QStringList loaded = Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString()));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
        // The Visibility kind stays selected in every case, but only drops from AvailableActions
        // use it.
        SelectKinds(dialog, {Kind(dialog, "Button1", "Visibility")});
        SelectRows(dialog, c.selected);
        QStringList moved;
        // The IDs are taken before the drop because the rows' indexes change with it.
        for (int row : c.selected)
            moved << dialog.RowActionID(row);

        EXPECT_EQ(dialog.DropAt(c.target, c.mode, c.source), c.done);
        EXPECT_EQ(Kinds(Refs(dialog.WorkingActions())), c.kinds);
        // The visible rows and the working list must agree after every drop, accepted or refused.
        EXPECT_EQ(Rows(dialog), Refs(dialog.WorkingActions()));
        EXPECT_EQ(dialog.Modified(), c.done);
        if (c.source == TSource::ActionsList) {
            QStringList selected;
            for (int row : dialog.SelectedRows())
                selected << dialog.RowActionID(row);
            EXPECT_EQ(selected, moved) << "the moved rows stay selected";
        }
        dialog.BtnCancelClick();
        // Cancel must leave the event exactly as loaded, whatever the drop did.
        EXPECT_EQ(Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString())), loaded);
    }

    // After OK the event holds the list as dropped.
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
    SelectKinds(dialog, {Kind(dialog, "Button1", "Visibility")});
    dialog.DropAt(2, TMode::Before, TSource::AvailableActions);
    const QStringList working = Refs(dialog.WorkingActions());
    // OK writes the working list back onto the event and marks the document modified.
    dialog.BtnOKClick();
    EXPECT_EQ(Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString())), working);
    EXPECT_EQ(Kinds(working)[2], QStringLiteral("Visibility"));
    EXPECT_TRUE(Editor().Modified());
}

// Checks where a point in the shown list would drop, and that a drop not started from one of the
// dialog's own trees is refused.
TEST_F(ActionEditorFixture, DropsAreRefusedOverSelectedRowsAndRowMiddles)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    LoadFive(button, QStringLiteral("OnClick"));
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
    // The dialog is shown so that the rows get real geometry for visualItemRect.
    Show(dialog);
    SelectRows(dialog, {1});
    QTreeWidget& list = *dialog.ActionsTree();
    const QRect row2 = list.visualItemRect(list.topLevelItem(2));
    const QRect row1 = list.visualItemRect(list.topLevelItem(1));
    // The cases rely on 35-pixel rows: a point 2 pixels inside the top or bottom edge falls in an
    // outer third, while the centre falls in the middle third, where no drop place exists.
    ASSERT_EQ(row2.height(), 35);
    using TPlace = TForm_ActionEditor::TDropPlace;
    // Row 1 is selected, so even its top third is refused; a point 20 pixels below row 4 appends,
    // as -1 After.
    const struct
    {
        const char* name;
        QPoint at;
        std::optional<TPlace> place;
    } cases[] = {
        {"top third", {20, row2.top() + 2}, TPlace{2, TMode::Before}},
        {"bottom third", {20, row2.bottom() - 2}, TPlace{2, TMode::After}},
        {"middle", {20, row2.center().y()}, std::nullopt},
        {"selected row", {20, row1.top() + 2}, std::nullopt},
        {"below the last", {20, list.visualItemRect(list.topLevelItem(4)).bottom() + 20}, TPlace{-1, TMode::After}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dialog.DropPlaceAt(c.at), c.place);
    }

    // A drop that comes from no tree of this dialog is refused.
    QMimeData data;
    // The payload uses the dialog's own format, yet no drag began in one of its trees, so the drop
    // is not accepted and all five actions remain.
    data.setData(QStringLiteral("application/x-velmora-action-editor"), "kinds");
    QDropEvent drop(QPointF(20, row2.top() + 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(dialog.WorkingActions().ActionList().Count(), 5);
}

// Checks that several selected kinds are added in the order they were selected, not in tree order,
// each one aimed at its top-level node.
TEST_F(ActionEditorFixture, AddThisActionAppendsInSelectionOrder)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
    SelectKinds(dialog, {Kind(dialog, "Button1", "Visibility"), Kind(dialog, "General Actions", "Message"),
                         Kind(dialog, "Button1", "BackColor")});
    dialog.AddThisAction();
    const QStringList ids = Refs(dialog.WorkingActions());
    // Visibility comes before BackColor although BackColor precedes it under Button1, so the order
    // is the order of selection.
    EXPECT_EQ(Kinds(ids), (QStringList{"Visibility", "Message", "BackColor"}));
    EXPECT_EQ(Library().FindAction(ids[0])->DstCmp(), QStringLiteral("Button1"));
    // The target of an action is the name of its top-level node, "General Actions" included.
    EXPECT_EQ(Library().FindAction(ids[1])->DstCmp(), QStringLiteral("General Actions"));
    // A double-click on a selected kind adds that one kind at the end.
    QTreeWidgetItem* page = Kind(dialog, "WebPage", "BackColor");
    page->setSelected(true);
    // The signal is emitted directly, so no mouse event is needed.
    emit dialog.ComponentsTree()->itemDoubleClicked(page, 0);
    EXPECT_EQ(Library().FindAction(Refs(dialog.WorkingActions()).last())->DstCmp(), QStringLiteral("WebPage"));
}

// Compares Cancel, Escape and the close box after actions were added: the first two take the new
// actions back out of the library, while the close box leaves them there with nothing referencing
// them.
TEST_F(ActionEditorFixture, CancelAndTheCloseBoxAfterAdding)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    LoadFive(button, QStringLiteral("OnClick"));
    const QStringList library = LibraryIDs();
    const QStringList loaded = Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString()));
    // Cleared so that the last check can show closing the dialog does not mark the document
    // modified.
    Editor().SetModified(false);

    TForm_ActionEditor& cancelled = Open(button, QStringLiteral("OnClick"));
    SelectKinds(cancelled, {Kind(cancelled, "Button1", "Visibility"), Kind(cancelled, "Button1", "Font")});
    cancelled.AddThisAction();
    // Adding creates the actions in the library at once, one for each selected kind.
    EXPECT_EQ(LibraryIDs().size(), library.size() + 2);
    cancelled.BtnCancelClick();
    EXPECT_EQ(LibraryIDs(), library);
    EXPECT_EQ(Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString())), loaded);

    // Escape is Cancel, wherever the focus is in the dialog.
    TForm_ActionEditor& escaped = Open(button, QStringLiteral("OnClick"));
    Show(escaped);
    SelectKinds(escaped, {Kind(escaped, "Button1", "Visibility")});
    escaped.AddThisAction();
    // The focus is on the list, to show that Escape reaches Cancel from a child widget.
    escaped.ActionsTree()->setFocus();
    QTest::keyClick(escaped.ActionsTree(), Qt::Key_Escape);
    EXPECT_FALSE(escaped.isVisible());
    EXPECT_EQ(escaped.result(), QDialog::Rejected);
    EXPECT_EQ(LibraryIDs(), library) << "the new action is gone again";
    EXPECT_EQ(Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString())), loaded);

    TForm_ActionEditor& closed = Open(button, QStringLiteral("OnClick"));
    Show(closed);
    SelectKinds(closed, {Kind(closed, "Button1", "Visibility")});
    closed.AddThisAction();
    // The ID is kept before closing so that the library can be searched for it afterwards.
    const QString added = Refs(closed.WorkingActions()).last();
    EXPECT_TRUE(closed.close());
    EXPECT_FALSE(closed.isVisible());
    EXPECT_NE(Library().FindAction(added), nullptr) << "left in the library";
    EXPECT_EQ(Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString())), loaded)
        << "and referenced by nothing";
    EXPECT_FALSE(Editor().Modified());
}

// Deletes one loaded row and one added row: the added action leaves the library at once, the
// loaded one only when OK stores a list without it.
TEST_F(ActionEditorFixture, DeletingActionsFreesThemOnlyWhenTheyAreNoLongerReferenced)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    const std::vector<QString> ids = LoadFive(button, QStringLiteral("OnClick"));
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
    Show(dialog);
    SelectKinds(dialog, {Kind(dialog, "Button1", "Visibility")});
    dialog.AddThisAction();
    const QString added = Refs(dialog.WorkingActions()).last();
    // Row 1 is the loaded Border action and row 5 is the Visibility action just added.
    SelectRows(dialog, {1, 5});
    QTest::keyClick(dialog.ActionsTree(), Qt::Key_Delete);
    EXPECT_EQ(Kinds(Rows(dialog)), (QStringList{"BackColor", "Caption", "Font", "Position"}));
    EXPECT_EQ(Library().FindAction(added), nullptr) << "made here: freed at once";
    EXPECT_NE(Library().FindAction(ids[1]), nullptr) << "loaded: kept until OK";
    dialog.BtnCancelClick();
    EXPECT_NE(Library().FindAction(ids[1]), nullptr);
    EXPECT_EQ(Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString())).size(), 5);

    TForm_ActionEditor& again = Open(button, QStringLiteral("OnClick"));
    Show(again);
    // A row whose action vanished draws nothing and is never read.
    Library().RemoveAction(Library().FindAction(ids[4]));
    again.ActionsTree()->viewport()->repaint();
    SelectRows(again, {1});
    again.DeleteSelectedAction();
    again.BtnOKClick();
    // After OK nothing references ids[1] any more, so it is gone from the library.
    EXPECT_EQ(Library().FindAction(ids[1]), nullptr);
    EXPECT_EQ(Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString())),
              (QStringList{ids[0], ids[2], ids[3], ids[4]}));
}

// Answers No, then Yes, to the same question; the Yes empties the list, freeing the added action
// at once and the loaded ones on OK.
TEST_F(ActionEditorFixture, ClearAllActionsAsksItsQuestion)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    const std::vector<QString> ids = LoadFive(button, QStringLiteral("OnClick"));
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
    SelectKinds(dialog, {Kind(dialog, "Button1", "Visibility")});
    dialog.AddThisAction();
    const QString added = Refs(dialog.WorkingActions()).last();
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        TModalDriver driver;
        TSeenBox seen;
        // Arms the driver to answer the next message box with this button and record its text and
        // buttons in seen.
        driver.OnNext(Answer(seen, answer));
        dialog.ClearAllCommand()->trigger();
        EXPECT_EQ(seen.text,
                  QStringLiteral("You are about to clear all the actions. Are you sure you want to continue ?"));
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    }
    EXPECT_EQ(dialog.ActionsTree()->topLevelItemCount(), 0);
    EXPECT_EQ(Library().FindAction(added), nullptr);
    EXPECT_NE(Library().FindAction(ids[0]), nullptr);
    dialog.BtnOKClick();
    // Once every loaded reference has been dropped and the empty list stored, the library holds no
    // action at all.
    EXPECT_EQ(Library().Actions().Count(), 0);
}

// Each case leaves one unsaved move on OnClick and then picks OnBlur: Yes stores the move and
// switches, No drops it and switches, Cancel stays on OnClick with the change still pending.
TEST_F(ActionEditorFixture, SwitchingTheEventWithChangesAsks)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    const std::vector<QString> ids = LoadFive(button, QStringLiteral("OnClick"));
    const QStringList loaded(ids.begin(), ids.end());
    const struct
    {
        QMessageBox::StandardButton answer;
        const char* event;
        QStringList stored;
    } cases[] = {
        {QMessageBox::Yes, "OnBlur", {ids[1], ids[0], ids[2], ids[3], ids[4]}},
        {QMessageBox::No, "OnBlur", loaded},
        {QMessageBox::Cancel, "OnClick", loaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Rebuilds OnClick's stored list in loaded order before each case, because the Yes case
        // stores the swapped order; inserting at Count appends.
        TVLActionIDContainer refs(nullptr);
        for (const QString& id : loaded)
            refs.InsertActionID(&TVLActionID::StaticClassInfo(), id, refs.ActionList().Count());
        button.SetEventActions(QStringLiteral("OnClick"), QString(), refs);
        TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
        SelectRows(dialog, {0});
        // Moving row 0 down swaps the first two, which is the order the Yes case expects to be
        // stored.
        dialog.MoveDown();
        TModalDriver driver;
        TSeenBox seen;
        driver.OnNext(Answer(seen, c.answer));
        dialog.lblppEvent()->Pick(dialog.lblppEvent()->IndexOfCaption(QStringLiteral("OnBlur")));
        EXPECT_EQ(seen.text, QStringLiteral("Do you want to validate the changes made to the event \"OnClick\" of the "
                                            "object \"Button1\" ?"));
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(dialog.lblppEvent()->Caption(), QString::fromLatin1(c.event));
        EXPECT_EQ(dialog.EventName(), QString::fromLatin1(c.event));
        EXPECT_EQ(dialog.Modified(), c.answer == QMessageBox::Cancel);
        EXPECT_EQ(Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString())), c.stored);
        // The dialog is closed without OK, so nothing more is stored before the next case.
        dialog.reject();
    }
}

// A combo's OnChange and a timer's OnTimer both show the value list, which starts on "Anything"; a
// pending change is asked about before another value is loaded.
TEST_F(ActionEditorFixture, SwitchingAValueOrAnIterationWithChangesAsks)
{
    TVEComponentComboBox& combo = Add<TVEComponentComboBox>();
    combo.Values().AddValue(QStringLiteral("Red"));
    combo.Values().AddValue(QStringLiteral("Green"));
    TVEComponentTimer& timer = Add<TVEComponentTimer>(100, 10);
    timer.Values().AddValue(QStringLiteral("1"));
    const struct
    {
        TCoreComponentBase* component;
        const char* event;
        const char* label;
        const char* kind;
        QString question;
    } cases[] = {
        {&combo, "OnChange", "  When value is  ", "Font",
         "Do you want to validate the changes made when the value is\"Anything\" ?"},
        {&timer, "OnTimer", "  When iteration is  ", "Delay",
         "Do you want to validate the changes made to the iteration \"Anything\" ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        TForm_ActionEditor& dialog = Open(*c.component, QString::fromLatin1(c.event));
        EXPECT_TRUE(dialog.pnlValueList()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.lblListValue()->text(), QString::fromLatin1(c.label));
        // "Anything" comes before the values added to the component.
        EXPECT_EQ(Captions(*dialog.lblppValueList()).front(), QStringLiteral("Anything"));
        EXPECT_EQ(dialog.ValueName(), QStringLiteral("Anything"));
        SelectKinds(dialog, {Kind(dialog, c.component->Name(), QString::fromLatin1(c.kind))});
        dialog.AddThisAction();
        const QString added = Refs(dialog.WorkingActions()).front();

        // Cancel keeps the value; Yes stores the list on "Anything" and loads the next value.
        for (QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Yes}) {
            TModalDriver driver;
            TSeenBox seen;
            driver.OnNext(Answer(seen, answer));
            // Item 1 is picked twice: after Cancel the dialog stays on "Anything", and after Yes
            // it moves to item 1.
            dialog.lblppValueList()->Pick(1);
            EXPECT_EQ(seen.text, c.question);
        }
        EXPECT_EQ(dialog.ValueName(), dialog.lblppValueList()->Item(1)->text());
        // Item 1 has no actions of its own, so the list loaded for it is empty.
        EXPECT_EQ(dialog.WorkingActions().ActionList().Count(), 0);
        // The second argument selects the value, and the added action is stored under "Anything".
        EXPECT_EQ(Refs(*c.component->GetActionsFromEventStr(QString::fromLatin1(c.event), QStringLiteral("Anything"))),
                  QStringList{added});
        dialog.reject();
    }
}

// Picking a flash, which has no events, empties the event popup but keeps its caption and the
// working rows, so OK still stores them on Button1's OnClick.
TEST_F(ActionEditorFixture, AComponentWithoutEventsLeavesBothListsAsTheyWere)
{
    TVEComponentButton& button = Add<TVEComponentButton>();
    TVEComponentFlash& flash = Add<TVEComponentFlash>(200, 10);
    LoadFive(button, QStringLiteral("OnClick"));
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
    const QStringList rows = Rows(dialog);
    dialog.lblppObject()->Pick(dialog.lblppObject()->IndexOfObject(flash.ID()));
    EXPECT_EQ(dialog.CurrentComponent(), &flash);
    EXPECT_EQ(dialog.lblppObject()->Caption(), QStringLiteral("Flash1"));
    EXPECT_EQ(dialog.lblppEvent()->Caption(), QStringLiteral("OnClick"));
    EXPECT_EQ(dialog.lblppEvent()->Count(), 0);
    EXPECT_EQ(Rows(dialog), rows);
    // The bold node follows the picked component.
    EXPECT_TRUE(dialog.ComponentsTree()->findItems(QStringLiteral("Flash1"), Qt::MatchExactly).front()->font(0).bold());
    dialog.BtnOKClick();
    EXPECT_EQ(Refs(*button.GetActionsFromEventStr(QStringLiteral("OnClick"), QString())), rows);
}

// Adds one action per kind, stores and reloads the list, then calls Modify once per listed state;
// a full cycle must end on the action's starting XML.
TEST_F(ActionEditorFixture, ModifyCyclesTheStatesAndMarksTheListChanged)
{
    TVEComponentCheckBox& check = Add<TVEComponentCheckBox>();
    Add<TVEComponentTimer>(100, 10);
    Add<TVEComponentEdit>(200, 10);
    // The state after each Modify.
    const struct
    {
        const char* top;
        const char* kind;
        // Reads the one field that the kind cycles, through a cast to that kind's class.
        std::function<int(TVLAction*)> state;
        // The value after each Modify; the last one equals the starting value, so a new Checked
        // action starts at CSwitch and a new Enabled action at 0.
        std::vector<int> states;
    } cases[] = {
        {"CheckBox1", "Checked", [](TVLAction* a) { return int(static_cast<TVLActionChecked*>(a)->Checked()); },
         {CChecked, CUnChecked, CSwitch}},
        {"CheckBox1", "Visibility",
         [](TVLAction* a) { return int(static_cast<TVLActionVisibility*>(a)->Visibility()); },
         {VVisible, VHidden, VSwitch}},
        {"Edit1", "TextAlignement",
         [](TVLAction* a) { return int(static_cast<TVLActionTextAlign*>(a)->NewTextAlign()); },
         {TACenter, TARight, TAJustify, TALeft}},
        {"Timer1", "Enabled", [](TVLAction* a) { return int(static_cast<TVLActionEnabled*>(a)->NewEnabled()); },
         {1, 0}},
        {"General Actions", "HistoryBack", [](TVLAction*) { return 0; }, {0}},
    };
    // HistoryBack has nothing to cycle, yet one Modify still marks the list changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TForm_ActionEditor& dialog = Open(check, QStringLiteral("OnClick"));
        SelectKinds(dialog, {Kind(dialog, QString::fromLatin1(c.top), QString::fromLatin1(c.kind))});
        dialog.AddThisAction();
        TVLAction* action = Library().FindAction(Refs(dialog.WorkingActions()).back());
        const QString before = Xml(*action);
        // Stored and loaded again: Modified is false until the edit.
        dialog.ApplyChanges();
        dialog.SelectEvent(dialog.EventName());
        ASSERT_FALSE(dialog.Modified());
        // The last row holds the action just added.
        SelectRows(dialog, {int(dialog.WorkingActions().ActionList().Count()) - 1});
        for (int state : c.states) {
            dialog.ModifySelectedAction();
            EXPECT_EQ(c.state(action), state);
            EXPECT_TRUE(dialog.Modified());
        }
        EXPECT_EQ(Xml(*action), before) << "a full cycle is back where it started (HistoryBack: unchanged)";
        dialog.BtnCancelClick();
    }
}

// Moves the selected rows one place each, so neighbours that are both selected keep their relative
// order.
TEST_F(ActionEditorFixture, MovesKeepSelectedNeighboursTogether)
{
    // Traced: moving up with rows 0 and 2 selected leaves BackColor first and swaps Caption with
    // Border; moving down with rows 3 and 4 selected changes nothing, yet the dialog still reports
    // Modified.
    const struct
    {
        const char* name;
        std::vector<int> selected;
        bool up;
        QStringList kinds;
    } cases[] = {
        {"up, the first stays", {0, 2}, true, {"BackColor", "Caption", "Border", "Font", "Position"}},
        {"up, a block", {2, 3}, true, {"BackColor", "Caption", "Font", "Border", "Position"}},
        {"down, the last two stay", {3, 4}, false, {"BackColor", "Border", "Caption", "Font", "Position"}},
        {"down, apart", {0, 2}, false, {"Border", "BackColor", "Font", "Caption", "Position"}},
    };
    TVEComponentButton& button = Add<TVEComponentButton>();
    LoadFive(button, QStringLiteral("OnClick"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
        SelectRows(dialog, c.selected);
        (c.up ? dialog.MoveUpCommand() : dialog.MoveDownCommand())->trigger();
        EXPECT_EQ(Kinds(Refs(dialog.WorkingActions())), c.kinds);
        EXPECT_EQ(Rows(dialog), Refs(dialog.WorkingActions()));
        // The same number of rows stays selected after the move.
        EXPECT_EQ(dialog.SelectedRows().size(), qsizetype(c.selected.size()));
        EXPECT_TRUE(dialog.Modified());
    }
}

// The page has its own five events, and an action added under "WebPage" targets the page.
TEST_F(ActionEditorFixture, ThePageKeepsItsOwnEvents)
{
    Add<TVEComponentButton>();
    TForm_ActionEditor& dialog = Open(Page(), QStringLiteral("OnLoad"));
    EXPECT_EQ(dialog.lblppObject()->Caption(), QStringLiteral("WebPage"));
    EXPECT_EQ(Captions(*dialog.lblppEvent()), (QStringList{"OnBlur", "OnFocus", "OnLoad", "OnResize", "OnUnload"}));
    SelectKinds(dialog, {Kind(dialog, "WebPage", "BackColor")});
    dialog.AddThisAction();
    const QStringList added = Refs(dialog.WorkingActions());
    dialog.BtnOKClick();
    EXPECT_EQ(Refs(*Page().GetActionsFromEventStr(QStringLiteral("OnLoad"), QString())), added);
    EXPECT_EQ(Library().FindAction(added.front())->DstCmp(), QStringLiteral("WebPage"));
}
