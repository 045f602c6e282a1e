// TBackgroundWork: the program's work on other threads, run by one pool shared by the whole run.

#include "CoreBackgroundWork.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

thread_local bool t_OnPoolThread = false;

} // namespace

// The run's threads. One lock guards the queue and every TBackgroundWork's count of unfinished
// tasks; one condition tells both the threads and the joiners that something changed.
class TBackgroundWorkPool
{
public:
    struct TItem
    {
        TBackgroundWork* Owner;
        std::function<void()> Task;
    };

    static TBackgroundWorkPool& Instance()
    {
        static TBackgroundWorkPool pool;
        return pool;
    }

    TBackgroundWorkPool() : m_Size(std::clamp(std::thread::hardware_concurrency(), 2u, 8u)) {}

    ~TBackgroundWorkPool()
    {
        {
            const std::lock_guard lock(Mutex);
            m_Stopping = true;
        }
        Changed.notify_all();
        for (std::thread& thread : m_Threads)
            thread.join();
    }

    unsigned Size() const { return m_Size; }

    // Queues the task; false when no thread could be had to run it (the caller runs it itself).
    bool Push(TItem& item, std::unique_lock<std::mutex>& lock)
    {
        if (m_Threads.size() < m_Size) {
            try {
                m_Threads.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                if (m_Threads.empty())
                    return false;
            }
        }
        Queue.push_back(std::move(item));
        lock.unlock();
        Changed.notify_all();
        return true;
    }

    // Runs a task taken from the queue, the lock released meanwhile, and counts it ended.
    void Run(TItem item, std::unique_lock<std::mutex>& lock)
    {
        lock.unlock();
        // The task is a packaged task, which keeps its own exception; nothing else may escape.
        item.Task();
        item.Task = nullptr;
        lock.lock();
        // The owner may go as soon as the lock is released: it is not touched after this.
        --item.Owner->m_Unfinished;
        Changed.notify_all();
    }

    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<TItem> Queue;

private:
    void Serve()
    {
        t_OnPoolThread = true;
        std::unique_lock lock(Mutex);
        for (;;) {
            Changed.wait(lock, [this] { return m_Stopping || !Queue.empty(); });
            if (Queue.empty())
                return;
            TItem item = std::move(Queue.front());
            Queue.pop_front();
            Run(std::move(item), lock);
        }
    }

    const unsigned m_Size;
    bool m_Stopping = false;
    std::vector<std::thread> m_Threads;
};

TBackgroundWork::~TBackgroundWork()
{
    Join();
}

void TBackgroundWork::Post(std::function<void()> task)
{
    TBackgroundWorkPool& pool = TBackgroundWorkPool::Instance();
    std::unique_lock lock(pool.Mutex);
    ++m_Unfinished;
    TBackgroundWorkPool::TItem item{this, std::move(task)};
    if (!pool.Push(item, lock)) {
        // No thread at all: the task runs here, as Join would run it.
        pool.Run(std::move(item), lock);
    }
}

void TBackgroundWork::Join()
{
    TBackgroundWorkPool& pool = TBackgroundWorkPool::Instance();
    std::unique_lock lock(pool.Mutex);
    while (m_Unfinished > 0) {
        const auto mine = std::find_if(pool.Queue.begin(), pool.Queue.end(),
                                       [this](const TBackgroundWorkPool::TItem& item) { return item.Owner == this; });
        if (mine == pool.Queue.end()) {
            pool.Changed.wait(lock);
            continue;
        }
        TBackgroundWorkPool::TItem item = std::move(*mine);
        pool.Queue.erase(mine);
        pool.Run(std::move(item), lock);
    }
}

bool TBackgroundWork::Idle() const
{
    TBackgroundWorkPool& pool = TBackgroundWorkPool::Instance();
    const std::lock_guard lock(pool.Mutex);
    return m_Unfinished == 0;
}

bool TBackgroundWork::OnPoolThread()
{
    return t_OnPoolThread;
}

unsigned TBackgroundWork::PoolSize()
{
    return TBackgroundWorkPool::Instance().Size();
}
