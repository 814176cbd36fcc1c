#pragma once
// The image view: a control that shows a sequence of pictures. The file player panel keeps one
// behind its player, sets its look and clears it; it never shows it.

#include "com/Unknown.h"
#include "com/Variant.h"

struct ISivran3 : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_formatWindowStyle(LONG* style) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_formatWindowStyle(LONG style) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_formatBackColor1(LONG* color) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_formatBackColor1(LONG color) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_formatBackColor2(LONG* color) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_formatBackColor2(LONG color) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_formatShowBorder(VARIANT_BOOL* show) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_formatShowBorder(VARIANT_BOOL show) = 0;
    // Ends the current track of pictures.
    virtual HRESULT STDMETHODCALLTYPE EndTrack() = 0;
    // The picture to show, as the bytes of an image file (VT_ARRAY | VT_UI1); an empty array or
    // an empty variant clears it.
    virtual HRESULT STDMETHODCALLTYPE SetImage(VARIANT picture) = 0;
    // Bytes of the picture it holds (0: none).
    virtual HRESULT STDMETHODCALLTYPE get_ImageSize(LONG* bytes) = 0;
};
QEL_DECLARE_IID(ISivran3, "{7DA84D47-4EB8-47B3-A3FF-8588833B8154}");

inline constexpr CLSID CLSID_Sivran3 = com::MakeGuid("{1FD34AAA-D9D9-4F96-9D92-DA90731B8BC0}");
