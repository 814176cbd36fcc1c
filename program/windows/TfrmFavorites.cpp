/*
 * Shows the user's favourite channels in a docking window that hides instead of closing, and lets
 * the user rename, reorder, remove and clear them. The channels live in FavouritesList, sorted
 * into groups; a row of lvChannels carries only a number, which leads through ItemData to a group
 * and a position in it. FillList rebuilds rows and entries from the channels, and SaveChannels
 * writes the row order back into the channels before saving. Looking up a row's channel changes
 * the current group of FavouritesList, so code that relies on that group must remember and restore
 * it. Edits are refused during a recording or a time shift, when a balloon also covers the list.
 */
#include "windows/TfrmFavorites.h"

#include "analog/IVantorATV.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CChannelList.h"
#include "devices/CChannelMatchIndex.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/CHestanWrapper.h"
#include "devices/TfrmChannelProperties.h"
#include "devices/_tagTVChannel.h"
#include "lang/TsiLang.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinHint.h"
#include "skin/TspSkinListView.h"
#include "skin/TspSkinPanel.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/CListViewExtension.h"
#include "utils/TSkinListViewScreenshot.h"
#include "vcl/ShortCuts.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TImage.h"
#include "vcl/TImageList.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPicture.h"
#include "vcl/TPngImage.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/Input.h"
#include "win/WindowPlacement.h"
#include "win/WindowTypes.h"
#include "windows/BalloonPicture.h"
#include "windows/ListButtonGlyphs.h"
#include "windows/SkinnedChild.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmScreen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <utility>

TfrmFavorites* frmFavorites = nullptr;

namespace favorites_texts
{
// These texts are handed to siLang1 as the defaults of its keys; the window reads them back
// through GetTextOrDefault.
const char* const NoChannels =
    "No channels.\nChose 'Add Channels' or\n'Settins' on the menu \nfor tune or add channels.";
const char* const TimeshiftStart = "Timeshift was starting.";
const char* const RecordStarting = "Record was started.\nChannels switch \nnot available";
const char* const ClearWarning = "Clear channels list?";
// The buttons' row under the list: the list grows by this much when they are hidden.
constexpr int ButtonRow = 32;
// The row starts at 343 - 32 = 311 and a button ends at 311 + 26 = 337, which leaves 6 pixels
// below it.
constexpr int ButtonSize = 28;
constexpr int ButtonHeight = 26;
// With the buttons shown the list panel gets 242 - 8 = 234 by 343 - 8 - 32 = 303 pixels from (4,
// 4), so it ends at 307, 4 pixels above the buttons.
constexpr int ClientWidth = 242;
constexpr int ClientHeight = 343;
// The balloon picture's distance from the list's left and right edges.
constexpr int BalloonMargin = 8;
// The least room between the balloon's text and the picture's left and right edges; a longer
// text is broken into lines.
constexpr int BalloonTextMargin = 10;
} // namespace favorites_texts

namespace
{
// The item data number an item carries (1-based position in ItemData; 0 none).
int DataNumber(TListItem* Item)
{
    // The item's data pointer holds the number itself and is never followed as an address. The
    // step through intptr_t keeps the conversion valid where pointers are wider than int. A null
    // item gives 0, which EntryOfNumber answers with no entry.
    return Item ? static_cast<int>(reinterpret_cast<std::intptr_t>(Item->Data())) : 0;
}

void SetDataNumber(TListItem* Item, int Number)
{
    Item->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(Number)));
}

// Whether the list has the group (selecting a group the list lacks makes it).
bool HasGroup(const CChannelList& List, std::uint32_t Uid)
{
    std::uint32_t GroupUid = 0;
    int Count = 0;
    // The group infos are read through a const list, so the check neither selects nor creates a
    // group.
    for (int G = 0; G < List.GroupCount(); ++G)
        if (List.GetGroupInfo(G, GroupUid, Count) && GroupUid == Uid)
            return true;
    return false;
}

// By default a button is anchored to the left and bottom, so that it stays under the list when the
// window grows; the caller passes other anchors for buttons that follow the right edge.
TspSkinButton* FavoritesButton(TfrmFavorites* Owner, TspSkinData* Skin, const char* Name, const char* Hint, int Left,
                               int Top, bool Visible, TAnchors Anchors = TAnchors{akLeft, akBottom})
{
    auto* Button = NewSkinnedChild<TspSkinButton>(Owner, Skin, Name, "button", Left, Top, favorites_texts::ButtonSize,
                                                  favorites_texts::ButtonHeight);
    Button->SetHint(Hint);
    Button->SetShowHint(true);
    Button->SetAnchors(Anchors);
    Button->SetVisible(Visible);
    return Button;
}

// The menu owns the item, so the returned pointer must not be deleted. A Key of 0 gives no
// shortcut, and an empty Click suits separators and items that get an action afterwards.
TMenuItem* MenuItem(TPopupMenu* Menu, const char* Name, const char* Caption, TShortCut Key, const TNotifyEvent& Click)
{
    auto* Item = new TMenuItem(Menu);
    Item->SetName(Name);
    Item->SetCaption(Caption);
    Item->SetShortCut(Key);
    Item->OnClick = Click;
    Menu->Items()->Add(Item);
    return Item;
}
} // namespace

// The order matters: the controls come before the popup menu, which is attached to lvChannels, and
// siLang1 comes before the list extension and the balloon texts, which read from it. The window
// starts without channels; DeviceChanged, LoadChannels and FillList bring them in.
TfrmFavorites::TfrmFavorites(TComponent* AOwner) : TStickyForm(AOwner)
{
    SetName("frmFavorites");
    SetCaption("Favorite Channels");
    // The skinned frame shows only its close button, which hides the window.
    SetBorderIcons(TBorderIcons{});
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSysMenu(false);
    SkinForm->SetMinWidth(194);
    SkinForm->SetMinHeight(220);
    SkinForm->SetSkinData(AppDataModule ? AppDataModule->FormSkinData : nullptr);
    // The controls are laid out on the client area inside the skin's frame.
    SetClientWidth(favorites_texts::ClientWidth);
    SetClientHeight(favorites_texts::ClientHeight);

    FavouritesList = std::make_unique<CChannelList>();
    FavouritesList->Clear();
    FavouritesList->WriteIndexes = true;

    CreateControls();
    CreatePopupMenu();

    // Created after the controls and the menu, so that their captions exist when the form's texts
    // are registered.
    siLang1 = new TsiLang(this, "frmFavorites");
    siLang1->SetName("siLang1");
    siLang1->SetDefaultText("lstNoCnannels", favorites_texts::NoChannels);
    siLang1->SetDefaultText("lstTimeshiftStart", favorites_texts::TimeshiftStart);
    siLang1->SetDefaultText("lstRecordStarting", favorites_texts::RecordStarting);
    siLang1->SetDefaultText("msgClearChannelsWarning", favorites_texts::ClearWarning);
    siLang1->RegisterFormTexts();
    if (LanguageData)
        siLang1->SetLangDispatcher(LanguageData->LangDispatcher());

    // The list's helpers: clicks delivered 200 ms late, the titled empty-list text, wrapping keys.
    lvChannels->Items()->Clear();
    FListExtension = std::make_unique<CListViewExtension>();
    FListExtension->SelectDelay = 200;
    FListExtension->Attach(lvChannels);
    FListExtension->SetEmptyTextTitled(true);
    FListExtension->SetEmptyText(siLang1->GetTextOrDefault("lstNoCnannels"));
    FListExtension->SetShowEmptyText(true);
    FListExtension->SetWrapKeys(true);
    // No row is hovered yet; with 0 here the first move over the top row would show no hint.
    FHoverIndex = -1;
    // OnTimeshift and OnRecord pass these copies to ShowBalloon.
    FTimeshiftText = siLang1->GetTextOrDefault("lstTimeshiftStart");
    FRecordText = siLang1->GetTextOrDefault("lstRecordStarting");
}

void TfrmFavorites::CreateControls()
{
    TspSkinData* Skin = AppDataModule ? AppDataModule->FormSkinData : nullptr;
    using favorites_texts::ButtonRow;
    using favorites_texts::ClientHeight;
    using favorites_texts::ClientWidth;

    // The buttons are shown at start: the list leaves their row free.
    PanelListChannels = NewSkinnedChild<TspSkinPanel>(this, Skin, "PanelListChannels", "panel", 4, 4, ClientWidth - 8,
                                                      ClientHeight - 8 - ButtonRow);
    PanelListChannels->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});

    lvChannels = new TspSkinListView(this);
    lvChannels->SetName("lvChannels");
    lvChannels->SetParent(PanelListChannels);
    lvChannels->SetSkinDataName("listview");
    lvChannels->SetSkinData(Skin);
    lvChannels->SetAlign(alClient);
    lvChannels->SetViewStyle(vsReport);
    // A single column without a header makes the report view look like a plain list. The width of
    // 230 is only a start: lvChannelsResize fits the column to the list.
    TListColumn* Column = lvChannels->Columns()->Add();
    Column->SetCaption("Name");
    Column->SetWidth(230);
    lvChannels->SetShowColumnHeaders(false);
    lvChannels->SetRowSelect(true);
    // The selection stays visible while another window has the focus.
    lvChannels->SetHideSelection(false);
    lvChannels->OnSelectItem = Bind(this, &TfrmFavorites::lvChannelsSelectItem);
    lvChannels->OnEdited = Bind(this, &TfrmFavorites::lvChannelsEdited);
    lvChannels->OnCustomDrawItem = Bind(this, &TfrmFavorites::lvChannelsCustomDrawItem);
    lvChannels->OnMouseMove = Bind(this, &TfrmFavorites::lvChannelsMouseMove);
    lvChannels->OnDeletion = Bind(this, &TfrmFavorites::lvChannelsDeletion);
    lvChannels->OnResize = Bind(this, &TfrmFavorites::lvChannelsResize);

    const int ButtonTop = ClientHeight - ButtonRow;
    // These three buttons are created hidden, and ppiShowButtonsClick does not show them either.
    // Their handlers are reached through the popup menu as well, which offers the same moves and
    // the rename.
    btnUp = FavoritesButton(this, Skin, "btnUp", "Move channel up", 4, ButtonTop, false);
    btnDown = FavoritesButton(this, Skin, "btnDown", "Move channel down", 34, ButtonTop, false);
    btnRename = FavoritesButton(this, Skin, "btnRename", "Rename channel caption", 64, ButtonTop, false);
    // Add Channels takes the row's width up to Remove and Clear at the right edge, all following the
    // window's size.
    using favorites_texts::ButtonSize;
    // With a client width of 242 Clear starts at 242 - 4 - 28 = 210 and Remove at 210 - 4 - 28 =
    // 178. Add is then 178 - 8 = 170 wide and reaches from 4 to 174, which keeps the gap of 4
    // pixels.
    const int ClearLeft = ClientWidth - 4 - ButtonSize;
    const int RemoveLeft = ClearLeft - 4 - ButtonSize;
    btnAdd = FavoritesButton(this, Skin, "btnAdd", "", 4, ButtonTop, true, TAnchors{akLeft, akRight, akBottom});
    btnAdd->SetWidth(RemoveLeft - 4 - 4);
    // No click handler is bound to btnAdd below: its work comes from the action shared with the
    // menu's ppiTune item.
    if (AppDataModule)
        btnAdd->SetAction(AppDataModule->Actions->actAddChannels);
    btnRemove = FavoritesButton(this, Skin, "btnRemove", "Remove selected channel", RemoveLeft, ButtonTop, true,
                                TAnchors{akRight, akBottom});
    // The list is still empty, so Remove and Clear have nothing to act on until UpdateButtons runs
    // at the end of a fill.
    btnRemove->SetEnabled(false);
    btnClear = FavoritesButton(this, Skin, "btnClear", "Clear channels list", ClearLeft, ButtonTop, true,
                               TAnchors{akRight, akBottom});
    btnClear->SetEnabled(false);
    ilButtons = new TImageList(this);
    ilButtons->SetName("ilButtons");
    // lbgRemove and lbgClear below are positions in the image list filled here.
    AddListButtonGlyphs(ilButtons);
    btnRemove->SetImageList(ilButtons);
    btnRemove->SetImageIndex(lbgRemove);
    btnClear->SetImageList(ilButtons);
    btnClear->SetImageIndex(lbgClear);
    // The image is never shown itself; it only keeps the picture that ShowBalloon hands to the
    // balloon.
    imgListBallon = new TImage(this);
    imgListBallon->SetName("imgListBallon");
    imgListBallon->SetVisible(false);
    // At the starting panel width this is 234 - 2 * 8 = 218 pixels; ShowBalloon paints the picture
    // again when the list has another width by then.
    PaintBalloonPicture(imgListBallon->Picture(), PanelListChannels->Width() - 2 * favorites_texts::BalloonMargin);
    btnUp->OnClick = Bind(this, &TfrmFavorites::btnUpClick);
    btnDown->OnClick = Bind(this, &TfrmFavorites::btnDownClick);
    btnRename->OnClick = Bind(this, &TfrmFavorites::btnRenameClick);
    btnRemove->OnClick = Bind(this, &TfrmFavorites::btnRemoveClick);
    btnClear->OnClick = Bind(this, &TfrmFavorites::btnClearClick);

    SimplySerfingTimer = new TTimer(this);
    SimplySerfingTimer->SetName("SimplySerfingTimer");
    SimplySerfingTimer->SetEnabled(false);
    SimplySerfingTimer->SetOnTimer(Bind(this, &TfrmFavorites::OnSimplySerfingTimer));
    ChannelSelectTimer = new TTimer(this);
    ChannelSelectTimer->SetName("ChannelSelectTimer");
    // In milliseconds. Both timers are created stopped, so neither fires before something enables
    // it.
    ChannelSelectTimer->SetInterval(50);
    ChannelSelectTimer->SetEnabled(false);
    ChannelSelectTimer->SetOnTimer(Bind(this, &TfrmFavorites::OnChannelSelectTimer));
}

// The items share the buttons' handlers, so an edit meets the same checks whether it comes from a
// key, the menu or a button. Must run after CreateControls, because the menu is attached to
// lvChannels at the end.
void TfrmFavorites::CreatePopupMenu()
{
    FavoritesPopupMenu = new TPopupMenu(this);
    FavoritesPopupMenu->SetName("FavoritesPopupMenu");
    if (AppDataModule)
        FavoritesPopupMenu->SetImages(AppDataModule->ilMenus);
    // Caption and click are left empty because the action set below supplies them; ppiSettings is
    // built the same way.
    auto* Tune = MenuItem(FavoritesPopupMenu, "ppiTune", "", 0, TNotifyEvent());
    if (AppDataModule)
        Tune->SetAction(AppDataModule->Actions->actAddChannels);
    MenuItem(FavoritesPopupMenu, "ppiRename", "Rename", ShortCut(VK_F2, {}),
             Bind(this, &TfrmFavorites::btnRenameClick));
    MenuItem(FavoritesPopupMenu, "ppiProperties", "Properties", ShortCut('P', {ssCtrl}),
             Bind(this, &TfrmFavorites::ppiPropertiesClick));
    MenuItem(FavoritesPopupMenu, "ppiRemove", "Remove", ShortCut(VK_DELETE, {}),
             Bind(this, &TfrmFavorites::btnRemoveClick));
    MenuItem(FavoritesPopupMenu, "ppiChannelUp", "Channel Up", 0, Bind(this, &TfrmFavorites::btnUpClick))
        ->SetVisible(false);
    MenuItem(FavoritesPopupMenu, "ppiChannelDown", "Channel Down", 0, Bind(this, &TfrmFavorites::btnDownClick))
        ->SetVisible(false);
    // The moves take Ctrl with the arrow, since the plain arrow keys already move the selection in
    // the list.
    MenuItem(FavoritesPopupMenu, "ppiMoveChannelUp", "Move Channel Up", ShortCut(VK_UP, {ssCtrl}),
             Bind(this, &TfrmFavorites::btnUpClick));
    MenuItem(FavoritesPopupMenu, "ppiMoveChannelDown", "Move Channel Down", ShortCut(VK_DOWN, {ssCtrl}),
             Bind(this, &TfrmFavorites::btnDownClick));
    MenuItem(FavoritesPopupMenu, "ppiClear", "Clear", 0, Bind(this, &TfrmFavorites::btnClearClick));
    MenuItem(FavoritesPopupMenu, "N1", "-", 0, TNotifyEvent());
    ppiShowButtons = MenuItem(FavoritesPopupMenu, "ppiShowButtons", "Show action buttons", 0,
                              Bind(this, &TfrmFavorites::ppiShowButtonsClick));
    // Must agree with the visible buttons made by CreateControls: ppiShowButtonsClick takes the
    // present state from this check mark and inverts it.
    ppiShowButtons->SetChecked(true);
    MenuItem(FavoritesPopupMenu, "N2", "-", 0, TNotifyEvent());
    auto* Settings = MenuItem(FavoritesPopupMenu, "ppiSettings", "", 0, TNotifyEvent());
    if (AppDataModule)
        Settings->SetAction(AppDataModule->Actions->actShowSettings);
    lvChannels->SetPopupMenu(FavoritesPopupMenu);
}

// The order is what keeps this working: events stop first, then the favourites are saved while the
// rows and ItemData still exist, and only then are the list and the model emptied.
TfrmFavorites::~TfrmFavorites()
{
    // The subscriber belongs to this window. It leaves the manager before it is deleted, so that
    // no event can arrive through a dead pointer; both it and its callbacks refer to this object.
    if (FSubscriber && AppDataModule && AppDataModule->EventsManager)
        AppDataModule->EventsManager->Unsubscribe(FSubscriber);
    delete FSubscriber;
    FSubscriber = nullptr;
    DeleteWrappers();
    // Without the program's close (SaveChannelsAtClose) there is no one to tell: a failure is logged.
    if (!FSavedAtClose && !FavouritesList->DeviceName().empty() && !SaveChannels() && AppDataModule)
        AppDataModule->WriteLog("favourites not saved: " + FavouritesList->LastError());
    // The extension is attached to lvChannels, so it goes while the list still exists.
    FListExtension.reset();
    ClearList();
    FavouritesList->Clear();
    // The list and the buttons outlive this part of the window: nothing calls back into it.
    lvChannels->OnSelectItem = TLVSelectItemEvent();
    lvChannels->OnEdited = TLVEditedEvent();
    lvChannels->OnCustomDrawItem = TLVCustomDrawItemEvent();
    lvChannels->OnMouseMove = TMouseMoveEvent();
    lvChannels->OnDeletion = TLVDeletedEvent();
    lvChannels->OnResize = TNotifyEvent();
    for (TspSkinButton* Button : {btnUp, btnDown, btnRename, btnRemove, btnClear})
        Button->OnClick = TNotifyEvent();
    // A tick after this point would call into a window that is half destroyed.
    for (TTimer* Timer : {SimplySerfingTimer, ChannelSelectTimer})
    {
        Timer->SetEnabled(false);
        Timer->SetOnTimer(TNotifyEvent());
    }
    // DoShow reads this back at the first show of the next window.
    if (AppDataModule && AppDataModule->UserSettings)
        AppDataModule->UserSettings->WriteBool("FavButtonsVisible", ppiShowButtons->Checked());
    if (frmFavorites == this)
        frmFavorites = nullptr;
}

// The first show does the work that must happen once: subscribing to the events and restoring the
// buttons' visibility. Until then the window hears of no recording, time shift or device change.
// Later shows only join the docking again.
void TfrmFavorites::DoShow()
{
    JoinScreenWindowDocking(this);
    if (!FShownOnce)
    {
        FShownOnce = true;
        if (AppDataModule && AppDataModule->EventsManager)
        {
            // The subscriber's callbacks capture this, which is why the destructor unsubscribes
            // before anything else.
            FSubscriber = AppDataModule->EventsManager->Subscribe();
            FSubscriber->OnTimeshift = [this](std::int32_t Kind, std::int32_t) { OnTimeshift(Kind); };
            FSubscriber->OnRecord = [this](std::int32_t Kind, std::int32_t) { OnRecord(Kind); };
            FSubscriber->OnDeviceListChanged = [this]() { OnDeviceListChanged(); };
        }
        // ppiShowButtonsClick inverts the state, and the check mark is still set from
        // CreatePopupMenu, so one call hides the buttons. Running this at every show would bring
        // them back at the second one.
        if (AppDataModule && AppDataModule->UserSettings &&
            !AppDataModule->UserSettings->ReadBool("FavButtonsVisible", true))
            ppiShowButtonsClick(this);
        btnAdd->SetSpacing(4);
    }
    TStickyForm::DoShow();
}

// Returning false cancels the close, so the form and its channels stay alive while the window is
// out of sight.
bool TfrmFavorites::CloseQuery()
{
    // The window only hides; the show-channels action brings it back.
    ShowWindow(Handle(), SW_HIDE);
    ShowFavorites = false;
    return false;
}

// Naming the main form's window as the parent makes it the owner of this one: Windows keeps an
// owned window above its owner and hides it when the owner is minimized. The test against this
// avoids asking for the very handle that is being created.
void TfrmFavorites::CreateParams(TCreateParams& Params)
{
    TStickyForm::CreateParams(Params);
    if (TCustomForm* Main = Application ? Application->MainForm() : nullptr; Main && Main != this)
        Params.WndParent = Main->Handle();
}

void TfrmFavorites::DoClose(TCloseAction& Action)
{
    ShowFavorites = false;
    TStickyForm::DoClose(Action);
}

// --- Channel model -------------------------------------------------------------------------

void TfrmFavorites::DeleteWrappers()
{
    AnalogWrapper.reset();
    DigitalWrapper.reset();
}

// Creates at most one wrapper: type 1 gets the analog one, type 2 the digital one, and any other
// type none. Users of the wrappers therefore have to test for null. Both callers run
// DeleteWrappers first, so a wrapper of the former device type does not linger.
void TfrmFavorites::CreateWrappers()
{
    CHestanWrapper* Hestan = frmScreen ? frmScreen->HestanWrapper() : nullptr;
    if (!Hestan || !AppDataModule)
        return;
    if (AppDataModule->DeviceInfo.Type == 1)
        AnalogWrapper.reset(Hestan->CreateATVWrapper());
    else if (AppDataModule->DeviceInfo.Type == 2)
        DigitalWrapper.reset(Hestan->CreateDTVWrapper());
}

// Drops the favourites in memory without saving them, so edits worth keeping must be saved before
// the call. Nothing is loaded for the new device here either; that is LoadChannels' part, followed
// by FillList for the rows.
void TfrmFavorites::DeviceChanged()
{
    FavouritesList->Clear();
    if (AppDataModule)
        FavouritesList->SetDevice(AppDataModule->DeviceInfo.Name,
                                  static_cast<std::uint32_t>(AppDataModule->DeviceInfo.TypeWord));
    DeleteWrappers();
    CreateWrappers();
    // The low byte is the device type and the byte above it the standard, which is kept only for
    // type 2. A word of 0x0302 gives DigitalStandard 3, while 0x0301 gives 0. ppiPropertiesClick
    // takes 0 to mean the analog side.
    const std::uint32_t TypeWord = FavouritesList->DeviceType();
    DigitalStandard = (TypeWord & 0xFF) == 2 ? static_cast<std::uint8_t>((TypeWord >> 8) & 0xFF) : 0;
}

// Only the wrappers are renewed; the favourites and their rows stay. Pointers to the former
// wrappers are invalid afterwards.
void TfrmFavorites::OnDeviceListChanged()
{
    DeleteWrappers();
    CreateWrappers();
    // The debugger output (standard error here) notes a refreshed analog device.
    if (AnalogWrapper)
        std::fprintf(stderr, "DevInfoRefresh\n");
}

// Replaces the channels but leaves the rows and ItemData as they were, so a FillList has to
// follow. A missing file simply means no favourites; only a file that exists and cannot be loaded
// is reported.
void TfrmFavorites::LoadChannels()
{
    FavouritesList->Clear();
    // The two branches yield a temporary String, and binding it to the reference keeps it alive to
    // the end of the method.
    const String& Path = AppDataModule ? AppDataModule->Paths.FavoritesPath : String();
    if (!Path.empty() && FileExists(Path))
    {
        FavouritesList->FavouriteOnLoad = true;
        // AppDataModule needs no test here: a path that isn't empty can only have come from it.
        if (!FavouritesList->LoadFromFile(Path))
            AppDataModule->ReportFileProblem(TAppDataModule::TFileProblem::Unreadable, FavouritesList->LastError());
    }
}

// Rows and entries have to go together, because a row's number is a position in ItemData. The
// channels in FavouritesList are not touched.
void TfrmFavorites::ClearList()
{
    lvChannels->Items()->Clear();
    ItemData.clear();
}

// Compares the values the tuner has applied with the channel's own: input, country, video
// standard, source mode and channel number must all agree. A null channel, a channel that isn't a
// _tagTVChannel, and a missing analog wrapper or server all give false.
bool TfrmFavorites::IsCurrentAnalogChannel(_tagChannel* Channel)
{
    auto* Analog = dynamic_cast<_tagTVChannel*>(Channel);
    if (!AnalogWrapper || !Analog || !AnalogWrapper->Server())
        return false;
    ULONG Country = 0, Standard = 0;
    (*AnalogWrapper)->get_appliedCountryCodeNum(&Country);
    (*AnalogWrapper)->get_appliedVideoStandardNum(&Standard);
    return AnalogWrapper->GetAppliedTunerInputNum() == Analog->input &&
           static_cast<std::int32_t>(Country) == Analog->country &&
           static_cast<std::int32_t>(Standard) == Analog->videostandard &&
           AnalogWrapper->GetTunerInputMode() == Analog->videosource && AnalogWrapper->GetChannelNum() == Analog->num;
}

// Rebuilds ItemData and the rows from FavouritesList. With Select a row is chosen too: first the
// channel the analog tuner is on, otherwise the former selection, otherwise the top row.
// SelectionByData decides what the former selection means: the same channel, wherever it went, or
// the same row number, whatever channel stands there now.
void TfrmFavorites::FillList(bool Select, bool SelectionByData)
{
    TListItems* Items = lvChannels->Items();
    Items->BeginUpdate();
    // Read before the lookups below, since FollowedChannel moves the current group.
    // ForEachFavourite restores only the group it finds at its own start, so this one is selected
    // again after the fill.
    const std::uint32_t CurrentGroup = FavouritesList->HasCurrentGroup() ? FavouritesList->CurrentUid() : 0;
    // The items are numbered anew: the item selected (with SelectionByData), the favourite tuned
    // last and the one tuned before it are remembered by their channels, so that their numbers name
    // the same favourites after the fill, also where the settings window's OK moved them.
    TListItem* Selected = FListExtension->GetSelectedItem();
    // Without a former selection this is 0, the top row. A row number beyond the new end of the
    // list falls back to the top row as well.
    const int Remembered = !Selected || SelectionByData ? 0 : Selected->Index();
    const _tagChannel* const SelectedChannel = Selected && SelectionByData
                                                   ? FollowedChannel(EntryOfNumber(DataNumber(Selected)))
                                                   : nullptr;
    const _tagChannel* const CurrentChannel = FollowedChannel(EntryOfNumber(CurrentItem));
    const _tagChannel* const PreviousChannel = FollowedChannel(EntryOfNumber(PreviousItem));
    // The old numbers lose their meaning with ItemData, so they are reset only after the channels
    // behind them have been looked up. 0 names no favourite, which is what remains if the channel
    // is no longer in the list.
    CurrentItem = 0;
    PreviousItem = 0;
    ClearList();
    // The channels of every group in creation order; ItemData in the same order.
    std::vector<_tagChannel*> Channels;
    ForEachFavourite([&](std::uint32_t Uid, std::int32_t Position, _tagChannel* Channel) {
        Channels.push_back(Channel);
        ItemData.push_back(std::make_unique<__tagFavoriteData>(__tagFavoriteData{Uid, Position, Channel->index}));
    });
    // The items follow their channels' index values, equal values in the order above, channels
    // without an index after all others: one stable sort, so that a long list takes time in
    // proportion to its length (placing each item by a search of those before it would take the
    // square of it).
    std::vector<std::size_t> Order(Channels.size());
    // Order holds positions in Channels. For index values 2, -1, 0, 2 the partition gives 0, 2, 3,
    // 1 and the sort 2, 0, 3, 1: the channel with index 0 comes first, the two with index 2 keep
    // their order, and the one without an index is last.
    std::iota(Order.begin(), Order.end(), std::size_t{0});
    const auto Unindexed = std::stable_partition(Order.begin(), Order.end(),
                                                 [&](std::size_t N) { return Channels[N]->index >= 0; });
    std::stable_sort(Order.begin(), Unindexed,
                     [&](std::size_t A, std::size_t B) { return Channels[A]->index < Channels[B]->index; });
    std::vector<TListItem*> ItemOf(Channels.size());
    TListItem* SelectedAgain = nullptr;
    for (const std::size_t N : Order)
    {
        TListItem* Item = Items->Add();
        Item->SetCaption(Channels[N]->name);
        // The number is the channel's place in ItemData plus one, not its row. In the example
        // above the rows carry 3, 1, 4, 2.
        SetDataNumber(Item, static_cast<int>(N + 1));
        ItemOf[N] = Item;
        if (Channels[N] == SelectedChannel)
            SelectedAgain = Item;
        if (Channels[N] == CurrentChannel)
            CurrentItem = static_cast<std::int32_t>(N + 1);
        if (Channels[N] == PreviousChannel)
            PreviousItem = static_cast<std::int32_t>(N + 1);
    }
    // The tuned channel takes precedence over the remembered selection, which is used below only
    // if no row is selected by then. Digital channels never match here.
    if (Select)
        for (std::size_t N = 0; N < Channels.size(); ++N)
            if (IsCurrentAnalogChannel(Channels[N]))
            {
                ItemOf[N]->SetSelected(true);
                ItemOf[N]->SetFocused(true);
            }
    FavouritesList->SelectGroup(CurrentGroup);
    if (Select && Items->Count() > 0)
    {
        if (!lvChannels->Selected())
        {
            TListItem* Target = nullptr;
            if (SelectionByData)
                Target = SelectedAgain;
            else if (Remembered >= 0 && Remembered < Items->Count())
                Target = Items->Item(Remembered);
            if (!Target)
                Target = Items->Item(0);
            Target->SetSelected(true);
            Target->SetFocused(true);
        }
        if (TListItem* Shown = lvChannels->Selected())
            Shown->MakeVisible(false);
    }
    Items->EndUpdate();
    // Any fill counts as a change, even one that brings back the same rows.
    MarkChanged();
    UpdateButtons();
}

// The visible order is saved by giving each row's channel its row number as index, the value
// FillList sorts by. This also closes the gaps left by removed channels. Returns false when the
// file could not be written; the reason is in LastError.
bool TfrmFavorites::SaveChannels()
{
    // The place of the favourite being watched: the selected item, or, when a click beside the
    // items took the selection away while that channel plays on, the item tuned last.
    int Selected = GetSelectedIndex();
    if (const TListItem* Current = Selected < 0 ? ItemOfNumber(CurrentItem) : nullptr)
        Selected = Current->Index();
    // Stays -1 when no row is selected and no favourite was tuned last.
    FavouritesList->Last = Selected;
    for (int I = 0; I < lvChannels->Items()->Count(); ++I)
        if (_tagChannel* Channel = ItemChannel(lvChannels->Items()->Item(I)))
            Channel->index = I;
    return FavouritesList->SaveToFile(AppDataModule ? AppDataModule->Paths.FavoritesPath : String());
}

// The flag is set before the attempt, so the destructor does not save a second time even if this
// save fails. The failure is reported to the user here, where the destructor could only log it.
// Without a device name there are no favourites to save.
void TfrmFavorites::SaveChannelsAtClose()
{
    FSavedAtClose = true;
    if (!FavouritesList->DeviceName().empty() && !SaveChannels() && AppDataModule)
        AppDataModule->ReportFileProblem(TAppDataModule::TFileProblem::FavouritesNotSaved, FavouritesList->LastError());
}

// Brings the favourites into line with the marks in All: a marked channel already known is copied
// over its favourite, a marked one not yet known is appended, and a known one no longer marked is
// removed. Favourites in groups that All lacks are left alone. The rows are not refreshed, so a
// FillList must follow.
void TfrmFavorites::SyncWithChannelList(CChannelList* All)
{
    if (!All)
        return;
    // The items' entries keep to their channels through the changes (one whose channel leaves is
    // left empty): the numbers of the selected item and of the favourites tuned last go on naming
    // the same favourites, to the fill that follows and through it.
    std::vector<_tagChannel*> Followed(ItemData.size());
    std::unordered_map<const _tagChannel*, std::size_t> EntryOf;
    for (std::size_t N = 0; N < ItemData.size(); ++N)
        if ((Followed[N] = FollowedChannel(ItemData[N].get())))
            EntryOf.emplace(Followed[N], N);
    // Only All gets its current group back at the end; FavouritesList is left on another one.
    const std::uint32_t Remembered = All->HasCurrentGroup() ? All->CurrentUid() : 0;
    for (int G = 0; G < All->GroupCount(); ++G)
    {
        std::uint32_t Uid = 0;
        int Count = 0;
        if (!All->GetGroupInfo(G, Uid, Count))
            continue;
        // Both lists must stand on the same group before the index is built, since it works on the
        // favourites of the group selected. A group that FavouritesList lacks is created here.
        FavouritesList->SelectGroup(Uid);
        All->SelectGroup(Uid);
        // One lookup over the group's favourites rather than a search of them per channel; the
        // unmarked ones leave the group together at the end.
        CChannelMatchIndex Favourites(*FavouritesList);
        for (int I = 0; I < All->Count(); ++I)
        {
            _tagChannel* Channel = All->GetChannel(I);
            if (_tagChannel* Found = Favourites.Find(Channel))
            {
                if (Channel->favourite)
                    Found->Assign(Channel);
                else
                {
                    // The pointer is dropped before the channel leaves the list. Kept, it could be
                    // taken for a channel added later at the same address.
                    if (const auto Entry = EntryOf.find(Found); Entry != EntryOf.end())
                        Followed[Entry->second] = nullptr;
                    Favourites.Remove(Found);
                }
            }
            else if (Channel->favourite)
                Favourites.Append(Channel);
        }
        // Must run before the next round selects another group.
        Favourites.Commit();
    }
    All->SelectGroup(Remembered);
    // Removals shift the positions behind them, so the entries are placed again from the lists as
    // they now stand.
    PlaceEntries(Followed);
}

// Channels runs parallel to ItemData and names the channel each entry is to follow. If the channel
// at position 2 of a group was removed, the entry that pointed to position 3 now gets 2, and the
// removed channel's own entry gets 0.
void TfrmFavorites::PlaceEntries(const std::vector<_tagChannel*>& Channels)
{
    struct TPlace
    {
        std::uint32_t GroupUid;
        std::int32_t Position;
    };
    // One walk collects the place of every favourite, so that each entry needs a single lookup
    // instead of a search through the groups.
    std::unordered_map<const _tagChannel*, TPlace> PlaceOf;
    ForEachFavourite([&](std::uint32_t Uid, std::int32_t Position, _tagChannel* Channel) {
        PlaceOf.emplace(Channel, TPlace{Uid, Position});
    });
    for (std::size_t N = 0; N < ItemData.size() && N < Channels.size(); ++N)
    {
        const auto Place = Channels[N] ? PlaceOf.find(Channels[N]) : PlaceOf.end();
        // An entry whose channel is gone reaches none (position 0).
        ItemData[N]->GroupUid = Place != PlaceOf.end() ? Place->second.GroupUid : ItemData[N]->GroupUid;
        ItemData[N]->Position = Place != PlaceOf.end() ? Place->second.Position : 0;
    }
}

// Calls Take for the channels group by group, with positions counted from 1 within the group. The
// loop reads from the current group, so Take must neither select another group nor add or remove
// channels. The group that was current is selected again at the end.
void TfrmFavorites::ForEachFavourite(
    const std::function<void(std::uint32_t GroupUid, std::int32_t Position, _tagChannel* Channel)>& Take)
{
    const std::uint32_t CurrentGroup = FavouritesList->HasCurrentGroup() ? FavouritesList->CurrentUid() : 0;
    for (int G = 0; G < FavouritesList->GroupCount(); ++G)
    {
        std::uint32_t Uid = 0;
        int Count = 0;
        if (!FavouritesList->GetGroupInfo(G, Uid, Count))
            continue;
        FavouritesList->SelectGroup(Uid);
        for (int I = 0; I < FavouritesList->Count(); ++I)
            Take(Uid, I + 1, FavouritesList->GetChannel(I));
    }
    FavouritesList->SelectGroup(CurrentGroup);
}

// Valid numbers run from 1 to the size of ItemData: number 3 gives ItemData[2]. Anything else,
// including the 0 of a missing item, gives null. The entry belongs to ItemData and is gone after
// the next ClearList.
TfrmFavorites::__tagFavoriteData* TfrmFavorites::EntryOfNumber(int Number)
{
    if (Number < 1 || Number > static_cast<int>(ItemData.size()))
        return nullptr;
    return ItemData[Number - 1].get();
}

TfrmFavorites::__tagFavoriteData* TfrmFavorites::ItemEntry(TListItem* Item)
{
    return EntryOfNumber(DataNumber(Item));
}

// Leaves FavouritesList on the item's group, as EntryChannel does.
_tagChannel* TfrmFavorites::ItemChannel(TListItem* Item)
{
    return EntryChannel(ItemEntry(Item));
}

_tagChannel* TfrmFavorites::FollowedChannel(const __tagFavoriteData* Entry)
{
    // The favourites may have been read anew since the entry was made: a group that is gone names
    // no channel, and looking for it must not make it.
    return Entry && HasGroup(*FavouritesList, Entry->GroupUid) ? EntryChannel(Entry) : nullptr;
}

// Selects the entry's group and leaves it selected. An entry with position 0, whose channel has
// left the list, gives null before any group is touched. Use FollowedChannel instead where the
// group itself may be gone.
_tagChannel* TfrmFavorites::EntryChannel(const __tagFavoriteData* Entry)
{
    if (!Entry || Entry->Position < 1)
        return nullptr;
    FavouritesList->SelectGroup(Entry->GroupUid);
    if (!FavouritesList->HasCurrentGroup())
        return nullptr;
    return FavouritesList->GetChannel(Entry->Position - 1);
}

// --- Queries -------------------------------------------------------------------------------

_tagChannel* TfrmFavorites::GetItemChannel(int Code)
{
    // -252 asks for the selected row, and a code from 0 up is a row number. Everything else, and a
    // row beyond the end, gives null.
    if (Code == -252)
    {
        TListItem* Selected = lvChannels->Selected();
        return Selected ? ItemChannel(Selected) : nullptr;
    }
    if (Code >= 0 && Code < lvChannels->Items()->Count())
        return ItemChannel(lvChannels->Items()->Item(Code));
    return nullptr;
}

// Position counts through all groups together and has nothing to do with the rows' order. All
// groups stay selected afterwards, as they do after IndexOfChannel and GetChannelList.
_tagChannel* TfrmFavorites::GetChannelAt(int Position)
{
    FavouritesList->SelectAllGroups();
    return FavouritesList->GetChannel(Position);
}

int TfrmFavorites::IndexOfChannel(_tagChannel* Channel)
{
    FavouritesList->SelectAllGroups();
    return FavouritesList->IndexOf(Channel);
}

// Returns a row number, unlike IndexOfChannel, which gives a position in the channel list. The
// first row with the id wins, and -1 means none has it.
int TfrmFavorites::IndexOfChannelId(std::uint32_t Uid)
{
    for (int I = 0; I < lvChannels->Items()->Count(); ++I)
        if (_tagChannel* Channel = ItemChannel(lvChannels->Items()->Item(I));
            Channel && static_cast<std::uint32_t>(Channel->uid) == Uid)
            return I;
    return -1;
}

// The list stays owned by this window. The caller gets it with all groups selected, and a later
// row lookup narrows it to one group again.
CChannelList* TfrmFavorites::GetChannelList()
{
    FavouritesList->SelectAllGroups();
    return FavouritesList.get();
}

int TfrmFavorites::GetSelectedIndex()
{
    TListItem* Selected = lvChannels->Selected();
    return Selected ? Selected->Index() : -1;
}

// Null unless the device is digital. The pointer lasts only until the wrappers are renewed, so it
// should not be kept across a device change.
CDTVControlWrapper* TfrmFavorites::GetDTVWrapper()
{
    return DigitalWrapper.get();
}

// Reading the mark clears it, so a change is reported to one caller only. The list view's Tag
// holds the mark, and MarkChanged sets it.
bool TfrmFavorites::TakeListChanged()
{
    const bool Changed = lvChannels->Tag == 1;
    lvChannels->Tag = 0;
    return Changed;
}

void TfrmFavorites::MarkChanged()
{
    lvChannels->Tag = 1;
}

// --- Editing -------------------------------------------------------------------------------

void TfrmFavorites::UpdateButtons()
{
    btnRemove->SetEnabled(lvChannels->Selected() != nullptr);
    btnClear->SetEnabled(lvChannels->Items()->Count() > 0);
}

// The channel name in the control window is hidden when there are no favourites.
void TfrmFavorites::UpdateChannelLabel()
{
    if (frmControl && frmControl->lblChannelName)
        frmControl->lblChannelName->SetVisible(lvChannels->Items()->Count() > 0);
}

// True tells the caller to leave the edit. Without the actions no state can be asked for, and the
// edit goes ahead. Each refusal is logged.
bool TfrmFavorites::EditRefused()
{
    TAppActions* Actions = AppDataModule ? AppDataModule->Actions : nullptr;
    if (!Actions || !(Actions->HasState(stRecording) || Actions->HasState(stTimeshift)))
        return false;
    // A recording or a time shift holds the favourites as they are, whichever way the edit was
    // asked for (the list's keys and menu, the buttons, an edit of a name begun before): the
    // balloon covers the list, and the channel being recorded must keep its place and its name.
    AppDataModule->WriteLog("fv: favourites edit refused while recording or in time shift");
    return true;
}

// Exchanges the contents of two rows instead of moving items: caption and data number change
// places, and the items themselves stay where they are. Up and down pass neighbouring rows, which
// makes the exchange a move by one.
void TfrmFavorites::MoveItem(int From, int To)
{
    if (EditRefused())
        return;
    TListItems* Items = lvChannels->Items();
    const auto Outside = [Items](int Position) { return Position < 0 || Position >= Items->Count(); };
    // Covers moving the top row up (To is -1) and the last row down (To equals the count); nothing
    // happens then.
    if (Outside(From) || Outside(To))
        return;
    // The selection handler is taken off during the exchange, so that the selection following the
    // moved favourite is not reported as a new choice.
    const TLVSelectItemEvent Handler = lvChannels->OnSelectItem;
    lvChannels->OnSelectItem = TLVSelectItemEvent();
    Items->BeginUpdate();
    TListItem* A = Items->Item(From);
    TListItem* B = Items->Item(To);
    // The selection goes with the favourite: if row 2 is selected and moves to row 1, row 1 is
    // selected afterwards.
    const int SelectAfter = A->Selected() ? To : B->Selected() ? From : -1;
    const String Caption = A->Caption();
    void* Data = A->Data();
    A->SetCaption(B->Caption());
    // The number travels with the caption, so ItemData stays as it is, and CurrentItem and
    // PreviousItem go on naming the same favourites.
    A->SetData(B->Data());
    B->SetCaption(Caption);
    B->SetData(Data);
    if (SelectAfter >= 0)
    {
        Items->Item(SelectAfter)->SetSelected(true);
        Items->Item(SelectAfter)->SetFocused(true);
    }
    Items->EndUpdate();
    lvChannels->OnSelectItem = Handler;
    // Each row now leads to the other channel, and its index takes the new row, so that the next
    // FillList keeps the order.
    if (_tagChannel* Channel = ItemChannel(Items->Item(From)))
        Channel->index = From;
    if (_tagChannel* Channel = ItemChannel(Items->Item(To)))
        Channel->index = To;
    MarkChanged();
}

void TfrmFavorites::btnUpClick(TObject*)
{
    const int Selected = GetSelectedIndex();
    if (Selected >= 0)
        MoveItem(Selected, Selected - 1);
}

void TfrmFavorites::btnDownClick(TObject*)
{
    const int Selected = GetSelectedIndex();
    if (Selected >= 0)
        MoveItem(Selected, Selected + 1);
}

void TfrmFavorites::btnRenameClick(TObject*)
{
    if (EditRefused())
        return;
    // Opens the name for editing in place; the result arrives in lvChannelsEdited. A second call
    // during an edit does nothing.
    if (TListItem* Selected = lvChannels->Selected(); Selected && !lvChannels->IsEditing())
        Selected->EditCaption();
}

// S is the text the list takes over, so setting it back to the old caption undoes the edit. That
// happens for an empty name, and for an edit that was begun before a recording or time shift and
// ends during it.
void TfrmFavorites::lvChannelsEdited(TObject*, TListItem* Item, String& S)
{
    lvChannels->BeginUpdate();
    if (S.empty() || EditRefused())
        S = Item->Caption();
    else if (_tagChannel* Channel = ItemChannel(Item))
    {
        Channel->name = S;
        MarkChanged();
    }
    lvChannels->EndUpdate();
}

void TfrmFavorites::btnRemoveClick(TObject*)
{
    // During an edit of a name the Delete key is meant for the text, yet the menu's shortcut leads
    // here; the test keeps the channel from being removed.
    if (lvChannels->IsEditing() || EditRefused())
        return;
    TListItem* Selected = lvChannels->Selected();
    if (__tagFavoriteData* Entry = Selected ? ItemEntry(Selected) : nullptr)
    {
        FavouritesList->SelectGroup(Entry->GroupUid);
        if (FavouritesList->HasCurrentGroup())
        {
            // DeleteChannel counts from 0 within the group selected just above.
            FavouritesList->DeleteChannel(Entry->Position - 1);
            Selected->Delete();
            MarkChanged();
            // The channels behind the removed one moved up by one, so the entries that named
            // positions 3 and 4 after a removal at 2 are out of date. The fill makes them anew.
            FillList(true, false);
        }
    }
    UpdateChannelLabel();
}

void TfrmFavorites::btnClearClick(TObject*)
{
    if (EditRefused())
        return;
    if (lvChannels->Items()->Count() > 0 &&
        ShowMessageDlg(siLang1->GetTextOrDefault("msgClearChannelsWarning"), 3, {mbYes, mbNo}) == mrYes)
    {
        // With ItemData empty, the numbers still held in CurrentItem and PreviousItem lead to no
        // entry.
        ClearList();
        FavouritesList->Clear();
        MarkChanged();
        btnRemove->SetEnabled(false);
        btnClear->SetEnabled(false);
    }
    UpdateChannelLabel();
}

// Inverts the present state each time, so it cannot be used to set a given one. Hiding the buttons
// lets the panel grow from 303 to 335 pixels at the starting size, which ends it 4 pixels above
// the window's bottom edge.
void TfrmFavorites::ppiShowButtonsClick(TObject*)
{
    const bool Visible = !ppiShowButtons->Checked();
    ppiShowButtons->SetChecked(Visible);
    PanelListChannels->SetHeight(PanelListChannels->Height() +
                                 (Visible ? -favorites_texts::ButtonRow : favorites_texts::ButtonRow));
    btnAdd->SetVisible(Visible);
    btnRemove->SetVisible(Visible);
    btnClear->SetVisible(Visible);
}

// Opens the modal properties of the selected favourite. On a digital device this is refused while
// a channel is still being selected, besides the refusal during a recording or time shift.
void TfrmFavorites::ppiPropertiesClick(TObject*)
{
    TAppActions* Actions = AppDataModule ? AppDataModule->Actions : nullptr;
    // The properties rename the favourite and retune the tuner as their controls move.
    if ((DigitalStandard != 0 && Actions && Actions->HasState(stChannelSelecting)) || EditRefused())
        return;
    TListItem* Selected = lvChannels->Selected();
    _tagChannel* Channel = Selected ? ItemChannel(Selected) : nullptr;
    if (!Channel)
        return;
    auto Dialog = std::make_unique<TfrmChannelProperties>(this);
    // The global pointer is set only while the dialog exists and is cleared at the end of this
    // method.
    frmChannelProperties = Dialog.get();
    PlaceDialogBeside(this, Dialog.get());
    // DigitalStandard picks the overload by the type of the wrapper passed. If the dialog cannot
    // take the channel, it is never shown.
    const bool Filled = DigitalStandard == 0 ? Dialog->SetChannel(Channel, AnalogWrapper.get())
                                             : Dialog->SetChannel(Channel, DigitalWrapper.get());
    if (Filled)
    {
        // The state covers just the time the dialog is open; it is taken back however the dialog
        // is closed.
        if (Actions)
            Actions->IncludeState(stChannelPropertiesOpen);
        // Only after OK are the dialog's values fetched into the channel; the row then follows the
        // channel's name.
        if (Dialog->ShowModal() == mrOk && Dialog->GetChannel(Channel))
            Selected->SetCaption(Channel->name);
        if (Actions)
            Actions->ExcludeState(stChannelPropertiesOpen, true);
    }
    Dialog.reset();
    frmChannelProperties = nullptr;
}

void PlaceDialogBeside(TCustomForm* Form, TCustomForm* Dialog)
{
    Dialog->SetPosition(poDefaultPosOnly);
    const int ScreenWidth = Screen ? Screen->Width() : 0;
    // The dialog leans towards the middle of the screen. On a screen 1920 wide, a form at 100 puts
    // it at 130; a form at 1500 and 242 wide puts a dialog 400 wide at 1500 + 242 - 400 - 30 =
    // 1312.
    const int X = Form->Left() < ScreenWidth / 2 ? Form->Left() + 30
                                                 : Form->Left() + Form->Width() - Dialog->Width() - 30;
    const int Y = Form->Top() + 30;
    Dialog->SetBounds(X, Y, Dialog->Width(), Dialog->Height());
}

// --- Display -------------------------------------------------------------------------------

void TfrmFavorites::lvChannelsCustomDrawItem(TObject*, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)
{
    // The row is painted completely here, background and caption, and DefaultDraw is turned off at
    // the end so that the list does not draw over it.
    TCanvas* Canvas = lvChannels->Canvas();
    TRect Bounds = Item->DisplayRect(drBounds);
    TColor Fill = lvChannels->Color();
    if (State.Contains(cdsSelected) || State.Contains(cdsFocused))
    {
        TspSkinData* Skin = AppDataModule ? AppDataModule->FormSkinData : nullptr;
        Fill = Skin ? static_cast<TColor>(Skin->SkinColors().cBtnFace) : clBtnFace;
    }
    Canvas->Pen()->SetColor(Fill);
    Canvas->Brush()->SetColor(Fill);
    Canvas->Rectangle(Bounds.left + 2, Bounds.top, Bounds.right, Bounds.bottom);
    // A clear brush keeps TextOut from painting its own background behind the letters.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextOut(Bounds.left + 4, Bounds.top, Item->Caption());
    DefaultDraw = false;
}

// Keeps the single column 5 pixels narrower than the list; a column wider than the visible area
// would bring up a horizontal scroll bar.
void TfrmFavorites::lvChannelsResize(TObject*)
{
    if (TListColumn* Column = lvChannels->Column(0))
        Column->SetWidth(lvChannels->Width() - 5);
}

void TfrmFavorites::lvChannelsMouseMove(TObject*, TShiftState, int X, int Y)
{
    TListItem* Item = lvChannels->GetItemAt(X, Y);
    // Moves within the same row end here, so the hint is not activated again for every pixel.
    if (!Item || Item->Index() == FHoverIndex)
        return;
    FHoverIndex = Item->Index();
    // For the third of twelve rows the hint reads "(3/12) " followed by the caption.
    FHoverHint = "(" + std::to_string(FHoverIndex + 1) + "/" + std::to_string(lvChannels->Items()->Count()) + ") " +
                 Item->Caption();
    // Shown in the screen window's skinned hint, marked as the channel list's so that the screen
    // window hides it when the mouse leaves the list.
    if (frmScreen && frmScreen->AppSkinHint)
    {
        frmScreen->AppSkinHint->Tag = 1;
        frmScreen->AppSkinHint->ActivateHint(lvChannels->ClientToScreen(TPoint(X, Y)), FHoverHint);
    }
}

void TfrmFavorites::lvChannelsDeletion(TObject*, TListItem*)
{
    // The hint shown names a row and counts the rows: it goes with any row.
    if (frmScreen)
        frmScreen->EndListHint(lvChannels);
}

// Forgetting the row lets the next mouse move show the hint again, even over the row that had it
// last.
void TfrmFavorites::ResetHoverHint()
{
    FHoverIndex = -1;
}

// This affects the buttons only. The menu items and their shortcuts stay active during a recording
// or time shift, and EditRefused stops them in their handlers.
void TfrmFavorites::SetEditButtonsEnabled(bool Enabled, bool WithAdd)
{
    for (TspSkinButton* Button : {btnUp, btnDown, btnRename, btnRemove, btnClear})
        Button->SetEnabled(Enabled);
    if (WithAdd)
        btnAdd->SetEnabled(Enabled);
}

// A time shift leaves the Add button as it is, while a recording disables it too. Other kinds of
// event are ignored.
void TfrmFavorites::OnTimeshift(std::int32_t Kind)
{
    if (Kind == ekTimeshiftStarted)
    {
        ShowBalloon(FTimeshiftText);
        SetEditButtonsEnabled(false, false);
    }
    else if (Kind == ekTimeshiftStopped)
    {
        HideBalloon();
        SetEditButtonsEnabled(true, false);
    }
}

void TfrmFavorites::OnRecord(std::int32_t Kind)
{
    if (Kind == ekRecordStarted)
    {
        ShowBalloon(FRecordText);
        SetEditButtonsEnabled(false, true);
    }
    else if (Kind == ekRecordStopped)
    {
        HideBalloon();
        SetEditButtonsEnabled(true, true);
    }
}

void TfrmFavorites::ShowBalloon(const String& Text)
{
    // A balloon already up stays as it is, with its first text: a time shift that starts during a
    // recording does not replace the message.
    if (!FBalloon)
    {
        FBalloon = new TSkinListViewScreenshot(this);
        FBalloon->SetParent(this);
        FBalloon->SetTarget(lvChannels, PanelListChannels);
        // The shadow image goes through a bitmap into a PNG for the background; without an image
        // the balloon is shown without one.
        if (AppDataModule && AppDataModule->ilShadow && AppDataModule->ilShadow->Count() > 0)
        {
            TBitmap Shadow;
            AppDataModule->ilShadow->GetBitmap(0, &Shadow);
            TPngImage Png;
            Png.Assign(&Shadow);
            FBalloon->SetBackground(&Png);
        }
        // The balloon takes the list's width as it is now, a little inside its edges.
        if (const int Width = PanelListChannels->Width() - 2 * favorites_texts::BalloonMargin;
            imgListBallon->Picture()->Width() != Width)
            PaintBalloonPicture(imgListBallon->Picture(), Width);
        FBalloon->SetPicture(imgListBallon->Picture()->Graphic(), 64);
        FBalloon->GetFont()->SetSize(8);
        FBalloon->SetCaptionWrap(favorites_texts::BalloonTextMargin);
        FBalloon->SetCaption(Text);
        FBalloon->UpdateScreenshot();
        FBalloon->Show();
        FBalloon->BringToFront();
    }
    // The picture was painted for the list's present width, so the window keeps its size until
    // HideBalloon.
    SkinForm->SetSizeable(false);
}

void TfrmFavorites::HideBalloon()
{
    if (FBalloon)
    {
        FBalloon->Hide();
        // The member is cleared before the balloon is deleted, so nothing can reach the old one
        // through it, and the next ShowBalloon builds a new one from the list's current size.
        delete std::exchange(FBalloon, nullptr);
    }
    SkinForm->SetSizeable(true);
}
