/*
 * Turns pointer and key events fed in through the Inject functions into window messages. An event
 * updates the AsyncKeys table at once, then is queued to the thread of the window it aims at; when
 * that thread takes it, the SyncKeys table is updated, the target is looked up again and the
 * message is posted. Each queued event also carries a drop action that applies its state changes
 * when it is let go unrouted. State() holds the cursor, leave tracking and double-click memory
 * under one mutex, which is released before other windows or threads are called; the key tables
 * are atomics outside that mutex.
 */
#include "win/Input.h"

#include "win/Activation.h"
#include "win/Clock.h"
#include "win/LastError.h"
#include "win/SystemMetrics.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowManager.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace WinInput
{
namespace
{
// Bit 0x80: down; bit 0x01: toggled.
struct KeyTable
{
    // Atomic entries let GetKeyState and GetAsyncKeyState read a key without taking State().Lock.
    std::array<std::atomic<BYTE>, 256> Keys{};

    void Set(UINT vk, bool down)
    {
        if (vk > 255)
            return;
        BYTE value = Keys[vk].load();
        // The toggle flips on the step from up to down, so auto-repeat leaves it alone: from 0x00
        // a press gives 0x81, a repeated press still 0x81, the release 0x01 and the next press
        // 0x80.
        if (down && !(value & 0x80))
            value ^= 0x01;
        value = static_cast<BYTE>(down ? (value | 0x80) : (value & ~0x80));
        Keys[vk].store(value);
    }
    bool Down(UINT vk) const { return vk <= 255 && (Keys[vk].load() & 0x80) != 0; }
    SHORT State(UINT vk) const
    {
        if (vk > 255)
            return 0;
        const BYTE value = Keys[vk].load();
        // The down bit moves to the sign bit, so a key that is down reads as a negative SHORT:
        // 0x81 becomes 0x8001.
        return static_cast<SHORT>(((value & 0x80) ? 0x8000 : 0) | (value & 0x01));
    }
};

struct InputState
{
    std::mutex Lock; // guarded by Lock: every field below
    POINT Cursor{100, 100};
    // Trails Cursor: it is set when an event is routed or dropped, while Cursor changes as soon as
    // a move is injected.
    POINT RoutedCursor{100, 100};
    // The one window waiting for WM_MOUSELEAVE. It is cleared when the notice is posted, so a
    // window has to ask again after each leave.
    HWND Tracked = nullptr;
    // The thread that routed the last mouse input: it also takes input over no window of this
    // program, so that it comes in order after what went before (a leave after the last move, a
    // release after its press).
    DWORD MouseThread = 0;
    // The last button press, for double clicks.
    HWND LastDownWindow = nullptr;
    // Holds the full message, so a press with another button, or one that moves between client and
    // non-client area, does not count as a repeat.
    UINT LastDownMessage = 0;
    ULONGLONG LastDownTime = 0;
    // Meaningful once LastDownWindow is set; RouteMouse compares the window first and so does not
    // read it earlier.
    POINT LastDownPoint;
};

// Key state as of the input already routed, which is what message handlers should see.
KeyTable& SyncKeys()
{
    // Allocated and not deleted, so threads still running during static destruction keep a valid
    // table.
    static auto* table = new KeyTable;
    return *table;
}
// Key state as of injection, ahead of SyncKeys while events wait in a thread's queue.
KeyTable& AsyncKeys()
{
    static auto* table = new KeyTable;
    return *table;
}
InputState& State()
{
    static auto* state = new InputState;
    return *state;
}

// Generic keys are down while either of their sides is.
void SetKey(KeyTable& table, UINT vk, bool down)
{
    // The side is stored first because the generic key is worked out from both sides. With both
    // Shift keys down, releasing the left one leaves VK_SHIFT down through VK_RSHIFT.
    table.Set(vk, down);
    auto generic = [&](UINT left, UINT right, UINT both) {
        if (vk == left || vk == right)
            table.Set(both, table.Down(left) || table.Down(right));
    };
    generic(VK_LCONTROL, VK_RCONTROL, VK_CONTROL);
    generic(VK_LSHIFT, VK_RSHIFT, VK_SHIFT);
    generic(VK_LMENU, VK_RMENU, VK_MENU);
}

// InjectKey turns generic codes into the left key (0x11 becomes 0xA2), because SetKey derives the
// generic entry from the sides; a generic code stored directly would be overwritten by the next
// event of either side.
UINT SidedKey(UINT vk)
{
    switch (vk)
    {
    case VK_CONTROL:
        return VK_LCONTROL;
    case VK_SHIFT:
        return VK_LSHIFT;
    case VK_MENU:
        return VK_LMENU;
    default:
        return vk;
    }
}

// The reverse of SidedKey for messages: wParam carries the generic code, so both 0xA2 and 0xA3
// become 0x11, and the right-hand key is told apart by the extended bit.
UINT GenericKey(UINT vk)
{
    switch (vk)
    {
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

// Decides bit 24 of a key message's lParam.
bool IsExtendedKey(UINT vk)
{
    switch (vk)
    {
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DIVIDE:
        return true;
    default:
        return false;
    }
}

// Gives 0 for a handle the manager does not know, which callers take as having no thread to queue
// on.
DWORD ThreadOf(HWND hwnd)
{
    auto& manager = WinUser::WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    WinUser::Window* window = manager.Get(hwnd);
    return window ? window->ThreadId : 0;
}

// A copy of what routing needs, taken under the manager's lock, so that no Window pointer is held
// across SendMessage, whose handlers may destroy the window.
struct WindowFacts
{
    bool Exists = false;
    bool Enabled = false;
    bool DoubleClicks = false;
    POINT ClientOrigin;
    HWND TopLevel = nullptr;
    bool NoActivate = false;
};

WindowFacts FactsOf(HWND hwnd)
{
    auto& manager = WinUser::WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    WindowFacts facts;
    WinUser::Window* window = manager.Get(hwnd);
    // A window in the middle of its destruction counts as gone, so no more input is routed to it.
    if (!window || window->Destroying)
        return facts;
    facts.Exists = true;
    facts.Enabled = (window->Style & WS_DISABLED) == 0;
    facts.DoubleClicks = window->Class && (window->Class->Style & CS_DBLCLKS);
    facts.ClientOrigin = manager.ClientOrigin(*window);
    WinUser::Window* top = manager.TopLevelOf(*window);
    facts.TopLevel = top ? top->Handle : nullptr;
    facts.NoActivate = top && (top->ExStyle & WS_EX_NOACTIVATE);
    return facts;
}

// The capture window comes before the hit test, so a drag keeps its input when the pointer leaves
// the window.
HWND MouseTarget(POINT pt)
{
    auto& manager = WinUser::WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    return manager.Capture ? manager.Capture : WindowFromPoint(pt);
}

HWND KeyTarget(bool& system)
{
    auto& manager = WinUser::WindowManager::Instance();
    std::lock_guard guard(manager.Lock());
    // Without a focus window the active window gets the key, and the caller must send it as a
    // system key. If there is no active window either, the result is null.
    system = manager.Focus == nullptr;
    return manager.Focus ? manager.Focus : manager.Active;
}

// Runs the routing on the thread of the window the input goes to, when that thread takes its next
// input (after the messages posted to it).
void RouteOnOwner(HWND target, WinKernel::InputEvent event, std::function<void()> drop, std::function<void()> work)
{
    const DWORD thread = ThreadOf(target);
    if (thread != 0)
        PostInputToThread(thread, std::move(work), event, std::move(drop));
}

void CheckMouseLeave(HWND target, LRESULT hit)
{
    HWND leave = nullptr;
    {
        std::lock_guard guard(State().Lock);
        // Leaving the client area is enough: moving from the client area onto the caption of the
        // same window counts as a leave, as does a null target.
        if (State().Tracked && (State().Tracked != target || hit != HTCLIENT))
        {
            leave = State().Tracked;
            State().Tracked = nullptr;
        }
    }
    // Posted after the lock is released. Tracked is already cleared, so two threads arriving
    // together cannot both post the notice.
    if (leave)
        PostMessage(leave, WM_MOUSELEAVE, 0, 0);
}

enum class MouseEvent
{
    Move,
    Down,
    Up,
    Wheel
};

// Relies on the numbering of the button messages, where up follows down: WM_LBUTTONDOWN is 0x0201
// and WM_LBUTTONUP 0x0202. The non-client messages follow the same pattern.
UINT ButtonMessage(MouseButton button, MouseEvent event, bool client)
{
    const UINT base = client ? (button == MouseButton::Left    ? WM_LBUTTONDOWN
                                : button == MouseButton::Right ? WM_RBUTTONDOWN
                                                               : WM_MBUTTONDOWN)
                             : (button == MouseButton::Left    ? WM_NCLBUTTONDOWN
                                : button == MouseButton::Right ? WM_NCRBUTTONDOWN
                                                               : WM_NCMBUTTONDOWN);
    return event == MouseEvent::Down ? base : base + 1;
}

// at: when the input happened (ms of the kernel clock); a double click is judged on it, not on when
// a busy thread came to route the input.
void RouteMouse(MouseEvent event, MouseButton button, POINT pt, int wheel, ULONGLONG at)
{
    {
        // Recorded before any message goes out, so handlers of WM_NCHITTEST and WM_SETCURSOR
        // already see this position in RoutedCursorPos.
        std::lock_guard guard(State().Lock);
        State().RoutedCursor = pt;
        State().MouseThread = GetCurrentThreadId();
    }
    const HWND capture = GetCapture();
    // The wheel, like a click, goes to the window under the cursor (or the capture), focused or not:
    // a list scrolls when the pointer is over it.
    HWND target = MouseTarget(pt);
    if (!target)
    {
        CheckMouseLeave(nullptr, HTNOWHERE);
        return;
    }
    // Under capture the whole screen counts as client area, so WM_NCHITTEST is not sent and the
    // captured window gets client messages wherever the pointer is.
    const LRESULT hit = capture ? HTCLIENT : SendMessage(target, WM_NCHITTEST, 0, MAKEPOINTLPARAM(pt.x, pt.y));
    // Comes before the checks below, so the previously tracked window gets its leave notice even
    // when the new target takes no input.
    CheckMouseLeave(target, hit);
    // Read after WM_NCHITTEST was sent, since the handler may have destroyed or disabled the
    // window.
    WindowFacts facts = FactsOf(target);
    if (!facts.Exists || hit == HTTRANSPARENT || hit == HTNOWHERE)
        return;
    // A disabled window swallows the input, unless a capture is set.
    if (!facts.Enabled && !capture)
        return;
    const bool client = hit == HTCLIENT;
    // Client messages carry coordinates relative to the client origin, others screen coordinates:
    // a pointer at (150, 90) over an origin of (100, 60) gives (50, 30).
    const LPARAM clientPoint = MAKEPOINTLPARAM(pt.x - facts.ClientOrigin.x, pt.y - facts.ClientOrigin.y);
    const LPARAM screenPoint = MAKEPOINTLPARAM(pt.x, pt.y);
    switch (event)
    {
    case MouseEvent::Move:
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
        WinUser::PostWindowMessage(target, client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE,
                                   client ? MouseKeyFlags() : static_cast<WPARAM>(hit),
                                   client ? clientPoint : screenPoint, pt);
        break;
    case MouseEvent::Down:
    {
        // A click activates the top-level window before the press is posted, so the press arrives
        // in a window that is already active. WS_EX_NOACTIVATE and a capture both suppress this.
        if (!capture && facts.TopLevel && !facts.NoActivate && GetActiveWindow() != facts.TopLevel)
        {
            WinUser::Activate(facts.TopLevel, WA_CLICKACTIVE, true);
            // Activation runs window handlers, which may destroy the target, so the facts are
            // taken again.
            facts = FactsOf(target);
            if (!facts.Exists)
                return;
        }
        UINT message = ButtonMessage(button, event, client);
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
        {
            std::lock_guard guard(State().Lock);
            auto& s = State();
            // The metrics are full widths centred on the first press, hence the halving: a metric
            // of 4 allows 2 pixels either way. Presses at 1000 and 1300 ms on the same spot, with
            // the same window and message, are 300 ms apart and pass the limit of 500.
            const bool again = s.LastDownWindow == target && s.LastDownMessage == message &&
                               at - s.LastDownTime <= GetDoubleClickTime() &&
                               std::abs(pt.x - s.LastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                               std::abs(pt.y - s.LastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
            if (again && facts.DoubleClicks)
            {
                message += 2; // the double-click message follows the up message
                // Forgetting the press makes a third quick click a plain press again, not a second
                // double click.
                s.LastDownWindow = nullptr;
            }
            else
            {
                s.LastDownWindow = target;
                s.LastDownMessage = message;
                s.LastDownTime = at;
                s.LastDownPoint = pt;
            }
        }
        WinUser::PostWindowMessage(target, message, client ? MouseKeyFlags() : static_cast<WPARAM>(hit),
                                   client ? clientPoint : screenPoint, pt);
        break;
    }
    case MouseEvent::Up:
        // The hit is that of the release, not of the press: without a capture, a press in the
        // client area released over the caption posts WM_NCLBUTTONUP.
        WinUser::PostWindowMessage(target, ButtonMessage(button, event, client),
                                   client ? MouseKeyFlags() : static_cast<WPARAM>(hit),
                                   client ? clientPoint : screenPoint, pt);
        break;
    case MouseEvent::Wheel:
        // The low word holds the MK_* flags and the high word the signed turn, so -120 is stored
        // as 0xFF88. The point stays in screen coordinates.
        WinUser::PostWindowMessage(
            target, WM_MOUSEWHEEL,
            MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(static_cast<SHORT>(wheel))), screenPoint,
            pt);
        break;
    }
}

UINT ButtonKey(MouseButton button)
{
    return button == MouseButton::Left ? VK_LBUTTON : button == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

void InjectMouse(MouseEvent event, MouseButton button, int wheel)
{
    POINT pt;
    GetCursorPos(&pt);
    // Taken at injection and carried in the closure, so time spent waiting in the queue does not
    // stretch the gap between two clicks.
    const ULONGLONG at = WinKernel::ClockNowMs();
    if (event == MouseEvent::Down || event == MouseEvent::Up)
        SetKey(AsyncKeys(), ButtonKey(button), event == MouseEvent::Down);
    HWND target = MouseTarget(pt);
    // The window is found again when the thread takes the input (a capture may be set by then).
    DWORD thread = target ? ThreadOf(target) : 0;
    if (!thread)
    {
        std::lock_guard guard(State().Lock);
        thread = State().MouseThread;
    }
    using Kind = WinKernel::InputEvent::Kind;
    WinKernel::InputEvent told;
    told.What = event == MouseEvent::Move   ? Kind::Move
                : event == MouseEvent::Down ? Kind::Press
                : event == MouseEvent::Up   ? Kind::Release
                                            : Kind::Wheel;
    // Moves and wheel turns arrive with MouseButton::Left, so their Key is VK_LBUTTON and says
    // nothing about a press.
    told.Key = ButtonKey(button);
    told.Point = pt;
    // Let go unrouted, the event still leaves the button's state and the pointer's place as it
    // would have.
    auto drop = [=] {
        if (event == MouseEvent::Down || event == MouseEvent::Up)
            SetKey(SyncKeys(), ButtonKey(button), event == MouseEvent::Down);
        std::lock_guard guard(State().Lock);
        State().RoutedCursor = pt;
    };
    auto route = [=] {
        // The button state changes before routing because MouseKeyFlags reads SyncKeys: a left
        // press then carries MK_LBUTTON and its release does not.
        if (event == MouseEvent::Down || event == MouseEvent::Up)
            SetKey(SyncKeys(), ButtonKey(button), event == MouseEvent::Down);
        RouteMouse(event, button, pt, wheel, at);
    };
    // When no thread takes the event, the code below makes the same state changes as drop and
    // treats the pointer as having left the tracked window.
    if (thread && PostInputToThread(thread, route, told, drop))
        return;
    {
        std::lock_guard guard(State().Lock);
        State().RoutedCursor = pt;
    }
    if (event == MouseEvent::Down || event == MouseEvent::Up)
        SetKey(SyncKeys(), ButtonKey(button), event == MouseEvent::Down);
    CheckMouseLeave(nullptr, HTNOWHERE);
}
} // namespace

void InjectMouseMove(int x, int y)
{
    {
        // The inner scope matters: InjectMouse locks the same non-recursive mutex through
        // GetCursorPos and would deadlock if it were still held. The position must be stored
        // first, since InjectMouse reads it from there.
        std::lock_guard guard(State().Lock);
        State().Cursor = POINT{x, y};
    }
    InjectMouse(MouseEvent::Move, MouseButton::Left, 0);
}

void InjectMouseButton(MouseButton button, bool down)
{
    InjectMouse(down ? MouseEvent::Down : MouseEvent::Up, button, 0);
}

void InjectMouseWheel(int delta)
{
    InjectMouse(MouseEvent::Wheel, MouseButton::Left, delta);
}

void InjectKey(UINT vk, bool down)
{
    vk = SidedKey(vk);
    // Read before SetKey, which would otherwise hide whether this is a repeat.
    const bool wasDown = AsyncKeys().Down(vk);
    SetKey(AsyncKeys(), vk, down);
    bool system = false;
    const HWND target = KeyTarget(system);
    // With no window to take the key, the routed state is brought up to date here, so that it does
    // not fall behind AsyncKeys.
    if (!target)
    {
        SetKey(SyncKeys(), vk, down);
        return;
    }
    WinKernel::InputEvent told;
    told.What = down ? WinKernel::InputEvent::Kind::KeyDown : WinKernel::InputEvent::Kind::KeyUp;
    told.Key = GenericKey(vk);
    // Let go unrouted, the key still leaves its state as it would have.
    auto drop = [=] { SetKey(SyncKeys(), vk, down); };
    RouteOnOwner(target, told, drop, [=] {
        // Set first, so that the Alt and Ctrl tests below already include this key.
        SetKey(SyncKeys(), vk, down);
        bool noFocus = false;
        // Focus may have moved while the event was queued, so the target is looked up again.
        const HWND to = KeyTarget(noFocus);
        if (!to)
            return;
        const bool alt = SyncKeys().Down(VK_MENU);
        // Alt+F is a system key and Ctrl+Alt+F is not. VK_MENU is tested by name because on its
        // own release alt is already false.
        const bool sys = noFocus || vk == VK_F10 || GenericKey(vk) == VK_MENU || (alt && !SyncKeys().Down(VK_CONTROL));
        const UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        // Bits 0-15 hold a repeat count of 1, bit 24 extended, bit 29 Alt down, bit 30 previously
        // down, bit 31 release. Releasing the right arrow without Alt gives 0xC1000001.
        DWORD lParam = 1;
        if (IsExtendedKey(vk))
            lParam |= 1u << 24;
        if (alt)
            lParam |= 1u << 29;
        if (wasDown)
            lParam |= 1u << 30;
        if (!down)
            lParam |= 1u << 31;
        POINT pt;
        GetCursorPos(&pt);
        WinUser::PostWindowMessage(to, message, GenericKey(vk), static_cast<LPARAM>(lParam), pt);
    });
}

POINT RoutedCursorPos()
{
    std::lock_guard guard(State().Lock);
    return State().RoutedCursor;
}

// Built from SyncKeys, so the flags match the event being routed and not presses still queued.
WPARAM MouseKeyFlags()
{
    WPARAM flags = 0;
    if (SyncKeys().Down(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (SyncKeys().Down(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (SyncKeys().Down(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (SyncKeys().Down(VK_SHIFT))
        flags |= MK_SHIFT;
    if (SyncKeys().Down(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

BOOL TranslateKeyMessage(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return FALSE;
    const UINT vk = static_cast<UINT>(msg.wParam);
    const bool shift = SyncKeys().Down(VK_SHIFT);
    const bool caps = (SyncKeys().State(VK_CAPITAL) & 1) != 0;
    // Ctrl together with Alt does not produce control characters.
    const bool ctrl = SyncKeys().Down(VK_CONTROL) && !SyncKeys().Down(VK_MENU);
    // Stays -1 when the key has no character, which ends in FALSE below.
    int ch = -1;
    // Ctrl+C gives 3. Otherwise Shift and Caps Lock cancel each other out: either alone gives 'C',
    // both or neither 'c'.
    if (vk >= 'A' && vk <= 'Z')
        ch = ctrl ? static_cast<int>(vk - 'A' + 1)
                  : (shift != caps ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a'));
    else if (vk >= '0' && vk <= '9' && !shift)
        ch = static_cast<int>(vk);
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        ch = static_cast<int>('0' + (vk - VK_NUMPAD0));
    else if (vk == VK_SPACE)
        ch = ' ';
    else if (vk == VK_RETURN)
        ch = '\r';
    else if (vk == VK_ESCAPE)
        ch = 0x1B;
    else if (vk == VK_BACK)
        ch = 0x08;
    else if (vk == VK_TAB)
        ch = '\t';
    else if (vk == VK_OEM_PERIOD || vk == VK_DECIMAL)
        ch = '.';
    else if (vk == VK_OEM_COMMA)
        ch = ',';
    else if (vk == VK_OEM_MINUS || vk == VK_SUBTRACT)
        ch = '-';
    else if (vk == VK_ADD)
        ch = '+';
    if (ch < 0)
        return FALSE;
    WinUser::PostWindowMessage(msg.hwnd, msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch),
                               msg.lParam, msg.pt);
    return TRUE;
}
} // namespace WinInput

SHORT GetKeyState(int nVirtKey)
{
    // A negative code becomes a large unsigned value, which State answers with 0.
    return WinInput::SyncKeys().State(static_cast<UINT>(nVirtKey));
}

SHORT GetAsyncKeyState(int vKey)
{
    return WinInput::AsyncKeys().State(static_cast<UINT>(vKey));
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(WinInput::State().Lock);
    *lpPoint = WinInput::State().Cursor;
    return TRUE;
}

BOOL SetCursorPos(int X, int Y)
{
    WinInput::InjectMouseMove(X, Y);
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return 500;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    if (!lpEventTrack || lpEventTrack->cbSize != sizeof(TRACKMOUSEEVENT))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& state = WinInput::State();
    if (lpEventTrack->dwFlags & TME_QUERY)
    {
        std::lock_guard guard(state.Lock);
        // The query writes its answer into the caller's structure: flags of 0 and a null window
        // when nothing is tracked.
        lpEventTrack->dwFlags = state.Tracked ? TME_LEAVE : 0;
        lpEventTrack->hwndTrack = state.Tracked;
        return TRUE;
    }
    if (!IsWindow(lpEventTrack->hwndTrack))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A request without TME_LEAVE succeeds but records nothing.
    if (!(lpEventTrack->dwFlags & TME_LEAVE))
        return TRUE;
    if (lpEventTrack->dwFlags & TME_CANCEL)
    {
        std::lock_guard guard(state.Lock);
        // Cancelling for one window leaves another window's request in place.
        if (state.Tracked == lpEventTrack->hwndTrack)
            state.Tracked = nullptr;
        return TRUE;
    }
    POINT pt;
    GetCursorPos(&pt);
    RECT rect;
    GetWindowRect(lpEventTrack->hwndTrack, &rect);
    const bool inside = WindowFromPoint(pt) == lpEventTrack->hwndTrack;
    if (!inside)
    {
        // Already outside: the leave notice comes at once.
        PostMessage(lpEventTrack->hwndTrack, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    std::lock_guard guard(state.Lock);
    // There is a single slot, so this replaces a request made for another window.
    state.Tracked = lpEventTrack->hwndTrack;
    return TRUE;
}
