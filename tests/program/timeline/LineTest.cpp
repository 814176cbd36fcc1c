// Lines: the overlap rules, pushing neighbours, reorders, the edge grab zones, edge drags and their
// release, head controls and head width.

#include "TimelineTestSupport.h"

#include "vcl/TButton.h"
#include "vcl/TLabel.h"
#include "win/WindowRegion.h"

using timeline_tests::TimelineFixture;

using timeline_tests::NoShift;

class LineTest : public TimelineFixture
{};

TEST_F(LineTest, OverlapRulesAsATable)
{
    struct Case
    {
        const char* Name;
        TQELTLSuperposition Mode;
        short Type;           // 1 start edge, 2 end edge, 3 move
        double First, Second; // as passed
        bool Answer;
        double First2, Second2; // afterwards
    };
    // Clip A (moved or resized) and neighbours B at 30..40 and C at 60..70; ruler 0..100.
    const Case Cases[] = {
        {"end edge into B stops at its start", spNone, 2, 35, 10, true, 30, 10},
        {"start edge over B stops at its end", spNone, 1, 25, 45, true, 40, 45},
        {"spInsertIn leaves the end edge in B", spInsertIn, 2, 35, 10, true, 35, 10},
        {"spInsertIn leaves a move over B", spInsertIn, 3, 28, 38, true, 28, 38},
        {"a move into one clip goes behind it", spNone, 3, 35, 45, true, 40, 50},
        {"a move overlapping two clips is refused", spNone, 3, 35, 65, false, 40, 70},
        {"a move past the minimum is shifted in", spNone, 3, -5, 5, true, 0, 10},
        {"a move past the maximum is shifted back", spNone, 3, 95, 105, true, 90, 100},
    };
    for (const Case& C : Cases)
    {
        auto Line = MakeLine();
        Line->Superposition = C.Mode;
        TQELSelection3* A = AddClip(*Line, 0, 10);
        AddClip(*Line, 30, 40);
        AddClip(*Line, 60, 70);
        double First = C.First, Second = C.Second;
        EXPECT_EQ(Line->CorrectSuperPos(First, Second, A, C.Type, -1, false), C.Answer) << C.Name;
        EXPECT_DOUBLE_EQ(First, C.First2) << C.Name;
        EXPECT_DOUBLE_EQ(Second, C.Second2) << C.Name;
    }
}

TEST_F(LineTest, PushingMovesNeighboursAlongOrNothingAtAll)
{
    auto Line = MakeLine();
    const int HeadW = Param.HeadWidth;
    TQELSelection3* A = AddClip(*Line, 0, 5);   // pixels 0..50
    TQELSelection3* B = AddClip(*Line, 6, 10);  // 60..100
    TQELSelection3* C = AddClip(*Line, 10, 14); // 100..140
    // A to 40..90: B and C are pushed right behind it.
    EXPECT_TRUE(Line->MoveSelection(HeadW + 40, HeadW + 90, false, true, A, HeadW, HeadW + 400));
    EXPECT_EQ(A->DrawRect.left, 40);
    EXPECT_EQ(B->DrawRect.left, 90);
    EXPECT_EQ(C->DrawRect.left, 130);
    EXPECT_DOUBLE_EQ(C->StartPos, 13);
    // Room for B but not for C: refused, and nobody moved.
    EXPECT_FALSE(Line->MoveSelection(HeadW + 60, HeadW + 110, false, true, A, HeadW, HeadW + 180));
    EXPECT_EQ(A->DrawRect.left, 40);
    EXPECT_EQ(B->DrawRect.left, 90);
    EXPECT_EQ(C->DrawRect.left, 130);
}

TEST_F(LineTest, ReordersInBothDirections)
{
    auto Line = MakeLine();
    Line->Superposition = spInsertAndMove;
    TQELSelection3* A = AddClip(*Line, 0, 10);
    TQELSelection3* B = AddClip(*Line, 10, 20);
    TQELSelection3* C = AddClip(*Line, 20, 30);
    const int HeadW = Param.HeadWidth;
    EXPECT_EQ(Line->GetInsertSelectionIndex(HeadW + 50, A), 1); // over itself: Index + 1
    const int Right = Line->GetInsertSelectionIndex(HeadW + 250, A);
    EXPECT_EQ(Right, 3);
    Line->SeparateContinualSelection(Right, A, 22, 32); // A dropped on C: B and C move left
    EXPECT_DOUBLE_EQ(B->StartPos, 0);
    EXPECT_DOUBLE_EQ(C->StartPos, 10);
    EXPECT_DOUBLE_EQ(A->StartPos, 20);
    const int Left = Line->GetInsertSelectionIndex(HeadW + 50, A);
    EXPECT_EQ(Left, -2); // over B (index 1 in the list), which starts before A
    Line->SeparateContinualSelection(Left, A, 3, 13);
    EXPECT_DOUBLE_EQ(A->StartPos, 0);
    EXPECT_DOUBLE_EQ(B->StartPos, 10);
    EXPECT_DOUBLE_EQ(C->StartPos, 20);
}

TEST_F(LineTest, OuterGrabZonesNeedRoomAndEdgeDragsKeepFadesAndLandOnWholePositions)
{
    auto Line = MakeLine();
    const int HeadW = Param.HeadWidth;
    AddClip(*Line, 0, 5);
    TQELSelection3* Middle = AddClip(*Line, 10, 15); // pixels 100..150
    AddClip(*Line, 20, 25);
    EXPECT_EQ(Line->HitTest(TPoint(HeadW + 101, 30), Middle), 1002); // inside the left edge
    EXPECT_EQ(Line->HitTest(TPoint(HeadW + 97, 30), Middle), 1000);  // outside: a clip ends right of it
    EXPECT_EQ(Line->HitTest(TPoint(HeadW + 152, 30), Middle), 1000); // outside: a clip starts left of it
    EXPECT_EQ(Line->HitTest(TPoint(HeadW + 148, 30), Middle), 1003);
    EXPECT_EQ(Line->HitTest(TPoint(HeadW + 125, 30), Middle), 1001);
    EXPECT_EQ(Line->HitTest(TPoint(40, 30), Middle), 2);

    auto Single = MakeLine(60);
    TQELSelection3* Clip = AddClip(*Single, 10, 30);                // pixels 100..300
    EXPECT_EQ(Single->HitTest(TPoint(HeadW + 97, 80), Clip), 1002); // outer zone with room
    Clip->SetFadeIn(3);
    Clip->SetFadeOut(4);
    bool Accept = true;
    Single->MouseMove(NoShift, HeadW + 101, 80, nullptr, Accept);
    ASSERT_EQ(Single->MouseDown(mbLeft, NoShift, HeadW + 101, 80), 0);
    ASSERT_EQ(Single->MouseState, 3);
    Single->MouseMove(NoShift, HeadW + 290, 80, nullptr, Accept); // nearly onto the end
    EXPECT_DOUBLE_EQ(Clip->StartPos, 23);                         // 7 = fades 3 + 4 at least
    Single->MouseMove(NoShift, HeadW + 127, 80, nullptr, Accept);
    EXPECT_DOUBLE_EQ(Clip->StartPos, 12.7);
    EXPECT_EQ(Single->MouseUp(mbLeft, NoShift, HeadW + 127, 80), 0);
    EXPECT_DOUBLE_EQ(Clip->StartPos, 12);
    EXPECT_EQ(Clip->MouseState, 0);
    EXPECT_EQ(Single->GetSelectSelectionIndex(), 0);
    Single->ClearSelections();
    EXPECT_EQ(Single->GetSelectSelectionIndex(), -1);
}

TEST_F(LineTest, HeadControlsAreCutNarrowedAndClippedUnderTheFixedRows)
{
    auto Line = MakeLine(100, 60); // band 100..160, head 81 wide
    auto* Tall = new TButton(Form.Form());
    Tall->SetBounds(5, 40, 30, 30); // 20 pixels above the band's bottom, 30 high
    Line->AddControl(Tall);
    EXPECT_EQ(Tall->Top(), 140);
    EXPECT_EQ(Tall->Height(), 20);
    EXPECT_TRUE(Tall->Visible());

    auto* Wide = new TButton(Form.Form());
    Wide->SetBounds(50, 5, 60, 20); // right edge 110 passes the head
    Line->AddControl(Wide);
    EXPECT_EQ(Wide->Width(), 31);

    int Asked = 0;
    auto* Grower = new TButton(Form.Form());
    Grower->SetBounds(50, 5, 60, 20);
    Line->HeadFlags = TQELLine3::HeadMayGrow;
    Line->OnHeadWidth = [&](int W) { Asked = W; };
    Line->AddControl(Grower);
    EXPECT_EQ(Grower->Width(), 60);
    EXPECT_EQ(Asked, 110);
    Line->HeadFlags = 0;

    auto* Label = new TLabel(Form.Form());
    Label->SetBounds(5, 5, 30, 20);
    Line->AddControl(Label);
    ASSERT_TRUE(Label->Visible());

    // Fixed rows end at 115: the window keeps its part below them, the label hides.
    Line->SetFixedHeight(115);
    Line->SetViewRect(0, 100, 400, 160);
    EXPECT_TRUE(Wide->Visible());
    std::vector<RECT> Shape = WinUser::WindowShape(Wide->Handle());
    ASSERT_EQ(Shape.size(), 1u);
    EXPECT_EQ(Shape[0].top, 10); // 115 - 105
    EXPECT_FALSE(Label->Visible());
    // Scrolled wholly below the fixed rows: the whole window shows again.
    Line->SetDrawRect(TRect(0, 120, 400, 180), false);
    EXPECT_EQ(Wide->Top(), 125);
    Shape = WinUser::WindowShape(Wide->Handle());
    ASSERT_EQ(Shape.size(), 1u);
    EXPECT_EQ(Shape[0].top, 0);
    EXPECT_EQ(Tall->Top(), 160);

    // During an update nothing moves; the end of the bracket catches up.
    Line->BeginUpdate();
    Line->SetDrawRect(TRect(0, 140, 400, 200), false);
    EXPECT_EQ(Tall->Top(), 160);
    Line->EndUpdate();
    EXPECT_EQ(Tall->Top(), 180);
}

TEST_F(LineTest, EveryLineFollowsANewHeadWidth)
{
    auto First = MakeLine(0);
    auto Second = MakeLine(60);
    TQELSelection3* A = AddClip(*First, 0, 5);
    TQELSelection3* B = AddClip(*Second, 0, 5);
    auto* Button = new TButton(Form.Form());
    Button->SetBounds(40, 5, 40, 20);
    Second->AddControl(Button);
    // The container writes the shared record first, then tells every line.
    Param.HeadWidth = 60;
    First->ChangeHeadWidth(60);
    Second->ChangeHeadWidth(60);
    EXPECT_EQ(A->HeaderWidth, 60);
    EXPECT_EQ(B->HeaderWidth, 60);
    EXPECT_EQ(Button->Width(), 20);
}
