#include "display/Display.h"
#include "display/SdlBackend.h"

#include "support/ScopedEnv.h"
#include "support/ScopedTestRoot.h"

#include "gdi/Gdi.h"
#include "support/MessagePump.h"
#include "win/Activation.h"
#include "win/Input.h"
#include "win/LastError.h"
#include "win/LayeredWindow.h"
#include "win/Painting.h"
#include "win/SystemMetrics.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"
#if QEL_TEST_X11
#include "support/WithheldDeadline.h"
#include "support/XFocus.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#if QEL_TEST_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif
#if QEL_TEST_XTST
#include <X11/extensions/XTest.h>
#endif

namespace
{
using testing_support::PumpMessages;

// A window class whose WM_PAINT fills the client area with the colour kept in GWLP_USERDATA.
LRESULT FillProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT)
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
        FillRect(hdc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LPCSTR FillClass()
{
    static const bool registered = [] {
        WNDCLASSEX cls;
        cls.lpfnWndProc = &FillProc;
        cls.lpszClassName = "FillWindow";
        return RegisterClassEx(&cls) != 0;
    }();
    (void)registered;
    return "FillWindow";
}

HWND MakeFill(DWORD style, RECT r, COLORREF colour, HWND parent = nullptr)
{
    HWND hwnd = CreateWindowEx(0, FillClass(), "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                               nullptr, nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
    InvalidateRect(hwnd, nullptr, TRUE);
    return hwnd;
}

std::uint32_t Pixel(HWND hwnd, int x, int y)
{
    std::uint32_t rgb = 0xDEADBEEF;
    EXPECT_TRUE(display::WindowPixel(hwnd, x, y, rgb));
    return rgb;
}
} // namespace

TEST(HeadlessDisplay, PaintGoesIntoTheWindowPictureWithChildrenOnTop)
{
    display::UseHeadless(SIZE{1280, 720});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    HWND top = MakeFill(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{50, 60, 250, 160}, RGB(0, 0, 255));
    HWND child = MakeFill(WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 40}, RGB(255, 0, 0), top);
    PumpMessages();
    EXPECT_EQ(Pixel(top, 5, 5), 0x0000FFu);
    EXPECT_EQ(Pixel(top, 15, 15), 0xFF0000u);
    EXPECT_EQ(Pixel(child, 0, 0), 0xFF0000u);
    // A repaint of the parent leaves the child's area alone (WS_CLIPCHILDREN).
    SetWindowLongPtr(top, GWLP_USERDATA, RGB(0, 255, 0));
    SetWindowLongPtr(child, GWLP_USERDATA, RGB(255, 0, 0));
    RECT parentOnly{0, 0, 200, 100};
    InvalidateRect(top, &parentOnly, TRUE);
    ValidateRect(child, nullptr);
    UpdateWindow(top);
    EXPECT_EQ(Pixel(top, 5, 5), 0x00FF00u);
    EXPECT_EQ(Pixel(top, 15, 15), 0xFF0000u);

    testing_support::ScopedTestRoot root;
    const std::string png = root.Path() + "/child.png";
    ASSERT_TRUE(display::SaveWindowImage(child, png));
    std::ifstream file(png, std::ios::binary);
    char magic[8] = {};
    file.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    DestroyWindow(top);
    display::Stop();
}

TEST(HeadlessDisplay, ChildOfALowerSiblingDoesNotPaintOverTheSiblingAbove)
{
    display::UseHeadless();
    HWND top = MakeFill(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 200, 200}, RGB(255, 255, 255));
    HWND lower = MakeFill(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{10, 10, 110, 110}, RGB(0, 255, 0), top);
    HWND inner = MakeFill(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{0, 0, 100, 100}, RGB(255, 0, 0), lower);
    HWND upper = MakeFill(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{50, 50, 150, 150}, RGB(0, 0, 255), top);
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpMessages();
    // The lower sibling's child repaints last; the window above it still covers the overlap.
    InvalidateRect(inner, nullptr, TRUE);
    UpdateWindow(inner);
    EXPECT_EQ(Pixel(top, 20, 20), 0xFF0000u);
    EXPECT_EQ(Pixel(top, 60, 60), 0x0000FFu);
    EXPECT_EQ(Pixel(top, 140, 140), 0x0000FFu);
    DestroyWindow(top);
    display::Stop();
}

TEST(HeadlessDisplay, ResizedWindowKeepsItsPictureAndRepaintsTheNewPart)
{
    display::UseHeadless();
    HWND top = MakeFill(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, RGB(10, 20, 30));
    PumpMessages();
    SetWindowLongPtr(top, GWLP_USERDATA, RGB(200, 100, 50));
    SetWindowPos(top, nullptr, 0, 0, 150, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    EXPECT_EQ(Pixel(top, 140, 110), 0xC86432u);
    DestroyWindow(top);
    display::Stop();
}

namespace
{
// Paints far beyond its client area: what shows is what the context lets through.
LRESULT OverpaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return FillProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT huge{-1000, -1000, 1000, 1000};
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
    FillRect(hdc, &huge, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}
} // namespace

TEST(HeadlessDisplay, PrintDrawsTheWindowAndItsVisibleChildrenIntoAGivenContext)
{
    display::UseHeadless();
    WNDCLASSEX cls;
    cls.lpfnWndProc = &OverpaintProc;
    cls.lpszClassName = "OverpaintWindow";
    RegisterClassEx(&cls);
    // Printed without being shown: the flags of a picture of a control (62) do not check visibility.
    HWND top = MakeFill(WS_POPUP, RECT{300, 300, 500, 400}, RGB(0, 0, 255));
    HWND child = CreateWindowEx(0, "OverpaintWindow", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30, top, nullptr, nullptr,
                                nullptr);
    SetWindowLongPtr(child, GWLP_USERDATA, RGB(255, 0, 0));
    HWND grandchild = MakeFill(WS_CHILD | WS_VISIBLE, RECT{5, 5, 15, 15}, RGB(0, 255, 0), child);
    HWND hidden = MakeFill(WS_CHILD, RECT{100, 50, 150, 90}, RGB(255, 255, 0), top);
    (void)grandchild;
    (void)hidden;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 200, 100);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessage(top, WM_PRINT, reinterpret_cast<WPARAM>(memory),
                PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED);
    struct Case
    {
        int X, Y;
        COLORREF Colour;
    };
    for (const Case& c : {Case{5, 5, RGB(0, 0, 255)}, Case{12, 12, RGB(255, 0, 0)}, Case{59, 39, RGB(255, 0, 0)},
                          Case{60, 40, RGB(0, 0, 255)}, Case{9, 20, RGB(0, 0, 255)}, Case{16, 16, RGB(0, 255, 0)},
                          Case{24, 24, RGB(0, 255, 0)}, Case{25, 25, RGB(255, 0, 0)}, Case{120, 60, RGB(0, 0, 255)}})
        EXPECT_EQ(GetPixel(memory, c.X, c.Y), c.Colour) << c.X << "," << c.Y;
    // The context is as it was, and the windows' own painting is still to come.
    POINT origin{1, 1};
    GetViewportOrgEx(memory, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    RECT pending;
    EXPECT_TRUE(GetUpdateRect(top, &pending, FALSE));

    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DestroyWindow(top);
    display::Stop();
}

TEST(HeadlessDisplay, LayeredWindowShowsItsPremultipliedPictureNotWhatItPaints)
{
    display::UseHeadless();
    HWND hwnd = CreateWindowEx(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, FillClass(), "", WS_POPUP, 0, 0,
                               10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, RGB(255, 255, 255));
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);

    // A 4 x 2 top-down 32-bit picture: left half red at alpha 128, right half transparent.
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(dib && bits);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < 8; ++i)
        pixels[i] = (i % 4) < 2 ? 0x80800000u : 0;
    HGDIOBJ old = SelectObject(memory, dib);

    POINT at{100, 200};
    SIZE size{4, 2};
    POINT from{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(UpdateLayeredWindow(hwnd, nullptr, &at, &size, memory, &from, 0, &blend, ULW_ALPHA));
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 200);
    EXPECT_EQ(rect.right - rect.left, 4);
    EXPECT_EQ(rect.bottom - rect.top, 2);
    PumpMessages(); // its own painting (white) does not reach the picture
    std::uint32_t argb = 0;
    ASSERT_TRUE(display::WindowPixelArgb(hwnd, 1, 1, argb));
    EXPECT_EQ(argb, 0x80800000u);
    ASSERT_TRUE(display::WindowPixelArgb(hwnd, 3, 0, argb));
    EXPECT_EQ(argb, 0u);

    // Half the constant alpha halves every premultiplied channel.
    blend.SourceConstantAlpha = 128;
    ASSERT_TRUE(UpdateLayeredWindow(hwnd, nullptr, nullptr, nullptr, memory, &from, 0, &blend, ULW_ALPHA));
    ASSERT_TRUE(display::WindowPixelArgb(hwnd, 0, 0, argb));
    EXPECT_EQ(argb, 0x40400000u);

    // Not for windows without WS_EX_LAYERED, nor with a key colour.
    HWND plain = MakeFill(WS_POPUP, RECT{0, 0, 4, 2}, RGB(1, 2, 3));
    EXPECT_FALSE(UpdateLayeredWindow(plain, nullptr, nullptr, &size, memory, &from, 0, &blend, ULW_ALPHA));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, memory, &from, 0, &blend, ULW_COLORKEY));

    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    DestroyWindow(plain);
    DestroyWindow(hwnd);
    display::Stop();
}

// When no screen can be reached (an X server that ended before SDL connected to it), SDL offers a
// driver that draws into memory: no SDL backend starts on it, so that the program runs on the
// headless one and says why, rather than showing its windows to nobody. Run where no display is
// set, before anything in the process started SDL's video.
TEST(SdlDisplayStart, AnXServerThatCannotBeReachedIsNoScreen)
{
    if (const char* shown = std::getenv("DISPLAY"); shown && *shown)
        GTEST_SKIP() << "SDL video may be up on that display already";
    int number = 90;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    const std::string gone = ":" + std::to_string(number);
    const testing_support::ScopedEnv x11("DISPLAY", gone.c_str());
    const testing_support::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const testing_support::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    testing_support::ScopedTestRoot root;
    EXPECT_FALSE(display::UseSdl());
    display::Stop();
}

// Real SDL windows on the X display the test runs under (xvfb-run, see CMakeLists.txt); skipped
// without a display. The display is stopped before the test root goes.
class SdlDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(display::UseSdl());
        sdl = std::dynamic_pointer_cast<display::SdlBackend>(WinDisplay::CurrentDisplayBackend());
        ASSERT_TRUE(sdl);
    }
    void TearDown() override { display::Stop(); }

    testing_support::ScopedTestRoot root;
    std::shared_ptr<display::SdlBackend> sdl;
};

TEST_F(SdlDisplay, WindowOnTheScreenShowsWhatWasDrawn)
{
    HWND top = MakeFill(WS_POPUP | WS_VISIBLE, RECT{20, 30, 180, 130}, RGB(255, 128, 0));
    PumpMessages();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(sdl->ReadBack(top, pixels, width, height));
    ASSERT_EQ(width, 160);
    ASSERT_EQ(height, 100);
    EXPECT_EQ(pixels[50 * 160 + 80] & 0x00FFFFFF, 0xFF8000u);
    DestroyWindow(top);
}

#if QEL_TEST_X11
namespace
{
// The colour on the X screen at a point (0x00RRGGBB), once it has been there for a moment.
std::uint32_t ScreenPixelSettled(int x, int y, std::uint32_t wanted)
{
    Display* x11 = XOpenDisplay(nullptr);
    if (!x11)
        return 0xDEADBEEF;
    std::uint32_t rgb = 0xDEADBEEF;
    for (int attempt = 0; attempt < 100 && rgb != wanted; ++attempt)
    {
        if (attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        XImage* image = XGetImage(x11, DefaultRootWindow(x11), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            continue;
        rgb = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0x00FFFFFF;
        XDestroyImage(image);
    }
    XCloseDisplay(x11);
    return rgb;
}
} // namespace

TEST_F(SdlDisplay, StackingOfTheScreenFollowsTheZOrder)
{
    HWND red = MakeFill(WS_POPUP | WS_VISIBLE, RECT{20, 30, 180, 130}, RGB(255, 0, 0));
    HWND blue = MakeFill(WS_POPUP | WS_VISIBLE, RECT{100, 80, 260, 180}, RGB(0, 0, 255));
    // A layered window without a picture of its own stays off the screen.
    HWND layered = CreateWindowEx(WS_EX_LAYERED | WS_EX_NOACTIVATE, FillClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                                  300, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtr(layered, GWLP_USERDATA, RGB(0, 255, 0));
    SetWindowPos(layered, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpMessages();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(sdl->ReadBack(blue, pixels, width, height)); // waits for the queued SDL work
    EXPECT_EQ(ScreenPixelSettled(140, 100, 0x0000FF), 0x0000FFu);
    EXPECT_EQ(ScreenPixelSettled(30, 40, 0xFF0000), 0xFF0000u);

    // Sending the upper window to the bottom brings the other one up on the screen.
    SetWindowPos(blue, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpMessages();
    ASSERT_TRUE(sdl->ReadBack(red, pixels, width, height));
    EXPECT_EQ(ScreenPixelSettled(140, 100, 0xFF0000), 0xFF0000u);
    EXPECT_EQ(ScreenPixelSettled(250, 170, 0x0000FF), 0x0000FFu);

    // A new size keeps the lower window below (SDL raises a window it resizes).
    SetWindowPos(blue, nullptr, 0, 0, 170, 110, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    ASSERT_TRUE(sdl->ReadBack(blue, pixels, width, height));
    ASSERT_EQ(width, 170);
    EXPECT_EQ(ScreenPixelSettled(265, 185, 0x0000FF), 0x0000FFu);
    EXPECT_EQ(ScreenPixelSettled(140, 100, 0xFF0000), 0xFF0000u);
    DestroyWindow(layered);
    DestroyWindow(blue);
    DestroyWindow(red);
}
#endif

#if QEL_TEST_X11
namespace
{
// The names (WM_NAME) of the X windows right under the root window.
std::vector<std::string> TopLevelNames()
{
    std::vector<std::string> names;
    Display* x11 = XOpenDisplay(nullptr);
    if (!x11)
        return names;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x11, DefaultRootWindow(x11), &root, &parent, &children, &count))
    {
        for (unsigned i = 0; i < count; ++i)
        {
            char* name = nullptr;
            if (XFetchName(x11, children[i], &name) && name)
            {
                names.emplace_back(name);
                XFree(name);
            }
        }
        XFree(children);
    }
    XCloseDisplay(x11);
    return names;
}

// The X window right under the root window with that name (WM_NAME); 0 when there is none.
Window TopLevelNamed(Display* x11, const std::string& name)
{
    Window found = 0, root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x11, DefaultRootWindow(x11), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        char* text = nullptr;
        if (XFetchName(x11, children[i], &text) && text)
        {
            if (name == text)
                found = children[i];
            XFree(text);
        }
    }
    XFree(children);
    return found;
}

// Whether an X window of that name right under the root window is mapped.
bool IsMappedTopLevel(const std::string& name)
{
    Display* x11 = XOpenDisplay(nullptr);
    if (!x11)
        return false;
    XWindowAttributes attributes{};
    const Window window = TopLevelNamed(x11, name);
    const bool mapped = window && XGetWindowAttributes(x11, window, &attributes) && attributes.map_state != IsUnmapped;
    XCloseDisplay(x11);
    return mapped;
}

bool HasTopLevelNamed(const std::string& name)
{
    const auto names = TopLevelNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

// A task bar lists the windows by their X names: each shows its window text, and follows it.
TEST_F(SdlDisplay, WindowsAreNamedByTheirTextOnTheScreen)
{
    HWND top = CreateWindowEx(0, FillClass(), "Screen window", WS_POPUP | WS_VISIBLE, 20, 30, 160, 100, nullptr,
                              nullptr, nullptr, nullptr);
    PumpMessages();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(sdl->ReadBack(top, pixels, width, height)); // waits for the queued SDL work
    EXPECT_TRUE(HasTopLevelNamed("Screen window"));

    SetWindowText(top, "Control panel");
    ASSERT_TRUE(sdl->ReadBack(top, pixels, width, height));
    EXPECT_TRUE(HasTopLevelNamed("Control panel"));
    EXPECT_FALSE(HasTopLevelNamed("Screen window"));
    DestroyWindow(top);
}

// A visible window without an area (as the application's own window, 0 by 0) has no window on the
// screen, so no task bar lists it; given an area it shows, and without one it goes again.
TEST_F(SdlDisplay, WindowWithoutAreaIsNotOnTheScreen)
{
    HWND empty = CreateWindowEx(0, FillClass(), "Application", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                nullptr);
    ShowWindow(empty, SW_SHOWNA);
    HWND shown = MakeFill(WS_POPUP | WS_VISIBLE, RECT{20, 30, 180, 130}, RGB(0, 128, 0));
    PumpMessages();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(sdl->ReadBack(shown, pixels, width, height)); // waits for the queued SDL work
    EXPECT_TRUE(IsWindowVisible(empty));
    EXPECT_FALSE(IsMappedTopLevel("Application"));

    SetWindowPos(empty, nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(sdl->ReadBack(shown, pixels, width, height));
    EXPECT_TRUE(IsMappedTopLevel("Application"));
    SetWindowPos(empty, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(sdl->ReadBack(shown, pixels, width, height));
    EXPECT_FALSE(IsMappedTopLevel("Application"));
    DestroyWindow(shown);
    DestroyWindow(empty);
}
#endif

#if QEL_TEST_X11
// Without a window manager the keyboard stays with the active window: a window shown without
// activation (a drop-down, a hint) does not take it, and when a dialog goes the window that
// had the keyboard before has it again.
TEST_F(SdlDisplay, KeyboardFocusFollowsTheActiveWindow)
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    HWND main = CreateWindowEx(0, FillClass(), "Main window", WS_POPUP | WS_VISIBLE, 20, 30, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    PumpMessages();
    ASSERT_TRUE(sdl->ReadBack(main, pixels, width, height));
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(testing_support::FocusedXWindowName("Main window"), "Main window");

    HWND popup = CreateWindowEx(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, FillClass(), "Drop-down", WS_POPUP, 40, 80, 100,
                                100, main, nullptr, nullptr, nullptr);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    PumpMessages();
    ASSERT_TRUE(sdl->ReadBack(popup, pixels, width, height));
    EXPECT_EQ(testing_support::FocusedXWindowName("Main window"), "Main window");
    ShowWindow(popup, SW_HIDE);
    PumpMessages();
    ASSERT_TRUE(sdl->ReadBack(main, pixels, width, height));
    EXPECT_EQ(testing_support::FocusedXWindowName("Main window"), "Main window");

    HWND dialog = CreateWindowEx(0, FillClass(), "Dialog", WS_POPUP, 80, 60, 200, 120, main, nullptr, nullptr, nullptr);
    ShowWindow(dialog, SW_SHOW);
    PumpMessages();
    ASSERT_TRUE(sdl->ReadBack(dialog, pixels, width, height));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(testing_support::FocusedXWindowName("Dialog"), "Dialog");
    ShowWindow(dialog, SW_HIDE);
    PumpMessages();
    ASSERT_TRUE(sdl->ReadBack(main, pixels, width, height));
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(testing_support::FocusedXWindowName("Main window"), "Main window");

    DestroyWindow(dialog);
    DestroyWindow(popup);
    DestroyWindow(main);
}
#endif

#if QEL_TEST_X11
// A window taken off the screen loses the keyboard to nobody for a moment: that is the program's
// own doing, not the user going to another program, and the program stays active. On a busy
// machine the screen may lose the window before the window system has moved the activation on;
// here the backend hides the active window's picture alone.
TEST_F(SdlDisplay, KeyboardLostByAHiddenWindowLeavesTheProgramActive)
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    HWND main = CreateWindowEx(0, FillClass(), "Main window", WS_POPUP | WS_VISIBLE, 20, 30, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    PumpMessages();
    ASSERT_TRUE(sdl->ReadBack(main, pixels, width, height));
    ASSERT_EQ(testing_support::FocusedXWindowName("Main window"), "Main window");
    // The keyboard goes away and comes back, as the user gives it: the backend has no focus change
    // of its own under way any more.
    Display* x11 = XOpenDisplay(nullptr);
    ASSERT_NE(x11, nullptr);
    const Window mainX = TopLevelNamed(x11, "Main window");
    ASSERT_NE(mainX, 0u);
    XSetInputFocus(x11, None, RevertToNone, CurrentTime);
    XSetInputFocus(x11, mainX, RevertToNone, CurrentTime);
    XSync(x11, False);
    XCloseDisplay(x11);
    ASSERT_TRUE(sdl->ReadBack(main, pixels, width, height));
    PumpMessages();
    ASSERT_EQ(GetActiveWindow(), main);

    sdl->SetSurfaceVisible(main, false, 0);
    EXPECT_EQ(testing_support::FocusedXWindowName("(none)"), "(none)");
    // Work queued now runs after the focus events of the hide have been read.
    ASSERT_TRUE(sdl->ReadBack(main, pixels, width, height));
    PumpMessages();
    EXPECT_EQ(GetActiveWindow(), main);

    sdl->SetSurfaceVisible(main, true, 0);
    ASSERT_TRUE(sdl->ReadBack(main, pixels, width, height));
    PumpMessages();
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(testing_support::FocusedXWindowName("Main window"), "Main window");
    DestroyWindow(main);
}
#endif

#if QEL_TEST_X11
namespace
{
std::vector<HWND> KeyDowns; // the windows of the class below that saw a key go down, in order

LRESULT KeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KEYDOWN)
        KeyDowns.push_back(hwnd);
    return FillProc(hwnd, msg, wParam, lParam);
}
} // namespace

// A window manager may hand the keyboard to a window that a modal dialog has disabled (the one it
// gave the keyboard to last, when the dialog came without the user's doing): that window takes no
// activation, which would raise it over the dialog; the dialog stays active, and the keys (Enter
// on its default button) go on reaching it.
TEST_F(SdlDisplay, KeyboardGivenToADisabledWindowLeavesTheDialogActive)
{
    WNDCLASSEX cls;
    cls.lpfnWndProc = &KeyProc;
    cls.lpszClassName = "KeyWindow";
    RegisterClassEx(&cls);
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    HWND main = CreateWindowEx(0, "KeyWindow", "Main window", WS_POPUP | WS_VISIBLE, 20, 30, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    PumpMessages();
    ASSERT_TRUE(sdl->ReadBack(main, pixels, width, height));
    ASSERT_EQ(GetActiveWindow(), main);
    // A modal dialog: its owner disabled, the dialog shown and active, with the keyboard.
    HWND dialog = CreateWindowEx(0, "KeyWindow", "Dialog", WS_POPUP, 80, 60, 200, 120, main, nullptr, nullptr, nullptr);
    EnableWindow(main, FALSE);
    ShowWindow(dialog, SW_SHOW);
    PumpMessages();
    ASSERT_TRUE(sdl->ReadBack(dialog, pixels, width, height));
    ASSERT_EQ(GetActiveWindow(), dialog);
    ASSERT_EQ(testing_support::FocusedXWindowName("Dialog"), "Dialog");
    // The backend's own focus change is over (its focus event read).
    ASSERT_TRUE(sdl->ReadBack(dialog, pixels, width, height));

    Display* x11 = XOpenDisplay(nullptr);
    ASSERT_NE(x11, nullptr);
    const Window mainX = TopLevelNamed(x11, "Main window");
    ASSERT_NE(mainX, 0u);
    XSetInputFocus(x11, mainX, RevertToNone, CurrentTime);
    XSync(x11, False);
    XCloseDisplay(x11);
    ASSERT_EQ(testing_support::FocusedXWindowName("Main window"), "Main window");
    // Work queued now runs after the focus event has been read; the activation it would ask for
    // is handed to this thread.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(sdl->ReadBack(main, pixels, width, height));
        PumpMessages();
    }
    EXPECT_EQ(GetActiveWindow(), dialog);
#if QEL_TEST_XTST
    KeyDowns.clear();
    x11 = XOpenDisplay(nullptr);
    ASSERT_NE(x11, nullptr);
    const KeyCode enter = XKeysymToKeycode(x11, XStringToKeysym("Return"));
    XTestFakeKeyEvent(x11, enter, True, CurrentTime);
    XTestFakeKeyEvent(x11, enter, False, CurrentTime);
    XSync(x11, False);
    XCloseDisplay(x11);
    testing_support::WithheldDeadline limit(std::chrono::seconds(10));
    while (KeyDowns.empty() && !limit.Passed())
    {
        ASSERT_TRUE(sdl->ReadBack(dialog, pixels, width, height));
        PumpMessages();
    }
    EXPECT_EQ(KeyDowns, std::vector<HWND>{dialog});
#endif
    EnableWindow(main, TRUE);
    DestroyWindow(dialog);
    DestroyWindow(main);
}
#endif

#if QEL_TEST_XTST
namespace
{
// What a window that takes the mouse capture on a left press saw of the pointer: the screen
// points of the moves while it held the capture, and whether the release came.
struct TPointerLog
{
    std::vector<POINT> Moves;
    bool Pressed = false;
    bool Released = false;
    POINT ReleasedAt{-1, -1}; // on the screen
};
TPointerLog PointerLog;

LRESULT CaptureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_LBUTTONDOWN:
        PointerLog.Pressed = true;
        SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd)
        {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &pt);
            PointerLog.Moves.push_back(pt);
        }
        return 0;
    case WM_LBUTTONUP:
    {
        PointerLog.Released = true;
        PointerLog.ReleasedAt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &PointerLog.ReleasedAt);
        ReleaseCapture();
        return 0;
    }
    default:
        return FillProc(hwnd, msg, wParam, lParam);
    }
}
// A window of the class above at 100,100, 300 x 150, on the screen, its log fresh; none when it
// did not come on the screen.
HWND ShowCaptureWindow(display::SdlBackend& Sdl)
{
    WNDCLASSEX cls;
    cls.lpfnWndProc = &CaptureProc;
    cls.lpszClassName = "CaptureWindow";
    RegisterClassEx(&cls);
    HWND top = CreateWindowEx(0, "CaptureWindow", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 150, nullptr, nullptr,
                              nullptr, nullptr);
    SetWindowLongPtr(top, GWLP_USERDATA, RGB(40, 40, 40));
    PumpMessages();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!Sdl.ReadBack(top, pixels, width, height))
        return nullptr;
    PointerLog = TPointerLog();
    return top;
}
} // namespace

// A press on a window and a drag out of it while no window has the keyboard focus (as after a
// popup went away): the window that took the capture follows the pointer outside and gets the
// release there.
TEST_F(SdlDisplay, HeldButtonIsFollowedOutsideTheWindowWithoutKeyboardFocus)
{
    HWND top = ShowCaptureWindow(*sdl);
    ASSERT_NE(top, nullptr);

    Display* x11 = XOpenDisplay(nullptr);
    ASSERT_NE(x11, nullptr);
    XSetInputFocus(x11, None, RevertToNone, CurrentTime);
    XTestFakeMotionEvent(x11, -1, 200, 110, CurrentTime);
    XSync(x11, False);
    // Each step waits at most 10 s of wall time and the time the machine withheld.
    auto PumpUntil = [&](const std::function<bool()>& Done) {
        testing_support::WithheldDeadline Limit(std::chrono::seconds(10));
        while (!Done() && !Limit.Passed())
        {
            PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    XTestFakeButtonEvent(x11, 1, True, CurrentTime);
    XSync(x11, False);
    PumpUntil([] { return PointerLog.Pressed; });
    ASSERT_TRUE(PointerLog.Pressed);
    // Out of the window and on: every move is seen where the pointer is.
    auto Seen = [](int x, int y) {
        return std::any_of(PointerLog.Moves.begin(), PointerLog.Moves.end(),
                           [x, y](const POINT& pt) { return pt.x == x && pt.y == y; });
    };
    for (const POINT& To : {POINT{230, 40}, POINT{260, 30}, POINT{300, 20}})
    {
        XTestFakeMotionEvent(x11, -1, To.x, To.y, CurrentTime);
        XSync(x11, False);
        PumpUntil([&] { return Seen(To.x, To.y); });
        EXPECT_TRUE(Seen(To.x, To.y)) << To.x << "," << To.y;
    }
    XTestFakeButtonEvent(x11, 1, False, CurrentTime);
    XSync(x11, False);
    PumpUntil([] { return PointerLog.Released; });
    EXPECT_TRUE(PointerLog.Released);
    XCloseDisplay(x11);
    DestroyWindow(top);
}

// A click, and the pointer gone on before the window system hears of the click (a user quick on
// to the next button while the program is busy): the press and the release are where the button
// went down and up, inside the window, not where the pointer is by the time they are handled. The
// test holds the X server while it clicks and moves on, so that every question the backend asks
// the server after the click is answered with the pointer gone on.
TEST_F(SdlDisplay, AClickIsWhereTheButtonWentDownAndUpThoughThePointerMovedOnSince)
{
    HWND top = ShowCaptureWindow(*sdl);
    ASSERT_NE(top, nullptr);

    Display* x11 = XOpenDisplay(nullptr);
    ASSERT_NE(x11, nullptr);
    XTestFakeMotionEvent(x11, -1, 200, 160, CurrentTime);
    XSync(x11, False);
    XGrabServer(x11);
    XTestFakeButtonEvent(x11, 1, True, CurrentTime);
    XTestFakeButtonEvent(x11, 1, False, CurrentTime);
    XTestFakeMotionEvent(x11, -1, 600, 500, CurrentTime);
    XUngrabServer(x11);
    XSync(x11, False);
    testing_support::WithheldDeadline Limit(std::chrono::seconds(10));
    while (!PointerLog.Released && !Limit.Passed())
    {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(PointerLog.Pressed);
    ASSERT_TRUE(PointerLog.Released);
    EXPECT_EQ(PointerLog.ReleasedAt.x, 200);
    EXPECT_EQ(PointerLog.ReleasedAt.y, 160);
    XCloseDisplay(x11);
    DestroyWindow(top);
}

namespace
{
std::map<HWND, int> Presses; // left presses each window of the class below saw

LRESULT PressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN)
        ++Presses[hwnd];
    return FillProc(hwnd, msg, wParam, lParam);
}
} // namespace

// A press on an inactive window activates it, and the pointer is let go over no window at all (a
// drag off the window): the next press is a press like any other. SDL lets go of its pointer
// grab at every keyboard focus change; moved during the press, it never heard of the release,
// took the button for held and dropped the next press.
TEST_F(SdlDisplay, PressAfterOneLetGoOutsideEveryWindowIsNotLost)
{
    WNDCLASSEX cls;
    cls.lpfnWndProc = &PressProc;
    cls.lpszClassName = "PressWindow";
    RegisterClassEx(&cls);
    HWND other = CreateWindowEx(0, "PressWindow", "Other window", WS_POPUP | WS_VISIBLE, 400, 30, 200, 150, nullptr,
                                nullptr, nullptr, nullptr);
    HWND main = CreateWindowEx(0, "PressWindow", "Main window", WS_POPUP | WS_VISIBLE, 20, 30, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
    PumpMessages();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(sdl->ReadBack(main, pixels, width, height));
    ASSERT_EQ(GetActiveWindow(), main);
    ASSERT_EQ(testing_support::FocusedXWindowName("Main window"), "Main window");
    Presses.clear();

    Display* x11 = XOpenDisplay(nullptr);
    ASSERT_NE(x11, nullptr);
    auto PumpUntil = [&](const std::function<bool()>& Done) {
        testing_support::WithheldDeadline Limit(std::chrono::seconds(10));
        while (!Done() && !Limit.Passed())
        {
            PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    XTestFakeMotionEvent(x11, -1, 500, 100, CurrentTime);
    XTestFakeButtonEvent(x11, 1, True, CurrentTime);
    XSync(x11, False);
    PumpUntil([&] { return Presses[other] == 1 && GetActiveWindow() == other; });
    ASSERT_EQ(Presses[other], 1);
    ASSERT_EQ(GetActiveWindow(), other);
    // The screen has heard of the activation and had its events since.
    ASSERT_TRUE(sdl->ReadBack(other, pixels, width, height));
    ASSERT_TRUE(sdl->ReadBack(other, pixels, width, height));
    XTestFakeMotionEvent(x11, -1, 800, 600, CurrentTime);
    XTestFakeButtonEvent(x11, 1, False, CurrentTime);
    XSync(x11, False);
    EXPECT_EQ(testing_support::FocusedXWindowName("Other window"), "Other window");

    XTestFakeMotionEvent(x11, -1, 100, 100, CurrentTime);
    XTestFakeButtonEvent(x11, 1, True, CurrentTime);
    XTestFakeButtonEvent(x11, 1, False, CurrentTime);
    XSync(x11, False);
    PumpUntil([&] { return Presses[main] == 1; });
    EXPECT_EQ(Presses[main], 1);
    XCloseDisplay(x11);
    DestroyWindow(main);
    DestroyWindow(other);
}
#endif

#if QEL_TEST_XTST
namespace
{
// What a window that asks to hear of the pointer leaving it (as a list with a hover hint does)
// heard last, a move or the leaving, and the screen points of the moves.
UINT LastPointerMessage = 0;
std::vector<POINT> TrackedMoves;

LRESULT TrackProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MOUSEMOVE)
    {
        LastPointerMessage = msg;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &pt);
        TrackedMoves.push_back(pt);
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd;
        TrackMouseEvent(&track);
        return 0;
    }
    if (msg == WM_MOUSELEAVE)
    {
        LastPointerMessage = msg;
        return 0;
    }
    return FillProc(hwnd, msg, wParam, lParam);
}
} // namespace

// The pointer over a window, a window shown under it and taken away again (a popup menu closed
// with Esc), then the pointer off to no window at all, once after the popup and once straight:
// the window system has the pointer where it is each time, the window hears it leave, and it
// hears of no move to a point the pointer never was at. The pointer is put where it goes, as a
// remote desktop or a test driver does: SDL's own answer to where it is was then the one SDL kept
// from the popup's showing, back over the window, and a move SDL reports as the pointer leaves
// is one to the window's edge.
TEST_F(SdlDisplay, PointerOffToNoWindowIsSeenWhereItIsAlsoAfterAPopup)
{
    Display* x11 = XOpenDisplay(nullptr);
    ASSERT_NE(x11, nullptr);
    auto MoveTo = [&](int x, int y) {
        XWarpPointer(x11, None, DefaultRootWindow(x11), 0, 0, 0, 0, x, y);
        XSync(x11, False);
    };
    // Off the window to be before it shows.
    MoveTo(700, 500);
    WNDCLASSEX cls;
    cls.lpfnWndProc = &TrackProc;
    cls.lpszClassName = "TrackWindow";
    RegisterClassEx(&cls);
    HWND list = CreateWindowEx(0, "TrackWindow", "List", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    SetWindowLongPtr(list, GWLP_USERDATA, RGB(40, 40, 40));
    PumpMessages();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(sdl->ReadBack(list, pixels, width, height));

    auto PumpUntil = [&](const std::function<bool()>& Done) {
        testing_support::WithheldDeadline Limit(std::chrono::seconds(10));
        while (!Done() && !Limit.Passed())
        {
            PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    auto CursorAt = [](int x, int y) {
        POINT pt{};
        GetCursorPos(&pt);
        return pt.x == x && pt.y == y;
    };
    auto Settle = [&] {
        // The screen has had its events (a read back waits for the backend's pass).
        for (int I = 0; I < 3; ++I)
        {
            sdl->ReadBack(list, pixels, width, height);
            PumpMessages();
        }
    };
    TrackedMoves.clear();
    for (const bool AfterPopup : {true, false})
    {
        SCOPED_TRACE(AfterPopup ? "after a popup" : "straight");
        MoveTo(200, 150);
        PumpUntil([&] { return CursorAt(200, 150) && LastPointerMessage == WM_MOUSEMOVE; });
        ASSERT_EQ(LastPointerMessage, static_cast<UINT>(WM_MOUSEMOVE));
        if (AfterPopup)
        {
            HWND popup = MakeFill(WS_POPUP | WS_VISIBLE, RECT{190, 140, 310, 240}, RGB(200, 200, 200));
            PumpMessages();
            ASSERT_TRUE(sdl->ReadBack(popup, pixels, width, height));
            Settle();
            DestroyWindow(popup);
            Settle();
            // Back over the window as the popup went.
            MoveTo(201, 150);
            PumpUntil([&] { return CursorAt(201, 150) && LastPointerMessage == WM_MOUSEMOVE; });
            ASSERT_EQ(LastPointerMessage, static_cast<UINT>(WM_MOUSEMOVE));
        }
        MoveTo(700, 500);
        PumpUntil([&] { return CursorAt(700, 500) && LastPointerMessage == WM_MOUSELEAVE; });
        Settle();
        EXPECT_TRUE(CursorAt(700, 500));
        EXPECT_EQ(LastPointerMessage, static_cast<UINT>(WM_MOUSELEAVE));
    }
    for (const POINT& pt : TrackedMoves)
        EXPECT_TRUE((pt.x == 200 || pt.x == 201) && pt.y == 150) << pt.x << "," << pt.y;
    XCloseDisplay(x11);
    DestroyWindow(list);
}
#endif

#if QEL_TEST_X11
// An event sent to a window that has just been destroyed (a button release the backend sends,
// SDL's wake-up of a thread waiting in SDL) has the X server answer BadWindow, which ended the
// program (Xlib's default handler exits). That answer is dropped.
TEST_F(SdlDisplay, EventSentToAWindowJustDestroyedDoesNotEndTheProgram)
{
    Display* x11 = XOpenDisplay(nullptr);
    ASSERT_NE(x11, nullptr);
    const Window gone = XCreateSimpleWindow(x11, DefaultRootWindow(x11), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(x11, gone);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = gone;
    wake.xclient.format = 8;
    XSendEvent(x11, gone, False, NoEventMask, &wake);
    XSync(x11, False); // the server's answer is handled here
    XCloseDisplay(x11);
    HWND top = MakeFill(WS_POPUP | WS_VISIBLE, RECT{20, 30, 180, 130}, RGB(0, 0, 128));
    PumpMessages();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(sdl->ReadBack(top, pixels, width, height));
    DestroyWindow(top);
}
#endif
