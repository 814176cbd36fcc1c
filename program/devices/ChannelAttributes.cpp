/*
 * Moves attribute values between an XML element and C++ types by way of text. The typed readers
 * share AttributeText, so a missing attribute and unusable text both end in the caller's default.
 * The writers pass text variants, in forms the matching readers accept.
 */
#include "devices/ChannelAttributes.h"

#include "vcl/SysUtilsConvert.h"

#include <strings.h>

namespace channelxml
{
namespace
{
// The attribute's text; false when it is missing.
bool AttributeText(IXMLNode* element, const char* name, String& text)
{
    const Variant value = element->GetAttribute(name);
    // text is left as it was on this path; callers then use their default.
    if (VarIsNull(value) || VarIsEmpty(value))
        return false;
    text = VarToStr(value);
    return true;
}
} // namespace

String ReadText(IXMLNode* element, const char* name, const String& defaultValue)
{
    String text;
    return AttributeText(element, name, text) ? text : defaultValue;
}

std::int32_t ReadInt(IXMLNode* element, const char* name, std::int32_t defaultValue)
{
    String text;
    int value = 0;
    if (AttributeText(element, name, text) && TryStrToInt(text, value))
        return value;
    return defaultValue;
}

std::uint8_t ReadByte(IXMLNode* element, const char* name, std::uint8_t defaultValue)
{
    String text;
    int value = 0;
    // The range is tested before the narrowing cast: "256" gives the default instead of wrapping
    // to 0.
    if (AttributeText(element, name, text) && TryStrToInt(text, value) && value >= 0 && value <= 255)
        return static_cast<std::uint8_t>(value);
    return defaultValue;
}

bool ReadBool(IXMLNode* element, const char* name, bool defaultValue)
{
    String text;
    if (!AttributeText(element, name, text))
        return defaultValue;
    if (strcasecmp(text.c_str(), "true") == 0)
        return true;
    if (strcasecmp(text.c_str(), "false") == 0)
        return false;
    int value = 0;
    // Reached when neither word matched: "2" gives true, "0" false, "yes" the default.
    return TryStrToInt(text, value) ? value != 0 : defaultValue;
}

void WriteText(IXMLNode* element, const char* name, const String& value)
{
    element->SetAttribute(name, Variant(value));
}

void WriteInt(IXMLNode* element, const char* name, std::int64_t value)
{
    element->SetAttribute(name, Variant(IntToStr(value)));
}

void WriteBool(IXMLNode* element, const char* name, bool value)
{
    element->SetAttribute(name, Variant(String(value ? "True" : "False")));
}
} // namespace channelxml
