// The digital page of the channel properties dialog: the current service on the digital server,
// the provider and network of the channel from the settings interface of its standard, the audio
// streams, the service's identifiers and PIDs.

#include "devices/TfrmChannelProperties.h"

#include "com/ValueHolders.h"
#include "core/DataModule.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/ChannelPropertiesTexts.h"
#include "devices/TfrmSettings.h"
#include "devices/_ATSC_Channel.h"
#include "devices/_DVB_S_Channel.h"
#include "devices/_tagDTVChannel.h"
#include "digital/IVantorDTV.h"
#include "skin/TspSkinCheckRadioBox.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinEdit.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TStrings.h"

namespace channel_properties_digital
{
// One reader serves the settings interfaces of all four standards through a pointer to the getter.
// A null interface or a failed call gives an empty text, so the rest of the page is still filled,
// whereas the analog page ends with an error.
template <class TInterface>
String ReadName(TInterface* Settings, HRESULT (STDMETHODCALLTYPE TInterface::*Get)(BSTR*))
{
    BSTR Text = nullptr;
    if (!Settings || FAILED((Settings->*Get)(&Text)))
        return String();
    return com::TakeText(Text);
}

// Works like ReadName, with 0 for a null interface or a failed call; the caller cannot tell that
// from a real 0.
template <class TInterface>
std::int32_t ReadNumber(TInterface* Settings, HRESULT (STDMETHODCALLTYPE TInterface::*Get)(LONG*))
{
    LONG Value = 0;
    if (!Settings || FAILED((Settings->*Get)(&Value)))
        return 0;
    return Value;
}
} // namespace channel_properties_digital

namespace cpd = channel_properties_digital;

// Needs FDTVWrapper and FDTVChannel set, and DigitalType in step with the record, since the casts
// below rely on it unchecked. The fields that do not depend on a selected service are filled
// first, the service's own fields after the test of Live.
void TfrmChannelProperties::FillDigitalPage()
{
    // May be null. The test waits until provider, network, device, status and formats are written,
    // because those do not need it.
    CDTVControlWrapper::CPSProperties* Live = FDTVWrapper->GetCPSProperties();

    // Provider and network of the standard.
    String Provider, Network;
    switch (DigitalType)
    {
    case 2:
    {
        IDVBSSettings* Settings = FDTVWrapper->GetDVBSSettings();
        Provider = cpd::ReadName(Settings, &IDVBSSettings::get_satelliteName);
        Network = cpd::ReadName(Settings, &IDVBSSettings::get_transponderName);
        const auto* Satellite = static_cast<const _DVB_S_Channel*>(FDTVChannel.get());
        // Types 2 to 4 pick their own button; every other stored value, 0 included, shows the
        // first one.
        TspSkinCheckRadioBox* Box = Satellite->lnbtype == 2   ? rbLNBType2
                                    : Satellite->lnbtype == 3 ? rbLNBType3
                                    : Satellite->lnbtype == 4 ? rbLNBType4
                                                              : rbLNBType1;
        Box->SetChecked(true);
        // The handler is called with the button as its sender, so the stored type goes through the
        // same steps as a click by the user.
        rbLNBTypeClick(Box);
        break;
    }
    case 3:
    {
        IDVBTSettings* Settings = FDTVWrapper->GetDVBTSettings();
        Provider = cpd::ReadName(Settings, &IDVBTSettings::get_providerName);
        // The getters' results go in as they are, so a failed read reaches the text builder as an
        // empty name or a frequency of 0.
        Network = devices::DVBTNetworkText(cpd::ReadName(Settings, &IDVBTSettings::get_networkName),
                                           cpd::ReadNumber(Settings, &IDVBTSettings::get_networkFrequency), MHzSuffix);
        break;
    }
    case 4:
    {
        IDVBCSettings* Settings = FDTVWrapper->GetDVBCSettings();
        Provider = cpd::ReadName(Settings, &IDVBCSettings::get_providerName);
        Network = devices::DVBCNetworkText(cpd::ReadName(Settings, &IDVBCSettings::get_networkName),
                                           cpd::ReadNumber(Settings, &IDVBCSettings::get_networkFrequency),
                                           cpd::ReadNumber(Settings, &IDVBCSettings::get_networkSymbolRate), MHzSuffix);
        break;
    }
    case 1:
    {
        IATSCSettings* Settings = FDTVWrapper->GetATSCSettings();
        Provider = cpd::ReadName(Settings, &IATSCSettings::get_providerName);
        const auto* Atsc = static_cast<const _ATSC_Channel*>(FDTVChannel.get());
        // The network kind comes from the channel record, not from the server: nonzero nettype
        // reads as terrestrial, zero as cable.
        Network = devices::ATSCNetworkText(cpd::ReadNumber(Settings, &IATSCSettings::get_physicalChannel),
                                           cpd::ReadNumber(Settings, &IATSCSettings::get_networkFrequency), MHzSuffix,
                                           Text(Atsc->nettype ? "cTerrestrial" : "cCable"));
        break;
    }
    // An unknown subtype leaves provider and network empty; the rest of the page is filled all the
    // same.
    default:
        break;
    }
    txtDTVProvider->SetText(Provider);
    txtDTVNetwork->SetText(Network);
    txtDTVDeviceName->SetText(AppDataModule ? AppDataModule->DeviceInfo.Name : String());
    txtDVBStatus->SetText(Text(FDTVChannel->protect ? "cScrambled" : "cFree"));
    // The live stream's format as the settings window writes it.
    txtVideoFormat->SetText(AppDataModule ? TfrmSettings::VideoFormatText(AppDataModule->Format) : String());
    txtAudioFormat->SetText(AppDataModule ? TfrmSettings::AudioFormatText(AppDataModule->Format) : String());

    // Without a service selected on the server there are no service properties: the service's
    // fields stay empty and the channel's own name is the one to edit.
    if (!Live)
    {
        ClearDigitalPage();
        return;
    }
    // A copy, because selecting audio streams below works on the live object. The fields written
    // after the loop show the service as it was before.
    const CDTVControlWrapper::CPSProperties Snapshot = *Live;

    TStrings* Names = cmbDTVChannelName->Items();
    Names->Clear();
    Names->Add(Snapshot.name);
    // The server's name comes first and the channel's own is added only when it differs. Selecting
    // the last entry therefore shows the channel's own name in both cases: index 1 of two, or
    // index 0 of one.
    if (FDTVChannel->name != Snapshot.name)
        Names->Add(FDTVChannel->name);
    cmbDTVChannelName->SetItemIndex(Names->Count() - 1);
    txtDTVChannelProvider->SetText(Snapshot.provider);

    // Keeps cmbDTVAudioStreamChange from switching the server's stream while the list is being
    // rebuilt.
    FQuiet = true;
    cmbDTVAudioStream->Items()->Clear();
    for (int Stream = 0; Stream < Snapshot.audioStreamsCount; ++Stream)
    {
        // The stream's name and PID are read from the live object, so the stream has to be
        // selected before they are put into the list. The entry's position equals the stream's
        // index, which the change handler relies on.
        Live->SelectAudioStream(Stream);
        cmbDTVAudioStream->Items()->Add(Live->audioStreamName + " (pid: " + IntToStr(Live->audioPID) + ")");
    }
    // The loop leaves the last stream selected; this goes back to the one stored in the channel.
    Live->SelectAudioStream(FDTVChannel->audioindex);
    const int Streams = cmbDTVAudioStream->Items()->Count();
    cmbDTVAudioStream->SetEnabled(Streams > 0);
    // A stored index outside the list, such as 2 with two streams, shows the first stream instead.
    if (Streams > 0)
        cmbDTVAudioStream->SetItemIndex(
            FDTVChannel->audioindex >= 0 && FDTVChannel->audioindex < Streams ? FDTVChannel->audioindex : 0);
    FQuiet = false;

    // Service types other than 1, 2 and 3 share one text.
    const char* TypeKey = Snapshot.serviceType == 1   ? "cVideo"
                          : Snapshot.serviceType == 2 ? "cAudio"
                          : Snapshot.serviceType == 3 ? "cData"
                                                      : "cOther";
    txtDVBType->SetText(Text(TypeKey));
    txtDVBSid->SetText(IntToStr(Snapshot.serviceID));
    // The transport stream and network numbers come from the wrapper; the other identifiers come
    // from the copied service.
    txtDVBTid->SetText(IntToStr(FDTVWrapper->GetTransportStreamID()));
    txtDVBNid->SetText(IntToStr(FDTVWrapper->GetNetworkID()));
    txtDVBVideoPID->SetText(IntToStr(Snapshot.videoPID));
    txtDVBTeletextPID->SetText(IntToStr(Snapshot.teletextPID));
    txtDVBPCRPID->SetText(IntToStr(Snapshot.pcrPID));
    txtDVBPMTPID->SetText(IntToStr(Snapshot.pmtPID));
}

// Leaves the provider, network, device, status and format fields alone, as FillDigitalPage has
// just written them. The name list gets the channel's own name as its single entry, so renaming
// still works.
void TfrmChannelProperties::ClearDigitalPage()
{
    cmbDTVChannelName->Items()->Clear();
    cmbDTVChannelName->Items()->Add(FDTVChannel->name);
    cmbDTVChannelName->SetItemIndex(0);
    FQuiet = true;
    cmbDTVAudioStream->Items()->Clear();
    cmbDTVAudioStream->SetEnabled(false);
    FQuiet = false;
    // These are the text fields that FillDigitalPage writes after its early return. One added
    // there belongs here too, or it could keep an old value when no service is selected.
    for (TspSkinEdit* Field : {txtDTVChannelProvider, txtDVBType, txtDVBSid, txtDVBTid, txtDVBNid, txtDVBVideoPID,
                               txtDVBTeletextPID, txtDVBPCRPID, txtDVBPMTPID})
        Field->SetText(String());
}

void TfrmChannelProperties::cmbDTVAudioStreamChange(TObject*)
{
    if (FQuiet || !FDTVWrapper)
        return;
    // Repainted first, so the new choice is on screen before the server is asked to switch.
    cmbDTVAudioStream->Repaint();
    // The service is fetched anew at each change, and without one the choice has no effect on the
    // server. The copy's audioindex is not touched here.
    if (CDTVControlWrapper::CPSProperties* Live = FDTVWrapper->GetCPSProperties())
        Live->SetAudioStream(cmbDTVAudioStream->ItemIndex());
}
