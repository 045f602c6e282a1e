// Tests that every allocation of the process comes from mimalloc.

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <thread>

#ifdef VELMORA_MIMALLOC
#include <mimalloc.h>
#endif

namespace {

// The programs are linked with mimalloc: the C library's malloc, operator new and Qt's containers
// all take their memory from it, on every thread, and free it from any thread.
TEST(Allocator, EveryAllocationOfTheProcessComesFromMimalloc)
{
#ifndef VELMORA_MIMALLOC
    GTEST_SKIP() << "Built without mimalloc (the sanitizer builds bring their own allocator).";
#else
    void* raw = std::malloc(24);
    const auto object = std::make_unique<std::array<char, 40>>();
    const QString text(100, QLatin1Char('x'));
    EXPECT_TRUE(mi_is_in_heap_region(raw));
    EXPECT_TRUE(mi_is_in_heap_region(object.get()));
    EXPECT_TRUE(mi_is_in_heap_region(text.constData()));
    std::free(raw);

    // Made on another thread, freed on this one, as the page read does with the library's actions.
    std::unique_ptr<QString> made;
    std::thread([&made] { made = std::make_unique<QString>(QStringLiteral("made elsewhere")); }).join();
    EXPECT_TRUE(mi_is_in_heap_region(made.get()));
    made.reset();
#endif
}

} // namespace
