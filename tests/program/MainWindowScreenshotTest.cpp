// The whole program's windows on a real X server (run under xvfb-run): the main window shows the
// design surface, the palette and the menus. The screenshot is kept beside the test as an artefact
// to look at; it is not compared with a reference.

#include "CoreServices.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "f_ComponentList.h"
#include "f_Main.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#ifndef VELMORA_SCREENSHOT_FILE
#error "VELMORA_SCREENSHOT_FILE names the screenshot to keep"
#endif

namespace {

// Whether the widget is on screen inside the window, with a size worth the name.
void ExpectShownInside(const QWidget* widget, const QWidget& window, const char* what)
{
    ASSERT_NE(widget, nullptr) << what;
    EXPECT_TRUE(widget->isVisible()) << what;
    EXPECT_GT(widget->width(), 50) << what;
    EXPECT_GT(widget->height(), 50) << what;
    const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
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

} // namespace

TEST(MainWindowScreenshot, ShowsTheSurfaceThePaletteAndTheMenus)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TVelmoraStartup startup;
    startup.Places = {dir.path(), dir.path(), dir.path()};
    startup.ConfigFileName = dir.filePath(QStringLiteral("config.ini"));
    startup.ExecutableFolder = dir.path();
    startup.Terminate = [] {};
    TVelmoraProgram program(startup);
    TForm_Main& main = program.Form_Main();

    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(300);  // let the window manager-less server settle the maximised frame

    // A button placed from the palette, so that the picture shows a component on the page.
    Tform_ComponentList* palette = program.form_ComponentList();
    ASSERT_NE(palette, nullptr);
    palette->ComponentList()->setCurrentRow(0);
    palette->ComponentListDblClick();
    ASSERT_EQ(main.VisualEditor().Container()->Children().Count(), 1);
    // And a Text from its line, which shows its name as its text.
    const auto texts = palette->ComponentList()->findItems(QStringLiteral("Text"), Qt::MatchExactly);
    ASSERT_EQ(texts.size(), 1);
    palette->ComponentList()->setCurrentItem(texts.front());
    palette->ComponentListDblClick();
    ASSERT_EQ(main.VisualEditor().Container()->Children().Count(), 2);
    TVEComponent* text = main.VisualEditor().Container()->FindByName(QStringLiteral("Text1"));
    ASSERT_NE(text, nullptr);
    main.VisualEditor().SelectComponent(text->ID(), false);
    main.VisualEditor().MoveSelection(0, 50, false);
    QTest::qWait(100);

    ExpectShownInside(&main.VisualEditor(), main, "design surface");
    ExpectShownInside(program.form_ComponentList(), main, "palette");
    ASSERT_NE(program.form_ComponentList(), nullptr);
    EXPECT_EQ(main.dockWidgetArea(program.form_ComponentList()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(program.form_ComponentList()->ComponentList()->count(), 14);
    ASSERT_TRUE(main.menuBar()->isVisible());
    QStringList menus;
    for (QAction* item : main.menuBar()->actions())
        if (item->isVisible())
            menus << item->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("View"),
                                  QStringLiteral("Arrange"), QStringLiteral("Window"), QStringLiteral("Help")}));

    const QPixmap shot = main.screen()->grabWindow(main.winId());
    ASSERT_FALSE(shot.isNull());
    const QString file = QStringLiteral(VELMORA_SCREENSHOT_FILE);
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(shot.save(file, "PNG")) << file.toStdString();
    std::printf("screenshot kept in %s\n", qPrintable(file));
    EXPECT_GE(shot.width(), main.width() * shot.devicePixelRatio() - 1);
    // Menus, glyphs, grid and frames: far more than a blank window's handful of colours.
    EXPECT_GT(DistinctColours(shot.toImage()), 20);
}
