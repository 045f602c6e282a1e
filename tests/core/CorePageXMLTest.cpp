// Tests of the page XML: the golden file, the read's failures and limits, and the fuzzers' findings.

#include "CoreActions_Kinds.h"
#include "CoreComponentLoad.h"
#include "PageTestKinds.h"
#include "VEAssert.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture paths are the compile-time data directory plus "/pagexml/" plus the relative part, which
// may name a subfolder, as in "golden/WebPage.xml".
QString DataPath(const QString& relative)
{
    return QStringLiteral(VELMORA_TEST_DATA "/pagexml/") + relative;
}

QByteArray ReadData(const QString& relative)
{
    QFile file(DataPath(relative));
    // ADD_FAILURE is non-fatal, so the caller still gets what readAll returns and the test goes
    // on; the load that follows then reports its own error as well.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << relative.toStdString();
    return file.readAll();
}

// Turns the outcome of fn into one string so tests can compare it with EXPECT_EQ. It gives an
// EVEAssertion's Message(), or any other std::exception's what(), or the sentinel "no exception"
// when fn returns normally. Anything else thrown escapes and fails the test.
template <typename F>
std::string ErrorOf(F&& fn)
{
    // The EVEAssertion handler comes first, so its Message() is used rather than what() for that
    // type.
    try {
        fn();
    } catch (const EVEAssertion& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    }
    // Every test compares against this exact sentinel to mean success, so a thrown message with
    // the same text could not be told apart from success.
    return "no exception";
}

// Page components in tree order (pre-order, the root first).
std::vector<TVEComponent*> AllComponents(TVEComponent& root)
{
    // The root goes in by hand because GetChildren only collects what lies below it. Passing true
    // to GetChildren walks every level, so nested children such as a leaf inside a panel are
    // listed too.
    std::vector<TVEComponent*> all{&root};
    TVEComponentList list(false);
    root.GetChildren(list, true);
    for (TVEComponent* c : list)
        all.push_back(c);
    return all;
}

// Names keep their case, so the expected lists must match case exactly.
QStringList Names(TVEComponent& root)
{
    QStringList names;
    for (TVEComponent* c : AllComponents(root))
        names << c->Name();
    return names;
}

// A missing name throws EVEError, so the test stops with the name in the message instead of
// dereferencing null. A wrong kind makes the reference dynamic_cast throw std::bad_cast.
template <typename T = TTestLeaf>
T& ByName(TTestPageEditor& page, const QString& name)
{
    TVEComponent* c = page.Page().FindByName(name);
    if (!c)
        throw EVEError("no component " + name.toStdString());
    return dynamic_cast<T&>(*c);
}

// Passed to InsertActionID as the class of reference to create, so every reference built by these
// tests is a plain TVLActionID.
TVLActionIDClass Ref()
{
    return &TVLActionID::StaticClassInfo();
}

// The page of the golden file, with fixed IDs.
void BuildGoldenPage(TTestPageEditor& page)
{
    // Every ID is fixed here because generated IDs would differ between runs and break the byte
    // comparison with the golden file.
    page.Page().SetID(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    // The '&' and '<' in the title make the writer escape them and the reader restore them.
    page.Page().m_Title = QStringLiteral("Fish & <Chips>");
    page.Library().SetID(QStringLiteral("{000000FF-0000-0000-0000-000000000000}"));
    // The string given to AddAction is the action's target (DstCmp). "Leaf1" matches the name the
    // first leaf is given automatically further down.
    auto* caption = page.Library().AddAction<TVLActionCaption>(QStringLiteral("Leaf1"));
    caption->SetID(QStringLiteral("{0000000A-0000-0000-0000-000000000000}"));
    caption->SetNewCaption(QStringLiteral("Hi"));
    auto* message = page.Library().AddAction<TVLActionMessage>(QStringLiteral("General Actions"));
    message->SetID(QStringLiteral("{0000000B-0000-0000-0000-000000000000}"));
    message->SetNewMessage(QStringLiteral("Item two"));

    // Parent ID "0" places the leaf directly on the page at left 10, top 20. The name is
    // generated, and the reads below expect "Leaf1".
    TTestLeaf& leaf = page.Add<TTestLeaf>(QStringLiteral("0"), 10, 20);
    leaf.SetID(QStringLiteral("{00000000-0000-0000-0000-000000000002}"));
    leaf.m_Caption = QStringLiteral("Salt & Pepper");
    leaf.m_BorderStyle = QStringLiteral("dotted");
    leaf.m_FontFamily = QStringLiteral("Arial");
    leaf.m_FontStyle = {fsBold};
    leaf.m_Checked = true;
    // Items "2" makes the leaf's value container hold a row named "Item 2", and the next step but
    // one looks that row up.
    leaf.SetItems(QStringLiteral("2"));
    // Position 0 puts the reference first in the OnClick event's action list.
    leaf.Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(Ref(), caption->ID(), 0);
    // This binds an action to a value row rather than an event. It reads back as the leaf's
    // "OnChange" count for "Item 2".
    leaf.GetValueContainer()->FindValue(QStringLiteral("Item 2"))->BoundActions().InsertActionID(Ref(), message->ID(), 0);

    TTestPanel& panel = page.Add<TTestPanel>(QStringLiteral("0"), 100, 50);
    panel.SetID(QStringLiteral("{00000000-0000-0000-0000-000000000003}"));
    panel.SetVisible(false);
    // The panel's ID as the parent nests this leaf inside it. Its generated name, Leaf2, is
    // checked after the round trip.
    TTestLeaf& inner = page.Add<TTestLeaf>(panel.ID());
    inner.SetID(QStringLiteral("{00000000-0000-0000-0000-000000000004}"));
    // The form name matches the name the form added next is given, Form1, so the reference
    // resolves after a read.
    inner.m_FormName = QStringLiteral("Form1");
    TTestForm& form = page.Add<TTestForm>(QStringLiteral("0"), 0, 300);
    form.SetID(QStringLiteral("{00000000-0000-0000-0000-000000000005}"));
}

// ---------------------------------------------------------------------------------------------
// Writing and round trips

TEST(CorePageXML, WritesTheGoldenFileAndReadsItBackByteIdentical)
{
    TTestPageEditor page;
    BuildGoldenPage(page);
    const QByteArray written = page.SaveBytes();
    const QByteArray golden = ReadData(QStringLiteral("golden/WebPage.xml"));
    if (written != golden) {
        // On a mismatch the actual bytes are kept in the temp directory so they can be diffed
        // against the golden file before the assertion stops the test.
        QFile out(QDir::temp().filePath(QStringLiteral("velmora-golden-WebPage.xml")));
        if (out.open(QIODevice::WriteOnly))
            out.write(written);
    }
    // Comparing as std::string makes gtest print both documents as text on failure.
    ASSERT_EQ(written.toStdString(), golden.toStdString());

    TTestPageEditor second;
    // The second editor reads the golden bytes and must save them back unchanged, which proves the
    // read loses nothing the writer stores.
    second.LoadBytes(golden);
    EXPECT_EQ(second.SaveBytes().toStdString(), golden.toStdString());
    EXPECT_EQ(Names(second.Page()), QStringList({"WebPage", "Leaf1", "Box1", "Leaf2", "Form1"}));
    TTestLeaf& leaf = ByName(second, QStringLiteral("Leaf1"));
    EXPECT_EQ(leaf.m_Caption, "Salt & Pepper");
    EXPECT_EQ(leaf.Left(), 10);
    EXPECT_EQ(leaf.Top(), 20);
    // The width is never set when building the page, so 60 is the leaf class default surviving the
    // round trip.
    EXPECT_EQ(leaf.Width(), 60);
    EXPECT_EQ(leaf.m_FontStyle, TVLFontStyle({fsBold}));
    // The binding made on value row "Item 2" is counted under the leaf's "OnChange" event for that
    // item.
    EXPECT_EQ(leaf.GetEventActionCount(QStringLiteral("OnChange"), QStringLiteral("Item 2")), 1);
    EXPECT_FALSE(ByName<TTestPanel>(second, QStringLiteral("Box1")).Visible());
    EXPECT_EQ(ByName(second, QStringLiteral("Leaf2")).Parent()->Name(), "Box1");
    EXPECT_EQ(second.Page().m_Title, "Fish & <Chips>");
    // Two actions: the caption action and the message action added when building the page.
    EXPECT_EQ(second.Library().Actions().Count(), 2);
}

TEST(CorePageXML, AnEmptyPageWritesAnEmptyComponentListBeforeItsEvents)
{
    TTestPageEditor page;
    TVLXMLDocument doc;
    page.Save(doc);
    // Element order matters here: the page element's children must be exactly the component list,
    // then the event container.
    const TVLXMLElement own = TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPage"));
    const std::vector<TVLXMLElement> parts = own.ChildElements();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].Name(), "ComponentList");
    // Even with no components the list element is written, just without children.
    EXPECT_FALSE(parts[0].HasChildNodes());
    EXPECT_EQ(parts[1].Name(), "TVLEventContainer");
    // A leaf has no component list.
    TTestLeaf& leaf = page.Add<TTestLeaf>();
    // A leaf is saved alone under the page element, in attribute format, so only its own output is
    // inspected.
    TVLXMLElement leafElement = leaf.SaveToXML(doc, own, fmtAttr, 0);
    EXPECT_FALSE(TVLXMLReader::FindElement(leafElement, QStringLiteral("ComponentList")));
}

TEST(CorePageXML, ReadsTheNodeFormWhenTheRootNamesNoFormat)
{
    TTestPageEditor page;
    page.LoadBytes(ReadData(QStringLiteral("nodeform/WebPage.xml")));
    TTestLeaf& leaf = ByName(page, QStringLiteral("Nodes1"));
    // "A & B" checks that an entity in the node-form text is decoded.
    EXPECT_EQ(leaf.m_Caption, "A & B");
    EXPECT_EQ(leaf.Left(), 7);
    EXPECT_EQ(leaf.Width(), 33);
    EXPECT_TRUE(leaf.m_Checked);
    EXPECT_EQ(page.Page().m_Title, "Node title");
}

TEST(CorePageXML, SkipsUnknownElementsAndMatchesElementNamesIgnoringCase)
{
    TTestPageEditor page;
    page.LoadBytes(ReadData(QStringLiteral("lenient/WebPage.xml")));
    // The page class, an unknown class and the nested list of a leaf are skipped.
    EXPECT_EQ(Names(page.Page()), QStringList({"WebPage", "Kept1", "Boxed", "Kept2"}));
    TTestLeaf& leaf = ByName(page, QStringLiteral("Kept1"));
    // An empty item string asks for the event count on the component itself rather than on a value
    // row.
    EXPECT_EQ(leaf.GetEventActionCount(QStringLiteral("OnClick"), QString()), 1);
    EXPECT_EQ(leaf.GetValueContainer()->Count(), 1);
    EXPECT_EQ(page.Library().Actions().Count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Failures

struct TFailureCase
{
    // The fixture path relative to the data folder.
    const char* File;
    // The exact text ErrorOf must return for that fixture.
    const char* Message;
};

TEST(CorePageXML, EachFailureStopsTheReadWithItsMessageAndKeepsWhatWasRead)
{
    // The bounds quoted in the messages are the limits: width and height run from 0 to 32767, left
    // and top from -1000000 to 1000000. For example, width 40000 exceeds 32767 and height -1 is
    // below 0. The last case shows the page root is held to the left bound too, although its sizes
    // are exempt.
    const TFailureCase cases[] = {
        {"failures/integer.xml", "Invalid integer value (12px)."},
        {"failures/boolean.xml", "Invalid boolean value (true)."},
        {"failures/auto.xml", "Auto PropFormat not allowed here."},
        {"failures/event.xml", "the Event \"OnLoad\" do not exist in the container"},
        {"failures/width.xml", "Invalid Width value (40000): it must lie between 0 and 32767."},
        {"failures/height.xml", "Invalid Height value (-1): it must lie between 0 and 32767."},
        {"failures/left.xml", "Invalid Left value (1000001): it must lie between -1000000 and 1000000."},
        {"failures/top.xml", "Invalid Top value (-2147483648): it must lie between -1000000 and 1000000."},
        {"failures/rootleft.xml", "Invalid Left value (5000000): it must lie between -1000000 and 1000000."},
    };
    for (const TFailureCase& c : cases) {
        SCOPED_TRACE(c.File);
        // Each fixture gets a fresh editor, so state left by one failed read cannot affect the
        // next.
        TTestPageEditor page;
        EXPECT_EQ(ErrorOf([&] { page.LoadBytes(ReadData(QString::fromLatin1(c.File))); }), c.Message);
        // The read stops: the component that failed stays, with a valid identity.
        for (TVEComponent* component : AllComponents(page.Page())) {
            EXPECT_TRUE(IsValidComponentName(component->Name())) << component->Name().toStdString();
            EXPECT_TRUE(IsComponentIDForm(component->ID()));
        }
    }

    // A component read before a failure keeps its stored name and ID.
    TTestPageEditor page;
    // Only the failure itself matters here; its message is checked in the loop above.
    EXPECT_NE(ErrorOf([&] { page.LoadBytes(ReadData(QStringLiteral("failures/width.xml"))); }), "no exception");
    EXPECT_EQ(Names(page.Page()), QStringList({"WebPage", "Before", "Leaf2"}));
    // The exact stored ID, not just a valid one, shows a component finished before the error was
    // kept as read.
    EXPECT_EQ(ByName(page, QStringLiteral("Before")).ID(), "{00000000-0000-0000-0000-0000000000B0}");
}

// The library's actions are read on a thread of their own while the components are read: the
// result and the reported failure are those of a read from the top of the file down.
TEST(CorePageXML, TheLibraryReadBesideTheComponentsGivesTheFirstFailureOfTheFile)
{
    // The page's OnLoad event references every action, so each of the 2000 IDs appears once as a
    // reference and once as an action.
    const int count = 2000;
    const auto document = [count](const char* leaf, const char* lastEnabled, bool text = false) {
        QByteArray refs;
        QByteArray actions;
        for (int i = 1; i <= count; ++i) {
            // IDs are the 1-based index in 8-digit lower-case hex: i = 1 gives
            // "{00000001-0000-0000-0000-000000000000}" and i = 2000 gives
            // "{000007d0-0000-0000-0000-000000000000}".
            const QByteArray id = QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i, 8, 16, QLatin1Char('0')).toLatin1();
            refs += "<TVLActionID ActionID=\"" + id + "\"/>";
            // In the text variant, action 1000 becomes a text action whose RVText is the Base64 of
            // "rich". Every other action is an enabled action.
            if (text && i == count / 2)
                actions += "<TVLActionText ID=\"" + id + "\" RVText=\"" + QByteArray("rich").toBase64() + "\"/>";
            else
                actions += "<TVLActionEnabled ID=\"" + id + "\" NewEnabled=\"" + (i == count ? lastEnabled : "1") + "\"/>";
        }
        // Components come before the library in the file, so a component failure comes first in
        // file order.
        return "<VelmoraFile FileVersion=\"1.4\" PropFormat=\"attr\"><TTestPage Name=\"WebPage\"><ComponentList>"
               "<TTestLeaf Name=\"Before\"/><TTestLeaf " + QByteArray(leaf) + "/></ComponentList>"
               "<TVLEventContainer><EventList><TVLEvent Name=\"OnLoad\"><ActionList>" + refs +
               "</ActionList></TVLEvent></EventList></TVLEventContainer></TTestPage>"
               "<TVLActionLibrary DstCmp=\"nil\">" + actions + "</TVLActionLibrary></VelmoraFile>";
    };
    // Leaf holds the second leaf's attributes, LastEnabled the last action's NewEnabled, and
    // Message the expected ErrorOf result.
    const struct
    {
        const char* Leaf;
        const char* LastEnabled;
        const char* Message;
    } cases[] = {
        {R"(Name="Fine")", "0", "no exception"},
        {R"(Name="Fine")", "yes", "Invalid boolean value (yes)."},
        // Both parts fail: the components come first in the file.
        {R"(Name="Wide" Width="12px")", "yes", "Invalid integer value (12px)."},
        {R"(Name="Wide" Width="12px")", "0", "Invalid integer value (12px)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Leaf) + " / " + c.LastEnabled);
        TTestPageEditor page;
        EXPECT_EQ(ErrorOf([&] { page.LoadBytes(document(c.Leaf, c.LastEnabled)); }), c.Message);
        // After a failure only the message is checked; the library's contents are not compared.
        if (std::string(c.Message) != "no exception")
            continue;
        EXPECT_EQ(Names(page.Page()), QStringList({"WebPage", "Before", "Fine"}));
        // Every action joined the library in file order and is found by its stored ID.
        const TVLActionList& actions = page.Library().Actions();
        ASSERT_EQ(actions.Count(), count);
        // Both the order of the list and the ID lookup are checked, so an action read out of order
        // or missing from the index fails here.
        for (int i = 0; i < count; ++i) {
            const QString id = QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i + 1, 8, 16, QLatin1Char('0'));
            ASSERT_EQ(actions.GetItem(i)->ID(), id);
            ASSERT_EQ(page.Library().FindAction(id), actions.GetItem(i));
        }
        // LastEnabled "0" must have reached the last action, index 1999.
        EXPECT_FALSE(static_cast<const TVLActionEnabled*>(actions.GetItem(count - 1))->NewEnabled());
    }

    // A text action's streams belong to the thread that makes them, and setting its text asks this
    // thread's rich-text services: a library that holds one is read here.
    TTestPageEditor page;
    page.LoadBytes(document(R"(Name="Fine")", "1", true));
    ASSERT_EQ(page.Library().Actions().Count(), count);
    // Action i = 1000 (1-based) is at index 999, which is count / 2 - 1.
    auto* text = dynamic_cast<TVLActionText*>(page.Library().Actions().GetItem(count / 2 - 1));
    ASSERT_NE(text, nullptr);
    // The stream's thread affinity is the test's own thread, so the text action was created here
    // and not on the library's reading thread.
    EXPECT_EQ(text->RVStream().thread(), QThread::currentThread());
    // The Base64 text written into the document decodes back to the original bytes.
    EXPECT_EQ(text->RVStream().data(), QByteArray("rich"));
}

TEST(CorePageXML, ComponentsNestedTooDeeplyAreAReadError)
{
    // Built in memory: a file this deep is refused by the document loader already.
    TVLXMLDocument doc;
    TVLXMLElement root = doc.CreateRoot(QStringLiteral("VelmoraFile"));
    root.SetAttribute(QStringLiteral("PropFormat"), QStringLiteral("attr"));
    TVLXMLElement element = root.AppendElement(QStringLiteral("TTestPage"));
    // Each level appends a ComponentList and then a TTestPanel, so the XML is twice as deep as the
    // component nesting, which exceeds VLMaxComponentDepth by five.
    for (int i = 0; i < VLMaxComponentDepth + 5; ++i)
        element = element.AppendElement(QStringLiteral("ComponentList")).AppendElement(QStringLiteral("TTestPanel"));
    TTestPageEditor page;
    // The message states the limit as 256 levels.
    EXPECT_EQ(ErrorOf([&] { page.Load(doc); }), "Components are nested deeper than 256 levels.");
}

// ---------------------------------------------------------------------------------------------
// Bad input that loads

TEST(CorePageXML, StoredEventsThatNameNoActionAreMadeOnlyWhenAskedFor)
{
    TTestPageEditor page;
    TTestLeaf& blank = page.Add<TTestLeaf>();
    blank.SetName(QStringLiteral("Blank"));
    (void)blank.Events();  // saved with its two events, each naming no action
    TTestLeaf& acting = page.Add<TTestLeaf>();
    acting.SetName(QStringLiteral("Acting"));
    // An empty target string is passed; only the action's ID matters here.
    const QString action = page.Library().AddAction<TVLActionMessage>(QString())->ID();
    acting.Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(Ref(), action, 0);
    const QByteArray saved = page.SaveBytes();
    // The blank leaf comes first: its events are the first ones in the file.
    const QByteArray blankClick = "<TVLEvent Name=\"OnClick\">";
    // Replacements below find the first matching tag, so the blank leaf's events must appear in
    // the saved text and come first.
    ASSERT_TRUE(saved.contains(blankClick)) << saved.toStdString();

    TTestPageEditor target;
    // The first load also fills the class's knowledge of its events, so the counter is only
    // meaningful from the second load on.
    target.LoadBytes(saved);  // the first read of the kind learns its events
    // EventsMade is a static count shared by all leaves, so it is reset right before the load
    // being measured.
    TTestLeaf::EventsMade = 0;
    target.LoadBytes(saved);
    EXPECT_EQ(TTestLeaf::EventsMade, 1) << "only the leaf whose event names an action makes its events";
    TTestLeaf& read = ByName(target, QStringLiteral("Blank"));
    EXPECT_EQ(read.GetEventNames(), QStringList({"OnClick", "OnMouseOver"}));
    const TVLEvent* click = read.Events().FindEvent(QStringLiteral("OnClick"));
    EXPECT_EQ(click->ActionList().Count(), 0);
    // The event not built from the file still gets the description its name registers.
    EXPECT_EQ(click->Description(), EventDescription(QStringLiteral("OnClick")));
    EXPECT_TRUE(ByName(target, QStringLiteral("Acting")).Events().FindEvent(QStringLiteral("OnClick"))->ContainsActionID(action));
    EXPECT_NE(target.Library().FindAction(action), nullptr);
    // Skipping the blank events must not change the output: the save reproduces the input bytes
    // exactly.
    EXPECT_EQ(target.SaveBytes(), saved);

    // What a blank event does not look like is read in full, with its errors; blank events before
    // it change nothing.
    const struct
    {
        // A label for SCOPED_TRACE.
        const char* name;
        QByteArray event;  // the blank leaf's event replaced
        // The opening tag put in place of the blank leaf's tag for that event.
        QByteArray replacement;
        // How many leaves are expected to create their events during the load.
        int made;
        // Empty means the load must succeed; otherwise the exact message expected.
        std::string error;
    } cases[] = {
        {"an action ID on the event", "OnClick", "<TVLEvent ActionID=\"X\" Name=\"OnClick\">", 2, ""},
        {"an action ID on the event after a blank one", "OnMouseOver",
         "<TVLEvent ActionID=\"X\" Name=\"OnMouseOver\">", 2, ""},
        {"an event the kind does not register", "OnClick", "<TVLEvent Name=\"OnLoad\">", 1,
         "the Event \"OnLoad\" do not exist in the container"},
        {"an event the kind does not register after a blank one", "OnMouseOver", "<TVLEvent Name=\"OnLoad\">", 1,
         "the Event \"OnLoad\" do not exist in the container"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = "<TVLEvent Name=\"" + c.event + "\">";
        QByteArray data = saved;
        // indexOf finds the first occurrence, which belongs to the blank leaf because it is saved
        // first.
        const qsizetype at = data.indexOf(original);
        ASSERT_GE(at, 0);
        data.replace(at, original.size(), c.replacement);
        TTestLeaf::EventsMade = 0;
        // The same target editor is reused across cases, and each load is checked on its own
        // result.
        EXPECT_EQ(ErrorOf([&] { target.LoadBytes(data); }), c.error.empty() ? "no exception" : c.error);
        EXPECT_EQ(TTestLeaf::EventsMade, c.made);
        if (c.error.empty()) {
            const TVLEvent* read = ByName(target, QStringLiteral("Blank")).Events().FindEvent(QString::fromLatin1(c.event));
            EXPECT_EQ(read->ActionID(), QStringLiteral("X"));
            // On success the ActionID attribute survives a save, so the output equals the edited
            // input.
            EXPECT_EQ(target.SaveBytes().toStdString(), data.toStdString());
        }
    }
    // A blank event stored again after one that names an action is read: it clears that identity,
    // as a full read does.
    QByteArray twice = saved;
    const QByteArray blankOver = "<TVLEvent Name=\"OnMouseOver\">";
    // First the OnMouseOver tag becomes a second blank OnClick tag. Then the first OnClick becomes
    // one with ActionID "X". The file then holds OnClick with "X" followed by a blank OnClick for
    // the same event.
    twice.replace(twice.indexOf(blankOver), blankOver.size(), blankClick);
    twice.replace(twice.indexOf(blankClick), blankClick.size(), "<TVLEvent ActionID=\"X\" Name=\"OnClick\">");
    target.LoadBytes(twice);
    // The later blank OnClick is read and resets the ActionID the earlier one set, so it ends
    // empty.
    EXPECT_EQ(ByName(target, QStringLiteral("Blank")).Events().FindEvent(QStringLiteral("OnClick"))->ActionID(), "");
    // An empty reference container is a reference: the event is read.
    QByteArray nested = saved;
    const QByteArray emptyList = "<ActionList/>";
    // The search starts at the blank leaf's OnClick tag, so it finds that event's own empty action
    // list and not one earlier in the file.
    const qsizetype list = nested.indexOf(emptyList, nested.indexOf(blankClick));
    ASSERT_GE(list, 0) << saved.toStdString();
    nested.replace(list, emptyList.size(), "<ActionList><TVLActionIDContainer><ActionList/></TVLActionIDContainer></ActionList>");
    target.LoadBytes(nested);
    // The one empty container placed in the list counts as one reference.
    EXPECT_EQ(ByName(target, QStringLiteral("Blank")).Events().FindEvent(QStringLiteral("OnClick"))->ActionList().Count(), 1);
}

TEST(CorePageXML, MissingSizesKeepTheClassDefaultAndTheRootIsExempt)
{
    TTestPageEditor page;
    page.LoadBytes(ReadData(QStringLiteral("badinput/sizes.xml")));
    TTestLeaf& noSize = ByName(page, QStringLiteral("NoSize"));
    // With no sizes stored, the leaf keeps its class default of 60 by 20.
    EXPECT_EQ(noSize.Width(), 60);
    EXPECT_EQ(noSize.Height(), 20);
    EXPECT_EQ(ByName<TTestPanel>(page, QStringLiteral("NoHeight")).Height(), 150);
    EXPECT_EQ(ByName<TTestPanel>(page, QStringLiteral("NoHeight")).Width(), 300);
    // These are the boundary values themselves, width 32767 and left -1000000, and they are
    // accepted.
    EXPECT_EQ(ByName(page, QStringLiteral("Edges")).Width(), 32767);
    EXPECT_EQ(ByName(page, QStringLiteral("Edges")).Left(), -1000000);
    // The root's sizes lie outside the component limits and are still accepted, since the size
    // limits do not apply to it.
    EXPECT_EQ(page.Page().Width(), 2147483647);
    EXPECT_EQ(page.Page().Height(), 2147483647);
}

TEST(CorePageXML, StoredIDsAreKeptOnlyInGUIDFormAndUnique)
{
    TTestPageEditor page;
    page.LoadBytes(ReadData(QStringLiteral("badinput/ids.xml")));
    EXPECT_EQ(ByName(page, QStringLiteral("Good")).ID(), "{00000000-0000-0000-0000-0000000000A1}");
    EXPECT_EQ(page.Page().ID(), "{00000000-0000-0000-0000-0000000000F0}");
    QSet<QString> ids;
    for (TVEComponent* c : AllComponents(page.Page())) {
        EXPECT_TRUE(IsComponentIDForm(c->ID())) << c->Name().toStdString();
        ids.insert(c->ID());
        // Each ID also resolves back to the same component through the editor, so the editor's
        // index agrees with the tree.
        EXPECT_EQ(&page.Editor().GetComponentByID(c->ID()), c);
    }
    // Seven components, the page plus Good and the five named below, must have seven distinct IDs.
    EXPECT_EQ(ids.size(), 7);
    // These five share no ID with Good, so none of them took its ID.
    for (const char* name : {"Duplicate", "Lower", "Short", "Missing", "Zero"})
        EXPECT_NE(ByName(page, QString::fromLatin1(name)).ID(), "{00000000-0000-0000-0000-0000000000A1}");
}

TEST(CorePageXML, RefusedNamesAreMadeUniqueAfterTheWholeTreeAndActionsFollowThem)
{
    TTestPageEditor page;
    page.LoadBytes(ReadData(QStringLiteral("badinput/names.xml")));
    // In file order: "1bad", "Leaf1", "leaf1", "a b", "x<y>", "", "Leaf3", missing.
    EXPECT_EQ(Names(page.Page()),
              QStringList({"WebPage", "Leaf2", "Leaf1", "Leaf4", "Leaf5", "Leaf6", "Leaf7", "Leaf3", "Leaf8"}));
    // Actions on a refused, now unused name follow it; actions on a name still held stay.
    QStringList targets;
    for (int i = 0; i < page.Library().Actions().Count(); ++i)
        targets << page.Library().Actions().GetItem(i)->DstCmp();
    // Targets are listed in library order. "General Actions" names no component and is left as
    // stored.
    EXPECT_EQ(targets, QStringList({"Leaf2", "Leaf1", "Leaf5", "Leaf6", "General Actions"}));
}

TEST(CorePageXML, ARenamedFormTakesItsFieldsAlong)
{
    TTestPageEditor page;
    page.LoadBytes(ReadData(QStringLiteral("badinput/form.xml")));
    // The forms and fields appear in tree order, with the renamed forms among them.
    EXPECT_EQ(Names(page.Page()), QStringList({"WebPage", "Field1", "Form2", "Form1", "Field2", "Field3", "Form3"}));
    EXPECT_EQ(ByName(page, QStringLiteral("Field1")).m_FormName, "Form2");
    // The name of the second form is still held by the first: its fields stay with that one.
    EXPECT_EQ(ByName(page, QStringLiteral("Field2")).m_FormName, "Form1");
    // The name a field holds when its form reference does not resolve.
    EXPECT_EQ(ByName(page, QStringLiteral("Field3")).m_FormName, "--- NONE ---");
}

TEST(CorePageXML, KeywordsFallBackToTheirDefaultAndCountsAreClampedBeforeTheSetter)
{
    struct TCase
    {
        const char* Name;
        const char* BorderStyle;
        const char* Items;
        int Values;
    };
    // The trailing notes give what each leaf stores. Numbers above 500 become "500", numbers below
    // -1 become "-1", and text that is not a number ("abc") is kept with no rows. Unknown or
    // missing border keywords become "solid", and "DOTTED" is read as "dotted".
    const TCase cases[] = {
        {"Upper", "dotted", "500", 500},   // "DOTTED", Items 2000000000
        {"Evil", "solid", "-1", 0},        // "solid;} body {display:none", Items -7
        {"Missing", "solid", "abc", 0},    // no BorderStyle, Items "abc"
        {"Huge", "none", "500", 500},      // Items 99999999999999999999999
        {"Plain", "none", "3", 3},
        {"Spaced", "none", "500", 500},    // Items " 2000000000 ", which a lenient setter reads
        {"Hex", "none", "-1", 0},          // Items "-$7FFFFFFF"
    };
    TTestPageEditor page;
    page.LoadBytes(ReadData(QStringLiteral("badinput/rules.xml")));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestLeaf& leaf = ByName(page, QString::fromLatin1(c.Name));
        EXPECT_EQ(leaf.m_BorderStyle, c.BorderStyle);
        EXPECT_EQ(leaf.m_Items, c.Items);
        // Rows follow the clamped count: "500" gives 500 rows, while "-1" and "abc" give none.
        EXPECT_EQ(leaf.GetValueContainer()->Count(), c.Values);
        // The kind's rows are filled once per read; every leaf still names its main property.
        EXPECT_EQ(leaf.MainPropertyName(), QStringLiteral("Caption"));
    }
    // A missing Visibility leaves what Visible said; a present one decides.
    EXPECT_FALSE(ByName(page, QStringLiteral("Upper")).Visible());
    // Evil's stored Visibility overrides its Visible value; Upper has none, so Visible decides.
    EXPECT_TRUE(ByName(page, QStringLiteral("Evil")).Visible());
}

TEST(CorePageXML, LoadingIntoALivePageKeepsItsIdentitiesAndFollowsRenamesInItsLibrary)
{
    TTestPageEditor page;
    TTestLeaf& existing = page.Add<TTestLeaf>();
    existing.SetID(QStringLiteral("{00000000-0000-0000-0000-0000000000E1}"));
    const QString existingID = existing.ID();
    // The action targets a name that is not a valid component name. The load below moves it to the
    // component that carried that name.
    page.Library().AddAction<TVLActionCaption>(QStringLiteral("9lives"));

    TVLXMLDocument doc;
    doc.LoadFromBytes(ReadData(QStringLiteral("badinput/paste.xml")));
    const TVLXMLElement element = TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestPanel"));

    // Like a paste after a cut: stored IDs and names, one of each already held by the page.
    const QString id = page.Editor().AddComponentAt(QStringLiteral("0"), &TTestPanel::StaticClassInfo(), {0, 0}, false);
    auto& panel = dynamic_cast<TTestPanel&>(page.Editor().GetComponentByID(id));
    // The last two arguments are on here and off for the plain leaf below, which keeps its own ID
    // and name. Together they decide whether the stored IDs and names are taken.
    panel.LoadFromXML(doc, element, false, true, true);
    EXPECT_EQ(existing.ID(), existingID);
    EXPECT_EQ(existing.Name(), "Leaf1");
    ASSERT_EQ(panel.Children().Count(), 2);
    // The pasted child's stored ID equals the existing leaf's, so it is given a different one and
    // the existing leaf keeps its ID.
    EXPECT_NE(panel.Children()[0]->ID(), existingID);
    // Its stored name is held by the existing Leaf1, so it takes the next free name.
    EXPECT_EQ(panel.Children()[0]->Name(), "Leaf2");
    EXPECT_EQ(panel.Children()[1]->Name(), "Leaf3");
    EXPECT_EQ(panel.Name(), "Pasted");
    // The action on the refused invalid name now names the component that carried it.
    EXPECT_EQ(page.Library().Actions().GetItem(0)->DstCmp(), "Leaf3");

    // Without loading IDs and names the component keeps its own.
    TTestLeaf& plain = page.Add<TTestLeaf>();
    const QString plainID = plain.ID();
    const QString plainName = plain.Name();
    plain.LoadFromXML(doc, TVLXMLReader::FindElement(doc.Root(), QStringLiteral("TTestLeaf")), false, false, false);
    EXPECT_EQ(plain.ID(), plainID);
    EXPECT_EQ(plain.Name(), plainName);
    // With identity loading off, the other properties are still read from the element.
    EXPECT_EQ(plain.m_Caption, "Loose");
}

TEST(CorePageXML, LoadingADocumentIntoAPageThatHasPageActionsGivesThemOnceAndPurgesTheUnused)
{
    TTestPageEditor page;
    BuildGoldenPage(page);
    auto* onLoad = page.Library().AddAction<TVLActionMessage>(QString());
    onLoad->SetNewMessage(QStringLiteral("loaded"));
    // The page's own OnLoad event references the new action, so the saved document carries one
    // page reference.
    page.Page().Events().FindEvent(QStringLiteral("OnLoad"))->InsertActionID(Ref(), onLoad->ID(), 0);
    TVLXMLDocument doc;
    page.Save(doc);
    // Held by no reference: the load deletes it.
    page.Library().AddAction<TVLActionMessage>(QString());

    // Into the same page, without a new page first: its own references are read, not added.
    LoadPageDocument(page.Editor(), doc);
    EXPECT_EQ(page.Page().GetEventActionCount(QStringLiteral("OnLoad"), QString()), 1);
    // The caption, message and OnLoad actions remain; the unreferenced one added after the save is
    // gone.
    EXPECT_EQ(page.Library().Actions().Count(), 3);
    EXPECT_EQ(Names(page.Page()), QStringList({"WebPage", "Leaf1", "Box1", "Leaf2", "Form1"}));
    // After the load the page saves to the same bytes as the document it read.
    EXPECT_EQ(page.SaveBytes().toStdString(), doc.SaveToBytes().toStdString());
}

} // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Inputs the fuzzer found: each reads (or fails with the system's message), leaves sound
// identities, and its saved form reads back to the same bytes.

TEST(CorePageXMLFuzzFindings, ReadSoundlyAndSaveBackIdentically)
{
    const QStringList files = QDir(DataPath(QStringLiteral("fuzz"))).entryList({QStringLiteral("*.xml")}, QDir::Files);
    // An empty or missing folder would let the loop pass without checking anything, so at least
    // one fixture is required.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TTestPageEditor page;
        try {
            page.LoadBytes(ReadData(QStringLiteral("fuzz/") + file));
        } catch (const EVEError&) {
        }
        QSet<QString> ids;
        QSet<QString> names;
        for (TVEComponent* c : AllComponents(page.Page())) {
            EXPECT_TRUE(IsComponentIDForm(c->ID()));
            EXPECT_TRUE(IsValidComponentName(c->Name()));
            ids.insert(c->ID());
            // Names are case-folded, so two names differing only in case count as one and fail the
            // uniqueness check below.
            names.insert(c->Name().toCaseFolded());
        }
        // Set sizes equal to the component count mean no two components share an ID or a name
        // ignoring case.
        EXPECT_EQ(ids.size(), int(AllComponents(page.Page()).size()));
        EXPECT_EQ(names.size(), int(AllComponents(page.Page()).size()));
        const QByteArray first = page.SaveBytes();
        TTestPageEditor again;
        // The second read takes the first read's own output, and it must load without error and
        // save back the same bytes.
        EXPECT_EQ(ErrorOf([&] { again.LoadBytes(first); }), "no exception");
        EXPECT_EQ(again.SaveBytes().toStdString(), first.toStdString());
    }
}

TEST(CorePageXMLFuzzFindings, AnEventReadInTheNodeFormKeepsItsName)
{
    TTestPageEditor page;
    page.LoadBytes(ReadData(QStringLiteral("fuzz/event-node-form.xml")));
    TTestLeaf& leaf = ByName(page, QStringLiteral("Clicky"));
    EXPECT_EQ(leaf.GetEventNames(), QStringList({"OnClick", "OnMouseOver"}));
    EXPECT_EQ(leaf.GetEventActionCount(QStringLiteral("OnClick"), QString()), 1);
}

TEST(CorePageXMLFuzzFindings, ControlCharactersASaveCannotHoldAreDroppedOnReading)
{
    TTestPageEditor page;
    page.LoadBytes(ReadData(QStringLiteral("fuzz/control-characters.xml")));
    TTestLeaf& leaf = ByName(page, QStringLiteral("Plain"));
    // Items ends empty after reading this fixture.
    EXPECT_EQ(leaf.m_Items, "");
    // CR, LF and tab survive the read; the expected caption keeps them.
    EXPECT_EQ(leaf.m_Caption, "ab\r\nc\td");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// One element's attributes, odd or missing

// What one leaf read from Attributes ends as, in a page of its own (a missing string is empty),
// or the read's message. Attribute names are matched as stored, case and all; the first of two
// equal names counts.
struct TAttributeCase
{
    // Attribute text placed inside the single TTestLeaf tag.
    const char* Attributes;
    // The LeafSummary line, or the exact error text, expected for that input.
    const char* Expected;
};

// Builds a page whose own ID ends in F0, containing one leaf with the given attributes, loads it
// into page, and reduces the result to one line of text.
QString LeafSummary(TTestPageEditor& page, const char* attributes)
{
    const QByteArray file = QByteArray("<VelmoraFile PropFormat=\"attr\"><TTestPage Name=\"WebPage\" ID=\"{00000000-0000-"
                                       "0000-0000-0000000000F0}\"><ComponentList><TTestLeaf ") +
                            attributes + "/></ComponentList></TTestPage></VelmoraFile>";
    const std::string error = ErrorOf([&] { page.LoadBytes(file); });
    // On failure the message itself is the result, so one string column covers both outcomes.
    if (error != "no exception")
        return QString::fromStdString(error);
    const TVEComponentList& children = page.Page().Children();
    // Any count other than one child is reported as text, which no expected line contains.
    if (children.Count() != 1)
        return QStringLiteral("%1 children").arg(children.Count());
    const auto& leaf = dynamic_cast<const TTestLeaf&>(*children[0]);
    // The kept stored ID shows as "A1". Any other GUID-form ID that is not the page's shows as
    // "fresh". Anything else, including the page's own ID, is shown raw, so a leaf that took the
    // page's ID would stand out.
    const QString id = leaf.ID() == QLatin1String("{00000000-0000-0000-0000-0000000000A1}") ? QStringLiteral("A1")
                       : IsComponentIDForm(leaf.ID()) && leaf.ID() != page.Page().ID() ? QStringLiteral("fresh")
                                                                                         : leaf.ID();
    // For example, Left 5, Top 6, Width 7 and Height 8 give "Kept A1 5,6 7x8 [] solid/1 items=
    // checked=0 visible=1", with the caption in brackets and border style/width after it.
    return QStringLiteral("%1 %2 %3,%4 %5x%6 [%7] %8/%9 items=%10 checked=%11 visible=%12")
        .arg(leaf.Name(), id)
        .arg(leaf.Left())
        .arg(leaf.Top())
        .arg(leaf.Width())
        .arg(leaf.Height())
        .arg(leaf.m_Caption, leaf.m_BorderStyle)
        .arg(leaf.m_BorderWidth)
        .arg(leaf.m_Items)
        .arg(int(leaf.m_Checked))
        .arg(int(leaf.Visible()));
}

TEST(CorePageXML, EachAttributeOfAnElementIsReadByItsExactNameWithTheCurrentLimits)
{
    // In the Twice case the first Name, Left and Caption win. "Bad keyword" and "WebPage" are
    // refused, the latter because the page holds it, so both become Leaf1. "wavy" falls back to
    // solid, and Items -5 is clamped to -1 and 9999 to 500. The page's own ID is replaced with a
    // fresh one.
    const TAttributeCase cases[] = {
        {R"(Name="Kept" ID="{00000000-0000-0000-0000-0000000000A1}" Left="5" Top="6" Width="7" Height="8")",
         "Kept A1 5,6 7x8 [] solid/1 items= checked=0 visible=1"},
        {R"()", "Leaf1 fresh 0,0 60x20 [] solid/1 items= checked=0 visible=1"},
        {R"(Left="5")", "Leaf1 fresh 5,0 60x20 [] solid/1 items= checked=0 visible=1"},
        {R"(Name="OnlyName" Height="9")", "OnlyName fresh 0,0 60x9 [] solid/1 items= checked=0 visible=1"},
        // Names differing in case only are other, unknown attributes.
        {R"(name="Lower" id="{00000000-0000-0000-0000-0000000000A1}" left="5" WIDTH="7" caption="c")",
         "Leaf1 fresh 0,0 60x20 [] solid/1 items= checked=0 visible=1"},
        {R"(Name="Odd" Bogus="1" Caption="c" Extra="x" Checked="1")",
         "Odd fresh 0,0 60x20 [c] solid/1 items= checked=1 visible=1"},
        // Stored out of class order.
        {R"(Items="2" Checked="1" Caption="c" BorderWidth="3" BorderStyle="dotted" Height="2" Width="1" Top="4" Left="3" Name="Back")",
         "Back fresh 3,4 1x2 [c] dotted/3 items=2 checked=1 visible=1"},
        {R"(Name="Twice" Name="Again" Left="1" Left="2" Caption="a" Caption="b")",
         "Twice fresh 1,0 60x20 [a] solid/1 items= checked=0 visible=1"},
        {R"(Name="Hidden" Visible="0")", "Hidden fresh 0,0 60x20 [] solid/1 items= checked=0 visible=0"},
        {R"(Name="Shown" Visible="0" Visibility="visible")", "Shown fresh 0,0 60x20 [] solid/1 items= checked=0 visible=1"},
        {R"(Name="Keyword" BorderStyle="DOTTED" Items="9999")",
         "Keyword fresh 0,0 60x20 [] dotted/1 items=500 checked=0 visible=1"},
        {R"(Name="Bad keyword" BorderStyle="wavy" Items="-5")",
         "Leaf1 fresh 0,0 60x20 [] solid/1 items=-1 checked=0 visible=1"},
        {R"(Name="Edges" Left="-1000000" Top="1000000" Width="0" Height="32767")",
         "Edges fresh -1000000,1000000 0x32767 [] solid/1 items= checked=0 visible=1"},
        {R"(Name="Wide" Width="32768")", "Invalid Width value (32768): it must lie between 0 and 32767."},
        {R"(Name="Far" Top="-1000001")", "Invalid Top value (-1000001): it must lie between -1000000 and 1000000."},
        {R"(Name="Text" Left="1e3")", "Invalid integer value (1e3)."},
        {R"(Name="Empty" Width="")", "Invalid integer value ()."},
        {R"(Name="Flag" Checked="yes")", "Invalid boolean value (yes)."},
        {R"(Name="Page" ID="{00000000-0000-0000-0000-0000000000F0}")",
         "Page fresh 0,0 60x20 [] solid/1 items= checked=0 visible=1"},
        {R"(Name="WebPage" ID="not a guid")", "Leaf1 fresh 0,0 60x20 [] solid/1 items= checked=0 visible=1"},
        {R"(Name="Esc" Caption="a&amp;amp;b&#1;c")", "Esc fresh 0,0 60x20 [a&bc] solid/1 items= checked=0 visible=1"},
    };
    for (const TAttributeCase& c : cases) {
        SCOPED_TRACE(c.Attributes);
        // Each case loads into a fresh editor, so generated names start again from Leaf1.
        TTestPageEditor page;
        EXPECT_EQ(LeafSummary(page, c.Attributes).toStdString(), c.Expected);
    }
}
