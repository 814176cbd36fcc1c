/*
 * Implements numeric SAFEARRAYs on the C heap. SafeArrayCreate makes a header block and a separate
 * zero-filled data buffer, and SafeArrayDestroy frees both unless a lock is held. Element access
 * goes through SafeArrayPtrOfIndex, which checks the indices and turns them into an address. The
 * data is plain numbers, so elements and whole arrays are copied with memcpy. The header stores
 * its bounds in reverse, and BoundOf maps dimension numbers to that order.
 */
#include "com/SafeArray.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace
{
// Every array is allocated as an ArrayBlock: the element type sits just before the SAFEARRAY the
// caller sees, and fFeatures says so with FADF_HAVEVARTYPE.
constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

struct ArrayBlock
{
    VARTYPE Type;
    SAFEARRAY Array;
};

// Steps back from the SAFEARRAY to the block around it. This holds only for arrays made by
// SafeArrayCreate; a SAFEARRAY built elsewhere has no type in front of it.
ArrayBlock* BlockOf(SAFEARRAY* psa)
{
    return reinterpret_cast<ArrayBlock*>(reinterpret_cast<char*>(psa) - offsetof(ArrayBlock, Array));
}

// Bytes per element; 0 marks a type that is not stored here, which SafeArrayCreate refuses.
ULONG ElementSize(VARTYPE vt)
{
    switch (vt)
    {
    case VT_UI1:
        return 1;
    case VT_I2:
        return 2;
    case VT_I4:
    case VT_UI4:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
        return 8;
    default:
        return 0;
    }
}

// Bound of dimension nDim (1-based) in the reversed storage.
SAFEARRAYBOUND& BoundOf(SAFEARRAY* psa, UINT nDim)
{
    // With 3 dimensions, dimension 1 is in slot 2 and dimension 3 in slot 0. nDim must be within
    // 1..cDims.
    return psa->rgsabound[psa->cDims - nDim];
}

// Multiplies the element counts of all dimensions; false when the product would overflow size_t. A
// dimension with 0 elements makes the count 0.
bool ElementCount(SAFEARRAY* psa, std::size_t& count)
{
    count = 1;
    for (UINT d = 0; d < psa->cDims; ++d)
    {
        const ULONG n = psa->rgsabound[d].cElements;
        // Dividing the limit tests for overflow before multiplying; n is checked first to avoid
        // dividing by zero.
        if (n != 0 && count > std::numeric_limits<std::size_t>::max() / n)
            return false;
        count *= n;
    }
    return true;
}

// Turns an index vector into an element number, not a byte offset; false when an index is out of
// bounds. Example: dimension 1 has 4 elements from 0 and dimension 2 has 3 from 1. Indices (2, 3)
// give offsets 2 and 2 with strides 1 and 4, so cell = 2 + 2 * 4 = 10.
bool CellOffset(SAFEARRAY* psa, const LONG* rgIndices, std::size_t& cell)
{
    cell = 0;
    std::size_t stride = 1;
    for (UINT dim = 1; dim <= psa->cDims; ++dim)
    {
        const SAFEARRAYBOUND& bound = BoundOf(psa, dim);
        // Computed in 64 bits, as the difference of two LONGs may not fit in a LONG.
        const long long offset = static_cast<long long>(rgIndices[dim - 1]) - bound.lLbound;
        if (offset < 0 || offset >= static_cast<long long>(bound.cElements))
            return false;
        cell += static_cast<std::size_t>(offset) * stride;
        stride *= bound.cElements;
    }
    return true;
}
} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound)
{
    const ULONG size = ElementSize(vt);
    if (size == 0 || cDims == 0 || cDims > SAFEARRAY_MAX_DIMS || !rgsabound)
        return nullptr;
    // The braces zero the block, so the array starts with no locks.
    auto* block = new (std::nothrow) ArrayBlock{};
    if (!block)
        return nullptr;
    block->Type = vt;
    SAFEARRAY* psa = &block->Array;
    psa->cDims = static_cast<USHORT>(cDims);
    psa->fFeatures = FADF_HAVEVARTYPE;
    psa->cbElements = size;
    for (UINT d = 0; d < cDims; ++d)
        psa->rgsabound[cDims - 1 - d] = rgsabound[d];
    std::size_t count = 0;
    // The count may fit while the size in bytes does not, so both are checked before allocating.
    if (!ElementCount(psa, count) || count > std::numeric_limits<std::size_t>::max() / size)
    {
        delete block;
        return nullptr;
    }
    // calloc may return null for zero elements, which would look like a failure; an empty array
    // therefore gets room for one.
    psa->pvData = std::calloc(count ? count : 1, size);
    if (!psa->pvData)
    {
        delete block;
        return nullptr;
    }
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    SAFEARRAYBOUND bound{cElements, lLbound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa)
        return S_OK;
    // A holder of SafeArrayAccessData still uses the data pointer, so the array is left intact.
    if (psa->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    std::free(psa->pvData);
    // The allocation began at the ArrayBlock, not at psa, so the block is what must be deleted.
    delete BlockOf(psa);
    return S_OK;
}

// A null source gives a null copy and S_OK. The copy starts unlocked, whatever locks the source
// holds.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut)
        return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!psa)
        return S_OK;
    // Back to caller order, because SafeArrayCreate reverses the bounds again.
    SAFEARRAYBOUND bounds[SAFEARRAY_MAX_DIMS];
    for (UINT dim = 1; dim <= psa->cDims; ++dim)
        bounds[dim - 1] = BoundOf(psa, dim);
    SAFEARRAY* copy = SafeArrayCreate(BlockOf(psa)->Type, psa->cDims, bounds);
    if (!copy)
        return E_OUTOFMEMORY;
    std::size_t count = 0;
    // The result needs no check: SafeArrayCreate already refused bounds whose product overflows.
    ElementCount(psa, count);
    std::memcpy(copy->pvData, psa->pvData, count * psa->cbElements);
    *ppsaOut = copy;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa)
{
    return psa ? psa->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* psa)
{
    return psa ? psa->cbElements : 0;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (!psa || !pvt)
        return E_INVALIDARG;
    *pvt = BlockOf(psa)->Type;
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    if (!psa || !plLbound)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    *plLbound = BoundOf(psa, nDim).lLbound;
    return S_OK;
}

// The upper bound is inclusive: 4 elements from 1 give 4, and an empty dimension from 0 gives -1.
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    if (!psa || !plUbound)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& bound = BoundOf(psa, nDim);
    *plUbound = static_cast<LONG>(static_cast<long long>(bound.lLbound) + bound.cElements - 1);
    return S_OK;
}

// Locks nest, and each needs its own unlock. Here a lock only holds off SafeArrayDestroy; reading
// and writing elements does not look at it.
HRESULT SafeArrayLock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    ++psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa || !ppvData)
        return E_INVALIDARG;
    SafeArrayLock(psa);
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    return SafeArrayUnlock(psa);
}

// Takes no lock, so the pointer is good only until the array is destroyed.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData)
{
    if (!psa || !rgIndices || !ppvData)
        return E_INVALIDARG;
    std::size_t cell = 0;
    if (!CellOffset(psa, rgIndices, cell))
        return DISP_E_BADINDEX;
    *ppvData = static_cast<char*>(psa->pvData) + cell * psa->cbElements;
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!pv)
        return E_INVALIDARG;
    // SafeArrayPtrOfIndex also rejects a null array or index vector. pv must have room for
    // cbElements bytes.
    void* element = nullptr;
    if (const HRESULT hr = SafeArrayPtrOfIndex(psa, rgIndices, &element); FAILED(hr))
        return hr;
    std::memcpy(pv, element, psa->cbElements);
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!pv)
        return E_INVALIDARG;
    void* element = nullptr;
    if (const HRESULT hr = SafeArrayPtrOfIndex(psa, rgIndices, &element); FAILED(hr))
        return hr;
    std::memcpy(element, pv, psa->cbElements);
    return S_OK;
}
