// Tests of the clipboard between two running copies of the program under Xvfb.
//
// The clipboard between two running copies of the program on a real X server (run under xvfb-run):
// a helper process copies components and keeps the clipboard; this main window enables Paste and
// pastes them with their action; when the helper copies text instead, Paste is disabled. The
// window after the paste is kept as a screenshot to look at.

#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "f_Main.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#ifndef CLIPBOARD_HELPER
#error "CLIPBOARD_HELPER names the helper program"
#endif
#ifndef VELMORA_CLIPBOARD_SCREENSHOT_FILE
#error "VELMORA_CLIPBOARD_SCREENSHOT_FILE names the screenshot to keep"
#endif

namespace {

bool WaitForLine(QProcess& process, const QByteArray& line)
{
    return QTest::qWaitFor([&] {
        process.waitForReadyRead(10);
        return process.canReadLine() && process.readLine().trimmed() == line;
    }, 20000);
}

} // namespace

TEST(ClipboardBetweenPrograms, PasteFollowsAnotherProgramsClipboardAndPastesItsComponents)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TVelmoraStartup startup;
    // The desktop is not asked for its browser: the test runs no helper programs.
    startup.DefaultBrowserPath = [] { return QString(); };
    startup.Places = {dir.path(), dir.filePath(QStringLiteral("bin")), dir.filePath(QStringLiteral("cache"))};
    startup.ConfigFileName = dir.filePath(QStringLiteral("config.ini"));
    startup.ExecutableFolder = dir.filePath(QStringLiteral("bin"));
    startup.Terminate = [] {};
    TVelmoraProgram program(startup);
    TForm_Main& main = program.Form_Main();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QAction* paste = main.Action(QStringLiteral("EditPaste"));

    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(CLIPBOARD_HELPER), {});
    ASSERT_TRUE(helper.waitForStarted());
    ASSERT_TRUE(WaitForLine(helper, "copied"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paste->isEnabled(); }, 10000)) << "Paste follows the clipboard";

    paste->trigger();
    auto& page = dynamic_cast<TVEComponentWebPage&>(*main.VisualEditor().Container());
    ASSERT_EQ(page.Children().Count(), 1);
    const QString id = page.Children()[0]->ID();
    EXPECT_EQ(main.VisualEditor().GetCompProperty(id, QStringLiteral("Caption")), QStringLiteral("From the helper"));
    EXPECT_EQ(page.Children()[0]->Left(), 30);
    ASSERT_EQ(page.ActionLibrary().Actions().Count(), 1);
    EXPECT_TRUE(PageExportText(page, QString()).contains(QLatin1String("hello from the helper")));
    QTest::qWait(200);
    const QPixmap shot = main.screen()->grabWindow(main.winId());
    const QString file = QStringLiteral(VELMORA_CLIPBOARD_SCREENSHOT_FILE);
    QDir().mkpath(QFileInfo(file).absolutePath());
    EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();

    helper.write("text\n");
    ASSERT_TRUE(WaitForLine(helper, "texted"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !paste->isEnabled(); }, 10000)) << "text only: Paste is disabled";

    helper.write("quit\n");
    helper.closeWriteChannel();
    EXPECT_TRUE(helper.waitForFinished(10000));
}
