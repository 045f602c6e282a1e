#pragma once

// SIGTERM and SIGINT (a logout, Ctrl+C in a terminal) end the run through the event loop, as a
// quit from the program does, so that what the run leaves behind is cleaned up.

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

// Catches SIGTERM and SIGINT while it lives; the handler only writes to a pipe (all a signal
// handler may safely do) and the notifier on the pipe's other end hands the request to OnQuit on
// the GUI thread. A second signal of the same kind takes its former action (a hung end can still
// be interrupted). One at a time; the former handlers come back when it is destroyed.
class TQuitSignals : public QObject
{
public:
    TQuitSignals();
    ~TQuitSignals() override;
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

    // Called on the GUI thread for each signal received.
    std::function<void()> OnQuit;
    // Whether a signal has been handed on since the start.
    bool Received() const { return m_Received; }

private:
    static void Handler(int signalNumber);
    void Drain();

    int m_ReadEnd = -1;
    QSocketNotifier* m_Notifier = nullptr;
    struct sigaction m_FormerTerm = {};
    struct sigaction m_FormerInt = {};
    bool m_Received = false;
};
