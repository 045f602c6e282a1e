// Files by name: reading regular files only, anything else refused at once; writes cut short
// by the system that fail with its reason and replace nothing.

#include "CoreFileAccess.h"

#include "CoreScriptGenerator.h"
#include "CoreXMLDocument.h"
#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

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

TEST(WriteWhole, AWritePastTheFileSizeLimitFailsWithTheSystemsReasonAndReplacesNothing)
{
    // Each save runs in a process of its own under the limit; it prints what it told.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("saved"));

    struct TCase
    {
        const char* Title;
        // Saves Size bytes or so over Target; gives the failure's text, or "saved".
        std::function<QString(const QString& target, int size)> Save;
    };
    const TCase cases[] = {
        {"whole writes",
         [](const QString& path, int size) {
             const QByteArray data(size, 'x');
             QSaveFile file(path);
             if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteWhole(file, data.constData(), size)
                 || !file.commit())
                 return file.errorString();
             return QStringLiteral("saved");
         }},
        {"an XML document",
         [](const QString& path, int size) {
             TVLXMLDocument document;
             document.CreateRoot(QStringLiteral("Root")).AppendElement(QStringLiteral("Text")).SetText(QString(size, u'x'));
             try {
                 document.SaveToFile(path);
             } catch (const std::exception& e) {
                 return QString::fromUtf8(e.what());
             }
             return QStringLiteral("saved");
         }},
        {"an exported page",
         [](const QString& path, int size) {
             TScriptGenerator page(path, QStringLiteral("  "), TScriptMode::smHTML);
             page.AddLine(QString(size, u'x'));
             try {
                 page.SaveToFile();
             } catch (const std::exception& e) {
                 return QString::fromUtf8(e.what());
             }
             return QStringLiteral("saved");
         }},
    };
    // Past the limit, within one buffer of Qt's and past it too. The limit leaves room for what
    // the process prints, which goes to a file as well.
    for (const int size : {6000, 100000})
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Title << ", " << size << " bytes");
            {
                QFile former(target);
                ASSERT_TRUE(former.open(QIODevice::WriteOnly | QIODevice::Truncate));
                former.write("former");
            }
            EXPECT_EXIT(
                {
                    if (!LimitFileSize(4096))
                        std::exit(2);
                    std::fprintf(stderr, "%s\n", qPrintable(c.Save(target, size)));
                    std::exit(0);
                },
                testing::ExitedWithCode(0), "File too large");
            QFile after(target);
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_EQ(after.readAll(), QByteArray("former"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"saved"});
        }
}
