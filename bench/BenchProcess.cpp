// Measuring each size of a road in a process of its own, and gathering the figures in the parent.

#include "BenchProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VELMORA_BENCH_CALLGRIND 1
#endif

double BenchProcessMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void TBenchSamples::Time(const std::function<void()>& work)
{
    const double processor = BenchProcessMilliseconds();
    QElapsedTimer timer;
    timer.start();
    work();
    Wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    Processor.push_back(BenchProcessMilliseconds() - processor);
}

void TBenchSamples::Append(const TBenchSamples& other)
{
    Wall.insert(Wall.end(), other.Wall.begin(), other.Wall.end());
    Processor.insert(Processor.end(), other.Processor.begin(), other.Processor.end());
}

double TBenchSamples::Best(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double TBenchSamples::Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool BenchUnderValgrind()
{
#ifdef VELMORA_BENCH_CALLGRIND
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

void BenchInstrumented(const std::function<void()>& work)
{
#ifdef VELMORA_BENCH_CALLGRIND
    CALLGRIND_START_INSTRUMENTATION;
    work();
    CALLGRIND_STOP_INSTRUMENTATION;
#else
    work();
#endif
}

void BenchChildRuns(int runs, const std::function<std::function<void()>()>& prepare)
{
    if (BenchUnderValgrind()) {
        std::function<void()> work = prepare();
        BenchInstrumented(work);
        return;
    }
    prepare()();
    for (int run = 0; run < runs; ++run) {
        std::function<void()> work = prepare();
        const bool cold = run % 2 == 1;
        if (cold)
            BenchEmptyCaches();
        TBenchSamples one;
        one.Time(work);
        BenchPrintSample(cold ? "cold" : "warm", one);
    }
}

namespace {

// Beyond this the buffer no longer pays for itself: see BenchEmptiedMiB.
constexpr long MostEmptiedMiB = 64;
// Where the emptying loop's sum goes, so that the loop is not dropped.
volatile unsigned char CacheSink;

} // namespace

int BenchEmptiedMiB()
{
    // Twice the last level's size, so that a small input left in it is written over, but at most
    // 64 MiB. On a large server the system reports the whole socket's last level, shared by every
    // core and guest (480 MiB on the build machine): twice that costs each child seconds of first
    // page touches (tens of microseconds a page in a virtual machine) and made a scale_bench run 3 to
    // 6 times longer. 64 MiB is 32 times a core's second level; what a larger last level still holds
    // of a small input shows in the cold wall times, which are reported, not targeted.
    static const int mib = [] {
        const long lastLevel = sysconf(_SC_LEVEL3_CACHE_SIZE);
        const long twice = lastLevel > 0 ? (2 * lastLevel + (1 << 20) - 1) >> 20 : MostEmptiedMiB;
        return int(std::min(twice, MostEmptiedMiB));
    }();
    return mib;
}

void BenchEmptyCaches()
{
    if (BenchUnderValgrind())
        return;
    // Made once: its pages are faulted in by the first call, not by each timed run.
    static std::vector<unsigned char> buffer(size_t(BenchEmptiedMiB()) << 20, 1);
    unsigned char sum = 0;
    for (size_t i = 0; i < buffer.size(); i += 64) {
        buffer[i] = static_cast<unsigned char>(buffer[i] + 1);
        sum = static_cast<unsigned char>(sum ^ buffer[i]);
    }
    CacheSink = sum;
}

namespace {

QByteArray RunSelf(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    if (!child.waitForStarted(-1) || !child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        throw std::runtime_error(("the child run failed: " + arguments.join(QLatin1Char(' '))).toStdString());
    return child.readAllStandardOutput();
}

} // namespace

std::map<QString, TBenchSamples> BenchRunChildTagged(const QStringList& arguments)
{
    std::map<QString, TBenchSamples> tagged;
    const QByteArray output = RunSelf(QCoreApplication::applicationFilePath(), arguments);
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 3 && fields[0].startsWith("sample")) {
            TBenchSamples& samples = tagged[QString::fromLatin1(fields[0].mid(fields[0].indexOf(':') + 1))];
            samples.Wall.push_back(fields[1].toDouble());
            samples.Processor.push_back(fields[2].toDouble());
        }
    }
    if (tagged.empty())
        throw std::runtime_error(("the child printed no times: " + arguments.join(QLatin1Char(' '))).toStdString());
    return tagged;
}

void BenchPrintSample(const char* tag, const TBenchSamples& one)
{
    std::printf("sample:%s %.4f %.4f\n", tag, one.Wall.back(), one.Processor.back());
    std::fflush(stdout);
}

TBenchInstructions BenchChildInstructions(const QStringList& arguments)
{
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("callgrind.out"));
    // A file of counts per thread: "callgrind.out-01" is the main thread's.
    QStringList valgrind = {QStringLiteral("-q"), QStringLiteral("--tool=callgrind"), QStringLiteral("--instr-atstart=no"),
                            QStringLiteral("--separate-threads=yes"), QStringLiteral("--callgrind-out-file=") + out,
                            QCoreApplication::applicationFilePath()};
    RunSelf(QStringLiteral("valgrind"), valgrind + arguments);
    TBenchInstructions counted;
    bool mainFound = false;
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("callgrind.out-*")}, QDir::Files);
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("callgrind's counts could not be read");
        // A thread that ran nothing while the count was on holds no total.
        double total = 0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("totals:")) {
                total = line.mid(line.indexOf(':') + 1).trimmed().split(' ').front().toDouble();
                break;
            }
        }
        counted.All += total;
        if (name == QLatin1String("callgrind.out-01")) {
            counted.Main = total;
            mainFound = true;
        }
    }
    if (!mainFound)
        throw std::runtime_error("callgrind wrote no counts for the main thread");
    return counted;
}

QString BenchLoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0);
}

void BenchPrintGrowthTimes(const char* heading, const std::vector<TBenchGrowthCase>& cases, int rounds,
                           int runsPerProcess, int decimals)
{
    std::printf("%-36s %-6s %8s %17s %17s %8s %17s %17s %11s %11s\n", heading, "caches", "size", "wall best/med",
                "cpu best/med", "10x", "wall best/med", "cpu best/med", "growth wall", "growth cpu");
    const auto pair = [decimals](const std::vector<double>& values) {
        return QStringLiteral("%1/%2")
            .arg(TBenchSamples::Best(values), 0, 'f', decimals)
            .arg(TBenchSamples::Median(values), 0, 'f', decimals)
            .toStdString();
    };
    const auto growth = [](const std::vector<double>& a, const std::vector<double>& b) {
        return QStringLiteral("%1/%2")
            .arg(TBenchSamples::Best(b) / TBenchSamples::Best(a), 0, 'f', 1)
            .arg(TBenchSamples::Median(b) / TBenchSamples::Median(a), 0, 'f', 1)
            .toStdString();
    };
    for (const TBenchGrowthCase& c : cases) {
        std::map<QString, TBenchSamples> small;
        std::map<QString, TBenchSamples> large;
        for (int round = 0; round < rounds; ++round) {
            for (auto& [caches, samples] : BenchRunChildTagged(c.Arguments(c.Small, runsPerProcess)))
                small[caches].Append(samples);
            for (auto& [caches, samples] : BenchRunChildTagged(c.Arguments(c.Small * 10, runsPerProcess)))
                large[caches].Append(samples);
        }
        for (const char* caches : {"warm", "cold"}) {
            const TBenchSamples& a = small[QString::fromLatin1(caches)];
            const TBenchSamples& b = large[QString::fromLatin1(caches)];
            std::printf("%-36s %-6s %8d %17s %17s %8d %17s %17s %11s %11s\n", c.Name, caches, c.Small,
                        pair(a.Wall).c_str(), pair(a.Processor).c_str(), c.Small * 10, pair(b.Wall).c_str(),
                        pair(b.Processor).c_str(), growth(a.Wall, b.Wall).c_str(),
                        growth(a.Processor, b.Processor).c_str());
        }
        std::fflush(stdout);
    }
}

void BenchPrintGrowthInstructions(const char* heading, const std::vector<TBenchGrowthCase>& cases)
{
    std::printf("%-36s %8s %14s %8s %14s %7s %12s\n", heading, "size", "instructions", "10x", "instructions",
                "growth", "main thread");
    for (const TBenchGrowthCase& c : cases) {
        const TBenchInstructions small = BenchChildInstructions(c.Arguments(c.Small, 1));
        const TBenchInstructions large = BenchChildInstructions(c.Arguments(c.Small * 10, 1));
        std::printf("%-36s %8d %14.0f %8d %14.0f %7.1f %12.1f\n", c.Name, c.Small, small.All, c.Small * 10,
                    large.All, large.All / small.All, large.Main / small.Main);
        std::fflush(stdout);
    }
}
