/*
 * Turns the text in a binary's version section into one flat block of bytes and answers queries
 * against it. LoadBlock does the reading for both GetFileVersionInfoSize and GetFileVersionInfo,
 * which each build the block afresh, as nothing is cached between calls. VerQueryValue never
 * touches the file: it works from the caller's copy and returns pointers into it. BuildBlock and
 * VerQueryValue must agree on the order and size of the block's parts, so a change to one needs
 * the same change in the other.
 */
#include "win/VersionInfo.h"

#include "win/ElfSectionReader.h"
#include "win/LastError.h"

#include <cctype>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace
{
const char kSectionName[] = ".qel_version";
const char kFirstLine[] = "QELVERSION 1";
const char kMagic[8] = {'Q', 'E', 'L', 'V', 'B', 'L', 'K', 0};

// Layout of the block GetFileVersionInfo writes: header, fixed info, translations, string
// entries, then the text pool. Offsets count from the block's start.
struct BlockHeader
{
    char magic[8];
    DWORD size;
    DWORD translationCount;
    DWORD stringCount;
    DWORD reserved;
};

// The three offsets lead to zero-terminated texts in the pool, counted from the block's start, so
// the block can be copied anywhere without adjusting them.
struct StringEntry
{
    DWORD tableOffset;
    DWORD keyOffset;
    DWORD valueOffset;
    DWORD valueLength; // characters with the terminating zero
};

struct ParsedString
{
    std::string table;
    std::string key;
    std::string value;
};

void ParseVersion(const std::string& text, DWORD& ms, DWORD& ls)
{
    DWORD parts[4] = {0, 0, 0, 0};
    int index = 0;
    std::size_t i = 0;
    while (i < text.size() && index < 4)
    {
        if (std::isdigit(static_cast<unsigned char>(text[i])))
        {
            DWORD value = 0;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                value = value * 10 + static_cast<DWORD>(text[i++] - '0');
            // Each part has 16 bits in the result, so larger numbers wrap: 65537 is stored as 1.
            parts[index++] = value & 0xFFFF;
        }
        else
            ++i;
    }
    ms = (parts[0] << 16) | parts[1];
    ls = (parts[2] << 16) | parts[3];
}

template <class T>
void Append(std::string& block, const T& value)
{
    // Copies the raw bytes of the value, so T must be a plain structure without pointers or owned
    // memory.
    block.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Turns the section text into a block; false when the text is not a version block.
bool BuildBlock(const std::string& text, std::string& block)
{
    // Anything from the first zero byte on is ignored, so padding at the end of the section does
    // not become part of the last line.
    std::istringstream in(text.substr(0, text.find('\0')));
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine)
        return false;
    VS_FIXEDFILEINFO fixed;
    std::vector<DWORD> translations;
    std::vector<ParsedString> strings;
    std::string table;
    while (std::getline(in, line))
    {
        const auto equals = line.find('=');
        // Lines without '=' or with nothing before it are skipped. The split is at the first '=',
        // so a value may itself contain one.
        if (equals == std::string::npos || equals == 0)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "@FileVersion")
            ParseVersion(value, fixed.dwFileVersionMS, fixed.dwFileVersionLS);
        else if (key == "@ProductVersion")
            ParseVersion(value, fixed.dwProductVersionMS, fixed.dwProductVersionLS);
        else if (key == "@FileType")
            fixed.dwFileType = value == "dll" ? VFT_DLL : VFT_APP;
        else if (key == "@Translation")
        {
            if (value.size() != 8)
                continue;
            // "040904b0" becomes 0x040904B0 and is stored as 0x04B00409; in little-endian memory
            // the language 0x0409 then comes first and the code page 0x04B0 second.
            const auto number = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 16));
            // Stored as the pair (WORD language, WORD code page).
            translations.push_back((number >> 16) | ((number & 0xFFFF) << 16));
            // The strings that follow belong to this table until the next translation line;
            // strings before the first one are dropped.
            table = value;
        }
        else if (key[0] != '@' && !table.empty())
            strings.push_back({table, key, value});
    }

    std::string pool;
    std::vector<StringEntry> entries;
    // The pool starts right after the parts of fixed size, so their total must be known before any
    // text gets an offset. With four-byte DWORDs, one translation and two strings give 24 + 52 + 4
    // + 32 = 112, the offset of the first text.
    const std::size_t fixedPart = sizeof(BlockHeader) + sizeof(VS_FIXEDFILEINFO) + translations.size() * sizeof(DWORD) +
                                  strings.size() * sizeof(StringEntry);
    auto intern = [&](const std::string& s) {
        const auto offset = static_cast<DWORD>(fixedPart + pool.size());
        pool += s;
        pool += '\0';
        return offset;
    };
    for (const auto& s : strings)
    {
        StringEntry entry{};
        entry.tableOffset = intern(s.table);
        entry.keyOffset = intern(s.key);
        entry.valueOffset = intern(s.value);
        entry.valueLength = static_cast<DWORD>(s.value.size() + 1);
        entries.push_back(entry);
    }
    BlockHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.size = static_cast<DWORD>(fixedPart + pool.size());
    header.translationCount = static_cast<DWORD>(translations.size());
    header.stringCount = static_cast<DWORD>(strings.size());
    block.clear();
    // This order is the one VerQueryValue computes its offsets from: header, fixed info,
    // translations, entries, pool.
    Append(block, header);
    Append(block, fixed);
    for (DWORD t : translations)
        Append(block, t);
    for (const auto& e : entries)
        Append(block, e);
    block += pool;
    return true;
}

bool LoadBlock(LPCSTR fileName, std::string& block)
{
    if (!fileName || !*fileName)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    struct stat status
    {};
    // Checked first so that a file that cannot be reached reports its own error, while a reachable
    // one without usable version text reports ERROR_RESOURCE_TYPE_NOT_FOUND.
    if (stat(fileName, &status) != 0)
    {
        SetLastError(Win32ErrorFromErrno(errno));
        return false;
    }
    std::string text;
    if (!VersionInfo::ReadSection(fileName, text) || !BuildBlock(text, block))
    {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    return true;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    // The lengths must match too, because strncasecmp over a.size() characters alone would accept
    // "Company" for "CompanyName".
    return a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

// Empty parts are dropped, so leading, trailing and doubled backslashes do not count: "\" gives no
// parts and "\VarFileInfo\Translation" gives two.
std::vector<std::string> SplitSubBlock(const char* path)
{
    std::vector<std::string> parts;
    std::string current;
    for (const char* p = path; *p; ++p)
    {
        if (*p == '\\')
        {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        }
        else
            current += *p;
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

BOOL NotFound()
{
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return FALSE;
}

struct Language
{
    DWORD id;
    const char* name;
};

// clang-format off
constexpr Language kLanguages[] = {
    {0x0000, "Language Neutral"},          {0x0407, "German (Germany)"},
    {0x0409, "English (United States)"},   {0x0809, "English (United Kingdom)"},
    {0x040c, "French (France)"},           {0x0410, "Italian (Italy)"},
    {0x0411, "Japanese (Japan)"},          {0x0413, "Dutch (Netherlands)"},
    {0x0415, "Polish (Poland)"},           {0x0416, "Portuguese (Brazil)"},
    {0x0419, "Russian (Russia)"},          {0x0c0a, "Spanish (Spain)"},
};
// clang-format on
} // namespace

namespace VersionInfo
{
bool ReadSection(const std::string& fileName, std::string& text)
{
    return ElfSectionReader(fileName).Read(kSectionName, text);
}
} // namespace VersionInfo

DWORD GetFileVersionInfoSize(LPCSTR lptstrFilename, LPDWORD lpdwHandle)
{
    // Set to 0 even when the call then fails; GetFileVersionInfo ignores the handle.
    if (lpdwHandle)
        *lpdwHandle = 0;
    std::string block;
    if (!LoadBlock(lptstrFilename, block))
        return 0;
    return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfo(LPCSTR lptstrFilename, DWORD /*dwHandle*/, DWORD dwLen, LPVOID lpData)
{
    std::string block;
    if (!LoadBlock(lptstrFilename, block))
        return FALSE;
    // The size is compared with the block just built, so if the file's version text grew since the
    // size was asked for, the call fails instead of writing past the buffer.
    if (!lpData || dwLen < block.size())
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(lpData, block.data(), block.size());
    return TRUE;
}

BOOL VerQueryValue(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen)
{
    if (!pBlock || !lpSubBlock || !lplpBuffer)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* base = static_cast<const char*>(pBlock);
    BlockHeader header{};
    // Copied out rather than read through a cast pointer, so the caller's buffer needs no
    // particular alignment; the entries below are read the same way.
    std::memcpy(&header, base, sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0)
    {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    const std::size_t fixedOffset = sizeof(BlockHeader);
    const std::size_t translationOffset = fixedOffset + sizeof(VS_FIXEDFILEINFO);
    const std::size_t entriesOffset = translationOffset + header.translationCount * sizeof(DWORD);
    const auto parts = SplitSubBlock(lpSubBlock);
    // The result points into the caller's block and lasts only as long as that does. The length is
    // in bytes for the fixed info and translations, but in characters with the zero for strings.
    auto answer = [&](std::size_t offset, UINT length) {
        *lplpBuffer = const_cast<char*>(base + offset);
        if (puLen)
            *puLen = length;
        return TRUE;
    };
    if (parts.empty())
        return answer(fixedOffset, sizeof(VS_FIXEDFILEINFO));
    if (parts.size() == 2 && EqualNoCase(parts[0], "VarFileInfo") && EqualNoCase(parts[1], "Translation"))
    {
        if (header.translationCount == 0)
            return NotFound();
        return answer(translationOffset, header.translationCount * sizeof(DWORD));
    }
    if (parts.size() == 3 && EqualNoCase(parts[0], "StringFileInfo"))
    {
        for (DWORD i = 0; i < header.stringCount; ++i)
        {
            StringEntry entry{};
            std::memcpy(&entry, base + entriesOffset + i * sizeof(StringEntry), sizeof entry);
            // The table is compared as text, not as a number, and the first match wins when a key
            // occurs twice in a table.
            if (EqualNoCase(parts[1], base + entry.tableOffset) && EqualNoCase(parts[2], base + entry.keyOffset))
                return answer(entry.valueOffset, entry.valueLength);
        }
    }
    return NotFound();
}

DWORD VerLanguageName(DWORD wLang, LPSTR szLang, DWORD cchLang)
{
    for (const auto& language : kLanguages)
    {
        // The whole 16-bit id must match; there is no fallback to another region of the same
        // language.
        if (language.id != (wLang & 0xFFFF))
            continue;
        if (!szLang || cchLang == 0)
            return 0;
        // One place is kept for the zero: with cchLang 8, "German (Germany)" is cut to "German "
        // and 7 is returned.
        const std::size_t length = std::min<std::size_t>(std::strlen(language.name), cchLang - 1);
        std::memcpy(szLang, language.name, length);
        szLang[length] = 0;
        return static_cast<DWORD>(length);
    }
    if (szLang && cchLang)
        szLang[0] = 0;
    return 0;
}
