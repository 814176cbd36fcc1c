#pragma once
// The image view as a model: it keeps its look settings and the picture it was given. It has no
// window of its own; nothing shows it.

#include "com/ComObject.h"
#include "com/Property.h"
#include "media/image/QELSivran3.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CSivran3 : public ComObjectRoot, public ISivran3
{
public:
    using Interfaces = InterfaceList<ISivran3>;

    HRESULT STDMETHODCALLTYPE get_formatWindowStyle(LONG* style) override { return FWindowStyle.Get(style, FLock); }
    HRESULT STDMETHODCALLTYPE put_formatWindowStyle(LONG style) override { return FWindowStyle.Put(style, FLock); }
    HRESULT STDMETHODCALLTYPE get_formatBackColor1(LONG* color) override { return FBackColor1.Get(color, FLock); }
    HRESULT STDMETHODCALLTYPE put_formatBackColor1(LONG color) override { return FBackColor1.Put(color, FLock); }
    HRESULT STDMETHODCALLTYPE get_formatBackColor2(LONG* color) override { return FBackColor2.Get(color, FLock); }
    HRESULT STDMETHODCALLTYPE put_formatBackColor2(LONG color) override { return FBackColor2.Put(color, FLock); }
    HRESULT STDMETHODCALLTYPE get_formatShowBorder(VARIANT_BOOL* show) override { return FShowBorder.Get(show, FLock); }
    HRESULT STDMETHODCALLTYPE put_formatShowBorder(VARIANT_BOOL show) override { return FShowBorder.Put(show, FLock); }
    HRESULT STDMETHODCALLTYPE EndTrack() override;
    HRESULT STDMETHODCALLTYPE SetImage(VARIANT picture) override;
    HRESULT STDMETHODCALLTYPE get_ImageSize(LONG* bytes) override;

private:
    std::mutex FLock; // guarded by FLock: FWindowStyle, FBackColor1, FBackColor2, FShowBorder, FPicture
    com::Property<LONG> FWindowStyle;
    com::Property<LONG> FBackColor1;
    com::Property<LONG> FBackColor2;
    com::Property<bool> FShowBorder{true};
    std::vector<std::uint8_t> FPicture;
};
