#pragma once

// What keeps a page read from a file or the clipboard sound: the rules a component kind gives the
// reader for its own properties (keywords, clamped counts), the identity checks that run once a
// whole tree of components has been read (IDs in GUID form and unique, names that are identifiers
// and unique), and the renames those checks make, which actions and form fields follow.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "VEComponentBase.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class TCoreComponentBase;
class TVLActionContainer;

// Bounds of stored geometry: sizes 0..32767 (the largest bitmap side), positions within ±1,000,000.
// The root page is exempt from the size bounds.
constexpr int VLMaxComponentSize = 32767;
constexpr int VLMaxComponentPosition = 1000000;
// Deepest nesting of components in one read.
constexpr int VLMaxComponentDepth = 256;

// The name rule of the property editor: a letter A-Z or a-z, then letters, digits and underscores.
// Names become HTML ids, CSS selectors and parts of script function names.
bool IsValidComponentName(const QString& name);
// A GUID in the registry form the system makes: braces and upper-case hex digits 8-4-4-4-12.
bool IsComponentIDForm(const QString& id);
// The key under which a component name is unique in a tree: its case-folded form, so that names
// differing only in case share it.
QString ComponentNameKey(const QString& name);

// The entry of Allowed equal to Text ignoring case, in its listed spelling; Default otherwise.
// The one rule for properties that the page writes into HTML or CSS as keywords.
QString AllowedValue(const QString& text, const QStringList& allowed, const QString& defaultValue);
// The CSS keywords of a tiled background picture: repeat modes ("repeat" first) and attachments
// ("scroll" first), shared by every kind with a background picture.
const QStringList& BackImageRepeatModes();
const QStringList& BackImageAttachements();

// The integer that a setter converting text might see in Text: blanks around it, an optional sign,
// then decimal digits, or hexadecimal digits after "$" or "0x"; saturated to 64 bits. False for
// any other text. Clamped counts are recognised this way, so no setter meets a number beyond them.
bool SetterInteger(const QString& text, qint64& value);

// How the reader treats some of a kind's own properties before their setters see them; a kind
// fills it in TCoreComponentBase::GetLoadRules.
class TCoreLoadRules
{
public:
    enum TKind : quint8 { lrKeyword, lrClamp };
    struct TRule
    {
        QString PropertyName;
        TKind Kind = lrKeyword;
        QStringList Allowed;
        QString Default;
    };

    // The stored text must be one of Allowed (ignoring case); anything else, a missing value
    // included, reads as Default.
    void Keyword(const QString& propertyName, const QStringList& allowed, const QString& defaultValue);
    // A stored integer outside the limits of the kind's own integer row for the property (its
    // FillItemDescriptions) is clamped to them; a text that is no integer is left to the setter.
    void Clamp(const QString& propertyName);

    // The rule of that property (exact name), or nullptr.
    const TRule* Find(const QString& propertyName) const;
    bool HasClamps() const;
    const std::vector<TRule>& Rules() const { return m_Rules; }

private:
    std::vector<TRule> m_Rules;
};

// A component whose stored name the load checks refused, where no component holds the stored name
// any more: what named it (actions' DstCmp, fields' FormName) now names NewName.
struct TCoreLoadRename
{
    QString OldName;
    QString NewName;
};

// What a component's element stored as its ID and Name (nullopt: not to be loaded, or missing).
struct TCoreStoredIdentity
{
    std::optional<QString> ID;
    std::optional<QString> Name;
    // What the identity checks ask of them, worked out where they were read (another thread) or
    // when handed to the checks: whether ID has the GUID form, and Name's key (ComponentNameKey)
    // when it is a valid name.
    bool Checked = false;
    bool IDForm = false;
    QString NameKey;

    // Works those out.
    void Check();
    // Drops the ID or the Name when it is not to be loaded, with what was worked out of it.
    void KeepOnly(bool id, bool name);
};

// The components of one read by the form they name (FormFieldName), indexed when a renamed
// component first asks, so that renamed forms find their fields without a walk each.
class TCoreLoadFormFields
{
public:
    explicit TCoreLoadFormFields(const std::vector<TCoreComponentBase*>& loaded) : m_Loaded(loaded) {}

    // The components that named FormName, in reading order; empty for a name already taken, since
    // the first form renamed from a stored name moves its fields.
    std::vector<TCoreComponentBase*> Take(const QString& formName);
    // Every component of that read, for a kind that follows a property other than FormFieldName.
    const std::vector<TCoreComponentBase*>& Loaded() const { return m_Loaded; }

private:
    const std::vector<TCoreComponentBase*>& m_Loaded;
    std::optional<std::unordered_map<QString, std::vector<TCoreComponentBase*>>> m_ByForm;
};

// Groups the reads of one document, so that what is read after the components (the page's action
// library) follows the renames of the load checks too:
//   TCoreLoadSession session;
//   page.LoadFromXML(...);            // the checks run at the end of the component tree
//   library.LoadFromXML(...);
//   session.RetargetActions(library);
// Without a session the checks still run and retarget the actions of the editor's library.
class TCoreLoadSession
{
public:
    TCoreLoadSession();
    ~TCoreLoadSession();
    TCoreLoadSession(const TCoreLoadSession&) = delete;
    TCoreLoadSession& operator=(const TCoreLoadSession&) = delete;

    // Actions whose DstCmp is exactly a renamed component's stored name get its new name (the
    // first rename of a stored name wins).
    void RetargetActions(TVLActionContainer& actions) const;

    // The innermost open session, or nullptr.
    static TCoreLoadSession* Current();
    void AddRename(const TCoreLoadRename& rename) { m_Renames.push_back(rename); }

    // The stored class names of components left out because no kind of that name is registered,
    // each once, in reading order; the reader tells the user.
    void AddUnknownKind(const QString& className);
    const QStringList& UnknownKinds() const { return m_UnknownKinds; }

private:
    std::vector<TCoreLoadRename> m_Renames;
    QStringList m_UnknownKinds;
    TCoreLoadSession* m_Outer;
};

// The state of one read of a component tree: opened by the outermost LoadFromXML of a component,
// joined by the nested ones; every component read records what it had before and what was stored,
// and the checks run when the outermost read ends. Used by TCoreComponentBase only.
class TCoreTreeLoad
{
public:
    // Opens a read or joins the one running; the depth counts the nesting.
    class TScope
    {
    public:
        TScope();
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

        TCoreTreeLoad& Load() { return *m_Load; }
        // The outermost scope runs the checks (also after a failed read, so that what was read
        // carries its stored identity where it may); nested scopes do nothing.
        void Finish();

    private:
        TCoreTreeLoad* m_Load;
        std::unique_ptr<TCoreTreeLoad> m_Owned;
    };

    // A component about to read its element, with the ID and the Name it has now.
    void Register(TCoreComponentBase& component);
    // What its element stored; checked here unless it was where it was read.
    void SetStored(TCoreComponentBase& component, TCoreStoredIdentity stored);
    int Depth() const { return m_Depth; }
    // Names for the components the read adds, as MakeUniqueName gives them, with one walk of the
    // tree per type for the whole read instead of one per component.
    TVEFreshNames& FreshNames() { return m_FreshNames; }

    // The read running, or nullptr.
    static TCoreTreeLoad* Current();

    // Work a kind leaves to the end of the read: a rule that would walk the page for every
    // component read runs once, after the identity checks (also after a failed read).
    class TDeferred
    {
    public:
        virtual ~TDeferred() = default;
        virtual void Run() = 0;
    };
    // The work of type T under Key, made on first use.
    template <typename T>
    T& Deferred(const void* key)
    {
        for (auto& [owner, work] : m_Deferred)
            if (owner == key)
                return static_cast<T&>(*work);
        m_Deferred.emplace_back(key, std::make_unique<T>());
        return static_cast<T&>(*m_Deferred.back().second);
    }

    // What the reader does with a property, by its name; the same for every component of a kind.
    enum TPropRole : quint8 { prID, prName, prSize, prPosition, prVisibility, prZOrder, prOther };
    // A kind's load rules, the limits of its clamps (from its integer rows) and the main property
    // its rows name: the same for every component of the kind, so worked out once per read.
    struct TKindRules
    {
        TCoreLoadRules Rules;
        std::vector<std::pair<int, int>> Limits;  // per rule; set for the clamps
        QString MainPropertyName;
        // Per place in the kind's Properties(): its role and, in order, the rules that name it.
        std::vector<TPropRole> Roles;
        std::vector<std::vector<int>> PropRules;
    };
    // Those of the kind (its class description), or nullptr before the first of its components.
    const TKindRules* FindKindRules(const void* kind) const;
    const TKindRules& AddKindRules(const void* kind, TKindRules rules);

private:
    struct TRecord
    {
        TCoreComponentBase* Component = nullptr;
        QString FreshID;
        QString FreshName;
        TCoreStoredIdentity Stored;
    };

    void RunChecks();
    TRecord* Find(const TCoreComponentBase& component);

    std::vector<TRecord> m_Records;
    std::unordered_map<const TVEComponent*, size_t> m_RecordIndex;
    TVEFreshNames m_FreshNames;
    std::vector<std::pair<const void*, std::unique_ptr<TDeferred>>> m_Deferred;
    std::vector<std::pair<const void*, std::unique_ptr<TKindRules>>> m_KindRules;
    int m_Depth = 0;
    bool m_Finished = false;
};
