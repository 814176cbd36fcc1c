// A child control handed to the desktop window becomes a top-level window with a picture of its
// own, over the screen where it is placed, and goes back into its form when handed back: the way
// full screen takes the picture panel out of the main window. A form destroyed while its panel is
// out goes without an error.
#include "display/Display.h"
#include "display/SdlBackend.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/Exception.h"
#include "vcl/TApplication.h"
#include "vcl/TForm.h"
#include "vcl/TPanel.h"
#include "win/DisplayBackend.h"
#include "win/WindowLifetime.h"
#include "win/WindowPlacement.h"
#include "win/WindowTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace reparent_test
{
using testing_support::PumpApplication;
using TPixelAt = std::function<std::optional<std::uint32_t>(HWND, int, int)>;

constexpr std::uint32_t PanelRgb = 0x20C040;
constexpr std::uint32_t FormRgb = 0x3050A0;

TColor RgbToColor(std::uint32_t Rgb)
{
    return static_cast<TColor>(((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF));
}

// A 400 x 300 form with a 200 x 100 panel at (50, 40); the panel goes to the desktop over
// (0, 0)-(Screen), then back.
void ReparentAndBack(SIZE Screen, const TPixelAt& PixelAt)
{
    TForm Form(nullptr);
    Form.SetBounds(100, 80, 400, 300);
    Form.SetColor(RgbToColor(FormRgb));
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBevelOuter(bvNone);
    Panel->SetColor(RgbToColor(PanelRgb));
    Panel->SetBounds(50, 40, 200, 100);
    Form.Show();
    PumpApplication();
    const HWND PanelWindow = Panel->Handle();

    SetWindowLong(PanelWindow, GWL_EXSTYLE, GetWindowLong(PanelWindow, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    ASSERT_NE(SetParent(PanelWindow, GetDesktopWindow()), nullptr);
    SetWindowPos(PanelWindow, HWND_TOPMOST, 0, 0, Screen.cx, Screen.cy, SWP_SHOWWINDOW);
    PumpApplication();
    RECT R{};
    GetWindowRect(PanelWindow, &R);
    EXPECT_EQ(R.right - R.left, Screen.cx);
    EXPECT_EQ(R.bottom - R.top, Screen.cy);
    // Its own picture, the panel's colour all over, also where the form lies below it.
    for (const POINT P : {POINT{5, 5}, POINT{Screen.cx / 2, Screen.cy / 2}, POINT{Screen.cx - 5, Screen.cy - 5}})
        EXPECT_EQ(PixelAt(PanelWindow, P.x, P.y), std::optional<std::uint32_t>(PanelRgb)) << P.x << "," << P.y;
    // The form's picture no longer shows the panel.
    EXPECT_EQ(PixelAt(Form.Handle(), 60, 50), std::optional<std::uint32_t>(FormRgb));

    SetWindowLong(PanelWindow, GWL_EXSTYLE, GetWindowLong(PanelWindow, GWL_EXSTYLE) & ~WS_EX_TOOLWINDOW);
    SetWindowPos(PanelWindow, nullptr, 50, 40, 200, 100, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
    ASSERT_EQ(SetParent(PanelWindow, Form.Handle()), GetDesktopWindow());
    PumpApplication();
    EXPECT_EQ(Panel->Left(), 50);
    EXPECT_EQ(Panel->Top(), 40);
    EXPECT_EQ(GetParent(PanelWindow), Form.Handle());
    EXPECT_EQ(PixelAt(Form.Handle(), 60, 50), std::optional<std::uint32_t>(PanelRgb));
    EXPECT_EQ(PixelAt(Form.Handle(), 300, 200), std::optional<std::uint32_t>(FormRgb));
}

TEST(ReparentToDesktop, PanelBecomesATopLevelSurfaceAndComesBack)
{
    testing_support::ScopedTestRoot Root;
    display::UseHeadless(SIZE{640, 480});
    ReparentAndBack(SIZE{640, 480}, [](HWND Window, int X, int Y) -> std::optional<std::uint32_t> {
        std::uint32_t Rgb = 0;
        if (!display::WindowPixel(Window, X, Y, Rgb))
            return std::nullopt;
        return Rgb;
    });
    PumpApplication();
    display::Stop();
}

// A form destroyed while its panel lies on the desktop (closed in full screen): the panel's window
// goes after the form's, and nothing asks for the form's window again on the way (a form half
// destroyed cannot make one: "has no parent window").
TEST(ReparentToDesktop, AFormDestroyedWhileItsPanelIsOnTheDesktopGoesWithoutAnError)
{
    testing_support::ScopedTestRoot Root;
    display::UseHeadless(SIZE{640, 480});
    std::vector<String> Errors;
    Application->OnException = [&](TObject*, Exception* E) { Errors.push_back(E->Message()); };
    auto* Form = new TForm(nullptr);
    Form->SetName("frmShown");
    Form->SetBounds(100, 80, 400, 300);
    auto* Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(50, 40, 200, 100);
    Form->Show();
    PumpApplication();
    const HWND PanelWindow = Panel->Handle();
    ASSERT_NE(SetParent(PanelWindow, GetDesktopWindow()), nullptr);
    SetWindowPos(PanelWindow, HWND_TOPMOST, 0, 0, 640, 480, SWP_SHOWWINDOW);
    PumpApplication();
    delete Form;
    PumpApplication();
    Application->OnException = nullptr;
    EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? String() : Errors.front());
    EXPECT_FALSE(IsWindow(PanelWindow));
    display::Stop();
}

// The same on SDL2: the panel gets an SDL window of its own and loses it again.
TEST(ReparentToDesktopSdl, PanelGetsItsOwnWindowAndComesBack)
{
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    testing_support::ScopedTestRoot Root;
    ASSERT_TRUE(display::UseSdl());
    auto Sdl = std::dynamic_pointer_cast<display::SdlBackend>(WinDisplay::CurrentDisplayBackend());
    ASSERT_TRUE(Sdl);
    const SIZE Screen = Sdl->ScreenSize();
    ReparentAndBack(Screen, [&Sdl](HWND Window, int X, int Y) -> std::optional<std::uint32_t> {
        std::vector<std::uint32_t> Pixels;
        int Width = 0, Height = 0;
        if (!Sdl->ReadBack(Window, Pixels, Width, Height) || X >= Width || Y >= Height)
            return std::nullopt;
        return Pixels[static_cast<size_t>(Y) * static_cast<size_t>(Width) + static_cast<size_t>(X)] & 0x00FFFFFFu;
    });
    PumpApplication();
    display::Stop();
}
} // namespace reparent_test
