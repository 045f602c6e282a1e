// Tests of the ID index: it finds every component it was told of without walking the tree again.

#include "EditorTestSupport.h"
#include "VEIDIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// The index told of every addition, deletion and new key keeps finding each component without
// walking the tree again, through tables that grow past several sizes and lose entries from the
// middle of their runs; a key taken over by another component moves with it. Each ID is asked as
// the component's own string and as a copy of its characters; an ID that left walks the tree once
// and is not found.
TEST(IDIndex, FindsEveryComponentItWasToldOfWithoutWalkingTheTreeAgain)
{
    TVEDocument document;
    TColorPanel root(&document);
    TVEIDIndex index;
    EXPECT_EQ(index.Find(&root, root.ID()), &root);
    quint64 rebuilds = index.Rebuilds();
    EXPECT_EQ(rebuilds, 1u);

    std::mt19937 random(1215);
    const auto pick = [&random](size_t count) { return size_t(random() % count); };
    std::vector<QString> gone;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        std::vector<TVEComponent*> all = TreeOf(root);
        TVEComponent& some = *all[pick(all.size())];
        const size_t operation = step < 800 ? pick(5) : pick(10);
        if (operation <= 2) {
            TVEComponent* parent = &some;
            while (!parent->IsContainer())
                parent = parent->Parent();
            std::unique_ptr<TVEComponent> made;
            if (operation == 0)
                made = std::make_unique<TColorPanel>(&document);
            else
                made = std::make_unique<TColorRect>(&document);
            index.Insert(parent->AddChild(std::move(made)));
        } else if (operation <= 5) {
            if (&some != &root && some.Children().IsEmpty()) {
                gone.push_back(some.ID());
                TVEComponent* parent = some.Parent();
                index.Destroying(some, [&] { parent->RemoveChild(&some); });
            }
        } else if (operation <= 7) {
            some.SetID(NewGUIDString());
            index.Insert(some);
        } else {
            // Another component takes the key over (its string or a copy of its characters), and
            // the one that held it gets a new one.
            TVEComponent& other = *all[pick(all.size())];
            if (&other != &some) {
                const QString& key = other.ID();
                some.SetID(operation == 8 ? key : QString(key.constData(), key.size()));
                index.Insert(some);
                other.SetID(NewGUIDString());
                index.Insert(other);
            }
        }

        all = TreeOf(root);
        for (int ask = 0; ask < 6; ++ask) {
            const TVEComponent* c = all[pick(all.size())];
            const QString& own = c->ID();
            ASSERT_EQ(index.Find(&root, own), c);
            ASSERT_EQ(index.Find(&root, QString(own.constData(), own.size())), c);
        }
        ASSERT_EQ(index.Rebuilds(), rebuilds);
        if (step % 100 == 99 && !gone.empty()) {
            const QString& left = gone[pick(gone.size())];
            ASSERT_EQ(index.Find(&root, left), nullptr);
            ASSERT_EQ(index.Rebuilds(), ++rebuilds);
        }
    }
    EXPECT_GT(TreeOf(root).size(), 300u);
}

// The component found last is kept aside by the address of the characters asked for; characters
// written at that address since name another component (or none), which is found without walking
// the tree again.
TEST(IDIndex, OtherCharactersAtTheAddressAskedLastFindTheirOwnComponent)
{
    TVEDocument document;
    TColorPanel root(&document);
    TVEIDIndex index;
    TVEComponent& first = root.AddChild(std::make_unique<TColorRect>(&document));
    TVEComponent& second = root.AddChild(std::make_unique<TColorRect>(&document));
    ASSERT_EQ(first.ID().size(), second.ID().size());
    ASSERT_EQ(index.Find(&root, root.ID()), &root);
    const quint64 rebuilds = index.Rebuilds();

    std::vector<QChar> place(size_t(first.ID().size()));
    const auto ask = [&](const QString& id) {
        std::copy(id.cbegin(), id.cend(), place.begin());
        return index.Find(&root, QString::fromRawData(place.data(), qsizetype(place.size())));
    };
    EXPECT_EQ(ask(first.ID()), &first);
    EXPECT_EQ(ask(first.ID()), &first);
    EXPECT_EQ(ask(second.ID()), &second);
    EXPECT_EQ(ask(first.ID()), &first);
    EXPECT_EQ(index.Rebuilds(), rebuilds);
    EXPECT_EQ(ask(NewGUIDString()), nullptr);
}
