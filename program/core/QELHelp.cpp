#include "core/QELHelp.h"

#include "core/QELUTILSFiles.h"
#include "win/KernelObject.h"
#include "win/Processes.h"

const char* const QELHelp::ViewerProgram = "xdg-open";
String QELHelp::FPath;
QELHelpType QELHelp::FType = 0;
DWORD QELHelp::FProcessId = 0;

void QELHelp::Initialize(const String& path, QELHelpType type)
{
    FPath = path;
    FType = type;
}

void QELHelp::Deinitialize()
{
    if (FProcessId != 0)
    {
        // Only programs this process started can be opened, so an old id never reaches another.
        HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, FProcessId);
        if (process != nullptr)
        {
            DWORD exitCode = 0;
            if (GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE)
                TerminateProcess(process, 0);
            CloseHandle(process);
        }
    }
    FProcessId = 0;
}

void QELHelp::Show(const String& topic)
{
    Deinitialize();
    if (QELUTILS::FileExists(FPath) == 0)
        return;
    String argument = FPath;
    if (!topic.empty() && FType != 0)
        argument += "::" + topic;
    PROCESS_INFORMATION info;
    if (CreateProcess({ViewerProgram, argument}, nullptr, &info))
    {
        FProcessId = info.dwProcessId;
        CloseHandle(info.hProcess);
    }
}

String QELHelp::GetPath()
{
    return FPath;
}
