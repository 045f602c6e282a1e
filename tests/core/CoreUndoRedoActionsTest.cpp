// Tests of the page model's undo steps: a pasted component's snapshot, a rich text and a value list.

#include "CoreUndoRedoActions.h"
#include "PageTestKinds.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Names of the direct children in order, used to compare a tree before and after undo and redo.
QStringList ChildNames(const TVEComponent& parent)
{
    QStringList names;
    for (const TVEComponent* c : parent.Children())
        names << c->Name();
    return names;
}

// Builds a fresh component of the same class in the editor's document and gives it the original's
// properties through Assign, for use as one side of a snapshot.
std::unique_ptr<TCoreComponentBase> CopyOf(TVisualEditorDev& editor, const TCoreComponentBase& component)
{
    std::unique_ptr<TVEComponent> copy = component.ClassType().Create(&editor.Document());
    copy->Assign(component);
    // The downcast rests on Create making an object of the original's own class, which derives
    // from TCoreComponentBase.
    return std::unique_ptr<TCoreComponentBase>(static_cast<TCoreComponentBase*>(copy.release()));
}

TEST(CoreUndoRedoActions, CaptionsNameTheSteps)
{
    TTestPageEditor page;
    TTestLeaf& leaf = page.Add<TTestLeaf>();
    QBuffer a, b;
    a.open(QIODevice::ReadWrite);
    b.open(QIODevice::ReadWrite);
    // Both sides get separate copies of the same leaf; only the caption is checked.
    EXPECT_EQ(TUndoCompSnapShot(page.Editor(), leaf.ID(), CopyOf(page.Editor(), leaf), CopyOf(page.Editor(), leaf))
                  .GetCaption(),
              "Component SnapShot");
    EXPECT_EQ(TUndoCompTextChangeStream(page.Editor(), leaf.ID(), a, b).GetCaption(), "Change text");
    // The same container serves as both sides; only the caption matters here.
    TVLValueContainer values(QStringLiteral("Anything"));
    EXPECT_EQ(TUndoCompValuesChange(page.Editor(), leaf.ID(), values, values).GetCaption(), "Change Values");
}

// A paste into a panel: the add step, the children read from the clipboard, and the snapshot of
// the state before and after reading as one group.
TEST(CoreUndoRedoActions, ASnapshotUndoesAndRedoesAPasteWithItsChildren)
{
    TTestPageEditor source;
    TTestPanel& original = source.Add<TTestPanel>();
    // The leaf gets a caption so that its copy can be told apart after redo.
    source.Add<TTestLeaf>(original.ID(), 5, 5).m_Caption = QStringLiteral("inner");
    source.Add<TTestPanel>(original.ID(), 40, 40);
    TVLXMLDocument clipboard;
    // The panel and its two children are written in attribute format; the root's PropFormat
    // attribute records that format for the reader.
    original.SaveToXML(clipboard, clipboard.CreateRoot(QStringLiteral("Clip")), fmtAttr, 0);
    clipboard.Root().SetAttribute(QStringLiteral("PropFormat"), QStringLiteral("attr"));

    TTestPageEditor page;
    TVisualEditorDev& editor = page.Editor();
    QString pastedID;
    QStringList pastedChildIDs;
    {
        // While the guard lives, every step added goes into one group, so a single Undo reverses
        // the add and the snapshot together.
        auto group = editor.UndoGroupGuard();
        pastedID = editor.AddComponentAt(QStringLiteral("0"), &TTestPanel::StaticClassInfo(), {0, 0}, true);
        auto& pasted = dynamic_cast<TTestPanel&>(editor.GetComponentByID(pastedID));
        // The state before the clipboard children are read, which is the snapshot's undo side.
        std::unique_ptr<TCoreComponentBase> before = CopyOf(editor, pasted);
        pasted.LoadFromXML(clipboard, TVLXMLReader::FindElement(clipboard.Root(), QStringLiteral("TTestPanel")), false,
                           false, false);
        // The IDs the pasted children got, kept to check that redo restores the same ones.
        for (const TVEComponent* c : pasted.Children())
            pastedChildIDs << c->ID();
        // The after side is copied once the children are in place.
        editor.AddUndoAction(std::make_unique<TUndoCompSnapShot>(editor, pastedID, std::move(before),
                                                                 CopyOf(editor, pasted)));
    }
    ASSERT_EQ(pastedChildIDs.size(), 2);
    const QStringList names = ChildNames(editor.GetComponentByID(pastedID));

    editor.Undo();
    // One Undo removes the panel itself, not just its children, because the add step is in the
    // same group.
    EXPECT_TRUE(page.Page().Children().IsEmpty());
    editor.Redo();
    TVEComponent& redone = editor.GetComponentByID(pastedID);
    EXPECT_EQ(ChildNames(redone), names);
    // Redo brings back the children with their IDs and content, not new copies with new IDs.
    EXPECT_EQ(redone.Children()[0]->ID(), pastedChildIDs[0]);
    EXPECT_EQ(dynamic_cast<TTestLeaf*>(redone.Children()[0])->m_Caption, "inner");
    // The editor's lookup by ID returns the very object in the tree, so the restored children are
    // registered again.
    EXPECT_EQ(&editor.GetComponentByID(pastedChildIDs[1]), redone.Children()[1]);

    // Undo once more: the restored children go again, through the editor.
    editor.Undo();
    EXPECT_TRUE(page.Page().Children().IsEmpty());
    // The children's IDs are no longer known, so the editor throws EVEError for them.
    EXPECT_THROW(editor.GetComponentByID(pastedChildIDs[0]), EVEError);
}

TEST(CoreUndoRedoActions, ATextStepAlternatesBetweenTwoPrivateCopiesOfTheStreams)
{
    TTestPageEditor page;
    TTestLeaf& leaf = page.Add<TTestLeaf>();
    TTestPanel& panel = page.Add<TTestPanel>();
    QBuffer before, after;
    before.open(QIODevice::ReadWrite);
    after.open(QIODevice::ReadWrite);
    // The length is given, so the zero byte and what follows it stay in the data.
    before.write(QByteArray("\x00\x01old", 5));
    after.write("new rich text");

    TUndoCompTextChangeStream step(page.Editor(), leaf.ID(), before, after);
    // Building the step reads both streams and leaves each at position zero.
    EXPECT_EQ(before.pos(), 0);
    EXPECT_EQ(after.pos(), 0);
    // Later changes to the caller's streams do not reach the step.
    after.write("XXX");
    step.Execute();
    // The first Execute applies the before side and makes the leaf render its rich text.
    EXPECT_EQ(leaf.m_RichText, QByteArray("\x00\x01old", 5));
    EXPECT_TRUE(leaf.m_RenderRichText);
    step.Reverse();
    step.Execute();
    // Reverse then Execute gives the after side, and through the further rounds below the same
    // pair keeps ending on it.
    EXPECT_EQ(leaf.m_RichText, "new rich text");
    step.Reverse();
    step.Execute();
    step.Reverse();
    step.Execute();
    EXPECT_EQ(leaf.m_RichText, "new rich text");

    // A kind without rich text is left alone; an unknown component is the editor's error.
    QBuffer a, b;
    a.open(QIODevice::ReadWrite);
    b.open(QIODevice::ReadWrite);
    TUndoCompTextChangeStream other(page.Editor(), panel.ID(), a, b);
    // The panel kind holds no rich text, so Execute does nothing and does not throw.
    EXPECT_NO_THROW(other.Execute());
    TUndoCompTextChangeStream gone(page.Editor(), QStringLiteral("{00000000-0000-0000-0000-000000000009}"), a, b);
    // No component has this ID, so the editor's lookup throws EVEError.
    EXPECT_THROW(gone.Execute(), EVEError);
}

TEST(CoreUndoRedoActions, AValuesStepRestoresValuesWithTheirReferences)
{
    TTestPageEditor page;
    TTestLeaf& leaf = page.Add<TTestLeaf>();
    TVLValueContainer& values = *leaf.GetValueContainer();
    // Items "3" gives three values; the third gets a bound action so that its references can be
    // checked after undo.
    leaf.SetItems(QStringLiteral("3"));
    values.FindValue(QStringLiteral("Item 3"))->BoundActions().InsertActionID(&TVLActionID::StaticClassInfo(),
                                                                             QStringLiteral("A"), 0);
    TVLValueContainer old{QString()};
    // The three values with their action, kept as the undo side.
    old.Assign(values);
    // Setting Items to "1" leaves a single value.
    page.Editor().SetCompProperty(leaf.ID(), QStringLiteral("Items"), QStringLiteral("1"), true);
    ASSERT_EQ(values.Count(), 1);
    // The step is added to the editor's history, so the Undo and Redo below run it.
    page.Editor().AddUndoAction(std::make_unique<TUndoCompValuesChange>(page.Editor(), leaf.ID(), old, values));
    // Changing the given containers afterwards does not change the step.
    old.Values().Clear();
    // These changes come after the step took its copies; the counts below would differ if the step
    // had kept references instead.
    values.AddValue(QStringLiteral("stray"));

    page.Editor().Undo();
    ASSERT_EQ(values.Count(), 3);
    EXPECT_EQ(values.Values().GetItem(2)->Value(), "Item 3");
    // The restored third value still has its bound action.
    EXPECT_EQ(values.Values().GetItem(2)->GetActionCount(), 1);
    page.Editor().Redo();
    ASSERT_EQ(values.Count(), 1);
    // Redo gives back the single value, and the stray value added to the live container is gone.
    EXPECT_EQ(values.Values().GetItem(0)->Value(), "Item 1");

    // A kind without values changes nothing.
    TTestPanel& panel = page.Add<TTestPanel>();
    // The panel has no value container, so the step finds nothing to change.
    TUndoCompValuesChange step(page.Editor(), panel.ID(), old, old);
    EXPECT_NO_THROW(step.Execute());
}

} // namespace
