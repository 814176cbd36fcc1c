#pragma once
// The image-composition object: a transition from picture A to picture B at a progress, by effect
// number (Gellow3Effect: cross-fade, four wipes, two slides; other numbers cross-fade).

#include "com/ComObject.h"
#include "media/image/QELGellow3.h"

class CGellow3 : public ComObjectRoot, public IGellow3
{
public:
    using Interfaces = InterfaceList<IGellow3>;

    HRESULT STDMETHODCALLTYPE ComposeMedia(IUnknown* pictureA, IUnknown* pictureB, IUnknown** result, double progress,
                                           LONG effect) override;
};
