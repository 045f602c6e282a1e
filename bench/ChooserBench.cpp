// Benchmark of the main window's open, undo and paste on large pages, with and without the property editor.
//
// The program's main window (offscreen, 1200 x 800) and its component chooser. Opening a project of
// 10,000 buttons (each clicked into a message action of its own, as in project_bench) with the
// property editor docked, beside the same open without it. What the user waits for on a page of
// 10,000 components of mixed kinds at their real sizes (buttons, edits, and panels holding a button,
// an edit and a button): the open with the property editor and chooser docked until the window is
// painted, beside the core open of the same file into an editor alone (project_bench's road), both
// repeated in one process and as the first open in a process of its own (memory fresh from the
// system, as after start-up); and the undo of deleting half of them (every other group: a panel with
// its contents, or four buttons and edits on the page) until the window is painted, beside the same
// undo in an editor alone shown at the same size (editor_bench's road), and the same undo as the
// user asks for it, through the main window's Edit > Undo. Edit > Paste of 1,000 and of 10,000
// buttons (a message action each) into a page of 20,000 buttons, beside the same paste into an
// empty page, until the window is painted. And 1,000 and 10,000 additions to the chooser in
// shuffled name order. Each figure is the best of several runs, the roads compared taking turns.
// Targets: the open with the property editor within 10 % of the open without it; the main window's
// open of the mixed page at most 1.5 times the core open; its undo (the editor's and through Edit >
// Undo) within a 60 Hz frame (16.7 ms) of the editor's alone; the additions growing as n log n
// (13.3 for 10x), not as n squared (100). The pastes are reported: what a page adds to a paste.

#include "BenchPage.h"
#include "BenchProcess.h"
#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsPanel.h"
#include "CoreLibrary.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "c_ComponentChooser.h"
#include "f_Main.h"
#include "f_MainClipboard.h"
#include "f_PropertyEditor.h"
#include "u_ProjectFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void Check(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error(what);
}

double BestOf(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// A project of Count buttons with a message action each, saved through the program's own road.
void WriteProject(TVisualEditorDev& editor, int count, const QString& fileName)
{
    AddButtonsWithMessages(editor, count, true);
    SaveProjectFile(editor, fileName);
    editor.SetModified(false);
}

double MeasureOpen(TForm_Main& main, TForm_PE* properties, const QString& fileName, int count)
{
    main.SetPropertyEditor(properties);
    TVisualEditorDev& editor = main.VisualEditor();
    return BestOf(
        3,
        [&] {
            editor.SetModified(false);
            editor.NewFile();
        },
        [&] {
            editor.LoadFile(fileName);
            Check(editor.Container()->Children().Count() == count, "the page was not read");
            if (properties)
                Check(properties->CBComponentList()->count() == count + 1, "the chooser misses entries");
        });
}

// The program as it starts, its main window shown offscreen at 1200 x 800, its folders and
// configuration in a temporary folder.
class TBenchProgram
{
public:
    TBenchProgram()
    {
        Check(m_Folder.isValid(), "no temporary folder");
        TVelmoraStartup startup;
        startup.Places = {m_Folder.filePath(QStringLiteral("tmp")), m_Folder.filePath(QStringLiteral("bin")),
                          m_Folder.filePath(QStringLiteral("cache"))};
        startup.ConfigFileName = m_Folder.filePath(QStringLiteral("config.ini"));
        startup.ExecutableFolder = m_Folder.filePath(QStringLiteral("bin"));
        startup.Terminate = [] {};
        m_Program = std::make_unique<TVelmoraProgram>(startup);
        Main().resize(1200, 800);
        Main().show();
        QApplication::processEvents();
    }

    TVelmoraProgram& Program() { return *m_Program; }
    TForm_Main& Main() { return m_Program->Form_Main(); }
    QString FilePath(const QString& name) const { return m_Folder.filePath(name); }

private:
    QTemporaryDir m_Folder;
    std::unique_ptr<TVelmoraProgram> m_Program;
};

// ---- the page of mixed kinds

constexpr int MixedGroups = 1250;
// Each group: a panel holding a button, an edit and a button, then two buttons and two edits on the
// page beside it; 8 components, 5 of them on the page.
constexpr int GroupSize = 8;
constexpr int RootPerGroup = 5;
constexpr int MixedCount = MixedGroups * GroupSize;

template <typename T>
T& AddAt(TVisualEditorDev& editor, TVEComponent& parent, const QString& name, int left, int top)
{
    auto component = std::make_unique<T>(&editor.Document());
    T& placed = *component;
    placed.SetName(name);
    Check(placed.Name() == name, "the name was refused");
    placed.SetBounds({left, top, left + T::GetDefaultWidth(), top + T::GetDefaultHeight()});
    parent.AddChild(std::move(component));
    return placed;
}

// The page of mixed kinds at their sizes, 10 groups of 480 x 120 to a row, saved through the
// program's own road.
void WriteMixedProject(const QString& fileName)
{
    TVisualEditorDev editor;
    SetUpWebPageEditor(editor);
    TVEComponentWebPage& page = RootPage(editor);
    int buttons = 0;
    int edits = 0;
    const auto button = [&](TVEComponent& parent, int left, int top) {
        ++buttons;
        AddAt<TVEComponentButton>(editor, parent, QStringLiteral("Button%1").arg(buttons), left, top)
            .SetCaption(QStringLiteral("Button %1").arg(buttons));
    };
    const auto edit = [&](TVEComponent& parent, int left, int top) {
        ++edits;
        AddAt<TVEComponentEdit>(editor, parent, QStringLiteral("Edit%1").arg(edits), left, top);
    };
    for (int g = 0; g < MixedGroups; ++g) {
        const int x = 10 + (g % 10) * 480;
        const int y = 10 + (g / 10) * 120;
        auto& panel = AddAt<TVEComponentPanel>(editor, page, QStringLiteral("Panel%1").arg(g + 1), x, y);
        panel.SetBounds({x, y, x + 230, y + 110});
        button(panel, 10, 10);
        edit(panel, 120, 15);
        button(panel, 10, 60);
        button(page, x + 240, y);
        edit(page, x + 350, y + 5);
        button(page, x + 240, y + 40);
        edit(page, x + 350, y + 45);
    }
    Check(page.Children().Count() == MixedGroups * RootPerGroup, "the mixed page was not built");
    SaveProjectFile(editor, fileName);
}

int ComponentsUnder(const TVEComponent& parent)
{
    int count = 0;
    for (const TVEComponent* child : parent.Children())
        count += 1 + ComponentsUnder(*child);
    return count;
}

// Half of the mixed page, selected: the panel (with its contents) of every even group, the four
// buttons and edits on the page of every odd one.
void SelectHalf(TVisualEditorDev& editor)
{
    auto update = editor.UpdateGuard();
    editor.SelectNone(false);
    const auto& children = editor.Container()->Children();
    for (int g = 0; g < MixedGroups; ++g) {
        const int first = g * RootPerGroup;
        if (g % 2 == 0)
            editor.SelectComponent(children[first]->ID(), false);
        else
            for (int i = first + 1; i < first + RootPerGroup; ++i)
                editor.SelectComponent(children[i]->ID(), false);
    }
}

// The undo of deleting half of the page, timed until the window it is shown in is painted. The
// deletion and the clearing afterwards are left out. Without a main window, the editor's own Undo;
// with one, its Edit > Undo as the user triggers it.
double MeasureUndoDeleteHalf(TVisualEditorDev& editor, int runs, TForm_Main* main = nullptr)
{
    QAction* undoCommand = main ? main->Action(QStringLiteral("EditUndo")) : nullptr;
    Check(!main || undoCommand, "the main window has no Edit > Undo");
    return BestOf(
        runs,
        [&] {
            editor.UndoRedo().ClearStacks();
            SelectHalf(editor);
            editor.DeleteSelection(true);
            QApplication::processEvents();
            Check(ComponentsUnder(*editor.Container()) == MixedCount / 2, "half was not deleted");
            if (main) {
                // As when the program next waits for the user.
                main->UpdateIdleActions();
                Check(undoCommand->isEnabled(), "Edit > Undo is not offered");
            }
        },
        [&] {
            if (undoCommand)
                undoCommand->trigger();
            else
                editor.Undo();
            QApplication::processEvents();
            Check(ComponentsUnder(*editor.Container()) == MixedCount, "the undo did not restore the page");
        });
}

struct TMixedFigures
{
    double CoreOpen = 1e300;
    double MainOpen = 1e300;
    double EditorUndo = 1e300;
    double MainUndo = 1e300;
    double MenuUndo = 1e300;
};

TMixedFigures MeasureMixed(TVelmoraProgram& program, const QString& fileName)
{
    TForm_Main& main = program.Form_Main();
    TForm_PE& properties = *program.Form_PE();
    main.SetPropertyEditor(&properties);
    Check(properties.isVisible(), "the property editor is not shown");
    TVisualEditorDev& shown = main.VisualEditor();
    TVisualEditorDev alone;
    SetUpWebPageEditor(alone);

    TMixedFigures best;
    const auto coreOpen = [&] {
        return BestOf(
            3,
            [&] {
                alone.NewFile();
                GlobalLibrary().Clear();
            },
            [&] {
                Check(OpenProjectFile(alone, fileName).Succeeded(), "the core open failed");
                Check(ComponentsUnder(*alone.Container()) == MixedCount, "the page was not read");
            });
    };
    const auto mainOpen = [&] {
        return BestOf(
            3,
            [&] {
                shown.SetModified(false);
                shown.NewFile();
                GlobalLibrary().Clear();
                QApplication::processEvents();
            },
            [&] {
                shown.LoadFile(fileName);
                QApplication::processEvents();
                Check(ComponentsUnder(*shown.Container()) == MixedCount, "the page was not read");
                Check(properties.CBComponentList()->count() == MixedCount + 1, "the chooser misses entries");
            });
    };
    for (int round = 0; round < 2; ++round) {
        best.CoreOpen = std::min(best.CoreOpen, coreOpen());
        best.MainOpen = std::min(best.MainOpen, mainOpen());
    }

    // The editor alone shown with the main window's client size, both holding the page.
    alone.resize(shown.viewport()->size());
    alone.show();
    for (int k = 0; k < 3 && alone.viewport()->size() != shown.viewport()->size(); ++k)
        alone.resize(alone.size() + shown.viewport()->size() - alone.viewport()->size());
    QApplication::processEvents();
    for (int round = 0; round < 2; ++round) {
        best.EditorUndo = std::min(best.EditorUndo, MeasureUndoDeleteHalf(alone, 3));
        best.MainUndo = std::min(best.MainUndo, MeasureUndoDeleteHalf(shown, 3));
        best.MenuUndo = std::min(best.MenuUndo, MeasureUndoDeleteHalf(shown, 3, &main));
    }
    // The components, the page and "Multiple Components" for the half selected again.
    Check(properties.CBComponentList()->count() == MixedCount + 2 && properties.CBComponentList()->HasMultiple(),
          "the chooser misses entries after the undo");
    for (TVisualEditorDev* editor : {&shown, &alone}) {
        editor->SelectNone(false);
        editor->UndoRedo().ClearStacks();
        editor->SetModified(false);
        editor->NewFile();
    }
    GlobalLibrary().Clear();
    QApplication::processEvents();
    return best;
}

// In a process of its own, started as the program starts: the first open of FileName there, in
// the main window until it is painted or (core) into an editor alone, printed for the parent. The
// memory the page takes is fresh from the system, as when the user opens a page after start-up.
void FirstOpenChild(const QString& fileName, bool core)
{
    TBenchProgram bench;
    TVisualEditorDev alone;
    SetUpWebPageEditor(alone);
    TVisualEditorDev& shown = bench.Main().VisualEditor();
    TBenchSamples one;
    one.Time([&] {
        if (core) {
            Check(OpenProjectFile(alone, fileName).Succeeded(), "the core open failed");
        } else {
            shown.LoadFile(fileName);
            QApplication::processEvents();
        }
    });
    Check(ComponentsUnder(*(core ? alone : shown).Container()) == MixedCount, "the page was not read");
    BenchPrintSample("first", one);
}

struct TFirstOpens
{
    TBenchSamples Core;
    TBenchSamples Main;
};

TFirstOpens MeasureFirstOpens(const QString& fileName, int rounds)
{
    TFirstOpens opens;
    for (int round = 0; round < rounds; ++round) {
        for (bool core : {true, false}) {
            const QStringList arguments{QStringLiteral("--first-open"), core ? QStringLiteral("core") : QStringLiteral("main"),
                                        fileName};
            (core ? opens.Core : opens.Main).Append(BenchRunChildTagged(arguments)[QStringLiteral("first")]);
        }
    }
    return opens;
}

// ---- the paste into a large page

// The page a paste is timed on holds this many buttons, beside the same paste into an empty page.
constexpr int PastePage = 20000;

// Count buttons, each clicked into a message action of its own, as the program copies them.
QByteArray ButtonsData(int count)
{
    TVisualEditorDev source;
    SetUpWebPageEditor(source);
    AddButtonsWithMessages(source, count, true);
    source.SelectAll(false);
    return TMainClipboardCommands::SelectionData(source);
}

// Edit > Paste of Data (Count buttons) as the user triggers it, until the window is painted, on the
// page of FileName (PageCount buttons) or, without one, on a new page. The paste is undone and
// the history cleared between the runs, outside the timing.
double MeasurePaste(TForm_Main& main, TForm_PE& properties, const QString& fileName, int pageCount,
                    const QByteArray& data, int count)
{
    TVisualEditorDev& editor = main.VisualEditor();
    // A new page as the user makes one, its chooser with it.
    editor.SetModified(false);
    main.Action(QStringLiteral("FileNew"))->trigger();
    if (!fileName.isEmpty())
        editor.LoadFile(fileName);
    Check(editor.Container()->Children().Count() == pageCount, "the page was not read");
    auto* mime = new QMimeData;
    mime->setData(main.ClipboardFormat(), data);
    QGuiApplication::clipboard()->setMimeData(mime);
    QApplication::processEvents();
    QAction* paste = main.Action(QStringLiteral("EditPaste"));
    Check(paste != nullptr, "the main window has no Edit > Paste");
    const double best = BestOf(
        4,
        [&] {
            if (editor.Container()->Children().Count() != pageCount)
                editor.Undo();
            editor.UndoRedo().ClearStacks();
            editor.SelectNone(false);
            QApplication::processEvents();
            Check(editor.Container()->Children().Count() == pageCount, "the paste was not undone");
            main.UpdateIdleActions();
            Check(paste->isEnabled(), "Edit > Paste is not offered");
        },
        [&] {
            paste->trigger();
            QApplication::processEvents();
            Check(editor.Container()->Children().Count() == pageCount + count, "the paste did not land whole");
            TComponentChooser& chooser = *properties.CBComponentList();
            Check(chooser.count() - (chooser.HasMultiple() ? 1 : 0) == pageCount + count + 1,
                  "the chooser does not list the page: " + std::to_string(chooser.count()) + " entries for "
                      + std::to_string(pageCount + count) + " components");
        });
    editor.UndoRedo().ClearStacks();
    editor.SetModified(false);
    main.Action(QStringLiteral("FileNew"))->trigger();
    QApplication::processEvents();
    return best;
}

struct TPasteFigures
{
    int Count = 0;
    double IntoLarge = 1e300;
    double IntoEmpty = 1e300;
};

TPasteFigures MeasurePastes(TVelmoraProgram& program, const QString& largeName, int count)
{
    TForm_Main& main = program.Form_Main();
    TForm_PE& properties = *program.Form_PE();
    const QByteArray data = ButtonsData(count);
    TPasteFigures best;
    best.Count = count;
    // Taken in turns, so that neither gains from a warmer machine.
    for (int round = 0; round < 2; ++round) {
        best.IntoEmpty = std::min(best.IntoEmpty, MeasurePaste(main, properties, QString(), 0, data, count));
        best.IntoLarge = std::min(best.IntoLarge, MeasurePaste(main, properties, largeName, PastePage, data, count));
    }
    return best;
}

double MeasureAdditions(int count)
{
    std::vector<QString> names;
    names.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        names.push_back(QStringLiteral("Component%1").arg(i + 1));
    std::shuffle(names.begin(), names.end(), *QRandomGenerator::global());
    std::unique_ptr<TComponentChooser> chooser;
    return BestOf(
        5, [&] { chooser = std::make_unique<TComponentChooser>(); },
        [&] {
            for (int i = 0; i < count; ++i)
                chooser->AddEntry(QString::number(i + 1), names[std::size_t(i)]);
            Check(chooser->count() == count, "an addition was lost");
        });
}

} // namespace

// chooser_bench, or chooser_bench --first-open core|main <file> in the children it starts.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    try {
        if (arguments.size() == 3 && arguments[0] == QStringLiteral("--first-open")) {
            FirstOpenChild(arguments[2], arguments[1] == QStringLiteral("core"));
            return 0;
        }
        TBenchProgram bench;
        TVelmoraProgram& program = bench.Program();
        TForm_Main& main = bench.Main();

        constexpr int Count = 10000;
        const QString fileName = bench.FilePath(QStringLiteral("page.vlp"));
        WriteProject(main.VisualEditor(), Count, fileName);
        main.VisualEditor().NewFile();

        // Taken in turns, so that neither gains from a warmer machine.
        double without = 1e300;
        double with = 1e300;
        for (int round = 0; round < 2; ++round) {
            without = std::min(without, MeasureOpen(main, nullptr, fileName, Count));
            with = std::min(with, MeasureOpen(main, program.Form_PE(), fileName, Count));
        }
        main.SetPropertyEditor(program.Form_PE());
        main.VisualEditor().SetModified(false);
        main.VisualEditor().NewFile();

        const QString mixedName = bench.FilePath(QStringLiteral("mixed.vlp"));
        WriteMixedProject(mixedName);
        const TMixedFigures mixed = MeasureMixed(program, mixedName);
        const TFirstOpens first = MeasureFirstOpens(mixedName, 3);

        const QString largeName = bench.FilePath(QStringLiteral("large.vlp"));
        {
            TVisualEditorDev writer;
            SetUpWebPageEditor(writer);
            WithEditorShown(writer, [&] { WriteProject(writer, PastePage, largeName); });
        }
        const TPasteFigures pasteSmall = MeasurePastes(program, largeName, 1000);
        const TPasteFigures pasteLarge = MeasurePastes(program, largeName, 10000);

        const double small = MeasureAdditions(1000);
        const double large = MeasureAdditions(10000);

        std::printf("%-60s %10s\n", "operation", "ms");
        std::printf("%-60s %10.1f\n", "open of 10,000 buttons, no property editor", without);
        std::printf("%-60s %10.1f\n", "open of 10,000 buttons, property editor docked", with);
        std::printf("%-60s %10.1f\n", "core open of 10,000 mixed components, editor alone", mixed.CoreOpen);
        std::printf("%-60s %10.1f\n", "open of 10,000 mixed components in the main window", mixed.MainOpen);
        std::printf("%-60s %10.1f\n", "  the same, first open in a fresh process, editor alone", TBenchSamples::Best(first.Core.Wall));
        std::printf("%-60s %10.1f\n", "  the same, first open in a fresh process, main window", TBenchSamples::Best(first.Main.Wall));
        std::printf("%-60s %10.1f\n", "undo of deleting half of them, editor alone", mixed.EditorUndo);
        std::printf("%-60s %10.1f\n", "undo of deleting half of them, main window", mixed.MainUndo);
        std::printf("%-60s %10.1f\n", "  the same through Edit > Undo", mixed.MenuUndo);
        for (const TPasteFigures* paste : {&pasteSmall, &pasteLarge}) {
            const QString what = QStringLiteral("Edit > Paste of %L1 buttons").arg(paste->Count);
            std::printf("%-60s %10.1f\n", qPrintable(what + QStringLiteral(" into an empty page")), paste->IntoEmpty);
            std::printf("%-60s %10.1f\n", qPrintable(what + QStringLiteral(" into a page of 20,000")),
                        paste->IntoLarge);
        }
        std::printf("%-60s %10.2f\n", "1,000 chooser additions", small);
        std::printf("%-60s %10.2f\n", "10,000 chooser additions", large);
        std::printf("\nopen with / without property editor: %.3f (target at most 1.10)\n", with / without);
        std::printf("main-window open / core open, mixed page: %.2f (target at most 1.5)\n",
                    mixed.MainOpen / mixed.CoreOpen);
        std::printf("the same, first open in a fresh process: %.2f (medians %.1f / %.1f ms)\n",
                    TBenchSamples::Best(first.Main.Wall) / TBenchSamples::Best(first.Core.Wall),
                    TBenchSamples::Median(first.Main.Wall), TBenchSamples::Median(first.Core.Wall));
        std::printf("main-window undo - editor's alone: %.1f ms (target at most 16.7)\n",
                    mixed.MainUndo - mixed.EditorUndo);
        std::printf("Edit > Undo - editor's alone: %.1f ms (target at most 16.7)\n",
                    mixed.MenuUndo - mixed.EditorUndo);
        for (const TPasteFigures* paste : {&pasteSmall, &pasteLarge})
            std::printf("paste of %d into a page of 20,000 / into an empty page: %.2f\n", paste->Count,
                        paste->IntoLarge / paste->IntoEmpty);
        std::printf("additions 10,000 / 1,000: %.1f (n log n: %.1f; n squared: 100)\n", large / small,
                    10.0 * std::log(10000.0) / std::log(1000.0));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "chooser_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
