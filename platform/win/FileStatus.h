#pragma once
// Translation of the file system's status records into the attribute bits and times of this
// layer. Shared by the attribute, find and copy functions.

#include "win/FileTypes.h"

#include <string>
#include <sys/stat.h>

namespace FileStatus
{
// 100-nanosecond intervals since 1601 from a POSIX time.
FILETIME ToFileTime(const timespec& time);

// A POSIX time from 100-nanosecond intervals since 1601.
timespec FromFileTime(const FILETIME& time);

// When the entry at path was made: its birth time where the file system keeps one, else the
// earlier of its last write and its last status change. status is the entry's status, of the
// link's target when followLink is set (then the birth time is the target's too).
FILETIME CreationTime(const std::string& path, const struct stat& status, bool followLink);

// Attribute bits of the entry at path. linkStatus is the entry's own status (lstat); when the
// entry is a symbolic link its target's status is looked up for the directory bit.
DWORD Attributes(const std::string& path, const std::string& name, const struct stat& linkStatus);

// Fills the attribute record of the entry at path (not following a final link); false with the
// last error set when it cannot be read.
bool Query(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data);

// Path with a trailing '/' removed (a lone "/" is kept).
std::string WithoutTrailingSlash(const std::string& path);
} // namespace FileStatus
