#pragma once
// VARIANT: a tagged value of the automation layer, with the types this system passes
// (VT_EMPTY, VT_I2, VT_I4, VT_R8, VT_DATE, VT_BSTR, VT_DISPATCH, VT_BOOL, VT_UNKNOWN, VT_UI1,
// VT_UI4, VT_I8, VT_UI8 and VT_ARRAY|VT_UI1). A variant owns what it holds: VariantClear frees the
// BSTR, releases the interface, destroys the array.

#include "com/Bstr.h"
#include "com/Unknown.h"

#include <string_view>

struct IDispatch;
struct SAFEARRAY;

using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;
using DATE = double; // days since 30 December 1899, time of day as the fraction

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE
{
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_ARRAY = 0x2000,
};

struct VARIANT
{
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union
    {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        ULONG ulVal;
        ULONGLONG ullVal;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

// Flags of VariantChangeType.
constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
constexpr USHORT VARIANT_ALPHABOOL = 0x02;

// Sets the variant to VT_EMPTY without freeing anything.
void VariantInit(VARIANTARG* pvarg);
// Frees what the variant holds and sets it to VT_EMPTY. DISP_E_BADVARTYPE for a type it does not know.
HRESULT VariantClear(VARIANTARG* pvarg);
// Clears the destination, then makes it a deep copy of the source (BSTR and array copied,
// interface AddRef'd). Source and destination may be the same variant.
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Converts pvarSrc to type vt into pvargDest (which may be the source). Numbers convert with
// rounding half to even and DISP_E_OVERFLOW when out of range; texts are read as numbers in the C
// locale ("True"/"False" also for VT_BOOL) and DISP_E_TYPEMISMATCH when they are not; VT_BOOL
// turns into -1/0 (or "True"/"False" with VARIANT_ALPHABOOL); VT_EMPTY gives 0 or "".
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt);

namespace com
{
// A value written into a caller's variant: what it held is cleared first. A flag goes as VT_BOOL, a
// number as VT_UI1, VT_I4 or VT_UI4 after its type, a text as a new VT_BSTR.
void PutBool(VARIANT* value, bool flag);
void PutNumber(VARIANT* value, BYTE number);
void PutNumber(VARIANT* value, LONG number);
void PutNumber(VARIANT* value, ULONG number);
void PutText(VARIANT* value, std::string_view text);
} // namespace com
