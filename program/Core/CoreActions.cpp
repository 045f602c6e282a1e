#include "CoreActions.h"

#include "CoreActionID.h"
#include "CoreActionsUtils.h"
#include "CoreActions_Kinds.h"
#include "CoreUtils.h"
#include "VEScopeGuard.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// Actions of every kind but these hold plain values only: other threads may make, read and free
// them. A text action holds Qt objects of this thread; a container, actions of any kind.
bool AnyThreadKind(TVLActionClass kind)
{
    return !kind->InheritsFrom(TVLActionText::StaticClassInfo()) &&
           !kind->InheritsFrom(TVLActionContainer::StaticClassInfo());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TVLAction

const TVLActionClassInfo& TVLAction::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLAction, TVEPersistent>("TVLAction")
        .Property("DstCmp", &TVLAction::m_DstCmp)
        .Property("Event", &TVLAction::m_Event)
        .Property("Name", &TVLAction::m_Name)
        .Property("ID", &TVLAction::m_ID, &TVLAction::SetID));
    return info;
}

TVLAction::TVLAction(TVLActionContainer* container, const QString& dstCmp)
    : m_DstCmp(dstCmp), m_ID(NewID()), m_Container(container)
{
}

TVLAction::~TVLAction()
{
    // Destroyed directly while still listed: leave the list without being destroyed a second time.
    if (m_Container)
        (void)m_Container->Actions().Extract(this).release();
}

void TVLAction::SetID(const QString& value)
{
    if (value == m_ID)
        return;
    const QString oldID = std::exchange(m_ID, value);
    if (m_Container)
        m_Container->Actions().IDChanged(this, oldID);
}

void TVLAction::Assign(const TVEPersistent& source)
{
    const auto* action = VEAssignSource(source, *this);
    if (!action) {
        TVEPersistent::Assign(source);
        return;
    }
    m_DstCmp = action->m_DstCmp;
    m_Event = action->m_Event;
    m_Name = action->m_Name;
}

void TVLAction::PrepareContent(TVLReportRichView* /*richView*/)
{
}

void TVLAction::SaveToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat, quint8 /*mode*/)
{
    TVLXMLWriter::Write(*this, document, parent, propFormat);
}

void TVLAction::LoadFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot)
{
    TVLXMLReader::Read(*this, document, element, readRoot);
}

void TVLAction::PaintItem(QPainter& canvas, const QRect& rect)
{
    canvas.save();
    auto restore = MakeScopeGuard([&canvas] { canvas.restore(); });
    const int left = rect.left();
    const int top = rect.top();

    // A one-pixel outline around a 5 x 5 box covers the 6 x 6 square from (4, 6).
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(QPen(QColor(0, 46, 91), 1));
    canvas.setBrush(QColor(0, 102, 153));
    canvas.drawRect(QRect(left + 4, top + 6, 5, 5));

    canvas.setBrush(Qt::NoBrush);
    QFont font = canvas.font();
    font.setBold(true);
    canvas.setFont(font);
    canvas.setPen(QColor(0, 0, 0));
    canvas.drawText(QPoint(left + 14, top + 2 + QFontMetrics(font).ascent()), m_Name + QStringLiteral(" - ") + m_DstCmp);

    const QString detail = DetailLine();
    if (detail.isEmpty())
        return;
    font.setBold(false);
    canvas.setFont(font);
    canvas.setPen(QColor(85, 85, 85));
    canvas.drawText(QPoint(left + 25, top + 17 + QFontMetrics(font).ascent()), detail);
}

QString TVLAction::DetailLine() const
{
    return {};
}

// ---------------------------------------------------------------------------------------------
// TVLActionList

TVLActionList::~TVLActionList()
{
    Clear();
}

TVLAction* TVLActionList::GetItem(int index) const
{
    VE_ASSERT(index >= 0 && index < Count(), "Action list index out of range");
    return m_Items[size_t(index)].get();
}

TVLAction* TVLActionList::Add(std::unique_ptr<TVLAction> action)
{
    VE_ASSERT(action != nullptr, "An action list cannot hold an empty entry");
    TVLAction* added = action.get();
    // One look in the index both for the check and for the place it joins.
    QVarLengthArray<TVLAction*, 1>& same = m_ByID[IDKey(added->ID())];
    VE_ASSERT(same.isEmpty() || !Holds(same, added), "An action is listed twice");
    const bool bound = BoundKind(*added);
    try {
        if (bound)
            m_Bound.insert(added);
        m_Items.push_back(std::move(action));
    } catch (...) {
        if (same.isEmpty())
            m_ByID.remove(IDKey(added->ID()));
        m_Bound.erase(added);
        throw;
    }
    added->m_ListStamp = ++m_NextStamp;
    // Appended last, so last of its ID too.
    same.append(added);
    return added;
}

int TVLActionList::IndexOf(const TVLAction* action) const
{
    return IsListed(action) ? Position(action) : -1;
}

int TVLActionList::Position(const TVLAction* action) const
{
    // From the end: the recent actions are the ones removed most.
    for (size_t i = m_Items.size(); i-- > 0;)
        if (m_Items[i].get() == action)
            return int(i);
    return -1;
}

bool TVLActionList::BoundKind(const TVLAction& action)
{
    const TVLActionClass kind = &action.ClassInfo();
    if (kind != m_LastKind) {
        m_LastKind = kind;
        m_LastKindBound = !AnyThreadKind(kind);
    }
    return m_LastKindBound;
}

void TVLActionList::Rekeep(const TVLAction* action, std::optional<size_t> newKey)
{
    for (auto it = m_KeptList.begin(); it != m_KeptList.end();) {
        if (it->Action != action) {
            ++it;
        } else if (newKey) {
            it->Key = *newKey;
            ++it;
        } else {
            it = m_KeptList.erase(it);
        }
    }
}

size_t TVLActionList::IDKey(const QString& id)
{
    return qHash(id, QHashSeed::globalSeed());
}

bool TVLActionList::Holds(const QVarLengthArray<TVLAction*, 1>& same, const TVLAction* action)
{
    // List order is the order of the stamps, so a search by stamp finds it without a scan.
    const auto at = std::lower_bound(same.cbegin(), same.cend(), action->m_ListStamp,
                                     [](const TVLAction* other, quint64 key) { return other->m_ListStamp < key; });
    return at != same.cend() && *at == action;
}

bool TVLActionList::IsListed(const TVLAction* action) const
{
    if (!action)
        return false;
    const auto it = m_ByID.constFind(IDKey(action->ID()));
    return it != m_ByID.cend() && Holds(*it, action);
}

void TVLActionList::Unindex(const TVLAction* action)
{
    const auto it = m_ByID.find(IDKey(action->ID()));
    if (it == m_ByID.end())
        return;
    it->removeAll(const_cast<TVLAction*>(action));
    if (it->isEmpty())
        m_ByID.erase(it);
}

void TVLActionList::IDChanged(TVLAction* action, const QString& oldID)
{
    const auto it = m_ByID.find(IDKey(oldID));
    if (it == m_ByID.end() || !Holds(*it, action))
        return;
    it->removeAll(action);
    if (it->isEmpty())
        m_ByID.erase(it);
    // Kept under its old ID: the index made again after the purge must file it under the new one.
    if (!m_KeptList.empty())
        Rekeep(action, IDKey(action->ID()));
    QVarLengthArray<TVLAction*, 1>& same = m_ByID[IDKey(action->ID())];
    if (same.isEmpty()) {
        same.append(action);
        return;
    }
    // Another action holds that ID already: keep the list order among them. The stamps give it
    // without a scan; a file's duplicates are read one after the other, so the action goes last.
    if (same.last()->m_ListStamp < action->m_ListStamp) {
        same.append(action);
        return;
    }
    auto before = std::upper_bound(same.begin(), same.end(), action->m_ListStamp,
                                   [](quint64 stamp, const TVLAction* other) { return stamp < other->m_ListStamp; });
    same.insert(before, action);
}

std::unique_ptr<TVLAction> TVLActionList::Extract(TVLAction* action)
{
    const int index = IndexOf(action);
    if (index < 0)
        return nullptr;
    Unindex(action);
    m_Bound.erase(action);
    if (!m_KeptList.empty())
        Rekeep(action, std::nullopt);
    std::unique_ptr<TVLAction> item = std::move(m_Items[size_t(index)]);
    m_Items.erase(m_Items.begin() + index);
    return item;
}

void TVLActionList::Remove(TVLAction* action)
{
    // Out of the list first, and told so: its destructor then looks for nothing to take out.
    if (std::unique_ptr<TVLAction> gone = Extract(action))
        gone->m_Container = nullptr;
}

TVLAction* TVLActionList::FindByID(const QString& id) const
{
    const auto it = m_ByID.constFind(IDKey(id));
    if (it == m_ByID.cend())
        return nullptr;
    for (TVLAction* action : *it)
        if (action->ID() == id)
            return action;
    return nullptr;
}

void TVLActionList::DeleteByID(const QString& id)
{
    if (TVLAction* action = FindByID(id))
        Remove(action);
}

void TVLActionList::Reserve(int count)
{
    if (count <= Count())
        return;
    m_Items.reserve(size_t(count));
    m_ByID.reserve(qsizetype(count));
}

void TVLActionList::Keep(const QString& id)
{
    Keep(std::vector<const QString*>{&id});
}

void TVLActionList::SortByStamp(std::vector<TKept>& kept, quint64 largest)
{
    // A page refers to its actions mostly in the order its library holds them.
    const auto byStamp = [](const TKept& a, const TKept& b) { return a.Stamp < b.Stamp; };
    if (std::is_sorted(kept.begin(), kept.end(), byStamp))
        return;
    if (kept.size() < 256) {
        std::sort(kept.begin(), kept.end(), byStamp);
        return;
    }
    // By the stamps' digits, lowest first: a time linear in the kept actions, however many.
    constexpr int Bits = 11;
    constexpr size_t Buckets = size_t(1) << Bits;
    std::vector<TKept> other(kept.size());
    for (int shift = 0; shift < 64 && (largest >> shift) != 0; shift += Bits) {
        std::vector<size_t> starts(Buckets + 1, 0);
        for (const TKept& entry : kept)
            ++starts[((entry.Stamp >> shift) & (Buckets - 1)) + 1];
        for (size_t b = 1; b <= Buckets; ++b)
            starts[b] += starts[b - 1];
        for (const TKept& entry : kept)
            other[starts[(entry.Stamp >> shift) & (Buckets - 1)]++] = entry;
        kept.swap(other);
    }
}

void TVLActionList::Keep(const std::vector<const QString*>& ids)
{
    // Every action filed under an ID's key is kept, none of them read: were two IDs ever to share a
    // key, one unused action would stay, which harms nothing. The IDs' texts lie all over memory in a
    // large page: each is asked for ahead of its turn, and the look-ups, which depend on no text,
    // follow once every key is known.
    const size_t count = ids.size();
    std::vector<size_t> keys(count);
    for (size_t i = 0; i < count; ++i) {
        if (i + 8 < count)
            __builtin_prefetch(ids[i + 8]->constData());
        keys[i] = IDKey(*ids[i]);
    }
    m_KeptList.reserve(m_KeptList.size() + count);
    for (const size_t key : keys) {
        const auto it = m_ByID.constFind(key);
        if (it != m_ByID.cend())
            for (TVLAction* action : *it)
                m_KeptList.push_back({action, key, 0});
    }
}

int TVLActionList::RemoveUnkept()
{
    std::vector<TKept> kept = std::exchange(m_KeptList, {});
    // What stays, in list order (the order of the stamps, as the list only appends), each once.
    const size_t keptCount = kept.size();
    for (size_t i = 0; i < keptCount; ++i) {
        if (i + 16 < keptCount)
            __builtin_prefetch(kept[i + 16].Action);
        kept[i].Stamp = kept[i].Action->m_ListStamp;
    }
    SortByStamp(kept, m_NextStamp);
    kept.erase(std::unique(kept.begin(), kept.end(), [](const TKept& a, const TKept& b) { return a.Action == b.Action; }),
               kept.end());

    // Out of the list first, all in one pass, so that the list is whole while they are destroyed.
    // Both runs are in list order: an item stays when it is the next one kept. The pass reads the
    // list's pointers alone, none of the actions that go; those stay in the old array, which goes
    // with them.
    std::vector<std::unique_ptr<TVLAction>> stays;
    stays.reserve(kept.size());
    std::vector<std::unique_ptr<TVLAction>> goneBound;
    goneBound.reserve(m_Bound.size());
    size_t next = 0;
    for (std::unique_ptr<TVLAction>& item : m_Items) {
        if (next < kept.size() && item.get() == kept[next].Action) {
            ++next;
            stays.push_back(std::move(item));
        } else if (!m_Bound.empty() && m_Bound.erase(item.get()) > 0) {
            goneBound.push_back(std::move(item));
        }
    }
    std::vector<std::unique_ptr<TVLAction>> old = std::exchange(m_Items, std::move(stays));
    if (next != kept.size()) {
        // Something kept was no longer listed, so the pass may have taken what stays for what goes:
        // the list is put back whole, in its order, and nothing goes.
        for (auto* run : {&old, &goneBound})
            for (std::unique_ptr<TVLAction>& item : *run)
                if (item) {
                    if (BoundKind(*item))
                        m_Bound.insert(item.get());
                    m_Items.push_back(std::move(item));
                }
        std::sort(m_Items.begin(), m_Items.end(), [](const auto& a, const auto& b) { return a->m_ListStamp < b->m_ListStamp; });
        m_ByID.clear();
        for (const std::unique_ptr<TVLAction>& item : m_Items)
            m_ByID[IDKey(item->ID())].append(item.get());
        VE_ASSERT(false, "A kept action was not listed");
    }
    const size_t goneAnywhere = old.size() - m_Items.size() - goneBound.size();
    if (goneAnywhere == 0 && goneBound.empty())
        return 0;
    // The index is made again from what stays: one pass, also when many shared an ID. The old one
    // goes with the actions it filed.
    TIndex oldIndex = std::exchange(m_ByID, {});
    m_ByID.reserve(qsizetype(kept.size()));
    for (const TKept& entry : kept)
        m_ByID[entry.Key].append(entry.Action);
    // Told that they left, so that their destructors look for nothing in the list.
    const auto leave = [](TVLAction& action) { action.m_Container = nullptr; };
    if (goneAnywhere >= size_t(TVEDisposer::Threshold())) {
        m_Disposer.FreeWith(std::move(old), leave, std::move(oldIndex));
    } else {
        oldIndex.clear();
        while (!old.empty()) {
            if (old.back())
                leave(*old.back());
            old.pop_back();
        }
    }
    while (!goneBound.empty()) {
        leave(*goneBound.back());
        goneBound.pop_back();
    }
    return int(goneAnywhere + goneBound.size());
}

void TVLActionList::Clear()
{
    // The list is emptied before any action goes, so it is whole while their destructors run; the
    // index goes at once rather than one entry per action.
    std::vector<std::unique_ptr<TVLAction>> items = std::exchange(m_Items, {});
    m_ByID.clear();
    m_KeptList.clear();
    m_Bound.clear();
    while (!items.empty()) {
        items.back()->m_Container = nullptr;
        items.pop_back();
    }
}

// ---------------------------------------------------------------------------------------------
// TVLActionContainer

const TVLActionClassInfo& TVLActionContainer::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TVLActionContainer, TVLAction>("TVLActionContainer"));
    return info;
}

TVLActionContainer::TVLActionContainer(TVLActionContainer* container, const QString& dstCmp)
    : TVLAction(container, dstCmp), m_Actions(std::make_unique<TVLActionList>())
{
}

TVLActionContainer::~TVLActionContainer()
{
    m_Actions->Clear();
}

void TVLActionContainer::Assign(const TVEPersistent& source)
{
    const auto* other = VEAssignSource(source, *this);
    if (other && other != this) {
        m_Actions->Clear();
        for (int i = 0; i < other->Actions().Count(); ++i) {
            const TVLAction* original = other->Actions().GetItem(i);
            // Only the catalogued kinds are copied; a nested container has no place in a copy.
            const TVLActionClass actionClass = ActionClassFromName(original->ClassName());
            if (!actionClass)
                continue;
            std::unique_ptr<TVLAction> copy = actionClass->Create(this, QString());
            copy->Assign(*original);
            m_Actions->Add(std::move(copy));
        }
    }
    TVLAction::Assign(source);
}

void TVLActionContainer::PrepareContent(TVLReportRichView* /*richView*/)
{
}

void TVLActionContainer::WriteScript(TScriptGenerator& /*generator*/, const QString& /*basePath*/)
{
}

void TVLActionContainer::AddRequiredFunctions(TVLRequiredFunctions& functions) const
{
    for (int i = 0; i < m_Actions->Count(); ++i)
        m_Actions->GetItem(i)->AddRequiredFunctions(functions);
}

void TVLActionContainer::SaveToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat,
                                   quint8 mode)
{
    TVLXMLElement own = TVLXMLWriter::Write(*this, document, parent, propFormat);
    if (!own)
        own = parent.AppendElement(ClassName());
    for (int i = 0; i < m_Actions->Count(); ++i)
        m_Actions->GetItem(i)->SaveToXML(document, own, propFormat, mode);
}

void TVLActionContainer::LoadFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot)
{
    LoadOwnFromXML(document, element, readRoot);
    if (element)
        AppendActions(ReadActions(document, element, readRoot));
}

std::vector<std::unique_ptr<TVLAction>> TVLActionContainer::ReadActions(const TVLXMLDocument& document,
                                                                        TVLXMLElement element, bool readRoot)
{
    std::vector<std::unique_ptr<TVLAction>> actions;
    if (!element)
        return actions;
    TVLKindByName<TVLActionClass> classOf(&ActionClassFromName);
    // Sized once for the actions to come.
    size_t count = 0;
    for (TVLXMLElement child = element.FirstChildElement(); child; child = child.NextSiblingElement())
        count += classOf(child) ? 1 : 0;
    actions.reserve(count);
    for (TVLXMLElement child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const TVLActionClass actionClass = classOf(child);
        if (!actionClass)
            continue;
        // Read before it joins a list, so that its stored ID is indexed once, not its new one first
        // and then the stored one.
        std::unique_ptr<TVLAction> action = actionClass->Create(nullptr, QString());
        action->LoadFromXML(document, child, readRoot);
        actions.push_back(std::move(action));
    }
    return actions;
}

bool TVLActionContainer::ReadableAside(TVLXMLElement element)
{
    TVLKindByName<TVLActionClass> classOf(&ActionClassFromName);
    for (TVLXMLElement child = element.FirstChildElement(); child; child = child.NextSiblingElement())
        if (const TVLActionClass kind = classOf(child); kind && !AnyThreadKind(kind))
            return false;
    return true;
}

void TVLActionContainer::LoadOwnFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot)
{
    TVLAction::LoadFromXML(document, element, readRoot);
}

void TVLActionContainer::AppendActions(std::vector<std::unique_ptr<TVLAction>> actions)
{
    // The list and its index are sized once, not grown as the actions join.
    m_Actions->Reserve(m_Actions->Count() + int(actions.size()));
    for (std::unique_ptr<TVLAction>& action : actions) {
        VE_ASSERT(action && !action->m_Container, "Only actions that no container holds can be appended");
        action->m_Container = this;
        m_Actions->Add(std::move(action));
    }
}

TVLAction* TVLActionContainer::AddAction(TVLActionClass actionClass, const QString& dstCmp)
{
    VE_ASSERT(actionClass != nullptr, "AddAction needs an action class");
    std::unique_ptr<TVLAction> action = actionClass->Create(this, dstCmp);
    action->m_Container = this;
    return m_Actions->Add(std::move(action));
}

TVLAction* TVLActionContainer::AdoptAction(TVLAction* action)
{
    if (!action || !action->m_Container)
        return action;
    std::unique_ptr<TVLAction> moved = action->m_Container->Actions().Extract(action);
    VE_ASSERT(moved != nullptr, "An action is not in the list of its container");
    action->m_Container = this;
    m_Actions->Add(std::move(moved));
    return action;
}

void TVLActionContainer::RemoveAction(TVLAction* action)
{
    m_Actions->Remove(action);
}

TVLAction* TVLActionContainer::FindAction(const QString& id) const
{
    return m_Actions->FindByID(id);
}

void TVLActionContainer::DeleteAction(const QString& id)
{
    m_Actions->DeleteByID(id);
}

void TVLActionContainer::PurgeRemovedActions(const TVLActionIDContainer& newRefs, const TVLActionIDContainer& oldRefs)
{
    const TVLActionIDList& old = oldRefs.ActionList();
    const int count = old.Count();
    for (int i = 0; i < count; ++i) {
        const QString id = old.GetItem(i)->ActionID();
        if (!newRefs.ContainsActionID(id))
            DeleteAction(id);
    }
}

namespace
{
// Calls Use with each ID that References names, nested containers included.
template <typename TUse>
void ForEachReferencedID(const TVLActionIDList& references, TUse&& use)
{
    for (int i = 0; i < references.Count(); ++i) {
        const TVLActionID* ref = references.GetItem(i);
        use(ref->ActionID());
        if (const auto* container = dynamic_cast<const TVLActionIDContainer*>(ref))
            ForEachReferencedID(container->ActionList(), use);
    }
}
} // namespace

void TVLActionContainer::SaveReferencedToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat,
                                             quint8 mode, const TVLActionIDList& refs)
{
    QSet<QString> referenced;
    ForEachReferencedID(refs, [&referenced](const QString& id) { referenced.insert(id); });
    TVLXMLElement own = TVLXMLWriter::Write(*this, document, parent, propFormat);
    if (!own)
        own = parent.AppendElement(ClassName());
    for (int i = 0; i < m_Actions->Count(); ++i)
        if (referenced.contains(m_Actions->GetItem(i)->ID()))
            m_Actions->GetItem(i)->SaveToXML(document, own, propFormat, mode);
}

void TVLActionContainer::PurgeUnusedActions(const TVLActionIDList& refs)
{
    // Each reference finds what it names through the list's index, rather than a search of every
    // reference for each action, or a set of the references asked about each action's ID.
    std::vector<const QString*> ids;
    ids.reserve(size_t(refs.Count()));
    ForEachReferencedID(refs, [&ids](const QString& id) { ids.push_back(&id); });
    m_Actions->Keep(ids);
    m_Actions->RemoveUnkept();
}
