// The XML documents of the page files and the clipboard: the owning document and its element handles.

#include "CoreXMLDocument.h"

#include "CoreFileAccess.h"
#include "CoreUtils.h"

#include <QFile>
#include <QSaveFile>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

pugi::xml_node Node(pugi::xml_node_struct* node)
{
    return pugi::xml_node(node);
}

QString FromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

char16_t CodeOf(QChar c) { return c.unicode(); }
char16_t CodeOf(char c) { return char16_t(uchar(c)); }

// Names come from class and property names; a name XML cannot hold would make a file that no
// reader accepts, so it is a programming error. Only ASCII names pass: a name given as UTF-8 bytes
// or as text is checked alike.
template <typename TName>
bool IsXMLName(const TName& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = CodeOf(name[i]);
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u':';
        const bool other = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        if (!letter && !(i > 0 && other))
            return false;
    }
    return true;
}

void CheckName(const QString& name)
{
    VE_ASSERT(IsXMLName(name), "\"" + name.toStdString() + "\" is not a valid XML name");
}

// The UTF-8 form of a value without the control characters that XML 1.0 cannot hold (NUL would
// also cut the value short).
QByteArray ValueBytes(const QString& value)
{
    const auto unwritable = [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; };
    // Most values hold no such character: converted as they are, without a cleaned copy.
    if (std::none_of(value.cbegin(), value.cend(), unwritable))
        return value.toUtf8();
    QString clean = value;
    clean.removeIf(unwritable);
    return clean.toUtf8();
}

// The bytes of a name CheckName accepted (ASCII only) with a closing NUL: a short name needs no
// allocation, and a save names every element and attribute it writes.
QVarLengthArray<char, 64> NameBytes(const QString& name)
{
    QVarLengthArray<char, 64> bytes(name.size() + 1);
    for (qsizetype i = 0; i < name.size(); ++i)
        bytes[i] = char(name[i].unicode());
    bytes[name.size()] = '\0';
    return bytes;
}

// Sets Attribute's value as ValueBytes gives it; a short ASCII value without controls, the common
// one, goes through a buffer on the stack instead of a new byte array.
void SetValue(pugi::xml_attribute attribute, const QString& value)
{
    constexpr qsizetype Short = 256;
    const auto plain = [](QChar c) { return (c.unicode() >= 0x20 && c.unicode() < 0x80) || c == u'\t' || c == u'\r' || c == u'\n'; };
    if (value.size() < Short && std::all_of(value.cbegin(), value.cend(), plain)) {
        char bytes[Short];
        for (qsizetype i = 0; i < value.size(); ++i)
            bytes[i] = char(value[i].unicode());
        bytes[value.size()] = '\0';
        attribute.set_value(bytes);
        return;
    }
    attribute.set_value(ValueBytes(value).constData());
}

bool IsText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// True when the text keeps at least one character once the controls XML cannot hold are dropped.
bool HasWritableText(const char* text)
{
    for (; *text; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (c >= 0x20 || c == '\t' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

// UTF-8 bytes never use values below 0x80 inside a multi-byte sequence, so escaping byte by byte is
// safe. CR and LF become references so that they survive the reader's line-end normalisation and
// every physical line of the file ends in CR LF.
void AppendEscaped(std::string& out, const char* text, bool attribute)
{
    for (; *text; ++text) {
        // Runs of plain characters go in at once: one append per character was most of a save.
        const char* plain = text;
        while (static_cast<unsigned char>(*plain) >= 0x20 && *plain != '&' && *plain != '<' && *plain != '>'
               && *plain != '"')
            ++plain;
        if (plain != text) {
            out.append(text, size_t(plain - text));
            text = plain;
            if (!*text)
                break;
        }
        const char c = *text;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\r': out += "&#13;"; break;
        case '\n': out += "&#10;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20)
                out += c;
        }
    }
}

void AppendIndent(std::string& out, int depth)
{
    out.append(size_t(depth) * 2, ' ');
}

// Depth is bounded by VLXMLMaxDepth (checked before saving), so recursion is safe here.
void WriteElement(std::string& out, const pugi::xml_node& node, int depth, bool indented)
{
    if (indented)
        AppendIndent(out, depth);
    out += '<';
    out += node.name();
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        out += ' ';
        out += attribute.name();
        out += "=\"";
        AppendEscaped(out, attribute.value(), true);
        out += '"';
    }
    bool hasElements = false;
    bool hasText = false;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element)
            hasElements = true;
        else if (IsText(child) && HasWritableText(child.value()))
            hasText = true;
    }
    if (!hasElements && !hasText) {
        out += "/>";
    } else if (indented && !hasText) {
        out += ">\r\n";
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_element)
                WriteElement(out, child, depth + 1, true);
        }
        AppendIndent(out, depth);
        out += "</";
        out += node.name();
        out += '>';
    } else {
        // Text content: nothing may be added inside the element, or the text would change.
        out += '>';
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_element)
                WriteElement(out, child, 0, false);
            else if (IsText(child))
                AppendEscaped(out, child.value(), false);
        }
        out += "</";
        out += node.name();
        out += '>';
    }
    if (indented)
        out += "\r\n";
}

// True when an element below Top (its element children are level 1) lies deeper than Limit. The
// library's own walk needs no recursion, so that any input can be measured.
bool DeeperThan(pugi::xml_node& top, int limit)
{
    struct TWalker : pugi::xml_tree_walker
    {
        explicit TWalker(int limit) : Limit(limit) {}
        bool for_each(pugi::xml_node& node) override
        {
            // The walk's depth 0 is Top's children.
            Deeper = depth() >= Limit && node.type() == pugi::node_element;
            return !Deeper;
        }
        int Limit;
        bool Deeper = false;
    } walker(limit);
    top.traverse(walker);
    return walker.Deeper;
}

[[noreturn]] void TooDeep()
{
    throw EVLXMLError(
        QStringLiteral("The XML document is nested deeper than %1 levels.").arg(VLXMLMaxDepth).toStdString());
}

// Whitespace-only text is kept when it is an element's only content (a value of blanks), dropped
// between elements (indentation).
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

void Parse(pugi::xml_document& doc, QByteArrayView data, pugi::xml_encoding encoding, const QString& source)
{
    const pugi::xml_parse_result result = doc.load_buffer(data.data(), size_t(data.size()), ParseOptions, encoding);
    if (!result) {
        const qsizetype offset = std::clamp<qsizetype>(qsizetype(result.offset), 0, data.size());
        const QByteArray before = data.first(offset).toByteArray();
        const qsizetype line = before.count('\n') + 1;
        const qsizetype column = offset - (before.lastIndexOf('\n') + 1) + 1;
        throw EVLXMLError(QStringLiteral("%1 is not a well-formed XML document: %2 (line %3, column %4).")
                              .arg(source, QString::fromLatin1(result.description()))
                              .arg(line)
                              .arg(column)
                              .toStdString());
    }
    if (DeeperThan(doc, VLXMLMaxDepth))
        TooDeep();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TVLXMLElement

QString TVLXMLElement::Name() const
{
    return FromUtf8(Node(m_Node).name());
}

QByteArrayView TVLXMLElement::Utf8Name() const
{
    return QByteArrayView(Node(m_Node).name());
}

std::optional<QByteArrayView> TVLXMLElement::Utf8Attribute(const char* name) const
{
    const pugi::xml_attribute attribute = Node(m_Node).attribute(name);
    if (!attribute)
        return std::nullopt;
    return QByteArrayView(attribute.value());
}

namespace {

// Utf8 is all ASCII and equal, character for character, to Text.
bool AsciiEquals(QByteArrayView utf8, QStringView text)
{
    const qsizetype size = utf8.size();
    if (size != text.size())
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(utf8.data());
    const char16_t* chars = text.utf16();
    for (qsizetype i = 0; i < size; ++i)
        if (bytes[i] >= 0x80 || bytes[i] != chars[i])
            return false;
    return true;
}

} // namespace

bool VLXMLUtf8Equals(QByteArrayView utf8, QStringView text, Qt::CaseSensitivity cs)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    // Names are mostly compared with themselves as written.
    if (AsciiEquals(utf8, text))
        return true;
    qsizetype i = 0;
    // Otherwise the same ASCII characters are passed first, in a loop with one test each.
    const qsizetype common = std::min(utf8.size(), text.size());
    while (i < common && char16_t(uchar(utf8[i])) == text[i].unicode() && text[i].unicode() < 0x80)
        ++i;
    for (;; ++i) {
        const bool utf8Ends = i == utf8.size();
        const bool textEnds = i == text.size();
        // Everything so far was one ASCII character on each side: equal only with the same length.
        if (utf8Ends || textEnds)
            return utf8Ends && textEnds;
        const char16_t a = uchar(utf8[i]);
        const char16_t b = text[i].unicode();
        // Beyond ASCII the case folding (which maps some letters onto ASCII ones) decides.
        if (a >= 0x80 || b >= 0x80)
            return QAnyStringView::compare(QUtf8StringView(utf8), text, cs) == 0;
        if (a != b && (cs == Qt::CaseSensitive || lower(a) != lower(b)))
            return false;
    }
}

bool TVLXMLElement::NameEquals(const QString& name, Qt::CaseSensitivity cs) const
{
    // Compared as stored (UTF-8), without a conversion.
    return VLXMLUtf8Equals(QByteArrayView(Node(m_Node).name()), name, cs);
}

bool TVLXMLElement::HasAttribute(const QString& name) const
{
    return bool(Node(m_Node).attribute(name.toUtf8().constData()));
}

QString TVLXMLElement::Attribute(const QString& name) const
{
    return FromUtf8(Node(m_Node).attribute(name.toUtf8().constData()).value());
}

bool TVLXMLElement::FindAttribute(const QString& name, QString& value) const
{
    return FindAttribute(name.toUtf8().constData(), value);
}

bool TVLXMLElement::FindAttribute(const char* name, QString& value) const
{
    const pugi::xml_attribute attribute = Node(m_Node).attribute(name);
    if (!attribute)
        return false;
    value = FromUtf8(attribute.value());
    return true;
}

TVLXMLAttributeReader::TVLXMLAttributeReader(TVLXMLElement element, int count, TPlaceOf placeOf, void* context)
{
    m_Values.resize(count, nullptr);
    for (pugi::xml_attribute a = Node(element.m_Node).first_attribute(); a; a = a.next_attribute()) {
        const int place = placeOf(context, a.name());
        if (place >= 0 && place < count && !m_Values[place])
            m_Values[place] = a.value();
    }
}

bool TVLXMLAttributeReader::Find(int place, QString& value) const
{
    if (place < 0 || place >= m_Values.size() || !m_Values[place])
        return false;
    const char* text = m_Values[place];
    const qsizetype length = qsizetype(std::strlen(text));
    const bool ascii = std::all_of(text, text + length, [](char c) { return (uchar(c) & 0x80) == 0; });
    // Most values are short ASCII (numbers, colours, names): written into the caller's buffer when it
    // holds that alone, rather than into a new string.
    if (!ascii || !value.isDetached() || value.capacity() < length) {
        value = ascii ? QString::fromLatin1(text, length) : QString::fromUtf8(text, length);
        return true;
    }
    value.resize(length);
    QChar* out = value.data();
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QChar(uchar(text[i]));
    return true;
}

int TVLXMLElement::AttributeCount() const
{
    int count = 0;
    for (pugi::xml_attribute a = Node(m_Node).first_attribute(); a; a = a.next_attribute())
        ++count;
    return count;
}

void TVLXMLElement::SetAttribute(const QString& name, const QString& value)
{
    VE_ASSERT(m_Node, "SetAttribute on no element");
    CheckName(name);
    pugi::xml_node node = Node(m_Node);
    const QVarLengthArray<char, 64> key = NameBytes(name);
    pugi::xml_attribute attribute = node.attribute(key.constData());
    if (!attribute)
        attribute = node.append_attribute(key.constData());
    SetValue(attribute, value);
}

void TVLXMLElement::AppendAttribute(const QByteArray& utf8Name, const QString& value)
{
    VE_ASSERT(m_Node, "AppendAttribute on no element");
    VE_ASSERT(IsXMLName(utf8Name), "\"" + utf8Name.toStdString() + "\" is not a valid XML name");
    SetValue(Node(m_Node).append_attribute(utf8Name.constData()), value);
}

QString TVLXMLElement::Text() const
{
    QByteArray text;
    for (const pugi::xml_node& child : Node(m_Node).children()) {
        if (IsText(child))
            text += child.value();
    }
    return QString::fromUtf8(text);
}

void TVLXMLElement::SetText(const QString& text)
{
    VE_ASSERT(m_Node, "SetText on no element");
    pugi::xml_node node = Node(m_Node);
    while (const pugi::xml_node child = node.first_child())
        node.remove_child(child);
    const QByteArray bytes = ValueBytes(text);
    if (!bytes.isEmpty())
        node.append_child(pugi::node_pcdata).set_value(bytes.constData());
}

bool TVLXMLElement::HasChildNodes() const
{
    return bool(Node(m_Node).first_child());
}

std::vector<TVLXMLElement> TVLXMLElement::ChildElements() const
{
    std::vector<TVLXMLElement> result;
    for (TVLXMLElement child = FirstChildElement(); child; child = child.NextSiblingElement())
        result.push_back(child);
    return result;
}

TVLXMLElement TVLXMLElement::FirstChildElement() const
{
    pugi::xml_node child = Node(m_Node).first_child();
    while (child && child.type() != pugi::node_element)
        child = child.next_sibling();
    return TVLXMLElement(child.internal_object());
}

TVLXMLElement TVLXMLElement::NextSiblingElement() const
{
    pugi::xml_node sibling = Node(m_Node).next_sibling();
    while (sibling && sibling.type() != pugi::node_element)
        sibling = sibling.next_sibling();
    return TVLXMLElement(sibling.internal_object());
}

TVLXMLElement TVLXMLElement::ParentElement() const
{
    const pugi::xml_node parent = Node(m_Node).parent();
    return parent.type() == pugi::node_element ? TVLXMLElement(parent.internal_object()) : TVLXMLElement();
}

TVLXMLElement TVLXMLElement::AppendElement(const QString& name)
{
    VE_ASSERT(m_Node, "AppendElement on no element");
    CheckName(name);
    return TVLXMLElement(Node(m_Node).append_child(NameBytes(name).constData()).internal_object());
}

void TVLXMLElement::RemoveChild(TVLXMLElement child)
{
    VE_ASSERT(m_Node && child.m_Node && Node(child.m_Node).parent() == Node(m_Node),
              "RemoveChild of an element that is not a child");
    Node(m_Node).remove_child(Node(child.m_Node));
}

// ---------------------------------------------------------------------------------------------
// TVLXMLDocument

TVLXMLDocument::TVLXMLDocument() : m_Doc(std::make_unique<pugi::xml_document>()) {}

TVLXMLDocument::~TVLXMLDocument() = default;

TVLXMLElement TVLXMLDocument::Root() const
{
    return TVLXMLElement(m_Doc->document_element().internal_object());
}

TVLXMLElement TVLXMLDocument::CreateRoot(const QString& name)
{
    CheckName(name);
    while (const pugi::xml_node child = m_Doc->first_child())
        m_Doc->remove_child(child);
    return TVLXMLElement(m_Doc->append_child(name.toUtf8().constData()).internal_object());
}

bool TVLXMLDocument::Owns(TVLXMLElement element) const
{
    return element && Node(element.m_Node).root() == *m_Doc;
}

void TVLXMLDocument::LoadFromFile(const QString& fileName)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, fileName, &reason))
        throw EVLFileError(QStringLiteral("Cannot read the file \"%1\": %2").arg(fileName, reason).toStdString());
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EVLFileError(
            QStringLiteral("Cannot read the file \"%1\": %2").arg(fileName, file.errorString()).toStdString());
    LoadFromFileContent(data, fileName);
}

void TVLXMLDocument::LoadFromFileContent(const QByteArray& data, const QString& fileName)
{
    auto doc = std::make_unique<pugi::xml_document>();
    Parse(*doc, data, pugi::encoding_auto, QStringLiteral("The file \"%1\"").arg(fileName));
    m_Doc = std::move(doc);
}

void TVLXMLDocument::LoadFromBytes(QByteArrayView data)
{
    auto doc = std::make_unique<pugi::xml_document>();
    Parse(*doc, data, pugi::encoding_auto, QStringLiteral("The text"));
    m_Doc = std::move(doc);
}

void TVLXMLDocument::LoadFromText(const QString& text)
{
    // The characters are already decoded: a declaration naming another encoding must not re-decode them.
    auto doc = std::make_unique<pugi::xml_document>();
    Parse(*doc, text.toUtf8(), pugi::encoding_utf8, QStringLiteral("The text"));
    m_Doc = std::move(doc);
}

QByteArray TVLXMLDocument::SaveToBytes(TVLXMLLayout layout) const
{
    if (DeeperThan(*m_Doc, VLXMLMaxDepth))
        TooDeep();
    const bool indented = layout == xlIndented;
    // Written into a standard string, whose appends of short pieces cost far less than the byte
    // array's, and copied once at the end.
    std::string out;
    if (indented)
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    for (const pugi::xml_node& node : m_Doc->children()) {
        if (node.type() == pugi::node_element)
            WriteElement(out, node, 0, indented);
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

QString TVLXMLDocument::SaveToText(TVLXMLLayout layout) const
{
    return QString::fromUtf8(SaveToBytes(layout));
}

void TVLXMLDocument::SaveToFile(const QString& fileName, qsizetype maxBytes) const
{
    const QByteArray data = SaveToBytes(xlIndented);
    if (maxBytes >= 0 && data.size() > maxBytes)
        throw EVLFileError(QStringLiteral("Cannot write the file \"%1\": it would be larger than %2 MiB, which no reader "
                                          "takes back.")
                               .arg(fileName)
                               .arg(maxBytes >> 20)
                               .toStdString());
    // QSaveFile replaces the file only once everything is written.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteWhole(file, data.constData(), data.size())
        || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EVLFileError(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, reason).toStdString());
    }
}
