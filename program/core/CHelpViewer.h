#pragma once
// Opens the program's help file at a topic. The help file is the contents page of the installed
// help folder; a topic ("::/QEL-Morvik/Working/scheduler.htm") is appended to its path with
// nothing in between and names a page of that folder.
// Help goes, in this order, to the process's help control when one is installed, to the
// stand-alone viewer "hh" (which shows the page in the user's browser), and as a last resort
// the help file itself is opened with the user's opener. No failure is reported to the user.

#include "help/HelpViewerProcess.h"
#include "help/HtmlHelp.h"
#include "win/WinTypes.h"

#include <string>

class CHelpViewer
{
public:
    CHelpViewer();
    ~CHelpViewer();
    CHelpViewer(const CHelpViewer&) = delete;
    CHelpViewer& operator=(const CHelpViewer&) = delete;

    // Full path of the help file; empty shows nothing.
    const std::string& HelpFile() const { return FHelpFile; }
    void SetHelpFile(const std::string& Value) { FHelpFile = Value; }

    void ShowTopic(const std::string& Topic);

    // The viewer process this object started last (null when none); it stays ours until the
    // next topic replaces it or this object goes, and is left running then.
    HANDLE ViewerProcess() const { return FViewer.Handle(); }

private:
    HTMLHELPPROC FHtmlHelp = nullptr;
    DWORD FCookie = 0;
    std::string FHelpFile;
    HelpViewerProcess FViewer;
};
