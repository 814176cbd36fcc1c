// The controls demo form, drawn on the headless backend and on SDL2 under a real X server: each
// control shows its own colours at its place on the form.

#include "TDemoForm.h"

#include "display/Display.h"
#include "display/SdlBackend.h"
#include "support/ApplicationPump.h"
#include "support/ScopedTestRoot.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/TApplication.h"
#include "vcl/TEdit.h"
#include "vcl/TGauge.h"
#include "vcl/TImage.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TListView.h"
#include "vcl/TProgressBar.h"
#include "win/DisplayBackend.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using testing_support::PumpApplication;

// Reads the colour (0x00RRGGBB) shown at a point of the form's window.
using PixelReader = std::function<std::optional<std::uint32_t>(int X, int Y)>;

// A TColor keeps red in its lowest byte, while the readers give 0x00RRGGBB, so the outer two bytes
// change places and green stays. ColorToRGB comes first because a system colour such as clBtnFace
// has no channels of its own to swap. Example: 0x0080FF (red 255, green 128, blue 0) becomes
// 0xFF8000.
std::uint32_t Rgb(TColor Color)
{
    const auto C = static_cast<std::uint32_t>(ColorToRGB(Color));
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

// Probes a few controls of the form through Read and expects each one's own colour there.
void ExpectControlsDrawn(TDemoForm& Form, const PixelReader& Read)
{
    RECT Window{};
    ASSERT_TRUE(GetWindowRect(Form.Handle(), &Window));
    // Takes a point in the control's own coordinates to the screen and then makes it relative to
    // the outer corner of the form's window. Both readers must therefore count from that corner,
    // not from the client area.
    auto At = [&](TControl* Control, int X, int Y) {
        const TPoint P = Control->ClientToScreen(TPoint(X, Y));
        return Read(P.x - Window.left, P.y - Window.top);
    };
    TListView* List = Form.Channels();
    // The rows are asked from the list itself, so the two row probes follow its header and row
    // heights. They rely on the form having item 1 selected and item 2 not.
    const TRect Selected = List->Items()->Item(1)->DisplayRect(drBounds);
    const TRect Plain = List->Items()->Item(2)->DisplayRect(drBounds);
    const int ProgressWidth = Form.Progress()->Width();
    const int GaugeWidth = Form.Gauge()->Width();
    struct Probe
    {
        const char* What;
        TControl* Control;
        int X;
        int Y;
        std::uint32_t Expected;
    };
    // The picture probes pass the same coordinates to PictureColor, so they hold only while the
    // image is drawn unscaled from the control's top left corner. The progress probe at three
    // tenths lies within the filled 60 %. The gauge probes at one tenth and nine tenths need the
    // gauge's value to lie between them.
    const Probe Probes[] = {
        {"form background", &Form, 214, 420, Rgb(clBtnFace)},
        {"picture", Form.Picture(), 10, 20, Rgb(TDemoForm::PictureColor(10, 20))},
        {"picture corner", Form.Picture(), 60, 3, Rgb(TDemoForm::PictureColor(60, 3))},
        {"list header", List, 120, List->HeaderHeight() / 2, Rgb(clBtnFace)},
        {"selected row", List, 240, Selected.top + 1, Rgb(clHighlight)},
        {"plain row", List, 240, Plain.top + 1, Rgb(clWindow)},
        {"progress done", Form.Progress(), ProgressWidth * 3 / 10, 9, Rgb(clHighlight)},
        {"gauge done", Form.Gauge(), GaugeWidth / 10, 11, Rgb(clNavy)},
        {"gauge to do", Form.Gauge(), GaugeWidth * 9 / 10, 11, Rgb(clWhite)},
        {"edit", Form.NameEdit(), 136, 11, Rgb(clWindow)},
    };
    for (const Probe& P : Probes)
    {
        const std::optional<std::uint32_t> Seen = At(P.Control, P.X, P.Y);
        // The check must come before the value is read below. A fatal failure here returns from
        // this helper only, and the calling test carries on.
        ASSERT_TRUE(Seen.has_value()) << P.What;
        EXPECT_EQ(*Seen, P.Expected) << P.What << std::hex << ": seen 0x" << *Seen << ", wanted 0x" << P.Expected;
    }
    // Past its 60 % the progress bar is no longer filled.
    const std::optional<std::uint32_t> Rest = At(Form.Progress(), ProgressWidth * 8 / 10, 9);
    ASSERT_TRUE(Rest.has_value());
    // The colour of the unfilled part is left open; it only has to differ from the fill.
    EXPECT_NE(*Rest, Rgb(clHighlight));
}
} // namespace

TEST(DemoForm, HeadlessPictureShowsEveryControlInPlace)
{
    testing_support::ScopedTestRoot Root;
    display::UseHeadless(SIZE{1024, 768});
    {
        // The inner block destroys the form, and with it its window, before the last messages are
        // handled and the display is stopped.
        TDemoForm Form(nullptr);
        Form.Show();
        PumpApplication();
        ExpectControlsDrawn(Form, [&](int X, int Y) -> std::optional<std::uint32_t> {
            std::uint32_t Seen = 0;
            if (!display::WindowPixel(Form.Handle(), X, Y, Seen))
                return std::nullopt;
            return Seen;
        });
        const std::string Path = ::testing::TempDir() + "/controls_demo.png";
        ASSERT_TRUE(display::SaveWindowImage(Form.Handle(), Path));
        // A rough lower bound that tells a written picture from an empty or cut-off file.
        EXPECT_GT(std::filesystem::file_size(Path), 1000u);
    }
    // Handles what the form's destruction left in the queue while the display still runs.
    PumpApplication();
    display::Stop();
}

// Opens a real SDL window; runs under xvfb-run (see CMakeLists.txt), skipped without a display.
TEST(DemoFormSdl, ScreenShowsEveryControlInPlace)
{
    // An unset and an empty DISPLAY both count as no display; the order of the two tests keeps a
    // null pointer from being read.
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    testing_support::ScopedTestRoot Root;
    ASSERT_TRUE(display::UseSdl());
    // The cast gives null when the current backend is of another type, which the next line catches
    // before ReadBack is called on it.
    auto Sdl = std::dynamic_pointer_cast<display::SdlBackend>(WinDisplay::CurrentDisplayBackend());
    ASSERT_TRUE(Sdl);
    {
        TDemoForm Form(nullptr);
        Form.Show();
        PumpApplication();
        std::vector<std::uint32_t> Pixels;
        int Width = 0, Height = 0;
        ASSERT_TRUE(Sdl->ReadBack(Form.Handle(), Pixels, Width, Height));
        // The size must match before any pixel is looked up, since the reader below uses Width as
        // the length of a row.
        ASSERT_EQ(Width, Form.Width());
        ASSERT_EQ(Height, Form.Height());
        ExpectControlsDrawn(Form, [&](int X, int Y) -> std::optional<std::uint32_t> {
            if (X < 0 || Y < 0 || X >= Width || Y >= Height)
                return std::nullopt;
            // Pixels are stored row by row without padding: in a picture 100 wide, the point (3,
            // 2) is entry 203. The mask drops the top byte, which the expected colours leave at
            // zero.
            return Pixels[static_cast<size_t>(Y) * static_cast<size_t>(Width) + static_cast<size_t>(X)] & 0x00FFFFFFu;
        });
    }
    PumpApplication();
    display::Stop();
}
