// The settings dialog for analog tuners: show, Apply, country, input and source, live tuning on
// selection and the analog channel scan.
#include "devices/TfrmSettings.h"

#include "analog/IVantorATV.h"
#include "com/ValueHolders.h"
#include "core/AppActions.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "core/tagTQELMsgDlgParams.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CChannelList.h"
#include "devices/CHestanWrapper.h"
#include "devices/TfrmSettingsParts.h"
#include "devices/_tagTVChannel.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinPageControl.h"
#include "skin/TspSkinPanel.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/CListViewExtension.h"
#include "utils/TSkinListViewScreenshot.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TApplication.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"

#include <string>

using namespace settings_form;

// The macro turns the call itself into the text that SettingsCheck puts into the EOleError, so a
// failing put shows up as, say, "Server->put_countryCodeNum(i)". Use it for calls whose HRESULT is
// all that is needed; values are read through ATV_GET.
#define ANALOG_CHECK(Call) SettingsCheck((Call), #Call)

namespace settings_form_analog
{
// A ULONG or LONG property of the analog server through the checked call.
// Value is read after the call has filled it.
template <class T>
T Read(HRESULT Result, const T& Value, const char* Call)
{
    // Value is a reference because the order in which a caller's arguments are evaluated is not
    // fixed: a copy could be taken before the getter has run and would then still hold 0. Reading
    // it here, after the check, gives the filled value, or an exception instead of a meaningless
    // 0.
    SettingsCheck(Result, Call);
    return Value;
}
// Works only inside methods of TfrmSettings, as the lambda takes ATVWrapper from there, and the
// wrapper must not be null. Type has to be the exact type the getter writes, ULONG or LONG. On
// failure the exception names only the property.
#define ATV_GET(Type, Prop)                                                                                            \
    [&] {                                                                                                              \
        Type Value_ = 0;                                                                                               \
        return settings_form_analog::Read<Type>((*ATVWrapper)->get_##Prop(&Value_), Value_, #Prop);                    \
    }()

// Takes the getter as a member pointer so that countries and video standards share one checked
// path. The caller must have selected the entry by its number first, since the getter itself has
// no index.
String ServerName(IVantorATV* Server, HRESULT (STDMETHODCALLTYPE IVantorATV::*Getter)(BSTR*), const char* Call)
{
    BSTR Text = nullptr;
    SettingsCheck((Server->*Getter)(&Text), Call);
    return com::TakeText(Text);
}
} // namespace settings_form_analog

using namespace settings_form_analog;

// Fills the combos from the server before the channel list, because the list is chosen by
// MakeGroupUid, which depends on the current selection. Without a wrapper or server the four tuner
// combos stay empty and SetComboIndex disables them.
void TfrmSettings::ShowAnalogTuner()
{
    pnlATVTunerParam->BringToFront();
    pnlATVTunerParam->SetVisible(true);
    pnlDVBTunerParams->SetVisible(false);
    // A known format is shown at once. Otherwise a thread is started to read it and the labels are
    // filled later, when the event bus calls OnFormatReady.
    if (HestanWrapper && HestanWrapper->IsFormatKnown())
        OnFormatReady();
    else
    {
        lblTSBufferSize->SetCaption(Text("sTSBuferSize"));
        if (AppDataModule->WindowTargets)
            AppDataModule->WindowTargets->StartReadFormatThread();
    }
    if (HestanWrapper)
        ATVWrapper = HestanWrapper->CreateATVWrapper();
    if (ATVWrapper && ATVWrapper->Server())
    {
        IVantorATV* Server = ATVWrapper->Server();
        const ULONG Countries = ATV_GET(ULONG, countryCodeCount);
        for (ULONG i = 0; i < Countries; ++i)
        {
            // The server lists its countries through a cursor: the number put here decides which
            // name the next getter returns. The loop leaves the cursor on the last country, so the
            // selection below comes from appliedCountryCodeNum, not from countryCodeNum.
            ANALOG_CHECK(Server->put_countryCodeNum(i));
            cmbTVCountry->Items()->Add(ServerName(Server, &IVantorATV::get_countryCodeName, "countryCodeName"));
        }
        // The selections are made without OnChange, since cmbTVCountryChange would mark the dialog
        // as changed and enable Apply before the user has touched anything.
        SetComboIndex(cmbTVCountry, static_cast<int>(ATV_GET(ULONG, appliedCountryCodeNum)), false);
        // Mode 0 is item 0 and every other mode is item 1; ApplyAnalogTuner maps it back with
        // ItemIndex() != 0.
        SetComboIndex(cmbTVSource, ATV_GET(ULONG, tunerInputMode) == 0 ? 0 : 1, false);
        const ULONG Standards = ATV_GET(ULONG, videoStandardCount);
        for (ULONG i = 0; i < Standards; ++i)
        {
            ANALOG_CHECK(Server->put_videoStandardNum(i));
            cmbTVVideoStandard->Items()->Add(
                ServerName(Server, &IVantorATV::get_videoStandardName, "videoStandardName"));
        }
        SetComboIndex(cmbTVVideoStandard, static_cast<int>(ATV_GET(ULONG, appliedVideoStandardNum)), false);
        for (int i = 0; i < ATVWrapper->GetTunerInputCount(); ++i)
        {
            ATVWrapper->SetTunerInputNum(i);
            cmbTVInput->Items()->Add(ATVWrapper->GetTunerInputName());
        }
        SetComboIndex(cmbTVInput, ATVWrapper->GetAppliedTunerInputNum(), false);
        FillAnalogChannelList();
    }
    else
        for (TspSkinComboBox* Combo : {cmbTVCountry, cmbTVInput, cmbTVSource, cmbTVVideoStandard})
            SetComboIndex(Combo, -1, false);
    SetComboIndex(cmbChannelScanMode, AppDataModule->UserSettings->ReadBool("ScanContinue", false) ? 1 : 0, false);
    btnAdditionalSettings->SetEnabled(
        ATVWrapper && (ATVWrapper->IsPropertyPageAvailable(1) || ATVWrapper->IsPropertyPageAvailable(2)));
    // Only the second byte of TypeWord counts: 0x0412 shifted right by 8 and masked gives 4 and
    // shows the audio controls, while 0x0104 gives 1 and does not.
    if (ATVWrapper && ((AppDataModule->DeviceInfo.TypeWord >> 8) & 0xFF) == 4)
    {
        for (TControl* Control :
             {static_cast<TControl*>(lbAudioDeviceCaption), static_cast<TControl*>(cmbTVAudioDevice),
              static_cast<TControl*>(lbAudioInputCaption), static_cast<TControl*>(cmbTVAudioInput)})
            Control->SetVisible(true);
        for (int i = 0; i < ATVWrapper->GetAudioDevicesCount(); ++i)
        {
            ATVWrapper->SetAudioDeviceNum(i);
            cmbTVAudioDevice->Items()->Add(ATVWrapper->GetAudioDeviceName());
        }
        // Unlike the other selections here this one fires OnChange, so the handler for the audio
        // device runs while the page is being filled.
        SetComboIndex(cmbTVAudioDevice, ATVWrapper->GetAppliedAudioDeviceNum(), true);
    }
}

// Rebuilds the rows from the group of the current selection. The list stays locked while it is
// cleared and filled, and each Lock needs its Unlock. Without a wrapper Current is -1.
void TfrmSettings::FillAnalogChannelList()
{
    ListExtension->Lock();
    lvChannels->Items()->Clear();
    ChannelList->SelectGroup(static_cast<std::uint32_t>(MakeGroupUid()));
    const int Current = ATVWrapper ? ATVWrapper->GetChannelNum() : -1;
    for (int i = 0; i < ChannelList->Count(); ++i)
    {
        auto* Channel = dynamic_cast<_tagTVChannel*>(ChannelList->GetChannel(i));
        if (!Channel)
            continue;
        TListItem* Item = lvChannels->Items()->Add();
        Item->SetCaption(Channel->name);
        Item->SubItems()->Add(IntToStr(i));
        Item->SubItems()->Add(Channel->FrequencyText());
        Item->SetChecked(Channel->favourite);
        // The item data carries the signal state as a plain number, not a pointer: 2 for a channel
        // with signal, 0 without. The scan writes the same two values.
        Item->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(Channel->present ? 2 : 0)));
        if (Channel->num == Current)
        {
            Item->SetSelected(true);
            Item->SetFocused(true);
        }
    }
    ListExtension->Unlock();
    if (lvChannels->Selected())
        lvChannels->Selected()->MakeVisible(false);
}

void TfrmSettings::cmbTVCountryChange(TObject*)
{
    if (!ATVWrapper)
        return;
    // Only moves the server's country cursor, so that videoStandardNum can be read for this
    // country; the country takes effect in ApplyAnalogTuner.
    ANALOG_CHECK(ATVWrapper->Server()->put_countryCodeNum(static_cast<ULONG>(cmbTVCountry->ItemIndex())));
    const ULONG Standard = ATV_GET(ULONG, videoStandardNum);
    // A number outside the list leaves the chosen standard alone. With 5 standards and a result of
    // 7, SetComboIndex would otherwise fall back to item 0.
    if (Standard < static_cast<ULONG>(cmbTVVideoStandard->Items()->Count()))
        SetComboIndex(cmbTVVideoStandard, static_cast<int>(Standard), false);
    FillAnalogChannelList();
    Changed = true;
    ApplyOn();
}

// Another input means another channel group, so the list is refilled at once, but nothing is sent
// to the tuner before Apply.
void TfrmSettings::cmbTVInputChange(TObject*)
{
    FillAnalogChannelList();
    Changed = true;
    ApplyOn();
}

void TfrmSettings::cmbTVSourceChange(TObject* Sender)
{
    cmbTVInputChange(Sender);
}

void TfrmSettings::cmbTVVideoStandardChange(TObject*)
{
    Changed = true;
    ApplyOn();
}

void TfrmSettings::cmbTVAudioInputChange(TObject*)
{
    // Reaches the wrapper at once, unlike input and source; ApplyAnalogTuner sends it once more
    // with the rest.
    if (ATVWrapper)
        ATVWrapper->SetAudioDeviceInputNum(cmbTVAudioInput->ItemIndex());
    Changed = true;
    ApplyOn();
}

// Needs a wrapper with a server; neither is checked here. The preview is switched off before the
// parameters are set, and ApplyTunerSettings comes after all of them.
void TfrmSettings::ApplyAnalogTuner()
{
    AppDataModule->WriteLog("apply ATV tuner selected channel");
    AppDataModule->UserSettings->WriteBool("ScanContinue", cmbChannelScanMode->ItemIndex() == 1);
    // The state is remembered before the switch-off, so a preview that was off stays off
    // afterwards.
    const bool Preview = HestanWrapper && HestanWrapper->IsPreviewOn();
    if (HestanWrapper)
        HestanWrapper->SetPreview(false);
    IVantorATV* Server = ATVWrapper->Server();
    ANALOG_CHECK(Server->put_countryCodeNum(static_cast<ULONG>(cmbTVCountry->ItemIndex())));
    ATVWrapper->SetTunerInputNum(cmbTVInput->ItemIndex());
    ATVWrapper->SetTunerInputMode(cmbTVSource->ItemIndex() != 0);
    ANALOG_CHECK(Server->put_videoStandardNum(static_cast<ULONG>(cmbTVVideoStandard->ItemIndex())));
    ATVWrapper->SetAudioDeviceInputNum(cmbTVAudioInput->ItemIndex());
    AppDataModule->WriteLog("apply ATV tuner settings");
    ATVWrapper->ApplyTunerSettings();
    AppDataModule->WriteLog("restore preview");
    if (HestanWrapper)
        HestanWrapper->SetPreview(Preview);
}

// Moves the tuner to a stored channel in up to three steps, skipping each one whose value already
// matches, so that selecting the current channel again disturbs nothing.
void TfrmSettings::TuneAnalogChannel(_tagChannel* Selected)
{
    auto* Channel = dynamic_cast<_tagTVChannel*>(Selected);
    if (!Channel || !ATVWrapper)
        return;
    IVantorATV* Server = ATVWrapper->Server();
    if (ATVWrapper->GetChannelNum() != Channel->num)
        ATVWrapper->SetChannelNum(Channel->num);
    // Both frequencies are read after the channel switch and so belong to the new channel. Manual
    // tuning is for a stored value that differs from both: with default 100 and current 100, a
    // stored 103 is tuned, while a stored 100 is left to the channel switch.
    const LONG Default = ATV_GET(LONG, channelVideoFrequencyDefault);
    const LONG Frequency = ATV_GET(LONG, channelVideoFrequency);
    if (Channel->videofrequency != Default && Channel->videofrequency != Frequency)
        ANALOG_CHECK(Server->ManualTune(Channel->videofrequency));
    if (static_cast<std::int32_t>(ATV_GET(ULONG, appliedVideoStandardNum)) != Channel->videostandard)
    {
        ANALOG_CHECK(Server->put_videoStandardNum(static_cast<ULONG>(Channel->videostandard)));
        ATVWrapper->ApplyTunerSettings();
    }
}

void TfrmSettings::lvChannelsSelectItem(TObject*, TListItem* Item, bool Selected)
{
    // Live tuning waits for the scan: a click during it must not retune or rebuild pipelines.
    if (!Selected || !Item || ScanState != ssIdle)
        return;
    // The row number serves directly as the index into ChannelList, so the rows must keep the
    // order of that list.
    _tagChannel* Channel = ChannelList->GetChannel(Item->Index());
    if (ATVWrapper)
        TuneAnalogChannel(Channel);
    else if (DTVWrapper)
        TuneDigitalChannel(Channel);
}

// What the analog scan took over gives back on every way out.
struct TAnalogScanRestore
{
    TfrmSettings* Form;
    // Cleared once the normal end of the scan does the clean-up itself; otherwise EndScan and
    // Unlock would run twice.
    bool Armed = true;
    ~TAnalogScanRestore()
    {
        if (!Armed)
            return;
        // The state becomes idle only after the restore, so a row selected in the meantime does
        // not start live tuning.
        Form->RestoreAfterAnalogScan();
        Form->ScanState = TfrmSettings::ssIdle;
        Form->btnStartScan->SetEnabled(true);
    }
};

// Undoes BeginScan, the overlay, the hidden empty text and the list lock. The normal end of
// btnStartScanClick repeats these steps with the row selection in between, so a change here
// belongs there too.
void TfrmSettings::RestoreAfterAnalogScan()
{
    if (ATVWrapper)
        ATVWrapper->EndScan();
    EndScanView(ScanView);
    ListExtension->SetShowEmptyText(true);
    ListExtension->Unlock();
}

// One button starts and stops the scan. The scan runs inside this handler and pumps messages, so a
// second click enters it again while the first call is still in its loop; that inner call only
// sets ssStop and returns.
void TfrmSettings::btnStartScanClick(TObject*)
{
    // Disabled first, so that no further click gets in. Each early return that starts no scan must
    // enable it again; after a stop request it stays disabled until the outer call ends.
    btnStartScan->SetEnabled(false);
    if (ScanState != ssIdle && ScanState != ssCancel)
    {
        ScanState = ssStop;
        return;
    }
    QELRegistry& Registry = *AppDataModule->UserSettings;
    if (Registry.ReadBool("ScanAdjustConfirm", false))
    {
        tagTQELMsgDlgParams Params;
        Params.ShowCheckBox = true;
        Params.Checked = true;
        const int Answer = ShowMessageDlgEx(Text("msgSetupScan"), 3, {mbYes, mbNo, mbCancel}, &Params);
        // Stored for every answer, Cancel included: a ticked box writes false and the question is
        // not asked again. Yes opens the settings page without scanning, No goes on to the scan.
        Registry.WriteBool("ScanAdjustConfirm", !Params.Checked);
        if (Answer == mrYes)
        {
            PageControl->SetActivePageIndex(PageSettings);
            if (cmbTVVideoStandard->CanFocus())
                cmbTVVideoStandard->SetFocus();
            btnStartScan->SetEnabled(true);
            return;
        }
        if (Answer != mrNo)
        {
            btnStartScan->SetEnabled(true);
            return;
        }
    }
    if (!ATVWrapper || !ATVWrapper->Server())
    {
        btnStartScan->SetEnabled(true);
        return;
    }
    // Any state but idle blocks live tuning in lvChannelsSelectItem, which matters from here on as
    // rows are added and selected.
    ScanState = ssStarting;
    TAnalogScanRestore Restore{this};
    _tagScanParams Params;
    Params.FirstChannel = ATV_GET(LONG, channelNumMin);
    Params.LastChannel = ATV_GET(LONG, channelNumMax);
    Params.LastScanned = ChannelList->Count() > 0 ? ChannelList->GetChannel(ChannelList->Count() - 1)->num
                                                  : Params.FirstChannel;
    Params.AddToFavorites = Registry.ReadBool("ScanAddFavorites", true);
    Params.NewScan = true;
    // Continuing starts after the last listed channel: if that is 12, the scan begins at 13 and
    // keeps the old rows. An empty list always gives a new scan from the lowest channel.
    if (ChannelList->Count() > 0 && Registry.ReadBool("ScanContinue", true))
    {
        Params.FirstChannel = Params.LastScanned + 1;
        Params.NewScan = false;
    }
    ListExtension->SetShowEmptyText(false);
    ListExtension->Lock();
    if (Params.NewScan)
    {
        lvChannels->Items()->Clear();
        ChannelList->ClearCurrentGroup();
    }
    const String Progress = Text("msgScanProgress");
    const String Channel = Text("sChannel");
    MakeScanView();
    BeginAnalogScanView(Params, Text("msgScanProgressStart"));
    const std::int32_t Group = MakeGroupUid();
    int LastWithSignal = -1;
    ATVWrapper->BeginScan();
    ScanState = ssScanning;
    String Template = Progress;
    for (int c = Params.FirstChannel; c <= Params.LastChannel; ++c)
    {
        ATVWrapper->SetChannelNum(c);
        // The first pass enables the button again, now as the stop button. If it is disabled
        // because of a stop or cancel, the terminating text is shown instead.
        if (!btnStartScan->Enabled())
        {
            if (ScanState == ssStop || ScanState == ssCancel)
                ShowAnalogScanProgress(Params, Text("sScanTermainate"));
            else
                btnStartScan->SetEnabled(true);
        }
        TListItem* Item = lvChannels->Items()->Add();
        Item->SetCaption(Channel + IntToStr(c));
        Item->SubItems()->Add(IntToStr(c));
        auto* Record = dynamic_cast<_tagTVChannel*>(ChannelList->NewChannel());
        if (!Record)
            break;
        Record->num = c;
        Record->name = Item->Caption();
        Record->present = ATVWrapper->IsSignalPresent();
        // These values describe the channel tuned at the top of this pass, so they must be read
        // before the loop moves on.
        Record->videofrequency = ATV_GET(LONG, channelVideoFrequency);
        Record->country = static_cast<std::int32_t>(ATV_GET(ULONG, appliedCountryCodeNum));
        Record->videostandard = static_cast<std::int32_t>(ATV_GET(ULONG, appliedVideoStandardNum));
        Record->videosource = ATVWrapper->GetTunerInputMode();
        Record->input = ATVWrapper->GetAppliedTunerInputNum();
        Record->uid = _tagChannel::MakeUid(static_cast<std::uint32_t>(Group), c);
        Item->SubItems()->Add(Record->FrequencyText());
        int FavoriteIndex = -1;
        // A matching favourite passes on its name, index and mark even when the channel has no
        // signal now, so a rescan keeps names the user gave.
        if (_tagChannel* Favorite = FavoriteOf(Record, FavoriteIndex))
        {
            Item->SetCaption(Favorite->name);
            Record->name = Favorite->name;
            Item->SetChecked(true);
            Record->index = Favorite->index;
            Record->favourite = true;
        }
        if (Record->present)
        {
            LastWithSignal = Item->Index();
            if (Params.AddToFavorites)
            {
                Item->SetChecked(true);
                Record->favourite = true;
            }
            Item->SetData(reinterpret_cast<void*>(std::intptr_t{2}));
        }
        else
            Item->SetData(nullptr);
        Item->MakeVisible(false);
        Params.LastScanned = c;
        // Taken before the messages are pumped, to choose the text; ScanEnds then catches a click
        // that arrives during the pump. Either way the current channel is already recorded before
        // the loop ends.
        const bool Ending = ScanState == ssStop || ScanState == ssCancel;
        if (Ending)
            Template = Text("sScanTermainate");
        ShowAnalogScanProgress(Params, Template);
        Application->ProcessMessages();
        if (ScanEnds() || Ending)
            break;
    }
    Restore.Armed = false;
    ATVWrapper->EndScan();
    EndScanView(ScanView);
    const int Count = lvChannels->Items()->Count();
    if (Count > 0)
    {
        // Picks the last row with signal from this run, else the last row: of 10 rows with the
        // last signal in row 6, row 6 is chosen, and with no signal row 9. ScanState is not yet
        // idle, so the selection does not retune.
        TListItem* Item = lvChannels->Items()->Item(LastWithSignal >= 0 ? LastWithSignal : Count - 1);
        Item->SetSelected(true);
        Item->SetFocused(true);
        Item->MakeVisible(false);
    }
    ListExtension->SetShowEmptyText(true);
    ListExtension->Unlock();
    // A cancel during the scan closes the dialog only here, after the overlay and the list lock
    // are given back.
    if (ScanState == ssCancel)
    {
        ScanState = ssIdle;
        SetModalResult(mrCancel);
        return;
    }
    // With no stored choice yet, the first scan that was not cancelled makes continuing the
    // default, in the combo and in the registry.
    if (!Registry.ValueExists("ScanContinue"))
    {
        SetComboIndex(cmbChannelScanMode, 1, false);
        Registry.WriteInteger("ScanContinue", 1);
    }
    ScanState = ssIdle;
    btnStartScan->SetEnabled(true);
}
