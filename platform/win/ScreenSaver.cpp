/*
 * Answers the three screen-saver actions of SystemParametersInfo from the display backend's switch
 * or from a small model in the process. The active flag comes from the backend when it has a
 * switch, while the time-out comes from the model in either case. SaverLock guards the model, and
 * the call counter is atomic so that it can be read without the lock.
 */
#include "win/ScreenSaver.h"

#include "win/DisplayBackend.h"

#include <atomic>
#include <mutex>

namespace
{
std::mutex SaverLock;
// guarded by SaverLock: SaverActive, SaverTimeout
bool SaverActive = true;
UINT SaverTimeout = 600;
std::atomic<unsigned> Switches{0};
} // namespace

BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT)
{
    const auto Backend = WinDisplay::CurrentDisplayBackend();
    const bool Switch = Backend && Backend->HasScreenSaverSwitch();
    switch (uiAction)
    {
    case SPI_GETSCREENSAVEACTIVE:
    {
        if (!pvParam)
            return FALSE;
        std::lock_guard<std::mutex> Guard(SaverLock);
        *static_cast<BOOL*>(pvParam) = (Switch ? Backend->ScreenSaverAllowed() : SaverActive) ? TRUE : FALSE;
        return TRUE;
    }
    case SPI_GETSCREENSAVETIMEOUT:
    {
        if (!pvParam)
            return FALSE;
        std::lock_guard<std::mutex> Guard(SaverLock);
        *static_cast<UINT*>(pvParam) = SaverTimeout;
        return TRUE;
    }
    case SPI_SETSCREENSAVEACTIVE:
    {
        ++Switches;
        if (Switch)
            Backend->SetScreenSaverAllowed(uiParam != 0);
        // The model is updated even when the backend was switched, so a later query without a
        // switch reports the value last set.
        std::lock_guard<std::mutex> Guard(SaverLock);
        SaverActive = uiParam != 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

namespace WinScreenSaver
{
void SetModel(bool active, UINT timeoutSeconds)
{
    std::lock_guard<std::mutex> Guard(SaverLock);
    SaverActive = active;
    SaverTimeout = timeoutSeconds;
}

unsigned SwitchCount()
{
    return Switches.load();
}
} // namespace WinScreenSaver
