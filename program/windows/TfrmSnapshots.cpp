/*
 * Runs the snapshot list: takes pictures on request, shows a thumbnail for each and opens or
 * deletes their files. Row i of lvSnapshots and Snapshots[i] describe the same picture, so code
 * that adds or removes one does the same to the other. TakeSnapshot lists a row with a progress
 * picture and starts a CSnapshotThread; the result comes back as an event to OnSnapshotReady,
 * which swaps the picture at the same index. Thumbnails are addressed by ThumbIndex, not by row,
 * because deleting rows shifts the rows but leaves ilThumbnails untouched.
 */
#include "windows/TfrmSnapshots.h"

#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "lang/TsiLang.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinHint.h"
#include "skin/TspSkinListView.h"
#include "utils/CListViewExtension.h"
#include "utils/TextPlacement.h"
#include "vcl/ShortCuts.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TAction.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TImageList.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TMenuItem.h"
#include "vcl/TMouse.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSizeConstraints.h"
#include "win/Files.h"
#include "win/Input.h"
#include "win/Shell.h"
#include "win/WindowPlacement.h"
#include "windows/CSnapshotThread.h"
#include "windows/ListButtonGlyphs.h"
#include "windows/SkinnedChild.h"
#include "windows/TfrmScreen.h"

#include <algorithm>

TfrmSnapshots* frmSnapshots = nullptr;

namespace snapshots_form
{
struct TTextDefault
{
    const char* Key;
    const char* Text;
};
// Fallback texts by key, handed to FLang in the constructor and read back through Text(). The line
// breaks count: the two thumbnail texts are measured and drawn as several lines.
const TTextDefault Texts[] = {
    {"lstNoSnapshots", "No snapshots.\nClick 'Snapshot' for\ncreate snapshot."},
    {"sSnapCaption1", "File Name: "},
    {"sSnapCaption2", "Dimension: "},
    {"sSnapCaption3", "Size: "},
    {"msgClearAll", "Are you sure you want to delete all snapshots?"},
    {"sThumbProcess", "create thumbnail\nplease wait..."},
    {"sThumbError", "thumbnail\nnot created"},
};
// Passed as the Type argument of MessageDlg when btnClearClick asks for confirmation.
constexpr int MessageConfirmation = 3;
constexpr int ClientWidth = 213;
constexpr int ClientHeight = 415;
constexpr int ButtonSize = 28;
constexpr int ButtonHeight = 26;
} // namespace snapshots_form

// Builds the window in dependency order: the skin and FLang come first, then the list, buttons and
// menu, and last the two state thumbnails, which need both the list's font and the translated
// texts. AppDataModule may be null; the window is then built without skin data, actions or events.
TfrmSnapshots::TfrmSnapshots(TComponent* AOwner) : TStickyForm(AOwner)
{
    SetName("frmSnapshots");
    SetCaption("SNAPSHOTS");
    // The skinned frame shows only its close button.
    SetBorderIcons(TBorderIcons{});
    Constraints()->SetMinWidth(150);
    Constraints()->SetMinHeight(230);
    TspSkinData* Skin = AppDataModule ? AppDataModule->FormSkinData : nullptr;
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSkinData(Skin);
    // The controls are laid out on the client area inside the skin's frame.
    SetClientWidth(snapshots_form::ClientWidth);
    SetClientHeight(snapshots_form::ClientHeight);

    FLang = new TsiLang(this, "frmSnapshots");
    for (const auto& Default : snapshots_form::Texts)
        FLang->SetDefaultText(Default.Key, Default.Text);
    if (LanguageData)
        FLang->SetLangDispatcher(LanguageData->LangDispatcher());

    ilThumbnails = new TImageList(this);
    ilThumbnails->SetName("ilThumbnails");
    ilThumbnails->SetWidth(ThumbWidth);
    ilThumbnails->SetHeight(ThumbHeight);

    using snapshots_form::ButtonSize;
    // With the starting sizes this is 415 - 4 - 26 = 385. The list is 385 - 8 = 377 high from top
    // 4, so it ends at 381 and leaves a gap of 4 above the buttons.
    const int ButtonTop = snapshots_form::ClientHeight - 4 - snapshots_form::ButtonHeight;
    lvSnapshots = new TspSkinListView(this);
    lvSnapshots->SetName("lvSnapshots");
    lvSnapshots->SetParent(this);
    lvSnapshots->SetBounds(4, 4, snapshots_form::ClientWidth - 8, ButtonTop - 8);
    // Anchored to all four sides, the list takes up every change of the window's size, while the
    // buttons below keep their height.
    lvSnapshots->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    lvSnapshots->SetViewStyle(vsIcon);
    // Arranged anew at every size: one column of thumbnails in the narrow window, more when wide.
    lvSnapshots->IconOptions()->SetAutoArrange(true);
    lvSnapshots->SetLargeImages(ilThumbnails);
    lvSnapshots->Columns()->Add()->SetCaption("Name");
    lvSnapshots->Column(0)->SetWidth(230);
    lvSnapshots->SetShowColumnHeaders(false);
    lvSnapshots->SetColumnClick(false);
    lvSnapshots->SetMultiSelect(true);
    lvSnapshots->SetRowSelect(true);
    lvSnapshots->SetHideSelection(false);
    // Tag holds the row whose hint was shown last; -1 matches no row, so the first move over any
    // row shows a hint.
    lvSnapshots->Tag = -1;
    lvSnapshots->OnDblClick = Bind(this, &TfrmSnapshots::lvSnapshotsDblClick);
    lvSnapshots->OnMouseMove = Bind(this, &TfrmSnapshots::lvSnapshotsMouseMove);
    lvSnapshots->OnDeletion = Bind(this, &TfrmSnapshots::lvSnapshotsDeletion);
    lvSnapshots->OnCustomDrawItem = Bind(this, &TfrmSnapshots::lvSnapshotsCustomDrawItem);
    if (AppDataModule)
        lvSnapshots->SetSkinData(AppDataModule->FormSkinData);

    // Take Snapshot takes the row's width up to the two picture buttons at the right edge, all
    // following the window's size.
    const int ClearLeft = snapshots_form::ClientWidth - 4 - ButtonSize;
    // From the right edge: ClearLeft is 213 - 4 - 28 = 181 and DeleteLeft is 181 - 4 - 28 = 149.
    // The snapshot button is then 149 - 8 = 141 wide and ends at 145, again 4 short of its
    // neighbour.
    const int DeleteLeft = ClearLeft - 4 - ButtonSize;
    auto MakeButton = [&](TspSkinButton*& Button, const char* Name, int Left, int Width, TAnchors Anchors) {
        Button = NewSkinnedChild<TspSkinButton>(this, Skin, Name, "button", Left, ButtonTop, Width,
                                                snapshots_form::ButtonHeight);
        Button->SetAnchors(Anchors);
    };
    MakeButton(btnCreateSnapshot, "btnCreateSnapshot", 4, DeleteLeft - 8, TAnchors{akLeft, akRight, akBottom});
    MakeButton(btnDelete, "btnDelete", DeleteLeft, ButtonSize, TAnchors{akRight, akBottom});
    MakeButton(btnClear, "btnClear", ClearLeft, ButtonSize, TAnchors{akRight, akBottom});
    if (AppDataModule && AppDataModule->Actions)
        btnCreateSnapshot->SetAction(AppDataModule->Actions->actTakeSnapshot);
    ilButtons = new TImageList(this);
    ilButtons->SetName("ilButtons");
    AddListButtonGlyphs(ilButtons);
    btnDelete->SetCaption("");
    btnDelete->SetImageList(ilButtons);
    btnDelete->SetImageIndex(lbgRemove);
    btnClear->SetCaption("");
    btnClear->SetImageList(ilButtons);
    btnClear->SetImageIndex(lbgClear);
    // The action's hint says what the button does.
    btnCreateSnapshot->SetShowHint(true);
    btnDelete->OnClick = Bind(this, &TfrmSnapshots::btnDeleteClick);
    btnClear->OnClick = Bind(this, &TfrmSnapshots::btnClearClick);
    // The list starts empty, so there is nothing to delete; UpdateButtons enables both buttons
    // once a snapshot has been reported.
    btnDelete->SetEnabled(false);
    btnClear->SetEnabled(false);

    SnapshotsPopupMenu = new TPopupMenu(this);
    SnapshotsPopupMenu->SetName("SnapshotsPopupMenu");
    // A null Click leaves OnClick unset, for the item that gets its command from an action
    // instead.
    auto MakeItem = [this](TMenuItem*& Item, const char* Name, const char* Caption,
                           void (TfrmSnapshots::*Click)(TObject*)) {
        Item = new TMenuItem(SnapshotsPopupMenu);
        Item->SetName(Name);
        Item->SetCaption(Caption);
        if (Click)
            Item->OnClick = Bind(this, Click);
        SnapshotsPopupMenu->Items()->Add(Item);
    };
    MakeItem(ppiPreview, "ppiPreview", "Preview", &TfrmSnapshots::ppiPreviewClick);
    MakeItem(ppiCreateSnapshot, "ppiCreateSnapshot", "", nullptr);
    if (AppDataModule && AppDataModule->Actions)
        ppiCreateSnapshot->SetAction(AppDataModule->Actions->actTakeSnapshot);
    MakeItem(ppiFindTarget, "ppiFindTarget", "Find target...", &TfrmSnapshots::ppiFindTargetClick);
    // The two delete items share the handlers of the buttons, so menu, shortcut and button behave
    // alike, including the question before deleting all.
    MakeItem(ppiDelete, "ppiDelete", "Delete", &TfrmSnapshots::btnDeleteClick);
    MakeItem(ppiDeleteAll, "ppiDeleteAll", "Delete All", &TfrmSnapshots::btnClearClick);
    ppiPreview->SetShortCut(ShortCut(VK_RETURN, TShiftState()));
    ppiDelete->SetShortCut(ShortCut(VK_DELETE, TShiftState()));
    lvSnapshots->SetPopupMenu(SnapshotsPopupMenu);

    ListExtension = std::make_unique<CListViewExtension>();
    ListExtension->Attach(lvSnapshots);
    ListExtension->SetEmptyTextTitled(true);
    ListExtension->SetEmptyText(Text("lstNoSnapshots"));

    if (AppDataModule && AppDataModule->EventsManager)
    {
        // The subscriber is owned by this window and deleted in the destructor. OnSnapshotReady is
        // reached through it, so without an events manager the progress pictures are not replaced.
        FSubscriber = AppDataModule->EventsManager->Subscribe();
        FSubscriber->OnSnapshotSaved = Bind(this, &TfrmSnapshots::OnSnapshotReady);
    }
    FLang->RegisterFormTexts();
    // Made once and kept, as each new or failed snapshot adds a copy of one of them to
    // ilThumbnails. Their texts are therefore those in force at this moment.
    ProgressThumbnail = CreateStateThumbnail(1);
    ErrorThumbnail = CreateStateThumbnail(2);
    OnCloseQuery = Bind(this, &TfrmSnapshots::FormCloseQuery);

    MessageDlg = [](const String& Message, int Type, TMsgDlgButtons Buttons) {
        return ShowMessageDlg(Message, Type, Buttons);
    };
}

// Cuts every connection that could call back into this object before its members go. The child
// controls belong to the form as components and are destroyed later, by the base class.
TfrmSnapshots::~TfrmSnapshots()
{
    // Only the instance the global points to clears it, so destroying another one leaves the
    // pointer alone.
    if (frmSnapshots == this)
        frmSnapshots = nullptr;
    Snapshots.clear();
    // Unsubscribing comes before the delete, so that the manager does not keep a pointer to a
    // freed subscriber. If the manager is already gone, only the delete remains to be done.
    if (FSubscriber && AppDataModule && AppDataModule->EventsManager)
        AppDataModule->EventsManager->Unsubscribe(FSubscriber);
    delete FSubscriber;
    FSubscriber = nullptr;
    // The list outlives this destructor's body, and removing its rows later could raise OnDeletion
    // or a redraw on a window whose own members no longer exist.
    lvSnapshots->OnDblClick = nullptr;
    lvSnapshots->OnMouseMove = nullptr;
    lvSnapshots->OnDeletion = nullptr;
    lvSnapshots->OnCustomDrawItem = nullptr;
    // Released here while the list it is attached to still exists.
    ListExtension.reset();
}

String TfrmSnapshots::Text(const char* Key) const
{
    return FLang->GetTextOrDefault(Key);
}

void TfrmSnapshots::DoShow()
{
    JoinScreenWindowDocking(this);
    btnCreateSnapshot->SetSpacing(4);
    ListExtension->SetShowEmptyText(true);
    TStickyForm::DoShow();
}

void TfrmSnapshots::FormCloseQuery(TObject*, bool& CanClose)
{
    // Closing only hides the window; its list stays for the next show.
    ShowWindow(Handle(), SW_HIDE);
    Hide();
    // Refusing the close is what keeps the form and its records alive; ShowSnapshots records that
    // the window is no longer shown.
    CanClose = false;
    ShowSnapshots = false;
}

void TfrmSnapshots::DoClose(TCloseAction& Action)
{
    ShowSnapshots = false;
    TStickyForm::DoClose(Action);
}

// Dividing before multiplying drops the remainder of the width. 720 at 16:9 gives 720 / 16 = 45,
// then 45 * 9 = 405; 1920 at 16:9 gives 120 * 9 = 1080. With either aspect number at 0 the
// format's own height stays.
void TfrmSnapshots::SnapshotDimension(const __tagFormat& Format, std::int32_t& Width, std::int32_t& Height)
{
    Width = Format.Width;
    Height = Format.Height;
    if (Format.AspectX > 0 && Format.AspectY > 0)
        Height = Width / Format.AspectX * Format.AspectY;
}

// A wrapper set on this window wins over the screen window's. The result is null when neither
// exists.
CHestanWrapper* TfrmSnapshots::SnapshotWrapper() const
{
    if (Wrapper)
        return Wrapper;
    return frmScreen ? frmScreen->HestanWrapper() : nullptr;
}

// Reserves the file name, row, record and thumbnail slot at once and leaves the picture itself to
// a thread. With no file name available nothing is listed.
void TfrmSnapshots::TakeSnapshot()
{
    if (!AppDataModule)
        return;
    const String Path = AppDataModule->Paths.NextFileName(_tagPaths::SnapshotFileKind);
    if (Path.empty())
        return;
    auto Record = std::make_unique<__tagSnapshotInfo>();
    Record->SetFullPath(Path);
    // The count before adding is the index the progress picture gets below: with 3 pictures
    // present it is 3. The two steps must stay paired, with no other picture added between them.
    Record->ThumbIndex = ilThumbnails->Count();
    SnapshotDimension(AppDataModule->Format, Record->Width, Record->Height);

    // The row exists before its record is in Snapshots, so a paint in between finds an index past
    // the end; lvSnapshotsCustomDrawItem checks for that.
    TListItem* Item = lvSnapshots->Items()->Add();
    Item->SetCaption(ChangeFileExt(Record->FileName, ""));
    Item->SetImageIndex(Record->ThumbIndex);
    Item->MakeVisible(false);
    ilThumbnails->Add(ProgressThumbnail.get(), nullptr);

    CSnapshotThread::_tagCreateInfo Info;
    // Path and index are copied out before the record is moved into Snapshots, because Record is
    // null after the move.
    Info.Path = Record->GetFullPath();
    // The picture index serves as the id, so the answer finds its slot even when rows have been
    // deleted meanwhile.
    Info.Id = Record->ThumbIndex;
    Snapshots.push_back(std::move(Record));
    new CSnapshotThread(SnapshotWrapper(), Info, FilePlayer);
}

void TfrmSnapshots::OnSnapshotReady(std::int32_t Id, std::int32_t Picture)
{
    // The unsigned comparison rejects negative ids as well: -1 becomes 4294967295, which is above
    // any count.
    if (static_cast<std::uint32_t>(Id) >= static_cast<std::uint32_t>(ilThumbnails->Count()))
        return;
    // Deleting and inserting at the same index leaves the others in place. With pictures 0, 1, 2
    // and Id 1, picture 2 drops to 1 and the insert moves it back to 2.
    ilThumbnails->Delete(Id);
    if (TBitmap* Bitmap = Picture ? CSnapshotThread::PictureOf(Picture) : nullptr)
        ilThumbnails->Insert(Id, Bitmap, nullptr); // the list keeps its own copy
    else
        // Without a thumbnail the slot always gets the error picture, so that every later index
        // still names its own picture.
        ilThumbnails->Insert(Id, ErrorThumbnail.get(), nullptr);

    const int Count = lvSnapshots->Items()->Count();
    if (Count > 0)
    {
        TListItem* Last = lvSnapshots->Items()->Item(Count - 1);
        Last->MakeVisible(false);
        // The newest row is chosen only when nothing is selected or focused, so a finished
        // snapshot does not disturb the user's selection.
        if (!lvSnapshots->Selected() && !lvSnapshots->ItemFocused())
        {
            Last->SetSelected(true);
            Last->SetFocused(true);
        }
    }
    UpdateButtons();
}

void TfrmSnapshots::UpdateButtons()
{
    // The rows are drawn by this class, so a replaced thumbnail appears only after a repaint.
    lvSnapshots->Invalidate();
    btnDelete->SetEnabled(lvSnapshots->Selected() != nullptr || lvSnapshots->ItemFocused() != nullptr);
    btnClear->SetEnabled(lvSnapshots->Items()->Count() > 0);
}

void TfrmSnapshots::ResetHoverItem()
{
    lvSnapshots->Tag = -1;
}

std::unique_ptr<TBitmap> TfrmSnapshots::CreateStateThumbnail(int Kind)
{
    auto Bitmap = std::make_unique<TBitmap>(ThumbWidth, ThumbHeight);
    TCanvas* Canvas = Bitmap->Canvas();
    // The font is set before the text is measured, so that the size matches what is drawn.
    Canvas->SetFont(lvSnapshots->Font());
    const TRect Area(0, 0, ThumbWidth, ThumbHeight);
    String Message;
    // Only 2 gets the grey background and the error text; any other Kind yields the progress
    // picture.
    if (Kind == 2)
    {
        Canvas->Brush()->SetColor(RGB(192, 192, 192));
        Canvas->FillRect(Area);
        Message = Text("sThumbError");
    }
    else
        Message = Text("sThumbProcess");
    const TSize Size = GetMultiLineTextSize(Canvas, Message);
    // The text area is capped at 140 x 120, so a long translation stays inside the picture and is
    // cut with an ellipsis.
    TRect TextArea = CenterRect(Area,
                                TRect(0, 0, std::min<int>(Size.cx, ThumbWidth), std::min<int>(Size.cy, ThumbHeight)));
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextRect(TextArea, Message, TTextFormat{tfCenter, tfEndEllipsis});
    return Bitmap;
}

String TfrmSnapshots::HintText(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Snapshots.size()))
        return String();
    __tagSnapshotInfo* Record = Snapshots[static_cast<size_t>(Index)].get();
    // 0 means the size is not known yet. A missing or empty file leaves it at 0, so the next hint
    // asks again; any other size is kept in the record.
    if (Record->Size == 0)
    {
        WIN32_FILE_ATTRIBUTE_DATA Data{};
        if (GetFileAttributesEx(Record->GetFullPath().c_str(), GetFileExInfoStandard, &Data))
            Record->Size = (static_cast<std::uint64_t>(Data.nFileSizeHigh) << 32) | Data.nFileSizeLow;
    }
    const String SizeText = AppDataModule ? AppDataModule->Paths.SizeToText(static_cast<std::int64_t>(Record->Size), 2)
                                          : String();
    return Text("sSnapCaption1") + Record->FileName + "\n" + Text("sSnapCaption2") + std::to_string(Record->Width) +
           "*" + std::to_string(Record->Height) + "\n" + Text("sSnapCaption3") + SizeText;
}

void TfrmSnapshots::lvSnapshotsMouseMove(TObject*, TShiftState, int X, int Y)
{
    TListItem* Item = lvSnapshots->GetItemAt(X, Y);
    // Mouse moves arrive continuously; the hint is rebuilt only when the pointer reaches a
    // different row, not on every move within one.
    if (!Item || Item->Index() == lvSnapshots->Tag)
        return;
    const String ItemHint = HintText(Item->Index());
    lvSnapshots->Tag = Item->Index();
    // Shown in the screen window's skinned hint, marked as the snapshot list's so that the screen
    // window hides it when the mouse leaves the list.
    if (frmScreen && frmScreen->AppSkinHint)
    {
        frmScreen->AppSkinHint->Tag = 2;
        frmScreen->AppSkinHint->ActivateHint(lvSnapshots->ClientToScreen(TPoint(X, Y)), ItemHint);
    }
}

void TfrmSnapshots::lvSnapshotsDeletion(TObject*, TListItem*)
{
    // The hint shown is of a row, found by its position: it goes with any row.
    if (frmScreen)
        frmScreen->EndListHint(lvSnapshots);
}

void TfrmSnapshots::lvSnapshotsCustomDrawItem(TObject*, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)
{
    DefaultDraw = false;
    TCanvas* Canvas = lvSnapshots->Canvas();
    const TRect Bounds = Item->DisplayRect(drBounds);
    // The canvas font carries over from row to row, so bold is switched off explicitly for rows
    // that are neither selected nor focused.
    TFontStyles Style = Canvas->Font()->Style();
    if (State.Contains(cdsSelected) || State.Contains(cdsFocused))
    {
        const TspSkinData* Skin = lvSnapshots->SkinData();
        Canvas->Pen()->SetWidth(1);
        // Without skin data the frame falls back to the system's button shadow colour.
        Canvas->Pen()->SetColor(Skin ? static_cast<TColor>(Skin->SkinColors().cBtnShadow) : clBtnShadow);
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Rectangle(Bounds);
        Style << fsBold;
    }
    else
        Style >> fsBold;
    Canvas->Font()->SetStyle(Style);
    const int Index = Item->Index();
    // Both indexes are checked, as a row can be painted before its record or its picture has been
    // added. Such a row shows its caption alone.
    if (Index < static_cast<int>(Snapshots.size()) &&
        Snapshots[static_cast<size_t>(Index)]->ThumbIndex < ilThumbnails->Count())
        ilThumbnails->Draw(Canvas, Bounds.left + 8, Bounds.top + 2, Snapshots[static_cast<size_t>(Index)]->ThumbIndex);
    // A clear brush keeps the caption from painting a box over the thumbnail.
    Canvas->Brush()->SetStyle(bsClear);
    // One pixel less at the bottom keeps the caption off the frame line.
    TRect Caption(Bounds.left, Bounds.top, Bounds.right, Bounds.bottom - 1);
    Canvas->TextRect(Caption, Item->Caption(), TTextFormat{tfSingleLine, tfCenter, tfBottom, tfEndEllipsis});
}

// Turns the selected row into its record, or null when nothing is selected or the row has no
// record yet. The pointer belongs to Snapshots and is valid only until that record is deleted.
TfrmSnapshots::__tagSnapshotInfo* TfrmSnapshots::SelectedRecord() const
{
    TListItem* Item = ListExtension->GetSelectedItem();
    if (!Item || Item->Index() >= static_cast<int>(Snapshots.size()))
        return nullptr;
    return Snapshots[static_cast<size_t>(Item->Index())].get();
}

void TfrmSnapshots::ppiPreviewClick(TObject*)
{
    if (__tagSnapshotInfo* Record = SelectedRecord())
        Launcher::Open(Record->GetFullPath());
}

void TfrmSnapshots::lvSnapshotsDblClick(TObject*)
{
    // The event carries no position, so the row is found from the cursor. A double click on empty
    // space therefore opens nothing, even with a row selected.
    const TPoint P = lvSnapshots->ScreenToClient(Mouse ? Mouse->CursorPos() : TPoint(0, 0));
    TListItem* Item = lvSnapshots->GetItemAt(P.x, P.y);
    if (Item && Item->Index() < static_cast<int>(Snapshots.size()))
        Launcher::Open(Snapshots[static_cast<size_t>(Item->Index())]->GetFullPath());
}

void TfrmSnapshots::ppiFindTargetClick(TObject*)
{
    // The folder holding the snapshot, handed to the user's file manager as one argument.
    if (__tagSnapshotInfo* Record = SelectedRecord())
        Launcher::Open(Record->Folder);
}

void TfrmSnapshots::btnDeleteClick(TObject*)
{
    if (lvSnapshots->Items()->Count() == 0)
        return;
    std::vector<int> Chosen;
    // Collected from the last row up, so each deletion shifts only rows already dealt with. With
    // rows 1 and 3 selected, 3 goes first and 1 still names the right row.
    for (int i = lvSnapshots->Items()->Count() - 1; i >= 0; --i)
        if (ListExtension->IsItemSelected(i))
            Chosen.push_back(i);
    for (int Index : Chosen)
    {
        if (Index >= lvSnapshots->Items()->Count() || Index >= static_cast<int>(Snapshots.size()))
            continue;
        // The path is read from the record, so the file must be deleted before the erase. Record
        // and row then go together, keeping both lists aligned.
        DeleteFile(Snapshots[static_cast<size_t>(Index)]->GetFullPath().c_str());
        Snapshots.erase(Snapshots.begin() + Index);
        lvSnapshots->Items()->Delete(Index);
    }
    UpdateButtons();
}

void TfrmSnapshots::btnClearClick(TObject*)
{
    if (Snapshots.empty())
        return;
    // Anything but Yes, including closing the box, leaves files and list as they are.
    if (MessageDlg(Text("msgClearAll"), snapshots_form::MessageConfirmation, TMsgDlgButtons{mbYes, mbNo}) != mrYes)
        return;
    for (const auto& Record : Snapshots)
        DeleteFile(Record->GetFullPath().c_str());
    // The records go after the files, whose paths they hold. ilThumbnails is not cleared, so a
    // snapshot still being taken finds its slot and new ones continue the numbering.
    Snapshots.clear();
    lvSnapshots->Items()->Clear();
    btnClear->SetEnabled(false);
    btnDelete->SetEnabled(false);
}
