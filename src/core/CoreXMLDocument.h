#pragma once

// The XML documents of the page files and the clipboard: an owning document and light element
// handles over it. Only CoreXMLDocument.cpp knows the XML library behind them.
//
// Saved form (pinned by tests/data/xml/): UTF-8 without a signature; the indented form starts with
// <?xml version="1.0" encoding="UTF-8"?>, puts every element on its own line indented by two blanks
// per level and ends every line, the last included, with CR LF; the raw form has neither declaration
// nor line breaks. An element without content is written <Name/>; an element holding text keeps its
// content on its line. Attributes use double quotes with & < > " TAB CR LF written as &amp; &lt; &gt;
// &quot; &#9; &#13; &#10;; in text & < > CR LF are written as &amp; &lt; &gt; &#13; &#10;. Control
// characters below the blank other than TAB, CR and LF are dropped (XML 1.0 cannot hold them).

#include "VEAssert.h"

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <optional>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
struct xml_attribute_struct;
} // namespace pugi

// A text that is not a well-formed XML document, or one nested too deeply.
class EVLXMLError : public EVEError
{
public:
    using EVEError::EVEError;
};

// Deepest element nesting that a document may have to be loaded or saved (the root is level 1).
constexpr int VLXMLMaxDepth = 256;

// The layout of saved XML: indented with the declaration (files), or raw (the clipboard).
enum TVLXMLLayout : quint8 { xlIndented, xlRaw };

// Utf8 against Text as QAnyStringView::compare gives equality; while both are ASCII (element and
// attribute names, mostly) byte by byte, without decoding.
bool VLXMLUtf8Equals(QByteArrayView utf8, QStringView text, Qt::CaseSensitivity cs);

// A handle to one element of a TVLXMLDocument, or none. Copies refer to the same element; a handle
// stays valid while its document lives and the element is not removed. Reading through a none
// handle gives empty results; changing through it is an assertion failure.
class TVLXMLElement
{
public:
    TVLXMLElement() = default;

    bool IsNull() const { return m_Node == nullptr; }
    explicit operator bool() const { return m_Node != nullptr; }
    bool operator==(const TVLXMLElement&) const = default;

    QString Name() const;
    // The name as stored (UTF-8), valid while the document lives; empty for none.
    QByteArrayView Utf8Name() const;

    // Attributes by exact (case-sensitive) name; Attribute gives "" for a missing one.
    bool HasAttribute(const QString& name) const;
    QString Attribute(const QString& name) const;
    // The attribute's value into Value and true, or false (Value untouched) without one: one search.
    bool FindAttribute(const QString& name, QString& value) const;
    // The same with the name given as UTF-8 (no conversion per call).
    bool FindAttribute(const char* name, QString& value) const;
    // The attribute's value as stored (UTF-8), valid while the element is unchanged; nullopt without one.
    std::optional<QByteArrayView> Utf8Attribute(const char* name) const;
    // True when the element's name equals Name, ignoring case as QString::compare does.
    bool NameEquals(const QString& name, Qt::CaseSensitivity cs) const;
    int AttributeCount() const;
    // Sets the value of the attribute, appending the attribute when the element has none of that name.
    void SetAttribute(const QString& name, const QString& value);
    // A new attribute after the others, not looked for among them: for a name (UTF-8) known to
    // differ from the element's other attributes, as the properties of one object do.
    void AppendAttribute(const QByteArray& utf8Name, const QString& value);

    // The element's own text: its text children joined (nested elements are not looked into).
    QString Text() const;
    // Replaces the element's content with the text (no content for an empty text).
    void SetText(const QString& text);

    // True when the element has any child node (element or text).
    bool HasChildNodes() const;
    // Child elements in document order (text between them is not listed).
    std::vector<TVLXMLElement> ChildElements() const;
    TVLXMLElement FirstChildElement() const;
    TVLXMLElement NextSiblingElement() const;
    // The parent element, or none for the root element.
    TVLXMLElement ParentElement() const;

    // A new element of that name, appended as the last child.
    TVLXMLElement AppendElement(const QString& name);
    // Removes a child element with its subtree; the handles into it become invalid.
    void RemoveChild(TVLXMLElement child);

private:
    friend class TVLXMLDocument;
    friend class TVLXMLAttributeReader;
    explicit TVLXMLElement(pugi::xml_node_struct* node) : m_Node(node) {}

    pugi::xml_node_struct* m_Node = nullptr;
};

// The class that an element's name names, found through Find; Find is asked again only when the
// name differs from the one before, since neighbouring elements are mostly of one kind. The elements
// must belong to one document that outlives the lookup.
template <typename TClass>
class TVLKindByName
{
public:
    explicit TVLKindByName(TClass (*find)(const QString&)) : m_Find(find) {}
    TClass operator()(TVLXMLElement element)
    {
        const QByteArrayView name = element.Utf8Name();
        if (m_LastName.isNull() || name != m_LastName) {
            m_Last = m_Find(QString::fromUtf8(name));
            m_LastName = name;
        }
        return m_Last;
    }

private:
    TClass (*m_Find)(const QString&);
    QByteArrayView m_LastName;
    TClass m_Last = nullptr;
};

// The attributes of one element, each looked at once and put at the place PlaceOf gives its stored
// name (UTF-8 bytes; -1: not wanted) among Count places; of two attributes of one name the first
// counts, as FindAttribute gives it. The element must stay unchanged while the reader is used.
class TVLXMLAttributeReader
{
public:
    using TPlaceOf = int (*)(void* context, const char* name);
    TVLXMLAttributeReader(TVLXMLElement element, int count, TPlaceOf placeOf, void* context);
    // The value of the attribute at Place, if the element has one; written into Value's own buffer
    // when Value holds it alone and it is large enough.
    bool Find(int place, QString& value) const;

private:
    QVarLengthArray<const char*, 64> m_Values;
};

// An XML document in memory: owns every element; loads and saves in the forms described above.
class TVLXMLDocument
{
public:
    TVLXMLDocument();
    ~TVLXMLDocument();
    TVLXMLDocument(const TVLXMLDocument&) = delete;
    TVLXMLDocument& operator=(const TVLXMLDocument&) = delete;

    // The root (document) element, or none while the document is empty.
    TVLXMLElement Root() const;
    // A new root element of that name, replacing the former root with everything in it.
    TVLXMLElement CreateRoot(const QString& name);
    // True when the element belongs to this document.
    bool Owns(TVLXMLElement element) const;

    // Loading replaces the whole document. Any well-formed text is accepted (declaration or not,
    // UTF-8 with or without signature, UTF-16 and UTF-32 with a signature, any quoting and
    // indentation); a text that is not, or that nests elements deeper than VLXMLMaxDepth, raises
    // EVLXMLError and leaves the document as it was. A file that cannot be read raises EVLFileError.
    void LoadFromFile(const QString& fileName);
    void LoadFromBytes(QByteArrayView data);
    // The content of the file FileName, already read (an archive's entry): as LoadFromFile would
    // load it, with the same messages.
    void LoadFromFileContent(const QByteArray& data, const QString& fileName);
    void LoadFromText(const QString& text);

    // Saving a document nested deeper than VLXMLMaxDepth raises EVLXMLError (it could not be read
    // back). SaveToFile writes the indented form through QSaveFile, so a failed save keeps the former
    // file; it raises EVLFileError when the file cannot be written, or when its form would pass
    // MaxBytes (a reader's cap; negative: none), which leaves the former file too.
    void SaveToFile(const QString& fileName, qsizetype maxBytes = -1) const;
    QByteArray SaveToBytes(TVLXMLLayout layout = xlIndented) const;
    QString SaveToText(TVLXMLLayout layout = xlIndented) const;

private:
    std::unique_ptr<pugi::xml_document> m_Doc;
};
