// The server object: registration, IVantorDTV, IQELVantorDevice and what the engine reads of it.
#include "digital/CVantorDTV.h"

#include "com/ObjectMap.h"
#include "com/Property.h"
#include "common/AdditionalParamValue.h"
#include "dshow/graph/DeviceGuids.h"

#include <algorithm>

// Registers the tuner object's COM class and implements the calls a client uses to choose a tuner,
// start and stop it, and query it, passing the graph work to deviceEngine. Clients choose a device
// number and settings, InitDevice copies them into the applied state, and the preview and capture
// calls then attach outputs and change state bits. The engine reads the object back through small
// getters that return copies made under FLock. FLock guards the selections and settings, while
// FErrorLock guards the last error number and text.
QEL_OBJECT_ENTRY_AUTO(CLSID_CVantorDTV, CVantorDTV);

namespace
{
// Detach hands the reference held by the smart pointer to the caller, who must release it. A null
// object gives a null result, still with S_OK.
template <class Itf>
HRESULT HandOut(ComPtr<Itf> object, IUnknown** out)
{
    *out = object ? static_cast<IUnknown*>(object.Detach()) : nullptr;
    return S_OK;
}
} // namespace

// deviceEngine is a member, so it is not yet constructed when the base constructor receives it.
// The base may bind the reference there but must not call through it.
CVantorDTV::CVantorDTV() : CQELVantorDeviceBase(deviceEngine, KSCATEGORY_BDA_NETWORK_TUNER), deviceEngine(*this)
{
    AddConnectionPoint(FPropertyNotify);
    AddConnectionPoint(FEvents);
}

CVantorDTV::~CVantorDTV() = default;

HRESULT CVantorDTV::FinalConstruct()
{
    return S_OK;
}

void CVantorDTV::FinalRelease()
{
    std::lock_guard guard(FLock);
    ClearSelections();
}

const ClassRegistration& CVantorDTV::GetRegistration()
{
    // Built once, on the first call, and kept for the life of the module, so the returned
    // reference stays valid.
    static const ClassRegistration registration = [] {
        ClassRegistration r;
        r.ProgId = "QELVantorDTV.VantorDTV.1";
        r.VersionIndependentProgId = "QELVantorDTV.VantorDTV";
        r.Description = "CVantorDTV Object";
        r.ThreadingModel = "Apartment";
        r.TypeLib = LIBID_QELVantorDTVLib;
        r.TypeLibVersion = "1.0";
        r.TypeLibName = "QELVantorDTV 1.0 Type Library";
        r.Subkeys = {"Programmable"};
        // The type library's GUID doubles as the application id, so the class value and both AppID
        // entries must be built from this one string.
        const std::string appId = com::GuidToString(LIBID_QELVantorDTVLib);
        r.ClassValues = {{"", "AppID", appId}};
        r.Extra = {{"AppID\\" + appId, "", "QELVantorDTV"}, {"AppID\\QELVantorDTV.DLL", "AppID", appId}};
        return r;
    }();
    return registration;
}

// ---- What the engine reads and writes.

tagDTVTuneSettings CVantorDTV::PendingSettings() const
{
    // Returns a copy, so the caller can read the fields after the lock is gone without seeing a
    // half-finished update.
    std::lock_guard guard(FLock);
    return pending;
}

ULONG CVantorDTV::AppliedDeviceNum() const
{
    std::lock_guard guard(FLock);
    return appliedDeviceNum;
}

LONG CVantorDTV::DigitalTVType() const
{
    std::lock_guard guard(FLock);
    return digitalTVType;
}

bool CVantorDTV::SingleChannelMode() const
{
    std::lock_guard guard(FLock);
    return singleChannelMode;
}

bool CVantorDTV::WholeStreamCapture() const
{
    std::lock_guard guard(FLock);
    return wholeStreamCapture;
}

std::string CVantorDTV::DumpFileName() const
{
    std::lock_guard guard(FLock);
    return dumpFileName.Base();
}

std::vector<BYTE> CVantorDTV::Channels(bool capture) const
{
    std::lock_guard guard(FLock);
    return capture ? captureChannels : previewChannels;
}

std::vector<BYTE> CVantorDTV::AudioStreams(bool capture) const
{
    std::lock_guard guard(FLock);
    return capture ? captureAudioStreams : previewAudioStreams;
}

void CVantorDTV::SetLastError(LONG number, const std::string& text)
{
    // Number and text change under one lock, so GetLastError cannot pair a new number with an old
    // text.
    std::lock_guard guard(FErrorLock);
    lastErrorNumber = number;
    lastErrorText = text;
}

// Replaces the number alone; the text from the previous SetLastError stays in place.
void CVantorDTV::SetLastErrorNumber(LONG number)
{
    std::lock_guard guard(FErrorLock);
    lastErrorNumber = number;
}

LONG CVantorDTV::LastErrorNumber() const
{
    std::lock_guard guard(FErrorLock);
    return lastErrorNumber;
}

void CVantorDTV::DumpBaseFollowsLog(const std::string& logPath)
{
    std::lock_guard guard(FLock);
    dumpFileName.FollowLogPath(logPath);
}

// Takes no lock itself: both FinalRelease and InitDevice hold FLock when they call it.
void CVantorDTV::ClearSelections()
{
    previewChannels.clear();
    previewAudioStreams.clear();
    captureChannels.clear();
    captureAudioStreams.clear();
}

// Brings the applied settings up to date with the pending ones, but only for the fields that
// matter to the given standard, and reports whether one of them differed. The caller must hold
// FLock, since both structures are touched.
bool CVantorDTV::CopyPendingToApplied(LONG standard)
{
    bool changed = false;
    // Takes a pointer to member, so one lambda serves fields of different types.
    auto copy = [&](auto tagDTVTuneSettings::*field) {
        // The comparison has to come before the assignment, which would make both sides equal. The
        // assignment is a separate statement, so later fields are still copied once changed is
        // true: with equal providers and a frequency going from 500 to 506, the result is true and
        // the fields after it are copied too.
        changed = changed || applied.*field != pending.*field;
        applied.*field = pending.*field;
    };
    // Fields outside the chosen case keep their applied value. A DVB-T copy, for example, leaves
    // networkSymbolRate alone even if the pending value differs, and an unknown standard copies
    // nothing and returns false.
    switch (standard)
    {
    case DTV_TYPE_ATSC:
        copy(&tagDTVTuneSettings::providerNum);
        copy(&tagDTVTuneSettings::networkNum);
        copy(&tagDTVTuneSettings::networkFrequency);
        copy(&tagDTVTuneSettings::networkSymbolRate);
        copy(&tagDTVTuneSettings::networkModulation);
        copy(&tagDTVTuneSettings::physicalChannel);
        break;
    case DTV_TYPE_DVBS:
        copy(&tagDTVTuneSettings::satelliteNum);
        copy(&tagDTVTuneSettings::transponderNum);
        copy(&tagDTVTuneSettings::transponderFrequency);
        copy(&tagDTVTuneSettings::transponderPolarization);
        copy(&tagDTVTuneSettings::transponderSymbolRate);
        copy(&tagDTVTuneSettings::antennaLNBPower);
        copy(&tagDTVTuneSettings::antennaLNBToneDataBurst);
        copy(&tagDTVTuneSettings::antennaLNBLowBand);
        copy(&tagDTVTuneSettings::antennaLNBHighBand);
        copy(&tagDTVTuneSettings::antennaLNBHiLoSwitch);
        copy(&tagDTVTuneSettings::antennaF22KHzTone);
        copy(&tagDTVTuneSettings::antennaDiSEqC);
        break;
    case DTV_TYPE_DVBT:
        copy(&tagDTVTuneSettings::providerNum);
        copy(&tagDTVTuneSettings::networkNum);
        copy(&tagDTVTuneSettings::networkFrequency);
        copy(&tagDTVTuneSettings::networkInversion);
        copy(&tagDTVTuneSettings::networkBandwidth);
        break;
    case DTV_TYPE_DVBC:
        copy(&tagDTVTuneSettings::providerNum);
        copy(&tagDTVTuneSettings::networkNum);
        copy(&tagDTVTuneSettings::networkFrequency);
        copy(&tagDTVTuneSettings::networkQAM);
        copy(&tagDTVTuneSettings::networkSymbolRate);
        break;
    default:
        break;
    }
    return changed;
}

// Leaves standard untouched when no tuner exists at the index, so the caller must check the result
// before using it.
HRESULT CVantorDTV::DeviceStandard(ULONG index, LONG& standard)
{
    const std::optional<tagBDATunerDevice> tuner = deviceEngine.TunerAt(index);
    if (!tuner)
        return E_INVALIDARG;
    standard = tuner->standard;
    return S_OK;
}

// ---- IVantorDTV

HRESULT CVantorDTV::put_workMode(LONG mode)
{
    std::lock_guard guard(FLock);
    // Mode 0 turns single channel mode on and mode 1 turns it off. Another value, such as 5, is
    // ignored and still answers S_OK.
    if (mode == 0 || mode == 1)
        singleChannelMode = mode == 0;
    return S_OK;
}

HRESULT CVantorDTV::get_workMode(LONG* mode)
{
    std::lock_guard guard(FLock);
    return com::Out(mode, singleChannelMode ? 0L : 1L);
}

HRESULT CVantorDTV::put_deviceMask(LONG mask)
{
    deviceEngine.deviceMask = mask;
    return S_OK;
}

HRESULT CVantorDTV::get_deviceMask(LONG* mask)
{
    return com::Out(mask, deviceEngine.deviceMask.load());
}

HRESULT CVantorDTV::get_digitalTVType(LONG* type)
{
    return com::Out(type, DigitalTVType());
}

HRESULT CVantorDTV::get_signalStrength(LONG* strength)
{
    if (!strength)
        return E_POINTER;
    *strength = 0;
    const LONG type = DigitalTVType();
    // The range test relies on DTV_TYPE_ATSC being the lowest and DTV_TYPE_DVBC the highest of the
    // known types. Outside it the caller gets S_FALSE and a strength of 0.
    if (type < DTV_TYPE_ATSC || type > DTV_TYPE_DVBC)
        return S_FALSE;
    ComPtr<IBDA_SignalStatistics> statistics = TunedSignalStatistics(type);
    LONG value = 0;
    // Without statistics, or when the read fails, the strength stays 0 and the call still
    // succeeds, so 0 can also mean that no reading was available.
    if (statistics && SUCCEEDED(statistics->get_SignalStrength(&value)))
    {
        *strength = value;
        Log().WriteLog("\t\tsignalStrength\t= %d dB\r\n", static_cast<int>(value));
    }
    return S_OK;
}

HRESULT CVantorDTV::get_signalQuality(LONG* quality)
{
    if (!quality)
        return E_POINTER;
    *quality = 0;
    const LONG type = DigitalTVType();
    if (type < DTV_TYPE_ATSC || type > DTV_TYPE_DVBC)
        return S_FALSE;
    ComPtr<IBDA_SignalStatistics> statistics = TunedSignalStatistics(type);
    LONG value = 0;
    if (statistics && SUCCEEDED(statistics->get_SignalQuality(&value)))
    {
        // The log shows the raw reading while the caller gets it limited to 0 to 100: a reading of
        // 130 is logged as 130% and returned as 100, and -5 is returned as 0.
        Log().WriteLog("\t\tsignalQuality\t= %d%%\r\n", static_cast<int>(value));
        *quality = std::clamp<LONG>(value, 0, 100);
    }
    return S_OK;
}

ComPtr<IBDA_SignalStatistics> CVantorDTV::TunedSignalStatistics(LONG type)
{
    // Tuned somewhere: a transponder (DVB-S), a carrier frequency, or an ATSC physical channel
    // (tuning by channel numbers leaves the network frequency unset: the tune request carries
    // the channel).
    const tagDTVTuneSettings settings = PendingSettings();
    // Both -1 and 0 count as a setting that has not been made.
    auto set = [](LONG v) { return v != -1 && v != 0; };
    // For DVB-S either the frequency or the symbol rate is enough. With networkFrequency at -1 and
    // physicalChannel at 7, ATSC counts as tuned but DVB-T does not, because the physical channel
    // is considered for ATSC alone.
    const bool tuned = type == DTV_TYPE_DVBS
                           ? set(settings.transponderFrequency) || set(settings.transponderSymbolRate)
                           : set(settings.networkFrequency) || (type == DTV_TYPE_ATSC && set(settings.physicalChannel));
    return tuned ? deviceEngine.SignalStatistics() : nullptr;
}

HRESULT CVantorDTV::get_tunerPropertyPageAvailable(VARIANT_BOOL* available)
{
    return com::Out(available, deviceEngine.TunerPageAvailable() != 0);
}

HRESULT CVantorDTV::get_videoPropertyPageAvailable(VARIANT_BOOL* available)
{
    return com::Out(available, deviceEngine.CapturePageAvailable() != 0);
}

HRESULT CVantorDTV::GetVideoPropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage)
{
    if (!pIFilter || !pIPropPage)
        return E_POINTER;
    return deviceEngine.HandOutPropertyPage(false, pIFilter, pIPropPage);
}

template <class Settings>
HRESULT CVantorDTV::QuerySettingsInterface(Settings** ppControl, const char* name)
{
    if (!ppControl)
        return E_POINTER;
    // IID_PPV_ARGS takes the interface id from the type of ppControl, so the template argument
    // alone decides which interface is requested. The cast selects the base through which the
    // object queries itself.
    const HRESULT hr = static_cast<IVantorDTV*>(this)->QueryInterface(IID_PPV_ARGS(ppControl));
    if (FAILED(hr))
        Log().WriteLog("Error: Can't get %s interface.\r\n", name);
    ClearLastError();
    return hr;
}

HRESULT CVantorDTV::GetATSCInterface(IATSCSettings** ppControl)
{
    return QuerySettingsInterface(ppControl, "IATSCSettings");
}

HRESULT CVantorDTV::GetDVBSInterface(IDVBSSettings** ppControl)
{
    return QuerySettingsInterface(ppControl, "IDVBSSettings");
}

HRESULT CVantorDTV::GetDVBTInterface(IDVBTSettings** ppControl)
{
    return QuerySettingsInterface(ppControl, "IDVBTSettings");
}

HRESULT CVantorDTV::GetDVBCInterface(IDVBCSettings** ppControl)
{
    return QuerySettingsInterface(ppControl, "IDVBCSettings");
}

HRESULT CVantorDTV::SetAdditionalParam(BSTR ParamName, VARIANT ParamValue)
{
    const std::string name = com::BstrToString(ParamName);
    const AdditionalParamValue value(ParamValue);
    // Names must match exactly, including case. An unknown name, or a value that does not convert
    // to the expected kind, changes nothing and still returns S_OK.
    if (name == "DumpFileName")
    {
        if (const std::optional<std::string> text = value.Text())
        {
            std::lock_guard guard(FLock);
            dumpFileName.Choose(*text);
        }
    }
    else if (name == "WriteDump")
    {
        if (const std::optional<bool> flag = value.Flag())
            deviceEngine.SetWriteDump(*flag);
    }
    return S_OK;
}

HRESULT CVantorDTV::GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue)
{
    if (!ParamValue)
        return E_POINTER;
    const std::string name = com::BstrToString(ParamName);
    // Stays empty for an unknown name, in which case ParamValue is not written. This keeps "not
    // known" apart from a known flag that is false.
    std::optional<bool> flag;
    if (name == "WriteDump")
        flag = deviceEngine.WriteDump();
    else if (name == "IsFirstVideoFrameArrived")
        flag = deviceEngine.PreviewSampleCount() != 0;
    if (flag)
        com::PutBool(ParamValue, *flag);
    return S_OK;
}

// ---- IQELVantorDevice

HRESULT CVantorDTV::GetControlInterface(ULONG ControlID, IUnknown** ppControl)
{
    if (!ppControl)
        return E_POINTER;
    *ppControl = nullptr;
    if (IsEngineObject(ControlID))
    {
        // Mode and list positions are read under a single lock so that they belong together. The
        // lock is released before the engine is asked for the object.
        bool single = true;
        LONG previewIndex = -1, captureIndex = -1;
        {
            std::lock_guard guard(FLock);
            single = singleChannelMode;
            auto position = [this](const std::vector<BYTE>& list) -> LONG {
                // Finds the position of the current channel in a selection list: with the list 5,
                // 9, 12 and channelNum 9 the result is 1. A channel missing from the list gives
                // -1, and so does a negative channelNum, which the cast to BYTE could otherwise
                // turn into a matching value.
                const auto it = std::find(list.begin(), list.end(), static_cast<BYTE>(channelNum));
                return channelNum >= 0 && it != list.end() ? static_cast<LONG>(it - list.begin()) : -1;
            };
            previewIndex = position(previewChannels);
            captureIndex = position(captureChannels);
        }
        *ppControl = deviceEngine.ControlObject(ControlID, single, previewIndex, captureIndex);
        ClearLastError();
        return S_OK;
    }
    switch (ControlID)
    {
    case DEVICE_CONTROL_RESERVED:
        ClearLastError();
        return S_OK;
    case DEVICE_CONTROL_TS_CONTROL:
    {
        ComPtr<ITransportStreamControl> control;
        // The query adds a reference, which HandOut passes on to the caller. On failure ppControl
        // keeps the null stored at the start.
        const HRESULT hr = static_cast<IVantorDTV*>(this)->QueryInterface(IID_PPV_ARGS(&control));
        if (FAILED(hr))
        {
            Log().WriteLog("Error: Can't get ITransportStreamControl interface.\r\n");
            return hr;
        }
        ClearLastError();
        return HandOut(control, ppControl);
    }
    default:
        SetLastError(2000);
        return E_NOINTERFACE;
    }
}

HRESULT CVantorDTV::SetControlInterface(ULONG, IUnknown*)
{
    ClearLastError();
    return S_OK;
}

HRESULT CVantorDTV::InitDevice()
{
    ClearLastError();
    deviceEngine.SetGraphMode(0);
    // An existing graph is stopped before it is torn down, and both happen before a new tuner is
    // put in force.
    if (deviceEngine.GraphBuilt())
    {
        deviceEngine.StopBDAFilterGraph();
        deviceEngine.TearDownBDAFilterGraph();
    }
    if (deviceEngine.DeviceState() & DEVICE_STATE_INITIALIZED)
        return S_OK;
    LONG standard = 0;
    std::string name;
    {
        // The tuner's data is taken over in one locked step, with name and standard copied to
        // locals for use after the lock ends. If no tuner has the chosen number, the previously
        // applied values remain.
        std::lock_guard guard(FLock);
        const std::optional<tagBDATunerDevice> tuner = deviceEngine.TunerAt(DeviceNum());
        if (!tuner)
            return E_INVALIDARG;
        appliedDeviceNum = DeviceNum();
        digitalTVType = standard = tuner->standard;
        name = tuner->friendlyName;
        // Name and path are remembered because a tuner that is unplugged later can no longer be
        // looked up: StopDevice logs the name, and OnDeviceChange searches for the path.
        FAppliedName = tuner->friendlyName;
        FAppliedPath = tuner->devicePath;
        FAppliedRemoved = false;
    }
    Log().WriteLog("Init \"%s\" device...\r\n", name.c_str());
    // Adds the initialized bit to whatever state bits are already set instead of replacing them.
    deviceEngine.SetGraphMode(deviceEngine.DeviceState() | DEVICE_STATE_INITIALIZED);
    std::lock_guard guard(FLock);
    ClearSelections();
    settingsChanged = false;
    // The result is not needed: pending and applied now agree for this standard, which is what
    // clearing settingsChanged records.
    CopyPendingToApplied(standard);
    return S_OK;
}

HRESULT CVantorDTV::StopDevice()
{
    ClearLastError();
    // The state drops to 0 before the tuner is looked up, so this has happened even when the call
    // returns E_INVALIDARG.
    ChangeState(0);
    std::string name;
    bool removed = false;
    {
        std::lock_guard guard(FLock);
        removed = FAppliedRemoved;
        name = FAppliedName;
        // A removed tuner is not looked up by its index; the name saved by InitDevice is used
        // instead.
        if (!removed)
        {
            const std::optional<tagBDATunerDevice> tuner = deviceEngine.TunerAt(appliedDeviceNum);
            if (!tuner)
                return E_INVALIDARG;
            name = tuner->friendlyName;
        }
    }
    // The graph of a tuner that was pulled out is of no more use: its filters go with it.
    if (removed && deviceEngine.GraphBuilt())
        deviceEngine.TearDownBDAFilterGraph();
    Log().WriteLog("Stop \"%s\" device.\r\n", name.c_str());
    return S_OK;
}

// Starting attaches the demultiplexer's outputs before the state gains its bit; stopping lets
// them go after the state has lost it.
HRESULT CVantorDTV::StartPreview()
{
    ClearLastError();
    deviceEngine.CreatePreviewOutputs();
    return ChangeBit(DEVICE_STATE_PREVIEW, true);
}

HRESULT CVantorDTV::StopPreview()
{
    ClearLastError();
    // The outcome of the state change is dropped; the caller gets the result of releasing the
    // outputs.
    ChangeBit(DEVICE_STATE_PREVIEW, false);
    return deviceEngine.ReleasePreviewOutputs();
}

HRESULT CVantorDTV::StartCapture()
{
    ClearLastError();
    deviceEngine.CreateCaptureOutputs();
    return ChangeBit(DEVICE_STATE_CAPTURE, true);
}

HRESULT CVantorDTV::StopCapture()
{
    ClearLastError();
    ChangeBit(DEVICE_STATE_CAPTURE, false);
    return deviceEngine.ReleaseCaptureOutputs();
}

HRESULT CVantorDTV::put_deviceNum(ULONG num)
{
    std::lock_guard guard(FLock);
    // The number is stored before it is checked, so it remains set even when E_INVALIDARG is
    // returned. digitalTVType then keeps its earlier value.
    SetDeviceNum(num);
    Log().WriteLog("\r\nput_deviceNum = %d\r\n", static_cast<int>(num));
    LONG standard = 0;
    if (FAILED(DeviceStandard(num, standard)))
        return E_INVALIDARG;
    // The type follows the chosen device at once, without waiting for InitDevice, so the signal
    // queries already work with the new standard.
    digitalTVType = standard;
    return S_OK;
}

HRESULT CVantorDTV::get_deviceInputNum(ULONG* pNum)
{
    // Input selection has no effect on this device: the getters report fixed values, and the
    // setters accept a number and discard it.
    return com::Out(pNum, 0UL);
}

HRESULT CVantorDTV::put_deviceInputNum(ULONG)
{
    return S_OK;
}

HRESULT CVantorDTV::get_deviceInputName(BSTR* pName)
{
    return com::Out(pName, static_cast<BSTR>(nullptr));
}

HRESULT CVantorDTV::get_deviceInputMode(ULONG* pMode)
{
    return com::Out(pMode, 0UL);
}

HRESULT CVantorDTV::put_deviceInputMode(ULONG)
{
    return S_OK;
}

HRESULT CVantorDTV::get_deviceOutputNum(ULONG* pNum)
{
    return com::Out(pNum, 0UL);
}

HRESULT CVantorDTV::put_deviceOutputNum(ULONG)
{
    return S_FALSE;
}

HRESULT CVantorDTV::get_deviceOutputMediaType(IUnknown** pMediaType)
{
    if (!pMediaType)
        return E_POINTER;
    *pMediaType = nullptr;
    // Uses the device taken over by InitDevice, not one merely chosen since through put_deviceNum.
    // A tuner without media types gives a null pointer with S_OK.
    const std::optional<tagBDATunerDevice> tuner = deviceEngine.TunerAt(AppliedDeviceNum());
    if (!tuner)
        return E_INVALIDARG;
    // The record belongs to the tuner list (no COM object): the caller neither releases nor frees it.
    if (!tuner->outputPin.mediaTypes.empty() && tuner->outputPin.mediaTypes.front().mediaType)
        *pMediaType = PlainPointer(&tuner->outputPin.mediaTypes.front().mediaType->Get());
    return S_OK;
}

HRESULT CVantorDTV::OnDeviceChange(WPARAM wParam, LPARAM lParam, ULONG* rResult, ULONG* rAction, ULONG* rDeviceIndex)
{
    ULONG action = 0, index = 0;
    deviceEngine.OnDeviceChange(wParam, lParam, action, index);
    if (action == 2)
    {
        // The tuner in force was pulled out when its path is no longer listed.
        std::lock_guard guard(FLock);
        // The search goes by device path, which identifies the tuner even if its index in the list
        // has changed.
        bool stillListed = false;
        for (std::size_t i = 0; i < deviceEngine.TunerCount(); ++i)
            if (const auto tuner = deviceEngine.TunerAt(i); tuner && tuner->devicePath == FAppliedPath)
                stillListed = true;
        // Once set, the flag survives later notifications, even if the tuner is listed again,
        // until InitDevice clears it. An empty path means no tuner has been applied, so nothing
        // can count as removed.
        FAppliedRemoved = FAppliedRemoved || (!FAppliedPath.empty() && !stillListed);
    }
    if (rResult)
        *rResult = 1;
    if (rAction)
        *rAction = action;
    // The index is written only when there is an action to go with it; otherwise the caller's
    // value stays as it was. Each of the three output pointers may be null.
    if (rDeviceIndex && action != 0)
        *rDeviceIndex = index;
    return S_OK;
}

HRESULT CVantorDTV::GetLastError(LONG* pNumber, BSTR* pText)
{
    if (!pNumber || !pText)
        return E_POINTER;
    // Both values are read under one lock. When the number is 0 the text is null, even if an older
    // text is still stored; otherwise the caller receives a new string and must free it.
    std::lock_guard guard(FErrorLock);
    *pNumber = lastErrorNumber;
    *pText = lastErrorNumber != 0 ? com::StringToBstr(lastErrorText) : nullptr;
    return S_OK;
}
