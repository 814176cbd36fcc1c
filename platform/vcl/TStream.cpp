/*
 * Builds exact reads and writes, size and copying on the Read, Write and Seek of the derived
 * stream.
 */
#include "vcl/TStream.h"

#include "vcl/EReadError.h"
#include "vcl/EWriteError.h"

#include <algorithm>
#include <vector>

void TStream::ReadBuffer(void* Buffer, int Count)
{
    if (Count != 0 && Read(Buffer, Count) != Count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int Count)
{
    if (Count != 0 && Write(Buffer, Count) != Count)
        throw EWriteError("Stream write error");
}

std::int64_t TStream::Size()
{
    // The position is saved because finding the end moves it.
    const std::int64_t Pos = Seek(0, soCurrent);
    const std::int64_t End = Seek(0, soEnd);
    Seek(Pos, soBeginning);
    return End;
}

std::int64_t TStream::CopyFrom(TStream* Source, std::int64_t Count)
{
    // Size leaves the position where it was, so copying starts at 0.
    if (Count == 0)
    {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    constexpr std::int64_t ChunkSize = 64 * 1024;
    std::vector<unsigned char> Buffer(static_cast<std::size_t>(std::min(Count, ChunkSize)));
    std::int64_t Left = Count;
    while (Left > 0)
    {
        // 150000 bytes go as 65536, 65536 and 18928. If Source runs out, ReadBuffer throws and the
        // chunks already written remain.
        const int N = static_cast<int>(std::min(Left, ChunkSize));
        Source->ReadBuffer(Buffer.data(), N);
        WriteBuffer(Buffer.data(), N);
        Left -= N;
    }
    return Count;
}
