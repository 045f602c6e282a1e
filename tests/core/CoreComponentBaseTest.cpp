// Tests of the page component base: visibility, events and their actions, copies, event functions, rows.

#include "ActionTestSupport.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentBase.h"
#include "CoreComponents.h"
#include "CoreComponentsCheck.h"
#include "CoreScriptGenerator.h"
#include "PageTestKinds.h"
#include "VEDocument.h"
#include "VEUndoRedoActions.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

TVLActionIDClass Ref()
{
    // The class passed to every InsertActionID below.
    return &TVLActionID::StaticClassInfo();
}

// Direct children only, in their order; the assign tests compare trees one level at a time with
// these.
QStringList ChildNames(const TVEComponent& parent)
{
    QStringList names;
    for (const TVEComponent* c : parent.Children())
        names << c->Name();
    return names;
}

QStringList ChildIDs(const TVEComponent& parent)
{
    QStringList ids;
    for (const TVEComponent* c : parent.Children())
        ids << c->ID();
    return ids;
}

TEST(CoreComponentBase, VisibilityIsAViewOfVisibleAndOnlyExactlyHiddenHides)
{
    TTestPageEditor page;
    TTestLeaf& leaf = page.Add<TTestLeaf>();
    EXPECT_EQ(leaf.Visibility(), "visible");
    // "Hidden" leaves the component visible: only the exact, lower-case "hidden" hides it.
    page.Editor().SetCompProperty(leaf.ID(), QStringLiteral("Visibility"), QStringLiteral("Hidden"), false);
    EXPECT_TRUE(leaf.Visible());
    page.Editor().SetCompProperty(leaf.ID(), QStringLiteral("Visibility"), QStringLiteral("hidden"), false);
    EXPECT_FALSE(leaf.Visible());
    // The property reads back the stored text, and SetVisible(true) below writes "visible" again.
    EXPECT_EQ(page.Editor().GetCompProperty(leaf.ID(), QStringLiteral("Visibility")), "hidden");
    leaf.SetVisible(true);
    EXPECT_EQ(leaf.Visibility(), "visible");
}

TEST(CoreComponentBase, EventsAreRegisteredOnFirstUseAndNamedInOrder)
{
    TTestLeaf leaf(nullptr);
    // The event list is made when first asked for, in a fixed order, OnClick then OnMouseOver.
    EXPECT_EQ(leaf.GetEventNames(), QStringList({"OnClick", "OnMouseOver"}));
    QStringList list{QStringLiteral("Before")};
    // This overload appends to the given list instead of replacing it.
    leaf.GetEventNames(list);
    EXPECT_EQ(list, QStringList({"Before", "OnClick", "OnMouseOver"}));
    // The description comes with the event; the lookup is exact.
    EXPECT_EQ(leaf.Events().FindEvent(QStringLiteral("OnClick"))->Description(), EventDescription("OnClick"));
    // Lookups by event name are case-sensitive, and an unknown event counts 0 actions instead of
    // failing.
    EXPECT_EQ(leaf.GetActionsFromEventStr(QStringLiteral("onclick"), QString()), nullptr);
    EXPECT_EQ(leaf.GetEventActionCount(QStringLiteral("OnLoad"), QString()), 0);
    // The base class has no events and no allowed actions; the leaf kind adds both.
    EXPECT_TRUE(TCoreComponentBase(nullptr).GetEventNames().isEmpty());
    EXPECT_TRUE(leaf.AllowedActions().size() > 0);
    EXPECT_TRUE(TCoreComponentBase(nullptr).AllowedActions().empty());
}

TEST(CoreComponentBase, AssignFromACopyWhoseEventsWereNeverAskedForLeavesFreshEvents)
{
    TTestLeaf live(nullptr);
    TVLEvent* click = live.Events().FindEvent(QStringLiteral("OnClick"));
    // "A" is a plain ID with no action behind it; only the reference and the changed description
    // are checked.
    click->InsertActionID(Ref(), QStringLiteral("A"), 0);
    click->SetDescription(QStringLiteral("changed"));
    TTestLeaf blank(nullptr);  // its events never asked for

    // Assigning from a component that never made its events resets the events instead of keeping
    // the old ones.
    live.Assign(blank);
    // Before its events are asked for again, the component refers to nothing.
    TVLActionIDList refs(false);
    live.CollectActionIDs(refs);
    EXPECT_EQ(refs.Count(), 0);
    // Asking for the events again makes fresh ones: no actions, and the default description in
    // place of "changed".
    EXPECT_EQ(live.GetEventNames(), QStringList({"OnClick", "OnMouseOver"}));
    click = live.Events().FindEvent(QStringLiteral("OnClick"));
    EXPECT_EQ(click->ActionList().Count(), 0);
    EXPECT_EQ(click->Description(), EventDescription("OnClick"));

    // And back: the references come with events that were made.
    click->InsertActionID(Ref(), QStringLiteral("B"), 0);
    // In the other direction the made events are copied with their references.
    blank.Assign(live);
    EXPECT_TRUE(blank.Events().FindEvent(QStringLiteral("OnClick"))->ContainsActionID(QStringLiteral("B")));
}

TEST(CoreComponentBase, SetEventActionsPurgesTheActionsTakenOutAndKeepsTheRest)
{
    TTestPageEditor page;
    TTestLeaf& leaf = page.Add<TTestLeaf>();
    const QString x = page.Library().AddAction<TVLActionMessage>(QString())->ID();
    const QString y = page.Library().AddAction<TVLActionMessage>(QString())->ID();
    const QString z = page.Library().AddAction<TVLActionMessage>(QString())->ID();
    TVLEvent* click = leaf.Events().FindEvent(QStringLiteral("OnClick"));
    click->InsertActionID(Ref(), x, 0);
    click->InsertActionID(Ref(), y, 1);

    // The edited list holds y and z, so x is taken out of OnClick, y stays and z is added.
    TVLActionIDContainer edited(nullptr);
    edited.InsertActionID(Ref(), y, 0);
    edited.InsertActionID(Ref(), z, 1);
    leaf.SetEventActions(QStringLiteral("OnClick"), QString(), edited);
    // x is removed from the library as well, while y and z, both still referenced, remain.
    EXPECT_EQ(page.Library().FindAction(x), nullptr);
    EXPECT_NE(page.Library().FindAction(y), nullptr);
    EXPECT_NE(page.Library().FindAction(z), nullptr);
    EXPECT_EQ(leaf.GetEventActionCount(QStringLiteral("OnClick"), QString()), 2);
    EXPECT_TRUE(click->IsEqual(click) && click->ContainsActionID(z) && !click->ContainsActionID(x));

    // A value's references through the kind's own lookup; an unknown event changes nothing.
    leaf.SetItems(QStringLiteral("2"));
    leaf.SetEventActions(QStringLiteral("OnChange"), QStringLiteral("Item 2"), edited);
    EXPECT_EQ(leaf.GetEventActionCount(QStringLiteral("OnChange"), QStringLiteral("Item 2")), 2);
    // An unknown event with an empty list purges nothing: the library still holds y and z.
    leaf.SetEventActions(QStringLiteral("OnNothing"), QString(), TVLActionIDContainer(nullptr));
    EXPECT_EQ(page.Library().Actions().Count(), 2);
}

TEST(CoreComponentBase, CopiesAndRemovalsOfReferencesActOnThePageThatHoldsTheComponent)
{
    TTestPageEditor first;
    TTestPanel& panel = first.Add<TTestPanel>();
    TTestLeaf& leaf = first.Add<TTestLeaf>(panel.ID());
    // The second page is made last: it is the one registered as shown.
    TTestPageEditor second;
    const QString unrelated = second.Library().AddAction<TVLActionMessage>(QString())->ID();
    // The leaf's library is the first page's, even though the second page was made later.
    ASSERT_EQ(leaf.PageLibrary(), &first.Library());
    EXPECT_EQ(first.Page().PageLibrary(), &first.Library());
    EXPECT_EQ(second.Page().PageLibrary(), &second.Library());

    auto* caption = first.Library().AddAction<TVLActionCaption>(leaf.Name());
    const QString captionID = caption->ID();  // the removal below frees the action
    TVLValueContainer source(QStringLiteral("Anything"));
    source.AddValue(QStringLiteral("v"))->BoundActions().InsertActionID(Ref(), caption->ID(), 0);
    // Copying clones the bound action into the leaf's library, giving 2 actions there (the caption
    // and its clone) while the second page keeps 1.
    leaf.GetValueContainer()->CopyFrom(source, leaf.PageLibrary());
    ASSERT_EQ(first.Library().Actions().Count(), 2);
    const QString cloneID = leaf.GetValueContainer()->FindValue(QStringLiteral("v"))->BoundActions().ActionList()
                                .GetItem(0)->ActionID();
    EXPECT_NE(first.Library().FindAction(cloneID), nullptr);
    EXPECT_EQ(second.Library().Actions().Count(), 1);

    TVLEvent* click = leaf.Events().FindEvent(QStringLiteral("OnClick"));
    click->InsertActionID(Ref(), caption->ID(), 0);
    click->InsertActionID(Ref(), unrelated, 1);
    // Removing the caption's reference through the leaf's library frees that action; the unrelated
    // ID belongs to the second page, so removing its reference leaves that page's action alive.
    click->RemoveActionID(click->ActionList().GetItem(0), leaf.PageLibrary());
    click->RemoveActionIDStr(unrelated, leaf.PageLibrary());
    EXPECT_EQ(first.Library().FindAction(captionID), nullptr);
    EXPECT_EQ(click->ActionList().Count(), 0);
    EXPECT_NE(second.Library().FindAction(unrelated), nullptr) << "the other page is untouched";
}

TEST(CoreComponentBase, OperationsRecurseIntoContainersOnly)
{
    TTestPageEditor page;
    TTestPanel& panel = page.Add<TTestPanel>();
    TTestLeaf& inner = page.Add<TTestLeaf>(panel.ID());
    TTestLeaf& outer = page.Add<TTestLeaf>();
    inner.Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(Ref(), QStringLiteral("I"), 0);
    outer.Events().FindEvent(QStringLiteral("OnMouseOver"))->InsertActionID(Ref(), QStringLiteral("O"), 0);
    panel.Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(Ref(), QStringLiteral("P"), 0);

    TScriptGenerator css(QString(), QStringLiteral("  "), TScriptMode::smCSS);
    page.Page().WriteCSS(css);
    // One CSS line per leaf, joined by CR LF, with no trailing break; the inner leaf comes first
    // because its panel precedes the outer leaf.
    EXPECT_EQ(css.Text(), ".ClLeaf1\r\n.ClLeaf2");

    // A leaf that does not override the writers writes nothing; the panel reaches its child.
    TScriptGenerator none(QString(), QStringLiteral("  "), TScriptMode::smHTML);
    TCoreComponentBase(nullptr).WriteHTML(none, QString(), TVEComponentList(false), {});
    TCoreComponentBase(nullptr).WriteCSS(none);
    TCoreComponentBase(nullptr).WriteScript(none, TVEComponentList(false), QString());
    EXPECT_TRUE(none.Text().isEmpty());
    TScriptGenerator html(QString(), QString(), TScriptMode::smHTML);
    panel.WriteHTML(html, QString(), TVEComponentList(false), {});
    // The panel's HTML is only its child's span; the onClick attribute is present because the
    // leaf's OnClick holds a reference.
    EXPECT_EQ(html.Text(), "<span id=\"Leaf1\" onClick=\"FnLeaf1OnClick()\"></span>");
    // Excluded classes keep their instances out, children of containers included.
    html.Clear();
    // With the leaf class excluded nothing is left, since the panel writes nothing of its own.
    page.Page().WriteHTML(html, QString(), TVEComponentList(false), {&TTestLeaf::StaticClassInfo()});
    EXPECT_TRUE(html.Text().isEmpty());

    TVLActionIDList ids(false);
    page.Page().CollectActionIDs(ids);
    QStringList collected;
    for (int i = 0; i < ids.Count(); ++i)
        collected << ids.GetItem(i)->ActionID();
    // Depth first with the parent first: the panel's P, then its child's I, then the later
    // sibling's O.
    EXPECT_EQ(collected, QStringList({"P", "I", "O"}));

    // The replacement reaches the leaf nested in the panel.
    page.Page().ReplaceActionID(QStringLiteral("I"), QStringLiteral("J"));
    EXPECT_TRUE(inner.Events().FindEvent(QStringLiteral("OnClick"))->ContainsActionID(QStringLiteral("J")));
}

TEST(CoreComponentBase, EventFunctionsHoldTheReferencedStatementsInOrder)
{
    TTestPageEditor page;
    TTestLeaf& leaf = page.Add<TTestLeaf>();
    auto* first = page.Library().AddAction<TVLActionMessage>(QString());
    first->SetNewMessage(QStringLiteral("one"));
    auto* second = page.Library().AddAction<TVLActionMessage>(QString());
    second->SetNewMessage(QStringLiteral("two"));
    TVLEvent* over = leaf.Events().FindEvent(QStringLiteral("OnMouseOver"));
    over->InsertActionID(Ref(), first->ID(), 0);
    over->InsertActionID(Ref(), second->ID(), 1);

    TScriptGenerator script(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
    // Only OnMouseOver holds references, so there is one function, named after the component and
    // the event, and none for OnClick.
    page.Page().WriteScript(script, TVEComponentList(false), QString());
    const QString text = script.Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("function FnLeaf1OnMouseOver()\r\n{\r\n")));
    // The statements follow the references' order, indexes 0 and 1.
    EXPECT_LT(text.indexOf(QStringLiteral("one")), text.indexOf(QStringLiteral("two")));
    EXPECT_FALSE(text.contains(QStringLiteral("OnClick")));
}

TEST(CoreComponentBase, RowsAreNameThenLayoutAndSortIntoTheirCategories)
{
    TCoreComponentBase component(nullptr);
    TVLItemDescriptionList rows;
    component.FillItemDescriptions(rows);
    QStringList order;
    for (int i = 0; i < rows.Count(); ++i)
        order << rows.GetItem(i).Category() + "/" + rows.GetItem(i).PropertyName();
    // Name under Design, then the layout rows, with Visibility last rather than in alphabetical
    // order.
    EXPECT_EQ(order, QStringList({"Design/Name", "Layout/Height", "Layout/Left", "Layout/Top", "Layout/Width",
                                  "Layout/Visibility"}));
    EXPECT_FALSE(rows.GetItem(0).MultiSelect());
    EXPECT_EQ(rows.GetItem(0).EditorKind(), TVLItemEditorKind::Text);
    // The base has no main property; the leaf names Caption.
    EXPECT_TRUE(component.MainPropertyName().isEmpty());

    // A kind's rows follow the base's; the inspector sorts by category and caption.
    TTestLeaf leaf(nullptr);
    TVLItemDescriptionList leafRows;
    leaf.FillItemDescriptions(leafRows);
    EXPECT_EQ(leaf.MainPropertyName(), "Caption");
    // After sorting, the rows are grouped by category and ordered by caption inside each group, so
    // Visibility now comes before Width.
    leafRows.SortByCategory();
    QStringList sorted;
    for (int i = 0; i < leafRows.Count(); ++i)
        sorted << leafRows.GetItem(i).PropertyName();
    EXPECT_EQ(sorted, QStringList({"Items", "BorderColor", "BorderStyle", "BorderWidth", "Name", "Height", "Left",
                                   "Top", "Visibility", "Width"}));
}

TEST(CoreComponentBase, AssignCopiesASubtreeDetachedAndRebuildsALiveOneThroughTheEditor)
{
    TTestPageEditor page;
    TTestPanel& panel = page.Add<TTestPanel>();
    // A leaf at 5,5 and a panel at 20,20, both inside the panel that is copied.
    TTestLeaf& a = page.Add<TTestLeaf>(panel.ID(), 5, 5);
    a.m_Caption = QStringLiteral("first");
    page.Add<TTestPanel>(panel.ID(), 20, 20);
    panel.Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(Ref(), QStringLiteral("P"), 0);

    // The copy: new children of the same classes with the same IDs and names, outside the editor.
    TTestPanel copy(&page.Editor().Document());
    copy.Assign(panel);
    EXPECT_FALSE(copy.IsInEditorTree());
    EXPECT_EQ(copy.ID(), panel.ID());
    EXPECT_EQ(ChildIDs(copy), ChildIDs(panel));
    EXPECT_EQ(ChildNames(copy), ChildNames(panel));
    // The second child keeps its class, and the leaf keeps its caption, as a new object.
    EXPECT_EQ(&copy.Children()[1]->ClassType(), &TTestPanel::StaticClassInfo());
    EXPECT_EQ(dynamic_cast<TTestLeaf*>(copy.Children()[0])->m_Caption, "first");
    EXPECT_NE(copy.Children()[0], &a);
    // The panel's own OnClick reference comes with the copy.
    EXPECT_EQ(copy.GetEventActionCount(QStringLiteral("OnClick"), QString()), 1);

    // Changing the live panel, then assigning the copy back: the live children go through the
    // editor (the host hears of each) and come back with the copy's IDs and names.
    const QStringList ids = ChildIDs(panel);
    // A third child is added and a's caption is changed; assigning the copy back must undo both.
    page.Add<TTestLeaf>(panel.ID(), 50, 50);
    page.Editor().SetCompProperty(a.ID(), QStringLiteral("Caption"), QStringLiteral("changed"), false);
    QStringList deleted;
    page.Editor().OnBeforeDeleteComp = [&](TVisualEditorDev&, TVEComponent& c) { deleted << c.Name(); };
    panel.Assign(copy);
    // The three current children, Leaf1, Box2 and Leaf2, are deleted last to first.
    EXPECT_EQ(deleted, QStringList({"Leaf2", "Box2", "Leaf1"}));
    // The rebuilt children carry the copy's IDs, so the list matches the one taken before the
    // change, without the added leaf.
    EXPECT_EQ(ChildIDs(panel), ids);
    EXPECT_EQ(ChildNames(panel), QStringList({"Leaf1", "Box2"}));
    EXPECT_EQ(dynamic_cast<TTestLeaf&>(page.Editor().GetComponentByID(ids[0])).m_Caption, "first");
    // The rebuilt children are parented to the live panel.
    EXPECT_EQ(page.Editor().GetComponentByID(ids[1]).Parent(), &panel);
}

// A document no editor shows has nobody to carry out its components' own edits: a panel of its
// tree assigned from a copy rebuilds its children as a copy does, the document finds the new ones
// and no longer the old, and a radio button checked in it unchecks the other of its group.
TEST(CoreComponentBase, InADocumentNoEditorShowsComponentsRebuildThemselves)
{
    RegisterTestKinds();
    TVEDocument document;
    document.SetRoot(std::make_unique<TTestPage>(&document));
    TVEComponent& root = *document.Root();
    auto& panel = static_cast<TTestPanel&>(root.AddChild(std::make_unique<TTestPanel>(&document)));
    TVEComponent& old = panel.AddChild(std::make_unique<TTestLeaf>(&document));
    TTestPanel copy(&document);
    auto& leaf = static_cast<TTestLeaf&>(copy.AddChild(std::make_unique<TTestLeaf>(&document)));
    leaf.m_Caption = QStringLiteral("copied");
    const QString oldID = old.ID();

    // The panel is not in an editor's tree, so Assign rebuilds its children the same way a copy
    // does.
    EXPECT_FALSE(panel.IsInEditorTree());
    panel.Assign(copy);
    ASSERT_EQ(ChildIDs(panel), QStringList{leaf.ID()});
    EXPECT_NE(panel.Children()[0], &leaf);
    EXPECT_EQ(dynamic_cast<TTestLeaf*>(panel.Children()[0])->m_Caption, "copied");
    // The document finds the new child by its ID and no longer the old one.
    EXPECT_EQ(document.Find(leaf.ID()), panel.Children()[0]);
    EXPECT_EQ(document.Find(oldID), nullptr);

    auto& first = static_cast<TVEComponentRadioButton&>(
        root.AddChild(std::make_unique<TVEComponentRadioButton>(&document)));
    auto& second = static_cast<TVEComponentRadioButton&>(
        root.AddChild(std::make_unique<TVEComponentRadioButton>(&document)));
    first.SetGroupName(QStringLiteral("g"));
    second.SetGroupName(QStringLiteral("g"));
    // Both are in group "g": checking the second unchecks the first with no editor involved.
    first.SetChecked(true);
    second.SetChecked(true);
    EXPECT_FALSE(first.Checked());
    EXPECT_TRUE(second.Checked());
}

TEST(CoreComponentBase, AnUndoStepDeletingAPanelWithChildrenMakesItAgainFromItsCopy)
{
    TTestPageEditor page;
    TTestPanel& panel = page.Add<TTestPanel>();
    const QString panelID = panel.ID();
    const QString childID = page.Add<TTestLeaf>(panelID, 5, 5).ID();
    // A step that deletes the panel together with its child.
    TUndoCompAddDel step(page.Editor(), panel, true);
    step.Execute();
    EXPECT_EQ(ChildIDs(step.Snapshot()), QStringList{childID}) << "a copy of the panel with its child";
    // The child is gone from the editor, and looking it up throws EVEError.
    EXPECT_THROW(page.Editor().GetComponentByID(childID), EVEError);

    step.Reverse();
    // After Reverse, the next Execute makes the panel again.
    step.Execute();
    TVEComponent& back = page.Editor().GetComponentByID(panelID);
    // A new object is made; the snapshot stays with the step.
    EXPECT_NE(&back, &step.Snapshot()) << "made again; the copy stays with the step";
    ASSERT_EQ(ChildIDs(back), QStringList{childID});
    // The child is registered with the editor again and is the rebuilt panel's first child.
    EXPECT_EQ(&page.Editor().GetComponentByID(childID), back.Children()[0]);
}

TEST(CoreComponentBase, AssignDecidesLiveOrCopyByIdentityNotByID)
{
    TTestPageEditor page;
    TTestPanel& panel = page.Add<TTestPanel>();
    TTestLeaf& child = page.Add<TTestLeaf>(panel.ID());
    // A detached copy carries the live panel's ID; assigning onto it must not touch the editor.
    TTestPanel detached(&page.Editor().Document());
    // Both copies carry the live panel's ID.
    detached.Assign(panel);
    TTestPanel other(&page.Editor().Document());
    other.Assign(panel);
    int deletions = 0;
    page.Editor().OnBeforeDeleteComp = [&](TVisualEditorDev&, TVEComponent&) { ++deletions; };
    // detached only has the live panel's ID and is not that component, so the editor deletes
    // nothing and the live panel keeps its child.
    detached.Assign(other);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(panel.Children().Count(), 1);
    EXPECT_EQ(panel.Children()[0], &child);
    EXPECT_EQ(detached.Children().Count(), 1);
    // detached gets new child objects from other.
    EXPECT_NE(detached.Children()[0], &child);
}

TEST(CoreComponentBase, ALiveAssignNeverDuplicatesAnIdentityHeldElsewhere)
{
    TTestPageEditor page;
    TTestPanel& panel = page.Add<TTestPanel>();
    TTestLeaf& child = page.Add<TTestLeaf>(panel.ID());
    TTestPanel snapshot(&page.Editor().Document());
    snapshot.Assign(panel);
    // The child leaves the panel for the page; the snapshot still holds it.
    page.Page().AddChild(child);
    // Restoring that copy would put a second component with the child's identity in the tree, so
    // it gets a new ID and a new name; names are compared in lower case.
    panel.Assign(snapshot);
    ASSERT_EQ(panel.Children().Count(), 1);
    const TVEComponent& restored = *panel.Children()[0];
    EXPECT_NE(restored.ID(), child.ID());
    EXPECT_NE(restored.Name().toLower(), child.Name().toLower());
    // The editor still maps the ID to the moved child.
    EXPECT_EQ(&page.Editor().GetComponentByID(child.ID()), &child);
}

TEST(CoreComponentBase, ALiveAssignChecksEveryLevelOfTheCopyAgainstTheWholeTree)
{
    // A panel holding a panel with two leaves; the inner panel and one leaf leave for the page
    // after the snapshot. Assigning the snapshot back rebuilds both levels: the copies of what
    // left take new identities, the others keep theirs.
    TTestPageEditor page;
    TTestPanel& outer = page.Add<TTestPanel>();
    TTestPanel& inner = page.Add<TTestPanel>(outer.ID());
    TTestLeaf& moved = page.Add<TTestLeaf>(inner.ID());
    TTestLeaf& stays = page.Add<TTestLeaf>(inner.ID(), 30, 0);
    const QString staysID = stays.ID();
    const QString staysName = stays.Name();
    TTestPanel snapshot(&page.Editor().Document());
    snapshot.Assign(outer);
    // moved goes first, then inner, and stays goes along with inner.
    page.Page().AddChild(moved);
    page.Page().AddChild(inner);
    outer.Assign(snapshot);

    ASSERT_EQ(outer.Children().Count(), 1);
    const TVEComponent& innerCopy = *outer.Children()[0];
    ASSERT_EQ(innerCopy.Children().Count(), 2);
    const TVEComponent& movedCopy = *innerCopy.Children()[0];
    const TVEComponent& staysCopy = *innerCopy.Children()[1];
    EXPECT_NE(innerCopy.ID(), inner.ID());
    EXPECT_NE(innerCopy.Name().toLower(), inner.Name().toLower());
    EXPECT_NE(movedCopy.ID(), moved.ID());
    EXPECT_NE(movedCopy.Name().toLower(), moved.Name().toLower());
    // The other leaf went with the inner panel; its copy in the snapshot holds the same identity.
    EXPECT_NE(staysCopy.ID(), staysID);
    EXPECT_NE(staysCopy.Name().toLower(), staysName.toLower());
    // Every identity in the tree once, and the editor names components as before.
    QStringList ids;
    QStringList names;
    // Collects every ID and lower-case name in the page's tree; the set sizes below equal the list
    // sizes only if none repeats.
    std::function<void(const TVEComponent&)> walk = [&](const TVEComponent& c) {
        ids << c.ID();
        names << c.Name().toLower();
        for (const TVEComponent* child : c.Children())
            walk(*child);
    };
    walk(page.Page());
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(' ').toStdString();
    EXPECT_EQ(page.Editor().FreshNames(), nullptr);
}

TEST(CoreComponentBase, RenameReferencesTouchesOnlyMatchingStringProperties)
{
    TTestLeaf a(nullptr), b(nullptr);
    TTestPanel panel(nullptr);
    a.m_FormName = QStringLiteral("Form1");
    b.m_FormName = QStringLiteral("form1");
    // The match is exact and case-sensitive, so "form1" stays; the panel is in the list too, and
    // the call must pass over it.
    TCoreComponentBase::RenameReferences({&a, &b, &panel}, QStringLiteral("FormName"), QStringLiteral("Form1"),
                                         QStringLiteral("Form2"));
    EXPECT_EQ(a.m_FormName, "Form2");
    EXPECT_EQ(b.m_FormName, "form1");
}

TEST(CoreComponentBase, PrepareContentNeedsARichViewAndReachesChildren)
{
    TTestPageEditor page;
    TTestPanel& panel = page.Add<TTestPanel>();
    TTestLeaf& leaf = page.Add<TTestLeaf>(panel.ID());
    // An ID that no action in the fresh library has.
    const QString missing = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
    leaf.Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(Ref(), missing, 0);
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    // Without a view the call still returns normally.
    EXPECT_NO_THROW(page.Page().PrepareContent(nullptr, &library));
    TFakeRichView view;
    // The child's reference is reached; its missing action is passed over.
    EXPECT_NO_THROW(page.Page().PrepareContent(&view, &library));
}

} // namespace
