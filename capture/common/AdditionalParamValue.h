#pragma once
// The value of a named parameter as SetAdditionalParam receives it, read as the name requires: a
// flag, a number or a text. Each reading converts the variant (VariantChangeType); a value that
// does not convert to what the name needs is no value, and the name is then ignored.

#include "com/Variant.h"

#include <optional>
#include <string>

class AdditionalParamValue
{
public:
    explicit AdditionalParamValue(const VARIANT& value) : FValue(value) {}

    std::optional<bool> Flag() const;
    std::optional<ULONG> Number() const;
    std::optional<std::string> Text() const;

private:
    const VARIANT& FValue;
};
