// Waiting for the service information after a tuning: StartScan, StopScan and
// ApplyDeviceSettings.
#include "digital/CVantorDTV.h"

#include "com/Property.h"
#include "com/ValueHolders.h"
#include "win/Clock.h"
#include "win/Invariant.h"
#include "win/MessageQueue.h"

namespace
{
constexpr ULONGLONG WaitLimitMs = 30000;
constexpr ULONGLONG SignalCheckMs = 1000;
constexpr ULONGLONG TablesFromMs = 2000;
constexpr ULONGLONG EnoughDataByMs = 3000;
constexpr ULONGLONG CountInfoByMs = 10000;
constexpr DWORD DispatchEveryMs = 50;

// Dispatches the window messages waiting for the calling thread, but the user's keys and clicks:
// they stay queued, in order, for the caller's own message loop once the wait is over. Handed to
// the windows from here they would pass by the program's handling of them (its key map sees only
// what its own loop takes) and run inside the step that tunes (a channel change), in the state
// before it. False when the thread's loop is asked to end: the wait has nobody to wait for.
bool DispatchWaitingMessages()
{
    MSG message;
    WinKernel::MessagePass pass = WinKernel::BeginMessagePass(false);
    while (WinKernel::PeekPassMessage(&message, pass))
    {
        if (message.message == WM_QUIT)
        {
            // The request to end is the caller's loop's to take.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return true;
}

bool IsDigital(LONG type)
{
    return type >= DTV_TYPE_ATSC && type <= DTV_TYPE_DVBC;
}

// Marks a wait as running for its life; a second one is refused.
class WaitGuard
{
public:
    explicit WaitGuard(std::atomic<bool>& waiting) : FWaiting(waiting), FOwned(!waiting.exchange(true)) {}
    ~WaitGuard()
    {
        if (FOwned)
            FWaiting = false;
    }
    WaitGuard(const WaitGuard&) = delete;
    WaitGuard& operator=(const WaitGuard&) = delete;
    bool Owned() const { return FOwned; }

private:
    std::atomic<bool>& FWaiting;
    bool FOwned;
};
} // namespace

LONG CVantorDTV::WaitForServiceInformation()
{
    // One wait at a time: the caller holds the wait guard.
    QEL_INVARIANT(FWaiting.load());
    CBDADeviceEngine& engine = deviceEngine;
    if (!(engine.DeviceState() & DEVICE_STATE_SCAN))
        engine.SetGraphMode(engine.DeviceState() | DEVICE_STATE_SCAN);
    const bool atsc = DigitalTVType() == DTV_TYPE_ATSC;
    const ULONGLONG begin = GetTickCount64();
    ULONGLONG t = 0;
    bool signalChecked = false;
    LONG channels = 0, programs = 0;
    const char* ending = nullptr;
    while (t < WaitLimitMs && !ending)
    {
        // A stop asked for ends the wait at its next pass.
        if (scanStopRequested != 0)
        {
            ending = "\t\tScan stopped: Stop requested.\r\n";
            break;
        }
        if (!signalChecked && t >= SignalCheckMs)
        {
            signalChecked = true;
            if (ComPtr<IBDA_SignalStatistics> statistics = engine.SignalStatistics())
            {
                LONG strength = 0, quality = 0;
                BOOLEAN present = 0;
                if (SUCCEEDED(statistics->get_SignalStrength(&strength)))
                    Log().WriteLog("\r\n\t\tsignalStrength\t= %d dB\r\n", static_cast<int>(strength));
                if (SUCCEEDED(statistics->get_SignalQuality(&quality)))
                    Log().WriteLog("\t\tsignalQuality\t= %d%%\r\n", static_cast<int>(quality));
                const bool presentRead = SUCCEEDED(statistics->get_SignalPresent(&present));
                if (presentRead)
                    Log().WriteLog("\t\tsignalPresent\t= %d\r\n", static_cast<int>(present));
                if (presentRead && !present && !engine.EnoughData())
                {
                    ending = "\t\tScan stopped: No signal through 1 second.\r\n";
                    break;
                }
            }
        }
        if (t >= TablesFromMs)
        {
            if (atsc)
            {
                if (engine.atscInfo)
                    engine.atscInfo->GetChannelCount(&channels);
                programs = 0;
                if (engine.pegInfo)
                    engine.pegInfo->GetProgramCount(&programs);
                VARIANT_BOOL complete = VARIANT_FALSE;
                bool all = channels > 0 && programs > 0 && engine.pegInfo &&
                           SUCCEEDED(engine.pegInfo->IsComplete(&complete)) && complete;
                for (LONG i = 0; all && i < programs; ++i)
                {
                    LONG number = 0;
                    VARIANT_BOOL programComplete = VARIANT_FALSE;
                    all = SUCCEEDED(engine.pegInfo->GetProgramNumber(i, &number)) &&
                          SUCCEEDED(engine.pegInfo->IsProgramComplete(number, &programComplete)) && programComplete;
                }
                if (all)
                    ending = "\t\tScan stopped: Channel info exist.\r\n";
                else if (t > CountInfoByMs && channels == 0 && programs == 0)
                    ending = "\t\tScan stopped: No channels count info through 10 seconds.\r\n";
            }
            else
            {
                VARIANT_BOOL described = VARIANT_FALSE;
                if (engine.dvbInfo)
                    engine.dvbInfo->IsServiceTableComplete(&described);
                if (engine.pegInfo)
                    engine.pegInfo->GetProgramCount(&programs);
                bool named = false, typed = false;
                for (LONG i = 0; described && i < programs && !(named && typed); ++i)
                {
                    LONG number = 0;
                    if (!engine.pegInfo || FAILED(engine.pegInfo->GetProgramNumber(i, &number)))
                        continue;
                    BSTR name = nullptr;
                    const bool found = engine.dvbInfo && SUCCEEDED(engine.dvbInfo->GetServiceName(-1, number, &name));
                    const std::string text = com::TakeText(name);
                    named = named || (found && text != "Unknown");
                    LONG type = 0;
                    if (engine.dvbInfo && SUCCEEDED(engine.dvbInfo->GetServiceType(-1, number, &type)))
                        typed = typed || type == 1 || type == 2 || type == 12;
                }
                if (named && typed)
                    ending = "\t\tScan stopped: Channel info exist.\r\n";
                else if (t > CountInfoByMs && programs == 0)
                    ending = "\t\tScan stopped: No channels count info through 10 seconds.\r\n";
            }
            if (ending)
                break;
        }
        if (t >= EnoughDataByMs && !engine.EnoughData())
        {
            ending = "\t\tScan stopped: Not enough data through 3 seconds.\r\n";
            break;
        }
        // The input left queued is looked at as every wait that holds it does: a click or key that
        // asks to close the program (or a close asked otherwise) ends the wait before anything
        // more is dispatched, so that the close is taken by the caller's loop now, not after the
        // tables of a network that is of no use any more (up to 30 s).
        if (!WinKernel::WaitMayGoOn() || !DispatchWaitingMessages())
        {
            ending = "\t\tScan stopped: The program closes.\r\n";
            break;
        }
        Sleep(DispatchEveryMs);
        t = GetTickCount64() - begin;
    }
    Log().WriteLog(ending ? ending : "\t\tScan stopped: 30 seconds timeout.\r\n");
    const LONG count = atsc ? channels : programs;
    Log().WriteLog("\t\tchannelsCount = %d\r\n", static_cast<int>(count));
    if (engine.DeviceState() & DEVICE_STATE_SCAN)
        engine.SetGraphMode(engine.DeviceState() & ~DEVICE_STATE_SCAN);
    return count;
}

HRESULT CVantorDTV::StartScan(LONG* result)
{
    if (!result)
        return E_POINTER;
    *result = 0;
    if (!IsDigital(DigitalTVType()))
        return S_FALSE;
    WaitGuard wait(FWaiting);
    if (!wait.Owned())
    {
        Log().WriteLog("\tError: Scan refused: a wait for service information runs already.\r\n");
        return HRESULT_FROM_WIN32(ERROR_BUSY);
    }
    ClearLastError();
    scanStopRequested = 0;
    scanChannelsProgress = 0;
    if (!(deviceEngine.DeviceState() & DEVICE_STATE_SCAN))
        deviceEngine.SetGraphMode(deviceEngine.DeviceState() | DEVICE_STATE_SCAN);
    scanChannelsProgress = 5;
    WaitForServiceInformation();
    scanChannelsProgress = 95;
    LONG programs = 0;
    if (deviceEngine.pegInfo)
        deviceEngine.pegInfo->GetProgramCount(&programs);
    *result = programs;
    scanStopRequested = 0;
    scanChannelsProgress = 100;
    return S_OK;
}

HRESULT CVantorDTV::StopScan(LONG*)
{
    scanStopRequested = -1;
    return S_OK;
}

HRESULT CVantorDTV::get_scanChannelsProgress(LONG* progress)
{
    return com::Out(progress, scanChannelsProgress.load());
}

HRESULT CVantorDTV::ApplyDeviceSettings()
{
    WaitGuard wait(FWaiting);
    if (!wait.Owned())
    {
        Log().WriteLog("\tError: Apply refused: a wait for service information runs already.\r\n");
        return HRESULT_FROM_WIN32(ERROR_BUSY);
    }
    ClearLastError();
    Log().WriteLog("\tApply device settings...\r\n");
    deviceEngine.Retune();
    {
        std::lock_guard guard(FLock);
        settingsChanged = CopyPendingToApplied(digitalTVType);
        if (!settingsChanged)
            return S_OK;
        ClearSelections();
    }
    scanStopRequested = 0;
    WaitForServiceInformation();
    scanStopRequested = 0;
    return S_OK;
}
