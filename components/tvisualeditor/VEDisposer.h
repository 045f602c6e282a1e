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
        FreeWith(std::move(batch), [](T&) {}, std::nullptr_t());
    }
    // The same, Prepare called on that thread for each object just before it is freed (to cut its
    // ties to its former owner, say), and Along (a container that owns no object of the batch and
    // that nothing else shares) freed with them. Prepare must touch nothing but the object. The
    // batch may hold empty places.
    template <typename T, typename F, typename A>
    void FreeWith(std::vector<std::unique_ptr<T>> batch, F prepare, A along)
    {
        Wait();
        // Shared, so that what goes stays at hand here if no thread starts.
        struct TGoing
        {
            std::vector<std::unique_ptr<T>> Batch;
            A Along;
        };
        auto going = std::make_shared<TGoing>(TGoing{std::move(batch), std::move(along)});
        auto work = [going, prepare] {
            for (std::unique_ptr<T>& object : going->Batch)
                if (object)
                    prepare(*object);
            going->Batch.clear();
            going->Along = A();
        };
        try {
            m_Freeing = std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            // No thread to be had: the batch is freed here, prepared the same way.
            work();
        }
    }
    // Returns once everything handed over has been freed.
    void Wait();

private:
    static inline std::atomic<int> s_Threshold{5000};
    std::future<void> m_Freeing;
};
