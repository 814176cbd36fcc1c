/*
 * Drives a digital capture server through COM: it finds the stream control and the settings
 * interface of the running standard, hands over network files, and selects services and audio
 * streams. A selection stops the tuner's preview, writes the service and audio indexes to the
 * stream control, and then reads the service's values into the CPSProperties object. The stream
 * control is queried again after a retune and before a selection with audio, so the other methods
 * work on whichever one was found last. Without a server or stream control the getters give
 * neutral values such as 0, -1 or null.
 */
#include "devices/CDTVControlWrapper.h"

#include "com/ValueHolders.h"
#include "common/QELVantorDevice.h"
#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "devices/PropertyFrame.h"
#include "digital/IVantorDTV.h"
#include "win/DebugOutput.h"

using com::OwnedBstr;

namespace
{
// A one-dimensional VT_UI1 array with lower bound 0, destroyed at the end of the scope.
class ByteArray
{
public:
    ByteArray() = default;
    // The array can be null when it cannot be created; First then gives -1.
    explicit ByteArray(BYTE Value) : FArray(SafeArrayCreateVector(VT_UI1, 0, 1))
    {
        LONG Index = 0;
        if (FArray)
            SafeArrayPutElement(FArray, &Index, &Value);
    }
    ~ByteArray() { SafeArrayDestroy(FArray); }
    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;

    SAFEARRAY* Get() const { return FArray; }
    // For an array that is still empty: the callee's array replaces the pointer and is destroyed
    // by this object, while an array already held would be lost.
    SAFEARRAY** Out() { return &FArray; }
    // The first element; -1 without an array or element.
    int First() const
    {
        BYTE Value = 0;
        LONG Index = 0;
        if (!FArray || FAILED(SafeArrayGetElement(FArray, &Index, &Value)))
            return -1;
        return Value;
    }

private:
    SAFEARRAY* FArray = nullptr;
};

// An index that one element of a VT_UI1 array can carry.
bool FitsByte(int Index)
{
    return Index >= 0 && Index <= 255;
}

LONG ReadLong(ITransportStreamControl* Control, HRESULT (STDMETHODCALLTYPE ITransportStreamControl::*Getter)(LONG*),
              LONG Default)
{
    LONG Value = Default;
    // The default is returned explicitly, so a value written by a getter that then fails is not
    // used.
    if (FAILED((Control->*Getter)(&Value)))
        return Default;
    return Value;
}

String ReadText(ITransportStreamControl* Control, HRESULT (STDMETHODCALLTYPE ITransportStreamControl::*Getter)(BSTR*))
{
    BSTR Text = nullptr;
    if (FAILED((Control->*Getter)(&Text)))
        return String();
    return com::TakeText(Text);
}
} // namespace

CDTVControlWrapper::CDTVControlWrapper(CHestanWrapper* Tuner, IUnknown* Server) : FTuner(Tuner)
{
    // When the server is null or lacks the interface, FServer stays null and the requery below
    // finds no stream control.
    if (Server)
        Server->QueryInterface(IID_PPV_ARGS(&FServer));
    RequeryStreamControl();
}

CDTVControlWrapper::~CDTVControlWrapper()
{
    // Interfaces obtained from the server are released before the server itself; a newly added one
    // belongs in this part too.
    FATSCSettings = nullptr;
    FDVBSSettings = nullptr;
    FDVBTSettings = nullptr;
    FDVBCSettings = nullptr;
    FStreamControl = nullptr;
    FServer = nullptr;
    FProperties.reset();
}

IVantorDTV* CDTVControlWrapper::Server() const
{
    return FServer.Get();
}

void CDTVControlWrapper::RequeryStreamControl()
{
    // Dropped first, so that a failed query leaves null and not the control of an earlier tuning.
    FStreamControl = nullptr;
    if (FServer)
        FServer.As(FStreamControl);
}

int CDTVControlWrapper::GetDigitalTVType()
{
    LONG Type = 0;
    return FServer && SUCCEEDED(FServer->get_digitalTVType(&Type)) ? Type : 0;
}

bool CDTVControlWrapper::GetSignalInfo(int& Quality, int& Strength)
{
    LONG QualityValue = 0;
    LONG StrengthValue = 0;
    // Both results are cleared first and filled only when both reads succeed, so a caller does not
    // get a quality without its strength.
    Quality = 0;
    Strength = 0;
    if (!FServer || FAILED(FServer->get_signalQuality(&QualityValue)) ||
        FAILED(FServer->get_signalStrength(&StrengthValue)))
        return false;
    Quality = QualityValue;
    Strength = StrengthValue;
    return true;
}

int CDTVControlWrapper::StandardOf(IUnknown* Server)
{
    // A temporary interface that is released on return; no wrapper is needed to ask an object for
    // its standard.
    ComPtr<IVantorDTV> Digital;
    LONG Type = 0;
    if (!Server || FAILED(Server->QueryInterface(IID_PPV_ARGS(&Digital))) || !Digital ||
        FAILED(Digital->get_digitalTVType(&Type)))
        return 0;
    return Type;
}

namespace
{
// The cached settings interface of one standard: fetched when the tuner has it, dropped otherwise.
template <class Settings>
Settings* StandardSettings(IVantorDTV* Server, ComPtr<Settings>& Cached, LONG Standard,
                           HRESULT (STDMETHODCALLTYPE IVantorDTV::*Getter)(Settings**))
{
    // The type is asked at every call, so a change of standard is noticed. The returned pointer is
    // lent: the cache holds the reference, and it ends when the same getter is called under
    // another standard. For example, a held DVB-T interface is dropped by the next GetDVBTSettings
    // once the type is 2, but not by GetDVBSSettings.
    LONG Type = 0;
    if (!Server || FAILED(Server->get_digitalTVType(&Type)) || Type != Standard)
    {
        Cached = nullptr;
        return nullptr;
    }
    // A failed fetch leaves nothing cached, so the next call tries again.
    if (!Cached && FAILED((Server->*Getter)(&Cached)))
        Cached = nullptr;
    return Cached.Get();
}
} // namespace

IATSCSettings* CDTVControlWrapper::GetATSCSettings()
{
    return StandardSettings(FServer.Get(), FATSCSettings, DTV_TYPE_ATSC, &IVantorDTV::GetATSCInterface);
}

IDVBSSettings* CDTVControlWrapper::GetDVBSSettings()
{
    return StandardSettings(FServer.Get(), FDVBSSettings, DTV_TYPE_DVBS, &IVantorDTV::GetDVBSInterface);
}

IDVBTSettings* CDTVControlWrapper::GetDVBTSettings()
{
    return StandardSettings(FServer.Get(), FDVBTSettings, DTV_TYPE_DVBT, &IVantorDTV::GetDVBTInterface);
}

IDVBCSettings* CDTVControlWrapper::GetDVBCSettings()
{
    return StandardSettings(FServer.Get(), FDVBCSettings, DTV_TYPE_DVBC, &IVantorDTV::GetDVBCInterface);
}

void CDTVControlWrapper::TellNotLoaded(const String& Path)
{
    // Without its network file the tuner shows only "No video data": the log and standard error
    // say which file it was and, when the server knows, why.
    ComPtr<IQELVantorDevice> Device;
    LONG Number = 0;
    BSTR Why = nullptr;
    if (FServer && SUCCEEDED(FServer->QueryInterface(IID_PPV_ARGS(&Device))) && Device)
        Device->GetLastError(&Number, &Why);
    // The server's reason names the file.
    const bool Told = Why != nullptr;
    const String Reason = com::TakeText(Why);
    const String Line = "network file not loaded: " + (Told ? Reason : "\"" + Path + "\"");
    // The log is skipped while there is no data module; the line still goes out below.
    if (AppDataModule)
        AppDataModule->WriteLog(Line);
    WriteErrorLine(Line.c_str());
}

bool CDTVControlWrapper::LoadNetworkFiles(__tagXMLInfo* XMLInfo)
{
    // Hands the file to the interface once while it is not loaded and a path is known.
    auto LoadOnce = [this](auto* Settings, __tagXMLInfo& Info) {
        // Only a missing interface gives false. A file that fails to load is reported through
        // TellNotLoaded and still gives true, so callers must look at Info.loaded for the outcome.
        if (!Settings)
            return false;
        if (Info.loaded || Info.path.empty())
            return true;
        OwnedBstr Path(Info.path);
        VARIANT_BOOL Loaded = VARIANT_FALSE;
        // The call must succeed and the flag must be set. The flag is compared with VARIANT_FALSE
        // because VARIANT_TRUE is -1, not 1. After a failure loaded stays false, so a later call
        // with the same record tries the file again.
        Info.loaded = SUCCEEDED(Settings->LoadNetworksInfoXML(Path.Get(), &Loaded)) && Loaded != VARIANT_FALSE;
        if (!Info.loaded)
            TellNotLoaded(Info.path);
        return true;
    };
    LONG Type = 0;
    // A server that is absent or does not tell its type has no file to receive, which counts as
    // success, as does an unknown standard below.
    if (!FServer || FAILED(FServer->get_digitalTVType(&Type)))
        return true;
    switch (Type)
    {
    case DTV_TYPE_ATSC:
        return LoadOnce(GetATSCSettings(), XMLInfo[CHestanWrapper::XML_ATSC]);
    case DTV_TYPE_DVBS:
    {
        // The transponder file goes to the satellite settings at every creation.
        IDVBSSettings* Settings = GetDVBSSettings();
        if (!Settings)
            return false;
        __tagXMLInfo& Info = XMLInfo[CHestanWrapper::XML_DVBS];
        OwnedBstr Path(Info.path);
        VARIANT_BOOL Loaded = VARIANT_FALSE;
        // The loaded mark is overwritten here without being consulted, so it tells the outcome of
        // the latest handover only.
        Info.loaded = SUCCEEDED(Settings->LoadTranspondersInfoXML(Path.Get(), &Loaded)) && Loaded != VARIANT_FALSE;
        if (!Info.loaded)
            TellNotLoaded(Info.path);
        return true;
    }
    case DTV_TYPE_DVBT:
        return LoadOnce(GetDVBTSettings(), XMLInfo[CHestanWrapper::XML_DVBT]);
    case DTV_TYPE_DVBC:
        return LoadOnce(GetDVBCSettings(), XMLInfo[CHestanWrapper::XML_DVBC]);
    default:
        return true;
    }
}

void CDTVControlWrapper::SetSingleProgramMode(bool On)
{
    // Without a stream control the mode stays as it was. Setting it changes only how later calls
    // read and select services; nothing is retuned here.
    if (FStreamControl)
        FSingleProgramMode = On;
}

void CDTVControlWrapper::ApplySettings()
{
    if (!FTuner)
        return;
    // The preview state is read before the preview is stopped, since afterwards it would read as
    // off.
    const bool WasPreviewing = FTuner->IsPreviewOn();
    FTuner->SetPreview(false);
    FTuner->ApplyTunerSettings();
    // The control is fetched anew after the retune, and the service check below asks this new one.
    RequeryStreamControl();
    // The earlier state comes back only outside single-program mode and with a service selected;
    // otherwise the preview stays off.
    if (!FSingleProgramMode && GetCurrentService() >= 0)
        FTuner->SetPreview(WasPreviewing);
}

int CDTVControlWrapper::GetNetworkID()
{
    return FStreamControl ? ReadLong(FStreamControl.Get(), &ITransportStreamControl::get_networkID, 0) : 0;
}

int CDTVControlWrapper::GetServicesCount()
{
    return FStreamControl ? ReadLong(FStreamControl.Get(), &ITransportStreamControl::get_channelsCount, 0) : 0;
}

int CDTVControlWrapper::GetTransportStreamID()
{
    return FStreamControl ? ReadLong(FStreamControl.Get(), &ITransportStreamControl::get_transportStreamID, 0) : 0;
}

int CDTVControlWrapper::GetCurrentService()
{
    if (!FStreamControl)
        return -1;
    if (FSingleProgramMode)
        return ReadLong(FStreamControl.Get(), &ITransportStreamControl::get_channelNum, -1);
    // Outside single-program mode the current service is the first element of the preview
    // selection; an empty selection gives -1, as a failed call does.
    ByteArray Services;
    ByteArray AudioStreams;
    if (FAILED(FStreamControl->GetPreviewChannels(Services.Out(), AudioStreams.Out())))
        return -1;
    return Services.First();
}

bool CDTVControlWrapper::PutSelection(int ServiceIndex, int AudioStreamIndex)
{
    // Callers must have checked the stream control and passed both indexes through FitsByte: the
    // cast would turn 256 into 0 and select another service. The capture selection is written even
    // when the preview one fails, and the result is true only when both succeed.
    ByteArray Services(static_cast<BYTE>(ServiceIndex));
    ByteArray AudioStreams(static_cast<BYTE>(AudioStreamIndex));
    const bool Preview = SUCCEEDED(FStreamControl->SetPreviewChannels(Services.Get(), AudioStreams.Get()));
    const bool Capture = SUCCEEDED(FStreamControl->SetCaptureChannels(Services.Get(), AudioStreams.Get()));
    return Preview && Capture;
}

CDTVControlWrapper::CPSProperties* CDTVControlWrapper::Properties()
{
    // Created at the first service selection, which is why GetCPSProperties gives null before
    // that.
    if (!FProperties)
        FProperties = std::make_unique<CPSProperties>(this);
    return FProperties.get();
}

void CDTVControlWrapper::SelectService(int ServiceIndex)
{
    if (!FStreamControl || !FTuner)
        return;
    if (FSingleProgramMode)
    {
        // In this mode the service is one channel number, not a pair of arrays, so the byte limit
        // does not apply. The preview is left off.
        FTuner->SetPreview(false);
        FStreamControl->put_channelNum(ServiceIndex);
    }
    else if (FitsByte(ServiceIndex) && ServiceIndex != GetCurrentService())
    {
        // The selection is written while the preview is off, and the receivers are acquired only
        // once it is on again. SelectServiceAndAudio keeps the same order.
        FTuner->SetPreview(false);
        PutSelection(ServiceIndex, 0);
        FTuner->SetPreview(true);
        FTuner->AcquireReceivers();
    }
    Properties()->Refresh(FStreamControl.Get());
}

void CDTVControlWrapper::SelectServiceAndAudio(int ServiceIndex, int AudioStreamIndex)
{
    // Queried before the checks, so a control the server offers only by now is found, and one it
    // no longer offers is not used.
    RequeryStreamControl();
    if (!FStreamControl || !FTuner || !FitsByte(ServiceIndex) || !FitsByte(AudioStreamIndex))
        return;
    if (ServiceIndex == GetCurrentService())
    {
        // The service is the one already selected: a preview a scan left off starts again, so the
        // chosen service shows. Its properties are read all the same: the service may have been
        // selected through another wrapper (the start, the settings window's scan), and the
        // channel properties show what this wrapper's properties hold.
        FTuner->StartPreviewLeftOff();
        Properties()->Refresh(FStreamControl.Get());
        return;
    }
    // The player source is dropped between stopping the preview and changing the selection, so it
    // does not outlast the old service.
    FTuner->SetPreview(false);
    FTuner->DropPlayerSource();
    PutSelection(ServiceIndex, AudioStreamIndex);
    FTuner->SetPreview(true);
    FTuner->AcquireReceivers();
    Properties()->Refresh(FStreamControl.Get());
}

CDTVControlWrapper::CPSProperties* CDTVControlWrapper::GetCPSProperties()
{
    return FStreamControl ? FProperties.get() : nullptr;
}

bool CDTVControlWrapper::IsPropertyPageAvailable(int Kind)
{
    VARIANT_BOOL Available = VARIANT_FALSE;
    if (!FServer)
        return false;
    // Other kinds, 1 included, have no page and give false.
    if (Kind == 0)
        return SUCCEEDED(FServer->get_tunerPropertyPageAvailable(&Available)) && Available != VARIANT_FALSE;
    if (Kind == 2)
        return SUCCEEDED(FServer->get_videoPropertyPageAvailable(&Available)) && Available != VARIANT_FALSE;
    return false;
}

bool CDTVControlWrapper::ShowPropertyPage(HWND Owner, int Kind)
{
    // This also ensures that FServer is not null for the call below.
    if (!IsPropertyPageAvailable(Kind))
        return false;
    ComPtr<IUnknown> Filter;
    ComPtr<IUnknown> PageSource;
    // The video page comes from the server and the tuner page through the tuner. Without a tuner
    // E_POINTER stands in as the result, so no frame is shown.
    const HRESULT Result = Kind == 2 ? FServer->GetVideoPropertyPage(&Filter, &PageSource)
                                     : (FTuner ? FTuner->GetTunerPropertyPage(&Filter, &PageSource) : E_POINTER);
    const bool Shown = SUCCEEDED(Result) && devices::ShowPropertyFrame(Owner, Filter.Get(), PageSource.Get());
    // Formats are reset only after a page was really shown; a failed attempt leaves them alone.
    if (Shown && FTuner)
        FTuner->ResetFormats();
    return Shown;
}

void CDTVControlWrapper::CPSProperties::Refresh(ITransportStreamControl* StreamControl)
{
    // Without a stream control the values of the last read stay.
    if (!StreamControl)
        return;
    name = ReadText(StreamControl, &ITransportStreamControl::get_channelName);
    provider = ReadText(StreamControl, &ITransportStreamControl::get_channelProviderName);
    VARIANT_BOOL Scrambled = VARIANT_FALSE;
    // A failed read counts as not scrambled, although the field starts as true before the first
    // Refresh.
    scrambled = SUCCEEDED(StreamControl->get_channelScrambled(&Scrambled)) && Scrambled != VARIANT_FALSE;
    serviceType = ReadLong(StreamControl, &ITransportStreamControl::get_channelServiceType, 0);
    serviceID = ReadLong(StreamControl, &ITransportStreamControl::get_channelServiceID, 0);
    pmtPID = ReadLong(StreamControl, &ITransportStreamControl::get_channelPMTPID, 0);
    pcrPID = ReadLong(StreamControl, &ITransportStreamControl::get_channelPCRPID, 0);
    teletextPID = ReadLong(StreamControl, &ITransportStreamControl::get_channelTeletextPID, 0);
    videoPID = ReadLong(StreamControl, &ITransportStreamControl::get_channelVideoPID, 0);
    audioStreamsCount = ReadLong(StreamControl, &ITransportStreamControl::get_channelAudioStreamsCount, 0);
    audioStreamIndex = ReadLong(StreamControl, &ITransportStreamControl::get_channelAudioStreamIndex, 0);
    audioStreamName = ReadText(StreamControl, &ITransportStreamControl::get_channelAudioStreamName);
    audioPID = ReadLong(StreamControl, &ITransportStreamControl::get_channelAudioPID, 0);
    ByteArray Services;
    ByteArray AudioStreams;
    // When the call fails or gives no array, the previous stream index is kept; an array without
    // elements sets it to -1.
    if (SUCCEEDED(StreamControl->GetPreviewChannels(Services.Out(), AudioStreams.Out())) && AudioStreams.Get())
        previewedAudioStream = AudioStreams.First();
}

void CDTVControlWrapper::CPSProperties::SelectAudioStream(int Index)
{
    ITransportStreamControl* StreamControl = owner->FStreamControl.Get();
    // The count comes from the last Refresh: with 3 streams the indexes 0 to 2 are accepted, and
    // before any Refresh the count is 0, so each index is refused.
    if (!StreamControl || Index < 0 || Index >= audioStreamsCount)
        return;
    StreamControl->put_channelAudioStreamIndex(Index);
    // Read back rather than copied from Index, so the fields show what the control reports even
    // when the put had no effect.
    audioStreamIndex = ReadLong(StreamControl, &ITransportStreamControl::get_channelAudioStreamIndex, 0);
    audioStreamName = ReadText(StreamControl, &ITransportStreamControl::get_channelAudioStreamName);
    audioPID = ReadLong(StreamControl, &ITransportStreamControl::get_channelAudioPID, 0);
}

void CDTVControlWrapper::CPSProperties::SetAudioStream(int Index)
{
    if (!owner->FStreamControl || !owner->FTuner || Index < 0 || Index >= audioStreamsCount || !FitsByte(Index))
        return;
    SelectAudioStream(Index);
    // Taken from the request, not read back; the next Refresh replaces it with the control's own
    // answer.
    previewedAudioStream = Index;
    const bool WasPreviewing = owner->FTuner->IsPreviewOn();
    owner->FTuner->SetPreview(false);
    const int Service = owner->GetCurrentService();
    // With no current service the index is -1, which does not fit a byte, so both selections stay
    // untouched and only the preview state is restored.
    if (FitsByte(Service))
        owner->PutSelection(Service, Index);
    owner->FTuner->SetPreview(WasPreviewing);
}
