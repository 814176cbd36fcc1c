#pragma once
// The image-transform object: takes a script of effect elements, renders them in order onto a
// copy of source picture 0 at the time set, and hands the result out as a new BGRA frame of the
// source's size. The pen, brush and font elements change the paint settings it keeps for the
// drawing effects of this and later scripts. An element it does not know leaves the picture as it
// is.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/image/CorlithsPicture.h"
#include "media/image/QELHarnet3.h"

#include <vector>

class CCorliths : public ComObjectRoot, public ICorliths
{
public:
    using Interfaces = InterfaceList<ICorliths>;

    HRESULT STDMETHODCALLTYPE SetXml(BSTR xml, VARIANT_BOOL* success) override;
    HRESULT STDMETHODCALLTYPE SetTime(double time) override;
    HRESULT STDMETHODCALLTYPE SetSource(LONG index, VARIANT picture) override;
    HRESULT STDMETHODCALLTYPE GetResult(LONG index, VARIANT* picture) override;
    HRESULT STDMETHODCALLTYPE Transform(VARIANT_BOOL* success) override;

private:
    // Used on the thread of its owner (the catalogue's window); no lock.
    std::vector<corliths::Element> FEffects;
    bool FHasScript = false;
    corliths::PaintSettings FPaint;
    double FTime = 0;
    ComPtr<IUnknown> FSources[2];
    ComPtr<IUnknown> FResult;
};
