#pragma once
// The analog device catalogue: finds the analog TV capture devices and the companion filters
// their graphs need (crossbars, TV tuners, TV audio filters, hardware encoders and multiplexers,
// and the audio capture devices whose sound a card without its own sound uses), decides which
// capture devices are TV tuners and what they deliver (the device type), records every pin with
// its media types, writes what it finds to the server's capture log, and follows devices that are
// plugged in and pulled out. It also owns the capture log.
//
// Device types: 1 and 2 for cards whose capture pin, or an encoder behind it, delivers an MPEG-2
// program or transport stream; a card with a decoder and a tuner input but only uncompressed
// pictures is listed too, typed 3 or 4 by DetectDeviceType (whether its capture filter delivers
// sound), with its recognised uncompressed formats.
//
// Threads: detection runs on the tuner control's operation thread, device changes on its window
// thread, and the engine reads the lists while it builds a graph. One lock keeps them apart: the
// engine holds it (Lock()) for as long as it reads the lists; every operation here takes it. The
// capture thread reads only the log and the deinterlace flag.

#include "analog/CaptureDeviceRecords.h"
#include "common/CaptureLog.h"
#include "dshow/graph/GraphInterfaces.h"

#include <atomic>
#include <mutex>
#include <string>

class CCaptureDeviceList
{
public:
    // What the tuner test found.
    enum class TunerTest
    {
        Failed,
        Passed,       // an MPEG-2 stream: type 1 or 2
        NoMpegStream, // a decoder and a tuner input, uncompressed pictures only
    };

    CCaptureDeviceList() = default;
    // Empties the video and audio device lists, closes the log with its footer, empties the rest.
    ~CCaptureDeviceList();
    CCaptureDeviceList(const CCaptureDeviceList&) = delete;
    CCaptureDeviceList& operator=(const CCaptureDeviceList&) = delete;

    // guarded by FLock: every list below (recursive: operations call one another).
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(FLock); }

    CaptureLog& Log() { return FLog; }
    bool FullFormatMode() const { return FFullFormatMode; }
    void SetFullFormatMode(bool on) { FFullFormatMode = on; }
    bool Deinterlace() const { return FDeinterlace; }
    void SetDeinterlace(bool on) { FDeinterlace = on; }

    // Opens the log, rebuilds every list; true when the video-capture category held a device.
    bool DetectDevices();
    // Fills the list from one category; true when it is not empty afterwards.
    bool EnumerateCategory(CaptureDeviceList& list, const GUID& category);
    // direction: PIN_LIST_INPUT or PIN_LIST_OUTPUT.
    void EnumeratePins(IBaseFilter* filter, int direction, std::vector<tagCapturePin>& pins);
    TunerTest IsSupportedTVTuner(IMoniker* moniker, std::vector<tagCapturePin>& inputs,
                                 std::vector<tagCapturePin>& outputs, const CaptureDeviceList& encoders, BYTE& type);
    bool CheckVideoInputPins(IMoniker* moniker);
    // 1 program stream, 2 transport stream, 0 none.
    BYTE ProbeHWEncoder(IBaseFilter* captureFilter, const CaptureDeviceList& encoders);
    // 0, 3 or 4 for the device at that position of the video device list.
    BYTE DetectDeviceType(ULONG index);
    // The graph of a device of this name is run once; false when it does not run.
    bool LiveProbe(IMoniker* moniker, const std::string& name);
    void EnumerateEncoders(CaptureDeviceList& list);
    void EnumerateCrossbars();
    void EnumerateTVTuners();
    void EnumerateTVAudio();
    void EnumerateAudioDevices();
    static void ClearDeviceList(CaptureDeviceList& list);

    // A device interface arrived (lower-cased path): 1 when a supported device was appended, its
    // position in index; else 0.
    ULONG DeviceArrived(const std::string& interfaceName, ULONG& index);
    // A device interface was removed: 2 when a listed device went, its former position in index.
    ULONG DeviceRemoved(const std::string& interfaceName, ULONG& index);

    // Lists, read and changed under Lock().
    CaptureDeviceList& VideoDevices() { return FVideoDevices; }
    CaptureDeviceList& AudioDevices() { return FAudioDevices; }
    CaptureDeviceList& Encoders() { return FEncoders; }
    CaptureDeviceList& Crossbars() { return FCrossbars; }
    CaptureDeviceList& TVTuners() { return FTVTuners; }
    CaptureDeviceList& TVAudio() { return FTVAudio; }

    // Read accessors; E_INVALIDARG outside the lists.
    ULONG VideoDeviceCount();
    HRESULT VideoDeviceName(ULONG index, std::string& name);
    HRESULT VideoDeviceType(ULONG index, BYTE& type);
    ULONG AudioDeviceCount();
    HRESULT AudioDeviceName(ULONG index, std::string& name);
    HRESULT AudioDeviceInputCount(ULONG index, ULONG& count);
    HRESULT AudioDeviceInputName(ULONG index, ULONG input, std::string& name);

    // 0 when a connection was made, 1 otherwise.
    static int ConnectFiltersDirect(IFilterGraph* graph, IBaseFilter* upstream, IBaseFilter* downstream,
                                    bool stopAtFirst);
    // The pin at that position among the filter's pins of that direction, or null.
    static ComPtr<IPin> GetPin(IBaseFilter* filter, PIN_DIRECTION direction, ULONG index);
    static bool GetPinCategory(IPin* pin, GUID& category);
    // The moniker's filter, or null.
    static ComPtr<IBaseFilter> Bind(IMoniker* moniker, HRESULT* result = nullptr);

private:
    // Lists the pins of a companion category's entries with the log text of that category.
    void EnumerateCompanions(CaptureDeviceList& list, const GUID& category, const char* foundText);
    // Writes a text whose format takes the result and its message text ("hr=0x%X - %s").
    void LogResult(const char* format, HRESULT hr);

    std::recursive_mutex FLock; // guarded by FLock: the six device lists
    CaptureDeviceList FVideoDevices;
    CaptureDeviceList FAudioDevices;
    std::atomic<bool> FFullFormatMode{false};
    std::atomic<bool> FDeinterlace{false};
    CaptureLog FLog;
    CaptureDeviceList FEncoders;
    CaptureDeviceList FCrossbars;
    CaptureDeviceList FTVTuners;
    CaptureDeviceList FTVAudio;
};
