/*
 * Text goes to standard error in one buffered write and flush, and the debugger variant first
 * looks up the tracer's process id in /proc on each call.
 */
#include "win/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

BOOL IsDebuggerPresent()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = "TracerPid:";
    // A line "TracerPid:" followed by 0 means untraced; if the file cannot be read, the loop finds
    // nothing and the answer is FALSE.
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10) != 0 ? TRUE : FALSE;
    return FALSE;
}

void WriteErrorLine(LPCSTR text)
{
    if (!text)
        return;
    // One write per call, so lines of several threads do not interleave.
    std::string line(text);
    if (line.empty() || line.back() != '\n')
        line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void OutputDebugString(LPCSTR lpOutputString)
{
    if (lpOutputString && IsDebuggerPresent())
        WriteErrorLine(lpOutputString);
}
