// References to actions and events: action IDs, their ordered trees, and the events that hold them.

#include "CoreActionID.h"

#include "CoreActionLibrary.h"
#include "CoreActionsUtils.h"
#include "CoreExportContext.h"
#include "CoreScriptGenerator.h"
#include "VEScopeGuard.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

TVLActionLibrary* ActiveLibrary()
{
    TVLActionLibrary* library = nullptr;
    // GetActiveActionLibrary fills its argument and reports whether it found a library. A failure
    // gives null, whatever the argument holds.
    return GetActiveActionLibrary(library) ? library : nullptr;
}

// The known events' descriptions, in the order of EventNames().
const QStringList& EventDescriptions();

// The value of the first attribute named exactly "Name", empty when there is none.
QString GetXMLNameAttribute(TVLXMLElement element)
{
    QString name;
    element.FindAttribute("Name", name);
    return name;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TVLActionIDList

TVLActionIDList::TVLActionIDList(bool ownsObjects) : m_OwnsObjects(ownsObjects)
{
}

TVLActionIDList::~TVLActionIDList()
{
    // Clear deletes the entries only when the list owns them.
    Clear();
}

TVLActionID* TVLActionIDList::GetItem(int index) const
{
    VE_ASSERT(index >= 0 && index < Count(), "Reference list index out of range");
    return m_Items[size_t(index)];
}

int TVLActionIDList::IndexOf(const TVLActionID* ref) const
{
    // The search compares pointers, not action IDs, and gives -1 when the reference is absent.
    const auto it = std::find(m_Items.begin(), m_Items.end(), ref);
    return it == m_Items.end() ? -1 : int(it - m_Items.begin());
}

TVLActionID* TVLActionIDList::Add(std::unique_ptr<TVLActionID> ref)
{
    // Appending goes through Insert, so an owning list's checks hold for both ways of adding.
    return Insert(Count(), std::move(ref));
}

void TVLActionIDList::Add(TVLActionID* ref)
{
    // A non-owning list, such as the one CollectActionIDs fills, holds pointers that something
    // else owns and deletes.
    VE_ASSERT(!m_OwnsObjects, "An owning reference list takes its references through unique_ptr");
    VE_ASSERT(ref != nullptr, "A reference list cannot hold an empty entry");
    m_Items.push_back(ref);
}

TVLActionID* TVLActionIDList::Insert(int index, std::unique_ptr<TVLActionID> ref)
{
    VE_ASSERT(m_OwnsObjects, "A collecting reference list takes its references by pointer");
    VE_ASSERT(ref != nullptr, "A reference list cannot hold an empty entry");
    VE_ASSERT(index >= 0 && index <= Count(), "Reference list index out of range");
    // The pointer is stored before release, so if the vector insert throws, the unique_ptr still
    // deletes the reference.
    m_Items.insert(m_Items.begin() + index, ref.get());
    return ref.release();
}

void TVLActionIDList::Remove(TVLActionID* ref)
{
    const int index = IndexOf(ref);
    // A pointer that is not in the list is neither removed nor deleted.
    if (index < 0)
        return;
    m_Items.erase(m_Items.begin() + index);
    if (m_OwnsObjects)
        delete ref;
}

void TVLActionIDList::Move(int from, int to)
{
    VE_ASSERT(from >= 0 && from < Count() && to >= 0 && to < Count(), "List index out of bounds");
    TVLActionID* ref = m_Items[std::size_t(from)];
    // to indexes the list after the removal. Example: [A,B,C] with Move(0,2) erases A to give
    // [B,C], then inserts at 2 to give [B,C,A].
    m_Items.erase(m_Items.begin() + from);
    m_Items.insert(m_Items.begin() + to, ref);
}

void TVLActionIDList::Clear()
{
    // Entries are taken from the back one at a time, and each is deleted only when the list owns
    // it.
    while (!m_Items.empty()) {
        TVLActionID* ref = m_Items.back();
        m_Items.pop_back();
        if (m_OwnsObjects)
            delete ref;
    }
}

TVLActionID* TVLActionIDList::FindByActionID(const QString& id) const
{
    // The search is depth-first in list order, and each reference is tested before the references
    // inside it. The first match in that order wins, at any depth.
    for (TVLActionID* ref : m_Items) {
        if (ref->ActionID() == id)
            return ref;
        if (const auto* container = dynamic_cast<const TVLActionIDContainer*>(ref))
            if (TVLActionID* found = container->ActionList().FindByActionID(id))
                return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TVLActionID

const TVLActionIDClassInfo& TVLActionID::StaticClassInfo()
{
    // The class info is built once, on the first call. It binds ActionID to the member as a
    // property, which the XML reader and writer work through.
    static const TVLActionIDClassInfo info(TrtClassBuilder<TVLActionID, TVEPersistent>("TVLActionID")
        .Property("ActionID", &TVLActionID::m_ActionID));
    return info;
}

TVLActionID::TVLActionID(void* owner) : m_Owner(owner)
{
}

void TVLActionID::Assign(const TVEPersistent& source)
{
    const auto* ref = VEAssignSource(source, *this);
    if (!ref) {
        // A source that VEAssignSource does not give as a reference is left to the base class's
        // Assign.
        TVEPersistent::Assign(source);
        return;
    }
    SetActionID(ref->m_ActionID);
}

void TVLActionID::CopyFrom(const TVEPersistent& source, TVLActionLibrary* library)
{
    const auto* ref = dynamic_cast<const TVLActionID*>(&source);
    // The copy is deep: the action the source refers to is cloned into the library, and this
    // reference points at the clone. A missing library, a missing action or an unknown action
    // class leaves the ID as it was.
    if (!ref || !library)
        return;
    const TVLAction* original = library->FindAction(ref->m_ActionID);
    if (!original)
        return;
    const TVLActionClass actionClass = ActionClassFromName(original->ClassName());
    if (!actionClass)
        return;
    // The clone keeps the original's destination component, and Assign then copies the original's
    // content into it.
    TVLAction* clone = library->AddAction(actionClass, original->DstCmp());
    clone->Assign(*original);
    m_ActionID = clone->ID();
}

void TVLActionID::ReplaceActionID(const QString& oldID, const QString& newID)
{
    if (m_ActionID == oldID)
        m_ActionID = newID;
}

int TVLActionID::GetActionCount() const
{
    // A plain reference holds no references inside it.
    return 0;
}

bool TVLActionID::IsEqual(const TVLActionID* other) const
{
    // Only the IDs are compared. A plain reference on this side therefore equals even a container
    // that has the same ID.
    return other && other->m_ActionID == m_ActionID;
}

void TVLActionID::LoadFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot)
{
    // Without an element the node form is assumed; otherwise the document says which form it uses.
    ReadOwnProperties(document, element, readRoot, element ? DocumentFormat(document, element) : fmtNode, true);
}

void TVLActionID::ReadOwnProperties(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot,
                                    TPropFormat format, bool withName)
{
    // References are the most numerous objects of a page (six events or more to a component): in the
    // attribute form their one or two texts are taken here as the reader takes them, without its
    // search through the class's properties.
    const TrtClassInfo* kind = &ClassInfo();
    // The comparisons are with the exact class info, so a subclass of these classes takes the full
    // reader and its own properties are read too.
    const bool event = kind == &TVLEvent::StaticClassInfo();
    if (readRoot || format != fmtAttr || !element
        || (!event && kind != &TVLActionID::StaticClassInfo() && kind != &TVLActionIDContainer::StaticClassInfo())) {
        TVLXMLReader::Read(*this, document, element, readRoot);
        return;
    }
    // The fast path sets the ID from its attribute and, for an event asked to, the name.
    SetActionID(TVLXMLReader::AttributeText(element, "ActionID"));
    if (event && withName)
        static_cast<TVLEvent*>(this)->SetName(TVLXMLReader::AttributeText(element, "Name"));
}

void TVLActionID::SaveToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat, quint8 /*mode*/)
{
    // A plain reference ignores the mode.
    TVLXMLWriter::Write(*this, document, parent, propFormat);
}

// ---------------------------------------------------------------------------------------------
// TVLActionIDContainer

const TVLActionIDClassInfo& TVLActionIDContainer::StaticClassInfo()
{
    static const TVLActionIDClassInfo info(
        TrtClassBuilder<TVLActionIDContainer, TVLActionID>("TVLActionIDContainer"));
    return info;
}

TVLActionIDContainer::TVLActionIDContainer(void* owner) : TVLActionID(owner)
{
}

void TVLActionIDContainer::Assign(const TVEPersistent& source)
{
    const auto* other = VEAssignSource(source, *this);
    // Self-assignment and sources that are not containers fall back to the plain Assign.
    if (other && other != this)
        AssignContainer(*other);
    else
        TVLActionID::Assign(source);
}

void TVLActionIDContainer::AssignContainer(const TVLActionIDContainer& other)
{
    VEAssignShared(m_Description, other.m_Description);
    // The list is rebuilt only when the in-place copy refuses.
    if (!AssignInPlace(other.m_ActionList)) {
        m_ActionList.Clear();
        for (int i = 0; i < other.m_ActionList.Count(); ++i) {
            const TVLActionID* original = other.m_ActionList.GetItem(i);
            // Only the two catalogued classes are found, so other kinds of references are left out
            // of the copy.
            const TVLActionIDClass refClass = FindActionIDClass(original->ClassName());
            if (!refClass)
                continue;
            // Each copy is made with this container as its owner and is then owned by this
            // container's list.
            std::unique_ptr<TVLActionID> copy = refClass->Create(this);
            copy->Assign(*original);
            m_ActionList.Add(std::move(copy));
        }
    }
    SetActionID(other.ActionID());
}

bool TVLActionIDContainer::AssignInPlace(const TVLActionIDList& others)
{
    // The same kinds of references in the same order take the others' content where they are, as
    // the copy would make them again (only the catalogued kinds are copied).
    const int count = others.Count();
    // Every check finishes before anything changes, so a refusal leaves the list untouched.
    if (m_ActionList.Count() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        const TrtClassInfo* kind = &others.GetItem(i)->ClassInfo();
        if (kind != &m_ActionList.GetItem(i)->ClassInfo()
            || (kind != &TVLActionID::StaticClassInfo() && kind != &TVLActionIDContainer::StaticClassInfo()))
            return false;
    }
    for (int i = 0; i < count; ++i) {
        TVLActionID* own = m_ActionList.GetItem(i);
        const TVLActionID* theirs = others.GetItem(i);
        if (&own->ClassInfo() == &TVLActionID::StaticClassInfo())
            own->SetActionID(theirs->ActionID());
        else
            static_cast<TVLActionIDContainer*>(own)->AssignContainer(*static_cast<const TVLActionIDContainer*>(theirs));
    }
    return true;
}

void TVLActionIDContainer::CopyFrom(const TVEPersistent& source, TVLActionLibrary* library)
{
    const auto* other = dynamic_cast<const TVLActionIDContainer*>(&source);
    if (!other || other == this)
        return;
    // The description is copied directly here, not through VEAssignShared as Assign does.
    m_Description = other->m_Description;
    m_ActionList.Clear();
    for (int i = 0; i < other->m_ActionList.Count(); ++i) {
        const TVLActionID* original = other->m_ActionList.GetItem(i);
        const TVLActionIDClass refClass = FindActionIDClass(original->ClassName());
        if (!refClass)
            continue;
        std::unique_ptr<TVLActionID> copy = refClass->Create(this);
        // Each child clones its own action into the library, so the copy refers to new actions at
        // every depth.
        copy->CopyFrom(*original, library);
        m_ActionList.Add(std::move(copy));
    }
    // Last, the container's own action is cloned and its ID replaced.
    TVLActionID::CopyFrom(source, library);
}

void TVLActionIDContainer::ReplaceActionID(const QString& oldID, const QString& newID)
{
    TVLActionID::ReplaceActionID(oldID, newID);
    // The replacement reaches every depth, because children that are containers pass it on.
    for (int i = 0; i < m_ActionList.Count(); ++i)
        m_ActionList.GetItem(i)->ReplaceActionID(oldID, newID);
}

int TVLActionIDContainer::GetActionCount() const
{
    int count = 0;
    // Each reference counts 1 plus what it holds. Example: A (plain) and B (a container holding C
    // and D) count 1 + (1 + 2) = 4.
    for (int i = 0; i < m_ActionList.Count(); ++i)
        count += 1 + m_ActionList.GetItem(i)->GetActionCount();
    return count;
}

bool TVLActionIDContainer::IsEqual(const TVLActionID* other) const
{
    const auto* container = dynamic_cast<const TVLActionIDContainer*>(other);
    // Equality needs another container with the same ID and the same number of references. Then
    // each pair must be equal in order.
    if (!container || container->ActionID() != ActionID() || container->m_ActionList.Count() != m_ActionList.Count())
        return false;
    for (int i = 0; i < m_ActionList.Count(); ++i)
        if (!m_ActionList.GetItem(i)->IsEqual(container->m_ActionList.GetItem(i)))
            return false;
    return true;
}

void TVLActionIDContainer::LoadFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot)
{
    LoadWithFormat(document, element, readRoot, element ? DocumentFormat(document, element) : fmtNode, true);
}

void TVLActionIDContainer::LoadWithFormat(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot,
                                          TPropFormat format, bool withName)
{
    ReadOwnProperties(document, element, readRoot, format, withName);
    static const QString listName = QStringLiteral("ActionList");
    const TVLXMLElement list = TVLXMLReader::FindElement(element, listName);
    if (!list)
        return;
    // The two kinds a list may hold, by their exact names (as FindActionIDClass takes them).
    static const QString plainName = TVLActionID::StaticClassInfo().ClassName();
    static const QString containerName = TVLActionIDContainer::StaticClassInfo().ClassName();
    // Children are matched by exact, case-sensitive element name, and other elements are skipped.
    // They are appended to the list as it stands, which is not emptied here.
    for (TVLXMLElement child = list.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.NameEquals(plainName, Qt::CaseSensitive)) {
            auto ref = std::make_unique<TVLActionID>(this);
            ref->ReadOwnProperties(document, child, readRoot, format, true);
            m_ActionList.Add(std::move(ref));
        } else if (child.NameEquals(containerName, Qt::CaseSensitive)) {
            auto ref = std::make_unique<TVLActionIDContainer>(this);
            ref->LoadWithFormat(document, child, readRoot, format, true);
            m_ActionList.Add(std::move(ref));
        }
    }
}

void TVLActionIDContainer::SaveToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat,
                                     quint8 mode)
{
    TVLXMLElement own = TVLXMLWriter::Write(*this, document, parent, propFormat);
    // If the writer gives no element, one named after the class is appended, so the ActionList
    // always has a parent.
    if (!own)
        own = parent.AppendElement(ClassName());
    TVLXMLElement list = own.AppendElement(QStringLiteral("ActionList"));
    for (int i = 0; i < m_ActionList.Count(); ++i)
        m_ActionList.GetItem(i)->SaveToXML(document, list, propFormat, mode);
}

void TVLActionIDContainer::CollectActionIDs(TVLActionIDList& list) const
{
    // The list is filled in preorder. It must be a non-owning list, since Add with a plain pointer
    // asserts that.
    for (int i = 0; i < m_ActionList.Count(); ++i) {
        TVLActionID* ref = m_ActionList.GetItem(i);
        list.Add(ref);
        if (const auto* container = dynamic_cast<const TVLActionIDContainer*>(ref))
            container->CollectActionIDs(list);
    }
}

void TVLActionIDContainer::PrepareContent(TVLReportRichView* richView, TVLActionLibrary* library)
{
    // The exported page's own library: the page shown may be another one.
    if (!richView || !library)
        return;
    // Only direct children are looked up here; references nested inside them are not.
    for (int i = 0; i < m_ActionList.Count(); ++i)
        if (TVLAction* action = library->FindAction(m_ActionList.GetItem(i)->ActionID()))
            action->PrepareContent(richView);
}

void TVLActionIDContainer::WriteScript(TScriptGenerator& generator, const QString& basePath)
{
    // In an export, the exported page's library; outside one (a single event written alone), the
    // library of the page shown.
    const TVLExportContext* context = generator.ExportContext();
    TVLActionLibrary* library = context ? &context->Library() : ActiveLibrary();
    if (!library)
        return;
    // Scripts come from direct children only, in list order.
    for (int i = 0; i < m_ActionList.Count(); ++i) {
        // A reference to an action the library does not hold (pasted from another page's data)
        // stays, and writes nothing.
        TVLAction* action = library->FindAction(m_ActionList.GetItem(i)->ActionID());
        if (!action)
            continue;
        // During an export, actions the context does not export are skipped.
        if (context && !context->Exports(*action))
            continue;
        action->WriteScript(generator, basePath);
    }
}

void TVLActionIDContainer::Clear()
{
    // References are removed from the back through RemoveActionID with its default library
    // argument.
    while (m_ActionList.Count() > 0)
        RemoveActionID(m_ActionList.GetItem(m_ActionList.Count() - 1));
}

void TVLActionIDContainer::RemoveActionID(TVLActionID* ref, TVLActionLibrary* deleteFrom)
{
    if (!ref)
        return;
    // The ID is read and the action deleted before Remove, because Remove deletes the reference
    // itself in an owning list.
    if (deleteFrom)
        deleteFrom->DeleteAction(ref->ActionID());
    m_ActionList.Remove(ref);
}

void TVLActionIDContainer::RemoveActionIDStr(const QString& id, TVLActionLibrary* deleteFrom)
{
    // The library deletion happens whether or not a reference with that ID is found.
    if (deleteFrom)
        deleteFrom->DeleteAction(id);
    if (TVLActionID* ref = FindActionID(id))
        m_ActionList.Remove(ref);
}

TVLActionID* TVLActionIDContainer::FindActionID(const QString& id) const
{
    // The search goes through nested containers too.
    return m_ActionList.FindByActionID(id);
}

TVLActionID* TVLActionIDContainer::InsertActionID(TVLActionIDClass refClass, const QString& id, int index)
{
    VE_ASSERT(refClass != nullptr, "InsertActionID needs a reference class");
    VE_ASSERT(index >= 0 && index <= m_ActionList.Count(), "Reference list index out of range");
    // The new reference is made with this container as its owner.
    std::unique_ptr<TVLActionID> ref = refClass->Create(this);
    ref->SetActionID(id);
    return m_ActionList.Insert(index, std::move(ref));
}

bool TVLActionIDContainer::ContainsActionID(const QString& id) const
{
    return FindActionID(id) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// TVLEvent

const TVLActionIDClassInfo& TVLEvent::StaticClassInfo()
{
    static const TVLActionIDClassInfo info(TrtClassBuilder<TVLEvent, TVLActionIDContainer>("TVLEvent")
        .Property("Name", &TVLEvent::m_Name));
    return info;
}

TVLEvent::TVLEvent(void* owner) : TVLActionIDContainer(owner)
{
}

void TVLEvent::Assign(const TVEPersistent& source)
{
    const auto* event = VEAssignSource(source, *this);
    if (event && event != this)
        AssignEvent(*event);
    else
        TVLActionIDContainer::Assign(source);
}

void TVLEvent::AssignEvent(const TVLEvent& other)
{
    // The name is copied first, then the container part, including the ID.
    VEAssignShared(m_Name, other.m_Name);
    AssignContainer(other);
}

bool TVLEvent::IsEqual(const TVLActionID* other) const
{
    const auto* event = dynamic_cast<const TVLEvent*>(other);
    // The name is compared first, then the container part.
    if (!event || event->m_Name != m_Name)
        return false;
    return TVLActionIDContainer::IsEqual(other);
}

// ---------------------------------------------------------------------------------------------
// TVLEventList

TVLEvent* TVLEventList::GetItem(int index) const
{
    VE_ASSERT(index >= 0 && index < Count(), "Event list index out of range");
    return m_Items[size_t(index)].get();
}

TVLEvent* TVLEventList::Add(std::unique_ptr<TVLEvent> event)
{
    VE_ASSERT(event != nullptr, "An event list cannot hold an empty entry");
    // A component registers six to eight events, one after the other.
    if (m_Items.empty())
        m_Items.reserve(8);
    m_Items.push_back(std::move(event));
    return m_Items.back().get();
}

// ---------------------------------------------------------------------------------------------
// TVLEventContainer

const TrtClassInfo& TVLEventContainer::StaticClassInfo()
{
    static const TrtClassInfo info(TrtClassBuilder<TVLEventContainer, TVEPersistent>("TVLEventContainer"));
    return info;
}

void TVLEventContainer::LoadFromXML(const TVLXMLDocument& document, TVLXMLElement element, bool readRoot)
{
    // The format is read from the EventList element, and every event is loaded in that format.
    const TVLXMLElement list = TVLXMLReader::FindElement(element, QStringLiteral("EventList"));
    if (!list)
        return;
    LoadEvents(document, list.FirstChildElement(), readRoot, DocumentFormat(document, list));
}

void TVLEventContainer::LoadEvents(const TVLXMLDocument& document, TVLXMLElement first, bool readRoot,
                                   TPropFormat format)
{
    // next carries the position of the last match from one child to the next, so the saved order
    // is tried first.
    int next = 0;
    for (TVLXMLElement child = first; child; child = child.NextSiblingElement()) {
        TVLEvent* event = FindEventStored(child, next);
        if (!event) {
            const QString name = GetXMLNameAttribute(child);
            event = FindEvent(name);
            VE_ASSERT(event != nullptr, ("the Event \"" + name + "\" do not exist in the container").toStdString());
        }
        // The element is found by its Name attribute; a document in the node form holds no Name
        // node, and an event must keep the name it is registered under (the shared one, not the
        // file's copy of it).
        const QString registered = event->Name();
        // With withName false, the fast path leaves the name alone; the full reader may still set
        // it, which is why the registered name is put back.
        event->LoadWithFormat(document, child, readRoot, format, false);
        event->SetName(registered);
    }
}

TVLXMLElement TVLEventContainer::FirstStoringEvent(TVLXMLElement list, const QStringList& registered)
{
    // What LoadEvents reads, looked at without reading it: anything else takes the full read (and its
    // errors).
    static const QString listName = QStringLiteral("ActionList");
    static const QString plainName = TVLActionID::StaticClassInfo().ClassName();
    static const QString containerName = TVLActionIDContainer::StaticClassInfo().ClassName();
    // Events are saved in the order they are registered: the name after the last one found is tried first.
    qsizetype next = 0;
    for (TVLXMLElement child = list.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const std::optional<QByteArrayView> name = child.Utf8Attribute("Name");
        // A child with no Name, or with a Name that is not registered, counts as storing
        // something, so the full read handles it.
        if (!name)
            return child;
        if (next < registered.size() && VLXMLUtf8Equals(*name, registered[next], Qt::CaseSensitive)) {
            ++next;
        } else {
            const auto known = std::find_if(registered.cbegin(), registered.cend(), [&name](const QString& known) {
                return VLXMLUtf8Equals(*name, known, Qt::CaseSensitive);
            });
            if (known == registered.cend())
                return child;
            // Example: registered [OnClick, OnFocus, OnLoad] with children OnClick, OnLoad.
            // OnClick matches at 0, so next becomes 1. OnLoad misses OnFocus, is found at 2, and
            // next becomes 3.
            next = known - registered.cbegin() + 1;
        }
        const std::optional<QByteArrayView> actionID = child.Utf8Attribute("ActionID");
        // A non-empty ActionID is content worth the full read.
        if (actionID && !actionID->isEmpty())
            return child;
        const TVLXMLElement actions = TVLXMLReader::FindElement(child, listName);
        for (TVLXMLElement ref = actions ? actions.FirstChildElement() : TVLXMLElement(); ref;
             ref = ref.NextSiblingElement()) {
            // Any plain or container reference in the event's ActionList counts as content.
            if (ref.NameEquals(plainName, Qt::CaseSensitive) || ref.NameEquals(containerName, Qt::CaseSensitive))
                return child;
        }
    }
    // A null element means every child is a registered event with no ID and no references.
    return {};
}

void TVLEventContainer::SaveToXML(TVLXMLDocument& document, TVLXMLElement parent, TPropFormat propFormat,
                                  quint8 mode)
{
    // The container's own element is always appended here, as is its EventList.
    TVLXMLElement own = parent.AppendElement(ClassName());
    TVLXMLElement list = own.AppendElement(QStringLiteral("EventList"));
    for (int i = 0; i < m_EventList.Count(); ++i)
        m_EventList.GetItem(i)->SaveToXML(document, list, propFormat, mode);
}

void TVLEventContainer::Assign(const TVEPersistent& source)
{
    const auto* other = VEAssignSource(source, *this);
    if (!other) {
        TVEPersistent::Assign(source);
        return;
    }
    if (other == this)
        return;
    // A copy of a component of the same kind holds the same events: they take the others' names
    // and references where they are instead of being destroyed and made again.
    const int count = other->m_EventList.Count();
    const TrtClassInfo* const plainEvent = &TVLEvent::StaticClassInfo();
    bool sameEvents = m_EventList.Count() == count;
    for (int i = 0; sameEvents && i < count; ++i) {
        const TrtClassInfo* kind = &other->m_EventList.GetItem(i)->ClassInfo();
        // The in-place path needs equal counts and both sides exactly TVLEvent at every position.
        sameEvents = kind == plainEvent && kind == &m_EventList.GetItem(i)->ClassInfo();
    }
    if (sameEvents) {
        for (int i = 0; i < count; ++i)
            m_EventList.GetItem(i)->AssignEvent(*other->m_EventList.GetItem(i));
        return;
    }
    // Otherwise the list is emptied and made again from copies.
    m_EventList.Clear();
    for (int i = 0; i < count; ++i) {
        const TVLEvent* original = other->m_EventList.GetItem(i);
        // FindEventClass finds only TVLEvent, so events of other classes are left out of the copy.
        const TVLActionIDClass eventClass = FindEventClass(original->ClassName());
        if (!eventClass)
            continue;
        std::unique_ptr<TVLActionID> copy = eventClass->Create(this);
        copy->Assign(*original);
        // The object made from that class info is cast to TVLEvent so the event list can own it.
        m_EventList.Add(std::unique_ptr<TVLEvent>(static_cast<TVLEvent*>(copy.release())));
    }
}

TVLEvent* TVLEventContainer::AddEvent(TVLActionIDClass eventClass, const QString& name)
{
    // The class must be TVLEvent or inherit from it, because the object made is cast to TVLEvent
    // below.
    VE_ASSERT(eventClass != nullptr && eventClass->InheritsFrom(TVLEvent::StaticClassInfo()),
              "AddEvent needs an event class");
    std::unique_ptr<TVLActionID> made = eventClass->Create(this);
    auto* event = static_cast<TVLEvent*>(made.release());
    m_EventList.Add(std::unique_ptr<TVLEvent>(event));
    // The known names are shared by every component's events.
    const qsizetype known = EventNames().indexOf(name);
    // Names that are not known are kept as given.
    event->SetName(known >= 0 ? EventNames()[known] : name);
    return event;
}

TVLEvent* TVLEventContainer::AddEventWithDescription(TVLActionIDClass eventClass, const QString& name,
                                                     const QString& description)
{
    TVLEvent* event = AddEvent(eventClass, name);
    event->SetDescription(description);
    return event;
}

TVLEvent* TVLEventContainer::AddKnownEvent(TKnownEvent known)
{
    // A plain TVLEvent is made here. Both texts are indexed by the enum's value, and the
    // static_assert ties that range to the table's length.
    TVLEvent* event = m_EventList.Add(std::make_unique<TVLEvent>(this));
    event->SetName(EventNames()[qsizetype(known)]);
    event->SetDescription(EventDescriptions()[qsizetype(known)]);
    return event;
}

void TVLEventContainer::ReplaceActionID(const QString& oldID, const QString& newID)
{
    for (int i = 0; i < m_EventList.Count(); ++i)
        m_EventList.GetItem(i)->ReplaceActionID(oldID, newID);
}

void TVLEventContainer::CollectActionIDs(TVLActionIDList& list) const
{
    for (int i = 0; i < m_EventList.Count(); ++i)
        m_EventList.GetItem(i)->CollectActionIDs(list);
}

void TVLEventContainer::PrepareContent(TVLReportRichView* richView, TVLActionLibrary* library)
{
    // A null view returns at once. The library is passed on, and each event returns when it is
    // null.
    if (!richView)
        return;
    for (int i = 0; i < m_EventList.Count(); ++i)
        m_EventList.GetItem(i)->PrepareContent(richView, library);
}

TVLEvent* TVLEventContainer::FindEventStored(TVLXMLElement element, int& next) const
{
    // Compared as stored (UTF-8), without making the name; FindEvent decides when nothing matches.
    const std::optional<QByteArrayView> stored = element.Utf8Attribute("Name");
    if (!stored)
        return nullptr;
    const int count = m_EventList.Count();
    // Events are saved in their order: the one after the last found is tried first. It is the first
    // of its name when no event before it has the same name.
    if (next < count) {
        const TVLEvent* guess = m_EventList.GetItem(next);
        if (VLXMLUtf8Equals(*stored, guess->Name(), Qt::CaseSensitive)) {
            // The guess is accepted only when no earlier event shares its name, so it agrees with
            // the full scan, which returns the first match. Example: events [OnClick, OnClick]
            // with next 1 and a stored OnClick fall through to the scan, which gives index 0.
            int before = 0;
            while (before < next && m_EventList.GetItem(before)->Name() != guess->Name())
                ++before;
            if (before == next)
                return m_EventList.GetItem(next++);
        }
    }
    for (int i = 0; i < count; ++i) {
        if (VLXMLUtf8Equals(*stored, m_EventList.GetItem(i)->Name(), Qt::CaseSensitive)) {
            // After a match, the next call first tries the event that follows it.
            next = i + 1;
            return m_EventList.GetItem(i);
        }
    }
    return nullptr;
}

TVLEvent* TVLEventContainer::FindEvent(const QString& name) const
{
    // Names are compared exactly and case-sensitively, and the first match is returned.
    for (int i = 0; i < m_EventList.Count(); ++i)
        if (m_EventList.GetItem(i)->Name() == name)
            return m_EventList.GetItem(i);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Lookups, event names and event functions

TVLActionIDClass FindActionIDClass(const QString& className)
{
    // Only these two exact class names are catalogued as references.
    if (className == u"TVLActionID")
        return &TVLActionID::StaticClassInfo();
    if (className == u"TVLActionIDContainer")
        return &TVLActionIDContainer::StaticClassInfo();
    return nullptr;
}

TVLActionIDClass FindEventClass(const QString& className)
{
    return className == u"TVLEvent" ? &TVLEvent::StaticClassInfo() : nullptr;
}

namespace {

struct TEventText
{
    const char* Name;
    const char* Description;
};

// QT_TRANSLATE_NOOP only marks the text for translation and leaves the source text in the table;
// EventDescriptions translates it.
constexpr TEventText EventTexts[] = {
    {"OnBlur", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the component looses the focus")},
    {"OnChange", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the content of the component changes")},
    {"OnClick", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the component has been clicked")},
    {"OnDblClick", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the component has been double-clicked")},
    {"OnFocus", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the component grabs the focus")},
    {"OnLoad", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the page has been loaded")},
    {"OnMouseOut", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the mouse leaves the visible part of the component")},
    {"OnMouseOver", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the mouse enters the visible part of the component")},
    {"OnReset", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the form has been reset to its original state")},
    {"OnResize", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the browser window has been resized")},
    {"OnSubmit", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the form has been submitted")},
    {"OnTimer", QT_TRANSLATE_NOOP("CoreActionID", "Occurs each time the delay has elapsed")},
    {"OnUnload", QT_TRANSLATE_NOOP("CoreActionID", "Occurs when the page is unloaded (address change or browser closed)")},
};
// The table must hold as many entries as the enum values up to OnUnload, so indexing by a known
// event stays inside it.
static_assert(std::size(EventTexts) == size_t(TKnownEvent::OnUnload) + 1, "a text for each known event");

// Translated once: every component of a page shares these texts.
const QStringList& EventDescriptions()
{
    // The lambda runs once, on the first call, so the texts follow the translator installed at
    // that time.
    static const QStringList descriptions = [] {
        QStringList list;
        for (const TEventText& text : EventTexts)
            list.append(QCoreApplication::translate("CoreActionID", text.Description));
        return list;
    }();
    return descriptions;
}

} // namespace

const QStringList& EventNames()
{
    // The names follow EventTexts' order, so an index into them also picks the matching
    // description.
    static const QStringList names = [] {
        QStringList list;
        for (const TEventText& text : EventTexts)
            list.append(QString::fromLatin1(text.Name));
        return list;
    }();
    return names;
}

const QString& KnownEventName(TKnownEvent event)
{
    // The reference points into a static list that lasts for the whole run.
    return EventNames()[qsizetype(event)];
}

QString EventDescription(const QString& eventName)
{
    const qsizetype index = EventNames().indexOf(eventName);
    // A name that is not known gives an empty string.
    return index >= 0 ? EventDescriptions()[index] : QString();
}

void WriteEventFunction(TScriptGenerator& generator, const QString& componentName, TVLEvent& event,
                        const QString& basePath)
{
    // An event with no direct references writes no function at all.
    if (event.ActionList().Count() == 0)
        return;
    // Example: component Button1 with event OnClick gives the line "function FnButton1OnClick()".
    generator.AddLine(QStringLiteral("function Fn") + componentName + event.Name() + QStringLiteral("()"));
    generator.BeginBlock(true);
    // The guard closes the block even when WriteScript throws.
    auto close = MakeScopeGuard([&generator] { generator.EndBlock(true); });
    event.WriteScript(generator, basePath);
}
