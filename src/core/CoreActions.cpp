// Actions: the base of every action kind, the owning list and the action container of a page.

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
    try {
        m_Items.push_back(std::move(action));
    } catch (...) {
        if (same.isEmpty())
            m_ByID.remove(IDKey(added->ID()));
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
    // Another action may come to this address: it is not kept for being this one.
    m_Kept.erase(action);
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
    const auto it = m_ByID.constFind(IDKey(id));
    if (it == m_ByID.cend())
        return;
    for (TVLAction* action : *it)
        if (action->ID() == id)
            m_Kept.insert(action);
}

int TVLActionList::RemoveUnkept()
{
    const std::unordered_set<const TVLAction*> kept = std::exchange(m_Kept, {});
    // Out of the list first, the others keeping their order, so that the list and its index are
    // whole while the actions that go are destroyed.
    const auto goes = std::stable_partition(m_Items.begin(), m_Items.end(),
                                            [&kept](const auto& item) { return kept.count(item.get()) > 0; });
    std::vector<std::unique_ptr<TVLAction>> gone(std::make_move_iterator(goes), std::make_move_iterator(m_Items.end()));
    m_Items.erase(goes, m_Items.end());
    if (gone.empty())
        return 0;
    // The index is made again from what stays, in list order.
    m_ByID.clear();
    m_ByID.reserve(qsizetype(m_Items.size()));
    for (const std::unique_ptr<TVLAction>& item : m_Items)
        m_ByID[IDKey(item->ID())].append(item.get());
    // Told that they left, so that their destructors look for nothing in the list.
    for (std::unique_ptr<TVLAction>& action : gone)
        action->m_Container = nullptr;
    const int count = int(gone.size());
    while (!gone.empty())
        gone.pop_back();
    return count;
}

void TVLActionList::Clear()
{
    // The list is emptied before any action goes, so it is whole while their destructors run; the
    // index goes at once rather than one entry per action.
    std::vector<std::unique_ptr<TVLAction>> items = std::exchange(m_Items, {});
    m_ByID.clear();
    m_Kept.clear();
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
    // reference for each action.
    ForEachReferencedID(refs, [this](const QString& id) { m_Actions->Keep(id); });
    m_Actions->RemoveUnkept();
}
