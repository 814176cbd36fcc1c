// The thumbnail browser's listing of a folder: which items, in which order, with which data;
// navigation and the history of shown folders.

#include "com/ShellItemData.h"
#include "controls-extra/TKVDFolderWatcher.h"
#include "controls-extra/TKVDTBItem.h"
#include "controls-extra/TKVDThumbTread.h"
#include "controls-extra/TKVDThumbnailBrowser.h"
#include "utils/QELUTILSShell.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/SysUtilsStrings.h"
#include "vcl/TStringList.h"
#include "win/Clock.h"
#include "win/Disks.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <vector>

namespace
{
// Navigation funnels into ListFolder: SetDirectory parses a path, BrowseTo copies an identifier
// and RefreshFolder reuses the current one. ListFolder turns each shell item that passes the
// options and filters into a TKVDTBItem hung on a grid item's Data, then sorts the grid with the
// function CompareFunction picks. Identifiers have one owner at a time, except the Desktop's own,
// which is shared and kept. Records must leave the thumbnail queue before they are deleted, and
// the grid's draw handler stays detached while its items change.
constexpr SHCONTF kListFlags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN |
                               SHCONTF_INIT_ON_FIRST_NEXT;

// The sort hands over grid items as untyped pointers; the record hangs on their Data. A null item
// or empty Data gives null, which CompareStart accepts.
TKVDTBItem* RecordOf(void* Item)
{
    return Item ? static_cast<TKVDTBItem*>(static_cast<TKVDListItem*>(Item)->Data) : nullptr;
}

// The local time of a file time as the class library writes it; nothing when it cannot convert.
std::optional<TDateTime> LocalTime(const FILETIME& Time)
{
    // A zero file time stands for a time that was not recorded, so it gives no value instead of a
    // date in 1601.
    if (Time.dwLowDateTime == 0 && Time.dwHighDateTime == 0)
        return std::nullopt;
    TDateTime Local;
    if (!FileTimeToLocalDateTime(Time, Local))
        return std::nullopt;
    return Local;
}

// The text of a name the shell handed back, freeing its memory.
String TakeName(STRRET& Name)
{
    String Text;
    if (Name.uType == STRRET_WSTR && Name.pOleStr)
    {
        // The text is copied before its buffer is freed. A STRRET_WSTR string belongs to the
        // caller and must go back to the shell's allocator, while cStr lies inside the structure
        // and needs no freeing.
        Text = Name.pOleStr;
        LPMALLOC Malloc = nullptr;
        if (SHGetMalloc(&Malloc) == 0 && Malloc)
        {
            Malloc->Free(Name.pOleStr);
            Malloc->Release();
        }
    }
    else if (Name.uType == STRRET_CSTR)
        Text = Name.cStr;
    return Text;
}

// The dot stays in the result: "a.tar.gz" gives ".gz", and a name without a dot gives "". Case is
// kept, so the caller lowers it where that matters.
String ExtensionOf(const String& Name)
{
    const std::size_t Dot = Name.rfind('.');
    return Dot == String::npos ? String() : Name.substr(Dot);
}

// The common start of every order: the same item equal, the Level Up item first, folders before
// files. Returns 2 when the key decides.
int CompareStart(TKVDTBItem* A, TKVDTBItem* B)
{
    // Null records count as equal, which also spares the callers a null check: they touch A and B
    // only after a result of 2.
    if (A == B || !A || !B)
        return 0;
    const bool UpA = A->Name == "..", UpB = B->Name == "..";
    if (UpA != UpB)
        return UpA ? -1 : 1;
    if (A->IsFolder != B->IsFolder)
        return A->IsFolder ? -1 : 1;
    return 2;
}

// The tie-break of the other orders, so items with equal keys still come out by name.
int ByName(TKVDTBItem* A, TKVDTBItem* B)
{
    return AnsiCompareStr(A->Name, B->Name);
}

int CompareName(void* Item1, void* Item2)
{
    TKVDTBItem *A = RecordOf(Item1), *B = RecordOf(Item2);
    const int Start = CompareStart(A, B);
    return Start != 2 ? Start : ByName(A, B);
}

int CompareSize(void* Item1, void* Item2)
{
    TKVDTBItem *A = RecordOf(Item1), *B = RecordOf(Item2);
    const int Start = CompareStart(A, B);
    if (Start != 2)
        return Start;
    // CompareStart has already separated folders from files, so testing A alone is enough. Folders
    // skip the size and go by name.
    if (!A->IsFolder && A->Size != B->Size)
        return A->Size < B->Size ? -1 : 1;
    return ByName(A, B);
}

int CompareType(void* Item1, void* Item2)
{
    TKVDTBItem *A = RecordOf(Item1), *B = RecordOf(Item2);
    const int Start = CompareStart(A, B);
    if (Start != 2)
        return Start;
    // Files are grouped by extension first, then by name within it: "b.bmp" comes before "a.txt".
    // Folders go straight to the name.
    if (!A->IsFolder)
        if (const int Ext = AnsiCompareStr(ExtensionOf(A->Name), ExtensionOf(B->Name)))
            return Ext;
    return ByName(A, B);
}

// Dates compare the stored times; an item without a time comes before one with.
int CompareTimes(const std::optional<TDateTime>& A, const std::optional<TDateTime>& B)
{
    // Past this test both times are present or both are missing, so checking A alone before
    // reading the two values is enough.
    if (A.has_value() != B.has_value())
        return A ? 1 : -1;
    if (A && *A != *B)
        return *A < *B ? -1 : 1;
    return 0;
}

int CompareCreate(void* Item1, void* Item2)
{
    TKVDTBItem *A = RecordOf(Item1), *B = RecordOf(Item2);
    const int Start = CompareStart(A, B);
    if (Start != 2)
        return Start;
    const int Times = CompareTimes(A->CreateTime, B->CreateTime);
    return Times ? Times : ByName(A, B);
}

int CompareChange(void* Item1, void* Item2)
{
    TKVDTBItem *A = RecordOf(Item1), *B = RecordOf(Item2);
    const int Start = CompareStart(A, B);
    if (Start != 2)
        return Start;
    const int Times = CompareTimes(A->ChangeTime, B->ChangeTime);
    return Times ? Times : ByName(A, B);
}
} // namespace

// An unknown sort value falls back to the name order, so the result is never null.
TListSortCompare TKVDThumbnailBrowser::CompareFunction() const
{
    switch (FFileSortType)
    {
    case stSize:
        return CompareSize;
    case stCreateData:
        return CompareCreate;
    case stType:
        return CompareType;
    case stChangeData:
        return CompareChange;
    case stName:
    default:
        return CompareName;
    }
}

void TKVDThumbnailBrowser::SortItems()
{
    if (FViewer)
        FViewer->Sort(CompareFunction());
}

// The Level Up item has no flag of its own; the name ".." given in ListFolder is what marks it,
// here and in CompareStart.
bool TKVDThumbnailBrowser::IsLevelUp(const TKVDTBItem* Item) const
{
    return Item && Item->Name == "..";
}

void TKVDThumbnailBrowser::FreeOwnedPIDL(LPITEMIDLIST Pidl) const
{
    // The test compares pointers, not contents: a copy of the Desktop's identifier is freed like
    // any other, and only the shared original is spared.
    if (Pidl && Pidl != FDesktopPIDL)
        QELUTILS::DisposePIDL(Pidl);
}

void TKVDThumbnailBrowser::SetCurrentPIDL(LPITEMIDLIST Pidl)
{
    // Setting the identifier already held must not free it, or FCurrentPIDL would be left
    // dangling.
    if (FCurrentPIDL != Pidl)
        FreeOwnedPIDL(FCurrentPIDL);
    FCurrentPIDL = Pidl;
}

int TKVDThumbnailBrowser::ShellIconIndex(LPCITEMIDLIST Pidl, bool Open) const
{
    try
    {
        SHFILEINFO Info;
        // SHGFI_PIDL makes the shell read the first argument as an identifier list, which is why
        // the pointer is cast to a string type. Failure, by result or by exception, gives -1.
        const UINT Flags = SHGFI_SYSICONINDEX | SHGFI_PIDL | (Open ? SHGFI_OPENICON : 0u);
        if (SHGetFileInfo(reinterpret_cast<LPCSTR>(Pidl), 0, &Info, sizeof Info, Flags) == 0)
            return -1;
        return Info.iIcon;
    }
    catch (...)
    {
        return -1;
    }
}

LPITEMIDLIST TKVDThumbnailBrowser::ParentPIDL(LPCITEMIDLIST Pidl)
{
    if (!Pidl)
        return nullptr;
    LPITEMIDLIST Copy = QELUTILS::CopyPIDL(Pidl);
    // An identifier list ends at an entry whose cb is 0, so writing 0 there cuts the copy short.
    // Pidl itself stays untouched, and the caller must dispose of the copy.
    if (Copy)
        QELUTILS::StripLastID(Copy)->mkid.cb = 0;
    return Copy;
}

void TKVDThumbnailBrowser::AddToHistory(const String& Text)
{
    if (FMaxHistoryCount <= 0)
        return;
    // The counter grows until it reaches the limit; after that the oldest entry makes room for
    // each new one. With a limit of 10, the eleventh call drops entry 0 and the counter stays at
    // 10.
    if (FCurrItemInHistory < FMaxHistoryCount)
    {
        FHistory->Add(Text);
        ++FCurrItemInHistory;
        return;
    }
    FHistory->Delete(0);
    FHistory->Add(Text);
}

void TKVDThumbnailBrowser::ClearItems()
{
    if (!FViewer)
        return;
    // The scroll handler is off while records are being freed, so it cannot run over items whose
    // Data is already gone. It is put back at the end.
    const TNotifyEvent Scroll = FViewer->OnScroll;
    FViewer->OnScroll = nullptr;
    for (int I = 0; I < FViewer->Count(); ++I)
    {
        TKVDListItem* Item = FViewer->GetItem(I);
        // The record is taken off the queue while it still exists; after the delete the pointer
        // would be dangling.
        if (FThumbThread)
            FThumbThread->RemoveFromQueue(static_cast<TKVDTBItem*>(Item->Data));
        delete static_cast<TKVDTBItem*>(Item->Data);
        Item->Data = nullptr;
    }
    FViewer->SetCount(0);
    FViewer->OnScroll = Scroll;
}

void TKVDThumbnailBrowser::DeleteItem(int Index)
{
    TKVDListItem* Item = FViewer ? FViewer->GetItem(Index) : nullptr;
    if (!Item)
        return;
    auto* Rec = static_cast<TKVDTBItem*>(Item->Data);
    if (FThumbThread)
        FThumbThread->RemoveFromQueue(Rec);
    delete Rec;
    // Data is cleared before the grid drops the item, so nothing reached during Delete can follow
    // a freed record.
    Item->Data = nullptr;
    FViewer->Delete(Index);
}

void TKVDThumbnailBrowser::BrowseTo(LPCITEMIDLIST Pidl)
{
    // ListFolder takes ownership, so it gets a copy and the caller keeps Pidl. The copy is a new
    // pointer, which ListFolder counts as a change, so OnChangeDir can fire although Announce is
    // false.
    ListFolder(QELUTILS::CopyPIDL(Pidl), false, false);
}

void TKVDThumbnailBrowser::RefreshFolder(bool Announce, bool Incremental)
{
    if (!FSetUpComplete)
        return;
    // While this flag is set, ListFolder adds nothing to the history.
    FRefreshing = true;
    // A copy is needed because ListFolder frees the identifier held so far. With no current folder
    // the Desktop is listed.
    ListFolder(FCurrentPIDL ? QELUTILS::CopyPIDL(FCurrentPIDL) : FDesktopPIDL, Announce, Incremental);
    Invalidate();
    FRefreshing = false;
}

void TKVDThumbnailBrowser::SetDirectory(const String& Value)
{
    if (!FSetUpComplete)
        return;
    if (Value.empty())
    {
        ListFolder(FDesktopPIDL, false, false);
        return;
    }
    if (FThumbThread)
        FThumbThread->ClearQueue();
    // ParseDisplayName takes a writable buffer, so it works on a copy of Value. On success the new
    // identifier passes to ListFolder, which owns it from then on.
    std::string Text = Value;
    LPITEMIDLIST Pidl = nullptr;
    ULONG Eaten = 0;
    if (SUCCEEDED(FDesktopFolder->ParseDisplayName(nullptr, nullptr, Text.data(), &Eaten, &Pidl, nullptr)) && Pidl)
        ListFolder(Pidl, true, false);
}

// Pidl becomes the current folder (the browser owns it from here on, unless it is the Desktop's
// own identifier).
void TKVDThumbnailBrowser::ListFolder(LPITEMIDLIST Pidl, bool Announce, bool Incremental)
{
    if (!FSetUpComplete || !Pidl)
        return;
    // Kept before FDirectory is overwritten: the history receives the folder being left, not the
    // one being entered.
    const String OldDirectory = FDirectory;
    const bool HadFolder = FCurrentPIDL != nullptr;
    // Without a grid only the path, the history and the current folder move on, and the event
    // fires; no items are listed.
    if (!FViewer)
    {
        FDirectory = ParsingName(Pidl);
        if (!FRefreshing && HadFolder && FDirectory != OldDirectory)
            AddToHistory(OldDirectory);
        const bool Changed = Pidl != FCurrentPIDL;
        SetCurrentPIDL(Pidl);
        if ((Announce || Changed) && OnChangeDir)
            OnChangeDir(this);
        return;
    }
    // Drawing is detached while records are freed and replaced. Every way out below this point
    // must put the handler back, or the grid would lose its painting.
    const TKVDDrawItemEvent Draw = FViewer->OnDrawItem;
    FViewer->OnDrawItem = nullptr;
    FListingDrawn = false;
    if (!Incremental && FThumbThread)
        FThumbThread->ClearQueue();
    FDirectory = ParsingName(Pidl);
    if (!FRefreshing && HadFolder && FDirectory != OldDirectory)
        AddToHistory(OldDirectory);
    const bool Changed = Pidl != FCurrentPIDL;
    // The old identifier is let go; Pidl is held from here on.
    if (FCurrentPIDL != Pidl)
        FreeOwnedPIDL(FCurrentPIDL);
    // Left null until the listing ends, because the old identifier may just have been freed. If
    // the enumeration fails, RefreshFolder sees the null and turns to the Desktop.
    FCurrentPIDL = nullptr;

    if (!Incremental)
        ClearItems();
    ComPtr<IShellFolder> Folder;
    // Compared by content, since a refresh of the Desktop may arrive with a copy of its
    // identifier.
    const bool IsDesktop = SameIds(Pidl, FDesktopPIDL);
    if (IsDesktop)
        Folder = FDesktopFolder;
    else if (FAILED(FDesktopFolder->BindToObject(Pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&Folder))) ||
             !Folder)
    {
        // A folder that cannot be bound: the Desktop instead.
        FreeOwnedPIDL(Pidl);
        Pidl = FDesktopPIDL;
        Folder = FDesktopFolder;
        FDirectory = ParsingName(Pidl);
    }
    const bool Bound = Pidl != FDesktopPIDL && !SameIds(Pidl, FDesktopPIDL);
    if (!Incremental && Bound && FShowLevelUp)
    {
        auto* Rec = new TKVDTBItem;
        // The record carries the listed folder itself, not its parent. An incremental listing
        // skips this block because it keeps the items already in the grid.
        Rec->PIDL = QELUTILS::CopyPIDL(Pidl);
        Rec->RelativePIDL = Rec->PIDL;
        Rec->Name = "..";
        SHFILEINFO Info;
        if (SHGetFileInfo(reinterpret_cast<LPCSTR>(Pidl), 0, &Info, sizeof Info, SHGFI_TYPENAME | SHGFI_PIDL))
            Rec->TypeName = Info.szTypeName;
        Rec->IsFolder = 1;
        Rec->ShellIcon = 1;
        FAssociations.ApplyAssociation(Rec, nullptr);
        FViewer->Add()->Data = Rec;
    }
    if (!Incremental && FWatcher)
    {
        // Paths starting with two backslashes, the Desktop and the four special folders are not
        // watched: the watcher gets null, which replaces the folder set before.
        const bool Virtual = (FDirectory.size() >= 2 && FDirectory[0] == '\\' && FDirectory[1] == '\\') || !Bound ||
                             SameIds(Pidl, FControlsPIDL) || SameIds(Pidl, FBitBucketPIDL) ||
                             SameIds(Pidl, FDrivesPIDL) || SameIds(Pidl, FNetworkPIDL);
        FWatcher->SetWatchedFolder(Virtual ? nullptr : Pidl);
    }

    ComPtr<IEnumIDList> Enum;
    if (FAILED(Folder->EnumObjects(nullptr, kListFlags, &Enum)) || !Enum)
    {
        FViewer->OnDrawItem = Draw;
        // This ends the recursion: any other identifier is freed and the Desktop tried through
        // RefreshFolder, and if that fails too, the method stops here.
        if (Pidl == FDesktopPIDL)
        {
            // Not even the Desktop lists: nothing to show.
            FCurrentPIDL = Pidl;
            return;
        }
        FreeOwnedPIDL(Pidl);
        RefreshFolder(true, false);
        return;
    }
    // With all three drive kinds shown there is nothing to filter, and the drive query per item is
    // saved.
    const bool CheckDrives = !FOptions->fvsShowRemovable() || !FOptions->fvsShowCD() || !FOptions->fvsShowRAM();
    // The names listed already, for an incremental listing: one look-up per item instead of a
    // pass over all items (names are compared exactly, as the case-sensitive comparison does).
    std::unordered_set<String> Present;
    if (Incremental)
        for (int I = 0; I < FViewer->Count(); ++I)
            if (const TKVDTBItem* Rec = ItemRecord(I))
                Present.insert(Rec->Name);
    // The new items' records, added to the grid together once the enumeration ends.
    std::vector<TKVDTBItem*> Found;
    PITEMID_CHILD Child = nullptr;
    ULONG Fetched = 0;
    while (Enum->Next(1, &Child, &Fetched) == S_OK && Child)
    {
        LPITEMIDLIST Abs = QELUTILS::ConcatPIDLs(Pidl, Child);
        // Each pass owns Abs and Child until it either calls Skip or hands both to a record. A new
        // reason to leave an item out must go through Skip, or both would leak.
        auto Skip = [&] {
            QELUTILS::DisposePIDL(Abs);
            QELUTILS::DisposePIDL(Child);
            Child = nullptr;
        };
        if (!Abs || SameIds(Abs, FControlsPIDL) || SameIds(Abs, FBitBucketPIDL))
        {
            Skip();
            continue;
        }
        const bool IsFolder = QELUTILS::IsFolder(Folder.Get(), Child);
        // The full path, asked of the listed folder itself (the child is relative to it).
        STRRET Parsing;
        String Path;
        if (SUCCEEDED(Folder->GetDisplayNameOf(Child, SHGDN_FORPARSING, &Parsing)))
            Path = TakeName(Parsing);
        String Name;
        if (IsFolder)
            Name = QELUTILS::DisplayName(Folder.Get(), Child, false);
        else
        {
            // A file's name is the last part of its path: "/home/u/a.txt" gives "a.txt", and a
            // path without a slash is taken whole.
            const std::size_t Slash = Path.rfind('/');
            Name = Slash == String::npos ? Path : Path.substr(Slash + 1);
        }
        if (CheckDrives)
        {
            const UINT Type = GetDriveType(Disks::MountPointOf(Path).c_str());
            if ((Type == DRIVE_CDROM && !FOptions->fvsShowCD()) ||
                (Type == DRIVE_REMOVABLE && !FOptions->fvsShowRemovable()) ||
                (Type == DRIVE_RAMDISK && !FOptions->fvsShowRAM()))
            {
                Skip();
                continue;
            }
        }
        String Ext = ExtensionOf(Name);
        std::transform(Ext.begin(), Ext.end(), Ext.begin(),
                       [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
        if (!IsFolder)
        {
            bool Keep = !(IsDesktop && !FOptions->fvsShowFileFromDesctop());
            if (Keep && FFileFilters.Count() > 0)
            {
                // FFilterIndex counts from 1 and is forced into range: with three filters, -1
                // picks entry 0, 2 picks entry 1 and 7 picks entry 2. The test for Count above 0
                // must come first, as clamp needs a valid range.
                const int Entry = std::clamp(FFilterIndex, 1, FFileFilters.Count()) - 1;
                const TKVDFileFilter* Filter = FFileFilters.Items(Entry);
                // A filter holding ".*" lets everything through; otherwise the lowered extension,
                // dot included, must be in it.
                Keep = Filter->HasExtension(".*") || Filter->HasExtension(Ext);
            }
            if (!Keep)
            {
                Skip();
                continue;
            }
        }
        if (Incremental && Present.count(Name))
        {
            Skip();
            continue;
        }
        if (IsFolder && !FOptions->fvsShowFolder())
        {
            Skip();
            continue;
        }
        auto* Rec = new TKVDTBItem;
        WIN32_FIND_DATA Find{};
        const bool HaveFind = SUCCEEDED(SHGetDataFromIDList(Folder.Get(), Child, SHGDFIL_FINDDATA, &Find, sizeof Find));
        // The type name, and for a file its open icon, in one question to the shell.
        SHFILEINFO Info;
        const UINT InfoFlags = SHGFI_TYPENAME | SHGFI_PIDL | (IsFolder ? 0u : SHGFI_SYSICONINDEX | SHGFI_OPENICON);
        const bool HaveInfo = SHGetFileInfo(reinterpret_cast<LPCSTR>(Abs), 0, &Info, sizeof Info, InfoFlags) != 0;
        if (HaveInfo)
            Rec->TypeName = Info.szTypeName;
        Found.push_back(Rec);
        // The record takes over both identifiers, so Skip must not be called after this.
        Rec->PIDL = Abs;
        Rec->RelativePIDL = Child;
        Rec->Name = Name;
        if (HaveFind)
        {
            Rec->ChangeTime = LocalTime(Find.ftLastWriteTime);
            Rec->CreateTime = LocalTime(Find.ftCreationTime);
            if (Rec->ChangeTime)
                Rec->ChangeDate = DateTimeToStr(*Rec->ChangeTime);
            if (Rec->CreateTime)
                Rec->CreateDate = DateTimeToStr(*Rec->CreateTime);
            // The high half is widened before the shift, which would otherwise overflow 32 bits. A
            // high part of 1 and a low part of 5 give 4294967301 bytes.
            Rec->Size = (static_cast<std::int64_t>(Find.nFileSizeHigh) << 32) | Find.nFileSizeLow;
        }
        // Folders keep the normal icon; files take the open form below (asked once).
        Rec->IconIndex = IsFolder ? ShellIconIndex(Abs, false) : 0;
        Rec->IsFolder = IsFolder ? 1 : 0;
        Rec->ShellIcon = 1;
        if (IsFolder)
            FAssociations.ApplyAssociation(Rec, Folder.Get());
        else if (const int Entry = FAssociationFilters.FindExtension(Ext); Entry >= 0)
        {
            Rec->ShellIcon = 0;
            // Extension pictures are numbered after the special associations: with 5 of those,
            // entry 2 becomes index 7. ShellIcon 0 tells this numbering apart from the shell's own
            // icon index.
            Rec->IconIndex = Entry + FAssociations.Count();
        }
        else
            Rec->IconIndex = HaveInfo ? Info.iIcon : -1;
        // The record holds this identifier now; clearing it makes the loop's test depend on what
        // the next call delivers.
        Child = nullptr;
    }
    Enum.Release();
    const int First = FViewer->Count();
    // The grid grows once for all new records, which go behind the items already there. With only
    // Level Up present and three records found, First is 1, the count becomes 4 and slots 1 to 3
    // are filled.
    FViewer->SetCount(First + static_cast<int>(Found.size()));
    for (std::size_t I = 0; I < Found.size(); ++I)
    {
        TKVDListItem* Item = FViewer->GetItem(First + static_cast<int>(I));
        Item->ShowHint = true;
        Item->Hint = Found[I]->Name;
        Item->Data = Found[I];
    }
    // Sorting waits until every new slot has its record; the comparisons treat an empty one as
    // equal to anything, which would spoil the order.
    SortItems();
    UpdateCellSize();
    FViewer->OnDrawItem = Draw;
    FViewer->Invalidate();
    // Set before the event, so a handler that asks for a refresh gets the new folder. The event
    // comes last, and nothing here relies on state a handler may have changed by listing another
    // folder.
    FCurrentPIDL = Pidl;
    if ((Announce || Changed) && OnChangeDir)
        OnChangeDir(this);
}
