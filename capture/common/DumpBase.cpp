/*
 * Builds a dump file base from a folder and a fixed name until a chosen base replaces it.
 */
#include "common/DumpBase.h"

#include "win/SystemPaths.h"

#include <filesystem>

// FBase reads FName, not the moved-from name, so FName must stay declared first.
DumpBase::DumpBase(std::string name) : FName(std::move(name)), FBase(SystemPaths::UserDataHome() + "/" + FName) {}

void DumpBase::FollowLogPath(const std::string& logPath)
{
    if (FChosen || logPath.empty())
        return;
    const std::string folder = std::filesystem::path(logPath).parent_path().string();
    FBase = (folder.empty() ? std::string(".") : folder) + "/" + FName;
}

void DumpBase::Choose(const std::string& base)
{
    if (base.empty())
        return;
    FBase = base;
    FChosen = true;
}
