// Published properties read and written by name, persistent objects, class descriptions, registries.

#include "clRTTI.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Every conversion failure in this file leaves through here, so callers catch one type,
// EVEConvertError, and SetValue can prefix its message with the property name.
[[noreturn]] void ConvertFailed(const QString& message)
{
    throw EVEConvertError(message.toStdString());
}

// An empty variant gives QMetaType::UnknownType, which the conversions below read as 0, 0.0, false
// or the empty string.
int TypeOf(const QVariant& value)
{
    return value.metaType().id();
}

bool IsIntegerType(int type)
{
    // Types whose values toLongLong holds without loss; ULongLong and ULong are kept out because
    // their values above the qint64 maximum need a range check first.
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// How a value is named in a message: texts quoted, numbers as they are.
QString Describe(const QVariant& value)
{
    // A text 12.0 appears as "12.0" in quotes and a double 0.1 as 0.1, so a message shows whether
    // the failing value was a text or a number.
    const int type = TypeOf(value);
    if (type == QMetaType::QString || type == QMetaType::QChar)
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (IsIntegerType(type) || type == QMetaType::ULongLong || type == QMetaType::ULong)
        return value.toString();
    // Other types are named by their metatype name, not by their content.
    return QStringLiteral("a value of type %1").arg(QString::fromLatin1(value.metaType().name()));
}

[[noreturn]] void CannotConvert(const QVariant& value, const char* into)
{
    // A text gets the short form, such as "abc" is not a valid integer; other types get "Could not
    // convert inf into an integer.", with "an" chosen only by whether the target name starts with
    // 'i'.
    if (TypeOf(value) == QMetaType::QString)
        ConvertFailed(QStringLiteral("%1 is not a valid %2.").arg(Describe(value), QLatin1String(into)));
    ConvertFailed(QStringLiteral("Could not convert %1 into %2 %3.")
                      .arg(Describe(value), QLatin1String(*into == 'i' ? "an" : "a"), QLatin1String(into)));
}

[[noreturn]] void OutOfRange(const QString& value, qint64 minimum, qint64 maximum)
{
    ConvertFailed(QStringLiteral("The value %1 is out of range (%2 .. %3).").arg(value).arg(minimum).arg(maximum));
}

qint64 DoubleToInt64(const QVariant& original, double d)
{
    // NaN and infinities have no integer value, so they get the conversion message rather than the
    // range message.
    if (!std::isfinite(d))
        CannotConvert(original, "integer");
    // Round half to even, the rule of the variant system for floating point to integer.
    const double r = std::nearbyint(d);
    // -2^63 is exactly representable and allowed, while 2^63 is the first double above the qint64
    // maximum, so this test rejects every overflow before the cast.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        OutOfRange(Describe(original), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    // Under the default rounding mode, 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
    return qint64(r);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Variant conversions

qint64 VarToInt64(const QVariant& value)
{
    const int type = TypeOf(value);
    if (type == QMetaType::UnknownType)
        return 0;
    if (type == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (IsIntegerType(type))
        return value.toLongLong();
    // Unsigned values up to 2^63-1 pass unchanged; 18446744073709551615 is reported as out of
    // range.
    if (type == QMetaType::ULongLong || type == QMetaType::ULong) {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            OutOfRange(value.toString(), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        return qint64(u);
    }
    if (type == QMetaType::Double || type == QMetaType::Float)
        return DoubleToInt64(value, value.toDouble());
    // Text is read only as a decimal integer, after trimming: " 42 " gives 42, but "12.0" and
    // "0x10" fail even though VarToFloat would accept the first.
    if (type == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 n = text.toLongLong(&ok, 10);
        if (ok)
            return n;
        CannotConvert(value, "integer");
    }
    CannotConvert(value, "integer");
}

// The range check runs after the full 64-bit conversion, so the message shows the converted
// number: a double 3e9 with int bounds reports 3000000000 out of range (-2147483648 ..
// 2147483647).
qint64 VarToInteger(const QVariant& value, qint64 minimum, qint64 maximum)
{
    const qint64 n = VarToInt64(value);
    if (n < minimum || n > maximum)
        OutOfRange(QString::number(n), minimum, maximum);
    return n;
}

double VarToFloat(const QVariant& value)
{
    const int type = TypeOf(value);
    if (type == QMetaType::UnknownType)
        return 0.0;
    if (type == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (IsIntegerType(type) || type == QMetaType::ULongLong || type == QMetaType::ULong || type == QMetaType::Double ||
        type == QMetaType::Float) {
        // Integers above 2^53 lose precision as doubles; only non-finite results are refused.
        const double d = value.toDouble();
        if (!std::isfinite(d))
            CannotConvert(value, "number");
        return d;
    }
    if (type == QMetaType::QString) {
        bool ok = false;
        // The C locale keeps stored texts independent of the user's locale: "1.5" parses and "1,5"
        // fails; a text that parses to infinity or NaN is refused like one that does not parse.
        const double d = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (ok && std::isfinite(d))
            return d;
    }
    CannotConvert(value, "number");
}

bool VarToBool(const QVariant& value)
{
    const int type = TypeOf(value);
    if (type == QMetaType::UnknownType)
        return false;
    if (type == QMetaType::Bool)
        return value.toBool();
    if (IsIntegerType(type) || type == QMetaType::ULongLong || type == QMetaType::ULong)
        return value.toLongLong() != 0 || value.toULongLong() != 0;
    if (type == QMetaType::Double || type == QMetaType::Float)
        return value.toDouble() != 0.0;
    if (type == QMetaType::QString) {
        // A text accepts True or False in any case, or a decimal integer: "TRUE" gives true, "0"
        // false, "2" true, and "yes" fails with "yes" is not a valid Boolean value.
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const qint64 n = text.toLongLong(&ok, 10);
        if (ok)
            return n != 0;
    }
    CannotConvert(value, "Boolean value");
}

QString VarToStr(const QVariant& value)
{
    const int type = TypeOf(value);
    if (type == QMetaType::UnknownType)
        return QString();
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Uses the shortest text that reads back as the same double: 0.1 gives "0.1" and 2.0 gives
    // "2".
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (type == QMetaType::QString || type == QMetaType::QChar || IsIntegerType(type) ||
        type == QMetaType::ULongLong || type == QMetaType::ULong)
        return value.toString();
    // Other types fall back on the variant system's own text conversion, where it has one.
    if (value.canConvert<QString>())
        return value.toString();
    CannotConvert(value, "string");
}

QVariant VarAsType(const QVariant& value, int typeId)
{
    // Only the five listed targets convert: Int from "70000" gives 70000, and Int from the double
    // 3e9 fails the int range. For any other typeId the value must already have that type.
    switch (typeId) {
    case QMetaType::UnknownType:
        return QVariant();
    case QMetaType::Int:
        return QVariant(int(VarToInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    case QMetaType::LongLong:
        return QVariant(VarToInt64(value));
    case QMetaType::Double:
        return QVariant(VarToFloat(value));
    case QMetaType::Bool:
        return QVariant(VarToBool(value));
    case QMetaType::QString:
        return QVariant(VarToStr(value));
    default:
        if (TypeOf(value) == typeId)
            return value;
        ConvertFailed(QStringLiteral("Could not convert %1 into a value of type %2.")
                          .arg(Describe(value), QString::fromLatin1(QMetaType(typeId).name())));
    }
}

// ---------------------------------------------------------------------------------------------
// TVEPersistent

const TrtClassInfo& TVEPersistent::StaticClassInfo()
{
    // The root description has no parent and no properties, so every chain built by
    // TrtClassBuilder ends here; the function-local static is built once, on the first call.
    static const TrtClassInfo info(QStringLiteral("TVEPersistent"), nullptr, {});
    return info;
}

const TrtClassInfo& TVEPersistent::ClassInfo() const
{
    // VE_PERSISTENT overrides ClassInfo in derived classes, so ClassName reports the object's
    // dynamic class.
    return StaticClassInfo();
}

QString TVEPersistent::ClassName() const
{
    return ClassInfo().ClassName();
}

void TVEPersistent::Assign(const TVEPersistent& source)
{
    // The base accepts no source, so an Assign that a class does not override fails with both
    // class names in the message.
    throw EVEConvertError(
        QStringLiteral("Cannot assign a %1 to a %2").arg(source.ClassName(), ClassName()).toStdString());
}

// ---------------------------------------------------------------------------------------------
// TrtPropInfo

TrtPropInfo::TrtPropInfo(QString name, TVEPropKind kind, QStringList enumNames, bool isBoolean, TGetter getter,
                         TSetter setter)
    : m_Name(std::move(name)), m_Utf8Name(m_Name.toUtf8()), m_Kind(kind), m_EnumNames(std::move(enumNames)), m_IsBoolean(isBoolean),
      m_Getter(std::move(getter)), m_Setter(std::move(setter))
{
    // These checks run when a class description is built. m_Utf8Name is copied from m_Name in the
    // initialiser list, which works because m_Name is declared before it.
    VE_ASSERT(!m_Name.isEmpty(), "A property needs a name");
    VE_ASSERT(bool(m_Getter), "The property " + m_Name.toStdString() + " needs a getter");
    VE_ASSERT((m_Kind != pkEnumeration && m_Kind != pkSet) || !m_EnumNames.isEmpty(),
              "The property " + m_Name.toStdString() + " needs identifier names");
    // TVESet bits pass through a quint32 in FromBits, and CheckedOrdinal shifts 1 by the name
    // count, so 32 elements is the limit.
    VE_ASSERT(m_Kind != pkSet || m_EnumNames.size() <= 32,
              "The set of the property " + m_Name.toStdString() + " has more than 32 elements");
}

bool TrtPropInfo::IsStored(const TVEPersistent& instance) const
{
    // Stored(false) wins over any Stored function; with neither set, the property is always
    // stored.
    if (m_NeverStored)
        return false;
    return !m_Stored || m_Stored(instance);
}

QVariant TrtPropInfo::GetRaw(const TVEPersistent& instance) const
{
    return m_Getter(instance);
}

qint64 TrtPropInfo::GetOrdinal(const TVEPersistent& instance) const
{
    VE_ASSERT(VEIsOrdinalKind(m_Kind), "The property " + m_Name.toStdString() + " has no ordinal value");
    // The ordinal getter skips the variant; the fallback reads the qint64 that ToRaw produces for
    // every ordinal kind.
    if (m_OrdinalGetter)
        return m_OrdinalGetter(instance);
    return m_Getter(instance).toLongLong();
}

qint64 TrtPropInfo::CheckedOrdinal(qint64 value) const
{
    // Bounds by kind: three enumeration names give 0 .. 2, and a set of three names gives 0 .. 7
    // (every combination of bits). 64-bit integers and non-ordinal kinds pass unchecked.
    qint64 minimum = 0;
    qint64 maximum = 0;
    switch (m_Kind) {
    case pkInteger:
        minimum = std::numeric_limits<int>::min();
        maximum = std::numeric_limits<int>::max();
        break;
    case pkChar:
        maximum = 0xFFFF;
        break;
    case pkEnumeration:
        maximum = m_EnumNames.size() - 1;
        break;
    case pkSet:
        maximum = (qint64(1) << m_EnumNames.size()) - 1;
        break;
    default:
        return value;
    }
    if (value < minimum || value > maximum)
        OutOfRange(QString::number(value), minimum, maximum);
    return value;
}

void TrtPropInfo::SetOrdinal(TVEPersistent& instance, qint64 value) const
{
    VE_ASSERT(VEIsOrdinalKind(m_Kind), "The property " + m_Name.toStdString() + " has no ordinal value");
    // The builder gives an ordinal setter only together with a setter. The value is range-checked
    // before it reaches the object; the fallback SetRaw checks again and refuses read-only
    // properties.
    if (m_OrdinalSetter && m_Setter) {
        m_OrdinalSetter(instance, CheckedOrdinal(value));
        return;
    }
    SetRaw(instance, QVariant(value));
}

void TrtPropInfo::SetString(TVEPersistent& instance, const QString& value) const
{
    VE_ASSERT(m_Kind == pkString, "The property " + m_Name.toStdString() + " is no text");
    // As in SetOrdinal: the string setter takes the text without a variant, and SetRaw handles
    // everything else.
    if (m_StringSetter && m_Setter) {
        m_StringSetter(instance, value);
        return;
    }
    SetRaw(instance, QVariant(value));
}

void TrtPropInfo::SetRaw(TVEPersistent& instance, const QVariant& raw) const
{
    // Read-only properties are refused before any conversion runs.
    if (!m_Setter)
        throw EVEPropertyError(QStringLiteral("The property %1 is read-only.").arg(m_Name).toStdString());
    // A text for a text property (what file readers pass) goes to the setter as it is.
    if (m_Kind == pkString && TypeOf(raw) == QMetaType::QString) {
        m_Setter(instance, raw);
        return;
    }
    // Ordinal kinds become range-checked qint64, floats and strings go through the Var
    // conversions, and variants pass unchanged. Unlike SetValue, texts are not read as identifiers
    // here, so "True" for a Boolean fails in VarToInt64.
    QVariant checked = raw;
    if (VEIsOrdinalKind(m_Kind))
        checked = QVariant(CheckedOrdinal(VarToInt64(raw)));
    else if (m_Kind == pkFloat)
        checked = QVariant(VarToFloat(raw));
    else if (m_Kind == pkString)
        checked = QVariant(VarToStr(raw));
    m_Setter(instance, checked);
}

QString TrtPropInfo::OrdinalToText(qint64 value) const
{
    // A value outside the names is written as its number: 7 with three names gives "7".
    if (m_Kind == pkEnumeration) {
        if (value >= 0 && value < m_EnumNames.size())
            return m_EnumNames[int(value)];
        return QString::number(value);
    }
    VE_ASSERT(m_Kind == pkSet, "The property " + m_Name.toStdString() + " has no identifiers");
    // Each set bit that has a name adds it, in name order: names bold, italic, underline with
    // value 5 give "bold,underline"; 0 gives an empty text, and bits beyond the names are dropped.
    QStringList names;
    for (int i = 0; i < m_EnumNames.size(); ++i) {
        if (value & (qint64(1) << i))
            names << m_EnumNames[i];
    }
    return names.join(QLatin1Char(','));
}

qint64 TrtPropInfo::TextToOrdinal(const QString& text) const
{
    // Returns the first name that matches ignoring case, or -1.
    const auto indexOf = [this](QStringView name) {
        for (int i = 0; i < m_EnumNames.size(); ++i) {
            if (m_EnumNames[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    // Only a message names them: a read converts a text for every component it makes, and nearly
    // every text converts.
    const auto expected = [this] { return m_EnumNames.join(QLatin1String(", ")); };
    if (m_Kind == pkEnumeration) {
        // An enumeration takes one identifier with surrounding spaces ignored: " MSFANCY " gives 1
        // for the names msPlain, msFancy. Brackets are not stripped here.
        const int index = indexOf(QStringView(text).trimmed());
        if (index < 0)
            ConvertFailed(QStringLiteral("\"%1\" is not one of %2.").arg(text, expected()));
        return index;
    }
    VE_ASSERT(m_Kind == pkSet, "The property " + m_Name.toStdString() + " has no identifiers");
    // "[Bold, underline]" gives 1 | 4 = 5 for bold, italic, underline; "[]" or blanks give 0; a
    // repeated name sets the same bit again.
    QStringView inner = QStringView(text).trimmed();
    if (inner.startsWith(QLatin1Char('[')) && inner.endsWith(QLatin1Char(']')))
        inner = inner.mid(1, inner.size() - 2);
    qint64 bits = 0;
    if (inner.trimmed().isEmpty())
        return bits;
    for (const QStringView part : inner.split(QLatin1Char(','))) {
        const int index = indexOf(part.trimmed());
        if (index < 0)
            ConvertFailed(QStringLiteral("\"%1\" is not an element of the set (%2).")
                              .arg(part.trimmed().toString(), expected()));
        bits |= qint64(1) << index;
    }
    return bits;
}

QVariant TrtPropInfo::GetValue(const TVEPersistent& instance) const
{
    // The getter returns the raw form, so the switch only changes how the value is presented.
    const QVariant raw = m_Getter(instance);
    switch (m_Kind) {
    case pkInteger:
    case pkChar:
        // A character appears as its code, for example 'A' as 65.
        return QVariant(int(raw.toLongLong()));
    case pkInt64:
        return QVariant(raw.toLongLong());
    case pkEnumeration:
    case pkSet:
        // A Boolean true appears as "True" and a set of bits 1 and 3 as "bold,underline".
        return QVariant(OrdinalToText(raw.toLongLong()));
    case pkFloat:
        return QVariant(raw.toDouble());
    case pkString:
        return QVariant(raw.toString());
    case pkVariant:
        return raw;
    }
    return raw;
}

QVariant TrtPropInfo::ConvertToRaw(const QVariant& value) const
{
    // Only enumerations and sets read a text as identifiers; every other kind uses the Var
    // conversions.
    const bool isText = TypeOf(value) == QMetaType::QString;
    switch (m_Kind) {
    case pkInteger:
        return QVariant(VarToInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    case pkChar:
        // Character codes run from 0 to 0xFFFF: 65 stores 'A', and 70000 is out of range.
        return QVariant(VarToInteger(value, 0, 0xFFFF));
    case pkInt64:
        return QVariant(VarToInt64(value));
    case pkEnumeration:
        if (isText)
            return QVariant(TextToOrdinal(value.toString()));
        // A Boolean property also takes a bool variant directly. Other enumerations reach bools
        // through VarToInt64, which gives 0 or 1, and then through the range check.
        if (m_IsBoolean && TypeOf(value) == QMetaType::Bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        return QVariant(CheckedOrdinal(VarToInt64(value)));
    case pkSet:
        if (isText)
            return QVariant(TextToOrdinal(value.toString()));
        return QVariant(CheckedOrdinal(VarToInt64(value)));
    case pkFloat:
        return QVariant(VarToFloat(value));
    case pkString:
        return QVariant(VarToStr(value));
    case pkVariant:
        return value;
    }
    return value;
}

void TrtPropInfo::SetValue(TVEPersistent& instance, const QVariant& value) const
{
    if (!m_Setter)
        throw EVEPropertyError(QStringLiteral("The property %1 is read-only.").arg(m_Name).toStdString());
    QVariant raw;
    // The conversion finishes before the setter runs, so a failure leaves the object unchanged.
    // The message gains the property name, for example: Invalid value for the property Size: "abc"
    // is not a valid integer. Exceptions from the setter itself pass through unwrapped.
    try {
        raw = ConvertToRaw(value);
    } catch (const EVEConvertError& e) {
        throw EVEConvertError(QStringLiteral("Invalid value for the property %1: %2")
                                  .arg(m_Name, QString::fromStdString(e.what()))
                                  .toStdString());
    }
    m_Setter(instance, raw);
}

// ---------------------------------------------------------------------------------------------
// TrtClassInfo

TrtClassInfo::TrtClassInfo(QString className, const TrtClassInfo* parent,
                           std::vector<std::unique_ptr<TrtPropInfo>> ownProperties)
    : m_ClassName(std::move(className)), m_Parent(parent), m_OwnProperties(std::move(ownProperties))
{
    // The parent's list is copied first, so Properties() lists base properties before the class's
    // own, in file order.
    VE_ASSERT(!m_ClassName.isEmpty(), "A class needs a stored name");
    if (m_Parent)
        m_Properties = m_Parent->Properties();
    for (const auto& p : m_OwnProperties) {
        // FindProperty scans the list built so far, ignoring case, so an own property cannot
        // repeat a base or an earlier name, even in another case.
        VE_ASSERT(FindProperty(p->Name()) == nullptr,
                  "The property " + p->Name().toStdString() + " of " + m_ClassName.toStdString() + " is declared twice");
        m_Properties.push_back(p.get());
    }
    m_Sorted = m_Properties;
    // The case-sensitive comparison breaks ties, so the order is total and does not depend on
    // declaration order.
    std::sort(m_Sorted.begin(), m_Sorted.end(), [](const TrtPropInfo* a, const TrtPropInfo* b) {
        const int c = a->Name().compare(b->Name(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a->Name() < b->Name();
    });
    // Reserving first avoids rehashing while the map is filled.
    m_Places.reserve(m_Properties.size());
    for (size_t i = 0; i < m_Properties.size(); ++i) {
        const QByteArray& name = m_Properties[i]->Utf8Name();
        // Keys view the bytes of each TrtPropInfo's UTF-8 name. Those objects belong to this
        // description or a parent and sit behind unique_ptrs, so the views stay valid. The value
        // is the property's index in m_Properties.
        m_Places.emplace(std::string_view(name.constData(), size_t(name.size())), int(i));
    }
}

TrtClassInfo::~TrtClassInfo() = default;

bool TrtClassInfo::OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without a QCoreApplication there is no main thread to compare with, so every thread counts
    // as main.
    return !app || QThread::currentThread() == app->thread();
}

bool TrtClassInfo::InheritsFrom(const TrtClassInfo& other) const
{
    // Walks the parent chain starting with this class itself, comparing by address.
    for (const TrtClassInfo* c = this; c; c = c->m_Parent) {
        if (c == &other)
            return true;
    }
    return false;
}

const TrtPropInfo* TrtClassInfo::FindProperty(const QString& name) const
{
    // Qt folds case one UTF-16 unit for one, so names of other lengths never match: the length
    // spares most comparisons, and a name written as declared needs no folding.
    for (const TrtPropInfo* p : m_Properties) {
        if (p->Name().size() == name.size()
            && (p->Name() == name || p->Name().compare(name, Qt::CaseInsensitive) == 0))
            return p;
    }
    return nullptr;
}

int TrtClassInfo::PropertyPlace(std::string_view utf8Name) const
{
    // Exact bytes only: "Caption" is found, while "caption" gives -1, unlike FindProperty.
    const auto found = m_Places.find(utf8Name);
    return found == m_Places.end() ? -1 : found->second;
}

// ---------------------------------------------------------------------------------------------
// TrtProperty

namespace {

const TrtPropInfo& LookUp(const TrtClassInfo& aClass, const QString& propName)
{
    // An unknown name raises EVEPropertyError, so a constructed TrtProperty always has a
    // description.
    const TrtPropInfo* info = aClass.FindProperty(propName);
    if (!info)
        throw EVEPropertyError(
            QStringLiteral("The class %1 has no property %2.").arg(aClass.ClassName(), propName).toStdString());
    return *info;
}

} // namespace

// With neither instance nor class, only Name and PropInfo are usable; GetValue and SetValue
// assert.
TrtProperty::TrtProperty(const TrtPropInfo& propInfo) : m_PropInfo(&propInfo)
{
}

// The lookup uses the object's dynamic class, so properties declared by derived classes are found.
TrtProperty::TrtProperty(TVEPersistent& instance, const QString& propName)
    : m_Instance(&instance), m_ClassType(&instance.ClassInfo()), m_PropInfo(&LookUp(instance.ClassInfo(), propName))
{
}

TrtProperty::TrtProperty(const TrtClassInfo& aClass, const QString& propName)
    : m_ClassType(&aClass), m_PropInfo(&LookUp(aClass, propName))
{
}

static const char* const NoInstanceMessage =
    "This method cannot be called without an object instance.  Construct the RTTI object by passing an object "
    "instance to the constructor.";

QVariant TrtProperty::GetValue() const
{
    VE_ASSERT(m_Instance, NoInstanceMessage);
    return m_PropInfo->GetValue(*m_Instance);
}

void TrtProperty::SetValue(const QVariant& value)
{
    VE_ASSERT(m_Instance, NoInstanceMessage);
    m_PropInfo->SetValue(*m_Instance, value);
}

// ---------------------------------------------------------------------------------------------
// TrtPropertyList

TrtProperty* TrtPropertyList::Item(int index) const
{
    // A slot that has not been filled returns nullptr.
    VE_ASSERT(index >= 0 && index < Count(), "Property list index out of range");
    return m_Items[size_t(index)].get();
}

void TrtPropertyList::Add(std::unique_ptr<TrtProperty> item)
{
    m_Items.push_back(std::move(item));
}

void TrtPropertyList::SetItem(int index, std::unique_ptr<TrtProperty> item)
{
    VE_ASSERT(index >= 0 && index < Count(), "Property list index out of range");
    // The property object previously in this slot is destroyed.
    m_Items[size_t(index)] = std::move(item);
}

void TrtPropertyList::Delete(int index)
{
    VE_ASSERT(index >= 0 && index < Count(), "Property list index out of range");
    // Later items move down by one index.
    m_Items.erase(m_Items.begin() + index);
}

// ---------------------------------------------------------------------------------------------
// TrtWrapper

TrtWrapper::TrtWrapper(const TrtClassInfo& aClass, TVEPropKinds kinds, const QStringList& exclusions)
    : m_Kinds(kinds), m_ClassType(&aClass)
{
    // Exclusions are stored in lower case, and NextIndex compares them ignoring case as well.
    for (const QString& name : exclusions)
        m_Exclusions << name.toLower();
    Rebuild();
}

TrtWrapper::TrtWrapper(TVEPersistent& instance, TVEPropKinds kinds, const QStringList& exclusions)
    : m_Kinds(kinds), m_Instance(&instance), m_ClassType(&instance.ClassInfo())
{
    for (const QString& name : exclusions)
        m_Exclusions << name.toLower();
    Rebuild();
}

TrtWrapper::~TrtWrapper() = default;

int TrtWrapper::NextIndex(int index) const
{
    // Scans the sorted list from the slot after index. Exclusions are tested first; an empty kind
    // set lets every kind through.
    for (int i = index + 1; i < m_PropCount; ++i) {
        const TrtPropInfo* p = m_PropList[size_t(i)];
        if (m_Exclusions.contains(p->Name(), Qt::CaseInsensitive))
            continue;
        if (m_Kinds.IsEmpty() || m_Kinds.Contains(p->Kind()))
            return i;
    }
    return -1;
}

void TrtWrapper::Rebuild()
{
    // Property objects handed out earlier are destroyed here. One null slot is added per filtered
    // property, to be filled on demand by GetProperty.
    m_Properties.Clear();
    m_Filtered.clear();
    m_PropList = m_ClassType->SortedProperties();
    m_PropCount = int(m_PropList.size());
    for (int index = NextIndex(-1); index != -1; index = NextIndex(index)) {
        m_Filtered.push_back(m_PropList[size_t(index)]);
        m_Properties.Add(nullptr);
    }
    // m_PropCount counts every property of the class, m_Count only those that pass the filter.
    m_Count = int(m_Filtered.size());
}

TrtProperty& TrtWrapper::GetProperty(int index)
{
    VE_ASSERT(index >= 0 && index < m_Count, "Property index out of range");
    // The object is built on first request, by name through the class lookup, and bound to the
    // instance when the wrapper has one; later calls return the same object.
    if (!m_Properties.Item(index)) {
        const QString& name = m_Filtered[size_t(index)]->Name();
        if (m_Instance)
            m_Properties.SetItem(index, std::make_unique<TrtProperty>(*m_Instance, name));
        else
            m_Properties.SetItem(index, std::make_unique<TrtProperty>(*m_ClassType, name));
    }
    return *m_Properties.Item(index);
}

TrtProperty* TrtWrapper::PropertyByName(const QString& name)
{
    // A linear search that builds every property object up to the match.
    for (int index = 0; index < m_Count; ++index) {
        TrtProperty& p = GetProperty(index);
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

bool TrtWrapper::HasProperty(const QString& name) const
{
    // Asks the class description directly, so excluded and filtered-out properties also count.
    return m_ClassType->FindProperty(name) != nullptr;
}

void TrtWrapper::SetExclusions(const QStringList& names)
{
    // The old list is dropped entirely, then the sorted and filtered lists are rebuilt once.
    m_Exclusions.clear();
    for (const QString& name : names)
        m_Exclusions << name.toLower();
    Rebuild();
}

void TrtWrapper::AddExclusion(const QString& name)
{
    // Each call rebuilds the lists, so adding many names one at a time rebuilds once per name,
    // while SetExclusions rebuilds once.
    m_Exclusions << name.toLower();
    Rebuild();
}
