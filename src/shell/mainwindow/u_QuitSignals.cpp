// SIGTERM and SIGINT end the run through the event loop, as a quit from the program does.

#include "u_QuitSignals.h"

#include "VEAssert.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's write end, read by the handler: -1 while no TQuitSignals lives.
volatile std::sig_atomic_t s_WriteEnd = -1;

} // namespace

void TQuitSignals::Handler(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = s_WriteEnd;
    if (fd >= 0) {
        const char byte = char(signalNumber);
        // Non-blocking: a full pipe already holds a request, so the byte may be dropped.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

TQuitSignals::TQuitSignals()
{
    VE_ASSERT(s_WriteEnd < 0, "Only one TQuitSignals at a time");
    int fds[2];
    // Without the pipe (no descriptor left) the signals keep their own action.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_ReadEnd = fds[0];
    s_WriteEnd = fds[1];
    m_Notifier = new QSocketNotifier(m_ReadEnd, QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, [this] { Drain(); });

    struct sigaction action = {};
    action.sa_handler = &TQuitSignals::Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &action, &m_FormerTerm);
    ::sigaction(SIGINT, &action, &m_FormerInt);
}

TQuitSignals::~TQuitSignals()
{
    if (m_ReadEnd < 0)
        return;
    ::sigaction(SIGTERM, &m_FormerTerm, nullptr);
    ::sigaction(SIGINT, &m_FormerInt, nullptr);
    const int writeEnd = s_WriteEnd;
    s_WriteEnd = -1;
    // The notifier goes before the descriptor it watches.
    delete m_Notifier;
    ::close(writeEnd);
    ::close(m_ReadEnd);
}

void TQuitSignals::Drain()
{
    char bytes[16];
    bool any = false;
    while (::read(m_ReadEnd, bytes, sizeof bytes) > 0)
        any = true;
    if (!any)
        return;
    m_Received = true;
    if (OnQuit)
        OnQuit();
}
