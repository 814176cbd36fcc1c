#pragma once
// The backend on a real screen through SDL2: one borderless SDL window per visible top-level
// window, placed at the window's screen rectangle (always on top for topmost windows, kept off
// the taskbar for tool windows), showing the window's picture through a streaming texture and
// stacked in the window system's z-order. SDL input becomes WinInput calls; the pointer leaving
// a window is reported as a move to where it went; while a mouse button is held, the pointer is
// followed on the whole screen until the button is let go, wherever that happens (SDL itself
// follows it only for a window with the keyboard focus); the keyboard focus moving to one of the SDL
// windows activates its window, and leaving all of them deactivates the active one (a window this
// backend hides losing it does not). The other way round, the keyboard focus goes to the SDL
// window of the active window, once no button is held, and stays there while other windows are
// shown and hidden (SDL gives it to every window it shows when no window manager runs, and nobody
// has it once that window hides again). A window without an area is never on the screen. A layered
// window appears only once it has a picture (drawn opaque: per-pixel transparency and
// click-through need more than SDL 2 offers). All SDL calls run on one thread of this backend;
// the window system's calls hand their work to it and wake it through an event file it waits on
// beside the X server's connection (it never waits inside SDL, which would have every thread that
// queues an SDL event wake it through the X server). Each SDL window has its window's text as
// title, so a desktop's task bar and window list name it. Pictures go to the X server as images,
// never through OpenGL. A display that cannot be reached at the start is asked again for about
// two seconds (a busy X server refuses connections now and then). Alert sounds (MessageBeep) play
// as a short tone where an audio device opens. When the X server ends under the program (from
// SDL's first request on), the backend's thread notices, stops inside X for good and tells the
// window system (WinUser::ReportDisplayLost): work posted from then on is dropped, and the backend
// is never destroyed (its thread may still be inside it). No other thread of the process talks to
// X through SDL.

#include "display/SurfaceBackend.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace display
{
class SdlBackend : public SurfaceBackend
{
public:
    // Starts SDL video on the backend's thread; null when it cannot start. The last owner frees it,
    // unless the X server went meanwhile.
    static std::shared_ptr<SdlBackend> Create();
    ~SdlBackend() override;

    std::string Name() const override { return "sdl"; }
    SIZE ScreenSize() const override { return FScreen; }

    void DestroySurface(HWND hwnd) override;
    void SetSurfaceBounds(HWND hwnd, const RECT& screenRect) override;
    void SetSurfaceVisible(HWND hwnd, bool visible, DWORD exStyle) override;
    void Present(HWND topLevel, const RECT& area) override;
    void SetPointer(HCURSOR cursor, bool visible) override;
    void SetSurfaceOrder(const std::vector<HWND>& topFirst) override;
    void SetSurfaceTitle(HWND hwnd, const std::string& title) override;
    bool SetLayeredPicture(HWND topLevel, HDC source, POINT sourceOrigin, SIZE size,
                           const BLENDFUNCTION* blend) override;
    // A short tone on the default audio device (opened at the first beep); none without audio.
    void Beep(UINT type) override;
    // SDL's screen-saver switch: whether the session's screen saver may start while the program
    // runs (allowed at start; SDL restores the user's setting when it ends).
    bool HasScreenSaverSwitch() const override { return true; }
    bool ScreenSaverAllowed() const override { return FScreenSaverAllowed; }
    void SetScreenSaverAllowed(bool allowed) override;
    void SetActiveSurface(HWND topLevel) override;

    // What the SDL window of a top-level window shows, read back from its renderer (ARGB, rows
    // top-down). Waits for the work queued before it. False when the window is not on screen.
    bool ReadBack(HWND hwnd, std::vector<std::uint32_t>& pixels, int& width, int& height);

private:
    struct Native
    {
        SDL_Window* Window = nullptr;
        SDL_Renderer* Renderer = nullptr;
        SDL_Texture* Texture = nullptr;
        int Left = 0; // the place and size last asked of the SDL window (and of its texture)
        int Top = 0;
        int Width = 0;
        int Height = 0;
        bool Topmost = false;
        std::string Title; // the window text, kept for an SDL window made later
    };
    // A window's picture as presented (its whole surface), waiting to be drawn.
    struct Presented
    {
        std::vector<std::uint32_t> Pixels;
        int Width = 0;
        int Height = 0;
    };

    SdlBackend() = default;
    void Run();
    // Starts SDL video on a screen, asking a display that cannot be reached again for a short
    // while; says why on standard error when it does not start.
    bool StartVideo();
    // Queues work for the backend's thread and wakes it through the event file (no X).
    void Post(std::function<void()> work);
    // The backend's thread waits, outside SDL, for work posted or the X server's next message, a
    // pass at most.
    void WaitForWork();
    void RunQueued();
    void HandleEvent(const SDL_Event& event);
    Native* Ensure(HWND hwnd, const RECT& rect, DWORD exStyle);
    // Shows the window's texture.
    void Draw(Native& native);
    // Puts the window's newest presented picture into its texture and shows it.
    void DrawPresented(HWND hwnd);
    void DestroyNative(Native& native);
    HWND WindowOf(std::uint32_t sdlWindowId) const;
    // Shows or hides the SDL window of a top-level window (a layered one only with its picture).
    void ShowNative(HWND hwnd, bool visible, const RECT& rect, DWORD exStyle);
    // Raises, bottom first, the shown windows above this one in the last stacking applied (SDL puts
    // a window it maps or resizes on top of all).
    void PutBackBelowOthers(HWND hwnd);
    // Turns the focus changes of one batch of SDL events into the window system's activation.
    void FollowFocus();
    // Gives the keyboard focus to the active window's SDL window when it is on the screen.
    void KeepFocus();
    // Whether a focus change this backend asked for has not shown in SDL's events yet: the focus
    // events before it are stale and change no activation.
    bool FocusAskPending();
    // The pointer at a screen point: a move unless it is already there.
    void MovePointer(POINT pt);
    // While buttons are held: the pointer's place on the screen and the buttons let go since,
    // read from the X server (SDL reports neither outside a window without the keyboard focus,
    // and may miss the release altogether: it is told then). Not while mouse events wait in SDL's
    // queue, which say in their turn where the pointer went and where a button went up.
    void FollowHeldButtons();
    // Where the pointer is on the screen, and the SDL mask of the buttons held: on X11 as the
    // server says now, since SDL's global answer may be one it kept from before (SdlX11.h); with
    // no window to ask through, as last passed on.
    POINT ScreenPointer(std::uint32_t* buttons) const;
    // An SDL window to hand SDL an event through: the one under the pointer, else the one with
    // the keyboard, else any.
    SDL_Window* AnyWindow() const;

    SIZE FScreen{1920, 1080};
    std::promise<bool> FStarted; // whether SDL video started on a screen, told by the backend's thread
    std::thread FThread;
    int FWakeFd = -1; // the event file the backend's thread waits on; written when work is posted
    std::mutex FLock; // guarded by FLock: FQueue, FQuit, FWakeWanted
    std::deque<std::function<void()>> FQueue;
    bool FQuit = false;
    bool FWakeWanted = false; // the event file was written since the thread last took the queue
    std::mutex FPresentLock;  // guarded by FPresentLock: FPresented, FSpare
    // The pictures presented and not drawn yet; a window has an entry while its drawing is queued.
    std::map<HWND, Presented> FPresented;
    // The storage of each window's picture drawn last, for its next present.
    std::map<HWND, std::vector<std::uint32_t>> FSpare;

    // Owned by the SDL thread.
    std::map<HWND, Native> FNative;
    std::map<int, SDL_Cursor*> FCursors;
    std::vector<HWND> FOrder;    // the stacking last applied, topmost first
    HWND FFocusGained = nullptr; // in the current batch of events
    bool FFocusLost = false;
    HWND FActive = nullptr;        // the window system's active window, as last told
    bool FCheckFocus = false;      // windows were shown, hidden or activated since the last check
    bool FShownSinceCheck = false; // a window was put on the screen since the last check
    HWND FFocusAsked = nullptr;    // the window given the keyboard, until SDL reports it has it
    std::chrono::steady_clock::time_point FFocusAskedAt;
    POINT FPointer{-1, -1};         // where the window system was last told the pointer is
    POINT FButtonPoint{-1, -1};     // on X11: where the button of the X event just passed on went
    bool FButtonPointFresh = false; // ... until SDL's own button event of it takes the point
    std::uint32_t FHeldButtons = 0; // SDL button mask of the presses passed on and not yet let go
    std::uint32_t FAudio = 0;       // the audio device of the beeps; 0 before the first or without one
    bool FAudioTried = false;       // whether opening it was tried
    bool FOnX11 = false;            // whether SDL runs on its X11 driver
    std::atomic<bool> FScreenSaverAllowed{true};
};
} // namespace display
