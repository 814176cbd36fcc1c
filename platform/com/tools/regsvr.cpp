// regsvr: registers or unregisters a component server module in the registry.
//
//   regsvr [-u] <module>
//
// Loads the module and calls its DllRegisterServer (or, with -u, DllUnregisterServer). The
// registry written is the machine hive of the installation root (under $QEL_ROOT when set).
// Exit codes: 0 done, 1 wrong arguments, 3 the module cannot be loaded, 4 the module lacks the
// entry point, 5 the entry point reported a failure.

#include "com/Apartment.h"
#include "com/HResult.h"
#include "com/ServerLibrary.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
constexpr int ExitDone = 0;
constexpr int ExitUsage = 1;
constexpr int ExitLoadFailed = 3;
constexpr int ExitNoEntryPoint = 4;
constexpr int ExitCallFailed = 5;

int Usage()
{
    std::fprintf(stderr, "Usage: regsvr [-u] <module>\n"
                         "  Registers a component server module (or unregisters it with -u).\n");
    return ExitUsage;
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}
} // namespace

int main(int argc, char** argv)
{
    bool unregister = false;
    std::string module;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "-u")
            unregister = true;
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else if (module.empty())
            module = arg;
        else
            return Usage();
    }
    if (module.empty())
        return Usage();
    module = AbsolutePath(module);
    const char* entryPoint = unregister ? "DllUnregisterServer" : "DllRegisterServer";

    CoInitialize(nullptr);
    std::unique_ptr<ServerLibrary> library;
    std::string error;
    if (FAILED(ServerLibrary::Load(module, library, error)))
    {
        std::fprintf(stderr, "The module \"%s\" could not be loaded: %s\n", module.c_str(), error.c_str());
        CoUninitialize();
        return ExitLoadFailed;
    }
    if (!library->HasEntryPoint(entryPoint))
    {
        std::fprintf(stderr, "The module \"%s\" was loaded, but it has no entry point %s.\n", module.c_str(),
                     entryPoint);
        CoUninitialize();
        return ExitNoEntryPoint;
    }
    const HRESULT hr = unregister ? library->UnregisterServer() : library->RegisterServer();
    CoUninitialize();
    if (FAILED(hr))
    {
        std::fprintf(stderr, "%s in \"%s\" failed with error 0x%08X: %s\n", entryPoint, module.c_str(),
                     static_cast<unsigned>(hr), com::HResultMessage(hr).c_str());
        return ExitCallFailed;
    }
    std::printf("%s in \"%s\" succeeded.\n", entryPoint, module.c_str());
    return ExitDone;
}
