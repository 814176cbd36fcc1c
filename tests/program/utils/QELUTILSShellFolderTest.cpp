/*
 * Checks the shell helpers that ask folders for attributes, names and icon indexes. The fixture
 * builds a small tree, parses its root into an item list and binds a folder object to it, so
 * relative items can be tested against real files. A stub folder supplies name records in the
 * forms the real one may not use. Lists are held by an owning pointer that frees them with
 * DisposePIDL, and failed name lookups are recognised by the text "0".
 */
#include "utils/QELUTILSShell.h"

#include "com/ComPtr.h"
#include "com/ShellItemNames.h"
#include "win/TaskAllocator.h"

#include "support/ScopedTestRoot.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Lets unique_ptr free lists with the shell helper, since plain delete would not match the
// allocator they come from.
struct ListFree
{
    void operator()(ITEMIDLIST* pidl) const { QELUTILS::DisposePIDL(pidl); }
};
using List = std::unique_ptr<ITEMIDLIST, ListFree>;

List ListOf(const com::shell::ItemNames& names)
{
    // Takes ownership of the new list, so callers pass get() and never free it themselves.
    return List(com::shell::ListOf(names));
}

List Parse(const std::string& path)
{
    // Starts as null, so a failed parse gives an empty List besides the failed expectation.
    PIDLIST_ABSOLUTE pidl = nullptr;
    EXPECT_EQ(SHParseDisplayName(path.c_str(), nullptr, &pidl, 0, nullptr), 0) << path;
    return List(pidl);
}

// root/ pictures/{holiday/, a.jpg}  empty/  note.txt
class QELUTILSShellFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(FRoot + "/pictures/holiday");
        std::ofstream(FRoot + "/pictures/a.jpg") << "x";
        fs::create_directory(FRoot + "/empty");
        std::ofstream(FRoot + "/note.txt") << "note";
        ASSERT_EQ(SHGetDesktopFolder(&FDesktop), S_OK);
        // The list is needed only for the bind and is freed when SetUp ends.
        const List root = Parse(FRoot);
        ASSERT_EQ(FDesktop->BindToObject(root.get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&FFolder)),
                  S_OK);
    }

    // Must stay before FRoot, which is initialised from it. Members are destroyed in reverse
    // order, so the folder pointers are released before the test root goes.
    testing_support::ScopedTestRoot FTestRoot;
    // Canonical, because names coming back from the shell are compared with this path as text.
    const std::string FRoot = fs::canonical(FTestRoot.Path()).string();
    ComPtr<IShellFolder> FDesktop;
    ComPtr<IShellFolder> FFolder;
};

TEST_F(QELUTILSShellFolder, FolderAttributesOfItems)
{
    const struct
    {
        const char* Item;
        bool Folder;
        bool Children;
    } cases[] = {
        {"pictures", true, true}, {"empty", true, false}, {"note.txt", false, false}, {"missing", false, false}};
    for (const auto& test : cases)
    {
        const List item = ListOf({test.Item});
        // A missing item is simply not a folder. For pictures the children are true because of
        // holiday; empty has no subfolder and note.txt is no folder at all.
        EXPECT_EQ(QELUTILS::IsFolder(FFolder.Get(), item.get()), test.Folder) << test.Item;
        EXPECT_EQ(QELUTILS::HasChildrenFolders(FFolder.Get(), item.get()), test.Children) << test.Item;
    }
    const List pictures = ListOf({"pictures"});
    EXPECT_FALSE(QELUTILS::IsFolder(nullptr, pictures.get()));
    EXPECT_FALSE(QELUTILS::HasChildrenFolders(FFolder.Get(), nullptr));
}

TEST_F(QELUTILSShellFolder, DisplayNamesOfRelativeItems)
{
    // The list has two levels below FFolder, so the helper has to name an item that is not a
    // direct child.
    const List item = ListOf({"pictures", "a.jpg"});
    EXPECT_EQ(QELUTILS::DisplayName(FFolder.Get(), item.get(), false), "a.jpg");
    EXPECT_EQ(QELUTILS::DisplayName(FFolder.Get(), item.get(), true), FRoot + "/pictures/a.jpg");

    // Names the folder cannot give.
    const List damaged = ListOf({".."});
    // "0" is the failure text, not a name; the same answer comes for a null list or a null folder.
    EXPECT_EQ(QELUTILS::DisplayName(FFolder.Get(), damaged.get(), false), "0");
    EXPECT_EQ(QELUTILS::DisplayName(FFolder.Get(), nullptr, true), "0");
    EXPECT_EQ(QELUTILS::DisplayName(nullptr, item.get(), true), "0");
}

// A folder that answers every name with a prepared record, to read the forms other folders use.
class NameRecordFolder final : public IShellFolder
{
public:
    // The answer to the next name request. Each case fills in the type and the matching member
    // before calling DisplayName.
    STRRET Record;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The object lives on the stack, so the counts are constant and Release never deletes it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPOLESTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET* pName) override
    {
        *pName = Record;
        return S_OK;
    }
};

TEST(QELUTILSShellNames, ReadsEveryFormOfNameRecord)
{
    // One item "abc" with its terminating zero, then the list's terminator.
    const BYTE bytes[] = {6, 0, 'a', 'b', 'c', 0, 0, 0};
    // The count 6 covers its own two bytes and "abc" with its zero; two more zero bytes end the
    // list.
    const auto* pidl = reinterpret_cast<LPCITEMIDLIST>(bytes);
    NameRecordFolder folder;

    folder.Record.uType = STRRET_OFFSET;
    // The offset is counted from the start of the item, so 2 skips the count field and lands on
    // 'a'.
    folder.Record.uOffset = 2;
    EXPECT_EQ(QELUTILS::DisplayName(&folder, pidl, false), "abc");
    folder.Record.uOffset = 100; // outside the list
    EXPECT_EQ(QELUTILS::DisplayName(&folder, pidl, false), "0");

    folder.Record.uType = STRRET_CSTR;
    std::strcpy(folder.Record.cStr, "plain text");
    EXPECT_EQ(QELUTILS::DisplayName(&folder, pidl, false), "plain text");

    // Wide text is the receiver's to free with the task allocator (a leak here shows under ASan).
    folder.Record.uType = STRRET_WSTR;
    // Six bytes hold "wide!" and its zero. They must come from the task allocator, because the
    // receiver frees them there.
    folder.Record.pOleStr = static_cast<LPOLESTR>(TaskAllocator::Instance().Alloc(6));
    std::strcpy(folder.Record.pOleStr, "wide!");
    EXPECT_EQ(QELUTILS::DisplayName(&folder, pidl, false), "wide!");

    // A record type that is none of the known ones gives the failure text instead of reading some
    // member at random.
    folder.Record.uType = 7;
    EXPECT_EQ(QELUTILS::DisplayName(&folder, pidl, false), "0");
}

TEST_F(QELUTILSShellFolder, DisplayNamesOfAbsoluteListsThroughTheirParent)
{
    const List absolute = Parse(FRoot + "/pictures/a.jpg");
    // Keeps a byte copy, because the helper may shorten the caller's list for a while to reach the
    // parent, and the test has to prove that it is restored.
    const std::vector<BYTE> before(reinterpret_cast<BYTE*>(absolute.get()),
                                   reinterpret_cast<BYTE*>(absolute.get()) + QELUTILS::PIDLSize(absolute.get()));
    EXPECT_EQ(QELUTILS::DisplayNameABS(FDesktop.Get(), absolute.get(), false), "a.jpg");
    EXPECT_EQ(QELUTILS::DisplayNameABS(FDesktop.Get(), absolute.get(), true), FRoot + "/pictures/a.jpg");
    // The list is whole again afterwards.
    ASSERT_EQ(QELUTILS::PIDLSize(absolute.get()), before.size());
    EXPECT_EQ(std::memcmp(absolute.get(), before.data(), before.size()), 0);

    // A parent that cannot be bound (the root itself, or gone): the desktop names the whole list.
    const List top = ListOf({"top"});
    // A single item has no parent other than the desktop, so the desktop itself supplies the name.
    EXPECT_EQ(QELUTILS::DisplayNameABS(FDesktop.Get(), top.get(), false), "top");
    EXPECT_EQ(QELUTILS::DisplayNameABS(FDesktop.Get(), top.get(), true), "/top");
    const List orphan = ListOf({"no", "such", "file"});
    // None of these folders exists, yet a full name is still put together from the list alone.
    EXPECT_EQ(QELUTILS::DisplayNameABS(FDesktop.Get(), orphan.get(), true), "/no/such/file");
    const List root = ListOf({});
    // An empty list stands for the root, which is a valid name and not the failure text.
    EXPECT_EQ(QELUTILS::DisplayNameABS(FDesktop.Get(), root.get(), true), "/");

    EXPECT_EQ(QELUTILS::DisplayNameABS(FDesktop.Get(), nullptr, true), "0");
    EXPECT_EQ(QELUTILS::DisplayNameABS(nullptr, absolute.get(), true), "0");
}

TEST_F(QELUTILSShellFolder, ImageIndexesOfFilesAndFolders)
{
    const List file = Parse(FRoot + "/note.txt");
    const List folder = Parse(FRoot + "/pictures");
    // A file gives 0 and a folder 1. The first flag changes nothing for a folder, while the second
    // one selects 2.
    EXPECT_EQ(QELUTILS::ImageIndex(file.get(), false, false), 0);
    EXPECT_EQ(QELUTILS::ImageIndex(folder.get(), false, false), 1);
    EXPECT_EQ(QELUTILS::ImageIndex(folder.get(), true, false), 1);
    EXPECT_EQ(QELUTILS::ImageIndex(folder.get(), false, true), 2);
    // The shell gives no index for what is not there.
    const List missing = ListOf({"no", "such", "file"});
    // 0 is also what a plain file gives, so the result cannot be used to tell whether the item
    // exists.
    EXPECT_EQ(QELUTILS::ImageIndex(missing.get(), false, false), 0);
    EXPECT_EQ(QELUTILS::ImageIndex(nullptr, false, true), 0);
}
} // namespace
