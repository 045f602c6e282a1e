#include "CoreComponentChildrenRead.h"

#include "CoreComponentBase.h"
#include "CoreComponentLoad.h"
#include "CoreComponents.h"
#include "CoreXMLPersistent.h"
#include "VEAssert.h"
#include "VEScopeGuard.h"
#include "VisualEditor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::vector<TVEComponentClass>& AsideKinds()
{
    static std::vector<TVEComponentClass> kinds;
    return kinds;
}

std::atomic<int> g_AsideThreshold{1000};

// Components a thread reads before this one may place them; small enough that placing starts soon.
constexpr size_t ChunkSize = 128;
// Threads besides this one: the library's actions and the pictures' previews are read beside them.
constexpr unsigned MaxWorkers = 5;

// A child element and, for one read aside, the place of its kind among the read's aside kinds.
struct TChild
{
    TVLXMLElement Element;
    TVEComponentClass Class = nullptr;
    int AsideKind = -1;
};

// What every component of one kind read aside shares, worked out on this thread beforehand: the
// kind's read rules and its registered event names (both kept by tables this thread may grow).
struct TAsideKind
{
    TVEComponentClass Class = nullptr;
    const TCoreTreeLoad::TKindRules* Rules = nullptr;
    QStringList Events;
};

// One component read aside: made and read, or the failure that stopped its read.
struct TSlot
{
    const TChild* Child = nullptr;
    std::unique_ptr<TVEComponent> Component;
    std::optional<TCoreStoredIdentity> Stored;
    std::optional<QString> ZOrder;
    std::exception_ptr Failure;
};

// The components read aside, handed out to the threads a chunk at a time in stored order.
class TAsideWork
{
public:
    TAsideWork(const TVLXMLDocument& doc, TVisualEditorDev* editor, const std::vector<TAsideKind>& kinds,
               std::vector<TSlot>& items)
        : m_Doc(doc), m_Editor(editor), m_Kinds(kinds), m_Slots(items),
          m_Chunks((items.size() + ChunkSize - 1) / ChunkSize),
          m_Done(std::make_unique<std::atomic<bool>[]>(m_Chunks))
    {
    }

    // A thread's part: chunks until none is left.
    void Run()
    {
        const TVLDocumentFormatScope format(m_Doc);
        while (ReadNextChunk()) {
        }
    }

    // Returns once the slot's chunk is read; reads chunks itself while any is left to take.
    void WaitFor(size_t slot)
    {
        const size_t chunk = slot / ChunkSize;
        while (!m_Done[chunk].load(std::memory_order_acquire)) {
            if (ReadNextChunk())
                continue;
            // Every chunk is taken: the one awaited is being read on another thread.
            std::unique_lock lock(m_Mutex);
            m_Changed.wait(lock, [&] { return m_Done[chunk].load(std::memory_order_acquire); });
        }
    }

    // Nothing after that slot is needed any more (a failure at it, or this thread's own).
    void StopAfter(size_t slot)
    {
        size_t current = m_StopAfter.load();
        while (slot < current && !m_StopAfter.compare_exchange_weak(current, slot)) {
        }
    }

private:
    bool ReadNextChunk()
    {
        const size_t chunk = m_Next.fetch_add(1);
        if (chunk >= m_Chunks)
            return false;
        const size_t end = std::min(m_Slots.size(), (chunk + 1) * ChunkSize);
        for (size_t i = chunk * ChunkSize; i < end && i <= m_StopAfter.load(std::memory_order_relaxed); ++i) {
            ReadSlot(m_Slots[i]);
            if (m_Slots[i].Failure)
                StopAfter(i);
        }
        // What the chunk's slots hold is published with the flag; the lock keeps a waiter that
        // has just found it unset from missing the notification.
        m_Done[chunk].store(true, std::memory_order_release);
        {
            const std::lock_guard lock(m_Mutex);
        }
        m_Changed.notify_all();
        return true;
    }

    void ReadSlot(TSlot& slot) const
    {
        try {
            const TAsideKind& kind = m_Kinds[size_t(slot.Child->AsideKind)];
            slot.Component = kind.Class->Create(m_Editor);
            auto* component = dynamic_cast<TCoreComponentBase*>(slot.Component.get());
            VE_ASSERT(component != nullptr, "Only page components can be children of a page component");
            // Where the editor puts a new component before its read: at (0, 0) with the class's size.
            component->SetLeft(0);
            component->SetTop(0);
            component->SetWidth(kind.Class->GetDefaultWidth());
            component->SetHeight(kind.Class->GetDefaultHeight());
            TCoreChildrenRead::ReadDetached(*component, m_Doc, slot.Child->Element, *kind.Rules, kind.Events,
                                            slot.Stored, slot.ZOrder);
        } catch (...) {
            slot.Failure = std::current_exception();
        }
    }

    const TVLXMLDocument& m_Doc;
    TVisualEditorDev* const m_Editor;
    const std::vector<TAsideKind>& m_Kinds;
    std::vector<TSlot>& m_Slots;
    const size_t m_Chunks;
    std::atomic<size_t> m_Next{0};
    std::atomic<size_t> m_StopAfter{std::numeric_limits<size_t>::max()};
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::unique_ptr<std::atomic<bool>[]> m_Done;
};

void AddUnknown(TVLXMLElement element)
{
    if (TCoreLoadSession* session = TCoreLoadSession::Current())
        session->AddUnknownKind(element.Name());
}

} // namespace

void TCoreChildrenRead::AllowAside(TVEComponentClass componentClass)
{
    if (!ReadableAside(componentClass))
        AsideKinds().push_back(componentClass);
    // What another thread may make and read holds nothing bound to this one: it may go there too.
    componentClass->SetFreeAnywhere();
}

bool TCoreChildrenRead::ReadableAside(TVEComponentClass componentClass)
{
    const std::vector<TVEComponentClass>& kinds = AsideKinds();
    return std::find(kinds.begin(), kinds.end(), componentClass) != kinds.end();
}

int TCoreChildrenRead::SetAsideThreshold(int count)
{
    return g_AsideThreshold.exchange(count);
}

void TCoreChildrenRead::ReadDetached(TCoreComponentBase& component, const TVLXMLDocument& doc, TVLXMLElement element,
                                     const TCoreTreeLoad::TKindRules& rules, const QStringList& events,
                                     std::optional<TCoreStoredIdentity>& stored, std::optional<QString>& zOrder)
{
    // Read as a child, not as the root it is while outside the tree.
    stored = component.ReadOwnProperties(doc, element, rules, false, &zOrder);
    // What the identity checks would work out on the reading thread.
    stored->Check();
    if (const TVLXMLElement list = TVLXMLReader::FindElement(element, QStringLiteral("TVLEventContainer")))
        component.ReadEvents(doc, list, &events);
}

void TCoreChildrenRead::Read(TCoreComponentBase& container, const TVLXMLDocument& doc, TVLXMLElement list,
                             bool loadID, bool loadName, TCoreTreeLoad& load)
{
    std::vector<TChild> children;
    std::vector<TAsideKind> kinds;
    size_t aside = 0;
    // Only the page's own children: they read the same outside the tree (no container bounds them)
    // and the page is where thousands are.
    const bool mayAside = container.IsRoot() && container.IsInEditorTree() && !AsideKinds().empty();
    {
        TVLKindByName<TVEComponentClass> classOf(&ComponentClassFromName);
        TVEComponentClass lastClass = nullptr;
        int lastKind = -1;
        for (TVLXMLElement element = list.FirstChildElement(); element; element = element.NextSiblingElement()) {
            TChild& child = children.emplace_back(TChild{element, classOf(element), -1});
            if (!mayAside || !child.Class)
                continue;
            if (child.Class != lastClass) {
                lastClass = child.Class;
                lastKind = -1;
                if (ReadableAside(child.Class)) {
                    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                                    [&](const TAsideKind& k) { return k.Class == child.Class; });
                    lastKind = int(found - kinds.begin());
                    if (found == kinds.end())
                        kinds.push_back({child.Class, nullptr, {}});
                }
            }
            child.AsideKind = lastKind;
            if (lastKind >= 0)
                ++aside;
        }
    }

    const auto readHere = [&](const TChild& child) {
        if (!child.Class)
            AddUnknown(child.Element);
        else
            container.AddLoadedChild(child.Class).LoadFromXML(doc, child.Element, false, loadID, loadName);
    };
    if (aside < size_t(std::max(1, g_AsideThreshold.load()))) {
        for (const TChild& child : children)
            readHere(child);
        return;
    }

    TVisualEditorDev* const editor = container.Editor();
    // What the threads would otherwise learn or fill on first use is made here: each kind's rules
    // and event names, and whatever its constructor sets up once.
    for (TAsideKind& kind : kinds) {
        std::unique_ptr<TVEComponent> blank = kind.Class->Create(editor);
        auto* component = dynamic_cast<TCoreComponentBase*>(blank.get());
        VE_ASSERT(component != nullptr, "Only page components can be children of a page component");
        kind.Rules = &component->KindRules(load);
        kind.Events = component->RegisteredEvents();
    }

    std::vector<TSlot> items;
    items.reserve(aside);
    for (const TChild& child : children)
        if (child.AsideKind >= 0)
            items.push_back(TSlot{&child, nullptr, std::nullopt, std::nullopt, nullptr});
    TAsideWork work(doc, editor, kinds, items);
    std::vector<std::future<void>> workers;
    const unsigned available = std::max(1u, std::thread::hardware_concurrency()) - 1;
    for (unsigned i = 0; i < std::min(MaxWorkers, available); ++i) {
        try {
            workers.push_back(std::async(std::launch::async, [&work] { work.Run(); }));
        } catch (const std::system_error&) {
            // Fewer threads: this one reads what they leave.
            break;
        }
    }
    // Whatever ends the placing, the threads stop soon and are waited for (the futures, destroyed
    // next) before the items and the document go.
    auto stop = MakeScopeGuard([&work] { work.StopAfter(0); });

    TVEFreshNames* const previousNames = editor->FreshNames();
    editor->SetFreshNames(&load.FreshNames());
    auto restoreNames = MakeScopeGuard([editor, previousNames] { editor->SetFreshNames(previousNames); });
    size_t next = 0;
    for (const TChild& child : children) {
        if (child.AsideKind < 0) {
            readHere(child);
            continue;
        }
        const size_t index = next++;
        work.WaitFor(index);
        TSlot& slot = items[index];
        if (!slot.Component) {
            VE_ASSERT(slot.Failure != nullptr, "A component to place was not read");
            std::rethrow_exception(slot.Failure);
        }
        auto& component =
            static_cast<TCoreComponentBase&>(editor->AddReadComponent(container, std::move(slot.Component)));
        // The stored z-order moves it among the siblings placed before it, as in the tree.
        if (qint64 value = 0; slot.ZOrder &&
                              StrictInteger(*slot.ZOrder, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max(), value))
            component.SetZOrder(int(value));
        load.Register(component);
        if (slot.Stored) {
            slot.Stored->KeepOnly(loadID, loadName);
            load.SetStored(component, std::move(*slot.Stored));
        }
        if (slot.Failure)
            std::rethrow_exception(slot.Failure);
    }
}
