#include "win/AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Files
{
namespace
{
// The process's file-creation mask, read without changing it (umask() would, for a moment, for
// every thread).
mode_t CurrentUmask()
{
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re"))
    {
        char line[256];
        while (std::fgets(line, sizeof line, status))
        {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1)
            {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return mask;
}

bool WriteAll(int fd, std::string_view data)
{
    std::size_t done = 0;
    while (done < data.size())
    {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : FPath(std::move(path)), FNewFileMode(0666 & ~CurrentUmask()) {}

AtomicFileWriter::~AtomicFileWriter()
{
    if (FFile >= 0)
        ::close(FFile);
}

void AtomicFileWriter::SetNewFileMode(mode_t mode) { FNewFileMode = mode; }

int AtomicFileWriter::TakeFile()
{
    const int fd = FFile;
    FFile = -1;
    return fd;
}

int AtomicFileWriter::Fail(Step step, int err)
{
    FFailedStep = step;
    return err;
}

int AtomicFileWriter::Write(std::string_view data)
{
    if (FFile >= 0)
        ::close(FFile);
    FFile = -1;
    FFailedStep = Step::None;

    const std::size_t slash = FPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : FPath.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? FPath : FPath.substr(slash + 1);
    std::string temp = folder + (folder.back() == '/' ? "." : "/.") + name + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(Step::CreateTemporary, errno);

    // Keep the permissions of the file being replaced; a new file gets the chosen ones.
    struct stat old{};
    const mode_t mode = ::stat(FPath.c_str(), &old) == 0 ? (old.st_mode & 07777) : FNewFileMode;
    struct stat written{};
    if (!WriteAll(fd, data) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 || ::fstat(fd, &written) != 0 ||
        ::rename(temp.c_str(), FPath.c_str()) != 0)
    {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(Step::Write, err);
    }
    FFile = fd;
    FWritten = written;
    return 0;
}
} // namespace Files
