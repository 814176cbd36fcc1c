#include "display/Display.h"
#include "display/SdlBackend.h"

#include "../../common/ScopedTestRoot.h"

#include "gdi/Gdi.h"
#include "win/Activation.h"
#include "win/Input.h"
#include "win/Painting.h"
#include "win/SystemMetrics.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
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

void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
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
    Pump();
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

TEST(HeadlessDisplay, ResizedWindowKeepsItsPictureAndRepaintsTheNewPart)
{
    display::UseHeadless();
    HWND top = MakeFill(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, RGB(10, 20, 30));
    Pump();
    SetWindowLongPtr(top, GWLP_USERDATA, RGB(200, 100, 50));
    SetWindowPos(top, nullptr, 0, 0, 150, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    EXPECT_EQ(Pixel(top, 140, 110), 0xC86432u);
    DestroyWindow(top);
    display::Stop();
}

// Opens real SDL windows; runs under xvfb-run (see CMakeLists.txt), skipped without a display.
TEST(SdlDisplay, WindowOnTheScreenShowsWhatWasDrawn)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    testing_support::ScopedTestRoot root;
    ASSERT_TRUE(display::UseSdl());
    auto sdl = std::dynamic_pointer_cast<display::SdlBackend>(WinDisplay::CurrentDisplayBackend());
    ASSERT_TRUE(sdl);
    HWND top = MakeFill(WS_POPUP | WS_VISIBLE, RECT{20, 30, 180, 130}, RGB(255, 128, 0));
    Pump();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(sdl->ReadBack(top, pixels, width, height));
    ASSERT_EQ(width, 160);
    ASSERT_EQ(height, 100);
    EXPECT_EQ(pixels[50 * 160 + 80] & 0x00FFFFFF, 0xFF8000u);
    DestroyWindow(top);
    display::Stop();
}
