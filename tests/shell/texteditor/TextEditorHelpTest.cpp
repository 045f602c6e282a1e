// Tests of F1 in the text editor and its dialogs: each opens the program's help.

#include "ModalDriver.h"
#include "TestFiles.h"
#include "VelmoraApp.h"
#include "f_FontEditor.h"
#include "f_HyperTextEditor.h"
#include "f_Main.h"
#include "f_ParagraphEditor.h"
#include "f_TextEditor.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The program on test folders with a help file beside its executable; the help it opens is recorded.
class TextEditorHelp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        QDir().mkpath(m_Dir.filePath(QStringLiteral("bin")));
        m_HelpFile = m_Dir.filePath(QStringLiteral("bin/velmora.chm"));
        WriteTestFile(m_HelpFile, "ITSF");
        TVelmoraStartup startup;
        startup.Places = {m_Dir.path(), m_Dir.filePath(QStringLiteral("bin")), m_Dir.filePath(QStringLiteral("cache"))};
        startup.ConfigFileName = m_Dir.filePath(QStringLiteral("config/config.ini"));
        startup.ExecutableFolder = m_Dir.filePath(QStringLiteral("bin"));
        startup.Terminate = [] {};
        startup.UrlOpener = [this](const QUrl& url) {
            m_Opened << url;
            return true;
        };
        m_Program = std::make_unique<TVelmoraProgram>(startup);
    }

    // Shows Window (a dialog over the shown editor, as the editor runs them), presses F1 in Target
    // and gives the addresses opened.
    QList<QUrl> PressF1(QWidget& window, QWidget& target)
    {
        m_Opened.clear();
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        target.setFocus();
        QTest::keyClick(&target, Qt::Key_F1);
        return m_Opened;
    }

    QTemporaryDir m_Dir;
    QString m_HelpFile;
    QList<QUrl> m_Opened;
    std::unique_ptr<TVelmoraProgram> m_Program;
};

TEST_F(TextEditorHelp, F1InTheEditorAndItsDialogsOpensTheProgramsHelpFile)
{
    TfrmTextEditor* editor = m_Program->frmTextEditor();
    ASSERT_NE(editor, nullptr);
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    editor->LoadRichText(&stream, true, 5);
    const QList<QUrl> help{QUrl::fromLocalFile(m_HelpFile)};
    EXPECT_EQ(PressF1(*editor, editor->Editor()), help) << "the editor";

    // Each dialog as the editor's own command opens it: the help it was handed.
    struct TDialogCase
    {
        const char* command;
        std::function<QWidget*(QWidget*)> target;
    };
    const TDialogCase cases[] = {
        {"ActionFont", [](QWidget* modal) -> QWidget* {
             auto* dialog = qobject_cast<TfrmText*>(modal);
             return dialog ? &dialog->SizeBox() : nullptr;
         }},
        {"ActionParagr", [](QWidget* modal) -> QWidget* {
             auto* dialog = qobject_cast<TfrmParagraph*>(modal);
             return dialog ? &dialog->LeftIndent() : nullptr;
         }},
        {"ActionHyperText", [](QWidget* modal) -> QWidget* {
             auto* dialog = qobject_cast<TFormHyperTextEditor*>(modal);
             return dialog ? &dialog->TargetEdit() : nullptr;
         }},
    };
    for (const TDialogCase& c : cases) {
        m_Opened.clear();
        TModalDriver driver;
        driver.OnNext([&c](QWidget* modal) {
            QWidget* target = c.target(modal);
            ASSERT_NE(target, nullptr) << c.command;
            modal->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal)) << c.command;
            target->setFocus();
            QTest::keyClick(target, Qt::Key_F1);
            static_cast<QDialog*>(modal)->reject();
        });
        editor->Action(QString::fromLatin1(c.command))->trigger();
        EXPECT_EQ(driver.Handled(), 1) << c.command;
        EXPECT_EQ(m_Opened, help) << c.command;
    }

    // The Help menu's command takes the same road.
    m_Opened.clear();
    editor->Action(QStringLiteral("ActionHelpTextEditor"))->trigger();
    EXPECT_EQ(m_Opened, help);

    // A text editor made without a caller's help opens nothing.
    TfrmTextEditor alone;
    m_Opened.clear();
    alone.Action(QStringLiteral("ActionHelpTextEditor"))->trigger();
    EXPECT_TRUE(m_Opened.isEmpty());
}

} // namespace
