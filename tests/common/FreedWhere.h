#pragma once

// Counts a test kind's destructions on the thread that made the count and on any other one.

#include <atomic>
#include <thread>

struct TFreedWhere
{
    std::thread::id Main = std::this_thread::get_id();
    std::atomic<int> Here{0};
    std::atomic<int> Elsewhere{0};

    // Starts again, this thread being the one counted as here.
    void Reset()
    {
        Main = std::this_thread::get_id();
        Here = 0;
        Elsewhere = 0;
    }
    // Called by the destructor.
    void Count() { (std::this_thread::get_id() == Main ? Here : Elsewhere).fetch_add(1); }
};
