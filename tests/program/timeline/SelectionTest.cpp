// Clips: the fade invariant and span fitting, corrections by OnSelectionChangeing with linked
// fades, the fade handles' hit zones, envelopes cut or extended at a dragged edge, the active
// envelope after deletes, and a clip that is in no line.

#include "TimelineTestSupport.h"

#include "vcl/TFont.h"

using timeline_tests::TimelineFixture;

using timeline_tests::NoShift;

class SelectionTest : public TimelineFixture
{};

TEST_F(SelectionTest, FadesStayInsideTheSpanAndTheSpanMakesRoomForTheFades)
{
    auto Line = MakeLine();
    TQELSelection3* Clip = AddClip(*Line, 0, 100);
    Clip->SetFadeOut(30);
    Clip->SetFadeIn(80); // 80 + 30 > 100
    EXPECT_EQ(Clip->FadeIn, 0);
    Clip->SetFadeIn(-1);
    EXPECT_EQ(Clip->FadeIn, 0);
    Clip->SetFadeIn(70);
    EXPECT_EQ(Clip->FadeIn, 70);
    EXPECT_EQ(Clip->FadeInPx, 700);

    Clip->SetFadeIn(3);
    Clip->SetFadeOut(4);
    Clip->SetEndPos(5); // shorter than the fades: the end goes back to start + fades
    EXPECT_DOUBLE_EQ(Clip->EndPos, 7);
    Clip->SetPos(0, 50);
    Clip->SetStartPos(48); // past end - fades: pulled back
    EXPECT_DOUBLE_EQ(Clip->StartPos, 43);
    EXPECT_EQ(Clip->DrawRect.left, 430);
    EXPECT_EQ(Clip->DrawRect.right, 500);

    int Asked = 0;
    Clip->OnSelectionChangeing = [&](TObject*, TQELTLSelChanging, TQELLine3*, TQELSelection3*, double&, double&,
                                     double&, double&) { ++Asked; };
    Clip->MouseState = 1;
    Clip->SetViewRect(43.00005, 50.00005, true); // equal within 0.0001: nothing, nobody asked
    EXPECT_EQ(Asked, 0);
    EXPECT_DOUBLE_EQ(Clip->StartPos, 43);
}

TEST_F(SelectionTest, ChangingHandlerCorrectionsFollowLinkedFades)
{
    auto Line = MakeLine();
    TQELSelection3* Clip = AddClip(*Line, 0, 20);
    Clip->LinkedFades = true;
    // Dragging the fade-in handle without a handler: both fades follow.
    Clip->SetFadeInFromScr(30);
    EXPECT_DOUBLE_EQ(Clip->FadeIn, 3);
    EXPECT_DOUBLE_EQ(Clip->FadeOut, 3);
    EXPECT_EQ(Clip->PendingChange, tscFadeIn);

    // A handler that moves the fade-in sets both, one that moves the span reports it.
    Clip->OnSelectionChangeing = [](TObject*, TQELTLSelChanging Kind, TQELLine3*, TQELSelection3*, double& S, double& E,
                                    double& FI, double&) {
        if (Kind == tscFadeIn)
            FI = 5;
        if (Kind == tscStart)
            S = 2, E = 22;
    };
    double S = 0, E = 20, FI = 3, FO = 3;
    EXPECT_EQ(Clip->SendSelectionChanging(tscFadeIn, S, E, FI, FO, 1),
              TQELSelection3::ChangedFadeIn | TQELSelection3::ChangedFadeOut);
    EXPECT_DOUBLE_EQ(Clip->FadeIn, 5);
    EXPECT_DOUBLE_EQ(Clip->FadeOut, 5);
    EXPECT_EQ(Clip->SendSelectionChanging(tscStart, S, E, FI, FO, 1), TQELSelection3::ChangedPositions);
    EXPECT_DOUBLE_EQ(S, 2); // written back for the caller
    EXPECT_DOUBLE_EQ(Clip->StartPos, 0);
    // For other kinds the clip applies a moved span itself, without asking again.
    Clip->OnSelectionChangeing = [](TObject*, TQELTLSelChanging, TQELLine3*, TQELSelection3*, double& S2, double& E2,
                                    double&, double&) { S2 = 4, E2 = 24; };
    S = 0, E = 20, FI = 5, FO = 5;
    Clip->SendSelectionChanging(tscFinish, S, E, FI, FO, 1);
    EXPECT_DOUBLE_EQ(Clip->StartPos, 4);
    EXPECT_DOUBLE_EQ(Clip->EndPos, 24);
}

TEST_F(SelectionTest, FadeHandlesSpanSixPixelsInsideTheFadeLines)
{
    auto Line = MakeLine();
    TQELSelection3* Clip = AddClip(*Line, 2, 30); // pixels 20 .. 300
    Clip->SetFadeIn(3);                           // line at 50
    Clip->SetFadeOut(2);                          // line at 280
    struct Case
    {
        int X, Hit;
    };
    for (const Case C : {Case{49, 2000}, Case{50, 2001}, Case{55, 2001}, Case{56, 2000}, Case{274, 2000},
                         Case{275, 2002}, Case{280, 2002}, Case{281, 2000}, Case{19, 1000}})
        EXPECT_EQ(Clip->HitTest(TPoint(C.X, 30)), C.Hit) << C.X;
    Clip->SerFadeEnabled(false);
    EXPECT_EQ(Clip->HitTest(TPoint(55, 30)), 2000);

    Clip->SetEnabled(false);
    EXPECT_EQ(Clip->MouseDown(mbLeft, NoShift, 55, 30), 0);
    Clip->SetEnabled(true);
    EXPECT_EQ(Clip->MouseDown(mbRight, NoShift, 100, 30), 5);
}

TEST_F(SelectionTest, AnEdgeDraggedInCutsTheEnvelopesWithTheCurvesValueAndOneDraggedOutExtendsThem)
{
    auto Line = MakeLine();
    TQELSelection3* Clip = AddClip(*Line, 0, 20); // pixels 0 .. 200 of the time area
    TQELEnvelope3* Peak = Clip->AddEnvelope(etPolyline, 0, 0);
    Peak->AddPoint(10, 1);
    TQELEnvelope3* Ramp = Clip->AddEnvelope(etLine, 0, 1);
    const int HeadW = Param.HeadWidth;
    bool Accept = true;
    auto DragEnd = [&](int FromX, int ToX, int Y) {
        Accept = true;
        Line->MouseMove(NoShift, HeadW + FromX, Y, nullptr, Accept); // hover: the edge zone is accepted
        ASSERT_EQ(Line->MouseDown(mbLeft, NoShift, HeadW + FromX, Y), 0);
        ASSERT_EQ(Line->MouseState, 4);
        Line->MouseMove(NoShift, HeadW + ToX, Y, nullptr, Accept);
        Line->MouseUp(mbLeft, NoShift, HeadW + ToX, Y);
    };
    DragEnd(199, 50, 40); // to position 5, past the inner point at 10
    EXPECT_DOUBLE_EQ(Clip->EndPos, 5);
    ASSERT_EQ(Peak->GetCountNew(), 2);
    EXPECT_DOUBLE_EQ(Peak->GetValueX(1), 5);
    EXPECT_DOUBLE_EQ(Peak->GetValueY(1), 0.5); // the curve's value at the new edge
    ASSERT_EQ(Ramp->GetCountNew(), 2);
    EXPECT_DOUBLE_EQ(Ramp->GetValueX(1), 5);
    EXPECT_DOUBLE_EQ(Ramp->GetValueY(1), 0.25);

    DragEnd(49, 90, 20); // out to 9: the curve goes on level from its end
    EXPECT_DOUBLE_EQ(Clip->EndPos, 9);
    ASSERT_EQ(Peak->GetCountNew(), 3);
    EXPECT_DOUBLE_EQ(Peak->GetValueX(2), 9);
    EXPECT_DOUBLE_EQ(Peak->GetValueY(2), 0.5);
}

TEST_F(SelectionTest, TheActiveEnvelopeFollowsDeletes)
{
    auto Line = MakeLine();
    TQELSelection3* Clip = AddClip(*Line, 0, 20);
    Clip->SetSelected(true);
    TQELEnvelope3* A = Clip->AddEnvelope(etConst, 0.5, 0.5);
    Clip->AddEnvelope(etLine, 0, 1);
    TQELEnvelope3* C = Clip->AddEnvelope(etPolyline, 0, 1);
    ASSERT_EQ(Clip->ActiveEnvelope, C);
    Clip->DeleteEnvelope(0); // below the active one: the index moves down with it
    EXPECT_EQ(Clip->ActiveEnvelopeIndex, 1);
    EXPECT_EQ(Clip->GetEnvelope(Clip->ActiveEnvelopeIndex), C);
    Clip->DeleteEnvelope(1); // the active one, the last: the one before becomes active and selected
    EXPECT_EQ(Clip->ActiveEnvelopeIndex, 0);
    EXPECT_TRUE(Clip->ActiveEnvelope->Selected);
    EXPECT_NE(Clip->ActiveEnvelope, A);
    Clip->ClearEnvelope();
    EXPECT_EQ(Clip->ActiveEnvelopeIndex, -1);
    EXPECT_EQ(Clip->ActiveEnvelope, nullptr);
}

TEST_F(SelectionTest, AClipInNoLineWorksWithoutReachingForOne)
{
    auto Line = MakeLine();
    TQELSelection3* Detached = Line->DeleteSelection(Line->GetSelectionCount() > 0 ? 0 : 0, false);
    EXPECT_EQ(Detached, nullptr); // nothing to delete yet
    TQELSelection3* Clip = AddClip(*Line, 1, 9);
    std::unique_ptr<TQELSelection3> Own(Line->DeleteSelection(0, false));
    ASSERT_EQ(Own.get(), Clip);
    EXPECT_EQ(Own->Line, nullptr);
    Own->SetPos(2, 8);
    Own->AddEnvelope(etLine, 0, 1);
    EXPECT_FALSE(Own->IsVisible());
    EXPECT_NE(Own->GetFont(), nullptr);
    TTarget Target(100, 60);
    Own->Draw(&Target.Bitmap, &Target.Graphics);
    EXPECT_EQ(Own->GetItemRect(true).left, 20);
}
