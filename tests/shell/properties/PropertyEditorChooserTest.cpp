// Tests of the property editor's component chooser and events list in the main window.
// Picks by the user as one undo step, the "Multiple Components" entry, entries that follow renames,
// deletes, undo and loads, and the events with their action counts opened in the action editor.

#include "CoreActions_Kinds.h"
#include "ChooserPick.h"
#include "CoreComponentBase.h"
#include "ModalDriver.h"
#include "PropertyEditorFixture.h"
#include "c_ComponentChooser.h"
#include "c_EventsList.h"
#include "f_ActionEditor.h"
#include "u_ProjectFile.h"

#include <QAbstractItemView>
#include <QAction>
#include <QTabWidget>

namespace {

// Fixture for the chooser and events-list tests, built on PropertyEditorFixture; the two accessors
// dereference what the property editor returns, so each test relies on the editor having created
// both widgets.
class PropertyEditorChooserTest : public PropertyEditorFixture
{
protected:
    TComponentChooser& Chooser() const { return *PE()->CBComponentList(); }
    TEventsList& Events() const { return *PE()->EventsList(); }

    // The user opens the list and picks the entry with the keyboard.
    void Pick(const QString& text)
    {
        // Goes through PickEntry (popup opened, current index set in the view, Return pressed), so
        // the pick takes the user's path; a plain setCurrentIndex from code selects nothing, as
        // the first test checks.
        PickEntry(Chooser(), text);
    }

    // IDs in the order the selection reports them; the tests compare this list with the order they
    // passed to Select, so order matters as well as content.
    QStringList SelectedIDs() const
    {
        QStringList ids;
        for (int i = 0; i < Editor().Selection().GetCount(); ++i)
            ids << Editor().Selection().GetComponent(i).ID();
        return ids;
    }

    // Every entry names a live component (or is the page's or the pseudo-entry), one per component.
    void ExpectEntriesMatchThePage()
    {
        // Collects the page's components, including those inside panels, because the chooser lists
        // a panel's own buttons too and the count at the end must match.
        TVEComponentList all(false);
        Editor().Container()->GetChildren(all, true);
        int components = 0;
        QStringList names;
        // Entries with an empty ID (the "Multiple Components" pseudo-entry) and the page's entry
        // are not counted as components, but their names still take part in the order check below.
        for (const auto& entry : Chooser().Entries().Entries()) {
            names << entry.Name;
            if (entry.ID.isEmpty())
                continue;
            if (entry.ID == TComponentChooser::PageID) {
                EXPECT_EQ(entry.Name, QStringLiteral("WebPage"));
                continue;
            }
            ++components;
            // Each remaining ID must resolve to a live component with the same name; an entry left
            // over from a deleted or reloaded component fails here.
            TVEComponent* component = Editor().Container()->FindByID(entry.ID);
            ASSERT_NE(component, nullptr) << entry.Name.toStdString();
            EXPECT_EQ(component->Name(), entry.Name);
        }
        // Equal counts together with the per-entry lookup give exactly one entry per component.
        EXPECT_EQ(components, all.Count());
        // Order is case-insensitive: "alpha" comes before "Edit1" here, while a plain code-unit
        // compare would put "Edit1" first because 'E' sorts below 'a'.
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(names, sorted);
    }
};

TEST_F(PropertyEditorChooserTest, SeveralSelectedShowMultipleComponentsWhichTheOpenListNeverOffers)
{
    const QString a = Add("Button", 10, 10);
    const QString b = Add("Memo", 10, 100);
    Select({a, b});
    // Two components selected: the box shows the pseudo-entry and reports no selected ID.
    EXPECT_EQ(Chooser().currentText(), QStringLiteral("Multiple Components"));
    EXPECT_TRUE(Chooser().SelectedID().isEmpty());

    // Opened and closed without a pick: the list lacked it, the box shows it again.
    Chooser().showPopup();
    // The open list leaves the pseudo-entry out; closing it without a pick must restore the text,
    // keep the selection and record no undo step.
    EXPECT_FALSE(Chooser().Texts().contains(QStringLiteral("Multiple Components")));
    Chooser().hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(Chooser().currentText(), QStringLiteral("Multiple Components"));
    EXPECT_EQ(SelectedIDs(), QStringList({a, b}));
    EXPECT_FALSE(Editor().CanUndo());

    // "WebPage" clears the selection: the page's rows appear.
    Pick(QStringLiteral("WebPage"));
    EXPECT_TRUE(SelectedIDs().isEmpty());
    // A "Title" row only exists for the page, so its presence shows that the grid switched to the
    // page.
    EXPECT_NE(Row(QStringLiteral("Title")), nullptr);
    EXPECT_EQ(Chooser().currentText(), QStringLiteral("WebPage"));
    EXPECT_FALSE(Chooser().HasMultiple());
    // The code's own change of the current entry never selects anything.
    Chooser().setCurrentIndex(int(Chooser().Texts().indexOf(QStringLiteral("Button1"))));
    EXPECT_TRUE(SelectedIDs().isEmpty());
}

TEST_F(PropertyEditorChooserTest, APickSelectsTheEntryAloneAndOneUndoBringsBackTheFormerSelection)
{
    const QString a = Add("Button", 10, 10);
    const QString b = Add("Edit", 10, 100);
    Select({a});
    EXPECT_EQ(Chooser().SelectedID(), a);
    // The name is read from the component rather than written out, so the test does not depend on
    // the default naming.
    Pick(Get(b, QStringLiteral("Name")));
    EXPECT_EQ(SelectedIDs(), QStringList{b});
    EXPECT_EQ(Chooser().SelectedID(), b);
    EXPECT_EQ(Row(QStringLiteral("Name"))->Value(), Get(b, QStringLiteral("Name")));
    // Refreshes the actions' enabled state so that EditUndo reflects the pick just recorded.
    Main().UpdateIdleActions();
    Main().Action(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(SelectedIDs(), QStringList{a});
    EXPECT_EQ(Chooser().SelectedID(), a);
    // Nothing may be left to undo: the pick was a single step, and the Add calls before it left
    // none on the stack.
    EXPECT_FALSE(Editor().CanUndo()) << "one step";
}

TEST_F(PropertyEditorChooserTest, EntriesAreSortedAndARenameMovesItsEntry)
{
    const QString button = Add("Button", 10, 10);
    const QString memo = Add("Memo", 10, 100);
    const QString edit = Add("Edit", 10, 200);
    // Default names sort with "WebPage" among them.
    EXPECT_EQ(Chooser().Texts(), QStringList({QStringLiteral("Button1"), QStringLiteral("Edit1"),
                                              QStringLiteral("Memo1"), QStringLiteral("WebPage")}));
    Select({button});
    // Renaming to "zeta" moves the entry to the end while the chosen entry stays on the same
    // component ID.
    Type(QStringLiteral("Name"), QStringLiteral("zeta"));
    EXPECT_EQ(Chooser().Texts(), QStringList({QStringLiteral("Edit1"), QStringLiteral("Memo1"),
                                              QStringLiteral("WebPage"), QStringLiteral("zeta")}));
    EXPECT_EQ(Chooser().SelectedID(), button);
    Select({memo});
    Type(QStringLiteral("Name"), QStringLiteral("alpha"));
    EXPECT_EQ(Chooser().Texts().front(), QStringLiteral("alpha"));
    EXPECT_EQ(Chooser().currentText(), QStringLiteral("alpha"));
    // A rename undone moves the entry back.
    Editor().Undo();
    EXPECT_EQ(Chooser().Texts(), QStringList({QStringLiteral("Edit1"), QStringLiteral("Memo1"),
                                              QStringLiteral("WebPage"), QStringLiteral("zeta")}));
    ExpectEntriesMatchThePage();
    (void)edit;
}

TEST_F(PropertyEditorChooserTest, AfterADeleteAnUndoAndAnOpenEveryEntryNamesALiveComponent)
{
    const QString panel = Add("Panel", 10, 10);
    // A button placed inside the panel, so the panel has a child that must vanish and return with
    // it.
    Editor().AddComponentAt(panel, ComponentClassFromTypeName(QStringLiteral("Button")), {20, 20}, false);
    Add("Memo", 300, 10);
    ExpectEntriesMatchThePage();

    // The panel goes with its button, from the Edit menu.
    Select({panel});
    Main().Action(QStringLiteral("EditDelete"))->trigger();
    // The panel's child goes with it; with nothing selected the box falls back to the page.
    EXPECT_EQ(Chooser().Texts(), QStringList({QStringLiteral("Memo1"), QStringLiteral("WebPage")}));
    EXPECT_EQ(Chooser().currentText(), QStringLiteral("WebPage"));
    ExpectEntriesMatchThePage();
    // A paint after the deletion runs over the shortened entry list.
    Chooser().update();
    QApplication::processEvents();

    Main().UpdateIdleActions();
    Main().Action(QStringLiteral("EditUndo"))->trigger();
    // Undo brings back panel, nested button and memo: three components plus the page.
    EXPECT_EQ(Chooser().Texts().size(), 4);
    ExpectEntriesMatchThePage();

    // Saved, then opened again: new components, the same names.
    const QString file = m_Dir.filePath(QStringLiteral("page.vlp"));
    SaveProjectFile(Editor(), file);
    Editor().SetModified(false);
    Editor().LoadFile(file);
    // After the load the components are new objects, so the check below finds them again by ID and
    // name.
    EXPECT_EQ(Chooser().Texts().size(), 4);
    ExpectEntriesMatchThePage();
    // Painting reads the kinds of the entries' components.
    Chooser().showPopup();
    QApplication::processEvents();
    Chooser().hidePopup();
    QApplication::processEvents();
}

// An undo or redo brings back or takes away many components at once, under any selection, also
// inside an update of the caller's own: afterwards every component has one entry, in order, and
// the chosen entry is the selection's.
TEST_F(PropertyEditorChooserTest, AnUndoOfDeletingManyListsEachComponentOnceAndShowsTheSelection)
{
    // HalfBesideTheSelection deletes components that are not selected, keeping one other component
    // selected throughout.
    enum TWhich
    {
        HalfSelected,
        OnePanelSelected,
        HalfBesideTheSelection
    };
    const struct
    {
        const char* Name;
        TWhich Which;
        bool OuterUpdate;
    } cases[] = {
        {"half of the page selected, panels with their contents", HalfSelected, false},
        {"one panel with its contents selected", OnePanelSelected, false},
        {"half of the page selected, undone inside an update", HalfSelected, true},
        {"half of the page deleted beside the selection", HalfBesideTheSelection, false},
    };
    // Each case starts from a fresh page after clearing the modified flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor().SetModified(false);
        Main().Action(QStringLiteral("FileNew"))->trigger();
        QStringList roots;
        // Six groups, each a panel holding a button and an edit plus a loose button and edit: 5
        // components per group, 30 in all, of which 18 (3 per group) are top-level and listed in
        // roots.
        for (int g = 0; g < 6; ++g) {
            const QString panel = Add("Panel", 10, 10 + g * 120);
            Editor().AddComponentAt(panel, ComponentClassFromTypeName(QStringLiteral("Button")), {10, 10}, false);
            Editor().AddComponentAt(panel, ComponentClassFromTypeName(QStringLiteral("Edit")), {10, 50}, false);
            roots << panel << Add("Button", 300, 10 + g * 120) << Add("Edit", 400, 10 + g * 120);
        }
        // roots[3] is the second group's panel; the even indices 0, 2, …, 16 pick 9 roots (3
        // panels with their two children, 3 buttons, 3 edits), and roots[1], the first loose
        // button, is never among them.
        QStringList deleted;
        if (c.Which == OnePanelSelected)
            deleted = {roots[3]};
        else
            for (int i = 0; i < roots.size(); i += 2)
                deleted << roots[i];
        QStringList before;
        // The group guard keeps the separate deletions as one undo step, so one Undo below
        // restores all of them.
        if (c.Which == HalfBesideTheSelection) {
            before = {roots[1]};
            Select(before);
            auto group = Editor().UndoGroupGuard();
            for (const QString& id : deleted)
                Editor().DeleteComponent(id, true);
        } else {
            before = deleted;
            Select(deleted);
            Editor().DeleteSelection(true);
        }
        ExpectEntriesMatchThePage();
        // Here the undo runs inside an update scope; the checks follow once the guard has gone out
        // of scope.
        if (c.OuterUpdate) {
            auto update = Editor().UpdateGuard();
            Editor().Undo();
        } else {
            Editor().Undo();
        }
        ExpectEntriesMatchThePage();
        // The components, the page and, while several are selected, "Multiple Components".
        EXPECT_EQ(Chooser().Texts().size(), 6 * 5 + 1 + (before.size() > 1 ? 1 : 0));
        EXPECT_EQ(SelectedIDs(), before);
        if (before.size() == 1)
            EXPECT_EQ(Chooser().SelectedID(), before.front());
        else
            EXPECT_EQ(Chooser().currentText(), QStringLiteral("Multiple Components"));

        Editor().Redo();
        ExpectEntriesMatchThePage();
        // After the redo the deleted selection is gone, so the page is shown, except where the
        // selection stood beside the deletion and stays roots[1].
        EXPECT_EQ(Chooser().SelectedID(), c.Which == HalfBesideTheSelection ? roots[1] : TComponentChooser::PageID);
    }
}

// Undo and redo as the user asks for them, from the Edit menu: the chooser lists every component
// once under the name the step put back, the chosen entry is the selection's, and the grid shows
// the values the step put back, also when the selection stayed as it was.
TEST_F(PropertyEditorChooserTest, EditUndoAndRedoShowTheNamesAndValuesTheStepPutBack)
{
    // Captured by reference in the case lambdas and filled anew in each iteration before the step
    // runs.
    QString button, inner, panel, memo, edit;
    const QString page = Root;
    // Selected points at one of the ID variables because their values are only known once the loop
    // has built the page.
    struct TShown
    {
        QStringList Texts;
        const QString* Selected;
        const char* Tag;
        QString Value;
    };
    // Names after setup: "Button2" is the button inside the panel, created after the loose one.
    const QStringList all{QStringLiteral("Button1"), QStringLiteral("Button2"), QStringLiteral("Edit1"),
                          QStringLiteral("Memo1"), QStringLiteral("Panel1"), QStringLiteral("WebPage")};
    const struct
    {
        const char* Name;
        std::function<void()> Step;
        TShown Undone;
        TShown Redone;
    } cases[] = {
        {"a caption typed in the grid", [&] { Type(QStringLiteral("Caption"), QStringLiteral("Pay")); },
         {all, &button, "Caption", QStringLiteral("Button1")},
         {all, &button, "Caption", QStringLiteral("Pay")}},
        {"the selected component renamed in the grid", [&] { Type(QStringLiteral("Name"), QStringLiteral("Buy")); },
         {all, &button, "Name", QStringLiteral("Button1")},
         {{QStringLiteral("Button2"), QStringLiteral("Buy"), QStringLiteral("Edit1"), QStringLiteral("Memo1"),
           QStringLiteral("Panel1"), QStringLiteral("WebPage")},
          &button,
          "Name",
          QStringLiteral("Buy")}},
        {"one step renaming the selected and another, changing a caption and deleting a third",
         [&] {
             // All four changes form one undo step, so one EditUndo must revert the renames, the
             // caption and the deletion together.
             auto group = Editor().UndoGroupGuard();
             Editor().SetCompProperty(button, QStringLiteral("Name"), QStringLiteral("Buy"), true);
             Editor().SetCompProperty(memo, QStringLiteral("Name"), QStringLiteral("Notes"), true);
             Editor().SetCompProperty(button, QStringLiteral("Caption"), QStringLiteral("Pay"), true);
             Editor().DeleteComponent(edit, true);
         },
         {all, &button, "Caption", QStringLiteral("Button1")},
         {{QStringLiteral("Button2"), QStringLiteral("Buy"), QStringLiteral("Notes"), QStringLiteral("Panel1"),
           QStringLiteral("WebPage")},
          &button,
          "Caption",
          QStringLiteral("Pay")}},
        {"the selected panel deleted after its button was renamed",
         [&] {
             Select({panel});
             auto group = Editor().UndoGroupGuard();
             Editor().SetCompProperty(inner, QStringLiteral("Name"), QStringLiteral("Inner"), true);
             // The selected panel goes with its renamed child; on redo nothing is selected, so the
             // page's Title row is expected.
             Editor().DeleteSelection(true);
         },
         {all, &panel, "Name", QStringLiteral("Panel1")},
         {{QStringLiteral("Button1"), QStringLiteral("Edit1"), QStringLiteral("Memo1"), QStringLiteral("WebPage")},
          &page,
          "Title",
          QStringLiteral("Untitled Document")}},
    };
    const auto expectShown = [&](const TShown& shown) {
        EXPECT_EQ(Chooser().Texts(), shown.Texts);
        ExpectEntriesMatchThePage();
        EXPECT_EQ(Chooser().SelectedID(), *shown.Selected);
        TCustomPropertyItem* row = Row(QString::fromLatin1(shown.Tag));
        ASSERT_NE(row, nullptr) << shown.Tag;
        EXPECT_EQ(row->Value(), shown.Value) << shown.Tag;
    };
    const auto command = [&](const char* name) {
        Main().UpdateIdleActions();
        QAction* action = Main().Action(QString::fromLatin1(name));
        // QAction::trigger does nothing on a disabled action, so a disabled Undo or Redo would
        // otherwise pass silently.
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        QApplication::processEvents();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor().SetModified(false);
        Main().Action(QStringLiteral("FileNew"))->trigger();
        button = Add("Button", 10, 10);
        panel = Add("Panel", 200, 10);
        inner = Editor().AddComponentAt(panel, ComponentClassFromTypeName(QStringLiteral("Button")), {10, 10}, false);
        memo = Add("Memo", 10, 100);
        edit = Add("Edit", 10, 200);
        Select({button});
        // Clearing the stacks leaves the step as the only thing Undo and Redo can act on.
        Editor().UndoRedo().ClearStacks();
        c.Step();

        // Undo, redo and undo again check both directions and that a redone step undoes to the
        // same state.
        command("EditUndo");
        expectShown(c.Undone);
        command("EditRedo");
        expectShown(c.Redone);
        command("EditUndo");
        expectShown(c.Undone);
    }
}

// Components that come, are renamed or go without being selected leave the chosen entry on the
// selection, which the grid shows.
TEST_F(PropertyEditorChooserTest, TheChosenEntryStaysTheSelectionWhateverComesIsRenamedOrGoes)
{
    // The steps run in order on one page and depend on each other, e.g. later steps use the button
    // added by the first.
    QString button, memo;
    const struct
    {
        const char* Name;
        std::function<void()> Step;
        std::function<QString()> Shown;
    } steps[] = {
        {"a component added, the page shown", [&] { button = Add("Button", 10, 10); }, [] { return Root; }},
        {"a component added, another selected",
         [&] {
             Select({button});
             memo = Add("Memo", 10, 100);
         },
         [&] { return button; }},
        {"another one renamed", [&] { Editor().SetCompProperty(memo, QStringLiteral("Name"), QStringLiteral("Notes"), true); },
         [&] { return button; }},
        {"a component renamed, the page shown",
         [&] {
             Select({});
             Editor().SetCompProperty(button, QStringLiteral("Name"), QStringLiteral("Buy"), true);
         },
         [] { return Root; }},
        {"another one deleted",
         [&] {
             Select({button});
             Editor().DeleteComponent(memo, true);
         },
         [&] { return button; }},
        {"the deletion undone", [&] { Editor().Undo(); }, [&] { return button; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Step();
        const QString shown = step.Shown();
        EXPECT_EQ(Chooser().SelectedID(), shown);
        // The page is recognised by its Title row; a component by its Name row matching the
        // component's name.
        if (shown == Root)
            EXPECT_NE(Row(QStringLiteral("Title")), nullptr);
        else
            EXPECT_EQ(Row(QStringLiteral("Name"))->Value(), Get(shown, QStringLiteral("Name")));
        ExpectEntriesMatchThePage();
    }
}

// ---------------------------------------------------------------------------------------------
// The events list

TEST_F(PropertyEditorChooserTest, AButtonsEventsAreListedAlphabeticallyAndCountTheActionsAddedInTheEditor)
{
    const QString button = Add("Button", 10, 10);
    Select({button});
    // The reference cast throws std::bad_cast if the component is not a TCoreComponentBase.
    auto& component = dynamic_cast<TCoreComponentBase&>(Editor().GetComponentByID(button));
    QStringList expected = component.GetEventNames();
    expected.sort(Qt::CaseInsensitive);
    ASSERT_GE(expected.size(), 5);
    EXPECT_EQ(Events().EventNames(), expected);
    for (const QString& name : expected) {
        // A fresh button has no actions on any event, and each event carries a description of its
        // own.
        EXPECT_EQ(TEventsList::CountText(Events().CountOf(name)), QStringLiteral("No Action")) << name.toStdString();
        EXPECT_NE(Events().DescriptionOf(name), QStringLiteral("no description present")) << name.toStdString();
    }

    // The user goes to the sheet, points at "OnClick" and clicks it.
    PE()->PageControl()->setCurrentWidget(&Events());
    QApplication::processEvents();
    const int row = int(expected.indexOf(QStringLiteral("OnClick")));
    ASSERT_GE(row, 0);
    const QPoint at = Events().visualItemRect(Events().item(row)).center();
    QTest::mouseMove(Events().viewport(), at);
    // A move event is also sent directly, so the list receives a move at that point.
    QMouseEvent move(QEvent::MouseMove, at, Events().viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Events().viewport(), &move);
    EXPECT_EQ(Events().HoverIndex(), row);
    EXPECT_EQ(Events().viewport()->cursor().shape(), Qt::PointingHandCursor);

    TModalDriver driver;
    bool hoverKept = false;
    // Runs while the action editor is modal, inside the mouse click below.
    driver.OnNext([&](QWidget* modal) {
        auto* dialog = qobject_cast<TForm_ActionEditor*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->EventName(), QStringLiteral("OnClick"));
        // The pointer has left the list for the dialog.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Events().viewport(), &leave);
        hoverKept = Events().HoverIndex() == row && Events().EditingEvent();
        dialog->AddAction(&TVLActionMessage::StaticClassInfo(), QString(), 0);
        dialog->AddAction(&TVLActionMessage::StaticClassInfo(), QString(), 0);
        QTest::mouseClick(dialog->BtnOK(), Qt::LeftButton);
    });
    QTest::mouseClick(Events().viewport(), Qt::LeftButton, {}, at);
    // Exactly one modal dialog was opened by the click.
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_TRUE(hoverKept);
    // Once the dialog is closed, the highlight and editing state are cleared.
    EXPECT_EQ(Events().HoverIndex(), -1);
    EXPECT_FALSE(Events().EditingEvent());
    // Two actions added and confirmed with OK are counted in the list and on the component.
    EXPECT_EQ(TEventsList::CountText(Events().CountOf(QStringLiteral("OnClick"))), QStringLiteral("2 Actions"));
    EXPECT_EQ(component.GetEventActionCount(QStringLiteral("OnClick"), QString()), 2);
    // Outside the dialog the pointer leaving the list takes the highlight away.
    QTest::mouseMove(Events().viewport(), at);
    QApplication::sendEvent(Events().viewport(), &move);
    ASSERT_EQ(Events().HoverIndex(), row);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Events().viewport(), &leave);
    EXPECT_EQ(Events().HoverIndex(), -1);

    // Several selected: no events; the page: its own.
    const QString other = Add("Button", 10, 100);
    Select({button, other});
    // Several selected components show no events; with none selected the list mirrors whether the
    // page has events of its own.
    EXPECT_EQ(Events().count(), 0);
    Select({});
    EXPECT_EQ(Events().EventNames().isEmpty(), dynamic_cast<TCoreComponentBase&>(Page()).GetEventNames().isEmpty());
}

TEST_F(PropertyEditorChooserTest, ADescriptionTooLongForTwoLinesIsDrawnOnOneLineWithAnEllipsis)
{
    const QFont font = TEventsList::DescriptionFont();
    const QFontMetrics metrics(font);
    const int width = 180;
    const QString word = QStringLiteral("pointer ");
    QString twoLines;
    // Appends words until the next would reach 1.5 widths (270 px), so the text needs two lines of
    // 180 px but not three.
    while (metrics.horizontalAdvance(twoLines + word) < width * 3 / 2)
        twoLines += word;
    twoLines = twoLines.trimmed();
    // Three copies come to about 4.5 widths, more than two lines, so the layout must fall back to
    // one elided line.
    const QString manyLines = twoLines + QLatin1Char(' ') + twoLines + QLatin1Char(' ') + twoLines;
    struct TCase
    {
        const char* what;
        QString text;
        bool oneLine;
        bool elided;
    };
    const TCase cases[] = {
        {"fits", QStringLiteral("Fires on a click"), true, false},
        {"two lines", twoLines, false, false},
        {"more than two lines", manyLines, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto layout = TEventsList::LayoutDescription(font, c.text, width);
        EXPECT_EQ(layout.OneLine, c.oneLine);
        // An elided text ends with the ellipsis character U+2026.
        EXPECT_EQ(layout.Text.endsWith(QChar(0x2026)), c.elided) << layout.Text.toStdString();
        if (!c.elided)
            EXPECT_EQ(layout.Text, c.text);
        else
            EXPECT_LE(metrics.horizontalAdvance(layout.Text), width);
    }
    // The list paints such an entry without trouble at the window's width.
    const QString button = Add("Button", 10, 10);
    Select({button});
    PE()->PageControl()->setCurrentWidget(&Events());
    // repaint paints at once, running the entry's paint code at the window's width.
    Events().viewport()->repaint();
}

} // namespace
