#pragma once
// IQELVantorDevice for a capture server over its device engine: the server class derives from
// CQELVantorDeviceImpl<Server, IQELVantorDevice, Engine>, which keeps the members the interface
// writes (device, input and output numbers, input mode, event window and its registration) and
// forwards everything else to the engine, a member of the server that the constructor is given.
//
// The engine answers what VantorDeviceEngine lists. The template adds: the state tests of the
// start and stop members (changes go through the engine's one SetDeviceState), the control ids
// (22-25, 30, 31 and 36 are the engine's objects, every other id E_NOINTERFACE and null), the
// device-number arithmetic after a removal, E_POINTER for null out pointers, the device
// notifications of the event window (device interfaces of KSCATEGORY_CAPTURE), and the named
// parameters' values read as their names need (AdditionalParamValue).
//
// No lock: the engine guards its graph and samples (see the engine).

#include "com/Bstr.h"
#include "com/DispatchTable.h"
#include "com/Property.h"
#include "com/Variant.h"
#include "common/AdditionalParamValue.h"
#include "common/CaptureLog.h"
#include "common/QELVantorDevice.h"
#include "dshow/graph/AmMediaType.h"
#include "dshow/graph/DeviceGuids.h"
#include "win/DeviceNotification.h"

#include <concepts>
#include <string>

// What the template needs of an engine.
template <class E>
concept VantorDeviceEngine = requires(E& e, const E& ce, ULONG n, std::string& text, LONG& number, IUnknown** object,
                                      VARIANT* variant, const AdditionalParamValue& value, WPARAM wParam, LPARAM lParam,
                                      ULONG& out)
{
    {
        ce.DeviceState()
        } -> std::convertible_to<ULONG>;
    e.SetDeviceState(n); // builds, runs, stops, tears down
    {
        e.SelectVideoDevice(n)
        } -> std::same_as<HRESULT>; // E_INVALIDARG outside the device list
    e.SetPendingDevice(n);
    {
        e.DetectDevices()
        } -> std::same_as<HRESULT>; // opens the log, enumerates the devices
    {
        e.ApplyPendingSettings()
        } -> std::same_as<HRESULT>;
    {
        e.ControlObject(n)
        } -> std::same_as<IUnknown*>; // AddRef'd, or null when not made
    {
        e.DeviceCount()
        } -> std::convertible_to<ULONG>;
    {
        e.DeviceName(n, text)
        } -> std::same_as<HRESULT>;
    {
        e.GetDevicePropertyPage(object, object)
        } -> std::same_as<HRESULT>;
    {
        e.IsDevicePropertySupported(n)
        } -> std::same_as<bool>;
    {
        e.InputCount()
        } -> std::convertible_to<ULONG>;
    {
        e.InputName()
        } -> std::convertible_to<std::string>;
    e.SetPendingInput(n);
    e.SetPendingInputType(n);
    e.SetPendingOutputFormat(n);
    {
        e.OutputCount()
        } -> std::convertible_to<ULONG>;
    {
        e.OutputMediaType(n)
        } -> std::same_as<const AM_MEDIA_TYPE*>;
    {
        e.OutputAudioType()
        } -> std::convertible_to<ULONG>;
    {
        e.OutputAudioMediaType()
        } -> std::same_as<const AM_MEDIA_TYPE*>;
    {
        e.AppliedDevice()
        } -> std::convertible_to<ULONG>;
    {
        e.AppliedInput()
        } -> std::convertible_to<ULONG>;
    {
        e.AppliedOutputFormat()
        } -> std::convertible_to<ULONG>;
    {
        e.DroppedFrames()
        } -> std::convertible_to<ULONG>;
    {
        e.NotDroppedFrames()
        } -> std::convertible_to<ULONG>;
    e.OnDeviceChange(wParam, lParam, out, out, out);
    {
        e.Log()
        } -> std::same_as<CaptureLog&>;
    e.SetLogFilePath(text); // the log's path and the dump base
    e.LastError(number, text);
    e.SetAdditionalParam(text, value);
    e.GetAdditionalParam(text, variant); // leaves the variant for an unknown name
};

template <class Server, class Itf, VantorDeviceEngine Engine>
class CQELVantorDeviceImpl : public com::DispatchImpl<Itf>
{
public:
    explicit CQELVantorDeviceImpl(Engine& engine) : FEngine(&engine) {}
    ~CQELVantorDeviceImpl()
    {
        if (FNotification)
            UnregisterDeviceNotification(FNotification);
    }
    CQELVantorDeviceImpl(const CQELVantorDeviceImpl&) = delete;
    CQELVantorDeviceImpl& operator=(const CQELVantorDeviceImpl&) = delete;

    HRESULT STDMETHODCALLTYPE GetControlInterface(ULONG ControlID, IUnknown** ppControl) override
    {
        if (!ppControl)
            return E_POINTER;
        *ppControl = nullptr;
        switch (ControlID)
        {
        case DEVICE_CONTROL_PREVIEW_SOURCE:
        case DEVICE_CONTROL_CAPTURE_SOURCE:
        case DEVICE_CONTROL_PREVIEW_RECEIVER:
        case DEVICE_CONTROL_CAPTURE_RECEIVER:
        case DEVICE_CONTROL_MEDIA_EVENT:
        case DEVICE_CONTROL_TS_DEMUXER:
        case DEVICE_CONTROL_TIMESHIFT:
            *ppControl = FEngine->ControlObject(ControlID);
            return S_OK;
        default:
            return E_NOINTERFACE;
        }
    }
    HRESULT STDMETHODCALLTYPE SetControlInterface(ULONG, IUnknown*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DetectDevices() override { return FEngine->DetectDevices(); }
    HRESULT STDMETHODCALLTYPE InitDevice() override
    {
        const ULONG state = FEngine->DeviceState();
        if (state & DEVICE_STATE_INITIALIZED)
            return S_OK;
        if (const HRESULT hr = FEngine->SelectVideoDevice(FDeviceNum); FAILED(hr))
            return hr;
        FEngine->SetDeviceState(state | DEVICE_STATE_INITIALIZED);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE StopDevice() override
    {
        if (FEngine->DeviceState() != 0)
            FEngine->SetDeviceState(0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE StartPreview() override { return ChangeBit(DEVICE_STATE_PREVIEW, true); }
    HRESULT STDMETHODCALLTYPE StopPreview() override { return ChangeBit(DEVICE_STATE_PREVIEW, false); }
    HRESULT STDMETHODCALLTYPE StartCapture() override { return ChangeBit(DEVICE_STATE_CAPTURE, true); }
    HRESULT STDMETHODCALLTYPE StopCapture() override { return ChangeBit(DEVICE_STATE_CAPTURE, false); }
    HRESULT STDMETHODCALLTYPE ApplyDeviceSettings() override { return FEngine->ApplyPendingSettings(); }

    HRESULT STDMETHODCALLTYPE get_deviceCount(ULONG* pCount) override
    {
        return com::Out(pCount, FEngine->DeviceCount());
    }
    HRESULT STDMETHODCALLTYPE get_deviceNum(ULONG* pNum) override { return com::Out(pNum, FDeviceNum); }
    HRESULT STDMETHODCALLTYPE put_deviceNum(ULONG num) override
    {
        FDeviceNum = num;
        FEngine->SetPendingDevice(num);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceName(BSTR* pName) override
    {
        if (!pName)
            return E_POINTER;
        std::string name;
        if (const HRESULT hr = FEngine->DeviceName(FDeviceNum, name); FAILED(hr))
            return hr;
        *pName = com::StringToBstr(name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceActive(VARIANT_BOOL* pActive) override
    {
        return com::Out(pActive, FEngine->DeviceState() != 0);
    }
    HRESULT STDMETHODCALLTYPE GetDevicePropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) override
    {
        if (!pIFilter || !pIPropPage)
            return E_POINTER;
        return FEngine->GetDevicePropertyPage(pIFilter, pIPropPage);
    }
    HRESULT STDMETHODCALLTYPE IsDevicePropertySupported(ULONG Property, VARIANT_BOOL* pSupported) override
    {
        return com::Out(pSupported, FEngine->IsDevicePropertySupported(Property));
    }
    HRESULT STDMETHODCALLTYPE get_deviceInputCount(ULONG* pCount) override
    {
        return com::Out(pCount, FEngine->InputCount());
    }
    HRESULT STDMETHODCALLTYPE get_deviceInputNum(ULONG* pNum) override { return com::Out(pNum, FInputNum); }
    HRESULT STDMETHODCALLTYPE put_deviceInputNum(ULONG num) override
    {
        FInputNum = num;
        FEngine->SetPendingInput(num);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceInputName(BSTR* pName) override
    {
        if (!pName)
            return E_POINTER;
        *pName = com::StringToBstr(std::string(FEngine->InputName()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceInputMode(ULONG* pMode) override { return com::Out(pMode, FInputMode); }
    HRESULT STDMETHODCALLTYPE put_deviceInputMode(ULONG mode) override
    {
        FInputMode = mode;
        FEngine->SetPendingInputType(mode);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceInputMediaType(IUnknown** pMediaType) override
    {
        return com::Out(pMediaType, static_cast<IUnknown*>(nullptr));
    }
    HRESULT STDMETHODCALLTYPE get_deviceOutputCount(ULONG* pCount) override
    {
        return com::Out(pCount, FEngine->OutputCount());
    }
    HRESULT STDMETHODCALLTYPE get_deviceOutputNum(ULONG* pNum) override { return com::Out(pNum, FOutputNum); }
    HRESULT STDMETHODCALLTYPE put_deviceOutputNum(ULONG num) override
    {
        FOutputNum = num;
        FEngine->SetPendingOutputFormat(num);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceOutputMediaType(IUnknown** pMediaType) override
    {
        return com::Out(pMediaType, PlainPointer(FEngine->OutputMediaType(FOutputNum)));
    }
    HRESULT STDMETHODCALLTYPE get_deviceOutputAudioType(ULONG* pType) override
    {
        return com::Out(pType, FEngine->OutputAudioType());
    }
    HRESULT STDMETHODCALLTYPE get_deviceOutputAudioMediaType(IUnknown** pMediaType) override
    {
        return com::Out(pMediaType, PlainPointer(FEngine->OutputAudioMediaType()));
    }
    HRESULT STDMETHODCALLTYPE get_appliedDeviceNum(ULONG* pNum) override
    {
        return com::Out(pNum, FEngine->AppliedDevice());
    }
    HRESULT STDMETHODCALLTYPE get_appliedDeviceInputNum(ULONG* pNum) override
    {
        return com::Out(pNum, FEngine->AppliedInput());
    }
    HRESULT STDMETHODCALLTYPE get_appliedDeviceOutputNum(ULONG* pNum) override
    {
        return com::Out(pNum, FEngine->AppliedOutputFormat());
    }
    HRESULT STDMETHODCALLTYPE get_captureDroppedFramesCount(ULONG* pCount) override
    {
        return com::Out(pCount, FEngine->DroppedFrames());
    }
    HRESULT STDMETHODCALLTYPE get_captureSuccessFramesCount(ULONG* pCount) override
    {
        return com::Out(pCount, FEngine->NotDroppedFrames());
    }
    HRESULT STDMETHODCALLTYPE get_eventWindow(HWND* pWindow) override { return com::Out(pWindow, FEventWindow); }
    HRESULT STDMETHODCALLTYPE put_eventWindow(HWND window) override
    {
        if (!window)
        {
            Unregister();
            return S_OK;
        }
        if (window == FEventWindow)
            return S_OK;
        Unregister();
        FEventWindow = window;
        DEV_BROADCAST_DEVICEINTERFACE filter{};
        filter.dbcc_size = 32;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = KSCATEGORY_CAPTURE;
        FNotification = RegisterDeviceNotification(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDeviceChange(WPARAM wParam, LPARAM lParam, ULONG* rResult, ULONG* rAction,
                                             ULONG* rDeviceIndex) override
    {
        ULONG result = 1, action = DEVICE_CHANGE_NONE, index = 0;
        FEngine->OnDeviceChange(wParam, lParam, result, action, index);
        if (rResult)
            *rResult = result;
        if (rAction)
            *rAction = action;
        if (rDeviceIndex && action != DEVICE_CHANGE_NONE)
            *rDeviceIndex = index;
        // The device number keeps naming the same device when one before it went.
        if (action == DEVICE_CHANGE_REMOVED && FDeviceNum > index)
            --FDeviceNum;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_logFilePath(BSTR path) override
    {
        std::string text = com::BstrToString(path);
        FEngine->SetLogFilePath(text);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_logFileEnabled(VARIANT_BOOL* pEnabled) override
    {
        return com::Out(pEnabled, FEngine->Log().Enabled());
    }
    HRESULT STDMETHODCALLTYPE put_logFileEnabled(VARIANT_BOOL enabled) override
    {
        FEngine->Log().SetEnabled(enabled != 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLastError(LONG* pNumber, BSTR* pText) override
    {
        if (!pNumber || !pText)
            return E_POINTER;
        LONG number = 0;
        std::string text;
        FEngine->LastError(number, text);
        *pNumber = number;
        *pText = com::StringToBstr(text);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) override
    {
        std::string name = com::BstrToString(ParamName);
        FEngine->SetAdditionalParam(name, AdditionalParamValue(ParamValue));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) override
    {
        if (!ParamValue)
            return E_POINTER;
        std::string name = com::BstrToString(ParamName);
        FEngine->GetAdditionalParam(name, ParamValue);
        return S_OK;
    }

protected:
    Engine& DeviceEngine() const { return *FEngine; }

private:
    // A media-type record handed through an interface parameter (no COM object).
    static IUnknown* PlainPointer(const AM_MEDIA_TYPE* mt)
    {
        return reinterpret_cast<IUnknown*>(const_cast<AM_MEDIA_TYPE*>(mt));
    }
    HRESULT ChangeBit(ULONG bit, bool on)
    {
        const ULONG state = FEngine->DeviceState();
        if (((state & bit) != 0) != on)
            FEngine->SetDeviceState(on ? state | bit : state & ~bit);
        return S_OK;
    }
    void Unregister()
    {
        if (FNotification)
            UnregisterDeviceNotification(FNotification);
        FNotification = nullptr;
        FEventWindow = nullptr;
    }

    ULONG FDeviceNum = 0;
    ULONG FInputNum = 0;
    ULONG FOutputNum = 0;
    ULONG FInputMode = 0;
    HWND FEventWindow = nullptr;
    HDEVNOTIFY FNotification = nullptr;
    Engine* FEngine;
};
