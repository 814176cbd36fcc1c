#pragma once
// The members of IQELVantorDevice that both capture servers answer alike over their device engine:
// the device count and name, the state read as active or not, the tuner property page, the
// counts and the applied numbers, the formats' plain records, the event window and its device
// notifications, and the log switch and path. The base keeps the device number the interface
// writes. A server derives from CQELVantorDeviceImpl (the analog one: the rules of every other
// member as well) or from this base, answering the other members itself (the digital one).
//
// The engine answers what VantorDeviceBaseEngine lists; the base adds E_POINTER for null out
// pointers and the device-number bookkeeping. Derived members change the state through ChangeState
// and ChangeBit, which call the engine only when the state must change.
//
// Threads: the device number is atomic; the event window and its registration are guarded by
// FWindowLock. The engine guards its own graph and samples.

#include "com/Bstr.h"
#include "com/DispatchTable.h"
#include "com/Property.h"
#include "common/CaptureLog.h"
#include "common/QELVantorDevice.h"
#include "dshow/graph/AmMediaType.h"
#include "win/DeviceNotification.h"

#include <atomic>
#include <concepts>
#include <mutex>
#include <string>

// What the base needs of an engine.
template <class E>
concept VantorDeviceBaseEngine = requires(E& e, const E& ce, ULONG n, std::string& text, IUnknown** object)
{
    {
        ce.DeviceState()
        } -> std::convertible_to<ULONG>;
    e.SetDeviceState(n); // builds, runs, stops, tears down
    {
        e.DetectDevices()
        } -> std::same_as<HRESULT>; // opens the log, enumerates the devices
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
        e.OutputCount()
        } -> std::convertible_to<ULONG>;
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
    {
        e.Log()
        } -> std::same_as<CaptureLog&>;
    e.SetLogFilePath(text); // the log's path and the dump base
};

template <class Itf, VantorDeviceBaseEngine Engine>
class CQELVantorDeviceBase : public com::DispatchImpl<Itf>
{
public:
    // The event window is registered for device interfaces of notificationClass.
    CQELVantorDeviceBase(Engine& engine, const GUID& notificationClass)
        : FEngine(&engine), FNotificationClass(notificationClass)
    {}
    ~CQELVantorDeviceBase()
    {
        if (FNotification)
            UnregisterDeviceNotification(FNotification);
    }
    CQELVantorDeviceBase(const CQELVantorDeviceBase&) = delete;
    CQELVantorDeviceBase& operator=(const CQELVantorDeviceBase&) = delete;

    HRESULT STDMETHODCALLTYPE DetectDevices() override { return FEngine->DetectDevices(); }

    HRESULT STDMETHODCALLTYPE get_deviceCount(ULONG* pCount) override
    {
        return com::Out(pCount, FEngine->DeviceCount());
    }
    HRESULT STDMETHODCALLTYPE get_deviceNum(ULONG* pNum) override { return com::Out(pNum, DeviceNum()); }
    HRESULT STDMETHODCALLTYPE get_deviceName(BSTR* pName) override
    {
        if (!pName)
            return E_POINTER;
        std::string name;
        if (const HRESULT hr = FEngine->DeviceName(DeviceNum(), name); FAILED(hr))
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
    HRESULT STDMETHODCALLTYPE get_deviceInputMediaType(IUnknown** pMediaType) override
    {
        return com::Out(pMediaType, static_cast<IUnknown*>(nullptr));
    }
    HRESULT STDMETHODCALLTYPE get_deviceOutputCount(ULONG* pCount) override
    {
        return com::Out(pCount, FEngine->OutputCount());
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
    HRESULT STDMETHODCALLTYPE get_eventWindow(HWND* pWindow) override
    {
        std::lock_guard guard(FWindowLock);
        return com::Out(pWindow, FEventWindow);
    }
    HRESULT STDMETHODCALLTYPE put_eventWindow(HWND window) override
    {
        std::lock_guard guard(FWindowLock);
        if (window == FEventWindow && window)
            return S_OK;
        if (FNotification)
            UnregisterDeviceNotification(FNotification);
        FNotification = nullptr;
        FEventWindow = window;
        if (!window)
            return S_OK;
        DEV_BROADCAST_DEVICEINTERFACE filter{};
        filter.dbcc_size = 32;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = FNotificationClass;
        FNotification = RegisterDeviceNotification(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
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

protected:
    Engine& DeviceEngine() const { return *FEngine; }
    ULONG DeviceNum() const { return FDeviceNum; }
    void SetDeviceNum(ULONG num) { FDeviceNum = num; }

    // The control ids whose objects the engine hands out: the buffers' sources and receivers, the
    // graph's media events, the demultiplexer and the time-shift object.
    static bool IsEngineObject(ULONG ControlID)
    {
        switch (ControlID)
        {
        case DEVICE_CONTROL_PREVIEW_SOURCE:
        case DEVICE_CONTROL_CAPTURE_SOURCE:
        case DEVICE_CONTROL_PREVIEW_RECEIVER:
        case DEVICE_CONTROL_CAPTURE_RECEIVER:
        case DEVICE_CONTROL_MEDIA_EVENT:
        case DEVICE_CONTROL_TS_DEMUXER:
        case DEVICE_CONTROL_TIMESHIFT:
            return true;
        default:
            return false;
        }
    }
    // A media-type record handed through an interface parameter (no COM object).
    static IUnknown* PlainPointer(const AM_MEDIA_TYPE* mt)
    {
        return reinterpret_cast<IUnknown*>(const_cast<AM_MEDIA_TYPE*>(mt));
    }
    // The state becomes state, or it gains or loses bit; the engine is called only for a change.
    // S_OK either way.
    HRESULT ChangeState(ULONG state)
    {
        if (FEngine->DeviceState() != state)
            FEngine->SetDeviceState(state);
        return S_OK;
    }
    HRESULT ChangeBit(ULONG bit, bool on)
    {
        const ULONG state = FEngine->DeviceState();
        if (((state & bit) != 0) != on)
            FEngine->SetDeviceState(on ? state | bit : state & ~bit);
        return S_OK;
    }

private:
    Engine* FEngine;
    const GUID FNotificationClass;
    std::atomic<ULONG> FDeviceNum{0};
    std::mutex FWindowLock; // guarded by FWindowLock: FEventWindow, FNotification
    HWND FEventWindow = nullptr;
    HDEVNOTIFY FNotification = nullptr;
};
