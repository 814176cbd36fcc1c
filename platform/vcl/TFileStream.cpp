/*
 * Maps the stream operations onto a POSIX file descriptor that the object owns from constructor to
 * destructor. Read, Write and Seek share the descriptor's file position. Failed opening and
 * resizing throw, while Read and Write report trouble only through a short count.
 */
#include "vcl/TFileStream.h"

#include "vcl/EFCreateError.h"
#include "vcl/EFOpenError.h"
#include "vcl/EStreamError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TFileStream::TFileStream(const String& AFileName, unsigned short Mode) : FFileName(AFileName)
{
    // All the high bits must be set, so share flags in the low byte do not disturb the test.
    if ((Mode & fmCreate) == fmCreate)
    {
        FHandle = open(AFileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FHandle < 0)
            throw EFCreateError("Cannot create file \"" + AFileName + "\". " + std::strerror(errno));
        return;
    }
    // Only the low two bits choose the access: 0x0012 gives 2, read and write.
    const int Access = (Mode & 3) == fmOpenWrite ? O_WRONLY : (Mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    FHandle = open(AFileName.c_str(), Access | O_CLOEXEC);
    if (FHandle < 0)
        throw EFOpenError("Cannot open file \"" + AFileName + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        close(FHandle);
}

// Repeats partial and interrupted reads until Count is reached. A smaller result means end of file
// or an error.
int TFileStream::Read(void* Buffer, int Count)
{
    int Done = 0;
    while (Done < Count)
    {
        const ssize_t N = read(FHandle, static_cast<char*>(Buffer) + Done, static_cast<std::size_t>(Count - Done));
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            break;
        Done += static_cast<int>(N);
    }
    return Done;
}

int TFileStream::Write(const void* Buffer, int Count)
{
    int Done = 0;
    while (Done < Count)
    {
        const ssize_t N = write(FHandle, static_cast<const char*>(Buffer) + Done,
                                static_cast<std::size_t>(Count - Done));
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            break;
        Done += static_cast<int>(N);
    }
    return Done;
}

// Returns the new position from the start, or -1 on failure.
std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    const int Whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    const off_t R = lseek(FHandle, static_cast<off_t>(Offset), Whence);
    return R < 0 ? -1 : static_cast<std::int64_t>(R);
}

void TFileStream::SetSize(std::int64_t NewSize)
{
    if (ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
        throw EStreamError("Cannot set the size of \"" + FFileName + "\". " + std::strerror(errno));
    // ftruncate leaves the position alone; from 100 in a file cut to 40 it is moved back to 40, or
    // the next write would leave a gap.
    if (Position() > NewSize)
        SetPosition(NewSize);
}
