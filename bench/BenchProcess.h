// Measuring each size of a road in a process of its own, so that one size does not run on the heap,
// caches and allocator state the other left behind: the benchmark starts itself again with
// arguments naming the road and the size, the child times its runs after a warm-up run and prints
// them, and the parent gathers the figures. Under callgrind the child counts the instructions of
// one run only, which a loaded machine does not disturb.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

// Milliseconds of processor time used by the whole process (every thread).
double BenchProcessMilliseconds();

// The wall and processor times of repeated runs, best and median.
struct TBenchSamples
{
    std::vector<double> Wall;
    std::vector<double> Processor;

    void Time(const std::function<void()>& work);
    void Append(const TBenchSamples& other);

    static double Best(const std::vector<double>& values);
    static double Median(std::vector<double> values);
};

// Empties the processor's caches by writing a buffer larger than the caches one core fills (twice
// the last level, at most 64 MiB: see BenchEmptiedMiB), so that the next timed run finds its data in
// memory whatever its size. Without it the small size of a road runs on
// data its preparation (or the road before) has just left in the caches, which the large size does
// not fit in, and the growth between them measures the caches as much as the code. Nothing under
// callgrind, which counts instructions only.
void BenchEmptyCaches();
// The size of the buffer BenchEmptyCaches writes, in MiB.
int BenchEmptiedMiB();

// In the child: Work runs Runs times after one untimed warm-up run, the runs taking turns with warm
// caches (as the preparation left them) and emptied ones; each run's wall and processor times are
// printed on one line "sample:warm <wall ms> <processor ms>" or "sample:cold ...". Prepare (outside
// the timing) builds a fresh input for each run and returns the work. When the child runs under
// callgrind, only one run is made and only its work is instrumented.
void BenchChildRuns(int runs, const std::function<std::function<void()>()>& prepare);

// True when this process runs under valgrind.
bool BenchUnderValgrind();

// Instrumentation of Work only when the process runs under callgrind; otherwise it just runs.
void BenchInstrumented(const std::function<void()>& work);

// In the parent: runs this program again with Arguments and returns the samples the child printed,
// each line tagged "sample:<tag> <wall ms> <processor ms>" (BenchPrintSample), by tag; throws when
// the child fails or prints none.
std::map<QString, TBenchSamples> BenchRunChildTagged(const QStringList& arguments);

// In the child: prints the last sample of One under Tag for the parent.
void BenchPrintSample(const char* tag, const TBenchSamples& one);

// The instructions callgrind counted in a child: on every thread, and on its main thread alone.
// Work handed to another thread is counted only as far as that thread ran while the count was on,
// which the scheduling decides; the main thread's count does not depend on it.
struct TBenchInstructions
{
    double All = 0;
    double Main = 0;
};

// In the parent: runs this program again with Arguments under callgrind (instrumentation off
// until the child asks) and returns the instructions counted; throws when the child fails.
TBenchInstructions BenchChildInstructions(const QStringList& arguments);

// The load average of the last minute, as uptime shows it.
QString BenchLoadAverage();

// One row of a growth table: a road or shape measured at Small and at ten times Small, each size in
// children started with Arguments(size, runs).
struct TBenchGrowthCase
{
    const char* Name;
    int Small;
    std::function<QStringList(int size, int runs)> Arguments;
};

// The rows of Chosen among All (each with a Name and a Small size), their children started with
// ChildFlag, the row's index, the size and the number of runs.
template <typename T>
std::vector<TBenchGrowthCase> BenchGrowthCases(const std::vector<T>& all, const std::vector<size_t>& chosen,
                                               const char* childFlag)
{
    std::vector<TBenchGrowthCase> cases;
    for (size_t index : chosen)
        cases.push_back({all[index].Name, all[index].Small, [index, childFlag](int size, int runs) {
                             return QStringList{QString::fromLatin1(childFlag), QString::number(index),
                                                QString::number(size), QString::number(runs)};
                         }});
    return cases;
}

// Prints, per case and for warm and cold caches, the best and median wall and processor times of
// both sizes and their growth: Rounds children of each size taking turns, each one warm-up and
// RunsPerProcess timed runs. Decimals is the precision of the milliseconds.
void BenchPrintGrowthTimes(const char* heading, const std::vector<TBenchGrowthCase>& cases, int rounds,
                           int runsPerProcess, int decimals);

// Prints, per case, the instructions callgrind counts for one run of each size and their growth, on
// every thread and on the main thread alone.
void BenchPrintGrowthInstructions(const char* heading, const std::vector<TBenchGrowthCase>& cases);
