// The channel properties, LNB settings and programme-guide dialogs without a running tuner: the
// LNB values and their placement, the network texts of the digital page, what the dialogs show
// and write back when the digital server has no service yet, and the keys that close them.

#include "core/AppActions.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/ChannelPropertiesTexts.h"
#include "devices/TfrmChannelProperties.h"
#include "devices/TfrmEPG.h"
#include "devices/TfrmLNBSettings.h"
#include "devices/TfrmSettings.h"
#include "devices/_ATSC_Channel.h"
#include "devices/_DVB_C_Channel.h"
#include "devices/_DVB_S_Channel.h"
#include "devices/_DVB_T_Channel.h"
#include "devices/_tagTVChannel.h"
#include "display/Display.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinCheckRadioBox.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinPageControl.h"
#include "skin/TspSkinSpinEdit.h"
#include "skin/TspSkinStdLabel.h"
#include "skin/TspSkinTrackBar.h"
#include "support/ScopedTestRoot.h"
#include "utils/CListViewExtension.h"
#include "utils/CListViewTextPanel.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TComboBoxDropDown.h"
#include "vcl/TFont.h"
#include "vcl/TForm.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TScreen.h"
#include "vcl/TStrings.h"
#include "vcl/TTabSheet.h"
#include "win/Input.h"
#include "win/WindowMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Gives each test its own data module, reached by the dialogs through the global AppDataModule,
// and drives the windows by injected keys and an idle handler instead of a user. Tests choose the
// tuner with UseTuner before they hand a channel to a dialog.
class DeviceDialogsTest : public ::testing::Test
{
protected:
    // Runs once before the first test, so no window is created ahead of the headless display. The
    // screen size is fixed at 1024 by 768, which keeps window positions the same on every machine.
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }
    void SetUp() override
    {
        // The registry values are written before the module is constructed, so they are in place
        // for whatever reads them from then on.
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Module = std::make_unique<TAppDataModule>(nullptr, nullptr);
        AppDataModule = Module.get();
    }
    void TearDown() override
    {
        // The idle handlers capture locals of the test by reference, so the handler goes first.
        // Messages still queued are then processed while the module exists, and only after that is
        // the module destroyed and the global pointer cleared.
        Application->OnIdle = nullptr;
        Application->ProcessMessages();
        Module.reset();
        AppDataModule = nullptr;
    }

    void UseTuner(int Type, int Subtype)
    {
        Module->DeviceInfo.Type = Type;
        // The shift binds tighter than the bitwise or, so the subtype lands in the second byte:
        // type 2 with subtype 3 gives 2 | 768 = 770. Type and TypeWord are set together so that
        // they agree.
        Module->DeviceInfo.TypeWord = Type | Subtype << 8;
        Module->DeviceInfo.Name = "Test Tuner";
    }

    // Where pictures of the windows go: $QEL_SCREENSHOT_DIR when set, else the test's folder.
    std::string ShotPath(const std::string& Name) const
    {
        const char* Keep = std::getenv("QEL_SCREENSHOT_DIR");
        return (Keep ? std::string(Keep) : Root.Path()) + "/" + Name;
    }

    static void Pump()
    {
        // Handling a message can queue further work, so later passes give that work a chance to
        // run before the test looks at the result.
        for (int I = 0; I < 3; ++I)
            Application->ProcessMessages();
    }
    static void Key(UINT Vk)
    {
        // Press and release are pumped separately, so the effects of the press, such as a closing
        // list, have happened before the release arrives.
        WinInput::InjectKey(Vk, true);
        Pump();
        WinInput::InjectKey(Vk, false);
        Pump();
    }
    // Shows the form modally while Step acts on it from its message loop; a form still open long
    // after the step is closed with -1.
    static int RunModal(TForm& Form, const std::function<void()>& Step)
    {
        bool Done = false;
        int Spare = 0;
        // Setting Idle to false makes the application call the handler again without waiting for a
        // message. Calls made before the form is visible are ignored, so Step finds a form that is
        // already shown.
        Application->OnIdle = [&](TObject*, bool& Idle) {
            Idle = false;
            if (!Form.Visible())
                return;
            if (!Done)
            {
                // Set before Step runs, because Step pumps messages itself and a nested call of
                // this handler must not start it a second time.
                Done = true;
                Step();
            }
            else if (++Spare > 200)
                Form.SetModalResult(-1);
        };
        const int Result = Form.ShowModal();
        // The handler refers to Done, Spare, Form and Step, which are gone once this method
        // returns, so it must not stay installed.
        Application->OnIdle = nullptr;
        return Result;
    }

    testing_support::ScopedTestRoot Root;
    std::unique_ptr<TAppDataModule> Module;
};

using Params = TfrmLNBSettings::_tagDVBSLNBParams;

TEST_F(DeviceDialogsTest, LNBDescriptionsAndTheValuesTheCombosShow)
{
    Params Defaults;
    EXPECT_EQ(TfrmLNBSettings::Describe(Defaults), "Custom (LOF1 9750 MHz; LOF2 10600 MHz; Switch 11700 MHz)");
    Params Single;
    // A second oscillator frequency of 0 means a single band: the text changes from LOF1 and LOF2
    // to plain LOF, and the switch is left out although its value is still set.
    Single.LOF2 = 0;
    EXPECT_EQ(TfrmLNBSettings::Describe(Single), "Custom (LOF 9750 MHz)");
    // A window in another language gives its own words for the name and the switch.
    EXPECT_EQ(TfrmLNBSettings::Describe(Defaults, "Eigene", "Umschaltung"),
              "Eigene (LOF1 9750 MHz; LOF2 10600 MHz; Umschaltung 11700 MHz)");
    EXPECT_EQ(TfrmLNBSettings::Describe(Single, "Eigene", "Umschaltung"), "Eigene (LOF 9750 MHz)");

    struct
    {
        std::int32_t LOF1, LOF2, Switch;
        int LowIndex, HighIndex, SwitchIndex;
        const char* SwitchText;
    } const Cases[] = {
        {9750000, 10600000, 11700000, 1, 2, 2, "11700"},
        // "5150 " keeps its blank, so 5150 MHz does not match it and is typed in.
        {5150000, 5750000, 5150000, 0, 1, -1, "5150"},
        {9800000, 0, 10750000, -1, -1, 1, "10750"},
    };
    for (const auto& Case : Cases)
    {
        TfrmLNBSettings Dialog(nullptr);
        Params Values;
        Values.LOF1 = Case.LOF1;
        Values.LOF2 = Case.LOF2;
        Values.Switch = Case.Switch;
        TfrmLNBSettings::ToForm(&Dialog, Values);
        EXPECT_EQ(Dialog.cmbDVBSLNBLowBand->ItemIndex(), Case.LowIndex) << Case.LOF1;
        EXPECT_EQ(Dialog.cmbDVBSLNBHighBand->ItemIndex(), Case.HighIndex) << Case.LOF1;
        EXPECT_EQ(Dialog.cmbDVBSLNBHiLoSwitch->ItemIndex(), Case.SwitchIndex) << Case.LOF1;
        // The text shows the value in MHz even when no list entry matches: 9800000 kHz leaves the
        // index at -1 and the text at 9800.
        EXPECT_EQ(Dialog.cmbDVBSLNBLowBand->Text(), std::to_string(Case.LOF1 / 1000));
        EXPECT_EQ(Dialog.cmbDVBSLNBHiLoSwitch->Text(), Case.SwitchText);
    }
}

TEST_F(DeviceDialogsTest, LNBValuesAreTakenOnlyWhenAllThreeAreNumbers)
{
    // A trailing blank is accepted and so is 0 for the high band, but one empty or non-numeric
    // text rejects all three. The last row is numeric and still refused: 3000000 MHz would be
    // 3000000000 kHz, above the signed 32-bit maximum of 2147483647.
    struct
    {
        const char *Low, *High, *Switch;
        bool Taken;
        std::int32_t LOF1, LOF2, SwitchKHz;
    } const Cases[] = {
        {"9800", "10600", "11700", true, 9800000, 10600000, 11700000},
        {"5150 ", "0", "5150 ", true, 5150000, 0, 5150000},
        {"9750", "abc", "11700", false, 1, 2, 3},
        {"", "10600", "11700", false, 1, 2, 3},
        // Beyond what kilohertz in the record can hold.
        {"9750", "10600", "3000000", false, 1, 2, 3},
    };
    for (const auto& Case : Cases)
    {
        TfrmLNBSettings Dialog(nullptr);
        Params Values;
        // These markers differ from every value typed below, so a refused form that had stored
        // even one of its numbers would show up.
        Values.LOF1 = 1;
        Values.LOF2 = 2;
        Values.Switch = 3;
        Dialog.cmbDVBSLNBLowBand->SetText(Case.Low);
        Dialog.cmbDVBSLNBHighBand->SetText(Case.High);
        Dialog.cmbDVBSLNBHiLoSwitch->SetText(Case.Switch);
        EXPECT_EQ(TfrmLNBSettings::FromForm(&Dialog, Values), Case.Taken) << Case.Low << "/" << Case.High;
        EXPECT_EQ(Values.LOF1, Case.LOF1);
        EXPECT_EQ(Values.LOF2, Case.LOF2);
        EXPECT_EQ(Values.Switch, Case.SwitchKHz);
        EXPECT_EQ(Values.Name, "Custom");
    }
}

TEST_F(DeviceDialogsTest, LNBDialogOpensBesideItsOwnerAndEscapeCancels)
{
    // The top is the owner's top plus 120. The left is either 280 before the owner's right edge,
    // as in 50 + 500 - 280 = 270, or 40 before its left edge, as in 81 - 40 = 41. The second and
    // third rows differ by one pixel in the owner's position, which pins down where the side
    // changes.
    struct
    {
        int OwnerLeft, OwnerTop, OwnerWidth, Left, Top;
    } const Cases[] = {
        {50, 100, 500, 270, 220}, {80, 10, 477, 277, 130}, {81, 10, 477, 41, 130}, {400, 0, 477, 360, 120}};
    for (const auto& Case : Cases)
    {
        TForm Owner(nullptr);
        Owner.SetBounds(Case.OwnerLeft, Case.OwnerTop, Case.OwnerWidth, 400);
        TfrmLNBSettings Dialog(&Owner);
        const int Width = Dialog.Width();
        int Left = 0, Top = 0;
        const int Result = RunModal(Dialog, [&] {
            // The position is read while the dialog is on screen, ahead of the key that closes it.
            Left = Dialog.Left();
            Top = Dialog.Top();
            Key(VK_ESCAPE);
        });
        EXPECT_EQ(Result, mrCancel);
        EXPECT_EQ(Left, Case.Left) << Case.OwnerLeft;
        EXPECT_EQ(Top, Case.Top) << Case.OwnerLeft;
        EXPECT_EQ(Dialog.Width(), Width);
    }
    // The dialog gives the message hook back when it closes.
    EXPECT_EQ(Module->Actions->MessageHookCount(), 0u);
}

TEST_F(DeviceDialogsTest, EscapeWithADroppedDownListClosesOnlyTheList)
{
    TfrmLNBSettings Dialog(nullptr);
    bool StillOpen = false;
    const int Result = RunModal(Dialog, [&] {
        Dialog.cmbDVBSLNBLowBand->SetDroppedDown(true);
        // A failed ASSERT leaves only this lambda, not the test. The form would then stay open
        // until RunModal closes it with -1, and the result check below would fail too.
        ASSERT_TRUE(ComboDroppedDown);
        Key(VK_ESCAPE);
        // Stored here because the OK click on the next line sets the modal result, after which it
        // could no longer be seen whether Escape had left the dialog alone.
        StillOpen = Dialog.Visible() && Dialog.ModalResult() == mrNone;
        Dialog.btnOK->Click();
    });
    EXPECT_TRUE(StillOpen);
    EXPECT_FALSE(ComboDroppedDown);
    EXPECT_EQ(Result, mrOk);
}

// A channel renamed in the settings dialog's list keeps a blank typed into its name, and Esc during
// the edit ends the edit without renaming and leaves the dialog open.
TEST_F(DeviceDialogsTest, RenamedChannelKeepsItsBlanksAndEscCancelsTheEdit)
{
    TfrmSettings Dialog(nullptr);
    const int Result = RunModal(Dialog, [&] {
        // The page must be active before the list asks for the focus, since a control on a hidden
        // page cannot take it, and the injected keys are meant for that list.
        Dialog.PageControl->SetActivePageIndex(1);
        TListItem* Item = Dialog.lvChannels->Items()->Add();
        Item->SetCaption("One");
        Dialog.lvChannels->SetFocus();
        Dialog.lvChannels->SetSelected(Item);
        Pump();
        // Shift is held around each single key, so a letter's key code types a capital with it and
        // a small letter without. Key pumps both press and release, so Shift is still down while
        // the letter is handled.
        const auto Type = [](std::initializer_list<UINT> Keys, bool Shifted = false) {
            for (UINT Vk : Keys)
            {
                if (Shifted)
                    WinInput::InjectKey(VK_SHIFT, true);
                Key(Vk);
                if (Shifted)
                    WinInput::InjectKey(VK_SHIFT, false);
            }
        };
        Type({VK_F2});
        ASSERT_TRUE(Dialog.lvChannels->IsEditing());
        Type({'A'}, true);
        Type({VK_SPACE});
        Type({'B'}, true);
        Type({VK_RETURN});
        EXPECT_FALSE(Dialog.lvChannels->IsEditing());
        // The old caption is gone completely, so typing replaced the text the edit started with
        // and did not add to it.
        EXPECT_EQ(Item->Caption(), "A B");

        // The X changes the edited text first; without it, a cancelled edit and an accepted one
        // would leave the same caption.
        Type({VK_F2, 'X'});
        ASSERT_TRUE(Dialog.lvChannels->IsEditing());
        Type({VK_ESCAPE});
        EXPECT_FALSE(Dialog.lvChannels->IsEditing());
        EXPECT_EQ(Item->Caption(), "A B");
        EXPECT_TRUE(Dialog.Visible());
        // Has to be checked here: the step closes the dialog with mrCancel itself, the same result
        // an Escape reaching the dialog would give.
        EXPECT_EQ(Dialog.ModalResult(), mrNone);
        Dialog.SetModalResult(mrCancel);
    });
    EXPECT_EQ(Result, mrCancel);
}

TEST_F(DeviceDialogsTest, NetworkTextsOfTheDigitalPage)
{
    const String Unit = " MHz";
    // The letter C in either case, followed by at least two digits, is read as a channel number,
    // and leading zeros are dropped: C021 becomes 21. Text after a comma is ignored. C2 has too
    // few digits and Cable has none, so both names are returned unchanged and without a frequency.
    struct
    {
        const char* Name;
        std::int32_t KHz;
        const char* Expected;
    } const Terrestrial[] = {
        {"C21", 474000, "21 (474 MHz)"},
        {"c05,Berlin", 177500, "5 (177.5 MHz)"},
        {"C021", 474000, "21 (474 MHz)"},
        {"Sendenetz Berlin", 506000, "Sendenetz Berlin"},
        {"C2", 474000, "C2"},
        {"Cable", 474000, "Cable"},
    };
    for (const auto& Case : Terrestrial)
        EXPECT_EQ(devices::DVBTNetworkText(Case.Name, Case.KHz, Unit), Case.Expected) << Case.Name;
    // The number at the end of the name is taken as the modulation, so 064 becomes 64 QAM. A name
    // without a number, or one that is nothing but a number, gives no modulation part.
    EXPECT_EQ(devices::DVBCNetworkText("Kabel 064", 346000, 6900, Unit), "346 MHz, 6900 Ksps, 64 QAM");
    EXPECT_EQ(devices::DVBCNetworkText("Kabel Nord", 346000, 6900, Unit), "346 MHz, 6900 Ksps");
    EXPECT_EQ(devices::DVBCNetworkText("64", 346000, 6900, Unit), "346 MHz, 6900 Ksps");
    EXPECT_EQ(devices::ATSCNetworkText(33, 587000, Unit, "Terrestrial"), "33 (587 MHz), Terrestrial");
    EXPECT_EQ(devices::DTVFrequencyText(11953750, Unit), "11953.75 MHz");
}

TEST_F(DeviceDialogsTest, ChannelPropertiesRefuseARecordOfAnotherKind)
{
    CDTVControlWrapper Digital(nullptr, nullptr);
    _tagTVChannel Analog;
    _DVB_S_Channel Satellite;
    _DVB_T_Channel Terrestrial;
    TfrmChannelProperties Dialog(nullptr);

    UseTuner(2, 2);
    // SetChannel is overloaded on the kind of server, so a bare nullptr would be ambiguous and the
    // cast picks the overload. The record fits the tuner here, so it is the missing server that
    // causes the refusal.
    EXPECT_FALSE(Dialog.SetChannel(&Satellite, static_cast<CDTVControlWrapper*>(nullptr)));
    EXPECT_FALSE(Dialog.SetChannel(&Analog, &Digital));
    EXPECT_FALSE(Dialog.SetChannel(&Terrestrial, &Digital));
    EXPECT_FALSE(Dialog.SetChannel(&Analog, static_cast<CATVControlWrapper*>(nullptr)));
    EXPECT_TRUE(Dialog.SetChannel(&Satellite, &Digital));
    EXPECT_FALSE(Dialog.GetChannel(nullptr));
    // The same dialog accepted this satellite record a moment ago. The refusal shows that
    // SetChannel looks at the current tuner on each call, not at the one present when the dialog
    // was created.
    UseTuner(1, 1);
    EXPECT_FALSE(Dialog.SetChannel(&Satellite, &Digital));
}

// The analog page's frequency: the spin edit in MHz with three decimals and the unit, the track
// bar the fraction of a megahertz in 10 kHz steps (taken from whole hertz, so 543.3 MHz gives 30,
// not 29). Without a server the standards list stays empty and disabled, and OK keeps the
// channel's standard.
TEST_F(DeviceDialogsTest, AnalogFrequencyAsSpinValueAndTrackPosition)
{
    UseTuner(1, 1);
    CATVControlWrapper Analog(nullptr, nullptr);
    struct
    {
        std::int32_t Hz;
        const char* Shown;
        int Track;
    } const Cases[] = {
        {543250000, "543.250 MHz", 25},
        {543300000, "543.300 MHz", 30},
        {175260000, "175.260 MHz", 26},
        {48250000, "48.250 MHz", 25},
        {0, "0.000 MHz", 0},
    };
    for (const auto& Case : Cases)
    {
        _tagTVChannel Channel;
        Channel.name = "K";
        Channel.videofrequency = Case.Hz;
        // With no entries in the standards list this value cannot be selected there, so finding 3
        // in the result shows that OK did not overwrite it with an empty selection.
        Channel.videostandard = 3;
        Channel.videosource = 0;
        TfrmChannelProperties Dialog(nullptr);
        ASSERT_TRUE(Dialog.SetChannel(&Channel, &Analog));
        EXPECT_EQ(Dialog.udFrequency->Text(), Case.Shown);
        EXPECT_EQ(Dialog.tbFrequency->Position(), Case.Track) << Case.Hz;
        EXPECT_EQ(Dialog.txtTVSource->Text(), "Cable");
        EXPECT_FALSE(Dialog.cmbVideoStandard->Enabled());
        Dialog.btnOKClick(nullptr);
        // A fresh record, so the frequency and standard checked below must have come out of the
        // dialog and not from the record that was passed in.
        _tagTVChannel Result;
        ASSERT_TRUE(Dialog.GetChannel(&Result));
        EXPECT_EQ(Result.videofrequency, Case.Hz);
        EXPECT_EQ(Result.videostandard, 3);
    }
}

// The digital server has no service selected yet: the service's fields stay empty and the
// channel's own values are what the dialog edits.
TEST_F(DeviceDialogsTest, SatelliteChannelWithoutServiceAndItsLNBTypes)
{
    UseTuner(2, 2);
    CDTVControlWrapper Digital(nullptr, nullptr);
    _DVB_S_Channel Channel;
    Channel.name = "Astra Eins";
    Channel.lnbtype = 1;
    Channel.lnblof1 = 9750000;
    Channel.lnblof2 = 10600000;
    Channel.lnbswitch = 11700000;
    Channel.audioindex = 1;
    TfrmChannelProperties Dialog(nullptr);
    ASSERT_TRUE(Dialog.SetChannel(&Channel, &Digital));
    EXPECT_EQ(Dialog.lblNetInfoCaption->Caption(), "Transpoder information");
    EXPECT_EQ(Dialog.lblProvider->Caption(), "Satellite");
    EXPECT_EQ(Dialog.lblNetwork->Caption(), "Transponder");
    EXPECT_EQ(Dialog.cmbDTVChannelName->Text(), "Astra Eins");
    EXPECT_EQ(Dialog.txtDVBSid->Text(), "");
    EXPECT_EQ(Dialog.txtDTVChannelProvider->Text(), "");
    EXPECT_FALSE(Dialog.cmbDTVAudioStream->Enabled());
    EXPECT_EQ(Dialog.txtDTVDeviceName->Text(), "Test Tuner");
    EXPECT_TRUE(Dialog.rbLNBType1->Checked());
    EXPECT_EQ(Dialog.LNBType, 1);

    // Choosing a type refills the low-band list and preselects an entry: type 4 offers three and
    // starts at index 1, 9750 MHz. Types 2 and 3 have a single oscillator, so the high band and
    // the switch are hidden and stored as 0. Type 1 comes last, after the others have changed the
    // page, to show that its own values return.
    struct
    {
        TspSkinCheckRadioBox* Box;
        const char* Freq1;
        std::vector<String> Low;
        int LowIndex;
        bool HighShown;
        std::int32_t LOF1, LOF2, Switch;
    } const Cases[] = {
        {Dialog.rbLNBType2, "LOF", {"5150 MHz"}, 0, false, 5150000, 0, 0},
        {Dialog.rbLNBType3, "LOF", {"10750 MHz"}, 0, false, 10750000, 0, 0},
        {Dialog.rbLNBType4, "LOF1", {"5150 MHz", "9750 MHz", "10750 MHz"}, 1, true, 9750000, 10600000, 11700000},
        {Dialog.rbLNBType1, "LOF1", {"9750 MHz"}, 0, true, 9750000, 10600000, 11700000},
    };
    for (const auto& Case : Cases)
    {
        // The handler is called directly with the box as sender. One dialog serves all rows, so
        // each row starts from the state the previous one left.
        Dialog.rbLNBTypeClick(Case.Box);
        EXPECT_EQ(Dialog.lblDVBLNBFreq1->Caption(), Case.Freq1);
        std::vector<String> Low;
        for (int I = 0; I < Dialog.cmbDVBSLNBLowBand->Items()->Count(); ++I)
            Low.push_back(Dialog.cmbDVBSLNBLowBand->Items()->Strings(I));
        EXPECT_EQ(Low, Case.Low);
        EXPECT_EQ(Dialog.cmbDVBSLNBLowBand->ItemIndex(), Case.LowIndex);
        EXPECT_EQ(Dialog.cmbDVBSLNBHighBand->Visible(), Case.HighShown);
        EXPECT_EQ(Dialog.lblDVBLNBSwitch->Visible(), Case.HighShown);
        Dialog.btnOKClick(nullptr);
        _DVB_S_Channel Result;
        ASSERT_TRUE(Dialog.GetChannel(&Result));
        // The box's Tag is the type number that ends up in the record.
        EXPECT_EQ(Result.lnbtype, Case.Box->Tag);
        EXPECT_EQ(Result.lnblof1, Case.LOF1);
        EXPECT_EQ(Result.lnblof2, Case.LOF2);
        EXPECT_EQ(Result.lnbswitch, Case.Switch);
        EXPECT_EQ(Result.name, "Astra Eins");
    }
    // Until OK the caller's record is untouched.
    EXPECT_EQ(Channel.lnbtype, 1);
    EXPECT_EQ(Dialog.ModalResult(), mrOk);
}

TEST_F(DeviceDialogsTest, RenamingATerrestrialChannelChangesOnlyItsName)
{
    UseTuner(2, 3);
    CDTVControlWrapper Digital(nullptr, nullptr);
    _DVB_T_Channel Channel;
    Channel.name = "Spree TV";
    Channel.provider = 0;
    Channel.network = 2;
    Channel.audioindex = 1;
    Channel.dtype = 1;
    Channel.protect = false;
    Channel.num = 4;
    TfrmChannelProperties Dialog(nullptr);
    ASSERT_TRUE(Dialog.SetChannel(&Channel, &Digital));
    EXPECT_EQ(Dialog.lblNetwork->Caption(), "Channel");
    EXPECT_FALSE(Dialog.tabDVBLNB->TabVisible());
    EXPECT_FALSE(Dialog.tabDVBFormat->TabVisible());
    EXPECT_EQ(Dialog.txtDVBStatus->Text(), "Free");

    // Enter keeps the typed name as the second entry and selects it.
    Dialog.cmbDTVChannelName->SetText("Spree HD");
    // The key goes in as a WORD variable, and the same variable serves for both Enter presses.
    WORD Enter = VK_RETURN;
    Dialog.cmbDTVChannelNameKeyUp(Dialog.cmbDTVChannelName, Enter, TShiftState{});
    ASSERT_EQ(Dialog.cmbDTVChannelName->Items()->Count(), 2);
    EXPECT_EQ(Dialog.cmbDTVChannelName->ItemIndex(), 1);
    // The whole name stays selected: typing starts a new one, and the next Enter replaces the
    // second entry.
    EXPECT_EQ(Dialog.cmbDTVChannelName->SelStart(), 0);
    EXPECT_EQ(Dialog.cmbDTVChannelName->SelText(), "Spree HD");
    for (const char C : std::string("Spree 2"))
        Dialog.cmbDTVChannelName->Perform(WM_CHAR, static_cast<unsigned char>(C), 0);
    EXPECT_EQ(Dialog.cmbDTVChannelName->Text(), "Spree 2");
    Dialog.cmbDTVChannelNameKeyUp(Dialog.cmbDTVChannelName, Enter, TShiftState{});
    // Still two entries after the second Enter, so typed names do not pile up in the list.
    ASSERT_EQ(Dialog.cmbDTVChannelName->Items()->Count(), 2);
    EXPECT_EQ(Dialog.cmbDTVChannelName->Items()->Strings(1), "Spree 2");
    EXPECT_EQ(Dialog.cmbDTVChannelName->SelLength(), 7);
    Dialog.btnOKClick(nullptr);
    // The result goes back into the caller's own record. The fields checked after the name had
    // values other than the defaults, so a dialog that reset them would be noticed.
    ASSERT_TRUE(Dialog.GetChannel(&Channel));
    EXPECT_EQ(Channel.name, "Spree 2");
    EXPECT_EQ(Channel.network, 2);
    EXPECT_EQ(Channel.audioindex, 1);
    EXPECT_EQ(Channel.num, 4);
    EXPECT_FALSE(Channel.protect);
}

// The audio stream chosen in the dialog reaches the caller's record with OK, for every digital
// standard; with no stream listed (the service is not on the air) the record keeps its own.
TEST_F(DeviceDialogsTest, TheChosenAudioStreamReachesTheRecordOfEveryStandard)
{
    _DVB_S_Channel Satellite;
    _DVB_T_Channel Terrestrial;
    _DVB_C_Channel Cable;
    _ATSC_Channel Atsc;
    // Subtype and record kind have to agree in each row, because SetChannel refuses a record that
    // does not fit the tuner.
    struct
    {
        int Subtype;
        _tagDTVChannel* Record;
    } const Cases[] = {{2, &Satellite}, {3, &Terrestrial}, {4, &Cable}, {1, &Atsc}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Subtype);
        UseTuner(2, Case.Subtype);
        CDTVControlWrapper Digital(nullptr, nullptr);
        Case.Record->name = "Service";
        Case.Record->audioindex = 1;
        // The order matters because the record is reused: the first round must leave audioindex at
        // 1, and the second then changes it to 0. The other way round, the unlisted round would
        // start from 0 and fail.
        for (const bool Listed : {false, true})
        {
            TfrmChannelProperties Dialog(nullptr);
            ASSERT_TRUE(Dialog.SetChannel(Case.Record, &Digital));
            if (Listed)
            {
                // Two streams as the server lists them, the first one chosen.
                Dialog.cmbDTVAudioStream->Items()->Add("eng (pid: 0x101)");
                Dialog.cmbDTVAudioStream->Items()->Add("deu (pid: 0x102)");
                Dialog.cmbDTVAudioStream->SetItemIndex(0);
            }
            Dialog.btnOKClick(nullptr);
            ASSERT_TRUE(Dialog.GetChannel(Case.Record));
            EXPECT_EQ(Case.Record->audioindex, Listed ? 0 : 1) << Listed;
            EXPECT_EQ(Case.Record->name, "Service");
        }
    }
}

TEST_F(DeviceDialogsTest, ProgrammeGuideWithoutADigitalServerKeepsItsWaitingText)
{
    // Escape and the Close button must end the window with the same result, so the whole check
    // runs once for each.
    for (const bool ByEscape : {true, false})
    {
        TfrmEPG Window(nullptr);
        EXPECT_EQ(Window.Caption(), "EPG");
        EXPECT_EQ(Window.ClientWidth(), 524);
        EXPECT_EQ(Window.ClientHeight(), 250);
        EXPECT_EQ(Window.btnDeleteAll->Caption(), "Close");
        bool TextShown = false;
        const int Result = RunModal(Window, [&] {
            // The panel pointer is tested before use, so a window without a panel fails the check
            // on TextShown and does not crash the test.
            CListViewExtension::TTextPanel* Panel = Window.ListExtension->Panel();
            TextShown = Panel && Panel->Visible() && Panel->Titled() &&
                        Panel->Title() == "Load events. Please wait ..." && Window.lvEvents->Items()->Count() == 0;
            if (ByEscape)
                Key(VK_ESCAPE);
            else
                Window.btnDeleteAll->Click();
        });
        EXPECT_TRUE(TextShown);
        EXPECT_EQ(Result, mrCancel);
        EXPECT_FALSE(Window.LoadEvents());
    }
    EXPECT_EQ(Module->Actions->MessageHookCount(), 0u);
}

// The two windows as pictures: the LNB dialog on the form skin, and the programme guide's waiting
// text drawn in its grey over the empty list.
TEST_F(DeviceDialogsTest, PicturesOfTheLNBDialogAndTheWaitingGuide)
{
    TfrmLNBSettings Dialog(nullptr);
    TfrmLNBSettings::ToForm(&Dialog, Params());
    bool Skinned = false, Saved = false;
    RunModal(Dialog, [&] {
        // Repaint and the pumping come before the picture is taken, so the image shows the
        // finished window.
        Dialog.Repaint();
        Pump();
        Skinned = Dialog.SkinForm->FrameSkinned();
        Saved = display::SaveWindowImage(Dialog.Handle(), ShotPath("lnb-settings.png"));
        Key(VK_ESCAPE);
    });
    EXPECT_TRUE(Skinned);
    EXPECT_TRUE(Saved);

    TfrmEPG Window(nullptr);
    int Grey = 0;
    RunModal(Window, [&] {
        Window.Repaint();
        Pump();
        Saved = display::SaveWindowImage(Window.Handle(), ShotPath("programme-guide-waiting.png"));
        CListViewExtension::TTextPanel* Panel = Window.ListExtension->Panel();
        ASSERT_NE(Panel, nullptr);
        const TPoint Origin = Window.ClientOffset();
        // Panel coordinates are turned into window coordinates in two steps: the panel's place in
        // the form's client area, plus the offset of that area inside the window frame.
        const TPoint At = Panel->ClientToParent(TPoint(0, 0), &Window);
        for (int X = 0; X < Panel->Width(); ++X)
            for (int Y = 0; Y < Panel->Height(); ++Y)
            {
                std::uint32_t Rgb = 0;
                // A pixel counts as grey when its red and green parts both lie strictly between 96
                // and 192, which leaves out black and white. The shift binds tighter than the
                // bitwise and, so each part is moved down before it is masked.
                if (display::WindowPixel(Window.Handle(), Origin.x + At.x + X, Origin.y + At.y + Y, Rgb) &&
                    (Rgb >> 16 & 0xFF) > 0x60 && (Rgb >> 16 & 0xFF) < 0xC0 && (Rgb >> 8 & 0xFF) > 0x60 &&
                    (Rgb >> 8 & 0xFF) < 0xC0)
                    ++Grey;
            }
        Key(VK_ESCAPE);
    });
    EXPECT_TRUE(Saved);
    EXPECT_GT(Grey, 20) << "the waiting text is not drawn";
}
} // namespace

// "Custom..." of the settings window's LNB list opens the LNB dialog only when the user takes it
// from the open list (with the mouse or Enter): chosen from code, or with the list closed by
// Escape, it opens nothing.
TEST_F(DeviceDialogsTest, CustomLNBOpensItsDialogOnlyFromTheOpenList)
{
    TfrmSettings Settings(nullptr);
    TspSkinComboBox* Combo = Settings.cmbDVBSLNBParams;
    Combo->SetVisible(true);
    // The custom entry is expected at the end of the list, and the check that follows confirms it
    // by its prefix. The End key used below relies on that position.
    const int Custom = Combo->Items()->Count() - 1;
    ASSERT_EQ(Combo->Items()->Strings(Custom).rfind("Custom...", 0), 0u);
    int Dialogs = 0;
    // A modal dialog keeps its caller waiting until it is closed, so the handler counts a visible
    // LNB dialog and cancels it at once. Without that, the case that does open one would never
    // return from its message pumping.
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (auto* Lnb = dynamic_cast<TfrmLNBSettings*>(Screen->Forms(I)); Lnb && Lnb->Visible())
            {
                ++Dialogs;
                Lnb->SetModalResult(mrCancel);
            }
    };
    // Keys are sent straight to the combo box, so this test needs neither the focus nor a shown
    // settings window.
    const auto ListKey = [&](WORD VirtualKey) { Combo->Perform(WM_KEYDOWN, VirtualKey, 0); };
    struct TCase
    {
        const char* Way;
        std::function<void()> Choose;
        int Dialogs;
    };
    const TCase Cases[] = {
        {"from code", [&] { Combo->SetItemIndex(Custom); }, 0},
        {"list closed with Escape",
         [&] {
             Combo->SetDroppedDown(true);
             ListKey(VK_END);
             ListKey(VK_ESCAPE);
         },
         0},
        {"taken from the open list",
         [&] {
             // The first case left the custom entry selected. Going back to entry 0 makes the End
             // key a real move to the last row.
             Combo->SetItemIndex(0);
             Combo->SetDroppedDown(true);
             EXPECT_TRUE(ComboDroppedDown);
             ListKey(VK_END);
             ListKey(VK_RETURN);
         },
         1},
    };
    for (const TCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Way);
        Dialogs = 0;
        Case.Choose();
        // Pumped before counting, so a dialog opened through a queued message is counted for the
        // case that caused it.
        Pump();
        EXPECT_EQ(Dialogs, Case.Dialogs);
        EXPECT_FALSE(ComboDroppedDown);
        EXPECT_FALSE(Combo->DroppedDown());
    }
    Application->OnIdle = nullptr;
}

// The settings window's open LNB list shows only its highlighted row on the form skin's selection
// colour; the rows the pointer is not on stay on the list's own colour.
TEST_F(DeviceDialogsTest, LNBListHighlightsOnlyItsHotRow)
{
    TfrmSettings Settings(nullptr);
    TspSkinComboBox* Combo = Settings.cmbDVBSLNBParams;
    // Taken from the loaded skin and not written as a fixed colour, so the test follows the skin's
    // own selection colour.
    const TColor Selection = static_cast<TColor>(Module->FormSkinData->SkinColors().cHighLight);
    std::vector<int> Highlighted;
    RunModal(Settings, [&] {
        Settings.PageControl->SetActivePage(Settings.tabSettings);
        Combo->SetVisible(true);
        Combo->SetFocus();
        Combo->SetDroppedDown(true);
        Combo->DropDownList()->SetItemIndex(2);
        Pump();
        TComboBoxDropDown* List = Combo->DropDownList();
        for (int I = 0; List && I < Combo->Items()->Count(); ++I)
        {
            const TRect R = List->ItemRect(I);
            int Count = 0;
            // Two pixels are left out on each side, so a border or a neighbouring row's edge does
            // not count.
            for (int Y = R.top + 2; Y < R.bottom - 2; ++Y)
                for (int X = R.left + 2; X < R.right - 2; ++X)
                {
                    std::uint32_t Rgb = 0;
                    display::WindowPixel(List->Handle(), X, Y, Rgb);
                    // WindowPixel delivers red in the high byte while TColor keeps red in the low
                    // one, so red and blue trade places: 0x112233 becomes 0x332211.
                    const auto Colour = static_cast<TColor>(((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) |
                                                            ((Rgb >> 16) & 0xFF));
                    Count += Colour == Selection;
                }
            // More than about half of the row must have the selection colour, which leaves room
            // for the pixels of the text. A row 100 wide and 16 high needs more than 100 * 12 / 2
            // = 600. Other rows are recorded as -1, so the final comparison also checks the number
            // of rows.
            Highlighted.push_back(Count > R.Width() * (R.Height() - 4) / 2 ? I : -1);
        }
        Combo->SetDroppedDown(false);
        Settings.SetModalResult(mrCancel);
    });
    EXPECT_EQ(Highlighted, (std::vector<int>{-1, -1, 2, -1}));
}

// The longest texts of the settings page fit their controls: every scan mode the standards offer
// in its combo beside the button, and the default-tuner box's caption beside the box.
TEST_F(DeviceDialogsTest, SettingsPageTextsFitTheirControls)
{
    TfrmSettings Dialog(nullptr);
    // The bitmap only supplies a canvas for measuring. Nothing is drawn on it, so its 10 by 10
    // size does not limit the text widths.
    TBitmap Measure(10, 10);
    TCanvas* C = Measure.Canvas();
    TspSkinComboBox* Combo = Dialog.cmbChannelScanMode;
    // Widths depend on the font, so the canvas takes over each control's own font before that
    // control's texts are measured.
    C->Font()->Assign(Combo->Font());
    // The text starts 5 pixels in (the skin's client area and a margin) and ends at the drop-down
    // button, 19 pixels from the right edge.
    const int Room = Combo->Width() - 5 - 19;
    for (const char* Key : {"sDTVScanAllTransponders", "sDTVScanFromLastTransponder", "sDTVScanAllNetworks",
                            "sDTVScanFromLastNetwork", "sATSCScanFromFirstChannel", "sATSCScanContinue"})
        EXPECT_LE(C->TextWidth(Dialog.Text(Key)), Room) << Key;
    C->Font()->Assign(Dialog.lblTVScanMode->Font());
    // The label's text has to end before the combo box begins; its width is measured from the
    // caption, whatever width the label itself is set to.
    EXPECT_LE(Dialog.lblTVScanMode->Left() + C->TextWidth(Dialog.lblTVScanMode->Caption()), Combo->Left());
    TspSkinCheckRadioBox* Box = Dialog.chUseDefaultTuner;
    C->Font()->Assign(Box->Font());
    // The 20 pixels stand for the check box and its gap, which share the control's width with the
    // caption.
    EXPECT_LE(C->TextWidth(Box->Caption()) + 20, Box->Width());
}
