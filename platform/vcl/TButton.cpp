/*
 * Turns Enter and Escape into clicks, tracks the left mouse button and paints the button to match.
 * The mouse methods keep FPressed up to date for Paint, while CMDialogKey uses IsActive and
 * FCancel to decide whether a key is meant for this button and then calls Click.
 */
#include "vcl/TButton.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomForm.h"
#include "win/Input.h"

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks, csClickEvents, csCaptureMouse, csOpaque});
}

void TButton::SetDefault(bool Value)
{
    FDefault = Value;
    Invalidate();
}

bool TButton::IsActive() const
{
    if (Focused())
        return true;
    if (!FDefault)
        return false;
    TCustomForm* Form = GetParentForm();
    TWinControl* Focus = Form ? Form->ActiveControl() : nullptr;
    // Another focused TButton takes Enter away from the default button; a focused control of some
    // other kind, or no focus at all, leaves it with this one.
    return !dynamic_cast<TButton*>(Focus) || Focus == this;
}

void TButton::Click()
{
    // The result is set first, so code run by the inherited Click can still replace it.
    if (TCustomForm* Form = GetParentForm())
        Form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

void TButton::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGKEY)
        CMDialogKey(Message);
    else
        TButtonControl::Dispatch(Message);
}

void TButton::CMDialogKey(TMessage& Message)
{
    const WPARAM Key = Message.WParam;
    // The set product keeps just Shift, Ctrl and Alt, so an empty result means none of them is
    // held.
    if (((Key == VK_RETURN && IsActive()) || (Key == VK_ESCAPE && FCancel)) && CanFocus() &&
        KeyboardStateToShiftState() * TShiftState{ssShift, ssCtrl, ssAlt} == TShiftState())
    {
        Click();
        Message.Result = 1;
    }
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
    {
        FPressed = true;
        Invalidate();
    }
    TButtonControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y)
{
    if (MouseCapture())
    {
        // Dragging out of the button while the mouse is captured releases its look, and dragging
        // back in presses it again.
        const bool Inside = ClientRect().Contains(TPoint(X, Y));
        if (Inside != FPressed)
        {
            FPressed = Inside;
            Invalidate();
        }
    }
    TButtonControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && FPressed)
    {
        FPressed = false;
        Invalidate();
    }
    TButtonControl::MouseUp(Button, Shift, X, Y);
}

void TButton::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    if (IsActive() || FDefault)
    {
        C->Brush()->SetColor(cl3DDkShadow);
        C->FrameRect(R);
        // The one-pixel frame takes its room from the face: a 75 by 25 button has a 73 by 23 face
        // left.
        R = TRect(R.left + 1, R.top + 1, R.right - 1, R.bottom - 1);
    }
    vcl_stdctrls::DrawButtonFace(C, R, Color(), FPressed);
    C->Font()->Assign(Font());
    C->Font()->SetColor(vcl_stdctrls::TextColor(this));
    C->Brush()->SetStyle(bsClear);
    TRect TextR = R;
    if (FPressed)
        TextR = TRect(R.left + 1, R.top + 1, R.right + 1, R.bottom + 1);
    C->TextRect(TextR, Caption(), TTextFormat{tfSingleLine, tfCenter, tfVerticalCenter, tfNoPrefix});
    if (Focused())
    {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color());
        C->DrawFocusRect(TRect(R.left + 2, R.top + 2, R.right - 2, R.bottom - 2));
    }
}
