#pragma once
// The image view as a model: it keeps its look settings and the picture it was given. It has no
// window of its own; nothing shows it.

#include "com/ComObject.h"
#include "media/QELSivran3.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CSivran3 : public ComObjectRoot, public ISivran3
{
public:
    using Interfaces = InterfaceList<ISivran3>;

    HRESULT STDMETHODCALLTYPE get_formatWindowStyle(LONG* style) override;
    HRESULT STDMETHODCALLTYPE put_formatWindowStyle(LONG style) override;
    HRESULT STDMETHODCALLTYPE get_formatBackColor1(LONG* color) override;
    HRESULT STDMETHODCALLTYPE put_formatBackColor1(LONG color) override;
    HRESULT STDMETHODCALLTYPE get_formatBackColor2(LONG* color) override;
    HRESULT STDMETHODCALLTYPE put_formatBackColor2(LONG color) override;
    HRESULT STDMETHODCALLTYPE get_formatShowBorder(VARIANT_BOOL* show) override;
    HRESULT STDMETHODCALLTYPE put_formatShowBorder(VARIANT_BOOL show) override;
    HRESULT STDMETHODCALLTYPE EndTrack() override;
    HRESULT STDMETHODCALLTYPE SetImage(VARIANT picture) override;
    HRESULT STDMETHODCALLTYPE get_ImageSize(LONG* bytes) override;

private:
    std::mutex FLock;
    LONG FWindowStyle = 0;
    LONG FBackColor1 = 0;
    LONG FBackColor2 = 0;
    VARIANT_BOOL FShowBorder = VARIANT_TRUE;
    std::vector<std::uint8_t> FPicture;
};
