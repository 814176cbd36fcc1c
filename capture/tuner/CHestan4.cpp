// The tuner control: construction and release, the members of IHestan4, the request hand-shake
// with the operation thread, named parameters, the last error, events and the event timer.

#include "tuner/CHestan4.h"

#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/Guid.h"
#include "com/Property.h"
#include "com/ValueHolders.h"
#include "media/buffer/QELPelliq.h"
#include "media/videofile/QELTamrin3.h"
#include "win/Clock.h"
#include "win/Invariant.h"
#include "win/Painting.h"
#include "win/Thread.h"
#include "win/WindowMessages.h"

#include <utility>

namespace
{
// An out value of a forwarded member in the control's type.
template <class Out, class In>
HRESULT PassOut(Out* out, HRESULT hr, In value)
{
    // A failed device call leaves the caller's value as it was; its code is still handed back.
    if (SUCCEEDED(hr))
        *out = static_cast<Out>(value);
    return hr;
}

// The empty text of the control's own errors (1100, 1101 and 1204 go out with a null text).
const std::string NoText;
} // namespace

// ---- lock ----

CHestan4::WorkLock::WorkLock(CHestan4& control) : FControl(control)
{
    Relock();
}

// Does not wait: when another thread has the lock, the object is made without it, so the caller
// must test Held() before touching guarded state. The destructor then has nothing to release.
CHestan4::WorkLock::WorkLock(CHestan4& control, std::try_to_lock_t) : FControl(control)
{
    if (!FControl.FLock.try_lock())
        return;
    FControl.FLockOwner = GetCurrentThreadId();
    ++FControl.FLockDepth;
    FHeld = true;
}

CHestan4::WorkLock::~WorkLock()
{
    Unlock();
}

// Takes one level of the lock, at construction or again after an Unlock in the middle of a work.
// FLockDepth counts the nested holds of one thread, and FHeld keeps a second call on the same
// object from adding another level.
void CHestan4::WorkLock::Relock()
{
    if (FHeld)
        return;
    FControl.FLock.lock();
    FControl.FLockOwner = GetCurrentThreadId();
    ++FControl.FLockDepth;
    FHeld = true;
}

// Lets go of this object's level. Only the outermost release hands out the events queued by Fire:
// with a depth of 2 the inner release leaves 1 and the queue stays, and the outer one reaches 0
// and takes it.
void CHestan4::WorkLock::Unlock()
{
    if (!FHeld)
        return;
    // Only the thread that took the lock lets it go, one level at a time.
    QEL_INVARIANT(FControl.FLockDepth > 0 && FControl.FLockOwner.load() == GetCurrentThreadId());
    FHeld = false;
    std::vector<std::function<void()>> events;
    if (--FControl.FLockDepth == 0)
    {
        // The queue is taken and the owner cleared while the lock is still held, because another
        // thread may take the lock and write both as soon as it is free. The clear is needed since
        // a moved-from vector has no promised content.
        events = std::move(FControl.FDeferred);
        FControl.FDeferred.clear();
        FControl.FLockOwner = 0;
    }
    FControl.FLock.unlock();
    // The sinks are called after the release, in the order of queuing, so a host that calls back
    // into the control from an event does not do so under this hold, and other threads are not
    // kept waiting by a slow handler.
    for (auto& event : events)
        event();
}

void CHestan4::Fire(std::function<void()> event)
{
    // The comparison is sound without the lock: only this thread writes its own id as owner, so a
    // match means that it holds the lock and may touch FDeferred. Without a match the event goes
    // out at once on the calling thread.
    if (FLockOwner == GetCurrentThreadId())
    {
        FDeferred.push_back(std::move(event));
        return;
    }
    event();
}

// ---- construction and release ----

CHestan4::CHestan4() : ComControl(MiscStatusBits)
{
    AddConnectionPoint(FEvents);
}

CHestan4::~CHestan4() = default;

const ClassRegistration& CHestan4::GetRegistration()
{
    // Built once, on the first call; later calls return the same object, so the reference stays
    // valid for the callers.
    static const ClassRegistration registration = [] {
        const std::string library = com::GuidToString(LIBID_QELHestan4Lib);
        ClassRegistration r;
        r.ProgId = "QELHestan4.Hestan4.1";
        r.VersionIndependentProgId = "QELHestan4.Hestan4";
        r.Description = "CHestan4 Object";
        r.ThreadingModel = "apartment";
        r.TypeLib = LIBID_QELHestan4Lib;
        r.TypeLibVersion = "1.0";
        r.TypeLibName = "QELHestan4 1.0 Type Library";
        r.Subkeys = {"Control"};
        r.ClassValues = {{"ToolboxBitmap32", "", "%MODULE%, 1"},
                         {"MiscStatus", "", "0"},
                         {"MiscStatus\\1", "", std::to_string(MiscStatusBits)}};
        // The two entries point at each other: the key named by the library GUID carries the name,
        // and the key named by the DLL carries the GUID.
        r.Extra = {{"AppID\\" + library, "", "QELHestan4"}, {"AppID\\QELHestan4.DLL", "AppID", library}};
        return r;
    }();
    return registration;
}

// A part that cannot be made gives S_FALSE, which still passes SUCCEEDED. The code is kept in
// FConstructionError, and OperationTick fires it for each requested operation in place of the
// work.
HRESULT CHestan4::FinalConstruct()
{
    // The file saver, the video file and the player, in this order; the first that cannot be
    // made stops the step, and the control still exists.
    if (FAILED(CoCreateInstance(CLSID_CQELFileSaver2, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&FFileSaver))) || !FFileSaver)
    {
        FConstructionError = TUNER_ERROR_FILE_SAVER;
        SetLastErrorInfo(FConstructionError, "");
        return S_FALSE;
    }
    if (FAILED(CoCreateInstance(CLSID_CTamrin3, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&FVideoFile))) || !FVideoFile)
    {
        FConstructionError = TUNER_ERROR_VIDEO_FILE_OBJECT;
        SetLastErrorInfo(FConstructionError, "");
        return S_FALSE;
    }
    if (FAILED(CoCreateInstance(CLSID_CKessarCore, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&FPlayer))) || !FPlayer)
    {
        FConstructionError = TUNER_ERROR_PLAYER;
        SetLastErrorInfo(FConstructionError, "");
        return S_FALSE;
    }
    FTunerList.Clear();
    FTunerTypeMask = 0;
    FAppliedPreviewMode = 0;
    FRequestedPreviewMode = 0;
    SetLastErrorInfo(0, "");
    return S_OK;
}

void CHestan4::FinalRelease()
{
    // The operation thread calls into this object: it ends before anything goes. (The timer
    // thread holds a reference, so it has ended or is ending when the last one goes.)
    StopOperationThread();
    StopTimer();
    WaitForThreads();
    {
        // The inner scope ends the hold before the file saver, the video file and the player go.
        // Events queued meanwhile are fired at its end, while the sinks are still connected;
        // UnadviseAll comes last for that reason.
        WorkLock lock(*this);
        FTunerLink.reset();
        {
            // FStarted has a lock of its own, taken here inside the work lock. Code that needs
            // both has to keep this order, or two threads could wait for each other.
            std::lock_guard guard(FStartedLock);
            FStarted = StartedTuner{};
        }
        FATVServer = nullptr;
        FATVDevice = nullptr;
        FDTVServer = nullptr;
        FDTVDevice = nullptr;
        FPreviewReceiver = nullptr;
        FPreviewSource = nullptr;
        FCaptureReceiver = nullptr;
        FCaptureSource = nullptr;
        FTimeShiftSource = nullptr;
        FTSDemuxer = nullptr;
    }
    FFileSaver = nullptr;
    FVideoFile = nullptr;
    FPlayer = nullptr;
    FLog.Close();
    FEvents.UnadviseAll();
}

// ---- requests ----

bool CHestan4::WaitForOperation()
{
    // Polls until the slot is free. The limit counts the nominal sleep steps, not measured time,
    // so the real wait can be somewhat longer. The slot is read once more at the end, since the
    // operation may finish during the last step.
    DWORD waited = 0;
    while (FOperation.load() != TUNER_OP_NONE)
    {
        Sleep(RequestWaitStep);
        waited += RequestWaitStep;
        if (waited > RequestWaitLimit)
            break;
    }
    return FOperation.load() == TUNER_OP_NONE;
}

// FOperation is a slot for one request: the host's thread puts the code in when the slot is free,
// and OperationTick runs it and sets the slot back to TUNER_OP_NONE. S_OK therefore means neither
// that the work is done nor that it was accepted; a busy control tells the host through OnError.
HRESULT CHestan4::Request(LONG code)
{
    HandleKeptDeviceChanges();
    if (!WaitForOperation())
    {
        Fire_OnError(TUNER_ERROR_BUSY, &NoText);
        return S_OK;
    }
    FOperation.exchange(code);
    return S_OK;
}

HRESULT CHestan4::DetectTuners(LONG tunerTypeMask)
{
    HandleKeptDeviceChanges();
    if (!WaitForOperation())
    {
        Fire_OnError(TUNER_ERROR_BUSY, &NoText);
        return S_OK;
    }
    // The mask is stored before the code goes into the slot, so the detection finds the new value.
    // The thread that empties the slot and the timer are both started first as well.
    FTunerTypeMask = tunerTypeMask;
    StartOperationThread(20);
    Sleep(20);
    StartTimer(20);
    Sleep(20);
    FOperation.exchange(TUNER_OP_DETECT_TUNERS);
    return S_OK;
}

HRESULT CHestan4::ReleaseTuners()
{
    HandleKeptDeviceChanges();
    if (!WaitForOperation())
    {
        Fire_OnError(TUNER_ERROR_BUSY, &NoText);
        return S_OK;
    }
    // This request waits twice: above for an earlier operation to end, and below for the release
    // itself, because the thread that carries it out is stopped next. The second wait is bounded
    // too, and the stop follows whatever its outcome.
    FOperation.exchange(TUNER_OP_RELEASE_TUNERS);
    WaitForOperation();
    StopOperationThread();
    Sleep(20);
    StopTimer();
    Sleep(20);
    // The threads end before the request returns, so the host may let the control go right
    // after; a tick on its way through the proxy is delivered meanwhile.
    WaitForThreads();
    return S_OK;
}

HRESULT CHestan4::StartTuner()
{
    return Request(TUNER_OP_START_TUNER);
}
HRESULT CHestan4::StopTuner()
{
    return Request(TUNER_OP_STOP_TUNER);
}

HRESULT CHestan4::StartPreview(BYTE previewMode)
{
    HandleKeptDeviceChanges();
    if (!WaitForOperation())
    {
        Fire_OnError(TUNER_ERROR_BUSY, &NoText);
        return S_OK;
    }
    // The mode is set between the wait and the request, which is why this member does not go
    // through Request: a work still running does not see a mode meant for the next preview, and
    // the new work finds it in place.
    FRequestedPreviewMode = previewMode;
    FOperation.exchange(TUNER_OP_START_PREVIEW);
    return S_OK;
}

HRESULT CHestan4::StopPreview()
{
    return Request(TUNER_OP_STOP_PREVIEW);
}
HRESULT CHestan4::PausePreview()
{
    return Request(TUNER_OP_PAUSE_PREVIEW);
}
HRESULT CHestan4::ResumePreview()
{
    return Request(TUNER_OP_RESUME_PREVIEW);
}
HRESULT CHestan4::StartRecord()
{
    return Request(TUNER_OP_START_RECORD);
}
HRESULT CHestan4::StopRecord()
{
    return Request(TUNER_OP_STOP_RECORD);
}
HRESULT CHestan4::PauseRecord()
{
    return Request(TUNER_OP_PAUSE_RECORD);
}
HRESULT CHestan4::ResumeRecord()
{
    return Request(TUNER_OP_RESUME_RECORD);
}

void CHestan4::OperationTick()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The code is read once and used for the whole tick. A tick without a request takes the same
    // path, and RunOperation then does nothing for TUNER_OP_NONE.
    const LONG code = FOperation.load();
    if (code != TUNER_OP_NONE && FConstructionError != 0)
    {
        // Without the file saver, the video file or the player no work can run: the operation
        // ends at once and the stored construction error is fired.
        LONG expected = code;
        FOperation.compare_exchange_strong(expected, TUNER_OP_NONE);
        Fire_OnError(FConstructionError, &NoText);
        CoUninitialize();
        return;
    }
    try
    {
        // The hold ends with the try block, so deferred events reach the sinks while FOperation
        // still has the code. A request waiting in WaitForOperation goes on only after those
        // events.
        WorkLock lock(*this);
        // This work gets the lock object, through which it can call Unlock and Relock partway; the
        // other works run without access to it.
        if (code == TUNER_OP_START_PREVIEW)
            WorkStartPreview(lock);
        else
            RunOperation(code);
    }
    catch (...)
    {
        // A failure no step provides for still ends the operation.
    }
    // A request waits for the running operation to end, so nothing replaced this one meanwhile.
    LONG expected = code;
    // An exchange on condition, not a plain store: on a tick that read TUNER_OP_NONE, the host may
    // have put a request in the slot meanwhile. The exchange then fails, the new code stays for
    // the next tick, and the invariant below allows exactly this case.
    const bool ended = FOperation.compare_exchange_strong(expected, TUNER_OP_NONE);
    QEL_INVARIANT(ended || code == TUNER_OP_NONE);
    CoUninitialize();
}

void CHestan4::RunOperation(LONG code)
{
    // Every work runs on the operation thread with FLock held.
    QEL_INVARIANT(FLockOwner.load() == GetCurrentThreadId());
    switch (code)
    {
    // The cases only choose the work; the slot is emptied by OperationTick after the return.
    // TUNER_OP_START_PREVIEW has no case because OperationTick handles it before coming here.
    case TUNER_OP_DETECT_TUNERS:
        WorkDetectTuners();
        break;
    case TUNER_OP_RELEASE_TUNERS:
        WorkReleaseTuners();
        break;
    case TUNER_OP_START_TUNER:
        WorkStartTuner();
        break;
    case TUNER_OP_STOP_TUNER:
        WorkStopTuner();
        break;
    case TUNER_OP_STOP_PREVIEW:
        WorkStopPreview();
        break;
    case TUNER_OP_START_RECORD:
        WorkStartRecord();
        break;
    case TUNER_OP_STOP_RECORD:
        WorkStopRecord();
        break;
    case TUNER_OP_PAUSE_PREVIEW:
        WorkPausePreview();
        break;
    case TUNER_OP_RESUME_PREVIEW:
        WorkResumePreview();
        break;
    case TUNER_OP_PAUSE_RECORD:
        WorkPauseRecord();
        break;
    case TUNER_OP_RESUME_RECORD:
        WorkResumeRecord();
        break;
    default:
        break;
    }
}

// ---- members ----

HRESULT CHestan4::ApplyTunerSettings()
{
    // With the preview off, the stopped player still holds the last picture of the stream this
    // retune leaves (another multiplex, another input): it goes now, and the window is painted
    // black before the retune holds this thread (a digital server waits for the new network's
    // service information, seconds), so that no other channel's picture shows meanwhile. A
    // playing player keeps its source (the analog server applies its settings while it plays).
    {
        // The hold covers only the change of source. UpdateWindow sends WM_PAINT straight to the
        // window procedure, so this hold has to be over before the paint.
        WorkLock lock(*this);
        if (!FPreviewOn && FPlayer)
            FPlayer->set_VideoSource(nullptr);
    }
    if (const HWND window = WindowHandle())
        UpdateWindow(window);
    WorkLock lock(*this);
    // The device's result is dropped: the host gets S_OK whatever the server answers, and without
    // a server the call only writes to the log.
    if (FTunerLink)
        FTunerLink->Forward([](IQELVantorDevice* device) { return device->ApplyDeviceSettings(); });
    FLog.WriteLog("\tApply tuner settings.\r\n");
    return S_OK;
}

HRESULT CHestan4::get_previewMode(BYTE* pVal)
{
    // Reports the applied mode, not the requested one, so a mode given to StartPreview does not
    // show here just by being asked for. An applied 1 reads as 1 and every other value as 0.
    return com::Out(pVal, FAppliedPreviewMode.load() == 1 ? 1 : 0);
}

HRESULT CHestan4::GetControlInterface(LONG controlType, IUnknown** controlInterface)
{
    if (!controlInterface)
        return E_POINTER;
    *controlInterface = nullptr;
    // The control's own objects are answered inside the switch. The other known types are
    // translated to a device control code and forwarded to the current server after it; an unknown
    // type gives S_OK with the null pointer set above.
    ULONG deviceControl = 0;
    switch (controlType)
    {
    case TUNER_CONTROL_VIDEO_PLAYER:
        // CopyTo wants the member's own interface type. The cast works because a COM interface
        // pointer begins with the IUnknown methods, so the caller can use the result as an
        // IUnknown and has to release it.
        return FPlayer.CopyTo(reinterpret_cast<IKessarCore**>(controlInterface));
    case TUNER_CONTROL_VIDEO_FILE:
        return FVideoFile.CopyTo(reinterpret_cast<ITamrin3**>(controlInterface));
    case TUNER_CONTROL_ATV_SERVER:
    case TUNER_CONTROL_DTV_SERVER:
    {
        // The server pointers are cleared under this lock in FinalRelease, so choosing one and
        // copying it must happen in a single hold.
        WorkLock lock(*this);
        const ComPtr<IDispatch>& server = controlType == TUNER_CONTROL_ATV_SERVER ? FATVServer : FDTVServer;
        return server.CopyTo(reinterpret_cast<IDispatch**>(controlInterface));
    }
    case TUNER_CONTROL_PREVIEW_RECEIVER:
        deviceControl = DEVICE_CONTROL_PREVIEW_RECEIVER;
        break;
    case TUNER_CONTROL_CAPTURE_RECEIVER:
        deviceControl = DEVICE_CONTROL_CAPTURE_RECEIVER;
        break;
    case TUNER_CONTROL_TS_CONTROL:
        deviceControl = DEVICE_CONTROL_TS_CONTROL;
        break;
    case TUNER_CONTROL_RESERVED:
        deviceControl = DEVICE_CONTROL_RESERVED;
        break;
    case TUNER_CONTROL_TIMESHIFT:
        deviceControl = DEVICE_CONTROL_TIMESHIFT;
        break;
    default:
        return S_OK;
    }
    WorkLock lock(*this);
    if (!FTunerLink)
        return S_OK;
    const HRESULT hr = FTunerLink->Forward(
        [&](IQELVantorDevice* device) { return device->GetControlInterface(deviceControl, controlInterface); });
    if (FAILED(hr))
    {
        // A device may have written a pointer and failed all the same. Its reference is released
        // here, so the caller sees a null pointer with these results and has nothing to release.
        if (*controlInterface)
            (*controlInterface)->Release();
        *controlInterface = nullptr;
        // A missing receiver counts as a normal answer, S_OK with a null pointer; for the other
        // device controls the failure becomes S_FALSE, which still passes SUCCEEDED.
        const bool receiver = controlType == TUNER_CONTROL_PREVIEW_RECEIVER ||
                              controlType == TUNER_CONTROL_CAPTURE_RECEIVER;
        return receiver ? S_OK : S_FALSE;
    }
    return S_OK;
}

HRESULT CHestan4::get_tunerCount(LONG* pVal)
{
    if (!pVal)
        return E_POINTER;
    WorkLock lock(*this);
    *pVal = FTunerList.Count();
    return S_OK;
}

HRESULT CHestan4::get_tunerNum(LONG* pVal)
{
    if (!pVal)
        return E_POINTER;
    // Without a current tuner the answer is 0, so the number alone does not tell the host whether
    // one is selected.
    WorkLock lock(*this);
    *pVal = FTunerList.HasCurrent() ? FTunerList.CurrentIndex() : 0;
    return S_OK;
}

HRESULT CHestan4::put_tunerNum(LONG newVal)
{
    FLog.WriteLog("\r\nput_tunerNum = %d\r\n", static_cast<int>(newVal));
    WorkLock lock(*this);
    // The order matters: Select changes the current entry, PublishStarted follows that change, and
    // the device index is read from the new entry. The server gets this device index and not
    // newVal, which is the number in the control's own list.
    FTunerList.Select(newVal);
    PublishStarted();
    const ULONG deviceIndex = static_cast<ULONG>(FTunerList.CurrentDeviceIndex());
    if (FTunerLink)
        FTunerLink->Forward([&](IQELVantorDevice* device) { return device->put_deviceNum(deviceIndex); });
    return S_OK;
}

HRESULT CHestan4::get_tunerName(BSTR* pVal)
{
    if (!pVal)
        return E_POINTER;
    WorkLock lock(*this);
    // The name is written by the device straight into the host's variable; without a server the
    // call is S_OK and writes nothing.
    return FTunerLink ? FTunerLink->Forward([&](IQELVantorDevice* device) { return device->get_deviceName(pVal); })
                      : S_OK;
}

HRESULT CHestan4::get_tunerType(LONG* pVal)
{
    if (!pVal)
        return E_POINTER;
    WorkLock lock(*this);
    *pVal = FTunerList.CurrentType();
    return S_OK;
}

HRESULT CHestan4::get_tunerStarted(VARIANT_BOOL* pVal)
{
    // The three state flags are read without the work lock, so a host that polls them is not held
    // up by a work that runs for seconds.
    return com::Out(pVal, FTunerStarted.load());
}
HRESULT CHestan4::get_tunerPreviewOn(VARIANT_BOOL* pVal)
{
    return com::Out(pVal, FPreviewOn.load());
}
HRESULT CHestan4::get_tunerRecordOn(VARIANT_BOOL* pVal)
{
    return com::Out(pVal, FRecordOn.load());
}

// A forwarded getter: the current server's ULONG member handed out as the control's LONG.
#define QEL_HESTAN4_FORWARD_ULONG(Member, DeviceMember)                                                                \
    HRESULT CHestan4::Member(LONG* pVal)                                                                               \
    {                                                                                                                  \
        if (!pVal)                                                                                                     \
            return E_POINTER;                                                                                          \
        WorkLock lock(*this);                                                                                          \
        if (!FTunerLink)                                                                                               \
            return S_OK;                                                                                               \
        return FTunerLink->Forward([&](IQELVantorDevice* device) {                                                     \
            ULONG value = 0;                                                                                           \
            const HRESULT hr = device->DeviceMember(&value);                                                           \
            return PassOut(pVal, hr, value);                                                                           \
        });                                                                                                            \
    }

// These members take the work lock and ask the current server. The host's variable is written only
// when the device call succeeds; without a server they return S_OK and its earlier value stays.
QEL_HESTAN4_FORWARD_ULONG(get_tunerInputCount, get_deviceInputCount)
QEL_HESTAN4_FORWARD_ULONG(get_tunerInputNum, get_deviceInputNum)
QEL_HESTAN4_FORWARD_ULONG(get_tunerDroppedFramesCount, get_captureDroppedFramesCount)
QEL_HESTAN4_FORWARD_ULONG(get_tunerSuccessFramesCount, get_captureSuccessFramesCount)
QEL_HESTAN4_FORWARD_ULONG(get_appliedTunerNum, get_appliedDeviceNum)
QEL_HESTAN4_FORWARD_ULONG(get_appliedTunerInputNum, get_appliedDeviceInputNum)
#undef QEL_HESTAN4_FORWARD_ULONG

HRESULT CHestan4::put_tunerInputNum(LONG newVal)
{
    WorkLock lock(*this);
    if (!FTunerLink)
        return S_OK;
    return FTunerLink->Forward(
        [&](IQELVantorDevice* device) { return device->put_deviceInputNum(static_cast<ULONG>(newVal)); });
}

HRESULT CHestan4::get_tunerInputName(BSTR* pVal)
{
    if (!pVal)
        return E_POINTER;
    WorkLock lock(*this);
    return FTunerLink ? FTunerLink->Forward([&](IQELVantorDevice* device) { return device->get_deviceInputName(pVal); })
                      : S_OK;
}

HRESULT CHestan4::get_tunerDroppedFramesInfoEnabled(VARIANT_BOOL* pVal)
{
    if (!pVal)
        return E_POINTER;
    *pVal = VARIANT_FALSE;
    // The false set above is the answer without a server; with one, the device writes its own
    // answer into the same variable.
    WorkLock lock(*this);
    if (!FTunerLink)
        return S_OK;
    return FTunerLink->Forward([&](IQELVantorDevice* device) {
        return device->IsDevicePropertySupported(DEVICE_PROPERTY_DROPPED_FRAMES, pVal);
    });
}

HRESULT CHestan4::put_recordFileName(BSTR newVal)
{
    WorkLock lock(*this);
    // The text is copied into the control's own string, so nothing here depends on the host's BSTR
    // after the return.
    FRecordFileName = com::BstrToString(newVal);
    return S_OK;
}

HRESULT CHestan4::get_recordFileName(BSTR* pVal)
{
    if (!pVal)
        return E_POINTER;
    WorkLock lock(*this);
    return com::Out(pVal, FRecordFileName);
}

HRESULT CHestan4::get_logFileEnabled(VARIANT_BOOL* pVal)
{
    if (!pVal)
        return E_POINTER;
    WorkLock lock(*this);
    return com::Out(pVal, FLogFileEnabled);
}

HRESULT CHestan4::put_logFileEnabled(VARIANT_BOOL newVal)
{
    WorkLock lock(*this);
    // Any nonzero value switches the log on, so a host that passes 1 gets the same as one that
    // passes VARIANT_TRUE, which is -1.
    FLogFileEnabled = newVal != VARIANT_FALSE;
    // An open log writes only while the switch is on.
    if (FLog.IsOpen())
        FLog.SetEnabled(FLogFileEnabled);
    return S_OK;
}

HRESULT CHestan4::put_logFilePath(BSTR newVal)
{
    WorkLock lock(*this);
    // Only the text is stored; a log that is already open is not touched by this call.
    FLogFilePath = com::BstrToString(newVal);
    return S_OK;
}

HRESULT CHestan4::get_registryInfoSaveEnabled(VARIANT_BOOL*)
{
    return S_OK;
}
HRESULT CHestan4::put_registryInfoSaveEnabled(VARIANT_BOOL)
{
    return S_OK;
}
HRESULT CHestan4::get_registryInfoKey(BSTR*)
{
    return S_OK;
}
HRESULT CHestan4::put_registryInfoKey(BSTR)
{
    return S_OK;
}

HRESULT CHestan4::get_operation(LONG* pVal)
{
    return com::Out(pVal, FOperation.load());
}

HRESULT CHestan4::GetLastError(LONG* pVal, BSTR* pSystemLastError)
{
    // Either pointer may be null when the host wants just one of the two. The text has its own
    // small lock, not the work lock, so the last error can be read while a work is still running.
    if (pVal)
        *pVal = FLastErrorNumber.load();
    if (pSystemLastError)
    {
        std::lock_guard guard(FErrorLock);
        return com::Out(pSystemLastError, FLastErrorText);
    }
    return S_OK;
}

HRESULT CHestan4::GetTunerPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage)
{
    if (!pIFilter || !pIPropPage)
        return E_POINTER;
    WorkLock lock(*this);
    if (!FTunerLink)
        return S_OK;
    return FTunerLink->Forward(
        [&](IQELVantorDevice* device) { return device->GetDevicePropertyPage(pIFilter, pIPropPage); });
}

// ---- named parameters ----

HRESULT CHestan4::SetAdditionalParam(BSTR ParamName, VARIANT ParamValue)
{
    // The conversion below changes the variant in place, so it is done on a copy and the host's
    // argument stays as passed.
    com::OwnedVariant copy;
    if (FAILED(VariantCopy(&copy.Value, &ParamValue)))
        return S_OK;
    const std::string name = com::BstrToString(ParamName);
    WorkLock lock(*this);
    if (name == "TUNE MAX BUFFER SIZE")
    {
        // This name is for the control itself and is not passed on to the server. The conversion
        // also takes a text: "64" becomes 64, while "abc" fails and leaves the earlier limit in
        // force.
        if (SUCCEEDED(VariantChangeType(&copy.Value, &copy.Value, 0, VT_UI4)))
            FBufferLimitSwitch = copy.Value.ulVal;
        return S_OK;
    }
    if (FTunerLink)
        FTunerLink->SetAdditionalParam(ParamName, copy.Value);
    return S_OK;
}

HRESULT CHestan4::GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue)
{
    if (!ParamValue)
        return E_POINTER;
    const std::string name = com::BstrToString(ParamName);
    WorkLock lock(*this);
    // The output format names are answered by the control's converter and work without a server.
    // Other names go to the current server, and its result is dropped, so an unknown name also
    // gives S_OK.
    if (name == "OutputVideoFormatString" || name == "OutputAudioFormatString")
    {
        std::string text;
        if (name == "OutputVideoFormatString")
            FConverter.GetVideoFormatString(&text);
        else
            FConverter.GetAudioFormatString(&text);
        com::PutText(ParamValue, text);
        return S_OK;
    }
    if (name == "OutputVideoFormatStream")
    {
        com::PutNumber(ParamValue, FConverter.StreamKind());
        return S_OK;
    }
    if (FTunerLink)
        FTunerLink->Forward(
            [&](IQELVantorDevice* device) { return device->GetAdditionalParam(ParamName, ParamValue); });
    return S_OK;
}

// ---- errors and events ----

void CHestan4::SetLastErrorInfo(LONG number, const std::string& text)
{
    FLastErrorNumber.exchange(number);
    std::lock_guard guard(FErrorLock);
    FLastErrorText = text;
}

void CHestan4::WorkError(LONG number, const char* logText)
{
    if (logText)
        FLog.WriteLog(logText, static_cast<int>(number));
    // The error is stored before the event is fired, so a handler that calls GetLastError already
    // finds this number. The text is empty in both places; logText is a format that takes the
    // number.
    SetLastErrorInfo(number, "");
    Fire_OnError(number, &NoText);
}

void CHestan4::ServerErrorFired(LONG number, const std::string& text, const char* logText)
{
    if (logText)
        FLog.WriteLog(logText, static_cast<int>(number));
    // The same order as in WorkError, but with the server's own text, both stored and sent to the
    // sinks.
    SetLastErrorInfo(number, text);
    Fire_OnError(number, &text);
}

bool CHestan4::ServerFailed(IQELVantorDevice* device, HRESULT hr, LONG& number, std::string& text) const
{
    // The device's own error is asked for first and counts even when hr is a success code. Only
    // when it has none does hr decide, and a failed hr then serves as the number, with the
    // system's message as the text.
    if (CTunerLink::ServerError(device, number, text))
        return true;
    if (SUCCEEDED(hr))
        return false;
    number = hr;
    text = com::HResultMessage(hr);
    return true;
}

void CHestan4::Fire_OnError(LONG number, const std::string* text)
{
    // A null text goes out as a null BSTR, an empty one as an empty BSTR.
    const bool hasText = text != nullptr;
    // The event may run only when the lock is let go, after the caller's string is gone, so the
    // text is captured by value. hasText is carried along because the copy alone cannot tell a
    // null text from an empty one.
    std::string copy = text ? *text : std::string();
    Fire([this, number, hasText, copy] {
        com::OwnedVariantList args(2);
        com::PutNumber(&args[0], number);
        args[1].vt = VT_BSTR;
        args[1].bstrVal = hasText ? com::StringToBstr(copy) : nullptr;
        FEvents.InvokeSinks(DISPID_HESTAN4_OnError, args.Values(), args.Count());
    });
}

void CHestan4::Fire_OnTunerArrived(LONG deviceNum, LONG deviceType, const std::string& deviceName)
{
    // The values are captured by copy, as a deferred event outlives this call and the reference to
    // the name.
    Fire([this, deviceNum, deviceType, deviceName] {
        com::OwnedVariantList args(3);
        com::PutNumber(&args[0], deviceNum);
        com::PutNumber(&args[1], deviceType);
        com::PutText(&args[2], deviceName);
        FEvents.InvokeSinks(DISPID_HESTAN4_OnTunerArrived, args.Values(), args.Count());
    });
}

void CHestan4::Fire_OnTunerRemoved(LONG deviceNum)
{
    Fire([this, deviceNum] {
        com::OwnedVariantList args(1);
        com::PutNumber(&args[0], deviceNum);
        FEvents.InvokeSinks(DISPID_HESTAN4_OnTunerRemoved, args.Values(), args.Count());
    });
}

void CHestan4::Fire_Simple(DISPID id)
{
    Fire([this, id] { FEvents.InvokeSinks(id); });
}

void CHestan4::Fire_Mouse(DISPID id, LPARAM lParam)
{
    // Client coordinates: the low and high 16 bits, each signed.
    const LONG x = GET_X_LPARAM(lParam);
    // The sign matters when the pointer leaves the window above or to the left during a drag: a
    // word of 0xFFF6 has to read as -10, not as 65526.
    const LONG y = GET_Y_LPARAM(lParam);
    Fire([this, id, x, y] {
        com::OwnedVariantList args(2);
        com::PutNumber(&args[0], x);
        com::PutNumber(&args[1], y);
        FEvents.InvokeSinks(id, args.Values(), args.Count());
    });
}

// ---- the event timer's tick ----

HRESULT CHestan4::_OnTimer()
{
    try
    {
        // The flags are read and the two timer events fired before the lock is tried, so they keep
        // coming while a long work holds it.
        if (FPreviewOn)
            Fire_Simple(DISPID_HESTAN4_OnPreviewTimer);
        if (FRecordOn)
            Fire_Simple(DISPID_HESTAN4_OnRecordTimer);
        // With neither preview nor recording there is nothing to check, so an idle tick does not
        // touch the lock.
        if (!FPreviewOn && !FRecordOn)
            return S_OK;
        // The host's thread never waits for a work: one that holds the lock (a device that does
        // not answer may hold it for good) leaves the checks to a later tick.
        WorkLock lock(*this, std::try_to_lock);
        if (!lock.Held())
            return S_OK;
        // The flags are read again under the lock, since a work may have ended the preview or the
        // recording after the first look.
        if (FTunerLink && (FPreviewOn || FRecordOn))
        {
            LONG number = 0;
            std::string text;
            ComPtr<IQELVantorDevice> device = FTunerLink->CurrentDevice();
            if (CTunerLink::ServerError(device.Get(), number, text))
            {
                // This thread holds the lock, so the event is only queued here: preview and
                // recording are stopped first, and the host hears of the error when the hold ends.
                ServerErrorFired(number, text, nullptr);
                WorkStopPreview();
                WorkStopRecord();
            }
        }
        // FRecordOn is read anew because the stop above may have ended the recording; the saver is
        // asked only while one is running.
        if (FRecordOn && FFileSaver)
        {
            LONG saverError = 0;
            if (SUCCEEDED(FFileSaver->get_LastError(&saverError)) && saverError != 0)
            {
                // Goes out with a null text and, unlike ServerErrorFired, does not itself store
                // the last error. The event waits for the end of the hold, so the stop comes first
                // here too.
                Fire_OnError(TUNER_ERROR_RECORDER, nullptr);
                WorkStopRecord();
            }
        }
    }
    catch (...)
    {}
    return S_OK;
}
