// The help window on a real X server (run under xvfb-run), on the repository's pages: contents,
// Back and Forward, the search box and the page all on screen, and the help beside the main window
// clear of its commands. The screenshots are kept as artefacts to look at; they are not compared
// with a reference.

#include "HelpFixture.h"
#include "MainWindowFixture.h"
#include "WindowChecks.h"
#include "WindowPlaceChecks.h"
#include "f_Help.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#ifndef VELMORA_SCREENSHOT_FOLDER
#error "VELMORA_SCREENSHOT_FOLDER names the folder of the screenshots"
#endif

namespace {

// Whether the widget is on screen inside the window, whole, at least of that size.
void ExpectShownInside(const QWidget& widget, const QWidget& window, QSize least, const char* what)
{
    EXPECT_TRUE(widget.isVisible()) << what;
    EXPECT_GE(widget.width(), least.width()) << what;
    EXPECT_GE(widget.height(), least.height()) << what;
    const QRect inWindow(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    EXPECT_TRUE(window.rect().contains(inWindow)) << what;
}

int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

QPixmap KeepShot(QWidget& window, const QString& name)
{
    ExpectWindowWhole(window, qPrintable(name));
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    const QString folder = ScreenFolder(QStringLiteral(VELMORA_SCREENSHOT_FOLDER));
    const QString file = folder + u'/' + name;
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
    std::printf("screenshot kept in %s\n", qPrintable(file));
    return shot;
}

} // namespace

TEST(HelpScreenshot, ShowsTheContentsTheButtonsTheSearchAndThePage)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    TForm_Help help(THelpContents::Load(BuiltHelpFolder() + QStringLiteral("/contents.xml")), nullptr);
    ASSERT_TRUE(help.Contents().IsValid());
    help.ShowContext(0);
    help.ShowContext(5000);
    help.Present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    QTest::qWait(300);

    EXPECT_EQ(help.PageTitle(), QStringLiteral("The text editor"));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Velmora Help - The text editor"));
    ExpectTitleWhole(help);
    ExpectShownInside(help.ContentsTree(), help, {180, 300}, "contents");
    ExpectShownInside(help.Browser(), help, {400, 300}, "page");
    ExpectShownInside(help.SearchBox(), help, {150, 16}, "search box");
    ExpectShownInside(help.BackButton(), help, {40, 16}, "Back");
    ExpectShownInside(help.ForwardButton(), help, {40, 16}, "Forward");
    EXPECT_TRUE(help.BackButton().isEnabled());
    // Every line of the contents fits its width: no title is cut.
    QTreeWidget& tree = help.ContentsTree();
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        const QRect line = tree.visualItemRect(*it);
        const int needs = tree.fontMetrics().horizontalAdvance((*it)->text(0));
        EXPECT_LE(line.left() + needs, tree.viewport()->width()) << (*it)->text(0).toStdString();
    }
    const QPixmap shot = KeepShot(help, QStringLiteral("help-window.png"));
    EXPECT_GT(DistinctColours(shot.toImage()), 20);

    // The search narrowed to the editor's dialogs.
    help.SearchBox().setText(QStringLiteral("para"));
    QTest::qWait(200);
    KeepShot(help, QStringLiteral("help-window-search.png"));
}

class HelpBesideScreenshot : public MainWindowFixture
{
};

// The first start fills the screen: the help opens over the main window's right part, below its
// menu bar and tool bars, where a tutorial can be followed next to the page being made.
TEST_F(HelpBesideScreenshot, TheHelpStandsBesideTheMainWindowsCommands)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    CopyHelpInto(BinFolder());
    TForm_Main& main = MakeProgram();
    Show(main);
    QTest::qWait(300);
    main.OpenHelp(3001);
    TForm_Help* help = main.HelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QTest::qWait(300);
    ExpectClearOfCommands(*help, main);
    EXPECT_EQ(help->PageTitle(), QStringLiteral("Building a first web page"));

    const QPixmap shot = main.screen()->grabWindow(0);
    const QString folder = ScreenFolder(QStringLiteral(VELMORA_SCREENSHOT_FOLDER));
    const QString file = folder + QStringLiteral("/help-beside-main.png");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
    std::printf("screenshot kept in %s\n", qPrintable(file));
}
