// Tests of what the page kinds share: value lists, class lookups, placeholders, load rules, escaping.

#include "ActionTestSupport.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentLoad.h"
#include "CoreComponents.h"
#include "CoreComponentsCheck.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsList.h"
#include "CoreComponentsMedia.h"
#include "CoreComponentsPanel.h"
#include "CoreComponentsText.h"
#include "CoreComponentsTimer.h"
#include "CoreComponentsWebForm.h"
#include "CoreUtils.h"
#include "PageTestKinds.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Gives the class info used for plain action-ID entries, so the helpers below can insert
// references without naming that class at each call.
TVLActionIDClass Ref()
{
    return &TVLActionID::StaticClassInfo();
}

// Appends each id at the current end of the value's bound list, so the ids keep the order given.
// The count is read again on each pass because every insert grows the list by one.
void AddRefs(TVLValue& value, std::initializer_list<const char*> ids)
{
    for (const char* id : ids)
        value.BoundActions().InsertActionID(Ref(), QString::fromLatin1(id), value.BoundActions().ActionList().Count());
}

// Collects only the texts of the direct entries, in list order. A nested container adds its own
// text, not the texts of its children.
QStringList ValueTexts(const TVLValueContainer& container)
{
    QStringList texts;
    for (int i = 0; i < container.Count(); ++i)
        texts << container.Values().GetItem(i)->Value();
    return texts;
}

TEST(CoreValues, FindValueSearchesDepthFirstAndNeverTheContainerItself)
{
    TVLValueContainer root(QStringLiteral("Anything"));
    root.AddValue(QStringLiteral("a"));
    auto* nested = static_cast<TVLValueContainer*>(
        root.Values().Add(std::make_unique<TVLValueContainer>(QStringLiteral("group"))));
    TVLValue* nestedB = nested->AddValue(QStringLiteral("b"));
    root.AddValue(QStringLiteral("b"));

    // The group sits at index 1 and the top-level "b" at index 2. A depth-first search enters the
    // group before it reaches index 2, so the nested "b" is found first.
    EXPECT_EQ(root.FindValue(QStringLiteral("b")), nestedB);
    // The root's own text is never matched, and matching is case-sensitive, as the next line
    // shows.
    EXPECT_EQ(root.FindValue(QStringLiteral("Anything")), nullptr);
    EXPECT_EQ(root.FindValue(QStringLiteral("B")), nullptr);
    // A nested container's own text is an entry of its parent's list.
    EXPECT_EQ(root.FindValue(QStringLiteral("group")), nested);
}

TEST(CoreValues, CountsCollectsReplacesAndClearsThroughTheTree)
{
    TVLValueContainer root(QStringLiteral("Anything"));
    AddRefs(root, {"X", "Y"});
    AddRefs(*root.AddValue(QStringLiteral("v")), {"A", "B", "C"});
    // The root's two ids and the three ids on "v" give 5, so the count covers the container's own
    // bound actions as well as those of every entry.
    EXPECT_EQ(root.GetActionCount(), 5);

    TVLActionIDList list(false);
    root.CollectActionIDs(list);
    ASSERT_EQ(list.Count(), 5);
    // Collection takes the container's own ids before its entries' ids. That puts "X" first and
    // "C", the last id of "v", at index 4.
    EXPECT_EQ(list.GetItem(0)->ActionID(), "X");
    EXPECT_EQ(list.GetItem(4)->ActionID(), "C");

    // "B" is bound only to the entry "v", so the replacement has to reach into the entries to
    // change it.
    root.ReplaceActionID(QStringLiteral("B"), QStringLiteral("Z"));
    EXPECT_TRUE(root.Values().GetItem(0)->BoundActions().ContainsActionID(QStringLiteral("Z")));

    root.ClearActions();
    EXPECT_EQ(root.GetActionCount(), 0);
    // Clearing removes bound actions throughout the tree but keeps the entries themselves, so the
    // count of entries stays 1.
    EXPECT_EQ(root.Count(), 1);
}

TEST(CoreValues, AssignGivesANestedCopyOfItsOwnAndCopyFromClonesTheActions)
{
    TVLValueContainer source(QStringLiteral("Anything"));
    auto* nested = static_cast<TVLValueContainer*>(
        source.Values().Add(std::make_unique<TVLValueContainer>(QStringLiteral("group"))));
    nested->AddValue(QStringLiteral("inner"));
    AddRefs(*source.AddValue(QStringLiteral("plain")), {"A"});

    TVLValueContainer copy{QString()};
    copy.AddValue(QStringLiteral("old"));
    // Assign drops what was held, so "old" disappears, and it copies the text and the entries,
    // including plain action references as ids.
    copy.Assign(source);
    EXPECT_EQ(copy.Value(), "Anything");
    EXPECT_EQ(ValueTexts(copy), QStringList({"group", "plain"}));
    auto* copiedNested = dynamic_cast<TVLValueContainer*>(copy.Values().GetItem(0));
    ASSERT_NE(copiedNested, nullptr);
    ASSERT_NE(copiedNested, nested);
    // The group is changed in the source after the Assign. The copy still lists only "inner",
    // which shows it got a nested container of its own rather than a shared one.
    nested->AddValue(QStringLiteral("later"));
    EXPECT_EQ(ValueTexts(*copiedNested), QStringList({"inner"}));
    EXPECT_TRUE(copy.Values().GetItem(1)->BoundActions().ContainsActionID(QStringLiteral("A")));

    // CopyFrom: the referenced action is cloned into the library given.
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    auto* caption = library.AddAction<TVLActionCaption>(QStringLiteral("Leaf1"));
    caption->SetNewCaption(QStringLiteral("Hello"));
    TVLValueContainer withAction(QStringLiteral("Anything"));
    withAction.AddValue(QStringLiteral("v"))->BoundActions().InsertActionID(Ref(), caption->ID(), 0);
    TVLValueContainer deep{QString()};
    deep.CopyFrom(withAction, &library);
    // The library now holds the original caption and one clone. The copy's reference points to the
    // clone's new id, not to the original.
    ASSERT_EQ(library.Actions().Count(), 2);
    const QString cloneID = deep.Values().GetItem(0)->BoundActions().ActionList().GetItem(0)->ActionID();
    EXPECT_NE(cloneID, caption->ID());
    auto* clone = dynamic_cast<TVLActionCaption*>(library.FindAction(cloneID));
    ASSERT_NE(clone, nullptr);
    // The clone keeps the caption text set on the original before copying.
    EXPECT_EQ(clone->NewCaption(), "Hello");
}

TEST(CoreValues, XMLKeepsEmptyValuesNestingAndReferencesAndSkipsUnknownElements)
{
    TVLValueContainer source(QStringLiteral("Anything"));
    AddRefs(source, {"{00000000-0000-0000-0000-00000000000A}"});
    // An empty text must come back as an empty entry after the round trip, not be dropped.
    source.AddValue(QString());
    auto* nested = static_cast<TVLValueContainer*>(
        source.Values().Add(std::make_unique<TVLValueContainer>(QStringLiteral("a & b"))));
    AddRefs(*nested->AddValue(QStringLiteral("x")), {"{00000000-0000-0000-0000-00000000000B}"});

    TVLXMLDocument doc;
    TVLXMLElement root = NewPageDocument(doc);
    TVLXMLElement own = source.SaveToXML(doc, root, fmtAttr, 2);
    // An unknown element inside the list is skipped on reading.
    TVLXMLReader::FindElement(own, QStringLiteral("ValueList")).AppendElement(QStringLiteral("TVLSomething"));

    TVLValueContainer read{QString()};
    read.LoadFromXML(doc, own, false);
    // Two entries come back: the empty one and the nested group. The extra unknown element adds no
    // entry.
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Value(), "Anything");
    EXPECT_EQ(read.Values().GetItem(0)->Value(), "");
    EXPECT_EQ(read.BoundActions().ActionList().GetItem(0)->ActionID(), "{00000000-0000-0000-0000-00000000000A}");
    auto* readNested = dynamic_cast<TVLValueContainer*>(read.Values().GetItem(1));
    ASSERT_NE(readNested, nullptr);
    EXPECT_EQ(readNested->Value(), "a & b");
    EXPECT_EQ(readNested->FindValue(QStringLiteral("x"))->GetActionCount(), 1);

    // Reading appends to what is held.
    read.LoadFromXML(doc, own, false);
    // The second read adds the same two entries again, giving 4 rather than 2.
    EXPECT_EQ(read.Count(), 4);
}

TEST(CoreComponentClasses, LookupsKnowOnlyRegisteredKindsByExactNames)
{
    RegisterTestKinds();
    // Lookup by class name needs the exact registered spelling. A name that differs only in case
    // gives nullptr.
    EXPECT_EQ(ComponentClassFromName(QStringLiteral("TTestLeaf")), &TTestLeaf::StaticClassInfo());
    EXPECT_EQ(ComponentClassFromName(QStringLiteral("TTestPanel")), &TTestPanel::StaticClassInfo());
    EXPECT_EQ(ComponentClassFromName(QStringLiteral("ttestleaf")), nullptr);
    // The root page is never registered.
    EXPECT_EQ(ComponentClassFromName(QStringLiteral("TTestPage")), nullptr);
    EXPECT_EQ(ComponentClassFromName(QStringLiteral("TVEComponentWebPage")), nullptr);
    // Lookup by type name is separate from lookup by class name. "Box" finds the panel kind, but
    // only with exact case.
    EXPECT_EQ(ComponentClassFromTypeName(QStringLiteral("Box")), &TTestPanel::StaticClassInfo());
    EXPECT_EQ(ComponentClassFromTypeName(QStringLiteral("box")), nullptr);
    EXPECT_EQ(ComponentClassFromTypeName(QStringLiteral("WebPage")), nullptr);

    EXPECT_EQ(ValueClassFromName(QStringLiteral("TVLValue")), &TVLValue::StaticClassInfo());
    EXPECT_EQ(ValueClassFromName(QStringLiteral("TVLValueContainer")), &TVLValueContainer::StaticClassInfo());
    EXPECT_EQ(ValueClassFromName(QStringLiteral("tvlvalue")), nullptr);

    // Only page components can be registered.
    EXPECT_THROW(RegisterComponentClass(&TVEComponent::StaticClassInfo()), EVEAssertion);
}

TEST(CoreComponentClasses, ThePaletteOffersTheKindsRegisteredWithALookByTypeNameIgnoringCase)
{
    RegisterTestKinds();
    RegisterFormControlKinds();
    RegisterCheckControlKinds();
    RegisterWebFormKinds();
    RegisterListKinds();
    RegisterTimerKinds();
    RegisterMediaKinds();
    RegisterPanelKinds();
    RegisterTextKinds();

    struct TCase
    {
        const char* TypeName;
        QColor ChooserColor;
    };
    // The cases are matched to the palette by index, so they are listed in the order the palette
    // must keep: type names sorted alphabetically without regard to case, which puts "iFrame"
    // between "Form" and "Image".
    const TCase cases[] = {
        {"Button", QColor(128, 128, 0)},      {"CheckBox", QColor(128, 128, 255)}, {"ComboBox", QColor(128, 0, 128)},
        {"Edit", QColor(0, 128, 0)},          {"Flash", QColor(255, 0, 0)},        {"Form", QColor(128, 128, 128)},
        {"iFrame", QColor(185, 228, 184)},    {"Image", QColor(0, 0, 128)},        {"ListBox", QColor(0, 255, 0)},
        {"Memo", QColor(0, 0, 255)},          {"Panel", QColor(255, 255, 0)},      {"RadioButton", QColor(255, 177, 100)},
        {"Text", QColor(255, 0, 255)},        {"Timer", QColor(0, 255, 255)},
    };
    const TVEComponentClassArray palette = PaletteClasses();
    // Only the 14 kinds registered with a look are offered. The test kinds registered earlier add
    // nothing to the palette.
    ASSERT_EQ(palette.size(), std::size(cases));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.TypeName);
        EXPECT_EQ(palette[i]->GetTypeName(), QLatin1String(c.TypeName));
        const TComponentKindLook* look = ComponentKindLook(palette[i]);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->ChooserColor, c.ChooserColor);
        // Each glyph is drawn on a fully transparent square of KindGlyph::Size. The comparison
        // below fails if DrawGlyph paints no pixel at all.
        QImage glyph(KindGlyph::Size, KindGlyph::Size, QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        // QImage shares its data on copy and separates it when painted, so blank keeps the empty
        // state for the comparison.
        const QImage blank = glyph;
        {
            // The painter's scope closes before the comparison, so all painting on the glyph is
            // finished when it is compared.
            QPainter painter(&glyph);
            look->DrawGlyph(painter);
        }
        EXPECT_NE(glyph, blank);
    }

    // Kinds registered without a look load and paste, but are not offered.
    for (TVEComponentClass testKind : {&TTestLeaf::StaticClassInfo(), &TTestPanel::StaticClassInfo()}) {
        EXPECT_EQ(ComponentKindLook(testKind), nullptr);
        EXPECT_EQ(std::ranges::count(palette, testKind), 0);
        EXPECT_EQ(ComponentClassFromName(testKind->ClassName()), testKind);
    }
    // The test expects that registering TTestForm with a look throws EVEAssertion.
    EXPECT_THROW(RegisterComponentClass<TTestForm>(TComponentKindLook{Qt::red, nullptr}), EVEAssertion);
}

TEST(CoreFontStyles, ConversionsFollowEachFlag)
{
    struct TCase
    {
        TVLFontStyle Style;
        const char* CSSStyle;
        const char* CSSWeight;
    };
    const TCase cases[] = {{{}, "normal", "normal"},
                           {{fsBold}, "normal", "bold"},
                           {{fsItalic}, "italic", "normal"},
                           {{fsBold, fsItalic}, "italic", "bold"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Style.Bits());
        EXPECT_EQ(CSSFontStyle(c.Style), c.CSSStyle);
        EXPECT_EQ(CSSFontWeight(c.Style), c.CSSWeight);
        QFont start;
        start.setPointSize(13);
        // The start font's bold flag is set opposite to the expected result. A conversion that
        // left bold unchanged would then fail the check.
        start.setBold(!c.Style.Contains(fsBold));
        const QFont font = FontStylesOf(c.Style, start);
        EXPECT_EQ(font.bold(), c.Style.Contains(fsBold));
        EXPECT_EQ(font.italic(), c.Style.Contains(fsItalic));
        // The conversion must keep the point size of the font it starts from; only the style flags
        // change.
        EXPECT_EQ(font.pointSize(), 13);
    }
}

TEST(CorePlaceholderPictures, AreDrawnWithMagentaMadeTransparent)
{
    for (const TVEBitmap* picture : {&FlashBitmap(), &IFrameBitmap(), &ImageBitmap()}) {
        // Each placeholder must hold pixels and be marked for blending, or its transparent
        // background would not show.
        ASSERT_FALSE(picture->IsEmpty());
        EXPECT_TRUE(picture->Blend());
        // The corner is background: transparent; the middle is drawn: opaque, never magenta.
        EXPECT_EQ(*picture->GetPixelAddress(0, 0) >> 24, 0u);
        const TArgb middle = *picture->GetPixelAddress(picture->Width() / 2, picture->Height() / 2);
        EXPECT_EQ(middle >> 24, 255u);
        // The low 24 bits of a drawn pixel must differ from 0xFF00FF, so no pixel of the magenta
        // key survives as visible colour.
        EXPECT_NE(middle & 0xFFFFFF, 0xFF00FFu);
    }
}

TEST(CoreFreeTextEscaping, CSSStringsFontFamiliesAndAttributesCannotBreakOut)
{
    EXPECT_EQ(CSSString(QStringLiteral("Times New Roman")), "\"Times New Roman\"");
    // Each special character becomes a backslash, its hex code and a space. For example '"'
    // becomes \22 and a newline becomes \A. The space ends the escape, so a following character
    // that looks like hex is not read as part of the code.
    EXPECT_EQ(CSSString(QStringLiteral("a\"b\\c</style>&\n")), "\"a\\22 b\\5C c\\3C /style\\3E \\26 \\A \"");
    // The NUL character is dropped instead of escaped.
    EXPECT_EQ(CSSString(QString(QChar(0)) + QStringLiteral("x")), "\"x\"");

    struct TCase
    {
        const char* Text;
        const char* Family;
    };
    // Family names are trimmed and double-quoted, and single quotes are turned into double quotes.
    // A generic family such as SANS-SERIF stays unquoted and is lowercased. Text with ';' or '}'
    // stays inside one quoted name. Input made only of separators gives an empty result.
    const TCase families[] = {
        {"Arial", "\"Arial\""},
        {" Arial , Helvetica, SANS-SERIF ", "\"Arial\", \"Helvetica\", sans-serif"},
        {"'Comic Sans MS', cursive", "\"Comic Sans MS\", cursive"},
        {"x;} body{display:none", "\"x;} body{display:none\""},
        {" , ,", ""},
    };
    for (const TCase& c : families) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(CSSFontFamily(QString::fromUtf8(c.Text)), c.Family);
    }

    // Double quotes, apostrophes, angle brackets, ampersands, CR and LF each become an entity, so
    // the text cannot end the attribute or open a tag.
    EXPECT_EQ(EscapeAttribute(QStringLiteral("g\" onclick='x' <&>\r\n")),
              "g&quot; onclick=&#39;x&#39; &lt;&amp;&gt;&#13;&#10;");
}

TEST(CoreLoadHelpers, NameAndIDRulesAndAllowedValues)
{
    // A valid name starts with an ASCII letter and continues with letters, digits or underscores.
    // Leading digits or underscores, spaces, hyphens, brackets, non-ASCII bytes and control
    // characters are all rejected.
    for (const char* good : {"A", "z9", "Button_1", "abcXYZ_09"})
        EXPECT_TRUE(IsValidComponentName(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", "1a", "_a", "a b", "a-b", "a<b>", "\xC3\xA9t\xC3\xA9", "a\r", "a\b"})
        EXPECT_FALSE(IsValidComponentName(QString::fromUtf8(bad))) << bad;

    // An ID is a brace-wrapped set of uppercase hex groups in 8-4-4-4-12 form. Lowercase hex, a
    // missing brace, an underscore separator or a non-hex 'G' all fail. NewID must produce this
    // form.
    EXPECT_TRUE(IsComponentIDForm(QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDEF}")));
    EXPECT_TRUE(IsComponentIDForm(NewID()));
    for (const char* bad : {"", "0", "{0123abcd-4567-89EF-0123-456789ABCDEF}", "0123ABCD-4567-89EF-0123-456789ABCDEF",
                            "{0123ABCD-4567-89EF-0123-456789ABCDEF", "{0123ABCD_4567-89EF-0123-456789ABCDEF}",
                            "{0123ABCD-4567-89EF-0123-456789ABCDEG}"})
        EXPECT_FALSE(IsComponentIDForm(QString::fromLatin1(bad))) << bad;

    struct TIntegerCase
    {
        const char* Text;
        bool Readable;
        qint64 Value;
    };
    // SetterInteger accepts surrounding spaces, a sign, and a '$', '0x' or '0X' hex prefix; "$1F"
    // gives 31. Values out of range clamp to the qint64 limits and still count as readable. A bare
    // sign or prefix, trailing units, inner spaces and non-ASCII digits fail.
    const TIntegerCase integers[] = {
        {"42", true, 42},
        {" -7 ", true, -7},
        {"+5", true, 5},
        {"$1F", true, 31},
        {"0x10", true, 16},
        {"-0XfF", true, -255},
        {"99999999999999999999999", true, std::numeric_limits<qint64>::max()},
        {"-99999999999999999999999", true, std::numeric_limits<qint64>::min()},
        {"", false, 0},
        {"-", false, 0},
        {"0x", false, 0},
        {"12px", false, 0},
        {"1 2", false, 0},
        {"abc", false, 0},
        {"\xD9\xA3", false, 0},  // an Arabic-Indic digit
    };
    for (const TIntegerCase& c : integers) {
        SCOPED_TRACE(c.Text);
        qint64 value = 0;
        EXPECT_EQ(SetterInteger(QString::fromUtf8(c.Text), value), c.Readable);
        // The value is only checked when the text is readable. What SetterInteger leaves in value
        // after a failure is not checked here.
        if (c.Readable) {
            EXPECT_EQ(value, c.Value);
        }
    }

    const QStringList allowed = {QStringLiteral("repeat"), QStringLiteral("no-repeat")};
    // Matching ignores case, and the result uses the list's own spelling. Text with extra
    // characters, or empty text, gives the default passed in.
    EXPECT_EQ(AllowedValue(QStringLiteral("NO-Repeat"), allowed, QStringLiteral("repeat")), "no-repeat");
    EXPECT_EQ(AllowedValue(QStringLiteral("repeat;}"), allowed, QStringLiteral("repeat")), "repeat");
    EXPECT_EQ(AllowedValue(QString(), allowed, QStringLiteral("repeat")), "repeat");
}

} // namespace
