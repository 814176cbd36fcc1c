#pragma once
// A lock held on a lock file for the life of the object, shared or exclusive, across processes
// (flock): the hives' lock beside each hive file, and stores that must test and write in one step
// (the system's tuning spaces). The kernel drops the lock of a process that ends.

#include <string>

namespace Files
{
class FileLock
{
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { Release(); }

    // Takes the lock, waiting for other holders; with `create` the lock file is created when
    // missing, without it a file that is missing or cannot be opened is not locked. Returns 0 or
    // the errno of the failure.
    int Acquire(const std::string& path, bool exclusive, bool create);
    void Release();

private:
    int FFd = -1;
};
} // namespace Files
