#pragma once
// The tuner control's interfaces for its hosts: IHestan4 (dual, the default interface of the
// control CHestan4, ProgID "QELHestan4.Hestan4"), the event interface _IHestan4Events, the class
// id, and the numbers both use. Header only: a host includes it and makes the control by class id
// (or places a TCHestan4), and never links the control's module.
//
// Requests (DetectTuners ... ResumeRecord) wait up to 20020 ms for the operation before them,
// record their operation code and return; the control's operation thread does the work and sets
// `operation` back to 0. A request that finds the control still busy fires OnError with 1300.
// Texts are BSTRs holding UTF-8; the caller frees those handed out, and releases interfaces.

#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/Variant.h"
#include "common/TunerTypeMask.h"

inline constexpr CLSID CLSID_CHestan4 = com::MakeGuid("{E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56}");
inline constexpr GUID LIBID_QELHestan4Lib = com::MakeGuid("{58B17F10-8781-40BC-9CE5-1F4E35D79F68}");

// Operation codes (`operation`); 5 is not used.
constexpr LONG TUNER_OP_NONE = 0;
constexpr LONG TUNER_OP_DETECT_TUNERS = 1;
constexpr LONG TUNER_OP_RELEASE_TUNERS = 2;
constexpr LONG TUNER_OP_START_TUNER = 3;
constexpr LONG TUNER_OP_STOP_TUNER = 4;
constexpr LONG TUNER_OP_START_PREVIEW = 6;
constexpr LONG TUNER_OP_STOP_PREVIEW = 7;
constexpr LONG TUNER_OP_START_RECORD = 8;
constexpr LONG TUNER_OP_STOP_RECORD = 9;
constexpr LONG TUNER_OP_PAUSE_PREVIEW = 10;
constexpr LONG TUNER_OP_RESUME_PREVIEW = 11;
constexpr LONG TUNER_OP_PAUSE_RECORD = 12;
constexpr LONG TUNER_OP_RESUME_RECORD = 13;

// Tuner types (`tunerType`, OnTunerArrived's deviceType); 0 none.
constexpr LONG TUNER_TYPE_NONE = 0;
constexpr LONG TUNER_TYPE_ATV = 1; // a device of the analog server
constexpr LONG TUNER_TYPE_DTV = 2; // a device of the digital server

// Preview modes (StartPreview, previewMode): any value other than 1 is live.
constexpr BYTE TUNER_PREVIEW_LIVE = 0;
constexpr BYTE TUNER_PREVIEW_TIMESHIFT = 1;

// Control types of GetControlInterface; 9 and every other value hand out nothing.
constexpr LONG TUNER_CONTROL_VIDEO_PLAYER = 1;     // the player (IKessarCore)
constexpr LONG TUNER_CONTROL_VIDEO_FILE = 2;       // the record file (ITamrin3)
constexpr LONG TUNER_CONTROL_ATV_SERVER = 3;       // the analog server (IVantorATV)
constexpr LONG TUNER_CONTROL_PREVIEW_RECEIVER = 4; // the current server's preview receiver
constexpr LONG TUNER_CONTROL_CAPTURE_RECEIVER = 5; // the current server's capture receiver
constexpr LONG TUNER_CONTROL_DTV_SERVER = 6;       // the digital server (IVantorDTV)
constexpr LONG TUNER_CONTROL_TS_CONTROL = 7;       // the current server's ITransportStreamControl
constexpr LONG TUNER_CONTROL_RESERVED = 8;
constexpr LONG TUNER_CONTROL_TIMESHIFT = 10; // the current server's time-shift object

// Error numbers of the control (GetLastError, OnError). The capture servers' own numbers
// (negative, 3000, 2000-2002, ...) are passed on as they come.
constexpr LONG TUNER_ERROR_PLAYER = 1001;            // construction: the player could not be made
constexpr LONG TUNER_ERROR_VIDEO_FILE_OBJECT = 1002; // construction: the video file
constexpr LONG TUNER_ERROR_FILE_SAVER = 1003;        // construction: the file saver
constexpr LONG TUNER_ERROR_ATV_SERVER = 1100;        // the analog server could not be made
constexpr LONG TUNER_ERROR_DTV_SERVER = 1101;        // the digital server could not be made
constexpr LONG TUNER_ERROR_CREATE_VIDEO_FILE = 1200;
constexpr LONG TUNER_ERROR_START_WRITING = 1201;
constexpr LONG TUNER_ERROR_RECORD_PARAMS = 1202;
constexpr LONG TUNER_ERROR_PREVIEW_PARAMS = 1203;
constexpr LONG TUNER_ERROR_RECORDER = 1204; // the file saver failed while recording
constexpr LONG TUNER_ERROR_RECORD_MEDIA_TYPE = 1205;
constexpr LONG TUNER_ERROR_BUFFER_INTERFACES = 1210;
constexpr LONG TUNER_ERROR_NOT_STARTED = 1211;
constexpr LONG TUNER_ERROR_RECEIVER_START = 1212;
constexpr LONG TUNER_ERROR_PLAYER_START = 1213;
constexpr LONG TUNER_ERROR_TIMESHIFT_START = 1214;
constexpr LONG TUNER_ERROR_BUSY = 1300; // a request found the operation before it still running

struct IHestan4 : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE DetectTuners(LONG tunerTypeMask) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReleaseTuners() = 0;
    virtual HRESULT STDMETHODCALLTYPE StartTuner() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopTuner() = 0;
    // At once (not a request): the current server applies its pending settings. With the preview
    // off, the window turns black first: the picture the stopped player kept is of the stream the
    // settings leave.
    virtual HRESULT STDMETHODCALLTYPE ApplyTunerSettings() = 0;
    // previewMode is optional for late-bound callers (0 when left out).
    virtual HRESULT STDMETHODCALLTYPE StartPreview(BYTE previewMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE StopPreview() = 0;
    virtual HRESULT STDMETHODCALLTYPE PausePreview() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResumePreview() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_previewMode(BYTE* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE StartRecord() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopRecord() = 0;
    virtual HRESULT STDMETHODCALLTYPE PauseRecord() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResumeRecord() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetControlInterface(LONG controlType, IUnknown** controlInterface) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerCount(LONG* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerNum(LONG* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_tunerNum(LONG newVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerName(BSTR* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerType(LONG* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerStarted(VARIANT_BOOL* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerPreviewOn(VARIANT_BOOL* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerRecordOn(VARIANT_BOOL* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerInputCount(LONG* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerInputNum(LONG* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_tunerInputNum(LONG newVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerInputName(BSTR* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerDroppedFramesInfoEnabled(VARIANT_BOOL* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerDroppedFramesCount(LONG* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_tunerSuccessFramesCount(LONG* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_appliedTunerNum(LONG* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_appliedTunerInputNum(LONG* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_recordFileName(BSTR newVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_recordFileName(BSTR* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_logFileEnabled(VARIANT_BOOL* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_logFileEnabled(VARIANT_BOOL newVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_logFilePath(BSTR newVal) = 0;
    // Hidden; no effect.
    virtual HRESULT STDMETHODCALLTYPE get_registryInfoSaveEnabled(VARIANT_BOOL* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_registryInfoSaveEnabled(VARIANT_BOOL newVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_registryInfoKey(BSTR* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_registryInfoKey(BSTR newVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_operation(LONG* pVal) = 0;
    // Both out pointers are optional.
    virtual HRESULT STDMETHODCALLTYPE GetLastError(LONG* pVal, BSTR* pSystemLastError) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTunerPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) = 0;
    // The event timer's tick; called by the control's own timer thread.
    virtual HRESULT STDMETHODCALLTYPE _OnTimer() = 0;
    // "TUNE MAX BUFFER SIZE" (the buffer-limit switch); "DumpFileName" and "WriteDump" go to both
    // servers, any other name to the current one.
    virtual HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) = 0;
    // "OutputVideoFormatString" (VT_BSTR), "OutputVideoFormatStream" (VT_I4), "OutputAudioFormatString"
    // (VT_BSTR); any other name is answered by the current server.
    virtual HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) = 0;
};
QEL_DECLARE_IID(IHestan4, "{F121F924-EFD9-4783-93F4-7DEB3FA30BD7}");

// Dispatch ids of IHestan4.
enum Hestan4Dispid : DISPID
{
    DISPID_HESTAN4_DetectTuners = 1,
    DISPID_HESTAN4_ReleaseTuners = 2,
    DISPID_HESTAN4_StartTuner = 5,
    DISPID_HESTAN4_StopTuner = 6,
    DISPID_HESTAN4_ApplyTunerSettings = 7,
    DISPID_HESTAN4_StartPreview = 10,
    DISPID_HESTAN4_StopPreview = 11,
    DISPID_HESTAN4_PausePreview = 12,
    DISPID_HESTAN4_ResumePreview = 13,
    DISPID_HESTAN4_previewMode = 14,
    DISPID_HESTAN4_StartRecord = 15,
    DISPID_HESTAN4_StopRecord = 16,
    DISPID_HESTAN4_PauseRecord = 17,
    DISPID_HESTAN4_ResumeRecord = 18,
    DISPID_HESTAN4_GetControlInterface = 30,
    DISPID_HESTAN4_tunerCount = 100,
    DISPID_HESTAN4_tunerNum = 101,
    DISPID_HESTAN4_tunerName = 102,
    DISPID_HESTAN4_tunerType = 103,
    DISPID_HESTAN4_tunerStarted = 104,
    DISPID_HESTAN4_tunerPreviewOn = 105,
    DISPID_HESTAN4_tunerRecordOn = 106,
    DISPID_HESTAN4_tunerInputCount = 110,
    DISPID_HESTAN4_tunerInputNum = 111,
    DISPID_HESTAN4_tunerInputName = 112,
    DISPID_HESTAN4_tunerDroppedFramesInfoEnabled = 120,
    DISPID_HESTAN4_tunerDroppedFramesCount = 121,
    DISPID_HESTAN4_tunerSuccessFramesCount = 122,
    DISPID_HESTAN4_appliedTunerNum = 130,
    DISPID_HESTAN4_appliedTunerInputNum = 131,
    DISPID_HESTAN4_recordFileName = 140,
    DISPID_HESTAN4_logFileEnabled = 150,
    DISPID_HESTAN4_logFilePath = 151,
    DISPID_HESTAN4_registryInfoSaveEnabled = 155,
    DISPID_HESTAN4_registryInfoKey = 156,
    DISPID_HESTAN4_operation = 170,
    DISPID_HESTAN4_GetLastError = 180,
    DISPID_HESTAN4_GetTunerPropertyPage = 190,
    DISPID_HESTAN4__OnTimer = 195,
    DISPID_HESTAN4_SetAdditionalParam = 200,
    DISPID_HESTAN4_GetAdditionalParam = 201,
};

// The events (a dispatch interface: each arrives through the sink's Invoke, long arguments as
// VT_I4 and texts as VT_BSTR, fired on the firing thread to every sink in connection order).
struct _IHestan4Events : IDispatch
{};
QEL_DECLARE_IID(_IHestan4Events, "{3771D285-7344-4EBA-AE25-655A63F223CA}");

enum Hestan4EventDispid : DISPID
{
    DISPID_HESTAN4_OnError = 1,         // (long pVal, BSTR pSystemLastError)
    DISPID_HESTAN4_OnTunerArrived = 10, // (long deviceNum, long deviceType, BSTR deviceName)
    DISPID_HESTAN4_OnTunerRemoved = 20, // (long deviceNum)
    DISPID_HESTAN4_OnPreviewTimer = 30, // ()
    DISPID_HESTAN4_OnRecordTimer = 31,  // ()
    DISPID_HESTAN4_LButtonDown = 100,   // (long PosX, long PosY): client coordinates
    DISPID_HESTAN4_LButtonUp = 110,
    DISPID_HESTAN4_MouseMove = 120,
    DISPID_HESTAN4_LButtonDblClk = 130,
    DISPID_HESTAN4_RButtonDown = 150,
    DISPID_HESTAN4_RButtonUp = 160,
};
