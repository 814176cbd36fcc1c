/*
 * Stores each new value before the shared notifier runs, so an OnChange handler reads the new
 * state.
 */
#include "catalogue/SBTransition.h"

void SBTransition::Changed()
{
    if (OnChange)
        OnChange(nullptr);
}

void SBTransition::SetType(int Value)
{
    if (Value == FType)
        return;
    FType = Value;
    // The next paint composes a new preview.
    FPicture = nullptr;
    // The old preview is gone by now, so a handler that paints at once cannot show it.
    Changed();
}

void SBTransition::SetDuration(double Value)
{
    if (Value == FDuration)
        return;
    FDuration = Value;
    Changed();
}

void SBTransition::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Changed();
}

void SBTransition::SetHint(const String& Value)
{
    if (Value == FHint)
        return;
    FHint = Value;
    Changed();
}
