#pragma once
// SAFEARRAY: an array with a number of dimensions, each with its own element count and lower
// bound. This layer stores fixed-size numbers (VT_UI1, VT_I2, VT_I4, VT_UI4, VT_I8, VT_UI8, VT_R8);
// the system passes byte arrays in one dimension and pictures in three ([4][width][height]).
//
// Dimensions are numbered from 1 as passed to SafeArrayCreate; in index vectors, rgIndices[0] is
// the index in dimension 1. Dimension 1 varies fastest in the data: element (i1, i2, i3) lies at
// (i1 - lb1) + n1 * ((i2 - lb2) + n2 * (i3 - lb3)). As on the platform, the bounds in
// SAFEARRAY::rgsabound are kept in reverse order (rgsabound[0] is the last dimension); read them
// with SafeArrayGetLBound/SafeArrayGetUBound.

#include "com/Variant.h"

struct SAFEARRAYBOUND
{
    ULONG cElements;
    LONG lLbound;
};
using LPSAFEARRAYBOUND = SAFEARRAYBOUND*;

// The most dimensions an array can have here.
constexpr USHORT SAFEARRAY_MAX_DIMS = 8;

struct SAFEARRAY
{
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    PVOID pvData;
    SAFEARRAYBOUND rgsabound[SAFEARRAY_MAX_DIMS];
};
using LPSAFEARRAY = SAFEARRAY*;

// Null when the element type is not stored here, cDims is 0 or above SAFEARRAY_MAX_DIMS, or the
// size overflows. The data is zero-filled.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// DISP_E_ARRAYISLOCKED while access is held. Null is allowed.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// DISP_E_BADINDEX for a dimension outside 1..cDims.
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
HRESULT SafeArrayLock(SAFEARRAY* psa);
HRESULT SafeArrayUnlock(SAFEARRAY* psa);
// Locks the array and gives its data; pair with SafeArrayUnaccessData.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
// Copy one element out or in; DISP_E_BADINDEX for an index outside the bounds.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData);
