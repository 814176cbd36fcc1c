#pragma once
// The class library's message pump for tests: rounds of the application's own message
// processing until nothing waits, so that messages posted while handling others (and the input
// injected before) are delivered too. A round handles what waited as it began; a timer that is
// always due again ends the rounds after a bound.
// Header-only, so a test executable links only the layers it already uses.

#include "vcl/TApplication.h"
#include "win/MessageQueue.h"

namespace testing_support
{
inline void PumpApplication()
{
    MSG Msg;
    for (int I = 0; I < 50; ++I)
    {
        Application->ProcessMessages();
        if (!PeekMessage(&Msg, nullptr, 0, 0, PM_NOREMOVE))
            return;
    }
}
} // namespace testing_support
