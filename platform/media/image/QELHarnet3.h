#pragma once
// The image-transform component: a script of effect elements (XML text) applied to a source
// picture at a time. The object keeps its state between scripts: the pen, brush and font set by
// one script serve the scripts that follow.

#include "com/Bstr.h"
#include "com/Unknown.h"
#include "com/Variant.h"

struct ICorliths : IUnknown
{
    // Takes the script; success VARIANT_TRUE when it was accepted (well-formed, root
    // "transforms"). A refused script leaves the previous one and the paint settings in place.
    virtual HRESULT STDMETHODCALLTYPE SetXml(BSTR xml, VARIANT_BOOL* success) = 0;
    // The time at which the next Transform renders the script's effects.
    virtual HRESULT STDMETHODCALLTYPE SetTime(double time) = 0;
    // Picture 0 is the one transformed, picture 1 the one the "Image" element draws (VT_UNKNOWN
    // holding a 32-bit BGRA frame of the media core; VT_EMPTY clears it).
    virtual HRESULT STDMETHODCALLTYPE SetSource(LONG index, VARIANT picture) = 0;
    // The last result (index 0) as VT_UNKNOWN: a new BGRA frame of the source's size; the caller
    // takes over the reference. E_FAIL before the first Transform.
    virtual HRESULT STDMETHODCALLTYPE GetResult(LONG index, VARIANT* picture) = 0;
    // Renders the script's effects onto a copy of source 0; success VARIANT_FALSE without a
    // source or script.
    virtual HRESULT STDMETHODCALLTYPE Transform(VARIANT_BOOL* success) = 0;
};
QEL_DECLARE_IID(ICorliths, "{8A4D2C61-3F0B-4E7A-9C15-D62B7E40A9F3}");

inline constexpr CLSID CLSID_Corliths = com::MakeGuid("{C1E5B7A2-6D84-4F39-A0B2-5E9F17C3D864}");
