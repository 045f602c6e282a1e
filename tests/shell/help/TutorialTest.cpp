// The tutorial "Building a first web page" followed word for word through the program's windows: the
// page tells each step as the driver does it, and the steps make the page the tutorial describes.

#include "HelpFixture.h"
#include "MainWindowFixture.h"
#include "TutorialSteps.h"

#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentBase.h"
#include "CoreComponentsText.h"
#include "CoreWebPage.h"
#include "f_ComponentList.h"
#include "f_Main.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A help page as its reader sees the words: without tags, entities read, blanks as single spaces.
QString PageWords(const QString& file)
{
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly))
        return {};
    QString text = QTextDocumentFragment::fromHtml(QString::fromUtf8(page.readAll())).toPlainText();
    return text.replace(QChar::Nbsp, u' ').simplified();
}

class TutorialTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        TForm_Main& main = MakeProgram();
        main.resize(1000, 700);
        Show(main);
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    TCoreComponentBase& Component(const QString& id)
    {
        return dynamic_cast<TCoreComponentBase&>(m_Main->VisualEditor().GetComponentByID(id));
    }

    QString Property(const QString& id, const char* name)
    {
        return m_Main->VisualEditor().GetCompProperty(id, QLatin1String(name));
    }
};

TEST_F(TutorialTest, EveryStepIsDoneAsThePageTellsAndMakesThePageItShows)
{
    TTutorialDriver driver(*m_Program);
    std::vector<TTutorialStep> steps = driver.PageSteps();
    for (TTutorialStep& step : driver.FileSteps(m_Dir.filePath(QStringLiteral("bin"))))
        steps.push_back(std::move(step));

    // Each step's words stand on the page between its heading and the next step's.
    const QString words = PageWords(SourceHelpFolder() + QStringLiteral("/first-page.html"));
    ASSERT_FALSE(words.isEmpty());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const qsizetype from = words.indexOf(steps[i].Heading);
        ASSERT_GE(from, 0) << "no heading " << steps[i].Heading.toStdString();
        const qsizetype to = i + 1 < steps.size() ? words.indexOf(steps[i + 1].Heading) : words.size();
        const QString section = words.mid(from, to - from);
        for (const QString& said : steps[i].Words)
            EXPECT_TRUE(section.contains(said)) << steps[i].Heading.toStdString() << " does not say: " << said.toStdString();
    }

    ASSERT_NO_THROW({
        try {
            TTutorialDriver::Run(steps);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            throw;
        }
    });

    // The page: the title, the panel and the button, where and as large as the steps drew them.
    TVEComponentWebPage& page = Page(*m_Main);
    ASSERT_EQ(page.Children().Count(), 3);
    struct TExpected
    {
        QString ID;
        const char* Name;
        int Left, Top, Width, Height;
    };
    const TExpected expected[] = {
        {driver.TextID(), "Text1", TTutorialDriver::TitleLeft, TTutorialDriver::TitleTop, TTutorialDriver::TitleWidth,
         TTutorialDriver::TitleHeight},
        {driver.PanelID(), "Panel1", TTutorialDriver::PanelLeft, TTutorialDriver::PanelTop, TTutorialDriver::PanelWidth,
         TTutorialDriver::PanelHeight},
        // The button keeps its default size.
        {driver.ButtonID(), "Button1", TTutorialDriver::ButtonLeft, TTutorialDriver::ButtonTop, 100, 30},
    };
    for (const TExpected& e : expected) {
        SCOPED_TRACE(e.Name);
        EXPECT_EQ(Component(e.ID).Name(), QLatin1String(e.Name));
        EXPECT_EQ(Property(e.ID, "Left"), QString::number(e.Left));
        EXPECT_EQ(Property(e.ID, "Top"), QString::number(e.Top));
        EXPECT_EQ(Property(e.ID, "Width"), QString::number(e.Width));
        EXPECT_EQ(Property(e.ID, "Height"), QString::number(e.Height));
    }
    EXPECT_EQ(Property(driver.PanelID(), "BackColor").toUpper(), QLatin1String(TTutorialDriver::PanelColour));
    EXPECT_EQ(Property(driver.ButtonID(), "Caption"), QLatin1String(TTutorialDriver::Caption));

    // The double-click of the palette put the button's corner at the centre of the surface's window.
    const QSize window = m_Main->VisualEditor().viewport()->size();
    EXPECT_EQ(driver.PlacedButtonLeft(), window.width() / 2);
    EXPECT_EQ(driver.PlacedButtonTop(), window.height() / 2);

    // The click: the message, then the panel's colour, each with its target.
    const TVLActionIDContainer* click = Component(driver.ButtonID()).GetActionsFromEventStr(QStringLiteral("OnClick"), QString());
    ASSERT_NE(click, nullptr);
    ASSERT_EQ(click->ActionList().Count(), 2);
    auto* message = dynamic_cast<TVLActionMessage*>(page.ActionLibrary().FindAction(click->ActionList().GetItem(0)->ActionID()));
    auto* colour = dynamic_cast<TVLActionBackColor*>(page.ActionLibrary().FindAction(click->ActionList().GetItem(1)->ActionID()));
    ASSERT_NE(message, nullptr);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(message->NewMessage(), QLatin1String(TTutorialDriver::Message));
    EXPECT_EQ(message->DstCmp(), QLatin1String("General Actions"));
    EXPECT_EQ(colour->NewColor().toUpper(), QLatin1String(TTutorialDriver::ClickColour));
    EXPECT_EQ(colour->DstCmp(), QLatin1String("Panel1"));

    // The exported page: the whole title in bold 16-point letters, the caption, the message and
    // both colours.
    QFile exported(m_Dir.filePath(QStringLiteral("bin/first-page.htm")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(exported.readAll());
    for (const char* part : {"Welcome to my first page", "Click me", "Hello from my first page!"})
        EXPECT_TRUE(html.contains(QLatin1String(part))) << part;
    for (const char* part : {"#99CCFF", "#FFCC00", "16pt", "bold"})
        EXPECT_TRUE(html.contains(QLatin1String(part), Qt::CaseInsensitive)) << part;
}

// The first tutorial's table of menus and its keys, against the main window's menus.
TEST_F(TutorialTest, TheFirstTutorialNamesTheMenusAndKeysAsTheWindowHasThem)
{
    const QString words = PageWords(SourceHelpFolder() + QStringLiteral("/environment.html"));
    ASSERT_FALSE(words.isEmpty());
    // Every caption of a menu and of its sub-menus, without the mnemonic marks.
    const auto captions = [](const QMenu& menu) {
        QStringList found;
        std::function<void(const QMenu&)> walk = [&](const QMenu& from) {
            for (QAction* action : from.actions()) {
                found << action->text().remove(u'&');
                if (action->menu())
                    walk(*action->menu());
            }
        };
        walk(menu);
        return found;
    };
    const std::pair<const char*, QStringList> menus[] = {
        {"File", {"New web-page", "Open project ...", "Close project", "Save project", "Save as ...", "Export HTML ...",
                  "Browser List", "Exit"}},
        {"Edit", {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All", "Select None"}},
        {"View", {"Grid", "View Grid", "Snap to Grid"}},
        {"Arrange", {"Send to back", "Bring Forward", "Bring to Front", "Send backward"}},
        {"Window", {"ToolBars", "Hide Panels", "Component List", "Property Editor", "Library"}},
        {"Help", {"Velmora Help", "Tutorials", "Velmora Home Page", "About ...", "Tutorial 1 - First Steps",
                  "Tutorial 2 - Buiding a dynamic web page"}},
    };
    for (const auto& [title, items] : menus) {
        const QMenu* menu = nullptr;
        for (QAction* action : m_Main->menuBar()->actions())
            if (action->menu() && action->text().remove(u'&') == QLatin1String(title))
                menu = action->menu();
        ASSERT_NE(menu, nullptr) << title;
        const QStringList held = captions(*menu);
        for (const QString& item : items) {
            EXPECT_TRUE(held.contains(item)) << title << " holds no " << item.toStdString();
            EXPECT_TRUE(words.contains(item)) << "the page does not name " << item.toStdString();
        }
    }
    const std::pair<const char*, const char*> keys[] = {
        {"ActionHidePanels", "F4"}, {"ActionCL", "F5"}, {"ActionPE", "F6"}, {"ActionLib", "F7"}};
    for (const auto& [command, key] : keys)
        EXPECT_EQ(m_Main->Action(QLatin1String(command))->shortcut().toString(), QLatin1String(key)) << command;
    EXPECT_TRUE(words.contains(QStringLiteral("F5 the Component List, F6 the Property Editor, F7 the Library")));
    EXPECT_TRUE(words.contains(QStringLiteral("(F4) hides them all")));
    // A double-click of the palette: where the component goes.
    EXPECT_TRUE(words.contains(QStringLiteral("double-click a line to place one with its top-left corner at the centre "
                                              "of the design surface's window, taken as a point of the page")));
}

} // namespace
