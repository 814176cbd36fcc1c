/*
 * Keeps the check box's state, turns clicks into state steps and draws the box with its caption. A
 * state set from code goes through SetState, which raises the click itself; a user's click enters
 * at Click, which steps the state through Toggle and then raises the click.
 */
#include "vcl/TCheckBox.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"

namespace
{
constexpr int BoxSize = 13;
}

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TCheckBox::SetState(TCheckBoxState Value)
{
    if (FState == Value)
        return;
    FState = Value;
    Invalidate();
    // FToggling is set while Click steps the state; without this test one user click would raise
    // the click twice.
    if (!ClicksDisabled() && !FToggling)
        TButtonControl::Click();
}

void TCheckBox::Toggle()
{
    switch (FState)
    {
    case cbUnchecked:
        SetState(cbChecked);
        break;
    case cbChecked:
        SetState(FAllowGrayed ? cbGrayed : cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbUnchecked);
        break;
    }
}

void TCheckBox::Click()
{
    // The user's click changes the state, and the state change is the click.
    FToggling = true;
    Toggle();
    FToggling = false;
    TButtonControl::Click();
}

void TCheckBox::Paint()
{
    TCanvas* C = Canvas();
    const TRect Client = ClientRect();
    // A client 17 high leaves (17 - 13) / 2 = 2 pixels above the box.
    const int BoxTop = (Client.Height() - BoxSize) / 2;
    const int BoxLeft = FAlignment == taRightJustify ? 0 : Client.Width() - BoxSize;
    TRect Box(BoxLeft, BoxTop, BoxLeft + BoxSize, BoxTop + BoxSize);
    vcl_stdctrls::DrawSunkenBox(C, Box, FState == cbGrayed || !Enabled() ? clBtnFace : clWindow);
    if (FState != cbUnchecked)
        vcl_stdctrls::DrawCheckMark(C, Box, FState == cbGrayed || !Enabled() ? clGrayText : clWindowText);
    // With the box on the left the text starts at 13 + 4 = 17.
    const int TextX = FAlignment == taRightJustify ? BoxSize + 4 : 1;
    PaintCaption(TextX, Client);
}
