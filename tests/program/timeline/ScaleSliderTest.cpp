// The ruler alone, 1000 pixels wide: view ranges and axis limits rounded up, conversions at
// halves, the tick step of a narrow ruler, zoom and scroll steps, moving-cursor paging, the
// position setter's limits and the frozen picture's commands to a host; marker drags, clicks on a
// fixed marker and marker hints by injected mouse input; the three areas and the critical line,
// plain and from the generated form skin.

#include "TimelineInputFixture.h"

#include "controls/SkinDataKinds.h"
#include "platform/vcl/ControlTestSupport.h"
#include "platform/vcl/GraphicsTestSupport.h"
#include "skin/TspSkinData.h"
#include "timeline/TQELScaleSlider3.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ScaleSliderTest : public ::testing::Test
{
protected:
    ScaleSliderTest()
    {
        // The ruler's record kind, so a loaded skin holds the ruler's record.
        RegisterQELSkinDataKinds();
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
        {500, 100, 100, 500},
        {100, 100.5, 99.5, 100.5},
        {-50, 20000, 0, 9000},
        {8999.5, 9000, 8999, 9000},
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
        {"paging clamps at the axis end", 0, 1000, 1500, 0, [](TQELScaleSlider3* R) { R->DrawMoveCursor(1200); }, 1000,
         1500},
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

TEST_F(ScaleSliderTest, MarkersAreDraggedClickedAndHinted)
{
    using timeline_tests::MouseButton;
    using timeline_tests::MoveMouse;
    // 9 units a pixel: a marker at 1800 (pixel 200), a fixed one at 4500 (500), one with a hint at
    // 7200 (800).
    TQELMarkers3* Markers = Ruler->Markers();
    TQELMarker3* Free = Markers->AddMarker(1800);
    Markers->AddMarker(4500)->Fixed = true;
    Markers->AddMarker(7200)->Hint = "Chapter";
    Markers->ShowHints = true;
    Ruler->SetHint("Ruler");
    Ruler->SetShowHint(true);
    std::vector<double> Changing;
    Ruler->OnMarkerPosChanging = [&](TObject* Sender, int Index, double& V) {
        EXPECT_EQ(Sender, Ruler);
        EXPECT_EQ(Index, 0);
        Changing.push_back(V);
        V = static_cast<int>(V / 100 + 0.5) * 100; // the handler moves the value onto a grid
    };
    int Changed = 0, PosChanging = 0, PosChange = 0;
    Ruler->OnMarkerPosChange = [&](TObject*, int Index) {
        EXPECT_EQ(Index, 0);
        ++Changed;
    };
    Ruler->OnPosChanging = [&](TObject*, double&, bool&) { ++PosChanging; };
    Ruler->OnPosChange = [&](TObject*) { ++PosChange; };

    // Hovering the hinted marker starts its hint's delay; empty scale gives the ruler's own back.
    MoveMouse(Ruler, 800, 15);
    EXPECT_EQ(Ruler->Hint(), "Chapter");
    EXPECT_TRUE(Ruler->Timer()->Enabled());
    EXPECT_EQ(Ruler->Timer()->Interval(), static_cast<unsigned>(Application->HintPause()));
    MoveMouse(Ruler, 650, 15);
    EXPECT_EQ(Ruler->Hint(), "Ruler");

    // Grabbed one pixel right of its line, the marker keeps that offset and is not limited.
    MoveMouse(Ruler, 201, 15);
    MouseButton(true);
    EXPECT_EQ(Ruler->PressKind(), TQELScaleSlider3::HitMarker);
    MoveMouse(Ruler, 251, 15);
    MoveMouse(Ruler, 301, 15);
    EXPECT_EQ(Changed, 0);
    MouseButton(false);
    EXPECT_EQ(Changing, (std::vector<double>{2250, 2700}));
    EXPECT_DOUBLE_EQ(Free->Value, 2700);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(Ruler->SelectPos(), 0);

    // A click on the fixed marker puts the position exactly on it, without OnPosChanging.
    control_tests::FormFixture::Click(Ruler, 502, 15);
    EXPECT_EQ(Ruler->SelectPos(), 4500);
    EXPECT_EQ(PosChanging, 0);
    EXPECT_EQ(PosChange, 1);
    EXPECT_EQ(Changed, 1);
}

// The ruler's own hint comes back after marker hints whenever it was set, and only a marker's
// hint ever stands in for it: passing markers without hints or from one hinted marker to the next
// leaves the ruler's hint as it is.
TEST_F(ScaleSliderTest, MarkerHintsGiveTheRulersOwnHintBack)
{
    using timeline_tests::MoveMouse;
    // 9 units a pixel: hinted markers at 1800 (pixel 200) and 2700 (300), one without a hint at
    // 4500 (500).
    TQELMarkers3* Markers = Ruler->Markers();
    Markers->AddMarker(1800)->Hint = "First";
    Markers->AddMarker(2700)->Hint = "Second";
    Markers->AddMarker(4500);
    Markers->ShowHints = true;
    Ruler->SetShowHint(true);
    // Set after construction: passing the marker without a hint keeps it.
    Ruler->SetHint("Ruler");
    MoveMouse(Ruler, 500, 15);
    EXPECT_EQ(Ruler->Hint(), "Ruler");
    MoveMouse(Ruler, 650, 15);
    EXPECT_EQ(Ruler->Hint(), "Ruler");
    // From one hinted marker straight to the next, then onto the empty scale.
    MoveMouse(Ruler, 200, 15);
    EXPECT_EQ(Ruler->Hint(), "First");
    MoveMouse(Ruler, 300, 15);
    EXPECT_EQ(Ruler->Hint(), "Second");
    MoveMouse(Ruler, 650, 15);
    EXPECT_EQ(Ruler->Hint(), "Ruler");
    // A hint the host sets meanwhile is the one given back next time.
    Ruler->SetHint("Timeline");
    MoveMouse(Ruler, 200, 15);
    MoveMouse(Ruler, 500, 15);
    EXPECT_EQ(Ruler->Hint(), "Timeline");
}

TEST_F(ScaleSliderTest, AreasAndTheCriticalLinePlainAndSkinned)
{
    // Small area to 1800 (pixel 200), critical position 3600 (400), big area to 5400 (600).
    Ruler->SetCriticalPos(3600);
    Ruler->SetSmallAreaSize(1800);
    Ruler->SetBigAreaSize(5400);
    const auto Rgb = [](unsigned V) { return static_cast<TColor>(((V & 0xFF) << 16) | (V & 0xFF00) | (V >> 16)); };
    struct
    {
        const char* Name;
        bool Skinned;
        TColor Small, Big, Critical, Line;
        int LineY; // a row the critical line crosses outside the areas
    } const Cases[] = {
        {"plain", false, clYellow, clGreen, clRed, clRed, 29},
        {"skinned", true, Rgb(0xF2D16B), Rgb(0x7CC47F), Rgb(0xE0605A), Rgb(0xD9342B), 28},
    };
    TspSkinData Skin(nullptr);
    Skin.LoadFromCompressedFile(String(QEL_SKINS_DIR) + "/skin_main.ini");
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Ruler->SetSkinData(Case.Skinned ? &Skin : nullptr);
        ASSERT_EQ(Ruler->SkinRecord() != nullptr, Case.Skinned);
        TBitmap Bitmap(1000, 30);
        Ruler->DrawControl(&Bitmap);
        auto At = [&](int X, int Y) { return Bitmap.Canvas()->Pixels(X, Y); };
        using graphics_test::Near;
        EXPECT_TRUE(Near(At(105, 25), Case.Small, 8)) << std::hex << At(105, 25);
        EXPECT_TRUE(Near(At(305, 25), Case.Big, 8)) << std::hex << At(305, 25);
        EXPECT_TRUE(Near(At(505, 25), Case.Critical, 8)) << std::hex << At(505, 25);
        EXPECT_FALSE(Near(At(705, 25), Case.Critical, 40)) << std::hex << At(705, 25);
        EXPECT_TRUE(Near(At(399, Case.LineY), Case.Line, 8)) << std::hex << At(399, Case.LineY);
        EXPECT_FALSE(Near(At(305, Case.LineY), Case.Big, 8)) << "areas keep to their band";
    }
    Ruler->SetSkinData(nullptr);
}
} // namespace
