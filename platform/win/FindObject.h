#pragma once
// The kernel object behind a find HANDLE: the matching names of one folder, read when the search
// starts, and the position of the next one to hand out.

#include "win/KernelObject.h"

#include <string>
#include <vector>

class FindObject : public KernelObject
{
public:
    FindObject(std::string folder, std::vector<std::string> names)
        : FFolder(std::move(folder)), FNames(std::move(names))
    {}

    const std::string& Folder() const { return FFolder; }

    // The next name, or false when the listing is done.
    bool Next(std::string& name);

private:
    std::string FFolder;
    std::vector<std::string> FNames;
    std::size_t FPosition = 0;
};
