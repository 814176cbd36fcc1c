#pragma once
// The class library's message pump for tests: a few rounds of the application's own message
// processing, so that messages posted while handling others are delivered too.
// Header-only, so a test executable links only the layers it already uses.

#include "vcl/TApplication.h"

namespace testing_support
{
inline void PumpApplication()
{
    for (int I = 0; I < 3; ++I)
        Application->ProcessMessages();
}
} // namespace testing_support
