// Helper program of the ZIP tests: creates an archive in a process of its own, to be killed midway.
// Usage: zip_create_helper FOLDER TARGET COMMENT; prints "ready" just before it starts.
#include "u_ZipArchive.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: zip_create_helper FOLDER TARGET COMMENT\n", stderr);
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    try {
        CreateZipFromFolder(arguments.at(1), arguments.at(2), arguments.at(3));
    } catch (const EVEError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
