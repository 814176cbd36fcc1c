// Watching in real time as a user does, on the system's own clock (no test clock): the program's
// windows over the tuner control on the simulated air, driven through the control panel's
// actions. What the screen shows is read from the time stamps of the pictures the player
// presents, mapped to the time of day on the air's test card through the air's own time base
// (the air tap); the air's present is the picture its device handed over last. A thread of its
// own samples both every 10 ms, whatever the user-interface thread is doing, and rates are
// slopes over many samples of a window of wall time, so a loaded machine that delays single
// pictures does not decide the outcome. Now and then the clock burned into the picture on the
// screen is read too: it is the time the time stamps say. A device that starts its stream again
// (a preview stopped and started for the time shift) starts its time stamps again: a picture is
// mapped by the run of the stream that had its time stamp. Every bound on the wall clock allows
// the time the machine withheld from the test's process meanwhile (the sampler's wait counted
// whole, as its readings are what the bounds judge).

#include "ScreenProgramRig.h"

#include "com/Bstr.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "dshow/devices/AirTap.h"
#include "media/core/QELOstrel3.h"
#include "media/player/QELKessar.h"
#include "support/TestCardClock.h"
#include "support/WithheldTime.h"
#include "tuner/IHestan4.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "win/Clock.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using screen_test::ScreenProgramRig;

// One picture group of the air (12 pictures at 25 per second) and the half second allowed beyond.
constexpr double LiveToleranceMs = 480 + 500;
// A picture shown is never newer than the air's present; this much is the sampling's own slack.
constexpr double AheadSlackMs = 100;

bool HasState(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

double WallMs()
{
    return static_cast<double>(GetTickCount64());
}

double Ms(std::chrono::milliseconds Time)
{
    return static_cast<double>(Time.count());
}

// The air's present: the last picture its device handed over, and the time base that maps the
// pictures' time stamps to the clock on their cards.
class AirWatch
{
public:
    explicit AirWatch(std::string Path) : FPath(std::move(Path))
    {
        dshow::devices::SetAirTap(FPath, [this](const dshow::devices::AirPicture& Picture) {
            std::lock_guard Lock(FLock);
            if (!Picture.Picture)
                return;
            // A device that starts its stream again starts its time stamps again too.
            if (FRuns.empty() || Picture.Pts <= FLast.Pts)
                FRuns.push_back({Picture.Pts, Picture.Pts, Picture.TimeOfDayMs - Picture.Pts / 90});
            FRuns.back().LastPts = Picture.Pts;
            FLast = Picture;
        });
    }
    ~AirWatch() { dshow::devices::SetAirTap(FPath, nullptr); }

    bool Seen() const
    {
        std::lock_guard Lock(FLock);
        return FLast.Tick != 0;
    }
    // The time of day on the air's card now (ms since 1970): the last picture's, moved on by the
    // wall time since it left, up to one picture period (an air that lags sends nothing newer).
    double NowMs() const
    {
        std::lock_guard Lock(FLock);
        const double Period = static_cast<double>(FLast.FrameTicks) / 90.0;
        return static_cast<double>(FLast.TimeOfDayMs) + std::min(WallMs() - static_cast<double>(FLast.Tick), Period);
    }
    // The time of day on the card of the picture presented at a time stamp (ms of 90 kHz ticks):
    // by the newest run of the stream that has had that time stamp (a picture from before the
    // device started its stream again has a time stamp the new run has not reached yet).
    // Run: the run of the picture before (-1 for none), which a picture close to it that the run
    // has had stays in; it gets the run taken.
    double TimeOfDayMs(double PtsMs, int* Run = nullptr, double PreviousPtsMs = 0) const
    {
        std::lock_guard Lock(FLock);
        const auto Had = [&](std::size_t R) {
            return PtsMs * 90 >= static_cast<double>(FRuns[R].FirstPts) &&
                   PtsMs * 90 <= static_cast<double>(FRuns[R].LastPts);
        };
        if (FRuns.empty())
            return 0.0;
        std::size_t Of = FRuns.size() - 1;
        if (Run && *Run >= 0 && static_cast<std::size_t>(*Run) < FRuns.size() && Had(static_cast<std::size_t>(*Run)) &&
            std::abs(PtsMs - PreviousPtsMs) <= 1000)
            Of = static_cast<std::size_t>(*Run);
        else
            for (std::size_t R = FRuns.size(); R-- > 0;)
                if (Had(R))
                {
                    Of = R;
                    break;
                }
        if (Run)
            *Run = static_cast<int>(Of);
        return static_cast<double>(FRuns[Of].OffsetMs) + PtsMs;
    }
    // How many times the device has started its stream so far.
    std::size_t Runs() const
    {
        std::lock_guard Lock(FLock);
        return FRuns.size();
    }
    // The air's time (ms) from the last picture of one start of the stream to the first of the
    // next (the run given); 0 while there is none.
    double GapBefore(std::size_t Run) const
    {
        std::lock_guard Lock(FLock);
        if (Run == 0 || Run >= FRuns.size())
            return 0.0;
        const auto TimeOfDay = [](const struct Run& R, int64_t Pts) {
            return static_cast<double>(R.OffsetMs) + static_cast<double>(Pts) / 90;
        };
        return TimeOfDay(FRuns[Run], FRuns[Run].FirstPts) - TimeOfDay(FRuns[Run - 1], FRuns[Run - 1].LastPts);
    }
    double FrameMs() const
    {
        std::lock_guard Lock(FLock);
        return static_cast<double>(FLast.FrameTicks) / 90.0;
    }

private:
    std::string FPath;
    struct Run
    {
        int64_t FirstPts, LastPts; // 90 kHz
        int64_t OffsetMs;          // time of day less the time stamp
    };
    mutable std::mutex FLock; // guarded by FLock: FLast, FRuns
    dshow::devices::AirPicture FLast;
    std::vector<Run> FRuns;
};

struct Sample
{
    double WallMs;  // tick count
    double ShownMs; // time of day on the card of the picture shown
    double AirMs;   // time of day on the air's card
    double Behind() const { return AirMs - ShownMs; }
};

// Least-squares slope of a value over wall time.
template <class Value>
double Slope(const std::vector<Sample>& Samples, Value Of)
{
    const double N = static_cast<double>(Samples.size());
    double Sx = 0, Sy = 0, Sxx = 0, Sxy = 0;
    for (const Sample& S : Samples)
    {
        const double X = S.WallMs - Samples.front().WallMs, Y = Of(S) - Of(Samples.front());
        Sx += X;
        Sy += Y;
        Sxx += X * X;
        Sxy += X * Y;
    }
    const double Denominator = N * Sxx - Sx * Sx;
    return Denominator > 0 ? (N * Sxy - Sx * Sy) / Denominator : 0.0;
}

double MedianBehind(const std::vector<Sample>& Samples)
{
    std::vector<double> Values;
    for (const Sample& S : Samples)
        Values.push_back(S.Behind());
    if (Values.empty())
        return 1e9;
    std::nth_element(Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(Values.size() / 2), Values.end());
    return Values[Values.size() / 2];
}

std::vector<Sample> Part(const std::vector<Sample>& Samples, std::size_t From, std::size_t To)
{
    return {Samples.begin() + static_cast<std::ptrdiff_t>(From), Samples.begin() + static_cast<std::ptrdiff_t>(To)};
}

class RealTimeViewing : public ::testing::Test
{
protected:
    void TearDown() override
    {
        FStop = true;
        if (FSampler.joinable())
            FSampler.join();
    }

    // Starts the program with the one device (friendly name or model) and waits for its live
    // picture.
    void Start(const std::string& Device)
    {
        Rig.KeepOnlyDevices({Device});
        Air = std::make_unique<AirWatch>(ScreenProgramRig::DevicePath(Device));
        Rig.Create();
        AppDataModule->WindowTargets->WriteFirstStart(false);
        AppDataModule->Paths.SetFolders(Rig.Root() + "/Video", "", Rig.Root() + "/Video/Timeshift");
        Rig.Show();
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return HasState(stTunerReady) && HasState(stVideoPresent); }));
        ComPtr<IUnknown> Object;
        ASSERT_EQ(frmScreen->HestanWrapper()->Control()->GetControlInterface(TUNER_CONTROL_VIDEO_PLAYER, &Object),
                  S_OK);
        ASSERT_EQ(Object.As(FPlayer), S_OK);
        FSampler = std::thread([this] {
            FSamplerTid = static_cast<pid_t>(syscall(SYS_gettid));
            Sampling();
        });
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([this] { return FSamplerTid != 0; }));
    }

    // The time the machine withholds from the test's process from now on: the user-interface
    // thread's wait and the sampler's, and the largest of any other thread's.
    testing_support::WithheldTime Withholding() const
    {
        testing_support::WithheldTime Measure;
        Measure.CountWhole(FSamplerTid);
        return Measure;
    }

    // The time stamp (ms) of the picture the player presents; 0 while it has none.
    double PlayTimeMs() const
    {
        double Ms = 0;
        FPlayer->get_PlayTime(&Ms);
        return Ms;
    }

    void Sampling()
    {
        int Run = -1;
        double PreviousPts = 0;
        while (!FStop)
        {
            const double Pts = PlayTimeMs();
            if (Pts > 0 && Air->Seen())
            {
                const double Shown = Air->TimeOfDayMs(Pts, &Run, PreviousPts);
                PreviousPts = Pts;
                std::lock_guard Lock(FLock);
                FSamples.push_back({WallMs(), Shown, Air->NowMs()});
            }
            else if (Air->Seen())
            {
                std::lock_guard Lock(FLock);
                FBlank.push_back(WallMs());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Wall times since From at which the screen had no picture (it shows black then).
    std::vector<double> BlankSince(double From)
    {
        std::lock_guard Lock(FLock);
        std::vector<double> Blank;
        for (double At : FBlank)
            if (At >= From)
                Blank.push_back(At);
        return Blank;
    }

    std::vector<Sample> SamplesBetween(double From, double To)
    {
        std::lock_guard Lock(FLock);
        std::vector<Sample> Between;
        for (const Sample& S : FSamples)
            if (S.WallMs >= From && S.WallMs <= To)
                Between.push_back(S);
        return Between;
    }

    // The picture shown at the last sample before a wall time.
    Sample LastBefore(double At)
    {
        std::lock_guard Lock(FLock);
        Sample Last{};
        for (const Sample& S : FSamples)
            if (S.WallMs < At)
                Last = S;
        return Last;
    }

    std::size_t SampleCount()
    {
        std::lock_guard Lock(FLock);
        return FSamples.size();
    }

    // What the screen showed against the air while the program ran for Ms of wall time.
    std::vector<Sample> Watch(int Ms)
    {
        const std::size_t From = SampleCount();
        const double End = WallMs() + Ms;
        ScreenProgramRig::PumpUntil([&] { return WallMs() >= End; }, Ms + 10000);
        std::lock_guard Lock(FLock);
        return {FSamples.begin() + static_cast<std::ptrdiff_t>(From), FSamples.end()};
    }

    static bool Live(const Sample& S) { return S.Behind() <= LiveToleranceMs && S.Behind() >= -AheadSlackMs; }

    // Wall time (ms) from StartMs to the first sample after it that holds, 0 when none did within
    // LimitMs.
    template <class Condition>
    double TimeUntil(double StartMs, int LimitMs, Condition Holds)
    {
        std::size_t Seen = SampleCount();
        double Reached = 0;
        ScreenProgramRig::PumpUntil(
            [&] {
                std::lock_guard Lock(FLock);
                for (; Seen < FSamples.size() && Reached == 0; ++Seen)
                    if (FSamples[Seen].WallMs > StartMs && Holds(FSamples[Seen]))
                        Reached = FSamples[Seen].WallMs - StartMs;
                return Reached > 0;
            },
            LimitMs);
        return Reached;
    }

    // The clock burned into the picture on the screen against the time of day its time stamp
    // gives through the air's time base: the same picture period, or nothing to compare yet.
    void ExpectScreenClockAgrees(const char* Card, const char* When)
    {
        VARIANT Value;
        VariantInit(&Value);
        BSTR Name = com::StringToBstr("GetSnapShot");
        const HRESULT Got = FPlayer->GetAdditionalParam(Name, &Value);
        SysFreeString(Name);
        ASSERT_EQ(Got, S_OK);
        ComPtr<IQELUncompressedVideoFrame> Frame;
        Value.punkVal->QueryInterface(IID_PPV_ARGS(&Frame));
        VariantClear(&Value);
        ASSERT_TRUE(Frame);
        LONG Width = 0, Height = 0, Stride = 0;
        BYTE* Pixels = nullptr;
        double Stamp = 0;
        Frame->get_Width(&Width);
        Frame->get_Height(&Height);
        Frame->get_Stride(0, &Stride);
        Frame->get_Buffer(&Pixels);
        Frame->get_TimeStamp(&Stamp);
        // BGRA to studio-range luma, as the card painted it.
        std::vector<std::uint8_t> Luma(static_cast<std::size_t>(Width * Height));
        for (LONG Y = 0; Y < Height; ++Y)
            for (LONG X = 0; X < Width; ++X)
            {
                const BYTE* P = Pixels + Y * Stride + X * 4;
                Luma[static_cast<std::size_t>(Y * Width + X)] = static_cast<std::uint8_t>(
                    16 + (25 * P[0] + 129 * P[1] + 66 * P[2]) / 256);
            }
        const std::string Text = testing_support::ReadCardClock(Luma.data(), Width, Width, Height);
        const double Rate = 1000.0 / Air->FrameMs();
        const long long Shown = testing_support::CardClockMs(Text, static_cast<int>(Rate + 0.999));
        const double Expected = std::fmod(Air->TimeOfDayMs(Stamp), 86400000.0);
        std::printf("[%s] %s: the screen's clock %s, its time stamp says %.0f ms of the day\n", Card, When,
                    Text.c_str(), Expected);
        EXPECT_GE(Shown, 0) << Text;
        EXPECT_NEAR(static_cast<double>(Shown), Expected, Air->FrameMs() + 1) << Text;
    }

    // A button of the panel, clicked once it is enabled (the buttons wait for the picture after
    // every start); At gets the wall time of the click.
    static void Click(TAction* TAppActions::*Button, double* At = nullptr)
    {
        TAppActions* Actions = AppDataModule->Actions;
        TAction* Action = Actions->*Button;
        ASSERT_TRUE(ScreenProgramRig::PumpUntil(
            [&] {
                Actions->UpdateActions();
                return Action->Enabled();
            },
            20000));
        if (At)
            *At = WallMs();
        Action->Execute();
    }

    // Live; the time-shift button and 10 s of time-shifted play; Stop back to live; a pause of
    // 5 s from live and the resume.
    void ViewingRoad(const char* Card)
    {
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return SampleCount() > 0; }, 60000));
        testing_support::WithheldTime Withheld = Withholding();
        const std::vector<Sample> Watched = Watch(2000);
        ASSERT_GT(Watched.size(), 20u);
        const double LiveBehind = MedianBehind(Watched);
        const double LiveWithheld = Ms(Withheld.Withheld());
        std::printf("[%s] live: %.0f ms behind the air (%.0f ms withheld)\n", Card, LiveBehind, LiveWithheld);
        EXPECT_LE(LiveBehind, LiveToleranceMs + LiveWithheld);
        EXPECT_GE(LiveBehind, -AheadSlackMs);
        ExpectScreenClockAgrees(Card, "live");

        // The time-shift button: the picture goes on from the buffer at the programme's pace.
        ASSERT_NO_FATAL_FAILURE(Click(&TAppActions::actTimeshift));
        ASSERT_TRUE(HasState(stTimeshift));
        ASSERT_GT(TimeUntil(WallMs(), 10000, [](const Sample& S) { return S.Behind() > LiveToleranceMs; }), 0);
        Withheld.Restart();
        const std::vector<Sample> Shifted = Watch(10000);
        ASSERT_GT(Shifted.size(), 100u);
        const double ShiftRate = Slope(Shifted, [](const Sample& S) { return S.ShownMs; });
        const double AirRate = Slope(Shifted, [](const Sample& S) { return S.AirMs; });
        const double ShiftWithheld = Ms(Withheld.Withheld());
        std::printf("[%s] time shift: %.2f s of programme in 10 s (the air %.2f s), %.0f ms behind at the end (%.0f ms "
                    "withheld)\n",
                    Card, ShiftRate * 10, AirRate * 10, Shifted.back().Behind(), ShiftWithheld);
        // A player kept from the core shows less of the programme in the time, never more.
        EXPECT_LE(ShiftRate * 10, 10.0 + 0.5);
        EXPECT_GE(ShiftRate * 10, 10.0 - 0.5 - ShiftWithheld / 1000);
        ExpectScreenClockAgrees(Card, "time shift");

        // Stop: live again within 2 s.
        double StopAt = 0;
        Withheld.Restart();
        ASSERT_NO_FATAL_FAILURE(Click(&TAppActions::actStop, &StopAt));
        ASSERT_FALSE(HasState(stTimeshift));
        const double StopTook = WallMs() - StopAt;
        const double Back = TimeUntil(StopAt, 10000, Live);
        const double BackWithheld = Ms(Withheld.Withheld());
        Withheld.Restart();
        const double AfterStop = MedianBehind(Watch(1000));
        const double AfterStopWithheld = Ms(Withheld.Withheld());
        std::printf("[%s] Stop: live after %.0f ms (the click took %.0f ms; %.0f ms withheld), then %.0f ms behind the "
                    "air\n",
                    Card, Back, StopTook, BackWithheld, AfterStop);
        EXPECT_GT(Back, 0);
        EXPECT_LE(Back, 2000 + BackWithheld);
        EXPECT_LE(AfterStop, LiveToleranceMs + AfterStopWithheld);
        EXPECT_GE(AfterStop, -AheadSlackMs);

        // Pause from live until the picture held is 5 s behind the air, then resume: 5 s behind,
        // and it stays there. What the machine withheld from the pause to the resume may leave it
        // further behind. (Timed on the screen against the air: a machine that keeps the program
        // from the core may stop the picture a while after the click, and the air's device, which
        // runs in this process, then sends less than the wall time.)
        Withheld.Restart();
        ASSERT_NO_FATAL_FAILURE(Click(&TAppActions::actPause));
        ASSERT_TRUE(HasState(stTimeshift) && HasState(stPaused));
        ScreenProgramRig::PumpUntil([&] { return LastBefore(WallMs() + 1).Behind() >= 5000; });
        ASSERT_NO_FATAL_FAILURE(Click(&TAppActions::actPause));
        ASSERT_FALSE(HasState(stPaused));
        Watch(1000);
        const double PauseWithheld = Ms(Withheld.Withheld());
        Withheld.Restart();
        const std::vector<Sample> Resumed = Watch(3000);
        ASSERT_GT(Resumed.size(), 30u);
        const double Early = MedianBehind(Part(Resumed, 0, Resumed.size() / 3));
        const double Late = MedianBehind(Part(Resumed, Resumed.size() * 2 / 3, Resumed.size()));
        const double ResumedWithheld = Ms(Withheld.Withheld());
        std::printf("[%s] paused 5 s: %.0f ms behind after the resume, %.0f ms 2 s later (%.0f and %.0f ms "
                    "withheld)\n",
                    Card, Early, Late, PauseWithheld, ResumedWithheld);
        EXPECT_GE(Early, 5000 - 1000);
        EXPECT_LE(Early, 5000 + 1000 + PauseWithheld + ResumedWithheld);
        // Both ways: a player kept from the core falls further behind the air, and the air kept
        // from it (its device runs in this process) sends less than the wall time, so that the
        // programme comes nearer to it.
        EXPECT_NEAR(Late, Early, 500 + ResumedWithheld);
        ExpectScreenClockAgrees(Card, "resumed");
        Withheld.Restart();
        ASSERT_NO_FATAL_FAILURE(Click(&TAppActions::actStop, &StopAt));
        const double Back2 = TimeUntil(StopAt, 10000, Live);
        EXPECT_GT(Back2, 0);
        EXPECT_LE(Back2, 2000 + Ms(Withheld.Withheld()));
    }

    // Pause from live for 5 s, then the pause button again: the screen keeps the picture the
    // viewer was watching, never black and never going back to play again what was shown before
    // (what the player still had of the live stream when it stopped may follow); then it plays on
    // from that picture at the programme's pace, without going back or leaping on.
    void PauseRoad(const char* Card)
    {
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return SampleCount() > 0; }, 60000));
        Watch(2000);
        const double Frame = Air->FrameMs();

        double PauseAt = 0;
        testing_support::WithheldTime Withheld = Withholding();
        const std::size_t Runs = Air->Runs();
        ASSERT_NO_FATAL_FAILURE(Click(&TAppActions::actPause, &PauseAt));
        ASSERT_TRUE(HasState(stTimeshift) && HasState(stPaused));
        const double Clicked = LastBefore(PauseAt).ShownMs;
        ASSERT_GT(Clicked, 0);
        ScreenProgramRig::PumpUntil([&] { return WallMs() >= PauseAt + 5000; });
        const std::vector<Sample> Paused = SamplesBetween(PauseAt, WallMs());
        ASSERT_GT(Paused.size(), 20u);
        double Lowest = Paused.front().ShownMs, Highest = Lowest;
        for (const Sample& S : Paused)
        {
            Lowest = std::min(Lowest, S.ShownMs);
            Highest = std::max(Highest, S.ShownMs);
        }
        const std::size_t Blank = BlankSince(PauseAt).size();
        const double Held = Paused.back().ShownMs;
        const double PauseWithheld = Ms(Withheld.Withheld());
        std::printf("[%s] paused: %zu samples without a picture, pictures from %+.0f to %+.0f ms of the one at the "
                    "click, held at %+.0f ms (%.0f ms withheld)\n",
                    Card, Blank, Lowest - Clicked, Highest - Clicked, Held - Clicked, PauseWithheld);
        EXPECT_EQ(Blank, 0u);
        EXPECT_GE(Lowest, Clicked - Frame);
        EXPECT_LE(Highest, Clicked + 500 + PauseWithheld);
        // The last third of the pause shows one picture.
        std::size_t Still = 0;
        for (const Sample& S : Part(Paused, Paused.size() * 2 / 3, Paused.size()))
            Still += S.ShownMs == Held;
        EXPECT_EQ(Still, Paused.size() - Paused.size() * 2 / 3);

        double ResumeAt = 0;
        Withheld.Restart();
        ASSERT_NO_FATAL_FAILURE(Click(&TAppActions::actPause, &ResumeAt));
        ASSERT_FALSE(HasState(stPaused));
        ScreenProgramRig::PumpUntil([&] { return WallMs() >= ResumeAt + 5000; });
        const std::vector<Sample> Resumed = SamplesBetween(ResumeAt, WallMs());
        ASSERT_GT(Resumed.size(), 50u);
        double Back = 0, Moved = 0;
        for (const Sample& S : Resumed)
        {
            Back = std::max(Back, Held - S.ShownMs);
            if (Moved == 0 && S.ShownMs > Held + Frame)
                Moved = S.WallMs - ResumeAt;
        }
        const std::vector<Sample> Paced = Part(Resumed, Resumed.size() / 5, Resumed.size());
        const double Pace = Slope(Paced, [](const Sample& S) { return S.ShownMs; });
        // The programme shown since the resume against the wall time since.
        const double Ahead = (Resumed.back().ShownMs - Held) - (Resumed.back().WallMs - ResumeAt);
        // The time shift starts the device's stream again: what the air sent meanwhile is not
        // recorded, and the play after the resume leaps over it: within the half second allowed
        // on an idle machine, longer on one that keeps the program from its core. The gap counts
        // only as far as the half second and what the machine withheld from the pause on: one
        // longer than that is a stream lost for a while, not a restart.
        const double Gap = Air->GapBefore(Runs);
        const double Leap = std::min(Gap, 500.0 + PauseWithheld);
        const double ResumeWithheld = Ms(Withheld.Withheld());
        std::printf("[%s] resumed: moving after %.0f ms, at most %.0f ms back, %.3f s per s, %+.0f ms of programme "
                    "beyond the wall time since (%.0f ms withheld; the stream started again after a gap of %.0f ms)\n",
                    Card, Moved, Back, Pace, Ahead, ResumeWithheld, Gap);
        EXPECT_LE(Back, Frame);
        EXPECT_GT(Moved, 0);
        EXPECT_LE(Moved, 1000 + ResumeWithheld);
        // A programme kept from the core for a while falls that far behind over the span the pace
        // is taken on: it goes slower, never faster.
        EXPECT_LE(Pace, 1.0 + 0.1);
        EXPECT_GE(Pace, 1.0 - 0.1 - ResumeWithheld / (Paced.back().WallMs - Paced.front().WallMs));
        EXPECT_LE(Gap, 500.0 + PauseWithheld);
        EXPECT_LE(Ahead, std::max(500.0, Leap));
        EXPECT_GE(Ahead, -1000 - ResumeWithheld);
        ASSERT_NO_FATAL_FAILURE(Click(&TAppActions::actStop));
    }

    ScreenProgramRig Rig{true};
    std::unique_ptr<AirWatch> Air;
    ComPtr<IKessarCore> FPlayer;
    std::thread FSampler;
    std::atomic<pid_t> FSamplerTid{0};
    std::atomic<bool> FStop{false};
    std::mutex FLock; // guarded by FLock: FSamples
    std::vector<Sample> FSamples;
    std::vector<double> FBlank; // wall times at which the player had no picture to show
};

TEST_F(RealTimeViewing, DigitalTimeShiftKeepsThePaceAndStopGoesLive)
{
    ASSERT_NO_FATAL_FAILURE(Start("Wavelet T"));
    ViewingRoad("DVB-T");
}

// The analog card's program stream, tuned to a station through a favourite.
TEST_F(RealTimeViewing, AnalogProgramStreamTimeShiftKeepsThePaceAndStopGoesLive)
{
    ASSERT_NO_FATAL_FAILURE(Start("Encorder 250"));
    ASSERT_TRUE(ScreenProgramRig::AddAnalogFavourites({5}));
    ASSERT_TRUE(frmFavorites->GoToChannel(0));
    ViewingRoad("analog PS");
}
TEST_F(RealTimeViewing, DigitalPauseFromLiveHoldsThePictureAndPlaysOnFromIt)
{
    ASSERT_NO_FATAL_FAILURE(Start("Wavelet T"));
    PauseRoad("DVB-T");
}

TEST_F(RealTimeViewing, AnalogProgramStreamPauseFromLiveHoldsThePictureAndPlaysOnFromIt)
{
    ASSERT_NO_FATAL_FAILURE(Start("Encorder 250"));
    ASSERT_TRUE(ScreenProgramRig::AddAnalogFavourites({5}));
    ASSERT_TRUE(frmFavorites->GoToChannel(0));
    PauseRoad("analog PS");
}
} // namespace
