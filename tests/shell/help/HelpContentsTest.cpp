// Reading the help's contents file: nesting, contexts, anchors, and what gives no help.

#include "HelpFixture.h"
#include "u_HelpContents.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The topics in contents order, one line each: depth, title, file, anchor and context.
void Flatten(const THelpTopic& topic, int depth, QStringList& lines)
{
    // The Context fills %5 through its own arg call after the four strings fill %1 to %4; for
    // example, depth 2 with Font, editor.html, font and 5002 gives "
    // Font|editor.html|font|5002".
    lines << QStringLiteral("%1%2|%3|%4|%5")
                 .arg(QString(depth * 2, u' '), topic.Title, topic.File, topic.Anchor)
                 .arg(topic.Context);
    // Children follow their parent one depth deeper, so the lines list the tree depth-first, in
    // file order, starting with the root at depth 0.
    for (const THelpTopic& child : topic.Children)
        Flatten(child, depth + 1, lines);
}

struct TContentsCase
{
    const char* name;
    // The contents file's text; null: no file at all.
    const char* xml;
    // What IsValid must report; when false, the topics are not compared, and the test checks
    // instead that the contents are empty.
    bool valid;
    // The topics read, flattened.
    QStringList topics;
};

TEST(HelpContents, ReadsTheTopicTreeAndRefusesWhatIsNoHelp)
{
    // In the first case, "#font" is split off into the anchor, "./last.html" stays as written, and
    // a context of "x" or none reads as 0. In the second case, a refused file also drops the
    // topic's children, so "Under" goes although a.html lies inside the folder.
    const TContentsCase cases[] = {
        {"nested topics in their order, anchors and contexts",
         R"(<?xml version="1.0" encoding="UTF-8"?>
            <contents title="Velmora Help" file="index.html">
              <topic title="First" file="first.html" context="3000"/>
              <topic title="Editor" file="editor.html" context="5000">
                <topic title="Font" file="editor.html#font" context="5002"/>
                <topic title="Deeper" file="sub/deep.html">
                  <topic title="Deepest" file="sub/deep.html#end"/>
                </topic>
              </topic>
              <topic title="Last" file="./last.html" context="x"/>
            </contents>)",
         true,
         {"Velmora Help|index.html||0", "  First|first.html||3000", "  Editor|editor.html||5000",
          "    Font|editor.html|font|5002", "    Deeper|sub/deep.html||0", "      Deepest|sub/deep.html|end|0",
          "  Last|./last.html||0"}},
        {"files that would leave the folder are refused with their topics",
         R"(<contents title="Help" file="index.html">
              <topic title="Up" file="../outside.html" context="1"><topic title="Under" file="a.html"/></topic>
              <topic title="Up inside" file="a/../../b.html"/>
              <topic title="Absolute" file="/etc/passwd"/>
              <topic title="Drive" file="C:/page.html"/>
              <topic title="Web" file="http://example.com/page.html"/>
              <topic title="Back slash" file="..\page.html"/>
              <topic title="None" file=""/>
              <topic title="Kept" file="kept.html#top"/>
            </contents>)",
         true, {"Help|index.html||0", "  Kept|kept.html|top|0"}},
        {"a root page outside the folder is no help", R"(<contents title="Help" file="../index.html"/>)", false, {}},
        {"damaged XML is no help", R"(<contents title="Help" file="index.html"><topic title="A" file="a.html">)", false, {}},
        {"another root element is no help", R"(<help title="Help" file="index.html"/>)", false, {}},
        {"an empty file is no help", "", false, {}},
        {"a missing file is no help", nullptr, false, {}},
    };
    for (const TContentsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so the missing-file case finds nothing left from an
        // earlier one.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("help/contents.xml"));
        // A null text leaves the file unwritten, while "" writes an empty file; these are two
        // separate cases.
        if (c.xml)
            WriteTestFile(file, QByteArray(c.xml));
        const THelpContents contents = THelpContents::Load(file);
        EXPECT_EQ(contents.IsValid(), c.valid);
        if (!c.valid) {
            // An invalid contents still has a root to ask, with no children and no context; 3000
            // is a context that only the first case's text declares.
            EXPECT_TRUE(contents.Root().Children.empty());
            EXPECT_EQ(contents.FindContext(3000), nullptr);
            continue;
        }
        QStringList topics;
        Flatten(contents.Root(), 0, topics);
        EXPECT_EQ(topics, c.topics);
        // Folder is the absolute path of the folder that holds contents.xml, here dir/help.
        EXPECT_EQ(contents.Folder(), QDir(dir.filePath(QStringLiteral("help"))).absolutePath());
    }
}

TEST(HelpContents, ContextsAddressesAndTheTopicOfAPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("help/contents.xml"));
    WriteTestFile(file, R"(<contents title="Velmora Help" file="index.html">
                             <topic title="Editor" file="editor.html" context="5000">
                               <topic title="Font" file="editor.html#font" context="5002"/>
                             </topic>
                             <topic title="Only anchors" file="anchors.html#one"/>
                           </contents>)");
    const THelpContents contents = THelpContents::Load(file);
    ASSERT_TRUE(contents.IsValid());
    const QString folder = contents.Folder();

    // A context gives its topic; 0 and an unknown context give the contents page.
    EXPECT_EQ(contents.TopicOfContext(5002).Title, QStringLiteral("Font"));
    EXPECT_EQ(contents.TopicOfContext(5000).Title, QStringLiteral("Editor"));
    // TopicOfContext returns a reference, so comparing addresses proves that the root itself is
    // returned; 3000 belongs to no topic in this file.
    for (int unknown : {0, -1, 4999, 3000})
        EXPECT_EQ(&contents.TopicOfContext(unknown), &contents.Root()) << unknown;
    // The expected address joins the folder and the topic's file, and the anchor becomes the URL
    // fragment.
    QUrl font = QUrl::fromLocalFile(folder + QStringLiteral("/editor.html"));
    font.setFragment(QStringLiteral("font"));
    EXPECT_EQ(contents.PageUrl(contents.TopicOfContext(5002)), font);
    EXPECT_EQ(contents.PageUrl(contents.Root()), QUrl::fromLocalFile(folder + QStringLiteral("/index.html")));

    // The topic a shown address belongs to: exact anchor, else the page's own topic, else the first.
    struct TUrlCase
    {
        QString path;
        QString fragment;
        const char* topic;  // nullptr: none
    };
    // "/sub/../editor.html" resolves back to editor.html inside the folder, while
    // "/../elsewhere/editor.html" leaves it, so a matching file name alone finds no topic.
    const TUrlCase urls[] = {
        {QStringLiteral("/editor.html"), QStringLiteral("font"), "Font"},
        {QStringLiteral("/editor.html"), QString(), "Editor"},
        {QStringLiteral("/editor.html"), QStringLiteral("other"), "Editor"},
        {QStringLiteral("/sub/../editor.html"), QString(), "Editor"},
        {QStringLiteral("/anchors.html"), QStringLiteral("two"), "Only anchors"},
        {QStringLiteral("/unlisted.html"), QString(), nullptr},
        {QStringLiteral("/../elsewhere/editor.html"), QString(), nullptr},
    };
    for (const TUrlCase& u : urls) {
        QUrl url = QUrl::fromLocalFile(folder + u.path);
        if (!u.fragment.isEmpty())
            url.setFragment(u.fragment);
        // A null topic is the expected answer for pages that are not listed or lie outside the
        // folder.
        const THelpTopic* topic = contents.TopicOfUrl(url);
        if (u.topic) {
            ASSERT_NE(topic, nullptr) << url.toString().toStdString();
            EXPECT_EQ(topic->Title, QString::fromLatin1(u.topic)) << url.toString().toStdString();
        } else {
            EXPECT_EQ(topic, nullptr) << url.toString().toStdString();
        }
    }
    // A web address is outside the help folder, even when its path names a listed page.
    EXPECT_FALSE(contents.IsInside(QUrl(QStringLiteral("https://example.com/editor.html"))));
}

} // namespace
