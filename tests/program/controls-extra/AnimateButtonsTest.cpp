// The animate buttons on the test clock: the button count from three lists (and a freed list),
// the slots' centres, the fade state machine under the mouse (reversal, leaving, clicks on the
// selected and on a disabled button), the animation step, and the cross-fade's two ends in pixels.

#include "controls-extra/TKVDAnimateButtons.h"

#include "platform/vcl/ControlTestSupport.h"
#include "platform/vcl/GraphicsTestSupport.h"
#include "skin/TspPNGImageList.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TTimer.h"
#include "win/FakeClock.h"
#include "win/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using control_tests::FormFixture;

namespace
{
// An image list of Count solid pictures of Size x Size (a PNG list with Png).
TCustomImageList* SolidList(TComponent* Owner, int Count, int Size, TColor Colour, bool Png = false)
{
    TCustomImageList* List = Png ? new TspPNGImageList(Owner, Size, Size) : new TCustomImageList(Owner, Size, Size);
    for (int I = 0; I < Count; ++I)
    {
        auto Picture = graphics_test::WhiteBitmap(Size, Size, Colour);
        if (Png)
            static_cast<TspPNGImageList*>(List)->AddPng(Picture.get());
        else
            List->Add(Picture.get(), nullptr);
    }
    return List;
}

class AnimateButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Buttons = new TKVDAnimateButtons(Form.Form());
        Buttons->SetParent(Form.Form());
        Buttons->SetBounds(10, 10, 100, 250);
    }
    void SetLists(int Small, int Down, int Select, bool Png = false)
    {
        Buttons->SetSmallImage(SolidList(Form.Form(), Small, 32, clRed, Png));
        Buttons->SetDownImage(SolidList(Form.Form(), Down, 32, clLime, Png));
        Buttons->SetSelectImage(SolidList(Form.Form(), Select, 32, clBlue, Png));
    }
    // The mouse to a client point of the control (or far outside it).
    void MouseTo(int X, int Y)
    {
        const TPoint P = Buttons->ClientToScreen(TPoint(X, Y));
        WinInput::InjectMouseMove(P.x, P.y);
        FormFixture::Pump();
    }
    // The mouse to the form beside the control.
    void MouseAway() { MouseTo(140, 260); }
    void Click(int X, int Y)
    {
        MouseTo(X, Y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        FormFixture::Pump();
    }
    // Animation ticks of the current interval.
    void Tick(int Count)
    {
        for (int I = 0; I < Count; ++I)
        {
            Clock.Advance(Buttons->AnimationTimer()->Interval());
            FormFixture::Pump();
        }
    }
    const TKVDAnimateButton& Button(int I) const { return *Buttons->GetButton(I); }
    // The centre of slot i with 32-pixel pictures and the default gap of 20.
    static int Centre(int I) { return 26 + 52 * I; }

    WinKernel::FakeClock Clock;
    FormFixture Form{200, 300};
    TKVDAnimateButtons* Buttons = nullptr;
};

TEST_F(AnimateButtonsTest, ButtonCountFollowsTheSmallestListAndAFreedList)
{
    SetLists(5, 4, 6);
    EXPECT_EQ(Buttons->ButtonsCount(), 4);
    TCustomImageList* Down = Buttons->DownImage();
    Buttons->SetDownImage(nullptr);
    EXPECT_EQ(Buttons->ButtonsCount(), 0);
    Buttons->SetDownImage(Down);
    EXPECT_EQ(Buttons->ButtonsCount(), 4);
    // A picture added to a list: the next paint rebuilds the buttons.
    Form.Show();
    auto Extra = graphics_test::WhiteBitmap(32, 32, clLime);
    Down->Add(Extra.get(), nullptr);
    Down->Add(Extra.get(), nullptr);
    FormFixture::Pump();
    EXPECT_EQ(Buttons->ButtonsCount(), 5);
    // A freed list is forgotten and the buttons go.
    delete Buttons->SelectImage();
    EXPECT_EQ(Buttons->SelectImage(), nullptr);
    EXPECT_EQ(Buttons->ButtonsCount(), 0);
    FormFixture::Pump();
}

TEST_F(AnimateButtonsTest, SlotsAreCentredOnTheirLines)
{
    SetLists(4, 4, 4);
    Buttons->SetBtnInterval(20);
    for (int I = 0; I < 4; ++I)
    {
        const TRect R = Button(I).Rect;
        EXPECT_EQ((R.top + R.bottom) / 2, Centre(I)) << I;
        EXPECT_EQ(R.Height(), 32);
        EXPECT_EQ((R.left + R.right) / 2, 50);
    }
}

TEST_F(AnimateButtonsTest, FadesFollowTheMouseAndReverseHalfWay)
{
    SetLists(4, 4, 4);
    Buttons->SetHint("all");
    Buttons->GetButton(1)->Hint = "one";
    Form.Show();
    MouseTo(50, Centre(1));
    EXPECT_EQ(Buttons->HotIndex(), 1);
    EXPECT_EQ(Button(1).State, 0);
    EXPECT_EQ(Buttons->Hint(), "one");
    ASSERT_NE(Buttons->AnimationTimer(), nullptr);
    EXPECT_EQ(Buttons->AnimationTimer()->Interval(), 25u);
    Tick(9);
    EXPECT_NEAR(Button(1).Level, 0.5, 1e-9); // one step on arrival, nine ticks

    // To button 2: 1 fades out from where it was, 2 fades in, together. (Each change of the hot
    // button runs a layout pass, which also steps the fades: 1 goes up once and down once.)
    MouseTo(50, Centre(2));
    EXPECT_EQ(Button(1).State, 1);
    EXPECT_EQ(Button(2).State, 0);
    EXPECT_NEAR(Button(1).Level, 0.5, 1e-9);
    EXPECT_NEAR(Button(2).Level, 0.05, 1e-9);
    Tick(3);
    EXPECT_NEAR(Button(1).Level, 0.35, 1e-9);
    EXPECT_NEAR(Button(2).Level, 0.2, 1e-9);
    // Back to 1 before the fades end: both turn round from their levels.
    MouseTo(50, Centre(1));
    EXPECT_EQ(Button(1).State, 0);
    EXPECT_EQ(Button(2).State, 1);
    EXPECT_NEAR(Button(1).Level, 0.35, 1e-9);
    EXPECT_NEAR(Button(2).Level, 0.2, 1e-9);
    Tick(1);
    EXPECT_NEAR(Button(1).Level, 0.4, 1e-9);
    EXPECT_NEAR(Button(2).Level, 0.15, 1e-9);

    // Leaving the control shows the hot button as normal at once.
    MouseAway();
    EXPECT_EQ(Buttons->HotIndex(), -1);
    EXPECT_EQ(Button(1).State, 2);
    EXPECT_EQ(Buttons->Hint(), "all");
    Tick(10);
    EXPECT_EQ(Button(2).State, 2);
    EXPECT_FALSE(Buttons->AnimationTimer()->Enabled()) << "idle without fades";
}

TEST_F(AnimateButtonsTest, ClicksSelectEnabledButtonsOnly)
{
    SetLists(4, 4, 4);
    Form.Show();
    std::vector<int> Clicked;
    Buttons->OnClick = [&](TKVDAnimateButtons* Sender, int Index) {
        EXPECT_EQ(Sender, Buttons);
        Clicked.push_back(Index);
    };
    Click(50, Centre(0));
    EXPECT_EQ(Buttons->SelectedIndex(), 0);
    EXPECT_EQ(Button(0).State, 4);
    Click(50, Centre(0));
    EXPECT_EQ(Clicked, std::vector<int>{0}) << "the selected button fires nothing";
    Buttons->GetButton(3)->Enabled = false;
    Click(50, Centre(3));
    EXPECT_EQ(Clicked, (std::vector<int>{0, 3})) << "a disabled button fires OnClick";
    EXPECT_EQ(Buttons->SelectedIndex(), 0) << "but is not selected";
    Click(50, Centre(2));
    EXPECT_EQ(Buttons->SelectedIndex(), 2);
    EXPECT_FALSE(Button(0).Selected());
    EXPECT_EQ(Button(0).State, 2);
}

TEST_F(AnimateButtonsTest, AFadeTakesAnimationStepTicks)
{
    SetLists(4, 4, 4);
    Form.Show();
    struct TCase
    {
        int Step;
        unsigned Interval;
        int Ticks;                          // after the step made on arrival
    } Cases[] = {{10, 50, 9}, {0, 500, 0}}; // below 1: one step
    for (const TCase& C : Cases)
    {
        MouseAway();
        Buttons->SetAnimationStep(C.Step);
        MouseTo(50, Centre(0));
        EXPECT_EQ(Buttons->AnimationTimer()->Interval(), C.Interval) << C.Step;
        if (C.Ticks > 0)
        {
            Tick(C.Ticks - 1);
            EXPECT_EQ(Button(0).State, 0) << C.Step;
            Tick(1);
        }
        EXPECT_EQ(Button(0).State, 3) << C.Step;
    }
}

TEST_F(AnimateButtonsTest, CrossFadeShowsTheNormalPictureAtLevelZeroAndTheHighlightedAtOne)
{
    SetLists(4, 4, 4, true);
    Buttons->SetAnimationStep(1000);
    Form.Show();
    const TColor Face = static_cast<TColor>(ColorToRGB(clBtnFace));
    EXPECT_TRUE(graphics_test::Near(FormFixture::Pixel(Form.Form(), Buttons, 50, Centre(0)), clRed, 2));
    MouseTo(50, Centre(0));
    ASSERT_EQ(Button(0).State, 0);
    // Level 0.001: the normal picture opaque over the half-transparent highlighted one.
    EXPECT_TRUE(graphics_test::Near(FormFixture::Pixel(Form.Form(), Buttons, 50, Centre(0)), clRed, 3));
    Buttons->SetAnimationStep(2);
    Tick(2);
    ASSERT_EQ(Button(0).State, 3);
    EXPECT_TRUE(graphics_test::Near(FormFixture::Pixel(Form.Form(), Buttons, 50, Centre(0)), clBlue, 2));
    EXPECT_EQ(FormFixture::Pixel(Form.Form(), Buttons, 5, Centre(0)), Face);
}
} // namespace
