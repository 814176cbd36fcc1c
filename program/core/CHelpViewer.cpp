#include "core/CHelpViewer.h"

#include "help/HelpViewerFolder.h"
#include "vcl/SysUtilsFiles.h"
#include "win/KernelObject.h"
#include "win/Processes.h"
#include "win/Shell.h"
#include "win/WindowPlacement.h"
#include "win/WindowTypes.h"

#include <vector>

CHelpViewer::CHelpViewer()
{
    FHtmlHelp = HtmlHelpControl::Load();
    if (FHtmlHelp)
        FHtmlHelp(nullptr, nullptr, HH_INITIALIZE, reinterpret_cast<DWORD_PTR>(&FCookie));
}

CHelpViewer::~CHelpViewer()
{
    if (FHtmlHelp)
    {
        FHtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
        FHtmlHelp(nullptr, nullptr, HH_UNINITIALIZE, static_cast<DWORD_PTR>(FCookie));
    }
    // The viewer keeps running; only our handle to it goes.
    if (FViewerProcess)
        CloseHandle(FViewerProcess);
}

void CHelpViewer::ShowTopic(const std::string& Topic)
{
    if (FHelpFile.empty())
        return;
    const std::string FileAndTopic = FHelpFile + Topic;
    if (FHtmlHelp)
    {
        if (HWND Window = FHtmlHelp(nullptr, FileAndTopic.c_str(), HH_DISPLAY_TOC, 0))
        {
            ShowWindow(Window, SW_MAXIMIZE);
            return;
        }
    }
    char Folder[1024];
    const UINT Length = GetWindowsDirectory(Folder, sizeof Folder);
    if (Length > 0 && Length < sizeof Folder)
    {
        // The viewer started before is ended through the handle we kept, so that only our own
        // child can be reached, never a process that took over its id.
        if (FViewerProcess)
        {
            TerminateProcess(FViewerProcess, 0);
            CloseHandle(FViewerProcess);
            FViewerProcess = nullptr;
        }
        const std::string Viewer = std::string(Folder) + "/" + HELP_VIEWER_NAME;
        PROCESS_INFORMATION Info;
        if (CreateProcess(std::vector<std::string>{Viewer, FileAndTopic}, nullptr, &Info))
            FViewerProcess = Info.hProcess;
    }
    if (!FViewerProcess && FileExists(FHelpFile))
        ShellExecute(nullptr, "open", FHelpFile.c_str(), nullptr, nullptr, SW_MAXIMIZE);
}
