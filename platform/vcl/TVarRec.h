/*
 * Implicit constructors turn an argument into a tagged value: the overload picked at compile time
 * sets the kind and fills the field that fits it. The accessors do not check the kind, so a reader
 * must ask Kind first; fields the kind does not use stay zero, false or empty.
 */
#pragma once
// One argument of Format: an integer, a floating-point number, text, a character, a boolean or
// a pointer, remembered with its kind so that Format can check it against its specifier.

#include "vcl/System.h"

#include <cstdint>
#include <type_traits>

class TVarRec
{
public:
    enum TKind
    {
        vtInteger,
        vtExtended,
        vtString,
        vtChar,
        vtBoolean,
        vtPointer
    };

    // Leaves bool and char to their own kinds. An unsigned 64-bit value keeps its bits, so the
    // largest one is stored as -1 and IsUnsigned tells how to read it.
    template <class T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>, int> = 0>
    TVarRec(T Value) : FKind(vtInteger), FInt(static_cast<std::int64_t>(Value)), FUnsigned(std::is_unsigned_v<T>)
    {}
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    TVarRec(T Value) : FKind(vtInteger), FInt(static_cast<std::int64_t>(Value))
    {}
    TVarRec(double Value) : FKind(vtExtended), FFloat(Value) {}
    TVarRec(float Value) : FKind(vtExtended), FFloat(Value) {}
    TVarRec(long double Value) : FKind(vtExtended), FFloat(static_cast<double>(Value)) {}
    TVarRec(const String& Value) : FKind(vtString), FString(Value) {}
    // A null pointer becomes empty text.
    TVarRec(const char* Value) : FKind(vtString), FString(Value ? Value : "") {}
    TVarRec(char Value) : FKind(vtChar), FString(1, Value) {}
    TVarRec(bool Value) : FKind(vtBoolean), FInt(Value) {}
    TVarRec(const void* Value)
        : FKind(vtPointer), FInt(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(Value)))
    {}

    TKind Kind() const { return FKind; }
    std::int64_t AsInteger() const { return FInt; }
    bool IsUnsigned() const { return FUnsigned; }
    double AsFloat() const { return FFloat; }
    const String& AsString() const { return FString; }

private:
    TKind FKind;
    std::int64_t FInt = 0;
    bool FUnsigned = false;
    double FFloat = 0;
    String FString;
};
