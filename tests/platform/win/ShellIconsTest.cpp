// The shell's type names, the system image list behind the icon indexes and the level-up icon of
// "shell32.dll".

#include "win/ShellIcons.h"
#include "win/Cursors.h"
#include "win/LastError.h"
#include "win/ShellItemIds.h"

#include "support/ScopedTestRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

TEST(ShellIcons, TypeNamesComeFromTheExtension)
{
    // The names below are created on disk inside this temporary root.
    testing_support::ScopedTestRoot Root;
    // A directory with a picture extension: "File folder" is expected for it, so being a directory
    // must outrank the ".jpg" ending.
    std::filesystem::create_directory(Root.Path() + "/folder.jpg");
    struct TCase
    {
        const char* Name;
        const char* Type;
    };
    // The lookup ignores case (".JPG"), an unlisted extension is upper-cased in front of " File",
    // and a missing or empty extension gives plain "File".
    for (const TCase& Case :
         {TCase{"folder.jpg", "File folder"}, TCase{"a.JPG", "JPEG Image"}, TCase{"b.mpg", "MPEG Movie"},
          TCase{"c.xyz", "XYZ File"}, TCase{"noextension", "File"}, TCase{"trailing.", "File"}})
    {
        const std::string Path = Root.Path() + "/" + Case.Name;
        // The check skips "folder.jpg", which already exists as a directory. The temporary stream
        // closes at the end of the statement, so the file is complete before the query.
        if (!std::filesystem::exists(Path))
            std::ofstream(Path) << "x";
        SHFILEINFO Info;
        ASSERT_NE(SHGetFileInfo(Path.c_str(), 0, &Info, sizeof Info, SHGFI_TYPENAME), 0u) << Case.Name;
        EXPECT_STREQ(Info.szTypeName, Case.Type) << Case.Name;
    }
}

TEST(ShellIcons, TheSystemImageListHoldsFiveIconsAtTwoSizes)
{
    SHFILEINFO Info;
    // With SHGFI_SYSICONINDEX the return value is the image list handle itself rather than a plain
    // success flag, hence the cast.
    const auto Large = reinterpret_cast<HIMAGELIST>(SHGetFileInfo("/", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX));
    const auto Small = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfo("/", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    EXPECT_EQ(Large, SystemImageList(true));
    EXPECT_EQ(Small, SystemImageList(false));
    for (const auto& [List, Size] : {std::pair{Large, 32}, std::pair{Small, 16}})
    {
        ASSERT_EQ(ImageList_GetImageCount(List), 5);
        int W = 0, H = 0;
        ASSERT_TRUE(ImageList_GetIconSize(List, &W, &H));
        EXPECT_EQ(W, Size);
        for (int I = 0; I < 5; ++I)
        {
            HICON Icon = ImageList_GetIcon(List, I, 0);
            const WinCursors::CursorImage* Picture = WinCursors::Image(Icon);
            ASSERT_NE(Picture, nullptr);
            // The width also serves as the row stride in the next check: the middle pixel is 16 *
            // 32 + 16 = 528 in the large list and 8 * 16 + 8 = 136 in the small one.
            EXPECT_EQ(Picture->Width, Size);
            // Something is painted in the middle of every icon.
            EXPECT_NE(Picture->Pixels[static_cast<size_t>(Size / 2) * Size + Size / 2] >> 24, 0u) << I;
            DestroyIcon(Icon);
        }
        // Valid indexes are 0 to 4, so the count itself is the first one refused.
        EXPECT_EQ(ImageList_GetIcon(List, 5, 0), nullptr);
    }
}

TEST(ShellIcons, Shell32GivesTheLevelUpIconAndNothingElse)
{
    EXPECT_EQ(LoadLibrary("kernel32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    HMODULE Shell = LoadLibrary("shell32.dll");
    ASSERT_NE(Shell, nullptr);
    // The neighbouring id must fail, which shows that the resource id is really compared.
    EXPECT_EQ(LoadImage(Shell, MAKEINTRESOURCE(254), IMAGE_ICON, 16, 16, 0), nullptr);
    auto Icon = static_cast<HICON>(LoadImage(Shell, MAKEINTRESOURCE(255), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(Icon, nullptr);
    const WinCursors::CursorImage* Picture = WinCursors::Image(Icon);
    ASSERT_NE(Picture, nullptr);
    EXPECT_EQ(Picture->Width, 16);
    EXPECT_EQ(Picture->Height, 16);
    DestroyIcon(Icon);
    EXPECT_TRUE(FreeLibrary(Shell));
}
