/*
 * Goes to the Xlib connection under SDL for what SDL's own calls do not offer: handling X errors
 * and a lost server, exposing the socket, sending a button release and reading pointer places. The
 * two error handlers share process-wide state that their installers fill. The functions given a
 * window first ask SDL for its X11 handles, and fail or do nothing without them.
 */
#include "display/SdlX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// Xlib's macros (SDL_syswm.h brings Xlib in) stay out of the other files of the library.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace display
{
namespace
{
// Xlib passes its handlers no data of the caller's, so what they need sits here, atomic because
// they run on whichever thread met the error.
std::atomic<XErrorHandler> Previous{nullptr};
std::atomic<void (*)()> OnLost{nullptr};
std::atomic<bool> LostOnce{false};

int OnXError(Display* display, XErrorEvent* error)
{
    // Both conditions count: a BadWindow from another request, or another error of a send, still
    // reaches the previous handler.
    if (error->request_code == X_SendEvent && error->error_code == BadWindow)
        return 0;
    const XErrorHandler previous = Previous.load();
    return previous ? previous(display, error) : 0;
}

[[noreturn]] int OnXIOError(Display* display)
{
    if (!LostOnce.exchange(true))
    {
        std::fprintf(stderr, "The connection to the X server %s was lost.\n", DisplayString(display));
        std::fflush(stderr);
        if (const auto lost = OnLost.load())
            lost();
    }
    // Returning would let Xlib exit the process from here.
    for (;;)
        ::pause();
}
} // namespace

bool SdlOnX11()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

void DropLostWakeUpErrors()
{
    const XErrorHandler before = XSetErrorHandler(&OnXError);
    // On a second call the handler replaced is OnXError itself; storing that would make it call
    // itself without end.
    if (before != &OnXError)
        Previous = before;
}

void ReportLostServer(void (*lost)())
{
    // Stored first, so that a loss right after the handler goes in finds the callback.
    OnLost = lost;
    XSetIOErrorHandler(&OnXIOError);
}

int XEventSocket(SDL_Window* window, bool& read)
{
    read = false;
    SDL_SysWMinfo info;
    // SDL reads the version set here to fill the structure, so this comes before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return -1;
    read = XEventsQueued(info.info.x11.display, QueuedAlready) > 0;
    return ConnectionNumber(info.info.x11.display);
}

void SendButtonRelease(SDL_Window* window, std::uint8_t button, int screenX, int screenY)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    int left = 0, top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    const unsigned int number = button == SDL_BUTTON_MIDDLE ? Button2 : button == SDL_BUTTON_RIGHT ? Button3 : Button1;
    XEvent event{};
    event.xbutton.type = ButtonRelease;
    event.xbutton.display = info.info.x11.display;
    event.xbutton.window = info.info.x11.window;
    event.xbutton.root = DefaultRootWindow(info.info.x11.display);
    event.xbutton.time = CurrentTime;
    // A window at (100, 50) and a release at (130, 90) give (30, 40) inside the window.
    event.xbutton.x = screenX - left;
    event.xbutton.y = screenY - top;
    event.xbutton.x_root = screenX;
    event.xbutton.y_root = screenY;
    // X reports the buttons held just before the event, so the one let go is still in the mask.
    event.xbutton.state = number == Button2 ? Button2Mask : number == Button3 ? Button3Mask : Button1Mask;
    event.xbutton.button = number;
    event.xbutton.same_screen = True;
    XSendEvent(info.info.x11.display, info.info.x11.window, False, ButtonReleaseMask, &event);
    // XSendEvent only fills Xlib's output buffer; the flush gets it to the server now.
    XFlush(info.info.x11.display);
}

bool XButtonRootPoint(const SDL_SysWMmsg& message, int& screenX, int& screenY)
{
    if (message.subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& event = message.msg.x11.event;
    if ((event.type != ButtonPress && event.type != ButtonRelease) || !event.xbutton.same_screen)
        return false;
    screenX = event.xbutton.x_root;
    screenY = event.xbutton.y_root;
    return true;
}

bool PointerOnScreen(SDL_Window* window, int& screenX, int& screenY, std::uint32_t& buttons)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(info.info.x11.display, DefaultRootWindow(info.info.x11.display), &root, &child, &rootX, &rootY,
                       &windowX, &windowY, &mask))
        return false;
    screenX = rootX;
    screenY = rootY;
    // X's buttons 1 and 3 held give 1 | 4 = 5; X buttons above 3 are left out.
    buttons = ((mask & Button1Mask) ? SDL_BUTTON_LMASK : 0) | ((mask & Button2Mask) ? SDL_BUTTON_MMASK : 0) |
              ((mask & Button3Mask) ? SDL_BUTTON_RMASK : 0);
    return true;
}
} // namespace display
