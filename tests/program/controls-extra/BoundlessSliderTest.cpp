// The boundless slider on the test clock: the two modes exclude each other, refused writes, the
// wrap of each look, the small thumbs' size, the progress fill from Min, the round shape, and the
// skinned thumb wrapping round inside its area.

#include "controls-extra/TKVDBoundlessSlider.h"

#include "controls/SkinDataKinds.h"
#include "platform/skin/SkinControlTestSupport.h"
#include "platform/vcl/ControlTestSupport.h"
#include "win/FakeClock.h"
#include "win/WindowPlacement.h"
#include "win/WindowRegion.h"

#include <gtest/gtest.h>

using control_tests::FormFixture;
using ctl_tests::BlockColors;
using ctl_tests::BlockRect;

namespace
{
class BoundlessSliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Slider = new TKVDBoundlessSlider(Form.Form());
        Slider->SetParent(Form.Form());
        Slider->SetBounds(10, 10, 200, 24);
        Form.Show();
    }
    void Tick(int Count = 1)
    {
        for (int I = 0; I < Count; ++I)
        {
            Clock.Advance(30);
            FormFixture::Pump();
        }
    }
    TColor At(int X, int Y) const { return FormFixture::Pixel(Form.Form(), Slider, X, Y); }

    WinKernel::FakeClock Clock;
    FormFixture Form{300, 80};
    TKVDBoundlessSlider* Slider = nullptr;
};

TColor Resolved(TColor C)
{
    return static_cast<TColor>(ColorToRGB(C));
}

TEST_F(BoundlessSliderTest, RunAndProgressExcludeEachOther)
{
    Slider->SetRun(true);
    Tick(3);
    EXPECT_EQ(Slider->RunPosition(), 6);
    EXPECT_EQ(Slider->Position(), 0) << "no position outside progress mode";
    Slider->SetProgress(true);
    EXPECT_FALSE(Slider->Run());
    EXPECT_EQ(Slider->Position(), Slider->Min());
    Tick(3);
    EXPECT_EQ(Slider->Position(), 0) << "the timer is off";
    Slider->SetPosition(40);
    Slider->SetRun(true);
    EXPECT_FALSE(Slider->Progress());
    EXPECT_EQ(Slider->RunPosition(), 0);
    // Clear stops the movement but keeps Run.
    Tick(2);
    Slider->Clear();
    EXPECT_TRUE(Slider->Run());
    EXPECT_FALSE(Slider->ThumbVisible());
    Tick(2);
    EXPECT_EQ(Slider->RunPosition(), 0);
}

TEST_F(BoundlessSliderTest, OutOfRangeWritesAreRefused)
{
    Slider->SetProgress(true);
    Slider->SetPosition(50);
    struct TCase
    {
        const char* Name;
        void (*Write)(TKVDBoundlessSlider*);
    } Cases[] = {
        {"interval 0", [](TKVDBoundlessSlider* S) { S->SetInterval(0); }},
        {"interval -3", [](TKVDBoundlessSlider* S) { S->SetInterval(-3); }},
        {"interval half the width", [](TKVDBoundlessSlider* S) { S->SetInterval(100); }},
        {"min at max", [](TKVDBoundlessSlider* S) { S->SetMin(100); }},
        {"max at min", [](TKVDBoundlessSlider* S) { S->SetMax(0); }},
        {"position above max", [](TKVDBoundlessSlider* S) { S->SetPosition(101); }},
        {"position below min", [](TKVDBoundlessSlider* S) { S->SetPosition(-1); }},
    };
    for (const TCase& C : Cases)
    {
        C.Write(Slider);
        EXPECT_EQ(Slider->Interval(), 2) << C.Name;
        EXPECT_EQ(Slider->Min(), 0) << C.Name;
        EXPECT_EQ(Slider->Max(), 100) << C.Name;
        EXPECT_EQ(Slider->Position(), 50) << C.Name;
    }
    Slider->SetInterval(99);
    EXPECT_EQ(Slider->Interval(), 99);
    // A new range pulls the position in; outside progress mode the position is not written.
    Slider->SetMax(40);
    EXPECT_EQ(Slider->Position(), 40);
    Slider->SetProgress(false);
    Slider->SetPosition(10);
    EXPECT_EQ(Slider->Position(), 0);
    Slider->SetThumbLength(500);
    EXPECT_EQ(Slider->ThumbLength(), 198);
}

TEST_F(BoundlessSliderTest, EachLookWrapsItsOwnWay)
{
    // One thumb of 30: the thumb leaves on the right (its wrapped part coming in at the left) and
    // starts again once wholly past the end.
    Slider->SetInterval(20);
    Slider->SetRun(true);
    Tick(11); // 220: past the end
    EXPECT_EQ(Slider->ThumbRect().left, 190);
    EXPECT_EQ(Slider->WrappedThumbRect().left, -10);
    EXPECT_EQ(Slider->WrappedThumbRect().right, 20);
    Tick(1); // 240 > 200 + 30: back to 30
    EXPECT_EQ(Slider->RunPosition(), 30);

    // Small thumbs: the group starts again left of the bar once its left end passed the width.
    Slider->SetSliderStyle(bsThumbs);
    ASSERT_EQ(Slider->ThumbLength(), 10);
    Slider->SetRun(true);
    Tick(11); // 220 > 200
    EXPECT_EQ(Slider->RunPosition(), 2 - (10 + 2) * 3);
}

TEST_F(BoundlessSliderTest, SmallThumbsAreTenWideWithGapsOfTwoAtHeight24)
{
    Slider->SetSliderStyle(bsThumbs);
    EXPECT_EQ(Slider->ThumbLength(), 10);
    Slider->SetRun(true);
    FormFixture::Pump();
    // Running thumbs at position + 2 + i * 12, ten wide, from row 2: their first row has the thumb
    // colour, the gaps the background.
    const TColor Thumb = Resolved(clBtnShadow), Back = Resolved(clWindow);
    for (int I = 0; I < 3; ++I)
    {
        EXPECT_EQ(At(2 + I * 12, 2), Thumb) << "thumb " << I;
        EXPECT_EQ(At(2 + I * 12 + 9, 2), Thumb) << "thumb " << I;
        EXPECT_EQ(At(2 + I * 12 + 10, 2), Back) << "gap " << I;
        EXPECT_EQ(At(2 + I * 12 + 11, 2), Back) << "gap " << I;
    }
    // Clear hides the gradient look's thumb but not the small thumbs.
    Slider->Clear();
    FormFixture::Pump();
    EXPECT_EQ(At(2, 2), Thumb);
}

TEST_F(BoundlessSliderTest, ProgressFillsFromMin)
{
    Slider->SetMax(150);
    Slider->SetMin(50);
    Slider->SetProgress(true);
    Slider->SetPosition(100);
    FormFixture::Pump();
    // Half of 50..150: the centre-out fill spans 1..101, its centre the thumb colour.
    const TColor Thumb = Resolved(clBtnShadow), Back = Resolved(clWindow);
    EXPECT_EQ(At(51, 12), Thumb);
    EXPECT_NE(At(95, 12), Back);
    EXPECT_EQ(At(150, 12), Back) << "the fill is W * (Position - Min) div (Max - Min), not full";
    Slider->SetPosition(150);
    FormFixture::Pump();
    EXPECT_NE(At(150, 12), Back);
}

TEST_F(BoundlessSliderTest, RoundBorderShapesTheWindow)
{
    EXPECT_EQ(WinUser::WindowShape(Slider->Handle()).size(), 1u);
    Slider->SetBorderStyle(sFlatRoundRect);
    EXPECT_GT(WinUser::WindowShape(Slider->Handle()).size(), 1u);
    const TPoint Corner = Slider->ClientToScreen(TPoint(0, 0));
    const TPoint Inside = Slider->ClientToScreen(TPoint(5, 5));
    EXPECT_EQ(WindowFromPoint(POINT{Corner.x, Corner.y}), Form.Form()->Handle());
    EXPECT_EQ(WindowFromPoint(POINT{Inside.x, Inside.y}), Slider->Handle());
    // The region is set without a redraw; once the form paints, its colour shows at the corner.
    Form.Form()->Invalidate();
    FormFixture::Pump();
    EXPECT_EQ(FormFixture::Pixel(Form.Form(), Form.Form(), 10, 10), Resolved(Form.Form()->Color()));
    Slider->SetBorderStyle(sFlatRect);
    EXPECT_EQ(WinUser::WindowShape(Slider->Handle()).size(), 1u);
}

TEST_F(BoundlessSliderTest, SkinnedThumbWrapsRoundInsideItsArea)
{
    RegisterQELSkinDataKinds();
    // The bar block 6 with a 2-pixel frame; the thumb block 2 (16 wide); the area 2 pixels in.
    const String Record = "pictureindex=0\nskinrect=" + BlockRect(6) +
                          "\nlefttoppoint=2,2\nrighttoppoint=14,2\nleftbottompoint=2,14\nrightbottompoint=14,14\n"
                          "clientrect=2,2,14,14\nleftstretch=1\ntopstretch=1\nrightstretch=1\nbottomstretch=1\n"
                          "stretcheffect=1\nThumbRect=" +
                          BlockRect(2) +
                          "\nThumbLT=2,2\nThumbRB=14,14\n"
                          "ProgressArea=2,2,14,14\n";
    auto Skin = ctl_tests::MakeSkin("[SKINCONTROLS]\ncount=1\n0=KVDBoundlessSlider:boundlessslider\n"
                                    "[KVDBoundlessSlider]\n" +
                                    Record);
    Slider->SetSkinData(Skin.get());
    ASSERT_TRUE(Slider->Skinned());
    ASSERT_NE(Slider->ThumbBitmap(), nullptr);
    Slider->SetRun(true);
    FormFixture::Pump();
    // Centre 0: ten columns end at the area's right end (198), six start at its left (2).
    const TColor Thumb = static_cast<TColor>(BlockColors[2]), Bar = static_cast<TColor>(BlockColors[6]);
    EXPECT_EQ(At(190, 12), Thumb);
    EXPECT_EQ(At(197, 12), Thumb);
    EXPECT_EQ(At(3, 12), Thumb);
    EXPECT_EQ(At(7, 12), Thumb);
    EXPECT_EQ(At(9, 12), Bar);
    EXPECT_EQ(At(100, 12), Bar);
    Tick(50); // centre 100: drawn whole from 92
    EXPECT_EQ(At(100, 12), Thumb);
    EXPECT_EQ(At(190, 12), Bar);

    // A record of another kind under the name counts as none.
    auto Other = ctl_tests::MakeSkin("[SKINCONTROLS]\ncount=1\n0=KVDBoundlessSlider:diskinfo\n[KVDBoundlessSlider]\n" +
                                     Record);
    Slider->SetSkinData(Other.get());
    EXPECT_FALSE(Slider->Skinned());
    EXPECT_EQ(Slider->ThumbBitmap(), nullptr);
}
} // namespace
