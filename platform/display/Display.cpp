#include "display/Display.h"

#include "display/HeadlessBackend.h"
#include "display/SdlBackend.h"
#include "win/Rects.h"
#include "win/WindowLifetime.h"
#include "win/WindowPlacement.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace display
{
namespace
{
std::mutex& StartLock()
{
    static std::mutex lock; // one start or stop at a time: the choice and installation of the backend
    return lock;
}

bool HasScreen()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::shared_ptr<SurfaceBackend> Current()
{
    return std::dynamic_pointer_cast<SurfaceBackend>(WinDisplay::CurrentDisplayBackend());
}

// A program that returns from main (or calls exit) with the SDL backend installed would have its
// thread go on closing windows and presenting pictures while exit finalises X, its GL driver and
// the other libraries: a crash or an X error ("GLXBadContext") at the very end. A handler
// registered with atexit runs before the finalisers of the libraries loaded before it; it cannot
// come before those registered later (the GL driver's shader compiler registers its own on its
// first use, on the backend's thread), so programs call Stop themselves before they return, and
// this handler is for the ways out that do not return from main.
void StopAtExit()
{
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(&Stop); });
}
} // namespace

bool ScreenAsked()
{
    const char* forced = std::getenv("QEL_DISPLAY");
    return forced && *forced ? std::strcmp(forced, "sdl") == 0 : HasScreen();
}

std::string Start()
{
    std::lock_guard guard(StartLock());
    if (auto backend = WinDisplay::CurrentDisplayBackend())
        return backend->Name();
    if (ScreenAsked())
        if (auto sdl = SdlBackend::Create())
        {
            WinDisplay::SetDisplayBackend(sdl);
            StopAtExit();
            return sdl->Name();
        }
    WinDisplay::SetDisplayBackend(std::make_shared<HeadlessBackend>());
    return "headless";
}

void UseHeadless(SIZE screen)
{
    std::lock_guard guard(StartLock());
    WinDisplay::SetDisplayBackend(std::make_shared<HeadlessBackend>(screen));
}

bool UseSdl()
{
    std::lock_guard guard(StartLock());
    auto sdl = SdlBackend::Create();
    if (!sdl)
        return false;
    WinDisplay::SetDisplayBackend(sdl);
    StopAtExit();
    return true;
}

void Stop()
{
    std::lock_guard guard(StartLock());
    WinDisplay::SetDisplayBackend(nullptr);
}

bool SaveWindowImage(HWND hwnd, const std::string& path)
{
    auto backend = Current();
    return backend && SaveWindowPng(backend->Store(), hwnd, path);
}

bool WindowPixel(HWND hwnd, int x, int y, std::uint32_t& rgb)
{
    if (!WindowPixelArgb(hwnd, x, y, rgb))
        return false;
    rgb &= 0x00FFFFFF;
    return true;
}

bool WindowPixelArgb(HWND hwnd, int x, int y, std::uint32_t& argb)
{
    auto backend = Current();
    const HWND top = GetAncestor(hwnd, GA_ROOT);
    POINT pt{x, y};
    if (!backend || !top || !ClientToScreen(hwnd, &pt) || !ScreenToClient(top, &pt))
        return false;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!backend->Store().Copy(top, RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, pixels, width, height) || pixels.empty())
        return false;
    argb = pixels[0];
    return true;
}
} // namespace display
