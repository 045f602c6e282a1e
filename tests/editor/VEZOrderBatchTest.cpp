// Tests of the z-order batch: it ends as the moves one after the other would.

#include "TestComponents.h"
#include "VEZOrderBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct TMove
{
    int Item;
    int Value;
};

// The moves as SetZOrder makes them, one after the other on an array.
std::vector<int> Expected(int count, const std::vector<TMove>& moves)
{
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    for (const TMove& move : moves) {
        const auto at = std::find(order.begin(), order.end(), move.Item);
        order.erase(at);
        const int target = std::clamp(move.Value, 0, count - 1);
        order.insert(order.begin() + target, move.Item);
    }
    return order;
}

std::vector<TMove> Pattern(const char* name, int count, std::mt19937& random)
{
    std::vector<TMove> moves;
    const std::string kind = name;
    if (kind == "random") {
        std::uniform_int_distribution<int> item(0, count - 1);
        std::uniform_int_distribution<int> value(-2, count + 2);
        for (int i = 0; i < 4 * count; ++i)
            moves.push_back({item(random), value(random)});
    } else if (kind == "every other to the back, then back again") {
        // A selection sent to the back, then its undo: the steps in the opposite order.
        for (int k = 0; 2 * k + 1 < count; ++k)
            moves.push_back({2 * k + 1, k});
        for (int k = count / 2 - 1; k >= 0; --k)
            moves.push_back({2 * k + 1, 2 * k + 1});
    } else if (kind == "every other to the front, one after the other") {
        for (int k = 0; 2 * k < count; ++k)
            moves.push_back({2 * k, count - 1});
    } else if (kind == "each to the bottom, from the top down") {
        for (int i = count - 1; i >= 0; --i)
            moves.push_back({i, 0});
    } else if (kind == "one place written again and again") {
        // Each new entry goes between the same first entry and the one put there last, which
        // halves the room between their labels every time.
        for (int i = 0; i < 300; ++i)
            moves.push_back({2 + i % (count - 2), 1});
        // Then moves that tell entries apart by their labels.
        std::uniform_int_distribution<int> item(0, count - 1);
        for (int i = 0; i < 300; ++i)
            moves.push_back({item(random), item(random)});
    }
    return moves;
}

} // namespace

TEST(ZOrderBatch, EndsAsTheMovesWouldOneAfterTheOther)
{
    const char* patterns[] = {"random", "every other to the back, then back again",
                              "every other to the front, one after the other", "each to the bottom, from the top down",
                              "one place written again and again"};
    std::mt19937 random(7);
    for (const int count : {1, 2, 5, 64, 1001}) {
        std::vector<std::unique_ptr<TTestComponent>> items;
        std::vector<TVEComponent*> children;
        for (int i = 0; i < count; ++i) {
            items.push_back(std::make_unique<TTestComponent>(nullptr));
            children.push_back(items.back().get());
        }
        for (const char* pattern : patterns) {
            if (count < 3 && std::string(pattern) == "one place written again and again")
                continue;
            SCOPED_TRACE(testing::Message() << pattern << ", " << count << " children");
            const std::vector<TMove> moves = Pattern(pattern, count, random);
            TVEZOrderBatch batch(children);
            for (const TMove& move : moves)
                batch.Move(children[size_t(move.Item)], move.Value);
            std::vector<int> got;
            for (TVEComponent* c : batch.Order())
                got.push_back(int(std::find(children.begin(), children.end(), c) - children.begin()));
            EXPECT_EQ(got, Expected(count, moves));
        }
    }
}

TEST(ZOrderBatch, IgnoresAComponentItDoesNotHold)
{
    TTestComponent a(nullptr), b(nullptr), stranger(nullptr);
    TVEZOrderBatch batch({&a, &b});
    batch.Move(&stranger, 0);
    batch.Move(&b, 0);
    EXPECT_EQ(batch.Order(), (std::vector<TVEComponent*>{&b, &a}));
}
