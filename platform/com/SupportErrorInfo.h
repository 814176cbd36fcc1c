#pragma once
// ISupportErrorInfo: an object says for which of its interfaces it may leave error information
// (S_OK) and for which not (S_FALSE).

#include "com/Unknown.h"

struct ISupportErrorInfo : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) = 0;
};
QEL_DECLARE_IID(ISupportErrorInfo, "{DF0B3D60-548F-101B-8E65-08002B2BD119}");
