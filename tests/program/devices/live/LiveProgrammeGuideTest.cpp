// The programme guide and the channel properties' digital page on a started DVB-T tuner: the
// schedule's rows of the previewed service, a guide in another language order and a service that
// sends only its present and following events (a variant of the air, in a process of its own),
// and the service's values on the digital page.

#include "LiveDataModule.h"
#include "LiveTunerRig.h"

#include "devices/CDTVControlWrapper.h"
#include "devices/TfrmChannelProperties.h"
#include "devices/TfrmEPG.h"
#include "devices/_DVB_T_Channel.h"
#include "digital/IVantorDTV.h"
#include "skin/TspSkinComboBox.h"
#include "skin/TspSkinEdit.h"
#include "skin/TspSkinListView.h"
#include "support/ChildProcess.h"
#include "utils/CListViewExtension.h"
#include "utils/CListViewTextPanel.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
using live_test::LiveDataModule;
using live_test::LiveTunerRig;

constexpr int DvbtGuideTypeWord = 0x0302;

// The DVB-T tuner started on the first network (506000 kHz) with the multiplex's service previewed.
std::unique_ptr<CDTVControlWrapper> StartDvbt(LiveTunerRig& Rig, int Service)
{
    if (!Rig.StartTuner("Tervane Wavelet T", DvbtGuideTypeWord))
        return nullptr;
    std::unique_ptr<CDTVControlWrapper> Digital(Rig.Wrapper().CreateDTVWrapper());
    IDVBTSettings* Settings = Digital ? Digital->GetDVBTSettings() : nullptr;
    if (!Settings)
        return nullptr;
    Settings->put_providerNum(0);
    Settings->put_networkNum(0);
    Digital->ApplySettings();
    Digital->SelectService(Service);
    return Digital;
}

// The guide's rows once the server has read them (the window asks again each second).
bool WaitForRows(TfrmEPG& Window)
{
    return LiveTunerRig::PumpUntil([&] { return Window.lvEvents->Items()->Count() > 0; }, 30000);
}

String Cell(TfrmEPG& Window, int Row, int Column)
{
    TListItem* Item = Window.lvEvents->Items()->Item(Row);
    return Column == 0 ? Item->Caption() : Item->SubItems()->Strings(Column - 1);
}

TEST(LiveProgrammeGuide, ScheduleRowsOfThePreviewedService)
{
    LiveTunerRig Rig;
    LiveDataModule Data;
    std::unique_ptr<CDTVControlWrapper> Digital = StartDvbt(Rig, 0);
    ASSERT_NE(Digital, nullptr);
    Data.UseTuner("Tervane Wavelet T", DvbtGuideTypeWord);

    TfrmEPG Window(nullptr);
    Window.SetDTVWrapper(Digital.get());
    Window.Show();
    ASSERT_TRUE(WaitForRows(Window));
    EXPECT_GT(Window.lvEvents->Items()->Count(), 8);
    EXPECT_FALSE(Window.ListExtension->Panel() && Window.ListExtension->Panel()->Visible());
    EXPECT_NE(Cell(Window, 0, 0).find(':'), String::npos) << Cell(Window, 0, 0);
    EXPECT_EQ(Cell(Window, 0, 1), "01:30:00");
    EXPECT_EQ(Cell(Window, 0, 2), "Evening News");
    EXPECT_EQ(Cell(Window, 0, 3), "eng");
    EXPECT_EQ(Cell(Window, 0, 4), "The day's news from home and abroad.");
    EXPECT_EQ(Cell(Window, 1, 2), "Harbour Stories");

    // The rows as the user sees them: dark text on the first row, none in the rows' empty end.
    Window.Repaint();
    LiveTunerRig::PumpFor(50);
    const std::string File = LiveDataModule::ScreenshotPath(Rig.Root(), "programme-guide.png");
    EXPECT_TRUE(display::SaveWindowImage(Window.Handle(), File));
    const TPoint Origin = Window.ClientOffset();
    const TPoint List = Window.lvEvents->ClientToParent(TPoint(0, 0), &Window);
    const TRect Row = Window.lvEvents->ItemRect(0, drBounds);
    int DarkInRow = 0;
    for (int X = Row.left + 200; X < Row.left + 280; ++X)
        for (int Y = Row.top + 1; Y < Row.bottom - 1; ++Y)
        {
            std::uint32_t Rgb = 0;
            if (display::WindowPixel(Window.Handle(), Origin.x + List.x + X, Origin.y + List.y + Y, Rgb) &&
                ((Rgb >> 16 & 0xFF) + (Rgb >> 8 & 0xFF) + (Rgb & 0xFF)) < 3 * 100)
                ++DarkInRow;
        }
    EXPECT_GT(DarkInRow, 10) << "no caption text drawn in the first row";
    Window.Close();
}

TEST(LiveProgrammeGuide, DigitalPageShowsTheCurrentService)
{
    LiveTunerRig Rig;
    LiveDataModule Data;
    std::unique_ptr<CDTVControlWrapper> Digital = StartDvbt(Rig, 0);
    ASSERT_NE(Digital, nullptr);
    Data.UseTuner("Tervane Wavelet T", DvbtGuideTypeWord);

    _DVB_T_Channel Channel;
    Channel.name = "Mein Spree";
    Channel.num = 0;
    Channel.audioindex = 1;
    Channel.protect = false;
    // The live format as the stream-format reader left it.
    AppDataModule->Format.HasVideo = true;
    AppDataModule->Format.VideoCodec = "MPEG-2";
    AppDataModule->Format.VideoBitrate = 6000000;
    AppDataModule->Format.Width = 720;
    AppDataModule->Format.Height = 576;
    AppDataModule->Format.FrameRate = 25;
    TfrmChannelProperties Dialog(nullptr);
    ASSERT_TRUE(Dialog.SetChannel(&Channel, Digital.get()));
    EXPECT_EQ(Dialog.txtVideoFormat->Text(), "MPEG-2 - 6000 kbps, 720x576, 25 fps");
    TStrings* Names = Dialog.cmbDTVChannelName->Items();
    ASSERT_EQ(Names->Count(), 2);
    EXPECT_EQ(Names->Strings(0), "Spree TV");
    EXPECT_EQ(Dialog.cmbDTVChannelName->Text(), "Mein Spree");
    EXPECT_EQ(Dialog.txtDTVChannelProvider->Text(), "Berliner Rundfunk");
    ASSERT_EQ(Dialog.cmbDTVAudioStream->Items()->Count(), 2);
    EXPECT_NE(Dialog.cmbDTVAudioStream->Items()->Strings(1).find(" (pid: "), String::npos);
    EXPECT_EQ(Dialog.cmbDTVAudioStream->ItemIndex(), 1);
    EXPECT_EQ(Dialog.txtDVBType->Text(), "Video");
    EXPECT_EQ(Dialog.txtDVBSid->Text(), "769");
    EXPECT_EQ(Dialog.txtDVBTid->Text(), "769");
    EXPECT_NE(Dialog.txtDVBVideoPID->Text(), "0");
    EXPECT_NE(Dialog.txtDVBPMTPID->Text(), "0");
    EXPECT_FALSE(Dialog.txtDTVNetwork->Text().empty());
    EXPECT_FALSE(Dialog.txtDTVProvider->Text().empty());

    Dialog.Show();
    Dialog.Repaint();
    LiveTunerRig::PumpFor(50);
    EXPECT_TRUE(display::SaveWindowImage(Dialog.Handle(),
                                         LiveDataModule::ScreenshotPath(Rig.Root(), "channel-properties-digital.png")));
    Dialog.Close();
}

// In a process of its own (the air is read once a process): the variant of the air whose guide
// lists German first, and whose second service sends only present and following events.
QEL_CHILD_MAIN(GuideVariant)
{
    LiveTunerRig Rig;
    LiveDataModule Data;
    std::unique_ptr<CDTVControlWrapper> Digital = StartDvbt(Rig, 0);
    if (!Digital)
        return 2;
    Data.UseTuner("Tervane Wavelet T", DvbtGuideTypeWord);
    {
        TfrmEPG Window(nullptr);
        Window.SetDTVWrapper(Digital.get());
        if (!WaitForRows(Window))
            return 3;
        if (Cell(Window, 0, 2) != "Abendnachrichten" || Cell(Window, 0, 3) != "deu")
            return 4;
    }
    Digital->SelectService(1);
    TfrmEPG Window(nullptr);
    Window.SetDTVWrapper(Digital.get());
    if (!WaitForRows(Window))
        return 5;
    // Present and following only: give the schedule time to arrive if it were sent at all.
    LiveTunerRig::PumpFor(3000);
    Window.LoadEvents();
    return Window.lvEvents->Items()->Count() == 2 ? 0 : 6;
}

TEST(LiveProgrammeGuide, GermanFirstAndPresentFollowingOnly)
{
    const std::string Variant = std::string(QEL_INSTALLED_APP_DIR) + "/broadcast/variants/dvbt-guide.xml";
    setenv("QEL_BROADCAST", Variant.c_str(), 1);
    const int Result = testing_support::RunChild("GuideVariant");
    unsetenv("QEL_BROADCAST");
    EXPECT_EQ(Result, 0) << "2 no tuner, 3 no rows, 4 not German first, 5 no present/following rows, "
                            "6 not two rows";
}
} // namespace
