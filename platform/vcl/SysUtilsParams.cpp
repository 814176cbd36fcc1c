/*
 * Keeps a copy of the command line behind a mutex, so that later calls do not depend on argv;
 * index 0 is answered by the system's link to the running executable, not from the copy.
 */
#include "vcl/SysUtilsParams.h"

#include <climits>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace
{
std::mutex ParamsLock; // guarded by ParamsLock: Params
std::vector<String> Params;

String OwnExecutable()
{
    char Buffer[PATH_MAX];
    const ssize_t N = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
    return N > 0 ? String(Buffer, static_cast<std::size_t>(N)) : String();
}
} // namespace

void SetCommandLine(int argc, const char* const* argv)
{
    std::lock_guard Lock(ParamsLock);
    Params.clear();
    // A null entry is kept as an empty string, so the parameters after it keep their index.
    for (int I = 0; I < argc; ++I)
        Params.emplace_back(argv[I] ? argv[I] : "");
}

int ParamCount()
{
    std::lock_guard Lock(ParamsLock);
    return Params.empty() ? 0 : static_cast<int>(Params.size()) - 1;
}

String ParamStr(int Index)
{
    if (Index == 0)
        return OwnExecutable();
    std::lock_guard Lock(ParamsLock);
    if (Index < 0 || Index >= static_cast<int>(Params.size()))
        return String();
    return Params[static_cast<std::size_t>(Index)];
}
