// The snapshots window over the real tuner control with one DVB-T tuner on the simulated air: F7
// lists each snapshot with a thumbnail of the live card (neither placeholder), the window as the
// layout places it shows its entries one below the other, and its scroll bar brings an entry
// that does not fit into view.

#include "ScreenProgramRig.h"

#include "core/AppActions.h"
#include "core/DataModule.h"
#include "display/Display.h"
#include "skin/TspSkinListView.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TBitmap.h"
#include "vcl/TImageList.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "win/Input.h"
#include "win/SystemMetrics.h"
#include "win/WindowPlacement.h"
#include "windows/TfrmSnapshots.h"

#include <gtest/gtest.h>

namespace snapshots_live
{
using screen_test::ScreenProgramRig;

bool StateOn(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

// The colour (0x00RRGGBB) of a bitmap's pixel.
std::uint32_t PixelOf(TBitmap& Source, int X, int Y)
{
    TBitmap Bitmap;
    Bitmap.Assign(&Source);
    Bitmap.SetPixelFormat(pf32bit);
    const auto* Row = static_cast<const unsigned char*>(Bitmap.ScanLine(Y));
    return static_cast<std::uint32_t>(Row[X * 4 + 2] << 16 | Row[X * 4 + 1] << 8 | Row[X * 4]);
}

// Points of the card's colour bars (below the sweeping bar), as fractions of the picture.
constexpr int Bars[] = {1, 2, 4, 5};
int BarX(int Bar, int Width)
{
    return Width * (2 * Bar + 1) / 16;
}
int BarY(int Height)
{
    return Height * 7 / 12;
}

// Whether a picture of the thumbnail's size shows the card's colour bars.
bool ShowsCard(const std::function<bool(int X, int Y, std::uint32_t& Rgb)>& Pixel)
{
    const int W = TfrmSnapshots::ThumbWidth;
    const int H = TfrmSnapshots::ThumbHeight;
    for (const int Bar : Bars)
    {
        std::uint32_t Rgb = 0;
        if (!Pixel(BarX(Bar, W), BarY(H), Rgb) ||
            !screen_test::NearColour(Rgb, screen_test::TestCardColour(720, 576, BarX(Bar, 720), BarY(576))))
            return false;
    }
    return true;
}

// Whether the snapshots window shows item Index's thumbnail as a user sees it.
bool ItemShown(int Index)
{
    TspSkinListView* List = frmSnapshots->lvSnapshots;
    const TRect Bounds = List->Items()->Item(Index)->DisplayRect(drBounds);
    return ShowsCard([&](int X, int Y, std::uint32_t& Rgb) {
        return display::WindowPixel(List->Handle(), Bounds.left + 8 + X, Bounds.top + 2 + Y, Rgb);
    });
}

// F7 as the user presses it, once the previous snapshot is done and the action takes a new one.
void PressF7(int Expected)
{
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return !StateOn(stSnapshotTaking); }));
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] {
        AppDataModule->Actions->actTakeSnapshot->Execute();
        return static_cast<int>(frmSnapshots->Snapshots.size()) == Expected;
    }));
}

TEST(SnapshotsLive, ThumbnailsOfTheLiveCardListedOneBelowTheOtherAndScrolledIntoView)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil(
        [&] { return StateOn(stTunerReady) && StateOn(stVideoPresent) && Rig.FormatReady > 0; }));
    AppDataModule->WindowTargets->WriteFirstStart(false);
    if (!IsWindowVisible(frmSnapshots->Handle()))
        AppDataModule->Actions->actShowSnapshots->Execute();
    ASSERT_TRUE(IsWindowVisible(frmSnapshots->Handle()));

    PressF7(1);
    PressF7(2);
    TImageList* Pictures = frmSnapshots->ilThumbnails;
    // Both thumbnails arrive: the card's bars, not a placeholder.
    for (int Index : {0, 1})
    {
        TBitmap Thumbnail;
        ASSERT_TRUE(ScreenProgramRig::PumpUntil(
            [&] {
                return Pictures->GetBitmap(Index, &Thumbnail) && ShowsCard([&](int X, int Y, std::uint32_t& Rgb) {
                           return Rgb = PixelOf(Thumbnail, X, Y), true;
                       });
            },
            30000))
            << "thumbnail " << Index << " shows the card";
        EXPECT_TRUE(FileExists(frmSnapshots->Snapshots[static_cast<size_t>(Index)]->GetFullPath()));
    }

    // At the size the layout gives the window the entries stand one below the other, the second
    // whole in the list, and both show their thumbnails.
    TspSkinListView* List = frmSnapshots->lvSnapshots;
    const TRect First = List->Items()->Item(0)->DisplayRect(drBounds);
    const TRect Second = List->Items()->Item(1)->DisplayRect(drBounds);
    EXPECT_EQ(Second.left, First.left);
    EXPECT_GE(Second.top, First.bottom);
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([] { return ItemShown(0) && ItemShown(1); }, 10000))
        << "window " << frmSnapshots->Width() << " x " << frmSnapshots->Height() << ", items at " << First.top
        << " and " << Second.top;

    // At its smallest height one entry fits: the vertical bar's lower arrow, clicked as a user
    // clicks it, scrolls the second into view after the list went back to its top.
    SetWindowPos(frmSnapshots->Handle(), nullptr, 0, 0, frmSnapshots->Width(), 230, SWP_NOMOVE | SWP_NOZORDER);
    List->Items()->Item(0)->MakeVisible(false);
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([] { return ItemShown(0) && !ItemShown(1); }, 10000));
    const TRect Client = List->ClientRect();
    const int Bar = GetSystemMetrics(SM_CXVSCROLL);
    const bool HorizontalBar = Client.Width() - Bar < TfrmSnapshots::ThumbWidth + 44;
    const TPoint Arrow = List->ClientToScreen(
        TPoint(Client.right - Bar / 2, Client.bottom - (HorizontalBar ? Bar : 0) - Bar / 2));
    for (int Click = 0; Click < 40 && List->Items()->Item(1)->DisplayRect(drBounds).bottom > Client.bottom; ++Click)
    {
        const int Top = List->Items()->Item(1)->DisplayRect(drBounds).top;
        WinInput::InjectMouseMove(Arrow.x, Arrow.y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        ASSERT_TRUE(
            ScreenProgramRig::PumpUntil([&] { return List->Items()->Item(1)->DisplayRect(drBounds).top < Top; }, 10000))
            << "click " << Click << " on the lower arrow scrolls";
    }
    EXPECT_TRUE(ScreenProgramRig::PumpUntil([] { return ItemShown(1); }, 10000)) << "the second entry after scrolling";
}

// A first start's snapshots: the first F7 as soon as the picture shows, before the stream's format
// is read. Each snapshot gets the card as its thumbnail, none the error picture.
TEST(SnapshotsLive, SnapshotsTakenAsThePictureFirstShowsHaveTheirThumbnails)
{
    ScreenProgramRig Rig;
    Rig.KeepOnlyDevices({"Wavelet T"});
    Rig.Create();
    Rig.Show();
    ASSERT_TRUE(ScreenProgramRig::PumpUntil([&] { return StateOn(stTunerReady) && StateOn(stVideoPresent); }));
    const bool FormatRead = Rig.FormatReady > 0;
    // Past the first start's hints, which stand in for the snapshot until the settings were shown.
    AppDataModule->WindowTargets->WriteFirstStart(false);
    if (!IsWindowVisible(frmSnapshots->Handle()))
        AppDataModule->Actions->actShowSnapshots->Execute();
    PressF7(1);
    PressF7(2);
    for (int Index : {0, 1})
    {
        TBitmap Thumbnail;
        EXPECT_TRUE(ScreenProgramRig::PumpUntil(
            [&] {
                return frmSnapshots->ilThumbnails->GetBitmap(Index, &Thumbnail) &&
                       ShowsCard(
                           [&](int X, int Y, std::uint32_t& Rgb) { return Rgb = PixelOf(Thumbnail, X, Y), true; });
            },
            30000))
            << "thumbnail " << Index << (FormatRead ? " (the format was read before the first F7)" : "");
    }
}
} // namespace snapshots_live
