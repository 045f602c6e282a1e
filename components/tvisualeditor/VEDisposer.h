#pragma once

// TVEDisposer: frees batches of objects bound to no thread (a replaced page's plain components, many
// unused actions) on a thread of its own, so that their owner goes on without waiting for them; owns
// that thread's work until it ends.

#include <atomic>
#include <future>
#include <memory>
#include <system_error>
#include <vector>

class TVEComponent;

class TVEDisposer
{
public:
    // The fewest objects worth a thread of their own: fewer are freed here for less (with a
    // thread, a page of 1,000 buttons opened no faster). Lowered by the tests; gives the one it
    // replaces.
    static int SetThreshold(int count) { return s_Threshold.exchange(count); }
    static int Threshold() { return s_Threshold.load(std::memory_order_relaxed); }

    TVEDisposer() = default;
    TVEDisposer(const TVEDisposer&) = delete;
    TVEDisposer& operator=(const TVEDisposer&) = delete;
    ~TVEDisposer();

    // Takes out Parent's childless children whose class may be freed anywhere
    // (TVEComponentClassInfo::FreeAnywhere) and frees them on another thread, when there are at
    // least Threshold() of them; fewer are freed here. Parent's other children stay with it. Waits for
    // the components handed over before, so that one batch at most is being freed.
    void FreeChildren(TVEComponent& parent);
    // Frees the batch on another thread, once the batch before it has gone. Its objects must hold
    // nothing another thread may not touch or free.
    template <typename T>
    void Free(std::vector<std::unique_ptr<T>> batch)
    {
        Wait();
        try {
            m_Freeing = std::async(std::launch::async, [freed = std::move(batch)]() mutable { freed.clear(); });
        } catch (const std::system_error&) {
            // No thread to be had: the batch, held by the work that was not started, is freed here.
        }
    }
    // Returns once everything handed over has been freed.
    void Wait();

private:
    static inline std::atomic<int> s_Threshold{5000};
    std::future<void> m_Freeing;
};
