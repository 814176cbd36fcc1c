#pragma once
// The program's handle on the analog capture server of the current tuner (IVantorATV), made by
// CHestanWrapper::CreateATVWrapper while an analog tuner runs and owned by its caller. It serves
// as an IVantorATV reference (every member of the interface through ->), and adds the tuner-input
// operations of the tuner control, channel changes that restart the preview, property pages and
// the audio-device selection of device type 4 (sound from a separate audio capture device).

#include "com/ComPtr.h"
#include "vcl/System.h"
#include "win/WinTypes.h"

#include <cstdint>

class CHestanWrapper;
struct IUnknown;
struct IVantorATV;

class CATVControlWrapper
{
public:
    // Takes a reference on the server's IVantorATV (queried from Server) and asks the tuner
    // control for "ATV_DeviceType". Tuner may be null: the tuner-input operations then give
    // their neutral values.
    CATVControlWrapper(CHestanWrapper* Tuner, IUnknown* Server);
    ~CATVControlWrapper();
    CATVControlWrapper(const CATVControlWrapper&) = delete;
    CATVControlWrapper& operator=(const CATVControlWrapper&) = delete;

    // The server's interface (no added reference); null when the object offered none.
    IVantorATV* Server() const;
    IVantorATV* operator->() const { return Server(); }
    operator IVantorATV*() const { return Server(); }

    // Tuner and channel.
    HRESULT ApplyTunerSettings();
    bool IsSignalPresent();
    void SetTunerInputNum(int Index);
    int GetTunerInputCount();
    String GetTunerInputName();
    int GetAppliedTunerInputNum();
    void SetTVTunerModeNum(int Mode);
    int GetTVTunerModeCount();
    String GetTVTunerModeName();
    int GetAppliedTVTunerModeNum();
    int GetTunerInputMode();
    void SetTunerInputMode(int Mode);
    int GetChannelNum();
    // Outside a scan the preview is stopped around the change and started again; the result is
    // that of the last call.
    bool SetChannelNum(int Channel);
    void BeginScan() { FScanning = true; }
    void EndScan() { FScanning = false; }
    // 1 program stream, 2 transport stream, 3 uncompressed with sound through the capture
    // filter, 4 uncompressed with sound from a separate audio device; 0 unknown (asked again).
    int GetDeviceType();
    // Kinds of property page: 0 tuner, 1 encoder, 2 video, 3 audio.
    bool IsPropertyPageAvailable(int Kind);
    // Shows the kind's pages in a property frame owned by the window; false when there are none,
    // when no frame is installed or the frame fails. Success makes the stream format be read again.
    bool ShowPropertyPage(HWND Owner, int Kind);

    // Audio device of device type 4; other types ask nothing and give 0, -1 or empty.
    int GetAudioDevicesCount();
    int GetAudioDeviceNum();
    int GetAppliedAudioDeviceNum();
    String GetAudioDeviceName();
    int GetAudioDeviceInputsCount();
    int GetAudioDeviceInputNum();
    int GetAppliedAudioDeviceInputNum();
    String GetAudioDeviceInputName();
    // Index below the count and different from the one stored; negative indexes are refused.
    void SetAudioDeviceNum(int Index);
    void SetAudioDeviceInputNum(int Index);

private:
    // Asks the server for a VT_UI4 named value; a reply of that type replaces the stored value.
    int AskNumber(const char* Name, std::int32_t& Stored);
    String AskText(const char* Name);
    void ReadDeviceType();

    ComPtr<IVantorATV> FServer;
    CHestanWrapper* FTuner = nullptr;
    bool FScanning = false;
    std::uint8_t FDeviceType = 0;
    std::int32_t FAudioDevicesCount = -1;
    std::int32_t FAudioDevice = -1;
    std::int32_t FAppliedAudioDevice = -1;
    std::int32_t FAudioInputsCount = -1;
    std::int32_t FAudioInput = -1;
    std::int32_t FAppliedAudioInput = -1;
};
