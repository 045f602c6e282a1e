// Helper program of the ZIP tests: creates an archive in a process of its own, to be killed midway
// or to write under a file-size limit.
// Usage: zip_create_helper FOLDER TARGET COMMENT [FILE_SIZE_LIMIT]; prints "ready" just before it starts.
#include "FileSizeLimit.h"
#include "u_ZipArchive.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4 && arguments.size() != 5) {
        std::fputs("usage: zip_create_helper FOLDER TARGET COMMENT [FILE_SIZE_LIMIT]\n", stderr);
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    if (arguments.size() == 5 && !LimitFileSize(arguments.at(4).toLongLong())) {
        std::fputs("cannot limit the file size\n", stderr);
        return 2;
    }
    try {
        CreateZipFromFolder(arguments.at(1), arguments.at(2), arguments.at(3));
    } catch (const EVEError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
