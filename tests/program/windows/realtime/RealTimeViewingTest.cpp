// Watching in real time as a user does, on the system's own clock (no test clock): the program's
// windows over the tuner control on the simulated air, driven through the control panel's
// actions. What the picture shows is read from the time stamps of the pictures the player
// presents, mapped to the time of day on the air's test card through the air's own time base
// (the air tap); the air's present is the picture its device handed over last. Rates are
// measured over windows of wall time from many samples, so a loaded machine that delays single
// pictures does not fail them.

#include "ScreenProgramRig.h"

#include "analog/IVantorATV.h"
#include "broadcast/ChannelPlan.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CChannelList.h"
#include "devices/CHestanWrapper.h"
#include "devices/_tagTVChannel.h"
#include "dshow/devices/AirTap.h"
#include "media/player/QELKessar.h"
#include "tuner/IHestan4.h"
#include "vcl/TApplication.h"
#include "win/Clock.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using screen_test::ScreenProgramRig;

// One picture group of the air (12 pictures at 25 per second) and the half second the issue
// allows beyond it.
constexpr double LiveToleranceMs = 480 + 500;

bool HasState(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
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
            if (Picture.Picture)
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
    // wall time since it left.
    double NowMs() const
    {
        std::lock_guard Lock(FLock);
        return static_cast<double>(FLast.TimeOfDayMs) + static_cast<double>(GetTickCount64() - FLast.Tick);
    }
    // The time of day on the card of the picture presented at a time stamp (ms of 90 kHz ticks).
    double TimeOfDayMs(double PtsMs) const
    {
        std::lock_guard Lock(FLock);
        return static_cast<double>(FLast.TimeOfDayMs) + PtsMs - static_cast<double>(FLast.Pts) / 90.0;
    }

private:
    std::string FPath;
    mutable std::mutex FLock; // guarded by FLock: FLast
    dshow::devices::AirPicture FLast;
};

struct Sample
{
    double WallMs;  // tick count
    double ShownMs; // time of day on the card of the picture shown
    double AirMs;   // time of day on the air's card
    double Behind() const { return AirMs - ShownMs; }
};

// Least-squares slope of the shown clock over wall time: seconds of programme per second.
double Rate(const std::vector<Sample>& Samples)
{
    const double N = static_cast<double>(Samples.size());
    double Sx = 0, Sy = 0, Sxx = 0, Sxy = 0;
    const double X0 = Samples.front().WallMs, Y0 = Samples.front().ShownMs;
    for (const Sample& S : Samples)
    {
        const double X = S.WallMs - X0, Y = S.ShownMs - Y0;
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

class RealTimeViewing : public ::testing::Test
{
protected:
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
    }

    // Waits for a moving picture of the air (after a start or a change of station).
    void WaitForPicture()
    {
        ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return Air->Seen() && Player() && PlayTimeMs() > 0; }, 60000));
    }

    static IKessarCore* Player()
    {
        static ComPtr<IKessarCore> Found;
        Found = nullptr;
        ComPtr<IUnknown> Object;
        if (frmScreen && frmScreen->HestanWrapper() && frmScreen->HestanWrapper()->Control() &&
            SUCCEEDED(frmScreen->HestanWrapper()->Control()->GetControlInterface(TUNER_CONTROL_VIDEO_PLAYER, &Object)) &&
            Object)
            Object.As(Found);
        return Found.Get();
    }

    // The time stamp (ms) of the picture the player presents; 0 while it has none.
    static double PlayTimeMs()
    {
        double Ms = 0;
        if (IKessarCore* Core = Player())
            Core->get_PlayTime(&Ms);
        return Ms;
    }

    // Samples what the screen shows against the air for Ms of wall time, handling messages.
    std::vector<Sample> Watch(int Ms)
    {
        std::vector<Sample> Samples;
        const double End = static_cast<double>(GetTickCount64()) + Ms;
        while (static_cast<double>(GetTickCount64()) < End)
        {
            Application->ProcessMessages();
            const double Pts = PlayTimeMs();
            if (Pts > 0)
                Samples.push_back({static_cast<double>(GetTickCount64()), Air->TimeOfDayMs(Pts), Air->NowMs()});
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Samples;
    }

    // Wall time (ms) until the picture is within the live tolerance again, 0 when it never is
    // within the limit.
    double TimeToLive(double StartMs, int LimitMs)
    {
        double Reached = 0;
        ScreenProgramRig::PumpUntil(
            [&] {
                const double Pts = PlayTimeMs();
                if (Pts > 0 && Air->NowMs() - Air->TimeOfDayMs(Pts) <= LiveToleranceMs)
                    Reached = static_cast<double>(GetTickCount64()) - StartMs;
                return Reached > 0;
            },
            LimitMs);
        return Reached;
    }

    static void Execute(void (TAppActions::*Handler)(TObject*))
    {
        AppDataModule->Actions->UpdateActions();
        (AppDataModule->Actions->*Handler)(nullptr);
    }

    // Live, the time shift at its pace, Stop back to live, and a pause of 5 s from live.
    void ViewingRoad(const char* Card)
    {
        WaitForPicture();
        // Live: within one picture group and half a second of the air.
        const std::vector<Sample> Live = Watch(2000);
        ASSERT_GT(Live.size(), 20u);
        const double LiveBehind = MedianBehind(Live);
        std::printf("[%s] live: %.0f ms behind the air\n", Card, LiveBehind);
        EXPECT_LE(LiveBehind, LiveToleranceMs);

        // The time-shift button: the picture goes on from the buffer at the programme's pace.
        Execute(&TAppActions::actTimeshiftExecute);
        ASSERT_TRUE(HasState(stTimeshift));
        const std::vector<Sample> Shifted = Watch(10000);
        ASSERT_GT(Shifted.size(), 100u);
        const double ShiftRate = Rate(Shifted);
        std::printf("[%s] time shift: %.2f s of programme in 10 s, %.0f ms behind at the end\n", Card,
                    ShiftRate * 10, Shifted.back().Behind());
        EXPECT_NEAR(ShiftRate * 10, 10.0, 0.5);

        // Stop: live again within 2 s.
        const double StopAt = static_cast<double>(GetTickCount64());
        Execute(&TAppActions::actStopExecute);
        ASSERT_FALSE(HasState(stTimeshift));
        const double Back = TimeToLive(StopAt, 10000);
        std::printf("[%s] after Stop: live after %.0f ms\n", Card, Back);
        EXPECT_GT(Back, 0);
        EXPECT_LE(Back, 2000);
        const double AfterStop = MedianBehind(Watch(1000));
        std::printf("[%s] after Stop: %.0f ms behind the air\n", Card, AfterStop);
        EXPECT_LE(AfterStop, LiveToleranceMs);

        // Pause from live for 5 s, then resume: 5 s behind, and it stays there.
        const double PauseAt = static_cast<double>(GetTickCount64());
        Execute(&TAppActions::actPauseExecute);
        ASSERT_TRUE(HasState(stTimeshift) && HasState(stPaused));
        ScreenProgramRig::PumpUntil([&] { return static_cast<double>(GetTickCount64()) >= PauseAt + 5000; });
        Execute(&TAppActions::actPauseExecute);
        ASSERT_FALSE(HasState(stPaused));
        Watch(1000);
        const std::vector<Sample> Resumed = Watch(3000);
        ASSERT_GT(Resumed.size(), 30u);
        const double Early = MedianBehind({Resumed.begin(), Resumed.begin() + static_cast<std::ptrdiff_t>(Resumed.size() / 3)});
        const double Late = MedianBehind({Resumed.end() - static_cast<std::ptrdiff_t>(Resumed.size() / 3), Resumed.end()});
        std::printf("[%s] paused 5 s: %.0f ms behind after the resume, %.0f ms 2 s later\n", Card, Early, Late);
        EXPECT_NEAR(Early, 5000, 1000);
        EXPECT_NEAR(Late, Early, 500);
        Execute(&TAppActions::actStopExecute);
        const double Live2 = TimeToLive(static_cast<double>(GetTickCount64()), 10000);
        EXPECT_GT(Live2, 0);
        EXPECT_LE(Live2, 2000);
    }

    ScreenProgramRig Rig{true};
    std::unique_ptr<AirWatch> Air;
};

TEST_F(RealTimeViewing, DigitalTimeShiftKeepsThePaceAndStopGoesLive)
{
    ASSERT_NO_FATAL_FAILURE(Start("Cinergy T"));
    ViewingRoad("DVB-T");
}

// The analog card's program stream, tuned to a station through a favourite.
TEST_F(RealTimeViewing, AnalogProgramStreamTimeShiftKeepsThePaceAndStopGoesLive)
{
    ASSERT_NO_FATAL_FAILURE(Start("PVR-250"));
    std::unique_ptr<CATVControlWrapper> Analog(frmScreen->HestanWrapper()->CreateATVWrapper());
    ASSERT_NE(Analog, nullptr);
    ULONG Standard = 0;
    (*Analog)->get_appliedVideoStandardNum(&Standard);
    CChannelList* List = frmFavorites->GetChannelList();
    List->SelectGroup(1);
    auto* Channel = dynamic_cast<_tagTVChannel*>(List->NewChannel());
    ASSERT_NE(Channel, nullptr);
    Channel->name = "Channel 5";
    Channel->num = 5;
    Channel->input = Analog->GetAppliedTunerInputNum();
    Channel->videosource = Analog->GetTunerInputMode();
    Channel->country = 83;
    Channel->videostandard = static_cast<std::int32_t>(Standard);
    Channel->videofrequency = static_cast<std::int32_t>(broadcast::ChannelPlan::VideoFrequencyHz(49, 5));
    Analog.reset();
    frmFavorites->FillList(false, true);
    ASSERT_TRUE(frmFavorites->GoToChannel(0));
    ViewingRoad("analog PS");
}
} // namespace
