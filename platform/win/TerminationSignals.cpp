#include "win/TerminationSignals.h"

#include "win/WindowMessaging.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace WinUser
{
namespace
{
// Read by the signal handler: both must be lock-free.
std::atomic<HWND> Target{nullptr};
std::atomic<bool> Requested{false};
std::atomic<bool> Lost{false};
static_assert(std::atomic<HWND>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// The pipe from the handler to the watching thread; made once, kept for the life of the process.
int PipeRead = -1;
int PipeWrite = -1;

void OnSignal(int signal)
{
    const int savedErrno = errno;
    if (!Target.load())
    {
        // Nobody to ask: the signal does what it would have done.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    else
    {
        Requested.store(true);
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(PipeWrite, &byte, 1);
    }
    errno = savedErrno;
}

void Watch()
{
    for (;;)
    {
        unsigned char byte = 0;
        const ssize_t count = ::read(PipeRead, &byte, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        if (const HWND hwnd = Target.load())
            PostMessage(hwnd, WM_CLOSE, 0, 0);
    }
}

void InstallOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        PipeRead = fds[0];
        PipeWrite = fds[1];
        // A handler never waits: a full pipe already holds a request.
        ::fcntl(PipeWrite, F_SETFL, ::fcntl(PipeWrite, F_GETFL) | O_NONBLOCK);
        std::thread(Watch).detach();
        struct sigaction action
        {};
        action.sa_handler = &OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    });
}
} // namespace

void SetCloseOnSignalWindow(HWND hwnd)
{
    if (hwnd)
        InstallOnce();
    Target.store(hwnd);
    // The screen went while no window was named: the one named now is the one to close.
    if (hwnd && Lost.load())
        PostMessage(hwnd, WM_CLOSE, 0, 0);
}

bool CloseRequestedBySignal()
{
    return Requested.load();
}

void ReportDisplayLost()
{
    if (Lost.exchange(true))
        return;
    Requested.store(true);
    if (const HWND hwnd = Target.load())
        PostMessage(hwnd, WM_CLOSE, 0, 0);
}

bool DisplayLost()
{
    return Lost.load();
}
} // namespace WinUser
