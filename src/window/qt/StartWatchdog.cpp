#include "window/qt/StartWatchdog.h"

#include "window/FailureReport.h"
#include "window/qt/ProgramEnd.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace velquarin {
namespace {

enum Stage : int { Disarmed, Connecting, Starting, Fired };

// Lock-free, so that the handler may use it.
std::atomic<int> stage{Disarmed};
static_assert(std::atomic<int>::is_always_lock_free);

// Made before the timer is armed, and only read afterwards. The line goes to
// standard error as it was when armed: Qt's start catches file descriptor 2
// for a while (StandardErrorCapture.h).
std::string connectingLine;
std::string startingLine;
int standardError = -1;

void writeAll(const std::string& line)
{
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t wrote = write(standardError, line.data() + done, line.size() - done);
        if (wrote <= 0)
            return;
        done += static_cast<std::size_t>(wrote);
    }
}

// Runs on whichever thread takes the signal, so it does only what is safe in
// a signal handler: atomics, write() and _exit().
void onAlarm(int)
{
    int now = stage.load();
    do {
        if (now != Connecting && now != Starting)
            return;
    } while (!stage.compare_exchange_weak(now, Fired));
    // Another failure, told already, is ending the process.
    if (!claimTheOneLine())
        return;
    writeAll(now == Connecting ? connectingLine : startingLine);
    _exit(form1::failureExitStatus);
}

} // namespace

StartWatchdog::StartWatchdog(const std::string& display)
{
    const std::string bound = std::to_string(boundSeconds) + " s";
    connectingLine = cannotShowTheWindowLine(display + " does not answer (no reply within " + bound + ")") + '\n';
    startingLine
        = cannotShowTheWindowLine("the start stalled for " + bound + " before the window was shown on " + display)
        + '\n';
    standardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (standardError < 0)
        standardError = STDERR_FILENO;
    struct sigaction action{};
    action.sa_handler = onAlarm;
    sigemptyset(&action.sa_mask);
    // Where the handler returns (the window was shown as it fired), what it
    // interrupted goes on.
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    // Unblocked before Qt starts its threads, which inherit the mask: a mask
    // inherited from whoever started the program must not hold the bound back.
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    stage.store(Connecting);
    alarm(boundSeconds);
}

StartWatchdog::~StartWatchdog()
{
    windowShown();
    if (stage.load() == Disarmed && standardError != STDERR_FILENO) {
        close(standardError);
        standardError = -1;
    }
}

void StartWatchdog::displayAnswered()
{
    int connecting = Connecting;
    stage.compare_exchange_strong(connecting, Starting);
}

void StartWatchdog::windowShown()
{
    int now = stage.load();
    while (now != Fired && !stage.compare_exchange_weak(now, Disarmed)) {}
    // The handler stays: a signal already on its way must not end the
    // process as SIGALRM's default would.
    alarm(0);
}

} // namespace velquarin
