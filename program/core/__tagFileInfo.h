#pragma once
// One recorded file of the screen window's list: its folder, its file name and its duration in
// milliseconds (never negative). It lives in the core because the data module's play record
// (__tagPlayInfo) derives from it; the windows' lists use it from here.

#include "vcl/System.h"

struct __tagFileInfo
{
    virtual ~__tagFileInfo() = default;

    // Stores the duration; a negative one is stored as 0.
    virtual void SetDuration(double DurationMs);
    double Duration() const { return FDuration; }
    // Empty names and no duration.
    void ResetFile();

    String Folder;
    String FileName;

private:
    double FDuration = 0;
};
