/*
 * Serves stream reads and writes from a byte vector whose length is the stream's size, with one
 * position that both advance. Reads stop at the end and writes extend the vector. The file methods
 * open a file stream and hand it to the stream methods.
 */
#include "vcl/TMemoryStream.h"

#include "vcl/TFileStream.h"

#include <algorithm>
#include <cstring>

int TMemoryStream::Read(void* Buffer, int Count)
{
    // Seek may have left the position past the end, which reads as the end of the data.
    if (Count <= 0 || FPosition >= Size())
        return 0;
    // With 10 bytes and the position at 8, a request for 5 copies 2.
    const auto N = static_cast<int>(std::min<std::int64_t>(Count, Size() - FPosition));
    std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(N));
    FPosition += N;
    return N;
}

int TMemoryStream::Write(const void* Buffer, int Count)
{
    if (Count <= 0)
        return 0;
    const std::int64_t End = FPosition + Count;
    // Only the part beyond the end grows the data: 4 bytes written at position 8 of 10 make the
    // size 12.
    if (End > Size())
        FData.resize(static_cast<std::size_t>(End));
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition = End;
    return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    std::int64_t Base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : Size();
    // A position past the end is allowed; writing there fills the gap with zeros.
    FPosition = std::max<std::int64_t>(0, Base + Offset);
    return FPosition;
}

void TMemoryStream::SetSize(std::int64_t NewSize)
{
    FData.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, NewSize)));
    // Shrinking pulls the position back to the new end; growing leaves it alone.
    FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream)
{
    Stream->SetPosition(0);
    const std::int64_t Count = Stream->Size();
    // The data is read into a separate buffer and swapped in afterwards, so an exception while
    // reading leaves the old content in place.
    std::vector<unsigned char> Data(static_cast<std::size_t>(Count));
    if (Count > 0)
        Stream->ReadBuffer(Data.data(), static_cast<int>(Count));
    FData.swap(Data);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName)
{
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&Stream);
}

void TMemoryStream::SaveToStream(TStream* Stream)
{
    if (!FData.empty())
        Stream->WriteBuffer(FData.data(), static_cast<int>(FData.size()));
}

void TMemoryStream::SaveToFile(const String& FileName)
{
    TFileStream Stream(FileName, fmCreate);
    SaveToStream(&Stream);
}
