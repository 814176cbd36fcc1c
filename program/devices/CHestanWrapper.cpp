#include "devices/CHestanWrapper.h"

#include "com/ValueHolders.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CDTVControlWrapper.h"
#include "media/buffer/QELPelliq.h"
#include "media/player/QELKessar.h"
#include "media/videofile/QELTamrin3.h"
#include "tuner/IHestan4.h"
#include "vcl/TApplication.h"
#include "vcl/TThread.h"
#include "win/Clock.h"
#include "win/Thread.h"

#include <algorithm>
#include <mutex>
#include <vector>

using com::OwnedBstr;
using com::OwnedVariant;

namespace
{
// The one lock of every wait in the process: re-entrant for its owner, so that a message handler
// running inside a wait may wait again; another thread's wait blocks until the current one ended.
std::recursive_mutex& WaitLock()
{
    static std::recursive_mutex Lock;
    return Lock;
}

constexpr DWORD WaitStepMs = 20;

// Controls left to themselves: kept for the life of the process, so that the work still running in
// one never meets a freed object (never destroyed, for a thread still inside one at the end).
std::vector<ComPtr<IHestan4>>& KeptControls()
{
    static auto& Kept = *new std::vector<ComPtr<IHestan4>>;
    return Kept;
}
} // namespace

CHestanWrapper::CHestanWrapper(IHestan4* Control) : FControl(Control)
{
    if (FControl)
        RequestAndWait([this] { return FControl->DetectTuners(0); });
}

CHestanWrapper::~CHestanWrapper()
{
    // The waits below are a close's: a control that does not answer does not keep the program.
    BeginClose();
    if (FControl)
    {
        RequestAndWait([this] { return FControl->StopRecord(); });
        RequestAndWait([this] { return FControl->StopPreview(); });
        RequestAndWait([this] { return FControl->StopTuner(); });
    }
    FPreviewReceiver = nullptr;
    FCaptureReceiver = nullptr;
    FPlayerSource = nullptr;
    FPlayer = nullptr;
    FRecordFile = nullptr;
    FTimeShift = nullptr;
    // A work on a pulled tuner that still runs may never end: that control is left to itself too.
    if (FControl && NotWaitedFor())
        FAbandoned = true;
    // The control's operation and event threads would outlive the window otherwise. One left to
    // itself is kept instead: its threads end with the process.
    if (FControl && !FAbandoned)
        RequestAndWait([this] { return FControl->ReleaseTuners(); });
    if (FControl && FAbandoned)
        KeptControls().push_back(std::move(FControl));
    FControl = nullptr;
}

IHestan4* CHestanWrapper::Control() const
{
    return FControl.Get();
}

bool CHestanWrapper::Idle()
{
    return FControl && !NotWaitedFor() && !IsBusy();
}

bool CHestanWrapper::WaitIdle()
{
    if (!FControl || NotWaitedFor())
        return false;
    return !IsBusy() || WaitOperation(OperationTimeout);
}

template <class Request>
CHestanWrapper::TRequestEnd CHestanWrapper::Ask(Request request)
{
    // The control's own wait for the operation before handles no messages (for up to 20 s, then
    // it drops the request): the wait is made here, where it does, and a request that would be
    // dropped is not made.
    if (!WaitIdle())
        return TRequestEnd::NotMade;
    request();
    return WaitOperation(OperationTimeout) ? TRequestEnd::Ended : TRequestEnd::Running;
}

template <class Request>
bool CHestanWrapper::RequestAndWait(Request request)
{
    return Ask(request) == TRequestEnd::Ended;
}

template <class T>
ComPtr<T> CHestanWrapper::ControlInterface(long ControlType)
{
    ComPtr<T> Result;
    const bool Unlocked = ControlType == TUNER_CONTROL_VIDEO_PLAYER || ControlType == TUNER_CONTROL_VIDEO_FILE;
    if (!FControl || (!Unlocked && !Idle()))
        return Result;
    ComPtr<IUnknown> Found;
    if (SUCCEEDED(FControl->GetControlInterface(ControlType, &Found)) && Found)
        Found.As(Result);
    return Result;
}

bool CHestanWrapper::WaitOperation(std::uint32_t LimitMs)
{
    if (!FControl)
        return true;
    if (NotWaitedFor())
        return false;
    {
        std::lock_guard Lock(WaitLock());
        // 64-bit ticks: the deadline does not wrap. Once the close began (a handler of this wait
        // may begin it) every wait ends CloseWaitLimitMs after the close's start: the close's waits
        // share that time, those made one after another as those nested in the handlers that run
        // while one waits, so that however many the close meets, it ends in time.
        const ULONGLONG Deadline = GetTickCount64() + LimitMs;
        auto Due = [&] {
            const ULONGLONG Now = GetTickCount64();
            const ULONGLONG Closing = FCloseStart.load();
            return Now >= Deadline || (Closing != 0 && Now >= Closing + CloseWaitLimitMs);
        };
        LONG Operation = 0;
        while (SUCCEEDED(FControl->get_operation(&Operation)) && Operation != 0 && !Due() && !FAbandoned &&
               !FPulledWork)
        {
            Sleep(WaitStepMs);
            // Only the user-interface thread processes the application's messages (the start-up
            // selection thread just sleeps): the pictures and the timers go on meanwhile, and the
            // user's next click or key waits until the step that asked for the operation is over,
            // to be taken in the state it left.
            if (Application && GetCurrentThreadId() == MainThreadID)
                Application->ProcessMessagesButInput();
        }
    }
    LONG Operation = 0;
    const bool Idle = SUCCEEDED(FControl->get_operation(&Operation)) && Operation == 0;
    if (!Idle && FCloseStart.load() != 0)
        FAbandoned = true;
    return Idle;
}

void CHestanWrapper::TunerPulled()
{
    if (IsBusy())
        FPulledWork = true;
}

bool CHestanWrapper::NotWaitedFor()
{
    if (FAbandoned)
        return true;
    if (FPulledWork && !IsBusy())
        FPulledWork = false;
    return FPulledWork;
}

void CHestanWrapper::BeginClose()
{
    ULONGLONG Open = 0;
    // Tick 0 would read as "not closing".
    FCloseStart.compare_exchange_strong(Open, std::max<ULONGLONG>(GetTickCount64(), 1));
}

bool CHestanWrapper::IsBusy()
{
    LONG Operation = 0;
    return FControl && SUCCEEDED(FControl->get_operation(&Operation)) && Operation != 0;
}

bool CHestanWrapper::RedetectTuners()
{
    if (!FControl)
        return false;
    RequestAndWait([this] { return FControl->StopRecord(); });
    RequestAndWait([this] { return FControl->StopPreview(); });
    RequestAndWait([this] { return FControl->StopTuner(); });
    RequestAndWait([this] { return FControl->ReleaseTuners(); });
    return RequestAndWait([this] { return FControl->DetectTuners(tunerTypeMask); });
}

void CHestanWrapper::StartTuner()
{
    if (!FControl)
        return;
    RequestAndWait([this] { return FControl->StartTuner(); });
    FPreviewReceiver = nullptr;
    FCaptureReceiver = nullptr;
    // The control keeps its last error after a success, so the receivers follow the started
    // state, not the error code.
    if (IsTunerStarted())
        AcquireReceivers();
    FFormatsKnown = false;
}

void CHestanWrapper::StopTuner()
{
    RequestAndWait([this] { return FControl->StopTuner(); });
    FPreviewReceiver = nullptr;
    FCaptureReceiver = nullptr;
    ReleasePlayer();
}

void CHestanWrapper::StartPreviewLeftOff()
{
    if (IsPreviewOn())
        return;
    SetPreview(true);
    AcquireReceivers();
}

bool CHestanWrapper::PreviewOffered()
{
    return ControlInterface<IQELVideoReceiver>(TUNER_CONTROL_PREVIEW_RECEIVER) != nullptr;
}

void CHestanWrapper::AcquireReceivers()
{
    FPreviewReceiver = nullptr;
    FCaptureReceiver = nullptr;
    FFormatsKnown = false;
    if (!WaitIdle())
        return;
    FPreviewReceiver = ControlInterface<IQELVideoReceiver>(TUNER_CONTROL_PREVIEW_RECEIVER);
    FCaptureReceiver = ControlInterface<IQELVideoReceiver>(TUNER_CONTROL_CAPTURE_RECEIVER);
}

std::int32_t CHestanWrapper::GetLastErrorCode()
{
    LONG Code = 0;
    if (!FControl || FAILED(FControl->GetLastError(&Code, nullptr)))
        return 0;
    return Code;
}

std::int32_t CHestanWrapper::GetTunerNum()
{
    LONG Value = 0;
    if (!FControl)
        return -1;
    if (Idle())
        FTunerNum = SUCCEEDED(FControl->get_tunerNum(&Value)) ? Value : 0;
    return FTunerNum;
}

void CHestanWrapper::SetTunerNum(std::int32_t Index)
{
    if (WaitIdle())
        FControl->put_tunerNum(Index);
}

bool CHestanWrapper::IsTunerStarted()
{
    VARIANT_BOOL Value = VARIANT_FALSE;
    return FControl && SUCCEEDED(FControl->get_tunerStarted(&Value)) && Value != VARIANT_FALSE;
}

std::int32_t CHestanWrapper::GetTunerType()
{
    LONG Value = 0;
    if (!FControl)
        return 0;
    if (Idle())
        FTunerType = SUCCEEDED(FControl->get_tunerType(&Value)) ? Value : 0;
    return FTunerType;
}

String CHestanWrapper::GetTunerName()
{
    if (!FControl)
        return String();
    if (Idle())
    {
        BSTR Name = nullptr;
        FTunerName = SUCCEEDED(FControl->get_tunerName(&Name)) ? com::TakeText(Name) : String();
    }
    return FTunerName;
}

std::int32_t CHestanWrapper::GetTunerCount()
{
    LONG Value = 0;
    if (!FControl)
        return 0;
    if (Idle())
        FTunerCount = SUCCEEDED(FControl->get_tunerCount(&Value)) ? Value : 0;
    return FTunerCount;
}

std::int32_t CHestanWrapper::GetTunerTypeWord()
{
    if (!Idle())
        return FControl ? FTunerTypeWord : 0;
    const std::int32_t Type = GetTunerType();
    std::int32_t Subtype = 0;
    if (Type == TUNER_TYPE_ATV)
    {
        OwnedVariant Reply;
        if (SUCCEEDED(GetAdditionalParam("ATV_DeviceType", &Reply.Value)) && Reply.Value.vt == VT_UI1)
            Subtype = Reply.Value.bVal;
    }
    else if (Type == TUNER_TYPE_DTV)
    {
        const ComPtr<IUnknown> Server = ControlInterface<IUnknown>(TUNER_CONTROL_DTV_SERVER);
        Subtype = CDTVControlWrapper::StandardOf(Server.Get());
    }
    FTunerTypeWord = Type | ((Subtype & 0xFF) << 8);
    return FTunerTypeWord;
}

bool CHestanWrapper::IsPreviewOn()
{
    VARIANT_BOOL Value = VARIANT_FALSE;
    return FControl && SUCCEEDED(FControl->get_tunerPreviewOn(&Value)) && Value != VARIANT_FALSE;
}

bool CHestanWrapper::SetPreview(bool On)
{
    if (On)
        return StartLivePreview() == TRequestEnd::Ended;
    if (!IsPreviewOn() || !IsTunerStarted())
        return !IsPreviewOn();
    const bool Done = RequestAndWait([this] { return FControl->StopPreview(); });
    DropPlayerSource();
    return Done;
}

CHestanWrapper::TRequestEnd CHestanWrapper::StartLivePreview()
{
    if (IsPreviewOn())
        return TRequestEnd::Ended;
    if (!IsTunerStarted())
        return TRequestEnd::NotMade;
    const TRequestEnd End = Ask([this] { return FControl->StartPreview(TUNER_PREVIEW_LIVE); });
    // A preview started again may read another source (a digital service's pipelines are made
    // anew with every selection, an audio stream's too): the player's source is fetched again
    // when next needed, also when a play time read during the wait took the one before.
    DropPlayerSource();
    return End;
}

CATVControlWrapper* CHestanWrapper::CreateATVWrapper()
{
    if (!IsTunerStarted() || !WaitIdle() || GetTunerType() != TUNER_TYPE_ATV)
        return nullptr;
    const ComPtr<IUnknown> Server = ControlInterface<IUnknown>(TUNER_CONTROL_ATV_SERVER);
    if (!Server)
        return nullptr;
    auto* Wrapper = new CATVControlWrapper(this, Server.Get());
    if (!Wrapper->Server())
    {
        delete Wrapper;
        return nullptr;
    }
    return Wrapper;
}

CDTVControlWrapper* CHestanWrapper::CreateDTVWrapper()
{
    if (!IsTunerStarted() || !WaitIdle() || GetTunerType() != TUNER_TYPE_DTV)
        return nullptr;
    const ComPtr<IUnknown> Server = ControlInterface<IUnknown>(TUNER_CONTROL_DTV_SERVER);
    if (!Server)
        return nullptr;
    auto* Wrapper = new CDTVControlWrapper(this, Server.Get());
    // The network-file step: the settings interface of the server's standard gets its network
    // description file (the digital server's interfaces are called in the wrapper's own file).
    if (!Wrapper->Server() || !Wrapper->LoadNetworkFiles(XMLInfo))
    {
        delete Wrapper;
        return nullptr;
    }
    return Wrapper;
}

HRESULT CHestanWrapper::ApplyTunerSettings()
{
    if (!FControl)
        return E_POINTER;
    return WaitIdle() ? FControl->ApplyTunerSettings() : E_PENDING;
}

HRESULT CHestanWrapper::GetTunerPropertyPage(IUnknown** Filter, IUnknown** PageSource)
{
    if (!FControl)
        return E_POINTER;
    return WaitIdle() ? FControl->GetTunerPropertyPage(Filter, PageSource) : E_PENDING;
}

HRESULT CHestanWrapper::GetAdditionalParam(const String& Name, VARIANT* Value)
{
    if (!FControl)
        return E_POINTER;
    if (!Idle())
        return E_PENDING;
    OwnedBstr Key(Name);
    return FControl->GetAdditionalParam(Key.Get(), Value);
}

std::int32_t CHestanWrapper::GetTunerInputNum()
{
    LONG Value = 0;
    return Idle() && SUCCEEDED(FControl->get_tunerInputNum(&Value)) ? Value : 0;
}

HRESULT CHestanWrapper::SetTunerInputNumOnControl(std::int32_t Index)
{
    if (!FControl)
        return E_POINTER;
    return WaitIdle() ? FControl->put_tunerInputNum(Index) : E_PENDING;
}

std::int32_t CHestanWrapper::GetTunerInputCount()
{
    LONG Value = 0;
    return Idle() && SUCCEEDED(FControl->get_tunerInputCount(&Value)) ? Value : 0;
}

String CHestanWrapper::GetTunerInputName()
{
    BSTR Name = nullptr;
    if (!Idle() || FAILED(FControl->get_tunerInputName(&Name)))
        return String();
    return com::TakeText(Name);
}

std::int32_t CHestanWrapper::GetAppliedTunerInputNum()
{
    LONG Value = 0;
    return Idle() && SUCCEEDED(FControl->get_appliedTunerInputNum(&Value)) ? Value : 0;
}

void CHestanWrapper::DropPlayerSource()
{
    FPlayerSource = nullptr;
}

bool CHestanWrapper::IsMuted()
{
    if (FMuted == 1)
    {
        // Read once, while a player exists; the player's mute 1 is kept as -1.
        const ComPtr<IKessarCore> Player = ControlInterface<IKessarCore>(TUNER_CONTROL_VIDEO_PLAYER);
        LONG Mute = 0;
        if (Player && SUCCEEDED(Player->get_AudioMute(&Mute)))
            FMuted = Mute != 0 ? -1 : 0;
    }
    return FMuted == -1;
}

void CHestanWrapper::SetMute(bool Mute)
{
    if (IsMuted() == Mute)
        return;
    const ComPtr<IKessarCore> Player = ControlInterface<IKessarCore>(TUNER_CONTROL_VIDEO_PLAYER);
    LONG Value = 0;
    if (Player && SUCCEEDED(Player->put_AudioMute(Mute ? 1 : 0)) && SUCCEEDED(Player->get_AudioMute(&Value)))
        FMuted = Value != 0 ? -1 : 0;
}

std::int32_t CHestanWrapper::GetVolume()
{
    if (FVolume == -1)
    {
        const ComPtr<IKessarCore> Player = ControlInterface<IKessarCore>(TUNER_CONTROL_VIDEO_PLAYER);
        LONG Volume = 0;
        if (Player && SUCCEEDED(Player->get_AudioVolume(&Volume)))
            FVolume = Volume;
    }
    return FVolume;
}

void CHestanWrapper::SetVolume(std::int32_t Volume)
{
    if (GetVolume() == Volume)
        return;
    const ComPtr<IKessarCore> Player = ControlInterface<IKessarCore>(TUNER_CONTROL_VIDEO_PLAYER);
    LONG Value = 0;
    if (Player && SUCCEEDED(Player->put_AudioVolume(Volume)) && SUCCEEDED(Player->get_AudioVolume(&Value)))
        FVolume = Value;
}

void CHestanWrapper::StartRecord(const String& FileName)
{
    if (IsRecording())
        StopRecord();
    // The name is written once the control is idle: the write takes its lock.
    if (FileName.empty() || IsRecording() || !WaitIdle())
        return;
    OwnedBstr Name(FileName);
    if (FAILED(FControl->put_recordFileName(Name.Get())))
        return;
    FRecordFileName = FileName;
    // A new recording is not paused, whatever the last one was left at.
    FRecordPaused = false;
    RequestAndWait([this] { return FControl->StartRecord(); });
    FRecordFile = nullptr;
}

void CHestanWrapper::StopRecord()
{
    if (IsRecording())
        RequestAndWait([this] { return FControl->StopRecord(); });
}

void CHestanWrapper::SetRecordPaused(bool Pause)
{
    if (!IsRecording() || Pause == FRecordPaused)
        return;
    FRecordPaused = Pause;
    if (Pause)
        RequestAndWait([this] { return FControl->PauseRecord(); });
    else
        RequestAndWait([this] { return FControl->ResumeRecord(); });
}

bool CHestanWrapper::IsRecording()
{
    VARIANT_BOOL Value = VARIANT_FALSE;
    return FControl && SUCCEEDED(FControl->get_tunerRecordOn(&Value)) && Value != VARIANT_FALSE;
}

bool CHestanWrapper::IsRecordPaused()
{
    return IsRecording() && FRecordPaused;
}

String CHestanWrapper::GetRecordFileName()
{
    if (!FControl)
        return String();
    if (Idle())
    {
        BSTR Name = nullptr;
        FRecordFileName = SUCCEEDED(FControl->get_recordFileName(&Name)) ? com::TakeText(Name) : String();
    }
    return FRecordFileName;
}

std::uint64_t CHestanWrapper::GetRecordFileSize()
{
    if (!IsTunerStarted() || !IsRecording())
        return 0;
    if (!FRecordFile)
        FRecordFile = ControlInterface<IQELTamrinTemplate>(TUNER_CONTROL_VIDEO_FILE);
    if (!FRecordFile)
        return 0;
    OwnedBstr Key("FileSize");
    OwnedVariant Size(VT_UI8);
    if (FAILED(FRecordFile->GetAdditionalParam(Key.Get(), &Size.Value)) || Size.Value.vt != VT_UI8)
        return 0;
    return Size.Value.ullVal;
}

std::int32_t CHestanWrapper::QueryFormatReady()
{
    VARIANT_BOOL Ready = VARIANT_FALSE;
    if (!FPreviewReceiver || FAILED(FPreviewReceiver->get_formatReady(&Ready)))
        return 0;
    return Ready != VARIANT_FALSE ? 1 : 0;
}

void CHestanWrapper::CheckFormats()
{
    ComPtr<IUnknown> Video;
    Video.Attach(GetVideoFormat());
    FFormatsKnown = false;
    if (!Video)
        return;
    ComPtr<IUnknown> Audio;
    Audio.Attach(GetAudioFormat());
    FFormatsKnown = Audio != nullptr;
}

IUnknown* CHestanWrapper::GetVideoFormat()
{
    IUnknown* Format = nullptr;
    if (!FPreviewReceiver || FAILED(FPreviewReceiver->get_videoFormat(&Format)))
        return nullptr;
    return Format;
}

IUnknown* CHestanWrapper::GetAudioFormat()
{
    IUnknown* Format = nullptr;
    if (!FPreviewReceiver || FAILED(FPreviewReceiver->get_audioFormat(&Format)))
        return nullptr;
    return Format;
}

std::int32_t CHestanWrapper::GetStreamBitRate()
{
    OwnedBstr Key("BitRate");
    OwnedVariant Rate(VT_I4);
    if (!FPreviewReceiver || FAILED(FPreviewReceiver->GetAdditionalParam(Key.Get(), &Rate.Value)) ||
        Rate.Value.vt != VT_I4)
        return 0;
    return Rate.Value.lVal;
}

void CHestanWrapper::StartTimeshift()
{
    // The time-shift object is looked up once the control is idle, as the requests after it are made.
    if (!IsTunerStarted() || FTimeShift || !WaitIdle())
        return;
    FTimeShift = ControlInterface<IUVideoTimeShift>(TUNER_CONTROL_TIMESHIFT);
    RequestAndWait([this] { return FControl->StopPreview(); });
    RequestAndWait([this] { return FControl->StartPreview(TUNER_PREVIEW_TIMESHIFT); });
    FPlayerSource = nullptr;
}

void CHestanWrapper::StopTimeshift()
{
    if (FTimeShift)
    {
        RequestAndWait([this] { return FControl->StopPreview(); });
        RequestAndWait([this] { return FControl->StartPreview(TUNER_PREVIEW_LIVE); });
        FTimeShift = nullptr;
    }
    ReleasePlayer();
}

void CHestanWrapper::SetTimeshiftPaused(bool Pause)
{
    if (!FTimeShift)
        return;
    // A pause that did not end in time is taken back.
    if (Pause && RequestAndWait([this] { return FControl->PausePreview(); }))
        return;
    RequestAndWait([this] { return FControl->ResumePreview(); });
}

bool CHestanWrapper::IsTimeshiftMode()
{
    BYTE Mode = 0;
    return FControl && SUCCEEDED(FControl->get_previewMode(&Mode)) && Mode == TUNER_PREVIEW_TIMESHIFT;
}

void CHestanWrapper::SetTimeshiftBufferPath(const String& Folder)
{
    const ComPtr<IUVideoTimeShift> TimeShift = WaitIdle() ? ControlInterface<IUVideoTimeShift>(TUNER_CONTROL_TIMESHIFT)
                                                          : nullptr;
    if (!TimeShift)
        return;
    OwnedBstr Path(Folder);
    TimeShift->set_DumpDirectory(Path.Get());
}

void CHestanWrapper::SetTimeshiftMaxTime(std::uint32_t Ms)
{
    const ComPtr<IUVideoTimeShift> TimeShift = WaitIdle() ? ControlInterface<IUVideoTimeShift>(TUNER_CONTROL_TIMESHIFT)
                                                          : nullptr;
    FTimeshiftMaxTime = 0;
    if (!TimeShift)
        return;
    FTimeshiftMaxTime = Ms;
    TimeShift->set_DumpMaxTime(Ms);
}

void CHestanWrapper::TimeshiftBounds(double& Begin, double& End)
{
    if (FTimeshiftMaxTime == 0)
    {
        ULONG MaxTime = 0;
        if (SUCCEEDED(FTimeShift->get_DumpMaxTime(&MaxTime)))
            FTimeshiftMaxTime = MaxTime;
    }
    Begin = 0;
    End = 0;
    FTimeShift->get_BeginTimeStamp(&Begin);
    FTimeShift->get_EndTimeStamp(&End);
    if (FTimeshiftMaxTime != 0 && End - Begin > FTimeshiftMaxTime)
        Begin = End - FTimeshiftMaxTime;
}

void CHestanWrapper::GetTimeshiftWindow(double& Begin, double& End, double& Current)
{
    Begin = 0;
    End = 0;
    Current = 0;
    if (!FTimeShift)
        return;
    TimeshiftBounds(Begin, End);
    Current = GetPlayTime(true);
}

void CHestanWrapper::SeekTimeshift(std::uint32_t OffsetMs)
{
    if (!FTimeShift || !FPlayer || !FPlayerSource)
        return;
    if (FAILED(FPlayer->LockVideoSource()))
        return;
    double Begin = 0;
    double End = 0;
    TimeshiftBounds(Begin, End);
    const double Target = Begin + OffsetMs;
    if (Target < End)
    {
        // The player restarts its decoding when its source moves, and shows the first picture
        // of the new place also while it is paused.
        FPlayerSource->Seek(Target);
        FPlayer->ShowNextPicture();
        LONG HasFrame = 0;
        FPlayer->HasVideoFrame(&HasFrame);
    }
    FPlayer->UnlockVideoSource();
}

std::uint64_t CHestanWrapper::GetTimeshiftBufferSize()
{
    BYTE Mode = 0;
    if (!IsTunerStarted() || !FTimeShift || FAILED(FControl->get_previewMode(&Mode)) || Mode != TUNER_PREVIEW_TIMESHIFT)
        return 0;
    OwnedBstr Key("BufferSize");
    OwnedVariant Size(VT_UI8);
    if (FAILED(FTimeShift->GetAdditionalParam(Key.Get(), &Size.Value)) || Size.Value.vt != VT_UI8)
        return 0;
    return Size.Value.ullVal;
}

bool CHestanWrapper::FetchPlayer()
{
    ReleasePlayer();
    FPlayer = ControlInterface<IKessarCore>(TUNER_CONTROL_VIDEO_PLAYER);
    if (!FPlayer)
        return false;
    ComPtr<IUnknown> Source;
    if (SUCCEEDED(FPlayer->get_VideoSource(&Source)) && Source)
        Source.As(FPlayerSource);
    return FPlayerSource != nullptr;
}

void CHestanWrapper::ReleasePlayer()
{
    FPlayerSource = nullptr;
    FPlayer = nullptr;
}

double CHestanWrapper::GetPlayTime(bool Lock)
{
    if (!IsPreviewOn())
        return 0;
    if (!FPlayer || !FPlayerSource)
        FetchPlayer();
    if (!FPlayer || !FPlayerSource)
        return 0;
    if (Lock && FAILED(FPlayer->LockVideoSource()))
        return 0;
    double Time = 0;
    if (FAILED(FPlayerSource->get_videoCurrentTime(&Time)))
        Time = 0;
    if (Time == 0 && FAILED(FPlayerSource->get_audioCurrentTime(&Time)))
        Time = 0;
    if (Lock)
        FPlayer->UnlockVideoSource();
    return Time >= 0 ? Time : 0;
}

IUnknown* CHestanWrapper::GetSnapShot(bool Refresh)
{
    if (!FPlayer || !FPlayerSource)
        FetchPlayer();
    if (!FPlayer)
        return nullptr;
    if (Refresh)
        FPlayer->RefreshFrame(0, 0);
    OwnedBstr Key("GetSnapShot");
    OwnedVariant Frame(VT_UNKNOWN);
    if (FAILED(FPlayer->GetAdditionalParam(Key.Get(), &Frame.Value)) || Frame.Value.vt != VT_UNKNOWN)
        return nullptr;
    IUnknown* Result = Frame.Value.punkVal;
    Frame.Value.punkVal = nullptr;
    Frame.Value.vt = VT_EMPTY;
    return Result;
}
