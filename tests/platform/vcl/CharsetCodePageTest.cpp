// Text in a font's character set turned into UTF-8.

#include "vcl/CharsetCodePage.h"

#include <gtest/gtest.h>

TEST(CharsetCodePage, BytesOfEachCodePageBecomeUtf8)
{
    struct TCase
    {
        TFontCharset Charset;
        unsigned CodePage;
        const char* Bytes;
        const char* Utf8;
    } Cases[] = {
        {DEFAULT_CHARSET, 1252, "caf\xE9", "caf\xC3\xA9"},
        {ANSI_CHARSET, 1252, "\x80", "\xE2\x82\xAC"},
        {RUSSIAN_CHARSET, 1251, "\xE0\xE1", "\xD0\xB0\xD0\xB1"},
        {EASTEUROPE_CHARSET, 1250, "\x9A", "\xC5\xA1"},
        {128, 932, "\x82\xA0", "\xE3\x81\x82"},
        // Unmapped bytes and a character cut off at the end are replaced, the rest kept.
        {ANSI_CHARSET, 1252, "a\x81z", "a\xEF\xBF\xBDz"},
        {128, 932, "a\x82", "a\xEF\xBF\xBD"},
        {99, 1252, "plain", "plain"},
    };
    for (const TCase& C : Cases)
    {
        EXPECT_EQ(CharsetCodePage(C.Charset), C.CodePage) << int(C.Charset);
        EXPECT_EQ(CharsetTextToUtf8(C.Bytes, C.Charset), C.Utf8) << int(C.Charset) << " " << C.Bytes;
    }
}
