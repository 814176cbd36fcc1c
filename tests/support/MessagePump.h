#pragma once
// Message pumps the tests share: what a program's message loop does between two steps of a test.
// Header-only, so a test executable links only the layers it already uses.

#include "win/MessageQueue.h"

namespace testing_support
{
// Delivers every message queued for the calling thread.
inline void PumpMessages()
{
    MSG Msg;
    while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&Msg);
}
} // namespace testing_support
