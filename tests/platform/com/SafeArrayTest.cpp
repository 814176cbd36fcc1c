/*
 * Exercises the SAFEARRAY functions on byte arrays: bounds of each dimension, element order in
 * memory, locking, copying and refused requests. The first test fills a three-dimensional array
 * through its raw data pointer and reads it back by index, which ties the memory layout to the
 * index order. The second covers vectors with a nonzero lower bound, empty vectors and creations
 * that must return null.
 */
#include "com/SafeArray.h"

#include <gtest/gtest.h>

namespace
{
// A picture array: [4][width][height] of bytes, each from 0.
SAFEARRAY* Picture(ULONG width, ULONG height)
{
    SAFEARRAYBOUND bounds[3] = {{4, 0}, {width, 0}, {height, 0}};
    return SafeArrayCreate(VT_UI1, 3, bounds);
}

TEST(SafeArray, ThreeDimensionsFirstVariesFastest)
{
    SAFEARRAY* psa = Picture(3, 2);
    ASSERT_NE(psa, nullptr);
    EXPECT_EQ(SafeArrayGetDim(psa), 3u);
    LONG lower = -1, upper = -1;
    EXPECT_EQ(SafeArrayGetUBound(psa, 1, &upper), S_OK);
    EXPECT_EQ(upper, 3);
    EXPECT_EQ(SafeArrayGetLBound(psa, 2, &lower), S_OK);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(SafeArrayGetUBound(psa, 2, &upper), S_OK);
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(SafeArrayGetUBound(psa, 3, &upper), S_OK);
    EXPECT_EQ(upper, 1);
    // Dimensions count from 1, so both 4 and 0 lie outside this array.
    EXPECT_EQ(SafeArrayGetUBound(psa, 4, &upper), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(psa, 0, &upper), DISP_E_BADINDEX);

    // Channel c of pixel (x, y) at byte c + 4 * (x + width * y): the bottom-up picture's top-left
    // pixel (0, 1) starts at byte 12.
    BYTE* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(psa, reinterpret_cast<void**>(&data)), S_OK);
    // Every byte holds its own offset, so a value read by index tells where that element lies; 4 *
    // 3 * 2 makes 24 bytes.
    for (int i = 0; i < 24; ++i)
        data[i] = static_cast<BYTE>(i);
    // Destroying is refused while the data is accessed, and the array stays usable afterwards.
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    ASSERT_EQ(SafeArrayUnaccessData(psa), S_OK);

    struct Case
    {
        // For example {3, 2, 1} is 3 + 4 * (2 + 3 * 1) = 23, the last byte.
        LONG c, x, y;
        BYTE Expected;
    } cases[] = {{0, 0, 1, 12}, {3, 2, 1, 23}, {1, 1, 0, 5}, {2, 2, 0, 10}};
    for (const Case& k : cases)
    {
        LONG index[3] = {k.c, k.x, k.y};
        BYTE value = 0;
        EXPECT_EQ(SafeArrayGetElement(psa, index, &value), S_OK);
        EXPECT_EQ(value, k.Expected) << k.c << "," << k.x << "," << k.y;
    }
    // The width is 3, so x may only be 0 to 2.
    LONG outside[3] = {0, 3, 0};
    BYTE value = 0;
    EXPECT_EQ(SafeArrayGetElement(psa, outside, &value), DISP_E_BADINDEX);

    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
    LONG last[3] = {3, 2, 1};
    value = 99;
    // Writing 99 to the original after the copy must leave 23 in the copy, which has its own data.
    EXPECT_EQ(SafeArrayPutElement(psa, last, &value), S_OK);
    EXPECT_EQ(SafeArrayGetElement(copy, last, &value), S_OK);
    EXPECT_EQ(value, 23);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, VectorsBoundsAndRefusals)
{
    SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 5, 4);
    ASSERT_NE(psa, nullptr);
    LONG lower = 0, upper = 0;
    SafeArrayGetLBound(psa, 1, &lower);
    SafeArrayGetUBound(psa, 1, &upper);
    // Four elements starting at 5 end at 5 + 4 - 1 = 8, so index 4 is just below the range.
    EXPECT_EQ(lower, 5);
    EXPECT_EQ(upper, 8);
    LONG index = 4;
    BYTE value = 1;
    EXPECT_EQ(SafeArrayPutElement(psa, &index, &value), DISP_E_BADINDEX);
    SafeArrayDestroy(psa);

    SAFEARRAY* empty = SafeArrayCreateVector(VT_UI1, 0, 0);
    ASSERT_NE(empty, nullptr);
    SafeArrayGetUBound(empty, 1, &upper);
    // No elements from 0 give 0 + 0 - 1 = -1: an upper bound below the lower one marks an empty
    // array.
    EXPECT_EQ(upper, -1);
    SafeArrayDestroy(empty);

    SAFEARRAYBOUND bound{1, 0};
    EXPECT_EQ(SafeArrayCreate(VT_BSTR, 1, &bound), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_UI1, 0, &bound), nullptr);
    // Nearly 2^64 elements of 8 bytes exceed a 64-bit size, so creation must fail instead of
    // allocating a wrapped, far smaller block.
    SAFEARRAYBOUND huge[2] = {{0xFFFFFFFF, 0}, {0xFFFFFFFF, 0}};
    SAFEARRAY* tooBig = SafeArrayCreate(VT_R8, 2, huge);
    EXPECT_EQ(tooBig, nullptr);
    SafeArrayDestroy(tooBig);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}
} // namespace
