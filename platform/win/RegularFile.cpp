/*
 * Reads a whole file into memory under a size cap and reports the outcome as a status instead of
 * throwing for a refused file. Read opens first and then judges the open descriptor: its type,
 * then its reported size, then the bytes that really arrive. Each early return leaves the status
 * and, for a failed system call, the errno that Reason later turns into text.
 */
#include "win/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Files
{
namespace
{
// A size in words: "16 MiB", "256 KiB", "100 bytes".
std::string SizeInWords(std::uint64_t bytes)
{
    // Only exact multiples use the larger unit, so nothing is rounded: 1572864 gives "1536 KiB"
    // and 1500 gives "1500 bytes".
    if (bytes >= (1ULL << 20) && bytes % (1ULL << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1ULL << 10) && bytes % (1ULL << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}
} // namespace

RegularFile RegularFile::Read(const std::string& path, std::uint64_t maxBytes)
{
    RegularFile file;
    file.FMaxBytes = maxBytes;
    file.FFd.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.FFd.Valid())
    {
        file.FError = errno;
        file.FStatus = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Failed;
        return file;
    }
    if (::fstat(file.FFd.Get(), &file.FInfo) != 0)
    {
        file.FError = errno;
        file.FStatus = Status::Failed;
        return file;
    }
    if (!S_ISREG(file.FInfo.st_mode))
    {
        file.FStatus = Status::NotRegular;
        return file;
    }
    if (file.FInfo.st_size < 0 || static_cast<std::uint64_t>(file.FInfo.st_size) > maxBytes)
    {
        file.FStatus = Status::TooLarge;
        return file;
    }
    // Read to the end, never past the cap: one byte more than the cap means the file grew beyond it.
    file.FBytes.resize(static_cast<std::size_t>(file.FInfo.st_size));
    std::size_t done = 0;
    while (true)
    {
        // A full buffer does not prove the end of the file, so it grows until read returns 0. With
        // a cap of 100 and 100 bytes read, room is 0 and the buffer grows to 101; if that extra
        // byte arrives, done exceeds the cap and the file is refused.
        if (done == file.FBytes.size())
        {
            if (done > maxBytes)
            {
                file.FBytes.clear();
                file.FStatus = Status::TooLarge;
                return file;
            }
            constexpr std::uint64_t Chunk = 64 * 1024;
            const std::uint64_t room = maxBytes - done;
            file.FBytes.resize(done + static_cast<std::size_t>(room >= Chunk ? Chunk : room + 1));
        }
        const ssize_t n = ::read(file.FFd.Get(), file.FBytes.data() + done, file.FBytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            file.FError = errno;
            file.FBytes.clear();
            file.FStatus = Status::Failed;
            return file;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // Cuts off the unused tail of the last growth.
    file.FBytes.resize(done);
    file.FStatus = Status::Read;
    return file;
}

std::string RegularFile::Reason() const
{
    switch (FStatus)
    {
    case Status::Read:
        return std::string();
    case Status::NotRegular:
        return "not a regular file";
    case Status::TooLarge:
        return "larger than " + SizeInWords(FMaxBytes);
    case Status::Missing:
    case Status::Failed:
        break;
    }
    return std::strerror(FError);
}
} // namespace Files
