#pragma once
// One recorded file of the screen window's list: its folder, its file name, its duration in
// milliseconds (never negative), and the creation time and size the recorded-files window reads
// once and keeps here (0 = not read yet). It lives in the core because the data module's play
// record (__tagPlayInfo) derives from it; the windows' lists use it from here.

#include "vcl/System.h"

#include <cstdint>

struct __tagFileInfo
{
    virtual ~__tagFileInfo() = default;

    // Stores the duration; a negative one is stored as 0.
    virtual void SetDuration(double DurationMs);
    double Duration() const { return FDuration; }
    // Empty names and no duration.
    void ResetFile();
    // Folder := the path's folder without its trailing delimiter, file name := its name part.
    void SetFullPath(const String& Path);
    // Folder + one delimiter (added only when missing) + file name; empty without a folder and name.
    String GetFullPath() const;

    String Folder;
    String FileName;
    // Last-write time as a local date-time; 0 = not read yet.
    double CreationTime = 0;
    // Bytes; 0 = not read yet.
    std::uint64_t Size = 0;

private:
    double FDuration = 0;
};
