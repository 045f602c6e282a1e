// Tests of the editor's document: painting and size, New, Load, Save, Save As and clipboard requests.

#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Painting and the document size

TEST_F(Editor, TheTreeIsPaintedOverTheVisiblePartOfTheDocument)
{
    // The Fill value is given as the decimal text of 0x00FF00, and the check below finds that
    // green inside the panel.
    m_Editor->SetCompProperty(m_P1, "Fill", QString::number(0x00FF00), false);
    m_Editor->Redraw();
    const TVEBitmap& b = m_Editor->Buffer();
    const TArgb red = MakeArgb(255, 255, 0, 0);
    const TArgb green = MakeArgb(255, 0, 255, 0);
    EXPECT_EQ(*b.GetPixelAddress(10, 10), red);
    // The red component's last pixel is (49, 29) and (50, 30) is background, so its right and
    // bottom edges are exclusive.
    EXPECT_EQ(*b.GetPixelAddress(49, 29), red);
    EXPECT_EQ(*b.GetPixelAddress(50, 30), m_Editor->BackColor());
    EXPECT_EQ(*b.GetPixelAddress(200 + 2 + 5, 20 + 2 + 5), green) << "inside the panel's client area";
    // The document size is the farthest right and bottom edge of the page's children.
    EXPECT_EQ(m_Editor->GetDocumentSize(), (TPoint{350, 120}));

    // No explicit range update is called: adding a component at (1000, 2000) of size 10 makes the
    // vertical range 2010 by itself.
    AddRect(*m_Editor, "0", 1000, 2000, 10, 10);
    EXPECT_EQ(m_Editor->VertScrollBar().Range(), 2010) << "the ranges follow the document";
    m_Editor->VertScrollBar().SetPosition(5);
    m_Editor->HorzScrollBar().SetPosition(3);
    // Scrolled by (3, 5), client (7, 5) is document (10, 10), the red corner, and client (6, 5) is
    // document (9, 10), outside it.
    EXPECT_EQ(*m_Editor->Buffer().GetPixelAddress(7, 5), red);
    EXPECT_EQ(*m_Editor->Buffer().GetPixelAddress(6, 5), m_Editor->BackColor());
}

// The size is kept between commands: it must follow every road by which a child of the page comes,
// leaves, moves or is resized, through the editor's commands, their undo and redo, and behind it.
TEST_F(Editor, TheDocumentSizeFollowsEveryChangeOfThePagesChildren)
{
    // The reference walks only the page's direct children, summing in 64 bits so Left + Width
    // cannot overflow, then clamps to 32 bits as the editor must.
    const auto walked = [this] {
        qint64 x = 0;
        qint64 y = 0;
        for (const TVEComponent* c : Root().Children()) {
            x = std::max(x, qint64(c->Left()) + c->Width());
            y = std::max(y, qint64(c->Top()) + c->Height());
        }
        return TPoint{VEClampToInt32(x), VEClampToInt32(y)};
    };
    // A fixed seed makes the 600 steps repeatable, and the scoped step number names the one that
    // fails.
    std::mt19937 random(1512);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        std::vector<TVEComponent*> all = TreeOf(Root());
        // Half the time the child that reaches farthest to the right: its leaving shrinks the page.
        TVEComponent* farthest = &Root();
        for (TVEComponent* c : Root().Children())
            if (farthest == &Root() || qint64(c->Left()) + c->Width() > qint64(farthest->Left()) + farthest->Width())
                farthest = c;
        TVEComponent& some = pick(2) == 0 ? *farthest : *all[size_t(pick(int(all.size())))];
        // onRoot holds whenever some is not Root() itself; most operations below require it.
        const bool onRoot = &some != &Root();
        // The panel may have been deleted.
        TVEComponent* panel = Root().FindByID(m_P);
        // An operation whose conditions fail does nothing this step, but the size check still
        // runs.
        const int operation = pick(11);
        if (operation == 0) {
            // A third of the time, while the panel exists, the new rectangle goes under the panel;
            // sizes are at least 1.
            AddRect(*m_Editor, panel && pick(3) == 0 ? m_P : QStringLiteral("0"), pick(900), pick(700), 1 + pick(80),
                    1 + pick(80));
        } else if (operation == 1 && onRoot) {
            m_Editor->SelectNone(false);
            m_Editor->SelectComponent(some.ID(), false);
            m_Editor->MoveSelection(pick(200) - 100, pick(200) - 100, true);
        } else if (operation == 2 && onRoot) {
            static const char* const sides[] = {"Left", "Top", "Width", "Height"};
            m_Editor->SetCompProperty(some.ID(), sides[pick(4)], QString::number(pick(1200)), true);
        } else if (operation == 3 && onRoot && &some != panel && all.size() > 6) {
            m_Editor->SelectNone(false);
            m_Editor->SelectComponent(some.ID(), false);
            m_Editor->DeleteSelection(true);
        } else if (operation == 4) {
            m_Editor->Undo();
        } else if (operation == 5) {
            m_Editor->Redo();
        } else if (operation == 6) {
            m_Editor->SelectAll(false);
            m_Editor->AlignRights(true);
        } else if (operation == 7 && onRoot) {
            // Behind the editor: the history may no longer fit the tree.
            some.SetBounds({pick(500), pick(500), 500 + pick(500), 500 + pick(500)});
            m_Editor->UndoRedo().ClearStacks();
        } else if (operation == 8 && onRoot && panel && &some != panel && some.Children().IsEmpty()) {
            (some.Parent() == &Root() ? *panel : Root()).AddChild(some);
            m_Editor->UndoRedo().ClearStacks();
        } else if (operation == 9 && onRoot && &some != panel && all.size() > 6) {
            m_Editor->SelectNone(false);
            some.Parent()->RemoveChild(&some);
            m_Editor->UndoRedo().ClearStacks();
        } else if (operation == 10 && onRoot) {
            // A copy of another component's state, as an undo step's snapshot is put back; the ID
            // stays its own.
            const QString id = some.ID();
            some.Assign(*all[size_t(pick(int(all.size())))]);
            some.SetID(id);
            m_Editor->UndoRedo().ClearStacks();
        }
        // After every step the editor's kept size must equal the walked one; ASSERT stops at the
        // first divergence.
        ASSERT_EQ(m_Editor->GetDocumentSize(), walked());
    }
}

// ---------------------------------------------------------------------------------------------
// Document commands

TEST_F(Editor, NewFileStartsAnEmptyUntitledDocumentSilently)
{
    m_Editor->SelectComponent(m_A, true);
    m_Editor->SetCompProperty(m_A, "Left", "3", true);
    // Take empties the log so only events of NewFile are seen below.
    m_Log.Take();
    const QString oldRoot = Root().ID();
    m_Editor->NewFile();
    EXPECT_EQ(m_Log.Take(), "") << "no selection event for the clearing";
    EXPECT_FALSE(m_Editor->CanUndo());
    EXPECT_FALSE(m_Editor->CanRedo());
    EXPECT_FALSE(m_Editor->Modified());
    EXPECT_TRUE(m_Editor->FileName().isEmpty());
    EXPECT_EQ(m_Editor->Selection().GetCount(), 0);
    // A new root replaces the old one, so the old component's ID no longer resolves and C throws.
    EXPECT_NE(Root().ID(), oldRoot);
    EXPECT_TRUE(Root().Children().IsEmpty());
    EXPECT_THROW(C(m_A), EVEError);
}

TEST_F(Editor, LoadKeepsTheNameOnlyForALoadThatSucceeded)
{
    struct
    {
        const char* Name;
        int Outcome;  // 0 success, 1 doCancel, 2 exception
        const char* FileName;
    } cases[] = {{"success", 0, "/tmp/page.vlp"}, {"cancelled", 1, ""}, {"failed", 2, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Editor->SetModified(true);
        QString handed;
        // During the load FileName already holds the name being loaded, and a component is added
        // before the outcome is decided.
        m_Editor->OnLoadFileProcess = [&](TVisualEditorDev& e, const QString& name, bool& doCancel) {
            handed = name;
            EXPECT_EQ(e.FileName(), name);
            AddRect(e, "0", 0, 0, 5, 5);  // a partial page
            if (c.Outcome == 1)
                doCancel = true;
            if (c.Outcome == 2)
                throw EVEError("Invalid file format.");
        };
        if (c.Outcome == 2)
            EXPECT_THROW(m_Editor->LoadFile("/tmp/page.vlp"), EVEError);
        else
            m_Editor->LoadFile("/tmp/page.vlp");
        EXPECT_EQ(handed, "/tmp/page.vlp");
        // Only the successful load keeps the name; in every outcome, cancelled and failed ones
        // included, Modified ends false.
        EXPECT_EQ(m_Editor->FileName(), c.FileName);
        EXPECT_FALSE(m_Editor->Modified());
    }
    // Loading an empty name leaves the name empty.
    m_Editor->LoadFile("");
    EXPECT_TRUE(m_Editor->FileName().isEmpty());
}

TEST_F(Editor, SaveWritesOnlyAModifiedDocumentAndAsksForAMissingName)
{
    QStringList written;
    QString offered = "/tmp/a.vlp";
    bool cancelName = false;
    bool failWrite = false;
    // The question logs the name it is handed and answers with offered.
    m_Editor->OnSaveFileNeedName = [&](TVisualEditorDev&, QString& name, bool& doCancel) {
        written << "asked(" + name + ")";
        name = offered;
        doCancel = cancelName;
    };
    m_Editor->OnSaveFileProcess = [&](TVisualEditorDev&, const QString& name, bool& doCancel) {
        written << name;
        doCancel = failWrite;
    };

    // An unmodified document calls neither handler.
    m_Editor->SaveFile();
    EXPECT_EQ(written.size(), 0) << "not modified: nothing happens";

    m_Editor->SetModified(true);
    cancelName = true;
    m_Editor->SaveFile();
    EXPECT_EQ(Str(written), "asked()");
    EXPECT_TRUE(m_Editor->FileName().isEmpty()) << "a cancelled question keeps no name";
    EXPECT_TRUE(m_Editor->Modified());

    cancelName = false;
    failWrite = true;
    written.clear();
    // Asked with an empty name, then written to the offered one; the failed write leaves Modified
    // set but keeps the name, as the next save shows.
    m_Editor->SaveFile();
    EXPECT_EQ(Str(written), "asked() /tmp/a.vlp");
    EXPECT_TRUE(m_Editor->Modified()) << "a failed write leaves the document modified";

    failWrite = false;
    written.clear();
    m_Editor->SaveFile();
    // The name kept from the failed write is used without asking again.
    EXPECT_EQ(Str(written), "/tmp/a.vlp") << "the name is known now";
    EXPECT_FALSE(m_Editor->Modified());
}

TEST_F(Editor, SaveAsWritesEvenAnUnmodifiedDocumentAndKeepsTheNameOnlyOnceWritten)
{
    QStringList written;
    bool cancelName = false;
    bool failWrite = false;
    QString offered;
    m_Editor->OnSaveFileNeedName = [&](TVisualEditorDev&, QString& name, bool& doCancel) {
        written << "asked(" + name + ")";
        name = offered;
        doCancel = cancelName;
    };
    m_Editor->OnSaveFileProcess = [&](TVisualEditorDev&, const QString& name, bool& doCancel) {
        written << name;
        doCancel = failWrite;
    };
    offered = "/tmp/first.vlp";
    // Save As asks even for an unmodified document and writes it.
    m_Editor->SaveFileAs();
    EXPECT_EQ(Str(written), "asked() /tmp/first.vlp") << "written although not modified";
    EXPECT_EQ(m_Editor->FileName(), "/tmp/first.vlp");

    struct
    {
        const char* Name;
        bool CancelName, FailWrite;
        const char* Calls;
    } cases[] = {{"name question cancelled", true, false, "asked(/tmp/first.vlp)"},
                 {"write failed", false, true, "asked(/tmp/first.vlp) /tmp/second.vlp"}};
    offered = "/tmp/second.vlp";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        written.clear();
        cancelName = c.CancelName;
        failWrite = c.FailWrite;
        m_Editor->SetModified(true);
        m_Editor->SaveFileAs();
        EXPECT_EQ(Str(written), c.Calls);
        EXPECT_EQ(m_Editor->FileName(), "/tmp/first.vlp");
        EXPECT_TRUE(m_Editor->Modified());
    }
}

TEST_F(Editor, ClipboardRequestsGoToTheHost)
{
    // Without a selection copy and cut are not forwarded to the host; paste is.
    m_Editor->CopySelection();
    m_Editor->CutSelection();
    m_Editor->Paste();
    EXPECT_EQ(m_Log.Take(), "Paste") << "copy and cut need a selection, paste does not";
    m_Editor->SelectComponent(m_A, false);
    m_Log.Take();
    m_Editor->CopySelection();
    m_Editor->CutSelection();
    // With a selection both requests reach the host, in call order.
    EXPECT_EQ(m_Log.Take(), "Copy | Cut");
}

namespace {

// The mouse modes are not part of these tests; a host-blocked editor is made directly.
class TBlockableEditor : public TVisualEditorDev
{
public:
    // The edit state is set directly, since the mouse modes that normally block the editor are not
    // used here.
    void Block() { m_EditState = esBlocked; }
};

} // namespace

TEST(EditorClipboard, ABlockedEditorRefusesPaste)
{
    auto editor = MakeOffscreenEditor<TBlockableEditor>(100, 100);
    int pastes = 0;
    editor->OnPasteProcess = [&](TVisualEditorDev&) { ++pastes; };
    // The first paste reaches the handler; the one after Block does not, leaving the count at 1.
    editor->Paste();
    editor->Block();
    editor->Paste();
    EXPECT_EQ(pastes, 1);
}
