/*
 * Reads one property as text, answering nullopt both for a failed read and for a value other than
 * a BSTR.
 */
#include "dshow/graph/PropertyBagText.h"

#include "com/ValueHolders.h"

namespace dshow
{
std::optional<std::string> ReadBagText(IPropertyBag* bag, const char* name)
{
    com::OwnedVariant value;
    if (FAILED(bag->Read(name, &value.Value, nullptr)) || value.Value.vt != VT_BSTR)
        return std::nullopt;
    return com::BstrToString(value.Value.bstrVal);
}
} // namespace dshow
