// The catalogue family's gallery pages by pixels: the "Invert" preview is the sample inverted,
// "Grayscale" has equal channels, "Flip" is the sample mirrored; a trajectory icon is (75, 75, 75)
// on its path and (229, 229, 229) beside it; the storyboard shows a wide picture letterboxed with
// equal bands, the selected frame in the skin's selected look and a transition between A's and B's
// colours.

#include "GalleryPages.h"
#include "TGalleryForm.h"

#include "catalogue/StoryBoard.h"
#include "catalogue/TOverlayTrajectoryListView.h"
#include "catalogue/TVideoEffectListView.h"
#include "display/Display.h"
#include "platform/vcl/ControlTestSupport.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "win/FakeClock.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef QEL_APP_DIR
namespace
{
using control_tests::FormFixture;

int Channel(TColor C, int Shift)
{
    return (static_cast<int>(C) >> Shift) & 0xFF;
}

class CatalogueGalleryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display::UseHeadless(SIZE{1280, 800});
        Form = std::make_unique<TGalleryForm>(nullptr, QEL_APP_DIR);
        Form->SetBorderStyle(bsNone);
        Form->Show();
        Pump();
    }
    void TearDown() override
    {
        Form.reset();
        FormFixture::Pump();
    }
    void Pump()
    {
        for (int I = 0; I < 3; ++I)
        {
            Clock.Advance(40);
            FormFixture::Pump();
        }
    }
    template <class T>
    T* Open(const char* Class)
    {
        EXPECT_TRUE(Form->ShowPage(Class)) << Class;
        Pump();
        return dynamic_cast<T*>(Form->PageControl());
    }
    TColor At(TControl* Control, int X, int Y) const { return FormFixture::Pixel(Form.get(), Control, X, Y); }
    // The top-left corner of an item's icon picture of W x H in the view.
    TPoint IconOrigin(TCustomListView* View, const String& Caption, int W, int H)
    {
        for (int I = 0; I < View->Items()->Count(); ++I)
        {
            TListItem* Item = View->Items()->Item(I);
            if (Item->Caption() != Caption)
                continue;
            Item->MakeVisible(false);
            Pump();
            const TRect R = Item->DisplayRect(drIcon);
            return TPoint((R.left + R.right - W) / 2, (R.top + R.bottom - H) / 2);
        }
        ADD_FAILURE() << Caption;
        return TPoint(0, 0);
    }

    WinKernel::FakeClock Clock;
    testing_support::ScopedTestRoot Root;
    std::unique_ptr<TGalleryForm> Form;
};

TEST_F(CatalogueGalleryTest, EveryCatalogueClassHasAPicture)
{
    for (const char* Class :
         {"TVideoEffectListView", "TAudioEffectListView", "TOverlayTrajectoryListView", "StoryBoard"})
    {
        ASSERT_TRUE(Form->ShowPage(Class)) << Class;
        Pump();
        const std::string Shot = Root.Path() + "/" + Class + ".png";
        ASSERT_TRUE(display::SaveWindowImage(Form->Handle(), Shot)) << Class;
        EXPECT_GT(std::filesystem::file_size(Shot), 2000u) << Class;
    }
}

TEST_F(CatalogueGalleryTest, VideoPreviewsShowTheirEffects)
{
    auto* View = Open<TVideoEffectListView>("TVideoEffectListView");
    ASSERT_NE(View, nullptr);
    const int W = GalleryVideoSampleWidth, H = GalleryVideoSampleHeight;
    TBitmap Sample;
    ASSERT_TRUE(View->LargeImages()->GetBitmap(0, &Sample));
    auto SampleAt = [&Sample](int X, int Y) { return static_cast<TColor>(ColorToRGB(Sample.Canvas()->Pixels(X, Y))); };
    const TPoint Points[] = {{5, 5}, {15, 15}, {70, 40}, {66, 50}, {40, 60}};

    const TPoint Invert = IconOrigin(View, "Invert", W, H);
    for (const TPoint& P : Points)
        EXPECT_EQ(At(View, Invert.x + P.x, Invert.y + P.y), SampleAt(P.x, P.y) ^ 0xFFFFFF) << P.x << "," << P.y;

    const TPoint Gray = IconOrigin(View, "Grayscale", W, H);
    for (const TPoint& P : Points)
    {
        const TColor C = At(View, Gray.x + P.x, Gray.y + P.y);
        EXPECT_EQ(Channel(C, 0), Channel(C, 8)) << P.x << "," << P.y;
        EXPECT_EQ(Channel(C, 8), Channel(C, 16)) << P.x << "," << P.y;
    }

    const TPoint Flip = IconOrigin(View, "Flip", W, H);
    for (const TPoint& P : Points)
        EXPECT_EQ(At(View, Flip.x + P.x, Flip.y + P.y), SampleAt(W - 1 - P.x, P.y)) << P.x << "," << P.y;
}

TEST_F(CatalogueGalleryTest, TrajectoryIconShowsItsPath)
{
    auto* View = Open<TOverlayTrajectoryListView>("TOverlayTrajectoryListView");
    ASSERT_NE(View, nullptr);
    ASSERT_GE(View->Items()->Count(), 3) << "the sample presets were loaded";
    const TRect R = View->Items()->Item(1)->DisplayRect(drIcon);
    const TPoint O((R.left + R.right - GalleryTrajectoryWidth) / 2, (R.top + R.bottom - GalleryTrajectoryHeight) / 2);
    // The built-in line runs across the middle.
    EXPECT_EQ(At(View, O.x + GalleryTrajectoryWidth / 2, O.y + GalleryTrajectoryHeight / 2),
              static_cast<TColor>(0x4B4B4B));
    EXPECT_EQ(At(View, O.x + GalleryTrajectoryWidth / 2, O.y + 10), static_cast<TColor>(0xE5E5E5));
}

TEST_F(CatalogueGalleryTest, StoryBoardFramesAndTransitions)
{
    auto* Board = Open<StoryBoard>("StoryBoard");
    ASSERT_NE(Board, nullptr);
    ASSERT_TRUE(Board->Skinned());
    SBItemType Type = sbiNone;
    TRect Rect;
    // Cells' rectangles from the hit test at each frame's middle.
    auto FrameRect = [&](int Index) {
        TRect First = Board->SetFirstItemRect();
        const int Cell = Board->CellWidth();
        const TRect R(First.left + Index * Cell, First.top, First.right + Index * Cell, First.bottom);
        EXPECT_EQ(Board->GetObjectByCoordinate((R.left + R.right) / 2, (R.top + R.bottom) / 2, Type, Rect),
                  Board->GetItems(Index));
        return R;
    };
    // The selected frame in the skin's selected look (orange border), another in the normal look.
    const TRect Selected = FrameRect(GallerySelectedFrame);
    EXPECT_EQ(At(Board, Selected.left + 1, (Selected.top + Selected.bottom) / 2), static_cast<TColor>(0x3A70E8));
    const TRect Normal = FrameRect(0);
    EXPECT_NE(At(Board, Normal.left + 1, (Normal.top + Normal.bottom) / 2), static_cast<TColor>(0x3A70E8));

    // The wide picture: equal empty bands above and below it.
    const TRect Wide = FrameRect(1);
    const int X = (Wide.left + Wide.right) / 2;
    const TColor Back = At(Board, X, Wide.top + 4);
    int Top = Wide.top + 4, Bottom = Wide.bottom - 5;
    while (Top < Bottom && At(Board, X, Top) == Back)
        ++Top;
    while (Bottom > Top && At(Board, X, Bottom) == Back)
        --Bottom;
    EXPECT_EQ(At(Board, X, Top + 2), static_cast<TColor>(GalleryWideColor));
    EXPECT_GT(Top - (Wide.top + 4), 5) << "a band above";
    EXPECT_NEAR(Top - (Wide.top + 4), (Wide.bottom - 5) - Bottom, 1) << "as high as the band below";

    // The first transition (a cross-fade at 0.45): red of A and blue of B mixed.
    const TRect Box = Board->GetTransitionRect(Normal);
    const TColor Mixed = At(Board, (Box.left + Box.right) / 2, (Box.top + Box.bottom) / 2);
    EXPECT_GT(Channel(Mixed, 0), 40);
    EXPECT_LT(Channel(Mixed, 0), 0xE0 - 40);
    EXPECT_GT(Channel(Mixed, 16), 40);
    EXPECT_LT(Channel(Mixed, 16), 0xE0 - 40);
}
} // namespace
#endif
