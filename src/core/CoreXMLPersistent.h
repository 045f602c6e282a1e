#pragma once

// The generic mapping between the published properties of an object (clRTTI) and an XML element:
// every page-model class writes its own properties with TVLXMLWriter::Write, adds its nested parts as
// child elements, and reads them back with TVLXMLReader::Read and FindElement.
//
// Property kinds (in declaration order, base class first; only properties with a setter take part,
// and in writing only those that are stored):
//   string       written when not empty, with & < > pre-escaped as &amp; &lt; &gt; (the document
//                escapes once more when saved); read back with those three entities undone in one
//                left-to-right pass; missing: empty.
//   integer      written when different from the default (always without one), in decimal; read
//                strictly (optional "-", decimal digits, 32 bits); missing: the default, or the
//                value is left as it is when the property has none.
//   Boolean      "1" or "0", written as an integer; read exactly "1" or "0"; missing: default or False.
//   enumeration  the value's name; missing: default or the first value.
//   set          "[a,b]" ("[]" for the empty set); missing: default or the empty set.
//   character    the character; missing: the default.
//   float, int64 written when not zero; an unreadable float reads as 0, an unreadable int64 raises;
//                missing: 0.
//   variant      not stored.
// Properties never hold nested objects in this system (nested parts are written by their owners),
// so there is no object, collection or string-list row.

#include "CoreXMLDocument.h"
#include "VEAssert.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class TVEPersistent;
class TrtPropInfo;

// How properties are stored: as attributes of the object's element (fmtAttr, what the system
// writes) or as child elements holding the value as text (fmtNode). fmtAuto stands for the default.
enum TPropFormat : quint8 { fmtAuto = 0, fmtAttr = 1, fmtNode = 2 };

// The stored name of a format: "auto", "attr", "node".
QString PropFormatName(TPropFormat format);

// The format that a writer created with fmtAuto uses.
extern TPropFormat DefaultWriteFormat;

// A property text that does not convert, or a document whose format cannot be read.
class EOmniXMLPersistent : public EVEError
{
public:
    using EVEError::EVEError;
};

// An optional minus sign and at least one decimal digit, nothing else, within [Minimum, Maximum];
// the rule every stored integer is read by.
bool StrictInteger(const QString& text, qint64 minimum, qint64 maximum, qint64& value);

// The format of a document being read, from the "PropFormat" attribute of its root element (compared
// ignoring case); a missing or unknown name, or no Element, gives fmtNode.
TPropFormat DocumentFormat(const TVLXMLDocument& doc, TVLXMLElement element);

// While it lives, DocumentFormat gives Doc's format, looked up once, on this thread: for a read that
// asks it of every object and changes nothing in the document meanwhile.
class TVLDocumentFormatScope
{
public:
    explicit TVLDocumentFormatScope(const TVLXMLDocument& doc);
    ~TVLDocumentFormatScope();
    TVLDocumentFormatScope(const TVLDocumentFormatScope&) = delete;
    TVLDocumentFormatScope& operator=(const TVLDocumentFormatScope&) = delete;

private:
    const TVLXMLDocument* m_PreviousDoc;
    TPropFormat m_PreviousFormat;
};

// Writes the published properties of one object as an element; used through Write only.
class TVLXMLWriter
{
public:
    // Writes Instance as an element named by its class name, appended as the last child of Parent
    // (or made the document's root when Parent is none), and returns it. An element that would hold
    // no property is not made and none is returned; the caller makes it when it needs one. The
    // document's root element gets "PropFormat" set to the format's name.
    static TVLXMLElement Write(const TVEPersistent& instance, TVLXMLDocument& doc, TVLXMLElement parent,
                               TPropFormat format);

    TPropFormat Format() const { return m_Format; }

private:
    TVLXMLWriter(TVLXMLDocument& doc, TPropFormat format);

    TVLXMLElement WriteInstance(const TVEPersistent& instance, TVLXMLElement parent);
    // The text of the property when it is to be written at all.
    bool PropertyText(const TVEPersistent& instance, const TrtPropInfo& prop, QString& text) const;
    void PutText(TVLXMLElement element, const TrtPropInfo& prop, const QString& text) const;

    TVLXMLDocument& m_Doc;
    TPropFormat m_Format;
};

// Sees each property's stored text before it is converted and set: Text is empty (nullopt) when the
// property is missing; a string arrives with its pre-escaping undone. The filter may change or supply
// the text, raise an exception to stop the reading, or return false to leave the property untouched.
// Place is the property's place in the class's Properties(), for filters that prepare per class.
using TVLXMLReadFilter = std::function<bool(const TrtPropInfo& prop, int place, std::optional<QString>& text)>;

// Sets the published properties of one object from its element; used through Read and FindElement.
class TVLXMLReader
{
public:
    // Reads Instance's properties from Element in the document's format (DocumentFormat). With
    // ReadRoot the object's element is the child of Element named by the class name. No element:
    // nothing is read. A text that does not convert raises EOmniXMLPersistent and stops the reading;
    // a document whose format is "auto" raises "Auto PropFormat not allowed here.".
    static void Read(TVEPersistent& instance, const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot);
    // The same with every property passed through Filter first.
    static void Read(TVEPersistent& instance, const TVLXMLDocument& doc, TVLXMLElement element, bool readRoot,
                     const TVLXMLReadFilter& filter);

    // The first child element of Parent whose name equals Name ignoring case; none when there is
    // none or Parent is none. Only direct children are searched.
    static TVLXMLElement FindElement(TVLXMLElement parent, const QString& name);
    // The text Read gives a string property stored in the attribute form as the attribute Name
    // (exact case; the first of two): unescaped, unwritable characters dropped; empty without one.
    static QString AttributeText(TVLXMLElement element, const char* name);

    TPropFormat Format() const { return m_Format; }

private:
    TVLXMLReader(TPropFormat format, const TVLXMLReadFilter* filter);

    void ReadInstance(TVEPersistent& instance, TVLXMLElement element) const;
    // Place: the property's place in its class's Properties(), where Attributes holds its text. Text
    // is the caller's buffer, handed from one property to the next so that a number's text is not
    // a new string each time.
    void ReadProperty(TVEPersistent& instance, const TrtPropInfo& prop, int place, TVLXMLElement element,
                      const TVLXMLAttributeReader& attributes, QString& text) const;
    // The stored text of a property; false when it is missing.
    bool GetText(TVLXMLElement element, const TrtPropInfo& prop, int place, const TVLXMLAttributeReader& attributes,
                 QString& text) const;

    TPropFormat m_Format;
    const TVLXMLReadFilter* m_Filter;
};
