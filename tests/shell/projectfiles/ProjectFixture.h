#pragma once

// The program on test folders, made by its own composition root: the file dialogs of its project
// commands answer what the test put in m_SaveName, m_OpenName and m_ExportName, every message box
// is answered and recorded, and a page worth saving can be built in one call.

#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsForm.h"
#include "CoreLibrary.h"
#include "CoreXMLDocument.h"
#include "BoxRecorder.h"
#include "MainWindowFixture.h"
#include "f_ComponentList.h"
#include "ProjectTestSupport.h"
#include "f_MainProject.h"
#include "u_ProjectFile.h"

#include <QCryptographicHash>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

#include <memory>

class ProjectFixture : public MainWindowFixture
{
public:
    QString Path(const QString& relative) const { return m_Dir.filePath(relative); }

protected:
    void TearDown() override
    {
        m_Boxes.reset();
        MainWindowFixture::TearDown();
    }

    // The program with the test's answers to its file dialogs.
    TVelmoraStartup ProjectStartup()
    {
        TVelmoraStartup startup = ProgramStartup();
        startup.ProjectDialogs.SaveProjectName = [this](QWidget*, const QString& current) {
            m_AskedNames << current;
            return m_SaveName;
        };
        startup.ProjectDialogs.OpenProjectName = [this](QWidget*) {
            ++m_OpenAsked;
            return m_OpenName;
        };
        startup.ProjectDialogs.ExportFileName = [this](QWidget*) {
            ++m_ExportAsked;
            return m_ExportName;
        };
        return startup;
    }

    // The program's main window, shown; the first show makes a new project.
    TForm_Main& StartProject(const TVelmoraStartup& startup)
    {
        m_Boxes.reset();
        TForm_Main& main = MakeProgram(startup);
        Show(main);
        m_Boxes = std::make_unique<TBoxRecorder>();
        return main;
    }
    TForm_Main& StartProject() { return StartProject(ProjectStartup()); }

    TVisualEditorDev& Editor() { return m_Main->VisualEditor(); }

    // A kind dropped from a palette list, as the user drags it (client coordinates).
    void DropFromPalette(const QPoint& client, const QString& kind)
    {
        TComponentListBox palette;
        palette.setObjectName(QStringLiteral("ComponentList"));
        QMimeData data;
        data.setData(TComponentListBox::DragFormat(), kind.toUtf8());
        m_Main->VisualEditorDragDrop(&palette, &data, client);
    }

    TVEComponentWebPage& ThePage() { return Page(*m_Main); }
    QString WorkFolder() const { return GetTempFolder(false); }
    const QStringList& Boxes() const { return m_Boxes->Texts(); }
    TBoxRecorder& BoxRecorder() { return *m_Boxes; }

    // Runs a command as the user does: the idle update first, then the action, which must be enabled.
    void Trigger(const char* name)
    {
        m_Main->UpdateIdleActions();
        QAction* action = m_Main->Action(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    // Saves the page under the name, as "Save as" does.
    void SaveAs(const QString& fileName)
    {
        m_SaveName = fileName;
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        Trigger("FileSaveAs");
    }

    void Open(const QString& fileName)
    {
        m_OpenName = fileName;
        Trigger("FileOpen");
    }

    // A library item read from a file holding Data.
    TLibItem& AddLibraryFile(const QString& fileName, const QByteArray& data, bool flash = false)
    {
        const QString path = Path(QStringLiteral("sources/") + fileName);
        WriteTestFile(path, data);
        std::unique_ptr<TLibItem> item;
        if (flash)
            item = std::make_unique<TLibFlash>(&GlobalLibrary());
        else
            item = std::make_unique<TLibImage>(&GlobalLibrary());
        item->LoadFromFile(path, true);
        return *GlobalLibrary().Add(std::move(item));
    }

    template <typename T>
    T& AddComponent(const QString& name, int left, int top)
    {
        const QString id = Editor().AddComponentAt(QStringLiteral("0"), &T::StaticClassInfo(), {left, top}, true);
        auto& component = dynamic_cast<T&>(Editor().GetComponentByID(id));
        component.SetName(name);
        return component;
    }

    static void Bind(TCoreComponentBase& trigger, const char* event, TVLAction& action)
    {
        TVLEvent* found = trigger.Events().FindEvent(QString::fromLatin1(event));
        ASSERT_NE(found, nullptr) << event;
        found->InsertActionID(&TVLActionID::StaticClassInfo(), action.ID(), found->ActionList().Count());
    }

    // A page worth saving: a button whose click shows a message and recolours the page, an edit and
    // a memo with texts that need escaping, the page's background picture, an action nothing refers
    // to, and a library of a PNG, a GIF, a Flash movie and a picture used by its address.
    void BuildPage()
    {
        TVEComponentWebPage& page = ThePage();
        page.SetTitle(QStringLiteral("Caf\u00e9 & <friends>"));
        TLibItem& photo = AddLibraryFile(QStringLiteral("photo.png"), PlainPng(qRgb(0, 0, 255), 40, 30));
        AddLibraryFile(QStringLiteral("holiday.gif"),
                       ReadTestFile(QStringLiteral(VELMORA_TEST_DATA "/library/transparent.gif")));
        AddLibraryFile(QStringLiteral("movie.swf"), QByteArray("FWS\x09 not really a movie"), true);
        auto remote = std::make_unique<TLibImage>(&GlobalLibrary());
        remote->SetNamePartial(QStringLiteral("remote"));
        remote->SetExtention(QStringLiteral(".png"));
        remote->SetLoadFromURL(true);
        remote->SetURL(QStringLiteral("https://example.org/remote.png"));
        GlobalLibrary().Add(std::move(remote));
        page.SetBackImageID(photo.ID());

        auto& button = AddComponent<TVEComponentButton>(QStringLiteral("Go"), 10, 10);
        Editor().SetCompProperty(button.ID(), QStringLiteral("Caption"), QStringLiteral("Say \"hi\""), false);
        auto& edit = AddComponent<TVEComponentEdit>(QStringLiteral("Name"), 10, 60);
        Editor().SetCompProperty(edit.ID(), QStringLiteral("Caption"), QStringLiteral("a & b"), false);
        auto& memo = AddComponent<TVEComponentMemo>(QStringLiteral("Notes"), 10, 100);
        Editor().SetCompProperty(memo.ID(), QStringLiteral("Caption"), QStringLiteral("line 1\r\nline <2>"), false);

        auto& message = *page.ActionLibrary().AddAction<TVLActionMessage>(QString());
        message.SetNewMessage(QStringLiteral("clicked"));
        Bind(button, "OnClick", message);
        auto& color = *page.ActionLibrary().AddAction<TVLActionBackColor>(QStringLiteral("WebPage"));
        color.SetNewColor(QStringLiteral("#00FF00"));
        Bind(button, "OnClick", color);
        m_UnusedActionID = page.ActionLibrary().AddAction<TVLActionMessage>(QString())->ID();
        Editor().SetModified(true);
    }

    // The page and its action library as the project's "WebPage.xml" holds them.
    QByteArray PageXml()
    {
        TVLXMLDocument doc;
        TVLXMLElement root = doc.CreateRoot(QStringLiteral("VelmoraFile"));
        root.SetAttribute(QStringLiteral("FileVersion"), QStringLiteral("1.4"));
        ThePage().SaveToXML(doc, root, fmtAttr, 2);
        ThePage().ActionLibrary().SaveToXML(doc, root, fmtAttr, 2);
        return doc.SaveToBytes();
    }

    // The saved page file without the line of the action of that ID (purged when the project opens).
    static QByteArray WithoutAction(QByteArray xml, const QString& id)
    {
        const qsizetype at = xml.indexOf(QStringLiteral(" ID=\"%1\"").arg(id).toUtf8());
        EXPECT_GE(at, 0);
        if (at < 0)
            return xml;
        const qsizetype begin = xml.lastIndexOf('\n', at) + 1;
        xml.remove(begin, xml.indexOf('\n', at) + 1 - begin);
        return xml;
    }

    // One line per library item: what it is, its name, its size and the digest of its private copy.
    static QStringList LibrarySummary()
    {
        QStringList lines;
        for (int i = 0; i < GlobalLibrary().Count(); ++i) {
            const TLibItem* item = GlobalLibrary().GetItem(i);
            const auto* image = dynamic_cast<const TLibImage*>(item);
            const QByteArray digest = item->FileName().isEmpty()
                ? QByteArray()
                : QCryptographicHash::hash(ReadTestFile(item->FileName()), QCryptographicHash::Sha1).toHex();
            lines << QStringLiteral("%1 %2 %3%4 url=%5 %6x%7 preview=%8 %9")
                         .arg(item->ClassName(), item->ID(), item->NamePartial(), item->Extention(), item->URL())
                         .arg(image ? image->OriginalWidth() : -1)
                         .arg(image ? image->OriginalHeight() : -1)
                         .arg(image && image->GetPreview() ? 1 : 0)
                         .arg(QString::fromLatin1(digest));
        }
        return lines;
    }

    QString m_SaveName;
    QString m_OpenName;
    QString m_ExportName;
    QStringList m_AskedNames;
    int m_OpenAsked = 0;
    int m_ExportAsked = 0;
    QString m_UnusedActionID;
    std::unique_ptr<TBoxRecorder> m_Boxes;
};
