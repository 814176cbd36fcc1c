/*
 * Looks at and drives an X server's screen from outside the program under test. The functions that
 * talk to the server open a connection of their own to the display DISPLAY names at that moment
 * and close it before they return, so they share no state and a test can switch servers between
 * calls by changing the variable. Pictures are read from the root window into rows of four bytes a
 * pixel, and keys and pointer events go in through the XTEST extension. SavePng needs no server.
 */
#include "XScreen.h"

#include "gdi/ImageCodecs.h"

#include <algorithm>
#include <filesystem>

// Xlib's macros stay out of everything above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace screen_test
{
gdi::RasterImage CaptureXScreen(int Left, int Top, int Width, int Height)
{
    Display* X11 = XOpenDisplay(nullptr);
    if (!X11)
        return gdi::RasterImage();
    const int ScreenW = DisplayWidth(X11, DefaultScreen(X11));
    const int ScreenH = DisplayHeight(X11, DefaultScreen(X11));
    // Both edges are clamped, not the size, so the cut-off part is lost: Left -10 with Width 50
    // gives L 0 and W 40. XGetImage raises an X error for a rectangle that leaves the screen.
    const int L = std::clamp(Left, 0, ScreenW), T = std::clamp(Top, 0, ScreenH);
    const int W = std::clamp(Left + Width, 0, ScreenW) - L, H = std::clamp(Top + Height, 0, ScreenH) - T;
    gdi::RasterImage Picture;
    // A rectangle wholly off the screen has both edges clamped to one value, so W or H is 0 and
    // the picture stays empty.
    if (W > 0 && H > 0)
        if (XImage* Image = XGetImage(X11, DefaultRootWindow(X11), L, T, static_cast<unsigned>(W),
                                      static_cast<unsigned>(H), AllPlanes, ZPixmap))
        {
            Picture = gdi::RasterImage(W, H);
            for (int Y = 0; Y < H; ++Y)
            {
                std::uint8_t* Row = Picture.Row(Y);
                for (int X = 0; X < W; ++X)
                {
                    // The shifts take the pixel as 0x00RRGGBB: 0x00FF8000 is stored as 00 80 FF
                    // FF.
                    const unsigned long P = XGetPixel(Image, X, Y);
                    Row[4 * X + 0] = static_cast<std::uint8_t>(P & 0xFF);         // blue
                    Row[4 * X + 1] = static_cast<std::uint8_t>((P >> 8) & 0xFF);  // green
                    Row[4 * X + 2] = static_cast<std::uint8_t>((P >> 16) & 0xFF); // red
                    Row[4 * X + 3] = 0xFF;
                }
            }
            XDestroyImage(Image);
        }
    XCloseDisplay(X11);
    return Picture;
}

gdi::RasterImage CaptureXScreen()
{
    // 32768 a side is more than the screen, and the clamping cuts it down: 1024 x 768 on a screen
    // of that size.
    return CaptureXScreen(0, 0, 1 << 15, 1 << 15);
}

std::vector<std::string> MappedXWindowNames()
{
    std::vector<std::string> Names;
    Display* X11 = XOpenDisplay(nullptr);
    if (!X11)
        return Names;
    Window Root = 0, Parent = 0;
    Window* Children = nullptr;
    unsigned Count = 0;
    if (XQueryTree(X11, DefaultRootWindow(X11), &Root, &Parent, &Children, &Count))
    {
        for (unsigned I = 0; I < Count; ++I)
        {
            XWindowAttributes Attributes{};
            char* Name = nullptr;
            // The name is asked for only once the window is known to be mapped; a window without a
            // name is left out.
            if (XGetWindowAttributes(X11, Children[I], &Attributes) && Attributes.map_state != IsUnmapped &&
                XFetchName(X11, Children[I], &Name) && Name)
                Names.emplace_back(Name);
            if (Name)
                XFree(Name);
        }
        XFree(Children);
    }
    XCloseDisplay(X11);
    return Names;
}

bool MappedXWindowCoversScreen()
{
    Display* X11 = XOpenDisplay(nullptr);
    if (!X11)
        return false;
    const int ScreenW = DisplayWidth(X11, DefaultScreen(X11));
    const int ScreenH = DisplayHeight(X11, DefaultScreen(X11));
    bool Covers = false;
    Window Root = 0, Parent = 0;
    Window* Children = nullptr;
    unsigned Count = 0;
    if (XQueryTree(X11, DefaultRootWindow(X11), &Root, &Parent, &Children, &Count))
    {
        for (unsigned I = 0; I < Count && !Covers; ++I)
        {
            XWindowAttributes Attributes{};
            // One window has to reach all four edges by itself: on a 1024 x 768 screen, one of
            // that size at 0, 1 does not.
            Covers = XGetWindowAttributes(X11, Children[I], &Attributes) && Attributes.map_state == IsViewable &&
                     Attributes.x <= 0 && Attributes.y <= 0 && Attributes.x + Attributes.width >= ScreenW &&
                     Attributes.y + Attributes.height >= ScreenH;
        }
        XFree(Children);
    }
    XCloseDisplay(X11);
    return Covers;
}

bool PressXKey(const char* KeySymbol)
{
    Display* X11 = XOpenDisplay(nullptr);
    if (!X11)
        return false;
    // An unknown symbol name ends as key code 0, for which no event is sent.
    const KeyCode Code = XKeysymToKeycode(X11, XStringToKeysym(KeySymbol));
    const bool Pressed = Code != 0 && XTestFakeKeyEvent(X11, Code, True, CurrentTime) &&
                         XTestFakeKeyEvent(X11, Code, False, CurrentTime);
    // Waits until the server has processed the events, not until the program has handled them.
    XSync(X11, False);
    XCloseDisplay(X11);
    return Pressed;
}

bool PressXKeys(std::initializer_list<const char*> KeySymbols)
{
    Display* X11 = XOpenDisplay(nullptr);
    if (!X11)
        return false;
    std::vector<KeyCode> Codes;
    for (const char* Symbol : KeySymbols)
        Codes.push_back(XKeysymToKeycode(X11, XStringToKeysym(Symbol)));
    // The codes are checked before the first press, so an unknown symbol leaves no key held down.
    bool Pressed = std::find(Codes.begin(), Codes.end(), 0) == Codes.end();
    for (auto It = Codes.begin(); Pressed && It != Codes.end(); ++It)
        Pressed = XTestFakeKeyEvent(X11, *It, True, CurrentTime);
    for (auto It = Codes.rbegin(); Pressed && It != Codes.rend(); ++It)
        Pressed = XTestFakeKeyEvent(X11, *It, False, CurrentTime);
    XSync(X11, False);
    XCloseDisplay(X11);
    return Pressed;
}

bool ClickX(int X, int Y)
{
    Display* X11 = XOpenDisplay(nullptr);
    if (!X11)
        return false;
    // The motion comes first because a button event carries no position. The last argument is a
    // delay in milliseconds and CurrentTime is 0, so nothing pauses between press and release.
    const bool Clicked = XTestFakeMotionEvent(X11, -1, X, Y, CurrentTime) &&
                         XTestFakeButtonEvent(X11, 1, True, CurrentTime) &&
                         XTestFakeButtonEvent(X11, 1, False, CurrentTime);
    XSync(X11, False);
    XCloseDisplay(X11);
    return Clicked;
}

bool MovePointerX(int X, int Y)
{
    Display* X11 = XOpenDisplay(nullptr);
    if (!X11)
        return false;
    const bool Moved = XTestFakeMotionEvent(X11, -1, X, Y, CurrentTime);
    XSync(X11, False);
    XCloseDisplay(X11);
    return Moved;
}

bool SavePng(const gdi::RasterImage& Picture, const std::string& Path)
{
    // A capture without a display gives an empty picture, which ends here as false.
    if (Picture.Width() <= 0 || Picture.Height() <= 0)
        return false;
    // Takes the folder's error instead of an exception and is not read: the write is tried either
    // way, also for a bare file name, whose parent path is empty.
    std::error_code Error;
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path(), Error);
    try
    {
        gdi::WriteFileBytes(Path, gdi::EncodePng(Picture));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace screen_test
