#pragma once
// A file of this system read whole into memory, when it is a regular file of at most a given size.
// Every reader of the system's own files goes through here, each with the cap that fits its kind,
// so that no such file in the place of one can hold the program up or fill its memory:
// - the open does not wait (O_NONBLOCK): a pipe's open would wait for a writer for ever;
// - the opened descriptor is checked (fstat), not the name, so a symbolic link to a device is
//   refused as the device and a file swapped in after a check is never read unchecked;
// - a pipe, a device, a folder or a socket is refused, and so is a file larger than the cap
//   before anything of its size is allocated; a file that grows past the cap while it is read
//   is refused too (files that report no size, as kernel files do, are read up to the cap).
// A refused file is left as it is.

#include "win/UniqueFd.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace Files
{
class RegularFile
{
public:
    enum class Status
    {
        Read,       // the bytes are the whole file
        Missing,    // there is no file of that name (or a folder on its way is missing)
        NotRegular, // a pipe, device, folder or socket
        TooLarge,   // larger than the cap
        Failed,     // it could not be opened or read (Error says why)
    };

    // Reads `path` whole when it is a regular file of at most `maxBytes` bytes.
    static RegularFile Read(const std::string& path, std::uint64_t maxBytes);

    Status GetStatus() const { return FStatus; }
    bool Ok() const { return FStatus == Status::Read; }
    // The errno of the failed step (Missing, Failed), else 0.
    int Error() const { return FError; }
    // Why the file was not read, in words for a message ("not a regular file", "larger than
    // 16 MiB", the system's text of the error); empty when it was read.
    std::string Reason() const;

    const std::string& Bytes() const { return FBytes; }
    std::string TakeBytes() { return std::move(FBytes); }
    // The status of the opened file (valid unless Missing or Failed at the open).
    const struct stat& Info() const { return FInfo; }
    // The descriptor the file was read from, open until taken or until this object goes.
    WinKernel::UniqueFd TakeFd() { return std::move(FFd); }

private:
    RegularFile() = default;

    Status FStatus = Status::Failed;
    int FError = 0;
    std::uint64_t FMaxBytes = 0;
    std::string FBytes;
    struct stat FInfo
    {};
    WinKernel::UniqueFd FFd;
};
} // namespace Files
