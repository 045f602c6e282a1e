// Tests of the program ended by SIGTERM or SIGINT, run as a process of its own on a temporary folder.

#include "TestFiles.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstring>

#ifndef VELMORA_EXECUTABLE
#error "VELMORA_EXECUTABLE names the built program"
#endif

namespace {

// The run folders of running programs under that temporary folder.
QStringList RunFolders(const QString& temp)
{
    return QDir(temp + QStringLiteral("/Velmora")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

TEST(QuitSignals, EndTheProgramAsAQuitDoesAndTakeTheRunFolderWithIt)
{
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString temp = dir.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(temp));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temp);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(VELMORA_EXECUTABLE), {});
        ASSERT_TRUE(program.waitForStarted(10000));

        // The run folder appears once the program catches the signals; a picture of the project
        // goes in, as the library keeps its pictures there.
        QElapsedTimer waited;
        waited.start();
        while (RunFolders(temp).isEmpty() && waited.elapsed() < 30000 && program.state() == QProcess::Running)
            QThread::msleep(10);
        const QStringList folders = RunFolders(temp);
        ASSERT_EQ(folders.size(), 1) << program.readAll().toStdString();
        WriteTestFile(QStringLiteral("%1/Velmora/%2/VelmoraPersistent/images/picture.png").arg(temp, folders.front()),
                      "picture");

        ASSERT_EQ(::kill(pid_t(program.processId()), signalNumber), 0);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAll().toStdString();
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(RunFolders(temp), QStringList{});
        // As closing the window does, the end keeps the settings.
        EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("config/Velmora/config.ini"))).isFile());
    }
}
