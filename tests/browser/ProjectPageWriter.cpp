// Page writer of the browser's project test: a page saved as a project, opened again and exported.
// `browser_project_writer page <output file>`: what the browser sees has been through the project file.

#include "CoreComponentsForm.h"
#include "CoreLibrary.h"
#include "CoreServices.h"
#include "PageWriterSupport.h"
#include "u_ProjectFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Builds the page that the round trip must keep: a title with a non-ASCII character, a library
// picture as the background, a second picture that only an action refers to, a button with three
// actions and an edit.
void BuildPage(TWriterPage& writer, const QString& sources)
{
    TVEComponentWebPage& page = writer.Page();
    page.SetTitle(QStringLiteral("Project \u00e9"));
    page.SetBackImageID(AddLibraryPicture(sources, QStringLiteral("tile red.png"), 30, 20, qRgb(255, 0, 0)));
    // The ID is kept only so that the back-image action below can refer to this picture.
    const QString blueID = AddLibraryPicture(sources, QStringLiteral("blue.png"), 12, 34, qRgb(0, 0, 255));

    auto& go = writer.Add<TVEComponentButton>(QStringLiteral("Go"), 10, 10);
    go.SetCaption(QStringLiteral("Go"));
    auto& message = writer.Action<TVLActionMessage>();
    message.SetNewMessage(QStringLiteral("clicked \"go\""));
    // All three actions are bound to the same OnClick of Go.
    TWriterPage::Bind(go, "OnClick", message);
    auto& color = writer.Action<TVLActionBackColor>(QStringLiteral("WebPage"));
    color.SetNewColor(QStringLiteral("#00FF00"));
    TWriterPage::Bind(go, "OnClick", color);
    auto& picture = writer.Action<TVLActionBackImage>(QStringLiteral("WebPage"));
    picture.SetPicID(blueID);
    TWriterPage::Bind(go, "OnClick", picture);
    writer.Add<TVEComponentEdit>(QStringLiteral("Name"), 10, 60);
    // Left out by the open: nothing refers to it.
    writer.Action<TVLActionMessage>().SetNewMessage(QStringLiteral("never"));
}

} // namespace

int main(int argc, char* argv[])
{
    // An offscreen platform is chosen only when the caller set none, so the writer runs without a
    // display and a value the caller set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Exit code 2 is for wrong usage; failures thrown later give 1.
    if (argc != 3 || QString::fromLocal8Bit(argv[1]) != QLatin1String("page")) {
        std::fprintf(stderr, "usage: %s page <output file>\n", argc > 0 ? argv[0] : "writer");
        return 2;
    }
    try {
        // The project, the picture sources and the services' folders all go under this temporary
        // folder, which QTemporaryDir removes when scratch is destroyed.
        QTemporaryDir scratch;
        TCoreServices services(TRunFolderPlaces{scratch.path(), scratch.filePath(QStringLiteral("bin")),
                                                scratch.filePath(QStringLiteral("cache"))});
        RegisterComponentKinds();
        TWriterPage writer;
        const QString sources = scratch.filePath(QStringLiteral("sources"));
        QDir().mkpath(sources);
        BuildPage(writer, sources);
        const QString project = scratch.filePath(QStringLiteral("page.vlp"));
        SaveProjectFile(writer.Editor(), project);

        // The editor and the global library are emptied before the open, so the exported page can
        // only hold what the project file brought back, not what BuildPage left in memory.
        writer.Editor().NewFile();
        GlobalLibrary().Clear();
        const TProjectOpenResult opened = OpenProjectFile(writer.Editor(), project);
        // A warning counts as a failure as much as a failed open.
        if (!opened.Succeeded() || !opened.Warnings.isEmpty())
            throw std::runtime_error(QStringLiteral("the project did not open: %1 %2 %3")
                                         .arg(opened.Message, opened.Detail, opened.Warnings.join(u' '))
                                         .toStdString());
        ExportHTMLFile(writer.Editor(), QString::fromLocal8Bit(argv[2]));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
