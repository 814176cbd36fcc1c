/*
 * Keeps one radio button of a parent checked at a time and turns clicks and arrow keys into that
 * check. Both Click and KeyDown end in SetChecked, which stores the state, unchecks the siblings
 * and reports the change as a click. FClicking is shared by Click and SetChecked so that one user
 * action gives one click.
 */
#include "vcl/TRadioButton.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "win/Input.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int DotSize = 13;
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TRadioButton::TurnSiblingsOff()
{
    TWinControl* Owner = Parent();
    if (!Owner)
        return;
    for (int I = 0; I < Owner->ControlCount(); ++I)
        if (auto* Sibling = dynamic_cast<TRadioButton*>(Owner->Controls(I)); Sibling && Sibling != this)
            Sibling->SetChecked(false);
}

void TRadioButton::SetChecked(bool Value)
{
    if (FChecked == Value)
        return;
    FChecked = Value;
    Invalidate();
    // Unchecking ends here, so the SetChecked(false) calls from TurnSiblingsOff neither loop back
    // nor fire a click.
    if (!Value)
        return;
    TurnSiblingsOff();
    // During Click the report is left to Click itself; without the FClicking test it would come
    // twice.
    if (!ClicksDisabled() && !FClicking)
        TButtonControl::Click();
}

void TRadioButton::Click()
{
    if (FChecked)
        return;
    FClicking = true;
    SetChecked(true);
    FClicking = false;
    TButtonControl::Click();
}

void TRadioButton::KeyDown(WORD& Key, TShiftState Shift)
{
    TButtonControl::KeyDown(Key, Shift);
    // The base class ran first and gets Key by reference, so a key it has cleared is no longer an
    // arrow here.
    if (Key != VK_UP && Key != VK_DOWN && Key != VK_LEFT && Key != VK_RIGHT)
        return;
    // Arrows move the check (and the focus) to the next radio button of the group.
    TWinControl* Owner = Parent();
    if (!Owner)
        return;
    std::vector<TRadioButton*> Group;
    for (int I = 0; I < Owner->ControlCount(); ++I)
        if (auto* R = dynamic_cast<TRadioButton*>(Owner->Controls(I)); R && R->CanFocus())
            Group.push_back(R);
    std::sort(Group.begin(), Group.end(),
              [](TRadioButton* A, TRadioButton* B) { return A->TabOrder() < B->TabOrder(); });
    const auto It = std::find(Group.begin(), Group.end(), this);
    if (It == Group.end() || Group.size() < 2)
        return;
    const size_t Index = static_cast<size_t>(It - Group.begin());
    const bool Forward = Key == VK_DOWN || Key == VK_RIGHT;
    // Adding size - 1 steps back without going below zero: in a group of three, Up from index 0
    // gives (0 + 2) % 3 = 2, the last button.
    TRadioButton* Next = Group[(Index + (Forward ? 1 : Group.size() - 1)) % Group.size()];
    Key = 0;
    Next->SetFocus();
    Next->Click();
}

void TRadioButton::Paint()
{
    TCanvas* C = Canvas();
    const TRect Client = ClientRect();
    const int Top = (Client.Height() - DotSize) / 2;
    const int Left = FAlignment == taRightJustify ? 0 : Client.Width() - DotSize;
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(clBtnShadow);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Enabled() ? clWindow : clBtnFace);
    C->Ellipse(Left, Top, Left + DotSize, Top + DotSize);
    if (FChecked)
    {
        C->Pen()->SetColor(Enabled() ? clWindowText : clGrayText);
        C->Brush()->SetColor(Enabled() ? clWindowText : clGrayText);
        // An inset of 4 on each side leaves a 5 pixel dot in the 13 pixel circle.
        C->Ellipse(Left + 4, Top + 4, Left + DotSize - 4, Top + DotSize - 4);
    }
    PaintCaption(FAlignment == taRightJustify ? DotSize + 4 : 1, Client);
}
