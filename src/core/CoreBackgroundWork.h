#pragma once

// TBackgroundWork: the program's work on other threads, run by one pool shared by the whole run;
// each object joins the work started through it before it goes.

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

// Tasks run on the pool's threads in the order they are started (several at once). Whatever a task
// touches must outlive it: declare the TBackgroundWork after (below) the objects its tasks use, so
// that it is destroyed, and joins, first. A task's result or exception comes back through the
// future that Start gives.
class TBackgroundWork
{
public:
    TBackgroundWork() = default;
    TBackgroundWork(const TBackgroundWork&) = delete;
    TBackgroundWork& operator=(const TBackgroundWork&) = delete;
    // Joins: returns once every task started through this object has ended.
    ~TBackgroundWork();

    template <typename F>
    std::future<std::invoke_result_t<F&>> Start(F task)
    {
        using TResult = std::invoke_result_t<F&>;
        auto packaged = std::make_shared<std::packaged_task<TResult()>>(std::move(task));
        std::future<TResult> result = packaged->get_future();
        Post([packaged] { (*packaged)(); });
        return result;
    }

    // Returns once every task started through this object (tasks they started through it too) has
    // ended. Tasks of this object still waiting for a thread are run here meanwhile, so a task may
    // join the work it started, and no wait depends on a free thread.
    void Join();

    // Whether every task started through this object has ended, the pool's bookkeeping included:
    // after true, nothing of those tasks runs or is touched on another thread any more, so their
    // futures may be taken and dropped on this one. Never waits for a task.
    bool Idle() const;

    // Whether the calling thread is one of the pool's.
    static bool OnPoolThread();
    // How many threads the pool has (fixed for the run).
    static unsigned PoolSize();

private:
    friend class TBackgroundWorkPool;

    void Post(std::function<void()> task);

    // Tasks started and not ended; guarded by the pool's lock.
    size_t m_Unfinished = 0;
};
