/*
 * Checks the VARIANT functions: conversion between types, deep copying and clearing. Small
 * builders make source values and Show turns a result into text, so that one table can hold
 * conversions of many types with their expected outcome. The later tests cover conversion in place
 * and who owns the string, interface or array a variant holds, the interface being followed
 * through its reference count.
 */
#include "com/Variant.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/SafeArray.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
// Sets the type alone; for a type that carries a value the caller must fill in the matching member
// before the variant is used.
VARIANT Make(VARTYPE vt)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}
VARIANT I4(LONG x)
{
    VARIANT v = Make(VT_I4);
    v.lVal = x;
    return v;
}
VARIANT R8(double x)
{
    VARIANT v = Make(VT_R8);
    v.dblVal = x;
    return v;
}
VARIANT Bool(bool x)
{
    VARIANT v = Make(VT_BOOL);
    // VARIANT_TRUE is -1, not 1, which is why the table expects "bool:-1" and the number -1 for
    // true.
    v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
VARIANT UI8(ULONGLONG x)
{
    VARIANT v = Make(VT_UI8);
    v.ullVal = x;
    return v;
}
VARIANT Text(const char* x)
{
    VARIANT v = Make(VT_BSTR);
    // The variant owns this string, so whoever receives it must pass it to VariantClear or convert
    // it in place.
    v.bstrVal = SysAllocString(x);
    return v;
}

// Reads a converted value back as text for comparison.
std::string Show(const VARIANT& v)
{
    switch (v.vt)
    {
    case VT_EMPTY:
        return "empty";
    case VT_I2:
        return "i2:" + std::to_string(v.iVal);
    case VT_I4:
        return "i4:" + std::to_string(v.lVal);
    case VT_I8:
        return "i8:" + std::to_string(v.llVal);
    case VT_UI1:
        return "ui1:" + std::to_string(v.bVal);
    case VT_UI4:
        return "ui4:" + std::to_string(v.ulVal);
    case VT_UI8:
        return "ui8:" + std::to_string(v.ullVal);
    case VT_R8:
        // std::to_string writes six decimals (0.1 gives "r8:0.100000"); no row converts to VT_R8,
        // so this form shows up in labels only.
        return "r8:" + std::to_string(v.dblVal);
    case VT_BOOL:
        return "bool:" + std::to_string(v.boolVal);
    case VT_BSTR:
        return "bstr:" + com::BstrToString(v.bstrVal);
    default:
        return "vt:" + std::to_string(v.vt);
    }
}

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, and the text "1.5" gives 2. A
// value that does not fit is an overflow, not cut down: 256 to VT_UI1 or -1 to VT_UI4. Text that
// is no number, the empty text included, is a type mismatch, while VT_EMPTY converts to 0. Any
// number but zero becomes true.
TEST(Variant, ChangeTypeTable)
{
    struct Case
    {
        VARIANT Source;
        VARTYPE Target;
        USHORT Flags;
        HRESULT Result;
        std::string Expected;
    } cases[] = {
        {Text("0"), VT_UI4, 0, S_OK, "ui4:0"},
        {Text(" 42 "), VT_I4, 0, S_OK, "i4:42"},
        {Text("-7"), VT_I2, 0, S_OK, "i2:-7"},
        {Text("1.5"), VT_I4, 0, S_OK, "i4:2"},
        {Text("abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
        {Text(""), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
        {Text("70000"), VT_I2, 0, DISP_E_OVERFLOW, ""},
        {Text("18446744073709551615"), VT_UI8, 0, S_OK, "ui8:18446744073709551615"},
        {Text("True"), VT_BOOL, 0, S_OK, "bool:-1"},
        {Text("false"), VT_BOOL, 0, S_OK, "bool:0"},
        {Text("3"), VT_BOOL, 0, S_OK, "bool:-1"},
        {I4(-1), VT_UI4, 0, DISP_E_OVERFLOW, ""},
        {I4(255), VT_UI1, 0, S_OK, "ui1:255"},
        {I4(256), VT_UI1, 0, DISP_E_OVERFLOW, ""},
        {I4(5), VT_BOOL, 0, S_OK, "bool:-1"},
        {I4(-12), VT_BSTR, 0, S_OK, "bstr:-12"},
        {R8(2.5), VT_I4, 0, S_OK, "i4:2"},
        {R8(3.5), VT_I4, 0, S_OK, "i4:4"},
        {R8(-0.5), VT_I4, 0, S_OK, "i4:0"},
        {R8(0.1), VT_BSTR, 0, S_OK, "bstr:0.1"},
        {R8(1e300), VT_I8, 0, DISP_E_OVERFLOW, ""},
        {Bool(true), VT_I4, 0, S_OK, "i4:-1"},
        {Bool(true), VT_BSTR, 0, S_OK, "bstr:-1"},
        {Bool(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK, "bstr:False"},
        {UI8(std::numeric_limits<ULONGLONG>::max()), VT_BSTR, 0, S_OK, "bstr:18446744073709551615"},
        {UI8(std::numeric_limits<ULONGLONG>::max()), VT_I8, 0, DISP_E_OVERFLOW, ""},
        {Make(VT_EMPTY), VT_I4, 0, S_OK, "i4:0"},
        {Make(VT_EMPTY), VT_BSTR, 0, S_OK, "bstr:"},
        {I4(1), VT_UNKNOWN, 0, DISP_E_TYPEMISMATCH, ""},
    };
    for (Case& c : cases)
    {
        // Names the row in a failure message, such as "bstr:abc -> 3" for the text "abc" to VT_I4.
        const std::string label = Show(c.Source) + " -> " + std::to_string(c.Target);
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(VariantChangeType(&out, &c.Source, c.Flags, c.Target), c.Result) << label;
        // A failed conversion must leave the target empty, so a caller finds no half-made value in
        // it.
        if (c.Result == S_OK)
            EXPECT_EQ(Show(out), c.Expected) << label;
        else
            EXPECT_EQ(out.vt, VT_EMPTY) << label;
        VariantClear(&out);
        // Frees the strings that Text allocated for the table.
        VariantClear(&c.Source);
    }
}

TEST(Variant, ChangeTypeInPlaceReplacesTheText)
{
    VARIANT v = Text("17");
    // Source and target are the same variant, so the number has to be read from the text before
    // the text is freed.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_UI4), S_OK);
    EXPECT_EQ(v.vt, VT_UI4);
    EXPECT_EQ(v.ulVal, 17u);
}

// Adds nothing to the base classes: the test below needs only an object whose references it can
// count.
class Counted : public ComObjectRoot, public IUnknown
{
public:
    using Interfaces = InterfaceList<IUnknown>;
};

TEST(Variant, CopyIsDeepAndClearFreesEverything)
{
    ComObject<Counted>* raw = nullptr;
    ASSERT_EQ(ComObject<Counted>::CreateInstance(&raw), S_OK);
    // CreateInstance leaves no reference for raw, as the count of 4 below shows; this holder is
    // what keeps the object alive.
    ComPtr<IUnknown> object(raw->GetUnknown());

    VARIANT unknown = Make(VT_UNKNOWN);
    unknown.punkVal = object.Get();
    // A variant owns one reference to its object, and VariantClear gives it back; storing the
    // pointer does not take one.
    object->AddRef();
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &unknown), S_OK);
    EXPECT_EQ(copy.punkVal, object.Get());
    EXPECT_EQ(object->AddRef(), 4u); // holder, two variants, this call
    object->Release();

    VARIANT text = Text("abc");
    ASSERT_EQ(VariantCopy(&copy, &text), S_OK); // releases the interface it held first
    // Each variant needs a string of its own, since each is cleared separately at the end.
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(com::BstrToString(copy.bstrVal), "abc");
    // Copying a variant onto itself must not free the text first.
    EXPECT_EQ(VariantCopy(&text, &text), S_OK);

    VARIANT bytes = Make(VT_ARRAY | VT_UI1);
    bytes.parray = SafeArrayCreateVector(VT_UI1, 0, 3);
    // Marks the last of the three elements, so the check on the copy shows that the contents came
    // along and not just the array's shape.
    static_cast<BYTE*>(bytes.parray->pvData)[2] = 9;
    ASSERT_EQ(VariantCopy(&copy, &bytes), S_OK);
    ASSERT_NE(copy.parray, bytes.parray);
    EXPECT_EQ(static_cast<BYTE*>(copy.parray->pvData)[2], 9);

    for (VARIANT* v : {&unknown, &copy, &text, &bytes})
    {
        EXPECT_EQ(VariantClear(v), S_OK);
        EXPECT_EQ(v->vt, VT_EMPTY);
    }
    // The holder and this call: the copy gave its reference back when the text replaced it, the
    // other variant when it was cleared.
    EXPECT_EQ(object->AddRef(), 2u);
    object->Release();

    // An unsupported type has to be reported as an error, not passed over as if it had been
    // cleared.
    VARIANT bad = Make(0x7FF);
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
}
} // namespace
