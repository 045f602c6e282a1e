// Tests of the document an editor control edits, on its own and through the editor.
//
// The document on its own, without an editor control: lookups by ID, z-order writes held back and
// settled, the extent of the root's children; and through the editor, an undo that puts back
// deleted and re-layered components exactly.

#include "EditorFixture.h"
#include "VEDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// A document whose root holds Count leaves (and, when Nested, one panel holding three more).
std::unique_ptr<TVEDocument> MakeDocument(int count, bool nested = false)
{
    auto document = std::make_unique<TVEDocument>();
    document->SetRoot(std::make_unique<TColorPanel>(nullptr));
    TVEComponent& root = *document->Root();
    for (int i = 0; i < count; ++i) {
        TVEComponent& c = root.AddChild(std::make_unique<TColorRect>(nullptr));
        c.SetBounds({i * 3, i * 2, i * 3 + 10, i * 2 + 10});
        document->Filed(c);
    }
    if (nested) {
        TVEComponent& panel = root.AddChild(std::make_unique<TColorPanel>(nullptr));
        panel.SetBounds({5, 5, 45, 45});
        document->Filed(panel);
        for (int i = 0; i < 3; ++i)
            document->Filed(panel.AddChild(std::make_unique<TColorRect>(nullptr)));
    }
    return document;
}

std::vector<TVEComponent*> ChildrenOf(const TVEComponent& parent)
{
    std::vector<TVEComponent*> children;
    for (TVEComponent* c : parent.Children())
        children.push_back(c);
    return children;
}

// The extent the document keeps, measured afresh.
TPoint Walked(const TVEComponent& root)
{
    qint64 x = 0;
    qint64 y = 0;
    for (const TVEComponent* c : root.Children()) {
        x = std::max(x, qint64(c->Left()) + c->Width());
        y = std::max(y, qint64(c->Top()) + c->Height());
    }
    return {VEClampToInt32(x), VEClampToInt32(y)};
}

} // namespace

TEST(Document, FindsItsComponentsByIDWithoutAWidget)
{
    auto document = MakeDocument(50, true);
    TVEComponent& root = *document->Root();
    EXPECT_EQ(root.Document(), document.get());
    const std::vector<TVEComponent*> all = TreeOf(root);
    for (TVEComponent* c : all) {
        EXPECT_EQ(document->Find(c->ID()), c);
        EXPECT_EQ(c->Document(), document.get()) << "every component of the tree reaches its document";
    }
    const quint64 walks = document->IndexRebuilds();

    // A new ID, a leaf destroyed and one taken out whole: told to the document, found without a walk.
    TVEComponent& renamed = *all[5];
    const QString oldID = renamed.ID();
    renamed.SetID(NewGUIDString());
    document->Filed(renamed);
    const QString destroyedID = all[7]->ID();
    document->DestroyLeaf(*all[7]);
    const QString takenID = all[9]->ID();
    std::unique_ptr<TVEComponent> taken = document->TakeLeaf(*all[9]);
    EXPECT_EQ(document->Find(renamed.ID()), &renamed);
    EXPECT_EQ(document->Find(all[10]->ID()), all[10]);
    EXPECT_EQ(document->IndexRebuilds(), walks);
    for (const QString& gone : {oldID, destroyedID, takenID, NewGUIDString()})
        EXPECT_EQ(document->Find(gone), nullptr);
    EXPECT_EQ(taken->Document(), nullptr);
    EXPECT_EQ(taken->Parent(), nullptr);

    // A new root: the old one no longer names the document, and its components are not found.
    const QString oldRootChild = all[11]->ID();
    std::unique_ptr<TVEComponent> oldRoot = document->TakeRoot();
    EXPECT_EQ(oldRoot->Document(), nullptr);
    document->SetRoot(std::make_unique<TColorPanel>(nullptr));
    EXPECT_EQ(document->Find(oldRootChild), nullptr);
    EXPECT_EQ(document->Find(document->Root()->ID()), document->Root());
}

// Runs of restorations and z-order writes held back and settled together end as the same
// operations carried out one after the other; until then no read reorders the children.
TEST(Document, HeldBackZOrdersEndAsTheWritesOneAfterTheOther)
{
    struct TCase
    {
        const char* Name;
        int Count;
        // Held back: restorations of taken leaves, z-order writes, and a child added in between.
        bool Restore;
        bool Write;
        bool AddBetween;
    };
    const TCase cases[] = {
        {"writes only", 200, false, true, false},
        {"restorations only", 200, true, false, false},
        {"restorations, then writes", 300, true, true, false},
        {"writes with a child added in between", 150, false, true, true},
        {"one child", 1, true, true, false},
    };
    std::mt19937 random(52);
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        auto held = MakeDocument(test.Count);
        auto direct = MakeDocument(test.Count);
        TVEComponent& heldRoot = *held->Root();
        TVEComponent& directRoot = *direct->Root();
        // The same components in both documents, by their place at the start.
        const std::vector<TVEComponent*> heldAll = ChildrenOf(heldRoot);
        const std::vector<TVEComponent*> directAll = ChildrenOf(directRoot);
        const auto placeOf = [](const std::vector<TVEComponent*>& all, const TVEComponent* c) {
            return int(std::find(all.begin(), all.end(), c) - all.begin());
        };
        const auto sameOrder = [&] {
            std::vector<int> a;
            std::vector<int> b;
            for (TVEComponent* c : heldRoot.Children())
                a.push_back(placeOf(heldAll, c));
            for (TVEComponent* c : directRoot.Children())
                b.push_back(placeOf(directAll, c));
            return a == b;
        };

        // Leaves taken out beforehand come back held, at the index they had.
        struct TTaken
        {
            std::unique_ptr<TVEComponent> Held;
            std::unique_ptr<TVEComponent> Direct;
            int ZOrder;
        };
        std::vector<TTaken> taken;
        if (test.Restore) {
            for (int i = test.Count - 1; i >= 0; i -= 3) {
                const int z = heldAll[size_t(i)]->GetZOrder();
                taken.push_back({held->TakeLeaf(*heldAll[size_t(i)]), direct->TakeLeaf(*directAll[size_t(i)]), z});
            }
        }
        {
            auto deferred = held->DeferZOrders();
            ASSERT_TRUE(held->Deferring());
            for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
                TVEComponent& h = heldRoot.AddChild(std::move(it->Held));
                held->PlaceRestored(h, it->ZOrder);
                TVEComponent& d = directRoot.AddChild(std::move(it->Direct));
                direct->PlaceRestored(d, it->ZOrder);
            }
            if (test.Write) {
                const std::vector<TVEComponent*> before = ChildrenOf(heldRoot);
                const int count = int(before.size());
                for (int i = 0; i < 3 * count; ++i) {
                    const int who = int(random() % unsigned(count));
                    const int to = int(random() % unsigned(count + 2)) - 1;
                    held->WriteZOrder(*heldAll[size_t(std::min(who, test.Count - 1))], to);
                    direct->WriteZOrder(*directAll[size_t(std::min(who, test.Count - 1))], to);
                    if (test.AddBetween && i == count) {
                        // As the editor adds a new component: what waits is settled first.
                        held->Settle();
                        EXPECT_TRUE(sameOrder());
                        held->Filed(heldRoot.AddChild(std::make_unique<TColorRect>(nullptr)));
                        direct->Filed(directRoot.AddChild(std::make_unique<TColorRect>(nullptr)));
                    }
                }
                if (!test.AddBetween && !test.Restore && count > 1) {
                    // Reading orders while the writes wait leaves the children as they were.
                    EXPECT_EQ(ChildrenOf(heldRoot), before);
                    for (TVEComponent* c : before)
                        c->GetZOrder();
                    EXPECT_EQ(ChildrenOf(heldRoot), before);
                }
            }
        }
        EXPECT_FALSE(held->Deferring());
        EXPECT_FALSE(held->ZOrdersWaiting());
        EXPECT_TRUE(sameOrder());
        for (int i = 0; i < heldRoot.Children().Count(); ++i)
            EXPECT_EQ(heldRoot.Children()[i]->GetZOrder(), i);
    }
}

// The extent follows every road by which a child of the root comes, leaves, moves or is resized;
// changes below the root's children leave it alone.
TEST(Document, SizeFollowsTheRootsChildrenThroughEveryChange)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TVEDocument&, std::vector<TVEComponent*>&)> Change;
    };
    const TCase cases[] = {
        {"Left", [](TVEDocument&, auto& all) { all[3]->SetLeft(900); }},
        {"Top", [](TVEDocument&, auto& all) { all[3]->SetTop(800); }},
        {"Width", [](TVEDocument&, auto& all) { all[19]->SetWidth(400); }},
        {"Height", [](TVEDocument&, auto& all) { all[19]->SetHeight(400); }},
        {"Bounds", [](TVEDocument&, auto& all) { all[0]->SetBounds({1000, 1000, 1001, 1002}); }},
        {"the farthest shrinks", [](TVEDocument&, auto& all) { all[19]->SetBounds({0, 0, 1, 1}); }},
        {"Assign", [](TVEDocument&, auto& all) { all[2]->Assign(*all[19]); all[19]->SetWidth(1); }},
        {"a child added", [](TVEDocument& d, auto&) {
             d.Root()->AddChild(std::make_unique<TColorRect>(nullptr)).SetBounds({0, 0, 2000, 5});
         }},
        {"the farthest destroyed", [](TVEDocument& d, auto& all) { d.DestroyLeaf(*all[19]); }},
        {"the farthest taken out", [](TVEDocument& d, auto& all) { d.TakeLeaf(*all[19]); }},
        {"the farthest taken by a test", [](TVEDocument& d, auto& all) {
             d.Root()->TakeChild(*all[19]);
         }},
        {"the farthest moved into the panel", [](TVEDocument& d, auto& all) {
             d.Root()->Children()[d.Root()->Children().Count() - 1]->AddChild(*all[19]);
         }},
        {"a grandchild moved up", [](TVEDocument& d, auto&) {
             TVEComponent& panel = *d.Root()->Children()[d.Root()->Children().Count() - 1];
             TVEComponent& inner = *panel.Children()[0];
             d.Root()->AddChild(inner);
             inner.SetBounds({3000, 0, 3010, 10});
         }},
        {"the children cleared", [](TVEDocument& d, auto&) {
             while (d.Root()->Children().Count() > 0)
                 d.Root()->TakeChild(*d.Root()->Children()[0]);
         }},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        auto document = MakeDocument(20, true);
        std::vector<TVEComponent*> all = ChildrenOf(*document->Root());
        ASSERT_EQ(document->Size(), Walked(*document->Root()));
        test.Change(*document, all);
        EXPECT_EQ(document->Size(), Walked(*document->Root()));
    }

    auto document = MakeDocument(0);
    EXPECT_EQ(document->Size(), (TPoint{0, 0}));
    document->Root()->AddChild(std::make_unique<TColorRect>(nullptr)).SetBounds({-50, -50, -10, -10});
    EXPECT_EQ(document->Size(), (TPoint{0, 0})) << "never below 0";
}

// Deleting every other of many components and re-layering what is left, then undoing it all,
// gives back the same components in the same order; redo and undo again do the same.
TEST_F(Editor, UndoThroughTheDocumentPutsBackTheExactOrder)
{
    for (int i = 0; i < 120; ++i)
        AddRect(*m_Editor, "0", i, i, 5, 5);
    const auto ids = [this] {
        std::vector<QString> out;
        for (const TVEComponent* c : Root().Children())
            out.push_back(c->ID());
        return out;
    };
    const std::vector<QString> start = ids();
    m_Editor->SelectNone(false);
    for (size_t i = 0; i < start.size(); i += 7)
        m_Editor->SelectComponent(start[i], false);
    m_Editor->SendToBack(true);
    const std::vector<QString> layered = ids();
    ASSERT_NE(layered, start);
    m_Editor->SelectNone(false);
    for (size_t i = 1; i < start.size(); i += 2)
        m_Editor->SelectComponent(start[i], false);
    m_Editor->DeleteSelection(true);
    const std::vector<QString> deleted = ids();
    ASSERT_EQ(deleted.size(), start.size() - start.size() / 2);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_Editor->Undo();
        EXPECT_EQ(ids(), layered);
        m_Editor->Undo();
        EXPECT_EQ(ids(), start);
        EXPECT_FALSE(m_Editor->ReplayingHistory());
        EXPECT_FALSE(m_Editor->Document().ZOrdersWaiting());
        m_Editor->Redo();
        EXPECT_EQ(ids(), layered);
        m_Editor->Redo();
        EXPECT_EQ(ids(), deleted);
        for (const QString& id : start)
            EXPECT_EQ(m_Editor->Document().Find(id) != nullptr, std::count(deleted.begin(), deleted.end(), id) == 1);
    }
    EXPECT_EQ(m_Editor->GetDocumentSize(), m_Editor->Document().Size());
}
