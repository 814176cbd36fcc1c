/*
 * Keeps one help file path and one viewer process in static fields, so Initialize has to run
 * before Show can find a file.
 */
#include "core/QELHelp.h"

#include "utils/QELUTILSFiles.h"

String QELHelp::FPath;
QELHelpType QELHelp::FType = 0;
HelpViewerProcess QELHelp::FViewer;

void QELHelp::Initialize(const String& path, QELHelpType type)
{
    FPath = path;
    FType = type;
}

void QELHelp::Deinitialize()
{
    FViewer.End();
}

void QELHelp::Show(const String& topic)
{
    // The old viewer ends even when the help file then proves missing.
    Deinitialize();
    if (QELUTILS::FileExists(FPath) == 0)
        return;
    String argument = FPath;
    if (!topic.empty() && FType != 0)
        argument += "::" + topic;
    FViewer.Start(argument);
}

String QELHelp::GetPath()
{
    return FPath;
}
