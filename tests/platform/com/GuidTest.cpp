/*
 * Converts GUIDs to text and back, once through the helpers in com and once through the platform
 * functions, which differ in what text they accept. The last test turns result codes into
 * messages.
 */
#include "com/Guid.h"
#include "com/HResult.h"
#include "com/TaskMemory.h"
#include "com/Unknown.h"

#include <gtest/gtest.h>

namespace
{
// Being constexpr, a malformed literal would stop the build, and the fields can be checked with
// static_assert.
constexpr GUID Sample = com::MakeGuid("{E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56}");

TEST(Guid, ParsesAtCompileTimeAndFormatsUpperCase)
{
    static_assert(Sample.Data1 == 0xE6DB92BF && Sample.Data2 == 0xF65E && Sample.Data3 == 0x41A0);
    // Data4 holds the last two groups byte by byte in the order of the text, from BF to 56.
    static_assert(Sample.Data4[0] == 0xBF && Sample.Data4[7] == 0x56);
    EXPECT_EQ(com::GuidToString(Sample), "{E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56}");
    EXPECT_EQ(com::GuidToString(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(com::GuidToString(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}");
}

TEST(Guid, TextFormsAcceptedAndRefused)
{
    // Braces are optional but must come in pairs, and letter case does not matter. The refused
    // texts have a digit too few, no closing brace, a wrong separator, a letter that is no hex
    // digit, or nothing at all.
    struct Case
    {
        const char* Text;
        bool Valid;
    } cases[] = {
        {"{e6db92bf-f65e-41a0-bfc9-38c8ac8dea56}", true},
        {"E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56", true},
        {"{E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA5}", false},
        {"{E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56", false},
        {"{E6DB92BFXF65E-41A0-BFC9-38C8AC8DEA56}", false},
        {"{G6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56}", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        GUID guid{};
        EXPECT_EQ(com::GuidFromString(c.Text, guid), c.Valid) << c.Text;
        if (c.Valid)
        {
            EXPECT_EQ(guid, Sample) << c.Text;
        }
    }
}

TEST(Guid, PlatformConversions)
{
    char text[39];
    // 38 characters and the terminator make 39, and the result counts both. One place less writes
    // no partial text but returns 0.
    EXPECT_EQ(StringFromGUID2(Sample, text, 39), 39);
    EXPECT_STREQ(text, "{E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56}");
    EXPECT_EQ(StringFromGUID2(Sample, text, 38), 0);

    CLSID clsid{};
    EXPECT_EQ(CLSIDFromString("{E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56}", &clsid), S_OK);
    EXPECT_EQ(clsid, Sample);
    // Unlike GuidFromString, the platform function insists on the braces.
    EXPECT_EQ(CLSIDFromString("E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), CO_E_CLASSSTRING);

    LPOLESTR owned = nullptr;
    ASSERT_EQ(StringFromCLSID(Sample, &owned), S_OK);
    EXPECT_STREQ(owned, "{E6DB92BF-F65E-41A0-BFC9-38C8AC8DEA56}");
    // The text was allocated for the caller, who frees it with the task allocator.
    CoTaskMemFree(owned);
}

TEST(HResultText, KnownCodesWin32CodesAndUnknownValues)
{
    EXPECT_EQ(com::HResultMessage(E_FAIL), "Unspecified error");
    EXPECT_EQ(com::HResultMessage(E_NOINTERFACE), "No such interface supported");
    EXPECT_EQ(com::HResultMessage(REGDB_E_CLASSNOTREG), "Class not registered");
    EXPECT_EQ(com::HResultMessage(E_INVALIDARG), "The parameter is incorrect.");
    EXPECT_EQ(com::HResultMessage(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)),
              "The system cannot find the file specified.");
    // A code without a known text is shown as eight hex digits.
    EXPECT_EQ(com::HResultMessage(static_cast<HRESULT>(0x8ABC1234)), "Unknown error 0x8ABC1234");
}
} // namespace
