// The settings dialog for digital tuners: show, Apply, the provider and network lists with their
// values, live tuning on selection, the ATSC mode and the digital scan.
#include "devices/TfrmSettings.h"

#include "com/ValueHolders.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/AppWindows.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "devices/CChannelList.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/CHestanWrapper.h"
#include "devices/TfrmSettingsParts.h"
#include "devices/_ATSC_Channel.h"
#include "devices/_DVB_S_Channel.h"
#include "digital/IVantorDTV.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinGroupBox.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinMaskEdit.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/CListViewExtension.h"
#include "utils/TSkinListViewScreenshot.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TApplication.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"

#include <algorithm>
#include <string>

using namespace settings_form;

// Drives a digital tuner through the settings interface of its standard. ShowDigitalTuner reads
// the tuner's state and lists the providers, a provider choice lists its networks, and a network
// choice lists the stored channels and turns Apply on; ApplyDigitalTuner then writes the choice
// back. A scan steps through the networks and stores a channel per service. Names are read by
// moving the tuner's current number, so the current values must be fetched before such a loop.
// Scans pump messages, so clicks arrive in the middle of them and are passed on through ScanState.
#define SETTINGS_CHECK(Call) SettingsCheck((Call), #Call)

namespace settings_form_digital
{
// Value is read after the call has filled it.
LONG Number(HRESULT Result, const LONG& Value, const char* Call)
{
    // The reference matters: function arguments are evaluated in no fixed order, so a LONG passed
    // by value might be copied before the getter had run.
    SettingsCheck(Result, Call);
    return Value;
}

// A LONG property read through the checked call.
#define GET_LONG(Iface, Prop)                                                                                          \
    [&] {                                                                                                              \
        LONG Value_ = 0;                                                                                               \
        return settings_form_digital::Number((Iface)->get_##Prop(&Value_), Value_, #Prop);                             \
    }()

// Getter is a pointer to member, so one function reads satellite, transponder, provider and
// network names from the different interfaces.
template <class I>
String ServerText(I* Iface, HRESULT (STDMETHODCALLTYPE I::*Getter)(BSTR*), const char* Call)
{
    BSTR Text = nullptr;
    SettingsCheck((Iface->*Getter)(&Text), Call);
    return com::TakeText(Text);
}

// The three characters of a transponder name around its first "/", from the one before it;
// empty when the name has no "/" or starts with it.
String FECText(const String& Name)
{
    const auto Slash = Name.find('/');
    if (Slash == String::npos || Slash == 0)
        return String();
    // In "27500 3/4" the slash is at index 7, so three characters from index 6 give "3/4".
    return Name.substr(Slash - 1, 3);
}
} // namespace settings_form_digital

using namespace settings_form_digital;

// Runs F with the settings interface of the tuner's standard that has providers and networks
// (DVB-T, DVB-C, ATSC); nothing for DVB-S or without a wrapper.
template <class F>
static void WithNetworkSettings(CDTVControlWrapper* Wrapper, int DigitalType, F&& Function)
{
    if (!Wrapper)
        return;
    // Function is compiled once for each of the three interfaces, so it may use only members that
    // all of them have.
    if (DigitalType == 3)
    {
        if (IDVBTSettings* S = Wrapper->GetDVBTSettings())
            Function(S);
    }
    else if (DigitalType == 4)
    {
        if (IDVBCSettings* S = Wrapper->GetDVBCSettings())
            Function(S);
    }
    else if (DigitalType == 1)
    {
        if (IATSCSettings* S = Wrapper->GetATSCSettings())
            Function(S);
    }
}

// Must give the same number as the group ScanDigitalNetwork stores into, or scanned channels are
// not found again. Provider 0 with entry 3 gives 1003, and the scan reaches the same number for
// network 2.
std::int32_t TfrmSettings::NetworkGroupUid(int Entry)
{
    const int P = cmbDTVProvider->ItemIndex() + 1;
    if (DigitalType != 1)
        return P * 1000 + Entry;
    // ATSC: the scan stores network index i (by frequency) or RF channel - 1 (by RF channel)
    // as mode + p * 1000 + i + 100; entry k stands for network k - 1, or RF channel min + k - 1.
    int Index = Entry - 1;
    // With a lowest RF channel of 2, entry 1 gives 2 + 1 - 2 = 1, which is RF channel 2 less one;
    // provider 0 in mode 0 then has group 1101.
    if (cmbATSCTuneType->ItemIndex() == 1 && DTVWrapper && DTVWrapper->GetATSCSettings())
        Index = GET_LONG(DTVWrapper->GetATSCSettings(), minPhysicalChannel) + Entry - 2;
    return cmbATSCMode->ItemIndex() + P * 1000 + Index + 100;
}

void TfrmSettings::ShowDigitalTuner()
{
    // The standard is in the second byte: 0x0302 gives 3. The code uses 1 for ATSC, 2 for DVB-S, 3
    // for DVB-T and 4 for DVB-C.
    DigitalType = (AppDataModule->DeviceInfo.TypeWord >> 8) & 0xFF;
    StreamBitRate = EstimateBitRate(DVBStreamBitRate);
    LayoutDigitalTuner();
    if (HestanWrapper)
        DTVWrapper = HestanWrapper->CreateDTVWrapper();
    if (DTVWrapper)
    {
        if (DigitalType == 2)
        {
            if (IDVBSSettings* S = DTVWrapper->GetDVBSSettings())
            {
                const LONG Count = GET_LONG(S, satellitesCount);
                // The current satellite and transponder are read before the loop, because the loop
                // moves the tuner's satellite number to get at each name.
                const LONG Satellite = GET_LONG(S, satelliteNum);
                const LONG Transponder = GET_LONG(S, transponderNum);
                // The same number as NetworkGroupUid gives for this choice: satellite 1 with
                // transponder 4 is 2005, and so is provider row 1 with entry 5.
                CurrentGroupUid = Satellite * 1000 + Transponder + 1001;
                for (LONG i = 0; i < Count; ++i)
                {
                    SETTINGS_CHECK(S->put_satelliteNum(i));
                    cmbDTVProvider->Items()->Add(ServerText(S, &IDVBSSettings::get_satelliteName, "satelliteName"));
                }
                SetComboIndex(cmbDTVProvider, Satellite, true);
            }
            // Item 0 is the fallback and stays selected when the current channel is not a
            // satellite one.
            SetComboIndex(cmbDVBSLNBParams, 0, false);
            if (_tagChannel* Selected = AppDataModule->GetCurrentChannel())
                if (auto* Favorite = dynamic_cast<_DVB_S_Channel*>(Selected))
                {
                    // Types above 3 carry their own oscillator values, which are loaded so that
                    // the custom item tunes as this channel does.
                    if (Favorite->lnbtype > 3)
                    {
                        LNBParams.LOF1 = Favorite->lnblof1;
                        LNBParams.LOF2 = Favorite->lnblof2;
                        LNBParams.Switch = Favorite->lnbswitch;
                    }
                    // The stored type counts from one and the combo box from zero; the scan adds
                    // the 1 when it saves a channel.
                    SetComboIndex(cmbDVBSLNBParams, Favorite->lnbtype - 1, false);
                }
        }
        else
        {
            if (DigitalType == 1)
            {
                // Replaces the estimate made above with the DVB rate, now that the tuner is known
                // to be ATSC.
                StreamBitRate = EstimateBitRate(ATSCStreamBitRate);
                const bool ByNetwork = AppDataModule->UserSettings->ReadBool("DTVScanNetwork", false);
                SetComboIndex(cmbATSCTuneType, ByNetwork ? 0 : 1, false);
                // A modulation of 24 is treated as 16VSB; whatever else the tuner reports counts
                // as terrestrial 8VSB.
                if (IATSCSettings* S = DTVWrapper->GetATSCSettings())
                    ATSCTerrestrial = GET_LONG(S, networkModulation) != 24;
                SetComboIndex(cmbATSCMode, ATSCTerrestrial ? 0 : 1, false);
                lblDTVFrequency->SetCaption(ATSCTerrestrial ? "8VSB" : "16VSB");
            }
            WithNetworkSettings(DTVWrapper, DigitalType, [&](auto* S) {
                using I = std::remove_pointer_t<decltype(S)>;
                const LONG Count = GET_LONG(S, providersCount);
                // Provider and network are fetched first, as the loop below changes the current
                // provider for each name.
                const LONG Provider = GET_LONG(S, providerNum);
                const LONG Network = GET_LONG(S, networkNum);
                CurrentGroupUid = DigitalType == 1 ? Provider * 1000 + cmbATSCMode->ItemIndex() + (Network + 1) + 1100
                                                   : Provider * 1000 + Network + 1001;
                for (LONG i = 0; i < Count; ++i)
                {
                    SETTINGS_CHECK(S->put_providerNum(i));
                    cmbDTVProvider->Items()->Add(ServerText(S, &I::get_providerName, "providerName"));
                }
                SetComboIndex(cmbDTVProvider, Provider, true);
            });
        }
    }
    // Bound when the tuner is shown, so the shared scan button runs the digital scan for this kind
    // of device.
    btnStartScan->OnClick = TNotifyEvent(this, &TfrmSettings::StartDigitalScan);
    txtTimeshiftMaxTimeChange(txtTimeshiftMaxTime);
    SetComboIndex(cmbChannelScanMode, AppDataModule->UserSettings->ReadInteger("ScanDTVMode", 0), false);
    btnDTVTunerAdditional->SetVisible(false);
}

void TfrmSettings::cmbDTVProviderChange(TObject*)
{
    cmbDTVNetwork->Items()->Clear();
    if (!DTVWrapper)
        return;
    const int Provider = cmbDTVProvider->ItemIndex();
    LONG Count = 0;
    // Stays -1 when no current network could be read, and the selection at the end then falls back
    // to the first one.
    LONG Current = -1;
    if (DigitalType == 2)
    {
        IDVBSSettings* S = DTVWrapper->GetDVBSSettings();
        if (!S)
            return;
        // The provider has to be set first, since the count and names that follow are those of the
        // tuner's current satellite.
        SETTINGS_CHECK(S->put_satelliteNum(Provider));
        Count = GET_LONG(S, transpondersCount);
        Current = GET_LONG(S, transponderNum);
        for (LONG t = 0; t < Count; ++t)
        {
            SETTINGS_CHECK(S->put_transponderNum(t));
            cmbDTVNetwork->Items()->Add(ServerText(S, &IDVBSSettings::get_transponderName, "transponderName"));
        }
        // This row shifts the others: row k is transponder k - 1. Without transponders it is left
        // out and the list stays empty.
        if (Count > 0)
            cmbDTVNetwork->Items()->Insert(0, Text("cAllTransponders"));
    }
    else if (DigitalType == 1)
    {
        IATSCSettings* S = DTVWrapper->GetATSCSettings();
        if (!S)
            return;
        SETTINGS_CHECK(S->put_providerNum(Provider));
        const LONG Min = GET_LONG(S, minPhysicalChannel);
        const LONG Max = GET_LONG(S, maxPhysicalChannel);
        // ATSC lists RF channels by number instead of asking the tuner for names: limits of 2 and
        // 69 make 68 rows.
        for (LONG c = Min; c <= Max; ++c)
            cmbDTVNetwork->Items()->Add(Text("sRFChannel") + IntToStr(c));
        Count = Max + 1;
        if (Count > 0)
        {
            cmbDTVNetwork->Items()->Insert(0, Text("sAllRFChannels"));
            SetComboIndex(cmbDTVNetwork, 0, true);
            cmbDTVNetworkChange(cmbDTVNetwork);
            // Set here because the handler just called returns early for the "all" row, before it
            // would mark a change.
            Changed = true;
            ApplyOn();
        }
        return;
    }
    else
    {
        WithNetworkSettings(DTVWrapper, DigitalType, [&](auto* S) {
            using I = std::remove_pointer_t<decltype(S)>;
            SETTINGS_CHECK(S->put_providerNum(Provider));
            Count = GET_LONG(S, networksCount);
            Current = GET_LONG(S, networkNum);
            for (LONG n = 0; n < Count; ++n)
            {
                SETTINGS_CHECK(S->put_networkNum(n));
                cmbDTVNetwork->Items()->Add(ServerText(S, &I::get_networkName, "networkName"));
            }
        });
        if (Count > 0)
            cmbDTVNetwork->Items()->Insert(0, Text("cAllNetworks"));
    }
    // Moves past the "all" row: network 4 of 10 selects row 5. A current number outside the list
    // selects row 1, the first network.
    if (Count > 0)
        SetComboIndex(cmbDTVNetwork, Current >= 0 && Current < Count ? Current + 1 : 1, true);
}

void TfrmSettings::cmbDTVNetworkChange(TObject*)
{
    if (!DTVWrapper)
        return;
    const int Entry = cmbDTVNetwork->ItemIndex();
    const String MHz = " " + Text("sMHZ");
    // Covers both the "all" row and no selection. This way returns before Changed is set, so
    // choosing "all" does not turn Apply on by itself.
    if (Entry <= 0)
    {
        // For ATSC this label shows the modulation, which does not depend on the chosen row.
        if (DigitalType != 1)
            lblDTVFrequency->SetCaption("--");
        lblDTVPolarization->SetCaption("--");
        lblDTVSymbolRate->SetCaption("--");
        lblDTVFEC->SetCaption("--");
        lvChannels->Items()->Clear();
        for (int k = 1; k < cmbDTVNetwork->Items()->Count(); ++k)
            FillDigitalChannelList(NetworkGroupUid(k), true);
        // Each fill above left a single group selected. Selecting all of them again lets the index
        // of a joined row be looked up beyond the last group.
        ChannelList->SelectAllGroups();
        return;
    }
    if (DigitalType == 2)
    {
        IDVBSSettings* S = DTVWrapper->GetDVBSSettings();
        SETTINGS_CHECK(S->put_transponderNum(Entry - 1));
        // Integer division drops the fraction: a value of 11785500 is shown as 11785.
        lblDTVFrequency->SetCaption(IntToStr(GET_LONG(S, transponderFrequency) / 1000) + MHz);
        lblDTVSymbolRate->SetCaption(IntToStr(GET_LONG(S, transponderSymbolRate)) + " Ksps");
        static const char* const Polarisations[] = {"cPolarisLH", "cPolarisLV", "cPolarisCL", "cPolarisCR"};
        const LONG Polarisation = GET_LONG(S, transponderPolarization);
        // Polarisation counts from one and the table from zero; the range check keeps other values
        // from reading outside the table.
        lblDTVPolarization->SetCaption(Polarisation >= 1 && Polarisation <= 4 ? Text(Polarisations[Polarisation - 1])
                                                                              : Text("cNotDefine"));
        const String FEC = FECText(ServerText(S, &IDVBSSettings::get_transponderName, "transponderName"));
        if (!FEC.empty())
            lblDTVFEC->SetCaption(FEC);
    }
    else if (DigitalType == 3)
    {
        IDVBTSettings* S = DTVWrapper->GetDVBTSettings();
        SETTINGS_CHECK(S->put_networkNum(Entry - 1));
        lblDTVFrequency->SetCaption(IntToStr(GET_LONG(S, networkFrequency) / 1000) + MHz);
        // DVB-T has no symbol rate or polarisation to show, so those two labels carry the
        // inversion and the bandwidth instead.
        const LONG Inversion = GET_LONG(S, networkInversion);
        if (Inversion >= 0 && Inversion <= 2)
            lblDTVSymbolRate->SetCaption(Text(Inversion == 0 ? "sOff" : Inversion == 1 ? "sOn" : "sAuto"));
        // The server gives the bandwidth in MHz, as the network file holds it.
        lblDTVPolarization->SetCaption(IntToStr(GET_LONG(S, networkBandwidth)) + MHz);
    }
    else if (DigitalType == 4)
    {
        IDVBCSettings* S = DTVWrapper->GetDVBCSettings();
        SETTINGS_CHECK(S->put_networkNum(Entry - 1));
        lblDTVFrequency->SetCaption(IntToStr(GET_LONG(S, networkFrequency) / 1000) + MHz);
        lblDTVSymbolRate->SetCaption(IntToStr(GET_LONG(S, networkSymbolRate)) + " Ksps");
    }
    // A group of 0 makes the fill work out the number itself from the row just chosen. ATSC comes
    // straight here, as its rows need no extra labels.
    FillDigitalChannelList(0, false);
    Changed = true;
    ApplyOn();
}

void TfrmSettings::cmbATSCModeChange(TObject*)
{
    if (DigitalType != 1 || !DTVWrapper || !DTVWrapper->GetATSCSettings())
        return;
    ATSCTerrestrial = cmbATSCMode->ItemIndex() != 1;
    // Written to the tuner's settings at once, with the same 24 that ShowDigitalTuner tests for.
    SETTINGS_CHECK(DTVWrapper->GetATSCSettings()->put_networkModulation(ATSCTerrestrial ? 23 : 24));
    lblDTVFrequency->SetCaption(ATSCTerrestrial ? "8VSB" : "16VSB");
    Changed = true;
    ApplyOn();
}

void TfrmSettings::ApplyDigitalTuner()
{
    // Saved before the test of Changed, so the scan mode is kept even when no tuner setting was
    // touched.
    AppDataModule->UserSettings->WriteInteger("ScanDTVMode", cmbChannelScanMode->ItemIndex());
    if (!Changed)
        return;
    _tagChannel* Selected = nullptr;
    if (TListItem* Item = ListExtension->GetSelectedItem())
        Selected = ChannelList->GetChannel(Item->Index());
    auto* Channel = dynamic_cast<_tagDTVChannel*>(Selected);
    // Row 0 or no selection leaves n below 1; the branches below then keep the network the tuner
    // is already on.
    const int n = cmbDTVNetwork->ItemIndex();
    const int p = cmbDTVProvider->ItemIndex();
    if (DigitalType == 1)
    {
        IATSCSettings* S = DTVWrapper->GetATSCSettings();
        VARIANT_BOOL ByChannel = VARIANT_FALSE;
        SETTINGS_CHECK(S->get_tuneByChannelNumbers(&ByChannel));
        if (ByChannel)
        {
            // Here CurrentNetwork holds an RF channel, not an index: with a lowest channel of 2,
            // row 3 is channel 4.
            CurrentNetwork = n > 0 ? GET_LONG(S, minPhysicalChannel) + n - 1 : GET_LONG(S, physicalChannel);
            SETTINGS_CHECK(S->put_providerNum(p));
            SETTINGS_CHECK(S->put_physicalChannel(CurrentNetwork));
        }
        else
        {
            // Read before the provider is written, so the fallback is the network the tuner had
            // until now.
            CurrentNetwork = n > 0 ? n - 1 : GET_LONG(S, networkNum);
            SETTINGS_CHECK(S->put_providerNum(p));
            SETTINGS_CHECK(S->put_networkNum(CurrentNetwork));
        }
    }
    else if (DigitalType == 2)
    {
        IDVBSSettings* S = DTVWrapper->GetDVBSSettings();
        CurrentNetwork = n > 0 ? n - 1 : GET_LONG(S, transponderNum);
        SETTINGS_CHECK(S->put_satelliteNum(p));
        SETTINGS_CHECK(S->put_transponderNum(CurrentNetwork));
        // The Ku band values serve for item 0 and for an item the switch does not know.
        std::int32_t Low = KuLowBand, High = KuHighBand, Switch = KuSwitch;
        switch (cmbDVBSLNBParams->ItemIndex())
        {
        // C band and circular types use a single oscillator, so the high band and the switch point
        // are zero.
        case 1:
            Low = CBandLow, High = 0, Switch = 0;
            break;
        case 2:
            Low = CircularLow, High = 0, Switch = 0;
            break;
        case LNBCustomItem:
            // "Custom..." tunes with the values edited for it.
            Low = LNBParams.LOF1, High = LNBParams.LOF2, Switch = LNBParams.Switch;
            break;
        default:
            break;
        }
        SETTINGS_CHECK(S->put_antennaLNBLowBand(Low));
        SETTINGS_CHECK(S->put_antennaLNBHiLoSwitch(Switch));
        SETTINGS_CHECK(S->put_antennaLNBHighBand(High));
    }
    else
        WithNetworkSettings(DTVWrapper, DigitalType, [&](auto* S) {
            CurrentNetwork = n > 0 ? n - 1 : GET_LONG(S, networkNum);
            SETTINGS_CHECK(S->put_providerNum(p));
            SETTINGS_CHECK(S->put_networkNum(CurrentNetwork));
        });
    AppDataModule->WriteLog("apply DTV tuner settings");
    // Recorded so that the next fill of this group can mark the running service in the list.
    CurrentGroupUid = MakeGroupUid();
    DTVWrapper->ApplySettings();
    // The service is chosen after ApplySettings, as it is a number within the network that has
    // just been tuned.
    if (Channel)
    {
        AppDataModule->WriteLog("apply DTV tuner settings");
        DTVWrapper->SelectServiceAndAudio(Channel->num, Channel->audioindex);
    }
}

// Tunes to a stored channel but applies settings only when they differ from the tuner's, so moving
// between services of one network skips the retuning.
void TfrmSettings::TuneDigitalChannel(_tagChannel* Selected)
{
    auto* Channel = dynamic_cast<_tagDTVChannel*>(Selected);
    // Data services have nothing to preview and are handled like no channel: the preview is turned
    // off.
    if (!Channel || Channel->dtype == 3)
    {
        if (HestanWrapper)
            HestanWrapper->SetPreview(false);
        return;
    }
    bool Differs = false;
    if (DigitalType == 2)
    {
        auto* S_Channel = dynamic_cast<_DVB_S_Channel*>(Channel);
        IDVBSSettings* S = DTVWrapper->GetDVBSSettings();
        if (!S || !S_Channel)
            return;
        // The oscillator values are compared too, since channels saved with another LNB type need
        // new settings even on the same transponder.
        Differs = GET_LONG(S, satelliteNum) != S_Channel->provider ||
                  GET_LONG(S, transponderNum) != S_Channel->network ||
                  GET_LONG(S, antennaLNBLowBand) != S_Channel->lnblof1 ||
                  GET_LONG(S, antennaLNBHighBand) != S_Channel->lnblof2 ||
                  GET_LONG(S, antennaLNBHiLoSwitch) != S_Channel->lnbswitch;
        if (Differs)
        {
            SETTINGS_CHECK(S->put_satelliteNum(S_Channel->provider));
            SETTINGS_CHECK(S->put_transponderNum(S_Channel->network));
            SETTINGS_CHECK(S->put_antennaLNBLowBand(S_Channel->lnblof1));
            SETTINGS_CHECK(S->put_antennaLNBHighBand(S_Channel->lnblof2));
            SETTINGS_CHECK(S->put_antennaLNBHiLoSwitch(S_Channel->lnbswitch));
            DTVWrapper->ApplySettings();
        }
        DTVWrapper->SelectServiceAndAudio(Channel->num, Channel->audioindex);
        return;
    }
    if (DigitalType == 1)
    {
        auto* A = dynamic_cast<_ATSC_Channel*>(Channel);
        IATSCSettings* S = DTVWrapper->GetATSCSettings();
        if (!S || !A)
            return;
        if (GET_LONG(S, providerNum) != A->provider)
        {
            SETTINGS_CHECK(S->put_providerNum(A->provider));
            Differs = true;
        }
        // A set tunemode means the channel was found by network index; otherwise it is tuned by
        // its RF channel. The scan stores it to match.
        if (A->tunemode)
        {
            SETTINGS_CHECK(S->put_tuneByChannelNumbers(VARIANT_FALSE));
            if (GET_LONG(S, networkNum) != A->network)
            {
                SETTINGS_CHECK(S->put_networkNum(A->network));
                Differs = true;
            }
        }
        else
        {
            SETTINGS_CHECK(S->put_tuneByChannelNumbers(VARIANT_TRUE));
            if (GET_LONG(S, physicalChannel) != A->rfch)
            {
                SETTINGS_CHECK(S->put_physicalChannel(A->rfch));
                Differs = true;
            }
        }
        if (Differs)
            DTVWrapper->ApplySettings();
        DTVWrapper->SelectServiceAndAudio(Channel->num, Channel->audioindex);
    }
    else
    {
        WithNetworkSettings(DTVWrapper, DigitalType, [&](auto* S) {
            // Both numbers are compared, because a network index has a meaning only within its
            // provider.
            if (GET_LONG(S, providerNum) != Channel->provider || GET_LONG(S, networkNum) != Channel->network)
            {
                SETTINGS_CHECK(S->put_providerNum(Channel->provider));
                SETTINGS_CHECK(S->put_networkNum(Channel->network));
                DTVWrapper->ApplySettings();
            }
        });
        DTVWrapper->SelectServiceAndAudio(Channel->num, Channel->audioindex);
    }
    if (AppDataModule->WindowTargets)
        AppDataModule->WindowTargets->StartReadFormatThread();
}

// What a scan took over gives back on every way out: the overlay, single-program mode, the list
// notices and empty text, OK and Apply, the busy state, and the scan state (idle) when the scan
// did not finish normally.
struct TDigitalScanRestore
{
    TfrmSettings* Form;
    bool ApplyWasOn;
    // Cleared on the normal way out, where StartDigitalScan restores by itself and still has to
    // look at ScanState afterwards.
    bool Armed = true;
    ~TDigitalScanRestore()
    {
        if (!Armed)
            return;
        Form->RestoreAfterScan(ApplyWasOn);
        // Set after RestoreAfterScan, which still reads the old state to decide about the OK
        // button.
        Form->ScanState = TfrmSettings::ssIdle;
        Form->btnStartScan->SetEnabled(true);
    }
};

// Undoes what StartDigitalScan set up, both after a normal end and from the destructor while an
// exception unwinds.
void TfrmSettings::RestoreAfterScan(bool ApplyWasOn)
{
    EndScanView(ScanView);
    // The scan leaves the last network's group selected; with the "all" row chosen the view shows
    // all of them, so the selection is widened again.
    if (cmbDTVNetwork->ItemIndex() == 0)
        ChannelList->SelectAllGroups();
    if (DTVWrapper)
    {
        // Errors are swallowed because this can run during unwinding, where a second exception
        // leaving the destructor would end the program.
        try
        {
            DTVWrapper->SetSingleProgramMode(false);
        }
        catch (...)
        {}
    }
    ListExtension->Unlock();
    ListExtension->SetShowEmptyText(true);
    btnApply->SetEnabled(ApplyWasOn);
    // OK stays off after a cancel, as the dialog is then about to close with a cancel result.
    btnOK->SetEnabled(ScanState != ssCancel);
    if (AppDataModule->Actions)
        AppDataModule->Actions->ExcludeState(stBusy, true);
}

// One button both starts and stops. A click during a scan arrives through the scan's own message
// passes, so this method can run again inside itself.
void TfrmSettings::StartDigitalScan(TObject*)
{
    // Off until the scan has reached its first service or finished a network; ScanDigitalNetwork
    // turns it on again as the stop button.
    btnStartScan->SetEnabled(false);
    if (ScanState != ssIdle && ScanState != ssCancel)
    {
        // The nested call just leaves this mark and returns; the running loop finds it at its next
        // check and ends.
        ScanState = ssStop;
        ShowDigitalScanProgress(nullptr);
        return;
    }
    if (!DTVWrapper)
    {
        btnStartScan->SetEnabled(true);
        return;
    }
    _tagDVBScanParams Params;
    Params.FirstService = 0;
    Params.LastService = 0;
    Params.NewScan = true;
    const bool RFMode = cmbATSCTuneType->ItemIndex() == 1 && DigitalType == 1;
    IATSCSettings* ATSC = DigitalType == 1 ? DTVWrapper->GetATSCSettings() : nullptr;
    // In RF mode the loop index is the RF channel less one, so a lowest channel of 2 gives a base
    // of 1.
    const int Base = RFMode && ATSC ? GET_LONG(ATSC, minPhysicalChannel) - 1 : 0;
    const int k = cmbDTVNetwork->ItemIndex();
    if (k >= 1)
    {
        Params.Networks = 1;
        // Row 3 with base 1 gives index 3, which is RF channel 4, the third one from channel 2.
        Params.CurrentNetwork = Params.BaseNetwork = k + Base - 1;
    }
    else
    {
        // The "all" row is not a network: 41 rows are 40 networks.
        Params.Networks = cmbDTVNetwork->Items()->Count() - 1;
        Params.CurrentNetwork = Params.BaseNetwork = Base;
        if (cmbChannelScanMode->ItemIndex() == 1)
        {
            Params.NewScan = false;
            // All groups are selected so that the last channel found belongs to the whole list and
            // not to one network.
            ChannelList->SelectAllGroups();
            if (ChannelList->Count() > 0)
            {
                auto* Last = dynamic_cast<_tagDTVChannel*>(ChannelList->GetChannel(ChannelList->Count() - 1));
                auto* LastATSC = dynamic_cast<_ATSC_Channel*>(Last);
                // The last channel's network comes from the settings file: one outside the list
                // continues from its nearer end.
                if (!RFMode && Last)
                {
                    // With 40 networks, a last network of 12 continues at 13, -5 starts at 0, and
                    // 99 becomes 41, past the end, so nothing is scanned. The base stays 0, so
                    // progress counts from the start of the list.
                    Params.CurrentNetwork = std::clamp(Last->network, -1, Params.Networks) + 1;
                    Params.BaseNetwork = 0;
                }
                else if (RFMode && LastATSC && ATSC && LastATSC->rfch >= Base &&
                         LastATSC->rfch <= GET_LONG(ATSC, maxPhysicalChannel))
                {
                    // Starts one channel after the last: rfch 30 as an index tunes RF channel 31.
                    // With a highest channel of 69 the count is 39, so the loop ends after index
                    // 68, which is channel 69.
                    Params.CurrentNetwork = Params.BaseNetwork = LastATSC->rfch;
                    Params.Networks = GET_LONG(ATSC, maxPhysicalChannel) - LastATSC->rfch;
                }
            }
        }
        else
            ChannelList->Clear();
    }
    Params.AddToFavorites = AppDataModule->UserSettings->ReadBool("ScanAddFavorites", true);
    // The trailing line breaks matter, as each label has to stand level with its value in the
    // overlay's other column.
    Params.LabelText = Text("cVideoChannels") + ":   \n" + Text("cAudioChannels") + ":   ";
    Params.NetworkTemplate = Text("cNetworkOf") + "\n%3\n";
    Params.CountTemplate = "%1 (%2)\n";
    if (Params.NewScan)
    {
        lvChannels->Items()->Clear();
        // For one network just its own group is emptied, so the channels of the others survive the
        // new scan.
        if (k >= 1)
        {
            ChannelList->SelectGroup(static_cast<std::uint32_t>(MakeGroupUid()));
            ChannelList->ClearCurrentGroup();
        }
    }

    MakeScanView();
    ScanState = ssStarting;
    ListExtension->SetShowEmptyText(false);
    btnOK->SetEnabled(false);
    // Created before Apply is turned off, so that it remembers the earlier state. From here on an
    // exception also puts the dialog back.
    TDigitalScanRestore Restore{this, btnApply->Enabled()};
    btnApply->SetEnabled(false);
    ListExtension->Lock();
    BeginDigitalScanView(Params, Text("msgScanProgressStart"));
    Application->ProcessMessages();

    if (AppDataModule->Actions)
        AppDataModule->Actions->IncludeState(stBusy);
    if (HestanWrapper)
    {
        // Kept with an "or", so that a mark set earlier is not lost when the preview is already
        // off now.
        PreviewBeforeScan = PreviewBeforeScan || HestanWrapper->IsPreviewOn();
        HestanWrapper->SetPreview(false);
    }
    DTVWrapper->SetSingleProgramMode(true);

    if (DigitalType == 2)
    {
        Params.LabelText = Text("lblTransponder") + ":   \n" + Text("sChFound") + ":   \n" + Params.LabelText;
        const int Item = cmbDVBSLNBParams->ItemIndex();
        // Stored counting from one, as ShowDigitalTuner expects when it selects the LNB item for a
        // saved channel.
        Params.LNBType = Item + 1;
        if (Item == 1)
            Params.LNBLow = CBandLow;
        else if (Item == 2)
            Params.LNBLow = CircularLow;
        else if (Item == LNBCustomItem)
            Params.LNBLow = LNBParams.LOF1, Params.LNBHigh = LNBParams.LOF2, Params.LNBSwitch = LNBParams.Switch;
        else
            Params.LNBLow = KuLowBand, Params.LNBHigh = KuHighBand, Params.LNBSwitch = KuSwitch;
        IDVBSSettings* S = DTVWrapper->GetDVBSSettings();
        // Written once before the loop, which then changes only the transponder.
        SETTINGS_CHECK(S->put_antennaLNBLowBand(Params.LNBLow));
        SETTINGS_CHECK(S->put_antennaLNBHighBand(Params.LNBHigh));
        SETTINGS_CHECK(S->put_antennaLNBHiLoSwitch(Params.LNBSwitch));
    }
    else if (DigitalType == 1)
    {
        SETTINGS_CHECK(ATSC->put_tuneByChannelNumbers(RFMode ? VARIANT_TRUE : VARIANT_FALSE));
        // For ATSC this field holds the tune type instead, 0 for networks and 1 for RF channels;
        // the scan derives each channel's tunemode from it.
        Params.LNBType = cmbATSCTuneType->ItemIndex();
        Params.NetworkTemplate = "%1 %\n%3\n";
        Params.LabelText = Text("cComplete") + ":   \n" + Text("sChFound") + ":   \n" + Params.LabelText;
    }
    else
        Params.LabelText = Text("lblNetwork") + ":   \n" + Text("sChFound") + ":   \n" + Params.LabelText;

    ScanDigitalNetwork(Params);

    // Disarmed first, so that the restoring does not run a second time when Restore goes out of
    // scope.
    Restore.Armed = false;
    RestoreAfterScan(Restore.ApplyWasOn);
    // Tested after the restoring, which does not change the state. The scan button stays off
    // because the dialog is closing.
    if (ScanState == ssCancel)
    {
        ScanState = ssIdle;
        SetModalResult(mrCancel);
        return;
    }
    // After a first scan with no saved choice, the mode becomes the one that continues from the
    // last channel found.
    if (!AppDataModule->UserSettings->ValueExists("ScanDTVMode"))
    {
        SetComboIndex(cmbChannelScanMode, 1, false);
        AppDataModule->UserSettings->WriteInteger("ScanDTVMode", 1);
    }
    ScanState = ssIdle;
    btnStartScan->SetEnabled(true);
}

// Not a plain test: when the program has ended it also turns a running scan into a cancelled one.
// A stop already asked for stays a stop.
bool TfrmSettings::ScanEnds()
{
    // The program's close ran inside the scan's message passes: nothing waits for the channels
    // still to come, and every further network would hold the end of the program for seconds.
    if (ScanState == ssScanning && Application->Terminated())
        ScanState = ssCancel;
    return ScanState == ssStop || ScanState == ssCancel;
}

void TfrmSettings::ScanDigitalNetwork(_tagDVBScanParams& Params)
{
    const int P = cmbDTVProvider->ItemIndex() + 1;
    ScanState = ssScanning;
    const bool RFMode = DigitalType == 1 && cmbATSCTuneType->ItemIndex() == 1;
    // Starts at CurrentNetwork, not at the base, so a continued scan with base 0 and 40 networks
    // may run from 13 to 39.
    for (int i = Params.CurrentNetwork; i < Params.BaseNetwork + Params.Networks; ++i)
    {
        Params.CurrentNetwork = i;
        CurrentNetwork = i;
        // Provider row 0 and index 4 give 1005, the number NetworkGroupUid gives for entry 5.
        std::int32_t Group = P * 1000 + i + 1;
        if (DigitalType == 2)
            SETTINGS_CHECK(DTVWrapper->GetDVBSSettings()->put_transponderNum(i));
        else if (DigitalType == 1)
        {
            if (RFMode)
            {
                // The index is one below the RF channel: index 1 tunes channel 2.
                SETTINGS_CHECK(DTVWrapper->GetATSCSettings()->put_physicalChannel(i + 1));
                CurrentNetwork = i + 1;
            }
            else
                SETTINGS_CHECK(DTVWrapper->GetATSCSettings()->put_networkNum(i));
            // Index 1 in mode 0 of the first provider gives 1101, matching NetworkGroupUid for RF
            // channel 2.
            Group = cmbATSCMode->ItemIndex() + P * 1000 + i + 100;
        }
        else
            WithNetworkSettings(DTVWrapper, DigitalType, [&](auto* S) { SETTINGS_CHECK(S->put_networkNum(i)); });
        // Drawn before tuning, so the overlay names the network being worked on while
        // ApplySettings runs.
        ShowDigitalScanProgress(&Params);
        Application->ProcessMessages();
        // The program closed meanwhile: the next network is not tuned.
        if (Application->Terminated() && ScanEnds())
            break;
        DTVWrapper->ApplySettings();
        Application->ProcessMessages();
        Changed = false;
        // The message pass just before may have delivered a stop click or the end of the program.
        if (ScanEnds())
            break;
        Params.Services = DTVWrapper->GetServicesCount();
        // A negative count is reported as a failure, so it never reaches the running total.
        if (Params.Services < 0)
            SettingsCheck(E_FAIL, "GetServicesCount");
        Params.Found += Params.Services;
        // Selected before NewChannel is called, so that the new channels go with this network's
        // group.
        ChannelList->SelectGroup(static_cast<std::uint32_t>(Group));
        LONG Network = i;
        LONG RFChannel = -1;
        if (DigitalType == 1)
        {
            // Both numbers are read back from the tuner, because the loop set just one of them and
            // the stored channel keeps both.
            Network = GET_LONG(DTVWrapper->GetATSCSettings(), networkNum);
            RFChannel = GET_LONG(DTVWrapper->GetATSCSettings(), physicalChannel);
        }
        for (int j = Params.FirstService; j < Params.Services; ++j)
        {
            // Must come before GetCPSProperties, which is asked for the properties without being
            // given a service number.
            DTVWrapper->SelectService(j);
            // The button now serves to stop the scan. It is not turned on again once a stop or
            // cancel is under way.
            if (!btnStartScan->Enabled() && ScanState != ssStop && ScanState != ssCancel)
                btnStartScan->SetEnabled(true);
            auto* Channel = dynamic_cast<_tagDTVChannel*>(ChannelList->NewChannel());
            if (!Channel)
                break;
            CDTVControlWrapper::CPSProperties* Service = DTVWrapper->GetCPSProperties();
            // Stored counting from zero, since TuneDigitalChannel hands it to the tuner unchanged.
            Channel->provider = P - 1;
            Channel->network = Network;
            Channel->num = j;
            Channel->name = Service->name;
            Channel->dtype = Service->serviceType;
            Channel->audioindex = Service->audioStreamIndex;
            Channel->protect = Service->scrambled;
            if (auto* S = dynamic_cast<_DVB_S_Channel*>(Channel))
            {
                S->lnbtype = static_cast<std::uint8_t>(Params.LNBType);
                S->lnblof1 = Params.LNBLow;
                S->lnblof2 = Params.LNBHigh;
                S->lnbswitch = Params.LNBSwitch;
            }
            if (auto* A = dynamic_cast<_ATSC_Channel*>(Channel))
            {
                A->rfch = RFChannel;
                A->nettype = ATSCTerrestrial;
                // A tune type of 1 means RF channels and gives false, which makes
                // TuneDigitalChannel use rfch.
                A->tunemode = Params.LNBType != 1;
            }
            // Built from the group and the service index, so equal indices in different networks
            // still have different inputs.
            Channel->uid = _tagChannel::MakeUid(static_cast<std::uint32_t>(Group), j);
            AddDigitalItem(Channel);
            // AddDigitalItem has just appended this row, so it is the last one.
            TListItem* Item = lvChannels->Items()->Item(lvChannels->Items()->Count() - 1);
            if (Channel->dtype == 1)
            {
                ++Params.Video;
                if (!Channel->protect)
                    ++Params.FreeVideo;
            }
            else if (Channel->dtype == 2)
            {
                ++Params.Audio;
                if (!Channel->protect)
                    ++Params.FreeAudio;
            }
            int FavoriteIndex = -1;
            // A channel already among the favourites takes over the saved entry. This comes after
            // the counting, so the totals rest on what the tuner reported.
            if (_tagChannel* Favorite = FavoriteOf(Channel, FavoriteIndex))
            {
                Item->SetCaption(Favorite->name);
                Item->SetChecked(true);
                Channel->Assign(Favorite);
            }
            else if (!Channel->protect && Channel->dtype == 1 && Params.AddToFavorites)
            {
                Item->SetChecked(true);
                // The flag is set beside the tick, so that the stored channel and its row agree.
                Channel->favourite = true;
            }
            Item->MakeVisible(false);
            Params.LastService = j;
            ShowDigitalScanProgress(&Params);
            Application->ProcessMessages();
            // Leaves the service loop only; the test after it ends the network loop. Channels
            // found so far are kept.
            if (ScanEnds())
                break;
        }
        // A network without services never enters the loop above, so the stop button is turned on
        // here as well.
        if (!btnStartScan->Enabled() && ScanState != ssStop && ScanState != ssCancel)
            btnStartScan->SetEnabled(true);
        if (ScanState == ssStop || ScanState == ssCancel)
            break;
    }
}
