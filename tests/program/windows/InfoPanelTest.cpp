// The info panel: row layout as a table of cases (also with nothing to divide by), placement in
// a grown parent, the slide in and out on the test clock, and the screen window's messages by
// pixels.

#include "controls/TQELGraphicPanel.h"
#include "display/Display.h"
#include "support/ApplicationPump.h"
#include "vcl/TApplication.h"
#include "vcl/TFont.h"
#include "vcl/TForm.h"
#include "vcl/TPanel.h"
#include "vcl/TTimer.h"
#include "win/FakeClock.h"
#include "windows/TInfoPanel.h"
#include "windows/TfrmScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using testing_support::PumpApplication;

std::vector<int> RectOf(const __tagText* Text)
{
    return {Text->Rect.left, Text->Rect.top, Text->Rect.right, Text->Rect.bottom};
}

// A parent panel of the capture area's size on a shown form, with the info panel on it.
class InfoPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { display::UseHeadless(SIZE{1024, 768}); }
    void SetUp() override
    {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 438, 358);
        Parent = new TPanel(Form.get());
        Parent->SetParent(Form.get());
        Parent->SetBounds(0, 0, 438, 358);
        Panel = new TInfoPanel(Parent);
        Form->Show();
    }
    void TearDown() override
    {
        Form.reset();
        PumpApplication();
    }
    // One 20 ms tick of the slide timer (or a longer wait).
    void Tick(unsigned long long Ms = 20)
    {
        Clock.Advance(Ms);
        PumpApplication();
    }

    WinKernel::FakeClock Clock;
    std::unique_ptr<TForm> Form;
    TPanel* Parent = nullptr;
    TInfoPanel* Panel = nullptr;
};

TEST_F(InfoPanelTest, RowsAndTextsAreLaidOutInReferencePixels)
{
    TFont Font;
    Panel->SetTextRect(TRect(0, 30, 438, 70));
    // Two rows side by side in 40: rowH 20.5, each bottom truncated; texts overlap by 2 pixels.
    Panel->SetPanelHeight(40);
    TInfoRow* First = Panel->AddRow();
    __tagText* A = First->AddText(&Font);
    __tagText* B = First->AddText(&Font);
    TInfoRow* Second = Panel->AddRow();
    __tagText* C = Second->AddText(&Font);
    Panel->LayoutRows();
    EXPECT_EQ(RectOf(A), (std::vector<int>{0, 0, 221, 22}));
    EXPECT_EQ(RectOf(B), (std::vector<int>{219, 0, 440, 22}));
    EXPECT_EQ(RectOf(C), (std::vector<int>{0, 20, 440, 42}));

    // A hidden text takes no slot; a row without visible texts gets nothing and keeps its rects.
    B->Visible = false;
    Second->Visible = false;
    Panel->LayoutRows();
    EXPECT_EQ(RectOf(A), (std::vector<int>{0, 0, 440, 42}));
    EXPECT_EQ(RectOf(C), (std::vector<int>{0, 20, 440, 42}));

    // Stacked in 84: the fixed title 0-26, the flexible line 26-84.
    First->Visible = false;
    Second->Visible = true;
    Second->Layout = TInfoRow::LayoutStacked;
    C->FixedHeight = 26;
    __tagText* D = Second->AddText(&Font);
    Panel->SetPanelHeight(84);
    Panel->LayoutRows();
    EXPECT_EQ(RectOf(C), (std::vector<int>{0, 0, 438, 26}));
    EXPECT_EQ(RectOf(D), (std::vector<int>{0, 26, 438, 84}));

    // Nothing to divide by: no visible row, or a row of fixed texts only. Nothing moves.
    D->Visible = false;
    Panel->LayoutRows();
    EXPECT_EQ(RectOf(C), (std::vector<int>{0, 0, 438, 26}));
    Second->Visible = false;
    Panel->LayoutRows();
    Panel->BuildItems();
    EXPECT_EQ(Panel->GraphicPanel()->GraphicControls()->Count(), 0);
}

// A parent twice as wide as at creation keeps the side margins, scaled by 2.
TEST_F(InfoPanelTest, PlacementFollowsTheParentsGrowth)
{
    Panel->SetTextRect(TRect(20, 30, 418, 70));
    Panel->SetPanelHeight(40);
    Panel->Dock = 2;
    Panel->MarginY = 10;
    Parent->SetBounds(0, 0, 876, 358);
    Panel->PlaceInParent();
    EXPECT_EQ(Panel->Left(), 40);
    EXPECT_EQ(Panel->Left() + Panel->Width(), 876 - 40);
    EXPECT_EQ(Panel->Top() + Panel->Height(), 358 - 10);
    EXPECT_EQ(Panel->Height(), 40);
}

TEST_F(InfoPanelTest, SlidesInHoldsAndSlidesOutOnTheClock)
{
    TFont Font;
    Panel->SetTextRect(TRect(0, 30, 438, 70));
    Panel->SetPanelHeight(40);
    Panel->MarginY = 0;
    Panel->Dock = 2;
    Panel->AddRow()->AddText(&Font)->Text = "Channel";
    Panel->ShowPanel(true);
    EXPECT_EQ(Panel->SlideStep(), 10);
    EXPECT_TRUE(Panel->Visible());
    EXPECT_EQ(Panel->Height(), 0);
    std::vector<int> Heights;
    for (int i = 0; i < 4; ++i)
    {
        Tick();
        Heights.push_back(Panel->Height());
        // Docked at the bottom, the strip grows upwards.
        EXPECT_EQ(Panel->Top() + Panel->Height(), 358);
    }
    EXPECT_EQ(Heights, (std::vector<int>{10, 20, 30, 40}));
    EXPECT_TRUE(Panel->IsFullyShown());
    Tick(2990);
    EXPECT_EQ(Panel->Height(), 40);
    Tick(10);
    Heights.clear();
    for (int i = 0; i < 4; ++i)
    {
        Tick();
        Heights.push_back(Panel->Visible() ? Panel->Height() : -1);
    }
    EXPECT_EQ(Heights, (std::vector<int>{30, 20, 10, -1}));

    // Without auto-hide the strip stays; a show while sliding out starts again from 0.
    Panel->AutoHide = false;
    Panel->ShowPanel(true);
    for (int i = 0; i < 4; ++i)
        Tick();
    Tick(10000);
    EXPECT_TRUE(Panel->IsFullyShown());
    Panel->HidePanel();
    EXPECT_FALSE(Panel->Visible());
    EXPECT_FALSE(Panel->IsFullyShown());

    // A strip under 4 pixels never slides.
    Panel->SetPanelHeight(3);
    Panel->ShowPanel(true);
    EXPECT_EQ(Panel->SlideStep(), 0);
    Tick();
    EXPECT_TRUE(Panel->Visible());
    EXPECT_EQ(Panel->Height(), 0);
}

// Counts the light pixels of the strip in a band of its rows.
int LightPixels(TInfoPanel* Panel, int Top, int Bottom)
{
    int Light = 0;
    HWND Strip = Panel->GraphicPanel()->Handle();
    for (int Y = Top; Y < Bottom; Y += 2)
        for (int X = 0; X < Panel->Width(); X += 2)
        {
            std::uint32_t Rgb = 0;
            display::WindowPixel(Strip, X, Y, Rgb);
            if ((Rgb & 0xFF) > 160 && ((Rgb >> 8) & 0xFF) > 160)
                ++Light;
        }
    return Light;
}

// A kind-4 message puts the part before "%01" on the title line and the rest below it; without
// the marker the strip is empty.
TEST_F(InfoPanelTest, ScreenMessagesSplitAtTheMarker)
{
    auto Screen = std::make_unique<TfrmScreen>(nullptr);
    Screen->Show();
    PumpApplication();
    TInfoPanel* Info = Screen->InfoPanel;
    // Without a tuner the no-tuner page covers the picture; no search runs here.
    Screen->StartTimer->SetEnabled(false);
    Screen->ClearOverlayPage();
    struct Case
    {
        const char* Text;
        bool Title, Line;
    } Cases[] = {{"Recording has been started.%01You can record for 25 minutes.", true, true},
                 {"Recording has been started.%01", true, false},
                 {"No marker here", false, false}};
    for (const Case& C : Cases)
    {
        Screen->ShowInfoMessage(4, C.Text, 10000, "");
        for (int i = 0; i < 6; ++i)
            Tick();
        ASSERT_TRUE(Info->IsFullyShown()) << C.Text;
        EXPECT_EQ(Info->Top() + Info->Height(), Screen->CapturePanel->ClientHeight());
        EXPECT_EQ(Info->Tag, 4);
        EXPECT_EQ(Info->Height(), 84);
        const int TitleBottom = 26;
        EXPECT_EQ(LightPixels(Info, 2, TitleBottom - 2) > 0, C.Title) << C.Text;
        EXPECT_EQ(LightPixels(Info, TitleBottom + 2, Info->Height() - 2) > 0, C.Line) << C.Text;
    }
    Screen->ResetInfoPanel();
    EXPECT_FALSE(Info->Visible());
    EXPECT_EQ(Info->Tag, 0);
    EXPECT_EQ(Info->PanelHeight(), 40);
    Screen.reset();
    PumpApplication();
}
} // namespace
