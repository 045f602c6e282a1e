#pragma once

// The whole program (its own composition root) on test folders, shown offscreen, with the library
// window's file choosers answered from the test and every message box answered and recorded.

#include "CoreDispatcher.h"
#include "CoreLibrary.h"
#include "CoreServices.h"
#include "ProjectFixture.h"
#include "ProjectTestSupport.h"
#include "TestFiles.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "f_LibItemProps.h"
#include "f_Library.h"
#include "f_Main.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class LibraryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        StartProgram();
    }

    void TearDown() override
    {
        m_Boxes.reset();
        m_Announcements.reset();
        m_Program.reset();
    }

    void StartProgram()
    {
        TVelmoraStartup startup;
        // The desktop is not asked for its browser: the test runs no helper programs.
        startup.DefaultBrowserPath = [] { return QString(); };
        QDir().mkpath(Path(QStringLiteral("bin")));
        startup.Places = {m_Dir.path(), Path(QStringLiteral("bin")), Path(QStringLiteral("cache"))};
        startup.ConfigFileName = Path(QStringLiteral("config/config.ini"));
        startup.ExecutableFolder = Path(QStringLiteral("bin"));
        startup.Terminate = [] {};
        m_Program = std::make_unique<TVelmoraProgram>(startup);
        TLibraryDialogs dialogs;
        dialogs.OpenItemFile = [this](QWidget*, const QString& filter) {
            m_AskedFilters << filter;
            return m_OpenAnswers.isEmpty() ? QString() : m_OpenAnswers.takeFirst();
        };
        dialogs.SaveItemFile = [this](QWidget*, const QString& suffix, const QString& fileName, const QString& filter) {
            m_SaveAsked << QStringList{suffix, fileName, filter};
            return m_SaveAnswer;
        };
        Library().SetDialogs(dialogs);
        m_Dialogs = dialogs;
        Main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
        m_Boxes = std::make_unique<TBoxRecorder>();
        m_Announcements = std::make_unique<TDispatcherToken>(
            Disp_LibListUpdated().Register(this, &LibraryFixture::Announced));
    }

    // Closes the program as the user does (the configuration is saved) and starts it again.
    void RestartProgram()
    {
        m_Boxes.reset();
        m_Announcements.reset();
        Main().FormClose();
        m_Program.reset();
        StartProgram();
    }

    QString Path(const QString& relative) const { return m_Dir.filePath(relative); }
    TForm_Main& Main() const { return m_Program->Form_Main(); }
    TVisualEditorDev& Editor() const { return Main().VisualEditor(); }
    TForm_Library& Library() const { return *m_Program->Form_Library(); }
    const QStringList& Boxes() const { return m_Boxes->Texts(); }

    // A file of that name below "sources/" holding Data.
    QString SourceFile(const QString& name, const QByteArray& data)
    {
        const QString path = Path(QStringLiteral("sources/") + name);
        WriteTestFile(path, data);
        return path;
    }
    QString PngFile(const QString& name, QRgb color = qRgb(0, 0, 255), int width = 40, int height = 30)
    {
        return SourceFile(name, PlainPng(color, width, height));
    }

    // A library item read from a file, added as the image chooser adds one.
    TLibItem& AddItem(const QString& fileName, bool flash = false)
    {
        std::unique_ptr<TLibItem> item;
        if (flash)
            item = std::make_unique<TLibFlash>(&GlobalLibrary());
        else
            item = std::make_unique<TLibImage>(&GlobalLibrary());
        item->LoadFromFile(flash ? SourceFile(fileName, "FWS\x09 movie") : PngFile(fileName), true);
        TLibItem& added = *GlobalLibrary().Add(std::move(item));
        Disp_LibListUpdated().Fire(nullptr);
        return added;
    }

    // The names the list shows, in order.
    QStringList Shown() const
    {
        QStringList names;
        for (int i = 0; i < Library().LibraryList()->count(); ++i)
            names << Library().LibraryList()->item(i)->text();
        return names;
    }

    void SelectEntry(const QString& name)
    {
        const QList<QListWidgetItem*> found = Library().LibraryList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        Library().LibraryList()->setCurrentItem(found.constFirst());
    }

    // What each announcement found: the file names of the library at that moment.
    void Announced(QObject* /*sender*/)
    {
        QStringList names;
        for (int i = 0; i < GlobalLibrary().Count(); ++i)
            names << GlobalLibrary().GetItem(i)->GetFileName();
        m_Heard << names.join(u',');
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<TVelmoraProgram> m_Program;
    std::unique_ptr<TBoxRecorder> m_Boxes;
    std::unique_ptr<TDispatcherToken> m_Announcements;
    TLibraryDialogs m_Dialogs;
    QStringList m_OpenAnswers;
    QString m_SaveAnswer;
    QStringList m_AskedFilters;
    QList<QStringList> m_SaveAsked;
    QStringList m_Heard;
};
