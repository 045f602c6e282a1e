#pragma once

// Shared scaffolding of the browser tests' page writers: a page built around the real web page
// component with the program's registered kinds, helpers to place components and bind actions,
// and a main that runs one named case and exports its page with the program's own export.
//   <writer> <case> <output file>
// A case receives the page and the output file (to put companion files beside it). The run's
// services (dispatchers, the image library) exist for the whole run, as in the program.

#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentBase.h"
#include "CoreLibrary.h"
#include "CoreServices.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

// The page of one writer case: an editor control whose root is a web page, with the page's action
// library made visible to the actions.
class TWriterPage
{
public:
    TWriterPage()
    {
        m_Editor.OnNeedCompBaseClass = [](TVisualEditorDev&, TVEComponentClass& type) {
            type = &TVEComponentWebPage::StaticClassInfo();
        };
        m_Editor.OnCreateContainer = [](TVisualEditorDev& owner, std::unique_ptr<TVEComponent>& container) {
            container = std::make_unique<TVEComponentWebPage>(&owner.Document());
        };
        m_Editor.EnsureContainer();
        // Through the editor each time: a new file replaces the page.
        TCoreServices::Instance().RegisterMainEditor(&m_Editor);
    }
    ~TWriterPage() { TCoreServices::Instance().RegisterMainEditor(nullptr); }

    TVisualEditorDev& Editor() { return m_Editor; }
    TVEComponentWebPage& Page() { return static_cast<TVEComponentWebPage&>(*m_Editor.Container()); }

    // Places a component of kind T named `name` in `parent` (the page when null).
    template <typename T>
    T& Add(const QString& name, int left, int top, int width = -1, int height = -1, TVEComponent* parent = nullptr)
    {
        const QString parentID = parent ? parent->ID() : Page().ID();
        const QString id = m_Editor.AddComponentAt(parentID, &T::StaticClassInfo(), {left, top}, false);
        auto& component = dynamic_cast<T&>(m_Editor.GetComponentByID(id));
        component.SetName(name);
        if (component.Name() != name)
            throw std::runtime_error("the name " + name.toStdString() + " was refused");
        if (width > 0)
            component.SetWidth(width);
        if (height > 0)
            component.SetHeight(height);
        return component;
    }

    // Adds an action of kind A aimed at `target` (a component name, or empty) to the page's library.
    template <typename A>
    A& Action(const QString& target = QString())
    {
        return *Page().ActionLibrary().AddAction<A>(target);
    }

    // Appends `action` to the end of the event `event` of `trigger`.
    static void Bind(TCoreComponentBase& trigger, const char* event, TVLAction& action)
    {
        TVLEvent* found = trigger.Events().FindEvent(QString::fromLatin1(event));
        if (!found)
            throw std::runtime_error(std::string("no event ") + event);
        found->InsertActionID(&TVLActionID::StaticClassInfo(), action.ID(), found->ActionList().Count());
    }

    // Keeps what the case made for the export (dispatcher tokens, stand-in services) until the page
    // has been exported.
    void Keep(std::shared_ptr<void> object) { m_Kept.push_back(std::move(object)); }

private:
    TVisualEditorDev m_Editor;
    std::vector<std::shared_ptr<void>> m_Kept;
};

// A library picture of one colour, written as a PNG file in Folder and read from it as the library
// window reads a chosen file; its ID.
inline QString AddLibraryPicture(const QString& folder, const QString& name, int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
    auto item = std::make_unique<TLibImage>(&GlobalLibrary());
    item->LoadFromFile(path, true);
    return GlobalLibrary().Add(std::move(item))->ID();
}

using TWriterCase = std::function<void(TWriterPage& page, const QString& outputFile)>;

// Runs the case named by argv[1] and exports its page to argv[2].
inline int RunPageWriter(int argc, char* argv[], const std::map<QString, TWriterCase>& cases)
{
    // The editor control is a widget; the writer never shows it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto found = argc == 3 ? cases.find(QString::fromLocal8Bit(argv[1])) : cases.end();
    if (found == cases.end()) {
        std::fprintf(stderr, "usage: %s <case> <output file>; cases:", argc > 0 ? argv[0] : "writer");
        for (const auto& [name, unused] : cases)
            std::fprintf(stderr, " %s", qPrintable(name));
        std::fprintf(stderr, "\n");
        return 2;
    }
    try {
        QTemporaryDir runFolder;
        if (!runFolder.isValid())
            throw std::runtime_error("no temporary folder for the run");
        TCoreServices services(TRunFolderPlaces{runFolder.path(), runFolder.path(), runFolder.path()});
        RegisterComponentKinds();
        TWriterPage page;
        const QString output = QString::fromLocal8Bit(argv[2]);
        found->second(page, output);
        ExportPage(page.Page(), output);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
