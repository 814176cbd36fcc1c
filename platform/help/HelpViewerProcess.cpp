/*
 * Runs the viewer as a child process whose handle is the only state: Start replaces it, End
 * terminates the child and closes it, and the destructor just closes it.
 */
#include "help/HelpViewerProcess.h"

#include "help/HelpViewerFolder.h"
#include "win/KernelObject.h"
#include "win/Processes.h"

#include <vector>

HelpViewerProcess::~HelpViewerProcess()
{
    if (FProcess)
        CloseHandle(FProcess);
}

std::string HelpViewerProcess::ViewerPath()
{
    char Folder[1024];
    const UINT Length = GetWindowsDirectory(Folder, sizeof Folder);
    // A result as large as the buffer is a required size, which means nothing was copied.
    if (Length == 0 || Length >= sizeof Folder)
        return {};
    return std::string(Folder) + "/" + HELP_VIEWER_NAME;
}

bool HelpViewerProcess::Start(const std::string& Argument)
{
    const std::string Viewer = ViewerPath();
    if (Viewer.empty())
        return false;
    End();
    PROCESS_INFORMATION Info;
    // On failure FProcess stays null, because End has already cleared it.
    if (!CreateProcess(std::vector<std::string>{Viewer, Argument}, nullptr, &Info))
        return false;
    FProcess = Info.hProcess;
    return true;
}

void HelpViewerProcess::End()
{
    if (!FProcess)
        return;
    TerminateProcess(FProcess, 0);
    CloseHandle(FProcess);
    FProcess = nullptr;
}
