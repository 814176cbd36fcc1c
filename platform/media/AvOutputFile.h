#pragma once
// The file a recording is written to, as libavformat's output: every write goes through here so
// that a failure (a full disk) is caught, counted and the file cut back to the end of the last
// whole write, which keeps it readable.

#include <atomic>
#include <cstdint>
#include <string>

struct AVIOContext;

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
    AVIOContext* Io() const { return FIo; }
    // Marks what was written so far as whole: after a failure the file is cut back to here.
    void Commit();
    // Cuts back to the last commit after a failure and closes the file.
    void Close();

    bool Failed() const { return FError != 0; }
    int Error() const { return FError; } // errno of the failure
    std::uint64_t BytesWritten() const { return FBytes; }

    // For tests: every file fails with ENOSPC once it holds this many bytes (0 = never).
    static void InjectFailureAfter(std::uint64_t bytes);

private:
    static int WriteThunk(void* opaque, std::uint8_t* buffer, int size);
    int Write(const std::uint8_t* buffer, int size);

    int FFd = -1;
    AVIOContext* FIo = nullptr;
    std::atomic<std::uint64_t> FBytes{0};
    std::uint64_t FCommitted = 0;
    int FError = 0;
};
} // namespace media
