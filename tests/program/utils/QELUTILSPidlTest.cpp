/*
 * Tests the helpers for item-ID lists on lists built byte by byte in vectors. Each item starts
 * with a two-byte count that includes those two bytes, and a count of zero ends the list, so sizes
 * and offsets follow from the counts. Lists made by the helpers come from the shell's allocator
 * and are freed through it, while the vector-backed ones belong to their vectors.
 */
#include "utils/QELUTILSShell.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Builds an item-ID list in plain memory: items of the given byte counts, filled with their
// index, then the terminator.
std::vector<BYTE> MakeList(const std::vector<USHORT>& counts)
{
    std::vector<BYTE> bytes;
    BYTE fill = 1;
    for (USHORT cb : counts)
    {
        const std::size_t at = bytes.size();
        bytes.resize(at + cb, fill++);
        // The count overwrites the first two fill bytes, so a count must be at least 2 to leave
        // room for itself.
        std::memcpy(bytes.data() + at, &cb, sizeof cb);
    }
    bytes.resize(bytes.size() + 2, 0);
    return bytes;
}

// The pointer borrows the vector's memory: it is valid until the vector is resized or destroyed
// and must not be passed to DisposePIDL.
LPITEMIDLIST AsList(std::vector<BYTE>& bytes)
{
    return reinterpret_cast<LPITEMIDLIST>(bytes.data());
}

TEST(QELUTILSPidl, SizesCopiesAndConcatenation)
{
    auto list = MakeList({20, 30});
    auto single = MakeList({10});
    // 20 + 30 for the items plus 2 for the terminator.
    EXPECT_EQ(QELUTILS::PIDLSize(AsList(list)), 52u);
    EXPECT_EQ(QELUTILS::PIDLSize(nullptr), 0u);
    EXPECT_EQ(QELUTILS::NextPIDL(AsList(list)), reinterpret_cast<LPITEMIDLIST>(list.data() + 20));

    LPITEMIDLIST joined = QELUTILS::ConcatPIDLs(AsList(list), AsList(single));
    ASSERT_NE(joined, nullptr);
    // Only one terminator remains: 50 bytes of items from the first list, then the second list's
    // 10 + 2.
    EXPECT_EQ(QELUTILS::PIDLSize(joined), 62u);
    EXPECT_EQ(std::memcmp(joined, list.data(), 50), 0);
    EXPECT_EQ(std::memcmp(reinterpret_cast<BYTE*>(joined) + 50, single.data(), 12), 0);
    LPITEMIDLIST alone = QELUTILS::ConcatPIDLs(nullptr, AsList(single));
    EXPECT_EQ(QELUTILS::PIDLSize(alone), 12u);
    // A missing first list gives a copy of the second, but a missing second list gives null.
    EXPECT_EQ(QELUTILS::ConcatPIDLs(AsList(list), nullptr), nullptr);

    LPITEMIDLIST copy = QELUTILS::CopyPIDL(AsList(list));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, list.data(), 52), 0);

    // Cutting the last item in place.
    LPITEMIDLIST last = QELUTILS::StripLastID(copy);
    EXPECT_EQ(reinterpret_cast<BYTE*>(last) - reinterpret_cast<BYTE*>(copy), 20);
    // StripLastID only finds the last item. Writing a zero count there turns it into the
    // terminator, leaving 20 + 2 bytes.
    last->mkid.cb = 0;
    EXPECT_EQ(QELUTILS::PIDLSize(copy), 22u);
    auto empty = MakeList({});
    EXPECT_EQ(QELUTILS::StripLastID(AsList(empty)), AsList(empty));

    LPMALLOC malloc = nullptr;
    ASSERT_EQ(SHGetMalloc(&malloc), 0);
    // Copies the first item alone and adds a terminator, so the result is a complete list of 22
    // bytes.
    LPITEMIDLIST first = QELUTILS::CopyITEMID(malloc, AsList(list));
    EXPECT_EQ(QELUTILS::PIDLSize(first), 22u);
    EXPECT_EQ(malloc->GetSize(first), 22u);
    malloc->Free(first);
    malloc->Release();

    for (LPITEMIDLIST pidl : {joined, alone, copy})
        QELUTILS::DisposePIDL(pidl);
    QELUTILS::DisposePIDL(nullptr);
}

TEST(QELUTILSPidl, CreateZeroesTheStartAndDamagedListsHaveNoSize)
{
    LPITEMIDLIST small = QELUTILS::CreatePIDL(2);
    ASSERT_NE(small, nullptr);
    // A size of 2 shows that the new memory starts with a zero count and already reads as an empty
    // list.
    EXPECT_EQ(QELUTILS::PIDLSize(small), 2u);
    QELUTILS::DisposePIDL(small);

    auto damaged = MakeList({20});
    const USHORT one = 1;
    // A count of 1 is smaller than the count field itself, so no walk can step over the item
    // properly; the list is treated as having no size and is not copied.
    std::memcpy(damaged.data(), &one, sizeof one);
    EXPECT_EQ(QELUTILS::PIDLSize(AsList(damaged)), 0u);
    EXPECT_EQ(QELUTILS::CopyPIDL(AsList(damaged)), nullptr);
}
} // namespace
