// The tuner control's window: the picture of the player (black until there is one), the mouse
// events, and the plugged and pulled tuners (device notifications of both servers' classes).

#include "tuner/CHestan4.h"

#include "com/ValueHolders.h"
#include "dshow/graph/DeviceGuids.h"
#include "gdi/Brush.h"
#include "gdi/GdiObject.h"
#include "gdi/Shapes.h"
#include "win/Painting.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <cstring>

namespace
{
// The window's timer that retries the device changes kept while a work held the lock.
constexpr UINT_PTR DeviceChangeTimer = 1;
constexpr UINT DeviceChangeRetryMs = 50;
// How long a work holds the lock before a kept pull of its tuner is told without it.
constexpr ULONGLONG StuckWorkMs = 2000;

void FillBlack(HWND hwnd, HDC dc)
{
    if (!dc || !IsWindow(hwnd))
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

HDEVNOTIFY RegisterFor(HWND hwnd, const GUID& interfaceClass)
{
    DEV_BROADCAST_DEVICEINTERFACE filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = interfaceClass;
    return RegisterDeviceNotification(hwnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}
} // namespace

bool CHestan4::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message)
    {
    case WM_CREATE:
        if (FPlayer)
            FPlayer->set_OutputWindow(hwnd);
        RegisterDeviceNotifications(hwnd);
        return false;
    case WM_DESTROY:
    case WM_CLOSE:
        UnregisterDeviceNotifications();
        if (message == WM_DESTROY)
        {
            KillTimer(hwnd, DeviceChangeTimer);
            FKeptDeviceChanges.clear();
        }
        return false;
    case WM_TIMER:
        if (wParam != DeviceChangeTimer)
            return false;
        RetryDeviceChanges(hwnd);
        result = 0;
        return true;
    case WM_ERASEBKGND:
        // Never erased: the picture (or the black fill) covers the whole client area.
        result = 0;
        return true;
    case WM_PAINT:
        OnPaint(hwnd);
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
        Fire_Mouse(DISPID_HESTAN4_LButtonDown, lParam);
        return false;
    case WM_LBUTTONUP:
        Fire_Mouse(DISPID_HESTAN4_LButtonUp, lParam);
        return false;
    case WM_MOUSEMOVE:
        Fire_Mouse(DISPID_HESTAN4_MouseMove, lParam);
        return false;
    case WM_LBUTTONDBLCLK:
        Fire_Mouse(DISPID_HESTAN4_LButtonDblClk, lParam);
        return false;
    case WM_RBUTTONDOWN:
        Fire_Mouse(DISPID_HESTAN4_RButtonDown, lParam);
        return false;
    case WM_RBUTTONUP:
        Fire_Mouse(DISPID_HESTAN4_RButtonUp, lParam);
        return false;
    case WM_DEVICECHANGE:
        OnDeviceChange(hwnd, wParam, lParam);
        return false;
    default:
        return false;
    }
}

void CHestan4::RegisterDeviceNotifications(HWND hwnd)
{
    UnregisterDeviceNotifications();
    FCaptureNotification = RegisterFor(hwnd, KSCATEGORY_CAPTURE);
    FTunerNotification = RegisterFor(hwnd, KSCATEGORY_BDA_NETWORK_TUNER);
}

void CHestan4::UnregisterDeviceNotifications()
{
    if (FCaptureNotification)
        UnregisterDeviceNotification(FCaptureNotification);
    if (FTunerNotification)
        UnregisterDeviceNotification(FTunerNotification);
    FCaptureNotification = nullptr;
    FTunerNotification = nullptr;
}

void CHestan4::OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc)
    {
        // A work holding the lock (a device that does not answer may hold it for good) does not
        // keep the window from its picture: the server is not asked then.
        WorkLock lock(*this, std::try_to_lock);
        if (FPlayer)
        {
            if (lock.Held() && FPreviewOn && FTunerLink)
            {
                com::OwnedVariant arrived;
                const com::OwnedBstr name("IsFirstVideoFrameArrived");
                FTunerLink->Forward(
                    [&](IQELVantorDevice* device) { return device->GetAdditionalParam(name.Get(), &arrived.Value); });
                if (arrived.Value.vt == VT_BOOL && arrived.Value.boolVal == VARIANT_FALSE)
                    FillBlack(hwnd, dc);
            }
            LONG hasFrame = 0;
            if (SUCCEEDED(FPlayer->HasVideoFrame(&hasFrame)) && hasFrame)
                FPlayer->OnPaint(dc);
            else
                FillBlack(hwnd, dc);
        }
        else
            FillBlack(hwnd, dc);
    }
    EndPaint(hwnd, &ps);
}

void CHestan4::OnDeviceChange(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // A work that holds the lock (a device that does not answer may hold it for good) does not
    // keep this thread: the change waits, behind any change kept before it.
    if (FKeptDeviceChanges.empty())
    {
        WorkLock lock(*this, std::try_to_lock);
        if (lock.Held())
        {
            HandleDeviceChange(wParam, lParam);
            return;
        }
    }
    KeptDeviceChange kept;
    kept.WParam = wParam;
    if (const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam))
    {
        const std::size_t size = std::max<std::size_t>(header->dbch_size, sizeof(DEV_BROADCAST_HDR));
        kept.Record.resize((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
        std::memcpy(kept.Record.data(), header, size);
    }
    kept.KeptAt = GetTickCount64();
    FKeptDeviceChanges.push_back(std::move(kept));
    SetTimer(hwnd, DeviceChangeTimer, DeviceChangeRetryMs, nullptr);
}

void CHestan4::TellPullDuringWork(KeptDeviceChange& kept)
{
    if (kept.WParam != DBT_DEVICEREMOVECOMPLETE)
        return;
    StartedTuner started;
    {
        std::lock_guard guard(FStartedLock);
        started = FStarted;
    }
    // The analog server's device list shares the lock of its device's work: only the digital
    // server is asked while a work runs.
    if (started.Position < 0 || started.Type != TUNER_TYPE_DTV || !started.Device)
        return;
    DeviceChangeAnswer answer;
    ULONG result = 0;
    if (FAILED(started.Device->OnDeviceChange(kept.WParam, kept.LParam(), &result, &answer.Action, &answer.Reported)) ||
        answer.Action == DEVICE_CHANGE_NONE)
        return; // not the digital server's: both servers are asked when it is handled
    // The server's list has taken the change: its handling goes by this answer.
    answer.Type = TUNER_TYPE_DTV;
    kept.Asked = true;
    kept.Answer = answer;
    if (answer.Action != DEVICE_CHANGE_REMOVED || static_cast<LONG>(answer.Reported) != started.DeviceIndex)
        return;
    FLog.WriteLog("Tuner removed while a work runs: #%d - DTV.\r\n", static_cast<int>(started.Position));
    Fire_OnTunerRemoved(started.Position);
    kept.Told = true;
}

void CHestan4::RetryDeviceChanges(HWND hwnd)
{
    while (!FKeptDeviceChanges.empty())
    {
        WorkLock lock(*this, std::try_to_lock);
        if (!lock.Held())
        {
            // A work that holds the lock for seconds waits for a driver that does not answer: the
            // first change kept is looked at now (only the first: the list's positions it names are
            // those of now), so that the pull of its tuner is told without waiting for the work.
            KeptDeviceChange& first = FKeptDeviceChanges.front();
            if (!first.Looked && GetTickCount64() - first.KeptAt >= StuckWorkMs)
            {
                first.Looked = true;
                TellPullDuringWork(first);
            }
            return;
        }
        // Taken off before it is handled: the events fired at the lock's end may run a message
        // loop that retries the rest.
        const KeptDeviceChange change = std::move(FKeptDeviceChanges.front());
        FKeptDeviceChanges.pop_front();
        HandleKeptDeviceChange(change);
    }
    KillTimer(hwnd, DeviceChangeTimer);
}

void CHestan4::HandleKeptDeviceChanges()
{
    const HWND window = WindowHandle();
    if (FKeptDeviceChanges.empty() || !window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return;
    // With no operation the lock is free but for the operation thread's idle tick.
    while (!FKeptDeviceChanges.empty() && FOperation.load() == TUNER_OP_NONE)
    {
        WorkLock lock(*this);
        const KeptDeviceChange change = std::move(FKeptDeviceChanges.front());
        FKeptDeviceChanges.pop_front();
        HandleKeptDeviceChange(change);
    }
    if (FKeptDeviceChanges.empty())
        KillTimer(window, DeviceChangeTimer);
}

void CHestan4::HandleKeptDeviceChange(const KeptDeviceChange& change)
{
    ApplyDeviceChange(change.Asked ? change.Answer : AskServersAbout(change.WParam, change.LParam()), change.Told);
}

void CHestan4::HandleDeviceChange(WPARAM wParam, LPARAM lParam)
{
    ApplyDeviceChange(AskServersAbout(wParam, lParam), false);
}

CHestan4::DeviceChangeAnswer CHestan4::AskServersAbout(WPARAM wParam, LPARAM lParam)
{
    DeviceChangeAnswer answer;
    ULONG result = 0;
    if (FATVDevice &&
        SUCCEEDED(FATVDevice->OnDeviceChange(wParam, lParam, &result, &answer.Action, &answer.Reported)) &&
        answer.Action != DEVICE_CHANGE_NONE)
    {
        answer.Type = TUNER_TYPE_ATV;
        return answer;
    }
    answer.Action = DEVICE_CHANGE_NONE;
    if (!FDTVDevice || FAILED(FDTVDevice->OnDeviceChange(wParam, lParam, &result, &answer.Action, &answer.Reported)) ||
        answer.Action == DEVICE_CHANGE_NONE)
        return DeviceChangeAnswer{};
    answer.Type = TUNER_TYPE_DTV;
    return answer;
}

void CHestan4::ApplyDeviceChange(const DeviceChangeAnswer& answer, bool told)
{
    const ULONG action = answer.Action;
    const ULONG reported = answer.Reported;
    const LONG type = answer.Type;
    if (action == DEVICE_CHANGE_NONE)
        return;
    const char* kind = type == TUNER_TYPE_ATV ? "ATV" : "DTV";

    if (action == DEVICE_CHANGE_ADDED)
    {
        const LONG position = FTunerList.InsertArrived(type);
        MakeTunerLink();
        IQELVantorDevice* device = FTunerLink->Device(type);
        ULONG remembered = 0;
        device->get_deviceNum(&remembered);
        device->put_deviceNum(reported);
        const std::string name = CTunerLink::DeviceName(device);
        FLog.WriteLog(type == TUNER_TYPE_ATV ? "Tuner arrived: ATV - %s.\r\n" : "Tuner arrived: DTV - %s.\r\n",
                      name.c_str());
        Fire_OnTunerArrived(position, type, name);
        device->put_deviceNum(remembered);
        PublishStarted();
        return;
    }
    if (action != DEVICE_CHANGE_REMOVED)
        return;
    const LONG position = FTunerList.Find(type, static_cast<LONG>(reported));
    if (position == CTunerList::Miss)
        return;
    const LONG current = FTunerList.HasCurrent() ? FTunerList.CurrentIndex() : 0;
    if (position == current)
    {
        // The current tuner goes: its recording is closed, then preview and tuner stop.
        WorkStopRecord();
        WorkStopPreview();
        WorkStopTuner();
    }
    FLog.WriteLog("Tuner removed: #%d - ", static_cast<int>(position));
    FLog.WriteLog("%s.\r\n", kind);
    FTunerList.Remove(position);
    MakeTunerLink();
    PublishStarted();
    // Told already when the pull came during a work that held the lock.
    if (!told)
        Fire_OnTunerRemoved(position);
}

void CHestan4::PublishStarted()
{
    StartedTuner started;
    if (FTunerStarted && FTunerList.HasCurrent() && FTunerLink)
    {
        started.Position = FTunerList.CurrentIndex();
        started.Type = FTunerList.CurrentType();
        started.DeviceIndex = FTunerList.CurrentDeviceIndex();
        started.Device = FTunerLink->Device(started.Type);
    }
    std::lock_guard guard(FStartedLock);
    FStarted = std::move(started);
}
