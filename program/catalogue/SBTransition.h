#pragma once
// The transition of a storyboard item: its effect number (-1: none), duration, enabled flag, hint
// and the cached static preview that the storyboard composes (dropped when Type changes). Setters
// call OnChange (with a null sender) only when the value changes.

#include "com/ComPtr.h"
#include "vcl/Closure.h"
#include "vcl/System.h"

class SBItem;

class SBTransition
{
public:
    int Type() const { return FType; }
    void SetType(int Value);
    double Duration() const { return FDuration; }
    void SetDuration(double Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);

    // The static preview (a video frame), or null.
    IUnknown* Picture() const { return FPicture.Get(); }
    void SetPicture(IUnknown* Value) { FPicture = Value; }

    SBItem* Item = nullptr;
    TNotifyEvent OnChange;

private:
    void Changed();

    int FType = -1;
    double FDuration = 0.0;
    bool FEnabled = true;
    String FHint;
    ComPtr<IUnknown> FPicture;
};
