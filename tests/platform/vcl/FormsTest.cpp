#include "ControlTestSupport.h"
#include "display/Display.h"
#include "support/ChildProcess.h"
#include "vcl/ShortCuts.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TApplication.h"
#include "vcl/TCanvas.h"
#include "vcl/TComboBox.h"
#include "vcl/TCustomControl.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TGraphicControl.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TPopupMenuWindow.h"
#include "vcl/TTimer.h"
#include "win/Activation.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
class FormsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }
    void TearDown() override
    {
        Application->OnMessage = nullptr;
        Application->ProcessMessages();
    }
};

// A button-like control: a click sets its form's ModalResult.
class TTestButton : public TCustomControl
{
public:
    explicit TTestButton(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
    TModalResult ModalResult = mrNone;

protected:
    void Click() override
    {
        TCustomControl::Click();
        if (TCustomForm* Form = GetParentForm(); Form && ModalResult != mrNone)
            Form->SetModalResult(ModalResult);
    }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// A control that counts its clicks.
class TCountingButton : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;
    int Clicks = 0;

protected:
    void Click() override
    {
        TCustomControl::Click();
        ++Clicks;
    }
};

class TTestBox : public TGraphicControl
{
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// Handles messages until Done or the step budget is spent (a wait with ProcessMessages inside).
template <class F>
bool WaitUntil(F Done)
{
    for (int I = 0; I < 2000 && !Done(); ++I)
    {
        Application->ProcessMessages();
        if (!Done())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return Done();
}

void Click(TControl* Control)
{
    const TPoint P = Control->ClientToScreen(TPoint(Control->Width() / 2, Control->Height() / 2));
    WinInput::InjectMouseMove(P.x, P.y);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
    WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
}

void Press(UINT Key)
{
    WinInput::InjectKey(Key, true);
    WinInput::InjectKey(Key, false);
}
} // namespace

TEST_F(FormsTest, ProcessMessagesNestedThreeDeepKeepsTimersAndPostedMessagesFlowing)
{
    TTimer Timer(nullptr);
    int Ticks = 0;
    Timer.SetInterval(10);
    Timer.SetOnTimer([&](TObject*) { ++Ticks; });
    std::vector<int> Posted;
    bool Inner = false;
    // Each level posts work that opens the next wait; the innermost waits for timer ticks and
    // for work posted while it runs.
    std::function<void(int)> Level = [&](int Depth) {
        if (Depth == 3)
        {
            const int Start = Ticks;
            PostWorkToThread(GetCurrentThreadId(), [&] { Posted.push_back(3); });
            Inner = WaitUntil([&] { return Ticks >= Start + 3 && !Posted.empty() && Posted.back() == 3; });
            return;
        }
        bool Done = false;
        PostWorkToThread(GetCurrentThreadId(), [&, Depth] {
            Posted.push_back(Depth);
            Level(Depth + 1);
            Done = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return Done; }));
    };
    Level(0);
    EXPECT_TRUE(Inner);
    EXPECT_EQ(Posted, (std::vector<int>{0, 1, 2, 3}));
}

// A control that asks for its next paint while it paints, as the video window does for each
// new picture: a pass of ProcessMessages paints it once and returns, the paint it asked for left
// for the next pass. The passes run in a process of their own, so that a pass that never ends
// fails the test rather than hanging it. 0 when each pass painted once; what went wrong otherwise
// on standard output.
QEL_CHILD_MAIN(RepaintingWindowPasses)
{
    display::UseHeadless(SIZE{1024, 768});
    TForm Form(nullptr);
    Form.SetBounds(10, 10, 200, 150);
    auto* Picture = new control_tests::TRepaintingControl(&Form);
    Picture->SetParent(&Form);
    Picture->SetBounds(0, 0, 200, 150);
    Form.Show();
    bool Good = true;
    for (int Pass = 1; Pass <= 3; ++Pass)
    {
        const int Before = Picture->Paints;
        Application->ProcessMessages();
        if (Picture->Paints != Before + 1)
        {
            std::cout << "pass " << Pass << " painted " << Picture->Paints - Before << " times" << std::endl;
            Good = false;
        }
    }
    Form.Hide();
    Application->ProcessMessages();
    return Good ? 0 : 1;
}

TEST_F(FormsTest, ProcessMessagesEndsThoughAWindowAsksForRepaintsWithoutEnd)
{
    const pid_t Child = testing_support::SpawnChild("RepaintingWindowPasses");
    ASSERT_GT(Child, 0);
    // Three passes take milliseconds; a pass that paints on and on never returns.
    EXPECT_EQ(testing_support::WaitChildFor(Child, 60), 0) << "a pass of the messages did not end";
}

TEST_F(FormsTest, MessageHookStackLastPushedSeesFirstAndHandledStopsDispatch)
{
    // The program keeps a stack of saved handlers: a push saves OnMessage and installs a new one.
    std::vector<TMessageEvent> Saved;
    auto Push = [&](TMessageEvent Handler) {
        Saved.push_back(Application->OnMessage);
        Application->OnMessage = Handler;
    };
    auto Pop = [&] {
        Application->OnMessage = Saved.back();
        Saved.pop_back();
    };
    TForm Form(nullptr);
    Form.HandleNeeded();
    std::vector<String> Seen;
    int Dispatched = 0;
    Form.SetWindowProc([&](TMessage& M) {
        if (M.Msg == WM_USER + 5)
            ++Dispatched;
        Form.WndProc(M);
    });
    Push([&](MSG& M, bool&) {
        if (M.message == WM_USER + 5)
            Seen.push_back("outer");
    });
    Push([&](MSG& M, bool& Handled) {
        if (M.message == WM_USER + 5)
        {
            Seen.push_back("inner");
            Handled = M.wParam == 1;
        }
    });
    PostMessage(Form.Handle(), WM_USER + 5, 1, 0);
    Application->ProcessMessages();
    EXPECT_EQ(Seen, (std::vector<String>{"inner"}));
    EXPECT_EQ(Dispatched, 0);
    Pop();
    PostMessage(Form.Handle(), WM_USER + 5, 1, 0);
    Application->ProcessMessages();
    EXPECT_EQ(Seen, (std::vector<String>{"inner", "outer"}));
    EXPECT_EQ(Dispatched, 1);
    Pop();
    EXPECT_FALSE(Application->OnMessage);
}

TEST_F(FormsTest, ModalDialogInsideNestedWaitReturnsTheButtonsModalResult)
{
    struct Case
    {
        bool RefuseFirst;   // OnCloseQuery says no once
        bool KeepOpenFirst; // the click handler resets ModalResult to mrNone once
    };
    for (const Case& C : {Case{false, false}, Case{true, false}, Case{false, true}})
    {
        auto Dialog = std::make_unique<TForm>(nullptr);
        Dialog->SetBounds(100, 100, 200, 150);
        auto* Ok = new TTestButton(Dialog.get());
        Ok->SetParent(Dialog.get());
        Ok->SetBounds(20, 20, 80, 30);
        Ok->ModalResult = mrOk;
        int Queries = 0, Clicks = 0;
        Dialog->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = !(C.RefuseFirst && Queries++ == 0); };
        Ok->OnClick = [&](TObject*) {
            if (C.KeepOpenFirst && Clicks++ == 0)
                Ok->ModalResult = mrNone;
            else
                Ok->ModalResult = mrOk;
        };
        int Result = -1;
        bool Done = false;
        bool StillOpenAfterFirst = false;
        // Timers open the dialog from inside the wait below and click its button.
        TTimer Opener(nullptr), Clicker(nullptr);
        Opener.SetInterval(10);
        Opener.SetOnTimer([&](TObject*) {
            Opener.SetEnabled(false);
            Result = Dialog->ShowModal();
            Done = true;
        });
        int Step = 0;
        Clicker.SetInterval(40);
        Clicker.SetOnTimer([&](TObject*) {
            if (++Step == 1)
                Click(Ok);

            else
            {
                Clicker.SetEnabled(false);
                StillOpenAfterFirst = Dialog->Visible();
                if (StillOpenAfterFirst)
                    Click(Ok);
            }
        });
        ASSERT_TRUE(WaitUntil([&] { return Done; }));
        EXPECT_EQ(Result, mrOk);
        EXPECT_FALSE(Dialog->Visible());
        EXPECT_EQ(StillOpenAfterFirst, C.RefuseFirst || C.KeepOpenFirst);
    }
}

// While a dialog runs modal, no click reaches another window of the program: not a form's
// control, not a control that was made a window of its own (as the picture panel in full screen).
// Both take clicks again after the dialog.
TEST_F(FormsTest, ModalDialogKeepsClicksFromTheOtherWindows)
{
    TForm Main(nullptr);
    Main.SetBounds(100, 100, 300, 200);
    auto* MainButton = new TTestButton(&Main);
    MainButton->SetParent(&Main);
    MainButton->SetBounds(10, 10, 60, 30);
    int MainClicks = 0;
    MainButton->OnClick = [&](TObject*) { ++MainClicks; };
    Main.Show();
    // A control of a hidden form, moved out to a window of its own on the desktop.
    TForm Holder(nullptr);
    auto* Loose = new TTestButton(&Holder);
    Loose->SetParent(&Holder);
    Loose->SetBounds(0, 0, 100, 50);
    int LooseClicks = 0;
    Loose->OnClick = [&](TObject*) { ++LooseClicks; };
    ::SetParent(Loose->Handle(), GetDesktopWindow());
    SetWindowPos(Loose->Handle(), HWND_TOP, 600, 100, 100, 50, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Application->ProcessMessages();

    TForm Dialog(&Main);
    Dialog.SetBounds(200, 400, 200, 100);
    auto* Ok = new TTestButton(&Dialog);
    Ok->SetParent(&Dialog);
    Ok->SetBounds(20, 20, 80, 30);
    Ok->ModalResult = mrOk;
    bool Checked = false;
    TTimer Steps(nullptr);
    Steps.SetInterval(30);
    int Step = 0;
    Steps.SetOnTimer([&](TObject*) {
        if (++Step == 1)
        {
            Click(MainButton);
            Click(Loose);
            return;
        }
        Steps.SetEnabled(false);
        Checked = true;
        EXPECT_EQ(MainClicks, 0);
        EXPECT_EQ(LooseClicks, 0);
        EXPECT_FALSE(IsWindowEnabled(Main.Handle()));
        EXPECT_FALSE(IsWindowEnabled(Loose->Handle()));
        EXPECT_EQ(GetActiveWindow(), Dialog.Handle());
        Click(Ok);
    });
    EXPECT_EQ(Dialog.ShowModal(), mrOk);
    EXPECT_TRUE(Checked);
    EXPECT_TRUE(IsWindowEnabled(Main.Handle()));
    EXPECT_TRUE(IsWindowEnabled(Loose->Handle()));
    Click(MainButton);
    Click(Loose);
    EXPECT_TRUE(WaitUntil([&] { return MainClicks == 1 && LooseClicks == 1; }));
    ::SetParent(Loose->Handle(), Holder.Handle());
}

TEST_F(FormsTest, CloseQueryRefusalKeepsTheForm)
{
    TForm Form(nullptr);
    bool Allow = false;
    int Closed = 0;
    Form.OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = Allow; };
    Form.OnClose = [&](TObject*, TCloseAction& Action) {
        ++Closed;
        Action = caHide;
    };
    Form.Show();
    Form.Close();
    EXPECT_TRUE(Form.Visible());
    EXPECT_EQ(Closed, 0);
    Allow = true;
    Form.Close();
    EXPECT_FALSE(Form.Visible());
    EXPECT_EQ(Closed, 1);
}

TEST_F(FormsTest, ActionEnablingReachesLinkedControlAndMenuItem)
{
    TForm Form(nullptr);
    auto* List = new TActionList(&Form);
    auto* Act = new TAction(&Form);
    Act->SetActionList(List);
    Act->SetCaption("Record");
    Act->SetShortCut(TextToShortCut("Ctrl+R"));
    int Runs = 0;
    bool Allowed = true;
    Act->OnExecute = [&](TObject*) { ++Runs; };
    Act->OnUpdate = [&](TObject*) { Act->SetEnabled(Allowed); };
    auto* Button = new TTestButton(&Form);
    Button->SetParent(&Form);
    Button->SetAction(Act);
    TPopupMenu Menu(nullptr);
    auto* Item = new TMenuItem(&Menu);
    Menu.Items()->Add(Item);
    Item->SetAction(Act);
    EXPECT_EQ(Button->Caption(), "Record");
    EXPECT_EQ(Item->Caption(), "Record");
    EXPECT_EQ(Item->ShortCut(), scCtrl | 'R');

    Act->SetEnabled(false);
    EXPECT_FALSE(Button->Enabled());
    EXPECT_FALSE(Item->Enabled());
    Allowed = false;
    EXPECT_FALSE(Act->Execute());
    Allowed = true;
    Act->Update();
    EXPECT_TRUE(Button->Enabled());
    EXPECT_TRUE(Item->Enabled());
    Item->Click();
    EXPECT_TRUE(Act->Execute());
    EXPECT_EQ(Runs, 2);

    // A caption the control was given after the link stays through the action's changes; a
    // linked one follows.
    Button->SetCaption("");
    Act->SetEnabled(false);
    Act->SetCaption("Recording");
    EXPECT_EQ(Button->Caption(), "");
    EXPECT_FALSE(Button->Enabled());
    EXPECT_EQ(Item->Caption(), "Recording");
}

TEST_F(FormsTest, AlignLaysOutPanelsAndFollowsResize)
{
    TForm Form(nullptr);
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(0, 0, 400, 300);
    auto Make = [&](TAlign Align, int Size) {
        auto* Box = new TTestBox(&Form);
        Box->SetBounds(0, 0, Size, Size);
        Box->SetParent(&Form);
        Box->SetAlign(Align);
        return Box;
    };
    TControl* Top = Make(alTop, 40);
    TControl* Bottom = Make(alBottom, 30);
    TControl* Left = Make(alLeft, 50);
    TControl* Right = Make(alRight, 60);
    TControl* Client = Make(alClient, 10);
    auto* Anchored = new TTestBox(&Form);
    Anchored->SetParent(&Form);
    Anchored->SetBounds(350, 250, 20, 20);
    Anchored->SetAnchors(TAnchors{akRight, akBottom});

    struct Expect
    {
        TControl* Control;
        TRect Bounds;
    };
    for (const Expect& E : {Expect{Top, TRect(0, 0, 400, 40)}, Expect{Bottom, TRect(0, 270, 400, 300)},
                            Expect{Left, TRect(0, 40, 50, 270)}, Expect{Right, TRect(340, 40, 400, 270)},
                            Expect{Client, TRect(50, 40, 340, 270)}})
        EXPECT_EQ(E.Control->BoundsRect(), E.Bounds);
    Form.SetBounds(0, 0, 500, 400);
    EXPECT_EQ(Client->BoundsRect(), TRect(50, 40, 440, 370));
    EXPECT_EQ(Right->BoundsRect(), TRect(440, 40, 500, 370));
    EXPECT_EQ(Anchored->BoundsRect(), TRect(450, 350, 470, 370));
}

// Inside a bevelled panel an anchored child keeps its distance to the edges however often its
// siblings make the panel realign; it moves only when the panel's size changes.
TEST_F(FormsTest, AnchorsInAFramedPanelHoldAcrossRealigns)
{
    TForm Form(nullptr);
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(0, 0, 400, 300);
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(0, 0, 300, 200);
    auto* Anchored = new TTestBox(&Form);
    Anchored->SetParent(Panel);
    Anchored->SetAnchors(TAnchors{akLeft, akRight, akBottom});
    Anchored->SetBounds(10, 150, 280, 50);
    auto* Sibling = new TTestBox(&Form);
    Sibling->SetParent(Panel);
    for (int I = 0; I < 4; ++I)
        Sibling->SetBounds(I, 0, 10, 10);
    EXPECT_EQ(Anchored->BoundsRect(), TRect(10, 150, 290, 200));
    Panel->SetBounds(0, 0, 340, 240);
    EXPECT_EQ(Anchored->BoundsRect(), TRect(10, 190, 330, 240));
}

// A form centred on its owner or on the screen opens whole on the work area,
// however near an edge the window it is centred on stands; a form larger than the work area keeps
// its left and top edges on the work area's.
TEST_F(FormsTest, CentredFormOpensWholeOnTheWorkArea)
{
    struct Case
    {
        TPosition Position;
        TRect Owner;
        int Width, Height;
        TPoint Expected;
    };
    const Case Cases[] = {
        {poOwnerFormCenter, Bounds(300, 300, 400, 200), 200, 100, TPoint(400, 350)},
        {poOwnerFormCenter, Bounds(0, 600, 454, 90), 606, 288, TPoint(0, 480)},
        {poOwnerFormCenter, Bounds(800, -50, 224, 100), 400, 300, TPoint(624, 0)},
        {poOwnerFormCenter, Bounds(-100, 100, 300, 300), 400, 200, TPoint(0, 150)},
        {poScreenCenter, Bounds(0, 0, 10, 10), 1200, 300, TPoint(0, 234)},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(static_cast<int>(C.Position));
        TForm Owner(nullptr);
        Owner.SetBounds(C.Owner.left, C.Owner.top, C.Owner.Width(), C.Owner.Height());
        auto* Form = new TForm(&Owner);
        Form->SetPosition(C.Position);
        Form->SetBounds(0, 0, C.Width, C.Height);
        Form->Show();
        RECT R{};
        GetWindowRect(Form->Handle(), &R);
        EXPECT_EQ(TPoint(R.left, R.top), C.Expected);
        EXPECT_EQ(R.right - R.left, C.Width);
    }
}

TEST_F(FormsTest, TabMovesFocusInTabOrder)
{
    TForm Form(nullptr);
    Form.SetBounds(10, 10, 300, 200);
    std::vector<TTestButton*> Buttons;
    for (int I = 0; I < 3; ++I)
    {
        auto* B = new TTestButton(&Form);
        B->SetParent(&Form);
        B->SetBounds(10 + I * 60, 10, 50, 30);
        Buttons.push_back(B);
    }
    Buttons[2]->SetTabOrder(0); // order: 2, 0, 1
    Buttons[1]->SetTabStop(false);
    Form.Show();
    Application->ProcessMessages();
    EXPECT_TRUE(Buttons[2]->Focused());
    Press(VK_TAB);
    Application->ProcessMessages();
    EXPECT_TRUE(Buttons[0]->Focused());
    Press(VK_TAB);
    Application->ProcessMessages();
    EXPECT_TRUE(Buttons[2]->Focused());
    EXPECT_EQ(Form.ActiveControl(), Buttons[2]);
}

TEST_F(FormsTest, FormWithChildrenRendersThemWherePlaced)
{
    TForm Form(nullptr);
    Form.SetBorderStyle(bsSingle);
    Form.SetBounds(50, 50, 200, 160);
    Form.SetColor(clWhite);
    auto* Win = new TTestButton(&Form);
    Win->SetParent(&Form);
    Win->SetBounds(10, 10, 40, 30);
    Win->SetColor(clRed);
    auto* Graphic = new TTestBox(&Form);
    Graphic->SetParent(&Form);
    Graphic->SetBounds(100, 60, 30, 20);
    Graphic->SetColor(clBlue);
    Form.Show();
    Form.Repaint();
    Win->Repaint();
    Application->ProcessMessages();
    const TPoint Off = Form.ClientOffset();
    std::uint32_t Rgb = 0;
    struct Probe
    {
        int X, Y;
        std::uint32_t Rgb;
    };
    for (const Probe& P : {Probe{15, 15, 0xFF0000}, Probe{105, 65, 0x0000FF}, Probe{70, 100, 0xFFFFFF}})
    {
        ASSERT_TRUE(display::WindowPixel(Form.Handle(), Off.x + P.X, Off.y + P.Y, Rgb));
        EXPECT_EQ(Rgb, P.Rgb) << P.X << "," << P.Y;
    }
    const String Png = ::testing::TempDir() + "/form.png";
    EXPECT_TRUE(display::SaveWindowImage(Form.Handle(), Png));
}

TEST_F(FormsTest, PopupMenuItemChosenWithKeys)
{
    TPopupMenu Menu(nullptr);
    std::vector<String> Clicked;
    for (const char* Caption : {"First", "-", "Second", "Third"})
    {
        auto* Item = new TMenuItem(&Menu);
        Item->SetCaption(Caption);
        Item->OnClick = [&Clicked, Caption](TObject*) { Clicked.push_back(Caption); };
        Menu.Items()->Add(Item);
    }
    Menu.Items()->Items(3)->SetEnabled(false);
    int Popups = 0;
    Menu.OnPopup = [&](TObject*) { ++Popups; };
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 100, 100);
    Form.Show();
    // Down, Down skips the separator; Down skips the disabled item and wraps; Up comes back.
    for (UINT Key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN})
        Press(Key);
    Menu.Popup(200, 200);
    EXPECT_EQ(Popups, 1);
    EXPECT_EQ(Clicked, (std::vector<String>{"Second"}));
    Press(VK_ESCAPE);
    Menu.Popup(200, 200);
    EXPECT_EQ(Clicked.size(), 1u);
}

// A message the menu dispatches may run a wait that pumps the thread's messages itself (a tuning
// does): a key pressed meanwhile stays for the menu, which the first Escape then ends.
TEST_F(FormsTest, PopupMenuKeepsItsKeysFromAWaitThatPumpsMessages)
{
    TPopupMenu Menu(nullptr);
    auto* Item = new TMenuItem(&Menu);
    Item->SetCaption("Only");
    Menu.Items()->Add(Item);
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 100, 100);
    Form.Show();
    int KeysTakenByTheWait = 0;
    TTimer Wait(nullptr);
    Wait.SetInterval(10);
    Wait.SetOnTimer([&](TObject*) {
        Wait.SetEnabled(false);
        Press(VK_ESCAPE);
        for (int I = 0; I < 20; ++I)
        {
            MSG Msg;
            while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
            {
                if (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST)
                    ++KeysTakenByTheWait;
                TranslateMessage(&Msg);
                DispatchMessage(&Msg);
            }
            Sleep(5);
        }
    });
    // Ends the menu should the key have gone astray, so that a failure does not hang.
    bool EndedByTheGuard = false;
    TTimer Guard(nullptr);
    Guard.SetInterval(3000);
    Guard.SetOnTimer([&](TObject*) {
        Guard.SetEnabled(false);
        EndedByTheGuard = true;
        Menu.CloseMenu();
    });
    Menu.Popup(200, 200);
    EXPECT_EQ(KeysTakenByTheWait, 0);
    EXPECT_FALSE(EndedByTheGuard);
}

// A menu window that keeps itself in a list while it exists.
class TListedMenuWindow : public TPopupMenuWindow
{
public:
    TListedMenuWindow(TMenuItem* AItems, TCustomImageList* AImages, std::vector<TPopupMenuWindow*>& Open)
        : TPopupMenuWindow(AItems, AImages), FOpen(Open)
    {
        FOpen.push_back(this);
    }
    ~TListedMenuWindow() override { FOpen.erase(std::find(FOpen.begin(), FOpen.end(), this)); }

private:
    std::vector<TPopupMenuWindow*>& FOpen;
};

// A popup menu that keeps a look at the windows it shows, and at those still open.
class TWatchedPopupMenu : public TPopupMenu
{
public:
    using TPopupMenu::TPopupMenu;
    std::vector<TPopupMenuWindow*> Shown;
    std::vector<TPopupMenuWindow*> Open;

protected:
    std::unique_ptr<TPopupMenuWindow> CreatePopupWindow(TMenuItem* AItems, TCustomImageList* AImages) override
    {
        auto Window = std::make_unique<TListedMenuWindow>(AItems, AImages, Open);
        Shown.push_back(Window.get());
        return Window;
    }
};

// A submenu opens right of its item, or left of its menu when the screen's right edge leaves no
// room there, and moves up when it does not fit below; the menu itself stays on the screen.
TEST_F(FormsTest, PopupSubmenuOpensOnTheSideWithRoom)
{
    TWatchedPopupMenu Menu(nullptr);
    auto* Channels = new TMenuItem(&Menu);
    Channels->SetCaption("Channels");
    Menu.Items()->Add(Channels);
    for (int I = 0; I < 12; ++I)
    {
        auto* Item = new TMenuItem(&Menu);
        Item->SetCaption("Channel " + std::to_string(I + 1));
        Channels->Add(Item);
    }
    auto* Other = new TMenuItem(&Menu);
    Other->SetCaption("Always on top");
    Menu.Items()->Add(Other);
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 100, 100);
    Form.Show();
    const TRect Work(0, 0, 1024, 768);
    auto Inside = [&](const TRect& R) {
        return R.left >= Work.left && R.top >= Work.top && R.right <= Work.right && R.bottom <= Work.bottom;
    };

    enum class Side
    {
        Right,
        Left
    };
    struct Case
    {
        int X, Y;
        Side Opens;
        bool MovedUp;
    };
    for (const Case C : {Case{100, 100, Side::Right, false}, Case{1000, 100, Side::Left, false},
                         Case{1000, 740, Side::Left, true}, Case{100, 600, Side::Right, true}})
    {
        SCOPED_TRACE(std::to_string(C.X) + "," + std::to_string(C.Y));
        Menu.Shown.clear();
        TRect Parent, Submenu, Item;
        TTimer Look(nullptr);
        Look.SetInterval(10);
        int Looks = 0;
        Look.SetOnTimer([&](TObject*) {
            if (Menu.Shown.size() < 2 && ++Looks < 300)
                return;
            Look.SetEnabled(false);
            if (Menu.Shown.size() == 2)
            {
                Parent = Menu.Shown[0]->BoundsRect();
                Submenu = Menu.Shown[1]->BoundsRect();
                const TRect R = Menu.Shown[0]->ItemRect(0);
                Item = TRect(Menu.Shown[0]->ClientToScreen(TPoint(R.left, R.top)),
                             Menu.Shown[0]->ClientToScreen(TPoint(R.right, R.bottom)));
            }
            Menu.CloseMenu();
        });
        for (UINT Key : {VK_DOWN, VK_RIGHT})
            Press(Key);
        Menu.Popup(C.X, C.Y);
        ASSERT_EQ(Menu.Shown.size(), 2u);
        EXPECT_TRUE(Inside(Parent));
        EXPECT_TRUE(Inside(Submenu));
        if (C.Opens == Side::Right)
            EXPECT_EQ(Submenu.left, Item.right);
        else
            EXPECT_EQ(Submenu.right, Item.left);
        if (C.MovedUp)
            EXPECT_EQ(Submenu.bottom, Work.bottom);
        else
            EXPECT_EQ(Submenu.top, Item.top - 2);
    }
}

// The pointer resting on an item with a submenu opens it after the menu show delay (400 ms), as on
// the desktop; resting on another item closes it again (and opens that item's submenu). A pointer
// that only passes over an item opens nothing, and one that crosses another item on its way into
// the open submenu keeps it.
TEST_F(FormsTest, PopupSubmenuFollowsThePointerAfterTheShowDelay)
{
    TWatchedPopupMenu Menu(nullptr);
    auto AddItem = [&Menu](TMenuItem* Parent, const char* Caption) {
        auto* Item = new TMenuItem(&Menu);
        Item->SetCaption(Caption);
        Parent->Add(Item);
        return Item;
    };
    TMenuItem* Channels = AddItem(Menu.Items(), "Channels");
    for (const char* Caption : {"Channel 1", "Channel 2", "Channel 3"})
        AddItem(Channels, Caption);
    TMenuItem* Volume = AddItem(Menu.Items(), "Volume");
    for (const char* Caption : {"Volume below", "Volume above"})
        AddItem(Volume, Caption);
    AddItem(Menu.Items(), "Always on top");
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 100, 100);
    Form.Show();

    auto MoveOnto = [](TPopupMenuWindow* Window, int Index) {
        const TRect R = Window->ItemRect(Index);
        const TPoint P = Window->ClientToScreen(TPoint((R.left + R.right) / 2, (R.top + R.bottom) / 2));
        WinInput::InjectMouseMove(P.x, P.y);
    };
    // What the submenu shows: the items of the open one (null when none is open).
    auto Submenu = [&Menu]() -> TMenuItem* { return Menu.Open.size() == 2 ? Menu.Open[1]->MenuItems() : nullptr; };
    enum class Step
    {
        Pass,
        Rest,
        Crossing,
        ToVolume,
        Away,
        Done
    };
    Step At = Step::Pass;
    ULONGLONG Since = 0;
    std::vector<ULONGLONG> Delays; // from each rest to its submenu's change
    TMenuItem* AfterPass = nullptr;
    TMenuItem* AfterCrossing = nullptr;
    int HighlightAfterCrossing = -1;
    int SubmenuHighlight = 0;
    TTimer Look(nullptr);
    Look.SetInterval(10);
    Look.SetOnTimer([&](TObject*) {
        if (Menu.Open.empty())
            return;
        TPopupMenuWindow* Root = Menu.Open[0];
        const ULONGLONG Now = GetTickCount64();
        switch (At)
        {
        case Step::Pass:
            // Over "Channels" and at once on to "Always on top".
            MoveOnto(Root, 0);
            MoveOnto(Root, 2);
            Since = Now;
            At = Step::Rest;
            break;
        case Step::Rest:
            if (Now - Since < 700)
                return;
            AfterPass = Submenu();
            MoveOnto(Root, 0);
            Since = Now;
            At = Step::Crossing;
            break;
        case Step::Crossing:
            if (Submenu() != Channels)
                return;
            Delays.push_back(Now - Since);
            SubmenuHighlight = Menu.Open[1]->Selected();
            // Across "Volume" into the open submenu, before the delay is out.
            MoveOnto(Root, 1);
            MoveOnto(Menu.Open[1], 0);
            Since = Now;
            At = Step::ToVolume;
            break;
        case Step::ToVolume:
            if (Now - Since < 700)
                return;
            AfterCrossing = Submenu();
            HighlightAfterCrossing = Root->Selected();
            MoveOnto(Root, 1);
            Since = Now;
            At = Step::Away;
            break;
        case Step::Away:
            if (Submenu() != Volume)
                return;
            Delays.push_back(Now - Since);
            MoveOnto(Root, 2);
            Since = Now;
            At = Step::Done;
            break;
        case Step::Done:
            if (Menu.Open.size() != 1)
                return;
            Delays.push_back(Now - Since);
            Look.SetEnabled(false);
            Menu.CloseMenu();
            break;
        }
    });
    // Ends the menu should a submenu never come, so that a failure does not hang.
    TTimer Guard(nullptr);
    Guard.SetInterval(10000);
    Guard.SetOnTimer([&](TObject*) {
        Guard.SetEnabled(false);
        Menu.CloseMenu();
    });
    Menu.Popup(200, 200);
    EXPECT_EQ(AfterPass, nullptr);
    EXPECT_EQ(SubmenuHighlight, -1);
    EXPECT_EQ(AfterCrossing, Channels);
    EXPECT_EQ(HighlightAfterCrossing, 0);
    ASSERT_EQ(Delays.size(), 3u) << "the submenus did not follow the pointer";
    for (const ULONGLONG Delay : Delays)
    {
        EXPECT_GE(Delay, 400u);
        EXPECT_LT(Delay, 5000u);
    }
}

// A key that is the shortcut of an item of the popup menu of the focused control, or of one of its
// parents, runs that item once; a disabled item's shortcut runs nothing.
TEST_F(FormsTest, PopupMenuShortCutsReachTheFocusedControlAndItsParents)
{
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 200);
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(0, 0, 200, 200);
    auto* Inner = new TTestButton(&Form);
    Inner->SetParent(Panel);
    Inner->SetBounds(10, 10, 80, 30);
    TPopupMenu Menu(nullptr);
    std::vector<String> Clicked;
    for (const char* Caption : {"F2", "Del"})
    {
        auto* Item = new TMenuItem(&Menu);
        Item->SetCaption(Caption);
        Item->SetShortCut(TextToShortCut(Caption));
        Item->OnClick = [&Clicked, Caption](TObject*) { Clicked.push_back(Caption); };
        Menu.Items()->Add(Item);
    }
    Menu.Items()->Items(1)->SetEnabled(false);
    Panel->SetPopupMenu(&Menu);
    Form.Show();
    Application->ProcessMessages();
    Inner->SetFocus();
    ASSERT_EQ(GetFocus(), Inner->Handle());
    for (UINT Key : {VK_F2, VK_DELETE, VK_F7})
        Press(Key);
    Application->ProcessMessages();
    EXPECT_EQ(Clicked, (std::vector<String>{"F2"}));
}

TEST_F(FormsTest, ShortCutTextRoundTrip)
{
    struct Case
    {
        const char* Text;
        TShortCut Value;
    };
    for (const Case& C : {Case{"Ctrl+P", static_cast<TShortCut>(scCtrl | 'P')}, Case{"F2", VK_F2},
                          Case{"Del", VK_DELETE}, Case{"Ctrl+Up", static_cast<TShortCut>(scCtrl | VK_UP)},
                          Case{"Ctrl+Num +", static_cast<TShortCut>(scCtrl | VK_ADD)},
                          Case{"Shift+Alt+F12", static_cast<TShortCut>(scShift | scAlt | VK_F12)}})
    {
        EXPECT_EQ(TextToShortCut(C.Text), C.Value) << C.Text;
        EXPECT_EQ(ShortCutToText(C.Value), C.Text);
    }
    EXPECT_EQ(TextToShortCut("Ctrl+Num+"), static_cast<TShortCut>(scCtrl | VK_ADD));
    EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), 0);
}

// When a modal dialog or a drop-down ends, the keyboard focus is back on the control of the
// window that had it.
TEST_F(FormsTest, FocusComesBackAfterAModalDialogAndADropDown)
{
    TForm Main(nullptr);
    Main.SetBounds(100, 100, 300, 200);
    auto* Edit = new TEdit(&Main);
    Edit->SetParent(&Main);
    Edit->SetBounds(10, 10, 120, 24);
    auto* Combo = new TComboBox(&Main);
    Combo->SetParent(&Main);
    Combo->SetBounds(10, 50, 120, 24);
    Combo->Items()->Add("one");
    Combo->Items()->Add("two");
    Main.Show();
    Application->ProcessMessages();
    Edit->SetFocus();
    ASSERT_EQ(GetFocus(), Edit->Handle());

    TForm Dialog(nullptr);
    Dialog.SetBounds(150, 150, 200, 100);
    TTimer Closer(nullptr);
    Closer.SetInterval(20);
    Closer.SetOnTimer([&](TObject*) {
        Closer.SetEnabled(false);
        Dialog.SetModalResult(mrOk);
    });
    EXPECT_EQ(Dialog.ShowModal(), mrOk);
    Application->ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), Main.Handle());
    EXPECT_EQ(GetFocus(), Edit->Handle());

    Combo->SetFocus();
    Combo->SetDroppedDown(true);
    Application->ProcessMessages();
    Combo->SetDroppedDown(false);
    Application->ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), Main.Handle());
    EXPECT_EQ(GetFocus(), Combo->Handle());
}

// A form that takes no activation, as a tool bar over a picture.
class TNoActivateForm : public TForm
{
public:
    using TForm::TForm;

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TForm::CreateParams(Params);
        Params.ExStyle |= WS_EX_NOACTIVATE;
    }
};

// A control disabled while it has the keyboard focus (a button whose action goes off while the
// step it started runs) hands it to its form, the active window: the next key reaches the program
// as a key, not as a system key of a window without focus. A form that takes no activation shows,
// and is clicked, without it: the keyboard stays where it was.
TEST_F(FormsTest, TheActiveFormKeepsTheKeyboardWhenItsFocusedControlIsDisabled)
{
    TForm Main(nullptr);
    Main.SetBounds(100, 100, 300, 200);
    auto* Button = new TTestButton(&Main);
    Button->SetParent(&Main);
    Button->SetBounds(10, 10, 80, 24);
    Main.Show();
    Application->ProcessMessages();
    Button->SetFocus();
    ASSERT_EQ(GetFocus(), Button->Handle());
    std::vector<UINT> Keys;
    Application->OnMessage = [&](MSG& Msg, bool&) {
        if (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN)
            Keys.push_back(Msg.message);
    };
    Button->SetEnabled(false);
    EXPECT_EQ(GetFocus(), Main.Handle());
    Press(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !Keys.empty(); }));
    EXPECT_EQ(Keys.front(), static_cast<UINT>(WM_KEYDOWN));

    TNoActivateForm Bar(nullptr);
    Bar.SetBounds(0, 600, 1024, 100);
    auto* BarButton = new TCountingButton(&Bar);
    BarButton->SetParent(&Bar);
    BarButton->SetBounds(10, 5, 80, 30);
    Bar.Show();
    Application->ProcessMessages();
    EXPECT_TRUE(IsWindowVisible(Bar.Handle()));
    EXPECT_EQ(GetActiveWindow(), Main.Handle());
    Click(BarButton);
    ASSERT_TRUE(WaitUntil([&] { return BarButton->Clicks == 1; }));
    EXPECT_EQ(GetActiveWindow(), Main.Handle());
    EXPECT_EQ(GetFocus(), Main.Handle());
}

// The application's window, shown again (as the program does when it leaves full screen), takes
// the activation from the window system and hands it on to the topmost form, whose control gets
// the keyboard back: keys reach the program without a click. The full-screen bar that had the
// keyboard has gone meanwhile.
TEST_F(FormsTest, ApplicationWindowShownHandsTheKeyboardToTheTopmostForm)
{
    TForm Main(nullptr);
    Main.SetBounds(100, 100, 300, 200);
    auto* Edit = new TEdit(&Main);
    Edit->SetParent(&Main);
    Edit->SetBounds(10, 10, 120, 24);
    Main.Show();
    Application->ProcessMessages();
    Edit->SetFocus();
    TForm Bar(nullptr);
    Bar.SetBounds(0, 700, 1024, 40);
    ShowWindow(Application->Handle(), SW_HIDE);
    Bar.Show();
    Application->ProcessMessages();
    ASSERT_EQ(GetActiveWindow(), Bar.Handle());

    Bar.Hide();
    ShowWindow(Application->Handle(), SW_SHOW);
    EXPECT_TRUE(WaitUntil([&] { return GetActiveWindow() == Main.Handle(); })) << GetActiveWindow();
    EXPECT_EQ(GetFocus(), Edit->Handle());
    ShowWindow(Application->Handle(), SW_HIDE);
}

// A click's handler waits holding input (as a wait for a device does). A timer that fires meanwhile
// runs a wait of its own with ProcessMessages (as a scheduled task's wait for the picture does):
// the next click waits on, and is taken once the first handler has ended, not inside it.
TEST_F(FormsTest, AWaitRunInsideAWaitThatHoldsInputHoldsItToo)
{
    TForm Main(nullptr);
    Main.SetBounds(100, 100, 300, 200);
    auto* Button = new TTestButton(&Main);
    Button->SetParent(&Main);
    Button->SetBounds(10, 10, 60, 30);
    Main.Show();
    Application->ProcessMessages();

    TTimer Task(nullptr);
    Task.SetEnabled(false);
    Task.SetInterval(10);
    bool TaskRan = false;
    Task.SetOnTimer([&](TObject*) {
        Task.SetEnabled(false);
        for (int I = 0; I < 20; ++I)
        {
            Application->ProcessMessages();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        }
        TaskRan = true;
    });
    int Clicks = 0;
    bool Waiting = false, TakenInsideTheWait = false;
    Button->OnClick = [&](TObject*) {
        TakenInsideTheWait = TakenInsideTheWait || Waiting;
        if (++Clicks > 1)
            return;
        Waiting = true;
        Task.SetEnabled(true);
        const DWORD Start = GetTickCount();
        while (!TaskRan && GetTickCount() - Start < 10000)
        {
            Application->ProcessMessagesButInput();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        Waiting = false;
    };
    Click(Button);
    Click(Button);
    ASSERT_TRUE(WaitUntil([&] { return Clicks == 2; }));
    EXPECT_TRUE(TaskRan);
    EXPECT_FALSE(TakenInsideTheWait);
}

// A dialog opened inside a wait that holds input takes its clicks, also in a wait one of its
// buttons runs (a scan that a second button cancels).
TEST_F(FormsTest, ADialogOpenedInsideAWaitThatHoldsInputTakesItsClicks)
{
    TForm Dialog(nullptr);
    Dialog.SetBounds(200, 300, 200, 100);
    auto* Scan = new TTestButton(&Dialog);
    Scan->SetParent(&Dialog);
    Scan->SetBounds(10, 20, 60, 30);
    auto* Cancel = new TTestButton(&Dialog);
    Cancel->SetParent(&Dialog);
    Cancel->SetBounds(100, 20, 60, 30);
    bool Cancelled = false;
    Cancel->OnClick = [&](TObject*) { Cancelled = true; };
    Scan->OnClick = [&](TObject*) {
        Click(Cancel);
        WaitUntil([&] { return Cancelled; });
        Dialog.SetModalResult(mrOk);
    };
    TTimer Opener(nullptr), Clicker(nullptr);
    Opener.SetInterval(10);
    int Result = mrNone;
    Opener.SetOnTimer([&](TObject*) {
        Opener.SetEnabled(false);
        Result = Dialog.ShowModal();
    });
    Clicker.SetInterval(10);
    Clicker.SetOnTimer([&](TObject*) {
        if (!Dialog.Visible())
            return;
        Clicker.SetEnabled(false);
        Click(Scan);
    });
    const DWORD Start = GetTickCount();
    while (Result == mrNone && GetTickCount() - Start < 10000)
    {
        Application->ProcessMessagesButInput();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    EXPECT_TRUE(Cancelled);
    EXPECT_EQ(Result, mrOk);
}
