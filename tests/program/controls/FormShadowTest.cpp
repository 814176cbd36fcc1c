// The form shadow: the nine-slice and the premultiplied picture as tables, the shadow following
// its form through the hooks (create, show, move, size, maximize, hide, destroy), the hooks shared
// by all shadows, and the picture around the form.

#include "controls/TKVDFormShadow.h"

#include "display/Display.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TForm.h"
#include "win/FakeClock.h"
#include "win/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// A picture of W x H whose pixel (x, y) (y from the top) is Pixel(x, y) as B, G, R, A bytes.
template <class F>
std::unique_ptr<TBitmap> Picture(int W, int H, F Pixel)
{
    auto B = std::make_unique<TBitmap>(W, H);
    for (int Y = 0; Y < H; ++Y)
    {
        auto* Row = static_cast<std::uint32_t*>(B->ScanLine(Y));
        for (int X = 0; X < W; ++X)
            Row[X] = Pixel(X, Y);
    }
    return B;
}

std::uint32_t Gray(int V)
{
    return 0xFF000000u | static_cast<std::uint32_t>(V) * 0x010101u;
}

// Records what the hooks made the shadow do.
class TRecordingShadow : public TKVDFormShadow
{
public:
    using TKVDFormShadow::TKVDFormShadow;
    std::vector<UpdateAction> Actions;
    mutable int Renders = 0;

    void UpdateShadow(UpdateAction Action) override
    {
        Actions.push_back(Action);
        TKVDFormShadow::UpdateShadow(Action);
    }
    std::unique_ptr<TBitmap> RenderShadow(const RECT& Rect) const override
    {
        ++Renders;
        return TKVDFormShadow::RenderShadow(Rect);
    }
    bool Saw(UpdateAction Action) const { return std::find(Actions.begin(), Actions.end(), Action) != Actions.end(); }
};

// 40 x 40 black with a mask of opacity 120 in a 10-pixel frame and 255 (under the form) inside.
void GiveShadowPictures(TKVDFormShadow& Shadow)
{
    auto Color = Picture(40, 40, [](int, int) { return 0xFF000000u; });
    auto Mask = Picture(40, 40, [](int X, int Y) {
        const bool Frame = X < 10 || Y < 10 || X >= 30 || Y >= 30;
        return Gray(Frame ? 120 : 255);
    });
    Shadow.SetShadowParam(Color.get(), Mask.get(), POINT{10, 10}, POINT{30, 30}, 10, 10, 10, 10);
}

RECT WindowRect(HWND Window)
{
    RECT R{};
    GetWindowRect(Window, &R);
    return R;
}
} // namespace

TEST(FormShadow, NineSliceKeepsTheBordersAndRepeatsTheNextRowAndColumn)
{
    TKVDFormShadow Shadow(nullptr);
    Shadow.SetHideOpaquePixels(false);
    // Every source pixel distinct: red from its column, green from its row (counted from the top).
    auto Color = Picture(40, 40, [](int X, int Y) {
        return 0xFF000000u | static_cast<std::uint32_t>(X * 6) << 16 | static_cast<std::uint32_t>(Y * 6) << 8;
    });
    auto Mask = Picture(40, 40, [](int, int) { return Gray(255); });
    Shadow.SetShadowParam(Color.get(), Mask.get(), POINT{10, 10}, POINT{30, 30}, 0, 0, 0, 0);
    const std::unique_ptr<TBitmap> Out = Shadow.RenderShadow(RECT{0, 0, 200, 100});
    ASSERT_NE(Out, nullptr);
    const std::vector<std::uint32_t>& Buffer = Shadow.AlphaBuffer();
    // Target column (row, counted from the bottom) and the source one it copies.
    const std::pair<int, int> Columns[] = {{0, 0}, {10, 10}, {11, 11}, {100, 11}, {190, 11}, {191, 31}, {199, 39}};
    const std::pair<int, int> Rows[] = {{0, 0}, {10, 10}, {11, 11}, {50, 11}, {90, 11}, {91, 31}, {99, 39}};
    for (const auto& [TX, SX] : Columns)
        for (const auto& [TY, SY] : Rows)
        {
            const auto* Row = static_cast<const std::uint32_t*>(Out->ScanLine(99 - TY));
            EXPECT_EQ(Row[TX], Buffer[static_cast<size_t>(SY) * 40 + SX]) << "target " << TX << "," << TY;
        }
    EXPECT_EQ(Shadow.RenderShadow(RECT{0, 0, 0, 50}), nullptr);

    // Corner points outside the picture lead to its last column and row, not past them.
    Shadow.SetShadowParam(Color.get(), Mask.get(), POINT{45, 45}, POINT{-5, -5}, 0, 0, 0, 0);
    EXPECT_NE(Shadow.RenderShadow(RECT{0, 0, 120, 90}), nullptr);
}

TEST(FormShadow, PremultipliesTheColourByTheMask)
{
    struct TCase
    {
        bool Hide;
        int Alpha, Mask;
        std::uint32_t Pixel; // A, R, G, B
    } Cases[] = {
        {true, 255, 255, 0x00000000}, {false, 255, 255, 0xFFC76331}, {false, 128, 255, 0x7F633118},
        {true, 255, 100, 0x644E2713}, {true, 128, 100, 0x32271309},
    };
    for (const TCase& C : Cases)
    {
        TKVDFormShadow Shadow(nullptr);
        Shadow.SetHideOpaquePixels(C.Hide);
        Shadow.SetAlpha(C.Alpha);
        auto Color = Picture(1, 1, [](int, int) { return 0xFFC86432u; }); // red 200, green 100, blue 50
        auto Mask = Picture(1, 1, [&](int, int) { return Gray(C.Mask); });
        Shadow.SetShadowParam(Color.get(), Mask.get(), POINT{0, 0}, POINT{1, 1}, 0, 0, 0, 0);
        ASSERT_EQ(Shadow.AlphaBuffer().size(), 1u);
        EXPECT_EQ(Shadow.AlphaBuffer()[0], C.Pixel) << "hide " << C.Hide << " alpha " << C.Alpha << " mask " << C.Mask;
    }
}

TEST(FormShadow, FollowsItsFormAndSharesTheHooks)
{
    WinKernel::FakeClock Clock;
    testing_support::ScopedTestRoot Root;
    display::UseHeadless();
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 200, 120);
    auto* Shadow = new TRecordingShadow(Form.get());
    GiveShadowPictures(*Shadow);
    EXPECT_TRUE(Shadow->Initialized());
    EXPECT_FALSE(Shadow->FormHandled());
    // The form's window is made: its creation hands it the shadow.
    Form->HandleNeeded();
    EXPECT_TRUE(Shadow->FormHandled());
    auto Pump = [&] {
        Clock.Advance(20);
        for (int I = 0; I < 3; ++I)
            Application->ProcessMessages();
    };
    Form->Show();
    Pump();
    EXPECT_TRUE(Shadow->Saw(uaDelayed)); // activation
    ASSERT_NE(Shadow->ShadowWindow(), nullptr);
    const HWND ShadowWnd = Shadow->ShadowWindow()->Handle();
    ASSERT_TRUE(IsWindowVisible(ShadowWnd));
    RECT R = WindowRect(ShadowWnd);
    EXPECT_EQ(R.left, 90);
    EXPECT_EQ(R.top, 90);
    EXPECT_EQ(R.right, 310);
    EXPECT_EQ(R.bottom, 230);
    // The picture: shadow around the form, nothing under it.
    std::uint32_t Argb = 0;
    ASSERT_TRUE(display::WindowPixelArgb(ShadowWnd, 5, 5, Argb));
    EXPECT_GT(Argb >> 24, 0u);
    ASSERT_TRUE(display::WindowPixelArgb(ShadowWnd, 110, 70, Argb));
    EXPECT_EQ(Argb >> 24, 0u);

    // A move only moves the shadow; a resize draws it again.
    const int Renders = Shadow->Renders;
    Form->SetBounds(150, 100, 200, 120);
    EXPECT_EQ(Shadow->Renders, Renders);
    EXPECT_EQ(WindowRect(ShadowWnd).left, 140);
    Form->SetBounds(150, 100, 260, 120);
    EXPECT_GT(Shadow->Renders, Renders);
    EXPECT_EQ(WindowRect(ShadowWnd).right, 420);
    // Maximized, the form has no shadow; restored, it has it again.
    Form->SetWindowState(wsMaximized);
    EXPECT_FALSE(IsWindowVisible(ShadowWnd));
    Form->SetWindowState(wsNormal);
    Pump();
    EXPECT_TRUE(IsWindowVisible(ShadowWnd));
    // Hiding the form hides the shadow at the next update.
    Shadow->Actions.clear();
    Form->Hide();
    EXPECT_TRUE(Shadow->Saw(uaDelayed));
    Pump();
    EXPECT_FALSE(IsWindowVisible(ShadowWnd));
    // A new window of the form is picked up again.
    Form->DestroyHandle();
    EXPECT_FALSE(Shadow->FormHandled());
    Form->HandleNeeded();
    EXPECT_TRUE(Shadow->FormHandled());
    // Switched off, the shadow has no window; switched on, it is back.
    Shadow->SetEnabled(false);
    EXPECT_EQ(Shadow->ShadowWindow(), nullptr);
    EXPECT_FALSE(TKVDFormShadow::HooksInstalled());
    Shadow->SetEnabled(true);
    EXPECT_TRUE(Shadow->FormHandled());

    // Two shadows share one pair of hooks; the last one to go removes them.
    auto Second = std::make_unique<TForm>(nullptr);
    new TKVDFormShadow(Second.get());
    EXPECT_EQ(TKVDFormShadow::HookRefCount(), 2);
    Form.reset();
    EXPECT_EQ(TKVDFormShadow::HookRefCount(), 1);
    EXPECT_TRUE(TKVDFormShadow::HooksInstalled());
    Second.reset();
    EXPECT_EQ(TKVDFormShadow::HookRefCount(), 0);
    EXPECT_FALSE(TKVDFormShadow::HooksInstalled());
    Pump();
}
