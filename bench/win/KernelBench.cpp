// Cost of the two ways threads hand work to each other: a posted message and its answer, and
// a pair of auto-reset events.

#include "win/KernelObject.h"
#include "win/MessageQueue.h"
#include "win/Synch.h"
#include "win/Thread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <future>
#include <thread>

static void PostAndGetRoundTrip(benchmark::State& state)
{
    MSG msg;
    // Peeking makes the system create this thread's message queue, which must exist before the
    // echo thread posts to it.
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    const DWORD self = GetCurrentThreadId();
    std::promise<DWORD> started;
    std::thread echo([&] {
        MSG in;
        PeekMessage(&in, nullptr, 0, 0, PM_NOREMOVE);
        // The id is handed over only after the peek above, so no message is posted before the
        // queue exists.
        started.set_value(GetCurrentThreadId());
        // GetMessage returns 0 for WM_QUIT, which ends the loop and lets the join below return.
        while (GetMessage(&in, nullptr, 0, 0) > 0)
            PostThreadMessage(self, in.message, in.wParam + 1, 0);
    });
    const DWORD echoId = started.get_future().get();
    WPARAM n = 0;
    for (auto _ : state)
    {
        PostThreadMessage(echoId, WM_USER, n, 0);
        GetMessage(&msg, nullptr, 0, 0);
        // Each answer carries the number plus one, so after three round trips n is 3.
        n = msg.wParam;
    }
    PostThreadMessage(echoId, WM_QUIT, 0, 0);
    echo.join();
    benchmark::DoNotOptimize(n);
}
BENCHMARK(PostAndGetRoundTrip)->UseRealTime();

static void EventPingPong(benchmark::State& state)
{
    // Auto-reset and unsignalled at first: each wait uses up the signal that released it.
    HANDLE ping = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE pong = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    std::atomic<bool> stop{false};
    std::thread partner([&] {
        for (;;)
        {
            WaitForSingleObject(ping, INFINITE);
            if (stop)
                return;
            SetEvent(pong);
        }
    });
    for (auto _ : state)
    {
        SetEvent(ping);
        WaitForSingleObject(pong, INFINITE);
    }
    // Set before the last ping; the other way round the partner could miss it, wait again and
    // block the join.
    stop = true;
    SetEvent(ping);
    partner.join();
    CloseHandle(ping);
    CloseHandle(pong);
}
BENCHMARK(EventPingPong)->UseRealTime();
