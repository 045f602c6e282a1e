// Tests of actions, their list, container and library: copies, XML, purges, lookups and rows.

#include "ActionTestSupport.h"
#include "CoreActionID.h"
#include "CoreActionLibrary.h"
#include "CoreActions.h"
#include "CoreActionsUtils.h"
#include "CoreActions_Kinds.h"
#include "CoreScriptGenerator.h"
#include "VEComponentBase.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Lists the class names of the container's actions in list order, for comparing kinds and order.
QStringList ClassNames(const TVLActionContainer& container)
{
    QStringList names;
    for (int i = 0; i < container.Actions().Count(); ++i)
        names.append(container.Actions().GetItem(i)->ClassName());
    return names;
}

// Every published property of the kind (common ones excluded) as text, for comparing parameters.
QStringList Parameters(const TVLAction& action)
{
    QStringList values;
    const auto& properties = action.ClassInfo().Properties();
    for (std::size_t i = TVLAction::StaticClassInfo().Properties().size(); i < properties.size(); ++i)
        values.append(properties[i]->Name() + u'=' + properties[i]->GetValue(action).toString());
    return values;
}

// Every kind with parameters that differ from its defaults.
void AddEveryKindEdited(TVLActionContainer& container)
{
    auto* backColor = container.AddAction<TVLActionBackColor>(QStringLiteral("Button1"));
    backColor->SetNewColor(QStringLiteral("#123456"));
    container.AddAction<TVLActionBackImage>(QStringLiteral("Panel1"))->SetPicID(QStringLiteral("{PIC}"));
    auto* border = container.AddAction<TVLActionBorder>(QStringLiteral("Image1"));
    border->SetNewColor(QStringLiteral("#ABCDEF"));
    border->SetNewStyle(QStringLiteral("inset"));
    border->SetNewWidth(QStringLiteral("7"));
    container.AddAction<TVLActionCaption>(QStringLiteral("Edit1"))->SetNewCaption(QStringLiteral("A & <b> \"c\""));
    container.AddAction<TVLActionChecked>(QStringLiteral("CheckBox1"))->SetChecked(CUnChecked);
    container.AddAction<TVLActionDelay>(QStringLiteral("Timer1"))->SetNewDelay(QStringLiteral("250"));
    container.AddAction<TVLActionEnabled>(QStringLiteral("Timer1"))->SetNewEnabled(true);
    auto* font = container.AddAction<TVLActionFont>(QStringLiteral("Memo1"));
    font->SetFontColor(QStringLiteral("#FF0000"));
    font->SetFontFamily(QStringLiteral("Courier New"));
    font->SetFontSize(QStringLiteral("14"));
    font->SetFontStyle(QStringLiteral("italic"));
    font->SetFontWidth(QStringLiteral("bold"));
    auto* goTo = container.AddAction<TVLActionGoTo>(QStringLiteral("General Actions"));
    goTo->SetTarget(QStringLiteral("Blank"));
    goTo->SetURL(QStringLiteral("http://example.com/?a=1&b=2"));
    container.AddAction<TVLActionHistoryBack>(QStringLiteral("General Actions"));
    container.AddAction<TVLActionHistoryForward>(QStringLiteral("General Actions"));
    container.AddAction<TVLActionImage>(QStringLiteral("Image1"))->SetPicID(QStringLiteral("{IMG}"));
    container.AddAction<TVLActionLocation>(QStringLiteral("IFrame1"))->SetURL(QStringLiteral("other.html"));
    container.AddAction<TVLActionMessage>(QStringLiteral("General Actions"))->SetNewMessage(QStringLiteral("Hi\nthere"));
    auto* position = container.AddAction<TVLActionPosition>(QStringLiteral("Panel1"));
    position->SetFixed(false);
    position->SetValue(TVLActionPosition::pvLeft, QStringLiteral("5"));
    position->SetValue(TVLActionPosition::pvDeltaTop, QStringLiteral("-3"));
    position->SetValue(TVLActionPosition::pvMaxHeight, QStringLiteral("400"));
    container.AddAction<TVLActionReset>(QStringLiteral("Form1"));
    container.AddAction<TVLActionSubmit>(QStringLiteral("Form1"));
    // Ten bytes with an embedded NUL, set as Base64 text.
    container.AddAction<TVLActionText>(QStringLiteral("Text1"))->SetRVText(QByteArray("rich\0bytes", 10).toBase64());
    container.AddAction<TVLActionTextAlign>(QStringLiteral("Edit1"))->SetNewTextAlign(TAJustify);
    container.AddAction<TVLActionVisibility>(QStringLiteral("Button1"))->SetVisibility(VHidden);
}

// Adds each catalogue kind in turn. Every new action must get a braced, upper-case GUID, an empty
// Event, the kind's short name, the given target, its container and its place in the list.
TEST(CoreActionsBase, NewActionsHaveAGuidNoEventAndTheirKindName)
{
    // Matches a brace, 36 upper-case hex digits or hyphens, and a closing brace.
    const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F-]{36}\\}$"));
    const char* const names[] = {"BackColor", "BackImage", "Border",   "Caption", "Checked",       "Delay",
                                 "Enabled",   "Font",      "GoTo",     "HistoryBack", "HistoryForward", "Image",
                                 "Location",  "Message",   "Position", "Reset",   "Submit",        "Text",
                                 "TextAlign", "Visibility"};
    TVLActionContainer container(nullptr, QStringLiteral("nil"));
    // Ties the names below to the catalogue: the entry at index i must be the kind named names[i].
    ASSERT_EQ(ActionCatalogue().size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        TVLAction* action = container.AddAction(ActionCatalogue()[i].ActionClass, QStringLiteral("Button1"));
        EXPECT_EQ(action->Name(), QLatin1String(names[i]));
        EXPECT_TRUE(guid.match(action->ID()).hasMatch()) << action->ID().toStdString();
        EXPECT_TRUE(action->Event().isEmpty());
        EXPECT_EQ(action->DstCmp(), QStringLiteral("Button1"));
        EXPECT_EQ(action->Container(), &container);
        EXPECT_EQ(container.Actions().GetItem(int(i)), action);
    }
}

// Assigning across kinds copies only the common fields. Within one kind it also copies every
// parameter. The ID is never copied.
TEST(CoreActionsBase, AssignCopiesCommonFieldsAcrossKindsAndParametersWithinAKind)
{
    TVLActionContainer container(nullptr, QStringLiteral("nil"));
    auto* backColor = container.AddAction<TVLActionBackColor>(QStringLiteral("Button1"));
    backColor->SetEvent(QStringLiteral("OnClick"));
    backColor->SetNewColor(QStringLiteral("#FF0000"));
    auto* border = container.AddAction<TVLActionBorder>(QStringLiteral("Panel1"));
    border->SetNewColor(QStringLiteral("#111111"));
    const QString borderID = border->ID();

    border->Assign(*backColor);
    EXPECT_EQ(border->DstCmp(), QStringLiteral("Button1"));
    EXPECT_EQ(border->Event(), QStringLiteral("OnClick"));
    // The Name comes from the source even across kinds, so the Border now reads "BackColor" while
    // keeping its own parameters.
    EXPECT_EQ(border->Name(), QStringLiteral("BackColor"));
    EXPECT_EQ(border->ID(), borderID);
    EXPECT_EQ(border->NewColor(), QStringLiteral("#111111"));
    EXPECT_EQ(border->NewStyle(), QStringLiteral("solid"));
    EXPECT_EQ(border->NewWidth(), QStringLiteral("2"));
    EXPECT_EQ(border->Container(), &container);

    TVLActionContainer edited(nullptr, QStringLiteral("nil"));
    AddEveryKindEdited(edited);
    TVLActionContainer fresh(nullptr, QStringLiteral("nil"));
    for (int i = 0; i < edited.Actions().Count(); ++i) {
        const TVLAction* source = edited.Actions().GetItem(i);
        SCOPED_TRACE(source->ClassName().toStdString());
        // ActionClassFromName maps a class name to the kind's class info, so each copy has the
        // same kind as its source.
        TVLAction* copy = fresh.AddAction(ActionClassFromName(source->ClassName()), QString());
        copy->Assign(*source);
        EXPECT_EQ(Parameters(*copy), Parameters(*source));
        EXPECT_EQ(copy->DstCmp(), source->DstCmp());
        EXPECT_NE(copy->ID(), source->ID());
    }

    const TVLActionID notAnAction(nullptr);
    // A source that is not an action throws EVEConvertError, and the check after it shows that
    // nothing was changed before the throw.
    EXPECT_THROW(border->Assign(notAnAction), EVEConvertError);
    EXPECT_EQ(border->DstCmp(), QStringLiteral("Button1"));
}

// Container Assign replaces the held actions with copies of the source's, keeping their order.
// Each copy gets a new ID and belongs to the target.
TEST(CoreActionsContainer, AssignCopiesEveryActionWithNewIDsInOrder)
{
    TVLActionContainer source(nullptr, QStringLiteral("nil"));
    AddEveryKindEdited(source);
    TVLActionContainer target(nullptr, QStringLiteral("clip"));
    // This action must be gone after Assign, which the ClassNames comparison checks.
    target.AddAction<TVLActionMessage>(QStringLiteral("General Actions"));

    target.Assign(source);
    ASSERT_EQ(ClassNames(target), ClassNames(source));
    // The container's own DstCmp is copied as well ("clip" becomes "nil").
    EXPECT_EQ(target.DstCmp(), QStringLiteral("nil"));
    for (int i = 0; i < source.Actions().Count(); ++i) {
        const TVLAction* original = source.Actions().GetItem(i);
        const TVLAction* copy = target.Actions().GetItem(i);
        EXPECT_EQ(Parameters(*copy), Parameters(*original));
        EXPECT_EQ(copy->DstCmp(), original->DstCmp());
        EXPECT_NE(copy->ID(), original->ID());
        EXPECT_EQ(copy->Container(), &target);
    }
    // The Text copy holds the same rich text in a stream of its own.
    auto* text = static_cast<TVLActionText*>(target.Actions().GetItem(17));
    EXPECT_EQ(text->RVText(), static_cast<TVLActionText*>(source.Actions().GetItem(17))->RVText());
    EXPECT_NE(&text->RVStream(), &static_cast<TVLActionText*>(source.Actions().GetItem(17))->RVStream());

    const int count = target.Actions().Count();
    // Assigning a container to itself must keep its actions rather than clear them first.
    target.Assign(target);
    EXPECT_EQ(target.Actions().Count(), count);
}

TEST(CoreActionsContainer, AdoptRemoveAndDirectDestructionKeepTheListsConsistent)
{
    TVLActionContainer a(nullptr, QStringLiteral("nil"));
    TVLActionContainer b(nullptr, QStringLiteral("nil"));
    TVLAction* first = a.AddAction<TVLActionReset>(QStringLiteral("Form1"));
    TVLAction* second = a.AddAction<TVLActionSubmit>(QStringLiteral("Form1"));
    b.AddAction<TVLActionMessage>(QStringLiteral("General Actions"));

    // Adoption moves the action from its old container to the end of the new one and re-points its
    // Container.
    EXPECT_EQ(b.AdoptAction(first), first);
    EXPECT_EQ(a.Actions().Count(), 1);
    EXPECT_EQ(b.Actions().Count(), 2);
    EXPECT_EQ(b.Actions().GetItem(1), first);
    EXPECT_EQ(first->Container(), &b);

    // An action held by no container is returned unchanged but not added, and its Container stays
    // null.
    TVLActionSubmit loose(nullptr, QStringLiteral("Form1"));
    EXPECT_EQ(b.AdoptAction(&loose), &loose);
    EXPECT_EQ(b.Actions().Count(), 2);
    EXPECT_EQ(loose.Container(), nullptr);

    // Removing an action of another container, or an unknown ID, changes nothing.
    b.RemoveAction(second);
    b.DeleteAction(QStringLiteral("{nothing}"));
    EXPECT_EQ(a.Actions().Count(), 1);
    EXPECT_EQ(b.Actions().Count(), 2);

    // Destroying an action directly also takes it out of its container's list.
    delete second;
    EXPECT_EQ(a.Actions().Count(), 0);
    const QString id = first->ID();
    EXPECT_EQ(b.FindAction(id), first);
    b.DeleteAction(id);
    EXPECT_EQ(b.FindAction(id), nullptr);
    EXPECT_EQ(b.Actions().Count(), 1);
}

// The ID index against a scan of the list: every held ID finds its first action in list order,
// and the IDs given as gone find nothing.
void ExpectFindMatchesScan(const TVLActionContainer& container, const QStringList& gone = {})
{
    QStringList ids;
    for (int i = 0; i < container.Actions().Count(); ++i)
        ids.append(container.Actions().GetItem(i)->ID());
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        TVLAction* first = nullptr;
        for (int i = 0; i < container.Actions().Count() && !first; ++i)
            if (container.Actions().GetItem(i)->ID() == id)
                first = container.Actions().GetItem(i);
        EXPECT_EQ(container.FindAction(id), first);
        EXPECT_EQ(container.Actions().IndexOf(first), container.Actions().IndexOf(container.FindAction(id)));
    }
    for (const QString& id : gone) {
        SCOPED_TRACE("gone " + id.toStdString());
        // A gone ID is skipped if some action holds it again, because doubled IDs are allowed and
        // may be reused.
        if (!ids.contains(id)) {
            EXPECT_EQ(container.FindAction(id), nullptr);
        }
    }
}

TEST(CoreActionsContainer, FindingByIDFollowsEveryChangeOfTheList)
{
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    TVLActionContainer other(nullptr, QStringLiteral("nil"));
    std::vector<TVLAction*> actions;
    // Six messages at indexes 0 to 5. Each step below changes the list or an ID, and after every
    // step the index is compared with a scan.
    for (int i = 0; i < 6; ++i)
        actions.push_back(library.AddAction<TVLActionMessage>(QString()));
    QStringList gone;
    // Records an ID that should find nothing from now on, unless it is held again.
    const auto remember = [&gone](const TVLAction* action) { gone.append(action->ID()); };

    struct TStep
    {
        const char* What;
        std::function<void()> Do;
    };
    const std::vector<TStep> steps = {
        {"adopted away", [&] { remember(actions[1]); other.AdoptAction(actions[1]); }},
        {"adopted back, now last", [&] { library.AdoptAction(actions[1]); gone.removeAll(actions[1]->ID()); }},
        {"removed", [&] { remember(actions[2]); library.RemoveAction(actions[2]); }},
        {"deleted by ID", [&] { remember(actions[3]); library.DeleteAction(actions[3]->ID()); }},
        {"destroyed directly", [&] { remember(actions[4]); delete actions[4]; }},
        {"ID set", [&] { remember(actions[0]); actions[0]->SetID(QStringLiteral("{00000000-0000-4000-8000-0000000000A0}")); }},
        {"ID written by name", [&] {
             remember(actions[5]);
             // Writing the ID through the property system must update the index just as SetID
             // does.
             TrtProperty(*actions[5], QStringLiteral("ID")).SetValue(QStringLiteral("{00000000-0000-4000-8000-0000000000A5}"));
         }},
        {"ID of another container's action", [&] {
             TVLAction* outside = other.AddAction<TVLActionReset>(QString());
             outside->SetID(actions[1]->ID());
             // The same ID in two containers: each container's index finds only its own action.
             EXPECT_EQ(library.FindAction(actions[1]->ID()), actions[1]);
             EXPECT_EQ(other.FindAction(actions[1]->ID()), outside);
         }},
        // A received file may hold one ID twice: the first in list order is found, then the other.
        {"a later action takes a held ID", [&] {
             // The Reset is later in the list than actions[0], so lookup keeps returning
             // actions[0].
             library.AddAction<TVLActionReset>(QString())->SetID(actions[0]->ID());
         }},
        {"an earlier action takes a held ID", [&] {
             remember(actions[5]);
             // The list order here is actions[0], actions[5], actions[1], Reset. actions[5] now
             // comes first among the holders of actions[1]'s ID, so it is the one found.
             actions[5]->SetID(actions[1]->ID());
             EXPECT_EQ(library.FindAction(actions[1]->ID()), actions[5]);
         }},
        {"the first of a doubled ID removed", [&] {
             const QString id = actions[0]->ID();
             // With the first holder gone, the later Reset becomes the one found for the ID.
             library.RemoveAction(actions[0]);
             ASSERT_NE(library.FindAction(id), nullptr);
             EXPECT_EQ(library.FindAction(id)->ClassName(), QStringLiteral("TVLActionReset"));
         }},
        {"loaded with a doubled ID", [&] {
             TVLXMLDocument document;
             document.LoadFromText(QStringLiteral(
                 "<VelmoraFile PropFormat=\"attr\"><TVLActionLibrary DstCmp=\"nil\">"
                 "<TVLActionDelay DstCmp=\"Timer1\" ID=\"{D}\"/><TVLActionSubmit DstCmp=\"Form1\" ID=\"{D}\"/>"
                 "</TVLActionLibrary></VelmoraFile>"));
             // Loading appends both actions. The first in list order, the Delay, is the one found
             // for "{D}".
             library.LoadFromXML(document, document.Root().FirstChildElement(), false);
             EXPECT_EQ(library.FindAction(QStringLiteral("{D}"))->ClassName(), QStringLiteral("TVLActionDelay"));
         }},
        // Everything but the doubled {D} goes, a pair of another doubled ID with it.
        {"purged of the unused", [&] {
             TVLActionIDContainer used(nullptr);
             used.InsertActionID(&TVLActionID::StaticClassInfo(), QStringLiteral("{D}"), 0);
             for (int i = 0; i < library.Actions().Count(); ++i)
                 if (library.Actions().GetItem(i)->ID() != QStringLiteral("{D}"))
                     remember(library.Actions().GetItem(i));
             EXPECT_GT(gone.size(), 0);
             // Only "{D}" is referenced, so both actions with that ID stay, and everything else
             // goes, including the Reset that shared actions[0]'s old ID.
             library.PurgeUnusedActions(used.ActionList());
             EXPECT_EQ(library.Actions().Count(), 2);
             EXPECT_EQ(library.FindAction(QStringLiteral("{D}"))->ClassName(), QStringLiteral("TVLActionDelay"));
         }},
        {"copied from another container", [&] {
             for (int i = 0; i < library.Actions().Count(); ++i)
                 remember(library.Actions().GetItem(i));
             // Assign replaces the library's actions with copies under new IDs, so every earlier
             // ID must now find nothing.
             library.Assign(other);
         }},
        {"cleared", [&] {
             for (int i = 0; i < library.Actions().Count(); ++i)
                 remember(library.Actions().GetItem(i));
             // Clearing the list directly must empty the index too.
             library.Actions().Clear();
             EXPECT_EQ(library.Actions().Count(), 0);
         }},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        ExpectFindMatchesScan(library, gone);
        ExpectFindMatchesScan(other);
    }
}

// PurgeRemovedActions deletes actions referenced directly by the old references but not by the new
// ones. PurgeUnusedActions deletes every action absent from a list of references.
TEST(CoreActionsContainer, PurgesDeleteExactlyTheActionsNoLongerReferenced)
{
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    const QString x = library.AddAction<TVLActionReset>(QStringLiteral("Form1"))->ID();
    const QString y = library.AddAction<TVLActionSubmit>(QStringLiteral("Form1"))->ID();
    const QString z = library.AddAction<TVLActionMessage>(QStringLiteral("General Actions"))->ID();

    TVLActionIDContainer oldRefs(nullptr);
    oldRefs.InsertActionID(&TVLActionID::StaticClassInfo(), x, 0);
    oldRefs.InsertActionID(&TVLActionID::StaticClassInfo(), y, 1);
    // A nested reference group with no ID of its own, holding only z's reference.
    TVLActionID* group = oldRefs.InsertActionID(&TVLActionIDContainer::StaticClassInfo(), QString(), 2);
    static_cast<TVLActionIDContainer*>(group)->InsertActionID(&TVLActionID::StaticClassInfo(), z, 0);
    TVLActionIDContainer newRefs(nullptr);
    newRefs.InsertActionID(&TVLActionID::StaticClassInfo(), y, 0);

    // Only OldRefs' direct references are visited: Z inside the group stays.
    library.PurgeRemovedActions(newRefs, oldRefs);
    EXPECT_EQ(library.FindAction(x), nullptr);
    EXPECT_NE(library.FindAction(y), nullptr);
    EXPECT_NE(library.FindAction(z), nullptr);

    // Unused: a nested reference counts.
    TVLActionIDList refs(false);
    // CollectActionIDs also gathers nested references, so z counts as used here, along with y and
    // the already deleted x.
    oldRefs.CollectActionIDs(refs);
    // Referenced by nothing, so the next purge deletes it.
    library.AddAction<TVLActionMessage>(QStringLiteral("General Actions"));
    library.PurgeUnusedActions(refs);
    EXPECT_EQ(ClassNames(library), (QStringList{"TVLActionSubmit", "TVLActionMessage"}));
    EXPECT_EQ(library.Actions().GetItem(1)->ID(), z);

    const TVLActionIDList none(false);
    // An empty reference list deletes every action.
    library.PurgeUnusedActions(none);
    EXPECT_EQ(library.Actions().Count(), 0);
}

// A message action that counts its destructions.
class TRecordedMessage : public TVLActionMessage
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    using TVLActionMessage::TVLActionMessage;
    // Increments the shared counter on each destruction, whether by purge or by the library's own
    // teardown.
    ~TRecordedMessage() override { ++Freed; }

    // Shared by every instance and reset by the test before each case.
    static inline int Freed = 0;
};

// Registers the kind under "TRecordedMessage" as a subclass of TVLActionMessage, so the library
// can create it from its class info.
const TVLActionClassInfo& TRecordedMessage::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TRecordedMessage, TVLActionMessage>("TRecordedMessage"));
    return info;
}

// A text action (it holds Qt objects) that counts its destructions.
class TRecordedText : public TVLActionText
{
    VE_PERSISTENT(TVLActionClassInfo)

public:
    using TVLActionText::TVLActionText;
    ~TRecordedText() override { ++Freed; }

    static inline int Freed = 0;
};

const TVLActionClassInfo& TRecordedText::StaticClassInfo()
{
    static const TVLActionClassInfo info(TrtClassBuilder<TRecordedText, TVLActionText>("TRecordedText"));
    return info;
}

// Each case must free every unreferenced action and leave the list and its ID index whole at once,
// for large and small counts alike.
TEST(CoreActionsContainer, APurgeFreesEveryUnusedActionAndLeavesTheListWhole)
{
    struct
    {
        const char* Name;
        int Unused;
        bool TextAmongThem;
    } cases[] = {
        {"many plain actions", 5500, false},
        {"a text action among them", 5500, true},
        {"a few", 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordedMessage::Freed = 0;
        TRecordedText::Freed = 0;
        int kept = 0;
        {
            TVLActionLibrary library(nullptr, QStringLiteral("nil"));
            TVLActionIDContainer used(nullptr);
            for (int i = 0; i < c.Unused + 10; ++i) {
                TVLAction* action = library.AddAction(&TRecordedMessage::StaticClassInfo(), QString());
                // Every (Unused/10 + 1)-th action is referenced. For 5500 that is every 551st of
                // 5510 (indexes 0 to 4959), and for 20 every 3rd of 30; both give 10 kept.
                if (i % (c.Unused / 10 + 1) == 0)
                    used.InsertActionID(&TVLActionID::StaticClassInfo(), action->ID(), 0);
                // The text action goes after the message at Unused/2. It is never referenced, so
                // it must be freed by the purge.
                if (c.TextAmongThem && i == c.Unused / 2)
                    library.AddAction(&TRecordedText::StaticClassInfo(), QStringLiteral("Text1"));
            }
            kept = used.ActionList().Count();
            library.PurgeUnusedActions(used.ActionList());
            // The list is whole at once, and its index with it; what went is freed already.
            ASSERT_EQ(library.Actions().Count(), kept);
            for (int i = 0; i < kept; ++i)
                EXPECT_NE(library.FindAction(used.ActionList().GetItem(i)->ActionID()), nullptr);
            // All unreferenced messages are freed by now: 5500 or 20, since 10 are kept in each
            // case.
            EXPECT_EQ(TRecordedMessage::Freed, c.Unused + 10 - kept);
            EXPECT_EQ(TRecordedText::Freed, c.TextAmongThem ? 1 : 0);
        }
        // Destroying the library at the end of the scope frees the 10 kept messages as well.
        EXPECT_EQ(TRecordedMessage::Freed, c.Unused + 10);
    }
}

TEST(CoreActionsList, WhatKeepNamedStaysThroughChangesBeforeThePurge)
{
    // Actions 0 to 5; Keep names 1, 2 (twice), 4 and 5, and then the list changes before the purge.
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    TVLActionList& list = library.Actions();
    std::vector<TVLAction*> actions;
    for (int i = 0; i < 6; ++i)
        actions.push_back(library.AddAction<TVLActionMessage>(QStringLiteral("C%1").arg(i)));
    // 2 is named twice, which must not keep it twice or fail.
    for (int i : {4, 2, 1, 2, 5})
        list.Keep(actions[size_t(i)]->ID());
    // An ID held by no action is ignored.
    list.Keep(QStringLiteral("{not listed}"));
    // A kept action taken out is no longer kept; one whose ID changed stays under its new ID; one
    // added since is not kept.
    std::unique_ptr<TVLAction> out = list.Extract(actions[4]);
    ASSERT_NE(out, nullptr);
    const QString oldID = actions[5]->ID();
    actions[5]->SetID(QStringLiteral("{renamed}"));
    library.AddAction<TVLActionMessage>(QStringLiteral("C6"));

    // The list is 0, 1, 2, 3, 5 (renamed) and 6. Those kept are 1, 2 and 5, so three are removed
    // (0, 3 and 6), and the survivors keep their original order.
    EXPECT_EQ(list.RemoveUnkept(), 3);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetItem(0), actions[1]);
    EXPECT_EQ(list.GetItem(1), actions[2]);
    EXPECT_EQ(list.GetItem(2), actions[5]);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.FindByID(list.GetItem(i)->ID()), list.GetItem(i));
    EXPECT_EQ(list.FindByID(oldID), nullptr);
    // Nothing named since: the next purge empties the list.
    EXPECT_EQ(list.RemoveUnkept(), 3);
    EXPECT_EQ(list.Count(), 0);
}

// References are given in reverse list order, yet the survivors keep their original order. This is
// checked for 12 and for 3000 actions.
TEST(CoreActionsList, APurgeKeepsTheListOrderWhateverTheOrderOfTheReferences)
{
    // The references name what stays from the last to the first, few or many.
    for (const int count : {12, 3000}) {
        SCOPED_TRACE(count);
        TVLActionLibrary library(nullptr, QStringLiteral("nil"));
        std::vector<TVLAction*> actions;
        for (int i = 0; i < count; ++i)
            actions.push_back(library.AddAction<TVLActionMessage>(QString()));
        TVLActionIDContainer used(nullptr);
        // Naming indexes count-1, count-3, and so on down to 1 keeps the odd indexes: count/2
        // actions, with actions[2i+1] expected at position i.
        for (int i = count - 1; i >= 0; i -= 2)
            used.InsertActionID(&TVLActionID::StaticClassInfo(), actions[size_t(i)]->ID(), used.ActionList().Count());
        library.PurgeUnusedActions(used.ActionList());
        const TVLActionList& list = library.Actions();
        ASSERT_EQ(list.Count(), count / 2);
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.GetItem(i), actions[size_t(2 * i + 1)]);
            EXPECT_EQ(list.FindByID(list.GetItem(i)->ID()), list.GetItem(i));
        }
    }
}

// An empty container adds no helpers. Otherwise the helpers each action needs are added to those
// already in the set; rfIsVisible must survive.
TEST(CoreActionsContainer, RequiredFunctionsAreTheUnionOfAllActions)
{
    TVLActionContainer container(nullptr, QStringLiteral("nil"));
    TVLRequiredFunctions functions;
    container.AddRequiredFunctions(functions);
    EXPECT_TRUE(functions.IsEmpty());
    container.AddAction<TVLActionBackColor>(QStringLiteral("Button1"));
    // Delta mode adds the four helpers that read left, top, width and height, beyond
    // rfGetObjectStyle.
    container.AddAction<TVLActionPosition>(QStringLiteral("Button1"))->SetFixed(false);
    container.AddAction<TVLActionReset>(QStringLiteral("Form1"));
    functions = TVLRequiredFunctions{rfIsVisible};
    container.AddRequiredFunctions(functions);
    EXPECT_EQ(functions.Bits(), TVLRequiredFunctions({rfIsVisible, rfSetBGColor, rfGetObjectStyle, rfGetObject,
                                                      rfGetObjectLeft, rfGetObjectTop, rfGetObjectWidth,
                                                      rfGetObjectHeight}).Bits());
}

// Only targets equal to the old name, case included, follow the rename. "button1" and "Button10"
// stay unchanged.
TEST(CoreActionsLibrary, RenamingRetargetsExactMatchesOnly)
{
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    TVLAction* exact = library.AddAction<TVLActionBackColor>(QStringLiteral("Button1"));
    TVLAction* lower = library.AddAction<TVLActionBorder>(QStringLiteral("button1"));
    TVLAction* other = library.AddAction<TVLActionCaption>(QStringLiteral("Button10"));
    TVEComponent button(nullptr);
    button.SetName(QStringLiteral("Button2"));
    // The component already carries its new name, and the old name is passed separately.
    library.ComponentRenamed(button, QStringLiteral("Button1"));
    EXPECT_EQ(exact->DstCmp(), QStringLiteral("Button2"));
    EXPECT_EQ(lower->DstCmp(), QStringLiteral("button1"));
    EXPECT_EQ(other->DstCmp(), QStringLiteral("Button10"));
}

TEST(CoreActionsLibrary, LookupsFindTheLibraryOfAnEditorOnlyWhenOneIsShown)
{
    TVLActionLibrary* library = nullptr;
    // With no editor shown, the lookup fails.
    EXPECT_FALSE(GetActiveActionLibrary(library));

    TVLActionLibrary page(nullptr, QStringLiteral("nil"));
    {
        // The scope makes an editor showing page available until the block ends.
        TActiveLibraryScope active(&page);
        ASSERT_TRUE(GetEditorActionLibrary(active.Editor(), library));
        EXPECT_EQ(library, &page);
        // A marker value used only to show that a failed lookup leaves the out parameter
        // untouched. It is never dereferenced.
        TVLActionLibrary* sentinel = reinterpret_cast<TVLActionLibrary*>(&library);
        library = sentinel;
        EXPECT_FALSE(GetEditorActionLibrary(nullptr, library));
        EXPECT_EQ(library, sentinel);
        ASSERT_TRUE(GetActiveActionLibrary(library));
        EXPECT_EQ(library, &page);
        // Services without a registered editor show no page.
        TCoreServices::Instance().RegisterMainEditor(nullptr);
        EXPECT_FALSE(GetActiveActionLibrary(library));
        // Restored before the scope ends, so the scope's own teardown sees the editor it
        // registered.
        TCoreServices::Instance().RegisterMainEditor(active.Editor());
        EXPECT_TRUE(GetActiveActionLibrary(library));
    }
    EXPECT_FALSE(GetActiveActionLibrary(library));
}

// Saves every kind with edited parameters, reloads the text into a new library, and compares
// kinds, order, IDs, targets, events, names and parameters.
TEST(CoreActionsXML, LibraryRoundTripKeepsKindsIDsTargetsAndParameters)
{
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    AddEveryKindEdited(library);
    // A non-empty Event must survive the round trip too.
    library.Actions().GetItem(0)->SetEvent(QStringLiteral("kept"));

    TVLXMLDocument document;
    library.SaveToXML(document, NewPageDocument(document), fmtAttr, 2);
    const QString text = document.SaveToText();

    TVLXMLDocument loaded;
    loaded.LoadFromText(text);
    const TVLXMLElement element = TVLXMLReader::FindElement(loaded.Root(), QStringLiteral("TVLActionLibrary"));
    ASSERT_FALSE(element.IsNull());
    EXPECT_EQ(element.Attribute(QStringLiteral("DstCmp")), QStringLiteral("nil"));
    EXPECT_EQ(element.Attribute(QStringLiteral("ID")), library.ID());
    // The library element carries its DstCmp and ID but no Name attribute.
    EXPECT_FALSE(element.HasAttribute(QStringLiteral("Name")));

    TVLActionLibrary copy(nullptr, QStringLiteral("nil"));
    // The library's own ID is read from the element as well.
    copy.LoadFromXML(loaded, element, false);
    EXPECT_EQ(copy.ID(), library.ID());
    ASSERT_EQ(ClassNames(copy), ClassNames(library));
    for (int i = 0; i < library.Actions().Count(); ++i) {
        const TVLAction* original = library.Actions().GetItem(i);
        const TVLAction* read = copy.Actions().GetItem(i);
        SCOPED_TRACE(original->ClassName().toStdString());
        EXPECT_EQ(read->ID(), original->ID());
        EXPECT_EQ(read->DstCmp(), original->DstCmp());
        EXPECT_EQ(read->Event(), original->Event());
        EXPECT_EQ(read->Name(), original->Name());
        EXPECT_EQ(Parameters(*read), Parameters(*original));
        EXPECT_EQ(read->Container(), &copy);
    }
    // Enumerations by name, Booleans as 1 and 0.
    EXPECT_TRUE(text.contains(QStringLiteral("Checked=\"CUnChecked\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("NewTextAlign=\"TAJustify\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("NewEnabled=\"1\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fixed=\"0\"")));
}

// Loading appends after the action already held. It skips text, comments, unknown tags, the
// container tag and a tag whose case differs, and passes each value through the same normalization
// as the setters.
TEST(CoreActionsXML, LoadingSkipsWhatIsNoActionAndAppendsAfterHeldActions)
{
    TVLXMLDocument document;
    document.LoadFromText(QStringLiteral(
        "<VelmoraFile PropFormat=\"attr\"><TVLActionLibrary DstCmp=\"nil\" ID=\"{LIB}\">"
        "text between"
        "<TVLActionDelay DstCmp=\"Timer1\" Name=\"Delay\" ID=\"{D}\" NewDelay=\"abc\"/>"
        "<!-- a comment -->"
        "<TVLActionUnknown ID=\"{U}\"/><TVLActionContainer ID=\"{C}\"/><tvlactiondelay ID=\"{L}\"/>"
        "<TVLActionDelay DstCmp=\"Timer2\" ID=\"{E}\" NewDelay=\" -20 \"/>"
        "</TVLActionLibrary></VelmoraFile>"));
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    TVLAction* held = library.AddAction<TVLActionReset>(QStringLiteral("Form1"));
    // Only the two TVLActionDelay elements become actions. "abc" is stored as "0", and " -20 " as
    // "-20".
    library.LoadFromXML(document, document.Root().FirstChildElement(), false);

    // The library takes its ID from the file.
    EXPECT_EQ(library.ID(), QStringLiteral("{LIB}"));
    ASSERT_EQ(library.Actions().Count(), 3);
    EXPECT_EQ(library.Actions().GetItem(0), held);
    const auto* delay = static_cast<TVLActionDelay*>(library.Actions().GetItem(1));
    EXPECT_EQ(delay->ID(), QStringLiteral("{D}"));
    EXPECT_EQ(delay->DstCmp(), QStringLiteral("Timer1"));
    EXPECT_EQ(delay->NewDelay(), QStringLiteral("0"));
    EXPECT_EQ(static_cast<TVLActionDelay*>(library.Actions().GetItem(2))->NewDelay(), QStringLiteral("-20"));
}

TEST(CoreActionsPaint, RowShowsTheSquareTheTitleAndTheGreyDetailLine)
{
    QImage image(300, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    TVLActionContainer container(nullptr, QStringLiteral("nil"));
    TVLAction* action = container.AddAction<TVLActionBackColor>(QStringLiteral("Button1"));
    {
        QPainter painter(&image);
        action->PaintItem(painter, QRect(0, 0, 300, 40));
    }
    // The square's outline is dark blue at (4,6) and (9,11), its inside lighter at (6,8), and the
    // pixels just outside it, (3,5) and (10,12), stay white.
    EXPECT_EQ(image.pixel(4, 6), qRgb(0, 46, 91));
    EXPECT_EQ(image.pixel(9, 11), qRgb(0, 46, 91));
    EXPECT_EQ(image.pixel(6, 8), qRgb(0, 102, 153));
    EXPECT_EQ(image.pixel(10, 12), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(3, 5), qRgb(255, 255, 255));

    // Title: black text right of the square; detail: grey text below, from x = 25.
    bool black = false;
    bool grey = false;
    // Scans the whole image: black title pixels must appear right of the square in the upper band,
    // grey detail pixels from x = 25 below it, and nothing left of x = 14 in the lower band.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) {
            const QRgb p = image.pixel(x, y);
            black = black || (p == qRgb(0, 0, 0) && x >= 14 && y >= 2 && y < 17);
            grey = grey || (p == qRgb(85, 85, 85) && x >= 25 && y >= 17);
            ASSERT_FALSE(p != qRgb(255, 255, 255) && x < 14 && y >= 17) << x << "," << y;
        }
    EXPECT_TRUE(black);
    EXPECT_TRUE(grey);

    // A container draws no detail line.
    QImage plain(300, 40, QImage::Format_ARGB32);
    plain.fill(Qt::white);
    {
        QPainter painter(&plain);
        container.PaintItem(painter, QRect(0, 0, 300, 40));
    }
    // From y = 18 down, every pixel of the container's row must stay white.
    for (int y = 18; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(plain.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

} // namespace
