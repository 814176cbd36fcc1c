/*
 * Exercises BSTRs as narrow strings with their length stored in front of the text, so that zeros
 * inside survive and null counts as empty.
 */
#include "com/Bstr.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
TEST(Bstr, LengthPrefixedAndTerminated)
{
    BSTR text = SysAllocString("Kanal 1");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 7u);
    EXPECT_STREQ(text, "Kanal 1");
    std::uint32_t prefix = 0;
    // A character is one byte here, so text - 4 is where the 32-bit length begins.
    std::memcpy(&prefix, text - 4, 4);
    EXPECT_EQ(prefix, 7u);
    SysFreeString(text);
}

TEST(Bstr, NullReadsAsEmpty)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(com::BstrToString(nullptr), "");
    SysFreeString(nullptr);
}

TEST(Bstr, KeepsEmbeddedZerosAndUtf8)
{
    const char data[] = {'a', '\0', 'b'};
    BSTR text = SysAllocStringLen(data, 3);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(com::BstrToString(text), std::string(data, 3));
    SysFreeString(text);

    BSTR utf8 = com::StringToBstr("Fernseh\xC3\xBC");
    // The ü takes two bytes in UTF-8: eight letters, nine bytes.
    EXPECT_EQ(SysStringByteLen(utf8), 9u);
    // The old string is replaced through the pointer, leaving one to free.
    EXPECT_TRUE(SysReAllocString(&utf8, "neu"));
    EXPECT_EQ(com::BstrToString(utf8), "neu");
    SysFreeString(utf8);

    BSTR zeros = SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(SysStringLen(zeros), 4u);
    EXPECT_EQ(zeros[0], '\0');
    SysFreeString(zeros);
}
} // namespace
