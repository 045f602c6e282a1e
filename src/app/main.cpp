// The program's entry point: makes the application object and runs Velmora in it.

#include "VelmoraApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return RunVelmora(app);
}
