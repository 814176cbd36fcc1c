// The gradient selector's places at 100 x 80, hover, arrow clicks and swatch clicks through the
// colour dialog; the gradient panel's ends, its transparent end and its skin (also a freed one).

#include "controls-extra/TKVDGradientPanel.h"
#include "controls-extra/TKVDGradientSelector.h"

#include "platform/skin/SkinControlTestSupport.h"
#include "platform/vcl/ControlTestSupport.h"
#include "platform/vcl/GraphicsTestSupport.h"
#include "skin/TspSkinData.h"
#include "vcl/TApplication.h"
#include "vcl/TColorDialog.h"
#include "vcl/TColorDialogForm.h"
#include "vcl/TScreen.h"
#include "win/Input.h"

#include <gtest/gtest.h>

#include <array>

using control_tests::FormFixture;

namespace
{
constexpr TColor GradientOrange = static_cast<TColor>(0x179AFE); // RGB(254, 154, 23)

class GradientSelectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Selector = new TKVDGradientSelector(Form.Form());
        Selector->SetParent(Form.Form());
        Selector->SetBounds(20, 20, 100, 80);
        Form.Show();
    }
    void MouseTo(int X, int Y)
    {
        const TPoint P = Selector->ClientToScreen(TPoint(X, Y));
        WinInput::InjectMouseMove(P.x, P.y);
        FormFixture::Pump();
    }
    void Press(int X, int Y)
    {
        MouseTo(X, Y);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, true);
        WinInput::InjectMouseButton(WinInput::MouseButton::Left, false);
        FormFixture::Pump();
    }
    TColor At(int X, int Y) const { return FormFixture::Pixel(Form.Form(), Selector, X, Y); }

    FormFixture Form{200, 150};
    TKVDGradientSelector* Selector = nullptr;
};

// Answers the colour dialog when it shows: OK (its colour as it stands) or Cancel.
class DialogAnswer
{
public:
    explicit DialogAnswer(TModalResult Result)
    {
        Application->OnIdle = [this, Result](TObject*, bool& Done) {
            if (auto* Dialog = dynamic_cast<TColorDialogForm*>(Screen->ActiveForm()); Dialog && Dialog->Visible())
            {
                ++Shown;
                Dialog->SetModalResult(Result);
            }
            Done = false;
        };
    }
    ~DialogAnswer() { Application->OnIdle = nullptr; }
    int Shown = 0;
};

TEST_F(GradientSelectorTest, ArrowsAndSwatchesStandWhereTheTablesSay)
{
    using P3 = std::array<TPoint, 3>;
    EXPECT_EQ(Selector->ArrowPoints(fromRight), (P3{TPoint(91, 40), TPoint(100, 35), TPoint(100, 45)}));
    EXPECT_EQ(Selector->ArrowPoints(fromTop), (P3{TPoint(50, 10), TPoint(45, 0), TPoint(55, 0)}));
    EXPECT_EQ(Selector->ArrowPoints(fromDownLeft), (P3{TPoint(10, 71), TPoint(10, 80), TPoint(0, 70)}));
    struct TCase
    {
        TKVDGradientType Type;
        TPoint StartCorner, EndCorner; // top-left corners of the swatches
        TPoint LineStart, LineEnd;
    } Cases[] = {
        {fromRight, TPoint(68, 30), TPoint(12, 30), TPoint(100, 40), TPoint(0, 40)},
        {fromTop, TPoint(40, 12), TPoint(40, 48), TPoint(50, 0), TPoint(50, 80)},
        {fromDownRight, TPoint(68, 48), TPoint(12, 12), TPoint(100, 80), TPoint(0, 0)},
        {fromTopLeft, TPoint(12, 12), TPoint(68, 48), TPoint(0, 0), TPoint(100, 80)},
    };
    auto TopLeft = [](const std::array<TPoint, 4>& Corners) {
        TPoint P = Corners[0];
        for (const TPoint& C : Corners)
            P = TPoint(std::min(P.x, C.x), std::min(P.y, C.y));
        return P;
    };
    for (const TCase& C : Cases)
    {
        Selector->SetGradientType(C.Type);
        EXPECT_EQ(TopLeft(Selector->StartSwatch()), C.StartCorner) << int(C.Type);
        EXPECT_EQ(TopLeft(Selector->EndSwatch()), C.EndCorner) << int(C.Type);
        EXPECT_EQ(Selector->LineStart(), C.LineStart) << int(C.Type);
        EXPECT_EQ(Selector->LineEnd(), C.LineEnd) << int(C.Type);
    }
    // The curved hit shapes hold the arrows' middles; the preview's middle is no arrow.
    for (int Direction = 0; Direction < 8; ++Direction)
    {
        const P3 A = Selector->ArrowPoints(Direction);
        const int X = (A[0].x + A[1].x + A[2].x) / 3, Y = (A[0].y + A[1].y + A[2].y) / 3;
        EXPECT_EQ(Selector->ArrowAt(X, Y), Direction) << Direction;
    }
    EXPECT_EQ(Selector->ArrowAt(50, 40), -1);
}

TEST_F(GradientSelectorTest, HoverShowsSwatchesAndAnArrowClickTakesItsDirection)
{
    Selector->SetGradientType(fromTop);
    FormFixture::Pump();
    EXPECT_EQ(At(50, 3), GradientOrange) << "the current arrow";
    EXPECT_EQ(At(95, 40), clWhite);
    // Over the preview: the swatches show (start white at the top, end colour at the bottom).
    MouseTo(50, 40);
    EXPECT_TRUE(Selector->Hover());
    EXPECT_EQ(At(50, 20), clWhite);
    EXPECT_EQ(At(50, 57), Selector->EndColor());
    // A click on the right arrow takes its direction and redraws at once.
    Press(97, 40);
    EXPECT_EQ(Selector->GradientType(), fromRight);
    EXPECT_FALSE(Selector->Hover());
    EXPECT_EQ(At(97, 40), GradientOrange);
    EXPECT_EQ(At(50, 3), clWhite);
    // The gradient runs from the right: near the right edge the start colour (white).
    EXPECT_TRUE(graphics_test::Near(At(88, 40), clWhite, 12));
    EXPECT_TRUE(graphics_test::Near(At(11, 40), Selector->EndColor(), 12));
}

TEST_F(GradientSelectorTest, SwatchClicksAskForAColourOnlyWhileHovering)
{
    Selector->SetGradientType(fromRight);
    // (86, 66) lies on the start swatch of fromDownRight (68..88 x 48..68) but beyond the corner
    // of the preview's hit area, (W - 2m, H - 2m): the move there clears the hover and the click
    // does nothing.
    {
        DialogAnswer Answer(mrOk);
        Selector->SetGradientType(fromDownRight);
        Press(86, 66);
        EXPECT_FALSE(Selector->Hover());
        EXPECT_EQ(Answer.Shown, 0);
        Selector->SetGradientType(fromRight);
    }
    // Cancelled: nothing changes; confirmed: the dialog's colour.
    const TColor Start = Selector->StartColor();
    {
        DialogAnswer Answer(mrCancel);
        MouseTo(50, 40);
        Press(78, 40);
        EXPECT_EQ(Answer.Shown, 1);
        EXPECT_EQ(Selector->StartColor(), Start);
    }
    {
        DialogAnswer Answer(mrOk);
        Selector->ColorDialog()->SetColor(clYellow);
        MouseTo(50, 40);
        Press(22, 40);
        EXPECT_EQ(Answer.Shown, 1);
        EXPECT_EQ(Selector->EndColor(), clYellow);
        EXPECT_EQ(Selector->StartColor(), Start);
    }
}

TEST(GradientPanel, EndsOfTheGradientTransparencyAndSkin)
{
    FormFixture F(200, 150);
    F.Form()->SetColor(clBlack);
    auto* Panel = new TKVDGradientPanel(F.Form());
    Panel->SetParent(F.Form());
    Panel->SetBounds(10, 10, 60, 100);
    Panel->SetStartColor(clRed);
    Panel->SetEndColor(clBlue);
    Panel->SetVertical(true);
    F.Show();
    // Vertical: from y = 100 (start) to y = -1 (end).
    EXPECT_TRUE(graphics_test::Near(FormFixture::Pixel(F.Form(), Panel, 30, 99), clRed, 6));
    EXPECT_TRUE(graphics_test::Near(FormFixture::Pixel(F.Form(), Panel, 30, 0), clBlue, 6));
    // Transparent end: the form (black) shows through at the top.
    Panel->SetTransporent(true);
    FormFixture::Pump();
    EXPECT_TRUE(graphics_test::Near(FormFixture::Pixel(F.Form(), Panel, 30, 0), clBlack, 6));
    EXPECT_TRUE(graphics_test::Near(FormFixture::Pixel(F.Form(), Panel, 30, 99), clRed, 6));

    // A skin gives the colours (kept in the properties); a freed skin is forgotten.
    auto Loaded = ctl_tests::MakeSkin("[SKINCOLORS]\ncHighLight=65280\ncWindow=16776960\n");
    Panel->SetTransporent(false);
    Panel->SetSkinData(Loaded.get());
    FormFixture::Pump();
    EXPECT_EQ(Panel->StartColor(), static_cast<TColor>(65280));
    EXPECT_EQ(Panel->EndColor(), static_cast<TColor>(16776960));
    Loaded.reset();
    EXPECT_EQ(Panel->SkinData(), nullptr);
    FormFixture::Pump();
}
} // namespace
