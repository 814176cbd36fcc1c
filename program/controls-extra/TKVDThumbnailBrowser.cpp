/*
 * Shows a shell folder as thumbnails in a child viewer that covers the control. The constructor
 * prepares the desktop folder, icons, thumbnail thread and folder watcher; the viewer itself is
 * made in CreateWnd, once there is a window. Property setters therefore store their value first
 * and pass it on only if the viewer exists, and CreateWnd hands the stored values over. Each
 * viewer item carries a TKVDTBItem in Data, which the counts and path lookups read. The destructor
 * ends the thread before the records and the desktop folder go, and shuts GDI+ down last.
 */
#include "controls-extra/TKVDThumbnailBrowser.h"

#include "controls-extra/TKVDFolderWatcher.h"
#include "controls-extra/TKVDTBItem.h"
#include "controls-extra/TKVDThumbTread.h"
#include "controls/TKVDThumbnailBrowserData.h"
#include "gdi/GdiPlus.h"
#include "utils/QELUTILSShell.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TBitmap.h"
#include "vcl/TChangeLink.h"
#include "vcl/TImageList.h"
#include "vcl/TStringList.h"
#include "win/Cursors.h"
#include "win/ShellIcons.h"
#include "win/SpecialFolders.h"
#include "win/WindowLifetime.h"

namespace
{
// Takes the field by reference and clears it, so a second call on the same field does nothing.
void FreeList(LPITEMIDLIST& Pidl)
{
    if (Pidl)
        QELUTILS::DisposePIDL(Pidl);
    Pidl = nullptr;
}
} // namespace

TKVDThumbnailBrowser::TKVDThumbnailBrowser(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    Gdiplus::GdiplusStartupInput Input;
    // GDI+ has to be running before the thumbnail thread below starts loading pictures; the token
    // is kept for the matching shutdown in the destructor.
    Gdiplus::GdiplusStartup(&FGdiplusToken, &Input, nullptr);
    FItemCaptions = std::make_unique<TStringList>();
    // The six lines go in before OnChange is set, so filling the list calls no handler.
    for (const char* Line : {"", "", "", "Create", "Modify", "Level Up"})
        FItemCaptions->Add(Line);
    FItemCaptions->OnChange = TNotifyEvent(this, &TKVDThumbnailBrowser::ItemCaptionsChange);
    FHistory = std::make_unique<TStringList>();
    FIconsLink = std::make_unique<TChangeLink>();
    FIconsLink->OnChange = TNotifyEvent(this, &TKVDThumbnailBrowser::ItemIconsChange);
    FOptions = std::make_unique<TKVDThumbnailViewerStyles>();
    FOptions->OnOptionChange = TKVDOptionChangeEvent(this, &TKVDThumbnailBrowser::OptionChange);
    FSkinDataName = "KVDThumbnailItems";

    // Without the Desktop, or without the special folders kept apart, the set-up stops here: the
    // control then lists nothing, and every call on it is safe.
    const HWND Owner = nullptr;
    // The results of these two calls are not tested: set-up goes on even if the shell has no such
    // folder.
    SHGetSpecialFolderLocation(Owner, CSIDL_DRIVES, &FDrivesPIDL);
    SHGetSpecialFolderLocation(Owner, CSIDL_NETWORK, &FNetworkPIDL);
    IShellFolder* Desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&Desktop)) || !Desktop ||
        FAILED(SHGetSpecialFolderLocation(Owner, CSIDL_DESKTOP, &FDesktopPIDL)) || !FDesktopPIDL)
    {
        if (Desktop)
            Desktop->Release();
        return;
    }
    FDesktopFolder.Attach(Desktop);
    if (FAILED(SHGetSpecialFolderLocation(Owner, CSIDL_CONTROLS, &FControlsPIDL)) ||
        FAILED(SHGetSpecialFolderLocation(Owner, CSIDL_BITBUCKET, &FBitBucketPIDL)))
        return;

    // The system's large icons, shared, and the Level Up picture at 16 x 16.
    SHFILEINFO Info;
    // With SHGFI_SYSICONINDEX the return value is the handle of the system image list itself,
    // which FSystemIcons then shares.
    const DWORD_PTR SystemList = SHGetFileInfo("/", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX);
    FSystemIcons = std::make_unique<TImageList>(nullptr, 32, 32);
    FSystemIcons->ShareSystemImages(SystemList);
    FSmallIcons = std::make_unique<TImageList>(nullptr, 16, 16);
    if (HMODULE Shell = LoadLibrary("shell32.dll"))
    {
        if (HICON Icon = static_cast<HICON>(LoadImage(Shell, MAKEINTRESOURCE(255), IMAGE_ICON, 16, 16, 0)))
        {
            FSmallIcons->AddIcon(Icon);
            DestroyIcon(Icon);
        }
        FreeLibrary(Shell);
    }
    if (FSmallIcons->Count() == 0)
    {
        // The fallback: a fully transparent picture.
        std::vector<BYTE> AndMask(2 * 16, 0xFF), XorMask(16 * 16 * 4, 0);
        // The mask holds one bit per pixel, so 2 bytes for each of 16 rows; the colour data holds
        // 4 bytes per pixel, 1024 in all. Mask bits of 1 over zero colour leave the background as
        // it is.
        if (HICON Icon = CreateIcon(nullptr, 16, 16, 1, 32, AndMask.data(), XorMask.data()))
        {
            FSmallIcons->AddIcon(Icon);
            DestroyIcon(Icon);
        }
    }

    // The thread starts running inside its constructor and keeps the bare folder pointer, so
    // FDesktopFolder must be set before this line and released only after the thread has ended.
    FThumbThread = std::make_unique<TKVDThumbTread>(FDesktopFolder.Get(), FThumbnailWidth, FThumbnailHeight, this);
    SetTabStop(true);
    TControlStyle Style;
    Style << csCaptureMouse << csClickEvents << csDoubleClicks;
    SetControlStyle(Style);
    // At design time there is no watcher, which is why FWatcher is tested before each use.
    if (!ComponentState().Contains(csDesigning))
        FWatcher = new TKVDFolderWatcher(FDesktopFolder.Get());
    // Set last, so that any early return above leaves it unset. CreateWnd then makes no viewer,
    // and methods that test FViewer do without one.
    FSetUpComplete = true;
}

TKVDThumbnailBrowser::~TKVDThumbnailBrowser()
{
    // Notices still on their way (sent before the watcher was detached) are dropped from here on:
    // waiting for the thumbnail thread below lets sent messages through.
    FDestroying = true;
    if (FWatcher)
        FWatcher->SetTargetWindow(nullptr);
    FAssociations.Clear();
    if (FThumbThread)
    {
        // The queue points at item records that ClearItems is about to take away, so the thread
        // has to be finished first. Clearing its owner keeps a last pass from repainting a control
        // that is being destroyed.
        FThumbThread->Stop();
        FThumbThread->SetOwner(nullptr);
        FThumbThread->WaitFor();
        FThumbThread->ClearQueue();
        FThumbThread.reset();
    }
    if (FViewer)
    {
        // The handlers lead back into this object, so they are taken off before the items and the
        // viewer go.
        FViewer->OnDrawItem = nullptr;
        FViewer->OnScroll = nullptr;
        FViewer->OnChangeSelection = nullptr;
    }
    ClearItems();
    if (FWatcher)
    {
        FWatcher->SetWatchedFolder(nullptr);
        FWatcher->Stop();
        FWatcher = nullptr;
    }
    UnregisterDeviceChanges();
    FSmallIcons.reset();
    FSystemIcons.reset();
    // The current folder may be the Desktop's own identifier.
    FreeOwnedPIDL(FCurrentPIDL);
    FCurrentPIDL = nullptr;
    FreeList(FDesktopPIDL);
    FreeList(FNetworkPIDL);
    FreeList(FBitBucketPIDL);
    FreeList(FControlsPIDL);
    FreeList(FDrivesPIDL);
    delete FViewer;
    FViewer = nullptr;
    // The image list can outlive the browser and must not keep a pointer to the change link freed
    // next.
    if (FItemIcons)
        FItemIcons->UnRegisterChanges(FIconsLink.get());
    FIconsLink.reset();
    FGraphics.reset();
    FIconImages.clear();
    FCellBitmap.reset();
    FHistory.reset();
    FOptions.reset();
    FDesktopFolder.Release();
    // Comes last because GDI+ wants its objects deleted before shutdown; the graphics, images and
    // thumbnails are dropped above.
    Gdiplus::GdiplusShutdown(FGdiplusToken);
}

bool TKVDThumbnailBrowser::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TKVDThumbnailBrowserData*>(Record) != nullptr;
}

const TKVDThumbnailBrowserData* TKVDThumbnailBrowser::Record() const
{
    return SkinRecordAs<TKVDThumbnailBrowserData>();
}

void TKVDThumbnailBrowser::CalcSize(int&, int&)
{
    // The browser takes the size its owner gives it.
}

void TKVDThumbnailBrowser::CreateControlDefaultImage(TBitmap*)
{
    // The viewer covers the whole control.
}

void TKVDThumbnailBrowser::CreateControlSkinImage(TBitmap*) {}

// Gives the full parsing path for an absolute identifier, or an empty string when the identifier
// is null, can't be copied or has no name. It works on a copy, which it disposes of before
// returning.
String TKVDThumbnailBrowser::ParsingName(LPCITEMIDLIST Pidl) const
{
    if (!FDesktopFolder || !Pidl)
        return String();
    LPITEMIDLIST Copy = QELUTILS::CopyPIDL(Pidl);
    if (!Copy)
        return String();
    // The shell helper gives "0" when the shell has no name; that is no path.
    STRRET Name;
    String Result;
    // This call only finds out whether a name exists; the text returned comes from DisplayNameABS.
    if (SUCCEEDED(FDesktopFolder->GetDisplayNameOf(Copy, SHGDN_FORPARSING, &Name)))
        Result = QELUTILS::DisplayNameABS(FDesktopFolder.Get(), Copy, true);
    QELUTILS::DisposePIDL(Copy);
    if (Name.uType == STRRET_WSTR && Name.pOleStr)
    {
        LPMALLOC Malloc = nullptr;
        if (SHGetMalloc(&Malloc) == 0 && Malloc)
        {
            Malloc->Free(Name.pOleStr);
            Malloc->Release();
        }
    }
    return Result;
}

// Only the low word of the result tells the order: 0 means equal, while "less" given as -1 arrives
// as 0xFFFF and counts as different. A null on either side gives false, even when both are null.
bool TKVDThumbnailBrowser::SameIds(LPCITEMIDLIST A, LPCITEMIDLIST B) const
{
    if (!FDesktopFolder || !A || !B)
        return false;
    return (FDesktopFolder->CompareIDs(0, A, B) & 0xFFFF) == 0;
}

// Callers have to expect null: there may be no viewer yet, no item at this index, or an item
// without a record.
TKVDTBItem* TKVDThumbnailBrowser::ItemRecord(int Index) const
{
    if (!FViewer)
        return nullptr;
    TKVDListItem* Item = FViewer->GetItem(Index);
    return Item ? static_cast<TKVDTBItem*>(Item->Data) : nullptr;
}

// ---- window ------------------------------------------------------------------------------

void TKVDThumbnailBrowser::CreateWnd()
{
    TspSkinCustomControl::CreateWnd();
    // Keeps the control's own painting out of the area its child viewer covers.
    SetWindowLong(Handle(), GWL_STYLE, GetWindowLong(Handle(), GWL_STYLE) | WS_CLIPCHILDREN);
    if (!FSetUpComplete)
        return;
    // A recreated window has a new handle, and the watcher's notices have to go to that one.
    if (FWatcher && FWatcher->TargetWindow() != Handle())
        FWatcher->SetTargetWindow(Handle());
    // The viewer is made only if there is none, so a recreated window keeps the one it had.
    // Properties set earlier lived only in the fields, so a new viewer property needs its line
    // here as well as in its setter.
    if (!FViewer)
    {
        FViewer = new TKVDListViewer(this);
        FViewer->SetParent(this);
        FViewer->SetParentShowHint(true);
        FViewer->SetAlign(alClient);
        FViewer->SetMultySelect(FOptions->fvsAllowMultiSelect());
        FViewer->SetOrientation(FOrientation);
        FViewer->SetBigScrollButton(FBigScrollButton);
        FViewer->SetAutoSize(FAutoSizeThumbnail);
        FViewer->SetCanExistNoSelectItem(FCanExistNoSelectItem);
        FViewer->SetButtonWidth(FButtonWidth);
        FViewer->SetButtonImage(FButtonImage);
        FViewer->SetDragMode(FBrowserDragMode);
        FViewer->SetSkinData(SkinData());
        FViewer->SetSkinDataName(FSkinDataName);
        FViewer->SetHint(Hint());
        // The viewer is wired and fully configured before the first listing fills it.
        WireViewer();
        FThumbUpdate = 2;
        RefreshFolder(false, false);
    }
    UpdateCellSize();
    RebuildIconImages();
    FViewer->SetHeight(FViewer->Height() + 1);
    FViewer->SetHeight(FViewer->Height() - 1);
    RegisterDeviceChanges();
    Invalidate();
}

void TKVDThumbnailBrowser::DestroyWnd()
{
    // Done before the base call, while the window still exists.
    UnregisterDeviceChanges();
    TspSkinCustomControl::DestroyWnd();
}

// The viewer covers the control, so a repaint is passed to it when there is one. The thumbnail
// thread also comes here, through Synchronize, after each queued item.
void TKVDThumbnailBrowser::Invalidate()
{
    if (FViewer)
        FViewer->Invalidate();
    else
        TspSkinCustomControl::Invalidate();
}

void TKVDThumbnailBrowser::SetFocus()
{
    if (FViewer)
        FViewer->SetFocus();
    else
        TspSkinCustomControl::SetFocus();
}

void TKVDThumbnailBrowser::Resize()
{
    TspSkinCustomControl::Resize();
    if (FOrientation == Vertical)
        UpdateThumbnailWindow(false);
    else
        UpdateCellSize();
}

// Called when another component is being destroyed, so that no field keeps pointing at it. One
// list may serve as both item icons and button images, hence separate tests rather than a chain of
// else.
void TKVDThumbnailBrowser::Notification(TComponent* AComponent, TOperation Operation)
{
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FItemIcons)
    {
        // Cleared before the rebuild, so that the rebuild doesn't use the list that is going away.
        FItemIcons = nullptr;
        RebuildIconImages();
    }
    if (AComponent == FButtonImage)
        FButtonImage = nullptr;
    // With the field null, the guards elsewhere skip the viewer and the destructor's delete does
    // nothing.
    if (AComponent == FViewer)
        FViewer = nullptr;
}

void TKVDThumbnailBrowser::Dispatch(TMessage& Message)
{
    // This first switch filters only the three change notices; other messages still reach the base
    // class while the control is being destroyed.
    switch (Message.Msg)
    {
    case WM_DEVICECHANGE:
    case WM_FOLDERITEMCHANGED:
    case WM_FOLDERITEMREMOVED:
        if (FDestroying)
            return;
        break;
    default:
        break;
    }
    switch (Message.Msg)
    {
    case WM_DEVICECHANGE:
        WMDeviceChange(Message);
        return;
    case WM_FOLDERITEMCHANGED:
        WMFolderItemChanged(Message);
        return;
    case WM_FOLDERITEMREMOVED:
        WMFolderItemRemoved(Message);
        return;
    default:
        TspSkinCustomControl::Dispatch(Message);
    }
}

// ---- skin --------------------------------------------------------------------------------

void TKVDThumbnailBrowser::SetSkinData(TspSkinData* Value)
{
    // Setting the same skin again is ignored. For a new one the base class takes it first, then
    // the viewer, then the cell size is updated, and only then is the viewer told to change its
    // look.
    if (Value == SkinData())
        return;
    TspSkinCustomControl::SetSkinData(Value);
    GetSkinData();
    if (FViewer)
        FViewer->SetSkinData(Value);
    UpdateCellSize();
    if (FViewer)
        FViewer->ChangeSkinData();
}

void TKVDThumbnailBrowser::ChangeSkinData()
{
    TspSkinCustomControl::ChangeSkinData();
    UpdateCellSize();
}

void TKVDThumbnailBrowser::SetSkinDataName(const String& Value)
{
    TspSkinCustomControl::SetSkinDataName(Value);
    if (FViewer)
        FViewer->SetSkinDataName(Value);
}

// ---- properties --------------------------------------------------------------------------

void TKVDThumbnailBrowser::OptionChange(TObject*, int Option)
{
    // Option 3 affects only how the viewer selects, so the folder need not be listed again; other
    // options do relist it. Without a viewer, option 3 takes the second branch too, and CreateWnd
    // reads the setting when it makes the viewer.
    if (Option == 3 && FViewer)
        FViewer->SetMultySelect(FOptions->fvsAllowMultiSelect());
    else
        RefreshFolder(false, false);
}

void TKVDThumbnailBrowser::ItemCaptionsChange(TObject*)
{
    Invalidate();
}

void TKVDThumbnailBrowser::ItemIconsChange(TObject*)
{
    RebuildIconImages();
}

void TKVDThumbnailBrowser::SetItemCaptions(TStrings* Value)
{
    // Assign copies the lines and fires OnChange, which repaints through ItemCaptionsChange.
    FItemCaptions->Assign(Value);
}

// An unchanged value is not skipped, so setting the same order again sorts the items anew. Without
// a viewer the value is only stored.
void TKVDThumbnailBrowser::SetFileSortType(TKVDSortFileType Value)
{
    FFileSortType = Value;
    if (!FViewer)
        return;
    SortItems();
    UpdateThumbnailWindow(true);
    Invalidate();
}

void TKVDThumbnailBrowser::SetFilters(const String& Value)
{
    if (Value == FFilters)
        return;
    FFilters = Value;
    FFileFilters.ParseFilters(Value);
    // The old index may not exist in the new list, so the choice goes back to the first filter.
    FFilterIndex = 1;
    RefreshFolder(false, false);
}

void TKVDThumbnailBrowser::SetFilterIndex(int Value)
{
    // Filters are numbered from 1. With three filters, 3 is kept while 0 and 4 both become 1; with
    // no filters the index is 1 whatever is asked for.
    FFilterIndex = Value < 1 || Value > FFileFilters.Count() ? 1 : Value;
    RefreshFolder(false, false);
}

void TKVDThumbnailBrowser::SetAssociation(const String& Value)
{
    if (Value == FAssociation)
        return;
    FAssociation = Value;
    FAssociationFilters.ParseFilters(Value);
    // Needs the freshly parsed entries, and changes them: afterwards FAssociationFilters holds
    // only entries with extensions, while the keyword ones live on in FAssociations.
    FAssociations.BuildAssociations(&FAssociationFilters);
    Invalidate();
}

void TKVDThumbnailBrowser::SetItemIcons(TCustomImageList* Value)
{
    if (Value == FItemIcons)
        return;
    // The old list is let go completely before the new one is stored. Two ties are involved: the
    // change link brings picture changes to ItemIconsChange, and the free notification brings the
    // list's destruction to Notification.
    if (FItemIcons)
    {
        FItemIcons->UnRegisterChanges(FIconsLink.get());
        FItemIcons->RemoveFreeNotification(this);
    }
    FItemIcons = Value;
    if (Value)
    {
        Value->RegisterChanges(FIconsLink.get());
        Value->FreeNotification(this);
    }
    RebuildIconImages();
}

void TKVDThumbnailBrowser::SetShowLevelUp(bool Value)
{
    if (Value == FShowLevelUp)
        return;
    FShowLevelUp = Value;
    RefreshFolder(false, false);
}

// Negative values count as 0, which empties the history. Raising the limit removes nothing.
void TKVDThumbnailBrowser::SetMaxHistoryCount(int Value)
{
    if (Value < 0)
        Value = 0;
    if (Value < FMaxHistoryCount)
    {
        // Lowering the limit to 3 with 8 entries and position 7 moves the position to 3 and
        // deletes from the end until entries 0 to 2 remain. Position 3 then equals the count,
        // which History answers with the current directory.
        if (FCurrItemInHistory > Value)
            FCurrItemInHistory = Value;
        while (FHistory->Count() > Value)
            FHistory->Delete(FHistory->Count() - 1);
    }
    FMaxHistoryCount = Value;
}

void TKVDThumbnailBrowser::SetViewStyle(TBBView Value)
{
    if (Value == FViewStyle)
        return;
    FViewStyle = Value;
    UpdateCellSize();
    Invalidate();
}

// Widths below 1 are ignored and the old one stays. The thread uses the new size from the next
// thumbnail it makes.
void TKVDThumbnailBrowser::SetThumbnailWidth(int Value)
{
    if (Value == FThumbnailWidth || Value < 1)
        return;
    FThumbnailWidth = Value;
    if (FThumbThread)
        FThumbThread->SetThumbSize(FThumbnailWidth, FThumbnailHeight);
    UpdateCellSize();
}

void TKVDThumbnailBrowser::SetThumbnailHeight(int Value)
{
    if (Value == FThumbnailHeight || Value < 1)
        return;
    FThumbnailHeight = Value;
    if (FThumbThread)
        FThumbThread->SetThumbSize(FThumbnailWidth, FThumbnailHeight);
    UpdateCellSize();
}

// Unlike the thumbnail's sides, the caption width may be 0; only negative values are ignored.
void TKVDThumbnailBrowser::SetCaptionWidth(int Value)
{
    if (Value == FCaptionWidth || Value < 0)
        return;
    FCaptionWidth = Value;
    if (FThumbThread)
        FThumbThread->SetThumbSize(FThumbnailWidth, FThumbnailHeight);
    UpdateCellSize();
}

void TKVDThumbnailBrowser::SetVerticalInterval(int Value)
{
    if (Value == FVerticalInterval || Value < 0)
        return;
    FVerticalInterval = Value;
    if (FThumbThread)
        FThumbThread->SetThumbSize(FThumbnailWidth, FThumbnailHeight);
    UpdateCellSize();
}

void TKVDThumbnailBrowser::SetHorizontalInterval(int Value)
{
    // While astInterval is in force the value is dropped, not saved for later, so a caller who
    // wants to set the interval has to change the mode first.
    if (Value == FHorizontalInterval || Value < 0 || FAutoSizeThumbnail == astInterval)
        return;
    FHorizontalInterval = Value;
    if (FThumbThread)
        FThumbThread->SetThumbSize(FThumbnailWidth, FThumbnailHeight);
    UpdateCellSize();
}

void TKVDThumbnailBrowser::SetAutoSizeThumbnail(eAutoSizeType Value)
{
    if (Value == FAutoSizeThumbnail)
        return;
    FAutoSizeThumbnail = Value;
    // The viewer gets the new mode before the cell size is updated, so both work from the same
    // setting.
    if (FViewer)
        FViewer->SetAutoSize(Value);
    UpdateCellSize();
}

void TKVDThumbnailBrowser::SetOrientation(TKVDOrientation Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    if (FViewer)
        FViewer->SetOrientation(Value);
    UpdateCellSize();
}

void TKVDThumbnailBrowser::SetCanExistNoSelectItem(bool Value)
{
    if (Value == FCanExistNoSelectItem)
        return;
    FCanExistNoSelectItem = Value;
    if (FViewer)
        FViewer->SetCanExistNoSelectItem(Value);
}

void TKVDThumbnailBrowser::SetBigScrollButton(bool Value)
{
    if (Value == FBigScrollButton)
        return;
    FBigScrollButton = Value;
    if (FViewer)
        FViewer->SetBigScrollButton(Value);
}

void TKVDThumbnailBrowser::SetButtonWidth(int Value)
{
    if (Value == FButtonWidth)
        return;
    FButtonWidth = Value;
    if (FViewer)
        FViewer->SetButtonWidth(Value);
}

// Only the list's destruction is followed here, through Notification; no change link is registered
// as there is for the item icons.
void TKVDThumbnailBrowser::SetButtonImage(TCustomImageList* Value)
{
    if (Value == FButtonImage)
        return;
    if (FButtonImage)
        FButtonImage->RemoveFreeNotification(this);
    FButtonImage = Value;
    if (Value)
        Value->FreeNotification(this);
    if (FViewer)
        FViewer->SetButtonImage(Value);
}

void TKVDThumbnailBrowser::SetBrowserHint(const String& Value)
{
    SetHint(Value);
    if (FViewer)
        FViewer->SetHint(Value);
}

void TKVDThumbnailBrowser::SetDragMode(TDragMode Value)
{
    // Kept here and on the viewer; the browser itself starts no drag.
    FBrowserDragMode = Value;
    if (FViewer)
        FViewer->SetDragMode(Value);
}

// ---- counts and paths --------------------------------------------------------------------

int TKVDThumbnailBrowser::HistoryCount() const
{
    return FHistory ? FHistory->Count() : 0;
}

namespace
{
// The four groups that the counting and path methods below ask for, kept in one place so that a
// count and its matching lookup agree on what belongs to a group.
enum class TItemFilter
{
    Folders,
    Files,
    SelectedFolders,
    SelectedFiles
};
} // namespace

// An item without a record belongs to no group. Item is read only after that test; the callers
// take the record from the same item, so a record implies an item.
static bool MatchesFilter(const TKVDListItem* Item, const TKVDTBItem* Rec, TItemFilter Filter)
{
    if (!Rec)
        return false;
    // The Level Up entry is a folder record but stands for no content, so both folder groups leave
    // it out.
    const bool LevelUp = Rec->Name == "..";
    switch (Filter)
    {
    case TItemFilter::Folders:
        return Rec->IsFolder && !LevelUp;
    case TItemFilter::Files:
        return !Rec->IsFolder;
    case TItemFilter::SelectedFolders:
        return Item->Selected && Rec->IsFolder && !LevelUp;
    case TItemFilter::SelectedFiles:
        return Item->Selected && !Rec->IsFolder;
    }
    return false;
}

// Expands to a whole method body, return included. FViewer is tested in the loop condition, so the
// count is 0 when there is no viewer.
#define QEL_BROWSER_COUNT(Filter)                                                                                      \
    int Result = 0;                                                                                                    \
    for (int I = 0; FViewer && I < FViewer->Count(); ++I)                                                              \
        if (MatchesFilter(FViewer->GetItem(I), ItemRecord(I), Filter))                                                 \
            ++Result;                                                                                                  \
    return Result;

int TKVDThumbnailBrowser::FolderCount() const
{
    QEL_BROWSER_COUNT(TItemFilter::Folders)
}
int TKVDThumbnailBrowser::FileCount() const
{
    QEL_BROWSER_COUNT(TItemFilter::Files)
}
int TKVDThumbnailBrowser::SelectFolderCount() const
{
    QEL_BROWSER_COUNT(TItemFilter::SelectedFolders)
}
int TKVDThumbnailBrowser::SelectFileCount() const {QEL_BROWSER_COUNT(TItemFilter::SelectedFiles)}
#undef QEL_BROWSER_COUNT

// Seen goes up only for items that match, because && stops before it otherwise. With Index 1 and
// matches at items 2 and 5, item 2 compares 0 and raises Seen to 1, then item 5 compares equal and
// gives the path. A negative or too large Index runs through to the empty string.
#define QEL_BROWSER_PATH(Filter)                                                                                       \
    int Seen = 0;                                                                                                      \
    for (int I = 0; FViewer && I < FViewer->Count(); ++I)                                                              \
        if (MatchesFilter(FViewer->GetItem(I), ItemRecord(I), Filter) && Seen++ == Index)                              \
            return ParsingName(ItemRecord(I)->PIDL);                                                                   \
    return String();

// Index counts within the group, from 0 to FolderCount() - 1, and is not the item's position in
// the viewer. Each call walks the items from the start, so reading all paths this way takes
// quadratic time.
String TKVDThumbnailBrowser::Folders(int Index) const {
    QEL_BROWSER_PATH(TItemFilter::Folders)} String TKVDThumbnailBrowser::Files(int Index) const {
    QEL_BROWSER_PATH(TItemFilter::Files)} String TKVDThumbnailBrowser::SelectedFolders(int Index) const {
    QEL_BROWSER_PATH(TItemFilter::SelectedFolders)} String TKVDThumbnailBrowser::SelectedFile(int Index) const {
    QEL_BROWSER_PATH(TItemFilter::SelectedFiles)}
#undef QEL_BROWSER_PATH

// Besides the stored entries, one more index can be valid: with 3 entries and the current position
// at 3, History(3) gives the current directory, which is not in the list. With the position at 1,
// History(3) is empty, as is any other index out of range.
String TKVDThumbnailBrowser::History(int Index) const
{
    if (Index >= 0 && Index < HistoryCount())
        return FHistory->Strings(Index);
    if (Index == FCurrItemInHistory && Index == HistoryCount())
        return FDirectory;
    return String();
}

namespace Kvdthumbnailbrowser
{
// Puts the browser on the KVDComponents page of the component palette.
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDThumbnailBrowser>("TKVDThumbnailBrowser")});
}
} // namespace Kvdthumbnailbrowser
