/*
 * Maps a position in a range to a thumb on a track, and keys and mouse actions back to positions.
 * User actions go through DoScroll, which limits the position, lets OnScroll change it and then
 * sets it; SetParams stores position and range and fires OnChange if the position moved.
 * ButtonSize, TrackLength and ThumbRect hold the geometry that both painting and mouse handling
 * use, so hits match what is drawn.
 */
#include "vcl/TScrollBar.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "win/Input.h"

#include <algorithm>

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 121, 17);
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
    if (FKind == Value)
        return;
    FKind = Value;
    // Width and height change places, so a bar of 121 by 17 becomes 17 by 121.
    SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

// For 0 to 100 with a page of 10 the last position is 91, showing 91 to 100. The result is not
// below FMin, which the clamps on it rely on.
int TScrollBar::MaxPosition() const
{
    // With a page the thumb's top end stops one page before the maximum.
    return FPageSize > 0 ? std::max(FMin, FMax - FPageSize + 1) : FMax;
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
    // An inverted range shrinks to the single value AMin; std::clamp needs its lower bound not
    // above the upper.
    if (AMax < AMin)
        AMax = AMin;
    FMin = AMin;
    FMax = AMax;
    APosition = std::clamp(APosition, FMin, MaxPosition());
    const bool Changed = APosition != FPosition;
    FPosition = APosition;
    Invalidate();
    // Runs after all fields are set, so a handler sees the new state. A new range that leaves the
    // position alone fires nothing.
    if (Changed)
        Change();
}

void TScrollBar::SetPageSize(int Value)
{
    // A page can be at most the number of positions, which is 10 for the range 0 to 9.
    FPageSize = std::clamp(Value, 0, FMax - FMin + 1);
    // A larger page lowers MaxPosition, so the current position has to be limited again.
    SetParams(FPosition, FMin, FMax);
}

void TScrollBar::Change()
{
    if (OnChange)
        OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos)
{
    if (OnScroll)
        OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(TScrollCode Code, int Pos)
{
    Pos = std::clamp(Pos, FMin, MaxPosition());
    // The handler gets Pos by reference before the bar moves, and the value it leaves is the one
    // set.
    Scroll(Code, Pos);
    SetPosition(Pos);
}

int TScrollBar::ButtonSize() const
{
    const int Extent = FKind == sbHorizontal ? Width() : Height();
    const int Thick = FKind == sbHorizontal ? Height() : Width();
    // Half the length is the limit, so that the two buttons do not overlap on a short bar.
    return std::min(Thick, Extent / 2);
}

int TScrollBar::TrackLength() const
{
    const int Extent = FKind == sbHorizontal ? Width() : Height();
    return std::max(0, Extent - 2 * ButtonSize());
}

TRect TScrollBar::ThumbRect() const
{
    const int Range = FMax - FMin + 1;
    const int Track = TrackLength();
    // A bar of 121 by 17 has 17 pixel buttons and a track of 87. With 0 to 100 and a page of 10
    // the thumb is 87 * 10 / 101 = 8 pixels, travel is 79, and position 91 puts it at 17 + 79 =
    // 96, ending at 104 where the last button starts.
    int Size = FPageSize > 0 ? Track * FPageSize / std::max(1, Range) : ButtonSize();
    // The thumb keeps at least 8 pixels, or fills a track shorter than that.
    Size = std::clamp(Size, std::min(8, Track), Track);
    const int Travel = Track - Size;
    const int Span = std::max(1, MaxPosition() - FMin);
    // The product is taken in 64 bits because a wide range times the travel can overflow an int.
    const int Offset = ButtonSize() + static_cast<int>(static_cast<long long>(Travel) * (FPosition - FMin) / Span);
    if (FKind == sbHorizontal)
        return TRect(Offset, 0, Offset + Size, Height());
    return TRect(0, Offset, Width(), Offset + Size);
}

void TScrollBar::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    switch (Key)
    {
    case VK_LEFT:
    case VK_UP:
        DoScroll(scLineUp, FPosition - FSmallChange);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        DoScroll(scLineDown, FPosition + FSmallChange);
        break;
    case VK_PRIOR:
        DoScroll(scPageUp, FPosition - FLargeChange);
        break;
    case VK_NEXT:
        DoScroll(scPageDown, FPosition + FLargeChange);
        break;
    case VK_HOME:
        DoScroll(scTop, FMin);
        break;
    case VK_END:
        // DoScroll lowers FMax to MaxPosition when a page is set.
        DoScroll(scBottom, FMax);
        break;
    default:
        // Other keys leave before the line that clears Key, so they remain available to the
        // caller.
        return;
    }
    Key = 0;
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        const int P = FKind == sbHorizontal ? X : Y;
        const int Extent = FKind == sbHorizontal ? Width() : Height();
        const TRect Thumb = ThumbRect();
        const int ThumbStart = FKind == sbHorizontal ? Thumb.left : Thumb.top;
        const int ThumbEnd = FKind == sbHorizontal ? Thumb.right : Thumb.bottom;
        if (P < ButtonSize())
            DoScroll(scLineUp, FPosition - FSmallChange);
        else if (P >= Extent - ButtonSize())
            DoScroll(scLineDown, FPosition + FSmallChange);
        else if (P < ThumbStart)
            DoScroll(scPageUp, FPosition - FLargeChange);
        else if (P >= ThumbEnd)
            DoScroll(scPageDown, FPosition + FLargeChange);
        else
        {
            FDragging = true;
            // Remembers where the thumb was gripped, so it does not jump to the pointer on the
            // first move.
            FDragOffset = P - ThumbStart;
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FDragging)
    {
        const TRect Thumb = ThumbRect();
        const int Size = FKind == sbHorizontal ? Thumb.Width() : Thumb.Height();
        // At least 1, since a thumb that fills the track would otherwise cause a division by zero
        // below.
        const int Travel = std::max(1, TrackLength() - Size);
        const int P = (FKind == sbHorizontal ? X : Y) - FDragOffset - ButtonSize();
        const int Span = MaxPosition() - FMin;
        // Reverses the ThumbRect calculation, with half the travel added to round to the nearest
        // position. With travel 79 and span 91, 10 pixels give (910 + 39) / 79 = 12. A pointer
        // beyond the track is limited in DoScroll.
        DoScroll(scTrack, FMin + static_cast<int>((static_cast<long long>(P) * Span + Travel / 2) / Travel));
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        if (FDragging)
        {
            FDragging = false;
            DoScroll(scPosition, FPosition);
        }
        // A copy is passed, so what a handler writes at the end of scrolling does not move the
        // bar. This report follows each release of the left button, dragged or not.
        int Pos = FPosition;
        Scroll(scEndScroll, Pos);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBar::Paint()
{
    TCanvas* C = Canvas();
    const bool H = FKind == sbHorizontal;
    const int B = ButtonSize();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(cl3DLight);
    // The trough is filled over the whole area first; the buttons and the thumb are painted on
    // top.
    C->FillRect(ClientRect());
    TRect First = H ? TRect(0, 0, B, Height()) : TRect(0, 0, Width(), B);
    TRect Last = H ? TRect(Width() - B, 0, Width(), Height()) : TRect(0, Height() - B, Width(), Height());
    const TColor Arrow = Enabled() ? clBtnText : clGrayText;
    TRect Face = First;
    vcl_stdctrls::DrawButtonFace(C, Face, clBtnFace, false);
    vcl_stdctrls::DrawArrow(C, First, H ? vcl_stdctrls::ArrowDirection::Left : vcl_stdctrls::ArrowDirection::Up, Arrow);
    Face = Last;
    vcl_stdctrls::DrawButtonFace(C, Face, clBtnFace, false);
    vcl_stdctrls::DrawArrow(C, Last, H ? vcl_stdctrls::ArrowDirection::Right : vcl_stdctrls::ArrowDirection::Down,
                            Arrow);
    TRect Thumb = ThumbRect();
    // On a bar with no track left the thumb is empty and is not drawn.
    if (!Thumb.IsEmpty())
        vcl_stdctrls::DrawButtonFace(C, Thumb, clBtnFace, false);
}
