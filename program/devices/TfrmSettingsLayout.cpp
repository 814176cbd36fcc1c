// The settings dialog's controls on its three pages, as the stored form places them.
#include "devices/TfrmSettings.h"

#include "core/DataModule.h"
#include "devices/ScanPicture.h"
#include "devices/TfrmSettingsParts.h"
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
#include "vcl/ShortCuts.h"
#include "vcl/TImage.h"
#include "vcl/TImageList.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TMenuItem.h"
#include "vcl/TStrings.h"
#include "vcl/TTabSheet.h"
#include "win/Input.h"

using namespace settings_form;

namespace settings_form_layout
{
// Places one line of text, 16 pixels high. Fixed captions drop the returned pointer, while labels
// whose text or visibility changes keep it in a form member. Rows put a label about 4 pixels below
// the top of its 21-pixel combo, as with 20 against 16, so that the text sits level with the
// combo's own.
TspSkinStdLabel* Label(TfrmSettings* Form, TWinControl* Parent, const char* Name, const char* Caption, int Left,
                       int Top, int Width)
{
    auto* Result = Place<TspSkinStdLabel>(Form, Parent, Name, Left, Top, Width, 16);
    Result->SetCaption(Caption);
    return Result;
}

// Creates a drop-down list and adds the texts in the order given, so a text's position in the
// braces becomes its item index. An empty list is valid and leaves a combo without entries. The
// change handler is left to the caller.
TspSkinComboBox* Combo(TfrmSettings* Form, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                       std::initializer_list<const char*> Items)
{
    auto* Result = Place<TspSkinComboBox>(Form, Parent, Name, Left, Top, Width, 21);
    // With this style the user can pick an entry but can't type one, so the text is one of the
    // items or blank.
    Result->SetStyle(csDropDownList);
    for (const char* Item : Items)
        Result->Items()->Add(Item);
    return Result;
}

// Sets the look alone. The caller must attach OnClick itself, or the button does nothing when
// pressed.
TspSkinButton* Button(TfrmSettings* Form, TWinControl* Parent, const char* Name, const char* Caption, int Left, int Top,
                      int Width)
{
    auto* Result = Place<TspSkinButton>(Form, Parent, Name, Left, Top, Width, 25);
    Result->SetCaption(Caption);
    return Result;
}

// Builds one menu entry whose owner is the form, which frees it along with its other components.
// Handler is a member function of the form and is bound to this instance, so a button and a menu
// entry can share one. A Key of 0 means no shortcut.
TMenuItem* MenuItem(TfrmSettings* Form, TMenuItem* Parent, const char* Name, const char* Caption, int Image,
                    TShortCut Key, void (TfrmSettings::*Handler)(TObject*))
{
    auto* Item = new TMenuItem(Form);
    Item->SetName(Name);
    Item->SetCaption(Caption);
    Item->SetImageIndex(Image);
    Item->SetShortCut(Key);
    Item->OnClick = TNotifyEvent(Form, Handler);
    // Add appends, so the order of the calls is the order of the entries on screen.
    Parent->Add(Item);
    return Item;
}
} // namespace settings_form_layout

using namespace settings_form_layout;

// Puts two panels on the same rectangle of the page, 457 by 355 at the origin: one with the analog
// controls, shown at first, and one with the digital controls, hidden. Code that switches between
// them has to hide one and show the other, since they would cover each other. The tab sheet must
// exist before this runs.
void TfrmSettings::BuildDeviceParametersPage()
{
    TTabSheet* Page = tabDeviceParameters;
    pnlATVTunerParam = Place<TspSkinPanel>(this, Page, "pnlATVTunerParam", 0, 0, 457, 355);
    Label(this, pnlATVTunerParam, "lblTVCountry", "Country", 16, 20, 120);
    cmbTVCountry = Combo(this, pnlATVTunerParam, "cmbTVCountry", 150, 16, 290, {});
    cmbTVCountry->OnChange = TNotifyEvent(this, &TfrmSettings::cmbTVCountryChange);
    Label(this, pnlATVTunerParam, "lblTVInput", "Input", 16, 50, 120);
    cmbTVInput = Combo(this, pnlATVTunerParam, "cmbTVInput", 150, 46, 290, {});
    cmbTVInput->OnChange = TNotifyEvent(this, &TfrmSettings::cmbTVInputChange);
    Label(this, pnlATVTunerParam, "lblTVSource", "Source", 16, 80, 120);
    cmbTVSource = Combo(this, pnlATVTunerParam, "cmbTVSource", 150, 76, 290, {});
    cmbTVSource->OnChange = TNotifyEvent(this, &TfrmSettings::cmbTVSourceChange);
    Label(this, pnlATVTunerParam, "lblVideoFormatCaption", "Video", 16, 116, 120);
    // The value label starts empty and lines up with the combos at 150. Its pointer is kept so the
    // text can be filled in later, unlike that of the caption beside it.
    lblVideoFormat = Label(this, pnlATVTunerParam, "lblVideoFormat", "", 150, 116, 290);
    Label(this, pnlATVTunerParam, "lblAudioFormatCaption", "Audio", 16, 140, 120);
    lblAudioFormat = Label(this, pnlATVTunerParam, "lblAudioFormat", "", 150, 140, 290);
    lbAudioDeviceCaption = Label(this, pnlATVTunerParam, "lbAudioDeviceCaption", "Audio Device", 16, 180, 120);
    cmbTVAudioDevice = Combo(this, pnlATVTunerParam, "cmbTVAudioDevice", 150, 176, 290, {});
    cmbTVAudioDevice->OnChange = TNotifyEvent(this, &TfrmSettings::cmbTVAudioDeviceChange);
    lbAudioInputCaption = Label(this, pnlATVTunerParam, "lbAudioInputCaption", "Audio Input", 16, 210, 120);
    cmbTVAudioInput = Combo(this, pnlATVTunerParam, "cmbTVAudioInput", 150, 206, 290, {});
    cmbTVAudioInput->OnChange = TNotifyEvent(this, &TfrmSettings::cmbTVAudioInputChange);
    // The audio device and input rows start hidden, captions included, so whoever shows them must
    // treat the four controls together. The casts are needed because a braced list must have a
    // single element type, and labels and combos are different classes.
    for (TControl* Control : {static_cast<TControl*>(lbAudioDeviceCaption), static_cast<TControl*>(cmbTVAudioDevice),
                              static_cast<TControl*>(lbAudioInputCaption), static_cast<TControl*>(cmbTVAudioInput)})
        Control->SetVisible(false);
    btnAdditionalSettings = Button(this, pnlATVTunerParam, "btnAdditionalSettings", "Additional Device Settings", 150,
                                   310, 200);
    btnAdditionalSettings->OnClick = TNotifyEvent(this, &TfrmSettings::btnAdditionalSettingsClick);

    pnlDVBTunerParams = Place<TspSkinPanel>(this, Page, "pnlDVBTunerParams", 0, 0, 457, 355);
    pnlDVBTunerParams->SetVisible(false);
    gbDVBParams1 = Place<TspSkinGroupBox>(this, pnlDVBTunerParams, "gbDVBParams1", 8, 8, 441, 220);
    gbDVBParams1->SetCaption("Transponder");
    lblDTVProvider = Label(this, gbDVBParams1, "lblDTVProvider", "Satellite", 12, 30, 120);
    cmbDTVProvider = Combo(this, gbDVBParams1, "cmbDTVProvider", 140, 26, 285, {});
    cmbDTVProvider->OnChange = TNotifyEvent(this, &TfrmSettings::cmbDTVProviderChange);
    lblDTVNetwork = Label(this, gbDVBParams1, "lblDTVNetwork", "Transponder", 12, 60, 120);
    lblDTVNetwork->SetVisible(false);
    cmbDTVNetwork = Combo(this, gbDVBParams1, "cmbDTVNetwork", 140, 56, 285, {});
    cmbDTVNetwork->OnChange = TNotifyEvent(this, &TfrmSettings::cmbDTVNetworkChange);
    lblDTVFrequencyCaption = Label(this, gbDVBParams1, "lblDTVFrequencyCaption", "Frequency:", 12, 100, 120);
    lblDTVFrequency = Label(this, gbDVBParams1, "lblDTVFrequency", "", 140, 100, 200);
    lblDTVPolarizationCaption = Label(this, gbDVBParams1, "lblDTVPolarizationCaption", "Polarization:", 12, 125, 120);
    lblDTVPolarization = Label(this, gbDVBParams1, "lblDTVPolarization", "", 140, 125, 200);
    lblDTVSymbolRateCaption = Label(this, gbDVBParams1, "lblDTVSymbolRateCaption", "Symbol Rate:", 12, 150, 120);
    lblDTVSymbolRate = Label(this, gbDVBParams1, "lblDTVSymbolRate", "", 140, 150, 200);
    lblFECCaption = Label(this, gbDVBParams1, "lblFECCaption", "FEC:", 12, 175, 120);
    lblDTVFEC = Label(this, gbDVBParams1, "lblDTVFEC", "", 140, 175, 200);
    // Caption and value are hidden as a pair; showing one alone would leave half a row.
    lblFECCaption->SetVisible(false);
    lblDTVFEC->SetVisible(false);
    // Item 0 is Terrestrial and item 1 is Cable, so reordering the texts changes what a stored or
    // compared index means.
    cmbATSCMode = Combo(this, gbDVBParams1, "cmbATSCMode", 140, 190, 285, {"Terrestrial", "Cable"});
    cmbATSCMode->SetVisible(false);
    cmbATSCMode->OnChange = TNotifyEvent(this, &TfrmSettings::cmbATSCModeChange);
    // The parent is the panel, not the group box, so hiding the group leaves the button. Its
    // position equals that of the button on the analog panel, and it stays put when the panels are
    // switched.
    btnDTVTunerAdditional = Button(this, pnlDVBTunerParams, "btnDTVTunerAdditional", "Additional Device Settings", 150,
                                   310, 200);
    btnDTVTunerAdditional->OnClick = TNotifyEvent(this, &TfrmSettings::btnDTVTunerAdditionalClick);
}

// Builds the channel list, the row of buttons below it, the list's popup menu and a hidden
// picture. The panel has to come first, because the list lies inside it and the picture takes its
// size from it.
void TfrmSettings::BuildChannelsPage()
{
    TTabSheet* Page = tabChannels;
    spSkinPanel1 = Place<TspSkinPanel>(this, Page, "spSkinPanel1", 6, 6, 445, 300);
    // One pixel is left free on every side for the panel's edge: 443 + 2 = 445 and 298 + 2 = 300.
    lvChannels = Place<TspSkinListView>(this, spSkinPanel1, "lvChannels", 1, 1, 443, 298);
    lvChannels->SetViewStyle(vsReport);
    lvChannels->SetCheckboxes(true);
    lvChannels->SetRowSelect(true);
    // Keeps the selected row marked while the focus is on a button below the list.
    lvChannels->SetHideSelection(false);
    lvChannels->SetColumnClick(false);
    // The first column shows the item's own caption, which is also the text edited in place; the
    // other two show its subitems in this order. The widths add up to 410 of the list's 443
    // pixels, which leaves room for a vertical scroll bar.
    const std::pair<const char*, int> Columns[] = {{"Name", 230}, {"Number", 70}, {"Frequency", 110}};
    for (const auto& [Caption, Width] : Columns)
    {
        TListColumn* Column = lvChannels->Columns()->Add();
        Column->SetCaption(Caption);
        Column->SetWidth(Width);
    }
    lvChannels->OnSelectItem = TLVSelectItemEvent(this, &TfrmSettings::lvChannelsSelectItem);
    lvChannels->OnEdited = TLVEditedEvent(this, &TfrmSettings::lvChannelsEdited);
    lvChannels->OnCustomDrawItem = TLVCustomDrawItemEvent(this, &TfrmSettings::lvChannelsCustomDrawItem);

    // The gauge spans 6 to 196 across and lies over the Properties and Clear list buttons, which
    // end at 96 and 192. Those two must be hidden while it is shown.
    gScanProgress = Place<TspSkinGauge>(this, Page, "gScanProgress", 6, 316, 190, 20);
    gScanProgress->SetVisible(false);
    btnProperties = Button(this, Page, "btnProperties", "Properties", 6, 314, 90);
    btnProperties->OnClick = TNotifyEvent(this, &TfrmSettings::btnPropertiesClick);
    btnClearChannels = Button(this, Page, "btnClearChannels", "Clear list", 102, 314, 90);
    btnClearChannels->OnClick = TNotifyEvent(this, &TfrmSettings::btnClearChannelsClick);
    btnStartScan = Button(this, Page, "btnStartScan", "Start Scan", 341, 314, 110);
    btnStartScan->OnClick = TNotifyEvent(this, &TfrmSettings::btnStartScanClick);

    ChannelsPopupMenu = new TspSkinPopupMenu(this);
    ChannelsPopupMenu->SetName("ChannelsPopupMenu");
    // The data module may be absent. The menu is then built without an image list, and the image
    // indexes below have nothing to draw from.
    if (AppDataModule)
        ChannelsPopupMenu->SetImages(AppDataModule->ilMenus);
    TMenuItem* Root = ChannelsPopupMenu->Items();
    // Shares its handler with the Properties button, so Sender can be either a button or a menu
    // item there. The Clear list entry is paired with its button in the same way.
    ppiProperties = MenuItem(this, Root, "ppiProperties", "Properties", 12, ShortCut('P', {ssCtrl}),
                             &TfrmSettings::btnPropertiesClick);
    ppiRename = MenuItem(this, Root, "ppiRename", "Rename", 11, ShortCut(VK_F2, {}), &TfrmSettings::ppiRenameClick);
    ppiClearChannels = MenuItem(this, Root, "ppiClearChannels", "Clear list", 14, 0,
                                &TfrmSettings::btnClearChannelsClick);
    // VK_ADD is the plus key of the numeric keypad, not the one in the main row; the removal entry
    // uses the keypad's minus likewise.
    ppiAddToFavorites = MenuItem(this, Root, "ppiAddToFavorites", "Add to favorites", 8, ShortCut(VK_ADD, {ssCtrl}),
                                 &TfrmSettings::ppiAddToFavoritesClick);
    ppiRemoveFromFavorites = MenuItem(this, Root, "ppiRemoveFromFavorites", "Remove from favorites", 7,
                                      ShortCut(VK_SUBTRACT, {ssCtrl}), &TfrmSettings::ppiRemoveFromFavoritesClick);
    lvChannels->SetPopupMenu(ChannelsPopupMenu);

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(Page);
    Image1->SetVisible(false);
    // The picture is drawn once, for the panel's width less a margin on both sides, that is 445
    // minus twice ScanPictureMargin. If the panel is resized later, the picture has to be painted
    // again.
    PaintScanPicture(Image1->Picture(), spSkinPanel1->Width() - 2 * ScanPictureMargin);
}

// Lays out three folder blocks of the same shape, then the time shift limit, then rows of scan and
// startup options. Some controls share one place and take turns being visible.
void TfrmSettings::BuildSettingsPage()
{
    TTabSheet* Page = tabSettings;
    // Builds one folder block and stores its controls through the three reference parameters, so
    // the form's members are set on return. Everything is placed relative to Top: for 24 the edit
    // is at 24, the button at 22 because it is 4 pixels taller, and the free space label at 48.
    const auto Folder = [this, Page](const char* EditName, const char* ButtonName, const char* LabelName, int Tag,
                                     int Top, TspSkinEdit*& Edit, TspSkinButton*& Browse, TspSkinStdLabel*& Free) {
        Edit = Place<TspSkinEdit>(this, Page, EditName, 8, Top, 340, 21);
        // The path can't be typed, which leaves the Browse button as the user's way to change it.
        Edit->SetReadOnly(true);
        Edit->SetShowHint(true);
        Browse = Button(this, Page, ButtonName, "Browse...", 356, Top - 2, 90);
        // The three Browse buttons share one click handler, and the tag, 1 to 3, tells it which
        // folder is meant. The numbers must stay in step with that handler.
        Browse->Tag = Tag;
        Browse->OnClick = TNotifyEvent(this, &TfrmSettings::btnOpenPathClick);
        Free = Label(this, Page, LabelName, "", 8, Top + 24, 340);
        Free->SetSkinDataName("stdlabeldis");
    };
    Label(this, Page, "lblRecordPath", "Record folder", 8, 6, 200);
    // Blocks repeat every 62 pixels, with edits at 24, 86 and 148 and their captions 18 pixels
    // higher.
    Folder("txtRecordPath", "Button2", "lblRecordFreeeSpace", 1, 24, txtRecordPath, Button2, lblRecordFreeeSpace);
    Label(this, Page, "lblSnapshotsPath", "Snapshots folder", 8, 68, 200);
    Folder("txtSnapshotsPath", "Button3", "lblSnapshotsFreeSpace", 2, 86, txtSnapshotsPath, Button3,
           lblSnapshotsFreeSpace);
    Label(this, Page, "lblTimeshiftPath", "Time shift folder", 8, 130, 200);
    Folder("txtTimeshiftPath", "Button4", "lblTimeshiftFreeSpace", 3, 148, txtTimeshiftPath, Button4,
           lblTimeshiftFreeSpace);

    lblTSBufferTime = Label(this, Page, "lblTSBufferTime", "Granularity time", 8, 198, 130);
    txtTimeshiftMaxTime = Place<TspSkinMaskEdit>(this, Page, "txtTimeshiftMaxTime", 140, 194, 80, 21);
    // The mask takes an optional digit, then required ones, and the 1 keeps the colons in the text
    // that is read back. It checks digits but not ranges, so 01:75:00 fits it.
    txtTimeshiftMaxTime->SetEditMask("!90:00:00;1;_");
    // Matches the mask: six digits and two colons.
    txtTimeshiftMaxTime->SetMaxLength(8);
    txtTimeshiftMaxTime->OnChange = TNotifyEvent(this, &TfrmSettings::txtTimeshiftMaxTimeChange);
    txtTimeshiftMaxTime->OnKeyPress = TKeyPressEvent(this, &TfrmSettings::txtTimeshiftMaxTimeKeyPress);
    txtTimeshiftMaxTime->OnKeyDown = TKeyEvent(this, &TfrmSettings::txtTimeshiftMaxTimeKeyDown);
    lblTSBufferSize = Label(this, Page, "lblTSBufferSize", "", 230, 198, 216);

    lblTVScanStandard = Label(this, Page, "lblTVScanStandard", "Scan standard", 8, 232, 130);
    cmbTVVideoStandard = Combo(this, Page, "cmbTVVideoStandard", 140, 228, 306, {});
    cmbTVVideoStandard->OnChange = TNotifyEvent(this, &TfrmSettings::cmbTVVideoStandardChange);
    // Lies exactly over the video standard combo, as does the ATSC combo below, so at most one of
    // the three should be visible. The item order matters here too: indexes 0 to 2 are presets and
    // 3 is the custom entry.
    cmbDVBSLNBParams = Combo(this, Page, "cmbDVBSLNBParams", 140, 228, 306,
                             {"Ku-Band (LOF1 9750 MHz; LOF2 10600 MHz; Switch 11700 MHz)", "C-Band (LOF 5150 MHz)",
                              "Circular (LOF 10750 MHz)", "Custom... (Click for change)"});
    // Replaces the style set by Combo. Entries still can't be typed, but they are now painted by
    // the OnDrawItem handler, at one fixed height.
    cmbDVBSLNBParams->SetStyle(csOwnerDrawFixed);
    cmbDVBSLNBParams->SetVisible(false);
    cmbDVBSLNBParams->OnChange = TNotifyEvent(this, &TfrmSettings::cmbDVBSLNBParamsChange);
    cmbDVBSLNBParams->OnClick = TNotifyEvent(this, &TfrmSettings::cmbDVBSLNBParamsClick);
    cmbDVBSLNBParams->OnDrawItem = TDrawItemEvent(this, &TfrmSettings::cmbDVBSLNBParams_DrawItem);
    cmbATSCTuneType = Combo(this, Page, "cmbATSCTuneType", 140, 228, 306, {"Tune by frequency", "Tune by RF channels"});
    cmbATSCTuneType->SetVisible(false);
    cmbATSCTuneType->OnClick = TNotifyEvent(this, &TfrmSettings::cmbATSCTuneTypeClick);

    // The scan modes' texts are long ("Continue scan from last scaned transponder (...)"): their
    // combo takes the row up to its short label.
    lblTVScanMode = Label(this, Page, "lblTVScanMode", "Scan mode", 8, 262, 54);
    // Starts at 64, just past the label's end at 62, and ends at 446 like the wide combos in the
    // other rows (140 + 306).
    cmbChannelScanMode = Combo(this, Page, "cmbChannelScanMode", 64, 258, 382, {"Scan All Channels", "Continue scan"});
    // Two more combos below use this same handler, so it can't assume which one has changed.
    cmbChannelScanMode->OnChange = TNotifyEvent(this, &TfrmSettings::ComboBoxPropChange);
    lblTVScanAdditional = Label(this, Page, "lblTVScanAdditional", "Aditional", 8, 292, 130);
    cmbScanAdditional = Combo(this, Page, "cmbScanAdditional", 140, 288, 306,
                              {"(none)", "Automatically add the channel to the favorites list"});
    cmbScanAdditional->OnChange = TNotifyEvent(this, &TfrmSettings::ComboBoxPropChange);
    lblSerfingMode = Label(this, Page, "lblSerfingMode", "Serfing mode", 8, 322, 130);
    // Kept to 100 pixels so that the check box fits on the same row, from 250 to 446.
    cmbSerfingMode = Combo(this, Page, "cmbSerfingMode", 140, 318, 100, {"Simply", "Thumbnails"});
    cmbSerfingMode->OnChange = TNotifyEvent(this, &TfrmSettings::ComboBoxPropChange);
    chUseDefaultTuner = Place<TspSkinCheckRadioBox>(this, Page, "chUseDefaultTuner", 250, 318, 196, 20);
    chUseDefaultTuner->SetCaption("Use this tuner as default for startup");
    chUseDefaultTuner->OnClick = TNotifyEvent(this, &TfrmSettings::chUseDefaultTunerClick);
}
