/*
 * Builds and runs a modal dialog that edits a private copy of a channel, on an analog or a digital
 * page. SetChannel checks the device type, copies the record and fills the matching page; OK
 * writes the controls into the copy, and GetChannel then carries the result to the caller's
 * record. So the order is SetChannel, show, GetChannel, the last after mrOk. The constructor also
 * pushes an application message hook and FormShow replaces the frequency editor's window
 * procedure; FormClose or the destructor undoes both, with a flag for each so that it happens
 * once.
 */
#include "devices/TfrmChannelProperties.h"

#include "core/AppActions.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "devices/DialogControls.h"
#include "devices/_ATSC_Channel.h"
#include "devices/_DVB_C_Channel.h"
#include "devices/_DVB_S_Channel.h"
#include "devices/_DVB_T_Channel.h"
#include "devices/_tagTVChannel.h"
#include "lang/TsiLang.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinCheckRadioBox.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinPageControl.h"
#include "skin/TspSkinPanel.h"
#include "skin/TspSkinSpinEdit.h"
#include "skin/TspSkinStdLabel.h"
#include "skin/TspSkinTrackBar.h"
#include "vcl/TStrings.h"
#include "vcl/TTabSheet.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/WindowMessages.h"

#include <cstdint>

using devices::PlaceControl;

// The destructor sets this back to null, but only when it points to the dialog being destroyed.
TfrmChannelProperties* frmChannelProperties = nullptr;

namespace channel_properties
{
// The language keys of the dialog with the texts of its form.
struct TKeyText
{
    const char* Key;
    const char* Text;
};
// Text() looks these keys up, so a key has to be spelled the same here and at its use: SetChannel
// asks for "sTranspoderInfo" exactly as written here.
const TKeyText KeyTexts[] = {
    {"sAntenna", "Antenna"},
    {"sCable", "Cable"},
    {"sMHZ", "MHz"},
    {"sTranspoderInfo", "Transpoder information"},
    {"sNetworkInfo", "Network information"},
    {"lblSatellite", "Satellite"},
    {"lblTransponder", "Transponder"},
    {"lblProvider", "Provider"},
    {"lblChannel", "Channel"},
    {"lblRFChannel", "RF Channel"},
    {"cVideo", "Video"},
    {"cAudio", "Audio"},
    {"cData", "Data"},
    {"cOther", "Other"},
    {"cScrambled", "Scrambled"},
    {"cFree", "Free"},
    {"cTerrestrial", "Terrestrial"},
    {"cCable", "Cable"},
};

// The fixed LNB lists of one type: the items' frequencies in kHz and the item selected.
struct TBandList
{
    // An initializer_list does not own its numbers. They live as long as the object they were
    // initialised with, which for the LNBLists table is the whole run of the program.
    std::initializer_list<std::int32_t> KHz;
    // Zero-based position in KHz; -1 selects nothing and goes with an empty list.
    int Selected;
};
struct TLNBLists
{
    const char* Freq1Caption;
    TBandList Low;
    TBandList High; // empty: the high band and the switch are hidden
    TBandList Switch;
};
// Indexed by LNBType - 1, so the rows must stay in the order of the radio buttons: Ku-band,
// C-band, Circular, Custom. The selections of the last row, 1, 2 and 2, pick 9750, 10600 and 11700
// MHz, the same values as the first row.
const TLNBLists LNBLists[] = {
    {"LOF1", {{9750000}, 0}, {{10600000}, 0}, {{11700000}, 0}},
    {"LOF", {{5150000}, 0}, {{}, -1}, {{}, -1}},
    {"LOF", {{10750000}, 0}, {{}, -1}, {{}, -1}},
    {"LOF1",
     {{5150000, 9750000, 10750000}, 1},
     {{5150000, 5750000, 10600000, 10750000}, 2},
     {{5150000, 10750000, 11700000}, 2}},
};

// Appends to the combo, so the caller has to clear it first. The object slot of each item carries
// the kHz number itself, not a pointer to an object, and must not be dereferenced or freed.
// 9750000 is shown as "9750 MHz", while SelectedKHz gets back the exact 9750000 without parsing
// the text.
void FillBand(TspSkinComboBox* Combo, const TBandList& List, const String& Unit)
{
    for (const std::int32_t KHz : List.KHz)
        Combo->Items()->AddObject(std::to_string(KHz / 1000) + Unit,
                                  reinterpret_cast<TObject*>(static_cast<std::intptr_t>(KHz)));
    // With -1 the combo's selection is left alone; WriteCopy takes a high band combo without a
    // selection as a sign that there is no second oscillator.
    if (List.Selected >= 0)
        Combo->SetItemIndex(List.Selected);
}

// The kHz an item of an LNB list carries; 0 with no item selected.
std::int32_t SelectedKHz(const TspSkinComboBox* Combo)
{
    const int Index = Combo->ItemIndex();
    // Both ends are tested, so Objects is not asked for a position outside the list.
    if (Index < 0 || Index >= Combo->Items()->Count())
        return 0;
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(Combo->Items()->Objects(Index)));
}

// Takes the same Top as the field beside it and moves the label down 3 pixels: at Top 12 the label
// covers 15 to 31 and the 21 pixel field 12 to 33, which centres the two on each other within a
// pixel.
TspSkinStdLabel* AddLabel(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption, int Left,
                          int Top, int Width = 96)
{
    auto* Label = PlaceControl<TspSkinStdLabel>(Owner, Parent, Name, Left, Top + 3, Width, 16);
    Label->SetCaption(Caption);
    return Label;
}

// Fields show information and are read-only unless the caller says otherwise, as it does for the
// analog channel name.
TspSkinEdit* AddField(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                      bool ReadOnly = true)
{
    auto* Edit = PlaceControl<TspSkinEdit>(Owner, Parent, Name, Left, Top, Width, 21);
    Edit->SetReadOnly(ReadOnly);
    return Edit;
}

// The default style allows choosing from the list but no typing; the digital channel name asks for
// csDropDown because it is edited as free text.
TspSkinComboBox* AddCombo(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                          TComboBoxStyle Style = csDropDownList)
{
    auto* Combo = PlaceControl<TspSkinComboBox>(Owner, Parent, Name, Left, Top, Width, 21);
    Combo->SetStyle(Style);
    return Combo;
}

// Tabs line up in the order they are attached to the page control, so the first one added is the
// page SetChannel activates with index 0.
TTabSheet* AddTab(TComponent* Owner, TspSkinPageControl* Pages, const char* Name, const char* Caption)
{
    auto* Tab = new TTabSheet(Owner);
    Tab->SetName(Name);
    Tab->SetPageControl(Pages);
    Tab->SetCaption(Caption);
    return Tab;
}
} // namespace channel_properties

namespace chprops = channel_properties;

// Creates the controls with this form as owner, which frees them with it. Start values are set
// before the change handlers are attached, so they run none of them, and the language component
// gets its default texts before the first call of Text().
TfrmChannelProperties::TfrmChannelProperties(TComponent* AOwner) : TForm(AOwner)
{
    SetName("frmChannelProperties");
    SetCaption("CHANNEL PROPERTIES");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{});
    SetPosition(poOwnerFormCenter);
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSizeable(false);
    SkinForm->SetSysMenu(false);
    SkinForm->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);
    SetClientWidth(330);
    SetClientHeight(345);

    // The analog page.
    TVPanel = PlaceControl<TspSkinPanel>(this, this, "TVPanel", 0, 0, 330, 305);
    chprops::AddLabel(this, TVPanel, "lblChannelName", "Name", 12, 12);
    txtChannelName = chprops::AddField(this, TVPanel, "txtChannelName", 112, 12, 206, false);
    chprops::AddLabel(this, TVPanel, "lblDeviceName", "Device", 12, 40);
    txtDeviceName = chprops::AddField(this, TVPanel, "txtDeviceName", 112, 40, 206);
    chprops::AddLabel(this, TVPanel, "lblVideoInput", "Video input", 12, 68);
    txtVideoInput = chprops::AddField(this, TVPanel, "txtVideoInput", 112, 68, 206);
    chprops::AddLabel(this, TVPanel, "lblTVSource", "Source", 12, 96);
    txtTVSource = chprops::AddField(this, TVPanel, "txtTVSource", 112, 96, 206);
    chprops::AddLabel(this, TVPanel, "lblVideoStandard", "Video standard", 12, 124);
    cmbVideoStandard = chprops::AddCombo(this, TVPanel, "cmbVideoStandard", 112, 124, 206);
    chprops::AddLabel(this, TVPanel, "lblFrequency", "Frequency", 12, 152);
    udFrequency = PlaceControl<TspSkinSpinEdit>(this, TVPanel, "udFrequency", 112, 152, 120, 21);
    udFrequency->SetDecimal(3);
    udFrequency->SetMaxValue(1000);
    udFrequency->SetIncrement(1);
    udFrequency->SetMaxLength(10);
    // Typing stays off until FormShow enables it for an analog channel.
    udFrequency->SetEditorEnabled(false);
    btnFrequencyDefault = PlaceControl<TspSkinButton>(this, TVPanel, "btnFrequencyDefault", 240, 150, 78, 25);
    btnFrequencyDefault->SetCaption("Default");
    tbFrequency = PlaceControl<TspSkinTrackBar>(this, TVPanel, "tbFrequency", 12, 184, 306, 30);
    tbFrequency->SetMin(0);
    tbFrequency->SetMax(99);
    tbFrequency->SetPosition(50);

    // The digital page.
    DTVPanel = PlaceControl<TspSkinPanel>(this, this, "DTVPanel", 0, 0, 330, 305);
    chprops::AddLabel(this, DTVPanel, "lblDTVChannelName", "Name", 12, 10);
    cmbDTVChannelName = chprops::AddCombo(this, DTVPanel, "cmbDTVChannelName", 112, 10, 206, csDropDown);
    chprops::AddLabel(this, DTVPanel, "lblDTVDeviceName", "Device", 12, 36);
    txtDTVDeviceName = chprops::AddField(this, DTVPanel, "txtDTVDeviceName", 112, 36, 206);
    chprops::AddLabel(this, DTVPanel, "lblDTVChannelProvider", "Channel provider", 12, 62);
    txtDTVChannelProvider = chprops::AddField(this, DTVPanel, "txtDTVChannelProvider", 112, 62, 206);
    chprops::AddLabel(this, DTVPanel, "lblDTVAudioStream", "Audio stream", 12, 88);
    cmbDTVAudioStream = chprops::AddCombo(this, DTVPanel, "cmbDTVAudioStream", 112, 88, 206);
    lblNetInfoCaption = chprops::AddLabel(this, DTVPanel, "lblNetInfoCaption", "Network information", 12, 116, 306);
    lblProvider = chprops::AddLabel(this, DTVPanel, "lblProvider", "Provider", 12, 138);
    txtDTVProvider = chprops::AddField(this, DTVPanel, "txtDTVProvider", 112, 138, 206);
    lblNetwork = chprops::AddLabel(this, DTVPanel, "lblNetwork", "Network", 12, 164);
    txtDTVNetwork = chprops::AddField(this, DTVPanel, "txtDTVNetwork", 112, 164, 206);

    DVBPageControl = PlaceControl<TspSkinPageControl>(this, DTVPanel, "DVBPageControl", 8, 192, 314, 110);
    tabDVBAdditional = chprops::AddTab(this, DVBPageControl, "tabDVBAdditional", "Additional");
    chprops::AddLabel(this, tabDVBAdditional, "lblDVBType", "Type", 6, 4, 40);
    txtDVBType = chprops::AddField(this, tabDVBAdditional, "txtDVBType", 50, 4, 90);
    chprops::AddLabel(this, tabDVBAdditional, "lblDVBStatus", "Status", 150, 4, 50);
    txtDVBStatus = chprops::AddField(this, tabDVBAdditional, "txtDVBStatus", 204, 4, 96);
    chprops::AddLabel(this, tabDVBAdditional, "lblVideoFormat", "Video", 6, 30, 40);
    txtVideoFormat = chprops::AddField(this, tabDVBAdditional, "txtVideoFormat", 50, 30, 250);
    chprops::AddLabel(this, tabDVBAdditional, "lblAudioFormat", "Audio", 6, 56, 40);
    txtAudioFormat = chprops::AddField(this, tabDVBAdditional, "txtAudioFormat", 50, 56, 250);

    tabDVBPIDS = chprops::AddTab(this, DVBPageControl, "tabDVBPIDS", "PIDs");
    chprops::AddLabel(this, tabDVBPIDS, "lblDVBVideoPID", "Video", 6, 4, 60);
    txtDVBVideoPID = chprops::AddField(this, tabDVBPIDS, "txtDVBVideoPID", 70, 4, 70);
    chprops::AddLabel(this, tabDVBPIDS, "lblDVBTeletextPID", "Teletext", 156, 4, 60);
    txtDVBTeletextPID = chprops::AddField(this, tabDVBPIDS, "txtDVBTeletextPID", 220, 4, 70);
    chprops::AddLabel(this, tabDVBPIDS, "lblDVBPCRPID", "PCR", 6, 30, 60);
    txtDVBPCRPID = chprops::AddField(this, tabDVBPIDS, "txtDVBPCRPID", 70, 30, 70);
    chprops::AddLabel(this, tabDVBPIDS, "lblDVBPMTPID", "PMT", 156, 30, 60);
    txtDVBPMTPID = chprops::AddField(this, tabDVBPIDS, "txtDVBPMTPID", 220, 30, 70);

    tabDVBLNB = chprops::AddTab(this, DVBPageControl, "tabDVBLNB", "LNB");
    const char* const RadioNames[] = {"rbLNBType1", "rbLNBType2", "rbLNBType3", "rbLNBType4"};
    const char* const RadioCaptions[] = {"Ku-band", "C-band", "Circular", "Custom"};
    // Addresses of the member pointers, so that the loop can create each button and also store it
    // in its own member.
    TspSkinCheckRadioBox** const Radios[] = {&rbLNBType1, &rbLNBType2, &rbLNBType3, &rbLNBType4};
    for (int Type = 0; Type < 4; ++Type)
    {
        auto* Radio = PlaceControl<TspSkinCheckRadioBox>(this, tabDVBLNB, RadioNames[Type], 6 + Type * 74, 4, 72, 18);
        Radio->SetRadio(true);
        Radio->SetCaption(RadioCaptions[Type]);
        // rbLNBTypeClick reads the type from here. Types count from 1, so the Tag 0 of a component
        // that was given none is refused there.
        Radio->Tag = Type + 1;
        Radio->OnClick = TNotifyEvent(this, &TfrmChannelProperties::rbLNBTypeClick);
        *Radios[Type] = Radio;
    }
    lblDVBLNBFreq1 = chprops::AddLabel(this, tabDVBLNB, "lblDVBLNBFreq1", "LOF1", 6, 30, 44);
    cmbDVBSLNBLowBand = chprops::AddCombo(this, tabDVBLNB, "cmbDVBSLNBLowBand", 50, 30, 100);
    lblDVBLNBFreg2 = chprops::AddLabel(this, tabDVBLNB, "lblDVBLNBFreg2", "LOF2", 156, 30, 40);
    cmbDVBSLNBHighBand = chprops::AddCombo(this, tabDVBLNB, "cmbDVBSLNBHighBand", 200, 30, 100);
    lblDVBLNBSwitch = chprops::AddLabel(this, tabDVBLNB, "lblDVBLNBSwitch", "Switch", 6, 56, 44);
    cmbDVBSLNBHiLoSwitch = chprops::AddCombo(this, tabDVBLNB, "cmbDVBSLNBHiLoSwitch", 50, 56, 100);

    tabDVBFormat = chprops::AddTab(this, DVBPageControl, "tabDVBFormat", "Format");
    chprops::AddLabel(this, tabDVBFormat, "lblDVBSid", "SID", 6, 4, 40);
    txtDVBSid = chprops::AddField(this, tabDVBFormat, "txtDVBSid", 50, 4, 70);
    chprops::AddLabel(this, tabDVBFormat, "lblDVBTid", "TID", 6, 30, 40);
    txtDVBTid = chprops::AddField(this, tabDVBFormat, "txtDVBTid", 50, 30, 70);
    chprops::AddLabel(this, tabDVBFormat, "lblDVBNid", "NID", 6, 56, 40);
    txtDVBNid = chprops::AddField(this, tabDVBFormat, "txtDVBNid", 50, 56, 70);
    btnDVBDefault = PlaceControl<TspSkinButton>(this, tabDVBFormat, "btnDVBDefault", 220, 52, 78, 25);
    btnDVBDefault->SetCaption("Default");
    btnDVBDefault->SetVisible(false);
    btnDVBDefault->OnClick = TNotifyEvent(this, &TfrmChannelProperties::btnDVBDefaultClick);
    DTVPanel->SetVisible(false);

    btnOK = PlaceControl<TspSkinButton>(this, this, "btnOK", 166, 312, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->OnClick = TNotifyEvent(this, &TfrmChannelProperties::btnOKClick);
    btnCancel = PlaceControl<TspSkinButton>(this, this, "btnCancel", 247, 312, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->OnClick = TNotifyEvent(this, &TfrmChannelProperties::btnCancelClick);

    cmbVideoStandard->OnChange = TNotifyEvent(this, &TfrmChannelProperties::cmbVideoStandardChange);
    udFrequency->OnChange = TNotifyEvent(this, &TfrmChannelProperties::udFrequencyChange);
    udFrequency->OnKeyDown = TKeyEvent(this, &TfrmChannelProperties::udFrequencyEditKeyDown);
    tbFrequency->OnChange = TNotifyEvent(this, &TfrmChannelProperties::tbFrequencyChange);
    btnFrequencyDefault->OnClick = TNotifyEvent(this, &TfrmChannelProperties::btnFrequencyDefaultClick);
    cmbDTVAudioStream->OnChange = TNotifyEvent(this, &TfrmChannelProperties::cmbDTVAudioStreamChange);
    cmbDTVChannelName->OnKeyUp = TKeyEvent(this, &TfrmChannelProperties::cmbDTVChannelNameKeyUp);
    OnShow = TNotifyEvent(this, &TfrmChannelProperties::FormShow);
    OnClose = TCloseEvent(this, &TfrmChannelProperties::FormClose);

    siLang = new TsiLang(this, "frmChannelProperties");
    // These go in before the form's texts are registered and the dispatcher is attached, and
    // before MHzSuffix is read below.
    for (const chprops::TKeyText& Entry : chprops::KeyTexts)
        siLang->SetDefaultText(Entry.Key, Entry.Text);
    siLang->RegisterFormTexts();
    if (LanguageData)
        siLang->SetLangDispatcher(LanguageData->LangDispatcher());

    // The construction steps of the dialog itself.
    tabDVBFormat->SetTabVisible(false);
    // Holds the leading blank, so FillBand can append it directly to the number.
    MHzSuffix = " " + Text("sMHZ");
    cmbDTVChannelName->Items()->Clear();
    if (AppDataModule && AppDataModule->Actions)
    {
        for (TspSkinComboBox* Combo :
             {cmbVideoStandard, cmbDVBSLNBLowBand, cmbDVBSLNBHiLoSwitch, cmbDVBSLNBHighBand, cmbDTVAudioStream})
            AppDataModule->Actions->HookComboBox(Combo);
        AppDataModule->Actions->PushMessageHook(TMessageEvent(this, &TfrmChannelProperties::AppMessage));
        // Remembers that there is a hook to pop. Without a data module or its actions nothing was
        // pushed, and nothing may be popped.
        FHookPushed = true;
    }
}

TfrmChannelProperties::~TfrmChannelProperties()
{
    // Needed when the dialog is destroyed without having been closed: the replacement is a method
    // of this form, and the editor, freed later with the other owned components, would otherwise
    // still call into it.
    if (FWindowProcReplaced)
        udFrequency->SetWindowProc(FOldFrequencyProc);
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
    // Detached while siLang still exists; the form owns siLang and frees it after this body has
    // run.
    siLang->SetLangDispatcher(nullptr);
    if (frmChannelProperties == this)
        frmChannelProperties = nullptr;
}

String TfrmChannelProperties::Text(const char* Key) const
{
    return siLang->GetTextOrDefault(Key);
}

// Common start of both SetChannel overloads. It clears the wrappers before any check, so a call
// refused for its wrapper or device type leaves both null. The result is the device type, which
// the overloads compare with 1 for analog and 2 for digital. Without a data module it is 0, which
// both refuse, so code after a passed check can use AppDataModule without testing it again.
int TfrmChannelProperties::BeginSetChannel()
{
    FTVChannel.reset();
    FATVWrapper = nullptr;
    FDTVWrapper = nullptr;
    return AppDataModule ? AppDataModule->DeviceInfo.Type : 0;
}

bool TfrmChannelProperties::SetChannel(_tagChannel* Channel, CATVControlWrapper* Wrapper)
{
    const int Kind = BeginSetChannel();
    if (!Wrapper || Kind != 1)
        return false;
    TVPanel->SetVisible(true);
    DTVPanel->SetVisible(false);
    // Null both for a null Channel and for a record of another kind; the visible page has been
    // switched by then even though the call returns false.
    const auto* Analog = dynamic_cast<const _tagTVChannel*>(Channel);
    if (!Analog)
        return false;
    // Edits go to this copy, so cancelling leaves the caller's record as it was.
    auto Copy = std::make_unique<_tagTVChannel>();
    Copy->Assign(Analog);
    FTVChannel = std::move(Copy);
    // An earlier digital copy has to go, because the other methods tell the two modes apart by
    // which copy exists.
    FDTVChannel.reset();
    FATVWrapper = Wrapper;
    FillAnalogPage();
    return true;
}

bool TfrmChannelProperties::SetChannel(_tagChannel* Channel, CDTVControlWrapper* Wrapper)
{
    const int Kind = BeginSetChannel();
    if (!Wrapper || Kind != 2)
        return false;
    // The digital standard is the second byte of the word: 0x0302 shifted right by 8 gives 3,
    // which is the DVB-T case below.
    DigitalType = static_cast<std::uint8_t>((AppDataModule->DeviceInfo.TypeWord >> 8) & 0xFF);
    FDTVWrapper = Wrapper;
    TVPanel->SetVisible(false);
    DTVPanel->SetVisible(true);
    DVBPageControl->SetActivePageIndex(0);
    std::unique_ptr<_tagDTVChannel> Copy;
    bool OfKind = false;
    // Each case adapts the captions to the standard, shows or hides the LNB tab, creates an empty
    // copy of the concrete record class and checks that Channel is of that class. Only type 2,
    // satellite, has LNB settings. A new standard needs its own case, since the default refuses
    // it.
    switch (DigitalType)
    {
    case 2:
        tabDVBLNB->SetTabVisible(true);
        lblNetInfoCaption->SetCaption(Text("sTranspoderInfo"));
        lblProvider->SetCaption(Text("lblSatellite"));
        lblNetwork->SetCaption(Text("lblTransponder"));
        Copy = std::make_unique<_DVB_S_Channel>();
        OfKind = dynamic_cast<const _DVB_S_Channel*>(Channel) != nullptr;
        break;
    case 3:
    case 4:
        tabDVBLNB->SetTabVisible(false);
        lblNetInfoCaption->SetCaption(Text("sNetworkInfo"));
        lblProvider->SetCaption(Text("lblProvider"));
        lblNetwork->SetCaption(Text("lblChannel"));
        if (DigitalType == 3)
        {
            Copy = std::make_unique<_DVB_T_Channel>();
            OfKind = dynamic_cast<const _DVB_T_Channel*>(Channel) != nullptr;
        }
        else
        {
            Copy = std::make_unique<_DVB_C_Channel>();
            OfKind = dynamic_cast<const _DVB_C_Channel*>(Channel) != nullptr;
        }
        break;
    case 1:
        tabDVBLNB->SetTabVisible(false);
        lblNetInfoCaption->SetCaption(Text("sNetworkInfo"));
        lblProvider->SetCaption(Text("lblProvider"));
        lblNetwork->SetCaption(Text("lblRFChannel"));
        Copy = std::make_unique<_ATSC_Channel>();
        OfKind = dynamic_cast<const _ATSC_Channel*>(Channel) != nullptr;
        break;
    default:
        return false;
    }
    // OfKind is false for a null Channel too, so Assign is reached only with an existing record of
    // the matching class.
    if (!OfKind || !Copy->Assign(Channel))
        return false;
    FDTVChannel = std::move(Copy);
    FillDigitalPage();
    return true;
}

// Meant to be called after OK, when WriteCopy has put the controls' values into the copy. False
// means there was no target, no copy, or an Assign that failed.
bool TfrmChannelProperties::GetChannel(_tagChannel* Channel)
{
    if (!Channel)
        return false;
    if (FTVChannel)
        return Channel->Assign(FTVChannel.get());
    if (!FDTVChannel)
        return false;
    // The satellite page also edits the LNB values, so the whole copy goes back, not just the name
    // and the audio stream.
    if (DigitalType == 2)
        return Channel->Assign(FDTVChannel.get());
    // DVB-T, DVB-C and ATSC: the name and the audio stream chosen here; the tuning values stay the
    // record's own.
    Channel->name = FDTVChannel->name;
    if (auto* Digital = dynamic_cast<_tagDTVChannel*>(Channel))
        Digital->audioindex = FDTVChannel->audioindex;
    return true;
}

void TfrmChannelProperties::btnCancelClick(TObject*)
{
    SetModalResult(mrCancel);
}

void TfrmChannelProperties::btnOKClick(TObject*)
{
    // Must come before the modal result: that ends the dialog, and the caller then reads the copy
    // through GetChannel.
    WriteCopy();
    SetModalResult(mrOk);
}

// Moves the controls' values into whichever copy exists; the caller's record is not touched here.
// With neither copy it does nothing.
void TfrmChannelProperties::WriteCopy()
{
    if (FTVChannel)
    {
        OKAnalog();
        return;
    }
    if (!FDTVChannel)
        return;
    FDTVChannel->name = cmbDTVChannelName->Text();
    // No stream listed (the service is not on the air now): the record keeps the one it had.
    if (cmbDTVAudioStream->ItemIndex() >= 0)
        FDTVChannel->audioindex = cmbDTVAudioStream->ItemIndex();
    if (auto* Satellite = dynamic_cast<_DVB_S_Channel*>(FDTVChannel.get()); Satellite && DigitalType == 2)
    {
        Satellite->lnbtype = static_cast<std::uint8_t>(LNBType);
        // The combos give back kHz, not the MHz they display. With Ku-band selected by default
        // values, lnblof1 is 9750000, lnblof2 10600000 and lnbswitch 11700000.
        Satellite->lnblof1 = chprops::SelectedKHz(cmbDVBSLNBLowBand);
        // C-band and Circular have an empty high band list and so no selection. Both values are
        // then zeroed, so that none from an earlier LNB type stays in the record: Circular gives
        // 10750000, 0 and 0.
        if (cmbDVBSLNBHighBand->ItemIndex() < 0)
        {
            Satellite->lnblof2 = 0;
            Satellite->lnbswitch = 0;
        }
        else
        {
            Satellite->lnbswitch = chprops::SelectedKHz(cmbDVBSLNBHiLoSwitch);
            Satellite->lnblof2 = chprops::SelectedKHz(cmbDVBSLNBHighBand);
        }
    }
}

// Rebuilds the three LNB lists for the clicked type and selects that type's default frequencies,
// so a choice made in the combos before is lost.
void TfrmChannelProperties::rbLNBTypeClick(TObject* Sender)
{
    auto* Box = dynamic_cast<TComponent*>(Sender);
    // Keeps the table index below within 0 to 3.
    if (!Box || Box->Tag < 1 || Box->Tag > 4)
        return;
    // FillBand appends, so without this each click would add its items to those of the type
    // before.
    for (TspSkinComboBox* Combo : {cmbDVBSLNBLowBand, cmbDVBSLNBHighBand, cmbDVBSLNBHiLoSwitch})
        Combo->Items()->Clear();
    // The second oscillator and the switch are hidden for every type first and shown again at the
    // end for the types that have them.
    for (TControl* Control :
         std::initializer_list<TControl*>{cmbDVBSLNBHiLoSwitch, cmbDVBSLNBHighBand, lblDVBLNBFreg2, lblDVBLNBSwitch})
        Control->SetVisible(false);
    lblDVBLNBFreq1->SetCaption("LOF");
    LNBType = static_cast<std::int32_t>(Box->Tag);
    // Tag 3, for example, picks row 2: caption "LOF", one low band item of 10750 MHz and nothing
    // in the other two lists.
    const chprops::TLNBLists& Lists = chprops::LNBLists[LNBType - 1];
    lblDVBLNBFreq1->SetCaption(Lists.Freq1Caption);
    chprops::FillBand(cmbDVBSLNBLowBand, Lists.Low, MHzSuffix);
    chprops::FillBand(cmbDVBSLNBHighBand, Lists.High, MHzSuffix);
    chprops::FillBand(cmbDVBSLNBHiLoSwitch, Lists.Switch, MHzSuffix);
    // Visibility goes by the type number, not by whether the lists are empty. Giving another row
    // of LNBLists a high band means adding its type here.
    if (LNBType == 1 || LNBType == 4)
        for (TControl* Control : std::initializer_list<TControl*>{cmbDVBSLNBHiLoSwitch, cmbDVBSLNBHighBand,
                                                                  lblDVBLNBFreg2, lblDVBLNBSwitch})
            Control->SetVisible(true);
}

// Enter stores the typed name in the list. A list of one entry gets the name as its second; the
// next Enter replaces that second entry, so the first stays available and repeated typing does not
// lengthen the list. An empty list takes two names before replacing starts.
void TfrmChannelProperties::cmbDTVChannelNameKeyUp(TObject*, WORD& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    // Read before the list and the selection are changed below.
    const String Typed = cmbDTVChannelName->Text();
    TStrings* Items = cmbDTVChannelName->Items();
    if (Items->Count() < 2)
        Items->Add(Typed);
    else
        Items->SetStrings(1, Typed);
    // The name stays selected, so the next typing starts a new one.
    cmbDTVChannelName->SelectAll();
    cmbDTVChannelName->SetItemIndex(Items->Count() - 1);
}

void TfrmChannelProperties::btnDVBDefaultClick(TObject*) {}

void TfrmChannelProperties::FormShow(TObject*)
{
    if (FTVChannel)
    {
        udFrequency->SetEditorEnabled(true);
        // The dialog can be shown again without a close in between. Without this test the second
        // show would save the dialog's own procedure as the old one, and the original could no
        // longer be restored.
        if (!FWindowProcReplaced)
        {
            // Saved before the replacement; FormClose or the destructor puts it back.
            FOldFrequencyProc = udFrequency->WindowProc();
            udFrequency->SetWindowProc(TWndMethod(this, &TfrmChannelProperties::FrequencyWindowProc));
            FWindowProcReplaced = true;
        }
    }
    else if (FDTVChannel)
        DVBPageControl->Invalidate();
}

void TfrmChannelProperties::FormClose(TObject*, TCloseAction&)
{
    if (FWindowProcReplaced)
        udFrequency->SetWindowProc(FOldFrequencyProc);
    // Cleared so that the destructor does not restore a second time, and so that a later FormShow
    // installs the replacement again.
    FWindowProcReplaced = false;
    // The hook dates from the constructor, not from FormShow. Pushes and pops have to balance, so
    // the flag cleared below keeps the destructor from popping a hook that belongs to someone
    // else.
    if (FHookPushed && AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->PopMessageHook();
    FHookPushed = false;
}

void TfrmChannelProperties::AppMessage(MSG& Msg, bool& Handled)
{
    // While a combo's list is open, Escape is left to the combo, so the key does not cancel the
    // whole dialog.
    if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_ESCAPE && !ComboDroppedDown)
    {
        // Same result as the Cancel button: WriteCopy is not called.
        SetModalResult(mrCancel);
        // Tells the application's message loop that the key is used up and needs no further
        // dispatch.
        Handled = true;
    }
}
