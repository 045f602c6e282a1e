// What keeps a page read from a file or the clipboard sound: load rules, identity checks and renames.

#include "CoreComponentLoad.h"

#include "CoreActionLibrary.h"
#include "CoreComponentBase.h"
#include "VEAssert.h"
#include "VEDocument.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

TCoreLoadSession*& CurrentSession()
{
    static TCoreLoadSession* session = nullptr;
    return session;
}

TCoreTreeLoad*& CurrentTreeLoad()
{
    static TCoreTreeLoad* load = nullptr;
    return load;
}

// Adds Key to Set; true when it was not there. One look where a test and an insertion take two.
bool InsertedNew(QSet<QString>& set, const QString& key)
{
    const qsizetype before = set.size();
    set.insert(key);
    return set.size() != before;
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void RetargetActions(TVLActionContainer& actions, const std::vector<TCoreLoadRename>& renames)
{
    if (renames.empty())
        return;
    // One table of the renames (the first of a stored name wins), not a search of them per action:
    // a received page may rename every component, each the target of actions.
    QHash<QString, QString> newNames;
    newNames.reserve(qsizetype(renames.size()));
    for (const TCoreLoadRename& rename : renames)
        if (!newNames.contains(rename.OldName))
            newNames.insert(rename.OldName, rename.NewName);
    for (int i = 0; i < actions.Actions().Count(); ++i) {
        TVLAction* action = actions.Actions().GetItem(i);
        const auto found = newNames.constFind(action->DstCmp());
        if (found != newNames.cend())
            action->SetDstCmp(found.value());
    }
}

qsizetype CountTree(const TVEComponent& node)
{
    qsizetype count = 1;
    for (const TVEComponent* child : node.Children())
        count += CountTree(*child);
    return count;
}

template <typename TLoaded>
void CollectOutside(TVEComponent& node, const TLoaded& loaded, QSet<QString>& ids, QSet<QString>& names)
{
    if (loaded.find(&node) == loaded.end()) {
        ids.insert(node.ID());
        names.insert(ComponentNameKey(node.Name()));
    }
    for (TVEComponent* child : node.Children())
        CollectOutside(*child, loaded, ids, names);
}

} // namespace

bool IsValidComponentName(const QString& name)
{
    if (name.isEmpty() || !IsAsciiLetter(name[0]))
        return false;
    for (const QChar c : name) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

bool IsComponentIDForm(const QString& id)
{
    return IsGUIDString(id);
}

// Names are mostly ASCII, where folding lowers A to Z and nothing else; only a name with other
// characters takes Qt's full folding.
QString ComponentNameKey(const QString& name)
{
    QString key(name.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    const char16_t* in = reinterpret_cast<const char16_t*>(name.constData());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = in[i];
        if (c >= 0x80)
            return name.toCaseFolded();
        out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    return key;
}

bool SetterInteger(const QString& text, qint64& value)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+')))
        negative = trimmed[i++] == QLatin1Char('-');
    int base = 10;
    if (i < trimmed.size() && trimmed[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < trimmed.size() && trimmed[i] == QLatin1Char('0') &&
               (trimmed[i + 1] == QLatin1Char('x') || trimmed[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i == trimmed.size())
        return false;
    constexpr quint64 Limit = quint64(std::numeric_limits<qint64>::max()) + 1;
    quint64 magnitude = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude > Limit / quint64(base) ? Limit : std::min(Limit, magnitude * quint64(base) + quint64(digit));
    }
    if (negative)
        value = magnitude >= Limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    else
        value = magnitude >= Limit ? std::numeric_limits<qint64>::max() : qint64(magnitude);
    return true;
}

QString AllowedValue(const QString& text, const QStringList& allowed, const QString& defaultValue)
{
    for (const QString& entry : allowed) {
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return defaultValue;
}

const QStringList& BackImageRepeatModes()
{
    static const QStringList modes{QStringLiteral("repeat"), QStringLiteral("repeat-x"), QStringLiteral("repeat-y"),
                                   QStringLiteral("no-repeat")};
    return modes;
}

const QStringList& BackImageAttachements()
{
    static const QStringList attachements{QStringLiteral("scroll"), QStringLiteral("fixed")};
    return attachements;
}

// ---------------------------------------------------------------------------------------------
// TCoreLoadRules

void TCoreLoadRules::Keyword(const QString& propertyName, const QStringList& allowed, const QString& defaultValue)
{
    m_Rules.push_back({propertyName, lrKeyword, allowed, defaultValue});
}

void TCoreLoadRules::Clamp(const QString& propertyName)
{
    m_Rules.push_back({propertyName, lrClamp, {}, {}});
}

const TCoreLoadRules::TRule* TCoreLoadRules::Find(const QString& propertyName) const
{
    for (const TRule& rule : m_Rules) {
        if (rule.PropertyName == propertyName)
            return &rule;
    }
    return nullptr;
}

bool TCoreLoadRules::HasClamps() const
{
    for (const TRule& rule : m_Rules) {
        if (rule.Kind == lrClamp)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// TCoreLoadSession

TCoreLoadSession::TCoreLoadSession() : m_Outer(std::exchange(CurrentSession(), this))
{
}

TCoreLoadSession::~TCoreLoadSession()
{
    CurrentSession() = m_Outer;
}

TCoreLoadSession* TCoreLoadSession::Current()
{
    return CurrentSession();
}

void TCoreLoadSession::AddUnknownKind(const QString& className)
{
    if (!m_UnknownKinds.contains(className))
        m_UnknownKinds.append(className);
}

void TCoreLoadSession::RetargetActions(TVLActionContainer& actions) const
{
    ::RetargetActions(actions, m_Renames);
}

// ---------------------------------------------------------------------------------------------
// TCoreLoadFormFields

std::vector<TCoreComponentBase*> TCoreLoadFormFields::Take(const QString& formName)
{
    if (!m_ByForm) {
        m_ByForm.emplace();
        for (TCoreComponentBase* component : m_Loaded) {
            const QString name = component->FormFieldName();
            if (!name.isEmpty())
                (*m_ByForm)[name].push_back(component);
        }
    }
    const auto found = m_ByForm->find(formName);
    if (found == m_ByForm->end())
        return {};
    std::vector<TCoreComponentBase*> fields = std::move(found->second);
    m_ByForm->erase(found);
    return fields;
}

// ---------------------------------------------------------------------------------------------
// TCoreTreeLoad

TCoreTreeLoad::TScope::TScope()
{
    if (!CurrentTreeLoad()) {
        m_Owned = std::make_unique<TCoreTreeLoad>();
        CurrentTreeLoad() = m_Owned.get();
    }
    m_Load = CurrentTreeLoad();
    ++m_Load->m_Depth;
}

TCoreTreeLoad::TScope::~TScope()
{
    --m_Load->m_Depth;
    if (m_Owned)
        CurrentTreeLoad() = nullptr;
}

void TCoreTreeLoad::TScope::Finish()
{
    if (!m_Owned || m_Load->m_Finished)
        return;
    m_Load->m_Finished = true;
    m_Load->RunChecks();
    for (size_t i = 0; i < m_Load->m_Deferred.size(); ++i)
        m_Load->m_Deferred[i].second->Run();
}

TCoreTreeLoad* TCoreTreeLoad::Current()
{
    return CurrentTreeLoad();
}

const TCoreTreeLoad::TKindRules* TCoreTreeLoad::FindKindRules(const void* kind) const
{
    for (const auto& [owner, rules] : m_KindRules)
        if (owner == kind)
            return rules.get();
    return nullptr;
}

const TCoreTreeLoad::TKindRules& TCoreTreeLoad::AddKindRules(const void* kind, TKindRules rules)
{
    m_KindRules.emplace_back(kind, std::make_unique<TKindRules>(std::move(rules)));
    return *m_KindRules.back().second;
}

TCoreTreeLoad::TRecord* TCoreTreeLoad::Find(const TCoreComponentBase& component)
{
    const auto found = m_RecordIndex.find(&component);
    return found == m_RecordIndex.end() ? nullptr : &m_Records[found->second];
}

void TCoreTreeLoad::Register(TCoreComponentBase& component)
{
    // Reading the same component twice in one read keeps what it had before the first time.
    if (Find(component))
        return;
    m_RecordIndex.emplace(&component, m_Records.size());
    TRecord& record = m_Records.emplace_back();
    record.Component = &component;
    record.FreshID = component.ID();
    record.FreshName = component.Name();
}

void TCoreTreeLoad::SetStored(TCoreComponentBase& component, TCoreStoredIdentity stored)
{
    TRecord* record = Find(component);
    VE_ASSERT(record != nullptr, "A component read outside its tree's read");
    record->Stored = std::move(stored);
    // Worked out here when the reading thread was this one.
    if (!record->Stored.Checked)
        record->Stored.Check();
}

void TCoreStoredIdentity::Check()
{
    IDForm = ID && IsComponentIDForm(*ID);
    NameKey = Name && IsValidComponentName(*Name) ? ComponentNameKey(*Name) : QString();
    Checked = true;
}

void TCoreStoredIdentity::KeepOnly(bool id, bool name)
{
    if (!id) {
        ID.reset();
        IDForm = false;
    }
    if (!name) {
        Name.reset();
        NameKey = QString();
    }
}

void TCoreTreeLoad::RunChecks()
{
    if (m_Records.empty())
        return;
    std::vector<TCoreComponentBase*> loaded;
    loaded.reserve(m_Records.size());
    for (const TRecord& record : m_Records)
        loaded.push_back(record.Component);
    TVEComponent& root = *m_Records.front().Component->GetRoot();
    QSet<QString> takenIDs;
    QSet<QString> takenNames;
    // Every component of the tree and every record adds at most one of each: made large enough
    // once, since growing a set of a large page hashes all it holds again each time.
    const qsizetype most = CountTree(root) + qsizetype(m_Records.size()) + 1;
    takenIDs.reserve(most);
    takenNames.reserve(most);
    CollectOutside(root, m_RecordIndex, takenIDs, takenNames);
    // The document's ID index hears of the IDs given here, so that the first look-up of a pasted
    // component does not walk the page again.
    TVEDocument* const document = root.Document();

    // One pass over the records for the IDs and the stored names, so that each component is
    // visited once here rather than once per rule (a large page does not stay in the caches).
    // IDs: a stored one in GUID form that no other component holds; otherwise the fresh one.
    // Names: every stored name that is an identifier and free takes its place first, in reading
    // order, so that a refused name never takes one that a later component rightly holds; the
    // others are left empty for the fresh names below.
    std::vector<bool> accepted(m_Records.size(), false);
    for (size_t i = 0; i < m_Records.size(); ++i) {
        TRecord& record = m_Records[i];
        TCoreComponentBase& component = *record.Component;
        // What a record no longer needs goes here, while it is in the caches, not at the end.
        QString id = std::exchange(record.FreshID, QString());
        const std::optional<QString> storedID = std::exchange(record.Stored.ID, std::nullopt);
        if (record.Stored.IDForm && InsertedNew(takenIDs, *storedID)) {
            id = *storedID;
        } else if (!InsertedNew(takenIDs, id)) {
            id = NewGUIDString();
            takenIDs.insert(id);
        }
        const bool newID = id != component.ID();
        component.SetID(id);
        if (newID && document)
            document->Filed(component);

        component.m_Name.clear();
        if (!record.Stored.Name)
            continue;
        // Empty for a name that is no identifier (a valid one is never empty).
        const QString key = std::exchange(record.Stored.NameKey, QString());
        if (key.isEmpty() || !InsertedNew(takenNames, key))
            continue;
        component.m_Name = *record.Stored.Name;
        accepted[i] = true;
        record.Stored.Name.reset();
        record.FreshName = QString();
    }
    // One walk of the tree per type for the new names, not one per name: a received page may
    // refuse every stored name.
    TVEFreshNames fresh;
    for (size_t i = 0; i < m_Records.size(); ++i) {
        const TRecord& record = m_Records[i];
        if (accepted[i])
            continue;
        TCoreComponentBase& component = *record.Component;
        // The root and a component whose name was not to be loaded keep the name they had.
        const bool keepFresh = component.IsRoot() || !record.Stored.Name;
        if (keepFresh && !record.FreshName.isEmpty() && !takenNames.contains(ComponentNameKey(record.FreshName))) {
            component.m_Name = record.FreshName;
            fresh.NameTaken(component);
        } else {
            fresh.MakeUniqueName(component);
        }
        takenNames.insert(ComponentNameKey(component.Name()));
    }

    // Renames that others follow: the stored name is gone from the tree.
    std::vector<TCoreLoadRename> renames;
    TCoreLoadFormFields formFields(loaded);
    for (size_t i = 0; i < m_Records.size(); ++i) {
        const TRecord& record = m_Records[i];
        // An accepted name is the component's own: nothing to follow.
        if (accepted[i] || !record.Stored.Name || record.Stored.Name->isEmpty() ||
            *record.Stored.Name == record.Component->Name())
            continue;
        if (takenNames.contains(ComponentNameKey(*record.Stored.Name)))
            continue;
        renames.push_back({*record.Stored.Name, record.Component->Name()});
        record.Component->RenamedOnLoad(*record.Stored.Name, formFields);
    }
    if (renames.empty())
        return;
    TVLActionLibrary* library = nullptr;
    if (GetDocumentActionLibrary(root.OwnerDocument(), library))
        ::RetargetActions(*library, renames);
    if (TCoreLoadSession* session = TCoreLoadSession::Current()) {
        for (const TCoreLoadRename& rename : renames)
            session->AddRename(rename);
    }
}
