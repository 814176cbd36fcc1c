#include "win/AtomicFileWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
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

// The folder of a path ("." for a bare name).
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// ".<name>.tmp-" beside a file: how its temporary files begin.
std::string TemporaryPrefix(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = FolderOf(path);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + (folder.back() == '/' ? "." : "/.") + name + ".tmp-";
}

// Links followed before a chain counts as going round, as the system's own limit.
constexpr int MaxLinks = 40;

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

// Removes the stale temporary files beside one file.
void RemoveStaleTemporariesBeside(const std::string& path)
{
    const std::string prefix = TemporaryPrefix(path);
    const std::size_t slash = prefix.rfind('/');
    const std::string folder = prefix.substr(0, slash == 0 ? 1 : slash);
    const std::string start = prefix.substr(slash + 1);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return;
    const std::time_t now = std::time(nullptr);
    for (const auto& entry : entries)
    {
        const std::string name = entry.path().filename().string();
        const std::string_view suffix = std::string_view(name).substr(std::min(name.size(), start.size()));
        if (name.compare(0, start.size(), start) != 0 || suffix.size() != 6 ||
            !std::all_of(suffix.begin(), suffix.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        const std::string file = entry.path().string();
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened
        {};
        struct stat named
        {};
        // Only a regular file, old enough, whose writer's lock is gone; and still the file of
        // that name (not renamed over its target meanwhile) when it is removed.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && now - opened.st_mtime >= StaleTemporaryAge &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(file.c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlink(file.c_str());
        ::close(fd);
    }
}
} // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : FPath(std::move(path)), FNewFileMode(0666 & ~CurrentUmask()) {}

AtomicFileWriter::~AtomicFileWriter()
{
    if (FFile >= 0)
        ::close(FFile);
}

void AtomicFileWriter::SetNewFileMode(mode_t mode)
{
    FNewFileMode = mode;
}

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

    // Through a symbolic link: the link stays, the file it points to is replaced.
    std::string target;
    if (const int err = ReplacedFile(FPath, target); err != 0)
        return Fail(Step::CreateTemporary, err);
    std::string temp = TemporaryPrefix(target) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(Step::CreateTemporary, errno);
    // Held until the rename: the file is then no one's leftover. A file system without locks
    // leaves it unlocked, and only its age protects it.
    ::flock(fd, LOCK_EX | LOCK_NB);

    // Keep the permissions of the file being replaced; a new file gets the chosen ones.
    struct stat old
    {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : FNewFileMode;
    struct stat written
    {};
    if (!WriteAll(fd, data) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 || ::fstat(fd, &written) != 0 ||
        ::rename(temp.c_str(), target.c_str()) != 0)
    {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(Step::Write, err);
    }
    ::flock(fd, LOCK_UN);
    FFile = fd;
    FWritten = written;
    return 0;
}

int ReplacedFile(const std::string& path, std::string& replaced)
{
    replaced = path;
    for (int links = 0; links <= MaxLinks; ++links)
    {
        struct stat st
        {};
        // Missing, or not to be looked at: the name itself is the file (a write then fails as the
        // system says).
        if (::lstat(replaced.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::string text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(replaced.c_str(), text.data(), text.size());
        if (length < 0)
            return 0;
        if (static_cast<std::size_t>(length) == text.size())
            return ENAMETOOLONG; // the link changed while it was read
        text.resize(static_cast<std::size_t>(length));
        if (text.empty())
            return ENOENT;
        const std::string folder = FolderOf(replaced);
        replaced = text.front() == '/' ? text : (folder.back() == '/' ? folder : folder + "/") + text;
    }
    return ELOOP;
}

void RemoveStaleTemporaries(const std::string& path)
{
    RemoveStaleTemporariesBeside(path);
    std::string target;
    if (ReplacedFile(path, target) == 0 && target != path)
        RemoveStaleTemporariesBeside(target);
}

} // namespace Files
