/*
 * Answers the capture device interface from a script the test fills, and writes many of the calls
 * into that script's journal. State lives in the shared StubScript, not in the device object, and
 * is reached under the script's lock, so a test can change answers while another thread calls in.
 * That lock is not recursive and Note takes it itself, so methods that need both journal first and
 * lock afterwards. Scripted failures of detection, initialisation and preview still return S_OK;
 * the caller learns of them by asking GetLastError.
 */
#include "StubDevice.h"

#include "com/Bstr.h"

#include <algorithm>

namespace tuner_stubs
{
// Puts the fields back one by one, since a mutex cannot be assigned and the lock must stay held
// meanwhile. The values repeat the initialisers in the struct: a field added there needs its line
// here too, or its value leaks into the next test.
void StubScript::Reset()
{
    std::lock_guard guard(Lock);
    FailCreation = false;
    Names.clear();
    DetectError = InitError = StartPreviewError = RunningError = 0;
    RunningErrorText.clear();
    OnDetect = nullptr;
    // Drops the pointers only; the media types stay with whoever supplied them.
    Formats.clear();
    AudioType = 2;
    AudioFormat = nullptr;
    Controls.clear();
    NoInterfaceIds.clear();
    ChangeAction = ChangeIndex = 0;
    ArrivingName.clear();
    FirstFrameArrived = true;
    Journal.clear();
    DeviceMask = -1;
    DeviceNum = OutputNum = State = 0;
    LastError = 0;
    LastErrorText.clear();
}

// Must be called with Lock free: it takes the lock itself, and a second lock on the same thread
// would hang.
void StubScript::Note(const std::string& entry)
{
    std::lock_guard guard(Lock);
    Journal.push_back(entry);
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on adding
// entries.
std::vector<std::string> StubScript::Calls() const
{
    std::lock_guard guard(Lock);
    return Journal;
}

bool StubScript::Ordered(const std::vector<std::string>& entries) const
{
    // Searches one snapshot from left to right, each search starting behind the previous hit. With
    // the journal A, B, C the entries A, C are found; for C, A the search for A starts at the end
    // and fails. Asking for the same entry twice needs two records of it, and an empty request is
    // true.
    const std::vector<std::string> calls = Calls();
    auto at = calls.begin();
    for (const std::string& entry : entries)
    {
        at = std::find(at, calls.end(), entry);
        if (at == calls.end())
            return false;
        ++at;
    }
    return true;
}

// Made at first use, so it does not depend on the order in which files set up their statics. There
// is one per process: what a test leaves in it stays until Reset.
StubScript& AnalogScript()
{
    static StubScript script;
    return script;
}

StubScript& DigitalScript()
{
    static StubScript script;
    return script;
}

HRESULT StubDevice::GetTypeInfoCount(UINT* pctinfo)
{
    *pctinfo = 0;
    return S_OK;
}
HRESULT StubDevice::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    *ppTInfo = nullptr;
    return E_NOTIMPL;
}
HRESULT StubDevice::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}
HRESULT StubDevice::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return DISP_E_MEMBERNOTFOUND;
}

// An id in NoInterfaceIds fails even when Controls also holds an object for it. An id in neither
// gives S_OK with a null pointer, so callers have to test the pointer as well as the result.
HRESULT StubDevice::GetControlInterface(ULONG ControlID, IUnknown** ppControl)
{
    if (!ppControl)
        return E_POINTER;
    *ppControl = nullptr;
    std::lock_guard guard(FScript.Lock);
    if (FScript.NoInterfaceIds.count(ControlID))
        return E_NOINTERFACE;
    auto it = FScript.Controls.find(ControlID);
    if (it != FScript.Controls.end())
        return it->second.CopyTo(ppControl);
    return S_OK;
}

HRESULT StubDevice::DetectDevices()
{
    FScript.Note("DetectDevices");
    std::function<void()> hook;
    {
        std::lock_guard guard(FScript.Lock);
        // Copied out so that the hook runs with the lock free. It may block or change the script
        // itself; under the lock, either would stall or deadlock the other users of the script.
        hook = FScript.OnDetect;
    }
    if (hook)
        hook();
    std::lock_guard guard(FScript.Lock);
    // Read after the hook has returned, so a hook can still decide the outcome of the detection it
    // runs in.
    FScript.LastError = FScript.DetectError;
    FScript.LastErrorText = FScript.DetectError ? "detection failed" : "";
    return S_OK;
}

HRESULT StubDevice::InitDevice()
{
    FScript.Note("InitDevice");
    std::lock_guard guard(FScript.Lock);
    FScript.LastError = FScript.InitError;
    FScript.LastErrorText = FScript.InitError ? "init failed" : "";
    // Only success sets the bit. A failed call leaves State as it was, so a bit set by an earlier
    // success stays until StopDevice.
    if (!FScript.InitError)
        FScript.State |= DEVICE_STATE_INITIALIZED;
    return S_OK;
}

HRESULT StubDevice::StopDevice()
{
    FScript.Note("StopDevice");
    std::lock_guard guard(FScript.Lock);
    FScript.State = 0;
    return S_OK;
}

HRESULT StubDevice::StartPreview()
{
    FScript.Note("StartPreview");
    std::lock_guard guard(FScript.Lock);
    FScript.LastError = FScript.StartPreviewError;
    FScript.LastErrorText = FScript.StartPreviewError ? "preview failed" : "";
    return S_OK;
}

// Journals and nothing more: an error left by StartPreview can still be read from GetLastError
// afterwards.
HRESULT StubDevice::StopPreview()
{
    FScript.Note("StopPreview");
    return S_OK;
}

HRESULT StubDevice::StartCapture()
{
    FScript.Note("StartCapture");
    return S_OK;
}

HRESULT StubDevice::StopCapture()
{
    FScript.Note("StopCapture");
    return S_OK;
}

HRESULT StubDevice::ApplyDeviceSettings()
{
    FScript.Note("ApplyDeviceSettings");
    return S_OK;
}

HRESULT StubDevice::get_deviceCount(ULONG* pCount)
{
    std::lock_guard guard(FScript.Lock);
    *pCount = static_cast<ULONG>(FScript.Names.size());
    return S_OK;
}

HRESULT StubDevice::get_deviceNum(ULONG* pNum)
{
    std::lock_guard guard(FScript.Lock);
    *pNum = FScript.DeviceNum;
    return S_OK;
}

// Stores any number without a range check; one that is too large shows up later, as E_INVALIDARG
// from get_deviceName.
HRESULT StubDevice::put_deviceNum(ULONG num)
{
    FScript.Note("deviceNum=" + std::to_string(num));
    std::lock_guard guard(FScript.Lock);
    FScript.DeviceNum = num;
    return S_OK;
}

HRESULT StubDevice::get_deviceName(BSTR* pName)
{
    std::lock_guard guard(FScript.Lock);
    // With two names, 0 and 1 pass and 2 fails; with an empty list even 0 fails. On failure pName
    // is not written.
    if (FScript.DeviceNum >= FScript.Names.size())
        return E_INVALIDARG;
    *pName = com::StringToBstr(FScript.Names[FScript.DeviceNum]);
    return S_OK;
}

HRESULT StubDevice::get_deviceActive(VARIANT_BOOL* pActive)
{
    std::lock_guard guard(FScript.Lock);
    *pActive = FScript.State ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT StubDevice::GetDevicePropertyPage(IUnknown** pIFilter, IUnknown** pIPropPage)
{
    FScript.Note("GetDevicePropertyPage");
    *pIPropPage = nullptr;
    (void)pIFilter;
    return S_OK;
}

HRESULT StubDevice::IsDevicePropertySupported(ULONG, VARIANT_BOOL* pSupported)
{
    *pSupported = VARIANT_TRUE;
    return S_OK;
}

HRESULT StubDevice::get_deviceInputCount(ULONG* pCount)
{
    *pCount = 3;
    return S_OK;
}
// Counted from zero, so 2 is the last of the three inputs, the one named "Input 3".
// put_deviceInputNum only journals, so this answer never changes.
HRESULT StubDevice::get_deviceInputNum(ULONG* pNum)
{
    *pNum = 2;
    return S_OK;
}
HRESULT StubDevice::put_deviceInputNum(ULONG num)
{
    FScript.Note("deviceInputNum=" + std::to_string(num));
    return S_OK;
}
HRESULT StubDevice::get_deviceInputName(BSTR* pName)
{
    *pName = com::StringToBstr("Input 3");
    return S_OK;
}
HRESULT StubDevice::get_deviceInputMode(ULONG* pMode)
{
    *pMode = 0;
    return S_OK;
}
HRESULT StubDevice::put_deviceInputMode(ULONG)
{
    return S_OK;
}
HRESULT StubDevice::get_deviceInputMediaType(IUnknown** pMediaType)
{
    *pMediaType = nullptr;
    return S_OK;
}

HRESULT StubDevice::get_deviceOutputCount(ULONG* pCount)
{
    std::lock_guard guard(FScript.Lock);
    *pCount = static_cast<ULONG>(FScript.Formats.size());
    return S_OK;
}

HRESULT StubDevice::get_deviceOutputNum(ULONG* pNum)
{
    std::lock_guard guard(FScript.Lock);
    *pNum = FScript.OutputNum;
    return S_OK;
}

HRESULT StubDevice::put_deviceOutputNum(ULONG num)
{
    std::lock_guard guard(FScript.Lock);
    FScript.OutputNum = num;
    return S_OK;
}

// The IUnknown type is only the carrier here: the pointer really leads to an AM_MEDIA_TYPE, so the
// caller must cast it back and must not AddRef or Release it. An index outside Formats gives null
// together with S_OK.
HRESULT StubDevice::get_deviceOutputMediaType(IUnknown** pMediaType)
{
    std::lock_guard guard(FScript.Lock);
    const AM_MEDIA_TYPE* type = FScript.OutputNum < FScript.Formats.size() ? FScript.Formats[FScript.OutputNum]
                                                                           : nullptr;
    *pMediaType = reinterpret_cast<IUnknown*>(const_cast<AM_MEDIA_TYPE*>(type));
    return S_OK;
}

HRESULT StubDevice::get_deviceOutputAudioType(ULONG* pType)
{
    std::lock_guard guard(FScript.Lock);
    *pType = FScript.AudioType;
    return S_OK;
}

HRESULT StubDevice::get_deviceOutputAudioMediaType(IUnknown** pMediaType)
{
    std::lock_guard guard(FScript.Lock);
    *pMediaType = reinterpret_cast<IUnknown*>(const_cast<AM_MEDIA_TYPE*>(FScript.AudioFormat));
    return S_OK;
}

// The applied numbers are the selected ones, as ApplyDeviceSettings only journals. The forwarded
// getter takes the lock, so it must not be held here.
HRESULT StubDevice::get_appliedDeviceNum(ULONG* pNum)
{
    return get_deviceNum(pNum);
}
HRESULT StubDevice::get_appliedDeviceInputNum(ULONG* pNum)
{
    return get_deviceInputNum(pNum);
}
HRESULT StubDevice::get_appliedDeviceOutputNum(ULONG* pNum)
{
    return get_deviceOutputNum(pNum);
}
HRESULT StubDevice::get_captureDroppedFramesCount(ULONG* pCount)
{
    *pCount = 7;
    return S_OK;
}
HRESULT StubDevice::get_captureSuccessFramesCount(ULONG* pCount)
{
    *pCount = 700;
    return S_OK;
}
HRESULT StubDevice::get_eventWindow(HWND* pWindow)
{
    *pWindow = nullptr;
    return S_OK;
}
HRESULT StubDevice::put_eventWindow(HWND)
{
    return S_OK;
}

HRESULT StubDevice::OnDeviceChange(WPARAM, LPARAM, ULONG* rResult, ULONG* rAction, ULONG* rDeviceIndex)
{
    FScript.Note("OnDeviceChange");
    std::lock_guard guard(FScript.Lock);
    const ULONG action = FScript.ChangeAction;
    const ULONG index = FScript.ChangeIndex;
    // Uses the action up, so one scripted change is reported once and the next call answers 0
    // until the test sets another. ChangeIndex is kept.
    FScript.ChangeAction = 0;
    if (action == DEVICE_CHANGE_ADDED)
        FScript.Names.push_back(FScript.ArrivingName);
    else if (action == DEVICE_CHANGE_REMOVED && index < FScript.Names.size())
        FScript.Names.erase(FScript.Names.begin() + index);
    if (rResult)
        *rResult = 1;
    if (rAction)
        *rAction = action;
    // For an arrival the index is taken after the name was appended: with two names before, the
    // new one is 2. A removal reports the scripted index, even when it lay outside the list and
    // nothing was erased.
    if (rDeviceIndex)
        *rDeviceIndex = action == DEVICE_CHANGE_ADDED ? static_cast<ULONG>(FScript.Names.size() - 1) : index;
    return S_OK;
}

HRESULT StubDevice::put_logFilePath(BSTR path)
{
    FScript.Note("logFilePath=" + com::BstrToString(path));
    return S_OK;
}
HRESULT StubDevice::get_logFileEnabled(VARIANT_BOOL* pEnabled)
{
    *pEnabled = VARIANT_FALSE;
    return S_OK;
}
HRESULT StubDevice::put_logFileEnabled(VARIANT_BOOL enabled)
{
    FScript.Note(std::string("logFileEnabled=") + (enabled ? "1" : "0"));
    return S_OK;
}

HRESULT StubDevice::GetLastError(LONG* pNumber, BSTR* pText)
{
    if (!pNumber || !pText)
        return E_POINTER;
    std::lock_guard guard(FScript.Lock);
    // A nonzero RunningError hides LastError until the test clears it. Number and text are chosen
    // by the same flag under one lock, so they belong together. Reading clears neither.
    const bool running = FScript.RunningError != 0;
    *pNumber = running ? FScript.RunningError : FScript.LastError;
    *pText = com::StringToBstr(running ? FScript.RunningErrorText : FScript.LastErrorText);
    return S_OK;
}

HRESULT StubDevice::SetAdditionalParam(BSTR ParamName, VARIANT)
{
    // Records the name but not the value, so a test can check that a parameter was set, not what
    // it was set to.
    FScript.Note("Set:" + com::BstrToString(ParamName));
    return S_OK;
}

HRESULT StubDevice::GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue)
{
    const std::string name = com::BstrToString(ParamName);
    FScript.Note("Get:" + name);
    // For other names ParamValue is left as the caller passed it, still with S_OK.
    if (name == "IsFirstVideoFrameArrived")
    {
        std::lock_guard guard(FScript.Lock);
        // Frees whatever the variant held before it is overwritten, so the caller must pass an
        // initialised one.
        VariantClear(ParamValue);
        ParamValue->vt = VT_BOOL;
        ParamValue->boolVal = FScript.FirstFrameArrived ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}
} // namespace tuner_stubs
