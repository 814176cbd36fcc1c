#include "vcl/AtomicFile.h"

#include "vcl/EFCreateError.h"
#include "vcl/EWriteError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl_detail
{
namespace
{
// Closes and removes the temporary file unless it was committed.
class TTempFile
{
public:
    explicit TTempFile(String Pattern) : FName(std::move(Pattern))
    {
        FHandle = mkostemp(FName.data(), O_CLOEXEC);
    }
    ~TTempFile()
    {
        if (FHandle >= 0)
            close(FHandle);
        if (!FCommitted)
            unlink(FName.c_str());
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    int Handle() const { return FHandle; }
    const String& Name() const { return FName; }
    bool Close()
    {
        const int H = FHandle;
        FHandle = -1;
        return close(H) == 0;
    }
    void Commit() { FCommitted = true; }

private:
    String FName;
    int FHandle = -1;
    bool FCommitted = false;
};

// The process's file-creation mask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t CurrentUmask()
{
    mode_t Mask = 022;
    if (FILE* Status = std::fopen("/proc/self/status", "re"))
    {
        char Line[256];
        while (std::fgets(Line, sizeof(Line), Status))
        {
            unsigned Value = 0;
            if (std::sscanf(Line, "Umask: %o", &Value) == 1)
            {
                Mask = static_cast<mode_t>(Value);
                break;
            }
        }
        std::fclose(Status);
    }
    return Mask;
}

[[noreturn]] void WriteFailed(const String& FileName, int Err)
{
    throw EWriteError("Cannot write file \"" + FileName + "\". " + std::strerror(Err));
}
} // namespace

void WriteFileAtomically(const String& FileName, const String& Data)
{
    TTempFile Temp(FileName + ".XXXXXX");
    if (Temp.Handle() < 0)
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat Old{};
    if (stat(FileName.c_str(), &Old) == 0)
        fchmod(Temp.Handle(), Old.st_mode & 07777);
    else
    {
        fchmod(Temp.Handle(), 0666 & ~CurrentUmask());
    }
    std::size_t Done = 0;
    while (Done < Data.size())
    {
        const ssize_t N = write(Temp.Handle(), Data.data() + Done, Data.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            WriteFailed(FileName, errno);
        Done += static_cast<std::size_t>(N);
    }
    if (fsync(Temp.Handle()) != 0 || !Temp.Close())
        WriteFailed(FileName, errno);
    if (std::rename(Temp.Name().c_str(), FileName.c_str()) != 0)
        WriteFailed(FileName, errno);
    Temp.Commit();
}
} // namespace vcl_detail
