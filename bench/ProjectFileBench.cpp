// Benchmark of saving and opening projects, against libzip and pugixml alone.
//
// The project save and open roads on pages of 1,000 and 10,000 buttons (each clicked into a message
// action of its own) with a library of 50 pictures, beside their floor: the same files zipped and
// unzipped with libzip alone and the same XML written and parsed with pugixml alone. Prints each
// road's ratio to its floor (targets: the save at most 2, the open at most 3) and its growth for
// 10× the components (linear: 10); "--no-table" stops after the benchmarks. BM_PageRead times the
// page part of the open by itself; BM_NewIDs the new IDs of an open of 10,000, beside BM_SystemUuids.

#include "BenchPage.h"
#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsForm.h"
#include "CoreLibrary.h"
#include "CorePageFile.h"
#include "CoreServices.h"
#include "CoreUtils.h"
#include "CoreWebPage.h"
#include "CoreXMLDocument.h"
#include "VelmoraApp.h"
#include "VEUtils.h"
#include "VisualEditor.h"
#include "u_ProjectFile.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int PictureCount = 50;

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

void Check(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// An editor with a web page of Count buttons and a library of 50 pictures of 128x128 noise.
class TBenchProject
{
public:
    explicit TBenchProject(int count)
    {
        SetUpWebPageEditor(m_Editor);
        Fill(count);
    }

    TVisualEditorDev& Editor() { return m_Editor; }
    TVEComponentWebPage& Page() { return RootPage(m_Editor); }

    // A new empty page and library, as the Open command makes before loading.
    void Clear()
    {
        m_Editor.NewFile();
        GlobalLibrary().Clear();
    }

private:
    void Fill(int count)
    {
        GlobalLibrary().Clear();
        const QString sources = Folder().filePath(QStringLiteral("sources"));
        QDir().mkpath(sources);
        for (int i = 0; i < PictureCount; ++i) {
            QImage image(128, 128, QImage::Format_RGB32);
            QRandomGenerator generator(quint32(i + 1));
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, generator.generate() | 0xFF000000u);
            const QString path = QDir(sources).filePath(QStringLiteral("picture%1.png").arg(i));
            image.save(path, "PNG");
            auto item = std::make_unique<TLibImage>(&GlobalLibrary());
            item->LoadFromFile(path, true);
            GlobalLibrary().Add(std::move(item));
        }
        AddButtonsWithMessages(m_Editor, count, true);
    }

    TVisualEditorDev m_Editor;
};

// Wall time and the process's processor time of one run.
struct TTime
{
    double Wall = 1e9;
    double Cpu = 1e9;
};

TTime Seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    const std::clock_t cpu = std::clock();
    timer.start();
    work();
    return {double(timer.nsecsElapsed()) / 1e9, double(std::clock() - cpu) / CLOCKS_PER_SEC};
}

void KeepBest(TTime& best, const TTime& time)
{
    best.Wall = std::min(best.Wall, time.Wall);
    best.Cpu = std::min(best.Cpu, time.Cpu);
}

// ---- the floor

// The files of a folder into an archive with libzip's defaults, as the save road's last step asks.
void ZipFolder(const QString& folder, const QString& target)
{
    QFile::remove(target);
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    Check(archive != nullptr, "zip_open");
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
        Check(source != nullptr, "zip_source_file");
        Check(zip_file_add(archive, QDir(folder).relativeFilePath(path).toUtf8().constData(), source, 0) >= 0, "zip_file_add");
    }
    Check(zip_close(archive) == 0, "zip_close");
}

// Every entry of an archive read into memory.
std::vector<QByteArray> UnzipAll(const QString& file)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code);
    Check(archive != nullptr, "zip_open");
    std::vector<QByteArray> entries;
    for (zip_int64_t i = 0, count = zip_get_num_entries(archive, 0); i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
        Check(entry != nullptr && zip_fread(entry, data.data(), stat.size) == zip_int64_t(stat.size), "zip_fread");
        zip_fclose(entry);
        entries.push_back(std::move(data));
    }
    zip_discard(archive);
    return entries;
}

// What the floor of one size works on: the saved project's folder and its parsed page document.
struct TFloorInput
{
    QString Folder;
    QString Archive;
    pugi::xml_document Page;
};

std::unique_ptr<TFloorInput> PrepareFloor(TBenchProject& project, int count)
{
    auto input = std::make_unique<TFloorInput>();
    input->Archive = Folder().filePath(QStringLiteral("floor%1.vlp").arg(count));
    SaveProjectFile(project.Editor(), input->Archive);
    // The save road leaves its work folder filled: the same files the floor zips.
    input->Folder = Folder().filePath(QStringLiteral("floor%1").arg(count));
    QDir(input->Folder).removeRecursively();
    QString work = GetTempFolder(false);
    work.chop(1);
    Check(QDir().rename(work, input->Folder), "rename the work folder");
    Check(bool(input->Page.load_file(QFile::encodeName(input->Folder + QStringLiteral("/WebPage.xml")).constData())),
          "parse the page");
    return input;
}

void SaveFloor(TFloorInput& input)
{
    input.Page.save_file(QFile::encodeName(input.Folder + QStringLiteral("/WebPage.xml")).constData(), "  ",
                         pugi::format_indent, pugi::encoding_utf8);
    ZipFolder(input.Folder, Folder().filePath(QStringLiteral("floor-out.vlp")));
}

void OpenFloor(TFloorInput& input)
{
    for (const QByteArray& entry : UnzipAll(input.Archive))
        if (entry.startsWith("<?xml")) {
            pugi::xml_document doc;
            Check(bool(doc.load_buffer(entry.constData(), size_t(entry.size()))), "parse");
        }
}

// ---- the roads

void Save(TBenchProject& project)
{
    SaveProjectFile(project.Editor(), Folder().filePath(QStringLiteral("road.vlp")));
}

void Open(TBenchProject& project, const QString& file, int expected)
{
    project.Clear();
    const TProjectOpenResult result = OpenProjectFile(project.Editor(), file);
    Check(result.Succeeded() && result.Warnings.isEmpty(), "the project did not open");
    Check(project.Page().Children().Count() == expected && GlobalLibrary().Count() == PictureCount, "not all read");
}

TBenchProject& Project(int count)
{
    // One page at a time: the library is the run's only one.
    static std::unique_ptr<TBenchProject> project;
    static int made = -1;
    if (made != count) {
        project.reset();
        project = std::make_unique<TBenchProject>(count);
        made = count;
    }
    return *project;
}

void BM_ProjectSave(benchmark::State& state)
{
    TBenchProject& project = Project(int(state.range(0)));
    for (auto _ : state)
        Save(project);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProjectSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ProjectOpen(benchmark::State& state)
{
    const int count = int(state.range(0));
    TBenchProject& project = Project(count);
    const QString file = Folder().filePath(QStringLiteral("open%1.vlp").arg(count));
    SaveProjectFile(project.Editor(), file);
    for (auto _ : state)
        Open(project, file, count);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProjectOpen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page part of the open alone: the page document, already parsed, read into an empty page.
void BM_PageRead(benchmark::State& state)
{
    const int count = int(state.range(0));
    TBenchProject& project = Project(count);
    TVLXMLDocument doc;
    {
        // Parsed from its text, as the open finds it.
        TVLXMLDocument saved;
        SavePageDocument(project.Editor(), saved);
        doc.LoadFromBytes(saved.SaveToBytes());
    }
    for (auto _ : state) {
        state.PauseTiming();
        project.Editor().NewFile();
        state.ResumeTiming();
        // In one update bracket, as the open reads it.
        auto update = project.Editor().UpdateGuard();
        LoadPageDocument(project.Editor(), doc);
    }
    Check(project.Page().Children().Count() == count, "not all read");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PageRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The new IDs an open of 10,000 buttons makes (a component and an action each, before their stored
// IDs are read), beside the system-generated UUIDs they were once drawn from one by one.
void BM_NewIDs(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < 20000; ++i)
            benchmark::DoNotOptimize(NewGUIDString());
}
BENCHMARK(BM_NewIDs)->Unit(benchmark::kMillisecond);

void BM_SystemUuids(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < 20000; ++i)
            benchmark::DoNotOptimize(QUuid::createUuid());
}
BENCHMARK(BM_SystemUuids)->Unit(benchmark::kMillisecond);

struct TMeasure
{
    TTime Save, SaveFloor, Open, OpenFloor;
};

// Best of five of each for one page size; each road and its floor take turns, so that both meet the
// machine as it is at the time.
TMeasure Measure(int count)
{
    TBenchProject& fresh = Project(count);
    std::unique_ptr<TFloorInput> floor = PrepareFloor(fresh, count);
    TMeasure best;
    for (int run = 0; run < 5; ++run) {
        KeepBest(best.Save, Seconds([&] { Save(fresh); }));
        KeepBest(best.SaveFloor, Seconds([&] { SaveFloor(*floor); }));
    }
    // The saves are done first: an open replaces the project they save.
    for (int run = 0; run < 5; ++run) {
        KeepBest(best.OpenFloor, Seconds([&] { OpenFloor(*floor); }));
        KeepBest(best.Open, Seconds([&] { Open(fresh, floor->Archive, count); }));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir run;
    TCoreServices services(TRunFolderPlaces{run.path(), run.filePath(QStringLiteral("bin")), run.filePath(QStringLiteral("cache"))});
    RegisterComponentKinds();
    try {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // "--no-table" leaves out the table (a run under a profiler that is to see only the benchmarks).
        if (std::any_of(argv + 1, argv + argc, [](const char* arg) { return std::strcmp(arg, "--no-table") == 0; }))
            return 0;

        const TMeasure small = Measure(1000);
        const TMeasure large = Measure(10000);
        auto row = [](const char* name, const TTime& road1, const TTime& floor1, const TTime& road10,
                      const TTime& floor10, double TTime::*field) {
            std::printf("%-12s %10.1f %10.1f %7.2f %10.1f %10.1f %7.2f %7.2f\n", name, road1.*field * 1e3,
                        floor1.*field * 1e3, road1.*field / (floor1.*field), road10.*field * 1e3, floor10.*field * 1e3,
                        road10.*field / (floor10.*field), road10.*field / (road1.*field));
        };
        std::printf("\n%-12s %10s %10s %7s %10s %10s %7s %7s\n", "road", "1,000 ms", "floor ms", "ratio", "10,000 ms",
                    "floor ms", "ratio", "growth");
        row("save wall", small.Save, small.SaveFloor, large.Save, large.SaveFloor, &TTime::Wall);
        row("save cpu", small.Save, small.SaveFloor, large.Save, large.SaveFloor, &TTime::Cpu);
        row("open wall", small.Open, small.OpenFloor, large.Open, large.OpenFloor, &TTime::Wall);
        row("open cpu", small.Open, small.OpenFloor, large.Open, large.OpenFloor, &TTime::Cpu);
        std::printf("50 pictures of 128x128; best of 5; targets: save ratio at most 2, open at most 3; growth 10 is linear\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
