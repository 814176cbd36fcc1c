#pragma once
// A stream over a file. The sharing flags are accepted for compatibility; files are not locked
// against other openers.

#include "vcl/TStream.h"

constexpr unsigned short fmCreate = 0xFF00;
constexpr unsigned short fmOpenRead = 0x0000;
constexpr unsigned short fmOpenWrite = 0x0001;
constexpr unsigned short fmOpenReadWrite = 0x0002;
constexpr unsigned short fmShareCompat = 0x0000;
constexpr unsigned short fmShareExclusive = 0x0010;
constexpr unsigned short fmShareDenyWrite = 0x0020;
constexpr unsigned short fmShareDenyRead = 0x0030;
constexpr unsigned short fmShareDenyNone = 0x0040;

class TFileStream : public TStream
{
public:
    // fmCreate creates or empties the file (EFCreateError on failure); otherwise the file is
    // opened for reading, writing or both (EFOpenError on failure).
    TFileStream(const String& AFileName, unsigned short Mode);
    ~TFileStream() override;

    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(std::int64_t NewSize) override;

    const String& FileName() const { return FFileName; }
    int Handle() const { return FHandle; }

private:
    String FFileName;
    int FHandle = -1;
};
