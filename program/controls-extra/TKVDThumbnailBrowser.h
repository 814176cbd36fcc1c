#pragma once
// A skinned browser of one shell folder at a time, shown as a grid of cells: drives, folders and
// files with their shell icon, an Association picture, or for pictures a thumbnail made on a
// worker thread. The user walks folders by double clicks, the Level Up cell, Backspace and Enter;
// the program sets Directory and reads the selection, the listed items and the history. The only
// child is a list viewer that the browser fills with one item per shell item and paints through
// its OnDrawItem. A folder watcher follows the listed folder; device notices relist drives.
//
// Properties, construction and life cycle here; listing, sorting and history in
// TKVDThumbnailBrowserListing.cpp; cells, drawing and input in TKVDThumbnailBrowserPaint.cpp;
// the thumbnail window, the watcher's messages and device notices in
// TKVDThumbnailBrowserWatch.cpp.

#include "com/ComPtr.h"
#include "com/ShellFolder.h"
#include "controls-extra/TKVDFileFilters.h"
#include "controls-extra/TKVDListViewer.h"
#include "controls-extra/TKVDSpecialAssotiation.h"
#include "controls-extra/TKVDThumbnailViewerStyles.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Gdiplus
{
class Graphics;
class Image;
} // namespace Gdiplus
class TChangeLink;
class TImageList;
class TStringList;
class TStrings;
class TKVDFolderWatcher;
class TKVDThumbTread;
struct TKVDTBItem;

enum TKVDSortFileType : std::uint8_t
{
    stName = 0,
    stSize = 1,
    stCreateData = 2,
    stType = 3,
    stChangeData = 4,
};

enum TBBView : std::uint8_t
{
    tbbIconTop = 0,               // icon above its caption
    tbbIconLeft = 1,              // icon left of its captions
    tbbPreviewTop = 2,            // thumbnail above its caption
    tbbPreviewTopWithoutInfo = 3, // thumbnail alone
    tbbPreviewLeft = 4,           // thumbnail left of its captions
};

// Messages of the folder watcher: wParam the entry's name (UTF-8, not terminated), lParam its
// length in bytes; lParam 0 means changes were lost and the folder is to be listed anew.
constexpr UINT WM_FOLDERITEMCHANGED = 0x8067;
constexpr UINT WM_FOLDERITEMREMOVED = 0x8068;

class TKVDThumbnailBrowser : public TspSkinCustomControl
{
public:
    explicit TKVDThumbnailBrowser(TComponent* AOwner);
    ~TKVDThumbnailBrowser() override;

    // The parsing name of the folder last asked to be listed. Writing "" lists the Desktop; a
    // text the shell cannot parse leaves the listing as it is.
    const String& Directory() const { return FDirectory; }
    void SetDirectory(const String& Value);
    TKVDThumbnailViewerStyles* Options() const { return FOptions.get(); }
    TKVDSortFileType FileSortType() const { return FFileSortType; }
    void SetFileSortType(TKVDSortFileType Value);
    const String& Filters() const { return FFilters; }
    void SetFilters(const String& Value);
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value);
    const String& Association() const { return FAssociation; }
    void SetAssociation(const String& Value);
    TCustomImageList* ItemIcons() const { return FItemIcons; }
    void SetItemIcons(TCustomImageList* Value);
    bool ShowLevelUp() const { return FShowLevelUp; }
    void SetShowLevelUp(bool Value);
    int MaxHistoryCount() const { return FMaxHistoryCount; }
    void SetMaxHistoryCount(int Value);
    TBBView ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TBBView Value);
    int ThumbnailWidth() const { return FThumbnailWidth; }
    void SetThumbnailWidth(int Value);
    int ThumbnailHeight() const { return FThumbnailHeight; }
    void SetThumbnailHeight(int Value);
    int CaptionWidth() const { return FCaptionWidth; }
    void SetCaptionWidth(int Value);
    int VerticalInterval() const { return FVerticalInterval; }
    void SetVerticalInterval(int Value);
    int HorizontalInterval() const { return FHorizontalInterval; }
    void SetHorizontalInterval(int Value);
    eAutoSizeType AutoSizeThumbnail() const { return FAutoSizeThumbnail; }
    void SetAutoSizeThumbnail(eAutoSizeType Value);
    TKVDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TKVDOrientation Value);
    bool CanExistNoSelectItem() const { return FCanExistNoSelectItem; }
    void SetCanExistNoSelectItem(bool Value);
    bool BigScrollButton() const { return FBigScrollButton; }
    void SetBigScrollButton(bool Value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    TCustomImageList* ButtonImage() const { return FButtonImage; }
    void SetButtonImage(TCustomImageList* Value);
    // Six lines: name, size, picture size, creation and change captions, the Level Up caption.
    TStringList* ItemCaptions() const { return FItemCaptions.get(); }
    void SetItemCaptions(TStrings* Value);
    void SetBrowserHint(const String& Value);
    void SetDragMode(TDragMode Value) override;
    void SetSkinData(TspSkinData* Value) override;
    void SetSkinDataName(const String& Value) override;
    void ChangeSkinData() override;

    int CurrItemInHistory() const { return FCurrItemInHistory; }
    int HistoryCount() const;
    int FolderCount() const;
    int FileCount() const;
    int SelectFolderCount() const;
    int SelectFileCount() const;
    // Full paths of the Index-th matching item in list order; "" past the last one.
    String Folders(int Index) const;
    String Files(int Index) const;
    String SelectedFolders(int Index) const;
    String SelectedFile(int Index) const;
    String History(int Index) const;

    // The inner grid (null before the window exists or after a failed set-up).
    TKVDListViewer* Viewer() const { return FViewer; }
    TKVDThumbTread* ThumbThread() const { return FThumbThread.get(); }
    TKVDFolderWatcher* FolderWatcher() const { return FWatcher; }
    // The record of the list item at Index, or null.
    TKVDTBItem* ItemRecord(int Index) const;
    // The cell size the last layout gave.
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    int ThumbWindowFirst() const { return FThumbWindowFirst; }
    int ThumbWindowLast() const { return FThumbWindowLast; }
    // Whether the set-up reached the end (the shell gave every special folder asked for).
    bool SetUpComplete() const { return FSetUpComplete; }

    // Which items want thumbnails: one screenful before and after the visible ones.
    void UpdateThumbnailWindow(bool Rebuild);
    // Lists the current folder again.
    void RefreshFolder(bool Announce, bool Incremental);
    // The placement of a w x h picture in the thumbnail box (enlarged only when allowed).
    TRect FitRect(int W, int H, bool Enlarge) const;
    // "1023b", "1.00 Kb", "1.00 Mb".
    static String SizeText(std::int64_t Size);

    void Invalidate() override;
    void SetFocus() override;

    TNotifyEvent OnChangeDir;
    TNotifyEvent OnChangeSelection;
    TNotifyEvent OnRunFile;
    TNotifyEvent OnFolderWatcher;
    TKVDMouseWheelHandlerEvent OnMouseWheelHandler;

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage& Message) override;
    void Resize() override;
    void CalcSize(int& W, int& H) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;

private:
    friend class TKVDThumbTread;

    const TKVDThumbnailBrowserData* Record() const;
    void OptionChange(TObject* Sender, int Option);
    void ItemCaptionsChange(TObject* Sender);
    void ItemIconsChange(TObject* Sender);
    // The full parsing path of an identifier; "" when the shell gives none.
    String ParsingName(LPCITEMIDLIST Pidl) const;
    bool SameIds(LPCITEMIDLIST A, LPCITEMIDLIST B) const;

    // Listing (TKVDThumbnailBrowserListing.cpp).
    void ListFolder(LPITEMIDLIST Pidl, bool Announce, bool Incremental);
    void BrowseTo(LPCITEMIDLIST Pidl);
    static LPITEMIDLIST ParentPIDL(LPCITEMIDLIST Pidl);
    void AddToHistory(const String& Text);
    void ClearItems();
    void DeleteItem(int Index);
    int ShellIconIndex(LPCITEMIDLIST Pidl, bool Open) const;
    TListSortCompare CompareFunction() const;
    void SortItems();
    bool IsLevelUp(const TKVDTBItem* Item) const;
    // Sets the current folder; the old one freed unless it is the Desktop's own identifier.
    void SetCurrentPIDL(LPITEMIDLIST Pidl);
    void FreeOwnedPIDL(LPITEMIDLIST Pidl) const;

    // Cells, drawing and input (TKVDThumbnailBrowserPaint.cpp).
    void UpdateCellSize();
    void BuildCellBitmap();
    void RebuildIconImages();
    void DrawViewerItem(TObject* Sender, TBitmap* Bmp, TKVDListItem* Item, TRect DrawRect, bool& DefaultDraw);
    void DrawItemImage(TKVDTBItem* Rec, TBitmap* Bmp, TRect A, Gdiplus::Graphics* G);
    void ViewerDblClick(TObject* Sender);
    void ViewerChangeSelection(TObject* Sender);
    void ViewerWMChar(TObject* Sender, TMessage& Msg);
    void ViewerScroll(TObject* Sender);
    void ViewerDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void WireViewer();
    void OpenItem(TKVDTBItem* Rec);

    // Watching (TKVDThumbnailBrowserWatch.cpp).
    void WMFolderItemChanged(TMessage& Message);
    void WMFolderItemRemoved(TMessage& Message);
    void WMDeviceChange(TMessage& Message);
    void RegisterDeviceChanges();
    void UnregisterDeviceChanges();

    TKVDListViewer* FViewer = nullptr;
    std::unique_ptr<TKVDThumbnailViewerStyles> FOptions;
    TKVDFileFilters FFileFilters;
    TKVDFileFilters FAssociationFilters;
    TKVDSpecialAssotiation FAssociations;
    std::unique_ptr<TStringList> FItemCaptions;
    std::unique_ptr<TStringList> FHistory;
    std::unique_ptr<TImageList> FSystemIcons;
    std::unique_ptr<TImageList> FSmallIcons;
    std::vector<std::unique_ptr<Gdiplus::Image>> FIconImages;
    std::unique_ptr<TKVDThumbTread> FThumbThread;
    // Frees itself when it ends; detached from the window before it is told to stop.
    TKVDFolderWatcher* FWatcher = nullptr;
    std::unique_ptr<TChangeLink> FIconsLink;
    ComPtr<IShellFolder> FDesktopFolder;
    LPITEMIDLIST FDesktopPIDL = nullptr;
    LPITEMIDLIST FDrivesPIDL = nullptr;
    LPITEMIDLIST FNetworkPIDL = nullptr;
    LPITEMIDLIST FControlsPIDL = nullptr;
    LPITEMIDLIST FBitBucketPIDL = nullptr;
    LPITEMIDLIST FCurrentPIDL = nullptr;
    ULONG_PTR FGdiplusToken = 0;
    bool FSetUpComplete = false;
    bool FDestroying = false;

    String FDirectory;
    TKVDSortFileType FFileSortType = stName;
    String FFilters;
    int FFilterIndex = -1;
    String FAssociation;
    TCustomImageList* FItemIcons = nullptr;
    bool FShowLevelUp = true;
    int FMaxHistoryCount = 10;
    int FCurrItemInHistory = 0;
    TBBView FViewStyle = tbbIconLeft;
    int FThumbnailWidth = 40;
    int FThumbnailHeight = 40;
    int FCaptionWidth = 40;
    int FVerticalInterval = 10;
    int FHorizontalInterval = 10;
    eAutoSizeType FAutoSizeThumbnail = astNone;
    TKVDOrientation FOrientation = Vertical;
    bool FCanExistNoSelectItem = false;
    bool FBigScrollButton = false;
    int FButtonWidth = 0;
    TCustomImageList* FButtonImage = nullptr;
    TDragMode FBrowserDragMode = dmManual;

    bool FRefreshing = false;
    bool FListingDrawn = false;
    int FThumbWindowFirst = 0;
    int FThumbWindowLast = 0;
    int FThumbUpdate = 0;
    HDEVNOTIFY FDeviceNotify = nullptr;

    int FCellWidth = 0;
    int FCellHeight = 0;
    int FInfoLineHeight = 0;
    std::unique_ptr<TBitmap> FCellBitmap;
    std::unique_ptr<Gdiplus::Graphics> FGraphics;
};

namespace Kvdthumbnailbrowser
{
// Puts the thumbnail browser on the palette page "KVDComponents".
void Register();
} // namespace Kvdthumbnailbrowser
