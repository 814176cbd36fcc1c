// The gallery page's timeline on a headless form, driven by injected mouse input: clip drags
// between lines with their events and snapping, an edge drag stopped by the neighbour, zoom by the
// ruler and the buttons, the thumb's auto-scroll on the test clock, row drags, folding, the wheel
// and a height drag.

#include "TimelineInputFixture.h"

#include "skin/TspSkinButton.h"
#include "skin/TspSkinScrollBar.h"
#include "vcl/TTimer.h"
#include "win/FakeClock.h"

#include <cmath>
#include <vector>

namespace
{
using TimelineInputTest = timeline_tests::TimelineInputFixture;

TEST_F(TimelineInputTest, ClipDraggedToAnotherLineSnapsAndReportsWithTheTimelineAsSender)
{
    std::vector<TObject*> Senders;
    S.Timeline->OnStartSelDrag = [&](TObject* Sender, TQELLine3*, TQELSelection3*, bool&) {
        Senders.push_back(Sender);
    };
    S.Timeline->OnMoveSelDrag = [&](TObject* Sender, TQELSelection3*, TQELLine3*, double&, double&, bool&) {
        if (Senders.size() < 2)
            Senders.push_back(Sender);
    };
    TQELLine3* EndLine = nullptr;
    S.Timeline->OnEndSelDrag = [&](TObject* Sender, TQELLine3* Line, TQELSelection3*, TQELLine3*) {
        Senders.push_back(Sender);
        EndLine = Line;
    };
    // Title (1000..2000 on V2) onto A2, its end released about 50 units before Effects starts
    // (4500): moving right, the end snaps to that start and the start follows.
    const TPoint From = ClipPoint(S.Title, 1500);
    const int Dx = S.Ruler->PosToPixel(3450) - S.Ruler->PosToPixel(1000);
    const int Y = S.Lines[4]->DrawRect.top + 40;
    Drag(C(), From.x, From.y, From.x + Dx, Y);
    ASSERT_EQ(Senders.size(), 3u);
    for (TObject* Sender : Senders)
        EXPECT_EQ(Sender, S.Timeline);
    EXPECT_EQ(EndLine, S.Lines[4]);
    EXPECT_EQ(S.Title->Line, S.Lines[4]);
    EXPECT_DOUBLE_EQ(S.Title->EndPos, 4500);
    EXPECT_DOUBLE_EQ(S.Title->StartPos, 3500);

    // Without snapping it lands where released (A3 has room after Ambience ends at 5000).
    S.Timeline->AlignInterval = 0;
    const TPoint Again = ClipPoint(S.Title, 4000);
    const int Dx2 = S.Ruler->PosToPixel(6200) - S.Ruler->PosToPixel(3500);
    Drag(C(), Again.x, Again.y, Again.x + Dx2, S.Lines[5]->DrawRect.top + 40);
    EXPECT_EQ(S.Title->Line, S.Lines[5]);
    // The grab offset is taken at the first move of the drag.
    const int FirstMove = Again.x + 1;
    const double Expected = S.Ruler->PixelToPos(Again.x + Dx2 - HW()) - (S.Ruler->PixelToPos(FirstMove - HW()) - 3500);
    EXPECT_NEAR(S.Title->StartPos, Expected, 1e-6);
    EXPECT_NEAR(S.Title->EndPos - S.Title->StartPos, 1000, 1e-6);
}

TEST_F(TimelineInputTest, RefusedStepsKeepTheLastLandingAndNoClipIsCovered)
{
    // A refusal on the way keeps the landing of the last accepted step; refused at release, the
    // clip stays where it was.
    double Limit = 1e9;
    S.Timeline->OnMoveSelDrag = [&](TObject*, TQELSelection3*, TQELLine3*, double& Start, double&, bool& Accept) {
        Accept = Start < Limit;
    };
    S.Timeline->AlignInterval = 0;
    Limit = 1400;
    const TPoint From = ClipPoint(S.Title, 1500);
    Drag(C(), From.x, From.y, From.x + S.Ruler->dPosTodPixel(1500), From.y, 12, false);
    EXPECT_LT(C()->Param()->MoveStartPos, 1400);
    EXPECT_GT(C()->Param()->MoveStartPos, 1000);
    Button(false);
    EXPECT_DOUBLE_EQ(S.Title->StartPos, 1000);
    EXPECT_EQ(S.Title->Line, S.Lines[1]);

    // In spNone a clip dropped over Ambience (A3, 2000..5000) never ends up overlapping it.
    Limit = 1e9;
    Drag(C(), From.x, From.y, From.x + S.Ruler->dPosTodPixel(2000), S.Lines[5]->DrawRect.top + 40);
    for (const auto& Other : S.Lines[5]->Selections)
    {
        if (Other.get() != S.Title && S.Title->Line == S.Lines[5])
        {
            EXPECT_TRUE(S.Title->EndPos <= Other->StartPos || S.Title->StartPos >= Other->EndPos);
        }
    }
}

TEST_F(TimelineInputTest, RightEdgeStopsAtTheNeighbourWithGuideLines)
{
    // Intro (500..2500) and Scene (3000..6000) on V1.
    const int Y = S.Lines[0]->DrawRect.top + 45;
    const int Edge = X(2500) - 2;
    Drag(C(), Edge, Y, X(3600), Y, 12, false);
    ASSERT_GE(C()->BoundMarkers()->GetCount(), 1);
    const int Guide = HW() + static_cast<int>(C()->BoundMarkers()->GetMarker(0)->Value);
    // The guide line crosses the group header above (dotted: one of two rows is drawn).
    const TColor A = control_tests::FormFixture::Pixel(Form.Form(), C(), Guide, 5);
    const TColor B = control_tests::FormFixture::Pixel(Form.Form(), C(), Guide, 6);
    EXPECT_TRUE(A == clGreen || B == clGreen) << std::hex << A << " " << B;
    Button(false);
    EXPECT_DOUBLE_EQ(S.Intro->EndPos, 3000);
    EXPECT_DOUBLE_EQ(S.Intro->StartPos, 500);
}

TEST_F(TimelineInputTest, ZoomByRulerAndButtonsAndThumbAutoScroll)
{
    WinKernel::FakeClock Clock;
    const int SceneWidth = S.Scene->DrawRect.Width();
    // A drag of 40 pixels right on empty scale (well away from the thumb and the markers).
    Drag(S.Ruler, 60, 20, 100, 20, 8);
    const double Span = S.Ruler->EndView() - S.Ruler->StartView();
    EXPECT_LT(Span, 9000);
    EXPECT_LE(S.Ruler->StartView(), 4000);
    EXPECT_GE(S.Ruler->EndView(), 4000);
    EXPECT_GT(S.Scene->DrawRect.Width(), SceneWidth);
    ASSERT_TRUE(S.Timeline->HScrollBar()->Visible());
    EXPECT_EQ(S.Timeline->HScrollBar()->PageSize(), static_cast<int>(Span));

    // The zoom-out button widens the view.
    TspSkinButton* ZoomOut = S.Timeline->Buttons()[1];
    control_tests::FormFixture::Click(ZoomOut, ZoomOut->Width() / 2, ZoomOut->Height() / 2);
    EXPECT_GT(S.Ruler->EndView() - S.Ruler->StartView(), Span);

    // The thumb held 30 pixels past the right edge scrolls the view at every tick.
    S.Ruler->SetViewRange(0, 2000);
    S.Ruler->SetSelectPos(1900);
    const int Thumb = S.Ruler->PosToPixel(1900);
    Move(S.Ruler, Thumb, 15);
    Button(true);
    Move(S.Ruler, S.Ruler->Width() + 10, 15);
    Move(S.Ruler, S.Ruler->Width() + 30, 15);
    const double Before = S.Ruler->StartView();
    Clock.Advance(S.Ruler->Timer()->Interval());
    control_tests::FormFixture::Pump();
    EXPECT_GT(S.Ruler->StartView(), Before);
    EXPECT_DOUBLE_EQ(S.Ruler->SelectPos(), std::ceil(S.Ruler->EndView()));
    Button(false);
}

TEST_F(TimelineInputTest, RowsJoinGroupsFoldAndResize)
{
    // The free line Music dragged by its head onto the Video group's head strip joins Video.
    TQELLine3* Music = S.Lines[2];
    Drag(C(), 50, Music->DrawRect.top + 10, 10, S.Video->DrawRect.top + 8);
    EXPECT_EQ(Music->Group, S.Video);
    EXPECT_EQ(Music->GlobalIndex, S.Video->GlobalIndex + 1);

    // The expand box folds Video: the Audio group moves up by its lines' heights.
    const int AudioTop = S.Audio->DrawRect.top;
    const TRect Box = S.Video->ExpandBox;
    control_tests::FormFixture::Click(C(), S.Video->DrawRect.left + (Box.left + Box.right) / 2,
                                      S.Video->DrawRect.top + (Box.top + Box.bottom) / 2);
    EXPECT_FALSE(S.Video->Expanded);
    EXPECT_EQ(S.Audio->DrawRect.top, AudioTop - 180);

    // A height drag of A1's bottom edge reports the new height.
    long Reported = 0;
    S.Timeline->OnLineResize = [&](TObject*, TQELBaseLine3*, long H) { Reported = H; };
    TQELLine3* A1 = S.Lines[3];
    const int Bottom = A1->DrawRect.bottom;
    Drag(C(), 200, Bottom - 2, 200, Bottom + 20, 4);
    EXPECT_EQ(A1->Height, 80);
    EXPECT_EQ(Reported, 80);
}

class TimelineWheelTest : public timeline_tests::TimelineInputFixture
{
protected:
    TimelineWheelTest() : TimelineInputFixture(260) {}
};

TEST_F(TimelineWheelTest, WheelMovesTheBarTenPixelsANotch)
{
    TspSkinScrollBar* Bar = S.Timeline->VScrollBar();
    ASSERT_TRUE(Bar->Visible());
    Bar->SetPosition(30);
    const int Top = S.Lines[5]->DrawRect.top;
    Move(C(), 200, 100);
    C()->SetFocus();
    WinInput::InjectMouseWheel(-120);
    control_tests::FormFixture::Pump();
    EXPECT_EQ(Bar->Position(), 40);
    EXPECT_EQ(S.Lines[5]->DrawRect.top, Top - 10);
    WinInput::InjectMouseWheel(240);
    control_tests::FormFixture::Pump();
    EXPECT_EQ(Bar->Position(), 20);
}
} // namespace
