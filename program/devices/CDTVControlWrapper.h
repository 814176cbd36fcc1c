#pragma once
// The program's handle on the digital capture server of the current tuner (IVantorDTV), made by
// CHestanWrapper::CreateDTVWrapper while a digital tuner runs and owned by its caller. Its first
// member is the server's interface, and it serves as an IVantorDTV reference (every member of the
// interface through ->). It holds the server's stream control (services of the tuned transport
// stream, preview and capture selection), the settings interface of the tuner's standard and the
// properties of the service selected last (CPSProperties); it selects services for preview and
// recording, applies new tuning without losing the preview, and shows the property pages.
//
// A service is selected with one-element VT_UI1 arrays: service and audio stream indexes above
// 255 cannot be passed and are refused.

#include "com/ComPtr.h"
#include "vcl/System.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <memory>

class CHestanWrapper;
struct IATSCSettings;
struct IDVBCSettings;
struct IDVBSSettings;
struct IDVBTSettings;
struct ITransportStreamControl;
struct IUnknown;
struct IVantorDTV;
struct __tagXMLInfo;

class CDTVControlWrapper
{
public:
    // The properties of the current service, read from the stream control.
    class CPSProperties
    {
    public:
        explicit CPSProperties(CDTVControlWrapper* Owner) : owner(Owner) {}

        // Reads the service's values in the documented order, then the previewed audio stream.
        void Refresh(ITransportStreamControl* StreamControl);
        // Puts the audio stream on the stream control and reads back index, name and PID.
        void SelectAudioStream(int Index);
        // Selects the audio stream and rebuilds preview and capture with it, the preview left as
        // it was.
        void SetAudioStream(int Index);

        CDTVControlWrapper* owner;
        String name;
        String provider;
        bool scrambled = true;
        std::int32_t serviceType = -1;
        std::int32_t serviceID = 0;
        std::int32_t pmtPID = 0;
        std::int32_t pcrPID = 0;
        std::int32_t teletextPID = 0;
        std::int32_t videoPID = 0;
        std::int32_t audioPID = 0;
        std::int32_t audioStreamsCount = 0;
        std::int32_t previewedAudioStream = -1;
        std::int32_t audioStreamIndex = -1;
        String audioStreamName;
    };

    // Takes a reference on the server's IVantorDTV (queried from Server) and queries its stream
    // control.
    CDTVControlWrapper(CHestanWrapper* Tuner, IUnknown* Server);
    // Releases the settings interfaces, the stream control and the server.
    ~CDTVControlWrapper();
    CDTVControlWrapper(const CDTVControlWrapper&) = delete;
    CDTVControlWrapper& operator=(const CDTVControlWrapper&) = delete;

    IVantorDTV* Server() const;
    IVantorDTV* operator->() const { return Server(); }
    operator IVantorDTV*() const { return Server(); }

    // The settings interface of the tuner's standard; null (and a held one dropped) for another.
    IATSCSettings* GetATSCSettings();
    IDVBSSettings* GetDVBSSettings();
    IDVBTSettings* GetDVBTSettings();
    IDVBCSettings* GetDVBCSettings();

    // The server's `digitalTVType` (1 ATSC, 2 DVB-S, 3 DVB-T, 4 DVB-C; 0 unknown), and its signal
    // (`signalQuality`, `signalStrength`; false and both 0 when the server does not answer).
    int GetDigitalTVType();
    bool GetSignalInfo(int& Quality, int& Strength);

    void SetSingleProgramMode(bool On);
    bool IsSingleProgramMode() const { return FSingleProgramMode; }
    // Retunes to the settings put into the settings interface, the preview restarted as it was.
    void ApplySettings();
    int GetNetworkID();
    int GetServicesCount();
    // The service previewed (single-program mode: the stream control's channel); -1 none.
    int GetCurrentService();
    void SelectService(int ServiceIndex);
    // Previews and captures the service with the audio stream; the service already selected keeps
    // its pipelines (and its audio stream) and only has a preview left off started again; the
    // service properties are read either way.
    void SelectServiceAndAudio(int ServiceIndex, int AudioStreamIndex);
    CPSProperties* GetCPSProperties();
    // The stream control's `transportStreamID`; 0 without one.
    int GetTransportStreamID();
    // The server's stream control (no added reference): services, selection and the programme
    // information of the current service; null when the server offers none.
    ITransportStreamControl* GetStreamControl() const { return FStreamControl.Get(); }
    // Kinds: 0 tuner, 2 video.
    bool IsPropertyPageAvailable(int Kind);
    bool ShowPropertyPage(HWND Owner, int Kind);

    // The network-file step of a new wrapper (CHestanWrapper::CreateDTVWrapper) on the four
    // records in the order DVB-S, DVB-T, DVB-C, ATSC: the standard's file handed to its settings
    // interface (DVB-S every time, the others once while not loaded). False when the settings
    // interface of the standard is missing.
    bool LoadNetworkFiles(__tagXMLInfo* XMLInfo);
    // The standard (`digitalTVType`) of a digital server object; 0 when it tells none.
    static int StandardOf(IUnknown* Server);

private:
    void RequeryStreamControl();
    // A network file the server did not take: the file and the server's reason to the log and
    // the debugger output.
    void TellNotLoaded(const String& Path);
    // Both selections set to one service and audio stream.
    bool PutSelection(int ServiceIndex, int AudioStreamIndex);
    CPSProperties* Properties();

    ComPtr<IVantorDTV> FServer;
    ComPtr<ITransportStreamControl> FStreamControl;
    CHestanWrapper* FTuner = nullptr;
    bool FSingleProgramMode = false;
    ComPtr<IATSCSettings> FATSCSettings;
    ComPtr<IDVBSSettings> FDVBSSettings;
    ComPtr<IDVBTSettings> FDVBTSettings;
    ComPtr<IDVBCSettings> FDVBCSettings;
    std::unique_ptr<CPSProperties> FProperties;
};
