// The help window on the repository's pages and on small folders: every topic's page and title,
// links, the contents following the page, Back and Forward, the search of titles, and nothing shown
// from outside the folder.

#include "HelpFixture.h"
#include "f_Help.h"

#include <QCryptographicHash>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Calls visit on the topic before its children, then walks each child the same way in order. The
// small folder below is therefore visited as Velmora Help, Placing components, The text editor,
// Font, Paragraph, Saving and exporting, the order its contents tree lists them.
void ForEachTopic(const THelpTopic& topic, const std::function<void(const THelpTopic&)>& visit)
{
    visit(topic);
    for (const THelpTopic& child : topic.Children)
        ForEachTopic(child, visit);
}

// The anchor names the page defines.
QStringList AnchorsOf(const QTextDocument& document)
{
    // Appends every anchor name of every fragment in every block. A fragment can carry several
    // names, and duplicates are kept, so callers should only ask whether a name is contained.
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            names << it.fragment().charFormat().anchorNames();
    return names;
}

// The titles of the contents lines shown, indented by depth.
QStringList ShownLines(const QTreeWidget& tree)
{
    QStringList lines;
    // The walk is held in a std::function so the lambda can call itself through the captured
    // reference.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        // Returning before the children prunes the whole subtree, so a line shows only if it and
        // every ancestor are visible.
        if (item->isHidden())
            return;
        // Two spaces per level: Font, under The text editor, under the root, comes out as four
        // spaces then Font.
        lines << QString(depth * 2, u' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

// Clicks the link to Href in the page shown, where it is drawn.
void ClickLink(QTextBrowser& browser, const QString& href)
{
    QTextDocument& document = *browser.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Only the first fragment whose format is an anchor with exactly this href is clicked.
            // The comparison is on the raw href text, not on a resolved URL.
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(&document);
            // Aims at the middle of the fragment so the point falls inside the link's glyphs and
            // not on the boundary with the text before it. A fragment at 10 of length 6 gives
            // position 13.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            browser.setTextCursor(cursor);
            // Scrolls first because the click is given in viewport coordinates. A link below the
            // visible part would otherwise be clicked outside the viewport.
            browser.ensureCursorVisible();
            const QPoint point = browser.cursorRect(cursor).center();
            QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, point);
            return;
        }
    // Reached only when no fragment matched. The test is marked failed but goes on.
    ADD_FAILURE() << "no link to " << href.toStdString();
}

TEST(HelpFolder, TheBuildCopiesTheRepositorysHelpBesideTheProgram)
{
    // Walks the repository's help folder recursively and checks that each file has a
    // byte-identical copy at the same relative path in the built folder. Extra files in the built
    // folder are not checked.
    QDirIterator files(SourceHelpFolder(), QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        const QString relative = QDir(SourceHelpFolder()).relativeFilePath(file);
        QFile source(file);
        QFile copy(QDir(BuiltHelpFolder()).filePath(relative));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << relative.toStdString() << " is not beside the program";
        EXPECT_EQ(copy.readAll(), source.readAll()) << relative.toStdString() << " differs from the repository's";
        ++count;
    }
    // More than two files must have been compared, so an empty or nearly empty source folder
    // cannot pass by comparing nothing.
    EXPECT_GT(count, 2);
}

TEST(HelpFolder, EveryTopicsPageExistsAndShowsItsTitle)
{
    const THelpContents contents = THelpContents::Load(BuiltHelpFolder() + QStringLiteral("/contents.xml"));
    ASSERT_TRUE(contents.IsValid());
    EXPECT_EQ(contents.Root().Title, QStringLiteral("Velmora Help"));
    // The contexts the program opens.
    for (int context : {3000, 3001, 5000, 5002, 5003, 5004})
        EXPECT_NE(contents.FindContext(context), nullptr) << context;

    // The window is given its own copy of the contents. Topics taken from contents would therefore
    // never compare equal to SelectedTopic's pointer, which is why the walk below starts from
    // help.Contents().
    TForm_Help help(THelpContents(contents), nullptr);
    int topics = 0;
    ForEachTopic(help.Contents().Root(), [&](const THelpTopic& topic) {
        SCOPED_TRACE(topic.Title.toStdString());
        ++topics;
        const QString page = QDir(contents.Folder()).filePath(topic.File);
        // An ASSERT inside the lambda returns only from the lambda. A failure ends the checks for
        // this topic, and ForEachTopic still visits the rest.
        ASSERT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
        help.ShowTopic(topic);
        // The browser's source must equal the URL the contents builds for the topic, anchor part
        // included.
        EXPECT_EQ(help.Browser().source(), contents.PageUrl(topic));
        EXPECT_FALSE(help.Browser().toPlainText().trimmed().isEmpty());
        // A topic without an anchor stands for a whole page, so the page title and the styled
        // heading are checked. A topic with one only has to name an anchor the page defines.
        if (topic.Anchor.isEmpty()) {
            EXPECT_EQ(help.PageTitle(), topic.Title);
            // The folder's style sheet is applied: headings in its blue.
            QTextBlock heading = help.Browser().document()->begin();
            // Takes the first level-1 heading block. Its character format carries the colour the
            // style sheet gave it.
            while (heading.isValid() && heading.blockFormat().headingLevel() != 1)
                heading = heading.next();
            ASSERT_TRUE(heading.isValid());
            EXPECT_EQ(heading.charFormat().foreground().color(), QColor(0x1f, 0x4e, 0x9a));
        } else
            EXPECT_TRUE(AnchorsOf(*help.Browser().document()).contains(topic.Anchor)) << topic.Anchor.toStdString();
        ASSERT_NE(help.SelectedTopic(), nullptr);
        EXPECT_EQ(help.SelectedTopic(), &topic);
    });
    // More than six topics were visited, so a contents that loads but is nearly empty does not
    // pass.
    EXPECT_GT(topics, 6);

    // Every picture a page shows is in the folder.
    QDirIterator pages(contents.Folder(), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString page = pages.next();
        // Loads every html file directly, including pages no topic names, so pictures on unlisted
        // pages are checked too.
        help.Browser().setSource(QUrl::fromLocalFile(page));
        QTextDocument& document = *help.Browser().document();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QString name = it.fragment().charFormat().toImageFormat().name();
                    // Picture names resolve against the page's own URL, so images/a.png on a page
                    // in a sub-folder points into that sub-folder. The result must be inside the
                    // folder and an existing file.
                    const QUrl picture = QUrl::fromLocalFile(page).resolved(QUrl(name));
                    EXPECT_TRUE(contents.IsInside(picture) && QFileInfo(picture.toLocalFile()).isFile())
                        << page.toStdString() << ": " << name.toStdString();
                }
    }
}

// A small help folder: a contents page with links, two topics and a nested one.
class HelpWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary directory with the help folder in it and one page
        // beside the folder.
        ASSERT_TRUE(m_Dir.isValid());
        const QString folder = m_Dir.filePath(QStringLiteral("help"));
        // Three topics under the root: The text editor holds Font, which shares editor.html
        // through #font, and Paragraph. Saving and exporting has no context number.
        WriteTestFile(folder + QStringLiteral("/contents.xml"), R"(<contents title="Velmora Help" file="index.html">
              <topic title="Placing components" file="placing.html" context="10"/>
              <topic title="The text editor" file="editor.html" context="5000">
                <topic title="Font" file="editor.html#font" context="5002"/>
                <topic title="Paragraph" file="paragraph.html" context="5003"/>
              </topic>
              <topic title="Saving and exporting" file="files.html"/>
            </contents>)");
        // The contents page links to a folder page, to an anchor, to a web address, to a mail
        // address, to a page one level up and to a file address outside the folder.
        WriteTestFile(folder + QStringLiteral("/index.html"),
                      HelpPage(QStringLiteral("Velmora Help"),
                               "<p><a href=\"placing.html\">placing</a> <a href=\"editor.html#font\">font</a> "
                               "<a href=\"https://example.com/velmora\">web</a> <a href=\"mailto:help@example.com\">mail</a> "
                               "<a href=\"../outside.html\">outside</a> <a href=\"file:///etc/hostname\">system</a></p>"));
        WriteTestFile(folder + QStringLiteral("/placing.html"), HelpPage(QStringLiteral("Placing components")));
        QByteArray longText;
        // Eighty paragraphs before and after the font anchor make editor.html tall enough that
        // showing the anchor must move the scroll bar away from zero.
        for (int i = 0; i < 80; ++i)
            longText += "<p>Line " + QByteArray::number(i) + "</p>";
        WriteTestFile(folder + QStringLiteral("/editor.html"),
                      HelpPage(QStringLiteral("The text editor"), longText + "<h2><a name=\"font\"></a>Font</h2>" + longText));
        WriteTestFile(folder + QStringLiteral("/paragraph.html"), HelpPage(QStringLiteral("Paragraph")));
        WriteTestFile(folder + QStringLiteral("/files.html"), HelpPage(QStringLiteral("Saving and exporting")));
        WriteTestFile(m_Dir.filePath(QStringLiteral("outside.html")), HelpPage(QStringLiteral("Outside")));
        m_Help = std::make_unique<TForm_Help>(THelpContents::Load(folder + QStringLiteral("/contents.xml")), nullptr);
        ASSERT_TRUE(m_Help->Contents().IsValid());
        // Records each URL the window hands over and reports it handled. Only web and mail links
        // are expected to arrive here.
        m_Help->OnOpenUrl = [this](const QUrl& url) {
            m_Opened << url;
            return true;
        };
        // Context 0 shows the root page, as the context table in the first test also expects.
        m_Help->ShowContext(0);
        m_Help->Present();
        // The window must be exposed before mouse clicks at viewport coordinates can land on
        // anything.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Help.get()));
    }

    // Returns an empty string when nothing is selected, so comparisons fail with a readable value
    // instead of dereferencing null.
    QString Selected() const { return m_Help->SelectedTopic() ? m_Help->SelectedTopic()->Title : QString(); }

    // Declared before m_Help, so the window is destroyed before the directory with its pages is
    // removed.
    QTemporaryDir m_Dir;
    std::unique_ptr<TForm_Help> m_Help;
    QList<QUrl> m_Opened;
};

TEST_F(HelpWindow, LinksNavigateInTheWindowAndTheContentsFollow)
{
    TForm_Help& help = *m_Help;
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Velmora Help"));
    EXPECT_EQ(help.PageTitle(), QStringLiteral("Velmora Help"));
    EXPECT_EQ(Selected(), QStringLiteral("Velmora Help"));

    // A page of the folder: shown here, its line selected, its title in the window's.
    ClickLink(help.Browser(), QStringLiteral("placing.html"));
    EXPECT_EQ(help.PageTitle(), QStringLiteral("Placing components"));
    EXPECT_EQ(Selected(), QStringLiteral("Placing components"));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Velmora Help - Placing components"));

    // A place in a page: the anchor's own line, the page scrolled to it.
    help.Browser().backward();
    EXPECT_EQ(Selected(), QStringLiteral("Velmora Help"));
    ClickLink(help.Browser(), QStringLiteral("editor.html#font"));
    EXPECT_EQ(help.PageTitle(), QStringLiteral("The text editor"));
    EXPECT_EQ(Selected(), QStringLiteral("Font"));
    // The font anchor sits after eighty lines, so any scroll value above zero shows the view moved
    // to it.
    EXPECT_GT(help.Browser().verticalScrollBar()->value(), 0);

    // Web and mail go to the program's opener; a page outside the folder is not shown.
    help.Browser().backward();
    // Every click is made from the contents page. If any of these links navigated, the later ones
    // would not be found and would add a failure.
    for (const char* href : {"https://example.com/velmora", "mailto:help@example.com", "../outside.html",
                             "file:///etc/hostname"})
        ClickLink(help.Browser(), QString::fromLatin1(href));
    // Only web and mail reach the opener, in the order they were clicked. The link up the folder
    // and the file address neither navigate nor are handed over.
    EXPECT_EQ(m_Opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/velmora")),
                                     QUrl(QStringLiteral("mailto:help@example.com"))}));
    EXPECT_EQ(help.PageTitle(), QStringLiteral("Velmora Help"));

    // A line of the contents shows its page; contexts show theirs, an unknown one the contents.
    QTreeWidget& tree = help.ContentsTree();
    const auto paragraph = tree.findItems(QStringLiteral("Paragraph"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(paragraph.size(), 1);
    // Scrolls the item into view so its rect lies inside the viewport the click is sent to.
    tree.scrollToItem(paragraph.front());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(paragraph.front()).center());
    EXPECT_EQ(help.PageTitle(), QStringLiteral("Paragraph"));
    // 4242 appears nowhere in the contents and, like 0, falls back to the root page.
    const std::pair<int, const char*> contexts[] = {
        {5000, "The text editor"}, {5002, "Font"}, {10, "Placing components"}, {4242, "Velmora Help"}, {0, "Velmora Help"}};
    for (const auto& [context, title] : contexts) {
        help.ShowContext(context);
        EXPECT_EQ(Selected(), QString::fromLatin1(title)) << context;
    }
}

TEST_F(HelpWindow, BackAndForwardWalkTheHistory)
{
    TForm_Help& help = *m_Help;
    // The page shown in SetUp starts the history, so at first there is nowhere to go back or
    // forward.
    EXPECT_FALSE(help.BackButton().isEnabled());
    EXPECT_FALSE(help.ForwardButton().isEnabled());
    help.ShowContext(10);
    help.ShowContext(5003);
    EXPECT_TRUE(help.BackButton().isEnabled());
    EXPECT_FALSE(help.ForwardButton().isEnabled());

    // Back walks the pages in reverse order: Paragraph, then Placing components, then Velmora
    // Help.
    const char* back[] = {"Placing components", "Velmora Help"};
    for (const char* title : back) {
        QTest::mouseClick(&help.BackButton(), Qt::LeftButton);
        EXPECT_EQ(help.PageTitle(), QString::fromLatin1(title));
        EXPECT_EQ(Selected(), QString::fromLatin1(title));
    }
    EXPECT_FALSE(help.BackButton().isEnabled());
    EXPECT_TRUE(help.ForwardButton().isEnabled());
    QTest::mouseClick(&help.ForwardButton(), Qt::LeftButton);
    EXPECT_EQ(help.PageTitle(), QStringLiteral("Placing components"));
    QTest::mouseClick(&help.ForwardButton(), Qt::LeftButton);
    EXPECT_EQ(help.PageTitle(), QStringLiteral("Paragraph"));
    EXPECT_FALSE(help.ForwardButton().isEnabled());

    // A new page after going back drops the pages ahead.
    QTest::mouseClick(&help.BackButton(), Qt::LeftButton);
    // Going back from Paragraph leaves Placing components current. Showing The text editor then
    // drops Paragraph from ahead, and Back returns to Placing components.
    help.ShowContext(5000);
    EXPECT_FALSE(help.ForwardButton().isEnabled());
    QTest::mouseClick(&help.BackButton(), Qt::LeftButton);
    EXPECT_EQ(help.PageTitle(), QStringLiteral("Placing components"));
}

TEST_F(HelpWindow, TheSearchShowsTheTopicsWhoseTitleMatchesWithTheirParents)
{
    TForm_Help& help = *m_Help;
    const QStringList all{QStringLiteral("Velmora Help"), QStringLiteral("  Placing components"),
                          QStringLiteral("  The text editor"), QStringLiteral("    Font"),
                          QStringLiteral("    Paragraph"), QStringLiteral("  Saving and exporting")};
    // With an empty search box every line is shown, indented by depth.
    EXPECT_EQ(ShownLines(help.ContentsTree()), all);
    // The cases expect a case-insensitive substring match ("ing" finds Placing and Saving). The
    // spaces around "  font " do not stop it finding Font. Ancestors of a match stay shown, the
    // root alone when only it matches, nothing when nothing matches, and an empty search shows
    // everything again.
    const std::pair<const char*, QStringList> searches[] = {
        {"PARAgraph", {QStringLiteral("Velmora Help"), QStringLiteral("  The text editor"), QStringLiteral("    Paragraph")}},
        {"ing", {QStringLiteral("Velmora Help"), QStringLiteral("  Placing components"), QStringLiteral("  Saving and exporting")}},
        {"text editor", {QStringLiteral("Velmora Help"), QStringLiteral("  The text editor")}},
        {"  font ", {QStringLiteral("Velmora Help"), QStringLiteral("  The text editor"), QStringLiteral("    Font")}},
        {"velmora", {QStringLiteral("Velmora Help")}},
        {"nothing like it", {}},
        {"", all},
    };
    for (const auto& [text, lines] : searches) {
        // Cleared before typing so each search starts from nothing. keyClicks types one character
        // at a time, and only the lines after the last character are compared.
        help.SearchBox().clear();
        QTest::keyClicks(&help.SearchBox(), QString::fromLatin1(text));
        EXPECT_EQ(ShownLines(help.ContentsTree()), lines) << text;
    }
    // The search leaves the page shown alone, and a found line opens its page.
    help.SearchBox().setText(QStringLiteral("paragraph"));
    EXPECT_EQ(help.PageTitle(), QStringLiteral("Velmora Help"));
    const auto found = help.ContentsTree().findItems(QStringLiteral("Paragraph"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(help.ContentsTree().viewport(), Qt::LeftButton, {},
                      help.ContentsTree().visualItemRect(found.front()).center());
    EXPECT_EQ(help.PageTitle(), QStringLiteral("Paragraph"));
}

// The pixels of that colour the page view shows.
int PixelsOf(QTextBrowser& browser, QColor colour)
{
    // Grabs the viewport as drawn and counts pixels exactly equal to the colour. Blended edge
    // pixels do not count, so a solid 40 by 40 fill is what makes a picture show.
    const QImage image = browser.viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// The titles of the pages the links of the page shown lead to, each followed from that page.
QStringList TitlesBehindLinks(TForm_Help& help)
{
    // Collects every href first, since following a link replaces the document being read.
    QStringList hrefs;
    QTextDocument& document = *help.Browser().document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                hrefs << it.fragment().charFormat().anchorHref();
    QStringList titles;
    // Each link is followed from this page. A link that does not navigate records this page's own
    // title.
    const QUrl page = help.Browser().source();
    for (const QString& href : hrefs) {
        ClickLink(help.Browser(), href);
        titles << help.PageTitle();
        // Reloads the starting page so the next ClickLink finds its link on it.
        help.Browser().setSource(page);
    }
    return titles;
}

// One folder layout for the confinement test, built by make and checked against the expected
// results below.
struct TConfinementCase
{
    const char* name;
    // Fills the help folder beside the folder Outside; the contents page is index.html.
    std::function<void(const QString& help, const QString& outside)> make;
    // Whether the loaded contents should be valid. When it is false, only the validity is checked.
    bool usable;
    // The titles of the contents, in order.
    QStringList topics;
    // A topic's page, or a page behind a link, shows that title; empty: none does.
    QString shown;
    // Whether the contents page shows the green picture of the folder.
    bool greenShown = false;
};

// Symbolic links, "..", file addresses and absolute paths: the window shows pages, pictures and
// style sheets only from inside the help folder once every link is followed; a link that stays
// inside serves.
TEST(HelpConfinement, ShowsNothingFromOutsideTheFolderOnceLinksAreFollowed)
{
    // Everything placed outside the folder is red, picture and style sheet alike. Green marks the
    // one picture served from inside.
    const QColor red(255, 0, 0);
    const QColor green(0, 255, 0);
    const auto index = [](const QString& help, const QByteArray& body) {
        WriteTestFile(help + QStringLiteral("/index.html"), HelpPage(QStringLiteral("Velmora Help"), body));
    };
    const auto contents = [](const QString& help, const QByteArray& topics) {
        WriteTestFile(help + QStringLiteral("/contents.xml"),
                      "<contents title=\"Velmora Help\" file=\"index.html\">" + topics + "</contents>");
    };
    // Creates the link's parent folder first, so links such as images/red.png can be made. An
    // ASSERT here leaves only the lambda; ASSERT_NO_FATAL_FAILURE around make stops the test.
    const auto link = [](const QString& target, const QString& name) {
        QDir().mkpath(QFileInfo(name).absolutePath());
        ASSERT_TRUE(QFile::link(target, name)) << name.toStdString();
    };
    const TConfinementCase cases[] = {
        {"a page that is a link out",
         [&](const QString& help, const QString& outside) {
             contents(help, "<topic title=\"Secret\" file=\"secret.html\"/>");
             index(help, "<p><a href=\"secret.html\">secret</a></p>");
             link(outside + QStringLiteral("/secret.html"), help + QStringLiteral("/secret.html"));
         },
         true, {QStringLiteral("Velmora Help")}, {}},
        {"a sub-folder that is a link out",
         [&](const QString& help, const QString& outside) {
             contents(help, "<topic title=\"Secret\" file=\"sub/secret.html\"/>");
             index(help, "<p><a href=\"sub/secret.html\">secret</a></p>");
             link(outside, help + QStringLiteral("/sub"));
         },
         true, {QStringLiteral("Velmora Help")}, {}},
        {"a root page that is a link out",
         [&](const QString& help, const QString& outside) {
             contents(help, "");
             // The root page itself points outside, and the contents are expected to load as
             // unusable.
             link(outside + QStringLiteral("/secret.html"), help + QStringLiteral("/index.html"));
         },
         false, {}, {}},
        {"a contents file that is a link out",
         [&](const QString& help, const QString& outside) {
             // The contents file is written in the outside folder and only linked into the help
             // folder, which is also expected to make the contents unusable.
             contents(outside, "");
             index(help, {});
             link(outside + QStringLiteral("/contents.xml"), help + QStringLiteral("/contents.xml"));
         },
         false, {}, {}},
        {"a picture up the folder",
         [&](const QString& help, const QString&) {
             contents(help, "");
             index(help, "<p><img src=\"../outside/red.png\"></p>");
         },
         true, {QStringLiteral("Velmora Help")}, {}},
        {"a picture by file address",
         [&](const QString& help, const QString& outside) {
             contents(help, "");
             index(help, "<p><img src=\"" + QUrl::fromLocalFile(outside + QStringLiteral("/red.png")).toEncoded() + "\"></p>");
         },
         true, {QStringLiteral("Velmora Help")}, {}},
        {"a picture by absolute path",
         [&](const QString& help, const QString& outside) {
             contents(help, "");
             index(help, "<p><img src=\"" + (outside + QStringLiteral("/red.png")).toUtf8() + "\"></p>");
         },
         true, {QStringLiteral("Velmora Help")}, {}},
        {"a picture that is a link out",
         [&](const QString& help, const QString& outside) {
             contents(help, "");
             index(help, "<p><img src=\"images/red.png\"></p>");
             link(outside + QStringLiteral("/red.png"), help + QStringLiteral("/images/red.png"));
         },
         true, {QStringLiteral("Velmora Help")}, {}},
        {"a style sheet up the folder",
         [&](const QString& help, const QString&) {
             contents(help, "");
             WriteTestFile(help + QStringLiteral("/index.html"),
                           "<html><head><title>Velmora Help</title><link rel=\"stylesheet\" type=\"text/css\" href=\"../outside/red.css\">"
                           "</head><body><p class=\"red\">Velmora Help</p></body></html>");
         },
         true, {QStringLiteral("Velmora Help")}, {}},
        {"links that stay inside the folder",
         [&](const QString& help, const QString&) {
             // alias.html links to a page inside, and sub links to the folder pages inside. Both
             // are expected to serve, so Deep and Alias show Inside.
             contents(help, "<topic title=\"Alias\" file=\"alias.html\"/><topic title=\"Deep\" file=\"sub/inside.html\"/>");
             index(help, "<p><a href=\"alias.html\">alias</a><img src=\"images/ok.png\"></p>");
             WriteTestFile(help + QStringLiteral("/pages/inside.html"), HelpPage(QStringLiteral("Inside")));
             link(help + QStringLiteral("/pages/inside.html"), help + QStringLiteral("/alias.html"));
             link(help + QStringLiteral("/pages"), help + QStringLiteral("/sub"));
             // A green picture saved inside the folder and reached through the images/ok.png link
             // must be drawn.
             QImage picture(40, 40, QImage::Format_RGB32);
             picture.fill(Qt::green);
             ASSERT_TRUE(picture.save(help + QStringLiteral("/green.png")));
             link(help + QStringLiteral("/green.png"), help + QStringLiteral("/images/ok.png"));
         },
         true, {QStringLiteral("Velmora Help"), QStringLiteral("Alias"), QStringLiteral("Deep")}, QStringLiteral("Inside"), true},
    };
    for (const TConfinementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory per case holds the help folder and, beside it, an outside folder with
        // a page titled Outside, a red style sheet and a red picture.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString outside = dir.filePath(QStringLiteral("outside"));
        const QString folder = dir.filePath(QStringLiteral("help"));
        QDir().mkpath(folder);
        WriteTestFile(outside + QStringLiteral("/secret.html"), HelpPage(QStringLiteral("Outside")));
        WriteTestFile(outside + QStringLiteral("/red.css"), "p.red { background-color: #ff0000; }");
        QImage redPicture(40, 40, QImage::Format_RGB32);
        redPicture.fill(Qt::red);
        ASSERT_TRUE(redPicture.save(outside + QStringLiteral("/red.png")));
        ASSERT_NO_FATAL_FAILURE(c.make(folder, outside));

        TForm_Help help(THelpContents::Load(folder + QStringLiteral("/contents.xml")), nullptr);
        EXPECT_EQ(help.Contents().IsValid(), c.usable);
        // A validity that differs from expectation has already failed the EXPECT above, so the
        // remaining checks are skipped for that case as well.
        if (!help.Contents().IsValid() || !c.usable)
            continue;
        help.Present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
        QStringList topics;
        QStringList titles;
        // Shows each topic and records the title its page gives, in visiting order.
        ForEachTopic(help.Contents().Root(), [&](const THelpTopic& topic) {
            topics << topic.Title;
            help.ShowTopic(topic);
            titles << help.PageTitle();
        });
        EXPECT_EQ(topics, c.topics);
        help.ShowContext(0);
        // Adds the title behind every link of the contents page, each followed from that page.
        titles << TitlesBehindLinks(help);
        // No route, topic or link may show the outside page.
        EXPECT_FALSE(titles.contains(QStringLiteral("Outside"))) << titles.join(u',').toStdString();
        // Inside appears exactly when the case expects a page reached through an inside link.
        EXPECT_EQ(titles.contains(QStringLiteral("Inside")), !c.shown.isEmpty()) << titles.join(u',').toStdString();

        help.ShowContext(0);
        EXPECT_EQ(help.PageTitle(), QStringLiteral("Velmora Help"));
        // No red pixel means neither an outside picture nor an outside style sheet's background
        // was drawn on the contents page.
        EXPECT_EQ(PixelsOf(help.Browser(), red), 0);
        EXPECT_EQ(PixelsOf(help.Browser(), green) > 0, c.greenShown);
    }
}

} // namespace
