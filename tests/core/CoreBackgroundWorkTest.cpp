// Tests of the background work: tasks on the pool, their results and failures, and the final join.

#include "CoreBackgroundWork.h"
#include "CoreActions_Kinds.h"
#include "CoreLibrary.h"
#include "VEAssert.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(BackgroundWork, TasksRunOnThePoolAndGiveTheirResultsOrFailures)
{
    struct TCase
    {
        const char* Title;
        int Tasks;
        int FailingEvery; // 0: none fails
    };
    const TCase cases[] = {
        {"one task", 1, 0},
        {"more tasks than threads", int(TBackgroundWork::PoolSize()) * 4 + 3, 0},
        {"every third fails", 30, 3},
        {"all fail", 10, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        TBackgroundWork work;
        std::atomic<int> ran{0};
        std::vector<std::future<int>> results;
        for (int i = 0; i < c.Tasks; ++i)
            results.push_back(work.Start([i, &c, &ran] {
                ++ran;
                if (c.FailingEvery && i % c.FailingEvery == 0)
                    throw std::runtime_error("task " + std::to_string(i) + " failed");
                return i * i;
            }));
        // The join runs here what no thread has taken yet.
        work.Join();
        EXPECT_EQ(ran.load(), c.Tasks);
        for (int i = 0; i < c.Tasks; ++i) {
            ASSERT_EQ(results[size_t(i)].wait_for(std::chrono::seconds(0)), std::future_status::ready);
            if (c.FailingEvery && i % c.FailingEvery == 0) {
                try {
                    results[size_t(i)].get();
                    ADD_FAILURE() << "task " << i << " gave no failure";
                } catch (const std::runtime_error& e) {
                    EXPECT_EQ(std::string(e.what()), "task " + std::to_string(i) + " failed");
                }
            } else {
                EXPECT_EQ(results[size_t(i)].get(), i * i);
            }
        }
    }
    EXPECT_FALSE(TBackgroundWork::OnPoolThread());
}

// An object that notes whether it was destroyed while a task was using it.
struct TTouched
{
    std::atomic<int> Users{0};
    std::atomic<int> Touches{0};
    bool* DiedInUse;
    explicit TTouched(bool* diedInUse) : DiedInUse(diedInUse) {}
    ~TTouched() { *DiedInUse = Users.load() != 0; }
    void Touch()
    {
        ++Users;
        Pause(2);
        ++Touches;
        --Users;
    }
};

TEST(BackgroundWork, ItsDestructionJoinsEveryTaskBeforeWhatTheyTouchGoes)
{
    // Declared after the object its tasks touch, the work goes first, and waits for them.
    struct TOwner
    {
        TTouched Touched;
        TBackgroundWork Work;
        explicit TOwner(bool* diedInUse) : Touched(diedInUse) {}
    };
    for (const int tasks : {1, 3, int(TBackgroundWork::PoolSize()) * 3}) {
        SCOPED_TRACE(tasks);
        bool diedInUse = true;
        std::atomic<int> ended{0};
        {
            TOwner owner(&diedInUse);
            for (int i = 0; i < tasks; ++i)
                // The futures are dropped: the join alone waits for the tasks.
                (void)owner.Work.Start([&owner, &ended] {
                    owner.Touched.Touch();
                    ++ended;
                });
        }
        EXPECT_FALSE(diedInUse);
        EXPECT_EQ(ended.load(), tasks);
    }
}

TEST(BackgroundWork, TasksMayStartAndJoinWorkOfTheirOwn)
{
    // More tasks that wait for their own work than the pool has threads: each join runs what it
    // waits for itself rather than wait for a thread.
    const int outer = int(TBackgroundWork::PoolSize()) * 2;
    std::atomic<int> innerRan{0};
    TBackgroundWork work;
    std::vector<std::future<int>> results;
    for (int i = 0; i < outer; ++i)
        results.push_back(work.Start([&innerRan] {
            TBackgroundWork own;
            std::vector<std::future<int>> parts;
            for (int j = 0; j < 5; ++j)
                parts.push_back(own.Start([j, &innerRan] {
                    ++innerRan;
                    return j;
                }));
            own.Join();
            int sum = 0;
            for (std::future<int>& part : parts)
                sum += part.get();
            return sum;
        }));
    // Work a task starts through the object that runs it is joined with it.
    std::atomic<int> nestedRan{0};
    (void)work.Start([&work, &nestedRan] {
        for (int j = 0; j < 8; ++j)
            (void)work.Start([&nestedRan] {
                Pause(1);
                ++nestedRan;
            });
    });
    work.Join();
    EXPECT_EQ(nestedRan.load(), 8);
    EXPECT_EQ(innerRan.load(), outer * 5);
    for (std::future<int>& result : results)
        EXPECT_EQ(result.get(), 0 + 1 + 2 + 3 + 4);
}

TEST(BackgroundWork, OnlyKindsAllowedOffTheMainThreadAreMadeThere)
{
    const TLibItemClass* picture = LibItemClassFromName(QStringLiteral("TLibImage"));
    ASSERT_NE(picture, nullptr);
    TBackgroundWork work;
    // The library's pictures are listed in the background; an action is never made there.
    std::future<bool> listed = work.Start([picture] { return picture->Create(nullptr) != nullptr; });
    std::future<std::unique_ptr<TVLAction>> action =
        work.Start([] { return TVLActionMessage::StaticClassInfo().Create(nullptr, QString()); });
    // Waited for as futures, not joined: a join could run them here.
    listed.wait();
    action.wait();
    EXPECT_TRUE(listed.get());
    EXPECT_THROW(action.get(), EVEAssertion);
    // On the main thread any kind is made.
    EXPECT_NE(TVLActionMessage::StaticClassInfo().Create(nullptr, QString()), nullptr);
}

} // namespace
