#pragma once
// The program's only driver of the tuner control (IHestan4 of the screen window's dxCapture).
// The control runs its operations asynchronously: a request records an operation code and
// returns, the control's operation thread does the work and sets `operation` back to 0. Every
// request made here returns only after the operation ended or 40000 ms passed (WaitOperation);
// callers judge the outcome by the control's state. The wrapper caches what the control hands
// out (receivers, time-shift object, player and its source, record file) and answers the windows'
// questions about tuner, preview, timeshift, recording, sound, formats and times.
//
// Methods run on the user-interface thread, except those the start-up channel selection runs on
// its own thread; all waits of the process are serialised by one re-entrant lock. Without a
// control every answer is the one for "no tuner".
//
// A tuner that does not answer (a driver stuck in a call) holds its operation for good, and with it
// the control's lock, which every member of the control takes that reads its tuner list, its record
// file name or its servers. So nothing here waits for that lock without handling messages: a
// request, a write of such a member and the making of a server wrapper are made only once the
// control is idle (waiting as a request does, and not made when it is still busy at the limit),
// and a question of such a member asked while a work runs is answered with what the control said
// when last asked (the tuner's number, count, name, type and type word, the record file name) or
// as without an answer (no interface, 0, empty). From the program's close on (BeginClose, and the
// destructor) every wait ends CloseWaitLimitMs after the close's start at the latest, however many
// the close makes; a control still busy at a wait's end is left to itself: nothing more is asked of
// it that could wait for its work, and it is never let go, since its work may still run in it.

#include "com/ComPtr.h"
#include "com/Variant.h"
#include "vcl/System.h"

#include <atomic>
#include <cstdint>

class CATVControlWrapper;
class CDTVControlWrapper;
struct IHestan4;
struct IKessarCore;
struct IQELTamrinTemplate;
struct IQELVideoReceiver;
struct IQELVideoSource;
struct IUVideoTimeShift;

// A network description file of the digital server and whether it was handed to it.
struct __tagXMLInfo
{
    bool loaded = false;
    String path;
};

class CHestanWrapper
{
public:
    // The four network files, in this order.
    enum
    {
        XML_DVBS = 0, // DVB-S transponders
        XML_DVBT = 1, // DVB-T networks
        XML_DVBC = 2, // DVB-C networks
        XML_ATSC = 3, // ATSC networks
    };
    // The limit of every wait, ms.
    static constexpr std::uint32_t OperationTimeout = 40000;
    // How a request came out: the control ended its operation within the limit; or the request was
    // made and the control still works on it at the limit (a slow tuner, or one that does not
    // answer); or it was not made (no control, a control still busy with the step before at the
    // limit, or one left to itself).
    enum class TRequestEnd : std::uint8_t
    {
        Ended,
        Running,
        NotMade
    };
    // The time the close's waits have together, ms from the close's start (also for a wait that
    // was running then).
    static constexpr std::uint32_t CloseWaitLimitMs = 4000;

    // Takes a reference on the control and starts its threads with an empty tuner list
    // (DetectTuners with mask 0). A null control leaves a wrapper that answers "no tuner".
    explicit CHestanWrapper(IHestan4* Control = nullptr);
    // Stops recording, preview and tuner, releases what it holds, and lets the control end its
    // threads (ReleaseTuners, last), within the waits of a close; a control left to itself is
    // asked nothing and kept.
    ~CHestanWrapper();
    CHestanWrapper(const CHestanWrapper&) = delete;
    CHestanWrapper& operator=(const CHestanWrapper&) = delete;

    // The tuner control's interface (no added reference); null without a control.
    IHestan4* Control() const;

    // Waits until the control's `operation` is 0 or the limit passed: 20 ms steps, processing the
    // application's messages between them on the user-interface thread. True when idle at the end.
    bool WaitOperation(std::uint32_t LimitMs);
    // The program closes: every wait, also one running now further up the stack, ends
    // CloseWaitLimitMs from here at the latest, and a control busy at a wait's end is left to itself.
    void BeginClose();
    // Whether the control runs an operation now.
    bool IsBusy();
    // Whether the program began to close (BeginClose).
    bool Closing() const { return FCloseStart.load() != 0; }
    // Whether the control was left to itself: it did not answer during the close.
    bool Abandoned() const { return FAbandoned; }
    // The current tuner was pulled out: a work the control still runs on it (its driver stuck in a
    // call on the device that went) is not waited for, so that every wait on it ends now; once the
    // control is idle again it is asked as before. A close while that work still runs leaves the
    // control to itself.
    void TunerPulled();

    // Tuners.
    bool RedetectTuners();
    void StartTuner();
    void StopTuner();
    void AcquireReceivers();
    std::int32_t GetLastErrorCode();
    std::int32_t GetTunerNum();
    void SetTunerNum(std::int32_t Index);
    bool IsTunerStarted();
    // The control's `tunerType`, `tunerName` and `tunerCount` (0 or empty without a control).
    std::int32_t GetTunerType();
    String GetTunerName();
    std::int32_t GetTunerCount();
    // The current entry's type word: `tunerType` in bits 0-7 and, in bits 8-15, the analog
    // device type the current server reports or the digital server's standard; it tells tuners
    // of one name apart without starting them.
    std::int32_t GetTunerTypeWord();

    // Preview.
    bool IsPreviewOn();
    // Starts or stops the live preview; the player's source held is dropped either way. True when
    // the preview is (now) as asked, or the control ended the request within the limit.
    bool SetPreview(bool On);
    // SetPreview(true), telling how its request came out: Ended also for a preview that was on
    // already, NotMade for a tuner not started.
    TRequestEnd StartLivePreview();
    // Starts a preview that is off and takes its receivers afresh (a digital scan leaves the
    // preview off, its services selected without pipelines); a running preview stays as it is.
    void StartPreviewLeftOff();
    // Whether the current server hands out the preview's buffers now, so that a preview can start:
    // a digital server does only for a service selected on the network it is tuned to.
    bool PreviewOffered();

    // Server wrappers, owned by the caller; null unless a tuner of that kind is started.
    CATVControlWrapper* CreateATVWrapper();
    CDTVControlWrapper* CreateDTVWrapper();

    // The control's members the server wrappers use (their own headers are not included
    // together with the control's).
    HRESULT ApplyTunerSettings();
    HRESULT GetTunerPropertyPage(IUnknown** Filter, IUnknown** PageSource);
    HRESULT GetAdditionalParam(const String& Name, VARIANT* Value);
    std::int32_t GetTunerInputNum();
    HRESULT SetTunerInputNumOnControl(std::int32_t Index);
    std::int32_t GetTunerInputCount();
    String GetTunerInputName();
    std::int32_t GetAppliedTunerInputNum();
    // Drops the held player source; the next use fetches the one of the current pipeline.
    void DropPlayerSource();

    // Sound of the live preview: mute, and volume on the program's scale 0..65535.
    bool IsMuted();
    void SetMute(bool Mute);
    std::int32_t GetVolume();
    void SetVolume(std::int32_t Volume);

    // Recording.
    void StartRecord(const String& FileName);
    void StopRecord();
    void SetRecordPaused(bool Pause);
    bool IsRecording();
    bool IsRecordPaused();
    String GetRecordFileName();
    std::uint64_t GetRecordFileSize();

    // Stream formats of the preview receiver.
    std::int32_t QueryFormatReady();
    void CheckFormats();
    bool IsFormatKnown() const { return FFormatsKnown; }
    void ResetFormats() { FFormatsKnown = false; }
    // The format objects (with a reference the caller releases); null when there is none.
    IUnknown* GetVideoFormat();
    IUnknown* GetAudioFormat();
    // Bits per second of the live stream as the preview buffer takes it (and a time shift would
    // record it), measured since its last start or channel change; 0 while not yet known.
    std::int32_t GetStreamBitRate();

    // Timeshift.
    void StartTimeshift();
    void StopTimeshift();
    void SetTimeshiftPaused(bool Pause);
    bool IsTimeshiftMode();
    void SetTimeshiftBufferPath(const String& Folder);
    void SetTimeshiftMaxTime(std::uint32_t Ms);
    void GetTimeshiftWindow(double& Begin, double& End, double& Current);
    void SeekTimeshift(std::uint32_t OffsetMs);
    std::uint64_t GetTimeshiftBufferSize();

    // Player.
    double GetPlayTime(bool Lock);
    // The picture shown as a frame object (the caller releases it); null without a player.
    IUnknown* GetSnapShot(bool Refresh);

    // Tuner kinds the next redetection asks for (0x01 analog, 0x02 ATSC, 0x04 DVB-S, 0x08 DVB-T,
    // 0x10 DVB-C); set by the screen window.
    std::int32_t tunerTypeMask = 0;
    // The network files, written by the screen window's tuner start.
    __tagXMLInfo XMLInfo[4];

private:
    // Whether a member that takes the control's lock can be called now without waiting for a work:
    // the control runs none, and was not left to itself. (Only this thread makes requests.)
    bool Idle();
    // Waits until the control is idle, as a request does (see WaitOperation); false when it is not
    // at the limit, or was left to itself.
    bool WaitIdle();
    // Whether nothing is to wait for the control: left to itself at the close, or still busy with
    // the work on a tuner that was pulled out (TunerPulled).
    bool NotWaitedFor();
    // Calls a request of the control once it is idle, then waits for it.
    template <class Request>
    TRequestEnd Ask(Request request);
    // Ask, true when it Ended.
    template <class Request>
    bool RequestAndWait(Request request);
    // The control's interface of that control type; null when it yields none, and for a type that
    // the control looks up under its lock (all but the player and the video file) while it is not
    // idle.
    template <class T>
    ComPtr<T> ControlInterface(long ControlType);
    bool FetchPlayer();
    void ReleasePlayer();
    // The maximum time, read from the time-shift object when not known; begin and end from it.
    void TimeshiftBounds(double& Begin, double& End);

    ComPtr<IHestan4> FControl;
    // When the program began to close (GetTickCount64), 0 before. Written on the user-interface
    // thread, read by the waits of every thread.
    std::atomic<ULONGLONG> FCloseStart{0};
    std::atomic<bool> FAbandoned{false};
    std::atomic<bool> FPulledWork{false}; // TunerPulled found the control busy; cleared once it is idle
    // 1 not read yet, 0 sound on, -1 muted.
    std::int16_t FMuted = 1;
    std::int32_t FVolume = -1;
    bool FFormatsKnown = false;
    bool FRecordPaused = false;
    std::uint32_t FTimeshiftMaxTime = 0;
    // What the control said when last asked; the answers while it runs a work.
    std::int32_t FTunerNum = 0;
    std::int32_t FTunerType = 0;
    std::int32_t FTunerTypeWord = 0;
    std::int32_t FTunerCount = 0;
    String FTunerName;
    String FRecordFileName;
    ComPtr<IQELVideoReceiver> FPreviewReceiver;
    ComPtr<IQELVideoReceiver> FCaptureReceiver;
    ComPtr<IUVideoTimeShift> FTimeShift;
    ComPtr<IQELVideoSource> FPlayerSource;
    ComPtr<IKessarCore> FPlayer;
    ComPtr<IQELTamrinTemplate> FRecordFile;
};
