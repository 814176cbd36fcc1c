#include "win/DebugOutput.h"

#include <cstdio>
#include <cstring>
#include <string>

void OutputDebugString(LPCSTR lpOutputString)
{
    if (!lpOutputString)
        return;
    const size_t length = std::strlen(lpOutputString);
    // One write per call, so lines of several threads do not interleave.
    std::string line(lpOutputString, length);
    if (line.empty() || line.back() != '\n')
        line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
