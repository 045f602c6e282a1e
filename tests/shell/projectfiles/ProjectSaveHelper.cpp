// Helper program of the project tests: saves a project in a process of its own, to be killed midway
// or to save under a file-size limit. It builds a page of buttons (each clicking a message action)
// with library pictures.
// Usage: project_save_helper RUNROOT TARGET COMPONENTS PICTURES [FILE_SIZE_LIMIT]; prints "ready"
// just before saving.

#include "CoreLibrary.h"
#include "CoreServices.h"
#include "PageWriterSupport.h"
#include "ProjectTestSupport.h"
#include "CoreComponentsForm.h"
#include "FileSizeLimit.h"
#include "u_ProjectFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5 && arguments.size() != 6) {
        std::fputs("usage: project_save_helper RUNROOT TARGET COMPONENTS PICTURES [FILE_SIZE_LIMIT]\n", stderr);
        return 2;
    }
    const QString root = arguments.at(1);
    try {
        TCoreServices services(TRunFolderPlaces{root, root + QStringLiteral("/bin"), root + QStringLiteral("/cache")});
        RegisterComponentKinds();
        TWriterPage writer;
        auto& message = writer.Action<TVLActionMessage>();
        message.SetNewMessage(QStringLiteral("clicked"));
        for (int i = 0, count = arguments.at(3).toInt(); i < count; ++i) {
            auto& button = writer.Add<TVEComponentButton>(QStringLiteral("Button%1").arg(i + 1), (i % 40) * 50, (i / 40) * 40);
            TWriterPage::Bind(button, "OnClick", message);
        }
        const QString sources = root + QStringLiteral("/sources");
        QDir().mkpath(sources);
        for (int i = 0, count = arguments.at(4).toInt(); i < count; ++i) {
            const QString path = sources + QStringLiteral("/picture%1.png").arg(i);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(HelperPicture(i)) < 0)
                throw EVEError("cannot write a picture");
            file.close();
            auto item = std::make_unique<TLibImage>(&GlobalLibrary());
            item->LoadFromFile(path, true);
            GlobalLibrary().Add(std::move(item));
        }
        std::puts("ready");
        std::fflush(stdout);
        if (arguments.size() == 6 && !LimitFileSize(arguments.at(5).toLongLong()))
            throw EVEError("cannot limit the file size");
        SaveProjectFile(writer.Editor(), arguments.at(2));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
