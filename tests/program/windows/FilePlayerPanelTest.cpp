// The file player panel over the real file player control: a recording opened, placed, played
// and stopped; the picture's place in both size modes; the player's mouse events; the bounded
// wait on a player that never comes to rest.
#include "com/Apartment.h"
#include "com/ObjectMap.h"
#include "display/Display.h"
#include "media/player/CTamrinPlayerCtrl.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "support/TestRecording.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "win/Clock.h"
#include "win/FakeClock.h"
#include "win/Thread.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"
#include "windows/CVFPlayerWP.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace
{
// A player that opens files but never reports the paused state.
class CNeverRestingPlayer : public CTamrinPlayerCtrl
{
public:
    HRESULT STDMETHODCALLTYPE get_PlayState(LONG* State) override
    {
        *State = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CloseFile() override
    {
        ++Closed;
        return CTamrinPlayerCtrl::CloseFile();
    }
    static inline int Closed = 0;
};
constexpr CLSID CLSID_NeverRestingPlayer = com::MakeGuid("{0F6C5A2E-7B1D-4C39-9E84-52A7D3B16C01}");
QEL_OBJECT_ENTRY_AUTO(CLSID_NeverRestingPlayer, CNeverRestingPlayer);
constexpr CLSID CLSID_NoPlayer = com::MakeGuid("{0F6C5A2E-7B1D-4C39-9E84-52A7D3B16C02}");

class FilePlayerPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }

    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 800, 600);
        Form->Show();
    }

    void TearDown() override
    {
        Form.reset();
        testing_support::PumpApplication();
        CoUninitialize();
    }

    CVFPlayerWP* MakePanel(REFCLSID Player = CLSID_CTamrinPlayerCtrl)
    {
        auto* Panel = new CVFPlayerWP(Form.get(), Player);
        Panel->SetParent(Form.get());
        Panel->SetBounds(0, 0, 640, 480);
        return Panel;
    }

    // Pixel of the panel's picture as 0xRRGGBB.
    std::uint32_t Pixel(CVFPlayerWP* Panel, int X, int Y)
    {
        testing_support::PumpApplication();
        std::uint32_t Rgb = 0;
        // Window coordinates of the form, frame included.
        const TPoint Screen = Panel->ClientToScreen(TPoint(X, Y));
        RECT Window{};
        GetWindowRect(Form->Handle(), &Window);
        display::WindowPixel(Form->Handle(), Screen.x - Window.left, Screen.y - Window.top, Rgb);
        return Rgb;
    }

    template <class Predicate>
    static bool PumpUntil(Predicate Done)
    {
        const DWORD Start = GetTickCount();
        while (!Done())
        {
            if (GetTickCount() - Start > 10000)
                return false;
            Application->ProcessMessages();
            Sleep(5);
        }
        return true;
    }

    testing_support::ScopedTestRoot Root;
    std::unique_ptr<TForm> Form;
};

TEST_F(FilePlayerPanelTest, PlaysARecordingCentredAndRestsOnItsFirstPictureAfterStop)
{
    const std::string Path = Root.Path() + "/blue.mpg";
    ASSERT_TRUE(testing_support::WriteColourRecording(Path, 352, 288, 1.0, 41, 240, 110));
    CVFPlayerWP* Panel = MakePanel();
    ASSERT_NE(Panel->PlayerCtrl, nullptr);
    EXPECT_EQ(Panel->GetSnapShot(true), nullptr); // no file yet

    ASSERT_TRUE(Panel->OpenFile(Path));
    EXPECT_TRUE(Panel->IsFileOpen);
    EXPECT_TRUE(Panel->IsStopped);
    EXPECT_EQ(Panel->VideoWidth, 352);
    EXPECT_EQ(Panel->VideoHeight, 288);
    // Mode 1: the picture at its own size in the middle of the black panel.
    EXPECT_EQ(Panel->PlayerCtrl->BoundsRect(), TRect(144, 96, 496, 384));
    EXPECT_NEAR(Panel->GetDuration(), 1000, 80);

    int Ends = 0;
    Panel->SetOnPlayStop([&](TObject*) { ++Ends; });
    Panel->Play();
    EXPECT_TRUE(Panel->IsPlaying);
    ASSERT_TRUE(PumpUntil([&] { return Panel->GetPosition() > 200; }));
    const std::uint32_t Centre = Pixel(Panel, 320, 240);
    EXPECT_GT(Centre & 0xFF, 180u) << std::hex << Centre;        // blue
    EXPECT_LT((Centre >> 16) & 0xFF, 70u) << std::hex << Centre; // little red
    EXPECT_EQ(Pixel(Panel, 20, 20) & 0xF0F0F0, 0u);              // black around it
    ComPtr<IUnknown> Frame = Panel->GetSnapShot(true);
    EXPECT_NE(Frame, nullptr);

    // Played to its end (reported once, on this thread): Stop brings the player back to rest
    // paused on the first picture.
    ASSERT_TRUE(PumpUntil([&] {
        return Ends > 0 &&
               Panel->PlayerCtrl->GetLongProperty(DISPID_TAMRINPLAYER_PLAYSTATE) == CVFPlayerWP::PlayStateStopped;
    }));
    EXPECT_EQ(Ends, 1);
    Panel->Stop();
    EXPECT_TRUE(Panel->IsStopped);
    EXPECT_EQ(Panel->PlayerCtrl->GetLongProperty(DISPID_TAMRINPLAYER_PLAYSTATE), CVFPlayerWP::PlayStatePaused);
    EXPECT_LT(Panel->GetPosition(), 60);

    Panel->SetMute(true);
    EXPECT_TRUE(Panel->GetMute());
    Panel->CloseFile();
    EXPECT_FALSE(Panel->IsFileOpen);
    EXPECT_EQ(Panel->GetSnapShot(false), nullptr);
}

// The picture's place as the panel changes size, in mode 1, and stretched in mode -1.
TEST_F(FilePlayerPanelTest, PlacesThePictureForTheSizeMode)
{
    CVFPlayerWP* Panel = MakePanel();
    Panel->VideoWidth = 720;
    Panel->VideoHeight = 576;
    const struct
    {
        int Width, Height;
        TRect Expected;
    } Steps[] = {{1024, 768, TRect(152, 96, 872, 672)},
                 {1280, 1024, TRect(280, 224, 1000, 800)},
                 {640, 480, TRect(0, 0, 640, 480)},
                 {1024, 768, TRect(152, 96, 872, 672)}};
    for (const auto& S : Steps)
    {
        Panel->SetBounds(0, 0, S.Width, S.Height);
        EXPECT_EQ(Panel->PlayerCtrl->BoundsRect(), S.Expected) << S.Width;
    }
    Panel->SetSizeMode(-1);
    EXPECT_EQ(Panel->PlayerCtrl->BoundsRect(), TRect(0, 0, 1024, 768));
    Panel->SetSizeMode(1);
    EXPECT_EQ(Panel->PlayerCtrl->BoundsRect(), TRect(152, 96, 872, 672));
}

// The player's mouse events reach the handlers: right-button-up with the player's own position,
// the others with the pointer's place in the panel; a null handler unhooks.
TEST_F(FilePlayerPanelTest, ForwardsThePlayersMouseEvents)
{
    CVFPlayerWP* Panel = MakePanel();
    testing_support::PumpApplication();
    HWND Window = nullptr;
    ComPtr<IOleWindow> OleWindow;
    ASSERT_TRUE(SUCCEEDED(Panel->PlayerCtrl->OleObject()->QueryInterface(IID_PPV_ARGS(&OleWindow))));
    ASSERT_TRUE(SUCCEEDED(OleWindow->GetWindow(&Window)));

    int DblClicks = 0, LeftDowns = 0, RightDowns = 0;
    long UpX = -1, UpY = -1;
    Panel->SetOnDblClick([&](TObject* Sender, long, long) { DblClicks += Sender == Panel->PlayerCtrl; });
    Panel->SetOnLButtonDown([&](TObject*, long, long) { ++LeftDowns; });
    Panel->SetOnRButtonDown([&](TObject*, long, long) { ++RightDowns; });
    Panel->SetOnRButtonUp([&](TObject*, long X, long Y) {
        UpX = X;
        UpY = Y;
    });
    SendMessage(Window, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 20));
    SendMessage(Window, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20));
    SendMessage(Window, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 20));
    SendMessage(Window, WM_RBUTTONUP, 0, MAKELPARAM(33, 44));
    EXPECT_EQ(DblClicks, 1);
    EXPECT_EQ(LeftDowns, 1);
    EXPECT_EQ(RightDowns, 1);
    EXPECT_EQ(UpX, 33);
    EXPECT_EQ(UpY, 44);

    Panel->SetOnLButtonDown(nullptr);
    SendMessage(Window, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20));
    EXPECT_EQ(LeftDowns, 1);
}

// A player that never reports the paused state: the open gives up after 5000 ms of the program's
// clock and closes the file again. Without a player every command does nothing.
TEST_F(FilePlayerPanelTest, OpenGivesUpOnAPlayerThatNeverRests)
{
    const std::string Path = Root.Path() + "/blue.mpg";
    ASSERT_TRUE(testing_support::WriteColourRecording(Path, 176, 144, 0.4, 41, 240, 110));
    CVFPlayerWP* Panel = MakePanel(CLSID_NeverRestingPlayer);
    ASSERT_NE(Panel->PlayerCtrl, nullptr);
    CNeverRestingPlayer::Closed = 0;
    DWORD Waited = 0;
    {
        // The clock moves only while this thread sleeps in the wait, and just to the end of that
        // sleep: what the wait measures is its own sleeps, however slowly the machine runs.
        WinKernel::FakeClock Clock;
        std::atomic<bool> Stop{false};
        const DWORD Waiter = GetCurrentThreadId();
        std::thread Runner([&] {
            while (!Stop)
            {
                const ULONGLONG Deadline = WinKernel::SleepDeadline(Waiter);
                const ULONGLONG Tick = GetTickCount64();
                if (Deadline > Tick)
                    Clock.Advance(Deadline - Tick);
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
        const DWORD Start = GetTickCount();
        EXPECT_FALSE(Panel->OpenFile(Path));
        Waited = GetTickCount() - Start;
        Stop = true;
        Runner.join();
    }
    // The give-up comes once the wait has slept 5000 ms; closing the file then may sleep a few
    // milliseconds more.
    EXPECT_GE(Waited, CVFPlayerWP::PlayStateWaitMs);
    EXPECT_LE(Waited, CVFPlayerWP::PlayStateWaitMs + 50);
    EXPECT_FALSE(Panel->IsFileOpen);
    EXPECT_GE(CNeverRestingPlayer::Closed, 1);

    CVFPlayerWP* Bare = MakePanel(CLSID_NoPlayer);
    EXPECT_EQ(Bare->PlayerCtrl, nullptr);
    EXPECT_FALSE(Bare->OpenFile(Path));
    EXPECT_FALSE(Bare->GetMute());
    EXPECT_EQ(Bare->GetPosition(), 0);
    Bare->Play();
    EXPECT_FALSE(Bare->IsPlaying);
}
} // namespace
