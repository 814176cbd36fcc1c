/*
 * Keeps the four points of a selection in order by refusing a bad value instead of clamping it; a
 * refused call changes nothing and sends no notification.
 */
#include "controls/TKVDMTSelection.h"

void TKVDMTSelection::Changed()
{
    if (OnChange)
        OnChange(nullptr);
}

void TKVDMTSelection::SetStart(int Value)
{
    // With UseFade and FadeIn at 20, a start of 15 is taken and 25 refused; without it End is the
    // limit.
    if (Value == FStart || Value > (UseFade ? FFadeIn : FEnd))
        return;
    FStart = Value;
    if (!UseFade)
        FFadeIn = Value;
    Changed();
}

void TKVDMTSelection::SetEnd(int Value)
{
    if (Value == FEnd || Value < (UseFade ? FFadeOut : FStart))
        return;
    FEnd = Value;
    if (!UseFade)
        FFadeOut = Value;
    Changed();
}

void TKVDMTSelection::SetFadeIn(int Value)
{
    if (Value == FFadeIn || !UseFade || Value > FFadeOut)
        return;
    FFadeIn = Value;
    Changed();
}

void TKVDMTSelection::SetFadeOut(int Value)
{
    if (Value == FFadeOut || !UseFade || Value < FFadeIn)
        return;
    FFadeOut = Value;
    Changed();
}

void TKVDMTSelection::Set(int AStart, int AEnd, int AFadeIn, int AFadeOut)
{
    if (!(AStart <= AFadeIn && AFadeIn <= AFadeOut && AFadeOut <= AEnd))
        return;
    FStart = AStart;
    FEnd = AEnd;
    FFadeIn = AFadeIn;
    FFadeOut = AFadeOut;
    Changed();
}
