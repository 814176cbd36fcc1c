/*
 * Reads single texts from the version resource of a Windows file. GetVersionInfo loads the whole
 * block, takes the first language and code page pair from its translation table and builds the
 * path of the wanted entry from that pair. The result starts as kNoVersion and is replaced only
 * when a value is found, so each early return reports a missing version. Both FileVersion
 * functions build on it, the second one cutting the text down to its leading numbers.
 */
#include "utils/QELUTILSVersion.h"

#include "utils/QELUTILSFiles.h"
#include "win/VersionInfo.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// This text also parses as four numbers, so FileVersion with 2 parts gives "0.0" for a missing
// file.
const char kNoVersion[] = "0.0.0.0";

constexpr const char* kKeys[] = {"LegalCopyright",   "ProductName",    "FileVersion", "FileDescription",
                                 "CompanyName",      "InternalName",   "Language",    "LegalTrademarks",
                                 "OriginalFileName", "ProductVersion", "Comments"};

bool IsKnownKey(const std::string& key)
{
    for (const char* known : kKeys)
    {
        if (key == known)
            return true;
    }
    return false;
}
} // namespace

namespace QELUTILS
{
std::string GetVersionInfo(const std::string& file, const std::string& key)
{
    std::string result = kNoVersion;
    try
    {
        if (FileExists(file) == 0)
            return result;
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSize(file.c_str(), &handle);
        if (size == 0)
            return result;
        // DWORD elements keep the block aligned for the records VerQueryValue points into.
        std::vector<DWORD> block((size + sizeof(DWORD) - 1) / sizeof(DWORD));
        // size counts bytes, while the block is rounded up to whole DWORDs: 10 bytes take 3
        // elements.
        if (!GetFileVersionInfo(file.c_str(), handle, size, block.data()))
            return result;
        void* translation = nullptr;
        UINT length = 0;
        // A pair takes four bytes, a 16-bit language followed by a 16-bit code page; a shorter
        // table could not be read below. Further pairs are ignored.
        if (!VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &translation, &length) || length < 4)
            return result;
        WORD language = 0;
        WORD codePage = 0;
        std::memcpy(&language, translation, sizeof language);
        std::memcpy(&codePage, static_cast<const char*>(translation) + 2, sizeof codePage);
        char table[16];
        // Four hex digits for each number, padded with zeros, name the string table: language
        // 0x0409 with code page 0x04b0 gives "040904b0".
        std::snprintf(table, sizeof table, "%04x%04x", language, codePage);
        if (!IsKnownKey(key))
            return result;
        if (key == "Language")
        {
            // The whole name of the language, not only its first characters.
            char name[128];
            if (VerLanguageName(language, name, sizeof name) != 0)
                result = name;
            return result;
        }
        void* value = nullptr;
        // The value found points into block, so it has to be copied into result before block is
        // destroyed at the end of the try.
        if (VerQueryValue(block.data(), ("\\StringfileInfo\\" + std::string(table) + "\\" + key).c_str(), &value,
                          &length) &&
            value)
            result = static_cast<const char*>(value);
    }
    catch (...)
    {
        result = kNoVersion;
    }
    return result;
}

std::string FileVersion(const std::string& file)
{
    return GetVersionInfo(file, "FileVersion");
}

std::string FileVersion(const std::string& file, int parts)
{
    const std::string text = FileVersion(file);
    long numbers[4] = {0, 0, 0, 0};
    const int scanned = std::sscanf(text.c_str(), "%ld.%ld.%ld.%ld", &numbers[0], &numbers[1], &numbers[2],
                                    &numbers[3]);
    // A scan that matched no number returns the text as it is. Numbers missing at the end keep
    // their 0, so "2.5" with 3 parts gives "2.5.0".
    if (scanned == 0 || parts < 1 || parts > 3)
        return text;
    std::string result = std::to_string(numbers[0]);
    for (int i = 1; i < parts; ++i)
        result += "." + std::to_string(numbers[i]);
    return result;
}
} // namespace QELUTILS
