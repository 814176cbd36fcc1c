#include "display/SdlBackend.h"

#include "display/SdlAudio.h"
#include "display/SdlX11.h"

#include "win/Activation.h"
#include "win/Cursors.h"
#include "win/Input.h"
#include "win/LayeredWindow.h"
#include "win/MessageQueue.h"
#include "win/PrivateFolder.h"
#include "win/SystemPaths.h"
#include "win/TerminationSignals.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace display
{
namespace
{
UINT KeyOf(SDL_Scancode code)
{
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return 'A' + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return '1' + (code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return VK_F1 + (code - SDL_SCANCODE_F1);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
    switch (code)
    {
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_KP_0:
        return VK_NUMPAD0;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
        return VK_BACK;
    case SDL_SCANCODE_TAB:
        return VK_TAB;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    case SDL_SCANCODE_PAGEUP:
        return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN:
        return VK_NEXT;
    case SDL_SCANCODE_END:
        return VK_END;
    case SDL_SCANCODE_HOME:
        return VK_HOME;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_INSERT:
        return VK_INSERT;
    case SDL_SCANCODE_DELETE:
        return VK_DELETE;
    case SDL_SCANCODE_LCTRL:
        return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL:
        return VK_RCONTROL;
    case SDL_SCANCODE_LSHIFT:
        return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return VK_RSHIFT;
    case SDL_SCANCODE_LALT:
        return VK_LMENU;
    case SDL_SCANCODE_RALT:
        return VK_RMENU;
    case SDL_SCANCODE_CAPSLOCK:
        return VK_CAPITAL;
    case SDL_SCANCODE_PERIOD:
        return VK_OEM_PERIOD;
    case SDL_SCANCODE_COMMA:
        return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS:
        return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS:
        return VK_OEM_PLUS;
    case SDL_SCANCODE_KP_PLUS:
        return VK_ADD;
    case SDL_SCANCODE_KP_MINUS:
        return VK_SUBTRACT;
    case SDL_SCANCODE_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDL_SCANCODE_KP_DIVIDE:
        return VK_DIVIDE;
    case SDL_SCANCODE_KP_PERIOD:
        return VK_DECIMAL;
    default:
        return 0;
    }
}

// Whether SDL's video driver shows on a screen: not one of those that draw into memory, unless
// SDL_VIDEODRIVER asked for a driver.
bool OnAScreen()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked)
        return true;
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

SDL_SystemCursor SystemCursorOf(WORD id)
{
    switch (id)
    {
    case 32513:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514:
        return SDL_SYSTEM_CURSOR_WAIT;
    case 32515:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648:
        return SDL_SYSTEM_CURSOR_NO;
    case 32649:
        return SDL_SYSTEM_CURSOR_HAND;
    case 32650:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}
} // namespace

std::shared_ptr<SdlBackend> SdlBackend::Create()
{
    // A screen that went is gone for the rest of the process.
    if (WinUser::DisplayLost())
        return nullptr;
    // SDL's video drivers want a runtime folder: this user's own.
    if (!std::getenv("XDG_RUNTIME_DIR"))
    {
        const std::string runtime = SystemPaths::Runtime();
        if (WinKernel::OpenPrivateFolder(runtime).Valid())
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
    }
    // Once the X server is gone the backend's thread may be stopped inside it for good (SdlX11.h),
    // or still on its way there: what it uses stays.
    std::shared_ptr<SdlBackend> backend(new SdlBackend, [](SdlBackend* made) {
        if (!WinUser::DisplayLost())
            delete made;
    });
    backend->FWakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (backend->FWakeFd < 0)
    {
        std::fprintf(stderr, "SDL video did not start: no event file for its thread\n");
        return nullptr;
    }
    auto ok = backend->FStarted.get_future();
    backend->FThread = std::thread([raw = backend.get()] { raw->Run(); });
    // The X server may end while SDL video starts: the backend's thread then stops inside X for
    // good and never answers, and the start is over without a screen.
    while (ok.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (WinUser::DisplayLost())
            return nullptr;
    if (!ok.get())
    {
        backend->FThread.join();
        return nullptr;
    }
    return backend;
}

SdlBackend::~SdlBackend()
{
    // Destroyed by its own thread (the process ending from there): that thread goes no further
    // than this and ends with the process.
    if (FThread.get_id() == std::this_thread::get_id())
    {
        FThread.detach();
        return;
    }
    Post([this] {
        for (auto& [hwnd, native] : FNative)
            DestroyNative(native);
        FNative.clear();
        for (auto& [id, cursor] : FCursors)
            SDL_FreeCursor(cursor);
        FCursors.clear();
        if (FAudio)
        {
            CloseSdlAudioDevice(FAudio);
            StopSdlAudio();
            FAudio = 0;
        }
        std::lock_guard guard(FLock);
        FQuit = true;
    });
    if (FThread.joinable())
        FThread.join();
    if (FWakeFd >= 0)
        ::close(FWakeFd);
}

void SdlBackend::Run()
{
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Ctrl+C and kill are the window system's to handle (SDL would turn them into a quit event).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A press on a window that has just been given the keyboard is a click like any other (SDL
    // would drop it as the click that focused the window): the window system activates the
    // window and passes the click on.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The windows' pictures go to the X server as images, never through OpenGL, whatever the
    // environment asks: SDL would otherwise make a hidden OpenGL window and context beside each
    // window it gives a picture (to see whether OpenGL draws faster), and the GL driver talks to
    // the X server on the same connection without Xlib's check for its end: a server that ends
    // then crashes the process inside the driver.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    // The end of the X server is reported from the first request on: Xlib keeps a handler set
    // before it connects, and would otherwise exit the process from here while SDL starts.
    ReportLostServer(&WinUser::ReportDisplayLost);
    if (!StartVideo())
    {
        FStarted.set_value(false);
        return;
    }
    FOnX11 = SdlOnX11();
    if (FOnX11)
    {
        // The X events come along with SDL's own, for where each button went (XButtonRootPoint).
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        DropLostWakeUpErrors();
    }
    FScreenSaverAllowed = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        FScreen = SIZE{mode.w, mode.h};
    FStarted.set_value(true);
    for (;;)
    {
        // SDL is only ever polled here, never waited in: while its thread waits in SDL, SDL has
        // every thread that queues an SDL event (its own audio threads, a player starting SDL's
        // audio) wake it through the X server, and such a thread would meet the server's end
        // there and stop for good, holding whatever it holds.
        SDL_Event event;
        bool handled = false;
        while (SDL_PollEvent(&event))
        {
            HandleEvent(event);
            handled = true;
        }
        if (handled)
            FollowFocus();
        FollowHeldButtons();
        RunQueued();
        if (FCheckFocus)
            KeepFocus();
        {
            std::lock_guard guard(FLock);
            if (FQuit)
                break;
        }
        WaitForWork();
    }
    // SDL video stays initialised for the life of the process: its X11 helper libraries would be
    // unloaded with it, and a backend made later initialises it again cheaply.
}

bool SdlBackend::StartVideo()
{
    // An X server may refuse a connection while it is busy (a desktop's login, when programs
    // start together): one that cannot be reached is asked again for a short while before the
    // start gives up.
    constexpr auto Patience = std::chrono::seconds(2);
    constexpr auto Pause = std::chrono::milliseconds(200);
    const auto giveUp = std::chrono::steady_clock::now() + Patience;
    for (;;)
    {
        std::string why;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            why = SDL_GetError();
        // When no screen can be reached (an X server that ended before SDL connected, or one
        // that refused it), SDL takes a driver that draws into memory, unless one was asked for:
        // that is no screen either.
        else if (!OnAScreen())
        {
            why = std::string("no screen can be reached (SDL offers its \"") + SDL_GetCurrentVideoDriver() +
                  "\" driver)";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        else
            return true;
        if (std::chrono::steady_clock::now() >= giveUp)
        {
            // The windows were meant for a screen: without one the program runs unseen, so say why.
            std::fprintf(stderr, "SDL video did not start: %s\n", why.c_str());
            return false;
        }
        std::this_thread::sleep_for(Pause);
    }
}

void SdlBackend::Post(std::function<void()> work)
{
    // Without the X server nothing is shown any more: the work has nowhere to go.
    if (WinUser::DisplayLost())
        return;
    bool wake = false;
    {
        std::lock_guard guard(FLock);
        FQueue.push_back(std::move(work));
        wake = !std::exchange(FWakeWanted, true);
    }
    if (wake)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(FWakeFd, &one, sizeof one);
    }
}

void SdlBackend::WaitForWork()
{
    {
        std::lock_guard guard(FLock);
        if (!FQueue.empty())
            return;
    }
    // Until work is posted or the X server sends something, and no longer than a pass of the
    // held buttons and of SDL's own timed work (its delayed focus changes) may wait.
    constexpr int PassMs = 20;
    pollfd files[2] = {{FWakeFd, POLLIN, 0}, {-1, POLLIN, 0}};
    nfds_t count = 1;
    if (FOnX11)
    {
        bool read = false;
        files[1].fd = XEventSocket(AnyWindow(), read);
        if (read)
            return; // events Xlib has read already: the socket tells nothing of them
        if (files[1].fd >= 0)
            count = 2;
    }
    ::poll(files, count, PassMs);
}

void SdlBackend::RunQueued()
{
    // The work queued before this pass: work queued meanwhile waits for the next pass, after the
    // events that came in between (a caller that waits for its work sees them handled).
    std::deque<std::function<void()>> queued;
    {
        // The wake-up is taken with the work it was for; work posted from here on wakes anew.
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t taken = ::read(FWakeFd, &count, sizeof count);
        std::lock_guard guard(FLock);
        queued.swap(FQueue);
        FWakeWanted = false;
    }
    for (auto& work : queued)
        work();
}

HWND SdlBackend::WindowOf(std::uint32_t sdlWindowId) const
{
    for (const auto& [hwnd, native] : FNative)
        if (native.Window && SDL_GetWindowID(native.Window) == sdlWindowId)
            return hwnd;
    return nullptr;
}

void SdlBackend::HandleEvent(const SDL_Event& event)
{
    // SDL numbers a mouse event by the window it takes the pointer to be in, which may not be the
    // window its coordinates count from while the pointer crosses windows (a popup shown or taken
    // away under it): on X11 the server says where the pointer is.
    auto toScreen = [this](std::uint32_t windowId, int x, int y, POINT& pt) {
        if (FOnX11)
        {
            pt = ScreenPointer(nullptr);
            return true;
        }
        const HWND hwnd = WindowOf(windowId);
        RECT rect;
        bool visible = false;
        if (!hwnd || !Store().Bounds(hwnd, rect, visible))
            return false;
        pt = POINT{rect.left + x, rect.top + y};
        return true;
    };
    POINT pt;
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
        if (FHeldButtons != 0)
            FollowHeldButtons();
        else if (toScreen(event.motion.windowID, event.motion.x, event.motion.y, pt))
            MovePointer(pt);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const std::uint32_t mask = SDL_BUTTON(event.button.button);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // The pointer goes where the button went down or up, as the X event says: the server's
        // pointer may be elsewhere by the time the event is handled (a quick move on to the next
        // click while the program is busy).
        const bool atButton = std::exchange(FButtonPointFresh, false);
        if (!down)
        {
            // A release already passed on while following the held button is not passed on again.
            if ((FHeldButtons & mask) == 0)
                break;
            FHeldButtons &= ~mask;
        }
        if (atButton)
            MovePointer(FButtonPoint);
        else if (toScreen(event.button.windowID, event.button.x, event.button.y, pt))
            MovePointer(pt);
        if (down)
            FHeldButtons |= mask;
        const auto button = event.button.button == SDL_BUTTON_RIGHT    ? WinInput::MouseButton::Right
                            : event.button.button == SDL_BUTTON_MIDDLE ? WinInput::MouseButton::Middle
                                                                       : WinInput::MouseButton::Left;
        WinInput::InjectMouseButton(button, down);
        break;
    }
    case SDL_SYSWMEVENT:
        if (event.syswm.msg)
        {
            int x = 0, y = 0;
            FButtonPointFresh = XButtonRootPoint(*event.syswm.msg, x, y);
            if (FButtonPointFresh)
                FButtonPoint = POINT{x, y};
        }
        break;
    case SDL_MOUSEWHEEL:
        WinInput::InjectMouseWheel(event.wheel.y * WHEEL_DELTA);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const UINT vk = KeyOf(event.key.keysym.scancode))
            WinInput::InjectKey(vk, event.type == SDL_KEYDOWN);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
        {
            if (const HWND hwnd = WindowOf(event.window.windowID))
                PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
        {
            if (auto it = FNative.find(WindowOf(event.window.windowID)); it != FNative.end())
                Draw(it->second);
        }
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        {
            const HWND hwnd = WindowOf(event.window.windowID);
            if (!FocusAskPending())
                FFocusGained = hwnd;
            else if (hwnd == FFocusAsked)
                FFocusAsked = nullptr; // the focus this backend gave: the window is active already
        }
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            // A window this backend took off the screen loses the keyboard to nobody (or to what a
            // window manager picks): that is no sign of the user going to another program, and the
            // active window gets the keyboard back (KeepFocus).
            SDL_Window* window = SDL_GetWindowFromID(event.window.windowID);
            const bool onScreen = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
            if (onScreen && !FocusAskPending())
                FFocusLost = true;
        }
        else if (event.window.event == SDL_WINDOWEVENT_LEAVE)
        {
            // Where the pointer went: over another of our windows its own events follow; over
            // nothing of ours, the window system sees it leave (WM_MOUSELEAVE).
            MovePointer(ScreenPointer(nullptr));
        }
        break;
    default:
        break;
    }
}

void SdlBackend::MovePointer(POINT pt)
{
    if (pt.x == FPointer.x && pt.y == FPointer.y)
        return;
    FPointer = pt;
    WinInput::InjectMouseMove(pt.x, pt.y);
}

void SdlBackend::FollowHeldButtons()
{
    if (FHeldButtons == 0)
        return;
    std::uint32_t pressed = 0;
    const POINT pt = ScreenPointer(&pressed);
    // The server answered after every event it sent before: SDL reads those it has not read yet.
    // Mouse events among them say where the pointer went and where a button went up, each in its
    // turn: they are left to tell it, rather than the server's pointer of now, which is newer.
    SDL_PumpEvents();
    SDL_Event pending;
    if (SDL_PeepEvents(&pending, 1, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP) > 0)
        return;
    const int x = pt.x, y = pt.y;
    MovePointer(pt);
    for (std::uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT})
    {
        const std::uint32_t mask = SDL_BUTTON(button);
        if ((FHeldButtons & mask) == 0 || (pressed & mask) != 0)
            continue;
        FHeldButtons &= ~mask;
        // SDL may have missed the release (see SdlX11.h): it is told, or it drops the next press.
        if (FOnX11 && (SDL_GetMouseState(nullptr, nullptr) & mask))
            SendButtonRelease(AnyWindow(), button, x, y);
        WinInput::InjectMouseButton(button == SDL_BUTTON_RIGHT    ? WinInput::MouseButton::Right
                                    : button == SDL_BUTTON_MIDDLE ? WinInput::MouseButton::Middle
                                                                  : WinInput::MouseButton::Left,
                                    false);
    }
}

POINT SdlBackend::ScreenPointer(std::uint32_t* buttons) const
{
    int x = 0, y = 0;
    std::uint32_t held = 0;
    if (!FOnX11)
        held = SDL_GetGlobalMouseState(&x, &y);
    else if (!PointerOnScreen(AnyWindow(), x, y, held))
    {
        // No window to ask the server through (or it cannot tell): SDL's global answer may be
        // one kept from long before, so the pointer and the buttons stay as last passed on.
        if (buttons)
            *buttons = FHeldButtons;
        return FPointer;
    }
    if (buttons)
        *buttons = held;
    return POINT{x, y};
}

SDL_Window* SdlBackend::AnyWindow() const
{
    if (SDL_Window* window = SDL_GetMouseFocus())
        return window;
    if (SDL_Window* window = SDL_GetKeyboardFocus())
        return window;
    for (const auto& [hwnd, native] : FNative)
        if (native.Window)
            return native.Window;
    return nullptr;
}

void SdlBackend::FollowFocus()
{
    const HWND gained = FFocusGained;
    const bool lost = FFocusLost;
    FFocusGained = nullptr;
    FFocusLost = false;
    if (gained)
    {
        // Activation raises the window in the z-order, which raises its SDL window, which may
        // report the focus again: by then it is the active window and nothing more happens. A
        // window disabled by then (under a modal dialog, given the keyboard by a window manager
        // as the dialog came) takes no activation, which would raise it over the dialog: the
        // dialog stays active and in front, and its keys reach it (keys go to the window
        // system's focus whichever of the program's windows SDL hears them on).
        const DWORD thread = GetWindowThreadProcessId(gained, nullptr);
        if (thread)
            PostWorkToThread(thread, [gained] {
                if (IsWindow(gained) && IsWindowEnabled(gained) && GetActiveWindow() != gained &&
                    !(GetWindowLongPtr(gained, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
                    WinUser::Activate(gained, WA_ACTIVE, true);
            });
        return;
    }
    if (!lost || SDL_GetKeyboardFocus())
        return;
    // The keyboard went to a window of another program.
    const HWND active = GetActiveWindow();
    const DWORD thread = active ? GetWindowThreadProcessId(active, nullptr) : 0;
    if (thread && FNative.count(active))
        PostWorkToThread(thread, [active] {
            if (GetActiveWindow() == active)
                WinUser::Activate(nullptr, WA_INACTIVE, false);
        });
}

void SdlBackend::SetActiveSurface(HWND topLevel)
{
    Post([this, topLevel] {
        FActive = topLevel;
        FCheckFocus = true;
    });
}

bool SdlBackend::FocusAskPending()
{
    // A focus event comes within a moment of the request; one that never comes (the window had
    // the focus already) must not hold the user's own focus changes back for long.
    constexpr auto Patience = std::chrono::seconds(1);
    if (FFocusAsked && std::chrono::steady_clock::now() - FFocusAskedAt > Patience)
        FFocusAsked = nullptr;
    return FFocusAsked != nullptr;
}

void SdlBackend::KeepFocus()
{
    // Not while a mouse button is held: SDL lets go of the pointer grab at every focus change, and
    // the release would go to whatever is under the pointer then, often no window of SDL's at
    // all, so that SDL would take the button for held and drop the next press. The window the
    // press activated gets the keyboard once the button is let go.
    if (FHeldButtons != 0)
        return;
    FCheckFocus = false;
    const bool shown = std::exchange(FShownSinceCheck, false);
    auto it = FActive ? FNative.find(FActive) : FNative.end();
    if (it == FNative.end() || !it->second.Window || !(SDL_GetWindowFlags(it->second.Window) & SDL_WINDOW_SHOWN))
        return;
    // A window just shown may be taking the keyboard (SDL gives it every window it shows when no
    // window manager runs); otherwise what SDL reports holds.
    if (!shown && SDL_GetKeyboardFocus() == it->second.Window)
        return;
    SDL_SetWindowInputFocus(it->second.Window);
    FFocusAsked = FActive;
    FFocusAskedAt = std::chrono::steady_clock::now();
}

SdlBackend::Native* SdlBackend::Ensure(HWND hwnd, const RECT& rect, DWORD exStyle)
{
    Native& native = FNative[hwnd];
    const int width = std::max(1, static_cast<int>(rect.right - rect.left));
    const int height = std::max(1, static_cast<int>(rect.bottom - rect.top));
    if (!native.Window)
    {
        Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
        if (exStyle & WS_EX_TOPMOST)
            flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        if (exStyle & WS_EX_TOOLWINDOW)
            flags |= SDL_WINDOW_SKIP_TASKBAR;
        native.Window = SDL_CreateWindow(native.Title.c_str(), rect.left, rect.top, width, height, flags);
        if (!native.Window)
            return nullptr;
        native.Topmost = (exStyle & WS_EX_TOPMOST) != 0;
        native.Renderer = SDL_CreateRenderer(native.Window, -1, SDL_RENDERER_SOFTWARE);
        native.Left = rect.left;
        native.Top = rect.top;
    }
    else
    {
        // Each of these is a round trip or more to the X server, and a new size raises the window
        // to the top there (SDL's X11 driver does so for a window that is not resizable by the
        // user): only what changed since it was last asked, and the windows above it are put
        // back above it.
        if (native.Left != rect.left || native.Top != rect.top)
        {
            SDL_SetWindowPosition(native.Window, rect.left, rect.top);
            native.Left = rect.left;
            native.Top = rect.top;
        }
        if (native.Width != width || native.Height != height)
        {
            SDL_SetWindowSize(native.Window, width, height);
            PutBackBelowOthers(hwnd);
        }
    }
    if (native.Renderer && (!native.Texture || native.Width != width || native.Height != height))
    {
        if (native.Texture)
            SDL_DestroyTexture(native.Texture);
        // The pictures are opaque ARGB: in the window's own format where that is their layout
        // without the alpha byte (a 24-bit X screen), so that the software renderer copies the
        // texture into the window rather than converting or blending every pixel of every frame.
        const Uint32 format = SDL_GetWindowPixelFormat(native.Window) == SDL_PIXELFORMAT_RGB888
                                  ? SDL_PIXELFORMAT_RGB888
                                  : SDL_PIXELFORMAT_ARGB8888;
        native.Texture = SDL_CreateTexture(native.Renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (native.Texture)
            SDL_SetTextureBlendMode(native.Texture, SDL_BLENDMODE_NONE);
        native.Width = width;
        native.Height = height;
    }
    return &native;
}

void SdlBackend::Draw(Native& native)
{
    if (!native.Renderer || !native.Texture)
        return;
    // The texture covers the whole window and is copied as it is (no blending): nothing under it
    // needs clearing first.
    SDL_RenderCopy(native.Renderer, native.Texture, nullptr, nullptr);
    SDL_RenderPresent(native.Renderer);
}

void SdlBackend::DrawPresented(HWND hwnd)
{
    Presented picture;
    {
        std::lock_guard guard(FPresentLock);
        auto it = FPresented.find(hwnd);
        if (it == FPresented.end())
            return;
        picture = std::move(it->second);
        FPresented.erase(it);
    }
    auto it = FNative.find(hwnd);
    if (it == FNative.end())
        return;
    Native& native = it->second;
    if (!native.Texture || native.Width != picture.Width || native.Height != picture.Height)
        return; // a newer size is on its way with its own present
    SDL_UpdateTexture(native.Texture, nullptr, picture.Pixels.data(), native.Width * 4);
    {
        std::lock_guard guard(FPresentLock);
        FSpare[hwnd] = std::move(picture.Pixels);
    }
    Draw(native);
}

void SdlBackend::SetSurfaceTitle(HWND hwnd, const std::string& title)
{
    Post([this, hwnd, title] {
        Native& native = FNative[hwnd];
        native.Title = title;
        if (native.Window)
            SDL_SetWindowTitle(native.Window, title.c_str());
    });
}

void SdlBackend::DestroyNative(Native& native)
{
    if (native.Texture)
        SDL_DestroyTexture(native.Texture);
    if (native.Renderer)
        SDL_DestroyRenderer(native.Renderer);
    if (native.Window)
        SDL_DestroyWindow(native.Window);
    native = Native{};
}

void SdlBackend::DestroySurface(HWND hwnd)
{
    SurfaceBackend::DestroySurface(hwnd);
    {
        std::lock_guard guard(FPresentLock);
        FPresented.erase(hwnd);
        FSpare.erase(hwnd);
    }
    Post([this, hwnd] {
        {
            std::lock_guard guard(FPresentLock);
            FSpare.erase(hwnd); // given back by a drawing queued before
        }
        auto it = FNative.find(hwnd);
        if (it == FNative.end())
            return;
        DestroyNative(it->second);
        FNative.erase(it);
    });
}

void SdlBackend::SetSurfaceBounds(HWND hwnd, const RECT& screenRect)
{
    SurfaceBackend::SetSurfaceBounds(hwnd, screenRect);
    Post([this, hwnd, screenRect] {
        auto it = FNative.find(hwnd);
        if (it != FNative.end() && it->second.Window)
            Ensure(hwnd, screenRect, 0);
    });
}

void SdlBackend::SetSurfaceVisible(HWND hwnd, bool visible, DWORD exStyle)
{
    SurfaceBackend::SetSurfaceVisible(hwnd, visible, exStyle);
    RECT rect;
    bool shown = false;
    if (!Store().Bounds(hwnd, rect, shown))
        return;
    // A layered window without a picture of its own shows nothing.
    const bool onScreen = visible && (!(exStyle & WS_EX_LAYERED) || Store().HasOwnPicture(hwnd));
    Post([this, hwnd, onScreen, rect, exStyle] { ShowNative(hwnd, onScreen, rect, exStyle); });
}

void SdlBackend::ShowNative(HWND hwnd, bool visible, const RECT& rect, DWORD exStyle)
{
    // A window without an area (the application's own window is 0 by 0) shows nothing: no screen
    // window of a pixel, no entry in a task bar.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        visible = false;
    FCheckFocus = true;
    if (!visible)
    {
        auto it = FNative.find(hwnd);
        if (it != FNative.end() && it->second.Window)
            SDL_HideWindow(it->second.Window);
        return;
    }
    if (Native* native = Ensure(hwnd, rect, exStyle))
    {
        const bool topmost = (exStyle & WS_EX_TOPMOST) != 0;
        if (native->Topmost != topmost)
        {
            SDL_SetWindowAlwaysOnTop(native->Window, topmost ? SDL_TRUE : SDL_FALSE);
            native->Topmost = topmost;
        }
        if (!(SDL_GetWindowFlags(native->Window) & SDL_WINDOW_SHOWN))
        {
            // SDL maps a window on top of all others, and gives it the keyboard when no window
            // manager runs (a window manager may too): that focus is no activation by the user,
            // and must not activate the window once the window system has activated another (the
            // next one shown) meanwhile.
            SDL_ShowWindow(native->Window);
            FShownSinceCheck = true;
            FFocusAsked = hwnd;
            FFocusAskedAt = std::chrono::steady_clock::now();
            PutBackBelowOthers(hwnd);
        }
        Draw(*native);
    }
}

void SdlBackend::PutBackBelowOthers(HWND hwnd)
{
    const auto at = std::find(FOrder.begin(), FOrder.end(), hwnd);
    if (at == FOrder.end())
        return; // not in the stacking yet: the next stacking places it
    for (auto it = std::make_reverse_iterator(at); it != FOrder.rend(); ++it)
    {
        auto native = FNative.find(*it);
        if (native != FNative.end() && native->second.Window &&
            (SDL_GetWindowFlags(native->second.Window) & SDL_WINDOW_SHOWN))
            SDL_RaiseWindow(native->second.Window);
    }
}

void SdlBackend::SetSurfaceOrder(const std::vector<HWND>& topFirst)
{
    Post([this, topFirst] {
        // Raise, bottom first, the windows down to the deepest place where the order changed.
        std::size_t changed = 0;
        for (std::size_t i = 0; i < topFirst.size(); ++i)
            if (i >= FOrder.size() || FOrder[i] != topFirst[i])
                changed = i + 1;
        for (std::size_t i = changed; i-- > 0;)
        {
            auto it = FNative.find(topFirst[i]);
            if (it != FNative.end() && it->second.Window && (SDL_GetWindowFlags(it->second.Window) & SDL_WINDOW_SHOWN))
                SDL_RaiseWindow(it->second.Window);
        }
        FOrder = topFirst;
    });
}

bool SdlBackend::SetLayeredPicture(HWND topLevel, HDC source, POINT sourceOrigin, SIZE size, const BLENDFUNCTION* blend)
{
    if (!SurfaceBackend::SetLayeredPicture(topLevel, source, sourceOrigin, size, blend))
        return false;
    RECT rect;
    bool visible = false;
    if (Store().Bounds(topLevel, rect, visible) && visible)
    {
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtr(topLevel, GWL_EXSTYLE));
        Post([this, topLevel, rect, exStyle] { ShowNative(topLevel, true, rect, exStyle); });
    }
    return true;
}

void SdlBackend::Present(HWND topLevel, const RECT& area)
{
    // A context that could draw nothing (a hidden or a covered window's) changed nothing to show.
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    RECT rect;
    bool visible = false;
    if (!Store().Bounds(topLevel, rect, visible))
        return;
    // Copied into the storage of the window's picture drawn last, which has its size already: no
    // new memory to clear at every frame.
    Presented picture;
    {
        std::lock_guard guard(FPresentLock);
        if (auto spare = FSpare.find(topLevel); spare != FSpare.end())
        {
            picture.Pixels = std::move(spare->second);
            FSpare.erase(spare);
        }
    }
    if (!Store().Copy(topLevel, RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}, picture.Pixels,
                      picture.Width, picture.Height))
        return;
    // Only the newest picture of a window waits to be drawn: one presented meanwhile replaces it,
    // and a backend's thread that falls behind (a picture each frame in full screen) draws the
    // window once, with what it shows now, rather than every picture it missed.
    bool waiting = false;
    {
        std::lock_guard guard(FPresentLock);
        auto [it, added] = FPresented.try_emplace(topLevel);
        waiting = !added;
        it->second = std::move(picture);
    }
    if (!waiting)
        Post([this, topLevel] { DrawPresented(topLevel); });
}

void SdlBackend::SetPointer(HCURSOR cursor, bool visible)
{
    const WORD id = WinCursors::StandardId(cursor);
    const WinCursors::CursorImage* image = WinCursors::Image(cursor);
    WinCursors::CursorImage copy;
    if (image)
        copy = *image;
    Post([this, id, visible, copy = std::move(copy), hasImage = image != nullptr]() mutable {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        if (!visible)
            return;
        if (hasImage)
        {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.Pixels.data(), copy.Width, copy.Height, 32,
                                                                      copy.Width * 4, SDL_PIXELFORMAT_ARGB8888);
            if (!surface)
                return;
            SDL_Cursor* made = SDL_CreateColorCursor(surface, copy.HotSpot.x, copy.HotSpot.y);
            SDL_FreeSurface(surface);
            if (made)
            {
                SDL_SetCursor(made);
                if (FCursors.count(-1))
                    SDL_FreeCursor(FCursors[-1]);
                FCursors[-1] = made;
            }
            return;
        }
        const int key = static_cast<int>(SystemCursorOf(id));
        if (!FCursors.count(key))
            FCursors[key] = SDL_CreateSystemCursor(SystemCursorOf(id));
        if (FCursors[key])
            SDL_SetCursor(FCursors[key]);
    });
}

bool SdlBackend::ReadBack(HWND hwnd, std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    // The work keeps what it fills: without the X server it may run late or never.
    struct Reading
    {
        std::promise<bool> Done;
        std::vector<std::uint32_t> Pixels;
        int Width = 0;
        int Height = 0;
    };
    auto reading = std::make_shared<Reading>();
    auto result = reading->Done.get_future();
    Post([this, hwnd, reading] {
        auto it = FNative.find(hwnd);
        if (it == FNative.end() || !it->second.Renderer)
        {
            reading->Done.set_value(false);
            return;
        }
        Native& native = it->second;
        Draw(native);
        reading->Width = native.Width;
        reading->Height = native.Height;
        reading->Pixels.assign(static_cast<std::size_t>(native.Width) * static_cast<std::size_t>(native.Height), 0);
        reading->Done.set_value(SDL_RenderReadPixels(native.Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                     reading->Pixels.data(), native.Width * 4) == 0);
    });
    while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        if (WinUser::DisplayLost())
            return false;
    if (WinUser::DisplayLost() || !result.get())
        return false;
    pixels = std::move(reading->Pixels);
    width = reading->Width;
    height = reading->Height;
    return true;
}

void SdlBackend::SetScreenSaverAllowed(bool allowed)
{
    FScreenSaverAllowed = allowed;
    Post([allowed] {
        if (allowed)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    });
}

void SdlBackend::Beep(UINT type)
{
    (void)type;
    Post([this] {
        if (!FAudioTried)
        {
            FAudioTried = true;
            if (!StartSdlAudio())
                return;
            SDL_AudioSpec want{};
            want.freq = 44100;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 1024;
            FAudio = OpenSdlAudioDevice(want, nullptr);
            if (!FAudio)
            {
                StopSdlAudio();
                return;
            }
            SDL_PauseAudioDevice(FAudio, 0);
        }
        if (!FAudio)
            return;
        // 120 ms of 880 Hz, faded in and out over 10 ms so that it does not click.
        constexpr int Rate = 44100, Count = Rate * 120 / 1000, Fade = Rate / 100;
        std::vector<std::int16_t> tone(Count);
        for (int i = 0; i < Count; ++i)
        {
            const double edge = std::min({1.0, double(i) / Fade, double(Count - 1 - i) / Fade});
            tone[static_cast<size_t>(i)] = static_cast<std::int16_t>(6000 * edge *
                                                                     std::sin(2 * M_PI * 880.0 * i / Rate));
        }
        SDL_ClearQueuedAudio(FAudio);
        SDL_QueueAudio(FAudio, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
    });
}
} // namespace display
