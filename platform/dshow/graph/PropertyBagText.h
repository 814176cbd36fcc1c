#pragma once
// A text property of a device's property bag ("FriendlyName", "DevicePath"), read the way every
// caller of the device enumerator reads it.

#include "dshow/graph/DeviceEnumInterfaces.h"

#include <optional>
#include <string>

namespace dshow
{
// The text the bag holds under name; nothing when the bag does not hold it or holds no text.
std::optional<std::string> ReadBagText(IPropertyBag* bag, const char* name);
} // namespace dshow
