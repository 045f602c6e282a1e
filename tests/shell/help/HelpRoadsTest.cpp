// The help as the user opens it: from the Help menu, the tutorials and F1 in the text editor and its
// dialogs, with the repository's pages beside the program; beside the main window; usable while a
// modal dialog waits; and the commands disabled, silently, when the help is missing or damaged.

#include "HelpFixture.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WindowPlaceChecks.h"
#include "f_FontEditor.h"
#include "f_Help.h"
#include "f_HyperTextEditor.h"
#include "f_ParagraphEditor.h"
#include "f_TextEditor.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWindow>

#include <functional>

namespace {

QAction* MenuCommand(QMenuBar* bar, const QStringList& path)
{
    if (!bar)
        return nullptr;
    QList<QAction*> items = bar->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        for (QAction* item : items)
            if (item->text() == caption)
                found = item;
        if (!found)
            return nullptr;
        if (found->menu())
            items = found->menu()->actions();
    }
    return found;
}

class HelpRoads : public MainWindowFixture
{
protected:
    // The program with the repository's help beside its executable, shown.
    TForm_Main& StartWithHelp()
    {
        CopyHelpInto(BinFolder());
        TForm_Main& main = MakeProgram();
        Show(main);
        return main;
    }

    // The help window is shown, takes input, and shows the page of that title.
    void ExpectHelpShows(TForm_Main& main, const QString& title, QWidget* over)
    {
        TForm_Help* help = main.HelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->PageTitle(), title);
        ASSERT_NE(help->SelectedTopic(), nullptr);
        EXPECT_EQ(help->SelectedTopic()->Title, title);
        EXPECT_TRUE(help->windowTitle().startsWith(QStringLiteral("Velmora Help")));
        EXPECT_EQ(help->parentWidget(), over);
        if (m_Help) {
            EXPECT_EQ(help, m_Help.data()) << "one help window, reused";
        }
        m_Help = help;
    }

    // Clicks a line of the contents through the window system, as the user's mouse does: a window
    // that a modal dialog blocks does not get it.
    void ClickContentsLine(TForm_Help& help, const QString& title)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
        QTreeWidget& tree = help.ContentsTree();
        const auto items = tree.findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << title.toStdString();
        tree.scrollToItem(items.front());
        const QPoint point = tree.viewport()->mapTo(&help, tree.visualItemRect(items.front()).center());
        QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, point);
        EXPECT_EQ(help.PageTitle(), title) << "the help window took no input";
    }

    // Makes the window active and presses F1 in Target.
    static void PressF1(QWidget& window, QWidget& target)
    {
        // An activation asked for earlier (a click on the help) may still be on its way: wait until
        // this window is the active one, as it is when the user presses the key.
        QDeadlineTimer deadline(5000);
        while (QApplication::activeWindow() != &window && !deadline.hasExpired()) {
            window.activateWindow();
            QTest::qWait(10);
        }
        EXPECT_EQ(QApplication::activeWindow(), &window);
        target.setFocus();
        QTest::keyClick(&target, Qt::Key_F1);
    }

    QPointer<TForm_Help> m_Help;
};

TEST_F(HelpRoads, TheHelpMenuOpensTheContentsAndTheTutorials)
{
    TForm_Main& main = StartWithHelp();
    EXPECT_EQ(main.HelpFileName(), QFileInfo(QDir(BinFolder()).filePath(QStringLiteral("help/contents.xml"))).absoluteFilePath());
    EXPECT_EQ(main.HelpWindow(), nullptr);
    struct TCommand
    {
        QStringList path;
        const char* title;
    };
    const TCommand commands[] = {
        {{QStringLiteral("Help"), QStringLiteral("Velmora Help")}, "Velmora Help"},
        {{QStringLiteral("Help"), QStringLiteral("Tutorials"), QStringLiteral("Tutorial 1 - First Steps")},
         "Understanding the environment"},
        {{QStringLiteral("Help"), QStringLiteral("Tutorials"), QStringLiteral("Tutorial 2 - Buiding a dynamic web page")},
         "Building a first web page"},
        {{QStringLiteral("Help"), QStringLiteral("Velmora Help")}, "Velmora Help"},
    };
    for (const TCommand& command : commands) {
        SCOPED_TRACE(command.path.join(QStringLiteral(" > ")).toStdString());
        QAction* action = MenuCommand(main.menuBar(), command.path);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        ExpectHelpShows(main, QString::fromLatin1(command.title), &main);
    }
    // Links to the web go to the program's opener, not to the page.
    m_Help->OnOpenUrl(QUrl(QStringLiteral("https://example.com")));
    EXPECT_EQ(m_OpenedUrls, QList<QUrl>{QUrl(QStringLiteral("https://example.com"))});
    // Closed by the user, the window comes back on the next command.
    m_Help->close();
    MenuCommand(main.menuBar(), {QStringLiteral("Help"), QStringLiteral("Tutorials"), QStringLiteral("Tutorial 1 - First Steps")})->trigger();
    ExpectHelpShows(main, QStringLiteral("Understanding the environment"), &main);
}

// F1 in the text editor, run modally as the property editor runs it, and in each of its dialogs:
// the help shows the context's page and takes input while the dialogs wait; closing them leaves
// the window whole and back with the main window.
TEST_F(HelpRoads, F1InTheTextEditorAndItsModalDialogsShowsUsableHelp)
{
    TForm_Main& main = StartWithHelp();
    TfrmTextEditor* editor = m_Program->frmTextEditor();
    ASSERT_NE(editor, nullptr);
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    editor->LoadRichText(&stream, true, 5);

    struct TDialogCase
    {
        const char* command;
        const char* title;
        std::function<QWidget*(QWidget*)> target;
    };
    const TDialogCase dialogs[] = {
        {"ActionFont", "Font", [](QWidget* modal) -> QWidget* {
             auto* dialog = qobject_cast<TfrmText*>(modal);
             return dialog ? &dialog->SizeBox() : nullptr;
         }},
        {"ActionParagr", "Paragraph", [](QWidget* modal) -> QWidget* {
             auto* dialog = qobject_cast<TfrmParagraph*>(modal);
             return dialog ? &dialog->LeftIndent() : nullptr;
         }},
        {"ActionHyperText", "Hyper Text Editor", [](QWidget* modal) -> QWidget* {
             auto* dialog = qobject_cast<TFormHyperTextEditor*>(modal);
             return dialog ? &dialog->TargetEdit() : nullptr;
         }},
    };

    TModalDriver driver;
    int dialogsSeen = 0;
    driver.OnNext([&](QWidget* modal) {
        ASSERT_EQ(modal, editor);
        PressF1(*editor, editor->Editor());
        ASSERT_NO_FATAL_FAILURE(ExpectHelpShows(main, QStringLiteral("The text editor"), editor));
        ASSERT_NO_FATAL_FAILURE(ClickContentsLine(*m_Help, QStringLiteral("The library")));

        for (const TDialogCase& c : dialogs) {
            SCOPED_TRACE(c.command);
            TModalDriver inner;
            inner.OnNext([&](QWidget* dialog) {
                ++dialogsSeen;
                QWidget* target = c.target(dialog);
                ASSERT_NE(target, nullptr);
                PressF1(*dialog, *target);
                ASSERT_NO_FATAL_FAILURE(ExpectHelpShows(main, QString::fromLatin1(c.title), dialog));
                ASSERT_NO_FATAL_FAILURE(ClickContentsLine(*m_Help, QStringLiteral("Velmora Help")));
                static_cast<QDialog*>(dialog)->reject();
            });
            editor->Action(QString::fromLatin1(c.command))->trigger();
            EXPECT_EQ(inner.Handled(), 1);
            // The dialog is gone; the help is still there, over the editor that still waits.
            ASSERT_FALSE(m_Help.isNull());
            EXPECT_TRUE(m_Help->isVisible());
            EXPECT_EQ(m_Help->parentWidget(), editor);
            ASSERT_NO_FATAL_FAILURE(ClickContentsLine(*m_Help, QStringLiteral("The library")));
        }
        // The editor's Help menu takes the same road as its F1.
        MenuCommand(editor->findChild<QMenuBar*>(), {QStringLiteral("&Help"), QStringLiteral("Text Editor Help")})->trigger();
        ASSERT_NO_FATAL_FAILURE(ExpectHelpShows(main, QStringLiteral("The text editor"), editor));
        static_cast<QDialog*>(editor)->reject();
    });
    editor->exec();
    EXPECT_EQ(driver.Handled(), 1);
    EXPECT_EQ(dialogsSeen, 3);
    ASSERT_FALSE(m_Help.isNull());
    EXPECT_TRUE(m_Help->isVisible());
    EXPECT_EQ(m_Help->parentWidget(), &main);
    ASSERT_NO_FATAL_FAILURE(ClickContentsLine(*m_Help, QStringLiteral("Font")));

    // Closed by the user while over a dialog: it stays closed when the dialog ends, and comes back.
    TModalDriver closing;
    closing.OnNext([&](QWidget* modal) {
        PressF1(*modal, editor->Editor());
        ASSERT_NO_FATAL_FAILURE(ExpectHelpShows(main, QStringLiteral("The text editor"), editor));
        m_Help->close();
        static_cast<QDialog*>(editor)->reject();
    });
    editor->exec();
    EXPECT_EQ(closing.Handled(), 1);
    ASSERT_FALSE(m_Help.isNull());
    EXPECT_FALSE(m_Help->isVisible());
    EXPECT_EQ(m_Help->parentWidget(), &main);
    main.Action(QStringLiteral("VelmoraHelp"))->trigger();
    ExpectHelpShows(main, QStringLiteral("Velmora Help"), &main);

    // A text editor made without a caller's help opens nothing.
    TfrmTextEditor alone;
    m_Help->close();
    alone.Action(QStringLiteral("ActionHelpTextEditor"))->trigger();
    EXPECT_FALSE(m_Help->isVisible());
}

// The help opens beside the main window, clear of its menu bar and tool bars (the first start fills
// the screen, so over its right part below them); moved by the user and closed, it opens again
// where it was left, also after it stood over a modal dialog; a place no screen shows gives way to
// the place beside.
TEST_F(HelpRoads, TheHelpOpensBesideTheMainWindowThenWhereItWasLeft)
{
    TForm_Main& main = StartWithHelp();
    main.OpenHelp(3000);
    TForm_Help* help = main.HelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    ExpectClearOfCommands(*help, main);

    const QPoint left = help->pos() - QPoint(40, 30);
    help->move(left);
    help->close();
    main.OpenHelp(3001);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_EQ(help->pos(), left);

    // Over the text editor while it waits, then back with the main window.
    TfrmTextEditor* editor = m_Program->frmTextEditor();
    help->close();
    TModalDriver driver;
    driver.OnNext([&](QWidget* modal) {
        PressF1(*editor, editor->Editor());
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->parentWidget(), editor);
        EXPECT_EQ(help->pos(), left);
        help->close();
        static_cast<QDialog*>(modal)->reject();
    });
    editor->exec();
    EXPECT_EQ(driver.Handled(), 1);
    main.OpenHelp(0);
    EXPECT_EQ(help->pos(), left);

    help->close();
    help->move(-5000, -5000);
    main.OpenHelp(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    ExpectClearOfCommands(*help, main);
}

// The help over a modal dialog that is deleted while still open: the window is not taken down
// with it.
TEST_F(HelpRoads, ADialogDeletedWhileOpenLeavesTheHelpWhole)
{
    TForm_Main& main = StartWithHelp();
    auto* dialog = new QDialog(&main);
    TModalDriver driver;
    driver.OnNext([&](QWidget* modal) {
        main.OpenHelp(5003);
        ASSERT_NO_FATAL_FAILURE(ExpectHelpShows(main, QStringLiteral("Paragraph"), modal));
        delete modal;
    });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    QTest::qWait(100);
    EXPECT_EQ(driver.Handled(), 1);
    ASSERT_FALSE(m_Help.isNull());
    EXPECT_EQ(m_Help->parentWidget(), &main);
    EXPECT_TRUE(m_Help->isVisible());
    ASSERT_NO_FATAL_FAILURE(ClickContentsLine(*m_Help, QStringLiteral("Font")));
}

// Without a usable help folder the three commands, and the text editor's help command and its tool
// button, are disabled and nothing is said; F1 opens nothing.
TEST_F(HelpRoads, MissingOrDamagedHelpDisablesTheCommandsSilently)
{
    struct THelpCase
    {
        const char* name;
        std::function<void(const QString& bin)> make;
        bool usable;
    };
    const THelpCase cases[] = {
        {"no help folder", [](const QString&) {}, false},
        {"a help folder without contents", [](const QString& bin) {
             WriteTestFile(bin + QStringLiteral("/help/index.html"), HelpPage(QStringLiteral("Velmora Help")));
         }, false},
        {"damaged contents", [](const QString& bin) {
             WriteTestFile(bin + QStringLiteral("/help/contents.xml"), "<contents title=\"Velmora Help\" file=\"index.html\"><topic");
         }, false},
        {"contents whose page leaves the folder", [](const QString& bin) {
             WriteTestFile(bin + QStringLiteral("/help/contents.xml"), "<contents title=\"Velmora Help\" file=\"../index.html\"/>");
         }, false},
        {"the contents alone", [](const QString& bin) {
             WriteTestFile(bin + QStringLiteral("/help/contents.xml"), "<contents title=\"Velmora Help\" file=\"index.html\"/>");
             WriteTestFile(bin + QStringLiteral("/help/index.html"), HelpPage(QStringLiteral("Velmora Help")));
         }, true},
    };
    for (const THelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(BinFolder() + QStringLiteral("/help")).removeRecursively();
        c.make(BinFolder());
        TForm_Main& main = MakeProgram();
        // Show fails on any window the start opens.
        Show(main);
        for (const char* name : {"VelmoraHelp", "ActionTutorial1", "ActionTutorial2"})
            EXPECT_EQ(main.Action(QString::fromLatin1(name))->isEnabled(), c.usable) << name;
        TfrmTextEditor* editor = m_Program->frmTextEditor();
        ASSERT_NE(editor, nullptr);
        QAction* editorHelp = editor->Action(QStringLiteral("ActionHelpTextEditor"));
        EXPECT_EQ(editorHelp->isEnabled(), c.usable);
        const auto* bar = editor->findChild<QToolBar*>(QStringLiteral("tbEdit"));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->widgetForAction(editorHelp), nullptr);
        EXPECT_EQ(bar->widgetForAction(editorHelp)->isEnabled(), c.usable);
        editorHelp->trigger();
        EXPECT_EQ(main.HelpWindow() != nullptr, c.usable);
        if (c.usable) {
            EXPECT_TRUE(main.HelpWindow()->isVisible());
            main.HelpWindow()->close();
        }
        TModalDriver unexpected;
        unexpected.OnNext([](QWidget* modal) {
            ADD_FAILURE() << "unexpected window: " << modal->metaObject()->className();
            modal->close();
        });
        main.Action(QStringLiteral("ActionTutorial2"))->trigger();
        main.OpenHelp(5000);
        QTest::qWait(20);
        EXPECT_EQ(main.HelpWindow() != nullptr, c.usable);
        if (c.usable) {
            // No topic has context 5000: the contents page.
            EXPECT_EQ(main.HelpWindow()->PageTitle(), QStringLiteral("Velmora Help"));
        }
        EXPECT_TRUE(m_OpenedUrls.isEmpty());
    }
}

} // namespace
