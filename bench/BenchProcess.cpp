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

constexpr int LeastEmptiedMiB = 256;
// Where the emptying loop's sum goes, so that the loop is not dropped.
volatile unsigned char CacheSink;

} // namespace

int BenchEmptiedMiB()
{
    // Twice the last level's size where the system tells it: a buffer smaller than that cache
    // (some servers have 300 MiB) leaves a small input in it and the cold run is not cold.
    static const int mib = [] {
        const long lastLevel = sysconf(_SC_LEVEL3_CACHE_SIZE);
        return std::max(LeastEmptiedMiB, lastLevel > 0 ? int((2 * lastLevel + (1 << 20) - 1) >> 20) : 0);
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
