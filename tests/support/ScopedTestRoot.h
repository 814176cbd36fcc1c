#pragma once
// A fresh folder that QEL_ROOT points at for the life of the object: registry hives, data folder,
// documents and installation root of the code under test all land in it. Removed afterwards.

#include <string>

namespace testing_support
{
class ScopedTestRoot
{
public:
    ScopedTestRoot();
    ~ScopedTestRoot();
    ScopedTestRoot(const ScopedTestRoot&) = delete;
    ScopedTestRoot& operator=(const ScopedTestRoot&) = delete;

    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
    std::string FPrevious;
    bool FHadPrevious = false;
};
} // namespace testing_support
