#pragma once
// A small launcher for a compiled help file, kept for the whole process: one viewer at a time,
// the previous one ended when a new one starts. The program's own help goes through its help
// viewer; this launcher serves components that bring a help file of their own.

#include "vcl/System.h"

#include "help/HelpViewerProcess.h"

// Non-zero: topics are addressed inside the help file ("file::topic").
using QELHelpType = int;

class QELHelp
{
public:
    static void Initialize(const String& path, QELHelpType type);
    // Ends the viewer that Show started, if it still runs, and forgets it.
    static void Deinitialize();
    // Ends the previous viewer; when the help file exists starts the help viewer with the file
    // (and "::" + topic when a topic is given and the help type is non-zero). Does not wait.
    static void Show(const String& topic);
    static String GetPath();

private:
    static String FPath;
    static QELHelpType FType;
    static HelpViewerProcess FViewer;
};
