// The generic mapping between an object's published properties and an XML element, both ways.

#include "CoreXMLPersistent.h"

#include "clRTTI.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

TPropFormat DefaultWriteFormat = fmtNode;

namespace {

const QString PropFormatAttribute = QStringLiteral("PropFormat");

[[noreturn]] void Invalid(const char* message, const QString& text)
{
    throw EOmniXMLPersistent(QString::fromLatin1(message).arg(text).toStdString());
}

} // namespace

bool StrictInteger(const QString& text, qint64 minimum, qint64 maximum, qint64& value)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype first = negative ? 1 : 0;
    if (text.size() == first)
        return false;
    // The magnitude is gathered as unsigned so that the most negative value fits.
    const quint64 limit = negative ? quint64(-(minimum + 1)) + 1 : quint64(maximum);
    quint64 magnitude = 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        const unsigned digit = c - u'0';
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

namespace {

// Strings are stored with their markup characters already escaped once; the document escapes the
// result again when it is saved, so an ampersand stands in the file as "&amp;amp;".
QString EscapeValue(const QString& text)
{
    // Most values hold nothing to escape: they are shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'&' || c == u'<' || c == u'>'; }))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

// The control characters that a saved document cannot hold (all below the blank but TAB, CR and
// LF) are dropped on reading too, so that what was read is what the next save writes.
QString DropUnwritable(QString text)
{
    const auto unwritable = [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; };
    // Most texts hold none: they are kept without a copy.
    if (std::any_of(text.cbegin(), text.cend(), unwritable))
        text.removeIf(unwritable);
    return text;
}

// True when UnescapeValue or DropUnwritable would change the text: it holds an ampersand or a control
// character a saved document cannot hold. Most texts hold neither and are taken as they are.
bool NeedsCleaning(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&' || (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n'))
            return true;
    }
    return false;
}

// One pass from left to right: a character produced by a replacement is not looked at again.
QString UnescapeValue(const QString& text)
{
    static const std::pair<QLatin1String, QChar> entities[] = {
        {QLatin1String("&amp;"), QLatin1Char('&')},
        {QLatin1String("&lt;"), QLatin1Char('<')},
        {QLatin1String("&gt;"), QLatin1Char('>')},
    };
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == QLatin1Char('&')) {
            for (const auto& [entity, character] : entities) {
                if (QStringView(text).sliced(i).startsWith(entity)) {
                    out += character;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

} // namespace

QString PropFormatName(TPropFormat format)
{
    switch (format) {
    case fmtAuto: return QStringLiteral("auto");
    case fmtAttr: return QStringLiteral("attr");
    case fmtNode: return QStringLiteral("node");
    }
    VE_FAIL("Unknown property format " + std::to_string(int(format)));
}

namespace {

// The document whose format a TVLDocumentFormatScope holds on this thread, and that format.
thread_local const TVLXMLDocument* ScopedFormatDoc = nullptr;
thread_local TPropFormat ScopedFormat = fmtNode;

TPropFormat StoredDocumentFormat(const TVLXMLDocument& doc)
{
    // Asked once for every object read: compared as stored (UTF-8), without a copy.
    const std::optional<QByteArrayView> stored = doc.Root().Utf8Attribute("PropFormat");
    if (!stored)
        return fmtNode;
    // As written (the common case) before the comparison ignoring case.
    if (*stored == "attr")
        return fmtAttr;
    if (*stored == "node")
        return fmtNode;
    static const std::pair<TPropFormat, QString> names[] = {
        {fmtAuto, PropFormatName(fmtAuto)}, {fmtAttr, PropFormatName(fmtAttr)}, {fmtNode, PropFormatName(fmtNode)}};
    for (const auto& [format, name] : names) {
        if (VLXMLUtf8Equals(*stored, name, Qt::CaseInsensitive))
            return format;
    }
    return fmtNode;
}

} // namespace

TPropFormat DocumentFormat(const TVLXMLDocument& doc, TVLXMLElement element)
{
    if (!element)
        return fmtNode;
    if (ScopedFormatDoc == &doc)
        return ScopedFormat;
    return StoredDocumentFormat(doc);
}

TVLDocumentFormatScope::TVLDocumentFormatScope(const TVLXMLDocument& doc)
    : m_PreviousDoc(ScopedFormatDoc), m_PreviousFormat(ScopedFormat)
{
    ScopedFormat = StoredDocumentFormat(doc);
    ScopedFormatDoc = &doc;
}

TVLDocumentFormatScope::~TVLDocumentFormatScope()
{
    ScopedFormatDoc = m_PreviousDoc;
    ScopedFormat = m_PreviousFormat;
}

// ---------------------------------------------------------------------------------------------
// TVLXMLWriter

TVLXMLWriter::TVLXMLWriter(TVLXMLDocument& doc, TPropFormat format)
    : m_Doc(doc), m_Format(format == fmtAuto ? DefaultWriteFormat : format)
{
    VE_ASSERT(m_Format == fmtAttr || m_Format == fmtNode, "A writer needs the attribute or the node format");
    // A writer is made for every object written: the root is marked when it says otherwise.
    if (TVLXMLElement root = m_Doc.Root()) {
        const QString name = PropFormatName(m_Format);
        const std::optional<QByteArrayView> stored = root.Utf8Attribute("PropFormat");
        if (!stored || !VLXMLUtf8Equals(*stored, name, Qt::CaseSensitive))
            root.SetAttribute(PropFormatAttribute, name);
    }
}

TVLXMLElement TVLXMLWriter::Write(const TVEPersistent& instance, TVLXMLDocument& doc, TVLXMLElement parent,
                                  TPropFormat format)
{
    VE_ASSERT(!parent || doc.Owns(parent), "Write below an element of another document");
    TVLXMLWriter writer(doc, format);
    return writer.WriteInstance(instance, parent);
}

TVLXMLElement TVLXMLWriter::WriteInstance(const TVEPersistent& instance, TVLXMLElement parent)
{
    // The texts are gathered first: an element that would stay empty is never made, and a getter
    // that fails leaves no half-written element behind.
    std::vector<std::pair<const TrtPropInfo*, QString>> texts;
    for (const TrtPropInfo* prop : instance.ClassInfo().Properties()) {
        if (!prop->IsWritable() || !prop->IsStored(instance))
            continue;
        QString text;
        if (PropertyText(instance, *prop, text))
            texts.emplace_back(prop, std::move(text));
    }
    if (texts.empty())
        return {};
    TVLXMLElement element = parent ? parent.AppendElement(instance.ClassName()) : m_Doc.CreateRoot(instance.ClassName());
    for (const auto& [prop, text] : texts)
        PutText(element, *prop, text);
    if (!parent)
        element.SetAttribute(PropFormatAttribute, PropFormatName(m_Format));
    return element;
}

bool TVLXMLWriter::PropertyText(const TVEPersistent& instance, const TrtPropInfo& prop, QString& text) const
{
    const TVEPropKind kind = prop.Kind();
    if (kind == pkString) {
        const QString value = prop.GetRaw(instance).toString();
        if (value.isEmpty())
            return false;
        text = EscapeValue(value);
        return true;
    }
    if (kind == pkFloat) {
        const double value = prop.GetRaw(instance).toDouble();
        if (value == 0.0)
            return false;
        text = QString::number(value, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    if (kind == pkInt64) {
        const qint64 value = prop.GetOrdinal(instance);
        if (value == 0)
            return false;
        text = QString::number(value);
        return true;
    }
    if (kind == pkVariant)
        return false;

    const qint64 value = prop.GetOrdinal(instance);
    if (prop.HasDefault() && value == prop.Default())
        return false;
    switch (kind) {
    case pkInteger:
        text = QString::number(value);
        break;
    case pkChar:
        text = QString(QChar(char16_t(value)));
        break;
    case pkEnumeration:
        text = prop.IsBoolean() ? QString(QLatin1Char(value ? '1' : '0')) : prop.OrdinalToText(value);
        break;
    case pkSet:
        text = QLatin1Char('[') + prop.OrdinalToText(value) + QLatin1Char(']');
        break;
    default:
        VE_FAIL("Unhandled property kind of " + prop.Name().toStdString());
    }
    return true;
}

void TVLXMLWriter::PutText(TVLXMLElement element, const TrtPropInfo& prop, const QString& text) const
{
    switch (m_Format) {
    // The element is new and a class's properties have names of their own.
    case fmtAttr:
        element.AppendAttribute(prop.Utf8Name(), text);
        break;
    case fmtNode:
        element.AppendElement(prop.Name()).SetText(text);
        break;
    case fmtAuto:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// TVLXMLReader

TVLXMLReader::TVLXMLReader(TPropFormat format, const TVLXMLReadFilter* filter) : m_Format(format), m_Filter(filter)
{
    if (m_Format == fmtAuto)
        throw EOmniXMLPersistent("Auto PropFormat not allowed here.");
    VE_ASSERT(m_Format == fmtAttr || m_Format == fmtNode, "Unknown property format");
}

void TVLXMLReader::Read(TVEPersistent& instance, const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot)
{
    Read(instance, doc, element, readRoot, TVLXMLReadFilter());
}

void TVLXMLReader::Read(TVEPersistent& instance, const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot,
                        const TVLXMLReadFilter& filter)
{
    VE_ASSERT(!element || doc.Owns(element), "Read from an element of another document");
    const TVLXMLReader reader(DocumentFormat(doc, element), filter ? &filter : nullptr);
    if (readRoot)
        element = FindElement(element, instance.ClassName());
    if (!element)
        return;
    reader.ReadInstance(instance, element);
}

TVLXMLElement TVLXMLReader::FindElement(TVLXMLElement parent, const QString& name)
{
    for (TVLXMLElement child = parent.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.NameEquals(name, Qt::CaseInsensitive))
            return child;
    }
    return {};
}

QString TVLXMLReader::AttributeText(TVLXMLElement element, const char* name)
{
    QString text;
    if (!element.FindAttribute(name, text))
        return {};
    if (NeedsCleaning(text))
        text = DropUnwritable(UnescapeValue(text));
    return text;
}

void TVLXMLReader::ReadInstance(TVEPersistent& instance, TVLXMLElement element) const
{
    const TrtClassInfo& info = instance.ClassInfo();
    const std::vector<const TrtPropInfo*>& props = info.Properties();
    // Attributes are written in class order, those at their default left out: the places just after
    // the last one found are tried first, the class's table of names then.
    struct TPlaces
    {
        const TrtClassInfo& Info;
        const std::vector<const TrtPropInfo*>& Props;
        size_t Next = 0;
    } places{info, props};
    const auto placeOf = [](void* context, const char* name) {
        auto& places = *static_cast<TPlaces*>(context);
        const size_t end = std::min(places.Props.size(), places.Next + 4);
        for (size_t i = places.Next; i < end; ++i) {
            if (std::strcmp(places.Props[i]->Utf8Name().constData(), name) == 0) {
                places.Next = i + 1;
                return int(i);
            }
        }
        const int place = places.Info.PropertyPlace(std::string_view(name));
        if (place >= 0)
            places.Next = size_t(place) + 1;
        return place;
    };
    // The node form finds its texts by element: no attribute is wanted then.
    const TVLXMLAttributeReader attributes(element, m_Format == fmtAttr ? int(props.size()) : 0, placeOf, &places);
    QString text;
    for (size_t i = 0; i < props.size(); ++i) {
        const TrtPropInfo* prop = props[i];
        if (prop->IsWritable() && prop->Kind() != pkVariant)
            ReadProperty(instance, *prop, int(i), element, attributes, text);
    }
}

bool TVLXMLReader::GetText(TVLXMLElement element, const TrtPropInfo& prop, int place,
                           const TVLXMLAttributeReader& attributes, QString& text) const
{
    if (m_Format == fmtAttr)
        return attributes.Find(place, text);
    const TVLXMLElement child = FindElement(element, prop.Name());
    if (!child)
        return false;
    text = child.Text();
    return true;
}

void TVLXMLReader::ReadProperty(TVEPersistent& instance, const TrtPropInfo& prop, int place, TVLXMLElement element,
                                const TVLXMLAttributeReader& attributes, QString& text) const
{
    bool found = GetText(element, prop, place, attributes, text);
    if (found && prop.Kind() == pkString && NeedsCleaning(text))
        text = DropUnwritable(UnescapeValue(text));
    if (m_Filter) {
        std::optional<QString> filtered;
        if (found)
            filtered = std::move(text);
        if (!(*m_Filter)(prop, place, filtered))
            return;
        found = filtered.has_value();
        text = found ? std::move(*filtered) : QString();
    }
    const qint64 missing = prop.HasDefault() ? prop.Default() : 0;
    switch (prop.Kind()) {
    case pkString:
        prop.SetString(instance, found ? text : QString());
        return;
    case pkInteger:
        if (found) {
            qint64 value = 0;
            if (!StrictInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value))
                Invalid("Invalid integer value (%1).", text);
            prop.SetOrdinal(instance, value);
        } else if (prop.HasDefault()) {
            // Without a default a missing integer keeps the object's own value (a fresh object's).
            prop.SetOrdinal(instance, prop.Default());
        }
        return;
    case pkInt64:
        if (found) {
            qint64 value = 0;
            if (!StrictInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), value))
                Invalid("Invalid int64 value (%1).", text);
            prop.SetOrdinal(instance, value);
        } else {
            prop.SetOrdinal(instance, 0);
        }
        return;
    case pkFloat: {
        double value = 0.0;
        if (found) {
            bool ok = false;
            value = QLocale::c().toDouble(text, &ok);
            if (!ok || !std::isfinite(value))
                value = 0.0;
        }
        prop.SetRaw(instance, QVariant(value));
        return;
    }
    case pkChar:
        if (found)
            prop.SetOrdinal(instance, text.isEmpty() ? 0 : text[0].unicode());
        else if (prop.HasDefault())
            prop.SetOrdinal(instance, prop.Default());
        return;
    case pkEnumeration:
        if (!found) {
            prop.SetOrdinal(instance, missing);
        } else if (prop.IsBoolean()) {
            if (text != QLatin1String("1") && text != QLatin1String("0"))
                Invalid("Invalid boolean value (%1).", text);
            prop.SetOrdinal(instance, text == QLatin1String("1") ? 1 : 0);
        } else {
            qint64 value = 0;
            try {
                value = prop.TextToOrdinal(text);
            } catch (const EVEConvertError&) {
                Invalid("Invalid enumeration value (%1).", text);
            }
            prop.SetOrdinal(instance, value);
        }
        return;
    case pkSet:
        if (!found) {
            prop.SetOrdinal(instance, missing);
        } else {
            qint64 value = 0;
            try {
                value = prop.TextToOrdinal(text);
            } catch (const EVEConvertError&) {
                Invalid("Invalid set value (%1).", text);
            }
            prop.SetOrdinal(instance, value);
        }
        return;
    case pkVariant:
        return;
    }
}
