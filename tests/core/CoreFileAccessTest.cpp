// Opening files by name for reading: regular files only, anything else refused at once.

#include "CoreFileAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(ReadFile, OpensRegularFilesOnlyAndRefusesTheRestWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content");
    }
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString toPlain = dir.filePath(QStringLiteral("to-plain"));
    const QString toFifo = dir.filePath(QStringLiteral("to-fifo"));
    ASSERT_TRUE(QFile::link(plain, toPlain));
    ASSERT_TRUE(QFile::link(fifo, toFifo));

    struct TCase
    {
        const char* Title;
        QString Path;
        QString Expected;  // the content read, or the reason of the refusal
    };
    const TCase cases[] = {
        {"a regular file", plain, QStringLiteral("content")},
        {"a link to one", toPlain, QStringLiteral("content")},
        {"a FIFO", fifo, QStringLiteral("Not a regular file")},
        {"a link to a FIFO", toFifo, QStringLiteral("Not a regular file")},
        {"a device", QStringLiteral("/dev/null"), QStringLiteral("Not a regular file")},
        {"a folder", dir.path(), QStringLiteral("Is a directory")},
        {"nothing", dir.filePath(QStringLiteral("missing")), QStringLiteral("No such file or directory")},
        {"no name", QString(), QStringLiteral("No such file or directory")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        QFile file;
        QString error;
        if (OpenRegularFile(file, c.Path, &error)) {
            EXPECT_EQ(QString::fromUtf8(file.readAll()), c.Expected);
            // The descriptor is in blocking mode, and goes with the file.
            EXPECT_EQ(::fcntl(int(file.handle()), F_GETFL) & O_NONBLOCK, 0);
            EXPECT_NE(::fcntl(int(file.handle()), F_GETFD) & FD_CLOEXEC, 0);
        } else {
            EXPECT_EQ(error, c.Expected);
            EXPECT_FALSE(file.isOpen());
        }
    }
}
