#pragma once
// Per-thread message queues, thread timers and cross-thread calls. A thread gets its queue on its
// first queue call (GetMessage, PeekMessage, WaitMessage, MsgWaitForMultipleObjects, SetTimer,
// PostQuitMessage). Window messages ride on the same queues: MSG carries the target window, the
// window layer resolves a window to its owner thread and posts with PostMessageToThreadQueue, and
// DispatchMessage hands messages with a window to the dispatcher the window layer registers.

#include "win/WinTypes.h"

#include <cstddef>
#include <functional>
#include <vector>

struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};
using LPMSG = MSG*;

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// PeekMessage options.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Wake masks of MsgWaitForMultipleObjects.
constexpr DWORD QS_KEY = 0x0001;
constexpr DWORD QS_MOUSEMOVE = 0x0002;
constexpr DWORD QS_MOUSEBUTTON = 0x0004;
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_PAINT = 0x0020;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_HOTKEY = 0x0080;
constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
constexpr DWORD QS_RAWINPUT = 0x0400;
constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY | QS_RAWINPUT;
constexpr DWORD QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr DWORD QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

// Timers shorter than this run at this interval.
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Posts a message without a window to a thread's queue. FALSE (ERROR_INVALID_THREAD_ID) when the
// thread has no queue.
BOOL PostThreadMessage(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);

// Retrieves the next message, waiting for one. Sent work for this thread runs meanwhile. Returns
// FALSE for WM_QUIT, -1 on a bad argument. hWnd: null for all messages, (HWND)-1 for messages
// without a window, else that window's messages. A filter range of 0, 0 takes every message;
// WM_QUIT passes every filter.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);

// As GetMessage without waiting: TRUE when a message was there. PM_REMOVE takes it off the queue.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);

// Waits until the queue holds a message (posted message, quit request or due timer).
BOOL WaitMessage();

// Waits for the objects as WaitForMultipleObjects does, or for a message of the kinds in
// dwWakeMask: then returns WAIT_OBJECT_0 + nCount. Sent work for this thread runs meanwhile.
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask);

// Asks the calling thread's message loop to end: GetMessage returns WM_QUIT (wParam = exit code)
// once no other posted message is waiting.
void PostQuitMessage(int nExitCode);

// Keyboard translation: hands key messages to the translator the window layer registers, which
// posts the character messages. FALSE when nothing was translated.
BOOL TranslateMessage(const MSG* lpMsg);

// Delivers a retrieved message: WM_TIMER of a timer with a TimerProc calls that TimerProc;
// messages with a window go to the window dispatcher. Returns what the receiver returned.
LRESULT DispatchMessage(const MSG* lpMsg);

// Thread timers: with hWnd null, SetTimer makes a timer of the calling thread with an id of its own
// (or changes the thread's timer nIDEvent when it exists) and returns the id; every uElapse
// milliseconds by the clock the thread's queue yields WM_TIMER (wParam = id, lParam = TimerProc).
// With a window, the timer belongs to the window, which the calling thread must own.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

namespace WinKernel
{
// A message pass over what a thread's queue holds at one moment: the posted messages and input
// events queued by then and the timers due by then. A pass that takes only those ends, however
// fast new messages arrive (a picture that asks for a repaint faster than it is painted).
struct MessagePass
{
    ULONGLONG Sequence = 0;      // the last posted message or input event queued
    ULONGLONG Tick = 0;          // the clock's time
    bool Input = true;           // whether the pass takes the user's input
    ULONGLONG InputRoutedAt = 0; // the queue's last sequence when the pass routed an input event
};

// What the calling thread's queue holds now. A pass without input leaves the user's input events
// (and the messages their routing posted, but the repaints) in the queue, in order, for a later
// retrieval: a wait inside the handler of one click lets the pictures, timers and posted work
// through, and the next click or key is taken once that handler has ended, in the state it left.
MessagePass BeginMessagePass(bool withInput = true);

// As PeekMessage(lpMsg, nullptr, 0, 0, PM_REMOVE), but only for what the pass saw queued (sent
// work runs all the same). FALSE once nothing of it is left. What the handler of an input event
// posts (a drag that starts on a press) comes before the next event (its release), as in the
// thread's own order, though it was posted after the pass began: the pass then leaves the next
// event to a later pass.
BOOL PeekPassMessage(LPMSG lpMsg, MessagePass& pass);

// What an input event is, told with its routing: the input waiting in a thread's queue can be
// looked at before it is routed (a click a wait holds that asks to close the program), and let go
// without routing it.
struct InputEvent
{
    enum class Kind
    {
        Other,   // not told
        Move,    // the pointer moved
        Press,   // a mouse button went down
        Release, // a mouse button went up
        Wheel,   // the wheel turned
        KeyDown,
        KeyUp
    };
    Kind What = Kind::Other;
    UINT Key = 0;           // the virtual key, as the key messages name it; the button's (VK_LBUTTON...)
    POINT Point{};          // the pointer's screen point (mouse events)
    ULONGLONG Sequence = 0; // its place among the messages and input queued (set by the queue)
};

// The input events of the calling thread not routed yet and queued after the place given, oldest
// first.
std::vector<InputEvent> WaitingInput(ULONGLONG after = 0);

// Lets go of the user's input that waits for the calling thread and would start something: the
// presses of keys and buttons, the wheel's turns and the moves not routed yet (the key and button
// state and the pointer's place follow each as if it had been routed, through the drop told with
// it), and the messages of that kind that routed input posted and that were not taken yet. The
// releases (of keys and buttons) and events told as Other stay, in order: a press taken before ends
// as the user ended it. Returns how many events and messages went.
std::size_t DropWaitingInput();

// The question a wait asks at each turn when it handles its thread's messages but leaves the user's
// input queued (a device server's wait for a tuning's tables): may it go on? The class library
// answers it (SetWaitTurnQuestion): it looks, as at every turn of its own waits, whether a click or
// key waiting in the queue asks to close the program, and says no once a close is asked, so that
// the wait ends and the close is taken at once rather than after the wait. Without an answer
// installed every wait goes on. The answer may dispatch nothing; it may post.
void SetWaitTurnQuestion(std::function<bool()> mayGoOn);
bool WaitMayGoOn();

// What the window layer plugs in: the receiver of dispatched messages that name a window, and
// the owner thread of a window (0 when the handle names no window).
struct WindowHooks
{
    std::function<LRESULT(const MSG&)> Dispatch;
    std::function<DWORD(HWND)> OwnerThread;
};
void SetWindowHooks(WindowHooks hooks);

// The keyboard translator TranslateMessage calls (the window layer's).
void SetKeyTranslator(std::function<BOOL(const MSG&)> translator);

// Gives the calling thread its message queue now (a thread that owns windows needs one before it
// first retrieves messages). FALSE once the thread is ending.
BOOL EnsureThreadQueue();

// Removes the timers of a window from the calling thread's queue (the window is being destroyed).
void KillTimersOfWindow(HWND hwnd);

// Holds the calling thread's keyboard messages (WM_KEYFIRST to WM_KEYLAST) in its queue while hold
// is true: retrievals pass over them, in order, until one is made with the hold off. A modal loop
// that reads the keys itself (a menu) holds them while a message it dispatches runs, so that a
// wait which pumps the thread's messages meanwhile cannot take keys meant for the loop. Returns
// the previous state, for the caller to put back.
bool HoldKeyboardMessages(bool hold);
} // namespace WinKernel

// Posts a message (with or without a window) to a thread's queue; the message's time is stamped
// now. FALSE (ERROR_INVALID_THREAD_ID) when the thread has no queue or has ended.
BOOL PostMessageToThreadQueue(DWORD threadId, const MSG& msg);

// Runs work on the target thread the next time it retrieves messages (GetMessage, PeekMessage,
// WaitMessage, MsgWaitForMultipleObjects, or while it waits in RunOnThreadAndWait itself) and
// blocks until it ran. Sent work runs before posted messages. Runs at once when the target is the
// calling thread. While it waits, the caller runs work sent to it, so two threads calling each
// other do not deadlock. An exception thrown by the work is rethrown to the caller. FALSE
// (ERROR_INVALID_THREAD_ID) when the target thread has no queue, or ends before running the work.
BOOL RunOnThreadAndWait(DWORD threadId, std::function<void()> work);

// Queues the routing of an input event for the target thread (the routing posts the event's
// message). It runs when that thread retrieves messages and no posted message passes the filter:
// input comes after posted messages, as from the system's input queue, one event at a time, so
// that the window under the pointer, the capture and the key state are those of the moment the
// thread takes the input. Must not throw. FALSE (ERROR_INVALID_THREAD_ID) when the thread has no
// queue.
// What the event is, and what its drop does instead of its routing (WinKernel::DropWaitingInput),
// may be told with it.
BOOL PostInputToThread(DWORD threadId, std::function<void()> route, WinKernel::InputEvent event = {},
                       std::function<void()> drop = {});

// Queues work for the target thread to run where RunOnThreadAndWait would, without waiting.
// The work must not throw. FALSE (ERROR_INVALID_THREAD_ID) when the thread has no queue.
BOOL PostWorkToThread(DWORD threadId, std::function<void()> work);
