/*
 * Maps a range of integers onto a track of pixels and back. Keys and mouse input end in
 * SetPosition, which clamps the value and repaints and reports only a real change. PixelOf and
 * PositionAt are the two directions of the mapping and share the same track start and length, so
 * what is painted matches what a click hits. A drag is held in FDragging and FDragOffset from
 * press to release.
 */
#include "vcl/TTrackBar.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "win/Input.h"

#include <algorithm>

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 150, 45);
    SetTabStop(true);
    SetParentColor(true);
}

void TTrackBar::SetMin(int Value)
{
    FMin = Value;
    // The end set last wins: with 0..10, SetMin(20) gives 20..20, and SetPosition then pulls the
    // position up to 20.
    if (FMax < FMin)
        FMax = FMin;
    SetPosition(FPosition);
    Invalidate();
}

void TTrackBar::SetMax(int Value)
{
    FMax = Value;
    if (FMin > FMax)
        FMin = FMax;
    SetPosition(FPosition);
    Invalidate();
}

void TTrackBar::SetPosition(int Value)
{
    // std::clamp needs FMin <= FMax, which SetMin and SetMax restore before they call here.
    Value = std::clamp(Value, FMin, FMax);
    if (Value == FPosition)
        return;
    FPosition = Value;
    Invalidate();
    Changed();
}

void TTrackBar::SetFrequency(int Value)
{
    // At least 1, so that the tick loop in Paint moves forward.
    FFrequency = std::max(1, Value);
    Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value)
{
    if (FOrientation == Value)
        return;
    FOrientation = Value;
    // Width and height change places: a bar of 150 by 45 becomes 45 by 150.
    SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle Value)
{
    FTickStyle = Value;
    Invalidate();
}

void TTrackBar::Changed()
{
    if (OnChange)
        OnChange(this);
}

int TTrackBar::TrackLength() const
{
    const int Extent = FOrientation == trHorizontal ? Width() : Height();
    // Both ends give up TrackStart pixels, so a width of 150 leaves 128. The minimum of 1 keeps
    // PositionAt from dividing by zero in a very small control.
    return std::max(1, Extent - 2 * TrackStart());
}

int TTrackBar::PixelOf(int Pos) const
{
    const int Range = std::max(1, FMax - FMin);
    // With 0..10 and a length of 128, position 5 lies at 11 + 5 * 128 / 10 = 75. The product is
    // taken in 64 bits because it can exceed an int.
    return TrackStart() + static_cast<int>(static_cast<long long>(Pos - FMin) * TrackLength() / Range);
}

TRect TTrackBar::ThumbRect() const
{
    const int P = PixelOf(FPosition);
    if (FOrientation == trHorizontal)
        return TRect(P - 5, 8, P + 6, 8 + 20);
    return TRect(8, P - 5, 8 + 20, P + 6);
}

int TTrackBar::PositionAt(int X, int Y) const
{
    const int Pixel = (FOrientation == trHorizontal ? X : Y) - TrackStart();
    const int Range = FMax - FMin;
    // Doubling and adding one length rounds to the nearest position: with 0..10 and a length of
    // 128, pixel 60 of the track gives (1200 + 128) / 256 = 5, where plain division would give 4.
    const long long Scaled = (static_cast<long long>(Pixel) * Range * 2 + TrackLength()) / (2LL * TrackLength());
    return std::clamp(FMin + static_cast<int>(Scaled), FMin, FMax);
}

void TTrackBar::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    switch (Key)
    {
    case VK_LEFT:
    case VK_UP:
        SetPosition(FPosition - FLineSize);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        SetPosition(FPosition + FLineSize);
        break;
    case VK_PRIOR:
        SetPosition(FPosition - FPageSize);
        break;
    case VK_NEXT:
        SetPosition(FPosition + FPageSize);
        break;
    case VK_HOME:
        SetPosition(FMin);
        break;
    case VK_END:
        SetPosition(FMax);
        break;
    default:
        return;
    }
    // A key used here is cleared so that it is not handled again; other keys have returned above
    // unchanged.
    Key = 0;
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        if (CanFocus() && !Focused())
            SetFocus();
        const TRect Thumb = ThumbRect();
        if (Thumb.Contains(TPoint(X, Y)))
        {
            FDragging = true;
            const int Centre = PixelOf(FPosition);
            // Grabbing the thumb off centre must not make it jump: pressed at 78 with the centre
            // at 75, the offset is 3, and MouseMove subtracts it.
            FDragOffset = (FOrientation == trHorizontal ? X : Y) - Centre;
        }
        else
        {
            // A click beside the thumb moves it a page towards the click.
            const int Target = PositionAt(X, Y);
            // The step stops at the click: from 2 with a page of 2, a click at 3 moves to 3 and a
            // click at 9 moves to 4.
            if (Target < FPosition)
                SetPosition(std::max(Target, FPosition - FPageSize));
            else if (Target > FPosition)
                SetPosition(std::min(Target, FPosition + FPageSize));
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TTrackBar::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FDragging)
    {
        if (FOrientation == trHorizontal)
            SetPosition(PositionAt(X - FDragOffset, Y));
        else
            SetPosition(PositionAt(X, Y - FDragOffset));
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
        FDragging = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TTrackBar::Paint()
{
    TCanvas* C = Canvas();
    vcl_stdctrls::PrepareCanvas(C, this, Color());
    C->FillRect(ClientRect());
    const bool Horizontal = FOrientation == trHorizontal;
    TRect Track = Horizontal ? TRect(TrackStart() - 2, 16, TrackStart() + TrackLength() + 3, 20)
                             : TRect(16, TrackStart() - 2, 20, TrackStart() + TrackLength() + 3);
    vcl_stdctrls::DrawSunkenBox(C, Track, clWindow);
    if (FTickStyle == tsAuto)
    {
        C->Pen()->SetColor(clWindowText);
        // Ticks count from FMin, so FMax gets one only if the frequency divides the range: 0..10
        // by 3 draws 0, 3, 6 and 9.
        for (int P = FMin; P <= FMax; P += FFrequency)
        {
            const int Pixel = PixelOf(P);
            if (Horizontal)
            {
                C->MoveTo(Pixel, 30);
                C->LineTo(Pixel, (P == FMin || P == FMax) ? 35 : 33);
            }
            else
            {
                C->MoveTo(30, Pixel);
                C->LineTo((P == FMin || P == FMax) ? 35 : 33, Pixel);
            }
            if (FFrequency <= 0)
                break;
        }
    }
    TRect Thumb = ThumbRect();
    vcl_stdctrls::DrawButtonFace(C, Thumb, FDragging ? cl3DLight : clBtnFace, false);
    if (Focused())
    {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color());
        C->DrawFocusRect(ClientRect());
    }
}
