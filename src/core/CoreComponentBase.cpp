// The base of every page component kind: events, action references, copies, reading and writing.

#include "CoreComponentBase.h"

#include "CoreActionLibrary.h"
#include "CoreComponentLoad.h"
#include "CoreComponents.h"
#include "CoreItemDescription_Utils.h"
#include "CoreScriptGenerator.h"
#include "CoreUtils.h"
#include "VEDocument.h"
#include "VEScopeGuard.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>
#include <typeinfo>
#include <utility>

namespace {

constexpr const char* TrContext = "CoreComponentBase";

// The identities of the tree while live components are rebuilt from copies: what the tree held
// when the outermost rebuild began (its old children gone), and each copy put back once checked.
// A copy is checked against these sets, not by a walk of the tree each; and the editor names the
// copies it makes meanwhile through one set of fresh names, as a read does.
class TLiveRebuild
{
public:
    // Coming: how many copies are expected to join, so that the sets are made large enough once
    // rather than hashing every identity again each time they grow.
    TLiveRebuild(TVEDocument& document, TVEComponent& root, qsizetype coming)
        : m_Document(document), m_OuterNames(document.FreshNames()), m_Outer(s_Current)
    {
        Collect(root);
        m_IDs.reserve(m_IDs.size() + coming);
        m_Names.reserve(m_Names.size() + coming);
        if (!m_OuterNames)
            m_Document.SetFreshNames(&m_FreshNames);
        s_Current = this;
    }
    ~TLiveRebuild()
    {
        s_Current = m_Outer;
        if (!m_OuterNames)
            m_Document.SetFreshNames(nullptr);
    }
    TLiveRebuild(const TLiveRebuild&) = delete;
    TLiveRebuild& operator=(const TLiveRebuild&) = delete;

    static TLiveRebuild* Current() { return s_Current; }

    bool HoldsID(const QString& id) const { return m_IDs.contains(id); }
    bool HoldsName(const QString& name) const { return m_Names.contains(ComponentNameKey(name)); }
    void Add(const TVEComponent& component)
    {
        m_IDs.insert(component.ID());
        m_Names.insert(ComponentNameKey(component.Name()));
    }

private:
    void Collect(const TVEComponent& node)
    {
        Add(node);
        for (const TVEComponent* child : node.Children())
            Collect(*child);
    }

    TVEDocument& m_Document;
    TVEFreshNames* m_OuterNames;
    TVEFreshNames m_FreshNames;
    QSet<QString> m_IDs;
    QSet<QString> m_Names;
    TLiveRebuild* m_Outer;
    static inline TLiveRebuild* s_Current = nullptr;
};

// The names of the events each kind of component registers (the same for every component of the
// kind), learnt from the first of its components whose events were read.
QHash<const TrtClassInfo*, QStringList>& RegisteredEventNames()
{
    static QHash<const TrtClassInfo*, QStringList> names;
    return names;
}

bool IsInSubtree(const TVEComponent* node, const TVEComponent& root)
{
    for (; node; node = node->Parent()) {
        if (node == &root)
            return true;
    }
    return false;
}

} // namespace

const TVEComponentClassInfo& TCoreComponentBase::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TCoreComponentBase, TVEComponent>("TCoreComponentBase")
        .Property("Visibility", &TCoreComponentBase::Visibility, &TCoreComponentBase::SetVisibility));
    return info;
}

TCoreComponentBase::TCoreComponentBase(TVEDocument* document)
    : TVEComponent(document), m_Events(std::make_unique<TVLEventContainer>())
{
}

TCoreComponentBase::~TCoreComponentBase()
{
    // The children go before the events of their container.
    ClearChildren();
}

// ---------------------------------------------------------------------------------------------
// State

const TArrayActionsClass& TCoreComponentBase::AllowedActions() const
{
    static const TArrayActionsClass none;
    return m_AllowedActions ? *m_AllowedActions : none;
}

void TCoreComponentBase::SetMainPropertyName(const QString& name)
{
    if (name != m_MainPropertyName)
        m_MainPropertyName = name;
}

void TCoreComponentBase::EnsureEvents() const
{
    if (m_EventsCreated)
        return;
    auto* self = const_cast<TCoreComponentBase*>(this);
    // Events blanked by an assignment were left as they were (see Assign): they go now.
    if (self->m_Events->EventList().Count() > 0)
        self->m_Events = std::make_unique<TVLEventContainer>();
    m_EventsCreated = true;
    self->CreateEvents();
}

TVLEventContainer& TCoreComponentBase::Events()
{
    EnsureEvents();
    return *m_Events;
}

const TVLEventContainer& TCoreComponentBase::Events() const
{
    EnsureEvents();
    return *m_Events;
}

QString TCoreComponentBase::Visibility() const
{
    return m_Visible ? QStringLiteral("visible") : QStringLiteral("hidden");
}

void TCoreComponentBase::SetVisibility(const QString& value)
{
    m_Visible = value != QLatin1String("hidden");
}

int TCoreComponentBase::ClientWidth() const
{
    return VEClampToInt32(GetClientArea().Width());
}

int TCoreComponentBase::ClientHeight() const
{
    return VEClampToInt32(GetClientArea().Height());
}

bool TCoreComponentBase::IsInEditorTree() const
{
    return m_OwnerDocument && m_OwnerDocument->Editing() && m_OwnerDocument->Root()
           && GetRoot() == m_OwnerDocument->Root();
}

bool TCoreComponentBase::IsInstanceOfAny(const TVEComponentClassArray& classes) const
{
    for (TVEComponentClass componentClass : classes) {
        if (componentClass && ClassType().InheritsFrom(*componentClass))
            return true;
    }
    return false;
}

std::vector<TCoreComponentBase*> TCoreComponentBase::PageChildren() const
{
    std::vector<TCoreComponentBase*> children;
    if (!IsContainer())
        return children;
    children.reserve(size_t(Children().Count()));
    // The class description tells a page component (every kind describes its class) without the
    // cost of a dynamic cast for each of a page's thousands of children.
    const TrtClassInfo& pageComponent = StaticClassInfo();
    for (TVEComponent* child : Children()) {
        if (child->ClassType().InheritsFrom(pageComponent))
            children.push_back(static_cast<TCoreComponentBase*>(child));
    }
    return children;
}

// ---------------------------------------------------------------------------------------------
// Copying

TCoreComponentBase& TCoreComponentBase::AddCopiedChild(TVEComponentClass componentClass, bool live,
                                                       const std::function<void(TCoreComponentBase&)>& prepare)
{
    if (live) {
        TVEFreshNames* const previous = m_OwnerDocument->FreshNames();
        if (TCoreTreeLoad* load = TCoreTreeLoad::Current())
            m_OwnerDocument->SetFreshNames(&load->FreshNames());
        auto restore = MakeScopeGuard([this, previous] { m_OwnerDocument->SetFreshNames(previous); });
        TVEDocumentEditing& editing = *m_OwnerDocument->Editing();
        TVEComponent* added = nullptr;
        if (prepare) {
            added = &editing.AddPreparedComponent(*this, componentClass, [&prepare](TVEComponent& c) {
                auto* copy = dynamic_cast<TCoreComponentBase*>(&c);
                VE_ASSERT(copy != nullptr, "Only page components can be children of a page component");
                prepare(*copy);
            });
        } else {
            added = &editing.AddComponentAt(*this, componentClass, {0, 0}, false);
        }
        auto* child = dynamic_cast<TCoreComponentBase*>(added);
        VE_ASSERT(child && child->Parent() == this, "A copied child did not land in its container");
        return *child;
    }
    std::unique_ptr<TVEComponent> created = componentClass->Create(m_OwnerDocument);
    auto* child = dynamic_cast<TCoreComponentBase*>(created.get());
    VE_ASSERT(child != nullptr, "Only page components can be children of a page component");
    AddChild(std::move(created));
    if (prepare)
        prepare(*child);
    return *child;
}

void TCoreComponentBase::Assign(const TVEPersistent& source)
{
    const auto* other = VEAssignSource(source, *this);
    if (!other) {
        TVEComponent::Assign(source);
        return;
    }
    if (other == this)
        return;
    VE_ASSERT(!IsInSubtree(other, *this), "A component cannot be assigned from its own subtree");

    // Events not made yet hold no references: a copy of a component of the same kind whose events
    // were never asked for gets its events made afresh too, when first asked. That spares making,
    // copying and keeping the events of blank copies (undo snapshots of new components).
    // The events such a copy blanks are only marked unmade: they are destroyed when the events are
    // next asked for, or with the component. An Undo that blanks the events of many components and
    // then takes them off the page touches none of them.
    if (!other->m_EventsCreated && typeid(*other) == typeid(*this)) {
        m_EventsCreated = false;
    } else {
        Events().Assign(other->Events());
    }

    // Identity, not an ID lookup, tells a live component from a detached copy.
    const bool live = IsInEditorTree();
    while (!Children().IsEmpty()) {
        TVEComponent* child = Children()[Children().Count() - 1];
        if (live) {
            VE_ASSERT(m_OwnerDocument->Find(child->ID()) == child, "Two components of the tree share an ID");
            m_OwnerDocument->Editing()->DeleteComponent(*child, false);
        } else {
            RemoveChild(child);
        }
    }
    VE_ASSERT(Children().IsEmpty(), "No component should be present in the componentlist");

    // The outermost live rebuild collects the tree's identities once; the copies' own rebuilds share it.
    std::optional<TLiveRebuild> ownRebuild;
    if (live && !other->Children().IsEmpty() && !TLiveRebuild::Current())
        ownRebuild.emplace(*m_OwnerDocument, *GetRoot(), other->Children().Count());
    for (const TVEComponent* original : other->Children()) {
        const TVEComponentClass componentClass = ComponentClassFromName(original->ClassName());
        if (!componentClass)
            continue;
        // The editor's host hears of a copy put back into the tree once it carries the identity it
        // keeps, its own children put back before it.
        AddCopiedChild(componentClass, live, [original, live](TCoreComponentBase& copy) {
            copy.Assign(*original);
            if (!live)
                return;
            // A copy put back into the tree never duplicates an identity the tree holds elsewhere
            // (the original may have moved out of this container since the copy was taken): not
            // one the tree held around this rebuild, nor one of the copies put back before it,
            // its own children among them.
            TLiveRebuild& rebuild = *TLiveRebuild::Current();
            if (rebuild.HoldsID(copy.ID()))
                copy.SetID(NewGUIDString());
            if (rebuild.HoldsName(copy.Name()))
                copy.MakeUniqueName();
            rebuild.Add(copy);
        });
    }

    TVEComponent::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// Events

void TCoreComponentBase::CreateEvents()
{
}

void TCoreComponentBase::SetEventActions(const QString& eventName, const QString& value,
                                         const TVLActionIDContainer& actions)
{
    TVLActionIDContainer* target = GetActionsFromEventStr(eventName, value);
    if (!target)
        return;
    TVLActionLibrary* library = nullptr;
    if (GetDocumentActionLibrary(m_OwnerDocument, library))
        library->PurgeRemovedActions(actions, *target);
    target->Assign(actions);
}

const QString& NoneEntry()
{
    static const QString none = QStringLiteral("--- NONE ---");
    return none;
}

void TCoreComponentBase::MakeFormField()
{
    m_FormFieldName = NoneEntry();
}

void TCoreComponentBase::SetFormFieldName(const QString& formName)
{
    if (m_FormFieldName)
        *m_FormFieldName = formName;
}

TVLActionLibrary* TCoreComponentBase::PageLibrary()
{
    auto* root = dynamic_cast<TCoreComponentBase*>(GetRoot());
    return root ? root->PageActionLibrary() : nullptr;
}

TVLValueContainer* TCoreComponentBase::OwnValues() const
{
    return const_cast<TCoreComponentBase*>(this)->GetValueContainer();
}

void TCoreComponentBase::ReplaceActionID(const QString& oldID, const QString& newID)
{
    // Events not made yet name no action.
    if (m_EventsCreated)
        m_Events->ReplaceActionID(oldID, newID);
    if (TVLValueContainer* values = OwnValues())
        values->ReplaceActionID(oldID, newID);
    for (TCoreComponentBase* child : PageChildren())
        child->ReplaceActionID(oldID, newID);
}

TVLActionIDContainer* TCoreComponentBase::GetActionsFromEventStr(const QString& eventName, const QString& value)
{
    if (TVLEvent* event = Events().FindEvent(eventName))
        return event;
    TVLValueContainer* values = OwnValues();
    if (values && !eventName.isEmpty() && eventName == ValueListEventName())
        return values->ActionsOfValue(value);
    return nullptr;
}

int TCoreComponentBase::GetEventActionCount(const QString& eventName, const QString& value)
{
    TVLValueContainer* values = OwnValues();
    if (values && value.isEmpty() && !eventName.isEmpty() && eventName == ValueListEventName())
        return values->GetActionCount();
    const TVLActionIDContainer* actions = GetActionsFromEventStr(eventName, value);
    return actions ? actions->GetActionCount() : 0;
}

void TCoreComponentBase::CollectActionIDs(TVLActionIDList& list) const
{
    if (m_EventsCreated)
        m_Events->CollectActionIDs(list);
    if (const TVLValueContainer* values = OwnValues())
        values->CollectActionIDs(list);
    for (TCoreComponentBase* child : PageChildren())
        child->CollectActionIDs(list);
}

void TCoreComponentBase::GetEventNames(QStringList& list) const
{
    const TVLEventList& events = Events().EventList();
    for (int i = 0; i < events.Count(); ++i)
        list.append(events.GetItem(i)->Name());
    if (OwnValues() && !ValueListEventName().isEmpty())
        list.append(ValueListEventName());
}

QStringList TCoreComponentBase::GetEventNames() const
{
    QStringList list;
    GetEventNames(list);
    return list;
}

QString TCoreComponentBase::EventAttributes() const
{
    QString text;
    const TVLEventList& events = Events().EventList();
    for (int i = 0; i < events.Count(); ++i) {
        const TVLEvent* event = events.GetItem(i);
        if (event->ActionList().Count() == 0 || event->Name().isEmpty())
            continue;
        const QString attribute = event->Name().left(1).toLower() + event->Name().mid(1);
        text += QLatin1Char(' ') + attribute + QStringLiteral("=\"Fn") + Name() + event->Name() + QStringLiteral("()\"");
    }
    return text;
}

void TCoreComponentBase::WriteEventFunctions(TScriptGenerator& generator, const QString& basePath)
{
    const TVLEventList& events = Events().EventList();
    for (int i = 0; i < events.Count(); ++i)
        WriteEventFunction(generator, Name(), *events.GetItem(i), basePath);
}

QString TCoreComponentBase::ScriptObject() const
{
    return QStringLiteral("getObject(\"") + EscapeText(Name(), true) + QStringLiteral("\")");
}

// ---------------------------------------------------------------------------------------------
// Export

void TCoreComponentBase::WriteHTML(TScriptGenerator& generator, const QString& basePath,
                                   const TVEComponentList& components, const TVEComponentClassArray& excludedClasses)
{
    for (TCoreComponentBase* child : PageChildren())
        child->WriteHTML(generator, basePath, components, excludedClasses);
}

void TCoreComponentBase::WriteCSS(TScriptGenerator& generator)
{
    for (TCoreComponentBase* child : PageChildren())
        child->WriteCSS(generator);
}

void TCoreComponentBase::PrepareContent(TVLReportRichView* reportRichView, TVLActionLibrary* library)
{
    if (!reportRichView)
        return;
    Events().PrepareContent(reportRichView, library);
    if (TVLValueContainer* values = OwnValues())
        values->PrepareContent(reportRichView, library);
    for (TCoreComponentBase* child : PageChildren())
        child->PrepareContent(reportRichView, library);
}

void TCoreComponentBase::WriteScript(TScriptGenerator& generator, const TVEComponentList& components,
                                     const QString& basePath)
{
    for (TCoreComponentBase* child : PageChildren())
        child->WriteScript(generator, components, basePath);
}

void TCoreComponentBase::AddRequiredFunctions(TVLRequiredFunctions& /*functions*/,
                                              const TVEComponentList& /*components*/) const
{
}

// ---------------------------------------------------------------------------------------------
// Inspector

void TCoreComponentBase::FillItemDescriptions(TVLItemDescriptionList& list)
{
    list.AddItem<TVLItemDescription>(QStringLiteral("Name"), QCoreApplication::translate(TrContext, "Design"),
                                     QCoreApplication::translate(TrContext, "Name"), TVLItemEditorKind::Text, false);
    AddLayoutRows(list);
}

// ---------------------------------------------------------------------------------------------
// Seams

void TCoreComponentBase::GetLoadRules(TCoreLoadRules& /*rules*/) const
{
}

void TCoreComponentBase::RenamedOnLoad(const QString& /*oldName*/, TCoreLoadFormFields& /*formFields*/)
{
}

TVLValueContainer* TCoreComponentBase::GetValueContainer()
{
    return nullptr;
}

QString TCoreComponentBase::ValueListEventName() const
{
    return QString();
}

bool TCoreComponentBase::ReplaceRichText(const QByteArray& /*stream*/)
{
    return false;
}

void TCoreComponentBase::RenameReferences(const std::vector<TCoreComponentBase*>& components, const QString& propName,
                                          const QString& oldName, const QString& newName)
{
    for (TCoreComponentBase* component : components) {
        const TrtPropInfo* prop = component->ClassInfo().FindProperty(propName);
        if (!prop || prop->Kind() != pkString || !prop->IsWritable())
            continue;
        if (prop->GetRaw(*component).toString() == oldName)
            prop->SetRaw(*component, QVariant(newName));
    }
}

// ---------------------------------------------------------------------------------------------
// Page files

TVLXMLElement TCoreComponentBase::SaveToXML(TVLXMLDocument& doc, TVLXMLElement parent, TPropFormat format, quint8 mode)
{
    TVLXMLElement own = TVLXMLWriter::Write(*this, doc, parent, format);
    if (!own)
        own = parent ? parent.AppendElement(ClassName()) : doc.CreateRoot(ClassName());
    if (IsContainer()) {
        TVLXMLElement list = own.AppendElement(QStringLiteral("ComponentList"));
        for (TCoreComponentBase* child : PageChildren())
            child->SaveToXML(doc, list, format, mode);
    }
    Events().SaveToXML(doc, own, format, mode);
    return own;
}

TCoreComponentBase& TCoreComponentBase::AddLoadedChild(TVEComponentClass componentClass)
{
    const bool live = IsInEditorTree();
    TCoreComponentBase& child = AddCopiedChild(componentClass, live);
    if (!live) {
        // As the editor places a new component: a fresh name, at (0, 0) with the class's size.
        if (TCoreTreeLoad* load = TCoreTreeLoad::Current())
            load->FreshNames().MakeUniqueName(child);
        else
            child.MakeUniqueName();
        child.SetLeft(0);
        child.SetTop(0);
        child.SetWidth(componentClass->GetDefaultWidth());
        child.SetHeight(componentClass->GetDefaultHeight());
    }
    return child;
}

const TCoreTreeLoad::TKindRules& TCoreComponentBase::KindRules(TCoreTreeLoad& load)
{
    if (const TCoreTreeLoad::TKindRules* known = load.FindKindRules(&ClassInfo()))
        return *known;
    TCoreTreeLoad::TKindRules made;
    GetLoadRules(made.Rules);
    // Counts are clamped to what the inspector would accept: the kind's own integer rows.
    made.Limits.resize(made.Rules.Rules().size());
    if (made.Rules.HasClamps()) {
        TVLItemDescriptionList rows;
        FillItemDescriptions(rows);
        made.MainPropertyName = MainPropertyName();
        for (size_t i = 0; i < made.Rules.Rules().size(); ++i) {
            const TCoreLoadRules::TRule& rule = made.Rules.Rules()[i];
            if (rule.Kind != TCoreLoadRules::lrClamp)
                continue;
            const TVLIntegerItemDescription* row = nullptr;
            for (int r = 0; r < rows.Count() && !row; ++r) {
                if (rows.GetItem(r).PropertyName() == rule.PropertyName)
                    row = dynamic_cast<const TVLIntegerItemDescription*>(&rows.GetItem(r));
            }
            VE_ASSERT(row != nullptr, "No integer row limits the property " + rule.PropertyName.toStdString());
            made.Limits[i] = {row->MinValue(), row->MaxValue()};
        }
    }
    // The property names are told apart once per kind, not for every component.
    const std::vector<const TrtPropInfo*>& props = ClassInfo().Properties();
    made.Roles.resize(props.size(), TCoreTreeLoad::prOther);
    made.PropRules.resize(props.size());
    for (size_t p = 0; p < props.size(); ++p) {
        const QString& name = props[p]->Name();
        if (name == QLatin1String("ID"))
            made.Roles[p] = TCoreTreeLoad::prID;
        else if (name == QLatin1String("Name"))
            made.Roles[p] = TCoreTreeLoad::prName;
        else if (name == QLatin1String("Width") || name == QLatin1String("Height"))
            made.Roles[p] = TCoreTreeLoad::prSize;
        else if (name == QLatin1String("Left") || name == QLatin1String("Top"))
            made.Roles[p] = TCoreTreeLoad::prPosition;
        else if (name == QLatin1String("Visibility"))
            made.Roles[p] = TCoreTreeLoad::prVisibility;
        else if (name == QLatin1String("ZOrder"))
            made.Roles[p] = TCoreTreeLoad::prZOrder;
        for (size_t i = 0; i < made.Rules.Rules().size(); ++i) {
            if (made.Rules.Rules()[i].PropertyName == name)
                made.PropRules[p].push_back(int(i));
        }
    }
    return load.AddKindRules(&ClassInfo(), std::move(made));
}

void TCoreComponentBase::ReadChildren(const TVLXMLDocument& doc, TVLXMLElement list, bool loadID, bool loadName)
{
    TVLKindByName<TVEComponentClass> classOf(&ComponentClassFromName);
    for (TVLXMLElement element = list.FirstChildElement(); element; element = element.NextSiblingElement()) {
        if (const TVEComponentClass componentClass = classOf(element)) {
            AddLoadedChild(componentClass).LoadFromXML(doc, element, false, loadID, loadName);
        } else if (TCoreLoadSession* session = TCoreLoadSession::Current()) {
            session->AddUnknownKind(element.Name());
        }
    }
}

void TCoreComponentBase::ReadOwnElement(const TVLXMLDocument& doc, TVLXMLElement element, bool loadID,
                                        bool loadName, TCoreTreeLoad& load)
{
    TCoreStoredIdentity stored = ReadOwnProperties(doc, element, KindRules(load), IsRoot());
    stored.KeepOnly(loadID, loadName);
    load.SetStored(*this, std::move(stored));
}

TCoreStoredIdentity TCoreComponentBase::ReadOwnProperties(const TVLXMLDocument& doc, TVLXMLElement element,
                                                          const TCoreTreeLoad::TKindRules& kind, bool root)
{
    // What filling the rows would have left behind (the first of a kind filled them).
    if (kind.Rules.HasClamps())
        SetMainPropertyName(kind.MainPropertyName);
    const TCoreLoadRules& rules = kind.Rules;
    const std::vector<std::pair<int, int>>& limits = kind.Limits;

    TCoreStoredIdentity stored;
    const TVLXMLReadFilter filter = [&](const TrtPropInfo& prop, int place, std::optional<QString>& text) -> bool {
        VE_ASSERT(place >= 0 && size_t(place) < kind.Roles.size() && ClassInfo().Properties()[size_t(place)] == &prop,
                  "A property read outside its kind's places");
        const TCoreTreeLoad::TPropRole role = kind.Roles[size_t(place)];
        switch (role) {
        // Identity is applied by the checks once the whole tree has been read.
        case TCoreTreeLoad::prID:
            stored.ID = text;
            return false;
        case TCoreTreeLoad::prName:
            stored.Name = text;
            return false;
        case TCoreTreeLoad::prSize:
            if (root)
                break;
            [[fallthrough]];
        case TCoreTreeLoad::prPosition: {
            const bool size = role == TCoreTreeLoad::prSize;
            qint64 value = 0;
            if (text && StrictInteger(*text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value)) {
                const qint64 low = size ? 0 : -VLMaxComponentPosition;
                const qint64 high = size ? VLMaxComponentSize : VLMaxComponentPosition;
                if (value < low || value > high)
                    throw EOmniXMLPersistent(QStringLiteral("Invalid %1 value (%2): it must lie between %3 and %4.")
                                                 .arg(prop.Name(), *text)
                                                 .arg(low)
                                                 .arg(high)
                                                 .toStdString());
            }
            return true;
        }
        // A missing Visibility leaves what Visible said.
        case TCoreTreeLoad::prVisibility:
            return text.has_value();
        case TCoreTreeLoad::prZOrder: {
            // A component of the tree read where it was just added, on top of its siblings, takes
            // its stored place as a restored one does: while the places are held back (a paste),
            // together with the others, instead of one shift of its siblings each.
            const TVEComponent* parent = Parent();
            qint64 value = 0;
            if (text && parent && parent->Children()[parent->Children().Count() - 1] == this && IsInEditorTree()
                && StrictInteger(*text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value)) {
                m_OwnerDocument->PlaceRestored(*this, int(value));
                return false;
            }
            break;
        }
        case TCoreTreeLoad::prOther:
            break;
        }
        for (const int i : kind.PropRules[size_t(place)]) {
            const TCoreLoadRules::TRule& rule = rules.Rules()[size_t(i)];
            if (rule.Kind == TCoreLoadRules::lrKeyword) {
                text = AllowedValue(text.value_or(QString()), rule.Allowed, rule.Default);
            } else if (qint64 value = 0; text && SetterInteger(*text, value)) {
                const qint64 clamped = std::clamp<qint64>(value, limits[size_t(i)].first, limits[size_t(i)].second);
                if (clamped != value)
                    text = QString::number(clamped);
            }
        }
        return true;
    };
    TVLXMLReader::Read(*this, doc, element, false, filter);
    return stored;
}

QStringList TCoreComponentBase::RegisteredEvents()
{
    auto& known = RegisteredEventNames();
    const auto names = known.constFind(&ClassInfo());
    if (names != known.cend())
        return *names;
    QStringList registered;
    const TVLEventList& events = Events().EventList();
    for (int i = 0; i < events.Count(); ++i)
        registered.append(events.GetItem(i)->Name());
    known.insert(&ClassInfo(), registered);
    return registered;
}

void TCoreComponentBase::ReadEvents(const TVLXMLDocument& doc, TVLXMLElement events)
{
    auto& known = RegisteredEventNames();
    const auto names = known.constFind(&ClassInfo());
    ReadEvents(doc, events, names != known.cend() ? &*names : nullptr);
}

void TCoreComponentBase::ReadEvents(const TVLXMLDocument& doc, TVLXMLElement events, const QStringList* registered)
{
    // Events not made yet are made fresh when first asked for: when the stored ones name no action,
    // reading them would only make what that makes, so they are left unmade (most components of a
    // page have no action; a large page or paste then makes no events at all).
    const bool fresh = !m_EventsCreated;
    if (fresh && registered) {
        const TVLXMLElement list = TVLXMLReader::FindElement(events, QStringLiteral("EventList"));
        if (!list)
            return;
        // Stored events that would leave fresh ones as they are (most of them) are passed over once:
        // the events are made, and read, only from the first one that changes them.
        if (const TPropFormat format = DocumentFormat(doc, list); format == fmtAttr) {
            if (const TVLXMLElement first = TVLEventContainer::FirstStoringEvent(list, *registered))
                Events().LoadEvents(doc, first, false, format);
            return;
        }
    }
    Events().LoadFromXML(doc, events, false);
    // Made by this read, which adds no event: these are the ones the kind registers.
    if (fresh && !registered)
        RegisteredEvents();
}

void TCoreComponentBase::LoadFromXML(const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot, bool loadID,
                                     bool loadName)
{
    if (readRoot)
        element = TVLXMLReader::FindElement(element, ClassName());
    TCoreTreeLoad::TScope scope;
    TCoreTreeLoad& load = scope.Load();
    if (load.Depth() > VLMaxComponentDepth)
        throw EOmniXMLPersistent("Components are nested deeper than 256 levels.");
    load.Register(*this);
    try {
        if (element) {
            ReadOwnElement(doc, element, loadID, loadName, load);
            const TVLXMLElement events = TVLXMLReader::FindElement(element, QStringLiteral("TVLEventContainer"));
            if (events)
                ReadEvents(doc, events);
            if (IsContainer())
                ReadChildren(doc, TVLXMLReader::FindElement(element, QStringLiteral("ComponentList")), loadID,
                             loadName);
        }
    } catch (...) {
        // What was read stays, with its stored identity where the checks allow it; the read's own
        // failure is the one reported.
        try {
            scope.Finish();
        } catch (...) {
        }
        throw;
    }
    scope.Finish();
}
