// Tests of the property editor's row descriptions: counting, sorting, shared rows, pictures, lists.

#include "CoreItemDescription.h"
#include "CoreItemDescription_Utils.h"

#include "VEAssert.h"
#include "VEScopeGuard.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
using Kind = TVLItemEditorKind;

// Builds a row with multi-select on and an empty category and caption unless given. The helper
// takes the kind second, but the constructor wants it fourth, after category and caption.
std::unique_ptr<TVLItemDescription> Row(const QString& property, Kind kind,
                                        const QString& category = {}, const QString& caption = {})
{
    return std::make_unique<TVLItemDescription>(property, category, caption, kind, true);
}

// Collects every row's caption in list order, so that a whole list can be compared with one
// expected QStringList.
QStringList Captions(const TVLItemDescriptionList& list)
{
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result << list.GetItem(i).Caption();
    return result;
}

// Collects every row's property name in list order. The sorting and extraction tests compare this
// list to check the order that results.
QStringList PropertyNames(const TVLItemDescriptionList& list)
{
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result << list.GetItem(i).PropertyName();
    return result;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Matching rows

TEST(ItemDescriptionMatches, SamePropertyCaseSensitiveAndSameKind)
{
    struct Case
    {
        const char* name;
        QString property;
        Kind kind;
        bool expected;
    };
    // Category, caption and multi-select are given values here and different values on the
    // compared rows, so only property name and kind can decide the result.
    const TVLItemDescription reference(QStringLiteral("FormName"), QStringLiteral("Form"),
                                       QStringLiteral("Form"), Kind::FixedList, true);
    const std::vector<Case> cases = {
        {"identical", QStringLiteral("FormName"), Kind::FixedList, true},
        {"property differs only in case", QStringLiteral("formname"), Kind::FixedList, false},
        {"same property, other kind", QStringLiteral("FormName"), Kind::EditableList, false},
        {"other property, same kind", QStringLiteral("GroupName"), Kind::FixedList, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Caption, category and multi-selection play no part.
        const TVLItemDescription other(c.property, QString(), QStringLiteral("other caption"), c.kind,
                                       false);
        // Each case is checked in both directions, which shows Matches gives the same answer
        // whichever row it is called on.
        EXPECT_EQ(reference.Matches(other), c.expected);
        EXPECT_EQ(other.Matches(reference), c.expected);
    }
}

// Two rows of different classes, categories, captions and multi-select settings still match,
// because they share the property "Width" and the kind Integer.
TEST(ItemDescriptionMatches, RowClassDoesNotMatter)
{
    const TVLIntegerItemDescription integerRow(QStringLiteral("Width"), QStringLiteral("Layout"),
                                               QStringLiteral("Width"), Kind::Integer, true);
    const TVLItemDescription plainRow(QStringLiteral("Width"), QString(), QStringLiteral("W"),
                                      Kind::Integer, false);
    EXPECT_TRUE(integerRow.Matches(plainRow));
    EXPECT_TRUE(plainRow.Matches(integerRow));
}

// A list with the same property twice under different editor kinds and another property twice under
// the same kind, as several selected components produce it.
class ItemDescriptionCounting : public ::testing::Test
{
protected:
    // Add returns a reference to the row the list now holds. The fixture keeps its address so
    // tests can name single rows and later hand them back to Extract.
    void SetUp() override
    {
        m_CaptionText = &m_List.Add(Row(QStringLiteral("Caption"), Kind::Text));
        m_CaptionEditor = &m_List.Add(Row(QStringLiteral("Caption"), Kind::EditorButton));
        m_WidthA = &m_List.Add(Row(QStringLiteral("Width"), Kind::Integer));
        m_WidthB = &m_List.Add(Row(QStringLiteral("Width"), Kind::Integer));
    }

    // The list owns all four rows; the pointer fields below only observe them and stay valid while
    // the rows remain in m_List.
    TVLItemDescriptionList m_List;
    TVLItemDescription* m_CaptionText = nullptr;
    TVLItemDescription* m_CaptionEditor = nullptr;
    TVLItemDescription* m_WidthA = nullptr;
    TVLItemDescription* m_WidthB = nullptr;
};

// CountMatches counts every list member that matches the row, including the row itself when it is
// a member. IsUnique is true when no other member matches. For a member that means a count of 1;
// for an outsider it means a count of 0. For example, m_WidthA counts 2 (itself and m_WidthB) and
// is not unique, while an outside "Caption"/Text row counts 1 and is not unique.
TEST_F(ItemDescriptionCounting, CountMatchesAndIsUnique)
{
    const auto outsideWidth = Row(QStringLiteral("Width"), Kind::Integer);
    const auto outsideCaption = Row(QStringLiteral("Caption"), Kind::Text);
    const auto outsideName = Row(QStringLiteral("Name"), Kind::Text);
    const auto outsideLowerWidth = Row(QStringLiteral("width"), Kind::Integer);
    struct Case
    {
        const char* name;
        const TVLItemDescription* row;
        int matches;
        bool unique;
    };
    // Rows made outside the list live in the unique_ptrs above, which outlast the loop, so the raw
    // pointers in the cases stay valid.
    const std::vector<Case> cases = {
        {"member whose property repeats under another kind", m_CaptionText, 1, true},
        {"the other kind of that property", m_CaptionEditor, 1, true},
        {"member with a twin", m_WidthA, 2, false},
        {"the twin", m_WidthB, 2, false},
        {"outsider matching two members", outsideWidth.get(), 2, false},
        {"outsider matching one member", outsideCaption.get(), 1, false},
        {"outsider matching nothing", outsideName.get(), 0, true},
        {"outsider differing only in case", outsideLowerWidth.get(), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_List.CountMatches(*c.row), c.matches);
        EXPECT_EQ(m_List.IsUnique(*c.row), c.unique);
    }
}

// Extract removes the row and hands its ownership back to the caller. The pointer it returns is
// the same object, so m_WidthB remains usable through extracted.
TEST_F(ItemDescriptionCounting, ExtractedRowNoLongerCounts)
{
    std::unique_ptr<TVLItemDescription> extracted = m_List.Extract(m_WidthB);
    ASSERT_EQ(extracted.get(), m_WidthB);
    EXPECT_EQ(m_List.Count(), 3);
    EXPECT_EQ(m_List.CountMatches(*m_WidthA), 1);
    EXPECT_TRUE(m_List.IsUnique(*m_WidthA));
    // Seen from outside, the extracted row is matched by the one left behind.
    EXPECT_FALSE(m_List.IsUnique(*extracted));

    // A row that is no longer in the list is not found, so Extract returns null and changes
    // neither the count nor the order.
    EXPECT_EQ(m_List.Extract(extracted.get()), nullptr) << "not in the list any more";
    EXPECT_EQ(m_List.Count(), 3);
    // The rows that remain keep the order they were added in; extraction does not reorder them.
    EXPECT_EQ(PropertyNames(m_List),
              QStringList({QStringLiteral("Caption"), QStringLiteral("Caption"), QStringLiteral("Width")}));
}

// ---------------------------------------------------------------------------------------------
// The list

namespace
{
// Counts its own destruction, to see who frees the rows.
class TCountedRow : public TVLItemDescription
{
public:
    // Only forwards its arguments; the class exists to count its own destruction.
    TCountedRow(const QString& propertyName, const QString& category, const QString& caption,
                TVLItemEditorKind editorKind, bool multiSelect)
        : TVLItemDescription(propertyName, category, caption, editorKind, multiSelect)
    {
    }
    ~TCountedRow() override { ++Destroyed; }
    // The counter is shared by every instance, so the test resets it before use.
    static inline int Destroyed = 0;
};
} // namespace

// Traced: A, B and C are added, then A is extracted into kept and D is added. Clear destroys B, C
// and D, so the count is 3. E is destroyed when the list leaves scope, so the count is 4. A
// survives because kept owns it.
TEST(ItemDescriptionList, OwnsItsRowsUntilExtracted)
{
    TCountedRow::Destroyed = 0;
    std::unique_ptr<TVLItemDescription> kept;
    {
        TVLItemDescriptionList list;
        // AddItem builds the requested class from the constructor arguments, stores it in the list
        // and returns a reference to it.
        TCountedRow& first = list.AddItem<TCountedRow>(QStringLiteral("A"), {}, {}, Kind::Text, true);
        list.AddItem<TCountedRow>(QStringLiteral("B"), {}, {}, Kind::Text, true);
        list.AddItem<TCountedRow>(QStringLiteral("C"), {}, {}, Kind::Text, true);
        kept = list.Extract(&first);
        list.AddItem<TCountedRow>(QStringLiteral("D"), {}, {}, Kind::Text, true);
        list.Clear();
        EXPECT_EQ(TCountedRow::Destroyed, 3);
        EXPECT_EQ(list.Count(), 0);
        list.AddItem<TCountedRow>(QStringLiteral("E"), {}, {}, Kind::Text, true);
    }
    EXPECT_EQ(TCountedRow::Destroyed, 4);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->PropertyName(), QStringLiteral("A"));
}

// Index 1 equals Count() and is already out of range, just like -1 and 100. A null row is refused
// with the same assertion exception and leaves the list as it was.
TEST(ItemDescriptionList, BadIndexOrMissingRowIsAnAssertion)
{
    TVLItemDescriptionList list;
    list.Add(Row(QStringLiteral("A"), Kind::Text));
    for (int index : {-1, 1, 100}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(list.GetItem(index), EVEAssertion);
    }
    EXPECT_THROW(list.Add(nullptr), EVEAssertion);
    EXPECT_EQ(list.Count(), 1);
}

// Each class receives its own defaults from AddItem. An integer row is limited to -5000..5000, and
// a binary row reads "False"/"True" with no pictures. The editor and layout-expert rows use the
// text editor tag, and the expert and image rows hide the reset button.
TEST(ItemDescriptionList, AddItemMakesTheRequestedClassWithItsDefaults)
{
    TVLItemDescriptionList list;
    auto& integer = list.AddItem<TVLIntegerItemDescription>(
        QStringLiteral("Size"), QStringLiteral("Font"), QStringLiteral("Size"), Kind::Integer, false);
    auto& binary = list.AddItem<TVLBinaryItemDescription>(
        QStringLiteral("Checked"), QStringLiteral("State"), QStringLiteral("Checked"), Kind::Binary, true);
    auto& editor = list.AddItem<TVLEditorItemDescription>(
        QStringLiteral("Values"), QString(), QStringLiteral("Values"), Kind::EditorButton, true);
    auto& expert = list.AddItem<TVLLayoutExpertEditor>(
        QStringLiteral("Layout"), QString(), QStringLiteral("Layout"), Kind::LayoutExpert, true);
    auto& image = list.AddItem<TVLImageLocItemDescription>(
        QStringLiteral("PicID"), QString(), QStringLiteral("Picture"), Kind::LibraryImage, true);
    // A kind number outside the known ones is kept as it is; the property editor skips it.
    auto& odd = list.AddItem<TVLItemDescription>(QStringLiteral("Odd"), QString(), QString(),
                                                 static_cast<Kind>(200), true);

    // GetItem indexes in the order the rows were added, so the first row is integer and the sixth
    // is odd.
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(&list.GetItem(0), &integer);
    EXPECT_EQ(&list.GetItem(5), &odd);
    EXPECT_EQ(static_cast<int>(odd.EditorKind()), 200);

    EXPECT_EQ(integer.PropertyName(), QStringLiteral("Size"));
    EXPECT_EQ(integer.Category(), QStringLiteral("Font"));
    EXPECT_FALSE(integer.MultiSelect());
    EXPECT_EQ(integer.MinValue(), -5000);
    EXPECT_EQ(integer.MaxValue(), 5000);

    EXPECT_FALSE(binary.UsePictures());
    EXPECT_EQ(binary.FalsePicture(), nullptr);
    EXPECT_EQ(binary.TruePicture(), nullptr);
    EXPECT_EQ(binary.FalseText(), QStringLiteral("False"));
    EXPECT_EQ(binary.TrueText(), QStringLiteral("True"));

    EXPECT_EQ(editor.EditorTag(), VLEditorTag::TextEditor);
    EXPECT_EQ(expert.EditorTag(), VLEditorTag::TextEditor);
    EXPECT_FALSE(expert.ShowResetButton());
    EXPECT_FALSE(image.ShowResetButton());
}

// ---------------------------------------------------------------------------------------------
// Sorting

TEST(ItemDescriptionSorting, KeysCompareIgnoringAsciiCaseOnly)
{
    // sign is the expected sign of CompareRowKeys(a, b): -1, 0 or 1.
    struct Case
    {
        QString a;
        QString b;
        int sign;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Layout,Width"), QStringLiteral("LAYOUT,width"), 0},
        {QStringLiteral("apple"), QStringLiteral("Banana"), -1},
        {QStringLiteral("Banana"), QStringLiteral("apple"), 1},
        {QStringLiteral("Text"), QStringLiteral("Text,Font"), -1},
        {QString(), QStringLiteral("A"), -1},
        // The category separator and the blank sort below every letter.
        {QStringLiteral("Layout,Top"), QStringLiteral("LayoutX"), -1},
        {QStringLiteral("Repeat Mode"), QStringLiteral("Repeat,Mode"), -1},
        // Case is folded upwards: '_' (after 'Z', before 'a') sorts after every letter.
        {QStringLiteral("A_"), QStringLiteral("Ab"), 1},
        {QStringLiteral("A_"), QStringLiteral("AB"), 1},
        // Letters outside ASCII keep their own codes.
        {QStringLiteral("\u00e9"), QStringLiteral("\u00c9"), 1},
        {QStringLiteral("\u00c9"), QStringLiteral("z"), 1},
    };
    // CompareRowKeys may return any magnitude, so (r > 0) - (r < 0) reduces it to -1, 0 or 1. The
    // swapped call must give the opposite sign.
    for (const Case& c : cases) {
        SCOPED_TRACE((c.a + QStringLiteral(" vs ") + c.b).toStdString());
        const int result = CompareRowKeys(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        const int reverse = CompareRowKeys(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
    }
}

// The sort key is "category,caption", or the caption alone when there is no category. Keys compare
// after folding ASCII lower case up to upper case. "Layout_" therefore follows every "LAYOUT,..."
// key, because '_' sorts above ','. "Name" follows it because 'N' is after 'L'. "border,Color"
// comes second because "ATTRIBUTE" is before "BORDER".
TEST(ItemDescriptionSorting, ByCategoryPutsRowsWithoutCategoryByCaptionAlone)
{
    // The rows a text component would describe, added in a scrambled order.
    struct Input
    {
        const char* property;
        const char* category;
        const char* caption;
    };
    const std::vector<Input> inputs = {
        {"TextAlign", "Text", "Alignment"},    {"Width", "Layout", "Width"},
        {"Name", "", "Name"},                  {"BorderColor", "border", "Color"},
        {"Height", "Layout", "Height"},        {"Caption", "", "caption"},
        {"FontName", "Text,Font", "Name"},     {"Zeta", "", "Zeta"},
        {"Visibility", "Layout", "Visibility"}, {"Title", "Attribute", "Title"},
        {"Left", "LAYOUT", "left"},            {"Under", "", "Layout_"},
    };
    // Rows are added in the scrambled input order, so any ordering seen afterwards comes from the
    // sort.
    TVLItemDescriptionList list;
    for (const Input& in : inputs)
        list.Add(Row(QString::fromLatin1(in.property), Kind::Text, QString::fromLatin1(in.category),
                     QString::fromLatin1(in.caption)));

    list.SortByCategory();
    const QStringList expected = {
        QStringLiteral("Title"),      // Attribute,Title
        QStringLiteral("BorderColor"), // border,Color
        QStringLiteral("Caption"),    // caption
        QStringLiteral("Height"),     // Layout,Height
        QStringLiteral("Left"),       // LAYOUT,left
        QStringLiteral("Visibility"), // Layout,Visibility
        QStringLiteral("Width"),      // Layout,Width
        QStringLiteral("Under"),      // Layout_  (after every "Layout," key)
        QStringLiteral("Name"),       // Name: after the Layout keys, before the Text keys
        QStringLiteral("TextAlign"),  // Text,Alignment
        QStringLiteral("FontName"),   // Text,Font,Name
        QStringLiteral("Zeta"),       // Zeta
    };
    EXPECT_EQ(PropertyNames(list), expected);
}

// Only the folded captions decide the order: COLOR, HEIGHT, NAME, WIDTH. The categories "Z", "B",
// empty and "A" play no part.
TEST(ItemDescriptionSorting, ByCaptionIgnoresCategory)
{
    TVLItemDescriptionList list;
    list.Add(Row(QStringLiteral("Width"), Kind::Integer, QStringLiteral("A"), QStringLiteral("Width")));
    list.Add(Row(QStringLiteral("BorderColor"), Kind::Color, QStringLiteral("Z"), QStringLiteral("color")));
    list.Add(Row(QStringLiteral("Name"), Kind::Text, QString(), QStringLiteral("Name")));
    list.Add(Row(QStringLiteral("Height"), Kind::Integer, QStringLiteral("B"), QStringLiteral("HEIGHT")));
    list.SortByCaption();
    EXPECT_EQ(PropertyNames(list),
              QStringList({QStringLiteral("BorderColor"), QStringLiteral("Height"), QStringLiteral("Name"),
                           QStringLiteral("Width")}));
}

TEST(ItemDescriptionSorting, EqualKeysKeepTheirOrder)
{
    // Several selected components give many rows with equal keys; their order must not depend on the
    // run. Enough rows that an unstable sort would mix them up.
    const QStringList captions = {QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("WIDTH"),
                                  QStringLiteral("height"), QStringLiteral("Top")};
    // Sixty rows cycle through the five captions, so index i gets caption i % 5.
    const int rowCount = 60;
    QStringList expected;
    // The expected order walks the folded keys in sorted order and, for each key, lists the rows
    // in their original order. For "height" that gives P1, P3, P6, P8 and so on; for "top" it
    // gives P4, P9 and so on. toLower works here because all the captions are ASCII.
    for (const QString& key : {QStringLiteral("height"), QStringLiteral("top"), QStringLiteral("width")})
        for (int i = 0; i < rowCount; ++i)
            if (captions[i % captions.size()].toLower() == key)
                expected << QStringLiteral("P%1").arg(i);
    // Every row has the category "Layout", so both sorts must give the same order.
    for (const bool byCategory : {true, false}) {
        SCOPED_TRACE(byCategory ? "by category" : "by caption");
        TVLItemDescriptionList list;
        for (int i = 0; i < rowCount; ++i)
            list.Add(Row(QStringLiteral("P%1").arg(i), Kind::Integer, QStringLiteral("Layout"),
                         captions[i % captions.size()]));
        byCategory ? list.SortByCategory() : list.SortByCaption();
        EXPECT_EQ(PropertyNames(list), expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Shared row groups

namespace
{
struct ExpectedRow
{
    QString property;
    QString caption;
    Kind kind;
    bool integer; // a TVLIntegerItemDescription with the limits below
    // minValue and maxValue are compared only when integer is true.
    int minValue;
    int maxValue;
};

// Checks expected.size() rows starting at index first. Each must carry the given category and have
// multi-select on, and it must be an integer row exactly when the entry says so.
void ExpectRows(const TVLItemDescriptionList& list, int first, const QString& category,
                const std::vector<ExpectedRow>& expected)
{
    // Stops early if the list is too short, so that GetItem is never asked for a missing index,
    // which would raise an assertion exception.
    ASSERT_GE(list.Count(), first + static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedRow& e = expected[i];
        SCOPED_TRACE(e.property.toStdString());
        const TVLItemDescription& row = list.GetItem(first + static_cast<int>(i));
        EXPECT_EQ(row.PropertyName(), e.property);
        EXPECT_EQ(row.Caption(), e.caption);
        EXPECT_EQ(row.Category(), category);
        EXPECT_EQ(row.EditorKind(), e.kind);
        EXPECT_TRUE(row.MultiSelect());
        // dynamic_cast gives null for rows of any other class, which tells integer rows apart.
        const auto* integerRow = dynamic_cast<const TVLIntegerItemDescription*>(&row);
        ASSERT_EQ(integerRow != nullptr, e.integer);
        if (integerRow) {
            EXPECT_EQ(integerRow->MinValue(), e.minValue);
            EXPECT_EQ(integerRow->MaxValue(), e.maxValue);
        }
    }
}
} // namespace

// The border group is appended after the row already present: one plus three rows.
TEST(SharedRows, BorderRowsAppendInOrder)
{
    TVLItemDescriptionList list;
    list.Add(Row(QStringLiteral("Name"), Kind::Text, QStringLiteral("Design"), QStringLiteral("Name")));
    AddBorderRows(list);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetItem(0).PropertyName(), QStringLiteral("Name"));
    ExpectRows(list, 1, QStringLiteral("Border"),
               {
                   {QStringLiteral("BorderColor"), QStringLiteral("Color"), Kind::Color, false, 0, 0},
                   {QStringLiteral("BorderStyle"), QStringLiteral("Style"), Kind::BorderStyle, false, 0, 0},
                   {QStringLiteral("BorderWidth"), QStringLiteral("Width"), Kind::Integer, true, 0, 255},
               });
}

// The five layout rows come in the order Height, Left, Top, Width, Visibility. Left and Top may go
// negative; Height and Width start at 0.
TEST(SharedRows, LayoutRowsAppendInOrder)
{
    TVLItemDescriptionList list;
    AddLayoutRows(list);
    ASSERT_EQ(list.Count(), 5);
    ExpectRows(list, 0, QStringLiteral("Layout"),
               {
                   {QStringLiteral("Height"), QStringLiteral("Height"), Kind::Integer, true, 0, 5000},
                   {QStringLiteral("Left"), QStringLiteral("Left"), Kind::Integer, true, -5000, 5000},
                   {QStringLiteral("Top"), QStringLiteral("Top"), Kind::Integer, true, -5000, 5000},
                   {QStringLiteral("Width"), QStringLiteral("Width"), Kind::Integer, true, 0, 5000},
                   {QStringLiteral("Visibility"), QStringLiteral("Visibility"), Kind::Binary, false, 0, 0},
               });
    const auto* visibility = dynamic_cast<const TVLBinaryItemDescription*>(&list.GetItem(4));
    ASSERT_NE(visibility, nullptr);
    // The texts are what the property receives: off "hidden", on "visible".
    EXPECT_EQ(visibility->FalseText(), QStringLiteral("hidden"));
    EXPECT_EQ(visibility->TrueText(), QStringLiteral("visible"));
    EXPECT_FALSE(visibility->UsePictures());
    EXPECT_EQ(visibility->FalsePicture(), nullptr);
    EXPECT_EQ(visibility->TruePicture(), nullptr);
}

TEST(SharedRows, BorderAndLayoutWidthDoNotMatch)
{
    // Both groups have a "Width" caption, but they edit different properties: a component with both
    // keeps both rows when several are selected.
    TVLItemDescriptionList list;
    AddLayoutRows(list);
    AddBorderRows(list);
    // No two of the eight rows share both property and kind, so each one is unique even though two
    // captions are "Width".
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(list.GetItem(i).PropertyName().toStdString());
        EXPECT_TRUE(list.IsUnique(list.GetItem(i)));
    }
    // Every "Border,..." key sorts before every "Layout,..." key. Inside each group the captions
    // decide the order, so BorderWidth ends up third and Width last.
    list.SortByCategory();
    EXPECT_EQ(Captions(list),
              QStringList({QStringLiteral("Color"), QStringLiteral("Style"), QStringLiteral("Width"),
                           QStringLiteral("Height"), QStringLiteral("Left"), QStringLiteral("Top"),
                           QStringLiteral("Visibility"), QStringLiteral("Width")}));
    EXPECT_EQ(list.GetItem(2).PropertyName(), QStringLiteral("BorderWidth"));
    EXPECT_EQ(list.GetItem(7).PropertyName(), QStringLiteral("Width"));
}

namespace
{
// Marks every text of the shared rows' context, to see which texts pass through translation.
class TMarkingTranslator : public QTranslator
{
public:
    // Texts from any other context get an empty result, which makes Qt keep the source text. Texts
    // in "CoreItemDescription" come back wrapped in angle brackets, so translated texts can be
    // recognised.
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (qstrcmp(context, "CoreItemDescription") != 0)
            return {};
        return QStringLiteral("<") + QString::fromUtf8(sourceText) + QStringLiteral(">");
    }
    // Reports itself non-empty; the base class reports empty when no translation file has been
    // loaded, and this one never loads one.
    bool isEmpty() const override { return false; }
};
} // namespace

TEST(SharedRows, CaptionsAndCategoriesAreTranslatedPropertyNamesAndValuesAreNot)
{
    TMarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The guard removes the translator however the test leaves, so the marking does not leak into
    // later tests.
    auto removeTranslator = MakeScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

    TVLItemDescriptionList list;
    AddBorderRows(list);
    AddLayoutRows(list);
    // Border rows come first here (indices 0–2), then the layout rows (3–7).
    ASSERT_EQ(list.Count(), 8);
    const QStringList properties = {QStringLiteral("BorderColor"), QStringLiteral("BorderStyle"),
                                    QStringLiteral("BorderWidth"), QStringLiteral("Height"),
                                    QStringLiteral("Left"), QStringLiteral("Top"),
                                    QStringLiteral("Width"), QStringLiteral("Visibility")};
    const QStringList captions = {QStringLiteral("<Color>"), QStringLiteral("<Style>"),
                                  QStringLiteral("<Width>"), QStringLiteral("<Height>"),
                                  QStringLiteral("<Left>"), QStringLiteral("<Top>"),
                                  QStringLiteral("<Width>"), QStringLiteral("<Visibility>")};
    // Property names come back without brackets, so they are not passed through translation.
    EXPECT_EQ(PropertyNames(list), properties);
    EXPECT_EQ(Captions(list), captions);
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.GetItem(i).Category(),
                  i < 3 ? QStringLiteral("<Border>") : QStringLiteral("<Layout>"));
    }
    // A reference cast throws std::bad_cast if the eighth row is not a binary row. Its texts have
    // no brackets, so these values are not translated.
    const auto& visibility = dynamic_cast<const TVLBinaryItemDescription&>(list.GetItem(7));
    EXPECT_EQ(visibility.FalseText(), QStringLiteral("hidden"));
    EXPECT_EQ(visibility.TrueText(), QStringLiteral("visible"));
}

// ---------------------------------------------------------------------------------------------
// Value pictures

TEST(ValuePictures, SixDistinctTransparentGlyphsFoundByName)
{
    const QStringList names = {QStringLiteral("GET"),     QStringLiteral("POST"),
                               QStringLiteral("SWFLOW"),  QStringLiteral("SWFHIGH"),
                               QStringLiteral("BTNSCROLL"), QStringLiteral("BTNFIXED")};
    // seen collects the addresses handed out; images keeps copies so pixel contents can be
    // compared.
    std::set<const QImage*> seen;
    std::vector<QImage> images;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Find returns a pointer to the stored picture, or null when the name is unknown.
        const QImage* picture = ValuePictures().Find(name);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture, ValuePictures().Find(name)) << "made once, rows keep pointing at it";
        EXPECT_EQ(picture->size(), QSize(16, 16));
        ASSERT_TRUE(picture->hasAlphaChannel());
        // Pixels with partial alpha count as neither transparent nor opaque.
        int transparent = 0;
        int opaque = 0;
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x) {
                const int alpha = qAlpha(picture->pixel(x, y));
                transparent += alpha == 0;
                opaque += alpha == 255;
            }
        EXPECT_GT(transparent, 0) << "drawn transparently";
        // More than 16 opaque pixels, that is more than one full row of the 16×16 image.
        EXPECT_GT(opaque, 16) << "something visible is drawn";
        // Compares the pixel data with every earlier picture, not just the addresses.
        for (const QImage& earlier : images)
            EXPECT_NE(*picture, earlier) << "each state has its own glyph";
        images.push_back(*picture);
        seen.insert(picture);
    }
    EXPECT_EQ(seen.size(), 6u);

    // Lookup is exact: a lower-case name, an empty name or an unknown name all give null.
    for (const QString& unknown : {QStringLiteral("get"), QStringLiteral(""), QStringLiteral("BTNOPEN")}) {
        SCOPED_TRACE(unknown.toStdString());
        EXPECT_EQ(ValuePictures().Find(unknown), nullptr);
    }
}
