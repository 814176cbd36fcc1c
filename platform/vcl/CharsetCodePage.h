#pragma once
// Text in a font's character set: the code page each character set stands for (the platform's
// table: ANSI and DEFAULT are Windows-1252, RUSSIAN 1251, EASTEUROPE 1250, SHIFTJIS 932 ...) and
// the conversion of bytes in that code page to the program's UTF-8 text, through iconv.

#include "vcl/GraphicsTypes.h"
#include "vcl/System.h"

#include <string_view>

// The Windows code page of a character set; 1252 for a character set the table does not know.
unsigned CharsetCodePage(TFontCharset Charset);
// Bytes in the code page of Charset as UTF-8. A byte (or byte sequence) the code page does not
// map, and an incomplete multi-byte character at the end, each become U+FFFD.
String CharsetTextToUtf8(std::string_view Bytes, TFontCharset Charset);
