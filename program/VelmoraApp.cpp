#include "VelmoraApp.h"

#include "CoreServices.h"
#include "CoreUtils.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int RunVelmora(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Velmora"));
    // Made before any window and destroyed after the last one: the run's folders and dispatchers.
    TCoreServices services(TRunFolderPlaces::System());
    if (services.Folders().CreationFailed())
        QMessageBox::critical(nullptr, QStringLiteral("Velmora"), services.Folders().FailureMessage(), QMessageBox::Ok);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velmora"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
