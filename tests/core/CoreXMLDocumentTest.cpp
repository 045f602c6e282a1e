// Tests of the XML documents: what a load accepts and refuses, elements, and the pinned saved forms.

#include "CoreUtils.h"
#include "CoreXMLDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The indented form is pinned with CRLF line ends, so the literals are written with "\n" and
// converted here; for example "a\nb" becomes "a\r\nb". The raw form has no line breaks and needs
// no conversion.
QByteArray Crlf(const char* text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// A file that cannot be opened is recorded as a failed expectation rather than stopping the test.
// The comparison that follows then fails on the empty bytes returned.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Copies what() into a std::string, so the callers can search it for a phrase with find.
std::string Message(const std::exception& e)
{
    return e.what();
}

// A document with every layout case: attributes needing escapes, an empty element, text content
// and elements nested three deep.
void BuildSample(TVLXMLDocument& doc)
{
    TVLXMLElement root = doc.CreateRoot("Root");
    root.SetAttribute("A", "x & y <z> \"q\" 'a'\tT\r\nL");
    TVLXMLElement list = root.AppendElement("List");
    list.AppendElement("Empty");
    list.AppendElement("Text").SetText("a & <b> \"q\"\tT\r\nL");
    TVLXMLElement inner = list.AppendElement("Inner");
    inner.SetAttribute("N", "1");
    inner.AppendElement("Leaf").SetAttribute("V", "");
}

// Each level is indented two spaces. In attribute values, tab, CR and LF become character
// references and double quotes are escaped, while apostrophes stay literal because the value is
// delimited by double quotes. In text, only CR and LF become references; tab and quotes stay
// literal.
const char* const SampleIndented =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Root A=\"x &amp; y &lt;z&gt; &quot;q&quot; 'a'&#9;T&#13;&#10;L\">\n"
    "  <List>\n"
    "    <Empty/>\n"
    "    <Text>a &amp; &lt;b&gt; \"q\"\tT&#13;&#10;L</Text>\n"
    "    <Inner N=\"1\">\n"
    "      <Leaf V=\"\"/>\n"
    "    </Inner>\n"
    "  </List>\n"
    "</Root>\n";

// The escaping is the same as in the indented form, but there is no declaration, no indentation,
// no line break and no final newline.
const char* const SampleRaw =
    "<Root A=\"x &amp; y &lt;z&gt; &quot;q&quot; 'a'&#9;T&#13;&#10;L\"><List><Empty/>"
    "<Text>a &amp; &lt;b&gt; \"q\"\tT&#13;&#10;L</Text><Inner N=\"1\"><Leaf V=\"\"/></Inner></List></Root>";

TEST(CoreXMLDocumentSave, IndentedAndRawFormsArePinned)
{
    TVLXMLDocument doc;
    BuildSample(doc);
    // SaveToBytes without a layout argument must give the indented form.
    EXPECT_EQ(doc.SaveToBytes(), Crlf(SampleIndented));
    EXPECT_EQ(doc.SaveToBytes(xlRaw), QByteArray(SampleRaw));
    // SaveToText of the raw layout must equal the raw bytes decoded as UTF-8.
    EXPECT_EQ(doc.SaveToText(xlRaw), QString::fromUtf8(SampleRaw));
}

TEST(CoreXMLDocumentSave, SavedFormsLoadBackToTheSameValuesAndBytes)
{
    TVLXMLDocument doc;
    BuildSample(doc);
    // Re-saving in both layouts after each load shows that the indentation read back from the
    // indented form is not kept as text content.
    for (const TVLXMLLayout layout : {xlIndented, xlRaw}) {
        SCOPED_TRACE(int(layout));
        TVLXMLDocument again;
        again.LoadFromBytes(doc.SaveToBytes(layout));
        EXPECT_EQ(again.Root().Attribute("A"), QString("x & y <z> \"q\" 'a'\tT\r\nL"));
        // Index 1 is the Text element, because List holds Empty, Text and Inner in that order.
        EXPECT_EQ(again.Root().FirstChildElement().ChildElements()[1].Text(), QString("a & <b> \"q\"\tT\r\nL"));
        EXPECT_EQ(again.SaveToBytes(xlIndented), doc.SaveToBytes(xlIndented));
        EXPECT_EQ(again.SaveToBytes(xlRaw), doc.SaveToBytes(xlRaw));
    }
}

TEST(CoreXMLDocumentSave, ControlCharactersOtherThanTabCrLfAreDropped)
{
    TVLXMLDocument doc;
    TVLXMLElement root = doc.CreateRoot("R");
    // Holds NUL, U+0001 and U+001F, which must go, together with tab and U+007F, which must stay.
    const QString withControls = QString("a") + QChar(0) + "b" + QChar(1) + "c" + QChar(0x1F) + "\td\x7f";
    root.SetAttribute("V", withControls);
    root.AppendElement("T").SetText(withControls);
    // A text made only of a dropped control ends up empty, so the element is saved in its
    // empty-element form.
    root.AppendElement("Only").SetText(QString(QChar(2)));
    // The value read back has already lost its controls, so they are dropped when set and not only
    // when saved.
    EXPECT_EQ(root.Attribute("V"), QString("abc\td\x7f"));
    EXPECT_EQ(doc.SaveToBytes(xlRaw), QByteArray("<R V=\"abc&#9;d\x7f\"><T>abc\td\x7f</T><Only/></R>"));

    // Controls that reach the document from a file (as character references) are dropped on saving.
    TVLXMLDocument loaded;
    // Character references to controls are accepted on load and removed only when the document is
    // saved.
    loaded.LoadFromText("<R V=\"a&#1;b\"><T>&#27;</T></R>");
    EXPECT_EQ(loaded.SaveToBytes(xlRaw), QByteArray("<R V=\"ab\"><T/></R>"));
}

TEST(CoreXMLDocumentSave, SaveToFileWritesTheIndentedFormAndKeepsTheFormerFileOnFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TVLXMLDocument doc;
    BuildSample(doc);
    const QString path = dir.filePath("WebPage.xml");
    doc.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), Crlf(SampleIndented));

    TVLXMLDocument loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.SaveToBytes(), Crlf(SampleIndented));

    // The parent folders do not exist, so the write must fail with a file error that names the
    // failure.
    const QString missingFolder = dir.filePath("no/such/folder/WebPage.xml");
    try {
        doc.SaveToFile(missingFolder);
        FAIL() << "saving into a missing folder succeeded";
    } catch (const EVLFileError& e) {
        EXPECT_NE(Message(e).find("Cannot write the file"), std::string::npos) << Message(e);
    }
    EXPECT_THROW(loaded.LoadFromFile(dir.filePath("missing.xml")), EVLFileError);
    // The failed load of a missing file leaves the previously loaded content in place.
    EXPECT_EQ(loaded.SaveToBytes(), Crlf(SampleIndented));

    // A form past the reader's cap is refused before the former file is touched; at the cap it is written.
    TVLXMLDocument larger;
    BuildSample(larger);
    larger.Root().AppendElement(QStringLiteral("More"));
    // Measures the indented form that the cap is checked against. The cap is inclusive: size - 1
    // is refused, and size itself is accepted.
    const qsizetype size = larger.SaveToBytes().size();
    try {
        larger.SaveToFile(path, size - 1);
        FAIL() << "a form past the cap was saved";
    } catch (const EVLFileError& e) {
        EXPECT_NE(Message(e).find("no reader takes back"), std::string::npos) << Message(e);
    }
    // The refused save left the earlier file byte for byte unchanged.
    EXPECT_EQ(ReadFile(path), Crlf(SampleIndented));
    larger.SaveToFile(path, size);
    EXPECT_EQ(ReadFile(path), larger.SaveToBytes());
}

// Every well-formed spelling of the same document loads to the same content.
TEST(CoreXMLDocumentLoad, WellFormedVariantsAreAccepted)
{
    // Every case below must save, in raw layout, to exactly these bytes.
    const QByteArray canonical("<R A=\"1 &amp; 2\" B=\"\xC3\xA9\"><C>t</C><D/></R>");
    const QByteArray utf8Bom = QByteArray("\xEF\xBB\xBF") + canonical;
    QByteArray utf16;
    // Builds the UTF-16 case: a byte order mark, then the code units of canonicalText, two bytes
    // each.
    utf16 += "\xFF\xFE";
    const QString canonicalText = QString::fromUtf8(canonical);
    utf16 += QByteArray(reinterpret_cast<const char*>(canonicalText.utf16()), canonicalText.size() * 2);
    // The cases vary the quote style, CDATA, comments, processing instructions, DOCTYPE, blanks
    // around "=", decimal and hex character references, a declared single-byte encoding and both
    // byte order marks. None of these variations may show up in the saved form.
    const QByteArray cases[] = {
        canonical,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R A=\"1 &amp; 2\" B=\"\xC3\xA9\"><C>t</C><D/></R>\n",
        "<?xml version='1.0'?><R A='1 &#38; 2' B='\xC3\xA9'>\r\n\t<C><![CDATA[t]]></C>\r\n\t<D></D>\r\n</R>",
        "<!-- c --><R A=\"1 &amp; 2\" B=\"&#233;\"><!-- x --><C>t<!-- y --></C><?pi z?><D /></R>",
        "<!DOCTYPE R><R\n  A = \"1 &amp; 2\"\n  B=\"&#xE9;\"\n><C>t</C><D/></R>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R A=\"1 &amp; 2\" B=\"\xE9\"><C>t</C><D/></R>",
        utf8Bom,
        utf16,
    };
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.toStdString());
        TVLXMLDocument doc;
        doc.LoadFromBytes(text);
        EXPECT_EQ(doc.SaveToBytes(xlRaw), canonical);
    }
    // Text already decoded is not decoded again, whatever its declaration says.
    TVLXMLDocument doc;
    // LoadFromText receives an already decoded QString, so the encoding named in the declaration
    // is ignored.
    doc.LoadFromText(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R B=\"\xC3\xA9\"/>"));
    EXPECT_EQ(doc.Root().Attribute("B"), QString::fromUtf8("\xC3\xA9"));
}

TEST(CoreXMLDocumentLoad, BlanksAreKeptInValuesAndDroppedBetweenElements)
{
    TVLXMLDocument doc;
    // Checks that the blank runs inside the attribute and inside V and W survive, while the
    // newline-and-indent runs between elements do not.
    doc.LoadFromText("<R A=\"  two  \">\n  <V>  </V>\n  <W> a </W>\n</R>");
    EXPECT_EQ(doc.Root().Attribute("A"), QString("  two  "));
    EXPECT_EQ(doc.Root().ChildElements().size(), 2u);
    EXPECT_EQ(doc.Root().ChildElements()[0].Text(), QString("  "));
    EXPECT_EQ(doc.Root().ChildElements()[1].Text(), QString(" a "));
    // The raw form shows that no whitespace text remains between the elements.
    EXPECT_EQ(doc.SaveToBytes(xlRaw), QByteArray("<R A=\"  two  \"><V>  </V><W> a </W></R>"));
}

TEST(CoreXMLDocumentLoad, TextThatIsNotWellFormedRaisesAndKeepsTheDocument)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "No document element found (line 1, column 1)"},
        {"just text", "No document element found"},
        {"<a>", "Start-end tags mismatch"},
        {"<a>\n<b></a>", "Start-end tags mismatch (line 2, column 6)"},
        {"<a x=1/>", "Error parsing element attribute (line 1, column 6)"},
        {"<a></a><", "Could not determine tag type (line 1, column 8)"},
    };
    TVLXMLDocument doc;
    // Gives the document a root first, so each failed load can be checked to leave it untouched.
    doc.CreateRoot("Kept");
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        try {
            doc.LoadFromText(text);
            FAIL() << "accepted";
        } catch (const EVLXMLError& e) {
            // Each message starts with the fixed prefix, followed by the parser's reason and its
            // position.
            EXPECT_NE(Message(e).find("The text is not a well-formed XML document: "), std::string::npos) << e.what();
            EXPECT_NE(Message(e).find(reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(doc.Root().Name(), QString("Kept"));
    }
}

QByteArray Nested(int levels)
{
    // Nested(3) gives "<e><e><e></e></e></e>", three elements, with the innermost one empty.
    return QByteArray("<e>").repeated(levels) + QByteArray("</e>").repeated(levels);
}

TEST(CoreXMLDocumentLoad, NestingDeeperThan256LevelsIsRefused)
{
    TVLXMLDocument doc;
    doc.LoadFromBytes(Nested(VLXMLMaxDepth));
    // Exactly one "<e></e>" pair exists, and the raw form saves it as "<e/>".
    EXPECT_EQ(doc.SaveToBytes(xlRaw), Nested(VLXMLMaxDepth).replace("<e></e>", "<e/>"));
    // One level past the limit, and an input far deeper, both get the same fixed message.
    for (const int levels : {VLXMLMaxDepth + 1, 200000}) {
        SCOPED_TRACE(levels);
        try {
            doc.LoadFromBytes(Nested(levels));
            FAIL() << "accepted";
        } catch (const EVLXMLError& e) {
            EXPECT_STREQ(e.what(), "The XML document is nested deeper than 256 levels.");
        }
    }

    // A document built deeper than a reader accepts is not saved either.
    TVLXMLDocument built;
    TVLXMLElement element = built.CreateRoot("e");
    // The root plus VLXMLMaxDepth - 1 children gives exactly VLXMLMaxDepth levels, which still
    // saves.
    for (int level = 1; level < VLXMLMaxDepth; ++level)
        element = element.AppendElement("e");
    EXPECT_NO_THROW(built.SaveToBytes());
    element.AppendElement("e");
    // One more level makes saving fail with an XML error.
    EXPECT_THROW(built.SaveToBytes(), EVLXMLError);
    // SaveToFile raises the same XML error rather than a file error.
    EXPECT_THROW(built.SaveToFile(QDir::temp().filePath("never-written.xml")), EVLXMLError);
}

// A page-like document of Count components, <r><p><l><c><e/></c>...</l></p></r>, where component
// Deep holds instead a chain of elements whose last lies at Depth (the root at 0).
QByteArray LargeWithChain(int count, int deep, int depth)
{
    // The root r is at depth 0, p at 1, l at 2 and each c at 3. A chain of depth - 3 e elements
    // therefore puts its last e at depth; for example depth 255 gives a chain of 252, ending at 3
    // + 252 = 255. The ordinary components reach only depth 5.
    QByteArray text = "<r><p><l>";
    for (int i = 0; i < count; ++i) {
        if (i != deep) {
            text += "<c>t<e><x/></e></c>";
            continue;
        }
        const int chain = depth - 3;
        text += "<c>" + QByteArray("<e>").repeated(chain) + QByteArray("</e>").repeated(chain) + "</c>";
    }
    return text + "</l></p></r>";
}

TEST(CoreXMLDocumentLoad, NestingIsMeasuredEverywhereInALargeDocument)
{
    // Large enough for its components to be walked in batches on several threads, more batches than
    // threads; the chain first, last, and either side of where a batch of 2,048 may end.
    constexpr int Count = 20000;
    // Places the deep chain first, last, and on both sides of the batch boundaries at 2,048 and
    // 4,096.
    for (const int deep : {0, 2047, 2048, 4095, 4096, Count - 1}) {
        SCOPED_TRACE(deep);
        TVLXMLDocument doc;
        // A last element at depth VLXMLMaxDepth - 1 means VLXMLMaxDepth levels, the most that is
        // accepted, just as in the test above.
        EXPECT_NO_THROW(doc.LoadFromBytes(LargeWithChain(Count, deep, VLXMLMaxDepth - 1)));
        try {
            doc.LoadFromBytes(LargeWithChain(Count, deep, VLXMLMaxDepth));
            FAIL() << "accepted";
        } catch (const EVLXMLError& e) {
            EXPECT_STREQ(e.what(), "The XML document is nested deeper than 256 levels.");
        }
    }
}

TEST(CoreXMLDocumentElements, AttributesAreSetByExactNameAndChildrenKeepTheirOrder)
{
    TVLXMLDocument doc;
    TVLXMLElement root = doc.CreateRoot("R");
    root.SetAttribute("Name", "one");
    // Setting an existing name replaces its value.
    root.SetAttribute("Name", "two");
    // Names are compared exactly, so "name" adds a second attribute, and the count becomes 2.
    root.SetAttribute("name", "lower");
    EXPECT_EQ(root.AttributeCount(), 2);
    EXPECT_EQ(root.Attribute("Name"), QString("two"));
    // A lookup that matches no name gives an empty string.
    EXPECT_EQ(root.Attribute("NAME"), QString());
    EXPECT_FALSE(root.HasAttribute("NAME"));

    const TVLXMLElement a = root.AppendElement("A");
    root.AppendElement("B");
    const TVLXMLElement c = root.AppendElement("C");
    // Removes B through the handle that ChildElements returns. The remaining handles compare equal
    // to the ones kept from AppendElement.
    root.RemoveChild(root.ChildElements()[1]);
    EXPECT_EQ(root.ChildElements(), (std::vector<TVLXMLElement>{a, c}));
    EXPECT_EQ(c.ParentElement(), root);
    // The root has no parent, and a null handle tests false.
    EXPECT_FALSE(root.ParentElement());
    // Owns tells apart elements of this document from those of another.
    EXPECT_TRUE(doc.Owns(c));
    TVLXMLDocument other;
    EXPECT_FALSE(other.Owns(c));

    // A new root replaces the former one with everything in it.
    doc.CreateRoot("New");
    EXPECT_EQ(doc.SaveToBytes(xlRaw), QByteArray("<New/>"));

    // Reading through no element gives nothing; changing through it is a programming error.
    const TVLXMLElement none;
    EXPECT_EQ(none.Name(), QString());
    EXPECT_FALSE(none.FirstChildElement());
    EXPECT_TRUE(none.ChildElements().empty());
    TVLXMLElement noneCopy;
    EXPECT_THROW(noneCopy.AppendElement("X"), EVEAssertion);
    // A name containing a space is refused as a programming error, even on a real element.
    EXPECT_THROW(doc.Root().AppendElement("bad name"), EVEAssertion);
}

TEST(CoreXMLDocumentElements, Utf8NamesCompareAsQtComparesText)
{
    // Every pair both ways and in both sensitivities: the ASCII shortcut must give what Qt's
    // comparison gives, also where a letter beyond ASCII folds onto an ASCII one.
    const char* const texts[] = {
        "", "A", "a", "ActionList", "actionlist", "ACTIONLIST", "ActionLis", "ActionListX", "ActionList ", "Kind",
        "kind", "\xE2\x84\xAAind",    // the Kelvin sign
        "ki\xC5\xBF",                  // long s, folding to s
        "kis", "\xC3\x84nderung", "\xC3\xA4NDERUNG", "attr", "ATTR", "At", "@", "[", "`", "{",
        // UTF-8 bytes that read as Latin-1 give the other text: equal byte for character, not equal.
        "\xC3\xA4", "\xC3\x83\xC2\xA4", "ActionList\xC3\xA4", "ActionList\xC3\x83\xC2\xA4", "Aktion\xC3\xA4x",
        "Aktion\xC3\x83\xC2\xA4x",
    };
    // Runs every pair in both orders and both sensitivities, so 31 × 31 × 2 comparisons in all.
    for (const char* left : texts)
        for (const char* right : texts)
            for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                SCOPED_TRACE(std::string(left) + " / " + right + (cs == Qt::CaseSensitive ? " (exact)" : ""));
                // Only the right side is decoded to a QString; the left side is passed to
                // VLXMLUtf8Equals as raw UTF-8 bytes. The result must match Qt's compare returning
                // 0.
                const QString text = QString::fromUtf8(right);
                EXPECT_EQ(VLXMLUtf8Equals(QByteArrayView(left), text, cs),
                          QString::fromUtf8(left).compare(text, cs) == 0);
            }
}

} // namespace
