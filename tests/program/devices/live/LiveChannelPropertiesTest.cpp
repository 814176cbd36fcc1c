// The channel properties dialog on the analog server of a started card: the frequency shown, the
// fine tuning by track bar, typing that retunes only on Enter, the default frequency and OK.

#include "LiveDataModule.h"
#include "LiveTunerRig.h"

#include "analog/IVantorATV.h"
#include "devices/CATVControlWrapper.h"
#include "devices/TfrmChannelProperties.h"
#include "devices/_tagTVChannel.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinSpinEdit.h"
#include "skin/TspSkinTrackBar.h"
#include "vcl/TStrings.h"
#include "win/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace
{
using live_test::LiveDataModule;
using live_test::LiveTunerRig;

void PressKey(UINT Vk)
{
    WinInput::InjectKey(Vk, true);
    LiveTunerRig::PumpFor(20);
    WinInput::InjectKey(Vk, false);
    LiveTunerRig::PumpFor(20);
}

LONG ServerFrequency(CATVControlWrapper& Analog)
{
    LONG Frequency = 0;
    Analog->get_channelVideoFrequency(&Frequency);
    return Frequency;
}

TEST(LiveChannelProperties, FineTuningRetunesTheAnalogServer)
{
    LiveTunerRig Rig;
    LiveDataModule Data;
    ASSERT_TRUE(Rig.StartTuner("Vexo Encorder 250", 0x0101));
    Data.UseTuner("Vexo Encorder 250", 0x0101);
    std::unique_ptr<CATVControlWrapper> Analog(Rig.Wrapper().CreateATVWrapper());
    ASSERT_NE(Analog, nullptr);

    _tagTVChannel Channel;
    Channel.name = "Kanal 30";
    Channel.input = Analog->GetAppliedTunerInputNum();
    Channel.videosource = 1;
    Channel.videostandard = 0;
    Channel.videofrequency = 543250000;
    TfrmChannelProperties Dialog(nullptr);
    frmChannelProperties = &Dialog;
    ASSERT_TRUE(Dialog.SetChannel(&Channel, Analog.get()));
    EXPECT_EQ(Dialog.txtChannelName->Text(), "Kanal 30");
    EXPECT_EQ(Dialog.txtDeviceName->Text(), "Vexo Encorder 250");
    EXPECT_EQ(Dialog.txtTVSource->Text(), "Antenna");
    EXPECT_FALSE(Dialog.txtVideoInput->Text().empty());
    EXPECT_TRUE(Dialog.cmbVideoStandard->Enabled());
    EXPECT_GT(Dialog.cmbVideoStandard->Items()->Count(), 1);
    EXPECT_EQ(Dialog.cmbVideoStandard->ItemIndex(), 0);
    EXPECT_EQ(Dialog.udFrequency->Text(), "543.250 MHz");
    EXPECT_EQ(Dialog.tbFrequency->Position(), 25);

    // The track bar picks the fraction of a megahertz and retunes at once.
    Dialog.tbFrequency->SetPosition(30);
    EXPECT_DOUBLE_EQ(Dialog.udFrequency->Value(), 543.3);
    EXPECT_EQ(Dialog.udFrequency->Text(), "543.300 MHz");
    EXPECT_EQ(ServerFrequency(*Analog), 543300000);

    // Typing does not retune; Enter moves on to the track bar and retunes there.
    Dialog.Show();
    LiveTunerRig::PumpFor(20);
    Dialog.udFrequency->SetFocus();
    LiveTunerRig::PumpFor(20);
    for (const UINT Vk : {UINT('6'), UINT('0'), UINT('0')})
        PressKey(Vk);
    Dialog.udFrequency->SetText("600");
    LiveTunerRig::PumpFor(20);
    EXPECT_EQ(ServerFrequency(*Analog), 543300000);
    PressKey(VK_RETURN);
    EXPECT_TRUE(Dialog.tbFrequency->Focused());
    EXPECT_EQ(ServerFrequency(*Analog), 600000000);
    EXPECT_EQ(Dialog.udFrequency->Text(), "600.000 MHz");
    EXPECT_EQ(Dialog.tbFrequency->Position(), 0);

    // Default: the server's frequency of the channel, tuned at once.
    LONG Default = 0;
    ASSERT_EQ((*Analog)->get_channelVideoFrequencyDefault(&Default), S_OK);
    Dialog.btnFrequencyDefault->Click();
    EXPECT_EQ(ServerFrequency(*Analog), Default);

    // The dialog on the program's skin, as a picture.
    Dialog.Repaint();
    LiveTunerRig::PumpFor(50);
    EXPECT_TRUE(Dialog.SkinForm->FrameSkinned());
    const std::string File = LiveDataModule::ScreenshotPath(Rig.Root(), "channel-properties.png");
    EXPECT_TRUE(display::SaveWindowImage(Dialog.Handle(), File));
    struct stat Status
    {};
    EXPECT_EQ(stat(File.c_str(), &Status), 0);

    // OK writes the copy back; until then the caller's record stays as it was.
    Dialog.txtChannelName->SetText("Kanal 30 fein");
    EXPECT_EQ(Channel.videofrequency, 543250000);
    Dialog.btnOK->Click();
    EXPECT_EQ(Dialog.ModalResult(), mrOk);
    ASSERT_TRUE(Dialog.GetChannel(&Channel));
    EXPECT_EQ(Channel.name, "Kanal 30 fein");
    EXPECT_EQ(Channel.videofrequency, Default);
    EXPECT_EQ(Channel.videostandard, 0);
    Dialog.Close();
    frmChannelProperties = nullptr;
}
} // namespace
