#pragma once
// Reading and writing the attributes of a `channel` element: integers as decimal text, booleans
// as "True"/"False". A missing attribute, or one whose text is not a value of the type, reads as
// the default given.

#include "vcl/IXMLNode.h"
#include "vcl/System.h"

#include <cstdint>

namespace channelxml
{
String ReadText(IXMLNode* element, const char* name, const String& defaultValue);
// A 32-bit signed integer in decimal; anything else (also a number beyond 32 bits) the default.
std::int32_t ReadInt(IXMLNode* element, const char* name, std::int32_t defaultValue);
// A decimal number 0..255; anything else the default.
std::uint8_t ReadByte(IXMLNode* element, const char* name, std::uint8_t defaultValue);
// "True"/"False" in any letter case, or an integer (non-zero true); anything else the default.
bool ReadBool(IXMLNode* element, const char* name, bool defaultValue);

void WriteText(IXMLNode* element, const char* name, const String& value);
void WriteInt(IXMLNode* element, const char* name, std::int64_t value);
void WriteBool(IXMLNode* element, const char* name, bool value);
} // namespace channelxml
