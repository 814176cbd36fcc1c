/*
 * Checks how OleCreatePropertyFrame answers: no pages is a success with nothing to do, a page
 * count without a page array is a pointer error, and real pages go to the installed handler, or
 * give E_NOTIMPL while none is installed.
 */
#include "com/PropertyPages.h"

#include <gtest/gtest.h>

namespace
{
constexpr CLSID SomePage = com::MakeGuid("{7A1E2C33-4B5D-4E6F-8091-A2B3C4D5E6F7}");

TEST(PropertyFrame, NoPagesNothingToShowOtherwiseTheInstalledFrame)
{
    CLSID pages[1] = {SomePage};
    EXPECT_EQ(OleCreatePropertyFrame(nullptr, 230, 30, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr), S_OK);
    EXPECT_EQ(OleCreatePropertyFrame(nullptr, 230, 30, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr), E_POINTER);
    EXPECT_EQ(OleCreatePropertyFrame(nullptr, 230, 30, nullptr, 0, nullptr, 1, pages, 0, 0, nullptr), E_NOTIMPL);

    com::PropertyFrameRequest seen{};
    com::SetPropertyFrameHandler([&](const com::PropertyFrameRequest& request) {
        seen = request;
        return S_OK;
    });
    EXPECT_EQ(OleCreatePropertyFrame(nullptr, 230, 30, "Tuner", 0, nullptr, 1, pages, 0, 0, nullptr), S_OK);
    // The handler holds a reference to the local seen, so it must be removed before this test
    // returns.
    com::SetPropertyFrameHandler({});
    EXPECT_EQ(seen.X, 230u);
    EXPECT_EQ(seen.Y, 30u);
    EXPECT_EQ(seen.Caption, "Tuner");
    ASSERT_EQ(seen.Pages.size(), 1u);
    EXPECT_EQ(seen.Pages[0], SomePage);
}
} // namespace
