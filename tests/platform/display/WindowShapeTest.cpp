// Window shapes (SetWindowRgn) on the headless display: a child with a round-cornered region shows
// its parent at the cut corners, paints only inside its shape and lets the mouse through there.

#include "display/Display.h"

#include "gdi/Gdi.h"
#include "win/Painting.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"
#include "win/WindowRegion.h"

#include <gtest/gtest.h>

namespace
{
// Paints far beyond its client area in the colour kept in GWLP_USERDATA: what shows is what the
// window's context lets through.
LRESULT ShapeTestOverpaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT huge{-1000, -1000, 1000, 1000};
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
    FillRect(hdc, &huge, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}

HWND ShapeTestWindow(DWORD style, RECT r, COLORREF colour, HWND parent = nullptr)
{
    static const bool registered = [] {
        WNDCLASSEX cls;
        cls.lpfnWndProc = &ShapeTestOverpaint;
        cls.lpszClassName = "ShapeTestWindow";
        return RegisterClassEx(&cls) != 0;
    }();
    (void)registered;
    HWND hwnd = CreateWindowEx(0, "ShapeTestWindow", "", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               parent, nullptr, nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
    InvalidateRect(hwnd, nullptr, TRUE);
    return hwnd;
}

void ShapeTestPump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

std::uint32_t ShapeTestPixel(HWND hwnd, int x, int y)
{
    std::uint32_t rgb = 0xDEADBEEF;
    EXPECT_TRUE(display::WindowPixel(hwnd, x, y, rgb));
    return rgb;
}
} // namespace

TEST(WindowShape, RoundCornersShowTheParentAndLetTheMouseThrough)
{
    display::UseHeadless();
    HWND top = ShapeTestWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{100, 100, 300, 200}, RGB(0, 0, 255));
    HWND child = ShapeTestWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{10, 10, 50, 30}, RGB(255, 0, 0), top);
    // A round rectangle over the whole window with corner ellipse 5 x 5 (the boundless slider's).
    ASSERT_EQ(SetWindowRgn(child, CreateRoundRectRgn(0, 0, 40, 20, 5, 5), TRUE), 1);
    ShapeTestPump();
    struct Case
    {
        int X, Y; // in the parent
        std::uint32_t Colour;
        bool Child; // the mouse there reaches the child
    } Cases[] = {
        {10, 10, 0x0000FF, false}, // the cut top-left corner
        {49, 10, 0x0000FF, false}, // top-right
        {10, 29, 0x0000FF, false}, // bottom-left
        {49, 29, 0x0000FF, false}, // bottom-right
        {12, 12, 0xFF0000, true},  {30, 20, 0xFF0000, true},  {10, 20, 0xFF0000, true},
        {30, 10, 0xFF0000, true},  {50, 20, 0x0000FF, false}, // outside the window
    };
    for (const Case& c : Cases)
    {
        EXPECT_EQ(ShapeTestPixel(top, c.X, c.Y), c.Colour) << c.X << "," << c.Y;
        EXPECT_EQ(WindowFromPoint(POINT{100 + c.X, 100 + c.Y}), c.Child ? child : top) << c.X << "," << c.Y;
        EXPECT_EQ(ChildWindowFromPoint(top, POINT{c.X, c.Y}), c.Child ? child : top) << c.X << "," << c.Y;
    }
    // A repaint of the parent alone still leaves the shape to the child.
    InvalidateRect(top, nullptr, FALSE);
    ValidateRect(child, nullptr);
    UpdateWindow(top);
    EXPECT_EQ(ShapeTestPixel(top, 30, 20), 0xFF0000u);
    EXPECT_EQ(ShapeTestPixel(top, 10, 10), 0x0000FFu);
    EXPECT_EQ(WinUser::WindowShape(child).empty(), false);

    // No region: the whole rectangle again.
    ASSERT_EQ(SetWindowRgn(child, nullptr, TRUE), 1);
    ShapeTestPump();
    EXPECT_EQ(ShapeTestPixel(top, 10, 10), 0xFF0000u);
    EXPECT_EQ(WindowFromPoint(POINT{110, 110}), child);
    const auto whole = WinUser::WindowShape(child);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].right, 40);

    // Unknown windows and regions are refused.
    HRGN region = CreateRectRgn(0, 0, 5, 5);
    EXPECT_EQ(SetWindowRgn(nullptr, region, FALSE), 0);
    DeleteObject(region);
    EXPECT_EQ(SetWindowRgn(child, reinterpret_cast<HRGN>(top), FALSE), 0);
    DestroyWindow(top);
    display::Stop();
}
