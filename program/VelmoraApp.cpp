#include "VelmoraApp.h"

#include <QApplication>
#include <QMainWindow>

int RunVelmora(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Velmora"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velmora"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
