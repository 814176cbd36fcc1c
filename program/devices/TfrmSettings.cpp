// The settings dialog: construction, show, the digital layout, Apply, OK, Cancel, close,
// placement and keys.
#include "devices/TfrmSettings.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/AppWindows.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CChannelList.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/CHestanWrapper.h"
#include "devices/TfrmSettingsParts.h"
#include "lang/TsiLang.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinCheckRadioBox.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinGauge.h"
#include "skin/TspSkinGroupBox.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinMaskEdit.h"
#include "skin/TspSkinPageControl.h"
#include "skin/TspSkinPanel.h"
#include "skin/TspSkinPopupMenu.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/CListViewExtension.h"
#include "utils/QELUTILSText.h"
#include "utils/TSkinListViewScreenshot.h"
#include "utils/TextPlacement.h"
#include "vcl/EOleError.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/SysUtilsFormat.h"
#include "vcl/TApplication.h"
#include "vcl/TImage.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TMenuItem.h"
#include "vcl/TScreen.h"
#include "vcl/TStrings.h"
#include "vcl/TTabSheet.h"
#include "win/Input.h"
#include "win/Rects.h"
#include "win/WindowMessages.h"

#include <cstdio>

using namespace settings_form;

// Turns a failed COM result into an exception that names the call and keeps the code: E_FAIL from
// a call "Run" reads "Run failed (0x80004005)". Any success code passes, S_FALSE too. The cast to
// unsigned gives the format the type it expects, and eight digits with the terminator fit the
// buffer.
void SettingsCheck(HRESULT Result, const char* Call)
{
    if (FAILED(Result))
    {
        char Code[16];
        std::snprintf(Code, sizeof Code, "%08X", static_cast<unsigned>(Result));
        throw EOleError(String(Call) + " failed (0x" + Code + ")", Result);
    }
}

namespace settings_form_texts
{
// One text of the dialog: the key Text() looks it up by, and the English wording used as its
// default. Both point to string literals, so nothing is owned or freed.
struct TTextEntry
{
    const char* Key;
    const char* Text;
};

// The dialog's localised texts with their English defaults.
const TTextEntry Texts[] = {
    {"sCable", "Cable"},
    {"sAntenna", "Antenna"},
    {"sSelectDirectory", "Select directory"},
    {"cFreeSpace", "Free space on drive "},
    {"sMB", "MB"},
    {"warnSmallTSBuffer", "Buffer is very small. Change buffer size."},
    {"warnLargeTSBuffer",
     "The buffer size value is larger than available disk space. Please, decrease the buffer time value."},
    {"sTSBuferSize", "Buffer size ~"},
    {"msgShowDriverDialog", "Some parameters can be inaccessible when preview is on. Switch off preview?"},
    {"msgShowDriverDialogError", "No tuner additional settings dialog"},
    {"lvDTVChannelCol1", "Status"},
    {"lvDTVChannelCol2", "Type"},
    {"cmbScanDTVAdditional2", "Automatically add the free video channel to the favorites list"},
    {"lblSatellite", "Satellite"},
    {"lblTransponder", "Transponder"},
    {"lblProvider", "Provider"},
    {"lblNetwork", "Network"},
    {"lblATSCType", "Type"},
    {"lblModulation", "Modulation"},
    {"sDTVScanAllTransponders", "Scan from first transponder (if 'All Transpoders' selected)"},
    {"sDTVScanFromLastTransponder", "Continue scan from last scaned transponder (if 'All Transpoders' selected)"},
    {"sDTVScanAllNetworks", "Scan from first network (if 'All Networks' selected)"},
    {"sDTVScanFromLastNetwork", "Continue scan from last scaned network (if 'All Networks' selected)"},
    {"sATSCScanFromFirstChannel", "Scan from first network (RF channel)"},
    {"sATSCScanContinue", "Continue scan"},
    {"cEmptyChannelsList", "No channels.\nPlease, click [Start scan] button."},
    {"sChannel", "Channel "},
    {"sScanStop", "Stop scan"},
    {"sScanStart", "Start scan"},
    {"msgSetupScan", "Adjust parameters of the scan?"},
    {"msgScanProgressStart", "Scan TV channels. Please wait...\n "},
    {"msgScanProgress", "Scan TV channels. Please wait...\nChannel %1 of %2"},
    {"sScanTermainate", "Scan is terminated.\nPlease wait..."},
    {"cScrambled", "Scrambled"},
    {"cFree", "Free"},
    {"cVideo", "Video"},
    {"cAudio", "Audio"},
    {"cData", "Data"},
    {"cOther", "Other"},
    {"cAllTransponders", "All Transponders"},
    {"cAllNetworks", "All Networks"},
    {"sMHZ", "MHz"},
    {"cPolarisLH", "Horizontal (linear)"},
    {"cPolarisLV", "Vertical (linear)"},
    {"cPolarisCL", "Left (circular)"},
    {"cPolarisCR", "Right (circular)"},
    {"cNotDefine", "Not defined"},
    {"sChFound", "Found Channels"},
    {"cComplete", "Complete"},
    {"cNetworkOf", "%1 of %2"},
    {"cVideoChannels", "Video Channels"},
    {"cAudioChannels", "Audio Channels"},
    {"msgSaveChannelsError", "The channel list could not be saved to %1:\n%2"},
    {"sLNBParameters", "LNB Parameters"},
    {"sScanType", "Scan type"},
    {"sInversion", "Inversion"},
    {"sBandwidth", "Bandwidth"},
    {"sOff", "Off"},
    {"sOn", "On"},
    {"sAuto", "Auto"},
    {"sRFChannel", "RF Channel "},
    {"sAllRFChannels", "All RF Channels"},
    {"sLNBCustom", "Custom"},
    {"sLNBSwitch", "Switch"},
};
} // namespace settings_form_texts

// The order matters. The language object comes first because the pages read their texts while they
// are built; then the controls are made and their texts registered; only then do the channel list,
// the hooks and the start values follow. AppDataModule may be null here, which leaves the channel
// list unloaded and the hooks and subscription out.
TfrmSettings::TfrmSettings(TComponent* AOwner) : TForm(AOwner)
{
    SetName("frmSettings");
    SetCaption("SETTINGS");
    SetClientWidth(477);
    SetClientHeight(435);
    SetBorderIcons({});
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSizeable(false);
    SkinForm->SetDraggable(false);
    SkinForm->SetSkinData(FormSkin());
    // The texts come in the program's language from the start: the pages read theirs by key.
    siLang = new TsiLang(this, "frmSettings");
    siLang->SetName("siLang");
    SetDefaultTexts();
    if (LanguageData)
        siLang->SetLangDispatcher(LanguageData->LangDispatcher());

    PageControl = Place<TspSkinPageControl>(this, this, "PageControl", 6, 6, 465, 390);
    PageControl->OnChanging = TTabChangingEvent(this, &TfrmSettings::PageControlChanging);
    // Each sheet is added behind the last, so the order of the three calls fixes the page numbers:
    // 0 device parameters, 1 channels, 2 settings. The help topics in SettingsMessageHook are
    // listed in the same order.
    const auto AddPage = [this](const char* Name, const char* Caption) {
        auto* Page = new TTabSheet(this);
        Page->SetName(Name);
        Page->SetPageControl(PageControl);
        Page->SetCaption(Caption);
        return Page;
    };
    tabDeviceParameters = AddPage("tabDeviceParameters", "Device Parameters");
    tabChannels = AddPage("tabChannels", "Channels");
    tabSettings = AddPage("tabSettings", "Settings");
    btnOK = Place<TspSkinButton>(this, this, "btnOK", 215, 403, 80, 25);
    btnOK->SetCaption("OK");
    btnOK->OnClick = TNotifyEvent(this, &TfrmSettings::btnOKClick);
    btnCancel = Place<TspSkinButton>(this, this, "btnCancel", 301, 403, 80, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->OnClick = TNotifyEvent(this, &TfrmSettings::btnCancelClick);
    btnApply = Place<TspSkinButton>(this, this, "btnApply", 387, 403, 80, 25);
    btnApply->SetCaption("Apply");
    // The button's enabled state doubles as the mark for changes not yet applied: ApplyOn sets it,
    // and btnOKClick reads it to decide whether to apply first.
    btnApply->SetEnabled(false);
    btnApply->OnClick = TNotifyEvent(this, &TfrmSettings::btnApplyClick);
    BuildDeviceParametersPage();
    BuildChannelsPage();
    BuildSettingsPage();
    // Before the code fills the controls: what the form shows now is its own text.
    siLang->RegisterFormTexts();
    OnShow = TNotifyEvent(this, &TfrmSettings::FormShow);
    OnClose = TCloseEvent(this, &TfrmSettings::FormClose);

    // 1. The list extension with its titled empty text and check notices.
    ListExtension = std::make_unique<CListViewExtension>();
    // The list view must exist by now, so this can't move above the building of the pages.
    ListExtension->Attach(lvChannels);
    ListExtension->SetEmptyTextTitled(true);
    ListExtension->SetEmptyText(Text("cEmptyChannelsList"));
    ListExtension->SetShowEmptyText(true);
    ListExtension->SetOnCheckChanged(TLVCheckChangedEvent(this, &TfrmSettings::ChannelCheckChanged));

    // 2. Empty combos; the two sources.
    for (TspSkinComboBox* Combo : {cmbTVCountry, cmbTVSource, cmbTVVideoStandard, cmbTVInput, cmbDTVProvider,
                                   cmbDTVNetwork, cmbTVAudioDevice, cmbTVAudioInput})
        Combo->Items()->Clear();
    cmbTVSource->Items()->Add(Text("sCable"));
    cmbTVSource->Items()->Add(Text("sAntenna"));

    // 3. The channels of the current device, the favourites' values merged in.
    ChannelList = new CChannelList();
    if (AppDataModule)
    {
        ChannelList->SetDevice(AppDataModule->DeviceInfo.Name,
                               static_cast<std::uint32_t>(AppDataModule->DeviceInfo.TypeWord));
        const String& Settings = AppDataModule->Paths.SettingsPath;
        // The conditions run in order: the file is read only if a path is set and the file exists,
        // and the favourites are merged only into a list that did load.
        if (!Settings.empty() && FileExists(Settings) && ChannelList->LoadFromFile(Settings))
            if (CChannelList* Favorites = AppDataModule->GetChannelList())
                ChannelList->MergeFrom(Favorites);
    }

    // 4. First page, key hook, combo hooks.
    PageControl->SetActivePageIndex(0);
    if (AppDataModule && AppDataModule->Actions)
    {
        AppDataModule->Actions->PushMessageHook(TMessageEvent(this, &TfrmSettings::SettingsMessageHook));
        // Remembers that there is a hook to pop; FormClose pops only when this is set.
        FHooked = true;
        for (TspSkinComboBox* Combo :
             {cmbTVCountry, cmbTVInput, cmbTVSource, cmbTVVideoStandard, cmbChannelScanMode, cmbSerfingMode,
              cmbScanAdditional, cmbTVAudioDevice, cmbTVAudioInput, cmbDVBSLNBParams, cmbDTVProvider, cmbDTVNetwork})
            AppDataModule->Actions->HookComboBox(Combo);
    }

    // 5. The format-ready notice.
    if (AppDataModule && AppDataModule->EventsManager)
    {
        // The dialog deletes this subscriber itself, in FormClose, after taking it off the
        // manager.
        FormatSubscriber = AppDataModule->EventsManager->Subscribe();
        FormatSubscriber->OnFormatReady = TEventsNotify(this, &TfrmSettings::OnFormatReady);
    }

    // 6. The time-shift length as hh:nn:ss.
    const std::int32_t Length = AppDataModule ? AppDataModule->TimeshiftMaxTime : 0;
    // A date value counts days, so the milliseconds are divided by those of one day: 7200000 /
    // 86400000.0 is a twelfth of a day, shown as "02:00:00". The divisor is a floating-point
    // number because an integer division would give 0 for any length under a day.
    txtTimeshiftMaxTime->SetText(FormatDateTime("hh:nn:ss", Length / 86400000.0));

    // 7. Fields, texts, log tag.
    ScanState = ssIdle;
    DigitalType = 0;
    StreamBitRate = 0;
    ATSCTerrestrial = true;
    Changed = false;
    const String NotReady = AppDataModule ? AppDataModule->siLang->GetTextOrDefault("sFormatError") : "(not ready)";
    lblVideoFormat->SetCaption(NotReady);
    lblAudioFormat->SetCaption(NotReady);
    if (AppDataModule)
        AppDataModule->Logs.SetTag("setting:");
}

// Frees what the dialog holds by plain pointer. A dialog freed without being closed first runs
// FormClose, so that the hook, the subscription and the path edits are released while the objects
// they need still exist.
TfrmSettings::~TfrmSettings()
{
    if (!FClosed)
    {
        TCloseAction Action = caHide;
        FormClose(this, Action);
    }
    delete ATVWrapper;
    delete DTVWrapper;
    // Released here, while the list view it is attached to still exists; the form frees its
    // controls later.
    ListExtension.reset();
    if (ChannelList)
        ChannelList->Clear();
    delete ChannelList;
    delete ScanView;
}

// Must run before the first call of Text, as these defaults are what a key falls back on when the
// chosen language has no entry for it.
void TfrmSettings::SetDefaultTexts()
{
    for (const auto& Entry : settings_form_texts::Texts)
        siLang->SetDefaultText(Entry.Key, Entry.Text);
}

String TfrmSettings::Text(const char* Key) const
{
    return siLang->GetTextOrDefault(Key);
}

// Lends the dialog's own list, not a copy. The destructor deletes it, so a caller must neither
// free it nor keep it longer than the dialog.
CChannelList* TfrmSettings::GetChannelList()
{
    return ChannelList;
}

void TfrmSettings::ApplyOn() const
{
    btnApply->SetEnabled(true);
}

// Selects an item without ever leaving the range. An empty combo is disabled instead, and this
// method does not enable it again once it has items.
void TfrmSettings::SetComboIndex(TspSkinComboBox* Combo, int Index, bool FireChange)
{
    if (Combo->Items()->Count() == 0)
    {
        Combo->SetEnabled(false);
        return;
    }
    // As unsigned, a negative index becomes a huge number, so one comparison catches both ends:
    // with three items, -1 and 3 both become 0, and 2 stays.
    if (static_cast<unsigned>(Index) >= static_cast<unsigned>(Combo->Items()->Count()))
        Index = 0;
    if (FireChange)
    {
        Combo->SetItemIndex(Index);
        return;
    }
    // OnChange is taken off during the selection, so that a value set by the code does not count
    // as a change by the user, and is put back afterwards.
    const TNotifyEvent Saved = Combo->OnChange;
    Combo->OnChange = nullptr;
    Combo->SetItemIndex(Index);
    Combo->OnChange = Saved;
}

void TfrmSettings::FormShow(TObject*)
{
    if (AppDataModule)
        AppDataModule->WriteLog("start dialog");
    // Only the first entry is kept, so the selection of index 0 further down finds an item.
    while (cmbSerfingMode->Items()->Count() > 1)
        cmbSerfingMode->Items()->Delete(1);
    // Paired with the call in FormClose that passes false.
    HookPathEdits(true);
    PlaceWindow();
    ShowFolders();
    const bool AddFavorites = AppDataModule ? AppDataModule->UserSettings->ReadBool("ScanAddFavorites", true) : true;
    SetComboIndex(cmbScanAdditional, AddFavorites ? 1 : 0, false);
    SetComboIndex(cmbSerfingMode, 0, false);
    // A negative number stands for no default tuner; btnApplyClick clears the record when the box
    // is unticked.
    chUseDefaultTuner->SetChecked(AppDataModule && AppDataModule->DefaultDeviceInfo.Number >= 0);
    // Type 1 is an analog tuner and 2 a digital one. For any other value, also without a data
    // module, neither part is shown.
    const int Kind = AppDataModule ? AppDataModule->DeviceInfo.Type : 0;
    if (Kind == 1)
        ShowAnalogTuner();
    else if (Kind == 2)
        ShowDigitalTuner();
    // Comes last because filling the controls may have marked the dialog as changed; what it shows
    // at the start is nothing to apply.
    Changed = false;
    btnApply->SetEnabled(false);
}

// Rearranges the analog layout for a digital tuner, by DigitalType. It is meant to run once per
// dialog, since some steps build on the current positions: the default branch moves six controls
// up by 25 pixels, so one at 200 goes to 175 and a second run would put it at 150. DigitalType
// must be set before the call.
void TfrmSettings::LayoutDigitalTuner()
{
    pnlDVBTunerParams->BringToFront();
    pnlDVBTunerParams->SetVisible(true);
    pnlATVTunerParam->SetVisible(false);
    lvChannels->Column(1)->SetCaption(Text("lvDTVChannelCol1"));
    lvChannels->Column(2)->SetCaption(Text("lvDTVChannelCol2"));
    // Item 1 is replaced only where it exists; its place must stay the same, as index 1 is what
    // btnApplyClick reads as adding to the favourites.
    if (cmbScanAdditional->Items()->Count() > 1)
        cmbScanAdditional->Items()->SetStrings(1, Text("cmbScanDTVAdditional2"));
    cmbTVVideoStandard->SetVisible(false);
    lblTVScanStandard->SetVisible(false);
    SetComboIndex(cmbATSCTuneType, 0, false);
    cmbChannelScanMode->Items()->Clear();
    // The place of the video standard combo, hidden above. The satellite and ATSC branches put
    // their own combo there and show the label again under a new caption.
    const TRect StandardPlace = cmbTVVideoStandard->BoundsRect();
    switch (DigitalType)
    {
    case 2:
        lblDTVProvider->SetCaption(Text("lblSatellite"));
        gbDVBParams1->SetCaption(Text("lblTransponder"));
        lblFECCaption->SetVisible(true);
        lblDTVFEC->SetVisible(true);
        cmbDVBSLNBParams->SetBoundsRect(StandardPlace);
        cmbDVBSLNBParams->SetVisible(true);
        lblTVScanStandard->SetCaption(Text("sLNBParameters"));
        lblTVScanStandard->SetVisible(true);
        cmbChannelScanMode->Items()->Add(Text("sDTVScanAllTransponders"));
        cmbChannelScanMode->Items()->Add(Text("sDTVScanFromLastTransponder"));
        break;
    case 1:
    {
        lblDTVProvider->SetCaption(Text("lblProvider"));
        gbDVBParams1->SetCaption(Text("lblNetwork"));
        lblDTVNetwork->SetCaption(Text("lblATSCType"));
        lblDTVNetwork->SetVisible(true);
        lblDTVFrequencyCaption->SetCaption(Text("lblModulation"));
        for (TControl* Control :
             {static_cast<TControl*>(lblDTVSymbolRateCaption), static_cast<TControl*>(lblDTVSymbolRate),
              static_cast<TControl*>(lblDTVPolarizationCaption), static_cast<TControl*>(lblDTVPolarization)})
            Control->SetVisible(false);
        cmbATSCTuneType->SetBoundsRect(StandardPlace);
        cmbATSCTuneType->SetVisible(true);
        lblTVScanStandard->SetCaption(Text("sScanType"));
        lblTVScanStandard->SetVisible(true);
        cmbChannelScanMode->Items()->Add(Text("sATSCScanFromFirstChannel"));
        cmbChannelScanMode->Items()->Add(Text("sATSCScanContinue"));
        // Kept aside because the two combos swap places, and the first move overwrites the
        // position the second one needs.
        const TRect Mode = cmbATSCMode->BoundsRect();
        cmbATSCMode->SetBoundsRect(cmbDTVNetwork->BoundsRect());
        cmbDTVNetwork->SetBoundsRect(Mode);
        cmbATSCMode->SetVisible(true);
        // The network combo is of use here only in test mode, so it is moved in any case but shown
        // only then.
        cmbDTVNetwork->SetVisible(CmdLineTest);
        break;
    }
    default:
        lblDTVProvider->SetCaption(Text("lblProvider"));
        gbDVBParams1->SetCaption(Text("lblNetwork"));
        if (DigitalType == 3)
        {
            lblDTVSymbolRateCaption->SetCaption(Text("sInversion"));
            lblDTVPolarizationCaption->SetCaption(Text("sBandwidth"));
        }
        else
        {
            lblDTVPolarizationCaption->SetVisible(false);
            lblDTVPolarization->SetVisible(false);
            // Symbol rate takes over the place of the polarization row just hidden, so that no gap
            // stays between the rows. Type 3 keeps both rows and gives them new captions.
            lblDTVSymbolRateCaption->SetBoundsRect(lblDTVPolarizationCaption->BoundsRect());
            lblDTVSymbolRate->SetBoundsRect(lblDTVPolarization->BoundsRect());
        }
        cmbChannelScanMode->Items()->Add(Text("sDTVScanAllNetworks"));
        cmbChannelScanMode->Items()->Add(Text("sDTVScanFromLastNetwork"));
        // Here nothing takes the place of the video standard combo, so the rows move up to close
        // the gap.
        for (TControl* Control : {static_cast<TControl*>(cmbChannelScanMode), static_cast<TControl*>(cmbScanAdditional),
                                  static_cast<TControl*>(cmbSerfingMode), static_cast<TControl*>(lblTVScanMode),
                                  static_cast<TControl*>(lblTVScanAdditional), static_cast<TControl*>(lblSerfingMode)})
            Control->SetTop(Control->Top() - 25);
        break;
    }
}

// Checks the time-shift length first and writes only when it is accepted, so a refusal leaves the
// stored settings as they were. Apply is disabled at the start and enabled again by Refuse;
// btnOKClick relies on this to tell a refusal from success. AppDataModule must be set.
void TfrmSettings::btnApplyClick(TObject*)
{
    AppDataModule->WriteLog("apply settings");
    btnApply->SetEnabled(false);
    const std::int32_t Length = TimeTextToMs(txtTimeshiftMaxTime->Text());
    const auto Refuse = [this](const char* Log) {
        PageControl->SetActivePageIndex(PageSettings);
        ApplyOn();
        // Setting the focus on a control that can't take it raises an exception, hence the test.
        if (txtTimeshiftMaxTime->CanFocus())
            txtTimeshiftMaxTime->SetFocus();
        AppDataModule->WriteLog(Log);
    };
    if (Length < MinTimeshiftMs)
    {
        ShowMessageDlg(Text("warnSmallTSBuffer"), 0, {mbOK});
        Refuse("small timeshift maximal time");
        return;
    }
    // The size can be judged only for a stream with a picture, or for a digital one whose bit rate
    // is known.
    if (AppDataModule->Format.HasVideo || (DigitalType != 0 && StreamBitRate != 0))
    {
        // Milliseconds to seconds, times bits per second, divided by the bits of one megabyte (8 x
        // 1048576). One hour at 8388608 bit/s gives 3600 x 1 = 3600 MB.
        const double Estimate = Length * 0.001 * StreamBitRate / 8388608.0;
        // The buffer files go to the time-shift folder: its drive is the one that must hold them.
        const std::int64_t Free = FolderDiskFree(AppDataModule->Paths.TimeshiftFolder);
        // A free space of 0 or less counts as unknown and does not hold the user up. Yes means
        // going back to shorten the time; No applies the length in spite of the warning.
        if (Free > 0 && static_cast<double>(Free) / 1048576.0 < Estimate)
            if (ShowMessageDlg(Text("warnLargeTSBuffer"), 0, {mbYes, mbNo}) == mrYes)
            {
                Refuse("large timeshift maximal time");
                return;
            }
    }
    // Analog settings are applied only after a change, digital ones on every run.
    if (ATVWrapper && Changed)
        ApplyAnalogTuner();
    else if (DTVWrapper)
        ApplyDigitalTuner();

    QELRegistry& Registry = *AppDataModule->UserSettings;
    // Only the lowest bit belongs to this box; the others are written back as read. A stored 6
    // becomes 7 when ticked, and 7 becomes 6 when not.
    const int StartDefault = Registry.ReadInteger("StartDefaultTuner", 0);
    if (chUseDefaultTuner->Checked())
    {
        AppDataModule->SaveDefaultTuner();
        Registry.WriteInteger("StartDefaultTuner", StartDefault | 1);
    }
    else
    {
        AppDataModule->DefaultDeviceInfo.Clear();
        Registry.WriteInteger("StartDefaultTuner", StartDefault & ~1);
    }
    // Only index 1 switches this off; no selection (-1) counts as on.
    Registry.WriteBool("DTVScanNetwork", cmbATSCTuneType->ItemIndex() != 1);
    Registry.WriteBool("ScanAddFavorites", cmbScanAdditional->ItemIndex() == 1);
    // The registry keeps seconds, the running program milliseconds: "01:30:00" is stored as 5400
    // and held as 5400000.
    Registry.WriteInteger("TimeshiftMaxTime", Length / 1000);
    AppDataModule->TimeshiftMaxTime = Length;
    AppDataModule->SurfMode = cmbSerfingMode->ItemIndex() == 1 ? 2 : 1;
    Changed = false;
    btnApply->SetEnabled(false);
    AppDataModule->WriteLog("apply settings finished");
}

void TfrmSettings::btnOKClick(TObject*)
{
    if (btnApply->Enabled())
    {
        btnApplyClick(btnApply);
        // Still enabled means that btnApplyClick refused the values. Its message has been shown,
        // so the dialog just stays open on the field to correct.
        if (btnApply->Enabled())
        {
            SetModalResult(mrNone);
            return;
        }
    }
    AppDataModule->WriteLog("[ok] settings dialog");
    if (!ChannelList->SaveToFile(AppDataModule->Paths.SettingsPath))
    {
        // The file stays as it was; the dialog stays open so that nothing is reported as saved.
        SetModalResult(mrNone);
        AppDataModule->WriteLog("channels not saved: " + ChannelList->LastError());
        ShowMessageDlg(QELUTILS::FormatString(Text("msgSaveChannelsError"), AppDataModule->Paths.SettingsPath,
                                              ChannelList->LastError(), ""),
                       1, {mbOK});
        return;
    }
    SetModalResult(mrOk);
}

// Ends the dialog at once only when no scan is on. Otherwise the first press keeps it open, shows
// the scan progress once more and sets ssCancel as the request to stop. All three buttons go off
// first, so that no second press or Apply comes in between.
void TfrmSettings::btnCancelClick(TObject*)
{
    AppDataModule->WriteLog("[cancel] settings dialog");
    btnCancel->SetEnabled(false);
    btnApply->SetEnabled(false);
    btnOK->SetEnabled(false);
    if (ScanState != ssIdle)
    {
        AppDataModule->WriteLog("stopping scan channels");
        // When a stop is already under way, the state is only set to ssCancel again; there is no
        // need to repeat the notice.
        if (ScanState != ssCancel && ScanState != ssStop)
        {
            SetModalResult(mrNone);
            btnStartScan->SetEnabled(false);
            ShowDigitalScanProgress(nullptr);
        }
        ScanState = ssCancel;
        return;
    }
    SetModalResult(mrCancel);
}

void TfrmSettings::FormClose(TObject*, TCloseAction&)
{
    // Runs once for each dialog: the destructor calls it too, and a second pass would pop another
    // window's hook.
    if (FClosed)
        return;
    FClosed = true;
    if (ListExtension)
        ListExtension->Lock();
    HookPathEdits(false);
    if (FHooked && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
    FHooked = false;
    // Taken off the manager before the delete, or the manager would go on holding a freed
    // subscriber. Deleting null, when there was no subscription, does nothing.
    if (FormatSubscriber && AppDataModule && AppDataModule->EventsManager)
        AppDataModule->EventsManager->Unsubscribe(FormatSubscriber);
    delete FormatSubscriber;
    FormatSubscriber = nullptr;
    // A scan that ended on another network left no service selected there: the channel selection
    // that follows the window starts the preview, which a start now could only fail to do.
    if (PreviewBeforeScan && HestanWrapper && HestanWrapper->PreviewOffered())
        HestanWrapper->StartPreviewLeftOff();
    if (AppDataModule)
    {
        AppDataModule->WriteLog("close dialog");
        // The tag goes after the last line is written, so that "close dialog" is still logged
        // under it.
        AppDataModule->Logs.SetTag("");
    }
}

void TfrmSettings::PageControlChanging(TObject*, bool& AllowChange)
{
    // The page can't be changed while a scan is on, in any state but ssIdle.
    AllowChange = ScanState == ssIdle;
}

// Centres the dialog on the screen: 480 x 460 on 1920 x 1080 goes to 720, 310. The exception is a
// small main window with the control panel close by, where the dialog goes next to the main window
// instead.
void TfrmSettings::PlaceWindow()
{
    int X = (Screen->Width() - Width()) / 2;
    int Y = (Screen->Height() - Height()) / 2;
    TCustomForm* Main = Application->MainForm();
    // Small means less than 100 pixels larger than the dialog in both directions; for a dialog of
    // 480 x 460 that is below 580 x 560.
    if (Main && Main->Width() < Width() + 100 && Main->Height() < Height() + 100)
    {
        TRect Grown = Main->BoundsRect();
        InflateRect(&Grown, 150, 150);
        const TRect Desktop(0, 0, Screen->Width(), Screen->Height());
        TRect Clipped;
        TControl* Panel = AppDataModule && AppDataModule->WindowTargets
                              ? AppDataModule->WindowTargets->ControlPanelParts().Image1
                              : nullptr;
        TCustomForm* PanelForm = Panel ? Panel->GetParentForm() : nullptr;
        // The main window grown by 150 pixels on each side, cut to the screen, is the area in
        // which the panel counts as near. If nothing of it is on the screen, or there is no panel
        // form, the dialog stays centred.
        if (IntersectRect(&Clipped, &Grown, &Desktop) && PanelForm)
        {
            const TRect PanelRect = PanelForm->BoundsRect();
            TRect Meet;
            if (IntersectRect(&Meet, &Clipped, &PanelRect))
            {
                // A main window at 300, 200 puts the dialog at 380, 270.
                X = Main->Left() + 80;
                Y = Main->Top() + 70;
            }
        }
    }
    SetBounds(X, Y, Width(), Height());
}

void TfrmSettings::SettingsMessageHook(MSG& Msg, bool& Handled)
{
    // While a message dialog is open, the keys are meant for that dialog and pass through
    // untouched. Handled is set only where a key was acted on.
    if (Msg.message != WM_KEYDOWN || MessageDlgActive)
        return;
    switch (Msg.wParam)
    {
    case VK_ESCAPE:
        // An open combo list or a caption being edited needs Esc for itself, so the dialog does
        // not close then.
        if (!ComboDroppedDown && !lvChannels->IsEditing())
        {
            Close();
            Handled = true;
        }
        break;
    case VK_F1:
        // The high bit tells that Ctrl is held down; Ctrl+F1 is left for others.
        if (!(GetKeyState(VK_CONTROL) & 0x8000))
        {
            static const char* const Topics[] = {"::/QEL-Morvik/Working/Configure/devparams.htm",
                                                 "::/QEL-Morvik/Working/Configure/channels.htm",
                                                 "::/QEL-Morvik/Working/Configure/general.htm"};
            const int Page = PageControl->ActivePageIndex();
            // The range test also covers -1 for no active page, which opens the general topic.
            AppDataModule->ShowHelp(Page >= 0 && Page < 3 ? Topics[Page]
                                                          : "::/QEL-Morvik/Working/Configure/configure.htm");
            Handled = true;
        }
        break;
    case VK_F2:
        // F2 renames only when the list has the focus and a row is selected, so it does nothing
        // from other controls.
        if (lvChannels->Focused() && lvChannels->Selected())
        {
            lvChannels->Selected()->EditCaption();
            Handled = true;
        }
        break;
    default:
        break;
    }
}
