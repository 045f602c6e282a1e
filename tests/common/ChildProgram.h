#pragma once

// TChildProgram: a program the tests run beside them (command-line tools, the helper programs),
// started without QProcess.
//
// Under ThreadSanitizer, a thread that starts a program through QProcess while other threads exist
// is no longer watched: the checker records none of its later accesses and releases, and reports
// races against work that was in fact ordered after them. The suites the checker runs start their
// programs here, through posix_spawn, which leaves the calling thread as it was.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class TChildProgram
{
public:
    enum class TChannels
    {
        Separate, // standard output and standard error kept apart
        Merged    // standard error written into standard output
    };

    TChildProgram() = default;
    TChildProgram(const TChildProgram&) = delete;
    TChildProgram& operator=(const TChildProgram&) = delete;
    // A program still running is killed and waited for.
    ~TChildProgram();

    // Starts the program (looked up in PATH when the name has no slash) with the environment of
    // the test; false when it could not be started.
    bool Start(const QString& program, const QStringList& arguments, const QString& workingDirectory = QString(),
               TChannels channels = TChannels::Separate);
    // Waits until the program has written to its standard output (or ended, or the time passed);
    // true when there is output to read.
    bool WaitForReadyRead(int milliseconds);
    // Waits until the program has ended and its output is read; false when the time passed first.
    bool WaitForFinished(int milliseconds);
    void Kill();

    bool Running() const { return m_Pid > 0; }
    // Whether it ended by itself (not by a signal), and its exit code then.
    bool NormalExit() const { return m_NormalExit; }
    int ExitCode() const { return m_ExitCode; }
    // What it wrote so far.
    QByteArray StandardOutput() const { return m_Output; }
    QByteArray StandardError() const { return m_Error; }

private:
    // Reads what the pipes hold, waiting at most the given time for something; false when there
    // is nothing left to read from either pipe.
    bool ReadPipes(int milliseconds);
    // Takes the program's end without waiting; true once it has ended.
    bool Reap();

    pid_t m_Pid = -1;
    int m_OutputPipe = -1;
    int m_ErrorPipe = -1;
    QByteArray m_Output;
    QByteArray m_Error;
    bool m_NormalExit = false;
    int m_ExitCode = -1;
};

// Runs a command-line tool to its end; its exit code (-1 when it did not start or end normally
// within two minutes) and its output, standard error merged in.
int RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr,
            const QString& workingDirectory = QString());
