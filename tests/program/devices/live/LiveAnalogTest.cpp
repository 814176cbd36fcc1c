/*
 * Drives the analog wrapper on two kinds of card, one with its own sound and one that needs a
 * separate audio device. Each part starts a tuner through the rig, creates a wrapper for it and
 * checks what the wrapper reports. The tuner is stopped between the parts, after the first wrapper
 * has been destroyed.
 */
#include "LiveTunerRig.h"

#include "analog/IVantorATV.h"
#include "devices/CATVControlWrapper.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using live_test::LiveTunerRig;

TEST(LiveAnalog, DeviceTypesSignalAndTheSeparateAudioDevice)
{
    LiveTunerRig Rig;
    CHestanWrapper& Wrapper = Rig.Wrapper();

    // The program-stream card, tuned to a station and beside it.
    ASSERT_TRUE(Rig.StartTuner("Vexo Encorder 250", 0x0101));
    {
        std::unique_ptr<CATVControlWrapper> Analog(Wrapper.CreateATVWrapper());
        ASSERT_NE(Analog, nullptr);
        // The device type matches the high byte of the type word: 0x0101 gives 1, and 0x0401
        // further down gives 4.
        EXPECT_EQ(Analog->GetDeviceType(), 1);
        EXPECT_EQ(Analog->GetAudioDevicesCount(), 0); // not asked for this type
        EXPECT_EQ(Analog->GetAudioDeviceNum(), -1);
        (*Analog)->put_countryCodeNum(83);
        Analog->ApplyTunerSettings();
        EXPECT_TRUE(Analog->SetChannelNum(5));
        EXPECT_TRUE(Wrapper.IsPreviewOn());
        EXPECT_TRUE(Analog->IsSignalPresent());
        // Channel 6 is the empty one beside the station on channel 5, so the signal has to
        // disappear.
        Analog->SetChannelNum(6);
        EXPECT_FALSE(Analog->IsSignalPresent());
        // Within a scan the preview is left alone.
        Analog->BeginScan();
        Analog->SetChannelNum(5);
        Analog->EndScan();
        EXPECT_TRUE(Analog->IsSignalPresent());
        EXPECT_FALSE(Analog->IsPropertyPageAvailable(4));
        EXPECT_FALSE(Analog->ShowPropertyPage(nullptr, 4));
    }
    Wrapper.StopTuner();

    // The card whose sound comes from a separate audio device.
    ASSERT_TRUE(Rig.StartTuner("Compro VideoMate Live Source", 0x0401));
    std::unique_ptr<CATVControlWrapper> Analog(Wrapper.CreateATVWrapper());
    ASSERT_NE(Analog, nullptr);
    EXPECT_EQ(Analog->GetDeviceType(), 4);
    ASSERT_EQ(Analog->GetAudioDevicesCount(), 1);
    EXPECT_EQ(Analog->GetAudioDeviceName(), "Live Source Audio");
    // With one device the only valid index is 0, so both 1 and -1 are outside the list; the check
    // follows the valid choice.
    Analog->SetAudioDeviceNum(1); // beyond the list
    Analog->SetAudioDeviceNum(-1);
    Analog->SetAudioDeviceNum(0);
    EXPECT_EQ(Analog->GetAudioDeviceNum(), 0);
    ASSERT_EQ(Analog->GetAudioDeviceInputsCount(), 3);
    // Chooses the input only; the applied numbers are read after ApplyTunerSettings.
    Analog->SetAudioDeviceInputNum(1);
    EXPECT_EQ(Analog->GetAudioDeviceInputName(), "Line In");
    EXPECT_EQ(Analog->ApplyTunerSettings(), S_OK);
    EXPECT_EQ(Analog->GetAppliedAudioDeviceInputNum(), 1);
    EXPECT_EQ(Analog->GetAppliedAudioDeviceNum(), 0);
}
} // namespace
