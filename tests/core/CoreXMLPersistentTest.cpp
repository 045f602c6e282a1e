// Tests of the mapping between published properties and XML: the golden text, reading and writing.

#include "CoreXMLPersistent.h"
#include "clRTTI.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Declared first, tbNone is the value a missing Border reads as, since Border has no default; the
// expectations on missing properties rely on that order.
enum TTestBorder { tbNone, tbSolid, tbDotted };
enum TTestFontStyle { tfsBold, tfsItalic };

} // namespace

VE_ENUM_NAMES(TTestBorder, "tbNone", "tbSolid", "tbDotted");
// These registered names differ from the identifiers, and the file carries them: a set is written
// and read as "[bold,italic]", not with the tfs names.
VE_ENUM_NAMES(TTestFontStyle, "bold", "italic");

namespace {

// Shaped like a page component: the common properties, then a kind's own of every kind it uses.
class TTestItem : public TVEPersistent
{
    // The macro declares the StaticClassInfo defined below; that class info is what TVLXMLWriter
    // and TVLXMLReader walk to find the properties.
    VE_PERSISTENT(TrtClassInfo)

public:
    QString m_ID;
    QString m_Name;
    // Visible has Default(true) in the class info, so true is left out on writing and comes back
    // when the attribute is missing.
    bool m_Visible = true;
    // Width and Height have no default, so they are written even at 50 and 20, and a missing Width
    // keeps whatever the object held.
    int m_Width = 50;
    int m_Height = 20;
    int m_Left = 0;
    int m_Top = 0;
};

class TTestButton : public TTestItem
{
    VE_PERSISTENT(TrtClassInfo)

public:
    // Registered as the Size setter, so every value read passes the clamp; the text "-4" in a file
    // ends as 1.
    void SetSize(int value) { m_Size = std::clamp(value, 1, 100); }
    // Exposed as the read-only Area property; the default button's output has no Area attribute.
    int GetArea() const { return m_Width * m_Height; }

    QString m_Caption;
    bool m_Checked = false;
    // Border has no default, so tbNone is still written; Align has Default(tbSolid) and is left
    // out at tbSolid.
    TTestBorder m_Border = tbNone;
    TTestBorder m_Align = tbSolid;
    // Written even when empty, as "[]".
    TVESet<TTestFontStyle> m_FontStyle;
    int m_Size = 10;
    // Marked Stored(false): never written, yet a read still sets it to empty when the element
    // lacks it.
    QString m_Cache;
};

class TTestValue : public TVEPersistent
{
    VE_PERSISTENT(TrtClassInfo)

public:
    // When empty, the object has nothing to write, so Write returns false and makes no element.
    QString m_Value;
};

// The kinds that no page-model class uses, and one that is never stored.
class TTestNumbers : public TVEPersistent
{
    VE_PERSISTENT(TrtClassInfo)

public:
    // Default('a') in the class info: 'a' is left out, and a missing Letter reads as 'a'.
    QChar m_Letter{'a'};
    qint64 m_Big = 0;
    double m_Ratio = 0.0;
    // A QVariant property is registered but never written, and reads back as an invalid variant.
    QVariant m_Extra;
};

const TrtClassInfo& TTestItem::StaticClassInfo()
{
    // A function-local static, so the class info is built once on first use; each Default or
    // Stored call applies to the Property just before it.
    static const TrtClassInfo info(TrtClassBuilder<TTestItem, TVEPersistent>("TTestItem")
        .Property("ID", &TTestItem::m_ID)
        .Property("Name", &TTestItem::m_Name)
        .Property("Visible", &TTestItem::m_Visible).Default(true)
        .Property("Width", &TTestItem::m_Width)
        .Property("Height", &TTestItem::m_Height)
        .Property("Left", &TTestItem::m_Left).Default(0)
        .Property("Top", &TTestItem::m_Top).Default(0));
    return info;
}

const TrtClassInfo& TTestButton::StaticClassInfo()
{
    // With TTestItem as base, the base properties come first: the default button writes Width and
    // Height before Checked, Border and FontStyle.
    static const TrtClassInfo info(TrtClassBuilder<TTestButton, TTestItem>("TTestButton")
        .Property("Caption", &TTestButton::m_Caption)
        .Property("Checked", &TTestButton::m_Checked)
        .Property("Border", &TTestButton::m_Border)
        .Property("Align", &TTestButton::m_Align).Default(tbSolid)
        .Property("FontStyle", &TTestButton::m_FontStyle)
        .Property("Size", &TTestButton::m_Size, &TTestButton::SetSize).Default(10)
        .Property("Cache", &TTestButton::m_Cache).Stored(false)
        .ReadOnly("Area", &TTestButton::GetArea));
    return info;
}

const TrtClassInfo& TTestValue::StaticClassInfo()
{
    static const TrtClassInfo info(TrtClassBuilder<TTestValue, TVEPersistent>("TTestValue")
        .Property("Value", &TTestValue::m_Value));
    return info;
}

const TrtClassInfo& TTestNumbers::StaticClassInfo()
{
    static const TrtClassInfo info(TrtClassBuilder<TTestNumbers, TVEPersistent>("TTestNumbers")
        .Property("Letter", &TTestNumbers::m_Letter).Default(QChar('a'))
        .Property("Big", &TTestNumbers::m_Big)
        .Property("Ratio", &TTestNumbers::m_Ratio)
        .Property("Extra", &TTestNumbers::m_Extra));
    return info;
}

// Compares every stored property; the caption separately, as the file may have dropped controls.
void ExpectSameButton(const TTestButton& actual, const TTestButton& expected, const QString& caption)
{
    // The expected caption is passed apart from the object because the reader does not get back a
    // C0 control that was in the written caption.
    EXPECT_EQ(actual.m_Caption, caption);
    EXPECT_EQ(actual.m_ID, expected.m_ID);
    EXPECT_EQ(actual.m_Name, expected.m_Name);
    EXPECT_EQ(actual.m_Visible, expected.m_Visible);
    EXPECT_EQ(actual.m_Width, expected.m_Width);
    EXPECT_EQ(actual.m_Height, expected.m_Height);
    EXPECT_EQ(actual.m_Left, expected.m_Left);
    EXPECT_EQ(actual.m_Top, expected.m_Top);
    EXPECT_EQ(actual.m_Checked, expected.m_Checked);
    EXPECT_EQ(actual.m_Border, expected.m_Border);
    EXPECT_EQ(actual.m_Align, expected.m_Align);
    EXPECT_EQ(actual.m_FontStyle, expected.m_FontStyle);
    EXPECT_EQ(actual.m_Size, expected.m_Size);
}

QByteArray Golden(const char* name)
{
    // VELMORA_TEST_DATA is a string literal macro naming the data directory, pasted in front of
    // "/xml/".
    QFile file(QStringLiteral(VELMORA_TEST_DATA "/xml/") + QLatin1String(name));
    // EXPECT rather than ASSERT: a missing file yields empty bytes, and the golden comparison then
    // fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A small page in the shape of the project file: a root with its own attribute, a component with a
// nested list holding another component, a value that writes no attribute and one that does.
struct TSamplePage
{
    TTestButton Outer;
    TTestButton Inner;
    TTestValue Empty;
    TTestValue Value;

    // Each value is chosen to exercise a rule: non-default values get written, defaults and
    // unstored values do not.
    TSamplePage()
    {
        Outer.m_ID = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
        Outer.m_Name = "Button1";
        Outer.m_Width = 75;
        Outer.m_Height = 25;
        Outer.m_Top = 10;
        // Holds every character XML must escape in an attribute, plus a tab, so the golden files
        // fix the exact escaping.
        Outer.m_Caption = "Fish & <Chips> \"q\" 'a'\tTab";
        Outer.m_Border = tbSolid;
        // Must be absent from the golden text and come back empty.
        Outer.m_Cache = "not stored";

        Inner.m_Name = "Inner";
        Inner.m_Visible = false;
        Inner.m_Left = -5;
        // CR LF must survive; the trailing QChar(1) is the control that reading drops.
        Inner.m_Caption = QString("Line 1\r\nLine 2") + QChar(1);
        Inner.m_Checked = true;
        Inner.m_Border = tbDotted;
        // tbNone differs from Align's default tbSolid, so it is written, while Inner's Border of
        // tbDotted has no default to compare against.
        Inner.m_Align = tbNone;
        Inner.m_FontStyle = {tfsBold, tfsItalic};
        Inner.m_Size = 99;

        // Looks like an entity already; it must come back literally, which shows the writer
        // escapes it once more.
        Value.m_Value = "x&amp;y";
    }

    void Write(TVLXMLDocument& doc, TPropFormat format) const
    {
        TVLXMLElement root = doc.CreateRoot("VelmoraFile");
        root.SetAttribute("FileVersion", "1.4");
        // Write returns the element it appended under the parent, so nested lists can be hung
        // under the component's element.
        TVLXMLElement outer = TVLXMLWriter::Write(Outer, doc, root, format);
        TVLXMLElement list = outer.AppendElement("ComponentList");
        TVLXMLWriter::Write(Inner, doc, list, format);
        TVLXMLElement values = outer.AppendElement("ValueList");
        // Empty has nothing to write, so no element appears; the next line appends a bare element
        // of its class name by hand, giving the list the two children the reader expects.
        EXPECT_FALSE(TVLXMLWriter::Write(Empty, doc, values, format));
        values.AppendElement(Empty.ClassName());
        EXPECT_TRUE(TVLXMLWriter::Write(Value, doc, values, format));
    }
};

struct TGoldenCase
{
    TPropFormat Format;
    TVLXMLLayout Layout;
    const char* File;
};

class CoreXMLPersistentGolden : public testing::TestWithParam<TGoldenCase>
{
};

TEST_P(CoreXMLPersistentGolden, WritesTheGoldenTextAndReadsItBack)
{
    const TGoldenCase& c = GetParam();
    const TSamplePage page;
    TVLXMLDocument doc;
    page.Write(doc, c.Format);
    const QByteArray golden = Golden(c.File);
    // Compared byte for byte, so any change in attribute order, escaping or layout breaks the
    // golden files.
    EXPECT_EQ(doc.SaveToBytes(c.Layout), golden);

    // Save, load, save gives the same bytes.
    TVLXMLDocument loaded;
    loaded.LoadFromBytes(golden);
    EXPECT_EQ(loaded.SaveToBytes(c.Layout), golden);

    // What was written reads back into fresh objects (the C0 control is gone).
    const TVLXMLElement outerElement = TVLXMLReader::FindElement(loaded.Root(), "TTestButton");
    TTestButton outer;
    // With false, the given element itself is read; with true, as for Inner below, the reader
    // first looks among its children for one named after the class.
    TVLXMLReader::Read(outer, loaded, outerElement, false);
    ExpectSameButton(outer, page.Outer, page.Outer.m_Caption);
    // Cache was set on the written object but is unstored, so the fresh object reads it as empty.
    EXPECT_EQ(outer.m_Cache, QString());

    TTestButton inner;
    TVLXMLReader::Read(inner, loaded, TVLXMLReader::FindElement(outerElement, "ComponentList"), true);
    ExpectSameButton(inner, page.Inner, "Line 1\r\nLine 2");

    const std::vector<TVLXMLElement> values = TVLXMLReader::FindElement(outerElement, "ValueList").ChildElements();
    ASSERT_EQ(values.size(), 2u);
    TTestValue empty;
    empty.m_Value = "replaced";
    // The preset "replaced" proves that a missing string property is set to empty rather than
    // kept.
    TVLXMLReader::Read(empty, loaded, values[0], false);
    EXPECT_EQ(empty.m_Value, QString());
    TTestValue value;
    TVLXMLReader::Read(value, loaded, values[1], false);
    EXPECT_EQ(value.m_Value, QString("x&amp;y"));
}

// Attribute form in both layouts and node form indented; each case needs its own golden file.
INSTANTIATE_TEST_SUITE_P(Formats, CoreXMLPersistentGolden,
                         testing::Values(TGoldenCase{fmtAttr, xlIndented, "page-attr.xml"},
                                         TGoldenCase{fmtAttr, xlRaw, "page-attr-raw.xml"},
                                         TGoldenCase{fmtNode, xlIndented, "page-node.xml"}));

TEST(CoreXMLPersistentWrite, StringsAreEscapedTwiceOnTheirWayIntoTheFile)
{
    TTestValue value;
    value.m_Value = "A&B <i>";
    TVLXMLDocument doc;
    // The value the writer hands to the document is escaped once already.
    TVLXMLElement element = TVLXMLWriter::Write(value, doc, doc.CreateRoot("R"), fmtAttr);
    EXPECT_EQ(element.Attribute("Value"), QString("A&amp;B &lt;i&gt;"));
    // Saving escapes it again, so "&" ends up as "&amp;amp;"; the writer also puts
    // PropFormat="attr" on the root.
    EXPECT_EQ(doc.SaveToBytes(xlRaw), QByteArray("<R PropFormat=\"attr\"><TTestValue Value=\"A&amp;amp;B &amp;lt;i&amp;gt;\"/></R>"));
}

TEST(CoreXMLPersistentWrite, DefaultsEmptyStringsAndUnstoredPropertiesAreLeftOut)
{
    TTestButton button;  // every ordinal at its default or without one, every string empty
    TVLXMLDocument doc;
    TVLXMLWriter::Write(button, doc, doc.CreateRoot("R"), fmtAttr);
    // Only properties without a default appear, even at their construction values: Visible, Left,
    // Top, Align and Size sit at their defaults, the strings are empty, Cache is unstored and Area
    // is read-only.
    EXPECT_EQ(doc.SaveToBytes(xlRaw),
              QByteArray("<R PropFormat=\"attr\"><TTestButton Width=\"50\" Height=\"20\" Checked=\"0\" "
                         "Border=\"tbNone\" FontStyle=\"[]\"/></R>"));

    // An object with nothing to write makes no element in either format.
    for (const TPropFormat format : {fmtAttr, fmtNode}) {
        SCOPED_TRACE(int(format));
        TVLXMLDocument empty;
        TVLXMLElement root = empty.CreateRoot("R");
        EXPECT_FALSE(TVLXMLWriter::Write(TTestValue(), empty, root, format));
        // A false return also means the parent was left without any child.
        EXPECT_FALSE(root.HasChildNodes());
    }
}

TEST(CoreXMLPersistentWrite, TheRootCarriesTheFormatOfTheLastWriter)
{
    TVLXMLDocument doc;
    TVLXMLElement root = doc.CreateRoot("VelmoraFile");
    root.SetAttribute("FileVersion", "1.4");
    // A stale PropFormat is overwritten, not added beside; the count of two is FileVersion plus
    // that one attribute.
    root.SetAttribute("PropFormat", "node");
    TTestValue value;
    value.m_Value = "v";
    TVLXMLWriter::Write(value, doc, root, fmtAttr);
    EXPECT_EQ(root.Attribute("PropFormat"), QString("attr"));
    EXPECT_EQ(root.AttributeCount(), 2);

    // fmtAuto stands for DefaultWriteFormat, the node form.
    ASSERT_EQ(DefaultWriteFormat, fmtNode);
    const TVLXMLElement element = TVLXMLWriter::Write(value, doc, root, fmtAuto);
    EXPECT_EQ(root.Attribute("PropFormat"), QString("node"));
    // In the node form each property is a child element holding its value as text.
    EXPECT_EQ(TVLXMLReader::FindElement(element, "Value").Text(), QString("v"));

    // Without a parent the element becomes the root, replacing the former one.
    TVLXMLDocument own;
    own.CreateRoot("Old");
    // A null parent makes the written element the document's root, dropping the old root;
    // PropFormat then lands on that element after its own properties.
    const TVLXMLElement made = TVLXMLWriter::Write(value, own, TVLXMLElement(), fmtAttr);
    EXPECT_EQ(own.Root(), made);
    EXPECT_EQ(own.SaveToBytes(xlRaw), QByteArray("<TTestValue Value=\"v\" PropFormat=\"attr\"/>"));
}

// A document with the given PropFormat (or none) whose element holds both forms of the same values.
void LoadBothForms(TVLXMLDocument& doc, const char* propFormat)
{
    // With a null PropFormat the root gets no such attribute at all.
    QByteArray text = "<R";
    if (propFormat)
        text += QByteArray(" PropFormat=\"") + propFormat + "\"";
    // The attribute and node forms hold different values, and the node names differ in case from
    // the property names, so the values read show which form was used and that node lookup ignores
    // case.
    text += "><TTestButton Name=\"FromAttr\" Width=\"1\"><NAME>FromNode</NAME><width>2</width></TTestButton></R>";
    doc.LoadFromBytes(text);
}

TEST(CoreXMLPersistentRead, TheDocumentRootChoosesTheFormat)
{
    // ASCII case is ignored and "auto" is recognised; an unknown word, an empty value, a missing
    // attribute and the two non-ASCII spellings all fall back to the node form.
    const std::pair<const char*, TPropFormat> cases[] = {
        {"attr", fmtAttr}, {"ATTR", fmtAttr}, {"node", fmtNode}, {"Node", fmtNode},
        {"auto", fmtAuto}, {"xml", fmtNode},  {"", fmtNode},     {nullptr, fmtNode},
        {"\xC3\xA4ttr", fmtNode}, {"attr\xC2\xA0", fmtNode},
    };
    for (const auto& [name, format] : cases) {
        SCOPED_TRACE(name ? name : "(missing)");
        TVLXMLDocument doc;
        LoadBothForms(doc, name);
        const TVLXMLElement element = doc.Root().FirstChildElement();
        EXPECT_EQ(DocumentFormat(doc, element), format);
        // Without an element the answer is always the node form, whatever the root says.
        EXPECT_EQ(DocumentFormat(doc, TVLXMLElement()), fmtNode);
        // An auto document cannot be read; reading it throws, as the next test shows.
        if (format == fmtAuto)
            continue;
        TTestButton button;
        TVLXMLReader::Read(button, doc, element, false);
        EXPECT_EQ(button.m_Name, QString(format == fmtAttr ? "FromAttr" : "FromNode"));
        EXPECT_EQ(button.m_Width, format == fmtAttr ? 1 : 2);
    }
}

TEST(CoreXMLPersistentRead, AFormatScopeHoldsItsDocumentsFormatUntilItEnds)
{
    TVLXMLDocument node;
    LoadBothForms(node, "node");
    TVLXMLDocument attr;
    LoadBothForms(attr, "attr");
    const TVLXMLElement nodeElement = node.Root().FirstChildElement();
    const TVLXMLElement attrElement = attr.Root().FirstChildElement();
    {
        // A scope looks the format up once, when it begins, and answers for its own document until
        // it ends; scopes nest.
        const TVLDocumentFormatScope outer(node);
        {
            const TVLDocumentFormatScope inner(attr);
            EXPECT_EQ(DocumentFormat(attr, attrElement), fmtAttr);
            EXPECT_EQ(DocumentFormat(node, nodeElement), fmtNode) << "another document answers for itself";
            // Even under a scope, a null element still gives the node form.
            EXPECT_EQ(DocumentFormat(attr, TVLXMLElement()), fmtNode);
        }
        // The outer scope holds again, and the format it looked up when it began.
        attr.Root().SetAttribute(QStringLiteral("PropFormat"), QStringLiteral("node"));
        node.Root().SetAttribute(QStringLiteral("PropFormat"), QStringLiteral("attr"));
        EXPECT_EQ(DocumentFormat(attr, attrElement), fmtNode);
        EXPECT_EQ(DocumentFormat(node, nodeElement), fmtNode);
    }
    EXPECT_EQ(DocumentFormat(node, nodeElement), fmtAttr) << "no scope: the root says again";
}

TEST(CoreXMLPersistentRead, AutoFormatIsRefused)
{
    TVLXMLDocument doc;
    LoadBothForms(doc, "auto");
    TTestButton button;
    try {
        // The throw comes before any property is set, which is why Name stays empty.
        TVLXMLReader::Read(button, doc, doc.Root().FirstChildElement(), false);
        FAIL() << "read an auto document";
    } catch (const EOmniXMLPersistent& e) {
        EXPECT_STREQ(e.what(), "Auto PropFormat not allowed here.");
    }
    EXPECT_EQ(button.m_Name, QString());
}

TEST(CoreXMLPersistentRead, MissingPropertiesTakeTheirDefaults)
{
    TVLXMLDocument doc;
    // Only Caption is present, so every other property shows what a missing value does.
    doc.LoadFromText("<R PropFormat=\"attr\"><TTestButton Caption=\"c\"/></R>");
    TTestButton button;
    // Each preset differs from the value a missing property would give, so the checks tell "set"
    // from "kept".
    button.m_Name = "old";
    button.m_Visible = false;
    button.m_Width = 333;
    button.m_Left = 7;
    button.m_Checked = true;
    button.m_Border = tbDotted;
    button.m_Align = tbDotted;
    button.m_FontStyle = {tfsItalic};
    button.m_Size = 55;
    button.m_Cache = "cached";
    TVLXMLReader::Read(button, doc, doc.Root().FirstChildElement(), false);
    EXPECT_EQ(button.m_Caption, QString("c"));
    EXPECT_EQ(button.m_Name, QString());     // string: empty
    EXPECT_TRUE(button.m_Visible);           // Boolean: its default
    EXPECT_EQ(button.m_Width, 333);          // integer without default: kept
    EXPECT_EQ(button.m_Left, 0);             // integer: its default
    EXPECT_FALSE(button.m_Checked);          // Boolean without default: False
    EXPECT_EQ(button.m_Border, tbNone);      // enumeration without default: the first value
    EXPECT_EQ(button.m_Align, tbSolid);      // enumeration: its default
    // A set without a default reads as empty.
    EXPECT_TRUE(button.m_FontStyle.IsEmpty());
    // A missing Size takes its default 10 through the class info.
    EXPECT_EQ(button.m_Size, 10);
    EXPECT_EQ(button.m_Cache, QString());    // not stored, but read like every other property
}

TEST(CoreXMLPersistentRead, ValuesGoThroughTheSettersAndTheOneUnescapingPass)
{
    const std::pair<const char*, const char*> captions[] = {
        {"A&amp;amp;B", "A&B"},              // the file's double escape
        {"&amp;amp;lt;", "&lt;"},            // a produced "&" does not start another entity
        {"&amp;lt;b&amp;gt;", "<b>"},
        {"&amp;", "&"},
        {"&amp;quot;", "&quot;"},
        {"&lt;", "<"},                       // a single escape is the document's own
        {"a &amp; b &amp;", "a & b &"},
    };
    for (const auto& [stored, expected] : captions) {
        SCOPED_TRACE(stored);
        TVLXMLDocument doc;
        // Size "-4" also goes through SetSize on the way in, on every row.
        doc.LoadFromText(QString("<R PropFormat=\"attr\"><TTestButton Caption=\"%1\" Size=\"-4\"/></R>").arg(stored));
        TTestButton button;
        TVLXMLReader::Read(button, doc, doc.Root().FirstChildElement(), false);
        EXPECT_EQ(button.m_Caption, QString::fromUtf8(expected));
        EXPECT_EQ(button.m_Size, 1);  // clamped by the setter
    }
}

TEST(CoreXMLPersistentRead, EnumerationsAndSetsReadTheirNames)
{
    // Enumeration names match without regard to case; set items match without regard to case or
    // order, and a space after a comma is allowed.
    const std::tuple<const char*, const char*, TTestBorder, TVESet<TTestFontStyle>> cases[] = {
        {"tbDotted", "[bold,italic]", tbDotted, {tfsBold, tfsItalic}},
        {"tbSolid", "[]", tbSolid, {}},
        {"TBNONE", "[italic]", tbNone, {tfsItalic}},
        {"tbNone", "[Italic, bold]", tbNone, {tfsBold, tfsItalic}},
    };
    for (const auto& [border, fontStyle, expectedBorder, expectedStyle] : cases) {
        SCOPED_TRACE(fontStyle);
        TVLXMLDocument doc;
        doc.LoadFromText(QString("<R PropFormat=\"attr\"><TTestButton Border=\"%1\" FontStyle=\"%2\"/></R>")
                             .arg(border, fontStyle));
        TTestButton button;
        TVLXMLReader::Read(button, doc, doc.Root().FirstChildElement(), false);
        EXPECT_EQ(button.m_Border, expectedBorder);
        EXPECT_EQ(button.m_FontStyle, expectedStyle);
    }
}

TEST(CoreXMLPersistentRead, IntegersAreReadStrictly)
{
    // Leading zeros and "-0" are accepted, and the whole int range is valid; the minimum is
    // spelled as -2147483647 - 1 because the literal 2147483648 alone does not fit an int.
    const std::pair<const char*, int> valid[] = {
        {"0", 0}, {"-0", 0}, {"007", 7}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : valid) {
        SCOPED_TRACE(text);
        TVLXMLDocument doc;
        doc.LoadFromText(QString("<R PropFormat=\"attr\"><TTestButton Width=\"%1\"/></R>").arg(text));
        TTestButton button;
        TVLXMLReader::Read(button, doc, doc.Root().FirstChildElement(), false);
        EXPECT_EQ(button.m_Width, value);
    }
}

// Each conversion failure names the text; the properties before it are read, those after it not.
TEST(CoreXMLPersistentRead, TextsThatDoNotConvertStopTheReadingWithTheirMessage)
{
    // Refused: empty text, trailing junk, surrounding space, a plus sign, a lone minus, decimals,
    // hex, values past the int range and non-ASCII text; booleans refuse "true", empty text, "2"
    // and a leading space; unknown enumeration and set names fail too.
    const std::pair<const char*, const char*> cases[] = {
        {"Width=\"\"", "Invalid integer value ()."},
        {"Width=\"12a\"", "Invalid integer value (12a)."},
        {"Width=\" 1\"", "Invalid integer value ( 1)."},
        {"Width=\"+1\"", "Invalid integer value (+1)."},
        {"Width=\"-\"", "Invalid integer value (-)."},
        {"Width=\"1.0\"", "Invalid integer value (1.0)."},
        {"Width=\"0x10\"", "Invalid integer value (0x10)."},
        {"Width=\"2147483648\"", "Invalid integer value (2147483648)."},
        {"Width=\"-2147483649\"", "Invalid integer value (-2147483649)."},
        {"Width=\"99999999999999999999999\"", "Invalid integer value (99999999999999999999999)."},
        {"Width=\"\xD9\xA3\"", "Invalid integer value (\xD9\xA3)."},
        {"Visible=\"true\"", "Invalid boolean value (true)."},
        {"Visible=\"\"", "Invalid boolean value ()."},
        {"Visible=\"2\"", "Invalid boolean value (2)."},
        {"Visible=\" 1\"", "Invalid boolean value ( 1)."},
        {"Border=\"tbWavy\"", "Invalid enumeration value (tbWavy)."},
        {"FontStyle=\"[bold,under]\"", "Invalid set value ([bold,under])."},
    };
    for (const auto& [attribute, message] : cases) {
        SCOPED_TRACE(attribute);
        TVLXMLDocument doc;
        // Properties are read in class order, not attribute order, so Name is read before the
        // failing property and Size after it.
        doc.LoadFromBytes(QByteArray("<R PropFormat=\"attr\"><TTestButton Name=\"first\" ") + attribute +
                          " Size=\"50\"/></R>");
        TTestButton button;
        try {
            TVLXMLReader::Read(button, doc, doc.Root().FirstChildElement(), false);
            FAIL() << "read without an error";
        } catch (const EOmniXMLPersistent& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(message));
        }
        EXPECT_EQ(button.m_Name, QString("first"));
        // 10 is the constructed value: the read stopped before Size="50".
        EXPECT_EQ(button.m_Size, 10);
    }
}

TEST(CoreXMLPersistentRead, ReadRootAndFindElementLookAmongDirectChildrenIgnoringCase)
{
    TVLXMLDocument doc;
    doc.LoadFromText("<R PropFormat=\"attr\"><Other><TTestValue Value=\"deep\"/></Other>"
                     "<ttestVALUE Value=\"first\"/><TTestValue Value=\"second\"/></R>");
    const TVLXMLElement root = doc.Root();
    // The first matching child wins, found by name ignoring case; "deep" is a grandchild and is
    // never reached.
    EXPECT_EQ(TVLXMLReader::FindElement(root, "TTESTVALUE").Attribute("Value"), QString("first"));
    EXPECT_EQ(TVLXMLReader::FindElement(root, "other"), root.FirstChildElement());
    // A prefix of a name does not match, and a null element finds nothing.
    EXPECT_FALSE(TVLXMLReader::FindElement(root, "TTestValu"));
    EXPECT_FALSE(TVLXMLReader::FindElement(TVLXMLElement(), "R"));

    TTestValue value;
    // With true, Read finds the same first child FindElement does and reads "first".
    TVLXMLReader::Read(value, doc, root, true);
    EXPECT_EQ(value.m_Value, QString("first"));

    // No element of the class: nothing is read.
    value.m_Value = "kept";
    // The element inside Other has no child named TTestValue, and the null element is skipped;
    // neither throws, and the value stays as it was.
    TVLXMLReader::Read(value, doc, root.FirstChildElement().FirstChildElement(), true);
    TVLXMLReader::Read(value, doc, TVLXMLElement(), false);
    EXPECT_EQ(value.m_Value, QString("kept"));
}

TEST(CoreXMLPersistentRead, FindElementComparesNamesOutsideASCIIAsTextIgnoringCase)
{
    TVLXMLDocument doc;
    // Names outside ASCII check that the case-insensitive comparison covers more than ASCII.
    doc.LoadFromText(QString::fromUtf8("<R><\xC3\x84nderung/><\xE2\x84\xAAind/><Long/></R>"));
    const TVLXMLElement first = doc.Root().FirstChildElement();
    const TVLXMLElement second = first.NextSiblingElement();
    const TVLXMLElement third = second.NextSiblingElement();
    EXPECT_EQ(TVLXMLReader::FindElement(doc.Root(), QString::fromUtf8("\xC3\xA4NDERUNG")), first);
    // The Kelvin sign folds to a plain k.
    EXPECT_EQ(TVLXMLReader::FindElement(doc.Root(), "KIND"), second);
    EXPECT_EQ(TVLXMLReader::FindElement(doc.Root(), "long"), third);
    // Prefixes, suffixes, truncations and a lone character must all miss, so the match is on the
    // whole name.
    for (const char* other : {"\xC3\xA4nderun", "nderung", "LongA", "Lon", "Long\xC3\xA4", "\xC3\xA4"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(TVLXMLReader::FindElement(doc.Root(), QString::fromUtf8(other)));
    }
}

TEST(CoreXMLPersistentRead, AttributesInAnyOrderReadAsByTheirNameAndTheFirstOfTwinsCounts)
{
    // Read where the last property was found first: stored in class order or not, among unknown
    // attributes or twice, each property gets what the element's lookup by name gives.
    const char* const elements[] = {
        R"(<TTestButton ID="i" Name="n" Width="3" Caption="c" Size="7"/>)",
        R"(<TTestButton Size="7" Caption="c" Width="3" Name="n" ID="i"/>)",
        R"(<TTestButton X="1" Name="n" Y="2" ID="i" Size="7" Width="3" Z="" Caption="c"/>)",
        R"(<TTestButton ID="i" Name="n" Width="3" Caption="c" Size="7" Name="late" Size="9"/>)",
        R"(<TTestButton Width="3" Name="n" Width="5" ID="i" Caption="c" Size="7"/>)",
        R"(<TTestButton Name="n" Width="3" ID="i" Name="late" Caption="c" Size="7" Width="4" ID="j"/>)",
    };
    for (const char* element : elements) {
        SCOPED_TRACE(element);
        TVLXMLDocument doc;
        doc.LoadFromText(QStringLiteral("<R PropFormat=\"attr\">") + QString::fromUtf8(element) + QStringLiteral("</R>"));
        TTestButton button;
        TVLXMLReader::Read(button, doc, doc.Root().FirstChildElement(), false);
        // Where a name occurs twice, the first occurrence gives the value: "late", the later Size
        // and the later ID are ignored.
        EXPECT_EQ(button.m_ID, QString("i"));
        EXPECT_EQ(button.m_Name, QString("n"));
        EXPECT_EQ(button.m_Width, 3);
        // Height is never given and has no default, so the constructed 20 stays.
        EXPECT_EQ(button.m_Height, 20);
        EXPECT_EQ(button.m_Caption, QString("c"));
        EXPECT_EQ(button.m_Size, 7);
        // A missing Align takes its default tbSolid.
        EXPECT_EQ(button.m_Align, tbSolid);
    }
}

TEST(CoreXMLPersistentKinds, CharactersInt64AndFloatsRoundTripAndVariantsAreNotStored)
{
    for (const TPropFormat format : {fmtAttr, fmtNode}) {
        SCOPED_TRACE(int(format));
        TTestNumbers numbers;
        // A non-ASCII character must survive the trip in both forms.
        numbers.m_Letter = QChar(u'\u00E9');
        // The int64 minimum, spelled this way because the literal 9223372036854775808 does not fit
        // a long long.
        numbers.m_Big = -9223372036854775807LL - 1;
        // 0.1 has no exact binary value, so exact equality after the trip shows the written text
        // restores the same double.
        numbers.m_Ratio = 0.1;
        numbers.m_Extra = 5;
        TVLXMLDocument doc;
        const TVLXMLElement element = TVLXMLWriter::Write(numbers, doc, doc.CreateRoot("R"), format);
        // In the attribute form the property would be an attribute, in the node form a child
        // element; neither appears.
        EXPECT_FALSE(format == fmtAttr ? element.HasAttribute("Extra") : bool(TVLXMLReader::FindElement(element, "Extra")));
        TVLXMLDocument loaded;
        loaded.LoadFromBytes(doc.SaveToBytes());
        TTestNumbers back;
        TVLXMLReader::Read(back, loaded, loaded.Root().FirstChildElement(), false);
        EXPECT_EQ(back.m_Letter, numbers.m_Letter);
        EXPECT_EQ(back.m_Big, numbers.m_Big);
        EXPECT_EQ(back.m_Ratio, numbers.m_Ratio);
        EXPECT_FALSE(back.m_Extra.isValid());
    }

    // Zero and the default are not written; missing values read as those.
    TVLXMLDocument doc;
    TVLXMLElement root = doc.CreateRoot("R");
    // Letter at its default, zero integers and floats, and an unstored variant leave nothing to
    // write, so Write returns false.
    EXPECT_FALSE(TVLXMLWriter::Write(TTestNumbers(), doc, root, fmtAttr));

    // The first character of a longer letter is taken and an empty letter reads as QChar(0); a
    // float text that does not convert reads as 0.0 here without an error.
    const std::tuple<const char*, QChar, qint64, double> reads[] = {
        {"Big=\"9223372036854775807\" Ratio=\"2.5e3\"", QChar('a'), 9223372036854775807LL, 2500.0},
        {"Letter=\"xyz\" Ratio=\"oops\"", QChar('x'), 0, 0.0},
        {"Letter=\"\" Ratio=\"inf\"", QChar(0), 0, 0.0},
    };
    for (const auto& [attributes, letter, big, ratio] : reads) {
        SCOPED_TRACE(attributes);
        TVLXMLDocument in;
        in.LoadFromText(QString("<R PropFormat=\"attr\"><TTestNumbers %1/></R>").arg(attributes));
        TTestNumbers numbers;
        // Nonzero presets show that missing Big and Ratio are reset to 0, not kept.
        numbers.m_Big = 1;
        numbers.m_Ratio = 1.0;
        TVLXMLReader::Read(numbers, in, in.Root().FirstChildElement(), false);
        EXPECT_EQ(numbers.m_Letter, letter);
        EXPECT_EQ(numbers.m_Big, big);
        EXPECT_EQ(numbers.m_Ratio, ratio);
    }
    TVLXMLDocument bad;
    // One past the int64 maximum has to fail with its own message.
    bad.LoadFromText("<R PropFormat=\"attr\"><TTestNumbers Big=\"9223372036854775808\"/></R>");
    TTestNumbers numbers;
    try {
        TVLXMLReader::Read(numbers, bad, bad.Root().FirstChildElement(), false);
        FAIL() << "read an int64 out of range";
    } catch (const EOmniXMLPersistent& e) {
        EXPECT_STREQ(e.what(), "Invalid int64 value (9223372036854775808).");
    }
}

} // namespace
