/*
 * Asks the dynamic loader which file holds an address; unknown addresses give an empty string,
 * unresolvable paths the loader's own name.
 */
#include "com/ServerModule.h"

#include <dlfcn.h>
#include <filesystem>

namespace com
{
std::string ModulePathOf(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return {};
    std::error_code error;
    const auto path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : path.string();
}
} // namespace com
