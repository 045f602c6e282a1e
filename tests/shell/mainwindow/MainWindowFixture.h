#pragma once

// A main window on test folders: its own configuration file and executable folder, the run's
// services, and recorders in place of ending the program, opening web pages and finding the
// desktop's browser. The program's pages come from its own composition root (TVelmoraProgram);
// the main window alone, with stand-in tool windows, is made for the tests of the window itself.

#include "CoreServices.h"
#include "CoreUtils.h"
#include "ModalDriver.h"
#include "ShellTestKinds.h"
#include "TestFiles.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "f_Main.h"

#include <QDockWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        QDir().mkpath(BinFolder());
        RegisterShellTestKinds();
    }

    void TearDown() override { CloseWindows(); }

    QString BinFolder() const { return m_Dir.filePath(QStringLiteral("bin")); }
    QString ConfigFile() const { return m_Dir.filePath(QStringLiteral("config/config.ini")); }
    TRunFolderPlaces Places() const { return {m_Dir.path(), BinFolder(), m_Dir.filePath(QStringLiteral("cache"))}; }

    // The main window alone: the test's folders and recorders.
    TFormMainSetup MainSetup()
    {
        TFormMainSetup setup;
        setup.ConfigFileName = ConfigFile();
        setup.ExecutableFolder = BinFolder();
        setup.Terminate = [this] { ++m_Terminated; };
        setup.UrlOpener = [this](const QUrl& url) {
            m_OpenedUrls << url;
            return true;
        };
        setup.DefaultBrowserPath = [this] { return m_DefaultBrowser; };
        return setup;
    }

    // The whole program on the same folders and recorders; the file dialogs are the program's own
    // unless the test answers them.
    TVelmoraStartup ProgramStartup()
    {
        TVelmoraStartup startup;
        startup.Places = Places();
        startup.ConfigFileName = ConfigFile();
        startup.ExecutableFolder = BinFolder();
        startup.Terminate = [this] { ++m_Terminated; };
        startup.UrlOpener = [this](const QUrl& url) {
            m_OpenedUrls << url;
            return true;
        };
        startup.DefaultBrowserPath = [this] { return m_DefaultBrowser; };
        return startup;
    }

    TVEComponentWebPage& Page(TForm_Main& main) { return dynamic_cast<TVEComponentWebPage&>(*main.VisualEditor().Container()); }

    // The windows go before the services, as at the program's end.
    void CloseWindows()
    {
        m_Main = nullptr;
        m_Program.reset();
        if (m_Services)
            m_Services->RegisterMainEditor(nullptr);
        m_OwnMain.reset();
        m_Services.reset();
    }

    // A main window alone, on the run's services, that has not been shown yet (its first show
    // loads the configuration).
    TForm_Main& Make(TFormMainSetup setup)
    {
        CloseWindows();
        m_Services = std::make_unique<TCoreServices>(Places());
        m_OwnMain = std::make_unique<TForm_Main>(std::move(setup));
        m_Services->RegisterMainEditor(&m_OwnMain->VisualEditor());
        m_Main = m_OwnMain.get();
        return *m_Main;
    }
    TForm_Main& Make() { return Make(MainSetup()); }

    // The program made by its own composition root, its main window not shown yet.
    TForm_Main& MakeProgram(const TVelmoraStartup& startup)
    {
        CloseWindows();
        m_Program = std::make_unique<TVelmoraProgram>(startup);
        m_Main = &m_Program->Form_Main();
        return *m_Main;
    }
    TForm_Main& MakeProgram() { return MakeProgram(ProgramStartup()); }

    // Shows the window; any message box the first show opens is a failure (and is closed).
    void Show(TForm_Main& main)
    {
        TModalDriver unexpected;
        unexpected.OnNext([](QWidget* modal) {
            ADD_FAILURE() << "unexpected window at start-up: " << modal->metaObject()->className();
            modal->close();
        });
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    TForm_Main& Start(TFormMainSetup setup)
    {
        TForm_Main& main = Make(std::move(setup));
        Show(main);
        return main;
    }
    TForm_Main& Start() { return Start(MainSetup()); }

    // A plain tool window joined under one of the configuration's names.
    QDockWidget* JoinTestWindow(TForm_Main& main, const char* name)
    {
        auto* window = new QDockWidget(QString::fromLatin1(name), &main);
        window->setObjectName(QString::fromLatin1(name));
        window->setWidget(new QWidget(window));
        main.JoinToolWindow(window);
        return window;
    }

    QTemporaryDir m_Dir;
    // Either the program (which owns the services and its main window) or a main window alone
    // with services of its own.
    std::unique_ptr<TVelmoraProgram> m_Program;
    std::unique_ptr<TCoreServices> m_Services;
    std::unique_ptr<TForm_Main> m_OwnMain;
    TForm_Main* m_Main = nullptr;
    int m_Terminated = 0;
    QList<QUrl> m_OpenedUrls;
    QString m_DefaultBrowser;
};
