/*
 * Lends out the sample's own buffer without copying, so the pointer holds only until that buffer
 * is reallocated or freed.
 */
#include "media/core/CQELMediaData.h"

#include "com/ObjectMap.h"

QEL_OBJECT_ENTRY_AUTO(CLSID_CQELMediaData, CQELMediaData);

HRESULT STDMETHODCALLTYPE CQELMediaData::GetSampleBytes(const BYTE** data, LONG* size)
{
    if (!data || !size)
        return E_POINTER;
    BYTE* buffer = nullptr;
    get_Buffer(&buffer);
    get_BufferSize(size);
    *data = buffer;
    return S_OK;
}
