// Benchmark of how the roads a large project or page can make long grow with their size.
//
// The roads that a received project or a large page can make long, each timed at two sizes ten
// times apart: the purge of unused actions, the read of many actions sharing one ID, the export of a
// combo box with many values, of many forms with their fields and of many images showing pictures
// of a large library, the deletion of a container with many children (and its undo, and the paste
// of such a container and its redo), the paste of many components into a page of 20,000 (its size
// kept, so that only what is pasted grows), unselecting many components, the deletion of a selection
// scattered through one container's z-order and its undo, the read of a page of many checked radio
// buttons and the read of a page whose every stored name is refused (forms, their fields and
// actions following the new names), with the purge's floor (the destruction alone). Each size runs
// in processes of its own, the sizes taking turns; prints each road's growth in wall and processor
// time for 10x the input (reported: a small size that fits the caches runs faster per item), with the
// caches as the preparation left them and emptied before the run, or with --instructions the growth
// of the instructions callgrind counts (target: at most 12, linear is 10).

#include "BenchProcess.h"
#include "CoreActionID.h"
#include "CoreActionLibrary.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentLoad.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsList.h"
#include "CoreComponentsMedia.h"
#include "CoreComponentsPanel.h"
#include "CoreComponentsWebForm.h"
#include "CoreLibrary.h"
#include "CorePageFile.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "CoreXMLDocument.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "f_MainClipboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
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
            container = std::make_unique<TVEComponentWebPage>(&owner.Document());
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
            auto component = std::make_unique<T>(&m_Editor.Document());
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

// The purge's floor: as many actions as it lets go (nine in ten), destroyed by the list's Clear with
// nothing to decide. Its growth is what freeing that much scattered memory costs on the machine.
std::function<void()> DestroyActions(int size)
{
    auto page = std::make_shared<TBenchPage>();
    TVLActionLibrary& library = page->Page().ActionLibrary();
    for (int i = 0; i < size - (size + 9) / 10; ++i)
        library.AddAction<TVLActionMessage>(QString());
    return [page] {
        TVLActionLibrary& library = page->Page().ActionLibrary();
        library.Actions().Clear();
        Check(library.Actions().Count() == 0, "an action was left");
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

// A panel on the page holding Size panels.
TVEComponentPanel* AddHolder(TBenchPage& page, int size)
{
    auto* panel = page.AddDirect<TVEComponentPanel>(page.Page(), 1, QStringLiteral("Holder")).front();
    panel->SetWidth(1000);
    panel->SetHeight(30000);
    page.AddDirect<TVEComponentPanel>(*panel, size, QStringLiteral("Child"));
    return panel;
}

// Whether the page holds one component with Size children, as AddHolder made it.
bool HolderWhole(TBenchPage& page, int size)
{
    return page.Page().Children().Count() == 1 && page.Page().Children()[0]->Children().Count() == size;
}

// The clipboard data of such a panel, copied as one component.
QByteArray HolderData(int size)
{
    TBenchPage source;
    source.Editor().SelectComponent(AddHolder(source, size)->ID(), false);
    return TMainClipboardCommands::SelectionData(source.Editor());
}

// Size components on the page named Zq1, Zq2, ...: every tenth a web form, the others edit fields
// naming the form before them.
std::vector<TCoreComponentBase*> AddFormsAndFields(TBenchPage& page, int size)
{
    std::vector<TCoreComponentBase*> made;
    made.reserve(size_t(size));
    QString form;
    for (int i = 0; i < size; ++i) {
        const QString name = QStringLiteral("Zq%1").arg(i + 1);
        TCoreComponentBase* component = nullptr;
        if (i % 10 == 0) {
            component = page.AddDirect<TVEComponentForm>(page.Page(), 1, QString()).front();
            form = name;
        } else {
            component = page.AddDirect<TVEComponentEdit>(page.Page(), 1, QString()).front();
            component->SetFormFieldName(form);
        }
        component->SetName(name);
        made.push_back(component);
    }
    return made;
}

std::function<void()> ExportForms(int size)
{
    auto page = std::make_shared<TBenchPage>();
    AddFormsAndFields(*page, size);
    return [page] { Check(PageExportText(page->Page(), QString()).contains(QStringLiteral("FnZq1OnSubmit")), "no export"); };
}

std::function<void()> ExportLibraryImages(int size)
{
    // A library of as many pictures (typed addresses, no files) as the page has images, each image
    // showing a picture of its own.
    auto page = std::make_shared<TBenchPage>();
    TVLLibrary& library = GlobalLibrary();
    library.Clear();
    for (int i = 0; i < size; ++i) {
        auto item = std::make_unique<TLibImage>(&library);
        item->SetLoadFromURL(true);
        item->SetURL(QStringLiteral("http://example.com/p%1.png").arg(i));
        item->SetNamePartial(QStringLiteral("p%1").arg(i));
        item->SetExtention(QStringLiteral(".png"));
        const QString id = library.Add(std::move(item))->ID();
        page->AddDirect<TVEComponentImage>(page->Page(), 1, QStringLiteral("Image%1_").arg(i)).front()->SetPicID(id);
    }
    return [page, size] {
        const QString text = PageExportText(page->Page(), QString());
        Check(text.count(QStringLiteral("example.com/p")) >= size, "not every picture was exported");
    };
}

std::function<void()> DeleteContainer(int size)
{
    auto page = std::make_shared<TBenchPage>();
    auto* panel = AddHolder(*page, size);
    return [page, panel, size] {
        page->Editor().DeleteComponent(panel->ID(), true);
        Check(page->Page().Children().Count() == 0 && page->Editor().UndoRedo().UndoStack().Count() == 1,
              "the container was not deleted as one step");
        (void)size;
    };
}

std::function<void()> UndoContainerDeletion(int size)
{
    auto page = std::make_shared<TBenchPage>();
    auto* panel = AddHolder(*page, size);
    page->Editor().DeleteComponent(panel->ID(), true);
    return [page, size] {
        page->Editor().Undo();
        Check(HolderWhole(*page, size), "the container did not come back whole");
    };
}

std::function<void()> PasteContainer(int size)
{
    // A panel holding many children, copied as one component, pasted into an empty page.
    const QByteArray data = HolderData(size);
    auto target = std::make_shared<TBenchPage>();
    return [target, data, size] {
        TMainClipboardCommands::PasteData(target->Editor(), data, false);
        Check(HolderWhole(*target, size), "the container was not pasted whole");
    };
}

// A page on which Data was pasted and the paste undone.
std::shared_ptr<TBenchPage> PastedAndUndone(const QByteArray& data)
{
    auto target = std::make_shared<TBenchPage>();
    TMainClipboardCommands::PasteData(target->Editor(), data, false);
    target->Editor().Undo();
    Check(target->Page().Children().Count() == 0, "the paste was not undone");
    return target;
}

std::function<void()> RedoContainerPaste(int size)
{
    // The same paste undone; its Redo puts the panel and its children back.
    auto target = PastedAndUndone(HolderData(size));
    return [target, size] {
        target->Editor().Redo();
        Check(HolderWhole(*target, size), "the container did not come back whole");
    };
}

std::function<void()> RedoPasteOfMany(int size)
{
    // Many panels copied at once and pasted into an empty page, then undone; the Redo restores
    // each one with its size, in one group of steps per component.
    QByteArray data;
    {
        TBenchPage source;
        for (TVEComponentPanel* c : source.AddDirect<TVEComponentPanel>(source.Page(), size, QStringLiteral("P")))
            source.Editor().SelectComponent(c->ID(), false);
        data = TMainClipboardCommands::SelectionData(source.Editor());
    }
    auto target = PastedAndUndone(data);
    return [target, size] {
        target->Editor().Redo();
        Check(target->Page().Children().Count() == size, "the paste did not come back whole");
    };
}

// The components of the page a paste lands on, the same at both sizes: only what is pasted grows.
constexpr int LargePage = 20000;

std::function<void()> PasteIntoLargePage(int size)
{
    // Buttons copied from a page of their own (each stores its z-order there), pasted into a page
    // that holds 20,000 of them already.
    QByteArray data;
    {
        TBenchPage source;
        for (TVEComponentButton* c : source.AddDirect<TVEComponentButton>(source.Page(), size, QStringLiteral("C")))
            source.Editor().SelectComponent(c->ID(), false);
        data = TMainClipboardCommands::SelectionData(source.Editor());
    }
    auto target = std::make_shared<TBenchPage>();
    target->AddDirect<TVEComponentButton>(target->Page(), LargePage, QStringLiteral("B"));
    // The page was built behind the editor's back: one look-up puts it in its ID index, as the
    // first selection on an opened page does, so that what is timed is the paste alone.
    Check(target->Editor().Document().Find(target->Page().ID()) == &target->Page(), "the page is not found");
    return [target, data, size] {
        TMainClipboardCommands::PasteData(target->Editor(), data, false);
        const TVEComponentList& children = target->Page().Children();
        Check(children.Count() == LargePage + size, "not every component was pasted");
        Check(target->Editor().Selection().GetCount() == size && children[LargePage]->State().Contains(vcsSelected)
                  && children[LargePage + size - 1]->State().Contains(vcsSelected),
              "the pasted components are not selected on top");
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

// A page of Size panels with every other one selected, in z-order.
std::shared_ptr<TBenchPage> PageWithScatteredSelection(int size)
{
    auto page = std::make_shared<TBenchPage>();
    std::vector<TVEComponentPanel*> made = page->AddDirect<TVEComponentPanel>(page->Page(), size, QStringLiteral("P"));
    auto update = page->Editor().UpdateGuard();
    for (size_t i = 1; i < made.size(); i += 2)
        page->Editor().SelectComponent(made[i]->ID(), false);
    return page;
}

std::function<void()> DeleteScattered(int size)
{
    auto page = PageWithScatteredSelection(size);
    return [page, size] {
        page->Editor().DeleteSelection(true);
        Check(page->Page().Children().Count() == (size + 1) / 2, "not deleted");
        Check(page->Page().Children()[1]->Name() == QStringLiteral("P3"), "the wrong ones deleted");
    };
}

std::function<void()> UndoScatteredDeletion(int size)
{
    auto page = PageWithScatteredSelection(size);
    page->Editor().DeleteSelection(true);
    Check(page->Page().Children().Count() == (size + 1) / 2, "not deleted");
    return [page, size] {
        page->Editor().Undo();
        Check(page->Page().Children().Count() == size, "not restored");
        Check(page->Page().Children()[1]->Name() == QStringLiteral("P2"), "restored at the wrong place");
    };
}

std::function<void()> SendScatteredToBack(int size)
{
    auto page = PageWithScatteredSelection(size);
    return [page, size] {
        page->Editor().SendToBack(true);
        Check(page->Page().Children()[size / 2 - 1]->Name() == QStringLiteral("P%1").arg(size - size % 2),
              "the selection was not sent to the back");
    };
}

std::function<void()> UndoSendingScatteredToBack(int size)
{
    auto page = PageWithScatteredSelection(size);
    page->Editor().SendToBack(true);
    return [page] {
        page->Editor().Undo();
        Check(page->Page().Children()[1]->Name() == QStringLiteral("P2"), "the order did not come back");
    };
}

std::function<void()> RedoSendingScatteredToBack(int size)
{
    auto page = PageWithScatteredSelection(size);
    page->Editor().SendToBack(true);
    page->Editor().Undo();
    return [page, size] {
        page->Editor().Redo();
        Check(page->Page().Children()[size / 2 - 1]->Name() == QStringLiteral("P%1").arg(size - size % 2),
              "the selection did not go back again");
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

std::function<void()> ReadRenamed(int size)
{
    // A received page whose stored names the load checks refuse (not identifiers): forms and their
    // fields, each component the target of an action. Every component is renamed; the actions and
    // the fields follow the new names.
    TBenchPage source;
    TVLActionLibrary& library = source.Page().ActionLibrary();
    for (TCoreComponentBase* component : AddFormsAndFields(source, size)) {
        auto* message = library.AddAction<TVLActionMessage>(component->Name());
        component->Events().EventList().GetItem(0)->InsertActionID(&TVLActionID::StaticClassInfo(), message->ID(), 0);
    }
    TVLXMLDocument written;
    SavePageDocument(source.Editor(), written);
    // A hyphen makes every stored name, and everything that names it, a refused name.
    QString text = written.SaveToText(xlRaw);
    text.replace(QStringLiteral("\"Zq"), QStringLiteral("\"Zq-"));
    auto doc = std::make_shared<TVLXMLDocument>();
    doc->LoadFromText(text);
    auto target = std::make_shared<TBenchPage>();
    return [doc, target, size] {
        auto update = target->Editor().UpdateGuard();
        LoadPageDocument(target->Editor(), *doc);
        TVEComponentWebPage& page = target->Page();
        Check(page.Children().Count() == size, "not every component was read");
        QSet<QString> names;
        for (const TVEComponent* c : page.Children())
            names.insert(c->Name());
        Check(!names.contains(QStringLiteral("Zq-1")), "a refused name was kept");
        const TVLActionList& actions = page.ActionLibrary().Actions();
        Check(actions.Count() == size, "not every action was kept");
        for (int i = 0; i < actions.Count(); ++i)
            Check(names.contains(actions.GetItem(i)->DstCmp()), "an action names no component");
        for (const TVEComponent* c : page.Children()) {
            const auto* field = dynamic_cast<const TVEComponentEdit*>(c);
            Check(!field || names.contains(field->FormFieldName()), "a field names no form");
        }
    };
}


const std::vector<TRoad>& Roads()
{
    static const std::vector<TRoad> roads = {
        {"purge of unused actions", 20000, PurgeUnused},
        {"floor: destroying as many actions", 20000, DestroyActions},
        {"read of actions sharing one ID", 1000, ReadSharedIDs},
        {"export of a combo box's values", 2000, ExportComboValues},
        {"export of forms and their fields", 1000, ExportForms},
        {"export of images from a large library", 1000, ExportLibraryImages},
        {"deletion of a container's children", 2000, DeleteContainer},
        {"undo of a container's deletion", 2000, UndoContainerDeletion},
        {"paste of a container", 2000, PasteContainer},
        {"redo of a container's paste", 2000, RedoContainerPaste},
        {"redo of a paste of many", 2000, RedoPasteOfMany},
        {"paste into a page of 20,000", 1000, PasteIntoLargePage},
        {"unselecting in selection order", 2000, UnselectMany},
        {"undo of a scattered deletion", 2000, UndoScatteredDeletion},
        {"read of checked radio buttons", 1000, ReadCheckedRadios},
        {"read of renamed components", 1000, ReadRenamed},
        {"deletion of a scattered selection", 2000, DeleteScattered},
        {"sending a scattered selection back", 2000, SendScatteredToBack},
        {"undo of sending it back", 2000, UndoSendingScatteredToBack},
        {"redo of sending it back", 2000, RedoSendingScatteredToBack},
    };
    return roads;
}

// Each size in processes of its own, the sizes taking turns, one warm-up run in each process, then
// runs with warm and with emptied caches in turns.
constexpr int Rounds = 3;
constexpr int RunsPerProcess = 4;

void PrintTimes(const std::vector<size_t>& chosen)
{
    BenchPrintGrowthTimes("road", BenchGrowthCases(Roads(), chosen, "--child"), Rounds, RunsPerProcess, 2);
    std::printf("ms; %d processes of each size taking turns, each one warm-up and %d timed runs, half of them warm "
                "(the input as its preparation left it in the caches) and half cold (caches emptied by writing %d "
                "MiB first); cpu = process time; load average %s\ngrowth in time is reported; the target (at most "
                "12, linear is 10) is on the growth in instructions (--instructions)\n",
                Rounds, RunsPerProcess, BenchEmptiedMiB(), qPrintable(BenchLoadAverage()));
}

void PrintInstructions(const std::vector<size_t>& chosen)
{
    BenchPrintGrowthInstructions("road", BenchGrowthCases(Roads(), chosen, "--child"));
    std::printf("instructions of one run counted by callgrind, on every thread (growth) and on the main thread "
                "alone; target: growth at most 12 (linear is 10)\n");
}

} // namespace

// scale_bench [--instructions] [part of a road's name]
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    try {
        if (arguments.size() == 4 && arguments[0] == QStringLiteral("--child")) {
            const size_t index = arguments[1].toULongLong();
            const int size = arguments[2].toInt();
            Check(index < Roads().size() && size > 0, "a road and a size");
            QTemporaryDir run;
            TCoreServices services(
                TRunFolderPlaces{run.path(), run.filePath(QStringLiteral("bin")), run.filePath(QStringLiteral("cache"))});
            RegisterComponentKinds();
            BenchChildRuns(arguments[3].toInt(), [&] { return Roads()[index].Prepare(size); });
            return 0;
        }
        const bool instructions = arguments.removeAll(QStringLiteral("--instructions")) > 0;
        // An argument keeps only the roads whose name contains it.
        const QString only = arguments.value(0);
        std::vector<size_t> chosen;
        for (size_t i = 0; i < Roads().size(); ++i)
            if (QString::fromLatin1(Roads()[i].Name).contains(only))
                chosen.push_back(i);
        if (instructions)
            PrintInstructions(chosen);
        else
            PrintTimes(chosen);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
