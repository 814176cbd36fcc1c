#pragma once
// IQELVantorDevice for a capture server over its device engine: the server class derives from
// CQELVantorDeviceImpl<Server, IQELVantorDevice, Engine>, which adds to the members every server
// answers alike (CQELVantorDeviceBase) the rules of the others: it keeps the members the interface
// writes (input and output numbers, input mode) and forwards everything else to the engine, a
// member of the server that the constructor is given.
//
// The engine answers what VantorDeviceEngine lists. The template adds: the state tests of the
// start and stop members (changes go through the engine's one SetDeviceState), the control ids
// (22-25, 30, 31 and 36 are the engine's objects, every other id E_NOINTERFACE and null), the
// device-number arithmetic after a removal, E_POINTER for null out pointers, the device
// notifications of the event window (device interfaces of KSCATEGORY_CAPTURE), and the named
// parameters' values read as their names need (AdditionalParamValue).
//
// No lock of its own but the base's: the engine guards its graph and samples (see the engine).

#include "com/Bstr.h"
#include "com/Property.h"
#include "com/Variant.h"
#include "common/AdditionalParamValue.h"
#include "common/CQELVantorDeviceBase.h"
#include "dshow/graph/DeviceGuids.h"

#include <concepts>
#include <string>

// What the template needs of an engine: the base's needs and the rules' own.
template <class E>
concept VantorDeviceEngine = VantorDeviceBaseEngine<E> &&
    requires(E& e, ULONG n, std::string& text, LONG& number, VARIANT* variant, const AdditionalParamValue& value,
             WPARAM wParam, LPARAM lParam, ULONG& out)
{
    {
        e.SelectVideoDevice(n)
        } -> std::same_as<HRESULT>; // E_INVALIDARG outside the device list
    e.SetPendingDevice(n);
    {
        e.ApplyPendingSettings()
        } -> std::same_as<HRESULT>;
    {
        e.ControlObject(n)
        } -> std::same_as<IUnknown*>; // AddRef'd, or null when not made
    {
        e.InputName()
        } -> std::convertible_to<std::string>;
    e.SetPendingInput(n);
    e.SetPendingInputType(n);
    e.SetPendingOutputFormat(n);
    {
        e.OutputMediaType(n)
        } -> std::same_as<const AM_MEDIA_TYPE*>;
    e.OnDeviceChange(wParam, lParam, out, out, out);
    e.LastError(number, text);
    e.SetAdditionalParam(text, value);
    e.GetAdditionalParam(text, variant); // leaves the variant for an unknown name
};

template <class Server, class Itf, VantorDeviceEngine Engine>
class CQELVantorDeviceImpl : public CQELVantorDeviceBase<Itf, Engine>
{
    using Base = CQELVantorDeviceBase<Itf, Engine>;

public:
    explicit CQELVantorDeviceImpl(Engine& engine) : Base(engine, KSCATEGORY_CAPTURE) {}

    HRESULT STDMETHODCALLTYPE GetControlInterface(ULONG ControlID, IUnknown** ppControl) override
    {
        if (!ppControl)
            return E_POINTER;
        *ppControl = nullptr;
        if (!Base::IsEngineObject(ControlID))
            return E_NOINTERFACE;
        *ppControl = this->DeviceEngine().ControlObject(ControlID);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetControlInterface(ULONG, IUnknown*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InitDevice() override
    {
        const ULONG state = this->DeviceEngine().DeviceState();
        if (state & DEVICE_STATE_INITIALIZED)
            return S_OK;
        if (const HRESULT hr = this->DeviceEngine().SelectVideoDevice(this->DeviceNum()); FAILED(hr))
            return hr;
        this->DeviceEngine().SetDeviceState(state | DEVICE_STATE_INITIALIZED);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE StopDevice() override { return this->ChangeState(0); }
    HRESULT STDMETHODCALLTYPE StartPreview() override { return this->ChangeBit(DEVICE_STATE_PREVIEW, true); }
    HRESULT STDMETHODCALLTYPE StopPreview() override { return this->ChangeBit(DEVICE_STATE_PREVIEW, false); }
    HRESULT STDMETHODCALLTYPE StartCapture() override { return this->ChangeBit(DEVICE_STATE_CAPTURE, true); }
    HRESULT STDMETHODCALLTYPE StopCapture() override { return this->ChangeBit(DEVICE_STATE_CAPTURE, false); }
    HRESULT STDMETHODCALLTYPE ApplyDeviceSettings() override { return this->DeviceEngine().ApplyPendingSettings(); }

    HRESULT STDMETHODCALLTYPE put_deviceNum(ULONG num) override
    {
        this->SetDeviceNum(num);
        this->DeviceEngine().SetPendingDevice(num);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceInputNum(ULONG* pNum) override { return com::Out(pNum, FInputNum); }
    HRESULT STDMETHODCALLTYPE put_deviceInputNum(ULONG num) override
    {
        FInputNum = num;
        this->DeviceEngine().SetPendingInput(num);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceInputName(BSTR* pName) override
    {
        if (!pName)
            return E_POINTER;
        *pName = com::StringToBstr(std::string(this->DeviceEngine().InputName()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceInputMode(ULONG* pMode) override { return com::Out(pMode, FInputMode); }
    HRESULT STDMETHODCALLTYPE put_deviceInputMode(ULONG mode) override
    {
        FInputMode = mode;
        this->DeviceEngine().SetPendingInputType(mode);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceOutputNum(ULONG* pNum) override { return com::Out(pNum, FOutputNum); }
    HRESULT STDMETHODCALLTYPE put_deviceOutputNum(ULONG num) override
    {
        FOutputNum = num;
        this->DeviceEngine().SetPendingOutputFormat(num);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_deviceOutputMediaType(IUnknown** pMediaType) override
    {
        return com::Out(pMediaType, Base::PlainPointer(this->DeviceEngine().OutputMediaType(FOutputNum)));
    }
    HRESULT STDMETHODCALLTYPE OnDeviceChange(WPARAM wParam, LPARAM lParam, ULONG* rResult, ULONG* rAction,
                                             ULONG* rDeviceIndex) override
    {
        ULONG result = 1, action = DEVICE_CHANGE_NONE, index = 0;
        this->DeviceEngine().OnDeviceChange(wParam, lParam, result, action, index);
        if (rResult)
            *rResult = result;
        if (rAction)
            *rAction = action;
        if (rDeviceIndex && action != DEVICE_CHANGE_NONE)
            *rDeviceIndex = index;
        // The device number keeps naming the same device when one before it went.
        if (action == DEVICE_CHANGE_REMOVED && this->DeviceNum() > index)
            this->SetDeviceNum(this->DeviceNum() - 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLastError(LONG* pNumber, BSTR* pText) override
    {
        if (!pNumber || !pText)
            return E_POINTER;
        LONG number = 0;
        std::string text;
        this->DeviceEngine().LastError(number, text);
        *pNumber = number;
        *pText = com::StringToBstr(text);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) override
    {
        std::string name = com::BstrToString(ParamName);
        this->DeviceEngine().SetAdditionalParam(name, AdditionalParamValue(ParamValue));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) override
    {
        if (!ParamValue)
            return E_POINTER;
        std::string name = com::BstrToString(ParamName);
        this->DeviceEngine().GetAdditionalParam(name, ParamValue);
        return S_OK;
    }

private:
    ULONG FInputNum = 0;
    ULONG FOutputNum = 0;
    ULONG FInputMode = 0;
};
