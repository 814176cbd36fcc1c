/*
 * Steps a number between two bounds by mouse or arrow key and writes it as text into an associated
 * control. Mouse and key presses both lead to Click, which asks OnChanging, works out the next
 * value and hands it to SetPosition, where the value is clamped, stored, shown and reported.
 * ButtonRect serves both hit testing and painting, so the two halves drawn are the two halves that
 * react.
 */
#include "vcl/TUpDown.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TCanvas.h"
#include "win/Input.h"

#include <algorithm>

TUpDown::TUpDown(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 17, 25);
    SetColor(clBtnFace);
}

void TUpDown::SetAssociate(TWinControl* Value)
{
    FAssociate = Value;
    if (Value)
    {
        // Asks to be told when the control is destroyed, so that Notification can clear the
        // pointer.
        Value->FreeNotification(this);
        // The buttons sit at the right edge of the associated control.
        if (Value->Parent() && Parent() == Value->Parent())
        {
            SetBounds(Value->Left() + Value->Width(), Value->Top(), Width(), Value->Height());
        }
        UpdateAssociate();
    }
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAssociate)
        FAssociate = nullptr;
}

void TUpDown::SetMin(int Value)
{
    FMin = Value;
    // Setting the same position again pulls it into the new range: at position 80, a maximum
    // lowered to 50 gives 50 and fires OnChange.
    SetPosition(FPosition);
}

void TUpDown::SetMax(int Value)
{
    FMax = Value;
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int Value)
{
    // The bounds may be given in either order, while std::clamp needs the lower one first.
    const int Lo = std::min(FMin, FMax);
    const int Hi = std::max(FMin, FMax);
    Value = std::clamp(Value, Lo, Hi);
    if (Value == FPosition)
        return;
    FPosition = Value;
    UpdateAssociate();
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TUpDown::SetOrientation(TUDOrientation Value)
{
    FOrientation = Value;
    Invalidate();
}

void TUpDown::UpdateAssociate()
{
    if (FAssociate)
        FAssociate->SetText(IntToStr(FPosition));
}

void TUpDown::Click(TUDBtnType Button)
{
    bool Allow = true;
    if (OnChanging)
        OnChanging(this, Allow);
    if (Allow)
    {
        const int Lo = std::min(FMin, FMax);
        const int Hi = std::max(FMin, FMax);
        // An overshoot is not carried over: in 0 to 100, position 90 plus 30 gives 0 with FWrap
        // and 100 without it.
        int Next = FPosition + (Button == btNext ? FIncrement : -FIncrement);
        if (Next > Hi)
            Next = FWrap ? Lo : Hi;
        else if (Next < Lo)
            Next = FWrap ? Hi : Lo;
        SetPosition(Next);
    }
    // Fires after a refused or ineffective step too, and after OnChange when the position moved.
    if (OnClick)
        OnClick(this, Button);
}

TRect TUpDown::ButtonRect(TUDBtnType Button) const
{
    if (FOrientation == udVertical)
    {
        // An odd height gives the extra pixel to the lower button: of 25 rows, btNext takes 0 to
        // 11 and btPrev 12 to 24.
        const int Half = Height() / 2;
        return Button == btNext ? TRect(0, 0, Width(), Half) : TRect(0, Half, Width(), Height());
    }
    const int Half = Width() / 2;
    return Button == btNext ? TRect(Half, 0, Width(), Height()) : TRect(0, 0, Half, Height());
}

void TUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && Enabled())
    {
        const TUDBtnType Which = ButtonRect(btNext).Contains(TPoint(X, Y)) ? btNext : btPrev;
        FPressed = Which;
        Invalidate();
        Click(Which);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        FPressed = -1;
        Invalidate();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TUpDown::KeyDown(WORD& Key, TShiftState Shift)
{
    // The base goes first, so a handler that changes Key also changes what is tested below.
    TCustomControl::KeyDown(Key, Shift);
    if (!FArrowKeys)
        return;
    if (Key == VK_UP || Key == VK_RIGHT)
        Click(btNext);
    else if (Key == VK_DOWN || Key == VK_LEFT)
        Click(btPrev);
    else
        return;
    // A zero key counts as consumed, which keeps it from the window's default handling.
    Key = 0;
}

void TUpDown::Paint()
{
    TCanvas* C = Canvas();
    const TColor Arrow = Enabled() ? clBtnText : clGrayText;
    for (TUDBtnType B : {btNext, btPrev})
    {
        TRect R = ButtonRect(B);
        const TRect Area = R;
        vcl_stdctrls::DrawButtonFace(C, R, Color(), FPressed == B);
        using vcl_stdctrls::ArrowDirection;
        const ArrowDirection D = FOrientation == udVertical
                                     ? (B == btNext ? ArrowDirection::Up : ArrowDirection::Down)
                                     : (B == btNext ? ArrowDirection::Right : ArrowDirection::Left);
        vcl_stdctrls::DrawArrow(C, Area, D, Arrow);
    }
}
