/*
 * Checks how the data module combines a started tuner's identity with the settings file. The
 * module reaches the tuner through Windows and TScreenTuner, and each LoadDeviceSettings call is
 * followed by checks of DeviceInfo and TuneChannelDelay.
 */
#include "LiveTunerRig.h"

#include "FakeAppWindows.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "windows/TScreenTuner.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace
{
using live_test::LiveTunerRig;

// The data module reading the started tuner through the screen window's tuner view.
TEST(LiveDeviceSettings, TypeWordDelayAndAudioDeviceOfTheRealTuners)
{
    LiveTunerRig Rig;
    QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
    // Written before the module is constructed further down, so that the values are in place by
    // then.
    Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
    Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
    TFakeAppWindows Windows;
    TScreenTuner Tuner(&Rig.Wrapper());
    Windows.RealTuner = &Tuner;
    auto Module = std::make_unique<TAppDataModule>(nullptr, &Windows);
    AppDataModule = Module.get();
    const auto WriteSettings = [&](const std::string& Text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next load. Each call replaces the whole file.
        std::ofstream(Module->Paths.SettingsPath, std::ios::binary) << Text;
    };

    ASSERT_TRUE(Rig.StartTuner("Tervane Wavelet T", 0x0302));
    Module->LoadDeviceSettings();
    EXPECT_EQ(Module->DeviceInfo.TypeWord, 0x0302);
    EXPECT_EQ(Module->DeviceInfo.Name, "Tervane Wavelet T");
    EXPECT_EQ(Module->TuneChannelDelay, 5000);
    // The type attribute is the type word in decimal: 0x0302 is 3 * 256 + 2 = 770, and 0x0401
    // below is 1025.
    WriteSettings(
        R"(<settings><device name="Tervane Wavelet T" type="770"><tunechanneldelay>2500</tunechanneldelay></device></settings>)");
    Module->LoadDeviceSettings();
    EXPECT_EQ(Module->TuneChannelDelay, 2500);
    Rig.Wrapper().StopTuner();

    WriteSettings(
        R"(<settings><device name="Compro VideoMate Live Source" type="1025"><audiodevice><num>0</num><inputnum>2</inputnum></audiodevice></device></settings>)");
    ASSERT_TRUE(Rig.StartTuner("Compro VideoMate Live Source", 0x0401));
    Module->LoadDeviceSettings();
    EXPECT_EQ(Module->DeviceInfo.TypeWord, 0x0401);
    // This entry has no tunechanneldelay, so the delay is 1000 and the 2500 loaded earlier must
    // not linger.
    EXPECT_EQ(Module->TuneChannelDelay, 1000);
    EXPECT_EQ(Module->DeviceInfo.AudioDevice, 0);
    EXPECT_EQ(Module->DeviceInfo.AudioInput, 2);

    // The module goes first, while Windows and Tuner still exist; then the global is cleared so
    // that it does not dangle.
    Module.reset();
    AppDataModule = nullptr;
}
} // namespace
