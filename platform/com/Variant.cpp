#include "com/Variant.h"

#include "com/Dispatch.h"
#include "com/SafeArray.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <variant>

namespace
{
// A number on its way from one variant type to another.
using Number = std::variant<LONGLONG, ULONGLONG, double>;

// Scalar here means anything that is not an array, so the BSTR and interface tags count as well. A
// tag missing from this list is refused by VariantClear and VariantCopy, so a new type must be
// added here and also in their switches if it owns something.
bool IsKnownScalar(VARTYPE vt)
{
    switch (vt)
    {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R8:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_UI1:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
        return true;
    default:
        return false;
    }
}

// Arrays are accepted with byte elements only: 0x2011 (VT_ARRAY | VT_UI1) passes, 0x2003 (VT_ARRAY
// | VT_I4) does not.
bool IsKnownType(VARTYPE vt)
{
    return IsKnownScalar(vt) || vt == (VT_ARRAY | VT_UI1);
}

// Returns a view into the caller's characters, so the text must outlive the result. Only spaces
// and tabs go; a line break stays and later makes ParseNumber refuse the text.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Folds only the ASCII letters A to Z, by hand, so the result does not depend on the process
// locale.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? char(a[i] - 'A' + 'a') : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Reads a text as a number in the C locale: a whole integer first, else a decimal number.
HRESULT ParseNumber(std::string_view text, Number& out)
{
    text = Trim(text);
    if (text.empty())
        return DISP_E_TYPEMISMATCH;
    std::string_view digits = text;
    // std::from_chars accepts a minus sign but no plus, so a leading plus is dropped: "+12" is
    // read as "12".
    if (digits.front() == '+')
        digits.remove_prefix(1);
    const char* end = digits.data() + digits.size();
    // Negative texts are read as signed and the rest as unsigned, which keeps the whole range of
    // both 64-bit types exact: "18446744073709551615" fits ULONGLONG but not LONGLONG. An attempt
    // counts only if it used up the text. "12.5" stops at the point and "18446744073709551616" is
    // out of range, so both go on to the double below.
    if (digits.front() == '-')
    {
        LONGLONG value = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), end, value);
        if (ec == std::errc() && ptr == end)
        {
            out = value;
            return S_OK;
        }
    }
    else
    {
        ULONGLONG value = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), end, value);
        if (ec == std::errc() && ptr == end)
        {
            out = value;
            return S_OK;
        }
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // Tested before the range error, so that trailing characters decide first: "1e999x" is a type
    // mismatch, while "1e999" is an overflow.
    if (ptr != end)
        return DISP_E_TYPEMISMATCH;
    if (ec == std::errc::result_out_of_range)
        return DISP_E_OVERFLOW;
    if (ec != std::errc())
        return DISP_E_TYPEMISMATCH;
    out = value;
    return S_OK;
}

// Picks the alternative that holds the source exactly, leaving range checks to NarrowTo. VT_NULL,
// interfaces and arrays have no numeric value and end in the default branch.
HRESULT ToNumber(const VARIANT& src, Number& out)
{
    switch (src.vt)
    {
    case VT_EMPTY:
        out = LONGLONG(0);
        return S_OK;
    case VT_I2:
        out = LONGLONG(src.iVal);
        return S_OK;
    case VT_I4:
        out = LONGLONG(src.lVal);
        return S_OK;
    case VT_I8:
        out = LONGLONG(src.llVal);
        return S_OK;
    case VT_UI1:
        out = ULONGLONG(src.bVal);
        return S_OK;
    case VT_UI4:
        out = ULONGLONG(src.ulVal);
        return S_OK;
    case VT_UI8:
        out = ULONGLONG(src.ullVal);
        return S_OK;
    case VT_R8:
        out = src.dblVal;
        return S_OK;
    case VT_DATE:
        out = src.date;
        return S_OK;
    case VT_BOOL:
        // Any non-zero boolVal counts as true and becomes -1, the value of VARIANT_TRUE.
        out = LONGLONG(src.boolVal ? -1 : 0);
        return S_OK;
    case VT_BSTR:
        // The temporary string lives until the end of this statement, so the view that ParseNumber
        // works on stays valid.
        return ParseNumber(com::BstrToString(src.bstrVal), out);
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Narrows a number into [lo, hi]; doubles round half to even.
template <class T>
HRESULT NarrowTo(const Number& n, T& out)
{
    if (const auto* d = std::get_if<double>(&n))
    {
        // NaN must be stopped here: it compares false with both limits below and would reach the
        // cast to an integer, which is undefined for it.
        if (!std::isfinite(*d))
            return DISP_E_OVERFLOW;
        // Rounding comes before the range check, so for a BYTE 255.4 becomes 255 and fits, while
        // 255.5 becomes 256 and overflows. Ties go to the even neighbour in the default rounding
        // mode: 2.5 gives 2, 3.5 gives 4.
        const double rounded = std::nearbyint(*d);
        // Compare in long double so that the limits of 64-bit types are exact.
        if (static_cast<long double>(rounded) < static_cast<long double>(std::numeric_limits<T>::min()) ||
            static_cast<long double>(rounded) > static_cast<long double>(std::numeric_limits<T>::max()))
            return DISP_E_OVERFLOW;
        out = static_cast<T>(rounded);
        return S_OK;
    }
    if (const auto* s = std::get_if<LONGLONG>(&n))
    {
        // std::in_range compares the mathematical values, so -1 is out of range for an unsigned T
        // instead of wrapping to a large number.
        if (!std::in_range<T>(*s))
            return DISP_E_OVERFLOW;
        out = static_cast<T>(*s);
        return S_OK;
    }
    const ULONGLONG u = std::get<ULONGLONG>(n);
    if (!std::in_range<T>(u))
        return DISP_E_OVERFLOW;
    out = static_cast<T>(u);
    return S_OK;
}

// Never fails, but integers beyond 2^53 may lose their last digits: 9007199254740993 becomes
// 9007199254740992.
double ToDouble(const Number& n)
{
    if (const auto* d = std::get_if<double>(&n))
        return *d;
    if (const auto* s = std::get_if<LONGLONG>(&n))
        return static_cast<double>(*s);
    return static_cast<double>(std::get<ULONGLONG>(n));
}

// Doubles get at most 15 significant digits without trailing zeros: 0.1 gives "0.1", 2.0 gives
// "2", and 1e15 switches to "1E+15".
std::string NumberText(const Number& n)
{
    char text[64];
    if (const auto* s = std::get_if<LONGLONG>(&n))
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(*s));
    else if (const auto* u = std::get_if<ULONGLONG>(&n))
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(*u));
    else
        std::snprintf(text, sizeof text, "%.15G", std::get<double>(n));
    return text;
}

bool IsZero(const Number& n)
{
    if (const auto* d = std::get_if<double>(&n))
        return *d == 0.0;
    if (const auto* s = std::get_if<LONGLONG>(&n))
        return *s == 0;
    return std::get<ULONGLONG>(n) == 0;
}

// VT_BOOL, VT_EMPTY and VT_DATE are settled before ToNumber, which would accept them all: an empty
// value would turn into "0" and a date into its day count. A VT_BSTR source does not arrive here,
// because Convert copies equal types first. On success the caller owns the BSTR.
HRESULT ToText(const VARIANT& src, USHORT flags, BSTR& out)
{
    std::string text;
    if (src.vt == VT_BOOL)
        text = (flags & VARIANT_ALPHABOOL) ? (src.boolVal ? "True" : "False") : (src.boolVal ? "-1" : "0");
    else if (src.vt == VT_EMPTY)
        text.clear();
    else if (src.vt == VT_DATE)
        return DISP_E_TYPEMISMATCH; // dates have no text form in this layer
    else
    {
        Number n;
        if (const HRESULT hr = ToNumber(src, n); FAILED(hr))
            return hr;
        text = NumberText(n);
    }
    out = com::StringToBstr(text);
    return out ? S_OK : E_OUTOFMEMORY;
}

// The words are tried before the number, so "True" gives true, "0" false, and a text that is
// neither word nor number fails in ToNumber. The number is tested unrounded, so 0.4 is true.
HRESULT ToBool(const VARIANT& src, VARIANT_BOOL& out)
{
    if (src.vt == VT_BSTR)
    {
        const std::string text = com::BstrToString(src.bstrVal);
        if (EqualsNoCase(Trim(text), "true"))
        {
            out = VARIANT_TRUE;
            return S_OK;
        }
        if (EqualsNoCase(Trim(text), "false"))
        {
            out = VARIANT_FALSE;
            return S_OK;
        }
    }
    Number n;
    if (const HRESULT hr = ToNumber(src, n); FAILED(hr))
        return hr;
    out = IsZero(n) ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
}

// Overwrites out without freeing it, so out must hold nothing. On failure it is left as VT_EMPTY,
// which lets the caller clear it in either case.
HRESULT Convert(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT& out)
{
    VariantInit(&out);
    if (src.vt == vt)
        return VariantCopy(&out, &src);
    // VT_NULL converts to nothing but itself, not even to VT_EMPTY; that one case was handled by
    // the copy above.
    if (src.vt == VT_NULL || !IsKnownType(src.vt))
        return IsKnownType(src.vt) ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;

    switch (vt)
    {
    case VT_EMPTY:
        return S_OK;
    case VT_UNKNOWN:
    case VT_DISPATCH:
    {
        if (src.vt != VT_UNKNOWN && src.vt != VT_DISPATCH)
            return DISP_E_TYPEMISMATCH;
        IUnknown* unknown = src.vt == VT_UNKNOWN ? src.punkVal : src.pdispVal;
        // A null interface pointer is carried over as null under the new tag, since there is no
        // object to ask.
        if (!unknown)
        {
            out.vt = vt;
            out.punkVal = nullptr;
            return S_OK;
        }
        void* result = nullptr;
        const HRESULT hr = unknown->QueryInterface(vt == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch, &result);
        if (FAILED(hr))
            return hr == E_NOINTERFACE ? DISP_E_TYPEMISMATCH : hr;
        // QueryInterface has already counted this reference; out takes it over, so no AddRef
        // follows.
        out.vt = vt;
        out.punkVal = static_cast<IUnknown*>(result);
        return S_OK;
    }
    case VT_BSTR:
    {
        BSTR text = nullptr;
        if (const HRESULT hr = ToText(src, flags, text); FAILED(hr))
            return hr;
        out.vt = VT_BSTR;
        out.bstrVal = text;
        return S_OK;
    }
    case VT_BOOL:
    {
        VARIANT_BOOL value = VARIANT_FALSE;
        if (const HRESULT hr = ToBool(src, value); FAILED(hr))
            return hr;
        out.vt = VT_BOOL;
        out.boolVal = value;
        return S_OK;
    }
    default:
        break;
    }

    if (src.vt == VT_UNKNOWN || src.vt == VT_DISPATCH || (src.vt & VT_ARRAY))
        return DISP_E_TYPEMISMATCH;
    // Without this test ToNumber would read a text such as "2.5" as a day count.
    if (src.vt == VT_BSTR && vt == VT_DATE)
        return DISP_E_TYPEMISMATCH; // dates have no text form in this layer
    Number n;
    if (const HRESULT hr = ToNumber(src, n); FAILED(hr))
        return hr;
    HRESULT hr = S_OK;
    switch (vt)
    {
    case VT_I2:
        hr = NarrowTo(n, out.iVal);
        break;
    case VT_I4:
        hr = NarrowTo(n, out.lVal);
        break;
    case VT_I8:
        hr = NarrowTo(n, out.llVal);
        break;
    case VT_UI1:
        hr = NarrowTo(n, out.bVal);
        break;
    case VT_UI4:
        hr = NarrowTo(n, out.ulVal);
        break;
    case VT_UI8:
        hr = NarrowTo(n, out.ullVal);
        break;
    case VT_R8:
        out.dblVal = ToDouble(n);
        break;
    case VT_DATE:
        out.date = ToDouble(n);
        break;
    default:
        return IsKnownType(vt) ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
    }
    // The tag is set only once the value is in place; after an overflow out still says VT_EMPTY.
    if (SUCCEEDED(hr))
        out.vt = vt;
    return hr;
}
} // namespace

// Does not look at the old content, so it suits raw memory; on a variant that still owns something
// it would leak it.
void VariantInit(VARIANTARG* pvarg)
{
    if (!pvarg)
        return;
    std::memset(pvarg, 0, sizeof *pvarg);
    pvarg->vt = VT_EMPTY;
}

// Reads the tag to decide what to free, so the variant must have been initialised. Ending as
// VT_EMPTY makes a second call harmless. When it fails, the tag and the pointer stay in place.
HRESULT VariantClear(VARIANTARG* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    if (!IsKnownType(pvarg->vt))
        return DISP_E_BADVARTYPE;
    HRESULT hr = S_OK;
    switch (pvarg->vt)
    {
    case VT_BSTR:
        SysFreeString(pvarg->bstrVal);
        break;
    case VT_UNKNOWN:
        if (pvarg->punkVal)
            pvarg->punkVal->Release();
        break;
    case VT_DISPATCH:
        if (pvarg->pdispVal)
            pvarg->pdispVal->Release();
        break;
    case VT_ARRAY | VT_UI1:
        hr = SafeArrayDestroy(pvarg->parray);
        if (FAILED(hr))
            return hr; // a locked array stays with the variant
        break;
    default:
        break;
    }
    VariantInit(pvarg);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc)
{
    if (!pvargDest || !pvargSrc)
        return E_INVALIDARG;
    if (pvargDest == pvargSrc)
        return S_OK;
    if (!IsKnownType(pvargSrc->vt))
        return DISP_E_BADVARTYPE;
    // The bitwise copy is complete for plain values. For a BSTR or array the pointer still belongs
    // to the source until the switch replaces it, so the early returns there must not clear copy.
    VARIANT copy = *pvargSrc;
    switch (pvargSrc->vt)
    {
    case VT_BSTR:
        if (pvargSrc->bstrVal)
        {
            // The length is passed explicitly, so zero characters inside the text survive.
            copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        }
        break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
        // Serves VT_DISPATCH too: IDispatch derives from IUnknown and both pointers share the
        // union's storage.
        if (copy.punkVal)
            copy.punkVal->AddRef();
        break;
    case VT_ARRAY | VT_UI1:
        if (pvargSrc->parray)
        {
            if (const HRESULT hr = SafeArrayCopy(pvargSrc->parray, &copy.parray); FAILED(hr))
                return hr;
        }
        break;
    default:
        break;
    }
    // Comes last because it can refuse, for example on a locked array; the finished copy is then
    // freed and the destination keeps its value.
    if (const HRESULT hr = VariantClear(pvargDest); FAILED(hr))
    {
        VariantClear(&copy);
        return hr;
    }
    *pvargDest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt)
{
    if (!pvargDest || !pvarSrc)
        return E_INVALIDARG;
    // Left uninitialised on purpose of Convert, which initialises it first. Using a separate
    // result also allows source and destination to be the same variant. Of the flags, only
    // VARIANT_ALPHABOOL changes anything.
    VARIANT result;
    if (const HRESULT hr = Convert(*pvarSrc, wFlags, vt, result); FAILED(hr))
    {
        VariantClear(&result);
        return hr;
    }
    if (const HRESULT hr = VariantClear(pvargDest); FAILED(hr))
    {
        VariantClear(&result);
        return hr;
    }
    *pvargDest = result;
    return S_OK;
}

namespace com
{
// Like the other Put functions, needs a non-null, initialised variant, because VariantClear acts
// on the tag it finds.
void PutBool(VARIANT* value, bool flag)
{
    VariantClear(value);
    value->vt = VT_BOOL;
    value->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
}

void PutNumber(VARIANT* value, BYTE number)
{
    VariantClear(value);
    value->vt = VT_UI1;
    value->bVal = number;
}

void PutNumber(VARIANT* value, LONG number)
{
    VariantClear(value);
    value->vt = VT_I4;
    value->lVal = number;
}

void PutNumber(VARIANT* value, ULONG number)
{
    VariantClear(value);
    value->vt = VT_UI4;
    value->ulVal = number;
}

// The old value is freed before text is read, so text must not point into the BSTR this variant
// holds.
void PutText(VARIANT* value, std::string_view text)
{
    VariantClear(value);
    value->vt = VT_BSTR;
    value->bstrVal = StringToBstr(text);
}
} // namespace com
