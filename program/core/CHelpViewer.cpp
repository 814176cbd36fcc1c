/*
 * Drives the HTML Help control for as long as the object lives: the constructor initialises it and
 * keeps the cookie, ShowTopic falls back step by step when it shows no window, and the destructor
 * gives the cookie back.
 */
#include "core/CHelpViewer.h"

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
        // The help windows must go while the control is still initialised, so this comes before
        // the cookie is handed back.
        FHtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
        FHtmlHelp(nullptr, nullptr, HH_UNINITIALIZE, static_cast<DWORD_PTR>(FCookie));
    }
    // The viewer keeps running; only our handle to it goes (with FViewer).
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
    FViewer.Start(FileAndTopic);
    // Without a viewer process the bare help file is opened, because the path with a topic
    // appended names no file.
    if (!FViewer.Handle() && FileExists(FHelpFile))
        ShellExecute(nullptr, "open", FHelpFile.c_str(), nullptr, nullptr, SW_MAXIMIZE);
}
