#pragma once
// The application: its hidden taskbar window (Handle), the main form, the message loop (Run,
// a re-entrant ProcessMessages and HandleMessage), the OnMessage handler that sees every queued
// message first and can mark it handled, exception handling, hints, idle-time action updates and
// the deletion of components taken away inside a handler.

#include "vcl/ControlTypes.h"
#include "vcl/TComponent.h"
#include "vcl/VclMessages.h"
#include "win/MessageQueue.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TCustomForm;
class TControl;
class TWinControl;
class TIcon;
class THintWindow;
class Exception;

using TMessageEvent = TClosure<void(MSG& Msg, bool& Handled)>;
using TExceptionEvent = TClosure<void(TObject* Sender, Exception* E)>;
using TIdleEvent = TClosure<void(TObject* Sender, bool& Done)>;

// A click of the left button (Press and Release, screen points) or a key press (Key) that waits in
// the queue, with the modifier keys held at it as the input before it leaves them.
struct TWaitingInput
{
    bool Click = false;
    TPoint Press;
    TPoint Release;
    WORD Key = 0;
    TShiftState Shift;
};
using TCloseInputEvent = TClosure<bool(const TWaitingInput& Input)>;

class TApplication : public TComponent
{
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    void Initialize();
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value);
    String ExeName() const;
    HWND Handle();
    TIcon* Icon() const { return FIcon.get(); }
    TCustomForm* MainForm() const { return FMainForm; }
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool Value) { FShowMainForm = Value; }

    // Makes a form owned by the application and runs its OnCreate; the first becomes MainForm.
    template <class T>
    void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        AdoptForm(Reference);
    }
    void AdoptForm(TComponent* Instance);

    // Shows the main form and handles messages until Terminate (or the main form closes). From
    // Initialize until the loop ends, SIGINT and SIGTERM close the main form as its close command
    // does (the loop ends when there is none).
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Whether a window shown modally waits for an answer (ShowModal): not once the application is
    // terminated, nor after a termination signal or the loss of the screen, nor while the program
    // refuses answers because a close it took will run (SetModalAnswers(false)). Then a modal window
    // returns at once as closed without one, and one already running ends so.
    bool ModalAnswersWanted() const;
    void SetModalAnswers(bool Wanted) { FModalAnswersRefused = !Wanted; }
    // Handles the messages waiting when it is called, then returns: what they queue meanwhile
    // (a repaint a new picture asks for, a timer due again) waits for the next pass, so that a
    // pass ends however fast new messages come. May be called from any depth of handlers.
    void ProcessMessages();
    // As ProcessMessages, but the user's clicks and keys stay queued, in order, for the loop that
    // runs once the caller is done: for a handler that waits for a device while the pictures and
    // timers go on, so that the next click is taken after it, in the state it left, never inside
    // it. A ProcessMessages that a message handled meanwhile runs (a timer's wait) leaves them
    // queued too. A modal window opened meanwhile takes its input as always, in its own loop and in
    // the waits its handlers run.
    void ProcessMessagesButInput();
    // Whether a wait that holds the user's input may go on, asked at each of its turns: once the
    // queued input was looked at (OnCloseInput), not while a close is asked and not yet taken, nor
    // once the program is to close (ModalAnswersWanted). The answer to the window layer's question
    // of the waits that run outside the class library (a device server's wait for a tuning):
    // installed by Initialize, for the main thread; other threads' waits go on.
    bool WaitMayGoOn();
    // The close asked through the application's window (a termination signal, the loss of the
    // screen, a queued click or key that asks it): the main form closes as its own close command
    // does; without one the loop ends.
    void CloseFromOutside();
    // For a modal loop: the input a wait holds is taken again until the loop ends and gives back
    // what this returned (RestoreInputHold).
    int ReleaseInputHold() { return std::exchange(FInputHeld, 0); }
    void RestoreInputHold(int Held) { FInputHeld = Held; }
    // Handles one message, or idles (and waits) when there is none.
    void HandleMessage();
    // Handles a message a loop of the class library retrieved itself (a popup menu's) and leaves
    // to the program, as the application's own loop does: OnMessage first, then the controls' key
    // notifications, translation and dispatch.
    void DispatchRetrieved(MSG& Msg);
    // Deletes the component once the application handles no message (at the idle step of a loop
    // run outside every message handler, or as the main loop ends): a form taken away from inside
    // a handler of its own, or from a wait such a handler runs, is still on that handler's stack.
    // Its owner lets it go at once.
    void ReleaseWhenIdle(TComponent* Component);

    void Minimize();
    void Restore();
    void BringToFront();
    // Takes the topmost state off the program's topmost windows but the main form (nesting), and
    // puts it back.
    void NormalizeTopMosts();
    void RestoreTopMosts();

    // Handles the exception being handled now: OnException, else ShowException.
    void HandleException(TObject* Sender);
    void ShowException(Exception* E);

    int HintPause() const { return FHintPause; }
    void SetHintPause(int Value) { FHintPause = Value; }
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int Value) { FHintHidePause = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    // Shows the hint of the control under a screen point now.
    void ActivateHint(const TPoint& CursorPos);
    void CancelHint();
    void HideHint();
    // The hint window while a hint shows (null otherwise).
    THintWindow* HintWindow() const { return FHintWindow.get(); }
    // Makes the hint window the next hint shows in (null: a plain THintWindow). Setting it frees
    // the current hint window.
    using THintWindowClass = std::function<std::unique_ptr<THintWindow>()>;
    const THintWindowClass& HintWindowClass() const { return FHintWindowClass; }
    void SetHintWindowClass(THintWindowClass Value);

    TMessageEvent OnMessage;
    // Asked of each click and key press that waits in the queue, held by a wait or behind other
    // input: whether it asks to close the program (a close button, Alt+F4). When one does, the main
    // form is asked to close through the application's window at once, as a termination signal
    // asks: the close waits neither for the end of a wait that holds input nor behind the clicks
    // and keys before it. The input stays queued, for the close to deal with.
    TCloseInputEvent OnCloseInput;
    TExceptionEvent OnException;
    TIdleEvent OnIdle;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TNotifyEvent OnHint;

    // Bookkeeping the controls call.
    void ControlDestroyed(TControl* Control);
    void FormDestroyed(TCustomForm* Form);
    void HintMouseMessage(TControl* Control, TMessage& Message);
    void TrackMouseControl(TWinControl* Window, TMessage& Message);

private:
    // Retrieves and handles one message (one queued before the pass, with one); false when none.
    bool ProcessMessage(MSG& Msg, WinKernel::MessagePass* Pass = nullptr);
    // Handles every message of the pass.
    void ProcessPass(WinKernel::MessagePass Pass);
    bool IsKeyMsg(MSG& Msg);
    // Asks OnCloseInput about the clicks and key presses queued since it last looked.
    void LookForCloseInput();
    // The control under the pointer, as the idle loop sees it: CM_MOUSELEAVE and CM_MOUSEENTER
    // when it changed, and no hint while the pointer is over nothing of the program.
    void MouseIdle();
    // The pointer is over the control now: unless its hint is the one pending or shown, the hint
    // showing goes and the control's own hint (if any) shows after the hint pause.
    void PointerOn(TControl* Control);
    void Idle();
    void DeleteReleased();
    void UpdateActions();
    void HintTimerExpired();
    static void HintTimerProc(HWND, UINT, UINT_PTR, DWORD);

    String FTitle;
    HWND FHandle = nullptr;
    std::unique_ptr<TIcon> FIcon;
    TCustomForm* FMainForm = nullptr;
    bool FShowMainForm = true;
    bool FTerminated = false;
    bool FModalAnswersRefused = false;
    bool FRunning = false;
    int FHintPause = 500;
    int FHintHidePause = 2500;
    bool FShowHint = true;
    TControl* FHintControl = nullptr;
    TControl* FMouseControl = nullptr;
    UINT_PTR FHintTimer = 0;
    std::unique_ptr<THintWindow> FHintWindow;
    THintWindowClass FHintWindowClass;
    int FTopMostLevel = 0;
    std::vector<HWND> FTopMostList;
    int FDispatchDepth = 0;             // messages being handled (DispatchRetrieved), nested
    int FInputHeld = 0;                 // passes that hold input (ProcessMessagesButInput), nested
    ULONGLONG FInputLookedAt = 0;       // the queue's place up to which OnCloseInput was asked
    bool FCloseInputPosted = false;     // a queued press asked to close; its WM_CLOSE is not handled yet
    std::vector<TComponent*> FReleased; // to be deleted outside every handler (ReleaseWhenIdle)
};

extern TApplication* Application;
