/*
 * Tests the shell folder objects over a small directory tree made anew for each test. Names become
 * item lists and are read back, and folders reached from the desktop folder, which stands for "/",
 * are bound, enumerated, compared and asked for names and attributes. The fixture binds one folder
 * to the test root, so most tests use lists relative to it. Lists and returned names come from the
 * task allocator and belong to the test, which is why small owning helpers wrap them. The last
 * test covers the virtual folders and the drives of My Computer.
 */
#include "com/ShellFolder.h"
#include "com/ComPtr.h"
#include "com/ShellItemNames.h"
#include "win/SpecialFolders.h"
#include "win/TaskAllocator.h"

#include <cstring>

#include "support/ScopedTestRoot.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using com::shell::ItemNames;

// Item lists are allocated by the task allocator, so the owning pointer must give them back there
// and not use delete.
struct ListFree
{
    void operator()(ITEMIDLIST* pidl) const { TaskAllocator::Instance().Free(pidl); }
};
using List = std::unique_ptr<ITEMIDLIST, ListFree>;

List ListOf(const ItemNames& names)
{
    return List(com::shell::ListOf(names));
}

ItemNames NamesOf(LPCITEMIDLIST pidl)
{
    // A list that cannot be read turns into the single name "<invalid>", so a comparison fails
    // with readable output instead of throwing.
    return com::shell::NamesOf(pidl).value_or(ItemNames{"<invalid>"});
}

// The components of an absolute path.
ItemNames ComponentsOf(const std::string& path)
{
    ItemNames names;
    // Iterating an absolute path yields "/" as its first part. It is left out because the desktop
    // folder already stands for it: "/tmp/x" gives "tmp" and "x".
    for (const auto& part : fs::path(path))
        if (part != "/")
            names.push_back(part.string());
    return names;
}

// Two lists joined into a new one.
PIDLIST_ABSOLUTE QELConcat(LPCITEMIDLIST first, LPCITEMIDLIST second)
{
    // Measures a list without its terminator. Each item starts with a 16-bit size that counts the
    // size field too, and a size of zero ends the list: items of 10 and 6 bytes give 16. The size
    // is copied out with memcpy because an item may start at an odd address.
    auto size = [](LPCITEMIDLIST pidl) {
        std::size_t total = 0;
        for (const auto* item = reinterpret_cast<const BYTE*>(pidl);;)
        {
            USHORT cb = 0;
            std::memcpy(&cb, item + total, sizeof cb);
            if (cb == 0)
                return total;
            total += cb;
        }
    };
    const std::size_t a = size(first), b = size(second);
    // Room for the items of both lists and one terminator.
    auto* block = static_cast<BYTE*>(TaskAllocator::Instance().Alloc(a + b + sizeof(USHORT)));
    // The first list is copied without its terminator, which would end the result too early; the
    // second brings its own along.
    std::memcpy(block, first, a);
    std::memcpy(block + a, second, b + sizeof(USHORT));
    return reinterpret_cast<PIDLIST_ABSOLUTE>(block);
}

// Takes the text out of a returned name, freeing it as a receiver must.
std::string Take(STRRET& name)
{
    // Only this form of STRRET keeps its text in pOleStr, so the type is checked before the
    // pointer is used.
    EXPECT_EQ(name.uType, STRRET_WSTR);
    std::string text = name.pOleStr;
    TaskAllocator::Instance().Free(name.pOleStr);
    return text;
}

// root/ pictures/{holiday/, a.jpg}  empty/  .hidden/  note.txt  link -> pictures
class ShellFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(FRoot + "/pictures/holiday");
        std::ofstream(FRoot + "/pictures/a.jpg") << "x";
        fs::create_directory(FRoot + "/empty");
        fs::create_directory(FRoot + "/.hidden");
        std::ofstream(FRoot + "/note.txt") << "note";
        fs::create_directory_symlink(FRoot + "/pictures", FRoot + "/link");
        // Both folders are required for every test, so a failure here stops the test before a null
        // pointer is used.
        ASSERT_EQ(SHGetDesktopFolder(&FDesktop), S_OK);
        FRootItems = ComponentsOf(FRoot);
        const List root = ListOf(FRootItems);
        ASSERT_EQ(FDesktop->BindToObject(root.get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&FFolder)),
                  S_OK);
    }

    testing_support::ScopedTestRoot FTestRoot;
    // The path is made canonical so that links in the temporary directory's path cannot make
    // expected and returned paths differ. FTestRoot must stay declared above, because members are
    // initialised in that order.
    const std::string FRoot = fs::canonical(FTestRoot.Path()).string();
    ItemNames FRootItems;
    ComPtr<IShellFolder> FDesktop; // "/"
    ComPtr<IShellFolder> FFolder;  // the test root
};

TEST_F(ShellFolderTest, ParsesNamesIntoListsRelativeToTheFolder)
{
    PIDLIST_RELATIVE pidl = nullptr;
    ULONG eaten = 0;
    // The attributes work both ways: going in they say what is asked for, coming out which of
    // those the object has.
    ULONG attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
    // A writable string is used because ParseDisplayName takes a non-const pointer.
    std::string full = FRoot + "/pictures";
    ASSERT_EQ(FDesktop->ParseDisplayName(nullptr, nullptr, full.data(), &eaten, &pidl, &attributes), S_OK);
    List desktopList(pidl);
    ItemNames expected = FRootItems;
    expected.push_back("pictures");
    EXPECT_EQ(NamesOf(pidl), expected);
    EXPECT_EQ(eaten, full.size());
    EXPECT_EQ(attributes, SFGAO_FOLDER | SFGAO_HASSUBFOLDER);

    // Relative to the folder, by a relative name or a full path inside it.
    std::string relative = "pictures/a.jpg";
    ASSERT_EQ(FFolder->ParseDisplayName(nullptr, nullptr, relative.data(), nullptr, &pidl, nullptr), S_OK);
    // The temporary List lives until the end of the statement, so the names are read before the
    // list is freed.
    EXPECT_EQ(NamesOf(List(pidl).get()), (ItemNames{"pictures", "a.jpg"}));
    std::string inside = FRoot + "/note.txt";
    ASSERT_EQ(FFolder->ParseDisplayName(nullptr, nullptr, inside.data(), nullptr, &pidl, nullptr), S_OK);
    // The part of the full path that leads to the folder is dropped: the list holds "note.txt"
    // alone.
    EXPECT_EQ(NamesOf(List(pidl).get()), ItemNames{"note.txt"});

    // Missing objects, places outside the folder and empty names are refused.
    for (std::string name : {std::string("missing.txt"), std::string("../x"), std::string("/"), std::string()})
    {
        // A non-null start value lets the check below prove that a failed parse clears the
        // pointer, so no caller can free a stale one.
        pidl = reinterpret_cast<PIDLIST_RELATIVE>(1);
        EXPECT_TRUE(FAILED(FFolder->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &pidl, nullptr))) << name;
        EXPECT_EQ(pidl, nullptr) << name;
    }
}

TEST_F(ShellFolderTest, EnumeratesTheKindsAskedForInNameOrder)
{
    // The link counts as a folder because it leads to one, and ".hidden" appears only when hidden
    // items are asked for.
    const struct
    {
        SHCONTF Flags;
        std::vector<std::string> Names;
    } cases[] = {
        {SHCONTF_FOLDERS, {"empty", "link", "pictures"}},
        {SHCONTF_NONFOLDERS, {"note.txt"}},
        {SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN | SHCONTF_INIT_ON_FIRST_NEXT,
         {".hidden", "empty", "link", "note.txt", "pictures"}},
    };
    for (const auto& test : cases)
    {
        ComPtr<IEnumIDList> items;
        ASSERT_EQ(FFolder->EnumObjects(nullptr, test.Flags, &items), S_OK);
        std::vector<std::string> names;
        PITEMID_CHILD batch[2] = {};
        ULONG fetched = 0;
        HRESULT hr = S_OK;
        // Items come in pairs, and a batch shorter than two ends with S_FALSE. Three folders
        // arrive as two with S_OK and then one with S_FALSE, so the items of the last call must be
        // taken as well.
        while (hr == S_OK)
        {
            hr = items->Next(2, batch, &fetched);
            ASSERT_LE(fetched, 2u);
            for (ULONG i = 0; i < fetched; ++i)
            {
                // Each fetched item belongs to the caller; the List frees it even when an
                // assertion leaves the test early.
                List item(batch[i]);
                const ItemNames one = NamesOf(item.get());
                ASSERT_EQ(one.size(), 1u);
                names.push_back(one.front());
            }
        }
        EXPECT_EQ(hr, S_FALSE);
        EXPECT_EQ(names, test.Names) << test.Flags;
    }

    PITEMID_CHILD one = nullptr;
    ComPtr<IEnumIDList> items;
    ASSERT_EQ(FFolder->EnumObjects(nullptr, SHCONTF_FOLDERS, &items), S_OK);
    // The count may be left out only when a single item is asked for, since otherwise the caller
    // could not know how many entries were filled.
    EXPECT_EQ(items->Next(2, &one, nullptr), E_POINTER);

    // A folder that went away after it was bound cannot be listed.
    ComPtr<IShellFolder> empty;
    const List emptyItem = ListOf({"empty"});
    ASSERT_EQ(FFolder->BindToObject(emptyItem.get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&empty)),
              S_OK);
    // The bound folder object survives the removal of its directory; only the attempt to list it
    // finds out.
    fs::remove(FRoot + "/empty");
    // Cleared first, so the check at the end shows that the failed call handed out nothing.
    items = nullptr;
    EXPECT_TRUE(FAILED(empty->EnumObjects(nullptr, SHCONTF_FOLDERS, &items)));
    EXPECT_FALSE(items);
}

TEST_F(ShellFolderTest, AttributesOfFoldersFilesAndLinks)
{
    // Asking for all four shows missing attributes as well as present ones. The folder "pictures"
    // contains "holiday" and so has a subfolder, "empty" has none, and the link reports its
    // target's attributes with SFGAO_LINK added.
    const SFGAOF all = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM | SFGAO_LINK;
    const struct
    {
        ItemNames Item;
        SFGAOF Asked;
        SFGAOF Expected;
    } cases[] = {
        {{"pictures"}, all, SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM},
        {{"empty"}, all, SFGAO_FOLDER | SFGAO_FILESYSTEM},
        {{"note.txt"}, all, SFGAO_FILESYSTEM},
        {{"link"}, all, SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM | SFGAO_LINK},
        {{"pictures", "a.jpg"}, all, SFGAO_FILESYSTEM},
        {{"pictures"}, SFGAO_FOLDER, SFGAO_FOLDER}, // only what is asked for comes back
    };
    for (const auto& test : cases)
    {
        const List item = ListOf(test.Item);
        const PCUITEMID_CHILD items[] = {item.get()};
        SFGAOF attributes = test.Asked;
        ASSERT_EQ(FFolder->GetAttributesOf(1, items, &attributes), S_OK) << test.Item.back();
        EXPECT_EQ(attributes, test.Expected) << test.Item.back();
    }

    // Several items: what all of them carry.
    const List pictures = ListOf({"pictures"});
    const List empty = ListOf({"empty"});
    const PCUITEMID_CHILD both[] = {pictures.get(), empty.get()};
    SFGAOF attributes = all;
    ASSERT_EQ(FFolder->GetAttributesOf(2, both, &attributes), S_OK);
    // Only "pictures" has a subfolder, so SFGAO_HASSUBFOLDER drops out of the common set.
    EXPECT_EQ(attributes, SFGAO_FOLDER | SFGAO_FILESYSTEM);

    const List missing = ListOf({"missing"});
    const PCUITEMID_CHILD absent[] = {missing.get()};
    attributes = all;
    EXPECT_TRUE(FAILED(FFolder->GetAttributesOf(1, absent, &attributes)));
    // A call with no items has nothing to describe and is refused.
    EXPECT_TRUE(FAILED(FFolder->GetAttributesOf(0, nullptr, &attributes)));
}

TEST_F(ShellFolderTest, DisplayNamesAreTheItemNameOrTheFullPath)
{
    STRRET name;
    const List deep = ListOf({"pictures", "holiday"});
    ASSERT_EQ(FFolder->GetDisplayNameOf(deep.get(), SHGDN_NORMAL, &name), S_OK);
    EXPECT_EQ(Take(name), "holiday");
    ASSERT_EQ(FFolder->GetDisplayNameOf(deep.get(), SHGDN_FORPARSING, &name), S_OK);
    EXPECT_EQ(Take(name), FRoot + "/pictures/holiday");

    // The desktop names the root "/"; names need no existing object.
    const List none = ListOf({});
    ASSERT_EQ(FDesktop->GetDisplayNameOf(none.get(), SHGDN_NORMAL, &name), S_OK);
    EXPECT_EQ(Take(name), "/");
    const List absent = ListOf({"no", "such"});
    ASSERT_EQ(FDesktop->GetDisplayNameOf(absent.get(), SHGDN_FORPARSING, &name), S_OK);
    EXPECT_EQ(Take(name), "/no/such");

    // A damaged list: an item whose name holds a slash.
    const List slash = ListOf({"a/b"});
    EXPECT_EQ(FFolder->GetDisplayNameOf(slash.get(), SHGDN_NORMAL, &name), E_INVALIDARG);
    EXPECT_EQ(FFolder->GetDisplayNameOf(nullptr, SHGDN_NORMAL, &name), E_INVALIDARG);
}

TEST_F(ShellFolderTest, BindsOnlyToExistingFolders)
{
    const List holiday = ListOf({"pictures", "holiday"});
    ComPtr<IShellFolder> bound;
    ASSERT_EQ(FFolder->BindToObject(holiday.get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&bound)), S_OK);
    STRRET name;
    // Asked about an empty list, the bound folder gives its own path, which proves that binding
    // went down both levels at once.
    const List none = ListOf({});
    ASSERT_EQ(bound->GetDisplayNameOf(none.get(), SHGDN_FORPARSING, &name), S_OK);
    EXPECT_EQ(Take(name), FRoot + "/pictures/holiday");

    const List link = ListOf({"link"});
    EXPECT_EQ(FFolder->BindToObject(link.get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&bound)), S_OK);

    // A file, a missing name, an empty list and the parent name are all refused, and the output
    // pointer is cleared from its non-null start value.
    for (const ItemNames& item : {ItemNames{"note.txt"}, ItemNames{"missing"}, ItemNames{}, ItemNames{".."}})
    {
        const List pidl = ListOf(item);
        void* object = reinterpret_cast<void*>(1);
        EXPECT_TRUE(FAILED(FFolder->BindToObject(pidl.get(), nullptr, IID_IShellFolder, &object)));
        EXPECT_EQ(object, nullptr);
    }
    void* object = nullptr;
    // The folder exists, so the error is about the interface that binding does not offer.
    EXPECT_EQ(FFolder->BindToObject(holiday.get(), nullptr, IID_IEnumIDList, &object), E_NOINTERFACE);
}

TEST_F(ShellFolderTest, ComparesListsItemByItem)
{
    const List a = ListOf({"a"});
    const List a2 = ListOf({"a"});
    const List ab = ListOf({"a", "b"});
    const List b = ListOf({"b"});
    const List none = ListOf({});
    const struct
    {
        LPCITEMIDLIST First;
        LPCITEMIDLIST Second;
        // The first differing item decides, so {b} comes after {a, b}; when one list is the
        // beginning of the other, the shorter comes first, so {a} comes before {a, b}.
        SHORT Order;
    } cases[] = {{a.get(), a2.get(), 0},  {a.get(), b.get(), -1},      {b.get(), ab.get(), 1},
                 {a.get(), ab.get(), -1}, {none.get(), none.get(), 0}, {none.get(), a.get(), -1}};
    for (const auto& test : cases)
    {
        const HRESULT hr = FDesktop->CompareIDs(0, test.First, test.Second);
        ASSERT_TRUE(SUCCEEDED(hr));
        // The order is a signed number in the low 16 bits of a successful HRESULT. A result of -1
        // is stored there as 0xFFFF, and the cast to SHORT brings back the sign.
        EXPECT_EQ(static_cast<SHORT>(HRESULT_CODE(hr)), test.Order)
            << NamesOf(test.First).size() << " " << NamesOf(test.Second).size();
    }
    EXPECT_EQ(FDesktop->CompareIDs(0, a.get(), nullptr), E_INVALIDARG);
}
} // namespace

// My Computer, Network, Control Panel and Recycle Bin: names that parse back, contents, and a
// drive that stands for its mount point all the way down.
TEST_F(ShellFolderTest, VirtualFoldersNameParseAndListTheirItems)
{
    struct TCase
    {
        int Csidl;
        const char* Name;
        bool ListsDrives;
    };
    for (const TCase& c : {TCase{CSIDL_DRIVES, "My Computer", true}, TCase{CSIDL_NETWORK, "Network", false},
                           TCase{CSIDL_CONTROLS, "Control Panel", false}, TCase{CSIDL_BITBUCKET, "Recycle Bin", false}})
    {
        PIDLIST_ABSOLUTE raw = nullptr;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, c.Csidl, &raw), S_OK) << c.Name;
        const List folder(raw);
        STRRET name;
        ASSERT_EQ(FDesktop->GetDisplayNameOf(folder.get(), SHGDN_NORMAL, &name), S_OK);
        EXPECT_EQ(Take(name), c.Name);
        ASSERT_EQ(FDesktop->GetDisplayNameOf(folder.get(), SHGDN_FORPARSING, &name), S_OK);
        std::string parsing = Take(name);
        // Searching backwards from position 0 can only match at the start, so this tests for the
        // prefix that sets a virtual folder's parsing name apart from a path.
        EXPECT_EQ(parsing.rfind("::{", 0), 0u) << parsing;
        PIDLIST_RELATIVE parsed = nullptr;
        ASSERT_EQ(FDesktop->ParseDisplayName(nullptr, nullptr, parsing.data(), nullptr, &parsed, nullptr), S_OK);
        const List again(parsed);
        // Only equality matters here, so the low 16 bits are compared with zero without restoring
        // the sign.
        EXPECT_EQ(FDesktop->CompareIDs(0, folder.get(), again.get()) & 0xFFFF, 0) << c.Name;
        // No path is a virtual folder: the root and a real folder compare unequal to it.
        EXPECT_NE(FDesktop->CompareIDs(0, folder.get(), ListOf({}).get()) & 0xFFFF, 0);
        // An empty name list would stand for the root, so a virtual folder must not read as one.
        EXPECT_NE(NamesOf(folder.get()), ItemNames{});

        ComPtr<IShellFolder> bound;
        ASSERT_EQ(FDesktop->BindToObject(folder.get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&bound)),
                  S_OK);
        ComPtr<IEnumIDList> items;
        ASSERT_EQ(bound->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items), S_OK);
        std::vector<std::string> drives;
        PITEMID_CHILD child = nullptr;
        ULONG fetched = 0;
        // One item per call: S_OK means that one was returned, and any other result ends the loop.
        while (items->Next(1, &child, &fetched) == S_OK)
        {
            const List item(child);
            ASSERT_EQ(bound->GetDisplayNameOf(item.get(), SHGDN_FORPARSING, &name), S_OK);
            drives.push_back(Take(name));
            SFGAOF attributes = SFGAO_FOLDER;
            PCUITEMID_CHILD one = item.get();
            EXPECT_EQ(bound->GetAttributesOf(1, &one, &attributes), S_OK);
            EXPECT_EQ(attributes, SFGAO_FOLDER);
        }
        // The other three folders can be bound and enumerated but hold no items, so the drive
        // checks do not apply to them.
        if (!c.ListsDrives)
        {
            EXPECT_TRUE(drives.empty()) << c.Name;
            continue;
        }
        ASSERT_FALSE(drives.empty());
        EXPECT_EQ(drives.front(), "/");
        for (const std::string& drive : drives)
        {
            EXPECT_TRUE(fs::is_directory(drive)) << drive;
            // Mounts at or below /proc are not to be offered as drives.
            EXPECT_NE(drive.rfind("/proc", 0), 0u) << drive;
        }
    }
    // A drive of My Computer followed by names is the path below its mount point.
    PIDLIST_ABSOLUTE computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
    const List computerList(computer);
    const List drive(ShellVirtual::MakeDriveList("/"));
    // The drive is mounted at "/", so the components of the test root are already relative to it.
    const List relative = ListOf(FRootItems);
    // The joined list is My Computer, then the drive, then the names below it. Each join allocates
    // a new list, and the first result is held by a raw pointer, so it is freed by hand once the
    // second join has copied it.
    PIDLIST_ABSOLUTE driveAbs = QELConcat(computerList.get(), drive.get());
    const List full(QELConcat(driveAbs, relative.get()));
    TaskAllocator::Instance().Free(driveAbs);
    // My Computer and the drive add no names of their own here, because the mount point "/" has no
    // components; what is left equals the real path.
    EXPECT_EQ(NamesOf(full.get()), FRootItems);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDList(full.get(), path));
    EXPECT_EQ(std::string(path), FRoot);
}
