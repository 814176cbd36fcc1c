// A clip's hit test and mouse: fade handles, envelope points and segments, the body; the states
// of a press (0 body, 1 fade-in handle, 2 fade-out handle, 3 envelope point, 4 envelope segment,
// 5 right button, -1 inside an external change).

#include "timeline/TQELSelection3.h"

#include "skin/TspSkinCustomControl.h"
#include "timeline/TQELLine3.h"
#include "win/WindowMessages.h"

namespace
{
// The right and bottom edges are outside, as usual for Windows rectangles: with left 0 and right
// 10, X from 0 to 9 counts as inside. An empty rectangle contains no point.
bool InRect(const TRect& R, int X, int Y)
{
    return X >= R.left && X < R.right && Y >= R.top && Y < R.bottom;
}
} // namespace

// Tests the finest targets first, so an envelope point wins over a fade handle and a handle wins
// over the body. As a side effect it stores the envelope that was hit in HitEnvelopeIndex, which
// MouseDown and MouseMove read straight afterwards. When no envelope answers, the old index stays,
// so it is meaningful only after a Point or Segment result.
int TQELSelection3::HitTest(TPoint Point, TQELDrawItem3*)
{
    if (!Visible || !InRect(PaintRect, Point.x, Point.y))
        return QELTLHit::Nothing;
    for (int I = 0; I < GetEnvelopeCount(); ++I)
    {
        // Envelopes take coordinates from the top-left corner of PaintRect. Where two envelopes
        // cross, the one with the lower index answers.
        const int Answer = Envelopes[static_cast<size_t>(I)]->HitTest(Point.x - PaintRect.left,
                                                                      Point.y - PaintRect.top);
        if (Answer > 0)
        {
            HitEnvelopeIndex = I;
            return Answer;
        }
    }
    if (!FadeEnabled)
        return QELTLHit::Body;
    const int X = Point.x;
    // Handles are measured from DrawRect, the clip's full extent, because PaintRect may begin
    // further right. With DrawRect.left 100 and FadeInPx 20, X from 120 to 125 hits. Where both
    // handles overlap, the fade-in wins.
    if (DrawRect.left + FadeInPx - 1 < X && X < DrawRect.left + FadeInPx + 6)
        return QELTLHit::FadeIn;
    if (DrawRect.right - FadeOutPx - 6 < X && X < DrawRect.right - FadeOutPx + 1)
        return QELTLHit::FadeOut;
    return QELTLHit::Body;
}

int TQELSelection3::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!Enabled)
    {
        MouseState = 0;
        return 0;
    }
    if (Button == mbRight)
    {
        MouseState = 5;
        return 5;
    }
    // Turns the hit code into a press state by its distance from Body, so the codes must keep the
    // order of the states.
    MouseState = HitTest(TPoint(X, Y), nullptr) - QELTLHit::Body;
    if ((MouseState == 3 || MouseState == 4) && HitEnvelopeIndex != ActiveEnvelopeIndex)
        if (TQELEnvelope3* Hit = GetEnvelope(HitEnvelopeIndex))
        {
            if (ActiveEnvelope)
                ActiveEnvelope->SetSelected(false);
            Hit->SetSelected(true);
            ActiveEnvelope = Hit;
            ActiveEnvelopeIndex = HitEnvelopeIndex;
        }
    if (CursorAccepted)
    {
        // The envelope's area starts at the picture's top-left corner (PaintRect's).
        const int EX = X - PaintRect.left, EY = Y - PaintRect.top;
        if (MouseState == 4 && ActiveEnvelope && !Shift.Contains(ssCtrl))
            ActiveEnvelope->StartMoveLine(EX, EY);
        else if (MouseState == 4 && ActiveEnvelope &&
                 (ActiveEnvelope->EnvType == etPolyline || ActiveEnvelope->EnvType == etBezier))
        {
            MouseState = 3;
            ActiveEnvelope->InternalAddPointByCoordinate(EX, EY);
        }
        else if (MouseState == 1 || MouseState == 2)
        {
            // The handlers take these values by reference and may change them, so they work on
            // copies. The copies are reloaded before the second call, which keeps corrections made
            // during tscBegin out of the fade announcement.
            double S = StartPos, E = EndPos, FI = FadeIn, FO = FadeOut;
            SendSelectionChanging(tscBegin, S, E, FI, FO, 1);
            S = StartPos, E = EndPos, FI = FadeIn, FO = FadeOut;
            SendSelectionChanging(MouseState == 1 ? tscFadeIn : tscFadeOut, S, E, FI, FO, MouseState);
        }
    }
    // The caller still learns what was hit when the cursor was refused, although the state itself
    // falls back to 0 and no drag starts.
    const int Result = MouseState;
    if (!CursorAccepted)
        MouseState = 0;
    return Result;
}

// During a press this routes the movement to the fade or envelope being dragged. In state 0 it is
// a hover: it tests the hit, asks TryChangeCursor and keeps the answer in CursorAccepted, which
// the next MouseDown relies on.
int TQELSelection3::MouseMove(TShiftState, int X, int Y, const TQELTryChangeCursor& TryChangeCursor, bool& Accept)
{
    const int EX = X - PaintRect.left, EY = Y - PaintRect.top;
    switch (MouseState)
    {
    case 1:
        SetFadeInFromScr(X - DrawRect.left);
        return 0;
    case 2:
        SetFadeOutFromScr(DrawRect.right - X);
        return 0;
    case 3:
        // A negative answer ends the drag here, and later moves are treated as hovering.
        if (ActiveEnvelope && ActiveEnvelope->SetPointValueByCoordinate(ActiveEnvelope->CurrentPoint, EX, EY) < 0)
            MouseState = 0;
        return 0;
    case 4:
        if (ActiveEnvelope)
        {
            if (ActiveEnvelope->EnvType != etConst)
                ActiveEnvelope->MoveLine(EX, EY);
            else
            {
                // A constant envelope has the same value at both ends, so both points get the same
                // Y and the line stays level.
                ActiveEnvelope->SetPointValueByCoordinate(0, 0, EY);
                ActiveEnvelope->SetPointValueByCoordinate(1, DrawRect.Width(), EY);
            }
        }
        return 0;
    case 0:
        break;
    default:
        SetContainerCursor(crDefault);
        return 0;
    }
    const int Hit = HitTest(TPoint(X, Y), nullptr);
    TQELTLTryChangeCursor Zone;
    TCursor Cursor;
    switch (Hit)
    {
    case QELTLHit::Body:
        Zone = tccSelection, Cursor = QELTLCursor::Hand;
        break;
    case QELTLHit::FadeIn:
        Zone = tccFadeIn, Cursor = QELTLCursor::MoveR;
        break;
    case QELTLHit::FadeOut:
        Zone = tccFadeOut, Cursor = QELTLCursor::MoveL;
        break;
    case QELTLHit::Point:
        Zone = tccEnvelopePoint, Cursor = QELTLCursor::Move;
        break;
    case QELTLHit::Segment:
        Zone = tccEnvelopeLine, Cursor = QELTLCursor::MoveV;
        break;
    default:
        SetContainerCursor(crDefault);
        return 0;
    }
    TObject* TLSender = this;
    // For envelope hits the handler receives the envelope itself as sender instead of the clip.
    if (Hit == QELTLHit::Point || Hit == QELTLHit::Segment)
        TLSender = GetEnvelope(HitEnvelopeIndex);
    if (TryChangeCursor)
        TryChangeCursor(Param ? Param->Owner : nullptr, TLSender, Zone, Accept);
    CursorAccepted = Accept;
    TspSkinCustomControl* Container = Param ? Param->Container : nullptr;
    if (!Accept)
    {
        if (!Container || Hit != QELTLHit::Body || Container->Cursor() != crDefault)
            SetContainerCursor(crDefault);
        return 0;
    }
    SetContainerCursor(Cursor);
    // Sending WM_SETCURSOR by hand makes the container apply the hand cursor now instead of at the
    // next mouse message.
    if (Hit == QELTLHit::Body && Container && Container->HandleAllocated())
        Container->Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(Container->Handle()), HTCLIENT);
    return 0;
}

int TQELSelection3::MouseUp(TMouseButton, TShiftState, int, int)
{
    if (MouseState == 3 || MouseState == 4)
        SendMouseUpToEnv();
    else if (MouseState == 1 || MouseState == 2)
    {
        double S = StartPos, E = EndPos, FI = FadeIn, FO = FadeOut;
        SendSelectionChanging(tscFinish, S, E, FI, FO, 1);
    }
    // Runs after a plain body press too, and before the state is cleared.
    ReportChange();
    MouseState = 0;
    return 0;
}

bool TQELSelection3::DblClick(TPoint Point)
{
    // Clears the state left by the press, so the moves that follow hover instead of dragging.
    MouseState = 0;
    if (!InRect(DrawRect, Point.x, Point.y))
        return false;
    if (HitTest(Point, nullptr) == QELTLHit::Segment && CursorAccepted && ActiveEnvelope)
        ActiveEnvelope->InternalAddPointByCoordinate(Point.x - PaintRect.left, Point.y - PaintRect.top);
    else if (Param && Param->OnDblClick)
        Param->OnDblClick(Param->Owner, this, 0);
    return true;
}
