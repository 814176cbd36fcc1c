#pragma once
// The image file object: a frame of any colour space the media core knows, written as a 24-bit
// BMP through the drawing layer's codec.

#include "com/ComObject.h"
#include "media/image/QELBrolig3.h"

class CBrolig3 : public ComObjectRoot, public IBrolig3
{
public:
    using Interfaces = InterfaceList<IBrolig3>;

    HRESULT STDMETHODCALLTYPE SaveImage2(IUnknown* frame, LONG format, BSTR path, VARIANT_BOOL* success) override;
};
