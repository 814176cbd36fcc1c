#pragma once
// The MPEG file object: the formats an MPEG file can be written in.

#include "com/ComObject.h"
#include "media/videofile/QELTamrin3.h"

class CMPEGFile3 : public ComObjectRoot, public IMPEGFile3
{
public:
    using Interfaces = InterfaceList<IMPEGFile3>;

    HRESULT STDMETHODCALLTYPE GetAvailableVideoFormat(LONG index, IUnknown** format) override;
    HRESULT STDMETHODCALLTYPE get_AvailableVideoFormatCount(LONG* count) override;
};
