#pragma once

// Published properties read and written by name, the persistent-object base, class descriptions
// with virtual constructors, and registries of classes by their stored names.
//
// Every class whose properties are edited or stored by name describes them once, in a table built by
// TrtClassBuilder and chained to its base class's table. The pattern:
//
//   // header
//   enum TMyStyle { msPlain, msFancy };                 // values 0 .. n-1
//   VE_ENUM_NAMES(TMyStyle, "msPlain", "msFancy");      // at namespace scope
//
//   class TMyThing : public TVEPersistent
//   {
//       VE_PERSISTENT(TrtClassInfo)                     // component classes: VE_PERSISTENT(TVEComponentClassInfo)
//   public:
//       void SetSize(int value);
//       int GetArea() const;
//   private:
//       QString m_Caption;
//       int m_Size = 0;
//       bool m_Enabled = true;
//       TMyStyle m_Style = msPlain;
//   };
//
//   // source: one line per property, in declaration order (the order the XML mapping writes them)
//   const TrtClassInfo& TMyThing::StaticClassInfo()
//   {
//       static const TrtClassInfo info(TrtClassBuilder<TMyThing, TVEPersistent>("TMyThing")
//           .Property("Caption", &TMyThing::m_Caption)                // field read and written directly
//           .Property("Size", &TMyThing::m_Size, &TMyThing::SetSize)  // read from the field, written through the setter
//           .Property("Enabled", &TMyThing::m_Enabled).Default(true)  // ordinal default
//           .Property("Style", &TMyThing::m_Style).Stored(false)      // not written to files
//           .ReadOnly("Area", &TMyThing::GetArea));                   // getter only
//       return info;
//   }
//
// Getters may be fields, const member functions or callables taking (const T&); setters may be fields,
// member functions or callables taking (T&, value). Value types and their kinds: int (integer), qint64
// (64-bit integer), double (floating point), QString (string), QVariant (variant), QChar (character),
// bool and enumerations with VE_ENUM_NAMES (enumeration), TVESet<E> (set).

#include "VEAssert.h"
#include "VEUtils.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

class TrtClassInfo;

// A value that does not convert to a property's kind, or an identifier that names no element.
class EVEConvertError : public EVEError
{
public:
    using EVEError::EVEError;
};

// A property that does not exist or cannot be written.
class EVEPropertyError : public EVEError
{
public:
    using EVEError::EVEError;
};

// ---------------------------------------------------------------------------------------------
// Kinds and C++ types

enum TVEPropKind : quint8 { pkInteger, pkChar, pkEnumeration, pkSet, pkFloat, pkString, pkVariant, pkInt64 };
using TVEPropKinds = TVESet<TVEPropKind>;

// Integer, character, enumeration, set and 64-bit integer: the kinds with an ordinal value and a default.
constexpr bool VEIsOrdinalKind(TVEPropKind kind)
{
    return kind == pkInteger || kind == pkChar || kind == pkEnumeration || kind == pkSet || kind == pkInt64;
}

// Identifier names of an enumeration, by value; specialised through VE_ENUM_NAMES.
template <typename E>
struct TrtEnumNames;

#define VE_ENUM_NAMES(Enum, ...)                                                    \
    template <>                                                                     \
    struct TrtEnumNames<Enum>                                                       \
    {                                                                               \
        static QStringList Names() { return QStringList{__VA_ARGS__}; }             \
    }

// How a C++ value type maps to a property kind and to its raw form: qint64 for the ordinal kinds
// (a set as its bits), double, QString, or the variant itself.
template <typename V, typename = void>
struct TrtPropTraits
{
    static_assert(sizeof(V) == 0, "this type cannot be a published property");
};

template <>
struct TrtPropTraits<int>
{
    static constexpr TVEPropKind Kind = pkInteger;
    static QStringList Names() { return {}; }
    static QVariant ToRaw(int v) { return QVariant(qint64(v)); }
    static int FromRaw(const QVariant& raw) { return int(raw.toLongLong()); }
};

template <>
struct TrtPropTraits<qint64>
{
    static constexpr TVEPropKind Kind = pkInt64;
    static QStringList Names() { return {}; }
    static QVariant ToRaw(qint64 v) { return QVariant(v); }
    static qint64 FromRaw(const QVariant& raw) { return raw.toLongLong(); }
};

template <>
struct TrtPropTraits<double>
{
    static constexpr TVEPropKind Kind = pkFloat;
    static QStringList Names() { return {}; }
    static QVariant ToRaw(double v) { return QVariant(v); }
    static double FromRaw(const QVariant& raw) { return raw.toDouble(); }
};

template <>
struct TrtPropTraits<QString>
{
    static constexpr TVEPropKind Kind = pkString;
    static QStringList Names() { return {}; }
    static QVariant ToRaw(const QString& v) { return QVariant(v); }
    static QString FromRaw(const QVariant& raw) { return raw.toString(); }
};

template <>
struct TrtPropTraits<QVariant>
{
    static constexpr TVEPropKind Kind = pkVariant;
    static QStringList Names() { return {}; }
    static QVariant ToRaw(const QVariant& v) { return v; }
    static QVariant FromRaw(const QVariant& raw) { return raw; }
};

template <>
struct TrtPropTraits<QChar>
{
    static constexpr TVEPropKind Kind = pkChar;
    static QStringList Names() { return {}; }
    static QVariant ToRaw(QChar v) { return QVariant(qint64(v.unicode())); }
    static QChar FromRaw(const QVariant& raw) { return QChar(char16_t(raw.toLongLong())); }
};

template <>
struct TrtPropTraits<bool>
{
    static constexpr TVEPropKind Kind = pkEnumeration;
    static QStringList Names() { return {QStringLiteral("False"), QStringLiteral("True")}; }
    static QVariant ToRaw(bool v) { return QVariant(qint64(v ? 1 : 0)); }
    static bool FromRaw(const QVariant& raw) { return raw.toLongLong() != 0; }
};

template <typename E>
struct TrtPropTraits<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static constexpr TVEPropKind Kind = pkEnumeration;
    static QStringList Names() { return TrtEnumNames<E>::Names(); }
    static QVariant ToRaw(E v) { return QVariant(qint64(v)); }
    static E FromRaw(const QVariant& raw) { return static_cast<E>(raw.toLongLong()); }
};

template <typename E>
struct TrtPropTraits<TVESet<E>>
{
    static constexpr TVEPropKind Kind = pkSet;
    static QStringList Names() { return TrtEnumNames<E>::Names(); }
    static QVariant ToRaw(TVESet<E> v) { return QVariant(qint64(v.Bits())); }
    static TVESet<E> FromRaw(const QVariant& raw) { return TVESet<E>::FromBits(quint32(raw.toLongLong())); }
};

// ---------------------------------------------------------------------------------------------
// Variant conversions (EVEConvertError when a value does not convert). An empty variant converts to
// 0, 0.0, False and the empty string; Booleans read as text give "True" and "False".

qint64 VarToInt64(const QVariant& value);
qint64 VarToInteger(const QVariant& value, qint64 minimum, qint64 maximum);
double VarToFloat(const QVariant& value);
bool VarToBool(const QVariant& value);
QString VarToStr(const QVariant& value);
// The value converted to the variant type typeId (Int, LongLong, Double, Bool, QString, or empty).
QVariant VarAsType(const QVariant& value, int typeId);

// ---------------------------------------------------------------------------------------------
// The persistent-object base

// Base of every object with published properties; supplies the class description and Assign.
class TVEPersistent
{
public:
    TVEPersistent() = default;
    TVEPersistent(const TVEPersistent&) = delete;
    TVEPersistent& operator=(const TVEPersistent&) = delete;
    virtual ~TVEPersistent() = default;

    static const TrtClassInfo& StaticClassInfo();
    virtual const TrtClassInfo& ClassInfo() const;
    QString ClassName() const;

    // Copies Source into this object; the base refuses every source ("Cannot assign a X to a Y").
    virtual void Assign(const TVEPersistent& source);
};

// The source of an Assign seen as T, the class whose Assign runs on Self: a source of Self's own
// dynamic class (a copy of an object of the same kind, by far the most common) is cast without a
// walk through the class hierarchy; any other goes through dynamic_cast (nullptr when no T).
template <typename T>
const T* VEAssignSource(const TVEPersistent& source, const T& self)
{
    if (typeid(source) == typeid(self))
        return static_cast<const T*>(&source);
    return dynamic_cast<const T*>(&source);
}

// Declares the class description of a class derived from TVEPersistent; put it first in the class
// body and define StaticClassInfo() in the source with TrtClassBuilder. The argument is the family's
// description type (TrtClassInfo, TVEComponentClassInfo, TrtClassOf<TBase, Args...>).
#define VE_PERSISTENT(...)                                                              \
public:                                                                                 \
    static const __VA_ARGS__& StaticClassInfo();                                        \
    const __VA_ARGS__& ClassInfo() const override { return StaticClassInfo(); }         \
                                                                                        \
private:

// ---------------------------------------------------------------------------------------------
// Property descriptions

// One published property of a class: name, kind, identifier names, accessors, default, stored state.
class TrtPropInfo
{
public:
    using TGetter = std::function<QVariant(const TVEPersistent&)>;
    using TSetter = std::function<void(TVEPersistent&, const QVariant&)>;
    using TStoredFn = std::function<bool(const TVEPersistent&)>;
    // Ordinal kinds also get accessors without a variant (the readers and writers of files use them).
    using TOrdinalGetter = std::function<qint64(const TVEPersistent&)>;
    using TOrdinalSetter = std::function<void(TVEPersistent&, qint64)>;
    using TStringSetter = std::function<void(TVEPersistent&, const QString&)>;

    TrtPropInfo(QString name, TVEPropKind kind, QStringList enumNames, bool isBoolean, TGetter getter, TSetter setter);

    const QString& Name() const { return m_Name; }
    // The name as UTF-8, for file readers that look it up once per object read.
    const QByteArray& Utf8Name() const { return m_Utf8Name; }
    TVEPropKind Kind() const { return m_Kind; }
    bool IsBoolean() const { return m_IsBoolean; }
    const QStringList& EnumNames() const { return m_EnumNames; }
    bool IsWritable() const { return bool(m_Setter); }
    bool HasDefault() const { return m_HasDefault; }
    qint64 Default() const { return m_Default; }
    bool IsStored(const TVEPersistent& instance) const;

    // The value as the property system sees it, strings preferred: enumerations as their identifier
    // ("True", "False"), sets as "a,b"; integer and character as int, 64-bit as qint64, float as double.
    QVariant GetValue(const TVEPersistent& instance) const;
    // Writes a value converted to the property's kind through the setter; a value that does not
    // convert raises EVEConvertError and leaves the property as it was.
    void SetValue(TVEPersistent& instance, const QVariant& value) const;

    // Raw access for file mappings: ordinal kinds as qint64 (range-checked on write), floats as double,
    // strings as QString, variants as themselves.
    QVariant GetRaw(const TVEPersistent& instance) const;
    void SetRaw(TVEPersistent& instance, const QVariant& raw) const;
    qint64 GetOrdinal(const TVEPersistent& instance) const;
    void SetOrdinal(TVEPersistent& instance, qint64 value) const;
    // SetRaw with a text, for a text property.
    void SetString(TVEPersistent& instance, const QString& value) const;

    // Identifier text of an enumeration value or a set ("bold,italic"), and back (ignoring case; a set
    // text may be enclosed in square brackets).
    QString OrdinalToText(qint64 value) const;
    qint64 TextToOrdinal(const QString& text) const;

private:
    template <typename T, typename TParent>
    friend class TrtClassBuilder;

    qint64 CheckedOrdinal(qint64 value) const;
    QVariant ConvertToRaw(const QVariant& value) const;

    QString m_Name;
    QByteArray m_Utf8Name;
    TVEPropKind m_Kind;
    QStringList m_EnumNames;
    bool m_IsBoolean;
    TGetter m_Getter;
    TSetter m_Setter;
    TOrdinalGetter m_OrdinalGetter;  // empty: through m_Getter
    TOrdinalSetter m_OrdinalSetter;  // empty: through m_Setter
    TStringSetter m_StringSetter;    // empty: through m_Setter
    bool m_HasDefault = false;
    qint64 m_Default = 0;
    TStoredFn m_Stored;  // empty: always stored
    bool m_NeverStored = false;
};

template <typename T, typename TParent>
class TrtClassBuilder;

// The description of one class: its stored class name, its base class's description and its published
// properties. Families of classes add their virtual constructor through TrtClassOf.
class TrtClassInfo
{
public:
    TrtClassInfo(QString className, const TrtClassInfo* parent, std::vector<std::unique_ptr<TrtPropInfo>> ownProperties);
    template <typename T, typename TParent>
    explicit TrtClassInfo(TrtClassBuilder<T, TParent>& builder);
    template <typename T, typename TParent>
    explicit TrtClassInfo(TrtClassBuilder<T, TParent>&& builder) : TrtClassInfo(builder) {}
    TrtClassInfo(const TrtClassInfo&) = delete;
    TrtClassInfo& operator=(const TrtClassInfo&) = delete;
    virtual ~TrtClassInfo();

    const QString& ClassName() const { return m_ClassName; }
    const TrtClassInfo* Parent() const { return m_Parent; }
    // True for this class and for every class derived from Other.
    bool InheritsFrom(const TrtClassInfo& other) const;

    // Declaration order, the base class's properties first (the order of the files).
    const std::vector<const TrtPropInfo*>& Properties() const { return m_Properties; }
    // Sorted by name without regard to case (the order of the property wrapper).
    const std::vector<const TrtPropInfo*>& SortedProperties() const { return m_Sorted; }
    // The property of that name, ignoring case, or nullptr.
    const TrtPropInfo* FindProperty(const QString& name) const;
    // The place in Properties() of the property named exactly Utf8Name (bytes, case and all, as the
    // file readers match stored names), or -1: one look-up for each name an element stores.
    int PropertyPlace(std::string_view utf8Name) const;

    // Objects of exactly this class may be made and freed off the main thread (by a background
    // task): they hold nothing bound to a thread and reach nothing the main thread changes meanwhile.
    // A kind opts in where it is registered, and only when background work does make or free it;
    // Create refuses to make any other off the main thread.
    void AllowOffMainThread() const { m_OffMainThread.store(true, std::memory_order_relaxed); }
    bool OffMainThread() const { return m_OffMainThread.load(std::memory_order_relaxed); }
    // Whether the calling thread is the main (GUI) thread; true without an application.
    static bool OnMainThread();

private:
    QString m_ClassName;
    const TrtClassInfo* m_Parent;
    std::vector<std::unique_ptr<TrtPropInfo>> m_OwnProperties;
    std::vector<const TrtPropInfo*> m_Properties;
    std::vector<const TrtPropInfo*> m_Sorted;
    std::unordered_map<std::string_view, int> m_Places;  // views of the properties' UTF-8 names
    mutable std::atomic<bool> m_OffMainThread{false};
};

// ---------------------------------------------------------------------------------------------
// Declaring properties

namespace VEDetail {

template <typename T, typename G>
decltype(auto) InvokeGetter(const G& getter, const T& object)
{
    if constexpr (std::is_member_object_pointer_v<G>)
        return (object.*getter);
    else if constexpr (std::is_member_function_pointer_v<G>)
        return (object.*getter)();
    else
        return getter(object);
}

template <typename T, typename V, typename S>
void InvokeSetter(const S& setter, T& object, V value)
{
    if constexpr (std::is_member_object_pointer_v<S>)
        object.*setter = std::move(value);
    else if constexpr (std::is_member_function_pointer_v<S>)
        (object.*setter)(std::move(value));
    else
        setter(object, std::move(value));
}

// An ordinal value as its traits' ToRaw gives it, and back as FromRaw takes it, without a variant.
template <typename V>
qint64 ToOrdinal(const V& value)
{
    if constexpr (std::is_same_v<V, bool>)
        return value ? 1 : 0;
    else if constexpr (std::is_same_v<V, QChar>)
        return value.unicode();
    else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>)
        return qint64(value);
    else
        return qint64(value.Bits());
}

template <typename V>
V FromOrdinal(qint64 value)
{
    if constexpr (std::is_same_v<V, bool>)
        return value != 0;
    else if constexpr (std::is_same_v<V, QChar>)
        return QChar(char16_t(value));
    else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>)
        return static_cast<V>(value);
    else
        return V::FromBits(quint32(value));
}

template <typename T, typename G>
using GetterValue = std::decay_t<decltype(InvokeGetter<T>(std::declval<const G&>(), std::declval<const T&>()))>;

} // namespace VEDetail

// Collects the published properties of class T (derived from TParent) in declaration order; see the
// pattern at the top of this file. Default and Stored apply to the property declared last.
template <typename T, typename TParent>
class TrtClassBuilder
{
    static_assert(std::is_base_of_v<TVEPersistent, T> && std::is_base_of_v<TParent, T>,
                  "T must derive from TParent, which derives from TVEPersistent");

public:
    explicit TrtClassBuilder(QString className) : m_ClassName(std::move(className)) {}

    // A field read and written directly.
    template <typename F>
    TrtClassBuilder& Property(const QString& name, F field)
    {
        static_assert(std::is_member_object_pointer_v<F>, "one accessor: a field; otherwise give a getter and a setter");
        return Property(name, field, field);
    }

    template <typename G, typename S>
    TrtClassBuilder& Property(const QString& name, G getter, S setter)
    {
        using V = VEDetail::GetterValue<T, G>;
        using Traits = TrtPropTraits<V>;
        Add(name, MakeGetter(getter),
            [setter](TVEPersistent& object, const QVariant& raw) {
                VEDetail::InvokeSetter<T, V>(setter, static_cast<T&>(object), Traits::FromRaw(raw));
            },
            Traits::Kind, Traits::Names(), std::is_same_v<V, bool>);
        if constexpr (VEIsOrdinalKind(Traits::Kind)) {
            Last().m_OrdinalGetter = MakeOrdinalGetter(getter);
            Last().m_OrdinalSetter = [setter](TVEPersistent& object, qint64 value) {
                VEDetail::InvokeSetter<T, V>(setter, static_cast<T&>(object), VEDetail::FromOrdinal<V>(value));
            };
        }
        if constexpr (std::is_same_v<V, QString>) {
            Last().m_StringSetter = [setter](TVEPersistent& object, const QString& value) {
                VEDetail::InvokeSetter<T, V>(setter, static_cast<T&>(object), value);
            };
        }
        return *this;
    }

    template <typename G>
    TrtClassBuilder& ReadOnly(const QString& name, G getter)
    {
        using Traits = TrtPropTraits<VEDetail::GetterValue<T, G>>;
        Add(name, MakeGetter(getter), nullptr, Traits::Kind, Traits::Names(),
            std::is_same_v<VEDetail::GetterValue<T, G>, bool>);
        if constexpr (VEIsOrdinalKind(Traits::Kind))
            Last().m_OrdinalGetter = MakeOrdinalGetter(getter);
        return *this;
    }

    // The default of an ordinal property (not written to files while the value equals it).
    template <typename D>
    TrtClassBuilder& Default(D value)
    {
        TrtPropInfo& p = Last();
        VE_ASSERT(VEIsOrdinalKind(p.m_Kind), "Only ordinal properties have a default: " + p.m_Name.toStdString());
        p.m_HasDefault = true;
        p.m_Default = TrtPropTraits<D>::ToRaw(value).toLongLong();
        return *this;
    }

    TrtClassBuilder& Stored(bool stored)
    {
        Last().m_NeverStored = !stored;
        return *this;
    }

    TrtClassBuilder& Stored(bool (T::*isStored)() const)
    {
        Last().m_Stored = [isStored](const TVEPersistent& object) { return (static_cast<const T&>(object).*isStored)(); };
        return *this;
    }

    const QString& ClassName() const { return m_ClassName; }
    std::vector<std::unique_ptr<TrtPropInfo>> TakeProperties() { return std::move(m_Properties); }

private:
    template <typename G>
    static TrtPropInfo::TGetter MakeGetter(G getter)
    {
        using V = VEDetail::GetterValue<T, G>;
        return [getter](const TVEPersistent& object) {
            return TrtPropTraits<V>::ToRaw(VEDetail::InvokeGetter<T>(getter, static_cast<const T&>(object)));
        };
    }

    template <typename G>
    static TrtPropInfo::TOrdinalGetter MakeOrdinalGetter(G getter)
    {
        using V = VEDetail::GetterValue<T, G>;
        return [getter](const TVEPersistent& object) {
            return VEDetail::ToOrdinal<V>(VEDetail::InvokeGetter<T>(getter, static_cast<const T&>(object)));
        };
    }

    void Add(const QString& name, TrtPropInfo::TGetter getter, TrtPropInfo::TSetter setter, TVEPropKind kind,
             QStringList names, bool isBoolean)
    {
        m_Properties.push_back(std::make_unique<TrtPropInfo>(name, kind, std::move(names), isBoolean,
                                                             std::move(getter), std::move(setter)));
    }

    TrtPropInfo& Last()
    {
        VE_ASSERT(!m_Properties.empty(), "Default and Stored follow a property declaration");
        return *m_Properties.back();
    }

    QString m_ClassName;
    std::vector<std::unique_ptr<TrtPropInfo>> m_Properties;
};

template <typename T, typename TParent>
TrtClassInfo::TrtClassInfo(TrtClassBuilder<T, TParent>& builder)
    : TrtClassInfo(builder.ClassName(), &TParent::StaticClassInfo(), builder.TakeProperties())
{
}

// The class description of one family of classes (components, actions, values, library items) with
// its virtual constructor: Create(args...) makes an object of exactly the described class.
template <typename TBase, typename... TArgs>
class TrtClassOf : public TrtClassInfo
{
public:
    template <typename T, typename TParent>
    explicit TrtClassOf(TrtClassBuilder<T, TParent>& builder) : TrtClassInfo(builder)
    {
        static_assert(std::is_base_of_v<TBase, T>, "the class must belong to this family");
        if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TArgs...>)
            m_Factory = [](TArgs... args) -> std::unique_ptr<TBase> { return std::make_unique<T>(args...); };
    }
    template <typename T, typename TParent>
    explicit TrtClassOf(TrtClassBuilder<T, TParent>&& builder) : TrtClassOf(builder) {}

    bool CanCreate() const { return m_Factory != nullptr; }
    std::unique_ptr<TBase> Create(TArgs... args) const
    {
        VE_ASSERT(m_Factory, "The class " + ClassName().toStdString() + " cannot be created");
        VE_ASSERT(OffMainThread() || OnMainThread(),
                  "The class " + ClassName().toStdString() + " is made off the main thread without allowing it");
        return m_Factory(args...);
    }

private:
    std::unique_ptr<TBase> (*m_Factory)(TArgs...) = nullptr;
};

// Classes of one family by their exact stored class name (case-sensitive), for re-creating objects
// from files. TInfo is the family's class description (for example TVEComponentClassInfo).
template <typename TInfo>
class TVEClassRegistry
{
public:
    // Registering the same class again does nothing; another class under a taken name is an error.
    void Register(const TInfo& info)
    {
        const auto it = m_ByName.constFind(info.ClassName());
        if (it != m_ByName.cend()) {
            VE_ASSERT(it.value() == &info, "Two classes are registered as " + info.ClassName().toStdString());
            return;
        }
        m_ByName.insert(info.ClassName(), &info);
        m_Classes.push_back(&info);
    }

    template <typename T>
    void Register()
    {
        Register(T::StaticClassInfo());
    }

    // The class of exactly that name, or nullptr.
    const TInfo* Find(const QString& className) const { return m_ByName.value(className, nullptr); }

    // A new object of the class of that name, or nullptr for a name that no class has.
    template <typename... A>
    auto Create(const QString& className, A&&... args) const
        -> decltype(std::declval<const TInfo&>().Create(std::forward<A>(args)...))
    {
        const TInfo* info = Find(className);
        if (!info)
            return nullptr;
        return info->Create(std::forward<A>(args)...);
    }

    // In the order of registration.
    const std::vector<const TInfo*>& Classes() const { return m_Classes; }

private:
    QHash<QString, const TInfo*> m_ByName;
    std::vector<const TInfo*> m_Classes;
};

// ---------------------------------------------------------------------------------------------
// Access by name

// One property of one object (or of a class, which can be listed but not read or written).
class TrtProperty
{
public:
    explicit TrtProperty(const TrtPropInfo& propInfo);
    TrtProperty(TVEPersistent& instance, const QString& propName);
    TrtProperty(const TrtClassInfo& aClass, const QString& propName);
    virtual ~TrtProperty() = default;

    const QString& Name() const { return m_PropInfo->Name(); }
    const TrtPropInfo& PropInfo() const { return *m_PropInfo; }
    TVEPersistent* Instance() const { return m_Instance; }
    const TrtClassInfo* ClassType() const { return m_ClassType; }

    // Read and write through the instance (see TrtPropInfo); without an instance: assertion failure.
    QVariant GetValue() const;
    void SetValue(const QVariant& value);

private:
    TVEPersistent* m_Instance = nullptr;
    const TrtClassInfo* m_ClassType = nullptr;
    const TrtPropInfo* m_PropInfo = nullptr;
};

// An owning list of property objects; slots may be empty until filled.
class TrtPropertyList
{
public:
    int Count() const { return int(m_Items.size()); }
    TrtProperty* Item(int index) const;
    void Add(std::unique_ptr<TrtProperty> item);
    void SetItem(int index, std::unique_ptr<TrtProperty> item);
    void Delete(int index);
    void Clear() { m_Items.clear(); }

private:
    std::vector<std::unique_ptr<TrtProperty>> m_Items;
};

// The published properties of one object or class, sorted by name and filtered by kind and by a
// list of excluded names; owns the property objects it hands out. Built for one use.
class TrtWrapper
{
public:
    TrtWrapper(const TrtClassInfo& aClass, TVEPropKinds kinds = {}, const QStringList& exclusions = {});
    TrtWrapper(TVEPersistent& instance, TVEPropKinds kinds = {}, const QStringList& exclusions = {});
    TrtWrapper(const TrtWrapper&) = delete;
    TrtWrapper& operator=(const TrtWrapper&) = delete;
    virtual ~TrtWrapper();

    // Next index of the sorted list after Index that passes the filter, or -1. A subclass that
    // overrides it calls Rebuild in its own constructor.
    virtual int NextIndex(int index) const;
    // Reloads the sorted and the filtered lists and discards the property objects.
    virtual void Rebuild();

    int PropCount() const { return m_PropCount; }
    int Count() const { return m_Count; }
    // Index in 0 .. Count - 1.
    TrtProperty& GetProperty(int index);
    // The filtered property of that name (ignoring case), or nullptr.
    TrtProperty* PropertyByName(const QString& name);
    // True when the class has the property (ignoring case), whatever the filter.
    bool HasProperty(const QString& name) const;

    TVEPropKinds Kinds() const { return m_Kinds; }
    const QStringList& Exclusions() const { return m_Exclusions; }
    void SetExclusions(const QStringList& names);
    void AddExclusion(const QString& name);
    TVEPersistent* Instance() const { return m_Instance; }
    const TrtClassInfo& ClassType() const { return *m_ClassType; }

private:
    int m_PropCount = 0;
    int m_Count = 0;
    TVEPropKinds m_Kinds;
    QStringList m_Exclusions;  // lower-case
    TrtPropertyList m_Properties;
    TVEPersistent* m_Instance = nullptr;
    const TrtClassInfo* m_ClassType = nullptr;
    std::vector<const TrtPropInfo*> m_PropList;
    std::vector<const TrtPropInfo*> m_Filtered;
};
