/*
 * Keeps the state of a horizontal bar and moves its running thumb by a timer. FPosition is shared
 * by both modes, as a pixel while running and as a value between FMin and FMax in progress mode,
 * so SetRun and SetProgress switch each other off and reset it. Each tick of Timer1Timer advances
 * it, works out the thumb's edges or its wrap, and repaints. A size change refits thumb length,
 * window region and skinned thumb picture before the repaint.
 */
#include "controls-extra/TKVDBoundlessSlider.h"

#include "controls/TKVDBoundlessSliderSkinData.h"
#include "gdi/Region.h"
#include "skin/SkinDraw.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TTimer.h"
#include "vcl/VclMessages.h"
#include "win/WindowRegion.h"

#include <algorithm>

TKVDBoundlessSlider::TKVDBoundlessSlider(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    FSkinDataName = "KVDBoundlessSlider";
    // The timer has no owner component, so the unique_ptr alone frees it. Its handler captures
    // this, which is why the destructor stops and frees it before the control goes away.
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(30);
    FTimer->SetOnTimer([this](TObject* Sender) { Timer1Timer(Sender); });
    SetDoubleBuffered(true);
}

TKVDBoundlessSlider::~TKVDBoundlessSlider()
{
    FThumbBitmap.reset();
    FTimer->SetEnabled(false);
    FTimer.reset();
}

bool TKVDBoundlessSlider::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    // A record of another kind under the slider's name counts as none.
    return dynamic_cast<const TKVDBoundlessSliderSkinData*>(Record) != nullptr;
}

const TKVDBoundlessSliderSkinData* TKVDBoundlessSlider::Record() const
{
    return SkinRecordAs<TKVDBoundlessSliderSkinData>();
}

void TKVDBoundlessSlider::CMTextChanged(TMessage& Message)
{
    TspSkinCustomControl::CMTextChanged(Message);
    Repaint();
}

void TKVDBoundlessSlider::SetBorderStyle(TKVDBorderStyle Value)
{
    FBorderStyle = Value;
    if (!HandleAllocated())
        return;
    ApplyRegion();
    Repaint();
}

void TKVDBoundlessSlider::SetSliderStyle(TKVDBlsSliderStyle Value)
{
    // ResizeThumb sets the length only in the bsThumbs look, so going back to bsGradient keeps the
    // length last used.
    FSliderStyle = Value;
    ResizeThumb();
    Repaint();
}

void TKVDBoundlessSlider::SetAutoThumbLength(bool Value)
{
    FAutoThumbLength = Value;
    ResizeThumb();
    Repaint();
}

void TKVDBoundlessSlider::SetThumbLength(int Value)
{
    FThumbLength = std::min(Value, Width() - 2);
    FWrapped.left = FPosition - FThumbLength;
    FWrapped.right = FPosition;
    // With AutoThumbLength on in the bsThumbs look this call replaces the value just set: a height
    // of 24 gives a length of 10.
    ResizeThumb();
    Repaint();
}

void TKVDBoundlessSlider::SetThumbCount(int Value)
{
    FThumbCount = Value;
    Repaint();
}

void TKVDBoundlessSlider::SetInterval(int Value)
{
    if (Value >= 1 && Value < Width() / 2)
        FInterval = Value;
}

void TKVDBoundlessSlider::SetProgress(bool Value)
{
    FProgress = Value;
    if (Value)
    {
        // The call back into the other setter passes false, and only a true value makes either
        // setter call the other, so the two cannot recurse endlessly.
        if (FRun)
            SetRun(false);
        FProgress = true;
        FPosition = FMin;
    }
    Repaint();
}

void TKVDBoundlessSlider::SetRun(bool Value)
{
    FRun = Value;
    FTimer->SetEnabled(Value);
    if (Value)
    {
        if (FProgress)
            SetProgress(false);
        FPosition = 0;
    }
    Repaint();
}

// A value at or above FMax is ignored, so moving the range from 0..100 to 200..300 needs
// SetMax(300) first and SetMin(200) second; moving it down needs the opposite order. ProgressWidth
// divides by FMax - FMin and depends on this.
void TKVDBoundlessSlider::SetMin(int Value)
{
    if (Value >= FMax)
        return;
    FMin = Value;
    if (FProgress && FPosition < FMin)
        FPosition = FMin;
    Repaint();
}

void TKVDBoundlessSlider::SetMax(int Value)
{
    if (Value <= FMin)
        return;
    FMax = Value;
    if (FProgress && FPosition > FMax)
        FPosition = FMax;
    Repaint();
}

void TKVDBoundlessSlider::SetPosition(int Value)
{
    if (!FProgress || Value < FMin || Value > FMax)
        return;
    FPosition = Value;
    Repaint();
}

void TKVDBoundlessSlider::SetColorBorder(TColor Value)
{
    FColorBorder = Value;
    Repaint();
}

void TKVDBoundlessSlider::SetColorBack(TColor Value)
{
    FColorBack = Value;
    Repaint();
}

void TKVDBoundlessSlider::SetColorThumb(TColor Value)
{
    FColorThumb = Value;
    Repaint();
}

void TKVDBoundlessSlider::SetColorThumbEnd(TColor Value)
{
    FColorThumbEnd = Value;
    Repaint();
}

// SetRun(true) starts the timer again, and the first tick makes the thumb visible.
void TKVDBoundlessSlider::Clear()
{
    FTimer->SetEnabled(false);
    FThumbVisible = false;
    FPosition = 0;
    Repaint();
}

void TKVDBoundlessSlider::ResizeThumb()
{
    if (FAutoThumbLength && FSliderStyle == bsThumbs)
        FThumbLength = (Height() - 4) / 2;
}

int TKVDBoundlessSlider::ThumbGap() const
{
    return std::max((Height() - 4) / 10, 1);
}

// For a bar of 200 pixels, range 0..100 and position 25 the fill is 50 pixels. The product is
// taken in 64 bits so that a wide range cannot overflow it.
int TKVDBoundlessSlider::ProgressWidth(int Width) const
{
    // The fill grows from Min: Position - Min of the range Max - Min (Max stays above Min).
    return static_cast<int>(static_cast<long long>(Width) * (FPosition - FMin) / (FMax - FMin));
}

void TKVDBoundlessSlider::Timer1Timer(TObject*)
{
    FThumbVisible = true;
    FPosition += FInterval;
    if (const TKVDBoundlessSliderSkinData* R = Record())
    {
        const int LeftM = R->ProgressArea.left;
        const int RightM = skin_draw::RectWidth(R->SkinRect) - R->ProgressArea.right;
        // Subtracting the length of the progress area keeps the overshoot, so the speed stays
        // even: with width 200 and margins of 10, position 191 becomes 11.
        if (FPosition > Width() - RightM)
            FPosition -= Width() - RightM - LeftM;
    }
    else
    {
        FThumb.left = FPosition - FThumbLength;
        FThumb.right = FPosition;
        // The wrapped thumb is the same thumb shifted left by the control's width. With width 200,
        // length 30 and position 210 the thumb is 180..210 and the wrapped one -20..10; otherwise
        // it is parked just left of the bar.
        if (FPosition > Width())
        {
            FWrapped.left = FPosition - Width() - FThumbLength;
            FWrapped.right = FPosition - Width();
        }
        else
        {
            FWrapped.left = -FThumbLength;
            FWrapped.right = 0;
        }
        // A gradient thumb restarts once it has left the bar: at width 200, length 30 and interval
        // 2, position 232 leaves the wrapped thumb at 2..32 and the next tick puts the main one
        // there. The group of small thumbs has no wrapped copy and restarts at the left: length
        // 10, gap 2 and three thumbs give -34.
        if (FSliderStyle == bsGradient)
        {
            if (FPosition > Width() + FThumbLength)
                FPosition = FThumbLength;
        }
        else if (FPosition > Width())
            FPosition = 2 - (FThumbLength + ThumbGap()) * FThumbCount;
    }
    Repaint();
}

void TKVDBoundlessSlider::ApplyRegion()
{
    if (!HandleAllocated())
        return;
    // Our regions cover [left, right) x [top, bottom): the control's own size gives the shape
    // that RoundRect(0, 0, Width, Height) outlines.
    SetWindowRgn(Handle(), FBorderStyle == sFlatRoundRect ? CreateRoundRectRgn(0, 0, Width(), Height(), 5, 5) : nullptr,
                 FALSE);
}

void TKVDBoundlessSlider::WMSize(TMessage&)
{
    if (!HandleAllocated())
        return;
    ResizeThumb();
    ApplyRegion();
    CreateThumbBitmap();
    Repaint();
}

void TKVDBoundlessSlider::Dispatch(TMessage& Message)
{
    switch (Message.Msg)
    {
    case WM_SIZE:
        WMSize(Message);
        break;
    case WM_ERASEBKGND:
        // A result of 1 tells Windows that the background is dealt with, which avoids a flash
        // before painting.
        Message.Result = 1;
        break;
    default:
        TspSkinCustomControl::Dispatch(Message);
        break;
    }
}

void TKVDBoundlessSlider::ChangeSkinData()
{
    TspSkinCustomControl::ChangeSkinData();
    if (ComponentState().Contains(csDestroying))
        return;
    CreateThumbBitmap();
}

namespace Kvdboundlessslider
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDBoundlessSlider>("TKVDBoundlessSlider")});
}
} // namespace Kvdboundlessslider
