#pragma once

// A main window on test folders: its own configuration file and executable folder, the run's
// services, and recorders in place of ending the program, opening web pages and finding the
// desktop's browser.

#include "CoreServices.h"
#include "CoreUtils.h"
#include "ModalDriver.h"
#include "ShellTestKinds.h"
#include "TestFiles.h"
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
        m_Services = std::make_unique<TCoreServices>(TRunFolderPlaces{m_Dir.path(), BinFolder(), m_Dir.filePath(QStringLiteral("cache"))});
    }

    void TearDown() override
    {
        m_Services->RegisterMainEditor(nullptr);
        m_Main.reset();
        m_Services.reset();
    }

    QString BinFolder() const { return m_Dir.filePath(QStringLiteral("bin")); }
    QString ConfigFile() const { return m_Dir.filePath(QStringLiteral("config/config.ini")); }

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

    // The setup of the program: a web page as root, whose library the actions find, and the
    // program's kinds with stand-ins for the palette names no kind holds yet.
    TFormMainSetup PageSetup()
    {
        RegisterShellTestKinds();
        TFormMainSetup setup = MainSetup();
        setup.RootContainerFactory = &MakeWebPage;
        setup.CompBaseClass = &TCoreComponentBase::StaticClassInfo();
        return setup;
    }

    TVEComponentWebPage& Page(TForm_Main& main) { return dynamic_cast<TVEComponentWebPage&>(*main.VisualEditor().Container()); }

    // A main window that has not been shown yet (its first show loads the configuration).
    TForm_Main& Make(TFormMainSetup setup)
    {
        m_Services->RegisterMainEditor(nullptr);
        m_Main.reset();
        m_Main = std::make_unique<TForm_Main>(std::move(setup));
        m_Services->RegisterMainEditor(&m_Main->VisualEditor());
        return *m_Main;
    }
    TForm_Main& Make() { return Make(MainSetup()); }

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
    std::unique_ptr<TCoreServices> m_Services;
    std::unique_ptr<TForm_Main> m_Main;
    int m_Terminated = 0;
    QList<QUrl> m_OpenedUrls;
    QString m_DefaultBrowser;
};
