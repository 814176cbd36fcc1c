// The tuner control hosted on a headless form over the real capture servers and the simulated
// cards, as the program uses it: the one list of tuners, a tuner started, its live picture in the
// control's window under a sibling panel, a click, a recording read back by ffprobe, time shift
// paused and resumed, a tuner pulled out while recording and plugged back, and a full disk; a
// DVB-T service previewed, paused into the time shift, resumed and recorded.
#include "DigitalTuning.h"
#include "HostedRig.h"

#include "broadcast/DeviceSet.h"
#include "com/Bstr.h"
#include "dshow/devices/CardFaults.h"
#include "media/buffer/QELPelliq.h"
#include "media/player/QELKessar.h"
#include "media/videofile/AvOutputFile.h"
#include "support/AirClock.h"
#include "vcl/TForm.h"
#include "win/Input.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hosted_test
{
using tuner_demo::DvbtTuner;
using tuner_demo::HavelTv;
using tuner_demo::PremiumKino;

namespace
{
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Lime = 0x00FF00;
// The second of the colour bars (75 % yellow) and the sixth (75 % red), as BBGGRR, read below the
// white block that sweeps across the bars' upper part (a sixth to a half of the picture's height).
constexpr std::uint32_t BarYellow = 0x00BFC0;
constexpr std::uint32_t BarRed = 0x0000BF;

void SetText(IHestan4* control, HRESULT (STDMETHODCALLTYPE IHestan4::*setter)(BSTR), const std::string& text)
{
    BSTR value = com::StringToBstr(text);
    (control->*setter)(value);
    SysFreeString(value);
}

template <class I>
ComPtr<I> Controlled(IHestan4* control, LONG type)
{
    ComPtr<IUnknown> object;
    ComPtr<I> typed;
    if (SUCCEEDED(control->GetControlInterface(type, &object)) && object)
        object.As(typed);
    return typed;
}

// The device path of a plugged device by its friendly name or its listed name (vendor and model).
std::string DevicePath(const std::string& name)
{
    for (const broadcast::DeviceInfo& device : broadcast::DeviceSet::Instance().PluggedDevices())
        if (device.FriendlyName == name || device.VendorText + " " + device.ModelText == name)
            return device.DevicePath;
    return {};
}

// The file's pictures span what the device sent from the start (or the next group of pictures, 12
// of 40 ms) to the stop, and no more than from before the start to after the stop, on the device's
// own clock. The device's clock is when it made a picture; its stream may carry the picture up to
// streamLead later (an MPEG card's multiplexer sends video 0.2 s ahead of its decoding time), so
// the pictures made in that last stretch before the stop may not have reached the recording.
void ExpectSpanBetween(const Probe& probe, std::int64_t beforeStart, std::int64_t afterStart, std::int64_t beforeStop,
                       std::int64_t afterStop, std::int64_t streamLead = 0)
{
    constexpr std::int64_t picture = 40 * testing_support::PtsPerMs;
    EXPECT_GE(probe.VideoSpanTicks, beforeStop - afterStart - 12 * picture - streamLead) << "90 kHz ticks";
    EXPECT_LE(probe.VideoSpanTicks, afterStop - beforeStart + picture);
    EXPECT_GT(probe.VideoSpanTicks, 12 * picture) << "at least a group of pictures";
}

int MemFiles(const std::string& folder)
{
    int count = 0;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.path().extension() == ".mem")
            ++count;
    return count;
}

// Starts recording into <root>/<name>.mpg; its path.
std::string StartRecording(HostedRig& rig, const std::string& name)
{
    const std::string path = rig.Root() + "/" + name + ".mpg";
    SetText(rig.Control(), &IHestan4::put_recordFileName, path);
    EXPECT_TRUE(rig.Run([](IHestan4* c) { return c->StartRecord(); }));
    EXPECT_TRUE(rig.Flag(&IHestan4::get_tunerRecordOn)) << name;
    return path;
}

// The control's time shift, its folder handed over (as the program does before it starts the
// preview); null when the control has none.
ComPtr<IUVideoTimeShift> TimeShiftInto(HostedRig& rig, const std::string& folder)
{
    ComPtr<IUVideoTimeShift> timeShift = Controlled<IUVideoTimeShift>(rig.Control(), TUNER_CONTROL_TIMESHIFT);
    if (timeShift)
    {
        BSTR path = com::StringToBstr(folder);
        timeShift->set_DumpDirectory(path);
        SysFreeString(path);
    }
    return timeShift;
}
} // namespace

class HostedAnalog : public ::testing::TestWithParam<const AnalogStation*>
{};

TEST(HostedTuner, OneListOfAllTunersAnalogFirst)
{
    HostedRig rig;
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->DetectTuners(31); }));
    LONG analog = 0, digital = 0;
    bool analogFirst = true;
    const LONG count = rig.LongOf(&IHestan4::get_tunerCount);
    for (LONG i = 0; i < count; ++i)
    {
        rig.Control()->put_tunerNum(i);
        const LONG type = rig.LongOf(&IHestan4::get_tunerType);
        if (type == TUNER_TYPE_ATV)
        {
            analogFirst = analogFirst && digital == 0;
            ++analog;
        }
        else if (type == TUNER_TYPE_DTV)
            ++digital;
    }
    EXPECT_EQ(analog, 4);
    EXPECT_TRUE(analogFirst);
    EXPECT_EQ(digital, 4);
    EXPECT_TRUE(rig.Errors().empty());
    EXPECT_GE(rig.Find(PsStation.Listed), 0);
}

TEST_P(HostedAnalog, StartsPreviewsInItsWindowAndRecords)
{
    const AnalogStation& station = *GetParam();
    HostedRig rig;
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV); }));
    ASSERT_TRUE(rig.StartAnalog(station));
    // Before the first picture the control's window is black; the sibling panel covers its corner.
    rig.Pump();
    EXPECT_EQ(rig.Pixel(20, 20), Black);
    EXPECT_EQ(rig.Pixel(HostedRig::ControlWidth - 10, HostedRig::ControlHeight - 10), Lime);

    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StartPreview(0); }));
    ASSERT_TRUE(rig.Flag(&IHestan4::get_tunerPreviewOn));
    ASSERT_TRUE(rig.WaitForPicture());
    // The card's test picture fills the window: the yellow and red bars above, the channel's band
    // below; the panel still covers the corner.
    const int w = HostedRig::ControlWidth, h = HostedRig::ControlHeight;
    const int barsY = h * 7 / 12;
    EXPECT_TRUE(Near(rig.Pixel(w * 3 / 16, barsY), BarYellow)) << std::hex << rig.Pixel(w * 3 / 16, barsY);
    EXPECT_TRUE(Near(rig.Pixel(w * 11 / 16, barsY), BarRed)) << std::hex << rig.Pixel(w * 11 / 16, barsY);
    EXPECT_TRUE(Near(rig.Pixel(w / 2, h - 8), BandColour(station.Channel))) << std::hex << rig.Pixel(w / 2, h - 8);
    EXPECT_EQ(rig.Pixel(w - 10, h - 10), Lime);
    // The buffer limits of the receivers (the switch is on by default).
    ComPtr<IQELVideoReceiver> receiver = Controlled<IQELVideoReceiver>(rig.Control(), TUNER_CONTROL_PREVIEW_RECEIVER);
    ASSERT_TRUE(receiver);
    ULONG limit = 0;
    receiver->get_maxBufferSize(&limit);
    EXPECT_EQ(limit, 209715200u);

    // A click on the picture: LButtonDown with client coordinates.
    const TPoint at = rig.Host()->ClientToScreen(TPoint(40, 30));
    WinInput::InjectMouseMove(at.x, at.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    rig.Pump();
    ASSERT_FALSE(rig.Clicks().empty());
    EXPECT_EQ(rig.Clicks()[0], (std::pair<long, long>{40, 30}));

    // Five seconds of the test clock recorded, judged on the card's own clock (which its pictures'
    // time stamps count on): the card's newest picture just before and after the start and the
    // stop bracket them.
    testing_support::AirClock card(DevicePath(station.Friendly));
    ASSERT_TRUE(rig.PumpUntil([&] { return card.Pts() > 0; }));
    const std::int64_t beforeStart = card.Pts();
    const std::string path = StartRecording(rig, station.Name);
    const std::int64_t afterStart = card.Pts();
    ASSERT_TRUE(rig.RunClock(5000));
    const std::int64_t beforeStop = card.Pts();
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StopRecord(); }));
    const std::int64_t afterStop = card.Pts();
    EXPECT_FALSE(rig.Flag(&IHestan4::get_tunerRecordOn));
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StopPreview(); }));
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StopTuner(); }));
    const Probe probe = ProbeFile(path);
    EXPECT_NE(probe.Codecs.find("mpeg2video"), std::string::npos) << probe.Codecs;
    ExpectSpanBetween(probe, beforeStart, afterStart, beforeStop, afterStop, 200 * testing_support::PtsPerMs);
    EXPECT_TRUE(probe.Decodes);
    EXPECT_TRUE(rig.Errors().empty()) << rig.Errors()[0].Number;
}

INSTANTIATE_TEST_SUITE_P(Analog, HostedAnalog, ::testing::Values(&PsStation, &TsStation),
                         [](const ::testing::TestParamInfo<const AnalogStation*>& info) {
                             return std::string(info.param->Name);
                         });

TEST(HostedTuner, TimeShiftPausesAndResumesFiveSecondsBehind)
{
    // The test clock at half the pace of real time, so that a loaded machine keeps up.
    HostedRig rig(20);
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV); }));
    ASSERT_TRUE(rig.StartAnalog(PsStation));
    // The program hands the time-shift folder over before it starts the preview.
    const std::string folder = rig.Root() + "/timeshift";
    ComPtr<IUVideoTimeShift> timeShift = TimeShiftInto(rig, folder);
    ASSERT_TRUE(timeShift);

    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StartPreview(TUNER_PREVIEW_TIMESHIFT); }));
    ASSERT_TRUE(rig.Flag(&IHestan4::get_tunerPreviewOn));
    BYTE mode = 0;
    rig.Control()->get_previewMode(&mode);
    EXPECT_EQ(mode, 1);
    ASSERT_TRUE(rig.WaitForPicture());
    EXPECT_GT(MemFiles(folder), 0);
    ComPtr<IKessarCore> player = Controlled<IKessarCore>(rig.Control(), TUNER_CONTROL_VIDEO_PLAYER);
    ASSERT_TRUE(player);
    ASSERT_TRUE(rig.RunClock(1000));

    auto shown = [&] {
        double ms = 0.0;
        player->get_PlayTime(&ms);
        return ms;
    };
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->PausePreview(); }));
    ASSERT_TRUE(rig.RunClock(200)); // a picture on its way is shown
    const double pausedAt = shown();
    const ULONGLONG pausedClock = tuner_tests::ClockTicker::Now();
    ASSERT_TRUE(rig.RunClock(5000));
    EXPECT_EQ(shown(), pausedAt); // the picture stands still
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->ResumePreview(); }));
    // Playing goes on from where it stopped (or from the key picture before it, at most a group of
    // 12 pictures back), not from the live picture five seconds later.
    ASSERT_TRUE(rig.PumpUntil([&] { return shown() != pausedAt; }));
    const double resumedAt = shown();
    EXPECT_GE(resumedAt - pausedAt, -600.0);
    EXPECT_LE(resumedAt - pausedAt, 400.0);
    // And stays about five seconds behind the clock.
    ASSERT_TRUE(rig.RunClock(2000));
    const double lag = static_cast<double>(tuner_tests::ClockTicker::Now() - pausedClock) - (shown() - pausedAt);
    EXPECT_GE(lag, 4500.0);
    EXPECT_GT(MemFiles(folder), 0);
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StopPreview(); }));
    EXPECT_TRUE(rig.Errors().empty());
}

TEST(HostedTuner, PullingTheCurrentTunerOutWhileRecordingKeepsTheFile)
{
    HostedRig rig;
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV); }));
    ASSERT_TRUE(rig.StartAnalog(PsStation));
    const LONG position = rig.LongOf(&IHestan4::get_tunerNum);
    const LONG count = rig.LongOf(&IHestan4::get_tunerCount);
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StartPreview(0); }));
    ASSERT_TRUE(rig.WaitForPicture());
    const std::string path = StartRecording(rig, "unplugged");
    ASSERT_TRUE(rig.RunClock(3000));

    const std::string device = DevicePath(PsStation.Friendly);
    ASSERT_FALSE(device.empty());
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Unplug(device));
    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.Removed().empty(); }));
    EXPECT_EQ(rig.Removed(), (std::vector<long>{position}));
    EXPECT_FALSE(rig.Flag(&IHestan4::get_tunerRecordOn));
    EXPECT_FALSE(rig.Flag(&IHestan4::get_tunerPreviewOn));
    EXPECT_FALSE(rig.Flag(&IHestan4::get_tunerStarted));
    EXPECT_EQ(rig.LongOf(&IHestan4::get_tunerCount), count - 1);
    // Everything up to the unplug is kept, from the first key picture on.
    const Probe probe = ProbeFile(path);
    EXPECT_NE(probe.Codecs.find("mpeg2video"), std::string::npos) << probe.Codecs;
    EXPECT_GT(probe.Seconds, 2.0);
    EXPECT_TRUE(probe.Decodes);

    // Plugged back: listed after the last analog tuner, with its type and name.
    ASSERT_TRUE(broadcast::DeviceSet::Instance().Plug(device));
    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.Arrived().empty(); }));
    EXPECT_EQ(rig.Arrived()[0], (std::vector<long>{count - 1, TUNER_TYPE_ATV}));
    EXPECT_EQ(rig.ArrivedNames()[0], PsStation.Listed);
    EXPECT_EQ(rig.LongOf(&IHestan4::get_tunerCount), count);
    EXPECT_EQ(rig.Find(PsStation.Listed), count - 1);
}

TEST(HostedTuner, AFullDiskEndsTheRecordingWith1204AndKeepsTheFile)
{
    HostedRig rig;
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV); }));
    ASSERT_TRUE(rig.StartAnalog(PsStation));
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StartPreview(0); }));
    ASSERT_TRUE(rig.WaitForPicture());
    // A disk with room for 1 MiB per file.
    media::AvOutputFile::InjectFailureAfter(1024 * 1024);
    const std::string path = StartRecording(rig, "fulldisk");
    const bool heard = rig.PumpUntil([&] { return !rig.Errors().empty(); });
    media::AvOutputFile::InjectFailureAfter(0);
    ASSERT_TRUE(heard);
    EXPECT_EQ(rig.Errors()[0].Number, TUNER_ERROR_RECORDER);
    EXPECT_FALSE(rig.Flag(&IHestan4::get_tunerRecordOn));
    // The preview goes on.
    EXPECT_TRUE(rig.Flag(&IHestan4::get_tunerPreviewOn));
    EXPECT_LE(std::filesystem::file_size(path), 1024u * 1024);
    const Probe probe = ProbeFile(path);
    EXPECT_GT(probe.Seconds, 0.5);
    EXPECT_TRUE(probe.Decodes);
}

TEST(HostedTuner, ACardThatStopsDeliveringStopsPreviewAndRecordingWithTheServersError)
{
    HostedRig rig;
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_ATV); }));
    ASSERT_TRUE(rig.StartAnalog(PsStation));
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StartPreview(0); }));
    ASSERT_TRUE(rig.WaitForPicture());
    const std::string path = StartRecording(rig, "stalled");
    ASSERT_TRUE(rig.RunClock(2000));
    const std::string device = DevicePath(PsStation.Friendly);
    dshow::devices::CardFaults faults;
    faults.Stall = true;
    dshow::devices::SetCardFaults(device, faults);
    // The server gives up after 21 empty waits: the clock is hurried on meanwhile.
    const bool heard = rig.PumpUntil([&] {
        rig.Clock().Advance(50);
        return !rig.Errors().empty();
    });
    dshow::devices::ClearCardFaults();
    ASSERT_TRUE(heard);
    EXPECT_EQ(rig.Errors()[0].Number, -3);
    EXPECT_EQ(rig.Errors()[0].Text, "No data signal detected.");
    LONG last = 0;
    rig.Control()->GetLastError(&last, nullptr);
    EXPECT_EQ(last, -3);
    EXPECT_FALSE(rig.Flag(&IHestan4::get_tunerPreviewOn));
    EXPECT_FALSE(rig.Flag(&IHestan4::get_tunerRecordOn));
    const Probe probe = ProbeFile(path);
    EXPECT_GT(probe.Seconds, 1.0);
    EXPECT_TRUE(probe.Decodes);
}
TEST(HostedTuner, ADigitalServiceShowsItsCardPausesIntoTheTimeShiftAndRecords)
{
    HostedRig rig;
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->DetectTuners(31); }));
    ASSERT_TRUE(rig.StartDigital(DvbtTuner, 0, HavelTv));
    rig.Pump();
    EXPECT_EQ(rig.Pixel(20, 20), Black);
    const std::string folder = rig.Root() + "/timeshift";
    ComPtr<IUVideoTimeShift> timeShift = TimeShiftInto(rig, folder);
    ASSERT_TRUE(timeShift);
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StartPreview(TUNER_PREVIEW_TIMESHIFT); }));
    ASSERT_TRUE(rig.Flag(&IHestan4::get_tunerPreviewOn));
    ASSERT_TRUE(rig.WaitForPicture());
    // The service's test card in the window: the tint of its band (its position in the multiplex).
    const int w = HostedRig::ControlWidth, h = HostedRig::ControlHeight;
    EXPECT_TRUE(Near(rig.Pixel(w / 2, h - 8), BandColour(HavelTv))) << std::hex << rig.Pixel(w / 2, h - 8);
    EXPECT_EQ(rig.Pixel(w - 10, h - 10), Lime);
    EXPECT_GT(MemFiles(folder), 0);

    // Paused three seconds of the clock, resumed where it stood, about three seconds behind.
    ComPtr<IKessarCore> player = Controlled<IKessarCore>(rig.Control(), TUNER_CONTROL_VIDEO_PLAYER);
    ASSERT_TRUE(player);
    auto shown = [&] {
        double ms = 0.0;
        player->get_PlayTime(&ms);
        return ms;
    };
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->PausePreview(); }));
    ASSERT_TRUE(rig.RunClock(200));
    const double pausedAt = shown();
    const ULONGLONG pausedClock = tuner_tests::ClockTicker::Now();
    ASSERT_TRUE(rig.RunClock(3000));
    EXPECT_EQ(shown(), pausedAt);
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->ResumePreview(); }));
    ASSERT_TRUE(rig.PumpUntil([&] { return shown() != pausedAt; }));
    EXPECT_GE(shown() - pausedAt, -600.0);
    ASSERT_TRUE(rig.RunClock(1000));
    const double lag = static_cast<double>(tuner_tests::ClockTicker::Now() - pausedClock) - (shown() - pausedAt);
    EXPECT_GE(lag, 2500.0);

    // Four seconds of the service recorded beside the time-shifted preview: its video and sound,
    // as long as the tuner sent between the start and the stop.
    testing_support::AirClock air(DevicePath(DvbtTuner));
    ASSERT_TRUE(rig.PumpUntil([&] { return air.Pts() > 0; }));
    const std::int64_t beforeStart = air.Pts();
    const std::string path = StartRecording(rig, "digital");
    const std::int64_t afterStart = air.Pts();
    ASSERT_TRUE(rig.RunClock(4000));
    const std::int64_t beforeStop = air.Pts();
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StopRecord(); }));
    const std::int64_t afterStop = air.Pts();
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StopPreview(); }));
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StopTuner(); }));
    const Probe probe = ProbeFile(path);
    EXPECT_NE(probe.Codecs.find("mpeg2video"), std::string::npos) << probe.Codecs;
    EXPECT_NE(probe.Codecs.find("mp2"), std::string::npos) << probe.Codecs;
    ExpectSpanBetween(probe, beforeStart, afterStart, beforeStop, afterStop);
    EXPECT_TRUE(probe.Decodes);
    EXPECT_TRUE(rig.Errors().empty()) << rig.Errors()[0].Number;
}

// A time-shifted preview asked for while the live one still runs (its stop was not asked for, or
// was dropped while the control was busy): the live preview ends and the player plays the time
// shift, which records the service.
TEST(HostedTuner, ATimeShiftStartedOverTheLivePreviewPlaysIt)
{
    HostedRig rig;
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->DetectTuners(31); }));
    ASSERT_TRUE(rig.StartDigital(DvbtTuner, 0, HavelTv));
    const std::string folder = rig.Root() + "/timeshift";
    ComPtr<IUVideoTimeShift> timeShift = TimeShiftInto(rig, folder);
    ASSERT_TRUE(timeShift);
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StartPreview(TUNER_PREVIEW_LIVE); }));
    ASSERT_TRUE(rig.WaitForPicture());

    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StartPreview(TUNER_PREVIEW_TIMESHIFT); }));
    BYTE mode = 0;
    rig.Control()->get_previewMode(&mode);
    EXPECT_EQ(mode, 1);
    ComPtr<IKessarCore> player = Controlled<IKessarCore>(rig.Control(), TUNER_CONTROL_VIDEO_PLAYER);
    ASSERT_TRUE(player);
    ComPtr<IUnknown> played, source, timeShiftSource;
    ASSERT_EQ(player->get_VideoSource(&played), S_OK);
    ASSERT_TRUE(played);
    played->QueryInterface(IID_PPV_ARGS(&source));
    timeShift->QueryInterface(IID_PPV_ARGS(&timeShiftSource));
    EXPECT_EQ(source.Get(), timeShiftSource.Get());
    auto shown = [&] {
        double ms = 0.0;
        player->get_PlayTime(&ms);
        return ms;
    };
    const double before = shown();
    EXPECT_TRUE(rig.PumpUntil([&] { return shown() > before + 1000.0; }));
    EXPECT_GT(MemFiles(folder), 0);
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StopPreview(); }));
    EXPECT_TRUE(rig.Errors().empty());
}

// A scrambled service cannot be written into an MPEG file: the recording ends with the
// recorder's error instead of an empty file reported as a success; the preview goes on.
TEST(HostedTuner, RecordingAScrambledServiceEndsWith1204)
{
    HostedRig rig;
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->DetectTuners(TUNER_MASK_DVBT); }));
    ASSERT_TRUE(rig.StartDigital(DvbtTuner, 0, PremiumKino));
    ASSERT_TRUE(rig.Run([](IHestan4* c) { return c->StartPreview(0); }));
    StartRecording(rig, "scrambled");
    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.Errors().empty(); }, 30000));
    EXPECT_EQ(rig.Errors()[0].Number, TUNER_ERROR_RECORDER);
    EXPECT_FALSE(rig.Flag(&IHestan4::get_tunerRecordOn));
    EXPECT_TRUE(rig.Flag(&IHestan4::get_tunerPreviewOn));
}
} // namespace hosted_test
