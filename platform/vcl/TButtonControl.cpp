/*
 * Gives focusable buttons their shared input, action and caption handling. A left press takes the
 * focus, Space calls Click, and ActionChange copies an action's checked state through the virtual
 * SetChecked with FClicksDisabled raised.
 */
#include "vcl/TButtonControl.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "vcl/TCustomAction.h"

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(true);
    SetParentColor(true);
}

void TButtonControl::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TCustomControl::ActionChange(Sender, CheckDefaults);
    if (auto* Action = dynamic_cast<TCustomAction*>(Sender))
    {
        // With CheckDefaults set, a control that is already checked keeps its state.
        if (!CheckDefaults || !GetChecked())
        {
            const bool Old = FClicksDisabled;
            FClicksDisabled = true;
            SetChecked(Action->Checked());
            // Restoring the old value, not false, keeps a block set by an outer caller in force.
            FClicksDisabled = Old;
        }
    }
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && CanFocus() && !Focused())
        SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButtonControl::KeyPress(char& Key)
{
    // The inherited handler goes first and may change Key, which then decides whether Space still
    // clicks.
    TCustomControl::KeyPress(Key);
    if (Key == ' ')
    {
        Key = 0;
        Click();
    }
}

void TButtonControl::PaintCaption(int X, const TRect& Bounds)
{
    TCanvas* C = Canvas();
    C->Brush()->SetStyle(bsClear);
    C->Font()->Assign(Font());
    C->Font()->SetColor(vcl_stdctrls::TextColor(this));
    const String Text = Caption();
    // An empty caption is measured as one space, so the focus frame still has a height.
    const TSize Size = C->TextExtent(Text.empty() ? String(" ") : Text);
    const int Y = Bounds.top + (Bounds.Height() - Size.cy) / 2;
    TRect R(X, Y, X + Size.cx, Y + Size.cy);
    C->TextRect(R, Text, TTextFormat{tfSingleLine, tfLeft, tfNoPrefix});
    if (Focused())
    {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color());
        C->DrawFocusRect(TRect(R.left - 1, R.top, R.right + 1, R.bottom));
    }
}
