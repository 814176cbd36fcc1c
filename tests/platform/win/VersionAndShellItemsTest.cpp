/*
 * Checks version-resource queries and shell item functions against real files: a fixture library
 * with version information, files without any, and folders, links and documents made under a
 * scoped test root. The version tests ask for the size, then the block, then single values in it,
 * with StringOf wrapping the last step for strings. The shell tests turn a path into an item id
 * list and back, and compare attributes and icon indexes by kind of file.
 */
#include "win/LastError.h"
#include "win/ShellItemIds.h"
#include "win/VersionInfo.h"

#include "support/ScopedTestRoot.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string StringOf(const std::vector<DWORD>& block, const std::string& query)
{
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block.data(), query.c_str(), &value, &length))
        return "<none>";
    EXPECT_EQ(length, std::strlen(static_cast<const char*>(value)) + 1);
    return static_cast<const char*>(value);
}

TEST(VersionInfo, BlockOfALibraryBuiltWithVersionInfo)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(QEL_WIN_VERSION_FIXTURE, &handle);
    ASSERT_GT(size, 0u);
    // DWORD elements align the block for the structure read from it below. The size is in bytes,
    // so using it as an element count leaves room to spare.
    std::vector<DWORD> block(size);
    ASSERT_TRUE(GetFileVersionInfo(QEL_WIN_VERSION_FIXTURE, handle, size, block.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwFileType, VFT_DLL);

    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    WORD pair[2];
    std::memcpy(pair, value, sizeof pair);
    // Language, then code page: as hex digits the two words form 040904e4, the name of the string
    // table queried below.
    EXPECT_EQ(pair[0], 0x0409);
    EXPECT_EQ(pair[1], 0x04e4);

    EXPECT_EQ(StringOf(block, "\\StringFileInfo\\040904e4\\FileVersion"), "1.2.3.4");
    EXPECT_EQ(StringOf(block, "\\StringfileInfo\\040904E4\\productname"), "Fixture"); // case does not count
    EXPECT_EQ(StringOf(block, "\\StringFileInfo\\040904e4\\CompanyName"), "Test \"Company\"; Ltd");
    EXPECT_EQ(StringOf(block, "\\StringFileInfo\\040904e4\\Comments"), "<none>");
    EXPECT_EQ(StringOf(block, "\\StringFileInfo\\04070000\\FileVersion"), "<none>");
}

TEST(VersionInfo, FilesWithoutBlock)
{
    testing_support::ScopedTestRoot root;
    const std::string text = root.Path() + "/plain.txt";
    std::ofstream(text) << "QELVERSION 1\n";
    struct Case
    {
        std::string file;
        DWORD error;
    };
    // A file without a block and a missing file both report size 0; only the error code tells them
    // apart.
    const Case cases[] = {{"/bin/sh", ERROR_RESOURCE_TYPE_NOT_FOUND},
                          {text, ERROR_RESOURCE_TYPE_NOT_FOUND},
                          {root.Path() + "/missing", ERROR_FILE_NOT_FOUND}};
    for (const auto& c : cases)
    {
        DWORD handle = 0;
        EXPECT_EQ(GetFileVersionInfoSize(c.file.c_str(), &handle), 0u) << c.file;
        EXPECT_EQ(GetLastError(), c.error) << c.file;
    }
}

TEST(VersionInfo, LanguageNames)
{
    char name[64];
    EXPECT_EQ(VerLanguageName(0x0409, name, sizeof name), 23u);
    EXPECT_STREQ(name, "English (United States)");
    // A buffer of 8 holds 7 characters and the terminator, so the name is cut and the return value
    // counts what was written, not the full 23.
    EXPECT_EQ(VerLanguageName(0x0409, name, 8), 7u);
    EXPECT_STREQ(name, "English");
    EXPECT_EQ(VerLanguageName(0x7777, name, sizeof name), 0u);
}

TEST(ShellItems, PathsAndItemIdListsRoundTrip)
{
    testing_support::ScopedTestRoot root;
    const std::string folder = root.Path() + "/a b";
    mkdir(folder.c_str(), 0777);
    PIDLIST_ABSOLUTE pidl = nullptr;
    ULONG attributes = 0;
    // The trailing slash must not survive: the path read back below equals folder without it. The
    // mask asks about folder and link, and a plain folder may answer with the first only.
    ASSERT_EQ(SHParseDisplayName((folder + "/").c_str(), nullptr, &pidl, SFGAO_FOLDER | SFGAO_LINK, &attributes), 0);
    EXPECT_EQ(attributes, SFGAO_FOLDER);
    // The last item holds the last component's name.
    const BYTE* item = reinterpret_cast<const BYTE*>(pidl);
    const BYTE* last = item;
    // Each item starts with a 16-bit size, and a size of 0 ends the list. The comma operator
    // reloads cb before every test, so last stops on the item before the terminator. memcpy reads
    // the size because an item may start at an odd address.
    for (USHORT cb; std::memcpy(&cb, item, 2), cb != 0; item += cb)
        last = item;
    USHORT lastCount = 0;
    std::memcpy(&lastCount, last, 2);
    // The size counts its own 2 bytes: for "a b" it is 5, which leaves 3 characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(last) + 2, lastCount - 2), "a b");

    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDList(pidl, path));
    EXPECT_EQ(std::string(path), folder);

    SHFILEINFO info;
    // With SHGFI_PIDL the first argument is an item id list passed through the path parameter,
    // hence the cast.
    ASSERT_NE(SHGetFileInfo(reinterpret_cast<LPCSTR>(pidl), 0, &info, sizeof info,
                            SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_OPENICON),
              0u);
    EXPECT_EQ(info.iIcon, 2);
    LPMALLOC malloc = nullptr;
    ASSERT_EQ(SHGetMalloc(&malloc), 0);
    EXPECT_GE(malloc->GetSize(pidl), 2u);
    malloc->Free(pidl);
    malloc->Release();

    // pidl still holds the freed address, so the null check below shows that a failed parse resets
    // its output.
    EXPECT_EQ(SHParseDisplayName((root.Path() + "/missing").c_str(), nullptr, &pidl, 0, nullptr),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(pidl, nullptr);
}

TEST(ShellItems, FileInfoAttributesAndIcons)
{
    testing_support::ScopedTestRoot root;
    const std::string file = root.Path() + "/doc.txt";
    std::ofstream(file) << "x";
    // The link points at a folder, so it must report both bits: link for itself and folder for its
    // target.
    ASSERT_EQ(symlink(root.Path().c_str(), (root.Path() + "/link").c_str()), 0);
    SHFILEINFO info;
    ASSERT_NE(SHGetFileInfo((root.Path() + "/link").c_str(), 0, &info, sizeof info, SHGFI_ATTRIBUTES), 0u);
    EXPECT_EQ(info.dwAttributes & (SFGAO_LINK | SFGAO_FOLDER), SFGAO_LINK | SFGAO_FOLDER);
    ASSERT_NE(SHGetFileInfo(file.c_str(), 0, &info, sizeof info, SHGFI_ATTRIBUTES | SHGFI_SYSICONINDEX), 0u);
    EXPECT_EQ(info.dwAttributes & (SFGAO_LINK | SFGAO_FOLDER | SFGAO_READONLY), 0u);
    EXPECT_EQ(info.iIcon, 0);
    ASSERT_NE(SHGetFileInfo(root.Path().c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX), 0u);
    EXPECT_EQ(info.iIcon, 1);
    ASSERT_NE(SHGetFileInfo("/bin/sh", 0, &info, sizeof info, SHGFI_SYSICONINDEX), 0u);
    EXPECT_EQ(info.iIcon, 3);
    EXPECT_EQ(SHGetFileInfo((root.Path() + "/missing").c_str(), 0, &info, sizeof info, SHGFI_ATTRIBUTES), 0u);
}
} // namespace
