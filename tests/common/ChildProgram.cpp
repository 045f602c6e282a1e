// TChildProgram: a program the tests run beside them, started without QProcess.

#include "ChildProgram.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp so the child gets the test's own environment.
extern char** environ;

namespace {

// The descriptor is set to -1 after closing, so a second call on the same field does nothing.
void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The time left, never negative: with 100 ms allowed and 130 ms elapsed it gives 0, which poll
// treats as a check that does not wait.
int Remaining(const QElapsedTimer& clock, int milliseconds)
{
    return int(std::max<qint64>(0, milliseconds - clock.elapsed()));
}

} // namespace

// WaitForFinished also reads what is left in the pipes, and the descriptors are closed here
// whether or not the wait succeeded.
TChildProgram::~TChildProgram()
{
    if (Running()) {
        Kill();
        WaitForFinished(30000);
    }
    CloseFd(m_OutputPipe);
    CloseFd(m_ErrorPipe);
}

bool TChildProgram::Start(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                          TChannels channels)
{
    // State from an earlier run is cleared only after this check, so a refused call leaves the
    // running program's output in place.
    if (Running())
        return false;
    CloseFd(m_OutputPipe);
    CloseFd(m_ErrorPipe);
    m_Output.clear();
    m_Error.clear();
    m_NormalExit = false;
    m_ExitCode = -1;

    // strings owns the bytes that argv points into, so it must outlive the spawn; argv ends with
    // the nullptr that posix_spawnp needs.
    std::vector<QByteArray> strings{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        strings.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& string : strings)
        argv.push_back(string.data());
    argv.push_back(nullptr);

    int output[2];
    int error[2] = {-1, -1};
    // O_CLOEXEC keeps the pipe ends out of the child except for the dup2 copies on 1 and 2, which
    // do not have the flag.
    if (::pipe2(output, O_CLOEXEC) != 0)
        return false;
    if (channels == TChannels::Separate && ::pipe2(error, O_CLOEXEC) != 0) {
        ::close(output[0]);
        ::close(output[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so a child that reads input gets end of file.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    // In Merged mode descriptors 1 and 2 both go to the output pipe, and error stays {-1, -1}, so
    // m_ErrorPipe ends at -1.
    posix_spawn_file_actions_adddup2(&actions, channels == TChannels::Separate ? error[1] : output[1], 2);
    const QByteArray folder = workingDirectory.toLocal8Bit();
    // An empty working directory keeps the test's current one.
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    pid_t pid = -1;
    const int failure = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (error[1] >= 0)
        ::close(error[1]);
    // posix_spawnp returns its error number instead of setting errno; on failure the read ends are
    // closed and the members stay at -1.
    if (failure != 0) {
        ::close(output[0]);
        if (error[0] >= 0)
            ::close(error[0]);
        return false;
    }
    m_Pid = pid;
    m_OutputPipe = output[0];
    m_ErrorPipe = error[0];
    return true;
}

// Reads at most one 64 KiB buffer from each ready pipe per call. A pipe is closed on end of file
// or on any read error other than EINTR or EAGAIN.
bool TChildProgram::ReadPipes(int milliseconds)
{
    pollfd fds[2];
    int* owners[2];
    nfds_t count = 0;
    for (int* fd : {&m_OutputPipe, &m_ErrorPipe}) {
        if (*fd < 0)
            continue;
        fds[count] = {*fd, POLLIN, 0};
        owners[count++] = fd;
    }
    if (count == 0)
        return false;
    const int ready = ::poll(fds, count, milliseconds);
    // On EINTR ready is -1, so no pipe is read, and the open pipes still make the call return true
    // so that the caller tries again.
    if (ready < 0 && errno != EINTR)
        return false;
    for (nfds_t i = 0; i < count && ready > 0; ++i) {
        if (fds[i].revents == 0)
            continue;
        char buffer[65536];
        const ssize_t got = ::read(*owners[i], buffer, sizeof buffer);
        if (got > 0)
            (owners[i] == &m_OutputPipe ? m_Output : m_Error).append(buffer, got);
        else if (got == 0 || (errno != EINTR && errno != EAGAIN))
            CloseFd(*owners[i]);
    }
    return m_OutputPipe >= 0 || m_ErrorPipe >= 0;
}

bool TChildProgram::Reap()
{
    if (!Running())
        return true;
    int status = 0;
    // With WNOHANG, 0 means the program is still running. Any other error ends the wait with m_Pid
    // reset and NormalExit false. A death by signal also leaves ExitCode at -1.
    const pid_t ended = ::waitpid(m_Pid, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR))
        return false;
    m_Pid = -1;
    if (ended > 0 && WIFEXITED(status)) {
        m_NormalExit = true;
        m_ExitCode = WEXITSTATUS(status);
    }
    return true;
}

bool TChildProgram::WaitForReadyRead(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    const qsizetype had = m_Output.size();
    // Only standard output is watched, polled in slices of at most 50 ms; the loop stops when it
    // grows, when its pipe closes, or when the time is up.
    while (m_Output.size() == had && m_OutputPipe >= 0 && clock.elapsed() < milliseconds)
        ReadPipes(std::min(Remaining(clock, milliseconds), 50));
    return m_Output.size() > had;
}

bool TChildProgram::WaitForFinished(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!Reap()) {
        if (clock.elapsed() >= milliseconds)
            return false;
        // Its output is read meanwhile, so that a full pipe does not hold it up.
        if (!ReadPipes(std::min(Remaining(clock, milliseconds), 20)))
            QThread::msleep(2);
    }
    // What it wrote last; the pipes close with it unless it left a program of its own holding them.
    while ((m_OutputPipe >= 0 || m_ErrorPipe >= 0) && clock.elapsed() < milliseconds)
        ReadPipes(std::min(Remaining(clock, milliseconds), 50));
    // True once the program is reaped, even if the pipes did not close within the time.
    return true;
}

void TChildProgram::Kill()
{
    // SIGKILL cannot be caught; m_Pid stays set until Reap collects the end.
    if (Running())
        ::kill(m_Pid, SIGKILL);
}

int RunTool(const QString& program, const QStringList& arguments, QString* output, const QString& workingDirectory)
{
    TChildProgram tool;
    if (!tool.Start(program, arguments, workingDirectory, TChildProgram::TChannels::Merged))
        return -1;
    // 120000 ms is the two minutes the header states. Output is filled even on failure, with
    // whatever was read.
    const bool finished = tool.WaitForFinished(120000);
    if (output)
        *output = QString::fromUtf8(tool.StandardOutput());
    if (!finished || !tool.NormalExit())
        return -1;
    return tool.ExitCode();
}
