#pragma once
// A stream over a growable block of memory.

#include "vcl/TStream.h"

#include <vector>

class TMemoryStream : public TStream
{
public:
    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }
    void SetSize(std::int64_t NewSize) override;

    // The bytes (valid until the size changes).
    void* Memory() { return FData.data(); }
    void Clear();

    // Replace the content with the whole of Stream / of the file; the position goes to 0.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const String& FileName);
    // Write the whole content; the position is left where it was.
    void SaveToStream(TStream* Stream);
    void SaveToFile(const String& FileName);

private:
    std::vector<unsigned char> FData;
    std::int64_t FPosition = 0;
};
