// A replaced page's many plain components are freed on another thread; everything else, and small
// pages, as before.

#include "EditorTestSupport.h"
#include "FreedWhere.h"
#include "TestComponents.h"
#include "VEDisposer.h"

#include <gtest/gtest.h>

namespace {

// A leaf of plain values whose kind may be freed anywhere; it records where it was destroyed.
class TPlainLeaf : public TVEComponent
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TVEComponent::TVEComponent;
    ~TPlainLeaf() override { Freed.Count(); }

    static inline TFreedWhere Freed;
};

const TVEComponentClassInfo& TPlainLeaf::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TPlainLeaf, TVEComponent>("TPlainLeaf"));
    return info;
}

class Disposer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPlainLeaf::StaticClassInfo().SetFreeAnywhere();
        TPlainLeaf::Freed.Reset();
    }

    // Built child by child, a page of the default size takes long: these tests take a lower one.
    static void SetUpTestSuite() { s_Former = TVEDisposer::SetThreshold(1000); }
    static void TearDownTestSuite() { TVEDisposer::SetThreshold(s_Former); }
    static inline int s_Former = 0;
};

TEST_F(Disposer, NewFileFreesAPageOfManyPlainComponentsElsewhereAndTheRestHere)
{
    struct
    {
        const char* Name;
        int Plain;
        int Others;          // of a kind freed here only
        int PlainWithChild;  // plain, but holding a component
        int FreedElsewhere;
    } cases[] = {
        {"many plain components among others", TVEDisposer::Threshold() + 200, 3, 1, TVEDisposer::Threshold() + 200},
        {"fewer plain ones than it takes, among many children", TVEDisposer::Threshold() - 1, 5, 1, 0},
        {"a small page", 300, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        const int othersBefore = TTestComponent::Destroyed;
        {
            auto editor = MakeOffscreenEditor();
            TVEComponent& root = *editor->Container();
            int others = 0;
            for (int i = 0; i < c.Plain; ++i) {
                AddTestChild<TPlainLeaf>(root, QStringLiteral("Plain%1").arg(i), i % 40, i / 40, 5, 5);
                if (i % 100 == 0 && others < c.Others)
                    AddTestChild(root, QStringLiteral("Other%1").arg(others++), 0, 0, 5, 5);
            }
            ASSERT_EQ(others, c.Others);
            for (int i = 0; i < c.PlainWithChild; ++i) {
                auto& holder = AddTestChild<TPlainLeaf>(root, QStringLiteral("Holder%1").arg(i), 0, 0, 50, 50);
                AddTestChild(holder, QStringLiteral("Held%1").arg(i), 0, 0, 5, 5);
            }
            ASSERT_EQ(TTestComponent::Destroyed, othersBefore);
            editor->NewFile();
            // The new page is whole and usable while the old one may still be going.
            EXPECT_TRUE(editor->Container()->Children().IsEmpty());
            const QString id = AddRect(*editor, "0", 10, 10, 40, 20);
            EXPECT_EQ(editor->GetComponentByID(id).ID(), id);
            EXPECT_EQ(TPlainLeaf::Freed.Here, c.Plain + c.PlainWithChild - c.FreedElsewhere);
            EXPECT_EQ(TTestComponent::Destroyed, othersBefore + c.Others + c.PlainWithChild);
            // Replaced again at once: the batch before is waited for, not lost.
            editor->NewFile();
        }
        // The editor waits for what it handed over when it goes.
        EXPECT_EQ(TPlainLeaf::Freed.Elsewhere, c.FreedElsewhere);
        EXPECT_EQ(TPlainLeaf::Freed.Here + TPlainLeaf::Freed.Elsewhere, c.Plain + c.PlainWithChild);
    }
}

TEST_F(Disposer, TakenChildrenLeaveTheOthersInTheirOrderAndPlaces)
{
    auto root = MakeRoot();
    std::vector<TVEComponent*> kept;
    std::vector<TVEComponent*> plain;
    for (int i = 0; i < 10; ++i) {
        if (i % 3 == 1)
            plain.push_back(&AddTestChild<TPlainLeaf>(*root, QStringLiteral("Plain%1").arg(i), i, 0, 5, 5));
        else
            kept.push_back(&AddTestChild(*root, QStringLiteral("Other%1").arg(i), i, 0, 5, 5));
    }
    // Z-orders asked for before the taking, so that the list's numbering is there to be mended.
    ASSERT_EQ(kept.back()->GetZOrder(), 9);
    std::vector<std::unique_ptr<TVEComponent>> taken =
        root->TakeChildrenIf([](const TVEComponent& c) { return &c.ClassInfo() == &TPlainLeaf::StaticClassInfo(); });
    ASSERT_EQ(taken.size(), plain.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].get(), plain[i]) << "taken in their order";
        EXPECT_EQ(taken[i]->Parent(), nullptr);
    }
    ASSERT_EQ(root->Children().Count(), int(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(root->Children()[int(i)], kept[i]);
        EXPECT_EQ(kept[i]->GetZOrder(), int(i));
    }
    // A taken component can be put back.
    TVEComponent& back = root->AddChild(std::move(taken.front()));
    EXPECT_EQ(back.GetZOrder(), int(kept.size()));
}

} // namespace
