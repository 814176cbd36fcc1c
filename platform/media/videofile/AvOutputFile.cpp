/*
 * Passes libavformat's buffered output to a file descriptor and counts the bytes that reach it.
 * The avio context calls WriteThunk, which leads to Write; after a whole buffer is out, Reserve
 * extends the allocated blocks. A refused reserve only sets FSpaceLow and writing goes on, while a
 * failed write sets FError, which stays set and stops further output. Commit records the offset
 * that Close truncates to after such an error.
 */
#include "media/videofile/AvOutputFile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace media
{
namespace
{
std::atomic<std::uint64_t> GFailAfter{0};
}

void AvOutputFile::InjectFailureAfter(std::uint64_t bytes)
{
    GFailAfter = bytes;
}

AvOutputFile::~AvOutputFile()
{
    Close();
}

bool AvOutputFile::Create(const std::string& path)
{
    FFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (FFd < 0)
        return false;
    constexpr int BufferSize = 64 * 1024;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(BufferSize));
    // The context keeps this as its opaque pointer, so the object must stay at its address while
    // FIo lives.
    FIo.reset(buffer ? avio_alloc_context(buffer, BufferSize, 1, this, nullptr, &WriteThunk, nullptr) : nullptr);
    if (!FIo)
    {
        av_free(buffer);
        ::close(FFd);
        FFd = -1;
        errno = ENOMEM;
        return false;
    }
    if (!Reserve())
    {
        // Not even room to start: the file goes again.
        const int error = errno;
        FIo.reset();
        ::close(FFd);
        FFd = -1;
        ::unlink(path.c_str());
        // close and unlink may change errno; the caller needs the reason of the refusal.
        errno = error;
        return false;
    }
    return true;
}

bool AvOutputFile::Reserve()
{
    // Targets are multiples of Headroom and lie more than one Headroom past FBytes: at 0 bytes the
    // target is 524288, at 300000 it is (1 + 2) * 262144 = 786432. Further calls within the same
    // step return at once.
    const std::uint64_t target = (FBytes / Headroom + 2) * Headroom;
    if (target <= FReserved)
        return true;
    const std::uint64_t limit = GFailAfter;
    if (limit && target > limit)
    {
        errno = ENOSPC;
        return false;
    }
    // Blocks past the end of the file: its size (what readers see) stays that of what was written.
    if (::fallocate(FFd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(FReserved), static_cast<off_t>(target - FReserved)) ==
            0 ||
        errno == EOPNOTSUPP || errno == ENOSYS)
    {
        // A file system that cannot reserve is written without a reserve.
        FReserved = target;
        return true;
    }
    return false;
}

int AvOutputFile::WriteThunk(void* opaque, std::uint8_t* buffer, int size)
{
    return static_cast<AvOutputFile*>(opaque)->Write(buffer, size);
}

int AvOutputFile::Write(const std::uint8_t* buffer, int size)
{
    if (FError)
        return AVERROR(FError);
    int done = 0;
    while (done < size)
    {
        const std::uint64_t limit = GFailAfter;
        std::size_t chunk = static_cast<std::size_t>(size - done);
        // With a limit of 1000 and 900 bytes written, a chunk of 200 shrinks to 100; the next
        // round has no room left and fails with ENOSPC.
        if (limit && FBytes + chunk > limit)
        {
            chunk = FBytes < limit ? static_cast<std::size_t>(limit - FBytes) : 0;
            if (chunk == 0)
            {
                FError = ENOSPC;
                return AVERROR(FError);
            }
        }
        const ssize_t n = ::write(FFd, buffer + done, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            FError = n < 0 ? errno : ENOSPC;
            return AVERROR(FError);
        }
        done += static_cast<int>(n);
        FBytes += static_cast<std::uint64_t>(n);
    }
    if (!FSpaceLow && !Reserve())
        FSpaceLow = true;
    return size;
}

void AvOutputFile::Commit()
{
    // Flushed first because FBytes does not count bytes still in the avio buffer. If the flush
    // fails, the previous commit stands.
    if (FIo)
        avio_flush(FIo.get());
    if (!FError)
        FCommitted = FBytes;
}

void AvOutputFile::Close()
{
    if (FIo)
    {
        // This flush can itself set FError, so it has to come before the cut below.
        if (!FError)
            avio_flush(FIo.get());
        FIo.reset();
    }
    if (FFd >= 0)
    {
        // Cut back to the last whole write after a failure; give back the unused reserve.
        if (FError && ::ftruncate(FFd, static_cast<off_t>(FCommitted)) == 0)
            FBytes = FCommitted;
        if (FReserved > FBytes)
            ::fallocate(FFd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(FBytes.load()),
                        static_cast<off_t>(FReserved - FBytes));
        ::close(FFd);
        FFd = -1;
    }
}
} // namespace media
