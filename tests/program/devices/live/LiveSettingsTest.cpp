// The settings dialog on the real tuner control and capture servers over the simulated air: the
// user's scans per standard, the stop, cancel and unplug cases, and OK over a damaged file.
#include "LiveTunerRig.h"

#include "FakeAppWindows.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TSkinListViewScreenshot.h"
#include "devices/CChannelList.h"
#include "devices/TfrmSettings.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinPageControl.h"
#include "vcl/TApplication.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"
#include "vcl/TTimer.h"
#include "windows/TScreenTuner.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using live_test::LiveTunerRig;

std::string ReadAll(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// The data module over the started tuner, as the program holds it while the screen window runs.
class LiveSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_INSTALLED_APP_DIR) + "/");
        Tuner = std::make_unique<TScreenTuner>(&Rig.Wrapper());
        Windows.RealTuner = Tuner.get();
        Module = std::make_unique<TAppDataModule>(nullptr, &Windows);
        AppDataModule = Module.get();
    }
    void TearDown() override
    {
        Dialog.reset();
        Module.reset();
        AppDataModule = nullptr;
    }

    bool Start(const std::string& Name, int TypeWord)
    {
        if (!Rig.StartTuner(Name, TypeWord))
            return false;
        Module->LoadDeviceSettings();
        return true;
    }

    // A new dialog, shown (not modally) on the Channels page.
    TfrmSettings* Open()
    {
        Dialog.reset();
        Dialog = std::make_unique<TfrmSettings>(nullptr);
        Dialog->HestanWrapper = &Rig.Wrapper();
        Dialog->Show();
        Dialog->PageControl->SetActivePageIndex(1);
        return Dialog.get();
    }

    // Starts the scan; Probe runs from a timer while the scan loop handles messages.
    void Scan(const std::function<void()>& Probe = nullptr)
    {
        TTimer Sampler(nullptr);
        Sampler.SetInterval(30);
        Sampler.SetOnTimer([&](TObject*) {
            if (Dialog->ScanState != TfrmSettings::ssIdle && Probe)
                Probe();
        });
        Sampler.SetEnabled(Probe != nullptr);
        Dialog->btnStartScan->Click();
        Sampler.SetEnabled(false);
    }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> Result;
        for (int i = 0; i < Dialog->lvChannels->Items()->Count(); ++i)
            Result.push_back(Dialog->lvChannels->Items()->Item(i)->Caption());
        return Result;
    }

    TListItem* ItemNamed(const std::string& Name) const
    {
        for (int i = 0; i < Dialog->lvChannels->Items()->Count(); ++i)
            if (Dialog->lvChannels->Items()->Item(i)->Caption() == Name)
                return Dialog->lvChannels->Items()->Item(i);
        return nullptr;
    }

    void ExpectIdle()
    {
        EXPECT_EQ(Dialog->ScanState, TfrmSettings::ssIdle);
        EXPECT_FALSE(Module->Actions->HasState(stBusy));
        EXPECT_TRUE(Dialog->btnOK->Enabled());
        EXPECT_TRUE(Dialog->btnStartScan->Enabled());
        EXPECT_EQ(Dialog->ScanView, nullptr);
    }

    LiveTunerRig Rig;
    TFakeAppWindows Windows;
    std::unique_ptr<TScreenTuner> Tuner;
    std::unique_ptr<TAppDataModule> Module;
    std::unique_ptr<TfrmSettings> Dialog;
};

TEST_F(LiveSettings, DvbtAllNetworksScanApplyOkAndReopen)
{
    ASSERT_TRUE(Start("Terratek Cinergy T", 0x0302));
    TfrmSettings* D = Open();
    ASSERT_NE(D->DTVWrapper, nullptr);
    EXPECT_EQ(D->DigitalType, 3);
    ASSERT_GT(D->cmbDTVProvider->Items()->Count(), 0);
    ASSERT_GT(D->cmbDTVNetwork->Items()->Count(), 0);
    D->cmbDTVNetwork->SetItemIndex(0);
    ASSERT_EQ(D->cmbDTVNetwork->Items()->Strings(0), "All Networks");
    TfrmSettings::SetComboIndex(D->cmbChannelScanMode, 0, false);
    std::vector<std::string> Samples;
    Scan([&] {
        if (D->ScanState != TfrmSettings::ssScanning || !D->ScanView)
            return;
        Samples.push_back(D->ScanView->Caption());
        EXPECT_TRUE(Module->Actions->HasState(stBusy));
        EXPECT_FALSE(D->btnOK->Enabled());
        EXPECT_FALSE(D->btnApply->Enabled());
    });
    EXPECT_FALSE(Samples.empty());
    ExpectIdle();
    const std::vector<std::string> Expected = {"Spree TV",  "Havel TV",  "Premium Kino",
                                               "Spree Radio", "Stadt TV", "Kiez Radio"};
    EXPECT_EQ(Captions(), Expected);
    ASSERT_NE(ItemNamed("Premium Kino"), nullptr);
    EXPECT_FALSE(ItemNamed("Premium Kino")->Checked());
    EXPECT_TRUE(ItemNamed("Spree TV")->Checked());
    EXPECT_FALSE(ItemNamed("Spree Radio")->Checked());
    EXPECT_EQ(ItemNamed("Premium Kino")->SubItems()->Strings(0), "Scrambled");
    EXPECT_EQ(ItemNamed("Spree Radio")->SubItems()->Strings(1), "Audio");

    D->btnOK->Click();
    EXPECT_EQ(D->ModalResult(), mrOk);
    const std::string Saved = ReadAll(Module->Paths.SettingsPath);
    EXPECT_NE(Saved.find("Stadt TV"), std::string::npos);
    EXPECT_EQ(Saved.find("Fernes TV"), std::string::npos);

    // The next opening shows them.
    D = Open();
    D->cmbDTVNetwork->SetItemIndex(0);
    EXPECT_EQ(Captions(), Expected);
}

} // namespace
