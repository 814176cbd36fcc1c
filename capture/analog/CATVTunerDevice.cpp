// The engine's construction and destruction, its answers to the device interface, the named
// parameters, device changes and the last error.
#include "analog/CATVTunerDevice.h"

#include "analog/IVantorATV.h"
#include "com/ClassObjects.h"
#include "com/PropertyPages.h"
#include "com/Variant.h"
#include "common/BufferTimeShift.h"
#include "common/QELVantorDevice.h"
#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/GraphErrors.h"
#include "win/DeviceNotification.h"

// A failure does not throw: the object exists with the members not yet reached left unset, and
// LastError tells why. FPump is built from FCatalogue's log, so FCatalogue must be declared before
// it in the class.
CATVTunerDevice::CATVTunerDevice()
    : FPump(
          FCatalogue.Log(), [this](LONG number, const std::string& text) { SetLastError(number, text); },
          FPreviewSampleCount)
{
    // The outside objects, in order; the first that cannot be made ends the construction.
    HRESULT hr = CoCreateInstance(CLSID_CQELVideoFormat, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&FVideoFormat));
    if (FAILED(hr))
    {
        SetLastError(-126, hr);
        LogResult("Can't create CQELVideoFormat: hr=0x%X - %s\r\n", hr);
        return;
    }
    // Refers to the members themselves, so one loop fills both the preview and the capture set.
    struct Buffer
    {
        ComPtr<IUnknown>& Object;
        ComPtr<IQELVideoReceiver>& Receiver;
        ComPtr<IQELVideoSource>& Source;
        const char* CreateText;
    };
    for (const Buffer& buffer :
         {Buffer{FPreview, FPreviewReceiver, FPreviewSource, "Can't create CPelliq preview: hr=0x%X - %s\r\n"},
          Buffer{FCapture, FCaptureReceiver, FCaptureSource, "Can't create CPelliq capture: hr=0x%X - %s\r\n"}})
    {
        // Error numbers -123 to -125 are shared by both buffers; only the text logged for a failed
        // creation says which one it was. If the capture buffer fails, the preview members stay
        // filled.
        hr = CoCreateInstance(CLSID_CPelliq, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&buffer.Object));
        if (FAILED(hr))
        {
            SetLastError(-123, hr);
            LogResult(buffer.CreateText, hr);
            return;
        }
        hr = buffer.Object->QueryInterface(IID_PPV_ARGS(&buffer.Receiver));
        if (FAILED(hr))
        {
            SetLastError(-124, hr);
            LogResult("Can't get IQELVideoReceiver interface: hr=0x%X - %s\r\n", hr);
            return;
        }
        hr = buffer.Object->QueryInterface(IID_PPV_ARGS(&buffer.Source));
        if (FAILED(hr))
        {
            SetLastError(-125, hr);
            LogResult("Can't get IQELVideoSource interface: hr=0x%X - %s\r\n", hr);
            return;
        }
    }
    hr = CoCreateInstance(CLSID_CTSDemuxer, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&FDemuxer));
    if (FAILED(hr))
    {
        SetLastError(-119, hr);
        LogResult("Can't get ITSDemuxer interface: hr=0x%X - %s\r\n", hr);
        return;
    }
    // Only the preview buffer is asked for time shift, and only once all the objects above exist.
    QueryBufferTimeShift(FPreviewReceiver.Get(), FTimeShift);
}

CATVTunerDevice::~CATVTunerDevice()
{
    // Held while the graph is stopped and the formats are freed, and released at the end of this
    // body, before the members, the lock among them, are destroyed.
    std::lock_guard state(FStateLock);
    StopAndReleaseGraph();
    FreeMediaTypes(FAudioFormats);
    FCurrentAudioMediaType = nullptr;
}

// --- Errors ---

void CATVTunerDevice::ClearLastError()
{
    // FErrorLock is separate from FStateLock because errors are set both by methods that hold the
    // state lock and by the pump's callback. It is taken last and held only for the copy; nothing
    // may ask for FStateLock while holding it.
    std::lock_guard lock(FErrorLock);
    FLastError = 0;
    FLastErrorText.clear();
}

void CATVTunerDevice::SetLastError(LONG number, const std::string& text)
{
    // Number and text change under one lock, so LastError can't return the number of one error
    // with the text of another.
    std::lock_guard lock(FErrorLock);
    FLastError = number;
    FLastErrorText = text;
}

void CATVTunerDevice::SetLastError(LONG number, HRESULT hr)
{
    // Takes no lock here; the overload it calls does.
    SetLastError(number, dshow::ErrorText(hr));
}

LONG CATVTunerDevice::LastErrorNumber()
{
    std::lock_guard lock(FErrorLock);
    return FLastError;
}

void CATVTunerDevice::LastError(LONG& number, std::string& text)
{
    std::lock_guard lock(FErrorLock);
    number = FLastError;
    text = FLastErrorText;
}

void CATVTunerDevice::LogResult(const char* format, HRESULT hr)
{
    // The format must take an integer first and a string second, as in "hr=0x%X - %s"; another
    // order would misread the arguments.
    Log().WriteLog(format, static_cast<int>(hr), dshow::ErrorText(hr).c_str());
}

// --- The device interface ---

HRESULT CATVTunerDevice::DetectDevices()
{
    std::lock_guard state(FStateLock);
    FCatalogue.DetectDevices();
    return S_OK;
}

void CATVTunerDevice::SetPendingDevice(ULONG index)
{
    std::lock_guard state(FStateLock);
    Log().WriteLog("\r\nput_deviceNum(#%d)\r\n", static_cast<int>(index));
    // Only noted here, without a range check. The pending values are wishes kept apart from the
    // applied ones, which have getters of their own.
    FPendingDevice = index;
}

HRESULT CATVTunerDevice::SelectVideoDevice(ULONG index)
{
    std::lock_guard state(FStateLock);
    // Taken after FStateLock; any code that needs both has to keep this order or risk a deadlock.
    // The reference to the list is used only while this lock is held.
    auto catalogue = FCatalogue.Lock();
    CaptureDeviceList& devices = FCatalogue.VideoDevices();
    // Refused before anything changes, so a bad index leaves the earlier selection in place.
    if (index >= devices.size())
        return E_INVALIDARG;
    FAppliedDevice = index;
    const std::shared_ptr<tagCaptureDevice>& device = devices[index];
    Log().WriteLog("Video Device selected: #%d - %s\r\n", static_cast<int>(index), device->DisplayName.c_str());
    if (device->OutputPins.empty())
    {
        Log().WriteLog("Video Device has not video formats!\r\n");
        // Owner and list are set or cleared together; a list left from the previous device would
        // offer formats this one doesn't have.
        FFormatOwner = nullptr;
        FFormatList = nullptr;
    }
    else
    {
        // FFormatList points into the device's first output pin, so sharing ownership keeps that
        // memory alive even if the catalogue drops the device.
        FFormatOwner = device;
        FFormatList = &device->OutputPins.front().MediaTypes;
    }
    return S_OK;
}

IUnknown* CATVTunerDevice::ControlObject(ULONG id)
{
    std::lock_guard state(FStateLock);
    IUnknown* object = nullptr;
    switch (id)
    {
    case DEVICE_CONTROL_PREVIEW_SOURCE:
        object = FPreviewSource.Get();
        break;
    case DEVICE_CONTROL_CAPTURE_SOURCE:
        object = FCaptureSource.Get();
        break;
    case DEVICE_CONTROL_PREVIEW_RECEIVER:
        object = FPreviewReceiver.Get();
        break;
    case DEVICE_CONTROL_CAPTURE_RECEIVER:
        object = FCaptureReceiver.Get();
        break;
    case DEVICE_CONTROL_MEDIA_EVENT:
        object = FMediaEvent.Get();
        break;
    case DEVICE_CONTROL_TS_DEMUXER:
        object = FDemuxer.Get();
        break;
    case DEVICE_CONTROL_TIMESHIFT:
        object = FTimeShift.Get();
        break;
    default:
        break;
    }
    // The caller gets a reference of its own and must release it. An unknown id, or an object that
    // was not made, gives null.
    if (object)
        object->AddRef();
    return object;
}

ULONG CATVTunerDevice::DeviceCount()
{
    return FCatalogue.VideoDeviceCount();
}

HRESULT CATVTunerDevice::DeviceName(ULONG index, std::string& name)
{
    return FCatalogue.VideoDeviceName(index, name);
}

HRESULT CATVTunerDevice::GetDevicePropertyPage(IUnknown** filter, IUnknown** page)
{
    std::lock_guard state(FStateLock);
    *page = nullptr;
    IBaseFilter* tuner = nullptr;
    // Without pages the method still returns S_OK with *page null and *filter untouched, so
    // callers have to test *page, not the result. With pages, Detach hands the reference on to the
    // caller.
    ComPtr<ISpecifyPropertyPages> pages = GetPropertyPages(FTVTunerFilter, &tuner);
    if (!pages)
        return S_OK;
    *page = pages.Detach();
    *filter = tuner;
    return S_OK;
}

bool CATVTunerDevice::IsDevicePropertySupported(ULONG property)
{
    std::lock_guard state(FStateLock);
    return property == DEVICE_PROPERTY_DROPPED_FRAMES && FDroppedFrames;
}

ULONG CATVTunerDevice::InputCount()
{
    std::lock_guard state(FStateLock);
    LONG count = 0;
    // A negative count is turned into 0, as the cast to ULONG would make it a huge number.
    if (!FTuner || FAILED(FTuner->get_NumInputConnections(&count)) || count < 0)
        return 0;
    return static_cast<ULONG>(count);
}

std::string CATVTunerDevice::InputName()
{
    std::lock_guard state(FStateLock);
    // Inputs count from 0 but are named from 1: pending input 0 is "Input 1". The name follows the
    // pending input, not the applied one.
    return "Input " + std::to_string(FPendingInput + 1);
}

void CATVTunerDevice::SetPendingInput(ULONG input)
{
    std::lock_guard state(FStateLock);
    FPendingInput = input;
}

void CATVTunerDevice::SetPendingInputType(ULONG type)
{
    std::lock_guard state(FStateLock);
    FPendingInputType = type;
}

void CATVTunerDevice::SetPendingOutputFormat(ULONG format)
{
    std::lock_guard state(FStateLock);
    FPendingOutputFormat = format;
}

ULONG CATVTunerDevice::OutputCount()
{
    std::lock_guard state(FStateLock);
    // Zero has two meanings: before initialization it comes with error -2, while a device without
    // formats gives 0 and sets no error.
    if (!(FState & DEVICE_STATE_INITIALIZED))
    {
        SetLastError(-2, "The device is not initialized.");
        return 0;
    }
    return FFormatList ? static_cast<ULONG>(FFormatList->size()) : 0;
}

const AM_MEDIA_TYPE* CATVTunerDevice::OutputMediaType(ULONG index)
{
    std::lock_guard state(FStateLock);
    // Points into the selected device's format list and is not a copy, so the caller must not free
    // it or keep it past the next selection. An index past the end gives null.
    return FFormatList && index < FFormatList->size() ? (*FFormatList)[index].MediaType : nullptr;
}

ULONG CATVTunerDevice::OutputAudioType()
{
    std::lock_guard state(FStateLock);
    return static_cast<ULONG>(FAudioType);
}

const AM_MEDIA_TYPE* CATVTunerDevice::OutputAudioMediaType()
{
    std::lock_guard state(FStateLock);
    return FCurrentAudioMediaType;
}

ULONG CATVTunerDevice::AppliedDevice()
{
    std::lock_guard state(FStateLock);
    return FAppliedDevice;
}

ULONG CATVTunerDevice::AppliedInput()
{
    std::lock_guard state(FStateLock);
    return FAppliedInput;
}

ULONG CATVTunerDevice::AppliedOutputFormat()
{
    std::lock_guard state(FStateLock);
    return FAppliedOutputFormat;
}

ULONG CATVTunerDevice::DroppedFrames()
{
    std::lock_guard state(FStateLock);
    // Cleared first so the caller can tell a true count of 0 from a failure: only the latter
    // leaves -132 behind. Without the dropped-frames interface the call fails as E_NOINTERFACE.
    ClearLastError();
    LONG count = 0;
    const HRESULT hr = FDroppedFrames ? FDroppedFrames->GetNumDropped(&count) : E_NOINTERFACE;
    if (FAILED(hr))
    {
        SetLastError(-132, hr);
        return 0;
    }
    return static_cast<ULONG>(count);
}

ULONG CATVTunerDevice::NotDroppedFrames()
{
    std::lock_guard state(FStateLock);
    ClearLastError();
    LONG count = 0;
    const HRESULT hr = FDroppedFrames ? FDroppedFrames->GetNumNotDropped(&count) : E_NOINTERFACE;
    if (FAILED(hr))
    {
        SetLastError(-132, hr);
        return 0;
    }
    return static_cast<ULONG>(count);
}

void CATVTunerDevice::OnDeviceChange(WPARAM wParam, LPARAM lParam, ULONG& result, ULONG& action, ULONG& index)
{
    // The result stays 1 on each path; action tells whether anything happened.
    result = 1;
    action = DEVICE_CHANGE_NONE;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    // The type must be checked before the cast below, because other kinds of broadcast have a
    // different layout after the common header.
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE)
        return;
    const auto* device = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE*>(lParam);
    if (device->dbcc_classguid != KSCATEGORY_CAPTURE)
        return;
    const std::string name = device->dbcc_name;
    // Taken only after the filtering, so unrelated messages never wait for the state lock.
    std::lock_guard state(FStateLock);
    if (wParam == DBT_DEVICEARRIVAL)
        action = FCatalogue.DeviceArrived(name, index);
    else if (wParam == DBT_DEVICEREMOVECOMPLETE)
    {
        action = FCatalogue.DeviceRemoved(name, index);
        // Later devices move down by one when an entry goes: with applied 3 and pending 2,
        // removing device 1 leaves 2 and 1. Only indexes greater than the removed one are lowered,
        // so neither can drop below 0.
        if (action == DEVICE_CHANGE_REMOVED)
        {
            // The indexes keep naming the same devices.
            if (index < FAppliedDevice)
                --FAppliedDevice;
            if (FPendingDevice > index)
                --FPendingDevice;
        }
    }
}

void CATVTunerDevice::SetLogFilePath(const std::string& path)
{
    Log().SetPath(path);
    // FLock, not FStateLock, guards the dump settings here and in the named parameters below.
    std::lock_guard lock(FLock);
    FDumpBase.FollowLogPath(path);
}

// --- Named parameters ---

void CATVTunerDevice::SetAdditionalParam(const std::string& name, const AdditionalParamValue& value)
{
    // An unknown name, or a value that doesn't convert to the wanted kind, changes nothing and is
    // not reported.
    if (name == "UseDeinterlace")
    {
        // The test asks whether the value is a flag at all, not whether it is true, so switching
        // off with false also gets through.
        if (const auto flag = value.Flag())
            FCatalogue.SetDeinterlace(*flag);
    }
    else if (name == "EnumAllDeviceFormats")
    {
        if (const auto flag = value.Flag())
            FCatalogue.SetFullFormatMode(*flag);
    }
    else if (name == "ATV_AudioDeviceNum")
    {
        // Audio choices are noted as pending like the video ones; the "ATV_Applied..." names of
        // GetAdditionalParam read the values in use.
        if (const auto number = value.Number())
        {
            std::lock_guard state(FStateLock);
            FPendingAudioDevice = *number;
        }
    }
    else if (name == "ATV_AudioDeviceInputNum")
    {
        if (const auto number = value.Number())
        {
            std::lock_guard state(FStateLock);
            FPendingAudioInput = *number;
        }
    }
    else if (name == "DumpFileName")
    {
        if (const auto text = value.Text())
        {
            std::lock_guard lock(FLock);
            FDumpBase.Choose(*text);
        }
    }
    else if (name == "WriteDump")
    {
        if (const auto flag = value.Flag())
        {
            std::lock_guard lock(FLock);
            FWriteDump = *flag;
        }
    }
}

HRESULT CATVTunerDevice::GetAdditionalParam(const std::string& name, VARIANT* value)
{
    // An unknown name falls through the chain and returns S_OK with value unwritten, so callers
    // should initialize it beforehand.
    if (name == "IsFirstVideoFrameArrived")
        com::PutBool(value, FPreviewSampleCount != 0);
    else if (name == "UseDeinterlace")
        com::PutBool(value, FCatalogue.Deinterlace());
    else if (name == "EnumAllDeviceFormats")
        com::PutBool(value, FCatalogue.FullFormatMode());
    else if (name == "WriteDump")
    {
        std::lock_guard lock(FLock);
        com::PutBool(value, FWriteDump);
    }
    else if (name == "ATV_DeviceType")
    {
        std::lock_guard state(FStateLock);
        BYTE type = 0;
        // Describes the pending device. If the lookup fails, value is left as it was and the
        // method still returns S_OK.
        if (SUCCEEDED(FCatalogue.VideoDeviceType(FPendingDevice, type)))
            com::PutNumber(value, type);
    }
    else if (name == "ATV_AudioDevicesCount")
        com::PutNumber(value, FCatalogue.AudioDeviceCount());
    else if (name == "ATV_AudioDeviceNum" || name == "ATV_AppliedAudioDeviceNum" || name == "ATV_AudioDeviceInputNum" ||
             name == "ATV_AppliedAudioDeviceInputNum")
    {
        std::lock_guard state(FStateLock);
        // The last arm has no test and relies on the condition above; a name added there needs an
        // arm here, or it would answer with the applied input.
        com::PutNumber(value, name == "ATV_AudioDeviceNum"          ? FPendingAudioDevice
                              : name == "ATV_AppliedAudioDeviceNum" ? FAppliedAudioDevice
                              : name == "ATV_AudioDeviceInputNum"   ? FPendingAudioInput
                                                                    : FAppliedAudioInput);
    }
    else if (name == "ATV_AudioDeviceName" || name == "ATV_AudioDeviceInputsCount" ||
             name == "ATV_AudioDeviceInputName")
    {
        std::lock_guard state(FStateLock);
        std::string text;
        ULONG count = 0;
        HRESULT hr = S_OK;
        // Works the same way: the final else stands for "ATV_AudioDeviceInputName". All three
        // describe the pending audio device, so that has to be set first.
        if (name == "ATV_AudioDeviceName")
            hr = FCatalogue.AudioDeviceName(FPendingAudioDevice, text);
        else if (name == "ATV_AudioDeviceInputsCount")
            hr = FCatalogue.AudioDeviceInputCount(FPendingAudioDevice, count);
        else
            hr = FCatalogue.AudioDeviceInputName(FPendingAudioDevice, FPendingAudioInput, text);
        // Here a failed lookup is passed on to the caller, before value is written.
        if (FAILED(hr))
            return hr;
        if (name == "ATV_AudioDeviceInputsCount")
            com::PutNumber(value, count);
        else
            com::PutText(value, text);
    }
    return S_OK;
}

// --- For the tests and diagnostics ---

bool CATVTunerDevice::CaptureThreadRunning()
{
    std::lock_guard state(FStateLock);
    // The thread object can exist without running, so both are tested.
    return FCaptureThread && FCaptureThread->Running();
}

bool CATVTunerDevice::GraphExists()
{
    std::lock_guard state(FStateLock);
    // One remaining member is enough for true, so false means the whole graph has been released,
    // not just its main object.
    return FGraph || FBuilder || FMediaControl || FCaptureFilter || FTuner || FDecoder || FCrossbarFilter ||
           FTVTunerFilter || FEncoderFilter || FRouter || FGrabberFilter;
}

ULONG CATVTunerDevice::ConsecutiveTimeOuts()
{
    std::lock_guard state(FStateLock);
    // Zero also when there is no capture thread.
    return FCaptureThread ? FCaptureThread->ConsecutiveTimeOuts() : 0;
}

std::uint64_t CATVTunerDevice::DroppedSamples()
{
    // The pump's counter is read under FLock, so this call doesn't wait for a long operation that
    // holds FStateLock.
    std::lock_guard lock(FLock);
    return FPump.DroppedSamples();
}
