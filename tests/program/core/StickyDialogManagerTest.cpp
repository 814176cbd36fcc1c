#include "core/CStickyDialogManager.h"

#include "display/Display.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TForm.h"
#include "vcl/TPngImage.h"
#include "win/Input.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace
{
using testing_support::PumpApplication;

// A top-level window that takes part in docking the way the program's windows do: three handler
// fields, and a dispatch that hands messages 70, 274 and 562 only to the field that is set.
class TDockForm : public TForm
{
public:
    TDockForm(const RECT& Bounds, TColor Colour) : TForm(nullptr)
    {
        SetBorderStyle(bsNone);
        SetColor(Colour);
        SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
    }

    _tagStickyWindowHandlers Handlers()
    {
        return _tagStickyWindowHandlers{&FOnWindowPosChanging, &FOnSysCommand, &FOnExitSizeMove};
    }

    TStickyMessageHandler FOnWindowPosChanging;
    TStickyMessageHandler FOnSysCommand;
    TStickyMessageHandler FOnExitSizeMove;
    std::vector<UINT> Seen; // the three messages in the order they came

protected:
    void Dispatch(TMessage& Message) override
    {
        TStickyMessageHandler* Field = Message.Msg == WM_WINDOWPOSCHANGING ? &FOnWindowPosChanging
                                       : Message.Msg == WM_SYSCOMMAND      ? &FOnSysCommand
                                       : Message.Msg == WM_EXITSIZEMOVE    ? &FOnExitSizeMove
                                                                           : nullptr;
        if (Field)
            Seen.push_back(Message.Msg);
        if (Field && *Field)
        {
            (*Field)(Handle(), Message);
            return;
        }
        TForm::Dispatch(Message);
    }
};

RECT WindowRect(TWinControl* Form)
{
    RECT R{};
    GetWindowRect(Form->Handle(), &R);
    return R;
}

// Presses at From, moves the pointer in Steps steps to To, releases, and has the window run its
// move or size loop by Command (as a caption or border press would).
void Drag(TWinControl* Form, POINT From, POINT To, WPARAM Command, int Steps = 3)
{
    WinInput::InjectMouseMove(From.x, From.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    PumpApplication();
    for (int i = 1; i <= Steps; ++i)
        WinInput::InjectMouseMove(From.x + (To.x - From.x) * i / Steps, From.y + (To.y - From.y) * i / Steps);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
    SendMessage(Form->Handle(), WM_SYSCOMMAND, Command, 0);
    PumpApplication();
}

// Moves a window by its own move command so that its top-left corner ends at (X, Y).
void MoveTo(TWinControl* Form, int X, int Y)
{
    const RECT R = WindowRect(Form);
    const POINT From{R.left + 5, R.top + 5};
    Drag(Form, From, POINT{From.x + X - R.left, From.y + Y - R.top}, 0xF012);
}

// The four windows: the main window with the control panel below it (narrower, so that its corner
// is not within reach of the favourites window), the favourites window to
// its right and the snapshots window to the right of that, each 2 pixels apart.
class StickyDialogManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display::UseHeadless();
        Main = std::make_unique<TDockForm>(RECT{400, 300, 700, 500}, clNavy);
        Control = std::make_unique<TDockForm>(RECT{400, 502, 600, 602}, clMaroon);
        Favorites = std::make_unique<TDockForm>(RECT{702, 300, 902, 500}, clGreen);
        Snapshots = std::make_unique<TDockForm>(RECT{904, 300, 1104, 500}, clPurple);
        Manager = std::make_unique<CStickyDialogManager>();
        for (TDockForm* Form : Forms())
        {
            Form->Show();
            auto Handlers = Form->Handlers();
            Manager->RegisterStickyWindow(Form, &Handlers, Form == Main.get());
        }
        PumpApplication();
    }
    void TearDown() override
    {
        Manager.reset();
        Snapshots.reset();
        Favorites.reset();
        Control.reset();
        Main.reset();
        PumpApplication();
        display::Stop();
    }

    std::vector<TDockForm*> Forms() const { return {Main.get(), Control.get(), Favorites.get(), Snapshots.get()}; }
    int Level(TDockForm* Form) const { return Manager->WindowInfo(Form->Handle())->DockLevel; }

    testing_support::ScopedTestRoot Root;
    std::unique_ptr<TDockForm> Main, Control, Favorites, Snapshots;
    std::unique_ptr<CStickyDialogManager> Manager;
};

TEST(StickyWindowMessages, DragAndResizeSendTheThreeMessagesAndTakeTheCorrectedPosition)
{
    testing_support::ScopedTestRoot Root;
    display::UseHeadless();
    {
        // A framed form dragged by its caption; its position handler holds the top at 100 and
        // rounds the left edge down to a multiple of 10.
        TDockForm Form(RECT{100, 100, 400, 300}, clWhite);
        Form.SetBorderStyle(bsSizeable);
        Form.FOnWindowPosChanging = [](HWND, TMessage& Message) {
            auto* Pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
            Pos->y = 100;
            Pos->x -= Pos->x % 10;
        };
        Form.Show();
        PumpApplication();
        const POINT OnCaption{150, 100 + Form.FrameWidth() + Form.CaptionHeight() / 2};
        Form.Seen.clear();
        WinInput::InjectMouseMove(OnCaption.x, OnCaption.y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseMove(OnCaption.x + 20, OnCaption.y + 30);
        WinInput::InjectMouseMove(OnCaption.x + 47, OnCaption.y + 60);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        PumpApplication();
        EXPECT_EQ(Form.Seen,
                  (std::vector<UINT>{WM_SYSCOMMAND, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGING, WM_EXITSIZEMOVE}));
        RECT R = WindowRect(&Form);
        EXPECT_EQ(R.left, 140);
        EXPECT_EQ(R.top, 100);
        EXPECT_EQ(Form.Left(), 140);

        // A resize by the window's own size command (right edge).
        Form.FOnWindowPosChanging = nullptr;
        Form.Seen.clear();
        Drag(&Form, POINT{R.right - 1, R.top + 50}, POINT{R.right + 29, R.top + 50}, 0xF002, 2);
        EXPECT_EQ(Form.Seen,
                  (std::vector<UINT>{WM_SYSCOMMAND, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGING, WM_EXITSIZEMOVE}));
        EXPECT_EQ(WindowRect(&Form).right, R.right + 30);
        EXPECT_EQ(WindowRect(&Form).left, R.left);
    }
    PumpApplication();
    display::Stop();
}

TEST_F(StickyDialogManagerTest, UpdateLayoutDocksTheWindowsAtTheGapWithoutMovingThem)
{
    Manager->UpdateLayout();
    EXPECT_EQ(Level(Main.get()), 0);
    EXPECT_EQ(Level(Control.get()), 1);
    EXPECT_EQ(Level(Favorites.get()), 1);
    EXPECT_EQ(Level(Snapshots.get()), 2);
    EXPECT_EQ(Manager->DockParent(Snapshots->Handle()), Favorites->Handle());
    EXPECT_EQ(Manager->DockedCount(), 3);
    EXPECT_EQ(Manager->FreeCount(), 0);
    EXPECT_EQ(WindowRect(Snapshots.get()).left, 904);
    const RECT Group = Manager->GroupRect();
    EXPECT_EQ(Group.left, 400);
    EXPECT_EQ(Group.right, 1104);
    EXPECT_EQ(Group.bottom, 602);
}

TEST_F(StickyDialogManagerTest, MovingTheMainWindowDragsTheDockedGroupInOneBatch)
{
    Manager->UpdateLayout();
    std::vector<RECT> Before;
    for (TDockForm* Form : Forms())
        Before.push_back(WindowRect(Form));
    MoveTo(Main.get(), 500, 360);
    const auto All = Forms();
    for (std::size_t i = 0; i < All.size(); ++i)
    {
        const RECT R = WindowRect(All[i]);
        EXPECT_EQ(R.left, Before[i].left + 100) << i;
        EXPECT_EQ(R.top, Before[i].top + 60) << i;
        EXPECT_EQ(R.right - R.left, Before[i].right - Before[i].left) << i;
        EXPECT_EQ(R.bottom - R.top, Before[i].bottom - Before[i].top) << i;
    }
    EXPECT_EQ(Manager->GroupRect().left, 500);
    EXPECT_EQ(Level(Snapshots.get()), 2);
}

// The main window dragged far in one pointer move (a drag's moves can come as one): every window
// docked, or standing docked beside the group, goes the same way, none left behind or put a few
// pixels off. So with the windows docked at the gap, with windows that were shown there since
// and are not yet docked (the group's first move docks them), and with the group docked (the
// snapshots window closed) within the snap distance of the work area's edge.
TEST_F(StickyDialogManagerTest, OneLargeMoveOfTheMainWindowTakesTheWholeGroup)
{
    struct Row
    {
        const char* Layout;
        int Up;         // pixels the windows stand higher than the fixture puts them
        bool Docked;    // docked by UpdateLayout before the drag
        bool Snapshots; // the snapshots window shown
    };
    for (const Row& R : {Row{"docked", 0, true, true}, Row{"beside the group, not docked", 0, false, true},
                         Row{"docked 10 pixels below the work area's top", 290, true, false}})
    {
        SCOPED_TRACE(R.Layout);
        TearDown();
        SetUp();
        if (!R.Snapshots)
            Snapshots->Hide();
        for (TDockForm* Form : Forms())
        {
            const RECT Place = WindowRect(Form);
            SetWindowPos(Form->Handle(), nullptr, Place.left, Place.top - R.Up, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (R.Docked)
            Manager->UpdateLayout();
        std::vector<RECT> Before;
        for (TDockForm* Form : Forms())
            Before.push_back(WindowRect(Form));
        const POINT From{Before[0].left + 5, Before[0].top + 5};
        Drag(Main.get(), From, POINT{From.x - 380, From.y + 400}, 0xF012, 1);
        const auto All = Forms();
        for (std::size_t i = 0; i < All.size(); ++i)
        {
            if (!All[i]->Visible())
                continue;
            const RECT After = WindowRect(All[i]);
            EXPECT_EQ(After.left, Before[i].left - 380) << i;
            EXPECT_EQ(After.top, Before[i].top + 400) << i;
        }
        EXPECT_EQ(Manager->DockedCount(), R.Snapshots ? 3 : 2);
    }
}

TEST_F(StickyDialogManagerTest, GroupMovedNearAFreeWindowTakesItAlong)
{
    // Only the main window is docked; the favourites window stands 40 pixels to its right.
    MoveTo(Favorites.get(), 740, 320);
    MoveTo(Snapshots.get(), 1300, 800);
    MoveTo(Control.get(), 100, 800);
    ASSERT_EQ(Level(Favorites.get()), -1);
    // The main window comes within reach of it: it is attached during the same move and moves along.
    MoveTo(Main.get(), 430, 300);
    EXPECT_EQ(Level(Favorites.get()), 1);
    EXPECT_EQ(WindowRect(Favorites.get()).left, 732);
    MoveTo(Main.get(), 430, 200);
    EXPECT_EQ(WindowRect(Favorites.get()).left, 732);
    EXPECT_EQ(WindowRect(Favorites.get()).top, 220);
}

TEST_F(StickyDialogManagerTest, AFreeWindowSnapsWithinTheDistanceAndNotBeyond)
{
    struct Case
    {
        int Left, Top;         // where the drag would put the favourites window
        int WantLeft, WantTop; // where it ends
        int WantLevel;
    };
    // The main window's right edge is at 700; the work area is the whole 1920 x 1080 screen.
    const Case Cases[] = {
        {701, 310, 702, 310, 1},                           // overlapping by a pixel: pushed out to the gap
        {710, 310, 702, 310, 1},                           // 10 pixels off
        {714, 310, 702, 310, 1},                           // 14 pixels off
        {716, 310, 716, 310, -1},                          // 16 pixels off: left where it is
        {760, 310, 760, 310, -1},   {10, 700, 0, 700, -1}, // 10 pixels from the work area's left edge: onto it
        {1710, 870, 1720, 880, -1},                        // near the bottom-right corner: into it
    };
    for (const Case& C : Cases)
    {
        MoveTo(Favorites.get(), 1200, 100); // far from everything, free
        ASSERT_EQ(Level(Favorites.get()), -1);
        MoveTo(Favorites.get(), C.Left, C.Top);
        const RECT R = WindowRect(Favorites.get());
        EXPECT_EQ(R.left, C.WantLeft) << C.Left;
        EXPECT_EQ(R.top, C.WantTop) << C.Left;
        EXPECT_EQ(Level(Favorites.get()), C.WantLevel) << C.Left;
        EXPECT_EQ(Manager->DockParent(Favorites->Handle()), C.WantLevel > 0 ? Main->Handle() : nullptr) << C.Left;
    }
}

TEST_F(StickyDialogManagerTest, ADockedWindowDraggedAwayIsFreedWithItsDependants)
{
    Manager->UpdateLayout();
    MoveTo(Favorites.get(), 702, 700);
    EXPECT_EQ(WindowRect(Favorites.get()).top, 700);
    EXPECT_EQ(Level(Favorites.get()), -1);
    EXPECT_EQ(Level(Snapshots.get()), -1);
    EXPECT_EQ(Level(Control.get()), 1);
    EXPECT_EQ(Manager->DockedCount(), 1);
    EXPECT_EQ(Manager->FreeCount(), 2);
    // The snapshots window no longer follows the main window.
    MoveTo(Main.get(), 420, 250);
    EXPECT_EQ(WindowRect(Snapshots.get()).left, 904);
    EXPECT_EQ(WindowRect(Control.get()).top, 452);
}

// A hidden window leaves the group with everything docked to it; it is not moved while hidden and
// comes back free where it was.
TEST_F(StickyDialogManagerTest, HidingUndocksAWindowAndItsDependantsAndShowingDoesNotDockAgain)
{
    Manager->UpdateLayout();
    Favorites->Hide();
    EXPECT_EQ(Level(Favorites.get()), -1);
    EXPECT_EQ(Level(Snapshots.get()), -1);
    EXPECT_EQ(Manager->DockParent(Snapshots->Handle()), nullptr);
    EXPECT_EQ(Level(Control.get()), 1);
    EXPECT_FALSE(Manager->WindowInfo(Favorites->Handle())->Visible);
    EXPECT_EQ(Manager->DockedCount(), 1);
    EXPECT_EQ(Manager->FreeCount(), 2);

    MoveTo(Main.get(), 380, 320);
    EXPECT_EQ(WindowRect(Control.get()).left, 380);
    EXPECT_EQ(WindowRect(Favorites.get()).left, 702);
    EXPECT_EQ(WindowRect(Favorites.get()).top, 300);
    EXPECT_EQ(WindowRect(Snapshots.get()).left, 904);

    Favorites->Show();
    EXPECT_TRUE(Manager->WindowInfo(Favorites->Handle())->Visible);
    EXPECT_EQ(Level(Favorites.get()), -1);
    EXPECT_EQ(WindowRect(Favorites.get()).left, 702);
    MoveTo(Main.get(), 360, 330);
    EXPECT_EQ(WindowRect(Control.get()).left, 360);
    EXPECT_EQ(WindowRect(Favorites.get()).left, 702);
    EXPECT_EQ(Level(Favorites.get()), -1);
}

TEST_F(StickyDialogManagerTest, HidingTheMainWindowFreesEveryWindowDockedToIt)
{
    Manager->UpdateLayout();
    ASSERT_EQ(Manager->DockedCount(), 3);
    Main->Hide();
    EXPECT_EQ(Level(Main.get()), 0);
    for (TDockForm* Form : {Control.get(), Favorites.get(), Snapshots.get()})
    {
        EXPECT_EQ(Level(Form), -1) << Form->Left();
        EXPECT_EQ(Manager->DockParent(Form->Handle()), nullptr) << Form->Left();
    }
    EXPECT_EQ(Manager->DockedCount(), 0);
    EXPECT_EQ(Manager->FreeCount(), 3);
}

TEST_F(StickyDialogManagerTest, ResizingTheMainWindowsRightEdgePushesItsRightNeighbours)
{
    Manager->UpdateLayout();
    Drag(Main.get(), POINT{699, 400}, POINT{739, 400}, 0xF002, 4);
    EXPECT_EQ(WindowRect(Main.get()).right, 740);
    EXPECT_EQ(WindowRect(Main.get()).left, 400);
    EXPECT_EQ(WindowRect(Favorites.get()).left, 742);
    EXPECT_EQ(WindowRect(Snapshots.get()).left, 944);
    EXPECT_EQ(WindowRect(Favorites.get()).right - WindowRect(Favorites.get()).left, 200);
    EXPECT_EQ(WindowRect(Control.get()).left, 400); // below, not to the right: stays
    EXPECT_EQ(Manager->GroupRect().right, 1144);
}

TEST_F(StickyDialogManagerTest, SizingAFreeWindowSnapsOnlyTheDraggedEdge)
{
    MoveTo(Favorites.get(), 720, 300); // 20 pixels right of the main window: free
    ASSERT_EQ(Level(Favorites.get()), -1);
    // The left edge dragged to 10 pixels from the main window snaps to the gap and docks it.
    Drag(Favorites.get(), POINT{720, 400}, POINT{710, 400}, 0xF001, 2);
    RECT R = WindowRect(Favorites.get());
    EXPECT_EQ(R.left, 702);
    EXPECT_EQ(R.right, 920);
    EXPECT_EQ(Level(Favorites.get()), 1);
    // The keyboard size command gives no edge: nothing snaps.
    MoveTo(Snapshots.get(), 1300, 300);
    const RECT Before = WindowRect(Snapshots.get());
    Drag(Snapshots.get(), POINT{1300, 400}, POINT{1290, 400}, 0xF000, 2);
    EXPECT_EQ(WindowRect(Snapshots.get()).left, Before.left);
    EXPECT_EQ(WindowRect(Snapshots.get()).right, Before.right);
}

TEST_F(StickyDialogManagerTest, AFreedWindowDropsOutBeforeTheManagerTouchesItAgain)
{
    Manager->UpdateLayout();
    const HWND Gone = Snapshots->Handle();
    Snapshots.reset();
    EXPECT_EQ(Manager->WindowInfo(Gone), nullptr);
    EXPECT_EQ(Manager->DockedCount(), 2);
    EXPECT_EQ(Manager->FreeCount(), 0);
    MoveTo(Main.get(), 450, 320);
    EXPECT_EQ(WindowRect(Favorites.get()).left, 752);
    // The favourites window goes too, and then the manager; neither writes into a freed form.
    Favorites.reset();
    MoveTo(Main.get(), 460, 320);
    EXPECT_EQ(WindowRect(Control.get()).left, 460);
    Manager.reset();
    EXPECT_FALSE(Main->FOnSysCommand);
    EXPECT_FALSE(Control->FOnWindowPosChanging);
}

TEST_F(StickyDialogManagerTest, RegisteringTwiceKeepsTheFirstSavedHandlers)
{
    Manager.reset();
    int OwnSysCommands = 0;
    const TStickyMessageHandler Own = [&](HWND Window, TMessage& Message) {
        ++OwnSysCommands;
        Message.Result = DefWindowProc(Window, Message.Msg, Message.WParam, Message.LParam);
    };
    Favorites->FOnSysCommand = Own;
    Manager = std::make_unique<CStickyDialogManager>();
    for (int i = 0; i < 2; ++i)
    {
        auto Handlers = Favorites->Handlers();
        Manager->RegisterStickyWindow(Favorites.get(), &Handlers, false);
        auto MainHandlers = Main->Handlers();
        Manager->RegisterStickyWindow(Main.get(), &MainHandlers, true);
    }
    MoveTo(Favorites.get(), 710, 310);
    EXPECT_EQ(OwnSysCommands, 1);
    EXPECT_EQ(WindowRect(Favorites.get()).left, 702);
    EXPECT_EQ(Level(Favorites.get()), 1);
    // Registered again while docked: it starts free.
    auto Handlers = Favorites->Handlers();
    Manager->RegisterStickyWindow(Favorites.get(), &Handlers, false);
    EXPECT_EQ(Level(Favorites.get()), -1);
    // Its window made anew, it registers under the new handle and still passes on to its own.
    const HWND OldHandle = Favorites->Handle();
    Favorites->DestroyHandle();
    Favorites->Hide();
    Favorites->Show();
    PumpApplication();
    ASSERT_TRUE(IsWindowVisible(Favorites->Handle()));
    Manager->RegisterStickyWindow(Favorites.get(), &Handlers, false);
    ASSERT_NE(Favorites->Handle(), OldHandle);
    EXPECT_EQ(Manager->WindowInfo(OldHandle), nullptr);
    ASSERT_NE(Manager->WindowInfo(Favorites->Handle()), nullptr);
    MoveTo(Favorites.get(), 1200, 600);
    EXPECT_EQ(OwnSysCommands, 2);
    EXPECT_EQ(WindowRect(Favorites.get()).left, 1200);
    Manager.reset();
    EXPECT_TRUE(Favorites->FOnSysCommand == Own);
    EXPECT_FALSE(Favorites->FOnWindowPosChanging);
}

TEST_F(StickyDialogManagerTest, HeadlessPictureOfTheDockedGroupAfterADrag)
{
    Manager->UpdateLayout();
    MoveTo(Main.get(), 300, 200);
    const RECT Group = Manager->GroupRect();
    ASSERT_EQ(Group.left, 300);
    ASSERT_EQ(Group.top, 200);
    // The screen under the group, put together from the windows' pictures.
    TBitmap Picture;
    Picture.SetSize(Group.right - Group.left, Group.bottom - Group.top);
    Picture.Canvas()->Brush()->SetColor(clWhite);
    Picture.Canvas()->FillRect(TRect(0, 0, Picture.Width(), Picture.Height()));
    for (TDockForm* Form : Forms())
    {
        const RECT R = WindowRect(Form);
        for (int y = 0; y < R.bottom - R.top; ++y)
            for (int x = 0; x < R.right - R.left; ++x)
            {
                std::uint32_t Rgb = 0;
                ASSERT_TRUE(display::WindowPixel(Form->Handle(), x, y, Rgb));
                Picture.Canvas()->SetPixels(R.left - Group.left + x, R.top - Group.top + y,
                                            static_cast<TColor>(((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | (Rgb >> 16)));
            }
    }
    // Each window's colour inside it, the white gap of 2 pixels between neighbours.
    EXPECT_EQ(Picture.Canvas()->Pixels(150, 100), clNavy);
    EXPECT_EQ(Picture.Canvas()->Pixels(150, 250), clMaroon);
    EXPECT_EQ(Picture.Canvas()->Pixels(400, 100), clGreen);
    EXPECT_EQ(Picture.Canvas()->Pixels(600, 100), clPurple);
    EXPECT_EQ(Picture.Canvas()->Pixels(300, 100), clWhite);
    EXPECT_EQ(Picture.Canvas()->Pixels(301, 100), clWhite);
    EXPECT_EQ(Picture.Canvas()->Pixels(150, 201), clWhite);
    TPngImage Png;
    Png.Assign(&Picture);
    const std::string Path = ::testing::TempDir() + "/docked_group.png";
    Png.SaveToFile(Path);
    EXPECT_GT(std::filesystem::file_size(Path), 500u);
}
} // namespace
