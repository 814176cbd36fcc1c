/*
 * Counts each beep in a process-wide atomic before passing it to the current display backend, if
 * there is one.
 */
#include "win/Sound.h"

#include "win/DisplayBackend.h"

#include <atomic>

namespace
{
std::atomic<unsigned> BeepCount{0};
}

BOOL MessageBeep(UINT uType)
{
    BeepCount.fetch_add(1);
    if (auto backend = WinDisplay::CurrentDisplayBackend())
        backend->Beep(uType);
    return TRUE;
}

unsigned WinUser::MessageBeepCount()
{
    return BeepCount.load();
}
