#pragma once
// The file a recording is written to, as libavformat's output. Disk space is reserved ahead of
// the writing: when no more can be reserved the disk is about to be full, and the writer still
// has the reserve to finish the file properly (SpaceLow). Any other failed write is caught and
// the file cut back to the end of the last whole write, which keeps it readable.

#include <atomic>
#include <cstdint>
#include <string>

#include "mpeg/FfmpegHandles.h"

namespace media
{
class AvOutputFile
{
public:
    AvOutputFile() = default;
    ~AvOutputFile();
    AvOutputFile(const AvOutputFile&) = delete;
    AvOutputFile& operator=(const AvOutputFile&) = delete;

    // Creates (truncates) the file; false with errno set when it cannot.
    bool Create(const std::string& path);
    AVIOContext* Io() const { return FIo.get(); }
    // Marks what was written so far as whole: after a failure the file is cut back to here.
    void Commit();
    // Cuts back to the last commit after a failure and closes the file.
    void Close();

    bool Failed() const { return FError != 0; }
    // No more space could be reserved: finish the file now, it still fits.
    bool SpaceLow() const { return FSpaceLow; }
    int Error() const { return FError; } // errno of the failure
    std::uint64_t BytesWritten() const { return FBytes; }

    // For tests: a disk with room for this many bytes per file (0 = no limit): reserving past it
    // fails, and so does writing past it.
    static void InjectFailureAfter(std::uint64_t bytes);

    // Space kept reserved beyond what was written; the end of a file (the muxer's buffered
    // data and trailer) is far smaller.
    static constexpr std::uint64_t Headroom = 256u << 10;

private:
    static int WriteThunk(void* opaque, std::uint8_t* buffer, int size);
    int Write(const std::uint8_t* buffer, int size);
    // Reserves space up to the next Headroom step past what was written; false when it cannot.
    bool Reserve();

    int FFd = -1;
    mpeg::IoContextPtr FIo;
    std::atomic<std::uint64_t> FBytes{0};
    std::uint64_t FCommitted = 0;
    std::uint64_t FReserved = 0;
    bool FSpaceLow = false;
    int FError = 0;
};
} // namespace media
