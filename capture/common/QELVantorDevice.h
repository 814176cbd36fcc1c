#pragma once
// The device interface both capture servers implement (IQELVantorDevice, dual) and through which
// the tuner control drives them, with its event interface, the device-state bits and the control
// identifiers of GetControlInterface.

#include "com/Dispatch.h"
#include "win/WindowTypes.h"

// Device state bits.
constexpr ULONG DEVICE_STATE_INITIALIZED = 0x01; // the capture graph of the selected device is built
constexpr ULONG DEVICE_STATE_PREVIEW = 0x04;     // samples go to the preview buffer
constexpr ULONG DEVICE_STATE_CAPTURE = 0x08;     // samples go to the capture buffer
constexpr ULONG DEVICE_STATE_SCAN = 0x10;        // digital server: scanning

// Control identifiers of GetControlInterface.
constexpr ULONG DEVICE_CONTROL_PREVIEW_SOURCE = 22;
constexpr ULONG DEVICE_CONTROL_CAPTURE_SOURCE = 23;
constexpr ULONG DEVICE_CONTROL_PREVIEW_RECEIVER = 24;
constexpr ULONG DEVICE_CONTROL_CAPTURE_RECEIVER = 25;
constexpr ULONG DEVICE_CONTROL_MEDIA_EVENT = 30;
constexpr ULONG DEVICE_CONTROL_TS_DEMUXER = 31;
constexpr ULONG DEVICE_CONTROL_RESERVED = 34;
constexpr ULONG DEVICE_CONTROL_TIMESHIFT = 36;
constexpr ULONG DEVICE_CONTROL_TS_CONTROL = 40;

// The action OnDeviceChange reports.
constexpr ULONG DEVICE_CHANGE_NONE = 0;
constexpr ULONG DEVICE_CHANGE_ADDED = 1;
constexpr ULONG DEVICE_CHANGE_REMOVED = 2;

// IsDevicePropertySupported: the dropped-frame counters.
constexpr ULONG DEVICE_PROPERTY_DROPPED_FRAMES = 1;

struct IQELVantorDevice : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE GetControlInterface(ULONG ControlID, IUnknown** ppControl) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetControlInterface(ULONG ControlID, IUnknown* pControl) = 0;
    virtual HRESULT STDMETHODCALLTYPE DetectDevices() = 0;
    virtual HRESULT STDMETHODCALLTYPE InitDevice() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopDevice() = 0;
    virtual HRESULT STDMETHODCALLTYPE StartPreview() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopPreview() = 0;
    virtual HRESULT STDMETHODCALLTYPE StartCapture() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopCapture() = 0;
    virtual HRESULT STDMETHODCALLTYPE ApplyDeviceSettings() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceCount(ULONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceNum(ULONG* pNum) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_deviceNum(ULONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceName(BSTR* pName) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceActive(VARIANT_BOOL* pActive) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDevicePropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsDevicePropertySupported(ULONG Property, VARIANT_BOOL* pSupported) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceInputCount(ULONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceInputNum(ULONG* pNum) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_deviceInputNum(ULONG num) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceInputName(BSTR* pName) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceInputMode(ULONG* pMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_deviceInputMode(ULONG mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceInputMediaType(IUnknown** pMediaType) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceOutputCount(ULONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceOutputNum(ULONG* pNum) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_deviceOutputNum(ULONG num) = 0;
    // A plain pointer to the server's own AM_MEDIA_TYPE record passed through the interface
    // parameter: no COM object, the caller neither releases nor frees it.
    virtual HRESULT STDMETHODCALLTYPE get_deviceOutputMediaType(IUnknown** pMediaType) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_deviceOutputAudioType(ULONG* pType) = 0;
    // The same kind of plain pointer to the server's audio media-type record.
    virtual HRESULT STDMETHODCALLTYPE get_deviceOutputAudioMediaType(IUnknown** pMediaType) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_appliedDeviceNum(ULONG* pNum) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_appliedDeviceInputNum(ULONG* pNum) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_appliedDeviceOutputNum(ULONG* pNum) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_captureDroppedFramesCount(ULONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_captureSuccessFramesCount(ULONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_eventWindow(HWND* pWindow) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_eventWindow(HWND window) = 0;
    // wParam and lParam of a WM_DEVICECHANGE message (lParam points at its broadcast header).
    virtual HRESULT STDMETHODCALLTYPE OnDeviceChange(WPARAM wParam, LPARAM lParam, ULONG* rResult, ULONG* rAction,
                                                     ULONG* rDeviceIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_logFilePath(BSTR path) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_logFileEnabled(VARIANT_BOOL* pEnabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_logFileEnabled(VARIANT_BOOL enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLastError(LONG* pNumber, BSTR* pText) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) = 0;
};
QEL_DECLARE_IID(IQELVantorDevice, "{9549954F-873F-4344-8C35-227084CE8910}");

// Dispatch ids of IQELVantorDevice.
enum QELVantorDeviceDispid : DISPID
{
    DISPID_GetControlInterface = 1000,
    DISPID_SetControlInterface = 1001,
    DISPID_DetectDevices = 1010,
    DISPID_InitDevice = 1011,
    DISPID_StopDevice = 1012,
    DISPID_StartPreview = 1020,
    DISPID_StopPreview = 1021,
    DISPID_StartCapture = 1022,
    DISPID_StopCapture = 1023,
    DISPID_ApplyDeviceSettings = 1030,
    DISPID_deviceCount = 1040,
    DISPID_deviceNum = 1041,
    DISPID_deviceName = 1042,
    DISPID_deviceActive = 1043,
    DISPID_GetDevicePropertyPage = 1050,
    DISPID_IsDevicePropertySupported = 1051,
    DISPID_deviceInputCount = 1055,
    DISPID_deviceInputNum = 1056,
    DISPID_deviceInputName = 1057,
    DISPID_deviceInputMode = 1058,
    DISPID_deviceInputMediaType = 1059,
    DISPID_deviceOutputCount = 1060,
    DISPID_deviceOutputNum = 1061,
    DISPID_deviceOutputMediaType = 1062,
    DISPID_deviceOutputAudioType = 1063,
    DISPID_deviceOutputAudioMediaType = 1064,
    DISPID_appliedDeviceNum = 1067,
    DISPID_appliedDeviceInputNum = 1068,
    DISPID_appliedDeviceOutputNum = 1069,
    DISPID_captureDroppedFramesCount = 1075,
    DISPID_captureSuccessFramesCount = 1076,
    DISPID_eventWindow = 1080,
    DISPID_OnDeviceChange = 1090,
    DISPID_logFilePath = 1091,
    DISPID_logFileEnabled = 1092,
    DISPID_GetLastError = 1095,
    DISPID_SetAdditionalParam = 1097,
    DISPID_GetAdditionalParam = 1098,
};

// The event interface of the analog server's class (a dispatch interface; DeviceStateEvent,
// DISPID 1, with DeviceIndex and DeviceState, both unsigned 32-bit). It is never fired.
struct _IQELVantorDeviceEvents : IDispatch
{};
QEL_DECLARE_IID(_IQELVantorDeviceEvents, "{D37CB7FE-577F-4CB3-B4E5-CF66DF9973C3}");
constexpr DISPID DISPID_DeviceStateEvent = 1;

// The dispatch table of IQELVantorDevice (members with one result at most; the others are called
// through the interface).
namespace com
{
template <class Itf>
class DispatchTable;
}
const com::DispatchTable<IQELVantorDevice>& QelDispatchTable(IQELVantorDevice*);
