// Helper program of the clipboard test under X: a second copy of the program that copies and waits.
//
// Another running copy of the program for the clipboard test under X: copies a page's button with
// its action through the program's own Copy command and keeps the clipboard while it runs. Reads
// commands from its input, one a line: "text" puts plain text on the clipboard; "quit" (or the end
// of the input) ends it. Answers "copied" and "texted" on its output once done.

#include "CoreActionID.h"
#include "CoreActions_Kinds.h"
#include "CoreComponentsForm.h"
#include "CoreWebPage.h"
#include "VelmoraApp.h"
#include "VisualEditor.h"
#include "f_Main.h"

#include <QApplication>
#include <QClipboard>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TVelmoraStartup startup;
    // The desktop is not asked for its browser: the test runs no helper programs.
    startup.DefaultBrowserPath = [] { return QString(); };
    startup.Places = {dir.path(), dir.filePath(QStringLiteral("bin")), dir.filePath(QStringLiteral("cache"))};
    startup.ConfigFileName = dir.filePath(QStringLiteral("config.ini"));
    startup.ExecutableFolder = dir.filePath(QStringLiteral("bin"));
    startup.Terminate = [] {};
    TVelmoraProgram program(startup);
    TForm_Main& main = program.Form_Main();
    TVisualEditorDev& editor = main.VisualEditor();

    const QString id = editor.AddComponentAt(QStringLiteral("0"), &TVEComponentButton::StaticClassInfo(), {30, 40}, true);
    auto& button = dynamic_cast<TVEComponentButton&>(editor.GetComponentByID(id));
    editor.SetCompProperty(id, QStringLiteral("Caption"), QStringLiteral("From the helper"), false);
    auto& page = dynamic_cast<TVEComponentWebPage&>(*editor.Container());
    auto* message = page.ActionLibrary().AddAction<TVLActionMessage>(QString());
    message->SetNewMessage(QStringLiteral("hello from the helper"));
    button.Events().FindEvent(QStringLiteral("OnClick"))->InsertActionID(&TVLActionID::StaticClassInfo(), message->ID(), 0);
    editor.SelectComponent(id, false);
    main.Action(QStringLiteral("EditCopy"))->trigger();
    std::printf("copied\n");
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        const ssize_t size = ::read(STDIN_FILENO, line, sizeof(line) - 1);
        if (size <= 0 || QByteArray(line).startsWith("quit")) {
            app.quit();
            return;
        }
        if (QByteArray(line).startsWith("text")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("plain text from the helper"));
            std::printf("texted\n");
            std::fflush(stdout);
        }
    });
    return app.exec();
}
