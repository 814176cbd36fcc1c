#pragma once
// One selection of the track bar: a range [Start, End] with a fade-in ramp ending at FadeIn and a
// fade-out ramp starting at FadeOut, kept as Start <= FadeIn <= FadeOut <= End. An edge is refused
// where it would pass its own fade point (UseFade) or the other edge (without it); a fade point is
// checked only against the other fade point, because a dragged edge moves its fade point first and
// itself second. Without UseFade the fade points follow the edges. Every accepted change calls
// OnChange (the track bar repaints).

#include "vcl/Closure.h"

class TKVDMTSelection
{
public:
    int Start() const { return FStart; }
    int End() const { return FEnd; }
    int FadeIn() const { return FFadeIn; }
    int FadeOut() const { return FFadeOut; }

    // Refused when it would pass FadeIn (UseFade) or End (without it).
    void SetStart(int Value);
    // Refused when it would pass FadeOut (UseFade) or Start (without it).
    void SetEnd(int Value);
    // Only with UseFade, and not past the other fade point.
    void SetFadeIn(int Value);
    void SetFadeOut(int Value);
    // All four at once; refused unless start <= fadeIn <= fadeOut <= end.
    void Set(int AStart, int AEnd, int AFadeIn, int AFadeOut);

    bool UseFade = false;
    TNotifyEvent OnChange;
    // A locked edge or fade point is never grabbed with the mouse.
    bool StartLocked = false;
    bool EndLocked = false;
    bool FadeLocked = false;

private:
    void Changed();

    int FStart = 0;
    int FEnd = 0;
    int FFadeIn = 0;
    int FFadeOut = 0;
};
