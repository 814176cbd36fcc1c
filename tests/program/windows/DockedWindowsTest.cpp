#include "controls/SkinDataKinds.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/CStickyDialogManager.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "core/TfrmSplash.h"
#include "display/Display.h"
#include "skin/TspDynamicSkinForm.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TPanel.h"
#include "vcl/TPngImage.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/Activation.h"
#include "win/Input.h"
#include "win/Rects.h"
#include "win/SystemMetrics.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"
#include "windows/AppWindowTargets.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreen.h"
#include "windows/TfrmSnapshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using testing_support::PumpApplication;

RECT WindowRect(TWinControl* Form)
{
    RECT R{};
    GetWindowRect(Form->Handle(), &R);
    return R;
}

// "left,top,right,bottom", for the messages of failed checks.
std::string Text(const RECT& R)
{
    return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
           std::to_string(R.bottom);
}

// The program's four windows on the installed skins, created the way the program creates them.
class DockedWindowsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display::UseHeadless(SIZE{1024, 768});
        RegisterQELSkinDataKinds();
    }

    void SetUp() override
    {
        AppClosing = false;
        CanStart = true;
        StartCompact = false;
        QELRegistry Machine(HKEY_LOCAL_MACHINE, TAppDataModule::ProgramKey);
        Machine.WriteString("AppPath", std::string(QEL_APP_DIR) + "/");
        Machine.WriteString("DefaultSkin", "skin_screen.ini, skin_main.ini");
        Module = std::make_unique<TAppDataModule>(nullptr, &Targets);
        AppDataModule = Module.get();
    }

    void TearDown() override
    {
        delete frmSnapshots;
        delete frmFavorites;
        delete frmControl;
        delete frmScreen;
        Module.reset();
        AppDataModule = nullptr;
        AppClosing = false;
        Application->OnIdle = nullptr;
        PumpApplication();
    }

    void CreateWindows()
    {
        frmScreen = new TfrmScreen(nullptr);
        frmControl = new TfrmControl(nullptr);
        frmFavorites = new TfrmFavorites(nullptr);
        frmSnapshots = new TfrmSnapshots(nullptr);
    }

    static std::vector<TStickyForm*> Windows() { return {frmScreen, frmControl, frmFavorites, frmSnapshots}; }

    static const _tagStickyWindowInfo* Info(TStickyForm* Form)
    {
        return frmScreen->StickyManager()->WindowInfo(Form->Handle());
    }

    // The program closed and started again in the same root.
    void StartAgain()
    {
        delete frmSnapshots;
        delete frmFavorites;
        delete frmControl;
        delete frmScreen;
        Module.reset();
        Module = std::make_unique<TAppDataModule>(nullptr, &Targets);
        AppDataModule = Module.get();
        CreateWindows();
        frmScreen->Show();
        PumpApplication();
    }

    // The windows made (first) or the program started again, then the snapshots window opened
    // beside the others.
    void StartWithSnapshots(bool First)
    {
        if (First)
        {
            CreateWindows();
            frmScreen->Show();
            PumpApplication();
        }
        else
            StartAgain();
        Module->Actions->actShowSnapshots->Execute();
        PumpApplication();
    }

    // Each window's place from the screen window's top-left corner.
    static std::vector<std::string> Offsets()
    {
        std::vector<std::string> Places;
        const RECT Main = WindowRect(frmScreen);
        for (TStickyForm* Form : Windows())
        {
            RECT R = WindowRect(Form);
            OffsetRect(&R, -Main.left, -Main.top);
            Places.push_back(Text(R));
        }
        return Places;
    }

    // Each window's place on the screen.
    static std::vector<std::string> Places()
    {
        std::vector<std::string> Result;
        for (TStickyForm* Form : Windows())
            Result.push_back(Text(WindowRect(Form)));
        return Result;
    }

    // No two shown windows overlap.
    static void Apart()
    {
        const auto All = Windows();
        for (std::size_t i = 0; i < All.size(); ++i)
            for (std::size_t j = i + 1; j < All.size(); ++j)
            {
                const RECT A = WindowRect(All[i]), B = WindowRect(All[j]);
                RECT Common{};
                EXPECT_FALSE(IntersectRect(&Common, &A, &B))
                    << All[i]->Name() << " " << Text(A) << " over " << All[j]->Name() << " " << Text(B);
            }
    }

    testing_support::ScopedTestRoot Root;
    TAppWindowTargets Targets;
    std::unique_ptr<TAppDataModule> Module;
};

// The splash stands from the screen window's creation to its show; each window joins the docking
// when it is shown, the screen window as the main one, and its own system-command handler is kept
// behind the manager's.
TEST_F(DockedWindowsTest, ShownWindowsRegisterWithTheScreenWindowsManager)
{
    CreateWindows();
    ASSERT_NE(frmScreen->StickyManager(), nullptr);
    EXPECT_NE(Splash(), nullptr);
    EXPECT_TRUE(frmScreen->OnSysCommandHandler == Bind(frmScreen, &TfrmScreen::OnSysCommand));
    for (TStickyForm* Form : Windows())
        EXPECT_EQ(Info(Form), nullptr) << Form->Name();

    frmScreen->Show();
    // The start timer's first enumeration docks the windows that touch; here only the
    // registration at show counts.
    frmScreen->StartTimer->SetEnabled(false);
    PumpApplication();
    EXPECT_EQ(Splash(), nullptr);
    ASSERT_NE(Info(frmScreen), nullptr);
    EXPECT_EQ(Info(frmScreen)->DockLevel, 0);
    EXPECT_TRUE(Info(frmScreen)->SavedOnSysCommand == Bind(frmScreen, &TfrmScreen::OnSysCommand));
    EXPECT_FALSE(frmScreen->OnSysCommandHandler == Bind(frmScreen, &TfrmScreen::OnSysCommand));
    for (TStickyForm* Form : {static_cast<TStickyForm*>(frmControl), static_cast<TStickyForm*>(frmFavorites)})
    {
        ASSERT_NE(Info(Form), nullptr) << Form->Name();
        EXPECT_EQ(Info(Form)->DockLevel, -1) << Form->Name();
        EXPECT_TRUE(Form->OnWindowPosChangingHandler) << Form->Name();
    }
    // The snapshots window, hidden by the default layout, joins at its first show.
    EXPECT_EQ(Info(frmSnapshots), nullptr);
    frmSnapshots->Show();
    ASSERT_NE(Info(frmSnapshots), nullptr);
    EXPECT_EQ(Info(frmSnapshots)->DockLevel, -1);
    EXPECT_EQ(frmScreen->StickyManager()->FreeCount(), 3);

    // Hidden and shown again, the screen window is still the main window and its own handler is
    // still the one behind the manager's.
    frmScreen->Hide();
    frmScreen->Show();
    EXPECT_EQ(Info(frmScreen)->DockLevel, 0);
    EXPECT_TRUE(Info(frmScreen)->SavedOnSysCommand == Bind(frmScreen, &TfrmScreen::OnSysCommand));
}

TEST_F(DockedWindowsTest, FreeingTheScreenWindowGivesTheOtherWindowsTheirMessagesBack)
{
    CreateWindows();
    frmScreen->Show();
    PumpApplication();
    ASSERT_TRUE(frmControl->OnSysCommandHandler);
    delete frmScreen;
    EXPECT_EQ(frmScreen, nullptr);
    for (TStickyForm* Form : {static_cast<TStickyForm*>(frmControl), static_cast<TStickyForm*>(frmFavorites),
                              static_cast<TStickyForm*>(frmSnapshots)})
    {
        EXPECT_FALSE(Form->OnWindowPosChangingHandler) << Form->Name();
        EXPECT_FALSE(Form->OnSysCommandHandler) << Form->Name();
        EXPECT_FALSE(Form->OnExitSizeMoveHandler) << Form->Name();
    }
    // Their moves now go to the default handling.
    SetWindowPos(frmControl->Handle(), nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(WindowRect(frmControl).left, 10);
}

// System commands of the screen window pass the docking manager and then its own handler: the
// first close sets AppClosing and closes, a second one is dropped; maximise first brings the skin
// frame back to normal, then the default handling maximises.
TEST_F(DockedWindowsTest, SystemCommandsOfTheScreenWindow)
{
    CreateWindows();
    frmScreen->Show();
    PumpApplication();
    int Closes = 0;
    frmScreen->OnClose = [&](TObject*, TCloseAction& Action) {
        ++Closes;
        Action = caNone;
    };
    SendMessage(frmScreen->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(AppClosing);
    EXPECT_EQ(Closes, 1);
    SendMessage(frmScreen->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Closes, 1);

    int Restores = 0;
    frmScreen->SkinForm->OnRestore = [&](TObject*) { ++Restores; };
    frmScreen->SetWindowState(wsMinimized);
    SendMessage(frmScreen->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(Restores, 1);
    EXPECT_TRUE(IsZoomed(frmScreen->Handle()));
    // Other commands go straight to the default handling.
    SendMessage(frmScreen->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(frmScreen->Handle()));
    EXPECT_EQ(Restores, 1);
}

// A system-menu close goes through the close query like every close path: while recording the
// question comes, No leaves everything as it was (keys live, the window open), Yes closes.
TEST_F(DockedWindowsTest, SystemCloseAsksWhileRecording)
{
    CreateWindows();
    frmScreen->Show();
    PumpApplication();
    int Closes = 0;
    frmScreen->OnClose = [&](TObject*, TCloseAction& Action) {
        ++Closes;
        Action = caNone;
    };
    AppDataModule->Actions->IncludeState(stRecording);
    int Answer = mrNo;
    int Asked = 0;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        for (int I = Screen->FormCount() - 1; I >= 0; --I)
            if (auto* Box = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Box && Box->Visible())
            {
                ++Asked;
                Box->SetModalResult(Answer);
                return;
            }
    };
    SendMessage(frmScreen->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Asked, 1);
    EXPECT_FALSE(AppClosing);
    EXPECT_EQ(Closes, 0);

    Answer = mrYes;
    SendMessage(frmScreen->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Application->OnIdle = nullptr;
    EXPECT_EQ(Asked, 2);
    EXPECT_TRUE(AppClosing);
    EXPECT_EQ(Closes, 1);
    EXPECT_FALSE(AppDataModule->Actions->actAppClose->Enabled());
}

// The given windows in the screen's stacking order, the bottom one first.
std::vector<TWinControl*> BottomToTop(const std::vector<TWinControl*>& Windows)
{
    std::vector<TWinControl*> Stack;
    for (HWND W = GetWindow(Windows.front()->Handle(), GW_HWNDFIRST); W; W = GetWindow(W, GW_HWNDNEXT))
        for (TWinControl* Window : Windows)
            if (Window->Handle() == W)
                Stack.insert(Stack.begin(), Window);
    return Stack;
}

// The screen as a person sees it: desktop, then each visible window's picture in the order given
// (the last one on top).
void PaintScreen(TBitmap& Picture, const std::vector<TWinControl*>& BottomToTop)
{
    Picture.SetSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    for (int y = 0; y < Picture.Height(); ++y)
    {
        auto* Row = static_cast<std::uint8_t*>(Picture.ScanLine(y));
        for (int x = 0; x < Picture.Width(); ++x)
        {
            std::uint8_t* P = Row + x * 4;
            P[0] = 0x80, P[1] = 0x60, P[2] = 0x30, P[3] = 0xFF;
        }
    }
    for (TWinControl* Window : BottomToTop)
    {
        if (!IsWindowVisible(Window->Handle()))
            continue;
        const RECT R = WindowRect(Window);
        for (int y = std::max<LONG>(R.top, 0); y < std::min<LONG>(R.bottom, Picture.Height()); ++y)
        {
            auto* Row = static_cast<std::uint8_t*>(Picture.ScanLine(y));
            for (int x = std::max<LONG>(R.left, 0); x < std::min<LONG>(R.right, Picture.Width()); ++x)
            {
                std::uint32_t Rgb = 0;
                if (!display::WindowPixel(Window->Handle(), x - R.left, y - R.top, Rgb))
                    continue;
                std::uint8_t* P = Row + x * 4;
                P[0] = Rgb & 0xFF, P[1] = (Rgb >> 8) & 0xFF, P[2] = (Rgb >> 16) & 0xFF, P[3] = 0xFF;
            }
        }
    }
}

std::uint32_t ScreenPixel(TBitmap& Picture, int X, int Y)
{
    const auto* P = static_cast<const std::uint8_t*>(Picture.ScanLine(Y)) + X * 4;
    return static_cast<std::uint32_t>(P[2]) << 16 | static_cast<std::uint32_t>(P[1]) << 8 | P[0];
}

// The four windows at their default places (the snapshots window shown too) dock to the screen
// window; dragging it takes the group along; a message box then opens over it. QEL_SHOTS=<folder> keeps the picture of
// the screen with the box as "docked-windows-message-box.png".
TEST_F(DockedWindowsTest, DraggedGroupWithAMessageBoxOnTop)
{
    CreateWindows();
    frmScreen->Show();
    frmSnapshots->Show();
    PumpApplication();
    CStickyDialogManager* Manager = frmScreen->StickyManager();
    Manager->UpdateLayout();
    for (TStickyForm* Form : {static_cast<TStickyForm*>(frmControl), static_cast<TStickyForm*>(frmFavorites),
                              static_cast<TStickyForm*>(frmSnapshots)})
    {
        // Docked to the screen window or to a window docked to it, whichever the pass met first.
        EXPECT_TRUE(Info(Form)->Docked()) << Form->Name();
        EXPECT_GE(Info(Form)->DockLevel, 1) << Form->Name();
    }
    ASSERT_EQ(Manager->DockedCount(), 3);

    // A press and a drag by (30, -50) run by the window's move loop, as a caption drag does; the
    // docking manager follows the loop.
    std::vector<RECT> Before;
    for (TStickyForm* Form : Windows())
        Before.push_back(WindowRect(Form));
    // The page over the picture (no tuner here) would start the move loop at the press itself.
    frmScreen->ClearOverlayPage();
    const POINT From{Before[0].left + 200, Before[0].top + 200};
    const POINT To{From.x + 30, From.y - 50};
    SetForegroundWindow(frmScreen->Handle());
    WinInput::InjectMouseMove(From.x, From.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    PumpApplication();
    for (int i = 1; i <= 3; ++i)
        WinInput::InjectMouseMove(From.x + (To.x - From.x) * i / 3, From.y + (To.y - From.y) * i / 3);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    SendMessage(frmScreen->Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    PumpApplication();
    const auto All = Windows();
    for (std::size_t i = 0; i < All.size(); ++i)
    {
        const RECT R = WindowRect(All[i]);
        EXPECT_EQ(R.left, Before[i].left + 30) << All[i]->Name();
        EXPECT_EQ(R.top, Before[i].top - 50) << All[i]->Name();
        EXPECT_EQ(R.right - R.left, Before[i].right - Before[i].left) << All[i]->Name();
        EXPECT_EQ(R.bottom - R.top, Before[i].bottom - Before[i].top) << All[i]->Name();
    }
    EXPECT_EQ(Manager->DockedCount(), 3);

    // The box over the main window, pictured from its own message loop.
    SetForegroundWindow(frmScreen->Handle());
    PumpApplication();
    TBitmap Picture;
    std::size_t StackSize = 0;
    bool BoxOnTop = false;
    RECT BoxRect{};
    std::uint32_t BoxCentre = 0;
    bool Pictured = false;
    int Turns = 0;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        TFormMessageDlg* Box = nullptr;
        for (int I = Screen->FormCount() - 1; I >= 0 && !Box; --I)
            if (auto* Form = dynamic_cast<TFormMessageDlg*>(Screen->Forms(I)); Form && Form->Visible())
                Box = Form;
        if (!Box)
            return;
        if (!Pictured && ++Turns > 3)
        {
            BoxRect = WindowRect(Box);
            const std::vector<TWinControl*> Stack = BottomToTop(
                {frmSnapshots, frmFavorites, frmControl, frmScreen, Box});
            StackSize = Stack.size();
            BoxOnTop = Stack.back() == Box;
            PaintScreen(Picture, Stack);
            display::WindowPixel(Box->Handle(), (BoxRect.right - BoxRect.left) / 2, (BoxRect.bottom - BoxRect.top) / 2,
                                 BoxCentre);
            Pictured = true;
            Box->SetModalResult(mrOk);
        }
        else if (Turns > 200)
            Box->SetModalResult(mrCancel);
    };
    EXPECT_EQ(ShowMessageDlg("The recording folder is almost full.", 2, {mbOK}), mrOk);
    Application->OnIdle = nullptr;
    ASSERT_TRUE(Pictured);
    EXPECT_EQ(StackSize, 5u);
    EXPECT_TRUE(BoxOnTop);

    // The box stands over the main window and is on top of it in the picture.
    const RECT Main = WindowRect(frmScreen);
    RECT Overlap{};
    ASSERT_TRUE(IntersectRect(&Overlap, &BoxRect, &Main));
    const int BoxX = (BoxRect.left + BoxRect.right) / 2, BoxY = (BoxRect.top + BoxRect.bottom) / 2;
    EXPECT_EQ(ScreenPixel(Picture, BoxX, BoxY), BoxCentre);
    // Outside the box the main window's black capture area, and the 2-pixel gaps between the
    // docked windows show the desktop.
    const TPoint Capture = frmScreen->CapturePanel->ClientToScreen(TPoint(10, 10));
    EXPECT_EQ(ScreenPixel(Picture, Capture.x, Capture.y), 0x000000u);
    EXPECT_EQ(ScreenPixel(Picture, Main.right, Main.top + 40), 0x306080u);
    EXPECT_EQ(ScreenPixel(Picture, Main.left - 1, Main.top + 40), 0x306080u);
    EXPECT_EQ(ScreenPixel(Picture, Main.left + 40, Main.bottom), 0x306080u);

    if (const char* Shots = std::getenv("QEL_SHOTS"))
    {
        TPngImage Png;
        Png.Assign(&Picture);
        const std::string Path = std::string(Shots) + "/docked-windows-message-box.png";
        Png.SaveToFile(Path);
        EXPECT_GT(std::filesystem::file_size(Path), 1000u);
    }
}
// The screen window dragged past the screen's left edge, the snapshots window docked on its left
// ending wholly off the screen: through the drag (over the work area's edge, where the group and
// the screen window snap) every docked window keeps its place beside the screen window, whether
// the pointer's moves come in small steps or as one large move, and also when the snapshots window
// was opened beside the group after the start (as its key opens it) and the drag is the group's
// first move since. Compact view and back there leave the group as it was, docked. Closed there,
// the next start brings the windows back whole on the screen, beside each other as they were
// (2 pixels apart, none over another), and they dock again.
TEST_F(DockedWindowsTest, GroupLeftOffTheLeftEdgeComesBackDockedAndApart)
{
    struct Row
    {
        const char* Drag;
        int Step;     // pixels the pointer goes in one move; 0: all the way at once
        bool Compact; // compact view and back before the close
    };
    bool First = true;
    for (const Row& R : {Row{"in steps of 12 pixels", 12, false}, Row{"in one move", 0, false},
                         Row{"in one move, then compact view and back", 0, true}})
    {
        SCOPED_TRACE(R.Drag);
        // Each row from the default layout: the start before read and dropped the saved one.
        StartWithSnapshots(First);
        First = false;
        ASSERT_TRUE(frmSnapshots->Visible());
        const std::vector<std::string> Docked = Offsets();
        const RECT Start = WindowRect(frmScreen);
        ASSERT_EQ(WindowRect(frmSnapshots).left, Start.left - 204);

        // Dragged to x = -27.
        const int Distance = Start.left + 27;
        const int Step = R.Step > 0 ? R.Step : Distance;
        frmScreen->ClearOverlayPage();
        const POINT From{Start.left + 300, Start.top + 200};
        SetForegroundWindow(frmScreen->Handle());
        WinInput::InjectMouseMove(From.x, From.y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        PumpApplication();
        for (int Moved = Step; Moved < Distance + Step; Moved += Step)
            WinInput::InjectMouseMove(From.x - std::min(Moved, Distance), From.y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        SendMessage(frmScreen->Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        PumpApplication();
        EXPECT_EQ(WindowRect(frmScreen).left, -27);
        EXPECT_EQ(WindowRect(frmSnapshots).left, -231);
        const std::vector<std::string> Dragged = Offsets();
        for (std::size_t i = 0; i < Docked.size(); ++i)
            EXPECT_EQ(Dragged[i], Docked[i]) << Windows()[i]->Name();
        EXPECT_EQ(frmScreen->StickyManager()->DockedCount(), 3);
        Apart();

        if (R.Compact)
        {
            Module->Actions->actCompactView->Execute();
            PumpApplication();
            ASSERT_TRUE(Module->Actions->HasState(stCompactView));
            Module->Actions->actCompactView->Execute();
            PumpApplication();
            ASSERT_FALSE(Module->Actions->HasState(stCompactView));
            EXPECT_EQ(WindowRect(frmScreen).left, -27);
            const std::vector<std::string> Back = Offsets();
            for (std::size_t i = 0; i < Docked.size(); ++i)
            {
                EXPECT_TRUE(IsWindowVisible(Windows()[i]->Handle())) << Windows()[i]->Name();
                EXPECT_EQ(Back[i], Docked[i]) << Windows()[i]->Name();
            }
            Apart();
            EXPECT_EQ(frmScreen->StickyManager()->DockedCount(), 3);
        }

        // Closed and started again.
        Module->SaveLayout();
        StartAgain();
        const RECT Screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        const std::vector<std::string> Restored = Offsets();
        for (std::size_t i = 0; i < Docked.size(); ++i)
        {
            TStickyForm* Form = Windows()[i];
            EXPECT_TRUE(IsWindowVisible(Form->Handle())) << Form->Name();
            EXPECT_EQ(Restored[i], Docked[i]) << Form->Name();
            const RECT Place = WindowRect(Form);
            RECT Inside{};
            IntersectRect(&Inside, &Place, &Screen);
            EXPECT_EQ(Text(Inside), Text(Place)) << Form->Name();
        }
        Apart();
        frmScreen->StickyManager()->UpdateLayout();
        EXPECT_EQ(frmScreen->StickyManager()->DockedCount(), 3);
    }
}

// The screen window made larger by each of its corners, from the default layout with the snapshots
// window shown, then smaller again by the same corner: the windows docked beyond a dragged edge go
// with it as they go with a move (the favourites window with the right edge, the snapshots window
// with the left one, the control panel with the bottom one), the others stay, none comes over
// another and all stay docked. So the next start brings them back, and the way back gives the
// default layout again.
TEST_F(DockedWindowsTest, ScreenWindowResizedByACornerTakesTheWindowsDockedToItsEdges)
{
    // The corner is pressed where the screen window's frame sizes and dragged by (Dx, Dy) in three
    // pointer moves; its size loop follows them.
    auto DragCorner = [](bool Right, bool Bottom, int Dx, int Dy) {
        const RECT W = WindowRect(frmScreen);
        const POINT From{Right ? W.right - 2 : W.left + 1, Bottom ? W.bottom - 2 : W.top + 1};
        frmScreen->ClearOverlayPage();
        SetForegroundWindow(frmScreen->Handle());
        PumpApplication();
        WinInput::InjectMouseMove(From.x, From.y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        for (int i = 1; i <= 3; ++i)
            WinInput::InjectMouseMove(From.x + Dx * i / 3, From.y + Dy * i / 3);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        PumpApplication();
    };
    struct Row
    {
        const char* Corner;
        bool Right, Bottom;
    };
    // Far enough to be seen, short of the snap distance of the 1024 x 768 screen's edges.
    constexpr int Wider = 60, Taller = 50;
    bool First = true;
    for (const Row& R : {Row{"bottom-right", true, true}, Row{"top-left", false, false}, Row{"top-right", true, false},
                         Row{"bottom-left", false, true}})
    {
        SCOPED_TRACE(R.Corner);
        StartWithSnapshots(First);
        First = false;
        ASSERT_TRUE(frmSnapshots->Visible());
        frmScreen->StickyManager()->UpdateLayout();
        ASSERT_EQ(frmScreen->StickyManager()->DockedCount(), 3);
        const std::vector<std::string> Default = Places();

        const int Dx = R.Right ? Wider : -Wider, Dy = R.Bottom ? Taller : -Taller;
        std::vector<RECT> Want;
        for (TStickyForm* Form : Windows())
            Want.push_back(WindowRect(Form));
        (R.Right ? Want[0].right : Want[0].left) += Dx;
        (R.Bottom ? Want[0].bottom : Want[0].top) += Dy;
        if (R.Bottom)
            OffsetRect(&Want[1], 0, Dy);
        if (R.Right)
            OffsetRect(&Want[2], Dx, 0);
        else
            OffsetRect(&Want[3], Dx, 0);
        std::vector<std::string> Wanted;
        for (const RECT& Place : Want)
            Wanted.push_back(Text(Place));

        DragCorner(R.Right, R.Bottom, Dx, Dy);
        EXPECT_EQ(Places(), Wanted);
        Apart();
        EXPECT_EQ(frmScreen->StickyManager()->DockedCount(), 3);

        // Closed and started again: the same places, docked.
        Module->SaveLayout();
        StartAgain();
        EXPECT_EQ(Places(), Wanted);
        for (TStickyForm* Form : Windows())
            EXPECT_TRUE(IsWindowVisible(Form->Handle())) << Form->Name();
        Apart();
        frmScreen->StickyManager()->UpdateLayout();
        EXPECT_EQ(frmScreen->StickyManager()->DockedCount(), 3);

        // The same corner dragged back.
        DragCorner(R.Right, R.Bottom, -Dx, -Dy);
        EXPECT_EQ(Places(), Default);
        Apart();
        EXPECT_EQ(frmScreen->StickyManager()->DockedCount(), 3);
    }

    // Narrower and lower than by default, by the bottom-left corner: the control panel goes up with
    // the bottom edge, and the snapshots window, which reaches down beside it, stays beside it
    // rather than following the left edge over it.
    std::vector<RECT> Want;
    for (TStickyForm* Form : Windows())
        Want.push_back(WindowRect(Form));
    Want[0].left += 40;
    Want[0].bottom -= 30;
    OffsetRect(&Want[1], 0, -30);
    std::vector<std::string> Wanted;
    for (const RECT& Place : Want)
        Wanted.push_back(Text(Place));
    DragCorner(false, true, 40, -30);
    EXPECT_EQ(Places(), Wanted);
    Apart();
    EXPECT_EQ(frmScreen->StickyManager()->DockedCount(), 3);
}
} // namespace
