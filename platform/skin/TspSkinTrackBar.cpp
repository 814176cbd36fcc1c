/*
 * Maps a whole-number position to a thumb place on a track and back, and paints both from a skin
 * record or in plain colours. TrackSpan gives the range of thumb centres that ThumbRect uses for
 * drawing and PositionAt for the mouse, so the two directions stay matched. Mouse, keys and range
 * changes all go through SetPosition, which clamps the value, repaints and raises OnChange. The
 * drag flag set on a press makes later mouse moves change the position.
 */
#include "skin/TspSkinTrackBar.h"

#include "skin/SkinDraw.h"
#include "skin/TspDataSkinTrackBarControl.h"
#include "skin/TspSkinData.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "win/Input.h"

#include <algorithm>

namespace
{
constexpr int DefaultThumbLength = 11;
constexpr int DefaultThumbBreadth = 20;
} // namespace

TspSkinTrackBar::TspSkinTrackBar(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    // The active look depends on whether the mouse is in the control, so entering and leaving must
    // repaint it.
    SetRepaintOnMouseOver(true);
    FSkinDataName = "trackbar";
    SetTabStop(true);
    SetBounds(0, 0, 150, 24);
}

bool TspSkinTrackBar::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TspDataSkinTrackBarControl*>(Record) != nullptr;
}

void TspSkinTrackBar::SetMin(int Value)
{
    FMin = Value;
    // Max is raised before the position is clamped, as std::clamp needs its lower bound not above
    // its upper one. With 0..10 and position 3, SetMin(20) gives 20..20 and position 20.
    FMax = std::max(FMax, FMin);
    SetPosition(FPosition);
    // Needed even when the position stays the same, since the thumb's place depends on the range
    // too.
    Invalidate();
}

void TspSkinTrackBar::SetMax(int Value)
{
    FMax = std::max(Value, FMin);
    SetPosition(FPosition);
    Invalidate();
}

void TspSkinTrackBar::SetPosition(int Value)
{
    Value = std::clamp(Value, FMin, FMax);
    // An unchanged value raises no event, which also ends the recursion if an OnChange handler
    // sets the same position again.
    if (Value == FPosition)
        return;
    FPosition = Value;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TspSkinTrackBar::SetVertical(bool Value)
{
    FVertical = Value;
    UpdateSkinSize();
    Invalidate();
}

bool TspSkinTrackBar::IsVertical() const
{
    const auto* Record = SkinRecordAs<TspDataSkinTrackBarControl>();
    // Either source can make the bar vertical, so a vertical record wins over SetVertical(false),
    // and Vertical() may then differ from this.
    return FVertical || (Record && Record->Vertical);
}

TSize TspSkinTrackBar::ThumbSize() const
{
    // Measured from the normal thumb picture, so the thumb keeps its size when the active or
    // disabled picture is shown.
    if (const auto* Record = SkinRecordAs<TspDataSkinTrackBarControl>();
        Record && !skin_draw::IsEmptyRect(Record->ButtonRect))
        return TSize(skin_draw::RectWidth(Record->ButtonRect), skin_draw::RectHeight(Record->ButtonRect));
    return IsVertical() ? TSize(DefaultThumbBreadth, DefaultThumbLength)
                        : TSize(DefaultThumbLength, DefaultThumbBreadth);
}

void TspSkinTrackBar::CalcSize(int& W, int& H)
{
    const auto* Record = SkinRecordAs<TspDataSkinTrackBarControl>();
    if (!Record || skin_draw::IsEmptyRect(Record->SkinRect))
        return;
    // Across the track the control is as thick as the thicker of track and thumb.
    const TSize Thumb = ThumbSize();
    if (IsVertical())
        W = std::max(skin_draw::RectWidth(Record->SkinRect), static_cast<int>(Thumb.cx));
    else
        H = std::max(skin_draw::RectHeight(Record->SkinRect), static_cast<int>(Thumb.cy));
}

// The margins before and after the track area keep their skin size and the area between takes up
// the rest. With a skin 100 wide, an area from 10 to 90, a thumb 20 wide and a control 200 wide,
// the area runs from 10 to 190 and the centres from 20 to 180.
void TspSkinTrackBar::TrackSpan(int& First, int& Last) const
{
    const bool Vert = IsVertical();
    const TSize Thumb = ThumbSize();
    const int Length = Vert ? Height() : Width();
    const int Half = (Vert ? Thumb.cy : Thumb.cx) / 2;
    int Start = 0, End = Length;
    if (const auto* Record = SkinRecordAs<TspDataSkinTrackBarControl>();
        Record && !skin_draw::IsEmptyRect(Record->TrackArea))
    {
        const int SkinLength = Vert ? skin_draw::RectHeight(Record->SkinRect) : skin_draw::RectWidth(Record->SkinRect);
        Start = Vert ? Record->TrackArea.top : Record->TrackArea.left;
        End = Length - (SkinLength - (Vert ? Record->TrackArea.bottom : Record->TrackArea.right));
    }
    First = Start + Half;
    // In a control too short for the thumb the span shrinks to one point instead of turning round.
    Last = std::max(First, End - Half);
}

TRect TspSkinTrackBar::ThumbRect() const
{
    int First = 0, Last = 0;
    TrackSpan(First, Last);
    // At least 1, so equal Min and Max do not divide by zero; the thumb then rests at the Min end.
    const long long Range = std::max(1, FMax - FMin);
    const TSize Thumb = ThumbSize();
    if (IsVertical())
    {
        // The top end is Max, as a volume slider reads.
        const int C = Last - static_cast<int>((Last - First) * static_cast<long long>(FPosition - FMin) / Range);
        const int X = (Width() - Thumb.cx) / 2;
        return TRect(X, C - Thumb.cy / 2, X + Thumb.cx, C - Thumb.cy / 2 + Thumb.cy);
    }
    // The product is taken in 64 bits so that a long track and a wide range do not overflow it.
    // With centres 20 to 180, range 0..10 and position 3 the centre is 20 + 160 * 3 / 10 = 68; the
    // vertical case gives 180 - 48 = 132.
    const int C = First + static_cast<int>((Last - First) * static_cast<long long>(FPosition - FMin) / Range);
    const int Y = (Height() - Thumb.cy) / 2;
    // The far edge is the near edge plus the full size, which keeps odd sizes whole: a thumb 11
    // wide runs from C - 5 to C + 6.
    return TRect(C - Thumb.cx / 2, Y, C - Thumb.cx / 2 + Thumb.cx, Y + Thumb.cy);
}

int TspSkinTrackBar::PositionAt(int X, int Y) const
{
    int First = 0, Last = 0;
    TrackSpan(First, Last);
    // A span without length has no place to measure and would make the divisor below zero.
    if (Last <= First)
        return FMin;
    // Dragging past either end holds the position at that end.
    const int P = std::clamp(IsVertical() ? Y : X, First, Last);
    // Doubling the product and adding one span length rounds to the nearest step. With centres 20
    // to 180 and a range of 10, X = 75 gives 1260 / 320 = 3 and X = 76 gives 1280 / 320 = 4.
    const long long Range = FMax - FMin;
    // Rounded to the nearest step.
    long long Offset = (static_cast<long long>(P - First) * Range * 2 + (Last - First)) / (2LL * (Last - First));
    // Y grows downwards while the value grows upwards, so the offset is mirrored to match
    // ThumbRect.
    if (IsVertical())
        Offset = Range - Offset;
    return FMin + static_cast<int>(Offset);
}

void TspSkinTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled())
        return;
    if (CanFocus())
        SetFocus();
    // Set before the position changes, so an OnChange handler runs with the drag already under
    // way.
    FDragging = true;
    SetPosition(PositionAt(X, Y));
    // A press that leaves the position as it was still has to repaint, because dragging selects
    // the active look.
    Invalidate();
}

void TspSkinTrackBar::MouseMove(TShiftState Shift, int X, int Y)
{
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    if (FDragging)
        SetPosition(PositionAt(X, Y));
}

void TspSkinTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && FDragging)
    {
        FDragging = false;
        Invalidate();
    }
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TspSkinTrackBar::KeyDown(WORD& Key, TShiftState Shift)
{
    TspSkinCustomControl::KeyDown(Key, Shift);
    switch (Key)
    {
    case VK_LEFT:
    case VK_DOWN:
        SetPosition(FPosition - 1);
        break;
    case VK_RIGHT:
    case VK_UP:
        SetPosition(FPosition + 1);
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
    // Reached only by the keys handled above; zero marks the key as used up, while other keys
    // return with their code intact.
    Key = 0;
}

void TspSkinTrackBar::CreateControlDefaultImage(TBitmap* B)
{
    FillBackground(B);
    TCanvas* C = B->Canvas();
    const bool Vert = IsVertical();
    const TRect Groove = Vert ? TRect(B->Width() / 2 - 2, 4, B->Width() / 2 + 2, B->Height() - 4)
                              : TRect(4, B->Height() / 2 - 2, B->Width() - 4, B->Height() / 2 + 2);
    C->Brush()->SetColor(clBtnShadow);
    C->FillRect(Groove);
    // A disabled thumb gets the groove's colour and is told apart by its outline.
    C->Brush()->SetColor(Enabled() ? clBtnFace : clBtnShadow);
    C->Pen()->SetColor(cl3DDkShadow);
    C->Rectangle(ThumbRect());
}

// Needs a track bar record in use. Track and thumb pick their state pictures separately, so a
// record may give an active thumb and no active track.
void TspSkinTrackBar::CreateControlSkinImage(TBitmap* B)
{
    const auto* Record = SkinRecordAs<TspDataSkinTrackBarControl>();
    FillBackground(B);
    RECT Track = Record->SkinRect;
    RECT Thumb = Record->ButtonRect;
    // Disabled comes before active, so a disabled bar does not light up under the mouse. While
    // dragging, the active look stays even when the mouse has left the control.
    if (!Enabled())
    {
        if (!skin_draw::IsEmptyRect(Record->DisableSkinRect))
            Track = Record->DisableSkinRect;
        if (!skin_draw::IsEmptyRect(Record->DisableButtonRect))
            Thumb = Record->DisableButtonRect;
    }
    else if (MouseIn() || FDragging)
    {
        if (!skin_draw::IsEmptyRect(Record->ActiveSkinRect))
            Track = Record->ActiveSkinRect;
        if (!skin_draw::IsEmptyRect(Record->ActiveButtonRect))
            Thumb = Record->ActiveButtonRect;
    }
    // The track keeps its own thickness, centred across the control.
    if (IsVertical())
    {
        const int W = skin_draw::RectWidth(Track);
        DrawSkinRectImage(B, *Record, Track, (B->Width() - W) / 2, 0, W, B->Height());
    }
    else
    {
        const int H = skin_draw::RectHeight(Track);
        DrawSkinRectImage(B, *Record, Track, 0, (B->Height() - H) / 2, B->Width(), H);
    }
    const TspSkinPicture* Picture = SkinData()->Picture(Record->PictureIndex);
    // Without a thumb picture the image ends with the track.
    if (!Picture || skin_draw::IsEmptyRect(Thumb))
        return;
    const TRect R = ThumbRect();
    TspSkinPicture Part = skin_draw::PicturePart(*Picture, Thumb);
    if (Record->ButtonTransparent)
    {
        // The transparent colour leaves the track visible through the thumb.
        const auto Key = static_cast<std::uint32_t>(Record->ButtonTransparentColor);
        // A TColor holds red in its low byte and the pixels hold blue there, so the two are
        // swapped: 0x0000FF, red, becomes 0xFFFF0000. The full alpha means that only opaque pixels
        // match.
        const std::uint32_t KeyArgb = 0xFF000000u | ((Key & 0xFF) << 16) | (Key & 0xFF00) | ((Key >> 16) & 0xFF);
        for (int Y = 0; Y < Part.Height(); ++Y)
            for (int X = 0; X < Part.Width(); ++X)
                if (Part.Pixel(X, Y) == KeyArgb)
                    Part.SetPixel(X, Y, 0);
    }
    skin_draw::DrawPicture(B->Canvas(), R, Part);
}
