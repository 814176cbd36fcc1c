// Filter and association texts: parsing into entries, extension look-up, keyword records and the
// pictures they give items.

#include "controls-extra/AssociationNames.h"
#include "controls-extra/TKVDFileFilters.h"
#include "controls-extra/TKVDSpecialAssotiation.h"
#include "controls-extra/TKVDTBItem.h"

#include "com/ComPtr.h"
#include "com/ShellFolder.h"
#include "com/ShellItemData.h"
#include "support/ScopedTestRoot.h"
#include "vcl/TStringList.h"
#include "win/SpecialFolders.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// "name: ext ext; name: ext" for the entries of a filter list.
std::string Describe(const TKVDFileFilters& Filters)
{
    std::string Text;
    for (int I = 0; I < Filters.Count(); ++I)
    {
        Text += (I ? "; " : "") + Filters.Items(I)->Name + ":";
        for (int E = 0; E < Filters.Items(I)->Extensions->Count(); ++E)
            Text += " " + Filters.Items(I)->Extensions->Strings(E);
    }
    return Text;
}
} // namespace

TEST(FileFiltersTest, ParsesNamesAndPatterns)
{
    struct TCase
    {
        const char* Text;
        const char* Entries;
    } Cases[] = {
        {"Images|*.bmp;*.jpg|All|*.*", "Images: .bmp .jpg; All: .*"},
        {"Images", ""},
        {"Images|", ""},
        {"Pictures|*.jpg;*.jpeg;*.png|Trailing", "Pictures: .jpg .jpeg .png"},
        {"Odd|x.tar.gz;*.mpg", "Odd: .gz .mpg"}, // only the part from the last dot counts
        {"None|*|Mpg|*.mpg", "None:; Mpg: .mpg"},
    };
    TKVDFileFilters Filters;
    for (const TCase& C : Cases)
    {
        Filters.ParseFilters(C.Text);
        EXPECT_EQ(Describe(Filters), C.Entries) << C.Text;
    }
    Filters.ParseFilters("A|*.jpg;*.PNG|B|*.png|C|*.txt");
    EXPECT_TRUE(Filters.Items(0)->HasExtension(".png")) << "case-insensitive";
    EXPECT_EQ(Filters.FindExtension(".png"), 1) << "the later entry wins";
    EXPECT_EQ(Filters.FindExtension(".gif"), -1);
    Filters.ParseFilters("None|*|Mpg|*.mpg");
    Filters.RemoveEmptyFilters();
    EXPECT_EQ(Describe(Filters), "Mpg: .mpg");
}

TEST(FileFiltersTest, KeywordEntriesBecomeAssociationRecords)
{
    // Every position of the table holds the kind its range gives.
    EXPECT_STREQ(AssociationNames[0].Keyword, "Level Up");
    EXPECT_STREQ(AssociationNames[20].Keyword, "Start Menu");
    EXPECT_STREQ(AssociationNames[52].Keyword, "CD Burn Area");
    EXPECT_STREQ(AssociationNames[62].Keyword, "CD-ROM Drive");
    EXPECT_STREQ(AssociationNames[73].Keyword, "Folder");
    for (int Position : {55, 68, 70, 71})
        EXPECT_STREQ(AssociationNames[static_cast<std::size_t>(Position)].Keyword, "");
    for (std::size_t P = 53; P <= 72; ++P)
        EXPECT_EQ(AssociationNames[P].Value, static_cast<int>(P) - 52);

    TKVDFileFilters Filters;
    TKVDSpecialAssotiation Associations;
    Filters.ParseFilters("Folder||Level Up||Pictures|*.png|desktop|*.lnk");
    Associations.BuildAssociations(&Filters);
    ASSERT_EQ(Associations.Count(), 2);
    EXPECT_EQ(Associations.Items(0)->Name, "Folder");
    EXPECT_EQ(Associations.Items(0)->IconIndex, 0);
    EXPECT_EQ(Associations.Items(1)->Name, "Level Up");
    EXPECT_EQ(Associations.Items(1)->IconIndex, 1);
    // The keywords are exact: "desktop" is an extension entry like Pictures.
    EXPECT_EQ(Describe(Filters), "Pictures: .png; desktop: .lnk");
    EXPECT_EQ(Filters.FindExtension(".png") + Associations.Count(), 2) << "a .png file's picture";

    // The Level Up item is a folder: the Folder record, first in the list, gives it picture 0.
    TKVDTBItem LevelUp;
    LevelUp.Name = "..";
    LevelUp.IsFolder = 1;
    LevelUp.ShellIcon = 1;
    Associations.ApplyAssociation(&LevelUp, nullptr);
    EXPECT_EQ(LevelUp.ShellIcon, 0);
    EXPECT_EQ(LevelUp.IconIndex, 0);
    // An item already given a picture is left alone; a file matches no keyword.
    TKVDTBItem File;
    File.Name = "a.png";
    File.ShellIcon = 1;
    File.IconIndex = 7;
    Associations.ApplyAssociation(&File, nullptr);
    EXPECT_EQ(File.ShellIcon, 1);
    EXPECT_EQ(File.IconIndex, 7);
}

TEST(FileFiltersTest, SpecialFolderAndDescriptionKeywordsAskTheShell)
{
    testing_support::ScopedTestRoot Root;
    ComPtr<IShellFolder> DesktopRef;
    ASSERT_EQ(SHGetDesktopFolder(&DesktopRef), S_OK);
    IShellFolder* Desktop = DesktopRef.Get();
    // The documents folder (under the test root) as an item of the desktop, "/".
    char Documents[MAX_PATH];
    ASSERT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, Documents), S_OK);
    TKVDTBItem Item;
    ASSERT_EQ(SHParseDisplayName(Documents, nullptr, &Item.PIDL, 0, nullptr), S_OK);
    Item.Name = "Documents";
    Item.IsFolder = 1;
    Item.ShellIcon = 1;

    TKVDFileFilters Filters;
    TKVDSpecialAssotiation Associations;
    Filters.ParseFilters("Internet Explorer||fixed disk||My Documents||Folder||");
    Associations.BuildAssociations(&Filters);
    ASSERT_EQ(Associations.Count(), 4);
    EXPECT_EQ(Associations.Items(0)->ValuePIDL, nullptr) << "no counterpart here";
    EXPECT_NE(Associations.Items(2)->ValuePIDL, nullptr);
    Associations.ApplyAssociation(&Item, Desktop);
    EXPECT_EQ(Item.ShellIcon, 0);
    EXPECT_EQ(Item.IconIndex, 2) << "the documents folder, ahead of any folder";

    // The description of a plain folder and of a file; "/" is a mount point, a drive.
    SHDESCRIPTIONID Description;
    ASSERT_EQ(SHGetDataFromIDList(Desktop, Item.PIDL, SHGDFIL_DESCRIPTIONID, &Description, sizeof Description), S_OK);
    EXPECT_EQ(Description.dwDescriptionId, SHDID_FS_DIRECTORY);
    LPITEMIDLIST Root0 = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &Root0), S_OK);
    EXPECT_EQ(Root0->mkid.cb, 0) << "the desktop is the empty list";
    TKVDTBItem Owner;
    Owner.PIDL = Root0;
}
