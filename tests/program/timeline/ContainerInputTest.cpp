// The gallery page's timeline driven by injected input, beyond the drags of TimelineInputTest: what
// a press selects, the delayed hints, the context menu and keys, group drags, clips pulled past the
// ends of the axis, the landing test of clips dragged in from outside, and the moving cursor.

#include "TimelineInputFixture.h"

#include "timeline/TQELDragDrop3.h"
#include "vcl/TTimer.h"
#include "vcl/VclMessages.h"
#include "win/FakeClock.h"
#include "win/WindowMessages.h"

#include <vector>

namespace
{
using ContainerInputTest = timeline_tests::TimelineInputFixture;

TEST_F(ContainerInputTest, APressSelectsItsOwnItemAndNothingElseDuringTheOperation)
{
    ASSERT_TRUE(S.Timeline->MoveOnlySelectedObject());
    std::vector<TQELDrawItem3*> Reported;
    S.Timeline->OnSelectItem = [&](TObject* Sender, TQELDrawItem3* Item) {
        EXPECT_EQ(Sender, S.Timeline);
        Reported.push_back(Item);
    };
    // A click on Title selects it and its line, and deselects Scene.
    const TPoint P = ClipPoint(S.Title, 1500);
    control_tests::FormFixture::Click(C(), P.x, P.y);
    EXPECT_TRUE(S.Title->Selected);
    EXPECT_TRUE(S.Lines[1]->Selected);
    EXPECT_FALSE(S.Scene->Selected);
    EXPECT_EQ(C()->GetSelectSelection(), S.Title);
    ASSERT_FALSE(Reported.empty());
    EXPECT_EQ(Reported.back(), S.Title);

    // A click on a line head selects that line.
    control_tests::FormFixture::Click(C(), 50, S.Lines[2]->DrawRect.top + 10);
    EXPECT_TRUE(S.Lines[2]->Selected);
    EXPECT_FALSE(S.Lines[1]->Selected);

    // While a clip is dragged, another item asking to be selected is turned away.
    S.Timeline->OnMoveSelDrag = [&](TObject*, TQELSelection3*, TQELLine3*, double&, double&, bool&) {
        S.Intro->SetSelected(true);
    };
    const TPoint V = ClipPoint(S.Voice, 2000);
    Drag(C(), V.x, V.y, V.x + 30, V.y, 4, false);
    EXPECT_TRUE(S.Voice->Selected);
    EXPECT_FALSE(S.Intro->Selected);
    Button(false);
}

TEST_F(ContainerInputTest, HoverHintsWaitForTheHintPause)
{
    WinKernel::FakeClock Clock;
    Application->SetHintPause(400);
    S.Title->ShowHint = true;
    S.Title->Hint = "Title clip";
    int Shown = 0;
    Application->OnHint = [&](TObject*) { ++Shown; };
    const TPoint P = ClipPoint(S.Title, 1500);
    Move(C(), P.x, P.y);
    EXPECT_EQ(C()->Hint(), "Title clip");
    ASSERT_TRUE(C()->Timer()->Enabled());
    EXPECT_EQ(C()->Timer()->Interval(), 400u);
    Clock.Advance(399);
    control_tests::FormFixture::Pump();
    EXPECT_EQ(Shown, 0);
    Clock.Advance(1);
    control_tests::FormFixture::Pump();
    EXPECT_EQ(Shown, 1);
    EXPECT_FALSE(C()->Timer()->Enabled());

    // The hint names the timeline as its control and the clip as its data.
    THintInfo Info;
    Info.HintStr = "Title clip";
    C()->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Info.HintControl, S.Timeline);
    EXPECT_EQ(Info.HintData, static_cast<TQELDrawItem3*>(S.Title));

    // A clip without a hint clears the text and starts no delay.
    const TPoint Q = ClipPoint(S.Intro, 1500);
    Move(C(), Q.x, Q.y);
    EXPECT_EQ(C()->Hint(), "");
    Clock.Advance(1000);
    control_tests::FormFixture::Pump();
    EXPECT_EQ(Shown, 1);
    Application->OnHint = nullptr;
    Application->CancelHint();
}

TEST_F(ContainerInputTest, ContextMenuAndKeysReachTheirHandlers)
{
    TObject* PopupSender = nullptr;
    TPoint PopupAt(-99, -99);
    S.Timeline->OnContainerContextPopup = [&](TObject* Sender, TPoint& At) {
        PopupSender = Sender;
        PopupAt = At;
    };
    // The message's screen point, with the container's top added to y, in client coordinates.
    const TPoint Screen = C()->ClientToScreen(TPoint(120, 40));
    TMessage Menu{WM_CONTEXTMENU, 0, MAKELPARAM(static_cast<WORD>(Screen.x), static_cast<WORD>(Screen.y)), 0};
    C()->WindowProc()(Menu);
    EXPECT_EQ(PopupSender, C());
    EXPECT_EQ(PopupAt, TPoint(120, 40 + C()->Top()));
    // A message already answered raises nothing.
    PopupSender = nullptr;
    TMessage Answered{WM_CONTEXTMENU, 0, Menu.LParam, 1};
    C()->WindowProc()(Answered);
    EXPECT_EQ(PopupSender, nullptr);

    // Keys go to OnWMChar first; a handler that answers the message keeps it from OnKeyDown.
    std::vector<WPARAM> Chars;
    bool Swallow = false;
    S.Timeline->OnWMChar = [&](TObject* Sender, TMessage& Message) {
        EXPECT_EQ(Sender, S.Timeline);
        Chars.push_back(Message.WParam);
        if (Swallow)
            Message.Result = 1;
    };
    std::vector<WORD> Downs;
    C()->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { Downs.push_back(Key); };
    C()->SetFocus();
    control_tests::FormFixture::Key('A');
    Swallow = true;
    control_tests::FormFixture::Key('B');
    EXPECT_EQ(Chars, (std::vector<WPARAM>{'A', 'B'}));
    EXPECT_EQ(Downs, (std::vector<WORD>{'A'}));
}

TEST_F(ContainerInputTest, GroupDragsMoveWholeGroupsOrNothing)
{
    int Starts = 0, Ends = 0;
    bool Refuse = true;
    S.Timeline->OnStartGroupDrag = [&](TObject* Sender, TQELLineGroup3*, bool& Accept) {
        EXPECT_EQ(Sender, S.Timeline);
        ++Starts;
        Accept = !Refuse;
    };
    int OldGlobal = -1;
    S.Timeline->OnEndGroupDrag = [&](TObject*, TQELLineGroup3*, int, int OldGlobalIndex) {
        ++Ends;
        OldGlobal = OldGlobalIndex;
    };
    auto Header = [](TQELLineGroup3* G) { return G->DrawRect.top + G->DrawRect.Height() / 2; };
    auto Middle = [](TQELBaseLine3* Row) { return Row->DrawRect.top + Row->DrawRect.Height() / 2; };

    // Refused at the start: nothing moves, and the rest of the press does nothing.
    Drag(C(), 60, Header(S.Audio), 60, Middle(S.Lines[0]));
    EXPECT_EQ(Starts, 1);
    EXPECT_EQ(Ends, 0);
    EXPECT_EQ(S.Audio->GlobalIndex, 4);

    // Video dropped on a line of the group right after it stays where it is.
    Refuse = false;
    Drag(C(), 60, Header(S.Video), 60, Middle(S.Lines[4]));
    EXPECT_EQ(Ends, 0);
    EXPECT_EQ(S.Video->GlobalIndex, 0);

    // Audio dropped on a line of Video goes before Video, its lines with it.
    Drag(C(), 60, Header(S.Audio), 60, Middle(S.Lines[0]));
    EXPECT_EQ(Ends, 1);
    EXPECT_EQ(OldGlobal, 4);
    EXPECT_EQ(S.Audio->GlobalIndex, 0);
    for (int I = 3; I < 6; ++I)
        EXPECT_EQ(S.Lines[I]->GlobalIndex, I - 2);
    EXPECT_EQ(S.Video->GlobalIndex, 4);
    EXPECT_LT(S.Audio->DrawRect.top, S.Video->DrawRect.top);
}

TEST_F(ContainerInputTest, ClipsPulledPastTheAxisEndsKeepTheirLength)
{
    // The test's clock: the auto-scroll timer ticks only when the test says, however slowly the
    // moves run, and the presses of two cases never count as a double click.
    WinKernel::FakeClock Clock;
    S.Timeline->AlignInterval = 0;
    struct
    {
        const char* Name;
        bool UseLeft, UseRight;
        int ToX; // container x the grabbed point is dragged to
        double WantStart;
    } const Cases[] = {
        // Intro (500..2500) grabbed at 1000 and pulled into the heads, left of position 0.
        {"left bound", true, false, 5, 0},
        {"both bounds, the left applies", true, true, 5, 0},
        // Effects-free V1 end: Scene (3000..6000) grabbed at 4000 pulled past the container's right.
        {"right bound", false, true, 700, 6000},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        S.Timeline->SetUseLBoundWhenMoveSelection(Case.UseLeft);
        S.Timeline->SetUseRBoundWhenMoveSelection(Case.UseRight);
        TQELSelection3* Clip = Case.WantStart == 0 ? S.Intro : S.Scene;
        const double Length = Clip->EndPos - Clip->StartPos;
        const double Grab = Case.WantStart == 0 ? Clip->StartPos + 500 : Clip->StartPos + 1000;
        const TPoint From = ClipPoint(Clip, Grab);
        Drag(C(), From.x, From.y, Case.ToX, From.y);
        EXPECT_DOUBLE_EQ(Clip->StartPos, Case.WantStart);
        EXPECT_DOUBLE_EQ(Clip->EndPos - Clip->StartPos, Length);
        // Back to where the sample had it.
        Clip->SetPos(Case.WantStart == 0 ? 500 : 3000, Case.WantStart == 0 ? 2500 : 6000);
        Clock.Advance(1000);
    }
}

TEST_F(ContainerInputTest, OutsideClipsLandCentredOnTheMouseOnlyOverALineBody)
{
    // Record coordinates are the timeline's; the container lies below the ruler. The centre of the
    // landing is the position of the mouse's pixel.
    auto YOf = [&](TQELLine3* Line) { return C()->Top() + Line->DrawRect.top + 30; };
    auto At = [&](double Position) { return S.Ruler->PixelToPos(S.Ruler->PosToPixel(Position)); };
    struct
    {
        const char* Name;
        int X, Y;
        TQELBaseLine3* Second;
        TQELBaseLine3* WantLine;
        double WantStart;
        TQELBaseLine3* WantSecond;
        double WantSecondStart;
    } const Cases[] = {
        {"free place on A2", X(2000), YOf(S.Lines[4]), nullptr, S.Lines[4], At(2000) - 500, nullptr, -1},
        {"over a line head", 40, YOf(S.Lines[4]), nullptr, nullptr, -1, nullptr, -1},
        {"with a copy on V2", X(3000), YOf(S.Lines[4]), S.Lines[1], S.Lines[4], At(3000) - 500, S.Lines[1],
         At(3000) - 500},
        {"copy asked on the found line", X(3000), YOf(S.Lines[4]), S.Lines[4], S.Lines[4], At(3000) - 500, nullptr, -1},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TQELDragDrop3 R;
        R.X = Case.X;
        R.Y = Case.Y;
        R.Length = 1000;
        R.Key = -1;
        R.SecondLine = Case.Second;
        S.Timeline->CheckDragSelection(R);
        EXPECT_EQ(R.Y, Case.Y);
        EXPECT_EQ(R.Line, Case.WantLine);
        EXPECT_DOUBLE_EQ(R.Start, Case.WantStart);
        EXPECT_DOUBLE_EQ(R.End, Case.WantLine ? Case.WantStart + 1000 : -1);
        EXPECT_EQ(R.SecondLine, Case.WantSecond);
        EXPECT_DOUBLE_EQ(R.SecondStart, Case.WantSecondStart);
    }
    // Over Ambience (A3, 2000..5000) in spNone a landing never overlaps it.
    TQELDragDrop3 Over;
    Over.X = X(3500);
    Over.Y = YOf(S.Lines[5]);
    Over.Length = 1000;
    Over.Key = -1;
    S.Timeline->CheckDragSelection(Over);
    if (Over.Line)
    {
        EXPECT_TRUE(Over.End <= 2000 || Over.Start >= 5000) << Over.Start << ".." << Over.End;
    }
}

TEST_F(ContainerInputTest, MovingCursorDrawsOnlyALineOverTheFrozenRows)
{
    // Green pixels down a column of the container on the screen: the dotted line has one in two.
    auto Greens = [&](int X) {
        int N = 0;
        for (int Y = 0; Y < C()->Height(); ++Y)
            N += control_tests::FormFixture::Pixel(Form.Form(), C(), X, Y) == clGreen;
        return N;
    };
    S.Timeline->BeginMoveCursor();
    EXPECT_GT(C()->UpdateCount(), 0);
    S.Timeline->DrawMoveCursor(4500);
    control_tests::FormFixture::Pump();
    EXPECT_GT(Greens(X(4500)), C()->Height() / 3);
    EXPECT_EQ(S.Timeline->GetMoveCursorPos(), 4500);

    // Presses are ignored meanwhile: a click on Title selects nothing.
    const TPoint P = ClipPoint(S.Title, 1500);
    control_tests::FormFixture::Click(C(), P.x, P.y);
    EXPECT_FALSE(S.Title->Selected);

    // The view pages forward when the cursor passes its end.
    S.Ruler->SetViewRange(0, 3000);
    S.Timeline->DrawMoveCursor(3500);
    EXPECT_DOUBLE_EQ(S.Ruler->StartView(), 3000);
    EXPECT_DOUBLE_EQ(S.Ruler->EndView(), 6000);

    S.Timeline->EndMoveCursor();
    control_tests::FormFixture::Pump();
    EXPECT_EQ(C()->UpdateCount(), 0);
    EXPECT_LT(Greens(X(3500)), 10);
}
} // namespace
