#pragma once
// Holders of the automation values a caller passes to an interface and takes from it: a BSTR made
// from text and freed at the end of the scope, a VARIANT or a list of them cleared at the end of the
// scope, and a BSTR handed out by a callee taken over as text.

#include "com/Bstr.h"
#include "com/Variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace com
{
class OwnedBstr
{
public:
    explicit OwnedBstr(std::string_view text) : FValue(StringToBstr(text)) {}
    ~OwnedBstr() { SysFreeString(FValue); }
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    BSTR Get() const { return FValue; }

private:
    BSTR FValue;
};

// Value is empty at first, or of the given type with its value zero (the form an out-parameter of
// that type expects); whatever it holds at the end is cleared.
class OwnedVariant
{
public:
    OwnedVariant() { VariantInit(&Value); }
    explicit OwnedVariant(VARTYPE type)
    {
        VariantInit(&Value);
        Value.llVal = 0;
        Value.vt = type;
    }
    ~OwnedVariant() { VariantClear(&Value); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;

    VARIANT Value;
};

// Variants passed together (the arguments of an event), empty at first; whatever they hold at the
// end is cleared.
class OwnedVariantList
{
public:
    explicit OwnedVariantList(std::size_t count) : FValues(count)
    {
        for (VARIANT& value : FValues)
            VariantInit(&value);
    }
    ~OwnedVariantList()
    {
        for (VARIANT& value : FValues)
            VariantClear(&value);
    }
    OwnedVariantList(const OwnedVariantList&) = delete;
    OwnedVariantList& operator=(const OwnedVariantList&) = delete;

    VARIANT& operator[](std::size_t index) { return FValues[index]; }
    VARIANT* Values() { return FValues.data(); }
    UINT Count() const { return static_cast<UINT>(FValues.size()); }

private:
    std::vector<VARIANT> FValues;
};

// The text of a BSTR a callee handed out (null reads as empty), which is freed.
inline std::string TakeText(BSTR text)
{
    std::string result = BstrToString(text);
    SysFreeString(text);
    return result;
}
} // namespace com
