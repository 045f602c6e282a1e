// Tests of the dispatchers: handler order, tokens, changes during a fire, exceptions and arguments.

#include "CoreDispatcher.h"

#include "VEAssert.h"

#include <QBuffer>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TLog = std::vector<std::string>;

// A window or component listening to the library list; records every call with its own name.
class TListener
{
public:
    // Keeps a reference to the shared log, so the log must outlive the listener.
    TListener(std::string name, TLog& log) : m_Name(std::move(name)), m_Log(log) {}
    virtual ~TListener() = default;

    // Logs the call, then runs m_OnCall if set. The tests use this hook to act on the dispatcher
    // in the middle of a Fire, or to throw.
    void Changed(QObject*) { m_Log.push_back(m_Name + ".Changed"); if (m_OnCall) m_OnCall(); }
    // A second method on the same object, so two registrations can differ only by method.
    void Other(QObject*) { m_Log.push_back(m_Name + ".Other"); }

    std::function<void()> m_OnCall;
    // Holds this listener's registration. Destroying the listener destroys the token, which
    // removes the registration.
    TDispatcherToken m_Token;

private:
    std::string m_Name;
    TLog& m_Log;
};

// Used to register a base-class method through a derived object.
class TDerivedListener : public TListener
{
    using TListener::TListener;
};

// A registration is identified by the object and method pair. A repeated pair, a null object or a
// null method each return an unregistered token and add nothing. Find reports the position in
// registration order, or -1.
TEST(CoreDispatcher, OrderDuplicatesAndFind)
{
    TLog log;
    TListener a("a", log), b("b", log);
    TDisp_LibListUpdated disp;

    TDispatcherToken t1 = disp.Register(&a, &TListener::Changed);
    TDispatcherToken t2 = disp.Register(&b, &TListener::Changed);
    TDispatcherToken dup = disp.Register(&a, &TListener::Changed);
    TDispatcherToken t3 = disp.Register(&a, &TListener::Other);
    TDispatcherToken empty1 = disp.Register(static_cast<TListener*>(nullptr), &TListener::Changed);
    TDispatcherToken empty2 = disp.Register(&a, static_cast<void (TListener::*)(QObject*)>(nullptr));

    EXPECT_TRUE(t1.IsRegistered() && t2.IsRegistered() && t3.IsRegistered());
    EXPECT_FALSE(dup.IsRegistered() || empty1.IsRegistered() || empty2.IsRegistered());
    EXPECT_EQ(disp.Count(), 3);
    EXPECT_EQ(disp.Find(&a, &TListener::Changed), 0);
    EXPECT_EQ(disp.Find(&b, &TListener::Changed), 1);
    EXPECT_EQ(disp.Find(&a, &TListener::Other), 2);
    EXPECT_EQ(disp.Find(&b, &TListener::Other), -1);

    disp.Fire(nullptr);
    // Fire calls handlers in registration order, including both methods of the same object.
    EXPECT_EQ(log, (TLog{"a.Changed", "b.Changed", "a.Other"}));

    // Dropping the refused duplicate's token leaves the first registration alone.
    dup.Reset();
    EXPECT_EQ(disp.Count(), 3);
}

TEST(CoreDispatcher, RegisteringAgainPutsTheHandlerLast)
{
    TLog log;
    TListener a("a", log), b("b", log), c("c", log);
    TDisp_LibListUpdated disp;
    TDispatcherToken ta = disp.Register(&a, &TListener::Changed);
    TDispatcherToken tb = disp.Register(&b, &TListener::Changed);
    TDispatcherToken tc = disp.Register(&c, &TListener::Changed);

    // Unregistering by pair also clears the token that was returned for it. Unregistering an
    // absent pair changes nothing.
    disp.Unregister(&a, &TListener::Changed);
    disp.Unregister(&a, &TListener::Other); // not present: nothing happens
    EXPECT_FALSE(ta.IsRegistered());
    ta = disp.Register(&a, &TListener::Changed);
    // Resetting a token removes its registration, and registering again appends at the end. That
    // is why the order becomes c, a, b.
    tb.Reset();
    tb = disp.Register(&b, &TListener::Changed);

    disp.Fire(nullptr);
    EXPECT_EQ(log, (TLog{"c.Changed", "a.Changed", "b.Changed"}));
}

TEST(CoreDispatcher, TokensUnregisterAndOutliveTheirDispatcher)
{
    TLog log;
    TDisp_LibListUpdated disp;
    {
        // The listener is derived but registers a base-class method. It keeps the token in its own
        // field, so the registration ends with the object.
        auto gone = std::make_unique<TDerivedListener>("gone", log);
        gone->m_Token = disp.Register(gone.get(), &TListener::Changed); // method of a base class
        EXPECT_EQ(disp.Count(), 1);
        // Moving a token moves the registration with it and leaves the source unregistered. Moving
        // it back restores ownership to the listener.
        TDispatcherToken moved = std::move(gone->m_Token);
        EXPECT_FALSE(gone->m_Token.IsRegistered());
        EXPECT_TRUE(moved.IsRegistered());
        gone->m_Token = std::move(moved);
    }
    // The listener was destroyed at the end of the block, and its token removed it from the
    // dispatcher.
    EXPECT_EQ(disp.Count(), 0);
    disp.Fire(nullptr);
    EXPECT_TRUE(log.empty());

    TListener late("late", log);
    auto shortLived = std::make_unique<TDisp_LibListUpdated>();
    late.m_Token = shortLived->Register(&late, &TListener::Changed);
    // Destroying the dispatcher first leaves the token reporting that it is no longer registered.
    shortLived.reset();
    EXPECT_FALSE(late.m_Token.IsRegistered());
    late.m_Token.Reset(); // nothing to do, and no access to the freed dispatcher
}

// Three listeners a, b, c registered in that order; what a does during a Fire.
struct TDuringFireCase
{
    const char* Name;
    // b is passed as an owning pointer so a case can destroy that receiver in the middle of a
    // Fire.
    std::function<void(TDisp_LibListUpdated&, TListener& a, std::unique_ptr<TListener>& b, TListener& c, TLog&)> Act;
    TLog FirstFire;
    TLog SecondFire;
};

TEST(CoreDispatcher, ChangesDuringFireAreSafe)
{
    // Lives outside the loop so the "register" case can keep d across both Fires. It is reset
    // before each case and at the end.
    std::unique_ptr<TListener> d; // registered by a during the first Fire
    const TDuringFireCase cases[] = {
        {"unregister a later handler",
         [](auto& disp, auto&, auto& b, auto&, auto&) { disp.Unregister(b.get(), &TListener::Changed); },
         {"a.Changed", "c.Changed"}, {"a.Changed", "c.Changed"}},
        {"destroy a later receiver",
         [](auto&, auto&, auto& b, auto&, auto&) { b.reset(); },
         {"a.Changed", "c.Changed"}, {"a.Changed", "c.Changed"}},
        {"unregister itself",
         [](auto&, auto& a, auto&, auto&, auto&) { a.m_Token.Reset(); },
         {"a.Changed", "b.Changed", "c.Changed"}, {"b.Changed", "c.Changed"}},
        {"register a new handler",
         [&d](auto& disp, auto&, auto&, auto&, auto& log) {
             // Creates d at most once per case. It is registered during the first Fire, is not
             // called in that Fire, and is called in the next one.
             if (!d) {
                 d = std::make_unique<TListener>("d", log);
                 d->m_Token = disp.Register(d.get(), &TListener::Changed);
             }
         },
         {"a.Changed", "b.Changed", "c.Changed"}, {"a.Changed", "b.Changed", "c.Changed", "d.Changed"}},
        {"fire again inside",
         [](auto& disp, auto& a, auto&, auto&, auto&) {
             // Cleared before the nested Fire; otherwise a would trigger yet another Fire. In the
             // expected log, the nested Fire runs a, b and c completely before the outer Fire
             // continues with b and c.
             a.m_OnCall = nullptr;
             disp.Fire(nullptr);
         },
         {"a.Changed", "a.Changed", "b.Changed", "c.Changed", "b.Changed", "c.Changed"},
         {"a.Changed", "b.Changed", "c.Changed"}},
    };
    for (const TDuringFireCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLog log;
        d.reset();
        TDisp_LibListUpdated disp;
        TListener a("a", log), cl("c", log);
        auto b = std::make_unique<TListener>("b", log);
        a.m_Token = disp.Register(&a, &TListener::Changed);
        b->m_Token = disp.Register(b.get(), &TListener::Changed);
        cl.m_Token = disp.Register(&cl, &TListener::Changed);
        // Captures the dispatcher, the listeners and the log by reference. Inside the lambda, c is
        // the case and cl is listener c.
        a.m_OnCall = [&] { c.Act(disp, a, b, cl, log); };

        disp.Fire(nullptr);
        EXPECT_EQ(log, c.FirstFire);
        log.clear();
        // Cleared so the second Fire shows only the state the first Fire left behind.
        a.m_OnCall = nullptr;
        disp.Fire(nullptr);
        EXPECT_EQ(log, c.SecondFire);
    }
    d.reset();
}

TEST(CoreDispatcher, HandlerExceptionReachesTheCallerAndStopsTheRest)
{
    TLog log;
    TDisp_LibListUpdated disp;
    TListener a("a", log), b("b", log), c("c", log);
    a.m_Token = disp.Register(&a, &TListener::Changed);
    b.m_Token = disp.Register(&b, &TListener::Changed);
    c.m_Token = disp.Register(&c, &TListener::Changed);
    // The throw stops Fire, so c is skipped and the exception reaches the caller. The
    // registrations survive, so the next Fire calls all three listeners.
    b.m_OnCall = [] { throw EVEError("Cannot render the rich text"); };

    EXPECT_THROW(disp.Fire(nullptr), EVEError);
    EXPECT_EQ(log, (TLog{"a.Changed", "b.Changed"}));

    log.clear();
    b.m_OnCall = nullptr;
    disp.Fire(nullptr);
    EXPECT_EQ(log, (TLog{"a.Changed", "b.Changed", "c.Changed"}));
}

// A rich-text service that answers requests; what it writes into the out-argument is scripted.
class TRichTextService
{
public:
    // A null answer makes this service write nothing into the out-argument.
    explicit TRichTextService(const char* answer) : m_Answer(answer) {}

    // Records the out-argument as the call found it, then appends the answer and the path. The
    // path is empty in these tests.
    void GetHTML(TRichTextSender, QBuffer*, const QString& path, QString& html)
    {
        m_Seen.push_back(html);
        if (m_Answer)
            html += QString::fromLatin1(m_Answer) + path;
    }
    void GetCSS(TVEComponent*, TVLActionLibrary*, const QList<TVEComponent*>&, QString& css)
    {
        m_Seen.push_back(css);
        if (m_Answer)
            css += QString::fromLatin1(m_Answer);
    }

    const char* m_Answer;
    QStringList m_Seen; // the out-argument as each call found it
};

struct TOutCase
{
    const char* Name;
    std::vector<const char*> Answers; // one service per entry; nullptr writes nothing
    QString Expected;
};

// Worked case: with answers "one" and "two", each service finds an empty string, and the caller
// ends with "two". With no handler at all, "stale" still becomes empty.
TEST(CoreDispatcher, OutArgumentsAreClearedBeforeEveryHandler)
{
    const TOutCase cases[] = {
        {"no handler", {}, QString()},
        {"one", {"one"}, QStringLiteral("one")},
        {"last one wins", {"one", "two"}, QStringLiteral("two")},
        {"silent last handler leaves it empty", {"one", nullptr}, QString()},
    };
    for (const TOutCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TRichTextService>> services;
        std::vector<TDispatcherToken> tokens;
        TDisp_CompRVGetHTML getHTML;
        TDisp_CompRVGetCSS getCSS;
        for (const char* answer : c.Answers) {
            services.push_back(std::make_unique<TRichTextService>(answer));
            tokens.push_back(getHTML.Register(services.back().get(), &TRichTextService::GetHTML));
            tokens.push_back(getCSS.Register(services.back().get(), &TRichTextService::GetCSS));
        }
        QString html = QStringLiteral("stale");
        getHTML.Fire(static_cast<TVEComponent*>(nullptr), nullptr, QString(), html);
        EXPECT_EQ(html, c.Expected);
        QString css = QStringLiteral("stale");
        getCSS.Fire(nullptr, nullptr, {}, css);
        EXPECT_EQ(css, c.Expected);
        // Each service saw an empty out-argument in both the HTML and the CSS Fire.
        for (const auto& service : services)
            EXPECT_EQ(service->m_Seen, (QStringList{QString(), QString()}));
    }
}

// Receives every message and writes down the arguments it got, to check each Fire passes them on.
class TEverything
{
public:
    void Position(TVEComponent* c) { Add("position", c); }
    void CSS(TVEComponent* page, TVLActionLibrary* library, const QList<TVEComponent*>& list, QString& css)
    {
        Add("css", page);
        Add("library", library);
        Add(QString::number(list.size()));
        css = QStringLiteral("p {}");
    }
    void HTML(TRichTextSender s, QBuffer* stream, const QString& path, QString& html)
    {
        Add("html", std::get<TVLAction*>(s));
        Add("stream", stream);
        Add(path);
        html = QStringLiteral("<p>");
    }
    void Clean(TRichTextSender s, QBuffer* stream)
    {
        Add("clean", std::get<TVEComponent*>(s));
        Add("stream", stream);
    }
    void Text2RV(TRichTextSender s, const QString& text, const QString& align, const QString& font, int size,
                 std::uint32_t color, bool bold, bool italic)
    {
        Add("text2rv", std::get<TVEComponent*>(s));
        Add(QStringList{text, align, font, QString::number(size), QString::number(color), QString::number(bold),
                        QString::number(italic)}
                .join(u','));
    }
    void Lib(QObject* form) { Add("lib", form); }
    void Rect(const QRect& r)
    {
        Add(QStringLiteral("rect %1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
        m_RectSeen.push_back(&r);
    }
    void Show() { Add("show"); }
    void Hide() { Add("hide"); }
    void Progress(const void* sender, const QString& description, const QString& step, int position, int max)
    {
        Add("progress", sender);
        Add(QStringList{description, step, QString::number(position), QString::number(max)}.join(u','));
    }

    QStringList m_Calls;
    std::vector<const QRect*> m_RectSeen;

private:
    void Add(const QString& s) { m_Calls.append(s); }
    // Writes the pointer as an integer, so the expected list can compare identities without
    // dereferencing anything.
    void Add(const char* what, const void* p)
    {
        m_Calls.append(QString::fromLatin1(what) + u' ' + QString::number(reinterpret_cast<quintptr>(p)));
    }
};

TEST(CoreDispatcher, EveryMessagePassesItsArgumentsInOrder)
{
    TCoreDispatchers d;
    TEverything r, r2;
    std::vector<TDispatcherToken> tokens;
    tokens.push_back(d.CompPositionUpdated.Register(&r, &TEverything::Position));
    tokens.push_back(d.CompRVGetCSS.Register(&r, &TEverything::CSS));
    tokens.push_back(d.CompRVGetHTML.Register(&r, &TEverything::HTML));
    tokens.push_back(d.CompCleanStylesOfRVStream.Register(&r, &TEverything::Clean));
    tokens.push_back(d.CompText2RV.Register(&r, &TEverything::Text2RV));
    tokens.push_back(d.LibListUpdated.Register(&r, &TEverything::Lib));
    tokens.push_back(d.VEViewRectChanged.Register(&r, &TEverything::Rect));
    tokens.push_back(d.VEViewRectChanged.Register(&r2, &TEverything::Rect));
    tokens.push_back(d.ProgressShow.Register(&r, &TEverything::Show));
    tokens.push_back(d.ProgressHide.Register(&r, &TEverything::Hide));
    tokens.push_back(d.ProgressChange.Register(&r, &TEverything::Progress));

    // Three distinct ints provide three distinct addresses, cast to the argument types. The
    // handlers here only print these pointers.
    int anchors[3] = {};
    auto* comp = reinterpret_cast<TVEComponent*>(&anchors[0]);
    auto* action = reinterpret_cast<TVLAction*>(&anchors[1]);
    auto* library = reinterpret_cast<TVLActionLibrary*>(&anchors[2]);
    QBuffer stream;
    QObject form;
    const auto id = [](const void* p) { return QString::number(reinterpret_cast<quintptr>(p)); };

    d.CompPositionUpdated.Fire(comp);
    QString css;
    // The list holds two entries, so the CSS handler records "2".
    d.CompRVGetCSS.Fire(comp, library, {comp, comp}, css);
    QString html;
    // The sender variant holds the action pointer. The HTML handler reads it with std::get, which
    // throws if another alternative is held.
    d.CompRVGetHTML.Fire(action, &stream, QStringLiteral("/out"), html);
    d.CompCleanStylesOfRVStream.Fire(comp, &stream);
    // The handler records the colour as the decimal form of this value and the two flags as 1 and
    // 0.
    d.CompText2RV.Fire(comp, QStringLiteral("Text1"), QString(), QStringLiteral("Arial"), 10, 0x123456, true, false);
    d.LibListUpdated.Fire(&form);
    QRect rect(1, 2, 30, 40);
    // Both view-rectangle listeners receive this one Fire.
    d.VEViewRectChanged.Fire(rect);
    d.ProgressShow.Fire();
    d.ProgressChange.Fire(comp, QStringLiteral("Exporting"), QStringLiteral("Generating HTML File"), 3, 12);
    d.ProgressHide.Fire();

    EXPECT_EQ(css, QStringLiteral("p {}"));
    EXPECT_EQ(html, QStringLiteral("<p>"));
    const QStringList expected = {
        "position " + id(comp), "css " + id(comp), "library " + id(library), QStringLiteral("2"), "html " + id(action), "stream " + id(&stream),
        QStringLiteral("/out"), "clean " + id(comp), "stream " + id(&stream), "text2rv " + id(comp),
        QStringLiteral("Text1,,Arial,10,") + QString::number(0x123456) + QStringLiteral(",1,0"),
        "lib " + id(&form), QStringLiteral("rect 1 2 30 40"), QStringLiteral("show"), "progress " + id(comp),
        QStringLiteral("Exporting,Generating HTML File,3,12"), QStringLiteral("hide")};
    EXPECT_EQ(r.m_Calls, expected);
    // Both view-rectangle handlers get the dispatcher's one copy, not the caller's rectangle.
    ASSERT_EQ(r.m_RectSeen.size(), 1u);
    ASSERT_EQ(r2.m_RectSeen.size(), 1u);
    EXPECT_EQ(r.m_RectSeen[0], r2.m_RectSeen[0]);
    EXPECT_NE(r.m_RectSeen[0], &rect);
}

} // namespace
