#pragma once
// The image-composition component: a transition from one picture to another by effect number.

#include "com/Unknown.h"

// Effect numbers of ComposeMedia; any other number cross-fades.
enum Gellow3Effect : LONG
{
    geCrossFade = 0,
    geWipeLeft = 1,  // B comes in from the left edge
    geWipeRight = 2, // from the right edge
    geWipeUp = 3,    // from the bottom edge upwards
    geWipeDown = 4,  // from the top edge downwards
    geSlideLeft = 5, // B slides in from the right pushing A out to the left
    geSlideRight = 6,
};

struct IGellow3 : IUnknown
{
    // A new 32-bit BGRA frame of A's size showing the transition from A to B at progress (held to
    // 0..1); B is fitted to A's size. E_INVALIDARG when a picture is missing or not a frame.
    virtual HRESULT STDMETHODCALLTYPE ComposeMedia(IUnknown* pictureA, IUnknown* pictureB, IUnknown** result,
                                                   double progress, LONG effect) = 0;
};
QEL_DECLARE_IID(IGellow3, "{3F6A9D12-B47C-4E85-8D21-0A7C59E6F4B8}");

inline constexpr CLSID CLSID_Gellow3 = com::MakeGuid("{E27C4B90-15AD-4F63-B8E4-C93D0F6A2751}");
