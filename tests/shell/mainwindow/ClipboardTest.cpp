// Tests of the main window's clipboard: Cut, Copy, Paste, naming, IDs, undo, hostile data, captions.

#include "ClipboardFixture.h"

#include "CoreComponentLoad.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsPanel.h"
#include "VEDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>

namespace {

// The plain-text view of the clipboard, which the keyboard test compares to see whether a key
// press replaced it.
QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

TEST_F(ClipboardFixture, APanelAndItsSelectedChildCopyAsThePanelAloneWithTheChildInside)
{
    auto& panel = AddComponent<TVEComponentPanel>(QStringLiteral("Box"), 10, 10);
    const QString childID = Editor().AddComponentAt(panel.ID(), &TVEComponentButton::StaticClassInfo(), {5, 5}, true);
    Editor().SelectComponent(panel.ID(), true);
    Editor().SelectComponent(childID, true);

    // The copy goes through the Ctrl+C shortcut rather than the action, so the key handling is
    // tested too.
    Key(Qt::Key_C, Qt::ControlModifier);

    // After the copy the selection holds only the panel, because its selected child is already
    // inside it.
    ASSERT_EQ(Editor().Selection().GetCount(), 1);
    EXPECT_EQ(&Editor().Selection().GetComponent(0), &panel);
    TVLXMLDocument doc;
    QByteArray data = ClipboardBytes();
    // The stored bytes end in one NUL, have no XML declaration and no line breaks; the NUL is
    // chopped off before parsing.
    ASSERT_TRUE(data.endsWith('\0'));
    EXPECT_FALSE(data.startsWith("<?xml"));
    EXPECT_EQ(data.count('\n'), 0);
    data.chop(1);
    doc.LoadFromBytes(data);
    EXPECT_EQ(doc.Root().Attribute(QStringLiteral("FileVersion")), QStringLiteral("1.4"));
    // The root's first child is the component list. It has exactly one top-level element, the
    // panel, while the button still appears once inside the panel's markup.
    const std::vector<TVLXMLElement> list = doc.Root().FirstChildElement().ChildElements();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name(), QStringLiteral("TVEComponentPanel"));
    EXPECT_EQ(data.count("<TVEComponentButton"), 1);
    // The element after the component list holds the copied actions: its DstCmp is nil and its ID
    // has the same form as a component ID.
    const TVLXMLElement actions = doc.Root().FirstChildElement().NextSiblingElement();
    EXPECT_EQ(actions.Name(), QStringLiteral("TVLActionContainer"));
    EXPECT_EQ(actions.Attribute(QStringLiteral("DstCmp")), QStringLiteral("nil"));
    EXPECT_TRUE(IsComponentIDForm(actions.Attribute(QStringLiteral("ID"))));
}

TEST_F(ClipboardFixture, CutThenPasteKeepsTheIDsWithNewNamesAndASecondPasteGetsNewIDs)
{
    auto& button = AddComponent<TVEComponentButton>(QStringLiteral("Buy"), 10, 10);
    const QString id = button.ID();
    Editor().SelectComponent(id, true);
    const int undoBefore = UndoCount();

    // Cut removes the only child and records a single undo step.
    Trigger("EditCut");
    EXPECT_EQ(Page().Children().Count(), 0);
    EXPECT_EQ(UndoCount(), undoBefore + 1) << "Cut is one undo step";
    // The first paste after a cut reuses the stored ID, but the name is generated again as Button1
    // instead of Buy; the Left of 10 is kept.
    Trigger("EditPaste");
    ASSERT_EQ(Page().Children().Count(), 1);
    EXPECT_EQ(Page().Children()[0]->ID(), id);
    EXPECT_EQ(Page().Children()[0]->Name(), QStringLiteral("Button1"));
    EXPECT_EQ(Editor().GetCompProperty(id, QStringLiteral("Left")), QStringLiteral("10"));

    // The stored ID is now taken, so the second paste of the same bytes gets a fresh ID and the
    // next free name, Button2.
    Trigger("EditPaste");
    ASSERT_EQ(Page().Children().Count(), 2);
    EXPECT_NE(Page().Children()[1]->ID(), id);
    EXPECT_EQ(Page().Children()[1]->Name(), QStringLiteral("Button2"));
    ExpectUniqueIDs();
}

TEST_F(ClipboardFixture, CutUndoPasteLeavesEveryIDOfTheTreeUnique)
{
    auto& panel = AddComponent<TVEComponentPanel>(QStringLiteral("Box"), 10, 10);
    Editor().AddComponentAt(panel.ID(), &TVEComponentEdit::StaticClassInfo(), {5, 5}, true);
    Editor().SelectComponent(panel.ID(), true);
    // Undo brings back the cut panel and its edit with their old IDs, while the clipboard still
    // holds those same IDs.
    Trigger("EditCut");
    Trigger("EditUndo");
    ASSERT_EQ(Page().Children().Count(), 1);
    Editor().SelectNone(true);
    // So this paste has to give fresh IDs: the page, two panels and two edits make 5 components.
    Trigger("EditPaste");
    EXPECT_EQ(Page().Children().Count(), 2);
    EXPECT_EQ(CountComponents(Page()), 5);
    ExpectUniqueIDs();
}

TEST_F(ClipboardFixture, APasteTellsThePagesIDIndexOfTheIDsItGives)
{
    // Cut, then pasted twice: the first paste gives a panel, its children and a button the IDs they
    // stored, the second fresh ones.
    auto& panel = AddComponent<TVEComponentPanel>(QStringLiteral("Box"), 10, 10);
    for (int i = 0; i < 2; ++i)
        Editor().AddComponentAt(panel.ID(), &TVEComponentEdit::StaticClassInfo(), {5, 5 + 30 * i}, true);
    auto& button = AddComponent<TVEComponentButton>(QStringLiteral("Buy"), 10, 200);
    // The four IDs the cut stores: the panel, its two edits and the button.
    const QStringList stored = {panel.ID(), panel.Children()[0]->ID(), panel.Children()[1]->ID(), button.ID()};
    Editor().SelectComponent(panel.ID(), true);
    Editor().SelectComponent(button.ID(), true);
    Trigger("EditCut");
    ASSERT_EQ(Page().Children().Count(), 0);
    TVEDocument& document = Editor().Document();
    for (int paste = 0; paste < 2; ++paste) {
        SCOPED_TRACE(paste);
        // In step with the page before the paste.
        ASSERT_EQ(document.Find(Page().ID()), &Page());
        // IndexRebuilds counts full walks of the page that rebuild the document's ID index. An
        // unchanged count shows the paste registered the IDs it gave without such a walk.
        const quint64 walks = document.IndexRebuilds();
        Trigger("EditPaste");
        // Each paste adds two top-level components, so the page has 2 children after the first
        // paste and 4 after the second.
        ASSERT_EQ(Page().Children().Count(), 2 * (paste + 1));
        EXPECT_EQ(document.IndexRebuilds(), walks) << "the paste walked the page to find what it pasted";
        QStringList ids;
        // Every component, looked up by its ID, must come back as the same object, and these
        // lookups must not cause a rebuild either.
        const std::function<void(TVEComponent&)> found = [&](TVEComponent& component) {
            ids << component.ID();
            EXPECT_EQ(document.Find(component.ID()), &component) << component.Name().toStdString();
            for (TVEComponent* child : component.Children())
                found(*child);
        };
        found(Page());
        EXPECT_EQ(document.IndexRebuilds(), walks);
        // The first paste keeps every stored ID, and the second adds fresh ones beside them, so
        // all four stay present in both passes.
        for (const QString& id : stored)
            EXPECT_TRUE(ids.contains(id)) << "a stored ID was not kept";
    }
    ExpectUniqueIDs();
}

TEST_F(ClipboardFixture, OnlyASinglySelectedPanelReceivesThePaste)
{
    auto& source = AddComponent<TVEComponentEdit>(QStringLiteral("Source"), 3, 4);
    Editor().SelectComponent(source.ID(), true);
    // The clipboard now holds one edit copied at Left 3, and each case pastes it again.
    Trigger("EditCopy");

    struct TCase
    {
        const char* Name;
        bool SelectPanel;
        bool SelectButton;
        bool IntoPanel;
    };
    // IntoPanel is true only when the panel is the sole selection; a lone button, a mixed
    // selection or an empty one send the paste to the page.
    const TCase cases[] = {
        {"the panel alone", true, false, true},
        {"a button alone", false, true, false},
        {"the panel and a button", true, true, false},
        {"nothing", false, false, false},
    };
    auto& panel = AddComponent<TVEComponentPanel>(QStringLiteral("Box"), 100, 100);
    auto& button = AddComponent<TVEComponentButton>(QStringLiteral("Go"), 400, 100);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor().SelectNone(true);
        if (c.SelectPanel)
            Editor().SelectComponent(panel.ID(), true);
        if (c.SelectButton)
            Editor().SelectComponent(button.ID(), true);
        // Both counts are taken per case, because every paste adds one component somewhere.
        const int inPanel = panel.Children().Count();
        const int inPage = Page().Children().Count();
        Trigger("EditPaste");
        EXPECT_EQ(panel.Children().Count(), inPanel + (c.IntoPanel ? 1 : 0));
        EXPECT_EQ(Page().Children().Count(), inPage + (c.IntoPanel ? 0 : 1));
        // After a paste only the pasted component is selected. It keeps Left 3 in its new parent
        // and is the last of its parent's children, at the top of the order.
        ASSERT_EQ(Editor().Selection().GetCount(), 1);
        const TVEComponent& pasted = Editor().Selection().GetComponent(0);
        EXPECT_EQ(pasted.Parent(), c.IntoPanel ? static_cast<TVEComponent*>(&panel) : &Page());
        EXPECT_EQ(pasted.Left(), 3);
        EXPECT_EQ(pasted.Parent()->Children()[pasted.Parent()->Children().Count() - 1], &pasted) << "on top";
    }
}

TEST_F(ClipboardFixture, PastedActionsGetNewIDsUsedByThePastedEventsAndTheOriginalsStay)
{
    auto& button = AddComponent<TVEComponentButton>(QStringLiteral("Go"), 10, 10);
    auto& message = *Page().ActionLibrary().AddAction<TVLActionMessage>(QString());
    message.SetNewMessage(QStringLiteral("hello"));
    // Referred to twice: written twice, both references end on one copy.
    Bind(button, "OnClick", message);
    Bind(button, "OnMouseOver", message);
    // The copied color action is later expected to keep Go as its DstCmp.
    auto& color = *Page().ActionLibrary().AddAction<TVLActionBackColor>(QStringLiteral("Go"));
    Bind(button, "OnClick", color);
    Editor().SelectComponent(button.ID(), true);
    Trigger("EditCopy");
    // Two references to one message give two message elements in the copied bytes.
    EXPECT_EQ(ClipboardBytes().count("<TVLActionMessage"), 2);

    Trigger("EditPaste");
    ASSERT_EQ(Page().Children().Count(), 2);
    auto& pasted = dynamic_cast<TVEComponentButton&>(*Page().Children()[1]);
    // The original keeps its own references, in the order message, color, message.
    EXPECT_EQ(References(button), (QStringList{message.ID(), color.ID(), message.ID()}));
    const QStringList refs = References(pasted);
    ASSERT_EQ(refs.size(), 3);
    // The first and third references are equal, so both uses of the message end on one copy. None
    // of the three reuses an original ID, and each can be found in the library.
    EXPECT_EQ(refs[0], refs[2]);
    for (const QString& id : refs) {
        EXPECT_NE(id, message.ID());
        EXPECT_NE(id, color.ID());
        EXPECT_NE(Page().ActionLibrary().FindAction(id), nullptr);
    }
    EXPECT_EQ(dynamic_cast<TVLActionMessage*>(Page().ActionLibrary().FindAction(refs[0]))->NewMessage(),
              QStringLiteral("hello"));
    // The pasted action keeps aiming at the name it had.
    EXPECT_EQ(Page().ActionLibrary().FindAction(refs[1])->DstCmp(), QStringLiteral("Go"));
    // Three copied actions joined the library: the duplicate stays until unreferenced actions go.
    EXPECT_EQ(Page().ActionLibrary().Actions().Count(), 5);
}

TEST_F(ClipboardFixture, OneUndoRemovesTheWholePasteAndRedoRestoresItWithTheSameReferences)
{
    auto& panel = AddComponent<TVEComponentPanel>(QStringLiteral("Box"), 10, 10);
    const QString childID = Editor().AddComponentAt(panel.ID(), &TVEComponentButton::StaticClassInfo(), {5, 5}, true);
    auto& child = dynamic_cast<TVEComponentButton&>(Editor().GetComponentByID(childID));
    auto& message = *Page().ActionLibrary().AddAction<TVLActionMessage>(QString());
    Bind(child, "OnClick", message);
    // The message is bound on both the panel and its child, so the redo has to restore references
    // at two levels.
    Bind(panel, "OnClick", message);
    Editor().SelectComponent(panel.ID(), true);
    Trigger("EditCopy");
    Editor().SelectNone(true);
    Trigger("EditPaste");
    ASSERT_EQ(Page().Children().Count(), 2);
    // Snapshot of the pasted subtree, including IDs and action references, to compare after the
    // redo.
    const QStringList pastedTree = Tree(*Page().Children()[1]);
    const int undoAfter = UndoCount();

    Trigger("EditUndo");
    EXPECT_EQ(Page().Children().Count(), 1);
    // Undo leaves the page, the original panel and its button: 3 components.
    EXPECT_EQ(CountComponents(Page()), 3);
    Trigger("EditRedo");
    ASSERT_EQ(Page().Children().Count(), 2);
    EXPECT_EQ(Tree(*Page().Children()[1]), pastedTree);
    // Redo moves the step back onto the undo stack, so the count equals the count right after the
    // paste.
    EXPECT_EQ(UndoCount(), undoAfter);
    ExpectUniqueIDs();
}

// Each pasted component takes the place it stored among the target's children, one after the
// other, before the paste brings them all to the front in the order that leaves; a pasted panel's
// children keep their order.
TEST_F(ClipboardFixture, PastedComponentsTakeTheirStoredPlacesThenComeToTheFrontInThatOrder)
{
    // Told apart by their tops: A..D at 10, 40, 70, 100, the panel at 150, its children at 5, 35, 65.
    for (int i = 0; i < 4; ++i)
        AddComponent<TVEComponentButton>(QStringLiteral("Button%1").arg(i + 1), 10, 10 + 30 * i);
    // The panel is the fifth child, at index 4, with a top of 150.
    auto& panel = AddComponent<TVEComponentPanel>(QStringLiteral("Box"), 200, 150);
    for (int i = 0; i < 3; ++i)
        Editor().AddComponentAt(panel.ID(), &TVEComponentButton::StaticClassInfo(), {5, 5 + 30 * i}, true);
    // Sending the third child to the back gives the panel's children the order 65, 5, 35 by top,
    // which the copy must keep.
    Editor().SendCompToBack(panel.Children()[2]->ID(), true);
    const auto tops = [](const TVEComponent& parent) {
        QList<int> order;
        for (const TVEComponent* child : parent.Children())
            order << child->Top();
        return order;
    };
    const QList<int> before = tops(Page());
    ASSERT_EQ(before, QList<int>({10, 40, 70, 100, 150}));
    ASSERT_EQ(tops(panel), QList<int>({65, 5, 35}));
    // Copied in this order, storing the places 3, 1 and 4.
    for (const int index : {3, 1, 4})
        Editor().SelectComponent(Page().Children()[index]->ID(), true);
    Trigger("EditCopy");
    Editor().SelectNone(true);

    Trigger("EditPaste");
    // D' goes to 3 of 6, B' to 1 of 7, the panel's copy to 4 of 8: B', copy, D' from the bottom.
    const QList<int> after = tops(Page());
    // The five originals stay in place, followed from the bottom by B' (40), the panel's copy
    // (150) and D' (100).
    EXPECT_EQ(after, QList<int>({10, 40, 70, 100, 150, 40, 150, 100}));
    ASSERT_EQ(Page().Children().Count(), 8);
    // Index 6 is the panel's copy; its children keep the order 65, 5, 35.
    EXPECT_EQ(tops(*Page().Children()[6]), QList<int>({65, 5, 35}));
    // All three pasted components end up selected.
    EXPECT_EQ(Editor().Selection().GetCount(), 3);

    // Undo restores the exact five-child order, and redo rebuilds the same eight, including the
    // copy's inner order.
    Trigger("EditUndo");
    EXPECT_EQ(tops(Page()), before);
    Trigger("EditRedo");
    EXPECT_EQ(tops(Page()), after);
    EXPECT_EQ(tops(*Page().Children()[6]), QList<int>({65, 5, 35}));
}

TEST_F(ClipboardFixture, APastedCheckedRadioButtonUnchecksItsGroupsButtonWithinThePastesStep)
{
    auto& first = AddComponent<TVEComponentRadioButton>(QStringLiteral("First"), 10, 10);
    auto& second = AddComponent<TVEComponentRadioButton>(QStringLiteral("Second"), 10, 40);
    for (TVEComponentRadioButton* radio : {&first, &second})
        radio->SetGroupName(QStringLiteral("Sizes"));
    // First is the group's checked button, so its copy carries Checked true.
    first.SetChecked(true);
    const QString firstID = first.ID();
    const QString secondID = second.ID();
    Editor().SelectComponent(firstID, true);
    Trigger("EditCopy");
    Editor().SelectNone(true);
    Trigger("EditPaste");
    ASSERT_EQ(Page().Children().Count(), 3);
    const QString pastedID = Page().Children()[2]->ID();
    const auto checked = [this](const QString& id) {
        return dynamic_cast<TVEComponentRadioButton&>(Editor().GetComponentByID(id)).Checked();
    };
    // Pasting a checked radio button unchecks the group's previously checked button.
    EXPECT_FALSE(checked(firstID)) << "the pasted button is the group's checked one";
    EXPECT_TRUE(checked(pastedID));
    const int undoAfter = UndoCount();

    // Two rounds show that the unchecking belongs to the paste's single step: undo checks First
    // again, redo unchecks it, and the undo count does not grow.
    for (int round = 0; round < 2; ++round) {
        Trigger("EditUndo");
        ASSERT_EQ(Page().Children().Count(), 2);
        EXPECT_TRUE(checked(firstID)) << "the original button is checked again";
        EXPECT_FALSE(checked(secondID));
        Trigger("EditRedo");
        ASSERT_EQ(Page().Children().Count(), 3);
        EXPECT_FALSE(checked(firstID));
        EXPECT_FALSE(checked(secondID));
        EXPECT_TRUE(checked(pastedID));
        EXPECT_EQ(UndoCount(), undoAfter);
    }
}

TEST_F(ClipboardFixture, KeysCopyOnlyWithCtrlAloneAndLeaveTextFieldsTheirOwn)
{
    auto& button = AddComponent<TVEComponentButton>(QStringLiteral("Go"), 10, 10);
    Editor().SelectComponent(button.ID(), true);
    // A tool window of the main window holding a cell editor (the program's own ones have joined).
    auto* tool = new QDockWidget(QStringLiteral("Cells"), m_Main);
    m_Main->addDockWidget(Qt::RightDockWidgetArea, tool);
    auto* grid = new QTableWidget(1, 1, tool);
    tool->setWidget(grid);
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("cell text")));
    tool->show();

    struct TCase
    {
        const char* Name;
        bool InCell;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool CopiesComponents;
    };
    // Only Ctrl with no other modifier copies components from the surface. In a focused cell
    // editor, Ctrl+C is left to the line edit, which copies its selected text.
    const TCase cases[] = {
        {"plain C on the surface", false, Qt::Key_C, {}, false},
        {"Shift+C on the surface", false, Qt::Key_C, Qt::ShiftModifier, false},
        {"Ctrl+Shift+C on the surface", false, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"plain V on the surface", false, Qt::Key_V, {}, false},
        {"Ctrl+C on the surface", false, Qt::Key_C, Qt::ControlModifier, true},
        {"Ctrl+C in a cell editor", true, Qt::Key_C, Qt::ControlModifier, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The text is reset in every case so the test can tell whether the key replaced it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QWidget* target = &Editor();
        if (c.InCell) {
            grid->setFocus();
            grid->setCurrentCell(0, 0);
            // editItem opens the cell's line edit, which findChild then picks out of the grid.
            grid->editItem(grid->item(0, 0));
            auto* editor = grid->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            target = editor;
        }
        target->setFocus();
        // Processing events lets the focus change settle before the assertion checks it.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), target);
        const int count = Page().Children().Count();
        QTest::keyClick(target, c.Key, c.Modifiers);
        // Component data appears only in the one Ctrl+C case on the surface; the other surface
        // cases leave "before" on the clipboard.
        EXPECT_EQ(HasComponents(), c.CopiesComponents);
        if (c.InCell) {
            EXPECT_EQ(ClipboardText(), QStringLiteral("cell text"));
        } else if (!c.CopiesComponents) {
            EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
        }
        EXPECT_EQ(Page().Children().Count(), count);
        // Plain letters must not be typed into the selected button or rename it.
        EXPECT_EQ(button.Name(), QStringLiteral("Go")) << "nothing typed anywhere";
    }
    // Ctrl+X and Ctrl+V on the surface cut and paste.
    Editor().setFocus();
    // With the button still selected, Ctrl+X removes it and Ctrl+V puts a copy back on the page.
    QTest::keyClick(&Editor(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Page().Children().Count(), 0);
    QTest::keyClick(&Editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Page().Children().Count(), 1);
}

TEST_F(ClipboardFixture, PasteFollowsTheClipboardFromTheFirstShow)
{
    QAction* paste = m_Main->Action(QStringLiteral("EditPaste"));
    // Plain text alone leaves Paste disabled; the component format from the copy enables it.
    QGuiApplication::clipboard()->setText(QStringLiteral("text only"));
    EXPECT_FALSE(paste->isEnabled());
    auto& button = AddComponent<TVEComponentButton>(QStringLiteral("Go"), 10, 10);
    Editor().SelectComponent(button.ID(), true);
    Trigger("EditCopy");
    EXPECT_TRUE(paste->isEnabled());

    // A window shown while the clipboard holds components starts with Paste enabled.
    TForm_Main& second = StartProject();
    EXPECT_TRUE(second.Action(QStringLiteral("EditPaste"))->isEnabled());
    // Clearing the clipboard disables Paste in the second window too, so each window follows
    // changes to the clipboard.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(second.Action(QStringLiteral("EditPaste"))->isEnabled());
}

// Hostile data under the program's type: where the paste fails the page, its history and its
// modified state stay as they were, with a message; every case ends in bounded time.
TEST_F(ClipboardFixture, HostileDataNeverChangesThePageHalfway)
{
    auto& kept = AddComponent<TVEComponentButton>(QStringLiteral("Kept"), 10, 10);
    Editor().SelectComponent(kept.ID(), true);
    Trigger("EditCopy");
    const QByteArray good = ClipboardBytes();
    Editor().SelectNone(false);
    // 15 is the length of "<ComponentList>", so mid starts right after the opening tag and takes
    // everything up to the closing tag: the copied button's markup.
    const QByteArray goodList = good.mid(good.indexOf("<ComponentList>") + 15,
                                         good.indexOf("</ComponentList>") - good.indexOf("<ComponentList>") - 15);

    // The opening tags are repeated 100,000 times and never closed, which makes the nesting very
    // deep.
    QByteArray nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<TVEComponentPanel Width=\"10\" Height=\"10\"><ComponentList>";
    // One button whose OnClick refers to an action ID that the data carries no action for.
    const QByteArray missingAction = "<VelmoraFile PropFormat=\"attr\"><ComponentList><TVEComponentButton Width=\"50\" Height=\"20\">"
                                     "<TVLEventContainer><EventList><TVLEvent Name=\"OnClick\"><ActionList>"
                                     "<TVLActionID ActionID=\"{00000000-0000-0000-0000-000000000001}\"/>"
                                     "</ActionList></TVLEvent></EventList></TVLEventContainer>"
                                     "</TVEComponentButton></ComponentList></VelmoraFile>";
    struct TCase
    {
        const char* Name;
        QByteArray Data;
        const char* Message; // empty: pastes without a message
        int Pasted;
        bool Modifies;
    };
    // The width cases fail after good components have already been read, so everything read so far
    // must be dropped too. The missing-action case is the only one that pastes, one button, and
    // marks the page modified.
    const TCase cases[] = {
        {"no data", QByteArray(), "", 0, false},
        {"the NUL alone", QByteArray(1, '\0'), "", 0, false},
        {"over 256 MiB", QByteArray(ClipboardData::MaxSize + 2, ' '), "the data is larger than 256 MiB", 0, false},
        {"100,000 nested panels", "<VelmoraFile PropFormat=\"attr\"><ComponentList>" + nested, "could not be pasted", 0,
         false},
        {"not XML", "components, surely", "could not be pasted", 0, false},
        {"another root", "<WebPage><ComponentList>" + goodList + "</ComponentList></WebPage>", "could not be pasted", 0,
         false},
        {"unknown class names only", "<VelmoraFile PropFormat=\"attr\"><ComponentList><TVEComponentWebPage/><TBogus Width=\"5\"/>"
                                     "</ComponentList></VelmoraFile>", "", 0, false},
        {"a width of 10^9 after good components",
         "<VelmoraFile PropFormat=\"attr\"><ComponentList>" + goodList + goodList +
             "<TVEComponentButton Width=\"1000000000\" Height=\"20\"/></ComponentList></VelmoraFile>",
         "Width", 0, false},
        {"a width of 2,000,000,000",
         "<VelmoraFile PropFormat=\"attr\"><ComponentList><TVEComponentButton Width=\"2000000000\" Height=\"20\"/>"
         "</ComponentList></VelmoraFile>",
         "Width", 0, false},
        {"a reference to an action the data does not carry", missingAction, "", 1, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QStringList treeBefore = Tree(Page());
        const int childrenBefore = Page().Children().Count();
        const int undoBefore = UndoCount();
        const int redoBefore = RedoCount();
        const int actionsBefore = Page().ActionLibrary().Actions().Count();
        // Modified is cleared first so each case shows whether its own paste set it.
        Editor().SetModified(false);
        PutOnClipboard(c.Data);
        // The recorded message boxes are cleared so that Boxes() holds only what this paste
        // showed.
        BoxRecorder().Clear();
        QElapsedTimer timer;
        timer.start();
        Trigger("EditPaste");
        // Every case must finish within 20 seconds.
        EXPECT_LT(timer.elapsed(), 20000);
        // A non-empty Message expects exactly one box that starts with the common prefix and names
        // the cause; an empty one expects no box.
        if (*c.Message) {
            ASSERT_EQ(Boxes().size(), 1);
            EXPECT_TRUE(Boxes()[0].startsWith(QStringLiteral("The components on the clipboard could not be pasted: ")))
                << Boxes()[0].toStdString();
            EXPECT_TRUE(Boxes()[0].contains(QLatin1String(c.Message))) << Boxes()[0].toStdString();
        } else {
            EXPECT_TRUE(Boxes().isEmpty());
        }
        EXPECT_EQ(Editor().Modified(), c.Modifies);
        // A paste that adds nothing leaves the tree snapshot and both stacks exactly as before.
        if (c.Pasted == 0) {
            EXPECT_EQ(Tree(Page()), treeBefore);
            EXPECT_EQ(UndoCount(), undoBefore);
            EXPECT_EQ(RedoCount(), redoBefore);
        } else {
            EXPECT_EQ(Page().Children().Count(), childrenBefore + c.Pasted);
            // The reference stays; the export leaves it out.
            auto& pasted = dynamic_cast<TCoreComponentBase&>(*Page().Children()[Page().Children().Count() - 1]);
            EXPECT_EQ(References(pasted), QStringList{QStringLiteral("{00000000-0000-0000-0000-000000000001}")});
            const QString html = PageExportText(Page(), QString());
            EXPECT_FALSE(html.contains(QLatin1String("00000000-0000-0000-0000-000000000001")));
            // Undo removes the pasted button so the next case starts from the same page.
            Trigger("EditUndo");
        }
        // The size of the action library is checked after every case, including the one that was
        // undone.
        EXPECT_EQ(Page().ActionLibrary().Actions().Count(), actionsBefore);
        ExpectUniqueIDs();
    }
}

// After a Cut the paste keeps the stored IDs, so a pasted component may already hold the cut one's
// ID when the read fails: the page must still come back as it was.
TEST_F(ClipboardFixture, AFailedPasteAfterACutChangesNothing)
{
    const QString keptID = AddComponent<TVEComponentButton>(QStringLiteral("Kept"), 10, 10).ID();
    Editor().SelectComponent(keptID, true);
    Trigger("EditCut");
    const QByteArray cut = ClipboardBytes();
    // Sliced the same way as above: the cut button's markup, which still holds keptID.
    const QByteArray list = cut.mid(cut.indexOf("<ComponentList>") + 15,
                                    cut.indexOf("</ComponentList>") - cut.indexOf("<ComponentList>") - 15);
    ASSERT_TRUE(list.contains(keptID.toLatin1()));
    // A container with a visibility action whose Visibility value the reader refuses; the expected
    // message names that value.
    const QByteArray refusedAction = "<TVLActionContainer DstCmp=\"nil\" ID=\"{00000000-0000-0000-0000-0000000000FE}\">"
                                     "<TVLActionVisibility DstCmp=\"Kept\" Name=\"Visibility\" "
                                     "ID=\"{0000000A-0000-0000-0000-000000000000}\" Visibility=\"VRwitch\"/>"
                                     "</TVLActionContainer>";
    const struct
    {
        const char* Name;
        QByteArray Data;
        const char* Message;
    } cases[] = {
        {"an action the reader refuses",
         "<VelmoraFile PropFormat=\"attr\"><ComponentList>" + list + "</ComponentList>" + refusedAction +
             "</VelmoraFile>",
         "VRwitch"},
        {"a width of 10^9 after the cut component",
         "<VelmoraFile PropFormat=\"attr\"><ComponentList>" + list +
             "<TVEComponentButton Width=\"1000000000\" Height=\"20\"/></ComponentList></VelmoraFile>",
         "Width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QStringList treeBefore = Tree(Page());
        const int undoBefore = UndoCount();
        // Each failing paste comes right after a cut, so the pasted button would reuse keptID
        // before the read fails.
        PutOnClipboard(c.Data);
        BoxRecorder().Clear();
        Trigger("EditPaste");
        ASSERT_EQ(Boxes().size(), 1);
        EXPECT_TRUE(Boxes()[0].contains(QLatin1String(c.Message))) << Boxes()[0].toStdString();
        // The page and the undo count stay as they were, and the redo stack stays empty.
        EXPECT_EQ(Tree(Page()), treeBefore);
        EXPECT_EQ(UndoCount(), undoBefore);
        EXPECT_FALSE(Editor().CanRedo());
        ExpectUniqueIDs();
        // The next paste keeps IDs again, as after the Cut.
        Trigger("EditUndo");
        Editor().SelectComponent(Page().Children()[0]->ID(), true);
        Trigger("EditCut");
    }
}

TEST_F(ClipboardFixture, OnlyComponentsTheUserAddsTakeTheirNameAsCaption)
{
    // Dropping from the palette is an add by the user, so the caption becomes the generated name
    // Button1.
    DropFromPalette(QPoint(20, 20), QStringLiteral("Button"));
    ASSERT_EQ(Page().Children().Count(), 1);
    const QString id = Page().Children()[0]->ID();
    EXPECT_EQ(Editor().GetCompProperty(id, QStringLiteral("Caption")), QStringLiteral("Button1"));
    Editor().SetCompProperty(id, QStringLiteral("Caption"), QStringLiteral("Buy"), true);

    Editor().SelectNone(true);
    Editor().SelectComponent(id, true);
    // Delete then undo, and redo then undo, must both bring back the caption Buy instead of
    // setting it to the name again.
    Trigger("EditDelete");
    Trigger("EditUndo");
    EXPECT_EQ(Editor().GetCompProperty(id, QStringLiteral("Caption")), QStringLiteral("Buy"));
    Trigger("EditRedo");
    Trigger("EditUndo");
    EXPECT_EQ(Editor().GetCompProperty(id, QStringLiteral("Caption")), QStringLiteral("Buy"));

    // Pasted and read components keep theirs too.
    Editor().SelectComponent(id, true);
    Trigger("EditCopy");
    // The pasted copy keeps the caption Buy instead of taking its new name.
    Trigger("EditPaste");
    ASSERT_EQ(Page().Children().Count(), 2);
    EXPECT_EQ(Editor().GetCompProperty(Page().Children()[1]->ID(), QStringLiteral("Caption")), QStringLiteral("Buy"));

    // Edit and Memo dropped from the palette also get their name as their Caption.
    for (const char* kind : {"Edit", "Memo"}) {
        DropFromPalette(QPoint(300, 300), QString::fromLatin1(kind));
        const TVEComponent& added = *Page().Children()[Page().Children().Count() - 1];
        EXPECT_EQ(Editor().GetCompProperty(added.ID(), QStringLiteral("Caption")), added.Name()) << kind;
    }
}
