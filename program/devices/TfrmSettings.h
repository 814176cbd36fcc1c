#pragma once
// The settings dialog of the current tuner, run modally by the settings action: the page "Device
// Parameters" (analog country, input, source and formats; digital providers and networks with
// their values, the ATSC mode), the page "Channels" (the scanned channels of the selected input
// or network, live tuning on selection, the channel scan with its overlay) and the page
// "Settings" (folders, time-shift length, LNB or ATSC tune type, default tuner, scan options).
// The methods are split over several files by concern:
//   TfrmSettings.cpp         construction, show, layout, Apply, OK, Cancel, close, placement, keys
//   TfrmSettingsChannels.cpp the channel list view, its menu and the scan overlay
//   TfrmSettingsAnalog.cpp   the analog tuner: show, Apply, country, live tuning, the analog scan
//   TfrmSettingsDigital.cpp  the digital tuner: show, Apply, provider and network lists, live
//                            tuning, the ATSC mode, the digital scan
//   TfrmSettingsOptions.cpp  audio device, property pages, format texts, LNB list, folders,
//                            time-shift edit and buffer estimate
//
// Every call into a server's settings interface is checked: a failing result raises EOleError.
// Whatever leaves a scan or the property-page command -- its end, Stop, Cancel, an exception, an
// unplugged tuner -- gives back the scan state, the busy state, the preview, the single-program
// mode and the OK and Apply buttons.

#include "devices/TfrmLNBSettings.h"
#include "vcl/Closure.h"
#include "vcl/ListViewTypes.h"
#include "vcl/StdCtrlsTypes.h"
#include "vcl/TForm.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <memory>

class CATVControlWrapper;
class CChannelList;
class CDTVControlWrapper;
class CEventsBase;
class CHestanWrapper;
class CListViewExtension;
class TCanvas;
class TImage;
class TListItem;
class TMenuItem;
class TObject;
struct TMessage;
class TSkinListViewScreenshot;
class TTabSheet;
class TsiLang;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinComboBox;
class TspSkinEdit;
class TspSkinGauge;
class TspSkinGroupBox;
class TspSkinListView;
class TspSkinMaskEdit;
class TspSkinPageControl;
class TspSkinPanel;
class TspSkinPopupMenu;
class TspSkinStdLabel;
struct __tagFormat;
struct _tagChannel;

// HRESULT of a settings-interface call; a failure raises EOleError with the call's name.
void SettingsCheck(HRESULT Result, const char* Call);

class TfrmSettings : public TForm
{
public:
    enum : std::uint8_t
    {
        ssIdle = 0,
        ssScanning = 1,
        ssStop = 2,
        ssStarting = 3,
        ssCancel = 4
    };

    // The parameters of the analog scan.
    struct _tagScanParams
    {
        std::int32_t FirstChannel = -1;
        std::int32_t LastChannel = -1;
        std::int32_t LastScanned = -1;
        bool AddToFavorites = false;
        bool NewScan = false;
    };

    // The parameters of a digital scan.
    struct _tagDVBScanParams : _tagScanParams
    {
        std::int32_t FirstService = 0;
        std::int32_t Services = 0;
        std::int32_t LastService = 0;
        std::int32_t Networks = 0;
        std::int32_t CurrentNetwork = -1;
        std::int32_t BaseNetwork = 0;
        std::int32_t Found = 0;
        std::int32_t Video = 0;
        std::int32_t FreeVideo = 0;
        std::int32_t Audio = 0;
        std::int32_t FreeAudio = 0;
        std::int32_t LNBType = 0;
        std::int32_t LNBLow = 0;
        std::int32_t LNBHigh = 0;
        std::int32_t LNBSwitch = 0;
        String LabelText;
        String NetworkTemplate;
        String CountTemplate;
    };

    explicit TfrmSettings(TComponent* AOwner);
    ~TfrmSettings() override;

    // The dialog's channel list (owned by the dialog).
    CChannelList* GetChannelList();
    // The event bus's format-ready notice and the call from Show.
    void OnFormatReady();

    // The screen window's tuner wrapper; set by the creator before the dialog shows (null: no
    // tuner, the device page stays empty).
    CHestanWrapper* HestanWrapper = nullptr;

    // Controls.
    TspDynamicSkinForm* SkinForm = nullptr;
    TsiLang* siLang = nullptr;
    TspSkinPageControl* PageControl = nullptr;
    TTabSheet* tabDeviceParameters = nullptr;
    TTabSheet* tabChannels = nullptr;
    TTabSheet* tabSettings = nullptr;
    TspSkinButton* btnOK = nullptr;
    TspSkinButton* btnCancel = nullptr;
    TspSkinButton* btnApply = nullptr;

    TspSkinPanel* pnlATVTunerParam = nullptr;
    TspSkinComboBox* cmbTVCountry = nullptr;
    TspSkinComboBox* cmbTVInput = nullptr;
    TspSkinComboBox* cmbTVSource = nullptr;
    TspSkinStdLabel* lblVideoFormat = nullptr;
    TspSkinStdLabel* lblAudioFormat = nullptr;
    TspSkinButton* btnAdditionalSettings = nullptr;
    TspSkinStdLabel* lbAudioDeviceCaption = nullptr;
    TspSkinComboBox* cmbTVAudioDevice = nullptr;
    TspSkinStdLabel* lbAudioInputCaption = nullptr;
    TspSkinComboBox* cmbTVAudioInput = nullptr;

    TspSkinPanel* pnlDVBTunerParams = nullptr;
    TspSkinGroupBox* gbDVBParams1 = nullptr;
    TspSkinStdLabel* lblDTVProvider = nullptr;
    TspSkinComboBox* cmbDTVProvider = nullptr;
    TspSkinStdLabel* lblDTVNetwork = nullptr;
    TspSkinComboBox* cmbDTVNetwork = nullptr;
    TspSkinStdLabel* lblDTVFrequencyCaption = nullptr;
    TspSkinStdLabel* lblDTVFrequency = nullptr;
    TspSkinStdLabel* lblDTVPolarizationCaption = nullptr;
    TspSkinStdLabel* lblDTVPolarization = nullptr;
    TspSkinStdLabel* lblDTVSymbolRateCaption = nullptr;
    TspSkinStdLabel* lblDTVSymbolRate = nullptr;
    TspSkinStdLabel* lblFECCaption = nullptr;
    TspSkinStdLabel* lblDTVFEC = nullptr;
    TspSkinComboBox* cmbATSCMode = nullptr;
    TspSkinButton* btnDTVTunerAdditional = nullptr;

    TspSkinPanel* spSkinPanel1 = nullptr;
    TspSkinListView* lvChannels = nullptr;
    TspSkinGauge* gScanProgress = nullptr;
    TspSkinButton* btnProperties = nullptr;
    TspSkinButton* btnClearChannels = nullptr;
    TspSkinButton* btnStartScan = nullptr;
    TspSkinPopupMenu* ChannelsPopupMenu = nullptr;
    TMenuItem* ppiProperties = nullptr;
    TMenuItem* ppiRename = nullptr;
    TMenuItem* ppiClearChannels = nullptr;
    TMenuItem* ppiAddToFavorites = nullptr;
    TMenuItem* ppiRemoveFromFavorites = nullptr;
    TImage* Image1 = nullptr;

    TspSkinEdit* txtRecordPath = nullptr;
    TspSkinEdit* txtSnapshotsPath = nullptr;
    TspSkinEdit* txtTimeshiftPath = nullptr;
    TspSkinButton* Button2 = nullptr;
    TspSkinButton* Button3 = nullptr;
    TspSkinButton* Button4 = nullptr;
    TspSkinStdLabel* lblRecordFreeeSpace = nullptr;
    TspSkinStdLabel* lblSnapshotsFreeSpace = nullptr;
    TspSkinStdLabel* lblTimeshiftFreeSpace = nullptr;
    TspSkinStdLabel* lblTSBufferTime = nullptr;
    TspSkinMaskEdit* txtTimeshiftMaxTime = nullptr;
    TspSkinStdLabel* lblTSBufferSize = nullptr;
    TspSkinComboBox* cmbDVBSLNBParams = nullptr;
    TspSkinComboBox* cmbATSCTuneType = nullptr;
    TspSkinCheckRadioBox* chUseDefaultTuner = nullptr;
    TspSkinStdLabel* lblTVScanStandard = nullptr;
    TspSkinComboBox* cmbTVVideoStandard = nullptr;
    TspSkinStdLabel* lblTVScanMode = nullptr;
    TspSkinComboBox* cmbChannelScanMode = nullptr;
    TspSkinStdLabel* lblTVScanAdditional = nullptr;
    TspSkinComboBox* cmbScanAdditional = nullptr;
    TspSkinStdLabel* lblSerfingMode = nullptr;
    TspSkinComboBox* cmbSerfingMode = nullptr;

    // Fields.
    // The custom LNB values (kHz) of the "Custom..." item.
    TfrmLNBSettings::_tagDVBSLNBParams LNBParams;
    bool Changed = false;
    bool ATSCTerrestrial = true;
    std::int32_t DigitalType = 0;
    std::int32_t CurrentGroupUid = 0;
    std::int32_t StreamBitRate = 0;
    std::int32_t CurrentNetwork = 0;
    std::uint8_t ScanState = ssIdle;
    // A digital scan found the preview running and switched it off: the dialog's close starts it
    // again when it is still off.
    bool PreviewBeforeScan = false;
    CATVControlWrapper* ATVWrapper = nullptr;
    CDTVControlWrapper* DTVWrapper = nullptr;
    CChannelList* ChannelList = nullptr;
    std::unique_ptr<CListViewExtension> ListExtension;
    TSkinListViewScreenshot* ScanView = nullptr;
    CEventsBase* FormatSubscriber = nullptr;

    // Selects an item from code: no items disable the combo; an index at or past the count (or
    // negative) becomes 0; without FireChange the OnChange handler is left out (OnClick runs).
    static void SetComboIndex(TspSkinComboBox* Combo, int Index, bool FireChange);

    // Group id of the current selection (Channels page).
    std::int32_t MakeGroupUid();
    // The scan's group id of network entry k >= 1 of the network list (k - 1 is the network, or
    // for ATSC by RF channel the RF channel minPhysicalChannel + k - 1); the scans and the list
    // views use it alike.
    std::int32_t NetworkGroupUid(int Entry);
    void FillAnalogChannelList();
    void FillDigitalChannelList(std::int32_t GroupUid, bool Append);
    void LayoutDigitalTuner();
    void PlaceWindow();
    void ShowFolders();
    static String VideoFormatText(const __tagFormat& Format);
    static String AudioFormatText(const __tagFormat& Format);
    // The bit rate the time-shift estimate uses: the live stream's as the preview buffer measures
    // it (what the buffer really takes), else Otherwise (the stream formats' rates or the fixed
    // rate of the standard).
    std::int32_t EstimateBitRate(std::int32_t Otherwise) const;

    // Handlers.
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void PageControlChanging(TObject* Sender, bool& AllowChange);
    void cmbTVCountryChange(TObject* Sender);
    void cmbTVInputChange(TObject* Sender);
    void cmbTVSourceChange(TObject* Sender);
    void cmbTVVideoStandardChange(TObject* Sender);
    void cmbTVAudioDeviceChange(TObject* Sender);
    void cmbTVAudioInputChange(TObject* Sender);
    void btnAdditionalSettingsClick(TObject* Sender);
    void btnDTVTunerAdditionalClick(TObject* Sender);
    void cmbATSCModeChange(TObject* Sender);
    void cmbATSCTuneTypeClick(TObject* Sender);
    void cmbDVBSLNBParamsChange(TObject* Sender);
    void cmbDVBSLNBParamsClick(TObject* Sender);
    void cmbDVBSLNBParams_DrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void btnOpenPathClick(TObject* Sender);
    void txtTimeshiftMaxTimeChange(TObject* Sender);
    void txtTimeshiftMaxTimeKeyPress(TObject* Sender, char& Key);
    void txtTimeshiftMaxTimeKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ComboBoxPropChange(TObject* Sender);
    void chUseDefaultTunerClick(TObject* Sender);
    void btnApplyClick(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void cmbDTVProviderChange(TObject* Sender);
    void cmbDTVNetworkChange(TObject* Sender);
    void lvChannelsSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void lvChannelsEdited(TObject* Sender, TListItem* Item, String& S);
    void lvChannelsCustomDrawItem(TObject* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw);
    void btnPropertiesClick(TObject* Sender);
    void btnClearChannelsClick(TObject* Sender);
    void ppiRenameClick(TObject* Sender);
    void ppiAddToFavoritesClick(TObject* Sender);
    void ppiRemoveFromFavoritesClick(TObject* Sender);
    void ChannelCheckChanged(TObject* Sender, TListItem* Item);
    void btnStartScanClick(TObject* Sender);
    void StartDigitalScan(TObject* Sender);

    // What a digital (analog) scan took over, given back; run at the end of a scan and by the
    // guard that every other way out of a scan passes.
    void RestoreAfterScan(bool ApplyWasOn);
    void RestoreAfterAnalogScan();
    // Whether the running scan ends now: stopped or cancelled by the user, or cancelled because
    // the program closed under it (the session ended: the screen went, a signal came).
    bool ScanEnds();

    // Text of a key of the dialog's localisation.
    String Text(const char* Key) const;

private:
    void BuildDeviceParametersPage();
    void BuildChannelsPage();
    void BuildSettingsPage();
    void SetDefaultTexts();
    void ApplyOn() const;
    void SettingsMessageHook(MSG& Msg, bool& Handled);
    void ShowAnalogTuner();
    void ShowDigitalTuner();
    void ApplyAnalogTuner();
    void ApplyDigitalTuner();
    void TuneAnalogChannel(_tagChannel* Channel);
    void TuneDigitalChannel(_tagChannel* Channel);
    void AddDigitalItem(_tagChannel* Channel);
    void ScanDigitalNetwork(_tagDVBScanParams& Params);
    void BeginAnalogScanView(_tagScanParams& Params, const String& Caption);
    void ShowAnalogScanProgress(_tagScanParams& Params, const String& Template);
    void BeginDigitalScanView(_tagDVBScanParams& Params, const String& Caption);
    void ShowDigitalScanProgress(_tagDVBScanParams* Params);
    void EndScanView(TObject* Control);
    // The overlay over the list with its picture and caption, shown.
    void ShowScanOverlay(const String& Caption);
    void MakeScanView();
    // The free bytes of the drive of a folder (0: unknown).
    static std::int64_t FolderDiskFree(const String& Folder);
    // The window procedure of folder edit Which (0 record, 1 snapshot, 2 timeshift).
    void PathEditWndProc(int Which, TMessage& Message);
    void HookPathEdits(bool Hook);
    // The favourite that matches a channel; null when there is none.
    _tagChannel* FavoriteOf(const _tagChannel* Channel, int& Index);

    bool FHooked = false;
    bool FClosed = false;
    // The window procedures of the three folder edits before PathEditWndProc.
    TWndMethod FSavedProcs[3];
};
