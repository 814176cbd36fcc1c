#pragma once
// The storyboard's hold on the image-composition component: made by class id when the wrapper is
// made; without the component Exists() is false and nothing is composed.

#include "com/ComPtr.h"

struct IGellow3;

class TGellow3
{
public:
    TGellow3();
    // Tests give a composer of their own.
    explicit TGellow3(IGellow3* Composer);
    ~TGellow3();

    bool Exists() const { return static_cast<bool>(FComposer); }
    // A new frame showing the transition Effect from A to B at Progress (one reference for the
    // caller in *Result); false when there is no component or it made nothing.
    bool ComposeMedia(IUnknown* A, IUnknown* B, IUnknown** Result, double Progress, long Effect);

private:
    ComPtr<IGellow3> FComposer;
};
