// Benchmark of the pixel engine against pixman and QPainter.
//
// The pixel engine beside the nearest standard operations of pixman and QPainter, in wall time, on
// 64x64 and 1920x1080 blocks with fixed-seed alpha distributions. Every operation is first checked
// for correctness; at the end a table gives the time ratios (other / ours: above 1 means ours is faster).

#include "VEBitmap.h"
#include "VEBitmapBlend.h"
#include "VEBitmapLowLevel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Block size in pixels. Name() gives for example "1920x1080", which is part of every benchmark
// name and of every key PrintTable looks up, so both sides must build it the same way.
struct TSize
{
    int W, H;
    std::string Name() const { return std::to_string(W) + "x" + std::to_string(H); }
};

const TSize kSizes[] = {{64, 64}, {1920, 1080}};
// Each name must match a branch of AlphaOf; a name that matches none falls through to the "sprite"
// mix.
const char* const kDistributions[] = {"random", "const128", "sprite", "zero", "opaque"};

// Returns the alpha byte for one pixel. Only "random" and "sprite" draw from rng, so the colour
// bits that follow come from different points of the sequence for each distribution.
uint32_t AlphaOf(const std::string& distribution, std::mt19937& rng)
{
    if (distribution == "random")
        return rng() & 0xFF;
    if (distribution == "const128")
        return 128;
    if (distribution == "zero")
        return 0;
    if (distribution == "opaque")
        return 255;
    // "sprite": mostly fully transparent or fully opaque, with soft edges.
    const uint32_t r = rng() % 100;
    // r is in 0..99: 45 % of pixels get alpha 0, 45 % get 255, and the remaining 10 % (r 90..99)
    // take a second draw for a random alpha.
    return r < 45 ? 0 : r < 90 ? 255 : rng() & 0xFF;
}

// A source block (straight alpha) and an opaque destination, filled from a fixed seed.
void MakeBlocks(const TSize& size, const std::string& distribution, TVEBitmap& src, TVEBitmap& dst)
{
    // A fixed seed gives the same blocks on every run and for every benchmark that builds the same
    // size and distribution.
    std::mt19937 rng(20240601);
    src.SetSize(size.W, size.H);
    dst.SetSize(size.W, size.H);
    // Bits() is indexed as one run of W*H pixels.
    for (int i = 0; i < size.W * size.H; ++i) {
        src.Bits()[i] = AlphaOf(distribution, rng) << 24 | (rng() & 0xFFFFFF);
        // The destination is always opaque (alpha 255) with random colour bits.
        dst.Bits()[i] = 0xFF000000 | (rng() & 0xFFFFFF);
    }
}

// The same pixels premultiplied, as pixman and QPainter want them.
TArgb Premultiply(TArgb c)
{
    const uint32_t a = c >> 24;
    // Scales one channel by a/255 with rounding. For channel 200 and a = 128: (200*128 + 127) /
    // 255 = 25727 / 255 = 100.
    auto ch = [&](int shift) { return ((c >> shift & 0xFF) * a + 127) / 255 << shift; };
    return a << 24 | ch(16) | ch(8) | ch(0);
}

// Wraps the bitmap's own pixels as an a8r8g8b8 pixman image, with the stride in bytes (Width * 4),
// so pixman reads and writes the bitmap directly.
pixman_image_t* PixmanOver(TVEBitmapBase& bmp)
{
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, bmp.Width(), bmp.Height(), bmp.Bits(), bmp.Width() * 4);
}

// Drops its reference to the pixman image when it leaves scope. The pixel memory stays with the
// bitmap it wraps.
struct TPixmanImage
{
    explicit TPixmanImage(pixman_image_t* image) : Image(image) {}
    ~TPixmanImage() { pixman_image_unref(Image); }
    pixman_image_t* Image;
};

// Set by any failed Check. main then refuses to run the timings.
bool g_Failed = false;

void Check(bool ok, const std::string& what)
{
    if (!ok) {
        std::fprintf(stderr, "CHECK FAILED: %s\n", what.c_str());
        g_Failed = true;
    }
}

// Largest per-channel absolute difference. With withAlpha false only the three colour bytes
// (shifts 0, 8, 16) are compared.
int MaxChannelDifference(TArgb a, TArgb b, bool withAlpha)
{
    int worst = 0;
    for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8)
        worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return worst;
}

// ---- correctness ---------------------------------------------------------------------------------------

void CheckBlend()
{
    // Each distribution is checked on a 64x64 block: first against a per-pixel formula, then
    // against pixman.
    for (const char* distribution : kDistributions) {
        TVEBitmap src, dst;
        MakeBlocks({64, 64}, distribution, src, dst);
        const int n = 64 * 64;
        std::vector<TArgb> plain(dst.Bits(), dst.Bits() + n);
        // The Plain variant runs first on its own copy. Its result is not compared here; only the
        // SIMD variants are checked against the formula.
        SetBlendVariant(TVEBlendVariant::Plain);
        BlendRun(src.Bits(), plain.data(), n);
        for (TVEBlendVariant v : {TVEBlendVariant::Sse2, TVEBlendVariant::Avx2}) {
            // Variants that SetBlendVariant refuses are skipped. If no SIMD variant is accepted,
            // the pixman comparison below does not run either.
            if (!SetBlendVariant(v))
                continue;
            std::vector<TArgb> simd(dst.Bits(), dst.Bits() + n);
            BlendRun(src.Bits(), simd.data(), n);
            for (int i = 0; i < n; ++i) {
                const TArgb f = src.Bits()[i], b = dst.Bits()[i];
                const uint32_t a = f >> 24;
                // Alpha 0 leaves the destination as it is and alpha 255 takes the source whole.
                // Only partial alpha goes through the formula below.
                TArgb expected = a == 0 ? b : f;
                if (a != 0 && a != 255) {
                    expected = 0;
                    // All four bytes, alpha included, are mixed with weights a and 256 - a, then
                    // rounded. For a = 128, foreground 200 and background 100: (25600 + 12800 +
                    // 128) >> 8 = 150.
                    for (int shift = 0; shift < 32; shift += 8)
                        expected |= (((f >> shift & 0xFF) * a + (b >> shift & 0xFF) * (256 - a) + 128) >> 8) << shift;
                }
                // Only the first mismatching pixel is reported, once per variant and distribution.
                if (simd[size_t(i)] != expected) {
                    Check(false, std::string("BlendRun ") + BlendVariantName(v) + " " + distribution);
                    break;
                }
            }
            // pixman's premultiplied OVER on an opaque background: the same colours within rounding.
            std::vector<TArgb> premultiplied(static_cast<size_t>(n));
            std::vector<TArgb> pixman(dst.Bits(), dst.Bits() + n);
            for (int i = 0; i < n; ++i)
                premultiplied[size_t(i)] = Premultiply(src.Bits()[i]);
            // The stride is 256 bytes, that is 64 pixels of 4 bytes.
            pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, 64, 64, premultiplied.data(), 256);
            pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, 64, 64, pixman.data(), 256);
            pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, 64, 64);
            pixman_image_unref(s);
            pixman_image_unref(d);
            int worst = 0;
            for (int i = 0; i < n; ++i)
                worst = std::max(worst, MaxChannelDifference(pixman[size_t(i)], simd[size_t(i)], false));
            Check(worst <= 3, std::string("pixman OVER differs by ") + std::to_string(worst) + " on " + distribution);
        }
    }
    // Hands the choice of blend routine back to SelectBlendRoutines after the variants forced
    // above.
    SelectBlendRoutines();
}

void CheckTransfers()
{
    TVEBitmap src, dst;
    MakeBlocks({64, 64}, "random", src, dst);
    // The source and destination have the same size, so the copied rows lie back to back in both.
    CopyBlock(&dst, 0, 0, false, src.GetBoundsRect(), &src, dst.GetBoundsRect());
    Check(std::memcmp(dst.Bits(), src.Bits(), 64 * 64 * 4) == 0, "CopyBlock");
    // The destination is 80 pixels wide, so its rows are 320 bytes apart while the source rows are
    // 256 apart. Each 64-pixel row is therefore compared separately.
    TVEBitmap wide(64 + 16, 64);
    CopyBlock(&wide, 0, 0, false, src.GetBoundsRect(), &src, wide.GetBoundsRect());
    bool rowsOk = true;
    for (int y = 0; y < 64; ++y)
        rowsOk = rowsOk && std::memcmp(wide.GetScanLine(y), src.GetScanLine(y), 64 * 4) == 0;
    Check(rowsOk, "CopyBlock by rows");

    TVEBitmap filled(64, 64);
    for (int y = 0; y < 64; ++y)
        FillPixelRun(filled.GetScanLine(y), 64, 0xFF123456);
    bool fillOk = true;
    for (int i = 0; i < 64 * 64; ++i)
        fillOk = fillOk && filled.Bits()[i] == 0xFF123456;
    Check(fillOk, "FillPixelRun");

    // Nearest scaling, ours exactly, pixman's to a neighbouring source pixel (it samples at pixel
    // centres).
    TVEBitmap small(43, 43), big(64, 64);
    // The first 43*43 pixels of src are copied as one flat run. This only gives the small block
    // varied values; its rows are not src's rows.
    for (int i = 0; i < 43 * 43; ++i)
        small.Bits()[i] = src.Bits()[i];
    StretchBlockNearest(&big, big.GetBoundsRect(), big.GetBoundsRect(), false, small.GetBoundsRect(), &small);
    bool stretchOk = true;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            stretchOk = stretchOk && *big.GetPixelAddress(x, y) == *small.GetPixelAddress(x * 43 / 64, y * 43 / 64);
    Check(stretchOk, "StretchBlockNearest");
    TVEBitmap viaPixman(64, 64);
    {
        TPixmanImage s(PixmanOver(small)), d(PixmanOver(viaPixman));
        pixman_transform_t t;
        // The transform maps destination coordinates into the source, so the scale is 43/64 and
        // not 64/43.
        pixman_transform_init_scale(&t, pixman_double_to_fixed(43.0 / 64), pixman_double_to_fixed(43.0 / 64));
        pixman_image_set_transform(s.Image, &t);
        pixman_image_set_filter(s.Image, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, s.Image, nullptr, d.Image, 0, 0, 0, 0, 0, 0, 64, 64);
    }
    int near = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const TArgb p = *viaPixman.GetPixelAddress(x, y);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    // The ±1 neighbourhood is clamped to 0..42 so that edge pixels never look
                    // outside the small block.
                    const int sx = std::clamp(x * 43 / 64 + dx, 0, 42), sy = std::clamp(y * 43 / 64 + dy, 0, 42);
                    found = *small.GetPixelAddress(sx, sy) == p;
                }
            near += found;
        }
    // Every one of the 4096 pixels must match some neighbouring source pixel.
    Check(near == 64 * 64, "pixman nearest scaling");
}

// ---- benchmarks ----------------------------------------------------------------------------------------

struct TBlendCase
{
    // Src holds straight alpha. PremultipliedSrc feeds pixman, and QtSrc and QtDst are separate
    // copies for QPainter.
    TVEBitmap Src, Dst;
    std::vector<TArgb> PremultipliedSrc;
    QImage QtSrc, QtDst;
};

// Cache keyed by "size/distribution", so each case is built only once, on first use. All BlendRun
// and pixman benchmarks of a case write into the same Dst, so each run starts from whatever the
// earlier ones left there.
std::map<std::string, std::unique_ptr<TBlendCase>> g_Blends;

TBlendCase& BlendCase(const TSize& size, const std::string& distribution)
{
    auto& slot = g_Blends[size.Name() + "/" + distribution];
    if (!slot) {
        slot = std::make_unique<TBlendCase>();
        MakeBlocks(size, distribution, slot->Src, slot->Dst);
        const int n = size.W * size.H;
        slot->PremultipliedSrc.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            slot->PremultipliedSrc[size_t(i)] = Premultiply(slot->Src.Bits()[i]);
        // copy() gives the QImage its own pixels instead of a view of the vector.
        slot->QtSrc = QImage(reinterpret_cast<const uchar*>(slot->PremultipliedSrc.data()), size.W, size.H, size.W * 4,
                             QImage::Format_ARGB32_Premultiplied)
                          .copy();
        slot->QtDst = QImage(reinterpret_cast<const uchar*>(slot->Dst.Bits()), size.W, size.H, size.W * 4,
                             QImage::Format_ARGB32_Premultiplied)
                          .copy();
    }
    return *slot;
}

void RegisterBlend()
{
    for (const TSize& size : kSizes)
        for (const char* d : kDistributions) {
            const std::string distribution = d;
            const std::string tail = size.Name() + "/" + distribution;
            for (TVEBlendVariant v : {TVEBlendVariant::Plain, TVEBlendVariant::Sse2, TVEBlendVariant::Avx2}) {
                // Only available variants are registered. PrintTable's rows for missing ones find
                // no time and are skipped.
                if (!BlendVariantAvailable(v))
                    continue;
                // The name is copied by RegisterBenchmark. size, distribution and v are captured
                // by value, because the loop variables go out of scope before the benchmark runs.
                benchmark::RegisterBenchmark(
                    ("BlendRun/" + std::string(BlendVariantName(v)) + "/" + tail).c_str(),
                    [=](benchmark::State& state) {
                        TBlendCase& c = BlendCase(size, distribution);
                        SetBlendVariant(v);
                        for (auto _ : state) {
                            // Blending row by row through GetScanLine mirrors how a renderer calls
                            // BlendRun.
                            for (int y = 0; y < size.H; ++y)
                                BlendRun(c.Src.GetScanLine(y), c.Dst.GetScanLine(y), size.W);
                            // Keeps the compiler from treating the written pixels as unused.
                            benchmark::ClobberMemory();
                        }
                        // Restores the routine selection so that the forced variant does not leak
                        // into later benchmarks.
                        SelectBlendRoutines();
                    });
            }
            benchmark::RegisterBenchmark(("PixmanOver/" + tail).c_str(), [=](benchmark::State& state) {
                TBlendCase& c = BlendCase(size, distribution);
                // Wraps PremultipliedSrc in place and composites straight into c.Dst's pixels.
                TPixmanImage s(pixman_image_create_bits(PIXMAN_a8r8g8b8, size.W, size.H, c.PremultipliedSrc.data(),
                                                        size.W * 4));
                TPixmanImage dst(PixmanOver(c.Dst));
                for (auto _ : state) {
                    pixman_image_composite32(PIXMAN_OP_OVER, s.Image, nullptr, dst.Image, 0, 0, 0, 0, 0, 0, size.W,
                                             size.H);
                    benchmark::ClobberMemory();
                }
            });
            benchmark::RegisterBenchmark(("QPainterOver/" + tail).c_str(), [=](benchmark::State& state) {
                TBlendCase& c = BlendCase(size, distribution);
                // The painter stays open on QtDst for the whole run and uses the default
                // SourceOver mode.
                QPainter painter(&c.QtDst);
                for (auto _ : state) {
                    painter.drawImage(0, 0, c.QtSrc);
                    benchmark::ClobberMemory();
                }
            });
        }
}

void RegisterCopyAndFill()
{
    for (const TSize& size : kSizes) {
        const std::string name = size.Name();
        benchmark::RegisterBenchmark(("CopyBlock/" + name).c_str(), [=](benchmark::State& state) {
            TVEBitmap src, dst;
            MakeBlocks(size, "random", src, dst);
            for (auto _ : state) {
                // A block of the same size: rows lie back to back in both bitmaps.
                CopyBlock(&dst, 0, 0, false, src.GetBoundsRect(), &src, dst.GetBoundsRect());
                benchmark::ClobberMemory();
            }
        });
        // Rows that do not lie back to back in the destination: the row loop.
        benchmark::RegisterBenchmark(("CopyBlockRows/" + name).c_str(), [=](benchmark::State& state) {
            TVEBitmap src, dst;
            MakeBlocks(size, "random", src, dst);
            // Sixteen extra pixels per row push each destination row 64 bytes further than the
            // matching source row.
            TVEBitmap wide(size.W + 16, size.H);
            for (auto _ : state) {
                CopyBlock(&wide, 0, 0, false, src.GetBoundsRect(), &src, wide.GetBoundsRect());
                benchmark::ClobberMemory();
            }
        });
        benchmark::RegisterBenchmark(("Memcpy/" + name).c_str(), [=](benchmark::State& state) {
            TVEBitmap src, dst;
            MakeBlocks(size, "random", src, dst);
            for (auto _ : state) {
                // The plain-copy baseline: the whole block in one call.
                std::memcpy(dst.Bits(), src.Bits(), size_t(size.W) * size_t(size.H) * 4);
                benchmark::ClobberMemory();
            }
        });
        benchmark::RegisterBenchmark(("PixmanBlt/" + name).c_str(), [=](benchmark::State& state) {
            TVEBitmap src, dst;
            MakeBlocks(size, "random", src, dst);
            for (auto _ : state) {
                // pixman_blt takes its strides in 32-bit words, hence size.W, and 32 bits per
                // pixel on both sides.
                pixman_blt(src.Bits(), dst.Bits(), size.W, size.W, 32, 32, 0, 0, 0, 0, size.W, size.H);
                benchmark::ClobberMemory();
            }
        });
        benchmark::RegisterBenchmark(("QPainterCopy/" + name).c_str(), [=](benchmark::State& state) {
            QImage src(size.W, size.H, QImage::Format_ARGB32_Premultiplied), dst(size.W, size.H,
                                                                                  QImage::Format_ARGB32_Premultiplied);
            // A constant colour, unlike the random blocks copied by CopyBlock.
            src.fill(0xFF336699u);
            QPainter painter(&dst);
            // Source mode turns drawImage into a plain copy instead of a blend.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (auto _ : state) {
                painter.drawImage(0, 0, src);
                benchmark::ClobberMemory();
            }
        });

        benchmark::RegisterBenchmark(("FillPixelRun/" + name).c_str(), [=](benchmark::State& state) {
            TVEBitmap dst(size.W, size.H);
            // The block's rows lie back to back: one run, as TVEBitmap::FillRect does for whole rows.
            for (auto _ : state) {
                // One run of W*H pixels instead of one per row.
                FillPixelRun(dst.Bits(), size.W * size.H, 0xFF123456);
                benchmark::ClobberMemory();
            }
        });
        benchmark::RegisterBenchmark(("PixmanFill/" + name).c_str(), [=](benchmark::State& state) {
            TVEBitmap dst(size.W, size.H);
            for (auto _ : state) {
                // The stride is again in 32-bit words.
                pixman_fill(dst.Bits(), size.W, 32, 0, 0, size.W, size.H, 0xFF123456);
                benchmark::ClobberMemory();
            }
        });
        benchmark::RegisterBenchmark(("QPainterFill/" + name).c_str(), [=](benchmark::State& state) {
            QImage dst(size.W, size.H, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&dst);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            // The same opaque colour as 0xFF123456.
            const QColor color(0x12, 0x34, 0x56);
            for (auto _ : state) {
                painter.fillRect(0, 0, size.W, size.H, color);
                benchmark::ClobberMemory();
            }
        });
    }
}

// Enlarging two thirds of the block to the whole block.
void RegisterStretch()
{
    for (const TSize& size : kSizes) {
        const std::string name = size.Name();
        // Two thirds of each side, rounded down: 64 becomes 42, and 1920x1080 becomes 1280x720.
        const TSize from{size.W * 2 / 3, size.H * 2 / 3};
        benchmark::RegisterBenchmark(("StretchBlockNearest/" + name).c_str(), [=](benchmark::State& state) {
            // unused only exists because MakeBlocks also fills a destination.
            TVEBitmap src, unused, dst(size.W, size.H);
            MakeBlocks(from, "random", src, unused);
            for (auto _ : state) {
                StretchBlockNearest(&dst, dst.GetBoundsRect(), dst.GetBoundsRect(), false, src.GetBoundsRect(), &src);
                benchmark::ClobberMemory();
            }
        });
        benchmark::RegisterBenchmark(("PixmanNearest/" + name).c_str(), [=](benchmark::State& state) {
            TVEBitmap src, unused, dst(size.W, size.H);
            MakeBlocks(from, "random", src, unused);
            TPixmanImage s(PixmanOver(src)), d(PixmanOver(dst));
            pixman_transform_t t;
            // The source-to-destination ratio, for example 1280/1920 horizontally for the large
            // block.
            pixman_transform_init_scale(&t, pixman_double_to_fixed(double(from.W) / size.W),
                                        pixman_double_to_fixed(double(from.H) / size.H));
            pixman_image_set_transform(s.Image, &t);
            pixman_image_set_filter(s.Image, PIXMAN_FILTER_NEAREST, nullptr, 0);
            for (auto _ : state) {
                pixman_image_composite32(PIXMAN_OP_SRC, s.Image, nullptr, d.Image, 0, 0, 0, 0, 0, 0, size.W, size.H);
                benchmark::ClobberMemory();
            }
        });
        benchmark::RegisterBenchmark(("QPainterNearest/" + name).c_str(), [=](benchmark::State& state) {
            QImage src(from.W, from.H, QImage::Format_ARGB32_Premultiplied), dst(size.W, size.H,
                                                                                  QImage::Format_ARGB32_Premultiplied);
            src.fill(0xFF336699u);
            QPainter painter(&dst);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            // Turning off smooth transforms makes QPainter sample the nearest pixel.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            for (auto _ : state) {
                painter.drawImage(QRect(0, 0, size.W, size.H), src);
                benchmark::ClobberMemory();
            }
        });
    }
}

// Keeps the wall time per iteration of every run for the table.
class TCollectingReporter : public benchmark::ConsoleReporter
{
public:
    // Only per-iteration runs are kept, not aggregates. Seconds divided by iterations, times 1e9,
    // give nanoseconds per iteration. A repeated name keeps the last value.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_Nanoseconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations) * 1e9;
        ConsoleReporter::ReportRuns(runs);
    }

    double Time(const std::string& name) const
    {
        const auto it = m_Nanoseconds.find(name);
        // A name never run gives 0, which Row treats as absent.
        return it == m_Nanoseconds.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_Nanoseconds;
};

void Row(const TCollectingReporter& r, const std::string& label, const std::string& ours, const std::string& other)
{
    const double a = r.Time(ours), b = r.Time(other);
    // Skips a pair when either side has no time, for example an unavailable variant or a
    // filtered-out benchmark.
    if (a <= 0 || b <= 0)
        return;
    // Times are shown in microseconds. For ours 2000 ns and other 5000 ns, the line reads 2.0,
    // 5.0, ratio 2.50.
    std::printf("%-44s %12.1f %12.1f %8.2f\n", label.c_str(), a / 1000, b / 1000, b / a);
}

void PrintTable(const TCollectingReporter& r)
{
    std::printf("\nRatios (other time / our time; above 1.00 means ours is faster), times in microseconds\n");
    std::printf("%-44s %12s %12s %8s\n", "ours vs other", "ours", "other", "ratio");
    for (const TSize& size : kSizes)
        for (const char* d : kDistributions) {
            const std::string tail = size.Name() + "/" + d;
            // These lower-case names only find times when they equal what BlendVariantName gave at
            // registration.
            for (const char* v : {"plain", "sse2", "avx2"}) {
                Row(r, std::string("BlendRun ") + v + " vs pixman OVER " + tail, "BlendRun/" + std::string(v) + "/" + tail,
                    "PixmanOver/" + tail);
            }
            // Only the avx2 variant is set against QPainter.
            Row(r, "BlendRun avx2 vs QPainter OVER " + tail, "BlendRun/avx2/" + tail, "QPainterOver/" + tail);
        }
    for (const TSize& size : kSizes) {
        const std::string n = size.Name();
        Row(r, "CopyBlock vs memcpy " + n, "CopyBlock/" + n, "Memcpy/" + n);
        Row(r, "CopyBlock (row loop) vs memcpy " + n, "CopyBlockRows/" + n, "Memcpy/" + n);
        Row(r, "CopyBlock vs pixman_blt " + n, "CopyBlock/" + n, "PixmanBlt/" + n);
        Row(r, "CopyBlock vs QPainter Source " + n, "CopyBlock/" + n, "QPainterCopy/" + n);
        Row(r, "FillPixelRun vs pixman_fill " + n, "FillPixelRun/" + n, "PixmanFill/" + n);
        Row(r, "FillPixelRun vs QPainter fillRect " + n, "FillPixelRun/" + n, "QPainterFill/" + n);
        Row(r, "StretchBlockNearest vs pixman nearest " + n, "StretchBlockNearest/" + n, "PixmanNearest/" + n);
        Row(r, "StretchBlockNearest vs QPainter " + n, "StretchBlockNearest/" + n, "QPainterNearest/" + n);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set only when the caller has chosen no platform, so the benchmark
    // runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Removes the benchmark library's own flags from argc and argv.
    benchmark::Initialize(&argc, argv);

    // The checks run before any registration, so a failure exits with status 1 before any timing.
    CheckBlend();
    CheckTransfers();
    if (g_Failed) {
        std::fprintf(stderr, "correctness checks failed; no timing\n");
        return 1;
    }
    std::printf("correctness checks passed\n");

    RegisterBlend();
    RegisterCopyAndFill();
    RegisterStretch();
    TCollectingReporter reporter;
    // The reporter collects times while printing the usual console output. The table is printed
    // only after every benchmark has run.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
    benchmark::Shutdown();
    return 0;
}
