// Screenshots of the action editor, its parameter dialogs and the smaller windows under Xvfb.
//
// The action editor with actions in its list, its parameter dialogs and the program's smaller
// windows, on a real X server (run under xvfb-run). The screenshots are kept beside the test as artefacts to look at. Drags with
// the mouse are tried here too: the offscreen platform returns from a drag at once.

#include "ActionEditorFixture.h"
#include "WindowChecks.h"

#include "CoreComponentsForm.h"
#include "CoreComponentsList.h"
#include "CoreBrowsers.h"
#include "f_About.h"
#include "f_ActionBorders.h"
#include "f_ActionDelay.h"
#include "f_ActionFont.h"
#include "f_ActionGoto.h"
#include "f_ActionPosition.h"
#include "f_BrowserList.h"
#include "f_CaptionEdit.h"
#include "f_EditBrowser.h"
#include "f_SaveLoad.h"
#include "f_ViewExported.h"

#include <QDir>
#include <QDrag>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

#ifndef VELMORA_ARTEFACTS
#error "VELMORA_ARTEFACTS names the folder of the screenshots"
#endif

namespace {

// Keeps the window's screenshot after checking that it shows its title and commands whole.
QString Keep(QWidget& window, const char* name)
{
    ExpectWindowWhole(window, name);
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    const QString file = ScreenFolder(QStringLiteral(VELMORA_ARTEFACTS)) + u'/' + QString::fromLatin1(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
    std::printf("screenshot kept in %s\n", qPrintable(file));
    return file;
}

int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

bool Shows(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(200);
    return true;
}

} // namespace

TEST_F(ActionEditorFixture, ScreenshotsOfTheEditorAndTheFontAndBorderDialogs)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    TVEComponentButton& button = Add<TVEComponentButton>();
    TVEComponentComboBox& combo = Add<TVEComponentComboBox>(100, 10);
    combo.Values().AddValue(QStringLiteral("Red"));
    const std::vector<QString> ids = LoadFive(button, QStringLiteral("OnClick"));

    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
    ASSERT_TRUE(Shows(dialog));
    dialog.ExpandAll();
    SelectRows(dialog, {1});
    dialog.activateWindow();
    dialog.ActionsTree()->setFocus();
    // The X server gives the focus when it gets to it, and the selection's colour follows: the
    // picture is taken once the focus came (or did not within the wait) and the list was painted so.
    QTest::qWaitFor([&] { return dialog.ActionsTree()->hasFocus(); }, 2000);
    QTest::qWait(200);
    const bool focused = dialog.ActionsTree()->hasFocus();
    const QImage editor = QImage(Keep(dialog, "action-editor.png"));
    EXPECT_GT(DistinctColours(editor), 40);
    // The rows: grey and white bands, the selected one in the focused selection colour.
    QTreeWidget& list = *dialog.ActionsTree();
    const QPoint origin = list.viewport()->mapTo(&dialog, QPoint(0, 0));
    const auto pixelAt = [&](int row) {
        const QRect rect = list.visualItemRect(list.topLevelItem(row));
        return QColor(editor.pixel(origin + QPoint(rect.right() - 3, rect.top() + 3)));
    };
    EXPECT_EQ(pixelAt(0), QColor(238, 238, 238));
    EXPECT_EQ(pixelAt(1), focused ? QColor(189, 205, 249) : QColor(219, 219, 219));
    EXPECT_EQ(pixelAt(3), QColor(255, 255, 255));

    TFormActionFont font(&dialog);
    font.SetAction(static_cast<TVLActionFont*>(Library().FindAction(ids[3])));
    ASSERT_TRUE(Shows(font));
    EXPECT_GT(DistinctColours(QImage(Keep(font, "action-font.png"))), 10);
    font.close();

    TFormActionBorders borders(&dialog);
    borders.SetAction(static_cast<TVLActionBorder*>(Library().FindAction(ids[1])));
    ASSERT_TRUE(Shows(borders));
    EXPECT_GT(DistinctColours(QImage(Keep(borders, "action-borders.png"))), 10);
    borders.close();

    // The message of a Message action, asked in a dialog of its own.
    SelectKinds(dialog, {Kind(dialog, QStringLiteral("General Actions"), QStringLiteral("Message"))});
    dialog.AddThisAction();
    SelectRows(dialog, {int(ids.size())});
    TModalDriver driver;
    driver.OnNext([](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        input->setTextValue(QStringLiteral("Thank you for your order"));
        QTest::qWait(200);
        Keep(*input, "action-message.png");
        input->reject();
    });
    dialog.ModifyCommand()->trigger();
    EXPECT_EQ(driver.Handled(), 1);
    dialog.BtnCancelClick();
}

// The action parameter dialogs, the text dialog, the browser list and its entry dialog, the
// exported-code viewer, the progress window and About, each with something in it.
TEST_F(ActionEditorFixture, ScreenshotsOfTheSmallerWindows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    const auto keepShown = [](QWidget& window, const char* name) {
        ASSERT_TRUE(Shows(window)) << name;
        EXPECT_GT(DistinctColours(QImage(Keep(window, name))), 8) << name;
        window.close();
    };

    TVLActionGoTo goTo(nullptr, QStringLiteral("General Actions"));
    goTo.SetTarget(QStringLiteral("blank"));
    goTo.SetURL(QStringLiteral("https://example.org/next.htm"));
    TFormActionGoto gotoDialog;
    gotoDialog.SetAction(&goTo);
    keepShown(gotoDialog, "action-goto.png");

    TVLActionPosition position(nullptr, QStringLiteral("Button1"));
    position.SetValue(TVLActionPosition::pvLeft, QStringLiteral("120"));
    TFormActionPosition positionDialog;
    positionDialog.SetAction(&position);
    keepShown(positionDialog, "action-position.png");

    TVLActionDelay delay(nullptr, QStringLiteral("Timer1"));
    delay.SetNewDelay(QStringLiteral("250"));
    TFormActionDelay delayDialog;
    delayDialog.SetAction(&delay);
    keepShown(delayDialog, "action-delay.png");

    TFormCaptionEdit caption;
    caption.SetText(QStringLiteral("First line\nSecond line"));
    keepShown(caption, "caption-edit.png");

    TBrowserContainer browsers;
    browsers.Add(std::make_unique<TBrowser>(QStringLiteral("Chromium"), QStringLiteral("/usr/bin/chromium"),
                                            TBrowserShortCut::F12));
    browsers.Add(std::make_unique<TBrowser>(QStringLiteral("Firefox"), QStringLiteral("/usr/bin/firefox"),
                                            TBrowserShortCut::CtrlF12));
    TForm_BrowserList browserList(browsers, nullptr, [](QWidget*) { return QString(); });
    ASSERT_TRUE(Shows(browserList));
    browserList.lstBxBrowserList()->setCurrentRow(0);   // the showing fills the list anew
    QTest::qWait(100);
    EXPECT_GT(DistinctColours(QImage(Keep(browserList, "browser-list.png"))), 8);
    browserList.close();

    TForm_EditBrowser editBrowser([](const QString&) -> const TBrowser* { return nullptr; }, nullptr,
                                  [](QWidget*) { return QString(); });
    keepShown(editBrowser, "edit-browser.png");

    TForm_ViewExported viewer;
    viewer.resize(640, 360);
    viewer.ShowTexts(QStringLiteral("Button1"),
                     QStringLiteral("<input type=\"button\" id=\"Button1\" value=\"Buy\">"),
                     QStringLiteral("#Button1 { position: absolute; left: 16px; top: 24px; }"),
                     QStringLiteral("function Button1_OnClick() { alert(\"Thanks\"); }"));
    keepShown(viewer, "code-viewer.png");

    TFormSaveLoad progress;
    ASSERT_TRUE(Shows(progress));
    progress.UpdateProgress(nullptr, QStringLiteral("Saving the project"), QStringLiteral("Library files"), 3, 8);
    QTest::qWait(100);
    EXPECT_GT(DistinctColours(QImage(Keep(progress, "progress-window.png"))), 4);
    progress.close();

    TFormAbout about(nullptr, [](const QUrl&) { return true; });
    keepShown(about, "about.png");
}

enum TDragEnd
{
    deDropped,
    deNeverStarted,
    deReleaseMissed
};

// One drag with the mouse through the window, as the platform delivers it: the drag's own loop gets
// the moves and the release, which wait until the drag has begun. When the loop misses the release
// (seen once on a loaded machine) it is ended by Escape instead of hanging.
TDragEnd DragOnce(QWidget& dialog, const QPoint& from, const QPoint& to)
{
    QWindow* window = dialog.windowHandle();
    // Pending steps end with this function: none may run after it.
    QObject steps;
    bool rescued = false;
    QTimer rescue;
    rescue.setInterval(10000);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        rescued = true;
        QTest::keyClick(window, Qt::Key_Escape);
    });
    rescue.start();
    const QList<QDrag*> earlier = dialog.findChildren<QDrag*>();
    bool fired = false;
    std::function<void()> onceDragging = [&] {
        const QList<QDrag*> drags = dialog.findChildren<QDrag*>();
        if (std::all_of(drags.cbegin(), drags.cend(), [&](QDrag* drag) { return earlier.contains(drag); })) {
            QTimer::singleShot(50, &steps, onceDragging);
            return;
        }
        fired = true;
        QTest::mouseMove(window, to - QPoint(0, 1));
        QTimer::singleShot(100, &steps, [&] {
            QTest::mouseMove(window, to);
            QTimer::singleShot(100, &steps, [&] { QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to); });
        });
    };
    QTimer::singleShot(100, &steps, onceDragging);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 3; ++step)
        QTest::mouseMove(window, from + QPoint(step * 10, 0));
    rescue.stop();
    QTest::qWait(500);
    if (!fired)
        return deNeverStarted;
    return rescued ? deReleaseMissed : deDropped;
}

// A drag that ended in a drop. A drag whose release the loop missed changed nothing (Escape cancels
// it) and is tried once more; the caller checks what the drop did.
bool DragWithTheMouse(QWidget& dialog, const QPoint& from, const QPoint& to)
{
    TDragEnd end = DragOnce(dialog, from, to);
    if (end == deReleaseMissed)
        end = DragOnce(dialog, from, to);
    return end == deDropped;
}

TEST_F(ActionEditorFixture, KindsAndRowsDraggedWithTheMouseLandWhereTheyAreDropped)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    TVEComponentButton& button = Add<TVEComponentButton>();
    LoadFive(button, QStringLiteral("OnClick"));
    TForm_ActionEditor& dialog = Open(button, QStringLiteral("OnClick"));
    ASSERT_TRUE(Shows(dialog));
    dialog.ExpandAll();
    QTreeWidget& kinds = *dialog.ComponentsTree();
    QTreeWidget& list = *dialog.ActionsTree();
    const auto rowEdge = [&](int row, bool top) {
        const QRect rect = list.visualItemRect(list.topLevelItem(row));
        return list.viewport()->mapTo(&dialog, QPoint(20, top ? rect.top() + 3 : rect.bottom() - 3));
    };

    // A kind onto the upper edge of the third row.
    QTreeWidgetItem* visibility = Kind(dialog, "Button1", "Visibility");
    const QPoint kind = kinds.viewport()->mapTo(&dialog, kinds.visualItemRect(visibility).center());
    EXPECT_TRUE(DragWithTheMouse(dialog, kind, rowEdge(2, true)));
    EXPECT_EQ(Kinds(Refs(dialog.WorkingActions())),
              (QStringList{"BackColor", "Border", "Visibility", "Caption", "Font", "Position"}));

    // The last row onto the upper edge of the first.
    SelectRows(dialog, {5});
    EXPECT_TRUE(DragWithTheMouse(dialog, rowEdge(5, true) + QPoint(0, 12), rowEdge(0, true)));
    EXPECT_EQ(Kinds(Refs(dialog.WorkingActions())),
              (QStringList{"Position", "BackColor", "Border", "Visibility", "Caption", "Font"}));
    EXPECT_EQ(Rows(dialog), Refs(dialog.WorkingActions()));
}
