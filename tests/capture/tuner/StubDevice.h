#pragma once
// A scripted capture server for the tuner control's tests: the device interface answered from a
// script the test fills (device names, errors, output formats, buffer objects, device changes),
// every call written down in a journal. The stub server classes (StubAnalogServer.cpp,
// StubDigitalServer.cpp) enter the in-process class table under the real servers' class ids, so
// the control makes them when it detects tuners.

#include "com/ComPtr.h"
#include "common/QELVantorDevice.h"
#include "dshow/graph/AmMediaType.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tuner_stubs
{
struct StubScript
{
    mutable std::mutex Lock; // guarded by Lock: everything below
    bool FailCreation = false;
    std::vector<std::string> Names;
    LONG DetectError = 0;
    LONG InitError = 0;
    LONG StartPreviewError = 0;
    // The error GetLastError answers from now on (set by the test while a preview runs).
    LONG RunningError = 0;
    std::string RunningErrorText;
    // Runs inside DetectDevices without the lock (may block until the test lets it go).
    std::function<void()> OnDetect;
    std::vector<const AM_MEDIA_TYPE*> Formats;
    ULONG AudioType = 2;
    const AM_MEDIA_TYPE* AudioFormat = nullptr;
    std::map<ULONG, ComPtr<IUnknown>> Controls;
    std::set<ULONG> NoInterfaceIds;
    // The answer of the next OnDeviceChange (action 0 none, 1 added, 2 removed) and its index.
    ULONG ChangeAction = 0;
    ULONG ChangeIndex = 0;
    std::string ArrivingName;
    bool FirstFrameArrived = true;
    std::vector<std::string> Journal;
    LONG DeviceMask = -1; // the digital server's deviceMask as last put

    // The live server object's state.
    ULONG DeviceNum = 0;
    ULONG OutputNum = 0;
    ULONG State = 0;
    LONG LastError = 0;
    std::string LastErrorText;

    void Reset();
    void Note(const std::string& entry);
    std::vector<std::string> Calls() const;
    // True when the journal holds the entries in this order (others may lie between).
    bool Ordered(const std::vector<std::string>& entries) const;
};

StubScript& AnalogScript();
StubScript& DigitalScript();

// IQELVantorDevice over a script.
class StubDevice : public IQELVantorDevice
{
public:
    explicit StubDevice(StubScript& script) : FScript(script) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    HRESULT STDMETHODCALLTYPE GetControlInterface(ULONG ControlID, IUnknown** ppControl) override;
    HRESULT STDMETHODCALLTYPE SetControlInterface(ULONG, IUnknown*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DetectDevices() override;
    HRESULT STDMETHODCALLTYPE InitDevice() override;
    HRESULT STDMETHODCALLTYPE StopDevice() override;
    HRESULT STDMETHODCALLTYPE StartPreview() override;
    HRESULT STDMETHODCALLTYPE StopPreview() override;
    HRESULT STDMETHODCALLTYPE StartCapture() override;
    HRESULT STDMETHODCALLTYPE StopCapture() override;
    HRESULT STDMETHODCALLTYPE ApplyDeviceSettings() override;
    HRESULT STDMETHODCALLTYPE get_deviceCount(ULONG* pCount) override;
    HRESULT STDMETHODCALLTYPE get_deviceNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE put_deviceNum(ULONG num) override;
    HRESULT STDMETHODCALLTYPE get_deviceName(BSTR* pName) override;
    HRESULT STDMETHODCALLTYPE get_deviceActive(VARIANT_BOOL* pActive) override;
    HRESULT STDMETHODCALLTYPE GetDevicePropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage) override;
    HRESULT STDMETHODCALLTYPE IsDevicePropertySupported(ULONG Property, VARIANT_BOOL* pSupported) override;
    HRESULT STDMETHODCALLTYPE get_deviceInputCount(ULONG* pCount) override;
    HRESULT STDMETHODCALLTYPE get_deviceInputNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE put_deviceInputNum(ULONG num) override;
    HRESULT STDMETHODCALLTYPE get_deviceInputName(BSTR* pName) override;
    HRESULT STDMETHODCALLTYPE get_deviceInputMode(ULONG* pMode) override;
    HRESULT STDMETHODCALLTYPE put_deviceInputMode(ULONG mode) override;
    HRESULT STDMETHODCALLTYPE get_deviceInputMediaType(IUnknown** pMediaType) override;
    HRESULT STDMETHODCALLTYPE get_deviceOutputCount(ULONG* pCount) override;
    HRESULT STDMETHODCALLTYPE get_deviceOutputNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE put_deviceOutputNum(ULONG num) override;
    HRESULT STDMETHODCALLTYPE get_deviceOutputMediaType(IUnknown** pMediaType) override;
    HRESULT STDMETHODCALLTYPE get_deviceOutputAudioType(ULONG* pType) override;
    HRESULT STDMETHODCALLTYPE get_deviceOutputAudioMediaType(IUnknown** pMediaType) override;
    HRESULT STDMETHODCALLTYPE get_appliedDeviceNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE get_appliedDeviceInputNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE get_appliedDeviceOutputNum(ULONG* pNum) override;
    HRESULT STDMETHODCALLTYPE get_captureDroppedFramesCount(ULONG* pCount) override;
    HRESULT STDMETHODCALLTYPE get_captureSuccessFramesCount(ULONG* pCount) override;
    HRESULT STDMETHODCALLTYPE get_eventWindow(HWND* pWindow) override;
    HRESULT STDMETHODCALLTYPE put_eventWindow(HWND window) override;
    HRESULT STDMETHODCALLTYPE OnDeviceChange(WPARAM wParam, LPARAM lParam, ULONG* rResult, ULONG* rAction,
                                             ULONG* rDeviceIndex) override;
    HRESULT STDMETHODCALLTYPE put_logFilePath(BSTR path) override;
    HRESULT STDMETHODCALLTYPE get_logFileEnabled(VARIANT_BOOL* pEnabled) override;
    HRESULT STDMETHODCALLTYPE put_logFileEnabled(VARIANT_BOOL enabled) override;
    HRESULT STDMETHODCALLTYPE GetLastError(LONG* pNumber, BSTR* pText) override;
    HRESULT STDMETHODCALLTYPE SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) override;
    HRESULT STDMETHODCALLTYPE GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) override;

protected:
    StubScript& FScript;
};
} // namespace tuner_stubs
