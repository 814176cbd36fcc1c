#include "vcl/TApplication.h"

#include "vcl/Exception.h"
#include "vcl/PropertyFrame.h"
#include "vcl/SysUtilsParams.h"
#include "vcl/TCustomForm.h"
#include "vcl/TDataModule.h"
#include "vcl/THintWindow.h"
#include "vcl/TIcon.h"
#include "vcl/TScreen.h"
#include "vcl/TThread.h"
#include "win/Activation.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/TerminationSignals.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <cstdio>
#include <stdexcept>

TApplication* Application = new TApplication(nullptr);

namespace
{
// Posted to the application's window when it became active: the activation goes on to a form.
constexpr UINT WM_PASSACTIVATIONON = WM_APP + 0x3F00;

// Whether a window may take the activation the application's window hands on: shown, enabled,
// not minimized, neither a tool window (as a full-screen picture is) nor one that takes none.
bool Activatable(HWND Wnd)
{
    const LONG ExStyle = GetWindowLong(Wnd, GWL_EXSTYLE);
    return IsWindowVisible(Wnd) && IsWindowEnabled(Wnd) && !IsIconic(Wnd) &&
           !(ExStyle & static_cast<LONG>(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
}

// The first window of the thread in the z-order that may take the activation, but the
// application's own.
BOOL TakeFirstActivatable(HWND Wnd, LPARAM Found)
{
    if ((Application && Wnd == Application->Handle()) || !Activatable(Wnd))
        return TRUE;
    *reinterpret_cast<HWND*>(Found) = Wnd;
    return FALSE;
}

LRESULT ApplicationWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // The application's window has no place on the screen (0 by 0) and no controls: when it is
    // made active (shown again after full screen or the compact view), it hands the activation,
    // and so the keyboard, on once the showing is over (to the main form, or where that cannot
    // take it, as under a modal dialog, to the topmost form), so that keys go on reaching the
    // program without a click.
    if (Msg == WM_ACTIVATE && LOWORD(WParam) != WA_INACTIVE)
        PostMessage(Wnd, WM_PASSACTIVATIONON, 0, 0);
    if (Msg == WM_PASSACTIVATIONON)
    {
        HWND Form = nullptr;
        if (GetActiveWindow() != Wnd)
            return 0;
        if (Application->MainForm() && Application->MainForm()->HandleAllocated() &&
            Activatable(Application->MainForm()->Handle()))
            Form = Application->MainForm()->Handle();
        else
            EnumThreadWindows(GetCurrentThreadId(), &TakeFirstActivatable, reinterpret_cast<LPARAM>(&Form));
        if (Form)
            SetActiveWindow(Form);
        return 0;
    }
    if (Msg == WM_CLOSE)
    {
        // A close asked from outside (a termination signal, the loss of the screen, a queued click
        // or key that asks it): the main form closes as its own close command does; without one the
        // loop ends. Once the application is terminated nothing is left to close: a request that
        // comes later (the screen's loss told again when the loop names the window, a second
        // signal) would find the forms being destroyed, and is dropped.
        if (Application)
            Application->CloseFromOutside();
        return 0;
    }
    return DefWindowProc(Wnd, Msg, WParam, LParam);
}
} // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), FIcon(std::make_unique<TIcon>()) {}

TApplication::~TApplication()
{
    DeleteReleased();
    WinUser::SetCloseOnSignalWindow(nullptr);
    WinKernel::SetWaitTurnQuestion(nullptr);
    FHintWindow.reset();
    if (FHandle)
        DestroyWindow(FHandle);
}

void TApplication::Initialize()
{
    // From here on Ctrl+C and kill close the program through its application window (as soon as a
    // message loop runs); before, they end the process.
    WinUser::SetCloseOnSignalWindow(Handle());
    InstallPropertyFrame();
    // The waits outside the class library ask about the queued input here, as its own waits do.
    WinKernel::SetWaitTurnQuestion([this] { return GetCurrentThreadId() != MainThreadID || WaitMayGoOn(); });
}

void TApplication::CloseFromOutside()
{
    FCloseInputPosted = false;
    if (FTerminated)
        return;
    if (FMainForm)
        FMainForm->Close();
    else
        Terminate();
}

bool TApplication::WaitMayGoOn()
{
    LookForCloseInput();
    return !FCloseInputPosted && ModalAnswersWanted();
}

HWND TApplication::Handle()
{
    if (!FHandle)
    {
        static bool Registered = false;
        if (!Registered)
        {
            WNDCLASS Class;
            Class.lpfnWndProc = &ApplicationWindowProc;
            Class.lpszClassName = "TApplication";
            RegisterClass(&Class);
            Registered = true;
        }
        FHandle = CreateWindowEx(0, "TApplication", FTitle.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                 nullptr);
    }
    return FHandle;
}

void TApplication::SetTitle(const String& Value)
{
    FTitle = Value;
    if (FHandle)
        SetWindowText(FHandle, Value.c_str());
}

String TApplication::ExeName() const
{
    return ParamStr(0);
}

void TApplication::AdoptForm(TComponent* Instance)
{
    if (auto* Form = dynamic_cast<TCustomForm*>(Instance))
    {
        if (!FMainForm)
        {
            FMainForm = Form;
            Form->HandleNeeded();
        }
        Form->DoCreate();
    }
    else if (auto* Module = dynamic_cast<TDataModule*>(Instance))
        Module->DoCreate();
}

void TApplication::Run()
{
    FRunning = true;
    // Ctrl+C and kill close the program through its application window while the loop runs.
    WinUser::SetCloseOnSignalWindow(Handle());
    // A close asked before the loop (a signal during the start) shows nothing more.
    if (!FTerminated && FMainForm && FShowMainForm)
    {
        ShowWindow(Handle(), SW_SHOWNA);
        FMainForm->Show();
    }
    while (!FTerminated)
    {
        try
        {
            HandleMessage();
        }
        catch (...)
        {
            HandleException(this);
        }
    }
    WinUser::SetCloseOnSignalWindow(nullptr);
    FRunning = false;
    DeleteReleased();
}

bool TApplication::ModalAnswersWanted() const
{
    return !FTerminated && !FModalAnswersRefused && !WinUser::CloseRequestedBySignal();
}

void TApplication::Terminate()
{
    if (FTerminated)
        return;
    FTerminated = true;
    PostQuitMessage(0);
}

bool TApplication::IsKeyMsg(MSG& Msg)
{
    if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST)
        return false;
    HWND Wnd = Msg.hwnd;
    TWinControl* Control = nullptr;
    while (Wnd && !(Control = FindControl(Wnd)))
        Wnd = GetParent(Wnd);
    if (!Control)
        return false;
    // The control sees the key as a notification first (shortcuts, Tab navigation).
    return Control->Perform(CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

bool TApplication::ProcessMessage(MSG& Msg, WinKernel::MessagePass* Pass)
{
    if (!(Pass ? WinKernel::PeekPassMessage(&Msg, *Pass) : PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)))
        return false;
    if (Msg.message == WM_QUIT)
    {
        FTerminated = true;
        return true;
    }
    DispatchRetrieved(Msg);
    return true;
}

void TApplication::DispatchRetrieved(MSG& Msg)
{
    ++FDispatchDepth;
    struct Leave
    {
        int& Depth;
        ~Leave() { --Depth; }
    } Left{FDispatchDepth};
    bool Handled = false;
    if (OnMessage)
        OnMessage(Msg, Handled);
    if (!Handled && !IsKeyMsg(Msg))
    {
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
}

void TApplication::ProcessMessages()
{
    LookForCloseInput();
    // Inside a wait that holds input, a handler's own wait holds it as well: a click taken there
    // would run inside the step the outer wait belongs to.
    ProcessPass(WinKernel::BeginMessagePass(FInputHeld == 0));
}

void TApplication::ProcessMessagesButInput()
{
    LookForCloseInput();
    ++FInputHeld;
    struct Leave
    {
        int& Held;
        ~Leave() { --Held; }
    } Left{FInputHeld};
    ProcessPass(WinKernel::BeginMessagePass(false));
}

void TApplication::LookForCloseInput()
{
    if (!OnCloseInput || FTerminated || WinKernel::WaitingInput(FInputLookedAt).empty())
        return;
    using Kind = WinKernel::InputEvent::Kind;
    const std::vector<WinKernel::InputEvent> Waiting = WinKernel::WaitingInput();
    // The modifier keys as the input routed so far left them, then as each event waiting leaves them.
    auto Held = [](int Key) { return (GetKeyState(Key) & 0x8000) != 0; };
    bool Alt = Held(VK_MENU), Ctrl = Held(VK_CONTROL), Shift = Held(VK_SHIFT);
    // A press of the left button waits for its release: the two make the click asked about.
    const WinKernel::InputEvent* Press = nullptr;
    for (const WinKernel::InputEvent& Event : Waiting)
    {
        if (Event.What == Kind::KeyDown || Event.What == Kind::KeyUp)
        {
            const bool Down = Event.What == Kind::KeyDown;
            if (Event.Key == VK_MENU)
                Alt = Down;
            else if (Event.Key == VK_CONTROL)
                Ctrl = Down;
            else if (Event.Key == VK_SHIFT)
                Shift = Down;
        }
        if (Event.Sequence <= FInputLookedAt)
            continue;
        TWaitingInput Input;
        if (Alt)
            Input.Shift << ssAlt;
        if (Ctrl)
            Input.Shift << ssCtrl;
        if (Shift)
            Input.Shift << ssShift;
        bool Ask = false;
        if (Event.What == Kind::Press && Event.Key == VK_LBUTTON)
            Press = &Event;
        else if (Event.What == Kind::Release && Event.Key == VK_LBUTTON && Press)
        {
            Input.Click = true;
            Input.Press = TPoint(Press->Point.x, Press->Point.y);
            Input.Release = TPoint(Event.Point.x, Event.Point.y);
            Press = nullptr;
            Ask = true;
        }
        else if (Event.What == Kind::KeyDown)
        {
            Input.Key = static_cast<WORD>(Event.Key);
            Ask = true;
        }
        if (Ask && OnCloseInput(Input))
        {
            FInputLookedAt = Waiting.back().Sequence;
            FCloseInputPosted = PostMessage(Handle(), WM_CLOSE, 0, 0) != FALSE;
            return;
        }
    }
    // A press whose release has not come yet is looked at again with it.
    FInputLookedAt = Press ? Press->Sequence - 1 : Waiting.back().Sequence;
}

void TApplication::ProcessPass(WinKernel::MessagePass Pass)
{
    MSG Msg;
    while (ProcessMessage(Msg, &Pass))
    {}
}

void TApplication::HandleMessage()
{
    LookForCloseInput();
    MSG Msg;
    if (!ProcessMessage(Msg))
        Idle();
}

void TApplication::UpdateActions()
{
    if (!Screen)
        return;
    for (int I = 0; I < Screen->FormCount(); ++I)
    {
        TCustomForm* Form = Screen->Forms(I);
        if (!Form->Visible())
            continue;
        std::vector<TControl*> Pending{Form};
        while (!Pending.empty())
        {
            TControl* Control = Pending.back();
            Pending.pop_back();
            Control->InitiateAction();
            if (auto* Win = dynamic_cast<TWinControl*>(Control))
                for (int J = 0; J < Win->ControlCount(); ++J)
                    Pending.push_back(Win->Controls(J));
        }
    }
}

void TApplication::MouseIdle()
{
    POINT P;
    GetCursorPos(&P);
    TControl* Control = FindDragTarget(TPoint(P.x, P.y), true);
    TControl* Capture = GetCaptureControl();
    if (Control != FMouseControl)
    {
        // The pointer may have left for no window of the program, where no mouse message tells.
        TControl* Old = FMouseControl;
        if ((Old && !Capture) || (Capture && Old == Capture))
            Old->Perform(CM_MOUSELEAVE, 0, 0);
        FMouseControl = Control;
        if ((Control && !Capture) || (Capture && Control == Capture))
            Control->Perform(CM_MOUSEENTER, 0, 0);
        // Nor does one tell a control that came under a pointer at rest (a window slid or opened
        // under it): its hint waits its pause as after a move onto it. A disabled control gets no
        // mouse move, so no hint either.
        if (Control && !Capture && Control->Enabled())
            PointerOn(Control);
    }
    // Over nothing of the program no hint of it stays up.
    if (FShowHint && !FMouseControl)
        CancelHint();
}

void TApplication::ReleaseWhenIdle(TComponent* Component)
{
    if (!Component)
        return;
    if (TComponent* Owner = Component->Owner())
        Owner->RemoveComponent(Component);
    FReleased.push_back(Component);
}

void TApplication::DeleteReleased()
{
    // A destructor may release again: those wait for the next round.
    std::vector<TComponent*> Released;
    Released.swap(FReleased);
    for (TComponent* Component : Released)
        delete Component;
}

void TApplication::Idle()
{
    if (FDispatchDepth == 0)
        DeleteReleased();
    MouseIdle();
    bool Done = true;
    try
    {
        if (OnIdle)
            OnIdle(this, Done);
        if (Done)
            UpdateActions();
    }
    catch (...)
    {
        HandleException(this);
    }
    CheckSynchronize();
    if (Done)
        WaitMessage();
}

void TApplication::Minimize()
{
    if (FMainForm && FMainForm->HandleAllocated())
        ShowWindow(FMainForm->Handle(), SW_MINIMIZE);
    if (OnMinimize)
        OnMinimize(this);
}

void TApplication::Restore()
{
    if (FMainForm && FMainForm->HandleAllocated() && IsIconic(FMainForm->Handle()))
        ShowWindow(FMainForm->Handle(), SW_RESTORE);
    if (OnRestore)
        OnRestore(this);
}

void TApplication::BringToFront()
{
    TCustomForm* Form = Screen ? Screen->ActiveForm() : nullptr;
    if (!Form)
        Form = FMainForm;
    if (Form && Form->HandleAllocated())
        SetForegroundWindow(Form->Handle());
}

void TApplication::NormalizeTopMosts()
{
    if (FTopMostLevel++ > 0 || !Screen)
        return;
    FTopMostList.clear();
    for (int I = 0; I < Screen->FormCount(); ++I)
    {
        TCustomForm* Form = Screen->Forms(I);
        // The main form keeps its band: a program puts it on top by its own choice.
        if (Form != FMainForm && Form->HandleAllocated() && IsWindowVisible(Form->Handle()) &&
            (GetWindowLong(Form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST))
        {
            FTopMostList.push_back(Form->Handle());
            SetWindowPos(Form->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

void TApplication::RestoreTopMosts()
{
    if (FTopMostLevel == 0 || --FTopMostLevel > 0)
        return;
    for (HWND Wnd : FTopMostList)
        if (IsWindow(Wnd))
            SetWindowPos(Wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FTopMostList.clear();
}

void TApplication::HandleException(TObject* Sender)
{
    try
    {
        throw;
    }
    catch (Exception& E)
    {
        if (OnException)
            OnException(Sender, &E);
        else
            ShowException(&E);
    }
    catch (std::exception& E)
    {
        Exception Wrapped(E.what());
        if (OnException)
            OnException(Sender, &Wrapped);
        else
            ShowException(&Wrapped);
    }
}

void TApplication::ShowException(Exception* E)
{
    // Without a message box of its own yet the text goes to the error stream.
    std::fprintf(stderr, "%s\n", E->Message().c_str());
}

void TApplication::SetShowHint(bool Value)
{
    FShowHint = Value;
    if (!Value)
        CancelHint();
}

void TApplication::HintTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    if (Application)
        Application->HintTimerExpired();
}

void TApplication::HintTimerExpired()
{
    if (FHintTimer)
    {
        KillTimer(nullptr, FHintTimer);
        FHintTimer = 0;
    }
    if (FHintWindow && FHintWindow->Visible())
    {
        HideHint();
        return;
    }
    POINT P;
    GetCursorPos(&P);
    ActivateHint(TPoint(P.x, P.y));
}

void TApplication::ActivateHint(const TPoint& CursorPos)
{
    TControl* Control = FindDragTarget(CursorPos, true);
    if (!Control || !FShowHint)
        return;
    // The nearest control (itself or a parent) that has a hint and shows hints.
    TControl* HintControl = Control;
    while (HintControl && (HintControl->Hint().empty() || !HintControl->ShowHint()))
        HintControl = HintControl->Parent();
    if (!HintControl)
        return;
    THintInfo Info;
    Info.HintControl = HintControl;
    Info.CursorPos = HintControl->ScreenToClient(CursorPos);
    Info.HintPos = TPoint(CursorPos.x, CursorPos.y + 20);
    Info.HintMaxWidth = 300;
    Info.HintStr = HintControl->Hint();
    Info.CursorRect = HintControl->ClientRect();
    Info.HideTimeout = FHintHidePause;
    if (HintControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info)) != 0 || Info.HintStr.empty())
        return;
    if (!FHintWindow)
        FHintWindow = FHintWindowClass ? FHintWindowClass() : std::make_unique<THintWindow>(nullptr);
    TRect R = FHintWindow->CalcHintRect(Info.HintMaxWidth, Info.HintStr);
    if (Info.HintPos == TPoint(CursorPos.x, CursorPos.y + 20))
        R = THintWindow::PlaceAtPointer(CursorPos, R);
    else // placed by the control itself
        R = TRect(Info.HintPos.x, Info.HintPos.y, Info.HintPos.x + R.Width(), Info.HintPos.y + R.Height());
    FHintWindow->ActivateHint(R, Info.HintStr);
    FHintControl = HintControl;
    if (OnHint)
        OnHint(this);
    if (Info.HideTimeout > 0)
        FHintTimer = SetTimer(nullptr, 0, static_cast<UINT>(Info.HideTimeout), &TApplication::HintTimerProc);
}

void TApplication::SetHintWindowClass(THintWindowClass Value)
{
    CancelHint();
    FHintWindow.reset();
    FHintWindowClass = std::move(Value);
}

void TApplication::HideHint()
{
    if (FHintWindow)
    {
        FHintWindow->SetVisible(false);
        FHintWindow->ReleaseHandle();
    }
}

void TApplication::CancelHint()
{
    if (FHintTimer)
    {
        KillTimer(nullptr, FHintTimer);
        FHintTimer = 0;
    }
    HideHint();
    FHintControl = nullptr;
}

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message)
{
    if (Message.Msg != WM_MOUSEMOVE)
    {
        if (Message.Msg != WM_MOUSEMOVE)
            CancelHint();
        return;
    }
    PointerOn(Control);
}

void TApplication::PointerOn(TControl* Control)
{
    if (Control == FHintControl)
        return;
    CancelHint();
    if (FShowHint && !Control->Hint().empty() && Control->ShowHint())
    {
        FHintControl = Control;
        FHintTimer = SetTimer(nullptr, 0, static_cast<UINT>(FHintPause > 0 ? FHintPause : 1),
                              &TApplication::HintTimerProc);
    }
}

void TApplication::TrackMouseControl(TWinControl* Window, TMessage& Message)
{
    if (Message.Msg != WM_MOUSEMOVE)
        return;
    const TPoint Pos(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    TControl* Control = Window->ControlAtPos(Pos, false);
    if (!Control)
        Control = Window;
    if (Control == FMouseControl)
        return;
    TControl* Old = FMouseControl;
    FMouseControl = Control;
    if (Old)
        Old->Perform(CM_MOUSELEAVE, 0, 0);
    Control->Perform(CM_MOUSEENTER, 0, 0);
}

void TApplication::ControlDestroyed(TControl* Control)
{
    if (FMouseControl == Control)
        FMouseControl = nullptr;
    if (FHintControl == Control)
        CancelHint();
}

void TApplication::FormDestroyed(TCustomForm* Form)
{
    if (FMainForm == Form)
        FMainForm = nullptr;
}
