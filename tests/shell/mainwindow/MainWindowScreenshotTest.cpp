// Screenshot of the main window on a real X server (xvfb-run): design surface, palette and menus.
// The screenshot is kept beside the test as an artefact to look at; it is not compared with a reference.

#include "CoreServices.h"
#include "CoreLibrary.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "f_ActionImage.h"
#include "f_ComponentList.h"
#include "f_LibItemProps.h"
#include "f_Library.h"
#include "f_Main.h"
#include "f_PropertyEditor.h"
#include "f_ValuesEdit.h"
#include "c_ComponentChooser.h"
#include "c_EventsList.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsList.h"
#include "CoreWebPage.h"
#include "c_VLCellEditors.h"
#include "c_VLPropertiesView.h"
#include "ModalDriver.h"
#include "WindowChecks.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QAbstractItemView>
#include <QListWidget>
#include <QInputDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QMimeData>
#include <QPainter>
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

// A start of the whole program on the folder.
TVelmoraStartup StartupIn(const QTemporaryDir& dir)
{
    TVelmoraStartup startup;
    // The desktop is not asked for its browser: the test runs no helper programs.
    startup.DefaultBrowserPath = [] { return QString(); };
    startup.Places = {dir.path(), dir.path(), dir.path()};
    startup.ConfigFileName = dir.filePath(QStringLiteral("config.ini"));
    startup.ExecutableFolder = dir.path();
    startup.Terminate = [] {};
    return startup;
}

void ShowSettled(TForm_Main& main)
{
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The first start maximises the window; the server has no window manager to do it.
    ASSERT_TRUE(main.isMaximized());
    main.setGeometry(main.screen()->availableGeometry());
    QTest::qWait(300);  // let the server settle the frame
}

// Keeps a grab of the widget's window beside the main window's screenshot.
QPixmap KeepShot(QWidget& window, const QString& name)
{
    ExpectWindowWhole(window, qPrintable(name));
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    const QString file = ScreenFolder(QFileInfo(QStringLiteral(VELMORA_SCREENSHOT_FILE)).absolutePath()) + u'/' + name;
    QDir().mkpath(QFileInfo(file).absolutePath());
    EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
    std::printf("screenshot kept in %s\n", qPrintable(file));
    return shot;
}

// A picture file of a coloured disc on white.
QString WritePicture(const QTemporaryDir& dir, const QString& name, QColor colour)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setBrush(colour);
    p.drawEllipse(8, 2, 28, 28);
    p.end();
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

} // namespace

TEST(MainWindowScreenshot, ShowsTheSurfaceThePaletteAndTheMenus)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TVelmoraProgram program(StartupIn(dir));
    TForm_Main& main = program.Form_Main();
    ASSERT_NO_FATAL_FAILURE(ShowSettled(main));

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

    const QPixmap shot = KeepShot(main, QStringLiteral("main-window.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), main.width() * shot.devicePixelRatio() - 1);
    // Menus, glyphs, grid and frames: far more than a blank window's handful of colours.
    EXPECT_GT(DistinctColours(shot.toImage()), 20);
}

TEST(MainWindowScreenshot, ShowsTheLibraryWindowItsItemDialogAndTheImageChooser)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TVelmoraProgram program(StartupIn(dir));
    TForm_Main& main = program.Form_Main();
    ASSERT_NO_FATAL_FAILURE(ShowSettled(main));

    // A few pictures and a movie in the library, one picture on the page.
    const std::pair<const char*, QColor> pictures[] = {
        {"sunset.png", QColor(0xE0, 0x70, 0x30)}, {"Logo.png", QColor(0x30, 0x60, 0xC0)}, {"banner.png", QColor(0x40, 0xA0, 0x50)}};
    for (const auto& [name, colour] : pictures) {
        auto item = std::make_unique<TLibImage>(&GlobalLibrary());
        item->LoadFromFile(WritePicture(dir, QString::fromLatin1(name), colour), true);
        GlobalLibrary().Add(std::move(item));
    }
    QFile movie(dir.filePath(QStringLiteral("intro.swf")));
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.write("FWS\x09 movie");
    movie.close();
    auto flash = std::make_unique<TLibFlash>(&GlobalLibrary());
    flash->LoadFromFile(movie.fileName(), true);
    GlobalLibrary().Add(std::move(flash));
    Disp_LibListUpdated().Fire(nullptr);

    TForm_Library* library = program.Form_Library();
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->LibraryList()->count(), 4);
    library->LibraryList()->setCurrentRow(2);
    QMimeData data;
    data.setData(TLibraryListBox::DragFormat(), library->SelectedItem()->ID().toUtf8());
    main.VisualEditorDragDrop(library->LibraryList(), &data, QPoint(60, 50));
    ASSERT_EQ(main.VisualEditor().Container()->Children().Count(), 1);
    QTest::qWait(200);

    ExpectShownInside(library, main, "library window");
    EXPECT_EQ(main.dockWidgetArea(library), Qt::RightDockWidgetArea);
    const QPixmap shot = KeepShot(main, QStringLiteral("library-window.png"));
    EXPECT_GT(DistinctColours(shot.toImage()), 20);
    // Narrowed to a tool window's usual 190 pixels, it still shows every filter.
    main.resizeDocks({library}, {190}, Qt::Horizontal);
    QTest::qWait(200);
    KeepShot(main, QStringLiteral("library-window-narrowed.png"));

    TForm_LibItemProps dialog(&main);
    dialog.SetItem(library->SelectedItem());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(200);
    const QPixmap dialogShot = KeepShot(dialog, QStringLiteral("item-dialog.png"));
    EXPECT_GT(dialogShot.width(), 300);
    dialog.hide();

    Tform_ActionImage chooser(&main);
    chooser.SetAction(nullptr);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QTest::qWait(200);
    ASSERT_EQ(chooser.ListImages()->count(), 4);
    KeepShot(chooser, QStringLiteral("image-chooser.png"));
}

TEST(MainWindowScreenshot, ShowsThePropertiesOfTheSelectedComponent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TVelmoraProgram program(StartupIn(dir));
    TForm_Main& main = program.Form_Main();
    ASSERT_NO_FATAL_FAILURE(ShowSettled(main));

    // A button placed from the palette is selected; the property editor shows its rows.
    Tform_ComponentList* palette = program.form_ComponentList();
    ASSERT_NE(palette, nullptr);
    palette->ComponentList()->setCurrentRow(0);
    palette->ComponentListDblClick();
    TVisualEditorDev& editor = main.VisualEditor();
    ASSERT_EQ(editor.Container()->Children().Count(), 1);
    if (editor.Selection().GetCount() == 0)
        editor.SelectComponent(editor.Container()->Children()[0]->ID(), false);
    TForm_PE* pe = program.Form_PE();
    ASSERT_NE(pe, nullptr);
    TPropertiesView* view = pe->PropertiesView();
    TCustomPropertyItem* caption = view->FindItemByTag(QStringLiteral("Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Value(), QStringLiteral("Button1"));
    view->SetSelectedItem(view->FindItemByTag(QStringLiteral("Name")));
    QTest::qWait(200);

    ExpectShownInside(pe, main, "property editor");
    ExpectShownInside(view, main, "property grid");
    // Both sheets' tabs whole: the Events tab is not pushed behind scroll arrows.
    const QTabBar* tabs = pe->PageControl()->tabBar();
    ASSERT_EQ(tabs->count(), 2);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
    EXPECT_EQ(main.dockWidgetArea(pe), Qt::LeftDockWidgetArea);
    EXPECT_EQ(pe->windowTitle(), QStringLiteral("Properties"));

    const QPixmap shot = KeepShot(main, QStringLiteral("main-window-properties.png"));
    ASSERT_FALSE(shot.isNull());
    // The grid's region carries its rows' text and pictures.
    const QRect grid(view->viewport()->mapTo(&main, QPoint(0, 0)) * shot.devicePixelRatio(),
                     view->viewport()->size() * shot.devicePixelRatio());
    EXPECT_GT(DistinctColours(shot.toImage().copy(grid)), 8);

    // The colour row in edit shows the swatch of its own colour and its whole text.
    const QColor green(0x3C, 0xB3, 0x71);
    editor.SetCompProperty(editor.Container()->Children()[0]->ID(), QStringLiteral("BackColor"),
                           QStringLiteral("#3CB371"), false);
    pe->Refresh();
    TCustomPropertyItem* colour = view->FindItemByTag(QStringLiteral("BackColor"));
    ASSERT_NE(colour, nullptr);
    view->SetSelectedItem(colour);
    QTest::qWait(200);
    auto* cell = qobject_cast<TColorCellEditor*>(view->OpenEditor(*colour));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Text(), QStringLiteral("#3CB371"));
    const QLineEdit* text = cell->Edit();
    EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()) + 4, text->width()) << "the colour's text is cut";
    const QImage cellShot = cell->grab().toImage();
    int swatch = 0;
    for (int y = 0; y < cellShot.height(); ++y)
        for (int x = 0; x < cellShot.width(); ++x)
            swatch += cellShot.pixelColor(x, y) == green;
    EXPECT_GE(swatch, 64) << "the swatch does not show the colour";
    KeepShot(main, QStringLiteral("main-window-colour.png"));

    // The page's rows, with nothing selected.
    editor.SelectNone(false);
    pe->Refresh();
    QTest::qWait(200);
    ASSERT_NE(view->FindItemByTag(QStringLiteral("BackImageAttachement")), nullptr);
    KeepShot(main, QStringLiteral("main-window-page-properties.png"));
}

TEST(MainWindowScreenshot, ShowsTheChooserTheEventsAndTheValuesEditor)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TVelmoraProgram program(StartupIn(dir));
    TForm_Main& main = program.Form_Main();
    ASSERT_NO_FATAL_FAILURE(ShowSettled(main));

    // One component of several kinds from the palette; a click action on the button.
    Tform_ComponentList* palette = program.form_ComponentList();
    ASSERT_NE(palette, nullptr);
    for (const char* kind : {"Button", "ListBox", "Memo", "Image", "Text", "Timer", "CheckBox"}) {
        const auto lines = palette->ComponentList()->findItems(QString::fromLatin1(kind), Qt::MatchExactly);
        ASSERT_EQ(lines.size(), 1) << kind;
        palette->ComponentList()->setCurrentItem(lines.front());
        palette->ComponentListDblClick();
    }
    TVisualEditorDev& editor = main.VisualEditor();
    auto& page = dynamic_cast<TVEComponentWebPage&>(*editor.Container());
    auto* button = dynamic_cast<TCoreComponentBase*>(editor.Container()->FindByName(QStringLiteral("Button1")));
    ASSERT_NE(button, nullptr);
    auto* message = page.ActionLibrary().AddAction<TVLActionMessage>(QString());
    button->Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(&TVLActionID::StaticClassInfo(), message->ID(), 0);
    TForm_PE* pe = program.Form_PE();
    ASSERT_NE(pe, nullptr);
    TComponentChooser* chooser = pe->CBComponentList();
    EXPECT_EQ(chooser->count(), 8);

    // Two selected: the chooser shows "Multiple Components".
    {
        auto update = editor.UpdateGuard();
        editor.SelectNone(false);
        editor.SelectComponent(button->ID(), false);
        editor.SelectComponent(editor.Container()->FindByName(QStringLiteral("Memo1"))->ID(), false);
    }
    QTest::qWait(200);
    EXPECT_EQ(chooser->currentText(), QStringLiteral("Multiple Components"));
    KeepShot(main, QStringLiteral("chooser-multiple.png"));

    // The open list, with every kind's square.
    chooser->showPopup();
    QTest::qWait(300);
    QWidget* popup = chooser->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QPixmap list = KeepShot(*popup, QStringLiteral("chooser-list.png"));
    EXPECT_GT(DistinctColours(list.toImage()), 8);
    chooser->hidePopup();
    QTest::qWait(100);

    // The button's events, the click entry hovered.
    editor.SelectNone(false);
    editor.SelectComponent(button->ID(), false);
    pe->PageControl()->setCurrentWidget(pe->EventsList());
    TEventsList* events = pe->EventsList();
    const int row = int(events->EventNames().indexOf(QStringLiteral("OnClick")));
    ASSERT_GE(row, 0);
    events->SetHoverIndex(row);
    QTest::qWait(200);
    ExpectShownInside(events, main, "events list");
    const QPixmap eventsShot = KeepShot(main, QStringLiteral("events-list.png"));
    const QRect area(events->viewport()->mapTo(&main, QPoint(0, 0)) * eventsShot.devicePixelRatio(),
                     events->viewport()->size() * eventsShot.devicePixelRatio());
    EXPECT_GT(DistinctColours(eventsShot.toImage().copy(area)), 6);

    // The values editor on the list box, its second value preselected and the first selected.
    auto* listBox = dynamic_cast<TVEComponentListBox*>(editor.Container()->FindByName(QStringLiteral("ListBox1")));
    ASSERT_NE(listBox, nullptr);
    for (const char* value : {"Small", "Medium", "Large", "Extra large"})
        listBox->Values().AddValue(QString::fromLatin1(value));
    editor.SetCompProperty(listBox->ID(), QStringLiteral("SelectedIndex"), QStringLiteral("1"), false);
    TForm_ValuesEdit dialog(pe);
    ASSERT_TRUE(dialog.SetComponent(listBox));
    dialog.ListValues()->setCurrentRow(2);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(200);
    const QPixmap values = KeepShot(dialog, QStringLiteral("values-editor.png"));
    EXPECT_GT(DistinctColours(values.toImage()), 6);

    // A new value is asked in a dialog of its own.
    TModalDriver driver;
    driver.OnNext([](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        input->setTextValue(QStringLiteral("Huge"));
        QTest::qWait(200);
        KeepShot(*input, QStringLiteral("values-add.png"));
        input->reject();
    });
    dialog.BtnAddClick();
    EXPECT_EQ(driver.Handled(), 1);
    dialog.hide();
}
