// The roads that a received project or a large page can make long, each timed at two sizes ten
// times apart: the purge of unused actions, the read of many actions sharing one ID, the export of a
// combo box with many values, the deletion of a container with many children, unselecting many
// components, the undo of a deletion scattered through one container's z-order and the read of a
// page of many checked radio buttons. Prints each road's growth for 10x the input (target: at most
// 12, linear is 10).

#include "CoreActionID.h"
#include "CoreActionLibrary.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentLoad.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsList.h"
#include "CoreComponentsPanel.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "CoreXMLDocument.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// An editor showing an empty web page whose library the action lookups find.
class TBenchPage
{
public:
    TBenchPage()
    {
        m_Editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TCoreComponentBase::StaticClassInfo();
        };
        m_Editor.OnCreateContainer = [](TVisualEditorDev& owner, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&owner);
        };
        m_Editor.EnsureContainer();
        TCoreServices::Instance().RegisterMainEditor(&m_Editor);
    }

    ~TBenchPage()
    {
        if (TCoreServices::Instance().MainEditor() == &m_Editor)
            TCoreServices::Instance().RegisterMainEditor(nullptr);
    }

    TBenchPage(const TBenchPage&) = delete;
    TBenchPage& operator=(const TBenchPage&) = delete;

    TVisualEditorDev& Editor() { return m_Editor; }
    TVEComponentWebPage& Page() { return static_cast<TVEComponentWebPage&>(*m_Editor.Container()); }

    // Count components of the kind made directly under Parent (the editor's naming would make the
    // set-up itself long), named Prefix1, Prefix2, ...
    template <typename T>
    std::vector<T*> AddDirect(TVEComponent& parent, int count, const QString& prefix)
    {
        std::vector<T*> made;
        made.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            auto component = std::make_unique<T>(&m_Editor);
            component->SetName(prefix + QString::number(i + 1));
            component->SetLeft((i % 40) * 20);
            component->SetTop((i / 40) * 20);
            component->SetWidth(15);
            component->SetHeight(15);
            made.push_back(component.get());
            parent.AddChild(std::move(component));
        }
        return made;
    }

private:
    TVisualEditorDev m_Editor;
};

// One road: Prepare builds its input of a size outside the timing and returns the timed work.
struct TRoad
{
    const char* Name;
    int Small;
    std::function<std::function<void()>(int size)> Prepare;
};

// Best wall time in milliseconds of Runs runs, each on a fresh input.
double BestMs(const TRoad& road, int size, int runs)
{
    double best = 1e18;
    for (int run = 0; run < runs; ++run) {
        std::function<void()> work = road.Prepare(size);
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The roads --------------------------------------------------------------------------------------

std::function<void()> PurgeUnused(int size)
{
    auto page = std::make_shared<TBenchPage>();
    TVLActionLibrary& library = page->Page().ActionLibrary();
    for (int i = 0; i < size; ++i)
        library.AddAction<TVLActionMessage>(QString());
    // Every tenth action stays in use.
    auto refs = std::make_shared<TVLActionIDContainer>(nullptr);
    for (int i = 0; i < size; i += 10)
        refs->InsertActionID(&TVLActionID::StaticClassInfo(), library.Actions().GetItem(i)->ID(), refs->ActionList().Count());
    return [page, refs, size] {
        TVLActionLibrary& library = page->Page().ActionLibrary();
        library.PurgeUnusedActions(refs->ActionList());
        Check(library.Actions().Count() == (size + 9) / 10, "the purge kept the wrong actions");
    };
}

std::function<void()> ReadSharedIDs(int size)
{
    TBenchPage source;
    TVLActionLibrary& library = source.Page().ActionLibrary();
    const QString id = QStringLiteral("{0B0B0B0B-0000-4000-8000-000000000001}");
    for (int i = 0; i < size; ++i)
        library.AddAction<TVLActionMessage>(QString())->SetID(id);
    auto doc = std::make_shared<TVLXMLDocument>();
    TVLXMLElement root = doc->CreateRoot(QStringLiteral("VelmoraFile"));
    library.SaveToXML(*doc, root, fmtAttr, 2);
    auto target = std::make_shared<TBenchPage>();
    return [doc, target, size] {
        TVLActionLibrary& read = target->Page().ActionLibrary();
        read.LoadFromXML(*doc, TVLXMLReader::FindElement(doc->Root(), QStringLiteral("TVLActionLibrary")), false);
        Check(read.Actions().Count() == size, "not every action was read");
    };
}

std::function<void()> ExportComboValues(int size)
{
    auto page = std::make_shared<TBenchPage>();
    auto* combo = page->AddDirect<TVEComponentComboBox>(page->Page(), 1, QStringLiteral("Combo")).front();
    combo->SetWidth(150);
    TVLActionLibrary& library = page->Page().ActionLibrary();
    for (int i = 0; i < size; ++i) {
        // Every value runs an action of its own; a few texts repeat.
        TVLValue* value = combo->Values().AddValue(QStringLiteral("option %1").arg(i % 20 == 19 ? 0 : i));
        auto* message = library.AddAction<TVLActionMessage>(QString());
        message->SetNewMessage(QStringLiteral("picked %1").arg(i));
        value->BoundActions().InsertActionID(&TVLActionID::StaticClassInfo(), message->ID(), 0);
    }
    return [page] { Check(PageExportText(page->Page(), QString()).size() > 0, "no export"); };
}

std::function<void()> DeleteContainer(int size)
{
    auto page = std::make_shared<TBenchPage>();
    auto* panel = page->AddDirect<TVEComponentPanel>(page->Page(), 1, QStringLiteral("Holder")).front();
    panel->SetWidth(1000);
    panel->SetHeight(30000);
    page->AddDirect<TVEComponentPanel>(*panel, size, QStringLiteral("Child"));
    return [page, panel, size] {
        page->Editor().DeleteComponent(panel->ID(), true);
        Check(page->Page().Children().Count() == 0 && page->Editor().UndoRedo().UndoStack().Count() == 1,
              "the container was not deleted as one step");
        (void)size;
    };
}

std::function<void()> UnselectMany(int size)
{
    auto page = std::make_shared<TBenchPage>();
    std::vector<TVEComponentPanel*> made = page->AddDirect<TVEComponentPanel>(page->Page(), size, QStringLiteral("P"));
    {
        auto update = page->Editor().UpdateGuard();
        for (TVEComponentPanel* c : made)
            page->Editor().SelectComponent(c->ID(), false);
    }
    return [page, made] {
        // In the order they were selected, as a Ctrl band over them does.
        auto update = page->Editor().UpdateGuard();
        for (TVEComponentPanel* c : made)
            page->Editor().UnselectComponent(c->ID(), true);
        Check(page->Editor().Selection().GetCount() == 0, "still selected");
    };
}

std::function<void()> UndoScatteredDeletion(int size)
{
    auto page = std::make_shared<TBenchPage>();
    std::vector<TVEComponentPanel*> made = page->AddDirect<TVEComponentPanel>(page->Page(), size, QStringLiteral("P"));
    {
        auto update = page->Editor().UpdateGuard();
        for (size_t i = 1; i < made.size(); i += 2)
            page->Editor().SelectComponent(made[i]->ID(), false);
    }
    page->Editor().DeleteSelection(true);
    Check(page->Page().Children().Count() == (size + 1) / 2, "not deleted");
    return [page, size] {
        page->Editor().Undo();
        Check(page->Page().Children().Count() == size, "not restored");
        Check(page->Page().Children()[1]->Name() == QStringLiteral("P2"), "restored at the wrong place");
    };
}

std::function<void()> ReadCheckedRadios(int size)
{
    TBenchPage source;
    std::vector<TVEComponentRadioButton*> radios =
        source.AddDirect<TVEComponentRadioButton>(source.Page(), size, QStringLiteral("Radio"));
    // Groups of four; set while unchecked, so that the set-up walks nothing.
    for (size_t i = 0; i < radios.size(); ++i)
        radios[i]->SetGroupName(QStringLiteral("group%1").arg(i / 4));
    TVLXMLDocument written;
    source.Page().SaveToXML(written, written.CreateRoot(QStringLiteral("VelmoraFile")), fmtAttr, 2);
    // Every button stored checked, as a received file may hold them: the last of each group wins.
    QString text = written.SaveToText(xlRaw);
    if (text.contains(QStringLiteral("Checked=\"0\"")))
        text.replace(QStringLiteral("Checked=\"0\""), QStringLiteral("Checked=\"1\""));
    else
        text.replace(QStringLiteral("<TVEComponentRadioButton "), QStringLiteral("<TVEComponentRadioButton Checked=\"1\" "));
    auto doc = std::make_shared<TVLXMLDocument>();
    doc->LoadFromText(text);
    auto target = std::make_shared<TBenchPage>();
    return [doc, target, size] {
        TVEComponentWebPage& page = target->Page();
        // As the open road reads: inside one update bracket.
        auto update = target->Editor().UpdateGuard();
        TCoreLoadSession session;
        page.LoadFromXML(*doc, TVLXMLReader::FindElement(doc->Root(), page.ClassName()), false, true, true);
        Check(page.Children().Count() == size, "not every button was read");
        int checked = 0;
        for (const TVEComponent* c : page.Children())
            checked += static_cast<const TVEComponentRadioButton*>(c)->Checked() ? 1 : 0;
        Check(checked == (size + 3) / 4, "not one checked button per group");
    };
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
    const std::vector<TRoad> roads = {
        {"purge of unused actions", 20000, PurgeUnused},
        {"read of actions sharing one ID", 1000, ReadSharedIDs},
        {"export of a combo box's values", 2000, ExportComboValues},
        {"deletion of a container's children", 2000, DeleteContainer},
        {"unselecting in selection order", 2000, UnselectMany},
        {"undo of a scattered deletion", 2000, UndoScatteredDeletion},
        {"read of checked radio buttons", 1000, ReadCheckedRadios},
    };
    try {
        std::printf("%-36s %9s %10s %9s %10s %7s\n", "road", "size", "ms", "size", "ms", "growth");
        // An argument keeps only the roads whose name contains it.
        const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
        for (const TRoad& road : roads) {
            if (!QString::fromLatin1(road.Name).contains(only))
                continue;
            const double small = BestMs(road, road.Small, 5);
            const double large = BestMs(road, road.Small * 10, 3);
            std::printf("%-36s %9d %10.2f %9d %10.2f %7.1f\n", road.Name, road.Small, small, road.Small * 10, large,
                        large / small);
            std::fflush(stdout);
        }
        std::printf("best wall time of 5 (small) and 3 (large) runs; target: growth at most 12 (linear is 10)\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
