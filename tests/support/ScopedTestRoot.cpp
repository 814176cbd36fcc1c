/*
 * The constructor saves QEL_ROOT before overwriting it and the destructor puts it back, so nested
 * objects must end in reverse order.
 */
#include "support/ScopedTestRoot.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testing_support
{
ScopedTestRoot::ScopedTestRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a test folder");
    FPath = pattern;
    if (const char* previous = std::getenv("QEL_ROOT"))
    {
        FPrevious = previous;
        FHadPrevious = true;
    }
    setenv("QEL_ROOT", FPath.c_str(), 1);
}

ScopedTestRoot::~ScopedTestRoot()
{
    if (FHadPrevious)
        setenv("QEL_ROOT", FPrevious.c_str(), 1);
    else
        unsetenv("QEL_ROOT");
    // Given an error code, remove_all reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}
} // namespace testing_support
