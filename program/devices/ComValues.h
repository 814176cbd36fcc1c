#pragma once
// Holders of the automation values the device wrappers pass to and take from the capture
// components: a BSTR made from text and freed at the end of the scope, a VARIANT cleared at the
// end of the scope, and a BSTR handed out by a component taken over as text.

#include "com/Bstr.h"
#include "com/Variant.h"
#include "vcl/System.h"

namespace devices
{
class OwnedBstr
{
public:
    explicit OwnedBstr(const String& Text) : FValue(com::StringToBstr(Text)) {}
    ~OwnedBstr() { SysFreeString(FValue); }
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    BSTR Get() const { return FValue; }

private:
    BSTR FValue;
};

class OwnedVariant
{
public:
    OwnedVariant() { VariantInit(&Value); }
    explicit OwnedVariant(VARTYPE Type)
    {
        VariantInit(&Value);
        Value.llVal = 0;
        Value.vt = Type;
    }
    ~OwnedVariant() { VariantClear(&Value); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;

    VARIANT Value;
};

// The text of a BSTR a component handed out, which is freed.
inline String TakeText(BSTR Text)
{
    String Result = com::BstrToString(Text);
    SysFreeString(Text);
    return Result;
}
} // namespace devices
