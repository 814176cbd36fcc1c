// The gallery rendered headless with the generated form skin: every class of the palette page has a
// page and a picture, the skin switch rebuilds a page, and each page's sample shows what its
// control should, checked by pixels.

#include "TGalleryForm.h"

#include "GalleryPages.h"
#include "controls-extra/TKVDAnimateButton.h"
#include "controls-extra/TKVDAnimateButtons.h"
#include "controls-extra/TKVDBoundlessSlider.h"
#include "controls-extra/TKVDDiskInfo.h"
#include "controls-extra/TKVDDiskInfoView.h"
#include "controls-extra/TKVDGradientPanel.h"
#include "controls-extra/TKVDGradientSelector.h"
#include "controls-extra/TKVDMaskSpin.h"
#include "controls-extra/TKVDTBItem.h"
#include "controls-extra/TKVDThumbnailBrowser.h"
#include "display/Display.h"
#include "platform/vcl/ControlTestSupport.h"
#include "platform/vcl/GraphicsTestSupport.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinData.h"
#include "timeline/TQELTimeLine3.h"
#include "vcl/TPanel.h"
#include "vcl/TTimer.h"
#include "win/FakeClock.h"
#include "win/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#ifdef QEL_APP_DIR
namespace
{
using control_tests::FormFixture;

// Colours of the generated form skin's pictures (TColor order) and of the gallery's samples.
constexpr TColor SkinUsedOrange = static_cast<TColor>(0x3A70E8);
constexpr TColor SkinFreeGreen = static_cast<TColor>(0x50AF4C);
constexpr TColor SkinRemainingBlue = static_cast<TColor>(0xD37F2D);
constexpr TColor SelectorOrange = static_cast<TColor>(0x179AFE);
constexpr TColor IconNormal = static_cast<TColor>(0x8A7F76);
constexpr TColor IconHighlighted = static_cast<TColor>(0xD37F2D);

class GalleryTest : public ::testing::Test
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

    WinKernel::FakeClock Clock;
    testing_support::ScopedTestRoot Root;
    std::unique_ptr<TGalleryForm> Form;
};

TEST_F(GalleryTest, EveryClassHasAPageAndAPictureWithAndWithoutTheSkin)
{
    const char* Classes[] = {"TKVDMaskSpin",         "TKVDDiskInfoView",   "TKVDDiskInfo",
                             "TKVDBoundlessSlider",  "TKVDAnimateButtons", "TKVDGradientPanel",
                             "TKVDGradientSelector", "TQELScaleSlider3",   "TQELTimeLine3"};
    for (const char* Class : Classes)
        EXPECT_NE(std::find(Form->ClassNames().begin(), Form->ClassNames().end(), Class), Form->ClassNames().end())
            << Class;
    EXPECT_FALSE(Form->ShowPage("TNoSuchClass"));
    for (bool Skinned : {true, false})
    {
        Form->SetSkinned(Skinned);
        for (const String& Class : Form->ClassNames())
        {
            ASSERT_TRUE(Form->ShowPage(Class));
            Pump();
            ASSERT_NE(Form->PageControl(), nullptr) << Class;
            const std::string Shot = Root.Path() + "/" + Class + (Skinned ? "" : "-plain") + ".png";
            ASSERT_TRUE(display::SaveWindowImage(Form->Handle(), Shot)) << Class;
            EXPECT_GT(std::filesystem::file_size(Shot), 2000u) << Class;
        }
    }
    // The switch rebuilds the page: the disk gauge is a bar without the skin.
    auto* View = Open<TKVDDiskInfoView>("TKVDDiskInfoView");
    ASSERT_NE(View, nullptr);
    EXPECT_FALSE(View->Skinned());
    EXPECT_EQ(At(View, 10, 10), static_cast<TColor>(0x008000));
    Form->SetSkinned(true);
    Pump();
    View = dynamic_cast<TKVDDiskInfoView*>(Form->PageControl());
    ASSERT_NE(View, nullptr);
    EXPECT_TRUE(View->Skinned());
}

TEST_F(GalleryTest, DiskGaugeShowsTheUsedQuarterFromNineToTwelve)
{
    auto* View = Open<TKVDDiskInfoView>("TKVDDiskInfoView");
    ASSERT_NE(View, nullptr);
    ASSERT_EQ(View->Value(), 25);
    // The 64-pixel discs centred at (31.5, 31.5): the upper left quarter is used, the rest free.
    struct
    {
        int X, Y;
        TColor Colour;
    } Points[] = {{18, 18, SkinUsedOrange}, {45, 18, SkinFreeGreen}, {45, 45, SkinFreeGreen}, {18, 45, SkinFreeGreen}};
    for (const auto& P : Points)
        EXPECT_TRUE(graphics_test::Near(At(View, P.X, P.Y), P.Colour, 8)) << P.X << "," << P.Y;
}

TEST_F(GalleryTest, DiskBarSegmentsTakeTheirShares)
{
    auto* Disk = Open<TKVDDiskInfo>("TKVDDiskInfo");
    ASSERT_NE(Disk, nullptr);
    EXPECT_GT(Disk->TotalSize(), 0) << "the installation folder's disk is measured";
    EXPECT_GT(Disk->UsedShare(), 0);
    EXPECT_LE(Disk->UsedShare(), 1);
    // Fixed shares: used to 260 of 520, remaining 260..390, free beyond.
    Disk->setDbgUsedSpace(0.5);
    Disk->setDbgRemainingSpace(0.25);
    Pump();
    EXPECT_TRUE(graphics_test::Near(At(Disk, 130, 8), SkinUsedOrange, 8));
    EXPECT_TRUE(graphics_test::Near(At(Disk, 325, 8), SkinRemainingBlue, 8));
    EXPECT_TRUE(graphics_test::Near(At(Disk, 455, 8), SkinFreeGreen, 8));
}

TEST_F(GalleryTest, GradientsShowTheirEndColoursAndTheCurrentArrow)
{
    auto* Panel = Open<TKVDGradientPanel>("TKVDGradientPanel");
    ASSERT_NE(Panel, nullptr);
    // With the skin the highlight and window colours replace the panel's own.
    const TspSkinColors& Colours = Form->FormSkin()->SkinColors();
    EXPECT_TRUE(graphics_test::Near(At(Panel, 0, 30), static_cast<TColor>(Colours.cHighLight), 8));
    EXPECT_TRUE(graphics_test::Near(At(Panel, 399, 30), static_cast<TColor>(Colours.cWindow), 8));

    auto* Selector = Open<TKVDGradientSelector>("TKVDGradientSelector");
    ASSERT_NE(Selector, nullptr);
    ASSERT_EQ(Selector->GradientType(), fromTopRight);
    const auto Arrow = Selector->ArrowPoints(fromTopRight);
    const int AX = (Arrow[0].x + Arrow[1].x + Arrow[2].x) / 3, AY = (Arrow[0].y + Arrow[1].y + Arrow[2].y) / 3;
    EXPECT_EQ(At(Selector, AX, AY), SelectorOrange);
    const auto Other = Selector->ArrowPoints(fromDownLeft);
    EXPECT_NE(At(Selector, (Other[0].x + Other[1].x + Other[2].x) / 3, (Other[0].y + Other[1].y + Other[2].y) / 3),
              SelectorOrange);
    // The start colour at the top right corner of the preview, the end colour at the bottom left.
    const TRect Preview = Selector->PreviewRect();
    EXPECT_TRUE(graphics_test::Near(At(Selector, Preview.right - 2, Preview.top + 1), Selector->StartColor(), 24));
    EXPECT_TRUE(graphics_test::Near(At(Selector, Preview.left + 1, Preview.bottom - 2), Selector->EndColor(), 24));
}

TEST_F(GalleryTest, SpinEditShowsItsDigits)
{
    auto* Spin = Open<TKVDMaskSpin>("TKVDMaskSpin");
    ASSERT_NE(Spin, nullptr);
    EXPECT_EQ(Spin->GetTimeString(), "01:02:03.004");
    // Dark text pixels stand in the edit left of the up-down, and none right of the text.
    int Dark = 0;
    for (int Y = 4; Y < 18; ++Y)
        for (int X = 3; X < 110; ++X)
        {
            const int C = ColorToRGB(At(Spin, X, Y));
            Dark += (C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF) < 300;
        }
    EXPECT_GT(Dark, 60);
}

TEST_F(GalleryTest, AnimateButtonFadesFromTheNormalToTheHighlightedPicture)
{
    auto* Buttons = Open<TKVDAnimateButtons>("TKVDAnimateButtons");
    ASSERT_NE(Buttons, nullptr);
    ASSERT_EQ(Buttons->ButtonsCount(), 4);
    // A point of each disc outside its symbol.
    auto DiscPoint = [&](int I) {
        const TRect R = Buttons->GetButton(I)->Rect;
        return TPoint((R.left + R.right) / 2, (R.top + R.bottom) / 2 - 16);
    };
    const TPoint P0 = DiscPoint(0), P1 = DiscPoint(1);
    EXPECT_TRUE(graphics_test::Near(At(Buttons, P0.x, P0.y), IconNormal, 4)) << "level 0";
    const TPoint Screen = Buttons->ClientToScreen(TPoint(P0.x, P0.y + 16));
    WinInput::InjectMouseMove(Screen.x, Screen.y);
    FormFixture::Pump();
    ASSERT_EQ(Buttons->HotIndex(), 0);
    ASSERT_NE(Buttons->AnimationTimer(), nullptr);
    for (int I = 0; I < 40 && Buttons->GetButton(0)->State != 3; ++I)
    {
        Clock.Advance(Buttons->AnimationTimer()->Interval());
        FormFixture::Pump();
    }
    ASSERT_EQ(Buttons->GetButton(0)->State, 3);
    EXPECT_TRUE(graphics_test::Near(At(Buttons, P0.x, P0.y), IconHighlighted, 4)) << "level 1";
    EXPECT_TRUE(graphics_test::Near(At(Buttons, P1.x, P1.y), IconNormal, 4));
}

TEST_F(GalleryTest, SkinnedProgressFillsFromMin)
{
    auto* Slider = Open<TKVDBoundlessSlider>("TKVDBoundlessSlider");
    ASSERT_NE(Slider, nullptr);
    ASSERT_EQ(Slider->Position(), 100);
    // Position 100 of 50..150 fills half of the 394-pixel progress area: the thumb's blue to x 200.
    auto Blue = [](TColor C) {
        const int V = ColorToRGB(C);
        return ((V >> 16) & 0xFF) > (V & 0xFF) + 60;
    };
    EXPECT_TRUE(Blue(At(Slider, 100, 6)));
    EXPECT_TRUE(Blue(At(Slider, 195, 6)));
    EXPECT_FALSE(Blue(At(Slider, 210, 6)));
    EXPECT_FALSE(Blue(At(Slider, 300, 6)));
}
// The timeline page, plain and from the generated skin: ruler ticks, the guide line of the marker
// drawn across the rows, the cursor line, the selected clip, a fade line, an envelope curve, an
// expand box and the head buttons.
TEST_F(GalleryTest, TimelinePageShowsRulerRowsClipsAndGuideLines)
{
    for (bool Skinned : {false, true})
    {
        SCOPED_TRACE(Skinned ? "skinned" : "plain");
        Form->SetSkinned(Skinned);
        auto* Timeline = Open<TQELTimeLine3>("TQELTimeLine3");
        ASSERT_NE(Timeline, nullptr);
        TQELScaleSlider3* Ruler = Timeline->Scale();
        TQELLineContainer3* C = Timeline->Container();
        ASSERT_NE(Ruler, nullptr);
        const int HW = C->GetLineHeaderWidth();
        auto XOf = [&](double P) { return HW + Ruler->PosToPixel(P); };
        auto Greenish = [](TColor Col) {
            const int R = Col & 0xFF, G = (Col >> 8) & 0xFF, B = (Col >> 16) & 0xFF;
            return G > R + 40 && G > B + 40;
        };
        auto Reddish = [](TColor Col) {
            const int R = Col & 0xFF, G = (Col >> 8) & 0xFF, B = (Col >> 16) & 0xFF;
            return R > G + 60 && R > B + 60;
        };
        if (!Skinned)
        {
            // A tick every 4 pixels hangs from the top edge (the thumb sits far right of x 8).
            EXPECT_EQ(At(Ruler, 8, 2), static_cast<TColor>(ColorToRGB(cl3DDkShadow)));
        }
        // Row V2 (y 80..140) has no clip at 4000 or 5000: the guide lines cross its background.
        const int Y = 100;
        EXPECT_TRUE(Greenish(At(C, XOf(5000), Y)) && Greenish(At(C, XOf(5000), Y + 1))) << "solid marker line";
        const TColor Cursor0 = At(C, XOf(4000), Y), Cursor1 = At(C, XOf(4000), Y + 1);
        if (Skinned)
            EXPECT_TRUE(Reddish(Cursor0) || Reddish(Cursor1)) << "dotted cursor line in the skin's colour";
        else
            EXPECT_TRUE(Greenish(Cursor0) || Greenish(Cursor1)) << "dotted cursor line";
        // The selected clip Scene looks different from the unselected Intro.
        const int ClipY = 20 + 45;
        EXPECT_NE(At(C, XOf(5000) + 20, ClipY), At(C, XOf(1800), ClipY));
        // A fade line: Intro's fade-in ends 300 units after its start.
        const int FadeX = XOf(500) + Ruler->dPosTodPixel(300);
        bool FadeLine = false;
        for (int X = FadeX - 2; X <= FadeX + 2; ++X)
            FadeLine = FadeLine || At(C, X, ClipY) != At(C, XOf(1500), ClipY);
        EXPECT_TRUE(FadeLine);
        // The envelope of Voice (A1, y 220..280) crosses the column at 2300 somewhere.
        bool Curve = false;
        for (int Yc = 224; Yc < 276; ++Yc)
            Curve = Curve || Greenish(At(C, XOf(2300), Yc));
        EXPECT_TRUE(Curve);
        // The Video group's expand box stands out from its row.
        TQELLineGroup3* Video = Timeline->GetGroup(0);
        ASSERT_NE(Video, nullptr);
        const TRect Box = Video->ExpandBox;
        bool Boxed = false;
        for (int X = Box.left; X < Box.right; ++X)
            Boxed = Boxed || At(C, Video->DrawRect.left + X, Video->DrawRect.top + (Box.top + Box.bottom) / 2) !=
                                 At(C, Video->DrawRect.left + 200, Video->DrawRect.top + (Box.top + Box.bottom) / 2);
        EXPECT_TRUE(Boxed);
        // Three head buttons share the corner above the line heads.
        ASSERT_EQ(Timeline->Buttons().size(), 3u);
        EXPECT_EQ(Timeline->Buttons()[2]->Left() + Timeline->Buttons()[2]->Width(), HW);
        EXPECT_EQ(Timeline->Buttons()[0]->Height(), C->Top());
        EXPECT_EQ(Timeline->Buttons()[0]->Skinned(), Skinned);
    }
}
TEST_F(GalleryTest, BrowserShowsAFolderWithThumbnailsASelectedCellAndCaptions)
{
    auto* Browser = Open<TKVDThumbnailBrowser>("TKVDThumbnailBrowser");
    ASSERT_NE(Browser, nullptr);
    // The thumbnails come from the browser's thread, one a pass: real time for its work, the
    // test's clock for its pauses. The limit bounds a thread that stopped only: on a busy machine
    // the passes take seconds each.
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (!GalleryPageReady() && std::chrono::steady_clock::now() < End)
    {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(GalleryPageReady());
    Browser->Viewer()->Repaint();
    Pump();
    TKVDListViewer* Viewer = Browser->Viewer();
    const TRect Area = Viewer->ItemArea();
    auto Cell = [&](int Index) {
        TRect R = Viewer->CellRect(Index);
        return TRect(R.left + Area.left, R.top + Area.top, R.right + Area.left, R.bottom + Area.top);
    };
    // Item 7 lies in the third row and is drawn from the skin's selected cell, a light blue face.
    ASSERT_TRUE(Viewer->GetItem(7)->Selected);
    const TRect Selected = Cell(7);
    ASSERT_EQ(Selected.top, Cell(6).top);
    ASSERT_GT(Selected.top, Cell(3).top);
    EXPECT_TRUE(
        graphics_test::Near(At(Viewer, Selected.right - 5, Selected.bottom - 5), static_cast<TColor>(0xF5DCC6), 6));
    EXPECT_FALSE(
        graphics_test::Near(At(Viewer, Cell(4).right - 5, Cell(4).bottom - 5), static_cast<TColor>(0xF5DCC6), 6));
    // "Blue.png" (item 4) shows its colour inside its thumbnail's place.
    const TKVDTBItem* Blue = Browser->ItemRecord(4);
    ASSERT_EQ(Blue->Name, "Blue.png");
    ASSERT_TRUE(Blue->Thumbnail);
    const TRect Picture = Cell(4);
    const int X = Picture.left + 3 + (Blue->ThumbRect.left + Blue->ThumbRect.right) / 2;
    const int Y = Picture.top + 3 + (Blue->ThumbRect.top + Blue->ThumbRect.bottom) / 2;
    EXPECT_TRUE(graphics_test::Near(At(Viewer, X, Y), static_cast<TColor>(0xE04020), 16));
    // Captions: dark text pixels right of the picture.
    int Dark = 0;
    for (int Py = Picture.top; Py < Picture.bottom; ++Py)
        for (int Px = Picture.left + 3 + Browser->ThumbnailWidth() + 6; Px < Picture.right - 3; ++Px)
            if ((ColorToRGB(At(Viewer, Px, Py)) & 0xFF) < 0x60)
                ++Dark;
    EXPECT_GT(Dark, 30);
}
} // namespace
#endif
