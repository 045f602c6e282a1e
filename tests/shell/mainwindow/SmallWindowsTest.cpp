// Tests of the small windows: the About box, the progress window and the exported-code viewer, and
// where a window opens beside the main window.

#include "VelmoraSettings.h"
#include "VisualEditor.h"
#include "f_About.h"
#include "f_SaveLoad.h"
#include "f_ViewExported.h"
#include "u_WindowSize.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
// Counts the paint events each watched widget receives.
class TPaintCounter : public QObject
{
public:
    // Qt removes the filter when the counter is destroyed, so a counter may be shorter-lived than
    // the widgets it watches.
    void Watch(QWidget* widget) { widget->installEventFilter(this); }
    // Gives 0 for a widget never painted, without adding it to the map.
    int Count(QObject* widget) const
    {
        const auto it = m_Counts.find(widget);
        return it == m_Counts.end() ? 0 : it->second;
    }

protected:
    // Only counts; returning false lets every event, paints included, reach the widget as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_Counts[watched];
        return false;
    }

private:
    std::map<QObject*, int> m_Counts;
};

// Snapshot of the four values the progress window shows, compared before and after an update.
struct TProgressState
{
    QString description;
    QString action;
    int maximum;
    int value;
};

TProgressState StateOf(const TFormSaveLoad& form)
{
    return {form.lblDescription()->text(), form.lblAction()->text(), form.ProgressBar()->maximum(),
            form.ProgressBar()->value()};
}

// Each test gets its own progress window, which stays hidden until ShowAndSettle.
class ProgressWindow : public ::testing::Test
{
protected:
    // Shows the window and waits until it is exposed: the tests expect updates to change the
    // window only while it is visible.
    void ShowAndSettle()
    {
        m_Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Form));
    }

    TFormSaveLoad m_Form;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Progress window

TEST_F(ProgressWindow, UpdatesWhileHiddenChangeNothing)
{
    // A window never shown ignores the update, so all four values must stay at their start.
    const TProgressState before = StateOf(m_Form);
    m_Form.UpdateProgress(nullptr, QStringLiteral("Saving page.vlp"), QStringLiteral("Writing"), 7,
                          20);
    const TProgressState after = StateOf(m_Form);
    EXPECT_EQ(after.description, before.description);
    EXPECT_EQ(after.action, before.action);
    EXPECT_EQ(after.maximum, before.maximum);
    EXPECT_EQ(after.value, before.value);

    // Hidden again after use: the last shown state stays.
    ShowAndSettle();
    m_Form.UpdateProgress(nullptr, QStringLiteral("Export"), QStringLiteral("Step 1"), 1, 4);
    m_Form.hide();
    // Given after hiding, this update must leave the values from the previous, shown update.
    m_Form.UpdateProgress(nullptr, QStringLiteral("Other"), QStringLiteral("Step 9"), 3, 9);
    EXPECT_EQ(m_Form.lblDescription()->text(), QStringLiteral("Export"));
    EXPECT_EQ(m_Form.lblAction()->text(), QStringLiteral("Step 1"));
    EXPECT_EQ(m_Form.ProgressBar()->maximum(), 4);
    EXPECT_EQ(m_Form.ProgressBar()->value(), 1);
}

TEST_F(ProgressWindow, UpdateWhileShownChangesAndPaintsBeforeReturning)
{
    ShowAndSettle();
    // Handles the paints from showing, so that the counters below record only the painting done
    // inside UpdateProgress.
    QApplication::processEvents();
    const std::vector<QWidget*> parts = {m_Form.lblDescription(), m_Form.ProgressBar(),
                                         m_Form.lblAction()};

    // No event processing between an update and its checks: the GUI thread stays busy. The
    // second update leaves the bar as it is, so only the labels' own painting can show the text.
    struct Step
    {
        QString description;
        QString action;
    };
    // Both steps carry markup in the description; because the window shows plain text, the tags
    // must appear as characters, not bold.
    const std::vector<Step> steps = {
        {QStringLiteral("Opening <b>page</b>.vlp"), QStringLiteral("Reading the library")},
        {QStringLiteral("Opening <b>page</b>.vlp"), QStringLiteral("Reading the actions")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action.toStdString());
        // A fresh counter for each step, so paints from the first step cannot satisfy the second.
        TPaintCounter painted;
        for (QWidget* part : parts)
            painted.Watch(part);
        m_Form.UpdateProgress(nullptr, step.description, step.action, 3, 12);

        EXPECT_EQ(m_Form.lblDescription()->text(), step.description);
        EXPECT_EQ(m_Form.lblAction()->text(), step.action);
        EXPECT_EQ(m_Form.ProgressBar()->maximum(), 12);
        EXPECT_EQ(m_Form.ProgressBar()->value(), 3);
        // There is no event processing since the update, so each part must have painted during the
        // call itself.
        for (QWidget* part : parts)
            EXPECT_GE(painted.Count(part), 1) << part->objectName().toStdString();
    }
    EXPECT_EQ(m_Form.lblDescription()->textFormat(), Qt::PlainText);
}

TEST_F(ProgressWindow, MaximumIsSetBeforePositionAndOutOfRangeValuesAreClamped)
{
    // The maximum must be set before the position: QProgressBar ignores a value outside its range.
    // For example, position 150 would be dropped while the maximum is still 10.
    struct Case
    {
        const char* name;
        int position;
        int max;
        int expectedMaximum;
        int expectedValue;
    };
    // Run in order: each case starts from the state the previous one left.
    const std::vector<Case> cases = {
        {"first step", 5, 10, 10, 5},
        {"position beyond the old maximum", 150, 200, 200, 150},
        {"shrinking range", 3, 5, 5, 3},
        {"last step", 5, 5, 5, 5},
        {"position past the end", 9, 5, 5, 5},
        {"negative position", -2, 5, 5, 0},
        {"no steps", 0, 0, 1, 0},
        {"negative maximum", 3, -4, 1, 0},
    };
    ShowAndSettle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Form.UpdateProgress(nullptr, QStringLiteral("Export"), QString::fromLatin1(c.name),
                              c.position, c.max);
        EXPECT_EQ(m_Form.ProgressBar()->minimum(), 0);
        EXPECT_EQ(m_Form.ProgressBar()->maximum(), c.expectedMaximum);
        EXPECT_EQ(m_Form.ProgressBar()->value(), c.expectedValue);
    }
}

// Moving the window to the corner first shows that the centring happens on show. The 2-pixel
// allowance covers rounding when halving odd sizes.
TEST_F(ProgressWindow, IsAnOnTopToolWindowCentredOnTheScreen)
{
    EXPECT_EQ(m_Form.windowTitle(), QStringLiteral("Please wait ..."));
    EXPECT_TRUE(m_Form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(m_Form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(m_Form.size(), QSize(395, 97));
    m_Form.move(0, 0);
    ShowAndSettle();
    EXPECT_FALSE(m_Form.isModal());
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    const QPoint offset = m_Form.frameGeometry().center() - screenCentre;
    EXPECT_LE(offset.manhattanLength(), 2);
}

// ---------------------------------------------------------------------------------------------
// About box

TEST(AboutVersionText, KeepsTheShapeWhateverTheSystemReports)
{
    // Brackets the system name and the kernel version after the program name. An empty part is
    // dropped together with its blank, runs of whitespace become one space and the ends are
    // trimmed: " Some\n  OS " and "1.2\t" give "Some OS 1.2".
    struct Case
    {
        const char* name;
        QString system;
        QString kernel;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"both parts", QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
         QStringLiteral("6.1.0-18-amd64"),
         QStringLiteral("Velmora v1.4.5 [Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64]")},
        {"no system name", QString(), QStringLiteral("6.1.0"),
         QStringLiteral("Velmora v1.4.5 [6.1.0]")},
        {"no kernel version", QStringLiteral("Linux"), QString(),
         QStringLiteral("Velmora v1.4.5 [Linux]")},
        {"nothing known", QString(), QString(), QStringLiteral("Velmora v1.4.5 []")},
        {"line breaks and runs of blanks", QStringLiteral(" Some\n  OS "),
         QStringLiteral("1.2\t"), QStringLiteral("Velmora v1.4.5 [Some OS 1.2]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TFormAbout::FormatVersionText(c.system, c.kernel), c.expected);
    }
}

TEST(AboutBox, VersionLineComesFromTheRunningSystem)
{
    // The opener always reports success and opens nothing, so no browser starts during the test.
    TFormAbout about(nullptr, [](const QUrl&) { return true; });
    const QString text = about.lblversion()->text();
    EXPECT_EQ(text, TFormAbout::FormatVersionText(QSysInfo::prettyProductName(),
                                                  QSysInfo::kernelVersion()));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Velmora v1.4.5 ["))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char(']'))) << text.toStdString();
    EXPECT_FALSE(about.lblversion()->textInteractionFlags().testFlag(Qt::TextEditable));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Velmora"));
}

// A new box for each focus target, since Escape closes the previous one; each close must reject,
// never accept.
TEST(AboutBox, EscapeClosesItWhereverTheFocusIs)
{
    using TPick = QWidget* (*)(TFormAbout&);
    const std::vector<std::pair<const char*, TPick>> targets = {
        {"OK", [](TFormAbout& a) -> QWidget* { return a.OkButton(); }},
        {"WebSite", [](TFormAbout& a) -> QWidget* { return a.WebSiteButton(); }},
        {"Contact", [](TFormAbout& a) -> QWidget* { return a.ContactButton(); }},
        {"version line", [](TFormAbout& a) -> QWidget* { return a.lblversion(); }},
    };
    for (const auto& [name, pick] : targets) {
        SCOPED_TRACE(name);
        TFormAbout about(nullptr, [](const QUrl&) { return true; });
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        QWidget* focus = pick(about);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(about.isVisible());
        EXPECT_EQ(about.result(), QDialog::Rejected);
    }
}

TEST(AboutBox, OkClosesIt)
{
    TFormAbout about(nullptr, [](const QUrl&) { return true; });
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// The opener records each address instead of opening it. Website then Contact must give the two
// configured addresses, valid and distinct, in that order, and the box must stay open.
TEST(AboutBox, WebButtonsOpenTheirAddressesThroughTheOpener)
{
    std::vector<QUrl> opened;
    TFormAbout about(nullptr, [&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.WebSiteButton(), Qt::LeftButton);
    QTest::mouseClick(about.ContactButton(), Qt::LeftButton);

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(QString::fromLatin1(VelmoraSettings::WebSiteUrl)));
    EXPECT_EQ(opened[1], QUrl(QString::fromLatin1(VelmoraSettings::ContactUrl)));
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_TRUE(opened[0].isValid() && opened[1].isValid());
    EXPECT_TRUE(about.isVisible());
}

// The opener fails, so the website button must report it in a modal message box and leave the
// About box open.
TEST(AboutBox, AnAddressThatCannotBeOpenedIsReported)
{
    TFormAbout about(nullptr, [](const QUrl&) { return false; });
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));

    QString shown;
    // The message box runs its own event loop inside Button2Click. This zero timer fires in that
    // loop, reads the text and closes the box so that the call can return; without it the test
    // would block.
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->close();
        }
    });
    about.Button2Click();

    EXPECT_EQ(shown, QStringLiteral("The address %1 could not be opened.")
                         .arg(QString::fromLatin1(VelmoraSettings::WebSiteUrl)));
    EXPECT_TRUE(about.isVisible());
}

// ---------------------------------------------------------------------------------------------
// Exported-code viewer

namespace
{
// The viewers in tab order: HTML, CSS, Javascript.
std::vector<QsciScintilla*> Viewers(const TForm_ViewExported& form)
{
    return {form.HighHTML(), form.HighCSS(), form.HighJS()};
}
} // namespace

// Each of the three tabs must hold its own viewer with the matching lexer. Every viewer must be
// read-only, with its caret hidden through a Scintilla message.
TEST(ViewExported, ThreeReadOnlyCaretlessTabsWithTheirLexers)
{
    TForm_ViewExported form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("View exported CSS, HTML and Javascript ..."));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    struct Case
    {
        QString caption;
        QsciScintilla* viewer;
        const char* lexerClass;
        const char* language;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("HTML"), form.HighHTML(), QsciLexerHTML::staticMetaObject.className(),
         "HTML"},
        {QStringLiteral("CSS"), form.HighCSS(), QsciLexerCSS::staticMetaObject.className(), "CSS"},
        {QStringLiteral("Javascript"), form.HighJS(),
         QsciLexerJavaScript::staticMetaObject.className(), "JavaScript"},
    };
    ASSERT_EQ(form.PageControl()->count(), 3);
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(form.PageControl()->tabText(i), c.caption);
        EXPECT_EQ(form.PageControl()->widget(i), c.viewer);
        ASSERT_NE(c.viewer->lexer(), nullptr);
        EXPECT_STREQ(c.viewer->lexer()->metaObject()->className(), c.lexerClass);
        EXPECT_STREQ(c.viewer->lexer()->language(), c.language);
        EXPECT_TRUE(c.viewer->isReadOnly());
        EXPECT_EQ(c.viewer->SendScintilla(QsciScintillaBase::SCI_GETCARETSTYLE),
                  QsciScintillaBase::CARETSTYLE_INVISIBLE);
    }
}

// The texts use CRLF line ends and non-ASCII letters to show they are kept as given. Typed
// letters, Backspace, Delete and Return must leave every tab unchanged.
TEST(ViewExported, ShowsEachTextInItsTabAndAcceptsNoEdits)
{
    TForm_ViewExported form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString html = QStringLiteral("<div id=\"Button1\" class=\"ClButton1\">\r\n</div>\r\n");
    const QString css = QStringLiteral(".ClButton1 {\r\n  position:absolute;\r\n}\r\n");
    const QString script = QStringLiteral("function FnButton1OnClick() {\r\n  alert('\u00E9t\u00E9');\r\n}\r\n");
    form.ShowTexts(QStringLiteral("Button1"), html, css, script);

    EXPECT_EQ(form.lblCompName()->text(), QStringLiteral("Button1"));
    EXPECT_EQ(form.HighHTML()->text(), html);
    EXPECT_EQ(form.HighCSS()->text(), css);
    EXPECT_EQ(form.HighJS()->text(), script);

    for (int i = 0; i < 3; ++i) {
        // Each tab is made current in turn, so that its viewer is visible and can take the key
        // clicks.
        form.PageControl()->setCurrentIndex(i);
        QsciScintilla* viewer = Viewers(form)[i];
        SCOPED_TRACE(viewer->objectName().toStdString());
        const QString before = viewer->text();
        viewer->setFocus();
        QTest::keyClicks(viewer, QStringLiteral("xyz"));
        QTest::keyClick(viewer, Qt::Key_Backspace);
        QTest::keyClick(viewer, Qt::Key_Delete);
        QTest::keyClick(viewer, Qt::Key_Return);
        EXPECT_EQ(viewer->text(), before);
    }
}

// A plain component, the page container and a null pointer each empty the name label and all three
// viewers, even right after ShowTexts filled them. Component() and Editor() still give exactly
// what was passed, null included.
TEST(ViewExported, NoPageComponentEmptiesEverythingAndIsRemembered)
{
    TForm_ViewExported form;
    TVisualEditorDev editor;
    editor.EnsureContainer();
    TVEComponent& plain = editor.GetComponentByID(
        editor.AddComponentAt(QStringLiteral("0"), &TVEComponent::StaticClassInfo(), {5, 5}, false));
    for (TVEComponent* component : {&plain, editor.Container(), static_cast<TVEComponent*>(nullptr)}) {
        SCOPED_TRACE(component ? component->Name().toStdString() : "none");
        form.ShowTexts(QStringLiteral("Panel1"), QStringLiteral("<div></div>"),
                       QStringLiteral(".ClPanel1 {}"), QStringLiteral("var a;"));
        form.ShowComponent(component, &editor);
        EXPECT_EQ(form.Component(), component);
        EXPECT_EQ(form.Editor(), &editor);
        EXPECT_TRUE(form.lblCompName()->text().isEmpty());
        for (QsciScintilla* viewer : Viewers(form)) {
            SCOPED_TRACE(viewer->objectName().toStdString());
            EXPECT_TRUE(viewer->text().isEmpty());
            EXPECT_EQ(viewer->length(), 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Where a window opens beside the main window

namespace
{
// One placement case: the main window's frame, its bars, the preferred and least sizes of the new
// window, and the rectangle expected.
struct TPlaceCase
{
    const char* name;
    QRect main;
    QList<QRect> bars;
    QSize preferred;
    QSize least;
    QRect expected;
};
} // namespace

// On a 1280×1000 screen, beside a main window at 0..599: the right side has 680 pixels free, so
// width 500 goes at x 600, and width 900 shrinks to 680. A main window at x 680 leaves room only
// on the left, so the window ends at 680 and starts at 180.
TEST(WindowPlace, BesideTheMainWindowElseOverItsRightHalfClearOfItsBars)
{
    const QRect screen(0, 0, 1280, 1000);
    // A menu bar and a row of tool bars across the top, an upright tool bar at the right, a tool
    // bar across the bottom.
    const auto barsOf = [](const QRect& main) {
        // Over the whole screen, the top bars end at y 82 (the 40-tall bar starts at 42), the
        // upright bar starts at x 1250 and the bottom bar at y 970. So width 500 goes at x 750,
        // height 1000 shrinks to 970 − 82 = 888, and width 900 is capped at half of 1250, which is
        // 625.
        return QList<QRect>{QRect(main.left(), main.top() + 20, main.width(), 22),
                            QRect(main.left(), main.top() + 42, 300, 30), QRect(main.left() + 300, main.top() + 42, 200, 40),
                            QRect(main.right() - 29, main.top() + 82, 30, 400),
                            QRect(main.left(), main.bottom() - 29, main.width(), 30)};
    };
    const QRect left(0, 0, 600, 800);
    const QRect right(680, 100, 600, 800);
    const QRect whole(0, 0, 1280, 1000);
    // With a least height of 950 the window stays 950 tall and rises to y 50 so as to end at the
    // screen's bottom. A main window at y 600 lifts a 600-tall window to y 400 for the same
    // reason.
    const TPlaceCase cases[] = {
        {"to the right, where there is room", left, barsOf(left), {500, 600}, {300, 200}, {600, 0, 500, 600}},
        {"to the right, narrower to fit", left, barsOf(left), {900, 600}, {300, 200}, {600, 0, 680, 600}},
        {"to the right, lifted to stay on the screen", {0, 600, 600, 400}, {}, {500, 600}, {300, 200}, {600, 400, 500, 600}},
        {"to the right, no taller than the screen", left, {}, {500, 1400}, {300, 200}, {600, 0, 500, 1000}},
        {"to the left when the right has no room", right, barsOf(right), {500, 600}, {300, 200}, {180, 100, 500, 600}},
        {"to the left, narrower to fit", right, barsOf(right), {900, 600}, {300, 200}, {0, 100, 680, 600}},
        {"over the right part below the top bars and beside the upright one", whole, barsOf(whole), {500, 600}, {300, 200},
         {750, 82, 500, 600}},
        {"over it, shorter to stay above the bottom bar", whole, barsOf(whole), {500, 1000}, {300, 200}, {750, 82, 500, 888}},
        {"over it, at most half of what is clear", whole, barsOf(whole), {900, 600}, {300, 200}, {625, 82, 625, 600}},
        {"over it with no bars, at its top right", whole, {}, {500, 600}, {300, 200}, {780, 0, 500, 600}},
        {"over it, never under its least size", whole, barsOf(whole), {500, 1000}, {300, 950}, {750, 50, 500, 950}},
    };
    for (const TPlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceBeside(c.main, c.bars, screen, c.preferred, c.least), c.expected);
    }
}
