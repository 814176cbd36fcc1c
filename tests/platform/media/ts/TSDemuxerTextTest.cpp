// DVB text fields decode to UTF-8 through the character table their first byte selects.
#include <gtest/gtest.h>

#include "media/ts/DvbText.h"

namespace
{
// Checks the two text decoders byte for byte against expected UTF-8. DVB fields go through Decode,
// which passes a string's bytes and length to DecodeDvbText; UTF-16 names go straight to
// DecodeUtf16Be. The tests share no state.
std::string Decode(const std::string& bytes)
{
    return media::DecodeDvbText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
} // namespace

TEST(TSDemuxerTextTest, CharacterTablesDecodeToUtf8)
{
    struct Case
    {
        const char* What;
        // Holds zero bytes too, so rows containing them give the length explicitly; a bare literal
        // would end at the first zero.
        std::string Bytes;
        std::string Utf8;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: "\xC2"
    // joined to "Ecole" would read the E as part of the number. In the first UCS-2 row, 0x11
    // selects the table and the pairs 04 1C, 00 69, 20 AC give М, i, €.
    const Case cases[] = {
        {"plain ASCII in the default table", "Tagesschau", "Tagesschau"},
        {"ISO 6937 diacritics compose",
         "M\xC8unchen \xC2"
         "Ecole \xCF"
         "Cesk\xC2"
         "a",
         "München École Česká"},
        {"ISO 6937 mark before a letter it has no form for", "\xC8q", "q\xCC\x88"},
        {"ISO 6937 mark at the end is dropped", "ab\xC8", "ab"},
        {"ISO 6937 single characters", "\xE9\xFB\xA3\xD3", "Øß£©"},
        {"ISO 8859-5 (0x01)", "\x01\xBC\xDE\xE1\xDA\xD2\xD0", "Москва"},
        {"ISO 8859-7 (0x03)", "\x03\xE1\xE2\xE3", "αβγ"},
        {"ISO 8859-9 through 0x10", std::string("\x10\x00\x09\xDE\xFD", 5), "Şı"},
        {"ISO 8859-15 (0x0B) euro", "\x0B\xA4 5", "€ 5"},
        {"0x10 selecting a missing part reads the default table",
         std::string("\x10\x00\x0C"
                     "ab",
                     5),
         "ab"},
        {"UCS-2 (0x11)", std::string("\x11\x04\x1C\x00\x69\x20\xAC", 7), "Мi€"},
        {"UCS-2 odd trailing byte dropped", std::string("\x11\x00\x41\x00", 4), "A"},
        {"UTF-8 (0x15)",
         "\x15Gr\xC3\xBC\xC3\x9F"
         "e",
         "Grüße"},
        {"UTF-8 malformed bytes replaced",
         "\x15"
         "a\xC3(\xFF",
         "a\xEF\xBF\xBD(\xEF\xBF\xBD"},
        {"emphasis codes dropped, line break kept",
         "\x86"
         "Film\x87\x8A"
         "Teil 2",
         "Film\nTeil 2"},
        {"control codes in UTF-8 form",
         "\x15"
         "a\xEE\x82\x86"
         "b\xEE\x82\x8A"
         "c",
         "ab\nc"},
        {"control codes in UCS-2 form", std::string("\x11\xE0\x86\x00\x41\xE0\x8A\x00\x42", 9), "A\nB"},
        {"selector alone", "\x15", ""},
        {"0x1F encoding id skipped",
         std::string("\x1F\x01"
                     "ab",
                     4),
         "ab"},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and What names the row.
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.Bytes), c.Utf8) << c.What;
}

TEST(TSDemuxerTextTest, AtscNamesAreUtf16)
{
    // Seven big-endian units; the three zero units of padding must not appear in the result.
    const uint8_t name[14] = {0, 'W', 0, 'N', 0, 'Y', 0x00, 0xE9, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(media::DecodeUtf16Be(name, sizeof name), "WNYé");
    // D83D DE00 combine to U+1F600; the lone DC00 becomes U+FFFD.
    const uint8_t surrogates[6] = {0xD8, 0x3D, 0xDE, 0x00, 0xDC, 0x00}; // a pair, then a lone low half
    EXPECT_EQ(media::DecodeUtf16Be(surrogates, sizeof surrogates), "\xF0\x9F\x98\x80\xEF\xBF\xBD");
}
