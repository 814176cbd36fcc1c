/*
 * Sends the three readings through one converting helper, so they differ only in the target type
 * and the variant field they read.
 */
#include "common/AdditionalParamValue.h"

#include "com/ValueHolders.h"

namespace
{
template <class T, class Read>
std::optional<T> Convert(const VARIANT& value, VARTYPE vt, Read read)
{
    com::OwnedVariant converted;
    // A failed conversion gives no value, not a default: -1 does not fit VT_UI4, so Number() is
    // empty.
    if (FAILED(VariantChangeType(&converted.Value, &value, 0, vt)))
        return std::nullopt;
    return read(converted.Value);
}
} // namespace

std::optional<bool> AdditionalParamValue::Flag() const
{
    return Convert<bool>(FValue, VT_BOOL, [](const VARIANT& v) { return v.boolVal != VARIANT_FALSE; });
}

std::optional<ULONG> AdditionalParamValue::Number() const
{
    return Convert<ULONG>(FValue, VT_UI4, [](const VARIANT& v) { return v.ulVal; });
}

std::optional<std::string> AdditionalParamValue::Text() const
{
    return Convert<std::string>(FValue, VT_BSTR, [](const VARIANT& v) { return com::BstrToString(v.bstrVal); });
}
