#pragma once
// The snapshots window ("SNAPSHOTS"): the pictures taken since the program started, each a bitmap
// file in the snapshot folder listed with its thumbnail; preview, locate and delete them. Nothing
// is read from disk: only the snapshots of this run are listed. Closing only hides the window.

#include "core/TFormMessageDlg.h"
#include "core/__tagFileInfo.h"
#include "vcl/Closure.h"
#include "vcl/ListViewTypes.h"
#include "windows/TStickyForm.h"

#include <cstdint>
#include <memory>
#include <vector>

class CEventsBase;
class CHestanWrapper;
class CListViewExtension;
class CVFPlayerWP;
class TBitmap;
class TImageList;
class TListItem;
class TMenuItem;
class TPopupMenu;
class TsiLang;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinListView;
struct __tagFormat;

class TfrmSnapshots : public TStickyForm
{
public:
    // One listed snapshot: its file and the index of its picture in ilThumbnails (pictures are
    // never removed, so the index stays valid for the life of the window).
    struct __tagSnapshotInfo : __tagFileInfo
    {
        std::int32_t ThumbIndex = -1;
        std::int32_t Width = 0;
        std::int32_t Height = 0;
    };

    static constexpr int ThumbWidth = 140;
    static constexpr int ThumbHeight = 120;

    explicit TfrmSnapshots(TComponent* AOwner);
    ~TfrmSnapshots() override;

    // Takes a picture of the screen window (the file player's while a file plays, else the live
    // one) into the next free "Snapshot_nnnnn.bmp" and lists it with a progress picture.
    void TakeSnapshot();
    // evSnapshotSaved: the picture at Id becomes the thumbnail (Picture: a handle of
    // CSnapshotThread::PictureOf, 0 for none), or the error picture when there is none.
    void OnSnapshotReady(std::int32_t Id, std::int32_t Picture);
    // Forgets the item whose hint is shown.
    void ResetHoverItem();
    // The dimension shown for a snapshot of the stream format: the height follows the aspect
    // (width / aspect x * aspect y, whole numbers) when both aspect numbers are above 0.
    static void SnapshotDimension(const __tagFormat& Format, std::int32_t& Width, std::int32_t& Height);
    // The hint of record Index: file name, dimension and size (read once from the file and kept).
    String HintText(int Index);
    // 1 the progress picture, 2 the error picture (140 x 120).
    std::unique_ptr<TBitmap> CreateStateThumbnail(int Kind);

    void btnDeleteClick(TObject* Sender);
    void btnClearClick(TObject* Sender);
    void ppiPreviewClick(TObject* Sender);
    void ppiFindTargetClick(TObject* Sender);
    void lvSnapshotsDblClick(TObject* Sender);
    void lvSnapshotsMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void lvSnapshotsDeletion(TObject* Sender, TListItem* Item);
    // The list draws no item itself: frame and bold caption of the chosen one, its picture.
    void lvSnapshotsCustomDrawItem(TObject* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw);

    // The message box the window asks through (ShowMessageDlg; tests answer in its place).
    TClosure<int(const String& Text, int Type, TMsgDlgButtons Buttons)> MessageDlg;
    // The tuner wrapper and the file player the snapshots are taken through; a null wrapper means
    // the screen window's. The screen window sets FilePlayer while its panel exists.
    CHestanWrapper* Wrapper = nullptr;
    CVFPlayerWP* FilePlayer = nullptr;

    // The skinned frame on the form skin.
    TspDynamicSkinForm* SkinForm = nullptr;
    TspSkinListView* lvSnapshots = nullptr;
    TImageList* ilThumbnails = nullptr;
    // The pictures of the delete buttons (ListButtonGlyphs).
    TImageList* ilButtons = nullptr;
    TspSkinButton* btnCreateSnapshot = nullptr;
    TspSkinButton* btnDelete = nullptr;
    TspSkinButton* btnClear = nullptr;
    TPopupMenu* SnapshotsPopupMenu = nullptr;
    TMenuItem* ppiPreview = nullptr;
    TMenuItem* ppiCreateSnapshot = nullptr;
    TMenuItem* ppiFindTarget = nullptr;
    TMenuItem* ppiDelete = nullptr;
    TMenuItem* ppiDeleteAll = nullptr;
    std::vector<std::unique_ptr<__tagSnapshotInfo>> Snapshots;
    std::unique_ptr<TBitmap> ProgressThumbnail;
    std::unique_ptr<TBitmap> ErrorThumbnail;
    std::unique_ptr<CListViewExtension> ListExtension;

protected:
    // Every show joins the docking of the program's windows around the screen window.
    void DoShow() override;
    void DoClose(TCloseAction& Action) override;

private:
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // Enables the two buttons from the selection and the item count, and repaints.
    void UpdateButtons();
    String Text(const char* Key) const;
    CHestanWrapper* SnapshotWrapper() const;
    __tagSnapshotInfo* SelectedRecord() const;

    TsiLang* FLang = nullptr;
    CEventsBase* FSubscriber = nullptr;
};

extern TfrmSnapshots* frmSnapshots;
