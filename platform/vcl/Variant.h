#pragma once
// A value of one of several types that converts to the others on demand: empty, null, integer,
// 64-bit integer, floating-point number, boolean, text, date-time. XML attribute values are
// variants.
//
// Conversions: numbers and booleans convert among themselves (true = -1 as a number, any
// non-zero number is true); text converts to a number when it reads as one (with the format
// settings' decimal separator, or '.'), to a boolean when it is "true"/"false" in any case or a
// number, to a date-time when it is "yyyy-mm-ddThh:nn:ss[.zzz]" or a date/time in the format
// settings' form. Empty converts to 0, false, "" and 1899-12-30. Null and failed conversions
// raise EVariantTypeCastError.

#include "vcl/System.h"
#include "vcl/TDateTime.h"

#include <cstdint>
#include <variant>

enum TVarType : unsigned short
{
    varEmpty = 0x0000,
    varNull = 0x0001,
    varInteger = 0x0003,
    varDouble = 0x0005,
    varDate = 0x0007,
    varBoolean = 0x000B,
    varInt64 = 0x0014,
    varUString = 0x0102
};

class Variant
{
public:
    Variant() = default;
    Variant(int Value) : FValue(Value) {}
    Variant(long Value) : FValue(static_cast<std::int64_t>(Value)) {}
    Variant(long long Value) : FValue(static_cast<std::int64_t>(Value)) {}
    Variant(unsigned Value) : FValue(static_cast<std::int64_t>(Value)) {}
    // Values above the 64-bit signed range are not representable and raise EVariantTypeCastError.
    Variant(unsigned long Value) : FValue(CheckedUnsigned(Value)) {}
    Variant(unsigned long long Value) : FValue(CheckedUnsigned(Value)) {}
    Variant(double Value) : FValue(Value) {}
    Variant(bool Value) : FValue(Value) {}
    Variant(const String& Value) : FValue(Value) {}
    Variant(const char* Value) : FValue(String(Value ? Value : "")) {}
    Variant(TDateTime Value) : FValue(DateBox{Value.Val}) {}

    static Variant Null();
    static Variant Empty() { return Variant(); }

    TVarType VarType() const;
    bool IsNull() const { return std::holds_alternative<NullBox>(FValue); }
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(FValue); }

    int AsInteger() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    bool AsBoolean() const;
    String AsString() const;
    TDateTime AsDateTime() const;

    operator int() const { return AsInteger(); }
    operator std::int64_t() const { return AsInt64(); }
    operator double() const { return AsDouble(); }
    operator bool() const { return AsBoolean(); }
    operator String() const { return AsString(); }
    operator TDateTime() const { return AsDateTime(); }

    // Same type and value.
    bool operator==(const Variant& Other) const { return FValue == Other.FValue; }

private:
    struct NullBox
    {
        bool operator==(const NullBox&) const { return true; }
    };
    struct DateBox
    {
        double Val;
        bool operator==(const DateBox& O) const { return Val == O.Val; }
    };
    static std::int64_t CheckedUnsigned(unsigned long long Value);
    String TypeName() const;
    [[noreturn]] void CastError(const char* Target) const;

    std::variant<std::monostate, NullBox, int, std::int64_t, double, bool, String, DateBox> FValue;
};

// The class library's free functions on variants.
inline bool VarIsNull(const Variant& V)
{
    return V.IsNull();
}
inline bool VarIsEmpty(const Variant& V)
{
    return V.IsEmpty();
}
inline TVarType VarType(const Variant& V)
{
    return V.VarType();
}
// Text of the value; "" for null and empty.
String VarToStr(const Variant& V);
