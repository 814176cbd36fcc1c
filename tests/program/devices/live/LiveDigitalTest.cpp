#include "LiveTunerRig.h"

#include "broadcast/DeviceSet.h"
#include "devices/CDTVControlWrapper.h"
#include "digital/IVantorDTV.h"
#include "media/buffer/QELPelliq.h"
#include "media/core/QELOstrel3.h"
#include "support/AirClock.h"
#include "support/TestCardBand.h"
#include "support/WithheldDeadline.h"
#include "support/WithheldTime.h"
#include "tuner/IHestan4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace
{
using live_test::LiveTunerRig;
using testing_support::PtsPerMs;

constexpr int DvbtTypeWord = 0x0302;

// A DVB-T tuner started on the first network of the installation's file (506000 kHz) with the
// multiplex's first service previewed.
class LiveDvbt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Rig.StartTuner("Tervane Wavelet T", DvbtTypeWord));
        Digital.reset(Rig.Wrapper().CreateDTVWrapper());
        ASSERT_NE(Digital, nullptr);
        IDVBTSettings* Settings = Digital->GetDVBTSettings();
        ASSERT_NE(Settings, nullptr);
        Settings->put_providerNum(0);
        Settings->put_networkNum(0);
        Digital->ApplySettings();
        Digital->SelectService(0);
        ASSERT_TRUE(Rig.Wrapper().IsPreviewOn());
    }
    void TearDown() override { Digital.reset(); }

    static std::string TunerPath()
    {
        for (const broadcast::DeviceInfo& Device : broadcast::DeviceSet::Instance().PluggedDevices())
            if (Device.VendorText + " " + Device.ModelText == "Tervane Wavelet T")
                return Device.DevicePath;
        return {};
    }

    LiveTunerRig Rig;
    std::unique_ptr<CDTVControlWrapper> Digital;
};

TEST_F(LiveDvbt, ListsAnalogFirstAndHandsTheNetworkFileOverOnce)
{
    CHestanWrapper& Wrapper = Rig.Wrapper();
    EXPECT_EQ(Wrapper.GetTunerTypeWord(), DvbtTypeWord);
    EXPECT_EQ(Digital->GetDigitalTVType(), 3);
    EXPECT_TRUE(Wrapper.XMLInfo[CHestanWrapper::XML_DVBT].loaded);
    // A second wrapper of the same start hands over nothing: a broken path is never tried.
    Wrapper.XMLInfo[CHestanWrapper::XML_DVBT].path = Rig.Root() + "/missing.xml";
    std::unique_ptr<CDTVControlWrapper> Second(Wrapper.CreateDTVWrapper());
    ASSERT_NE(Second, nullptr);
    EXPECT_TRUE(Wrapper.XMLInfo[CHestanWrapper::XML_DVBT].loaded);
    EXPECT_EQ(Wrapper.CreateATVWrapper(), nullptr);

    // The analog entries come first.
    const int Current = Wrapper.GetTunerNum();
    bool SeenDigital = false;
    for (int i = 0; i < Wrapper.GetTunerCount(); ++i)
    {
        Wrapper.SetTunerNum(i);
        const int Type = Wrapper.GetTunerType();
        EXPECT_FALSE(SeenDigital && Type == 1) << i;
        SeenDigital = SeenDigital || Type == 2;
    }
    Wrapper.SetTunerNum(Current);
}

// The satellite tuner's transponder file is handed over at every new wrapper, loaded or not.
TEST(LiveDvbs, HandsTheTransponderFileOverAtEveryWrapper)
{
    LiveTunerRig Rig;
    ASSERT_TRUE(Rig.StartTuner("Orbelle Sat 2 PCI", 0x0202));
    CHestanWrapper& Wrapper = Rig.Wrapper();
    std::unique_ptr<CDTVControlWrapper> First(Wrapper.CreateDTVWrapper());
    ASSERT_NE(First, nullptr);
    EXPECT_TRUE(Wrapper.XMLInfo[CHestanWrapper::XML_DVBS].loaded);
    EXPECT_EQ(First->GetDVBTSettings(), nullptr);
    Wrapper.XMLInfo[CHestanWrapper::XML_DVBS].path = Rig.Root() + "/missing.xml";
    std::unique_ptr<CDTVControlWrapper> Second(Wrapper.CreateDTVWrapper());
    ASSERT_NE(Second, nullptr);
    EXPECT_FALSE(Wrapper.XMLInfo[CHestanWrapper::XML_DVBS].loaded);
}

TEST_F(LiveDvbt, TheMultiplexHasItsFourServices)
{
    ASSERT_EQ(Digital->GetServicesCount(), 4);
    EXPECT_EQ(Digital->GetCurrentService(), 0);
    CDTVControlWrapper::CPSProperties* Properties = Digital->GetCPSProperties();
    ASSERT_NE(Properties, nullptr);
    EXPECT_EQ(Properties->name, "Spree TV");
    EXPECT_EQ(Properties->provider, "Berliner Rundfunk");
    EXPECT_FALSE(Properties->scrambled);
    EXPECT_EQ(Properties->serviceType, 1);
    EXPECT_EQ(Properties->serviceID, 769);
    EXPECT_EQ(Properties->audioStreamsCount, 2);
    EXPECT_EQ(Properties->previewedAudioStream, 0);
    EXPECT_NE(Properties->videoPID, 0);
    EXPECT_EQ(Digital->GetTransportStreamID(), 769);
    EXPECT_EQ(Digital->GetNetworkID(), 8468);

    // The second audio stream of the service, with preview and capture rebuilt.
    const int FirstAudioPID = Properties->audioPID;
    Properties->SetAudioStream(1);
    EXPECT_EQ(Properties->audioStreamIndex, 1);
    EXPECT_EQ(Properties->previewedAudioStream, 1);
    EXPECT_NE(Properties->audioPID, FirstAudioPID);
    EXPECT_TRUE(Rig.Wrapper().IsPreviewOn());
    Properties->SetAudioStream(2); // the count: nothing
    EXPECT_EQ(Properties->audioStreamIndex, 1);

    Digital->SelectServiceAndAudio(2, 0);
    EXPECT_EQ(Digital->GetCurrentService(), 2);
    EXPECT_EQ(Properties->name, "Premium Kino");
    EXPECT_TRUE(Properties->scrambled);
    Digital->SelectService(3);
    EXPECT_EQ(Properties->name, "Spree Radio");
    EXPECT_EQ(Properties->serviceType, 2);
    // Indexes one element of the selection arrays cannot carry are refused.
    Digital->SelectServiceAndAudio(256, 0);
    EXPECT_EQ(Digital->GetCurrentService(), 3);
}

TEST_F(LiveDvbt, RecordsSnapsAndTimeShifts)
{
    CHestanWrapper& Wrapper = Rig.Wrapper();
    ASSERT_TRUE(LiveTunerRig::PumpUntil([&] { return Wrapper.GetPlayTime(true) > 0; }));

    // The first picture of the service, as a frame object: the test card of "Spree TV", whose
    // band is tinted after its position in the multiplex (0).
    IUnknown* Frame = nullptr;
    ASSERT_TRUE(LiveTunerRig::PumpUntil([&] { return (Frame = Wrapper.GetSnapShot(true)) != nullptr; }));
    ComPtr<IQELUncompressedVideoFrame> Picture;
    Frame->QueryInterface(IID_PPV_ARGS(&Picture));
    Frame->Release();
    ASSERT_TRUE(Picture);
    LONG Width = 0, Height = 0, Stride = 0, Space = 0;
    Picture->get_Width(&Width);
    Picture->get_Height(&Height);
    Picture->get_Stride(0, &Stride);
    Picture->get_ColorSpace(&Space);
    BYTE* Pixels = nullptr;
    Picture->get_Buffer(&Pixels);
    ASSERT_TRUE(Pixels && Width > 16 && Height > 16);
    const LONG Row = (Space & QEL_CS_BOTTOM_UP) ? 8 : Height - 8;
    const BYTE* Pixel = Pixels + Row * Stride + (Width - 16) * 4;
    const std::array<int, 3> Band = testing_support::TestCardBand(0);
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(Pixel[c], Band[c], 24) << "component " << c;

    // Three seconds of the air recorded, judged on the air's clock, which the file's time stamps
    // count on (on a loaded machine the air and the player each keep their own pace): the air's
    // newest picture just before and after the start and the stop bracket the file's length.
    testing_support::AirClock Air(TunerPath());
    ASSERT_TRUE(LiveTunerRig::PumpUntil([&] { return Air.Pts() > 0; }));
    const std::string File = Rig.Root() + "/record.mpg";
    const std::int64_t BeforeStart = Air.Pts();
    Wrapper.StartRecord(File);
    const std::int64_t AfterStart = Air.Pts();
    ASSERT_TRUE(Wrapper.IsRecording());
    EXPECT_EQ(Wrapper.GetRecordFileName(), File);
    ASSERT_TRUE(LiveTunerRig::PumpUntil([&] { return Air.Pts() >= AfterStart + 3000 * PtsPerMs; }, 60000));
    EXPECT_GT(Wrapper.GetRecordFileSize(), 0u);
    const std::int64_t BeforeStop = Air.Pts();
    Wrapper.StopRecord();
    const std::int64_t AfterStop = Air.Pts();
    EXPECT_FALSE(Wrapper.IsRecording());
    const live_test::Probe Probe = live_test::ProbeFile(File);
    EXPECT_EQ(Probe.Codecs, "mpeg2video mp2");
    // From the start (or the next group of pictures, 12 of 40 ms) to the stop, and no more than
    // from before the start to after the stop (and a sound frame past the last picture). The
    // file's duration may leave out the last picture's own period.
    const double FileTicks = Probe.Seconds * 1000 * PtsPerMs;
    EXPECT_GE(FileTicks, static_cast<double>(BeforeStop - AfterStart - 13 * 40 * PtsPerMs)) << "90 kHz ticks";
    EXPECT_LE(FileTicks, static_cast<double>(AfterStop - BeforeStart + 80 * PtsPerMs)) << "90 kHz ticks";

    const auto Seconds = [](auto From, auto To) { return std::chrono::duration<double>(To - From).count(); };
    Wrapper.SetTimeshiftBufferPath(Rig.Root());
    Wrapper.SetTimeshiftMaxTime(60000);
    Wrapper.StartTimeshift();
    ASSERT_TRUE(Wrapper.IsTimeshiftMode());
    LiveTunerRig::PumpFor(2000);
    double Begin = 0, End = 0, Current = 0;
    // The lag is taken once the pause holds (a loaded machine's player may be working off a
    // backlog when the pause is asked for); from there at most the record being read lands.
    Wrapper.SetTimeshiftPaused(true);
    const auto PauseStart = std::chrono::steady_clock::now();
    testing_support::WithheldTime Withheld;
    Wrapper.GetTimeshiftWindow(Begin, End, Current);
    const double LagPaused = End - Current;
    // Two seconds of the stream go into the buffer while the picture stands.
    const double PausedAt = End;
    double Standing = Current;
    int Moves = 0;
    ASSERT_TRUE(LiveTunerRig::PumpUntil(
        [&] {
            Wrapper.GetTimeshiftWindow(Begin, End, Current);
            Moves += Current != std::exchange(Standing, Current);
            return End >= PausedAt + 2000;
        },
        60000));
    EXPECT_LE(Moves, 1) << "the picture stands";

    // Two seconds of pause leave the picture two seconds further behind, judged at the first
    // picture read after the resume: the buffer's clock is the air's arrivals, and the reader plays
    // on at the stream's own pace, so that where a loaded machine's air sent the stream slower
    // than that, the picture later nears the live end again. The resume's wait handles the form's
    // messages, which on a loaded machine can take seconds, so the time-shift object is watched on
    // a thread of its own meanwhile.
    ComPtr<IUnknown> ShiftObject;
    ASSERT_TRUE(SUCCEEDED(Wrapper.Control()->GetControlInterface(TUNER_CONTROL_TIMESHIFT, &ShiftObject)));
    ComPtr<IUVideoTimeShift> Shift;
    ComPtr<IQELVideoSource> Reader;
    ASSERT_TRUE(ShiftObject && SUCCEEDED(ShiftObject.As(Shift)) && SUCCEEDED(ShiftObject.As(Reader)));
    double MovedEnd = 0, Moved = Standing;
    std::thread Watch([&, TestThread = static_cast<pid_t>(syscall(SYS_gettid))] {
        testing_support::WithheldDeadline Limit(std::chrono::seconds(30), 0, TestThread);
        while (Moved == Standing && !Limit.Passed())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Shift->get_EndTimeStamp(&MovedEnd);
            Reader->get_videoCurrentTime(&Moved);
        }
    });
    Wrapper.SetTimeshiftPaused(false);
    Watch.join();
    ASSERT_GT(Moved, Standing) << "the picture plays on";
    // The buffer's end moves in steps and the watch may see the reader a moment late; a loaded
    // machine's air adds at most the wall time that passed, and a reader kept from the core the
    // time withheld.
    const double PausedMs = 1000 * Seconds(PauseStart, std::chrono::steady_clock::now());
    EXPECT_GE(MovedEnd - Moved - LagPaused, 2000 - 700);
    EXPECT_LE(MovedEnd - Moved - LagPaused,
              std::max(2000.0, PausedMs) + 1500 + static_cast<double>(Withheld.Withheld().count()));
    Wrapper.GetTimeshiftWindow(Begin, End, Current);
    // A seek past the end moves nothing.
    Wrapper.SeekTimeshift(static_cast<std::uint32_t>(End - Begin + 10000));
    double After = 0;
    Wrapper.GetTimeshiftWindow(Begin, End, After);
    EXPECT_NEAR(End - After, End - Current, 700);
    EXPECT_GT(Wrapper.GetTimeshiftBufferSize(), 0u);
    Wrapper.StopTimeshift();
    EXPECT_FALSE(Wrapper.IsTimeshiftMode());
}
} // namespace
