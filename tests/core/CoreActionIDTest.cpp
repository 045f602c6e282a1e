// Tests of action references and events: registration, XML, copies, trees and event functions.

#include "ActionTestSupport.h"
#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreExportContext.h"
#include "CoreScriptGenerator.h"
#include "CoreComponentsForm.h"

#include <gtest/gtest.h>

namespace {

// Class info of a plain reference; handed to InsertActionID, it makes a leaf that holds only an
// ActionID.
TVLActionIDClass Ref()
{
    return &TVLActionID::StaticClassInfo();
}

// Class info of a reference container, which holds its own ActionList and so makes a nested group.
TVLActionIDClass Group()
{
    return &TVLActionIDContainer::StaticClassInfo();
}

// Reads each item's ActionID in list order, so a test can compare a whole list, order included, in
// one expectation. An empty list gives an empty QStringList.
QStringList IDs(const TVLActionIDList& list)
{
    QStringList ids;
    for (int i = 0; i < list.Count(); ++i)
        ids.append(list.GetItem(i)->ActionID());
    return ids;
}

// X, Y and a nested group {G: A, B, C}.
void FillTree(TVLActionIDContainer& container)
{
    // Positions are indices in the container's own list. X, Y and G take 0, 1 and 2 here, and the
    // group's children are appended at its current Count, giving A, B, C. Counted with the group
    // itself, that makes 6 references.
    container.InsertActionID(Ref(), QStringLiteral("X"), 0);
    container.InsertActionID(Ref(), QStringLiteral("Y"), 1);
    auto* group = static_cast<TVLActionIDContainer*>(container.InsertActionID(Group(), QStringLiteral("G"), 2));
    for (const char* id : {"A", "B", "C"})
        group->InsertActionID(Ref(), QString::fromLatin1(id), group->ActionList().Count());
}

// The events a Button registers.
void RegisterButtonEvents(TVLEventContainer& events)
{
    // The order of registration fixes the events' indices that later tests read. OnBlur is item 0,
    // OnClick item 1 and OnFocus item 3. Each event gets the description EventDescription gives
    // for its name.
    for (const char* name : {"OnBlur", "OnClick", "OnDblClick", "OnFocus", "OnMouseOver", "OnMouseOut"})
        events.AddEventWithDescription(&TVLEvent::StaticClassInfo(), QString::fromLatin1(name),
                                       EventDescription(QString::fromLatin1(name)));
}

// GetActionCount counts every reference at any depth, the group included: X, Y, G, A, B, C gives
// 6. A plain reference holds no list and counts 0.
TEST(CoreActionIDTree, CountsFindsAndCollectsThroughNestedContainers)
{
    TVLActionIDContainer container(nullptr);
    FillTree(container);
    EXPECT_EQ(container.GetActionCount(), 6);
    EXPECT_EQ(TVLActionID(nullptr).GetActionCount(), 0);

    // The pointer is kept to check later that collecting hands back this same object and not a
    // copy.
    TVLActionID* nested = container.FindActionID(QStringLiteral("B"));
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(container.ContainsActionID(QStringLiteral("C")));
    // Lookups by ActionID match case-sensitively, so "b" finds nothing.
    EXPECT_FALSE(container.ContainsActionID(QStringLiteral("b")));
    // Removal by text looks only at the top-level list, so B inside the group stays and the count
    // is still 6.
    container.RemoveActionIDStr(QStringLiteral("B"));
    EXPECT_EQ(container.GetActionCount(), 6);

    TVLActionIDList collected(false);
    container.CollectActionIDs(collected);
    // Collecting walks depth first and lists a group before its children.
    EXPECT_EQ(IDs(collected), (QStringList{"X", "Y", "G", "A", "B", "C"}));
    EXPECT_EQ(collected.FindByActionID(QStringLiteral("B")), nested);

    container.RemoveActionIDStr(QStringLiteral("Y"));
    EXPECT_EQ(container.GetActionCount(), 5);
    // Unlike removal, replacement reaches into the nested group.
    container.ReplaceActionID(QStringLiteral("C"), QStringLiteral("Z"));
    EXPECT_TRUE(container.ContainsActionID(QStringLiteral("Z")));
    EXPECT_FALSE(container.ContainsActionID(QStringLiteral("C")));

    // The top-level list now holds only X and G. Index 4 is past its end and -1 before its start,
    // and both throw EVEAssertion.
    EXPECT_THROW(container.InsertActionID(Ref(), QStringLiteral("W"), 4), EVEAssertion);
    EXPECT_THROW(container.InsertActionID(Ref(), QStringLiteral("W"), -1), EVEAssertion);
    container.Clear();
    EXPECT_EQ(container.GetActionCount(), 0);
}

// IsEqual checks what the receiver's own kind holds: its ActionID, for a container also the shape
// of its list, and for an event also its name.
TEST(CoreActionIDTree, EqualityComparesIDsShapeAndEventNames)
{
    TVLActionIDContainer a(nullptr);
    TVLActionIDContainer b(nullptr);
    EXPECT_TRUE(a.IsEqual(&b));
    a.SetActionID(QStringLiteral("S"));
    EXPECT_FALSE(a.IsEqual(&b));
    b.SetActionID(QStringLiteral("S"));
    FillTree(a);
    FillTree(b);
    EXPECT_TRUE(a.IsEqual(&b));
    // Z goes in after G, so the lists differ in length and the comparison fails in both
    // directions.
    b.InsertActionID(Ref(), QStringLiteral("Z"), 3);
    EXPECT_FALSE(a.IsEqual(&b));
    EXPECT_FALSE(b.IsEqual(&a));
    EXPECT_FALSE(a.IsEqual(nullptr));

    TVLActionID plain(nullptr);
    plain.SetActionID(QStringLiteral("S"));
    // A plain reference compares only the ActionID. It equals the container with the same ID, but
    // the container also compares lists and fails.
    EXPECT_TRUE(plain.IsEqual(&a));
    EXPECT_FALSE(a.IsEqual(&plain));

    TVLEvent click(nullptr);
    click.SetName(QStringLiteral("OnClick"));
    TVLEvent focus(nullptr);
    focus.SetName(QStringLiteral("OnFocus"));
    EXPECT_FALSE(click.IsEqual(&focus));
    focus.SetName(QStringLiteral("OnClick"));
    EXPECT_TRUE(click.IsEqual(&focus));
    TVLActionIDContainer sameRefs(nullptr);
    EXPECT_FALSE(click.IsEqual(&sameRefs));
    // The event compares its name, which a container lacks, while the container checks only ID and
    // list. The result therefore depends on which side is asked.
    EXPECT_TRUE(sameRefs.IsEqual(&click));
}

TEST(CoreActionIDCopy, AssignSharesGuidsAndCopyFromClonesTheActions)
{
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    auto* caption = library.AddAction<TVLActionCaption>(QStringLiteral("Button1"));
    caption->SetNewCaption(QStringLiteral("Hello"));
    TVLEvent source(nullptr);
    source.SetName(QStringLiteral("OnClick"));
    source.SetDescription(QStringLiteral("desc"));
    source.InsertActionID(Ref(), caption->ID(), 0);

    TVLEvent shallow(nullptr);
    shallow.InsertActionID(Ref(), QStringLiteral("old"), 0);
    // Assign replaces the old references with the source's, copies name and description, and makes
    // the event that receives them the owner of the copied reference.
    shallow.Assign(source);
    EXPECT_EQ(shallow.Name(), QStringLiteral("OnClick"));
    EXPECT_EQ(shallow.Description(), QStringLiteral("desc"));
    EXPECT_EQ(IDs(shallow.ActionList()), QStringList{caption->ID()});
    EXPECT_EQ(shallow.ActionList().GetItem(0)->Owner(), &shallow);
    // An action is not a reference kind, so Assign refuses it with EVEConvertError.
    EXPECT_THROW(shallow.Assign(*caption), EVEConvertError);

    // Without a library the copy names nothing.
    TVLActionIDContainer noLibrary(nullptr);
    // Without a library, CopyFrom still copies the description, but the reference it makes has an
    // empty ActionID.
    noLibrary.CopyFrom(source, nullptr);
    EXPECT_EQ(IDs(noLibrary.ActionList()), QStringList{QString()});
    EXPECT_EQ(noLibrary.Description(), QStringLiteral("desc"));

    TVLActionIDContainer deep(nullptr);
    // With a library, the referenced action is cloned into it as the second action with a new ID.
    // The reference points at the clone, and the original caption is left as it was.
    deep.CopyFrom(source, &library);
    ASSERT_EQ(deep.ActionList().Count(), 1);
    ASSERT_EQ(library.Actions().Count(), 2);
    const auto* clone = static_cast<TVLActionCaption*>(library.Actions().GetItem(1));
    EXPECT_EQ(deep.ActionList().GetItem(0)->ActionID(), clone->ID());
    EXPECT_NE(clone->ID(), caption->ID());
    EXPECT_EQ(clone->NewCaption(), QStringLiteral("Hello"));
    EXPECT_EQ(clone->DstCmp(), QStringLiteral("Button1"));
    EXPECT_EQ(caption->NewCaption(), QStringLiteral("Hello"));

    // A reference to an action the library does not hold keeps what it had.
    TVLActionID missing(nullptr);
    missing.SetActionID(QStringLiteral("{GONE}"));
    TVLActionID target(nullptr);
    target.SetActionID(QStringLiteral("kept"));
    // An ID the library does not hold leaves the target's ID unchanged. A source that is a
    // library, not a reference, leaves it unchanged too, and nothing is thrown.
    target.CopyFrom(missing, &library);
    EXPECT_EQ(target.ActionID(), QStringLiteral("kept"));
    target.CopyFrom(library, &library);
    EXPECT_EQ(target.ActionID(), QStringLiteral("kept"));
}

TEST(CoreActionIDCopy, RemovingWithDeleteTakesTheActionOutOfTheLibraryClearDoesNot)
{
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    const QString x = library.AddAction<TVLActionReset>(QStringLiteral("Form1"))->ID();
    const QString y = library.AddAction<TVLActionSubmit>(QStringLiteral("Form1"))->ID();
    const QString z = library.AddAction<TVLActionMessage>(QString())->ID();
    TVLActionIDContainer refs(nullptr);
    refs.InsertActionID(Ref(), x, 0);
    refs.InsertActionID(Ref(), y, 1);
    refs.InsertActionID(Ref(), z, 2);

    // Both removal forms delete the action from the library they are given. Clear only drops the
    // references, so Z's action stays in the library.
    refs.RemoveActionID(refs.ActionList().GetItem(0), &library);
    EXPECT_EQ(library.FindAction(x), nullptr);
    refs.RemoveActionIDStr(y, &library);
    EXPECT_EQ(library.FindAction(y), nullptr);
    EXPECT_EQ(IDs(refs.ActionList()), QStringList{z});
    refs.Clear();
    EXPECT_NE(library.FindAction(z), nullptr);
}

// FindEvent matches names case-sensitively and returns the registered event, whose owner is the
// container.
TEST(CoreActionIDEvents, EventContainerRegistersFindsAndCopiesEvents)
{
    TVLEventContainer events;
    RegisterButtonEvents(events);
    ASSERT_EQ(events.EventList().Count(), 6);
    EXPECT_EQ(events.FindEvent(QStringLiteral("OnClick"))->Description(),
              QStringLiteral("Occurs when the component has been clicked"));
    EXPECT_EQ(events.FindEvent(QStringLiteral("onclick")), nullptr);
    EXPECT_EQ(events.FindEvent(QStringLiteral("OnClick"))->Owner(), &events);
    events.FindEvent(QStringLiteral("OnFocus"))->InsertActionID(Ref(), QStringLiteral("F"), 0);
    events.FindEvent(QStringLiteral("OnClick"))->InsertActionID(Ref(), QStringLiteral("C"), 0);

    TVLEventContainer copy;
    // The copy's events hold their own references. Replacing F in the copy leaves the original's
    // OnFocus reference at F.
    copy.Assign(events);
    ASSERT_EQ(copy.EventList().Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(copy.EventList().GetItem(i)->IsEqual(events.EventList().GetItem(i)));
    copy.ReplaceActionID(QStringLiteral("F"), QStringLiteral("G"));
    EXPECT_EQ(copy.FindEvent(QStringLiteral("OnFocus"))->ActionList().GetItem(0)->ActionID(), QStringLiteral("G"));
    EXPECT_EQ(events.FindEvent(QStringLiteral("OnFocus"))->ActionList().GetItem(0)->ActionID(), QStringLiteral("F"));

    TVLActionIDList all(false);
    copy.CollectActionIDs(all);
    // References are collected in event order: OnClick, item 1, comes before OnFocus, item 3,
    // whatever order they were inserted in.
    EXPECT_EQ(IDs(all), (QStringList{"C", "G"}));
    // Like Assign on an event, the container refuses a source of another kind.
    EXPECT_THROW(copy.Assign(TVLActionID(nullptr)), EVEConvertError);
}

TEST(CoreActionIDEvents, DescriptionsOfTheThirteenEvents)
{
    // Every registered name has a non-empty description, and lookup is case-sensitive: "onclick"
    // gets an empty text.
    EXPECT_EQ(EventNames().size(), 13);
    EXPECT_EQ(EventDescription(QStringLiteral("OnBlur")), QStringLiteral("Occurs when the component looses the focus"));
    EXPECT_EQ(EventDescription(QStringLiteral("OnUnload")),
              QStringLiteral("Occurs when the page is unloaded (address change or browser closed)"));
    EXPECT_EQ(EventDescription(QStringLiteral("OnTimer")), QStringLiteral("Occurs each time the delay has elapsed"));
    for (const QString& name : EventNames())
        EXPECT_FALSE(EventDescription(name).isEmpty()) << name.toStdString();
    EXPECT_TRUE(EventDescription(QStringLiteral("onclick")).isEmpty());
}

TEST(CoreActionIDXML, EventsRoundTripAndOnlyRegisteredEventsAreFilled)
{
    TVLEventContainer events;
    RegisterButtonEvents(events);
    TVLEvent* click = events.FindEvent(QStringLiteral("OnClick"));
    FillTree(*click);
    // The empty reference at index 0 writes no element, so the saved OnClick list starts with X.
    click->InsertActionID(Ref(), QString(), 0); // an empty reference writes no element

    TVLXMLDocument document;
    TVLXMLElement root = NewPageDocument(document);
    events.SaveToXML(document, root, fmtAttr, 2);
    const QString text = document.SaveToText(xlRaw);
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<TVLEvent Name=\"OnClick\"><ActionList><TVLActionID ActionID=\"X\"/><TVLActionID ActionID=\"Y\"/>"
        "<TVLActionIDContainer ActionID=\"G\"><ActionList><TVLActionID ActionID=\"A\"/>")))
        << text.toStdString();
    // An event without references still writes an empty ActionList.
    EXPECT_TRUE(text.contains(QStringLiteral("<TVLEventContainer><EventList><TVLEvent Name=\"OnBlur\"><ActionList/></TVLEvent>")))
        << text.toStdString();

    TVLXMLDocument loaded;
    loaded.LoadFromText(text);
    const TVLXMLElement element = TVLXMLReader::FindElement(loaded.Root(), QStringLiteral("TVLEventContainer"));
    TVLEventContainer read;
    // Loading fills only events already registered, so the reader registers the same six first.
    RegisterButtonEvents(read);
    read.LoadFromXML(loaded, element, false);
    // The empty reference is dropped from the source because nothing was written for it. Without
    // this step the source would have 7 references against 6 and the comparison would fail.
    click->RemoveActionID(click->ActionList().GetItem(0));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(read.EventList().GetItem(i)->IsEqual(events.EventList().GetItem(i))) << i;
    EXPECT_EQ(read.FindEvent(QStringLiteral("OnClick"))->GetActionCount(), 6);

    // Loading the same element again appends the references once more.
    read.LoadFromXML(loaded, element, false);
    // Loading does not clear first: a second load of the same element doubles OnClick's 6
    // references to 12.
    EXPECT_EQ(read.FindEvent(QStringLiteral("OnClick"))->GetActionCount(), 12);
}

TEST(CoreActionIDXML, UnknownEventNamesFailAndUnknownReferenceElementsAreSkipped)
{
    TVLXMLDocument document;
    // The OnClick list mixes text, an event element and a lowercase tvlactionid. Only the
    // TVLActionID and the TVLActionIDContainer elements are read, which gives "1" and "4", even
    // under a lowercase list element. OnLoad is not registered.
    document.LoadFromText(QStringLiteral(
        "<VelmoraFile PropFormat=\"attr\"><TVLEventContainer><EventList>"
        "<TVLEvent Name=\"OnClick\"><actionlist>x<TVLActionID ActionID=\"1\"/><TVLEvent ActionID=\"2\"/>"
        "<tvlactionid ActionID=\"3\"/><TVLActionIDContainer ActionID=\"4\"/></actionlist></TVLEvent>"
        "<TVLEvent Name=\"OnLoad\"/>"
        "</EventList></TVLEventContainer></VelmoraFile>"));
    TVLEventContainer events;
    RegisterButtonEvents(events);
    try {
        events.LoadFromXML(document, document.Root().FirstChildElement(), false);
        ADD_FAILURE() << "no assertion";
    } catch (const EVEAssertion& error) {
        // The unregistered OnLoad stops the load with this exact message, and nothing read before
        // it is undone.
        EXPECT_EQ(error.Message(), "the Event \"OnLoad\" do not exist in the container");
    }
    // What was read before the failure stays.
    EXPECT_EQ(IDs(events.FindEvent(QStringLiteral("OnClick"))->ActionList()), (QStringList{"1", "4"}));
}

TEST(CoreActionIDXML, EventElementsFillTheFirstEventOfTheirNameInAnyOrder)
{
    // Elements in another order than the events, and an event name registered twice: each element
    // fills the first event of its name.
    TVLXMLDocument document;
    document.LoadFromText(QStringLiteral(
        "<VelmoraFile PropFormat=\"attr\"><TVLEventContainer><EventList>"
        "<TVLEvent Name=\"OnClick\"><ActionList><TVLActionID ActionID=\"1\"/></ActionList></TVLEvent>"
        "<TVLEvent Name=\"OnBlur\"><ActionList><TVLActionID ActionID=\"2\"/></ActionList></TVLEvent>"
        "<TVLEvent Name=\"OnClick\"><ActionList><TVLActionID ActionID=\"3\"/></ActionList></TVLEvent>"
        "<TVLEvent Name=\"OnFocus\"><ActionList><TVLActionID ActionID=\"4\"/></ActionList></TVLEvent>"
        "<TVLEvent Name=\"OnFocus\"><ActionList><TVLActionID ActionID=\"5\"/></ActionList></TVLEvent>"
        "</EventList></TVLEventContainer></VelmoraFile>"));
    TVLEventContainer events;
    // OnClick and OnFocus are each registered twice. Every element with one of these names lands
    // in the first event of that name, so items 3 and 4 stay empty.
    for (const char* name : {"OnBlur", "OnClick", "OnFocus", "OnClick", "OnFocus"})
        events.AddEvent(&TVLEvent::StaticClassInfo(), QString::fromLatin1(name));
    events.LoadFromXML(document, document.Root().FirstChildElement(), false);
    EXPECT_EQ(IDs(events.EventList().GetItem(0)->ActionList()), (QStringList{"2"}));
    EXPECT_EQ(IDs(events.EventList().GetItem(1)->ActionList()), (QStringList{"1", "3"}));
    EXPECT_EQ(IDs(events.EventList().GetItem(2)->ActionList()), (QStringList{"4", "5"}));
    EXPECT_EQ(events.EventList().GetItem(3)->ActionList().Count(), 0);
    EXPECT_EQ(events.EventList().GetItem(4)->ActionList().Count(), 0);
}

TEST(CoreActionIDXML, ReferencesReadTheirTextsAsTheClassReaderDoes)
{
    // The reference kinds take their texts without the reader's walk through their properties: each
    // element must give the same ActionID and Name through both.
    const struct
    {
        const char* Format;
        const char* Attributes;
    } cases[] = {
        {"attr", R"(ActionID="{0000000A-0000-0000-0000-000000000000}" Name="OnClick")"},
        {"attr", ""},
        {"attr", R"(ActionID="a&amp;amp;b&amp;lt;c&amp;gt;" Name="x&amp;amp;y")"},
        {"attr", R"(ActionID="first" ActionID="second" Name="one" Name="two")"},
        {"attr", R"(actionid="lower" name="lower")"},
        {"attr", R"(ActionID="tab&#9;bell&#7;end" Name="&#1;")"},
        {"attr", R"(ActionID="Ünïcödé ✓")"},
        {"ATTR", R"(ActionID="any case of the format")"},
        {"node", R"(ActionID="attribute in the node form")"},
    };
    for (const auto& c : cases) {
        // Each case is read by each of the three reference kinds, with the class name as the
        // element name.
        for (const TVLActionIDClass kind : {Ref(), Group(), static_cast<TVLActionIDClass>(&TVLEvent::StaticClassInfo())}) {
            SCOPED_TRACE(std::string(c.Format) + " " + c.Attributes + " " + kind->ClassName().toStdString());
            TVLXMLDocument document;
            try {
                // The node children give the node-form reader texts of their own, so the two roads
                // can differ in where they take ActionID and Name from. A document that does not
                // parse is reported and its case skipped.
                document.LoadFromText(QStringLiteral("<VelmoraFile PropFormat=\"%1\"><%2 %3><ActionID>node text</ActionID>"
                                                     "<Name>node name</Name></%2></VelmoraFile>")
                                          .arg(QString::fromLatin1(c.Format), kind->ClassName(),
                                               QString::fromUtf8(c.Attributes)));
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
                continue;
            }
            const TVLXMLElement element = document.Root().FirstChildElement();
            std::unique_ptr<TVLActionID> shortRoad = kind->Create(nullptr);
            std::unique_ptr<TVLActionID> classRoad = kind->Create(nullptr);
            for (TVLActionID* ref : {shortRoad.get(), classRoad.get()}) {
                // Both objects start from the same non-empty values. If one road keeps an old
                // value where the other clears it, the comparison shows it.
                ref->SetActionID(QStringLiteral("before"));
                if (auto* event = dynamic_cast<TVLEvent*>(ref))
                    event->SetName(QStringLiteral("before"));
            }
            shortRoad->LoadFromXML(document, element, false);
            TVLXMLReader::Read(*classRoad, document, element, false);
            EXPECT_EQ(shortRoad->ActionID(), classRoad->ActionID());
            if (kind == &TVLEvent::StaticClassInfo()) {
                EXPECT_EQ(static_cast<TVLEvent&>(*shortRoad).Name(), static_cast<TVLEvent&>(*classRoad).Name());
            }
        }
    }
}

TEST(CoreActionIDScript, EventFunctionsHoldTheStatementsOfTheirActionsInOrder)
{
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    auto* message = library.AddAction<TVLActionMessage>(QStringLiteral("General Actions"));
    message->SetNewMessage(QStringLiteral("hi"));
    auto* back = library.AddAction<TVLActionBackColor>(QStringLiteral("Button1"));
    auto* gone = library.AddAction<TVLActionCaption>(QStringLiteral("Deleted1"));
    auto* goTo = library.AddAction<TVLActionGoTo>(QStringLiteral("General Actions"));
    goTo->SetURL(QStringLiteral("x.html"));
    TVLEvent click(nullptr);
    click.SetName(QStringLiteral("OnClick"));
    // The two-space text is the indent per level. BeginBlock(false) puts the function at level 1,
    // two spaces, and its statements at level 2, four spaces.
    TScriptGenerator generator(QString(), QStringLiteral("  "), TScriptMode::smJavaScript);
    generator.BeginBlock(false);
    WriteEventFunction(generator, QStringLiteral("Button1"), click, QString());
    // An event with no references writes nothing at all, not even an empty function.
    EXPECT_TRUE(generator.Text().isEmpty());

    click.InsertActionID(Ref(), back->ID(), 0);
    click.InsertActionID(Ref(), gone->ID(), 1);
    click.InsertActionID(Ref(), message->ID(), 2);
    click.InsertActionID(Ref(), goTo->ID(), 3);
    {
        // No active library: the event writes no statement.
        WriteEventFunction(generator, QStringLiteral("Button1"), click, QString());
        // Without an export context the function is written with a body but no statements.
        EXPECT_EQ(generator.Text(), QStringLiteral("  function FnButton1OnClick()\r\n  {\r\n  }"));
        generator.Clear();
    }
    // In an export of a page holding only "Button1": the action on a deleted target is left out.
    TVEComponentButton page(nullptr);
    page.SetName(QStringLiteral("Button1"));
    const TVLExportContext context(library, page);
    generator.SetExportContext(&context);
    // The page holds only Button1, so the caption action aimed at Deleted1 is left out. The other
    // three are written in reference order.
    WriteEventFunction(generator, QStringLiteral("Button1"), click, QString());
    EXPECT_EQ(generator.Text().toStdString(),
              "  function FnButton1OnClick()\r\n"
              "  {\r\n"
              "    setBGColor(\"Button1\", \"#000000\")\r\n"
              "    alert(\"hi\");\r\n"
              "    location = \"x.html\"\r\n"
              "  }");
    // Writing a function returns the generator to the level it started at.
    EXPECT_EQ(generator.Level(), 1);

    // A reference whose action is missing stays and writes nothing; the others still run.
    click.InsertActionID(Ref(), QStringLiteral("{MISSING}"), 1);
    generator.Clear();
    WriteEventFunction(generator, QStringLiteral("Button1"), click, QString());
    EXPECT_EQ(generator.Text().toStdString(),
              "  function FnButton1OnClick()\r\n"
              "  {\r\n"
              "    setBGColor(\"Button1\", \"#000000\")\r\n"
              "    alert(\"hi\");\r\n"
              "    location = \"x.html\"\r\n"
              "  }");
    EXPECT_EQ(generator.Level(), 1);
}

TEST(CoreActionIDScript, PreparingReachesTheTextActionsOfEveryEvent)
{
    TVLActionLibrary library(nullptr, QStringLiteral("nil"));
    auto* text = library.AddAction<TVLActionText>(QStringLiteral("Text1"));
    text->SetRVText(QString::fromLatin1(QByteArray("rich").toBase64()));
    TVLEventContainer events;
    RegisterButtonEvents(events);
    events.FindEvent(QStringLiteral("OnMouseOut"))->InsertActionID(Ref(), text->ID(), 0);
    TFakeRichView view;

    // A library is needed to find the text action; without one the view is never called.
    events.PrepareContent(&view, nullptr);
    EXPECT_TRUE(view.m_Calls.isEmpty()); // no library

    // The library handed in is used, never the one of the page shown.
    TVLActionLibrary shown(nullptr, QStringLiteral("nil"));
    TActiveLibraryScope active(&shown);
    // The library handed in is searched even while another one is active. A missing view or the
    // shown library, which lacks the text action, leaves the view untouched.
    events.PrepareContent(nullptr, &library);
    EXPECT_TRUE(view.m_Calls.isEmpty());
    events.PrepareContent(&view, &shown);
    EXPECT_TRUE(view.m_Calls.isEmpty());
    events.PrepareContent(&view, &library);
    // The action's base64 text goes into the view decoded, and the view's saved stream is stored
    // as the prepared content: "rich" becomes "prepared:rich".
    EXPECT_EQ(text->PreparedStream().data(), QByteArray("prepared:rich"));

    // A reference to a missing action is passed over.
    events.FindEvent(QStringLiteral("OnBlur"))->InsertActionID(Ref(), QStringLiteral("{X}"), 0);
    // Here OnBlur, item 0, is visited first, and its unknown reference is skipped without
    // throwing.
    EXPECT_NO_THROW(events.PrepareContent(&view, &library));
}

} // namespace
