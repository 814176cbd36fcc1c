/*
 * Manages AM_MEDIA_TYPE records and the format block and pUnk reference they own. Creating goes
 * through copying, copying through SetFormatBlock and deleting through freeing, so each ownership
 * rule stands in one place. ClearFormatFields only zeroes the owning fields and frees nothing, so
 * it must run after a free or on a record that does not own what its fields point at.
 */
#include "dshow/graph/AmMediaType.h"

#include "com/TaskMemory.h"

#include <cstring>
#include <new>

namespace
{
void ClearFormatFields(AM_MEDIA_TYPE& mt)
{
    mt.cbFormat = 0;
    mt.pbFormat = nullptr;
    mt.pUnk = nullptr;
}
} // namespace

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* pSrc)
{
    void* memory = CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE));
    if (!memory)
        return nullptr;
    auto* mt = new (memory) AM_MEDIA_TYPE{};
    if (pSrc && FAILED(CopyMediaType(mt, pSrc)))
    {
        CoTaskMemFree(mt);
        return nullptr;
    }
    return mt;
}

HRESULT CopyMediaType(AM_MEDIA_TYPE* pDest, const AM_MEDIA_TYPE* pSrc)
{
    if (!pDest || !pSrc)
        return E_POINTER;
    if (pDest == pSrc)
        return S_OK;
    *pDest = *pSrc;
    // The struct assignment copied the source's pointers; without clearing them SetFormatBlock
    // would free the source's block.
    ClearFormatFields(*pDest);
    if (!dshow::SetFormatBlock(*pDest, pSrc->pbFormat, pSrc->pbFormat ? pSrc->cbFormat : 0))
        return E_OUTOFMEMORY;
    pDest->pUnk = pSrc->pUnk;
    if (pDest->pUnk)
        pDest->pUnk->AddRef();
    return S_OK;
}

void FreeMediaType(AM_MEDIA_TYPE& mt)
{
    if (mt.pbFormat)
        CoTaskMemFree(mt.pbFormat);
    if (mt.pUnk)
        mt.pUnk->Release();
    // Zeroed pointers make a second call on the same record do nothing.
    ClearFormatFields(mt);
}

void DeleteMediaType(AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return;
    FreeMediaType(*pmt);
    CoTaskMemFree(pmt);
}

namespace dshow
{
bool SetFormatBlock(AM_MEDIA_TYPE& mt, const void* block, std::size_t size)
{
    // block must not point into mt's present format block, which is gone before the copy is made.
    if (mt.pbFormat)
        CoTaskMemFree(mt.pbFormat);
    mt.pbFormat = nullptr;
    mt.cbFormat = 0;
    if (!block || size == 0)
        return true;
    auto* copy = static_cast<BYTE*>(CoTaskMemAlloc(size));
    if (!copy)
        return false;
    std::memcpy(copy, block, size);
    mt.pbFormat = copy;
    mt.cbFormat = static_cast<ULONG>(size);
    return true;
}

bool MediaTypesEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b)
{
    if (a.majortype != b.majortype || a.subtype != b.subtype || a.formattype != b.formattype ||
        a.cbFormat != b.cbFormat)
        return false;
    if (a.cbFormat == 0)
        return true;
    if (!a.pbFormat || !b.pbFormat)
        return a.pbFormat == b.pbFormat;
    return std::memcmp(a.pbFormat, b.pbFormat, a.cbFormat) == 0;
}
} // namespace dshow
