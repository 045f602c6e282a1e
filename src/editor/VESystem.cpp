// The processor features that select the pixel routines, and the probe that sets them.

#include "VESystem.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

bool HasMMX = false;
bool HasSSE = false;
bool HasSSE2 = false;
bool HasAVX2 = false;

namespace {

#if defined(__x86_64__) || defined(__i386__)
// AVX2 needs the processor flag and an operating system that saves the wide registers.
bool ProbeAVX2()
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool osxsave = c & (1u << 27);
    const bool avx = c & (1u << 28);
    if (!osxsave || !avx)
        return false;
    unsigned lo, hi;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    if ((lo & 6u) != 6u)
        return false;
    if (__get_cpuid_max(0, nullptr) < 7)
        return false;
    __cpuid_count(7, 0, a, b, c, d);
    return b & (1u << 5);
}
#endif

} // namespace

void CPUFeatureProbe()
{
    static const bool probed = [] {
#if defined(__x86_64__) || defined(__i386__)
        unsigned a, b, c, d;
        if (__get_cpuid(1, &a, &b, &c, &d)) {
            HasMMX = d & (1u << 23);
            HasSSE = d & (1u << 25);
            HasSSE2 = d & (1u << 26);
        }
        HasAVX2 = HasSSE2 && ProbeAVX2();
#endif
        return true;
    }();
    (void)probed;
}

namespace {
// The probe runs while the program starts, before any drawing.
const bool g_Probed = (CPUFeatureProbe(), true);
} // namespace
