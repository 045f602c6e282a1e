// Tests of published properties and class descriptions: reading and writing by name, kinds, order.

#include "TestComponents.h"
#include "clRTTI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace {

enum TTestStyle { tsPlain, tsBold, tsFancy };

} // namespace

VE_ENUM_NAMES(TTestStyle, "tsPlain", "tsBold", "tsFancy");

namespace {

// A base with a setter rule, and a derived class with a property of every kind.
class TPropBase : public TVEPersistent
{
    VE_PERSISTENT(TrtClassInfo)

public:
    // SetSize clamps negatives to zero. Size is declared with this setter, so a write of -4
    // through the property reads back as 0, while assigning m_Size directly skips the rule.
    void SetSize(int value) { m_Size = std::max(value, 0); }

    QString m_Caption;
    int m_Size = 0;
    // Starts true to match the Default(true) declared for Enabled, so a fresh object holds its
    // default.
    bool m_Enabled = true;
};

// Adds a property of each remaining kind: float, 64-bit, char, enumeration, set and variant. It
// also adds a read-only property, one never stored, one stored by a rule, and one reached only
// through lambdas.
class TPropHost : public TPropBase
{
    VE_PERSISTENT(TrtClassInfo)

public:
    // Backs the read-only Area property, so Size 4 reads as Area 8.
    int GetArea() const { return m_Size * 2; }
    // The stored rule for Hint: it is stored only while the text is non-empty, and the rule is
    // checked per instance.
    bool IsHintStored() const { return !m_Hint.isEmpty(); }

    double m_Ratio = 0;
    qint64 m_Big = 0;
    // The char property reads back as its code, so a fresh host gives int('a') rather than a
    // QChar.
    QChar m_Letter{'a'};
    // Starts at tsBold to match the Default(tsBold) declared for Style.
    TTestStyle m_Style = tsBold;
    // The tests expect this set as a bit mask with one bit per ordinal: tsPlain 1, tsBold 2,
    // tsFancy 4. For example, {tsBold, tsFancy} is 6.
    TVESet<TTestStyle> m_Styles;
    QVariant m_Extra;
    QString m_Secret;
    QString m_Hint;
    // Reached only through the lambdas under the lowercase name "beta". That name sorts between
    // Area and Big when case is ignored, but needs exact case for PropertyPlace.
    int m_Beta = 0;
};

// Built once, on the first call, as a function-local static. The base class in the builder's
// template arguments puts inherited properties ahead of these. Default and similar calls apply to
// the property added just before them.
const TrtClassInfo& TPropBase::StaticClassInfo()
{
    static const TrtClassInfo info(TrtClassBuilder<TPropBase, TVEPersistent>("TPropBase")
        .Property("Caption", &TPropBase::m_Caption)
        .Property("Size", &TPropBase::m_Size, &TPropBase::SetSize)
        .Property("Enabled", &TPropBase::m_Enabled).Default(true));
    return info;
}

// These properties follow TPropBase's three, so Ratio sits at place 3 and beta at place 12.
// Stored(false) makes Secret never stored, while Stored with a member function asks IsHintStored
// for each object.
const TrtClassInfo& TPropHost::StaticClassInfo()
{
    static const TrtClassInfo info(TrtClassBuilder<TPropHost, TPropBase>("TPropHost")
        .Property("Ratio", &TPropHost::m_Ratio)
        .Property("Big", &TPropHost::m_Big)
        .Property("Letter", &TPropHost::m_Letter)
        .Property("Style", &TPropHost::m_Style).Default(tsBold)
        .Property("Styles", &TPropHost::m_Styles)
        .Property("Extra", &TPropHost::m_Extra)
        .ReadOnly("Area", &TPropHost::GetArea)
        .Property("Secret", &TPropHost::m_Secret).Stored(false)
        .Property("Hint", &TPropHost::m_Hint).Stored(&TPropHost::IsHintStored)
        .Property("beta", [](const TPropHost& h) { return h.m_Beta; }, [](TPropHost& h, int v) { h.m_Beta = v; }));
    return info;
}

// Joins names with single spaces in the given order, so a whole list can be compared as one
// string.
std::string Join(const std::vector<const TrtPropInfo*>& props)
{
    QStringList names;
    for (const TrtPropInfo* p : props)
        names << p->Name();
    return names.join(' ').toStdString();
}

// Walks only the wrapper's visible entries, 0 to Count()-1, so exclusions and kind filters show
// here. PropCount is not used.
std::string Listed(TrtWrapper& wrapper)
{
    QStringList names;
    for (int i = 0; i < wrapper.Count(); ++i)
        names << wrapper.GetProperty(i).Name();
    return names.join(' ').toStdString();
}

// Gives type name and text for failure output. "empty" stands in when an invalid variant has no
// type name.
std::string Show(const QVariant& v)
{
    return std::string(v.metaType().name() ? v.metaType().name() : "empty") + " " + v.toString().toStdString();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Class descriptions

TEST(TrtClassInfo, DeclarationOrderBaseFirstAndSortedOrderIgnoringCase)
{
    const TrtClassInfo& host = TPropHost::StaticClassInfo();
    EXPECT_EQ(host.ClassName(), "TPropHost");
    EXPECT_TRUE(host.InheritsFrom(TPropBase::StaticClassInfo()));
    EXPECT_TRUE(host.InheritsFrom(TVEPersistent::StaticClassInfo()));
    EXPECT_FALSE(TPropBase::StaticClassInfo().InheritsFrom(host));
    // Properties() lists base-class properties first, then each class's in declaration order.
    EXPECT_EQ(Join(host.Properties()),
              "Caption Size Enabled Ratio Big Letter Style Styles Extra Area Secret Hint beta");
    // SortedProperties() ignores case, which is why "beta" falls between Area and Big.
    EXPECT_EQ(Join(host.SortedProperties()),
              "Area beta Big Caption Enabled Extra Hint Letter Ratio Secret Size Style Styles");
    EXPECT_EQ(Join(TVEComponent::StaticClassInfo().Properties()), "ID Name Visible Width Height Left Top ZOrder");
    // TTestComponent is expected to list exactly the inherited TVEComponent properties, in the
    // same order.
    EXPECT_EQ(Join(TTestComponent::StaticClassInfo().Properties()), "ID Name Visible Width Height Left Top ZOrder")
        << "inherited properties come with the class";
}

// PropertyPlace matches the exact name, case included, and returns -1 when nothing matches.
// FindProperty and the wrapper, by contrast, ignore case.
TEST(TrtClassInfo, PropertyPlacesAreFoundByTheExactStoredName)
{
    const TrtClassInfo& host = TPropHost::StaticClassInfo();
    const struct
    {
        const char* Name;
        int Place;
    } cases[] = {
        {"Caption", 0}, {"Enabled", 2}, {"Ratio", 3}, {"beta", 12},  // inherited ones first, as declared
        {"caption", -1}, {"Beta", -1}, {"BETA", -1},                 // case counts, unlike FindProperty
        {"Captio", -1}, {"Captions", -1}, {"", -1}, {"Missing", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(host.PropertyPlace(c.Name), c.Place);
        if (c.Place >= 0) {
            // A found place must index Properties() at the same name, so place and list order
            // agree.
            EXPECT_EQ(host.Properties()[size_t(c.Place)]->Name(), c.Name);
        }
    }
    // A name with a byte beyond it in memory is looked up by its own length.
    EXPECT_EQ(host.PropertyPlace(std::string_view("SizeX", 4)), 1);
}

TEST(TrtClassInfo, DefaultsStoredStateAndWritability)
{
    struct
    {
        const TrtClassInfo& Class;
        const char* Name;
        TVEPropKind Kind;
        bool HasDefault;
        // Defaults compare as integers: enumerations and booleans by ordinal. Visible's default 1
        // is true and Style's is tsBold.
        qint64 Default;
        bool Writable;
    } cases[] = {
        {TVEComponent::StaticClassInfo(), "ID", pkString, false, 0, true},
        {TVEComponent::StaticClassInfo(), "Name", pkString, false, 0, true},
        {TVEComponent::StaticClassInfo(), "Visible", pkEnumeration, true, 1, true},
        {TVEComponent::StaticClassInfo(), "Width", pkInteger, false, 0, true},
        {TVEComponent::StaticClassInfo(), "Height", pkInteger, false, 0, true},
        {TVEComponent::StaticClassInfo(), "Left", pkInteger, true, 0, true},
        {TVEComponent::StaticClassInfo(), "Top", pkInteger, true, 0, true},
        {TVEComponent::StaticClassInfo(), "ZOrder", pkInteger, false, 0, true},
        {TPropHost::StaticClassInfo(), "Style", pkEnumeration, true, tsBold, true},
        {TPropHost::StaticClassInfo(), "Styles", pkSet, false, 0, true},
        {TPropHost::StaticClassInfo(), "Big", pkInt64, false, 0, true},
        {TPropHost::StaticClassInfo(), "Letter", pkChar, false, 0, true},
        {TPropHost::StaticClassInfo(), "Ratio", pkFloat, false, 0, true},
        {TPropHost::StaticClassInfo(), "Extra", pkVariant, false, 0, true},
        {TPropHost::StaticClassInfo(), "Area", pkInteger, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TrtPropInfo* p = c.Class.FindProperty(c.Name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Kind(), c.Kind);
        EXPECT_EQ(p->HasDefault(), c.HasDefault);
        if (c.HasDefault) {
            EXPECT_EQ(p->Default(), c.Default);
        }
        EXPECT_EQ(p->IsWritable(), c.Writable);
    }
    // Visible has kind pkEnumeration above, yet it is also reported as boolean.
    EXPECT_TRUE(TVEComponent::StaticClassInfo().FindProperty("Visible")->IsBoolean());

    TPropHost host;
    const TrtClassInfo& info = host.ClassInfo();
    // Caption has no stored rule, so it counts as stored.
    EXPECT_TRUE(info.FindProperty("Caption")->IsStored(host));
    EXPECT_FALSE(info.FindProperty("Secret")->IsStored(host));
    // Hint is empty on a fresh host, so IsHintStored makes it unstored until text is set.
    EXPECT_FALSE(info.FindProperty("Hint")->IsStored(host));
    host.m_Hint = "shown";
    EXPECT_TRUE(info.FindProperty("Hint")->IsStored(host));
}

// The TrtClassInfo constructor checks the builder's declarations and throws EVEAssertion on a
// mistake.
TEST(TrtClassInfo, DeclarationMistakesAreCaught)
{
    // An empty subclass, so the builder has a new class whose inherited Caption can clash.
    class TDuplicate : public TPropBase
    {
    };
    // "CAPTION" clashes with the inherited "Caption", so names must be unique even when case is
    // ignored.
    EXPECT_THROW(TrtClassInfo(TrtClassBuilder<TDuplicate, TPropBase>("TDuplicate").Property("CAPTION", &TDuplicate::m_Caption)),
                 EVEAssertion);
    EXPECT_THROW(TrtClassInfo(TrtClassBuilder<TPropBase, TVEPersistent>("TBad").Property("Caption", &TPropBase::m_Caption).Default(0)),
                 EVEAssertion)
        << "strings have no default";
}

// ---------------------------------------------------------------------------------------------
// The wrapper

TEST(TrtWrapper, BaseComponentPropertiesComeSortedByName)
{
    TVEComponent component(nullptr);
    TrtWrapper wrapper(component);
    // PropCount counts all properties of the class, while Count counts only those the wrapper
    // shows; here nothing is hidden.
    EXPECT_EQ(wrapper.PropCount(), 8);
    EXPECT_EQ(wrapper.Count(), 8);
    EXPECT_EQ(Listed(wrapper), "Height ID Left Name Top Visible Width ZOrder");
    // A wrapper built from an object reports that object as its instance.
    EXPECT_EQ(wrapper.Instance(), &component);
}

TEST(TrtWrapper, LookupIgnoresCase)
{
    TVEComponent component(nullptr);
    TrtWrapper wrapper(component);
    // Every spelling resolves to the one property, whose stored name keeps its declared case.
    for (const char* name : {"left", "LEFT", "Left", "lEfT"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(wrapper.HasProperty(name));
        TrtProperty* p = wrapper.PropertyByName(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Name(), "Left");
    }
    // Neither a longer name, an empty name nor a prefix match counts.
    for (const char* name : {"Leftx", "", "Visibility"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(wrapper.HasProperty(name));
        EXPECT_EQ(wrapper.PropertyByName(name), nullptr);
    }
}

TEST(TrtWrapper, ExclusionsHidePropertiesThatHasPropertyStillSees)
{
    TVEComponent component(nullptr);
    // The second argument is the kind filter, where empty means all kinds, and the third lists
    // exclusions. The test expects those to be kept lowercased.
    TrtWrapper wrapper(component, {}, {"NAME"});
    EXPECT_EQ(wrapper.Exclusions(), QStringList{"name"});
    EXPECT_EQ(wrapper.PropCount(), 8);
    EXPECT_EQ(wrapper.Count(), 7);
    EXPECT_EQ(Listed(wrapper), "Height ID Left Top Visible Width ZOrder");
    // HasProperty still sees an excluded property, but PropertyByName returns nullptr for it.
    EXPECT_TRUE(wrapper.HasProperty("Name"));
    EXPECT_EQ(wrapper.PropertyByName("name"), nullptr);

    // Exclusions ignore case, so "Id" hides ID.
    wrapper.AddExclusion("Id");
    EXPECT_EQ(Listed(wrapper), "Height Left Top Visible Width ZOrder");
    // An empty exclusion list shows all eight again.
    wrapper.SetExclusions({});
    EXPECT_EQ(wrapper.Count(), 8);
}

// Each row filters by kind. Visible counts as pkEnumeration, and no component property is pkFloat,
// so that row lists nothing.
TEST(TrtWrapper, KindsFilter)
{
    struct
    {
        TVEPropKinds Kinds;
        const char* Expected;
    } cases[] = {
        {{}, "Height ID Left Name Top Visible Width ZOrder"},
        {{pkInteger}, "Height Left Top Width ZOrder"},
        {{pkString, pkEnumeration}, "ID Name Visible"},
        {{pkFloat}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        // Built from class information alone: listing and filtering need no object.
        TrtWrapper wrapper(TVEComponent::StaticClassInfo(), c.Kinds);
        EXPECT_EQ(Listed(wrapper), c.Expected);
        // The filter changes Count but not PropCount.
        EXPECT_EQ(wrapper.PropCount(), 8);
    }
}

TEST(TrtWrapper, PropertiesWithoutAnInstanceCannotBeReadOrWritten)
{
    const std::string expected = "This method cannot be called without an object instance.  Construct the RTTI "
                                 "object by passing an object instance to the constructor.";
    TrtWrapper wrapper(TPropHost::StaticClassInfo());
    // All thirteen TPropHost properties, inherited ones included, are shown.
    ASSERT_EQ(wrapper.Count(), 13);
    // Index 0 is Area because the wrapper lists names sorted ignoring case.
    TrtProperty& p = wrapper.GetProperty(0);
    EXPECT_EQ(p.Name(), "Area");
    EXPECT_EQ(p.ClassType(), &TPropHost::StaticClassInfo());
    try {
        // Reading needs an object, so a wrapper built from class information throws EVEAssertion
        // with the message above.
        p.GetValue();
        FAIL() << "no exception";
    } catch (const EVEAssertion& e) {
        EXPECT_EQ(e.Message(), expected);
    }
    // A property made from a TrtPropInfo alone has no object either, so writing fails the same
    // way.
    TrtProperty bare(*TPropHost::StaticClassInfo().FindProperty("Caption"));
    try {
        bare.SetValue("x");
        FAIL() << "no exception";
    } catch (const EVEAssertion& e) {
        EXPECT_EQ(e.Message(), expected);
    }
    // An unknown name fails when the TrtProperty is constructed, with EVEPropertyError rather than
    // EVEAssertion.
    EXPECT_THROW(TrtProperty(TPropHost::StaticClassInfo(), "Nothing"), EVEPropertyError);
}

// ---------------------------------------------------------------------------------------------
// Reading and writing

TEST(TrtProperty, ReadsPreferStrings)
{
    TPropHost host;
    host.m_Caption = "Hello";
    host.SetSize(4);
    host.m_Ratio = 1.5;
    // Beyond the int range, so Big must keep a 64-bit value.
    host.m_Big = 9000000000;
    host.m_Styles = {tsPlain, tsFancy};
    host.m_Extra = QVariant(QStringList{"x", "y"});
    // Booleans, enumerations and sets read as text, numbers keep their own type, and a char reads
    // as its int code. Area reads Size 4 times 2, which is 8.
    struct
    {
        const char* Name;
        QVariant Expected;
    } cases[] = {
        {"Caption", QVariant(QString("Hello"))},
        {"Size", QVariant(4)},
        {"Enabled", QVariant(QString("True"))},
        {"Ratio", QVariant(1.5)},
        {"Big", QVariant(qint64(9000000000))},
        {"Letter", QVariant(int('a'))},
        {"Style", QVariant(QString("tsBold"))},
        {"Styles", QVariant(QString("tsPlain,tsFancy"))},
        {"Extra", QVariant(QStringList{"x", "y"})},
        {"Area", QVariant(8)},
    };
    TrtWrapper wrapper(host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QVariant value = wrapper.PropertyByName(c.Name)->GetValue();
        // The type is checked on its own, so the test pins the exact variant type and not only an
        // equal value.
        EXPECT_EQ(value.metaType(), c.Expected.metaType()) << Show(value);
        EXPECT_EQ(value, c.Expected) << Show(value);
    }
    host.m_Styles = {};
    host.m_Enabled = false;
    // An empty set reads as an empty string, and false reads as "False".
    EXPECT_EQ(wrapper.PropertyByName("Styles")->GetValue(), QVariant(QString()));
    EXPECT_EQ(wrapper.PropertyByName("Enabled")->GetValue(), QVariant(QString("False")));
}

// Test names: the property and the row number.
template <typename TCase>
std::string CaseName(const ::testing::TestParamInfo<TCase>& info)
{
    // Builds names from the property and the row index, so repeated properties stay distinct, as
    // in Size_0 and Size_1.
    return std::string(info.param.Property) + "_" + std::to_string(info.index);
}

struct TWriteCase
{
    const char* Property;
    QVariant Input;
    QVariant Expected;  // read back
};

// Lets gtest print a case as the property, an arrow and the typed input.
void PrintTo(const TWriteCase& c, std::ostream* os)
{
    *os << c.Property << " <- " << Show(c.Input);
}

class PropertyWrite : public ::testing::TestWithParam<TWriteCase>
{
};

// Writes through SetValue and reads back through GetValue, so each case checks both conversion and
// read form.
TEST_P(PropertyWrite, ConvertsToTheKind)
{
    const TWriteCase& c = GetParam();
    TPropHost host;
    // Lookup by name ignores case, so rows using "size" and "BETA" find Size and beta.
    TrtProperty p(host, c.Property);
    p.SetValue(c.Input);
    const QVariant value = p.GetValue();
    EXPECT_EQ(value.metaType(), c.Expected.metaType()) << Show(value);
    EXPECT_EQ(value, c.Expected) << Show(value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyWrite,
    ::testing::Values(
        TWriteCase{"Size", QString("12"), 12}, TWriteCase{"Size", QString(" 7 "), 7},
        TWriteCase{"size", 12.5, 12},  // half to even
        TWriteCase{"Size", 13.5, 14}, TWriteCase{"Size", true, 1}, TWriteCase{"Size", qint64(5), 5},
        TWriteCase{"Size", -4, 0},  // the setter's own rule applies
        TWriteCase{"Enabled", QString("false"), QString("False")},
        TWriteCase{"Enabled", QString(" FALSE "), QString("False")}, TWriteCase{"Enabled", 0, QString("False")},
        TWriteCase{"Enabled", false, QString("False")}, TWriteCase{"Enabled", QString("tRUE"), QString("True")},
        TWriteCase{"Style", QString("TSFANCY"), QString("tsFancy")}, TWriteCase{"Style", 0, QString("tsPlain")},
        TWriteCase{"Style", 2.0, QString("tsFancy")},
        TWriteCase{"Styles", QString("tsBold,tsFancy"), QString("tsBold,tsFancy")},
        TWriteCase{"Styles", QString("[tsFancy, tsPlain]"), QString("tsPlain,tsFancy")},
        TWriteCase{"Styles", QString("tsbold"), QString("tsBold")}, TWriteCase{"Styles", QString("[]"), QString("")},
        TWriteCase{"Styles", 3, QString("tsPlain,tsBold")}, TWriteCase{"Ratio", QString("2.5"), 2.5},
        TWriteCase{"Ratio", 3, 3.0}, TWriteCase{"Ratio", QString("1e3"), 1000.0}, TWriteCase{"Ratio", true, 1.0},
        TWriteCase{"Big", QString("9000000000"), qint64(9000000000)}, TWriteCase{"Big", 7, qint64(7)},
        TWriteCase{"Big", 2.5, qint64(2)}, TWriteCase{"Letter", 66, 66}, TWriteCase{"Letter", QString("67"), 67},
        TWriteCase{"Caption", 12, QString("12")}, TWriteCase{"Caption", true, QString("True")},
        TWriteCase{"Caption", 2.5, QString("2.5")}, TWriteCase{"Caption", QVariant(), QString("")},
        TWriteCase{"Extra", 3.25, 3.25}, TWriteCase{"Extra", QString("t"), QString("t")},
        TWriteCase{"BETA", QString("5"), 5}),
    CaseName<TWriteCase>);

struct TWriteErrorCase
{
    const char* Property;
    QVariant Input;
    const char* Message;
};

void PrintTo(const TWriteErrorCase& c, std::ostream* os)
{
    *os << c.Property << " <- " << Show(c.Input);
}

class PropertyWriteError : public ::testing::TestWithParam<TWriteErrorCase>
{
};

TEST_P(PropertyWriteError, RaisesAndKeepsThePreviousValue)
{
    const TWriteErrorCase& c = GetParam();
    TPropHost host;
    // Values other than the defaults make a write that changed anything before failing show up
    // below.
    host.SetSize(3);
    host.m_Styles = {tsFancy};
    TrtProperty p(host, c.Property);
    const QVariant before = p.GetValue();
    try {
        p.SetValue(c.Input);
        FAIL() << "no exception";
    } catch (const EVEError& e) {
        // The whole message is compared, including the property name and the offending input.
        EXPECT_STREQ(e.what(), c.Message);
    }
    // A failed write must leave the value as it was.
    EXPECT_EQ(p.GetValue(), before);
}

// A string "12.5" is rejected for Size, although the double 12.5 is accepted. A set of three
// elements allows masks 0 to 7, so 8 is out of range. A char is limited to 0 to 65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyWriteError,
    ::testing::Values(
        TWriteErrorCase{"Size", QString("abc"), "Invalid value for the property Size: \"abc\" is not a valid integer."},
        TWriteErrorCase{"Size", QString("12.5"), "Invalid value for the property Size: \"12.5\" is not a valid integer."},
        TWriteErrorCase{"Size", QString(""), "Invalid value for the property Size: \"\" is not a valid integer."},
        TWriteErrorCase{"Size", QString("3000000000"),
                        "Invalid value for the property Size: The value 3000000000 is out of range (-2147483648 .. "
                        "2147483647)."},
        TWriteErrorCase{"Size", QVariant(QStringList{"a"}),
                        "Invalid value for the property Size: Could not convert a value of type QStringList into an "
                        "integer."},
        TWriteErrorCase{"Enabled", QString("Maybe"),
                        "Invalid value for the property Enabled: \"Maybe\" is not one of False, True."},
        TWriteErrorCase{"Enabled", 2, "Invalid value for the property Enabled: The value 2 is out of range (0 .. 1)."},
        TWriteErrorCase{"Style", QString("tsUnderline"),
                        "Invalid value for the property Style: \"tsUnderline\" is not one of tsPlain, tsBold, "
                        "tsFancy."},
        TWriteErrorCase{"Style", 3, "Invalid value for the property Style: The value 3 is out of range (0 .. 2)."},
        TWriteErrorCase{"Styles", QString("tsBold,tsNone"),
                        "Invalid value for the property Styles: \"tsNone\" is not an element of the set (tsPlain, "
                        "tsBold, tsFancy)."},
        TWriteErrorCase{"Styles", 8, "Invalid value for the property Styles: The value 8 is out of range (0 .. 7)."},
        TWriteErrorCase{"Ratio", QString("abc"), "Invalid value for the property Ratio: \"abc\" is not a valid number."},
        TWriteErrorCase{"Ratio", QString("inf"), "Invalid value for the property Ratio: \"inf\" is not a valid number."},
        TWriteErrorCase{"Big", QString("1.5"), "Invalid value for the property Big: \"1.5\" is not a valid integer."},
        TWriteErrorCase{"Letter", QString("A"), "Invalid value for the property Letter: \"A\" is not a valid integer."},
        TWriteErrorCase{"Letter", 70000,
                        "Invalid value for the property Letter: The value 70000 is out of range (0 .. 65535)."},
        TWriteErrorCase{"Area", 1, "The property Area is read-only."}),
    CaseName<TWriteErrorCase>);

TEST(TrtProperty, WritesGoThroughTheComponentSetters)
{
    auto root = MakeRoot();
    // The panel's client area is 100 by 80, which is the room its children are clamped to.
    TFramedPanel& panel = AddTestChild<TFramedPanel>(*root, "Panel", 0, 0, 104, 84);  // client 100 x 80
    TVEComponent& child = AddTestChild(panel, "Child", 10, 10, 30, 30);
    AddTestChild(*root, "Other", 0, 0, 1, 1);

    TrtWrapper wrapper(child);
    wrapper.PropertyByName("left")->SetValue(QString("12"));
    EXPECT_EQ(child.Left(), 12);
    wrapper.PropertyByName("Left")->SetValue(500);
    // The expected 70 is the client width 100 less the child's width 30.
    EXPECT_EQ(child.Left(), 70) << "clamped by SetLeft";
    EXPECT_EQ(wrapper.PropertyByName("left")->GetValue(), QVariant(70));
    wrapper.PropertyByName("Visible")->SetValue(QString("false"));
    EXPECT_FALSE(child.Visible());
    EXPECT_EQ(wrapper.PropertyByName("Visible")->GetValue(), QVariant(QString("False")));
    wrapper.PropertyByName("Name")->SetValue(QString("other"));
    // The tree already holds "Other", and the test expects "other" to count as taken despite the
    // differing case.
    EXPECT_EQ(child.Name(), "Child") << "SetName refuses a name of the tree";
    wrapper.PropertyByName("ZOrder")->SetValue(-3);
    // A negative z-order is expected to end up as 0.
    EXPECT_EQ(child.GetZOrder(), 0);

    // With vcsNoConstraints set, SetLeft is expected to let the child move outside its parent.
    child.SetState({vcsNoConstraints});
    wrapper.PropertyByName("Left")->SetValue(-20);
    EXPECT_EQ(child.Left(), -20);
}

TEST(TrtPropInfo, RawAccessForFileMappingsChecksRanges)
{
    TPropHost host;
    const TrtClassInfo& info = host.ClassInfo();
    const TrtPropInfo& style = *info.FindProperty("Style");
    const TrtPropInfo& styles = *info.FindProperty("Styles");
    // Enabled is true, so its ordinal is 1.
    EXPECT_EQ(info.FindProperty("Enabled")->GetOrdinal(host), 1);
    style.SetOrdinal(host, 2);
    EXPECT_EQ(host.m_Style, tsFancy);
    // An ordinal past the last enumerator, tsFancy at 2, throws EVEConvertError and leaves the
    // field unchanged.
    EXPECT_THROW(style.SetOrdinal(host, 3), EVEConvertError);
    EXPECT_EQ(host.m_Style, tsFancy);
    // Brackets are accepted, and tsBold 2 plus tsFancy 4 make 6.
    EXPECT_EQ(styles.TextToOrdinal("[tsBold,tsFancy]"), 6);
    EXPECT_EQ(styles.OrdinalToText(6), "tsBold,tsFancy");
    EXPECT_EQ(style.OrdinalToText(0), "tsPlain");
    // Raw access writes the field directly through a variant.
    info.FindProperty("Caption")->SetRaw(host, QString("raw"));
    EXPECT_EQ(host.m_Caption, "raw");
    EXPECT_EQ(info.FindProperty("Caption")->GetRaw(host), QVariant(QString("raw")));
    // A string has no ordinal, which raises EVEAssertion. Writing the read-only Area raises
    // EVEPropertyError instead.
    EXPECT_THROW(info.FindProperty("Caption")->GetOrdinal(host), EVEAssertion);
    EXPECT_THROW(info.FindProperty("Area")->SetOrdinal(host, 1), EVEPropertyError);
}

TEST(TrtPropInfo, OrdinalAccessGivesWhatRawAccessGives)
{
    // Ordinal kinds are read and written without a variant; every kind and accessor form must give
    // what the variant road gives, failures included.
    const char* const names[] = {"Size", "Enabled", "Big", "Letter", "Style", "Styles", "Area", "beta"};
    // Negative values, 0x10000 just past the char range, and values beyond 32 bits in both
    // directions probe every range check.
    const qint64 values[] = {0, 1, 2, 5, -3, 0x10000, qint64(1) << 40, -(qint64(1) << 40)};
    for (const char* name : names) {
        for (const qint64 value : values) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(value));
            // Two fresh hosts, so both paths start from the same state.
            TPropHost ordinal;
            TPropHost raw;
            const TrtPropInfo& prop = *ordinal.ClassInfo().FindProperty(QString::fromLatin1(name));
            std::string ordinalError;
            std::string rawError;
            try {
                prop.SetOrdinal(ordinal, value);
            } catch (const std::exception& error) {
                // The exception's type name is included, so a different exception type with the
                // same text still counts as a mismatch.
                ordinalError = typeid(error).name() + std::string(" ") + error.what();
            }
            try {
                prop.SetRaw(raw, QVariant(value));
            } catch (const std::exception& error) {
                rawError = typeid(error).name() + std::string(" ") + error.what();
            }
            EXPECT_EQ(ordinalError, rawError);
            // Whatever each path stored, including nothing after a failure, must read the same
            // both ways.
            EXPECT_EQ(prop.GetOrdinal(ordinal), prop.GetRaw(raw).toLongLong());
            EXPECT_EQ(prop.GetOrdinal(ordinal), prop.GetOrdinal(raw));
        }
    }
}

TEST(VarAsType, ConvertsTextForTheEditor)
{
    struct
    {
        QVariant Input;
        int Type;
        // An invalid Expected marks a row that must throw EVEConvertError.
        QVariant Expected;  // empty: a conversion error
    } cases[] = {
        {QString("12"), QMetaType::Int, 12},
        {QString(" -3 "), QMetaType::Int, -3},
        {QString("abc"), QMetaType::Int, QVariant()},
        {qint64(5000000000), QMetaType::Int, QVariant()},
        {2.5, QMetaType::LongLong, qint64(2)},
        {QString("2.5"), QMetaType::Double, 2.5},
        {5, QMetaType::QString, QString("5")},
        {true, QMetaType::QString, QString("True")},
        {QString("false"), QMetaType::Bool, false},
        {QString("1"), QMetaType::Bool, true},
        {QString("x"), QMetaType::Bool, QVariant()},
    };
    for (const auto& c : cases) {
        // Traces the input and the target type's name.
        SCOPED_TRACE(Show(c.Input) + " as " + QMetaType(c.Type).name());
        if (!c.Expected.isValid()) {
            EXPECT_THROW(VarAsType(c.Input, c.Type), EVEConvertError);
            continue;
        }
        const QVariant value = VarAsType(c.Input, c.Type);
        // The result must have the target type, not only a value that compares equal.
        EXPECT_EQ(value.metaType(), c.Expected.metaType());
        EXPECT_EQ(value, c.Expected);
    }
}
