#pragma once
// The tuner control: the windowed ActiveX control through which a host reaches every tuner. It
// makes the two capture servers, keeps one list of all their tuners, runs every state-changing
// request on its operation thread, fires its events to the connected sinks, shows the live
// picture in its window and builds the preview, time-shift and recording pipelines out of the
// media library's buffers, player, file saver and video file.
//
// Threads (see CTimer): the thread that owns the control (the host's) runs the interface members,
// the window procedure and _OnTimer; the operation thread runs the works; the timer thread only
// calls _OnTimer through its proxy. One lock (FLock) keeps the tuner list, the link, the flags
// and the held objects consistent between the works, the device changes and the painting: it is
// taken by every work, by a device change and by WM_PAINT, and by the members that read the list
// or call through the link. It is never held across the time-shift sleeps, and events are fired
// only once it is released (an event a work raises waits for the end of the locked stretch). The
// control's thread does not wait for it where it runs by itself (the timer tick, the painting, a
// device change): a device change that finds it held is kept and handled, in the order the changes
// came, once it is free (on the window's timer, or before the next request, whichever comes first).
//
// The files of the class: CHestan4.cpp (construction, release, members, named parameters,
// events, _OnTimer), CHestan4Tuners.cpp (detection, release, start and stop of a tuner),
// CHestan4Pipelines.cpp (preview, time shift, recording), CHestan4Window.cpp (the control
// window: painting, mouse, device changes), CHestan4Dispatch.cpp (the late-bound table).

#include "com/ComControl.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/ConnectionPoint.h"
#include "com/ConnectionPointContainerImpl.h"
#include "com/DispatchTable.h"
#include "com/Registration.h"
#include "common/CaptureLog.h"
#include "common/MTConverter.h"
#include "common/QELVantorDevice.h"
#include "media/player/QELKessar.h"
#include "tuner/CTimer.h"
#include "tuner/CTunerLink.h"
#include "tuner/CTunerList.h"
#include "tuner/IHestan4.h"
#include "win/DeviceNotification.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

const com::DispatchTable<IHestan4>& QelDispatchTable(IHestan4*);

class CHestan4 : public ComObjectRoot,
                 public com::DispatchImpl<IHestan4>,
                 public com::ComControl,
                 public ConnectionPointContainerImpl,
                 public CTimer<CHestan4, IHestan4, &IID_IHestan4>
{
public:
    using Interfaces = InterfaceList<IHestan4, InterfaceVia<IDispatch, IHestan4>, IOleObject, IOleInPlaceObject,
                                     InterfaceVia<IOleWindow, IOleInPlaceObject>, IConnectionPointContainer>;

    // Recompose on resize, can't link inside, inside-out, activate when visible, client site first.
    static constexpr DWORD MiscStatusBits = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                            OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
    // The wait of a request: 20 ms steps until more than 20000 ms have passed.
    static constexpr DWORD RequestWaitStep = 20;
    static constexpr DWORD RequestWaitLimit = 20000;
    // Buffer limits given to the receivers while the buffer-limit switch is on.
    static constexpr ULONG MaxBufferSize = 209715200;      // 200 MiB
    static constexpr ULONG SecondaryBufferSize = 52428800; // 50 MiB

    CHestan4();
    ~CHestan4() override;

    static const ClassRegistration& GetRegistration();
    HRESULT FinalConstruct();
    void FinalRelease();

    // IHestan4
    HRESULT STDMETHODCALLTYPE DetectTuners(LONG tunerTypeMask) override;
    HRESULT STDMETHODCALLTYPE ReleaseTuners() override;
    HRESULT STDMETHODCALLTYPE StartTuner() override;
    HRESULT STDMETHODCALLTYPE StopTuner() override;
    HRESULT STDMETHODCALLTYPE ApplyTunerSettings() override;
    HRESULT STDMETHODCALLTYPE StartPreview(BYTE previewMode) override;
    HRESULT STDMETHODCALLTYPE StopPreview() override;
    HRESULT STDMETHODCALLTYPE PausePreview() override;
    HRESULT STDMETHODCALLTYPE ResumePreview() override;
    HRESULT STDMETHODCALLTYPE get_previewMode(BYTE* pVal) override;
    HRESULT STDMETHODCALLTYPE StartRecord() override;
    HRESULT STDMETHODCALLTYPE StopRecord() override;
    HRESULT STDMETHODCALLTYPE PauseRecord() override;
    HRESULT STDMETHODCALLTYPE ResumeRecord() override;
    HRESULT STDMETHODCALLTYPE GetControlInterface(LONG controlType, IUnknown** controlInterface) override;
    HRESULT STDMETHODCALLTYPE get_tunerCount(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerNum(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE put_tunerNum(LONG newVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerName(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerType(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerStarted(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerPreviewOn(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerRecordOn(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerInputCount(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerInputNum(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE put_tunerInputNum(LONG newVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerInputName(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerDroppedFramesInfoEnabled(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerDroppedFramesCount(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_tunerSuccessFramesCount(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_appliedTunerNum(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_appliedTunerInputNum(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE put_recordFileName(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_recordFileName(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_logFileEnabled(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE put_logFileEnabled(VARIANT_BOOL newVal) override;
    HRESULT STDMETHODCALLTYPE put_logFilePath(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_registryInfoSaveEnabled(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE put_registryInfoSaveEnabled(VARIANT_BOOL newVal) override;
    HRESULT STDMETHODCALLTYPE get_registryInfoKey(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE put_registryInfoKey(BSTR newVal) override;
    HRESULT STDMETHODCALLTYPE get_operation(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE GetLastError(LONG* pVal, BSTR* pSystemLastError) override;
    HRESULT STDMETHODCALLTYPE GetTunerPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) override;
    HRESULT STDMETHODCALLTYPE _OnTimer() override;
    HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) override;
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) override;

protected:
    // The dispatch step of the operation thread.
    void OperationTick() override;
    // The control window's message map.
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    // FLock taken for a stretch of work; events raised meanwhile are fired when the outermost
    // stretch of the thread ends. Unlock/Relock let go for a sleep.
    class WorkLock
    {
    public:
        explicit WorkLock(CHestan4& control);
        // Taken only when it is free (or this thread holds it): see Held.
        WorkLock(CHestan4& control, std::try_to_lock_t);
        ~WorkLock();
        WorkLock(const WorkLock&) = delete;
        WorkLock& operator=(const WorkLock&) = delete;
        void Unlock();
        void Relock();
        bool Held() const { return FHeld; }

    private:
        CHestan4& FControl;
        bool FHeld = false;
    };

    // Requests (caller's thread).
    bool WaitForOperation();
    HRESULT Request(LONG code);

    // Works (operation thread, or the control's thread for a device change); FLock held.
    void RunOperation(LONG code);
    void WorkDetectTuners();
    void WorkReleaseTuners();
    void WorkStartTuner();
    void WorkStopTuner();
    void WorkStartPreview(WorkLock& lock);
    void WorkStopPreview();
    void WorkPausePreview();
    void WorkResumePreview();
    void WorkStartRecord();
    void WorkStopRecord();
    void WorkPauseRecord();
    void WorkResumeRecord();
    void MakeTunerLink();
    void ListTunersToLog();
    // Step 3 of the two start works: the output format in force for an analog or digital tuner.
    void PrepareOutputFormat(IQELVantorDevice* device, LONG tunerType, bool otherRunning);
    void GiveBufferLimits(IQELVideoReceiver* receiver) const;
    // The transport-stream arguments of the converter for an analog transport-stream tuner.
    void StreamIdentifiers(IQELVantorDevice* device, LONG tunerType, ULONG& videoId, ULONG& audioId) const;

    // The control window (control's thread).
    void OnPaint(HWND hwnd);
    // A device change is handled at once when FLock is free, else kept (with a copy of its
    // broadcast record) and retried on the window's timer until the lock is free.
    void OnDeviceChange(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void RetryDeviceChanges(HWND hwnd);
    // A request of the control's thread first has the kept changes handled while no work runs, so
    // that a change that came before it is handled before it, as one that found the lock free.
    void HandleKeptDeviceChanges();
    // What the servers make of a device change: the action, the device index they report and the
    // type of the server that took it (0 for none).
    struct DeviceChangeAnswer
    {
        ULONG Action = DEVICE_CHANGE_NONE;
        ULONG Reported = 0;
        LONG Type = 0;
    };
    struct KeptDeviceChange;
    // The device change itself, the servers asked and their answer applied; FLock held. A kept
    // change is applied with the answer it keeps, if any, and without a second OnTunerRemoved
    // when it was told already.
    void HandleDeviceChange(WPARAM wParam, LPARAM lParam);
    void HandleKeptDeviceChange(const KeptDeviceChange& change);
    DeviceChangeAnswer AskServersAbout(WPARAM wParam, LPARAM lParam);
    void ApplyDeviceChange(const DeviceChangeAnswer& answer, bool told);
    // A removal kept while a work holds FLock for seconds: when the started tuner is digital its server is
    // asked now (its device list has locks of its own, which no work on the tuner holds) and the
    // answer is kept with the change for its handling; when it is the started tuner that went,
    // OnTunerRemoved is fired at once, so that a host waiting for a work that does not return (a
    // driver stuck) hears of the pull now, not when the work returns.
    void TellPullDuringWork(KeptDeviceChange& kept);
    // The started tuner as FStarted keeps it: from the list's current entry while the tuner is
    // started, none otherwise. FLock held.
    void PublishStarted();
    void RegisterDeviceNotifications(HWND hwnd);
    void UnregisterDeviceNotifications();

    // Errors and events.
    void SetLastErrorInfo(LONG number, const std::string& text);
    // A work's failure: the log line (when given), the last error with an empty text, OnError.
    void WorkError(LONG number, const char* logText);
    // A server's failure: its number and text become the last error and are fired.
    void ServerErrorFired(LONG number, const std::string& text, const char* logText);
    // The server error check after a call that answered hr: true when the device reports an
    // error, or when the call failed without one (its result then stands for the number).
    bool ServerFailed(IQELVantorDevice* device, HRESULT hr, LONG& number, std::string& text) const;
    void Fire_OnError(LONG number, const std::string* text);
    void Fire_OnTunerArrived(LONG deviceNum, LONG deviceType, const std::string& deviceName);
    void Fire_OnTunerRemoved(LONG deviceNum);
    void Fire_Simple(DISPID id);
    void Fire_Mouse(DISPID id, LPARAM lParam);
    // Fires now, or after the lock when this thread holds it.
    void Fire(std::function<void()> event);

    ConnectionPoint FEvents{this, IID__IHestan4Events};
    CaptureLog FLog; // its own lock

    std::atomic<LONG> FOperation{TUNER_OP_NONE}; // interlocked
    std::atomic<LONG> FLastErrorNumber{0};       // interlocked
    std::mutex FErrorLock;                       // guarded by FErrorLock: FLastErrorText
    std::string FLastErrorText;
    LONG FConstructionError = 0; // 1001-1003 when an object could not be made; set once

    // Made at construction and kept to the final release (read-only after FinalConstruct).
    ComPtr<IQELFileSaver2> FFileSaver;
    ComPtr<IKessarCore> FPlayer;
    ComPtr<ITamrin3> FVideoFile;

    // FLock guards everything below it, and the calls made through the servers and the held
    // objects from works, device changes and painting.
    std::recursive_mutex FLock;
    std::atomic<DWORD> FLockOwner{0};             // the thread holding FLock (written under it)
    int FLockDepth = 0;                           // guarded by FLock
    std::vector<std::function<void()>> FDeferred; // guarded by FLock: events waiting for the unlock
    ComPtr<IQELVideoReceiver> FPreviewReceiver;
    ComPtr<IQELVideoSource> FPreviewSource;
    ComPtr<IQELVideoReceiver> FCaptureReceiver;
    ComPtr<IQELVideoSource> FCaptureSource;
    ComPtr<IQELVideoSource> FTimeShiftSource;
    ComPtr<IUnknown> FTSDemuxer;
    ComPtr<IDispatch> FATVServer; // IVantorATV
    ComPtr<IQELVantorDevice> FATVDevice;
    ComPtr<IDispatch> FDTVServer; // IVantorDTV
    ComPtr<IQELVantorDevice> FDTVDevice;
    std::unique_ptr<CTunerLink> FTunerLink;
    CTunerList FTunerList;
    MTConverter FConverter;
    ULONG FBufferLimitSwitch = 1;
    std::string FRecordFileName = "morvik_file";
    bool FLogFileEnabled = false;
    std::string FLogFilePath;
    HDEVNOTIFY FCaptureNotification = nullptr; // control's thread only
    HDEVNOTIFY FTunerNotification = nullptr;   // control's thread only
    // A device change kept until FLock is free: its wParam and a copy of its broadcast record, and
    // the servers' answer when they were asked already (TellPullDuringWork).
    struct KeptDeviceChange
    {
        WPARAM WParam = 0;
        std::vector<std::max_align_t> Record; // empty for a null lParam
        ULONGLONG KeptAt = 0;                 // GetTickCount64
        bool Looked = false;                  // TellPullDuringWork ran for it
        bool Asked = false;
        bool Told = false;
        DeviceChangeAnswer Answer;
        LPARAM LParam() const { return Record.empty() ? 0 : reinterpret_cast<LPARAM>(Record.data()); }
    };
    std::deque<KeptDeviceChange> FKeptDeviceChanges; // control's thread only
    // The started tuner, for the control's thread to read while a work holds FLock: its place in
    // the list, its type, its index in its server's list and that server (Position -1: none).
    struct StartedTuner
    {
        LONG Position = -1;
        LONG Type = 0;
        LONG DeviceIndex = 0;
        ComPtr<IQELVantorDevice> Device;
    };
    std::mutex FStartedLock; // guarded by FStartedLock: FStarted (written under FLock too)
    StartedTuner FStarted;

    // Flags: written under FLock, read by the members without it.
    std::atomic<bool> FTunerStarted{false};
    std::atomic<bool> FPreviewOn{false};
    std::atomic<bool> FRecordOn{false};
    std::atomic<LONG> FTunerTypeMask{0};
    std::atomic<BYTE> FAppliedPreviewMode{0};
    std::atomic<BYTE> FRequestedPreviewMode{0};
};
