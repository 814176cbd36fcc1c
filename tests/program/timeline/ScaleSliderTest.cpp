// The ruler alone, 1000 pixels wide: view ranges and axis limits rounded up, conversions at
// halves, the tick step of a narrow ruler, zoom and scroll steps, moving-cursor paging, the
// position setter's limits and the frozen picture's commands to a host.

#include "platform/vcl/ControlTestSupport.h"
#include "timeline/TQELScaleSlider3.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ScaleSliderTest : public ::testing::Test
{
protected:
    ScaleSliderTest()
    {
        Ruler = new TQELScaleSlider3(Form.Form());
        Ruler->SetParent(Form.Form());
        Ruler->SetBounds(0, 0, 1000, 30);
        Form.Show();
    }

    void View(double S, double E, double Max = 9000)
    {
        Ruler->SetMaxPos(Max);
        Ruler->SetViewRange(S, E);
    }

    control_tests::FormFixture Form{1000, 60};
    TQELScaleSlider3* Ruler = nullptr;
};

TEST_F(ScaleSliderTest, ViewRangesAndLimits)
{
    EXPECT_EQ(Ruler->MinPos(), 0);
    EXPECT_EQ(Ruler->MaxPos(), 9000);
    EXPECT_EQ(Ruler->EndView(), 9000);
    EXPECT_EQ(Ruler->CriticalPos(), -1);
    EXPECT_EQ(Ruler->MoveCursorPos(), -1);
    EXPECT_EQ(Ruler->ScaleType(), 1);
    struct
    {
        double S, E, WantS, WantE;
    } const Cases[] = {
        {500, 100, 100, 500}, {100, 100.5, 99.5, 100.5}, {-50, 20000, 0, 9000}, {8999.5, 9000, 8999, 9000},
    };
    for (const auto& C : Cases)
    {
        Ruler->SetViewRange(C.S, C.E);
        EXPECT_DOUBLE_EQ(Ruler->StartView(), C.WantS) << C.S << ".." << C.E;
        EXPECT_DOUBLE_EQ(Ruler->EndView(), C.WantE) << C.S << ".." << C.E;
    }
    Ruler->SetMinPos(-5);
    EXPECT_EQ(Ruler->MinPos(), 0);
    Ruler->SetMinPos(2.2);
    EXPECT_EQ(Ruler->MinPos(), 3);
    Ruler->SetCriticalPos(500);
    Ruler->SetSmallAreaSize(700);
    EXPECT_EQ(Ruler->SmallAreaSize(), 0);
    Ruler->SetCriticalPos(-1);
    Ruler->SetSmallAreaSize(700);
    EXPECT_EQ(Ruler->SmallAreaSize(), 700);
}

TEST_F(ScaleSliderTest, ConversionsRoundHalvesAsTheRulesSay)
{
    View(0, 1000);
    EXPECT_EQ(Ruler->dPosTodPixel(2.5), 2);
    EXPECT_EQ(Ruler->dPosTodPixel(2.51), 3);
    EXPECT_EQ(Ruler->dPosTodPixel(-2.5), -2);
    View(0, 2000);
    // MulDiv rounds a half away from zero; positions are truncated first.
    EXPECT_EQ(Ruler->PosToPixel(1), 1);
    EXPECT_EQ(Ruler->PosToPixel(3.9), 2);
    EXPECT_EQ(Ruler->PosToPixel(5000, true), 1000);
    EXPECT_DOUBLE_EQ(Ruler->PixelToPos(1), 2);
    EXPECT_DOUBLE_EQ(Ruler->PixelToPos(-10, true), 0);
    EXPECT_DOUBLE_EQ(Ruler->dPixelTodPos(3), 6);
}

TEST_F(ScaleSliderTest, NarrowRulerStillDrawsItsTicks)
{
    // 50 pixels over 9000 units: 50 div 100 is 0 and one unit is 0 pixels wide.
    Ruler->SetBounds(0, 0, 50, 30);
    TBitmap Bitmap(50, 30);
    Ruler->DrawControl(&Bitmap);
    const TColor Tick = static_cast<TColor>(ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(Bitmap.Canvas()->Pixels(20, 2), Tick);
    EXPECT_EQ(Bitmap.Canvas()->Pixels(49, 2), Tick);
}

TEST_F(ScaleSliderTest, ZoomScrollAndMovingCursorSteps)
{
    struct
    {
        const char* Name;
        double S, E, Max, Select;
        void (*Act)(TQELScaleSlider3*);
        double WantS, WantE;
    } const Cases[] = {
        {"zoom in outside the view", 0, 3, 9000, 10, [](TQELScaleSlider3* R) { R->ZoomIn(); }, 10, 11},
        {"zoom in halves around the position", 0, 1000, 9000, 500, [](TQELScaleSlider3* R) { R->ZoomIn(); }, 250, 750},
        {"zoom out of a one-unit view", 100, 101, 9000, 0, [](TQELScaleSlider3* R) { R->ZoomOut(); }, 99, 102},
        {"zoom full", 100, 200, 9000, 0, [](TQELScaleSlider3* R) { R->ZoomFull(); }, 0, 9000},
        {"scroll stops at the axis start", 20, 120, 9000, 0, [](TQELScaleSlider3* R) { R->Scrolling(-50); }, 0, 100},
        {"scroll stops at the axis end", 8800, 8900, 9000, 0, [](TQELScaleSlider3* R) { R->Scrolling(500); }, 8900,
         9000},
        {"moving cursor pages forward", 0, 1000, 9000, 0, [](TQELScaleSlider3* R) { R->DrawMoveCursor(1200); }, 1000,
         2000},
        {"paging clamps at the axis end", 0, 1000, 1500, 0, [](TQELScaleSlider3* R) { R->DrawMoveCursor(1200); },
         1000, 1500},
        {"no paging past the axis", 500, 1500, 1500, 0, [](TQELScaleSlider3* R) { R->DrawMoveCursor(1600); }, 500,
         1500},
    };
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        Ruler->SetMaxPos(9000);
        Ruler->SetViewRange(C.S, C.E);
        Ruler->SetMaxPos(C.Max);
        Ruler->SetSelectPos(C.Select);
        C.Act(Ruler);
        EXPECT_DOUBLE_EQ(Ruler->StartView(), C.WantS);
        EXPECT_DOUBLE_EQ(Ruler->EndView(), C.WantE);
    }
}

TEST_F(ScaleSliderTest, PositionLimitsAndTheFrozenPictureCommands)
{
    Ruler->SetSelectPos(9500);
    EXPECT_EQ(Ruler->SelectPos(), 0);
    Ruler->SetMaxCursorPos(5000);
    Ruler->SetSelectPos(6000);
    EXPECT_EQ(Ruler->SelectPos(), 5000);
    EXPECT_TRUE(Ruler->PositionChanged());

    std::vector<int> Commands;
    Ruler->OnParentParam = [&Commands](TQELTLIntParam3 Kind, double V) {
        if (Kind == ipCommand && V <= 1)
            Commands.push_back(static_cast<int>(V));
        return 0.0;
    };
    Ruler->BeginUpdate();
    Ruler->BeginUpdate();
    Ruler->EndUpdate();
    EXPECT_TRUE(Ruler->HasUpdateSnapshot());
    Ruler->EndUpdate();
    EXPECT_FALSE(Ruler->HasUpdateSnapshot());
    Ruler->EndUpdate();
    EXPECT_EQ(Commands, (std::vector<int>{0, 0, 1, 1}));
}
} // namespace
