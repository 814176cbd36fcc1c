#pragma once
// The stand-alone help viewer ("hh" in the folder GetWindowsDirectory gives) that one caller
// started last. Starting another ends the previous one first, through the handle kept from its
// start, so only our own child is ever reached, never a process that took over its id.

#include "win/WinTypes.h"

#include <string>

class HelpViewerProcess
{
public:
    HelpViewerProcess() = default;
    // Forgets the viewer; it keeps running.
    ~HelpViewerProcess();
    HelpViewerProcess(const HelpViewerProcess&) = delete;
    HelpViewerProcess& operator=(const HelpViewerProcess&) = delete;

    // The viewer program's path; empty when its folder cannot be found.
    static std::string ViewerPath();

    // Ends the viewer started before, then starts the viewer with the one argument ("help
    // file::topic"). False when the viewer's folder is unknown (the previous viewer is then left
    // alone) or the new one could not be started.
    bool Start(const std::string& Argument);
    // Ends the viewer started before, if it still runs, and forgets it.
    void End();
    HANDLE Handle() const { return FProcess; }

private:
    HANDLE FProcess = nullptr;
};
