// The track bar: values, selections and their limits as a table; the geometry of a value; and
// the program's volume and play bars set up as the windows do (one locked selection, no jump on
// a click, a click turned into a jump and a thumb drag by a middle-button up and down).

#include "controls/SkinDataKinds.h"
#include "controls/TKVDMultyTrim.h"

#include "platform/skin/SkinControlTestSupport.h"
#include "platform/vcl/ControlTestSupport.h"
#include "platform/vcl/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using control_tests::FormFixture;
using ctl_tests::BlockColors;

namespace
{
// "slplay" on blocks: the groove is block 6 (dark grey), the thumb a strip of block 2 (red, 8 x 16),
// the active thumb block 3, the filled body ("FadeRect") block 0 (green), the fade ramps
// ("SelectionRect") block 1.
const String TrackSkin = "[SKINCONTROLS]\ncount=1\n0=slplay:multytrim\n"
                         "[slplay]\npictureindex=0\nskinrect=32,16,48,32\nlefttoppoint=2,2\nrighttoppoint=14,2\n"
                         "leftbottompoint=2,14\nrightbottompoint=14,14\nclientrect=2,2,14,14\nleftstretch=1\n"
                         "topstretch=1\nrightstretch=1\nbottomstretch=1\nstretcheffect=1\ntrackarea=2,4,14,12\n"
                         "buttonrect=32,0,40,16\nactivebuttonrect=48,0,56,16\nSmallButtonRect=32,0,36,8\n"
                         "FadeRect=0,0,16,8\nClFadeRect=2,2,14,6\nLTFadePoint=2,2\nRTFadePoint=14,2\n"
                         "LBFadePoint=2,6\nRBFadePoint=14,6\nSelectionRect=16,0,32,8\nClSelRect=2,2,14,6\n"
                         "LTSelPoint=2,2\nRTSelPoint=14,2\nLBSelPoint=2,6\nRBSelPoint=14,6\n"
                         "TransparentColor=16711935\nYForThumb=6\n";

struct TCounts
{
    int Change = 0, LastChange = 0, EndChanging = 0, StartDrag = 0;
    std::vector<int> Inserted, Deleted;
};

TColor Block(int I)
{
    return static_cast<TColor>(BlockColors[I]);
}
} // namespace

TEST(MultyTrim, ValuesAndSelectionsKeepTheirLimits)
{
    TKVDMultyTrim Bar(nullptr);
    TCounts Counts;
    Bar.OnChange = [&](TObject*) { ++Counts.Change; };
    Bar.OnInsertSelection = [&](TObject*, int I) { Counts.Inserted.push_back(I); };
    Bar.OnDeleteSelection = [&](TObject*, int I) { Counts.Deleted.push_back(I); };

    Bar.SetMaxValue(65535);
    Bar.SetValue(70000);
    Bar.SetValue(65535);
    EXPECT_EQ(Bar.Value(), 65535);
    EXPECT_EQ(Counts.Change, 1);
    Bar.SetMaxValue(100);
    EXPECT_EQ(Bar.Value(), 100);
    EXPECT_EQ(Counts.Change, 2);
    Bar.SetEndView(50);
    Bar.SetStartView(80);
    EXPECT_EQ(Bar.StartView(), 50);
    EXPECT_EQ(Bar.EndView(), 80);

    // The windows' selection: one from 0, following the value.
    TKVDMTSelection* First = Bar.AddSelection(0, 0);
    ASSERT_EQ(Bar.Selections()->GetCount(), 1);
    First->SetEnd(300);
    EXPECT_EQ(First->End(), 300);
    EXPECT_EQ(First->FadeOut(), 300);
    EXPECT_EQ(Bar.Selections()->GetSelection(-1), nullptr);
    EXPECT_EQ(Bar.Selections()->GetSelection(1), nullptr);

    // Touching ranges stay; overlapped ones go, last first.
    Bar.Selections()->Clear();
    Counts.Inserted.clear();
    Bar.AddSelection(0, 10);
    Bar.AddSelection(20, 30);
    Bar.AddSelection(10, 20);
    EXPECT_EQ(Counts.Inserted, (std::vector<int>{0, 1, 1}));
    Bar.AddSelection(5, 25);
    EXPECT_EQ(Counts.Deleted, (std::vector<int>{2, 1, 0}));
    ASSERT_EQ(Bar.Selections()->GetCount(), 1);
    EXPECT_EQ(Bar.Selections()->GetSelection(0)->Start(), 5);

    // With fades an edge may not pass its fade point; a split shares the fade points out.
    Bar.SetUseFade(true);
    TKVDMTSelection* S = Bar.Selections()->GetSelection(0);
    S->Set(0, 100, 20, 80);
    S->SetStart(30);
    S->SetEnd(70);
    EXPECT_EQ(S->Start(), 0);
    EXPECT_EQ(S->End(), 100);
    struct TSplit
    {
        int Pos;
        int New[4], Old[4]; // start, end, fade-in, fade-out
    } Splits[] = {
        {10, {0, 10, 10, 10}, {10, 100, 20, 80}},
        {50, {0, 50, 20, 50}, {50, 100, 50, 80}},
        {90, {0, 90, 20, 80}, {90, 100, 90, 90}},
    };
    for (const TSplit& Case : Splits)
    {
        TKVDMTSelections List;
        List.SetUseFade(true);
        List.Insert(0)->Set(0, 100, 20, 80);
        ASSERT_TRUE(List.Split(0, Case.Pos));
        for (int I = 0; I < 2; ++I)
        {
            const TKVDMTSelection* R = List.GetSelection(I);
            const int* E = I == 0 ? Case.New : Case.Old;
            EXPECT_EQ((std::vector<int>{R->Start(), R->End(), R->FadeIn(), R->FadeOut()}),
                      (std::vector<int>{E[0], E[1], E[2], E[3]}))
                << "split at " << Case.Pos << ", record " << I;
        }
    }
    TKVDMTSelections List;
    List.Insert(0)->Set(0, 100, 0, 100);
    EXPECT_FALSE(List.Split(0, 0));
    EXPECT_FALSE(List.Split(1, 50));
}

TEST(MultyTrim, MapsValuesToPixelsAndCopesWithNoTrack)
{
    TKVDMultyTrim Bar(nullptr);
    Bar.SetMaxValue(10000);
    // Default look: the track lies between half the thumb width plus 2 pixels from each end.
    Bar.SetBounds(0, 0, 212, 16);
    const int Left = Bar.TrackRect().left;
    ASSERT_EQ(Bar.TrackRect().Width(), 200);
    EXPECT_EQ(Bar.ValueAt(Left + 100, 0, true), 5000);
    EXPECT_EQ(Bar.PixelOf(5000, true, true, false), Left + 100);
    EXPECT_EQ(Bar.ValueAt(100, 0, false), 5000);

    // A bar narrower than its thumb has no track: every pixel is the low end, nothing divides by 0.
    Bar.SetMinValue(-50);
    Bar.SetBounds(0, 0, 6, 40);
    ASSERT_LE(Bar.TrackRect().Width(), 0);
    EXPECT_EQ(Bar.ValueAt(3, 0, true), -50);
    EXPECT_EQ(Bar.ValueAt(3, 0, false), 0);
}

TEST(MultyTrim, PlayBarSetUpAsTheWindowsDo)
{
    RegisterQELSkinDataKinds();
    FormFixture F(300, 60);
    auto Skin = ctl_tests::MakeSkin(TrackSkin);
    auto* Bar = new TKVDMultyTrim(F.Form());
    Bar->SetParent(F.Form());
    Bar->SetSkinDataName("slplay");
    Bar->SetSkinData(Skin.get());
    Bar->SetBounds(20, 20, 200, 16);
    Bar->SetMaxValue(10000);
    Bar->SetEndView(10000);
    Bar->MoveZoomAreaByMouse = Bar->MoveMarkerByMouse = false;
    TKVDMTSelection* Filled = Bar->AddSelection(0, 0);
    Filled->StartLocked = Filled->EndLocked = true;
    Bar->JumpWhenClick = false;
    TCounts Counts;
    Bar->OnChange = [&](TObject*) {
        ++Counts.Change;
        Filled->SetEnd(Bar->Value());
    };
    Bar->OnLastChange = [&](TObject*) { ++Counts.LastChange; };
    Bar->OnEndChangingValue = [&](TObject*) { ++Counts.EndChanging; };
    Bar->OnStartDragButton = [&](TObject*) { ++Counts.StartDrag; };
    F.Show();
    ASSERT_TRUE(Bar->Skinned());
    const int Y = 8;
    auto Send = [&](UINT Msg, WPARAM W, int X) { Bar->Perform(Msg, W, MAKELPARAM(X, Y)); };

    // A plain click beside the thumb changes nothing.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 150);
    Send(WM_LBUTTONUP, 0, 150);
    EXPECT_EQ(Bar->Value(), 0);
    EXPECT_EQ(Counts.Change, 0);

    // The windows' click: a middle-button up jumps there, the middle-button down that follows
    // grabs the thumb; the user's moves drag it and the release ends the drag.
    bool Inside = false;
    Bar->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int) {
        if (Inside)
            return;
        Inside = true;
        Bar->JumpWhenClick = true;
        Send(WM_MBUTTONUP, 1, X);
        Send(WM_MBUTTONDOWN, 1, X);
        Bar->JumpWhenClick = false;
        Inside = false;
    };
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 150);
    const int Jumped = Bar->ValueAt(150, Y, true);
    EXPECT_EQ(Bar->Value(), Jumped);
    EXPECT_EQ(Counts.StartDrag, 1);
    const int ChangesBefore = Counts.Change;
    Send(WM_MOUSEMOVE, MK_LBUTTON, 160);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 170);
    EXPECT_EQ(Counts.Change, ChangesBefore + 2);
    const int EndsBefore = Counts.EndChanging;
    Send(WM_LBUTTONUP, 0, 170);
    EXPECT_EQ(Counts.StartDrag, 1);
    EXPECT_EQ(Counts.LastChange, 1);
    EXPECT_EQ(Counts.EndChanging, EndsBefore + 1);
    EXPECT_EQ(Bar->Value(), Bar->ValueAt(170, Y, true));
    EXPECT_EQ(Filled->End(), Bar->Value());

    // The locked edges of the filled part are never grabbed.
    int Index = 0;
    EXPECT_EQ(Bar->HitTest(Bar->PixelOf(0, true, true, false) + 1, Y, Index), 0);
    const int EndX = Bar->PixelOf(Filled->End(), true, true, false) + 6;
    EXPECT_EQ(Bar->HitTest(EndX, Y, Index), 0);
    Send(WM_MOUSEMOVE, 0, EndX);
    EXPECT_EQ(Bar->Cursor(), crDefault);

    // Picture: the filled part left of the thumb, the thumb at the value's pixel, the groove after.
    Bar->OnMouseDown = nullptr;
    Bar->SetValue(5000);
    F.Pump();
    const int Thumb = Bar->PixelOf(5000, true, true, false);
    const TColor Back = FormFixture::Pixel(F.Form(), Bar, Thumb + 40, Y);
    EXPECT_TRUE(graphics_test::Near(FormFixture::Pixel(F.Form(), Bar, Thumb - 40, Y), Block(0), 3));
    EXPECT_TRUE(graphics_test::Near(FormFixture::Pixel(F.Form(), Bar, Thumb, Y), Block(2), 3));
    EXPECT_TRUE(graphics_test::Near(FormFixture::Pixel(F.Form(), Bar, Thumb - 5, Y), Block(0), 3));
    EXPECT_TRUE(graphics_test::Near(Back, Block(6), 3));
}
