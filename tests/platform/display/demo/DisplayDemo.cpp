// Shows two windows drawn with text, shapes and a PNG picture on the display backend that starts
// (QEL_DISPLAY=headless|sdl forces one). Usage: display_demo [--shots <folder>] [--seconds <n>]
// With --shots (or on the headless backend) each window is written to a PNG in the folder (created
// when missing) and the program ends, with exit code 1 when a picture could not be written; otherwise it runs until both windows are closed (Escape) or the seconds are over.

#include "DemoRun.h"
#include "display/Display.h"

#include "gdi/Gdi.h"
#include "win/Input.h"
#include "win/Painting.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
HBITMAP gPicture = nullptr;
int gOpen = 0;

// A small gradient picture that goes through the PNG codec on its way in.
HBITMAP MakePicture()
{
    gdi::RasterImage image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            std::uint8_t* p = image.Row(y) + x * 4;
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = 200;
            p[3] = 255;
        }
    const auto png = gdi::EncodePng(image);
    return gdi::BitmapFromImage(gdi::DecodePng(png.data(), png.size()));
}

LRESULT DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        const bool first = GetWindowLongPtr(hwnd, GWLP_USERDATA) == 1;
        HBRUSH back = CreateSolidBrush(first ? RGB(240, 240, 255) : RGB(255, 245, 230));
        FillRect(hdc, &client, back);
        DeleteObject(back);
        HBRUSH fill = CreateSolidBrush(first ? RGB(40, 120, 220) : RGB(220, 80, 40));
        HGDIOBJ oldBrush = SelectObject(hdc, fill);
        Rectangle(hdc, 20, 60, 120, 140);
        Ellipse(hdc, 140, 60, 240, 140);
        SelectObject(hdc, oldBrush);
        DeleteObject(fill);
        SetBkMode(hdc, TRANSPARENT);
        char title[64];
        GetWindowText(hwnd, title, sizeof title);
        TextOut(hdc, 20, 20, title, static_cast<int>(std::strlen(title)));
        HDC memory = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(memory, gPicture);
        BitBlt(hdc, 260, 68, 64, 64, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            DestroyWindow(hwnd);
        return 0;
    case WM_NCHITTEST:
        return HTCAPTION; // drag the borderless window anywhere
    case WM_DESTROY:
        if (--gOpen == 0)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
} // namespace

int main(int argc, char** argv)
{
    demo_support::TDemoOptions Options = demo_support::ParseDemoOptions(argc, argv, 1);
    const std::string backend = display::Start();
    std::printf("display backend: %s\n", backend.c_str());
    const std::string& shots = Options.Shots;
    const int seconds = Options.Seconds;
    gPicture = MakePicture();
    WNDCLASSEX cls;
    cls.lpfnWndProc = &DemoProc;
    cls.lpszClassName = "DisplayDemo";
    RegisterClassEx(&cls);
    HWND windows[2];
    const char* titles[2] = {"First window", "Second window"};
    for (int i = 0; i < 2; ++i)
    {
        windows[i] = CreateWindowEx(0, "DisplayDemo", titles[i], WS_POPUP, 100 + i * 380, 100 + i * 60, 340, 160,
                                    nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtr(windows[i], GWLP_USERDATA, i + 1);
        ShowWindow(windows[i], SW_SHOW);
        UpdateWindow(windows[i]);
        ++gOpen;
    }
    if (!shots.empty() || backend == "headless")
    {
        const std::string folder = shots.empty() ? "." : shots;
        bool written = true;
        for (int i = 0; i < 2; ++i)
            written = demo_support::WriteDemoShot(windows[i], folder,
                                                  "display-demo-" + std::to_string(i + 1) + ".png") &&
                      written;
        return written ? 0 : 1;
    }
    if (seconds > 0)
        SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000,
                 [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}
