/*
 * Checks and builds file names and turns byte counts into short texts. GenerateFileName joins
 * folder, base and a three-digit number, sets the extension with ChangeFileExt and returns the
 * first candidate for which FileExists gives 0. It creates nothing, so the name is not reserved
 * for the caller.
 */
#include "utils/QELUTILSNames.h"

#include "utils/QELUTILSFiles.h"

#include <cstdio>
#include <cstring>

namespace
{
// Replaces what follows the last dot of the last path part, or appends the extension.
std::string ChangeFileExt(const std::string& name, const std::string& extension)
{
    const auto slash = name.find_last_of('/');
    const auto dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "a.b/c" has the extension appended
    // instead of being cut at "a".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return name.substr(0, dot) + extension;
    return name + extension;
}
} // namespace

namespace QELUTILS
{
bool CheckFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
    {
        // As a signed char, a UTF-8 byte above 0x7F would be negative and fail the control
        // character test.
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F || std::strchr("\\/:*?\"<>|", c))
            return false;
    }
    return true;
}

std::string GenerateFileName(const std::string& folder, const std::string& base, const std::string& extension)
{
    try
    {
        const std::string path = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
        for (int n = 1; n <= 99; ++n)
        {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%03d", n);
            const std::string name = ChangeFileExt(path + base + "_" + digits, extension);
            if (FileExists(name) == 0)
                return name;
        }
    }
    catch (...)
    {}
    // An exception while building or testing a name ends here as well, so an empty result does not
    // prove that all numbers are taken.
    return {};
}

std::string MinimizeFileSize(std::int64_t size)
{
    constexpr std::int64_t KiB = 1024;
    constexpr std::int64_t MiB = KiB * 1024;
    constexpr std::int64_t GiB = MiB * 1024;
    char text[64];
    // Negative sizes also take the first branch. For the two larger units the remainder is
    // multiplied by 100 before dividing: 1100000 leaves 51424 above one MiB, which gives 4
    // hundredths and "1.04 Mb".
    if (size < KiB)
        std::snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(size));
    else if (size < MiB)
        std::snprintf(text, sizeof text, "%lld kb", static_cast<long long>(size / KiB));
    else if (size >= GiB)
        std::snprintf(text, sizeof text, "%lld.%02lld Gb", static_cast<long long>(size / GiB),
                      static_cast<long long>((size % GiB) * 100 / GiB));
    else
        std::snprintf(text, sizeof text, "%lld.%02lld Mb", static_cast<long long>(size / MiB),
                      static_cast<long long>((size % MiB) * 100 / MiB));
    return text;
}
} // namespace QELUTILS
