// Tests of the action catalogue: the twenty kinds with their names and hints, and the allowed lists.

#include "CoreActionsUtils.h"
#include "CoreActions_Kinds.h"

#include <gtest/gtest.h>

namespace {

// Collects the Name of each entry in catalogue order, so a whole list can be checked with one
// QStringList comparison.
QStringList Names(const TArrayActionsClass& array)
{
    QStringList names;
    for (const TRecActionClass& entry : array)
        names.append(entry.Name);
    return names;
}

TEST(CoreActionsUtilsCatalogue, TwentyKindsWithTheirNamesHintsAndClasses)
{
    const TArrayActionsClass& catalogue = ActionCatalogue();
    // ASSERT rather than EXPECT stops the test on a wrong size, so the later reads at indices 8
    // and 18 never run past the end.
    ASSERT_EQ(catalogue.size(), 20u);
    EXPECT_EQ(Names(catalogue),
              (QStringList{"BackColor", "BackImage", "Border", "Caption", "Checked", "Delay", "Enabled", "Font", "GoTo",
                           "HistoryBack", "HistoryForward", "Image", "Location", "Message", "Position", "Reset",
                           "Submit", "Text", "TextAlignement", "Visibility"}));
    for (const TRecActionClass& entry : catalogue) {
        // Tags any failure inside the loop with the entry's name, since the checks below look the
        // same for every entry.
        SCOPED_TRACE(entry.Name.toStdString());
        EXPECT_EQ(entry.ImageIndex, 0);
        EXPECT_FALSE(entry.Description.isEmpty());
        // Round trip: the class name each entry reports must lead back, through
        // ActionClassFromName, to the very same class-info pointer.
        EXPECT_EQ(ActionClassFromName(entry.ActionClass->ClassName()), entry.ActionClass);
        EXPECT_TRUE(entry.ActionClass->CanCreate());
    }
    // Indices follow the name order above: 8 is GoTo and 18 is TextAlignement.
    EXPECT_EQ(catalogue[8].Description, QStringLiteral("Go to an othter web page"));
    EXPECT_EQ(catalogue[18].Description, QStringLiteral("Change the Text Alignement"));
    EXPECT_EQ(catalogue[18].ActionClass, &TVLActionTextAlign::StaticClassInfo());
}

TEST(CoreActionsUtilsCatalogue, ClassNamesAreMatchedExactly)
{
    EXPECT_EQ(ActionClassFromName(QStringLiteral("TVLActionTextAlign")), &TVLActionTextAlign::StaticClassInfo());
    // A lower-case name, a trailing space, the empty string and names that are not catalogue
    // entries must all give nullptr, so the lookup is exact and case-sensitive.
    for (const char* name : {"tvlactiontextalign", "TVLActionContainer", "TVLActionLibrary", "TVLAction", "",
                             "TVLActionTextAlign "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ActionClassFromName(QString::fromLatin1(name)), nullptr);
    }
}

// Two component kinds as the real ones will do it: one static list each, filled in the constructor.
struct TTestKindA
{
    static TArrayActionsClass& AllowedActions()
    {
        // The function-local static gives every instance of the kind one shared list.
        // FillActionClasses runs again on each construction, yet the test below still sees three
        // entries, so a second fill does not add duplicates.
        static TArrayActionsClass array;
        return FillActionClasses(array, {&TVLActionBorder::StaticClassInfo(), &TVLActionPosition::StaticClassInfo(),
                                         &TVLActionBackColor::StaticClassInfo()});
    }
    // Keeps a pointer to the shared static list, so instances of one kind compare equal by
    // address.
    TTestKindA() : Allowed(&AllowedActions()) {}
    const TArrayActionsClass* Allowed;
};

struct TTestKindB
{
    static TArrayActionsClass& AllowedActions()
    {
        static TArrayActionsClass array;
        return FillActionClasses(array, {&TVLActionDelay::StaticClassInfo()});
    }
    TTestKindB() : Allowed(&AllowedActions()) {}
    const TArrayActionsClass* Allowed;
};

TEST(CoreActionsUtilsAllowed, EachKindSharesOneListFilledOnceInItsOrder)
{
    const TTestKindA first;
    const TTestKindB other;
    const TTestKindA second;
    EXPECT_EQ(first.Allowed, second.Allowed);
    EXPECT_NE(static_cast<const void*>(first.Allowed), static_cast<const void*>(other.Allowed));
    EXPECT_EQ(Names(*first.Allowed), (QStringList{"Border", "Position", "BackColor"}));
    EXPECT_EQ(Names(*other.Allowed), QStringList{"Delay"});
    EXPECT_EQ((*first.Allowed)[1].Description, QStringLiteral("Change the Position"));
    EXPECT_EQ((*first.Allowed)[1].ActionClass, &TVLActionPosition::StaticClassInfo());

    TArrayActionsClass array;
    // A container class is not one of the catalogue actions, so FillActionClasses throws
    // EVEAssertion instead of adding it.
    EXPECT_THROW(FillActionClasses(array, {&TVLActionContainer::StaticClassInfo()}), EVEAssertion);
}

TEST(CoreActionsUtilsAllowed, GeneralActionsAreTheFourWithoutTarget)
{
    const TArrayActionsClass& general = InitGeneralActionClasses();
    EXPECT_EQ(Names(general), (QStringList{"GoTo", "HistoryBack", "HistoryForward", "Message"}));
    // A second call returns the same object, so the general list is built only once.
    EXPECT_EQ(&InitGeneralActionClasses(), &general);
    TVLActionContainer container(nullptr, QStringLiteral("nil"));
    for (const TRecActionClass& entry : ActionCatalogue()) {
        const bool isGeneral = std::any_of(general.begin(), general.end(),
                                           [&](const TRecActionClass& g) { return g.ActionClass == entry.ActionClass; });
        // Every catalogue action outside the general four must report a target, and each of the
        // four must not.
        EXPECT_EQ(container.AddAction(entry.ActionClass, QString())->HasTarget(), !isGeneral) << entry.Name.toStdString();
    }
}

} // namespace
