/*
 * Exercises the COM memory stream made by CreateStreamOnHGlobal. The first test follows one
 * stream's position and size through writes, seeks, a short read and a write beyond the end. The
 * second checks that a clone shares the bytes but has its own position, then copies from the clone
 * into another stream.
 */
#include "com/Stream.h"
#include "com/ComPtr.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
// IStream::Seek takes its distance as a LARGE_INTEGER, so plain numbers, negative ones included,
// are wrapped here.
LARGE_INTEGER Offset(LONGLONG value)
{
    LARGE_INTEGER li;
    li.QuadPart = value;
    return li;
}

TEST(MemoryStream, WriteSeekReadAndGrow)
{
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ULONG done = 0;
    ASSERT_EQ(stream->Write("PNG data", 8, &done), S_OK);
    EXPECT_EQ(done, 8u);

    ULARGE_INTEGER position{};
    // Position 4 skips "PNG " and leaves the four bytes of "data", fewer than the 16 asked for
    // below.
    ASSERT_EQ(stream->Seek(Offset(4), STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 4u);
    char buffer[16] = {};
    EXPECT_EQ(stream->Read(buffer, 16, &done), S_FALSE); // short read at the end
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(std::string(buffer, done), "data");

    // Writing after a seek past the end fills the gap with zeros.
    ASSERT_EQ(stream->Seek(Offset(2), STREAM_SEEK_END, nullptr), S_OK);
    // The position is 8 + 2 = 10, so this one byte makes the size 11.
    ASSERT_EQ(stream->Write("!", 1, nullptr), S_OK);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));
    EXPECT_EQ(stat.cbSize.QuadPart, 11u);

    // A position before the start is refused.
    EXPECT_EQ(stream->Seek(Offset(-1), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(1), TRUE, &stream), E_INVALIDARG);
}

TEST(MemoryStream, CloneSharesBytesAndCopyToMoves)
{
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    stream->Write("abcdef", 6, nullptr);
    stream->Seek(Offset(1), STREAM_SEEK_SET, nullptr);
    ComPtr<IStream> clone;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    stream->Write("X", 1, nullptr); // visible through the clone, which kept its own position

    char buffer[8] = {};
    ULONG done = 0;
    clone->Read(buffer, 3, &done);
    EXPECT_EQ(std::string(buffer, done), "Xcd");

    ComPtr<IStream> target;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &target), S_OK);
    ULARGE_INTEGER count{}, read{}, written{};
    // More than the stream holds: CopyTo stops after the 6 bytes there are and still returns S_OK.
    count.QuadPart = 100;
    // The read above left the clone at 1 + 3 = 4; without going back, only "ef" would be copied.
    clone->Seek(Offset(0), STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(clone->CopyTo(target.Get(), count, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 6u);
    EXPECT_EQ(written.QuadPart, 6u);
    target->Seek(Offset(0), STREAM_SEEK_SET, nullptr);
    target->Read(buffer, 6, &done);
    EXPECT_EQ(std::string(buffer, done), "aXcdef");
}
} // namespace
