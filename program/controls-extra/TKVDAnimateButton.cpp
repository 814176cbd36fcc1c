/*
 * Holds the hot and selected flags of one button and moves its fade level; the callback lets the
 * owner react to a changed flag.
 */
#include "controls-extra/TKVDAnimateButton.h"

#include "gdi/GdiPlusBitmap.h"

TKVDAnimateButton::TKVDAnimateButton(TChangeEvent OnChange) : FOnChange(std::move(OnChange)) {}

TKVDAnimateButton::~TKVDAnimateButton() = default;

void TKVDAnimateButton::SetHot(bool Value)
{
    // An unchanged value ends here, which also ends the recursion when the owner's callback clears
    // another button's flag.
    if (Value == FHot || !Enabled)
        return;
    FHot = Value;
    if (FOnChange)
        FOnChange(this, 0);
}

void TKVDAnimateButton::SetSelected(bool Value)
{
    if (Value == FSelected)
        return;
    // Flag, state and level are stored before the callback, because the owner lays out its buttons
    // from them.
    FSelected = Value;
    State = Value ? 4 : 2;
    Level = 0;
    if (FOnChange)
        FOnChange(this, 1);
}

void TKVDAnimateButton::Step(double Increment)
{
    if (State == 0)
    {
        Level += Increment;
        // Steps of 1 / AnimationStep add up to a hair below 1 in binary: the fade still ends
        // after AnimationStep of them.
        if (Level >= 1 - 1e-9)
        {
            State = 3;
            Level = 1;
        }
    }
    else if (State == 1)
    {
        Level -= Increment;
        if (Level <= 1e-9)
        {
            State = 2;
            Level = 0;
        }
    }
}
