// The screen window's popup menu: its items, the check marks and enables when it pops up, the
// channel submenu built from the favourites window's list, the panels, About, web and mail items.

#include "windows/TfrmScreen.h"

#include "core/AppActions.h"
#include "core/AppConstants.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "skin/TspSkinHint.h"
#include "skin/TspSkinListView.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TApplication.h"
#include "vcl/TImageList.h"
#include "vcl/TListItem.h"
#include "vcl/TListItems.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "win/WindowMessages.h"
#include "windows/TFormAbout.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreenBar.h"

#include <memory>

namespace screen_menus
{
// Owner and Parent do different jobs: Owner frees the item, while Parent decides where it shows.
// Items are appended, so the order of calls is the order in the menu. By VCL convention the
// caption "-" makes a separator line.
TMenuItem* AddScreenMenuItem(TMenuItem* Parent, TComponent* Owner, const char* Name, const char* Caption)
{
    auto* Item = new TMenuItem(Owner);
    Item->SetName(Name);
    Item->SetCaption(Caption);
    Parent->Add(Item);
    return Item;
}

// The caption starts empty because the linked action supplies it, along with the enabled state and
// the click. With a null action the item is still created, so the caller gets a valid pointer, but
// it has no caption and does nothing.
TMenuItem* AddActionItem(TMenuItem* Parent, TComponent* Owner, const char* Name, TBasicAction* Action)
{
    TMenuItem* Item = AddScreenMenuItem(Parent, Owner, Name, "");
    if (Action)
        Item->SetAction(Action);
    return Item;
}

// The folder with a delimiter at its end (an empty text stays empty).
String FolderWithDelimiter(const String& Folder)
{
    return Folder.empty() ? Folder : IncludeTrailingPathDelimiter(Folder);
}
} // namespace screen_menus

// Builds the whole menu top to bottom in display order. ppmOnTop, ppmCompactView,
// ppiCompactEnabled and ppiCompactStartup are only placed here, not created, so they must exist
// before this call.
void TfrmScreen::CreateScreenPopupMenu()
{
    using screen_menus::AddActionItem;
    using screen_menus::AddScreenMenuItem;
    TAppActions* Actions = AppDataModule ? AppDataModule->Actions : nullptr;
    // Turns a pointer to a TAppActions member into the action itself, or null when there is no
    // data module. That lets the menu be built without one.
    auto ActionOf = [Actions](TAction* TAppActions::*Member) -> TBasicAction* {
        return Actions ? Actions->*Member : nullptr;
    };

    ScreenPopupMenu = new TPopupMenu(this);
    ScreenPopupMenu->SetName("ScreenPopupMenu");
    // With automatic popup off, a right click does not open the menu by itself; it takes an
    // explicit call.
    ScreenPopupMenu->SetAutoPopup(false);
    ScreenPopupMenu->OnPopup = Bind(this, &TfrmScreen::OnScreenMenuPopup);
    if (AppDataModule)
        ScreenPopupMenu->SetImages(AppDataModule->ilMenus);
    TMenuItem* Root = ScreenPopupMenu->Items();
    TComponent* Owner = ScreenPopupMenu;

    ppmChannels = AddScreenMenuItem(Root, Owner, "ppmChannels", "Channels");
    Root->Add(ppmOnTop);
    ppmFullScreen = AddActionItem(Root, Owner, "ppmFullScreen", ActionOf(&TAppActions::actFullScreen));
    Root->Add(ppmCompactView);
    if (Actions)
        ppmCompactView->SetAction(Actions->actCompactView);
    // Hidden after the action is assigned, because linking a VCL action copies the action's own
    // visibility to the item. The same action stays reachable through ppiCompactEnabled in the
    // submenu below.
    ppmCompactView->SetVisible(false);

    ppmCompactMode = AddScreenMenuItem(Root, Owner, "ppmCompactMode", "Compact Mode");
    ppmCompactMode->Add(ppiCompactEnabled);
    if (Actions)
        ppiCompactEnabled->SetAction(Actions->actCompactView);
    ppiCompactStartup->SetCaption("Run in compact mode");
    ppmCompactMode->Add(ppiCompactStartup);

    ppmVolume = AddScreenMenuItem(Root, Owner, "ppmVolume", "Volume");
    ppiVolumeDown = AddScreenMenuItem(ppmVolume, Owner, "ppiVolumeDown", "Volume below");
    ppiVolumeUp = AddScreenMenuItem(ppmVolume, Owner, "ppiVolumeUp", "Volume above");
    ppiVolumeDown->OnClick = Bind(this, &TfrmScreen::ppiVolumeDownClick);
    ppiVolumeUp->OnClick = Bind(this, &TfrmScreen::ppiVolumeUpClick);
    ppiMute = AddActionItem(ppmVolume, Owner, "ppiMute", ActionOf(&TAppActions::actMute));

    ppmShowPanels = AddScreenMenuItem(Root, Owner, "ppmShowPanels", "Show Panels");
    ppiShowFavorites = AddScreenMenuItem(ppmShowPanels, Owner, "ppiShowFavorites", "Favorites");
    ppiShowFavorites->OnClick = Bind(this, &TfrmScreen::ppiShowFavoritesClick);
    ppiShowSnapshots = AddScreenMenuItem(ppmShowPanels, Owner, "ppiShowSnapshots", "Snapshots");
    ppiShowSnapshots->OnClick = Bind(this, &TfrmScreen::ppiShowSnapshotsClick);
    ppiShowControls = AddScreenMenuItem(ppmShowPanels, Owner, "ppiShowControls", "Controls");
    ppiShowControls->OnClick = Bind(this, &TfrmScreen::ppiShowControlsClick);
    AddScreenMenuItem(ppmShowPanels, Owner, "N3", "-");
    ppiPanelsShowAll = AddActionItem(ppmShowPanels, Owner, "ppiPanelsShowAll",
                                     ActionOf(&TAppActions::actShowAllPanels));
    ppiPanelsHideAll = AddActionItem(ppmShowPanels, Owner, "ppiPanelsHideAll",
                                     ActionOf(&TAppActions::actHideAllPanels));
    Default1 = AddScreenMenuItem(ppmShowPanels, Owner, "Default1", "Default");
    Default1->SetVisible(false);

    AddScreenMenuItem(Root, Owner, "N1", "-");
    ppiAbout = AddScreenMenuItem(Root, Owner, "ppiAbout", "About");
    ppiAbout->OnClick = Bind(this, &TfrmScreen::ppiAboutClick);
    ppiVisitwebsite = AddScreenMenuItem(Root, Owner, "ppiVisitwebsite", "Visit web site");
    ppiVisitwebsite->OnClick = Bind(this, &TfrmScreen::ppiVisitwebsiteClick);
    ppiEmail = AddScreenMenuItem(Root, Owner, "ppiEmail", "NORVANE Support");
    ppiEmail->OnClick = Bind(this, &TfrmScreen::ppiEmailClick);
    AddScreenMenuItem(Root, Owner, "N2", "-");
    Exit1 = AddActionItem(Root, Owner, "Exit1", ActionOf(&TAppActions::actAppClose));

    // The channel list's and the snapshot list's hover hints show in the program's skinned hint.
    AppSkinHint = new TspSkinHint(this);
    AppSkinHint->SetName("AppSkinHint");
    AppSkinHint->OnAutoHide = Bind(this, &TfrmScreen::OnListHintGone);
    if (AppDataModule)
        AppSkinHint->SetSkinData(AppDataModule->ScreenSkinData);

    // The caption label receives its own mouse events, so it needs a handler besides the form's.
    if (lblCaption)
        lblCaption->OnMouseDown = Bind(this, &TfrmScreen::lblCaptionMouseDown);
    OnMouseDown = Bind(this, &TfrmScreen::FormMouseDown);
}

// Brings marks, enables and the channel list up to date just before the menu shows. Marks for the
// panels come from the window's Show flags, the rest from the application states.
void TfrmScreen::OnScreenMenuPopup(TObject*)
{
    if (AppClosing || !AppDataModule)
        return;
    TAppActions* Actions = AppDataModule->Actions;
    // In full screen the bar slides in while the menu is open, as for a move with the right button.
    TfrmScreenBar* Bar = Actions->HasState(stFullScreen) ? OwnedScreenBar() : nullptr;
    if (Bar && !Bar->Visible())
    {
        MSG Move{};
        // Asking for Handle in the VCL creates a missing window, so it is asked for only when one
        // is already allocated.
        Move.hwnd = HandleAllocated() ? Handle() : nullptr;
        Move.message = WM_MOUSEMOVE;
        Move.wParam = MK_RBUTTON;
        Move.lParam = FLastMousePos;
        bool Handled = false;
        // Called directly instead of being posted, so the made-up move is handled before the
        // menu's items are updated. The Handled result is not used.
        OnAppMessage(Move, Handled);
    }
    // The submenu is rebuilt only when the favourites window reports a change, so other openings
    // do not pay for a long list.
    if (frmFavorites && frmFavorites->TakeListChanged())
        FillChannelsMenu();
    ppiShowFavorites->SetChecked(ShowFavorites);
    ppiShowSnapshots->SetChecked(ShowSnapshots);
    ppiShowControls->SetChecked(ShowControls);
    ppmFullScreen->SetChecked(Actions->HasState(stFullScreen));
    // Either state alone, timeshift or recording, greys the whole channel submenu.
    ppmChannels->SetEnabled(!Actions->HasState(stTimeshift) && !Actions->HasState(stRecording));
    ppmShowPanels->SetEnabled(!Actions->HasState(stCompactView) && !Actions->HasState(stFullScreen));
}

void TfrmScreen::FillChannelsMenu()
{
    ppmChannels->Clear();
    // A missing favourites window counts as an empty list, so the code after the early return can
    // use frmFavorites without another check.
    const int Count = frmFavorites ? frmFavorites->lvChannels->Items()->Count() : 0;
    if (Count == 0)
    {
        auto* Empty = new TMenuItem(ScreenPopupMenu);
        Empty->SetCaption(Text("sNoChannels"));
        // The placeholder is disabled and has no click handler, so its -1 never reaches the
        // channel navigation.
        Empty->Tag = -1;
        Empty->SetEnabled(false);
        ppmChannels->Add(Empty);
        return;
    }
    const int Selected = frmFavorites->GetSelectedIndex();
    // The channel items belong to the submenu alone (it frees them when emptied): with no owner
    // to tell every other component of each new one, a long list is built in time in proportion
    // to its length.
    for (int I = 0; I < Count; ++I)
    {
        auto* Item = new TMenuItem(nullptr);
        Item->SetCaption(frmFavorites->lvChannels->Items()->Item(I)->Caption());
        Item->SetRadioItem(true);
        // The tag is the row in the favourites list, counted from 0: the third channel carries 2,
        // and a click passes 2 on.
        Item->Tag = I;
        Item->OnClick = Bind(this, &TfrmScreen::ChannelMenuItemClick);
        ppmChannels->Add(Item);
        // Checked only after being added: a radio item clears its siblings' marks through its
        // parent.
        Item->SetChecked(I == Selected);
    }
}

// The cast is unchecked, so this handler may be bound only to menu items whose Tag holds a channel
// row.
void TfrmScreen::ChannelMenuItemClick(TObject* Sender)
{
    auto* Item = static_cast<TMenuItem*>(Sender);
    GoToFavoriteChannel(static_cast<int>(Item->Tag));
    Item->SetChecked(true);
}

// The menu passes a list row as Code. Without the favourites window nothing happens, even if the
// data module exists.
void TfrmScreen::GoToFavoriteChannel(int Code)
{
    if (!frmFavorites)
        return;
    // The data module's window targets lead to the favourites window's channel navigation.
    if (AppDataModule)
        AppDataModule->WindowTargets->GoToChannel(Code);
    else
        frmFavorites->GoToChannel(Code);
}

// Only runs the shared action, as the two handlers below do; the check mark is set from the
// window's flag at the next popup.
void TfrmScreen::ppiShowFavoritesClick(TObject*)
{
    if (AppDataModule)
        AppDataModule->Actions->actShowFavorites->Execute();
}

void TfrmScreen::ppiShowSnapshotsClick(TObject*)
{
    if (AppDataModule)
        AppDataModule->Actions->actShowSnapshots->Execute();
}

void TfrmScreen::ppiShowControlsClick(TObject*)
{
    if (AppDataModule)
        AppDataModule->Actions->actShowControls->Execute();
}

void TfrmScreen::ppiAboutClick(TObject*)
{
    // The box is modal but messages still run, so a second request while it is open is dropped.
    if (FAboutBox)
        return;
    String Credits;
    String Agreement;
    if (AppDataModule)
    {
        // Full screen is left before the dialog opens; the test keeps a normal window from being
        // switched.
        if (AppDataModule->Actions->HasState(stFullScreen))
            AppDataModule->Actions->actFullScreen->Execute();
        const String ProgramFolder = ExtractFilePath(Application->ExeName());
        // A folder "C:\TV" gives "C:\TV\About.rtf", and one already ending in a delimiter does not
        // get a second. An empty folder leaves the bare file name.
        Credits = screen_menus::FolderWithDelimiter(
                      AppDataModule->MachineSettings->ReadString("AppPath", ProgramFolder)) +
                  "About.rtf";
        // Unlike the credits path, this value is used as a complete path; it is empty when the
        // registry has none.
        Agreement = QELRegistry(HKEY_LOCAL_MACHINE, TAppDataModule::MakerKey).ReadString("PathToLicence", "");
    }
    auto Box = std::make_unique<TFormAbout>(this);
    Box->SetDocuments(Credits, Agreement);
    // Box keeps ownership; FAboutBox only marks the dialog as open.
    FAboutBox = Box.get();
    try
    {
        Box->ShowModal();
    }
    catch (...)
    {
        // Without this reset an exception would leave a pointer to a destroyed box, and the check
        // at the top would block every later opening.
        FAboutBox = nullptr;
        throw;
    }
    FAboutBox = nullptr;
}

void TfrmScreen::ppiVisitwebsiteClick(TObject*)
{
    if (!AppDataModule)
        return;
    if (AppDataModule->Actions->HasState(stFullScreen))
        AppDataModule->Actions->actFullScreen->Execute();
    AppDataModule->OpenURL(AppConstants::HomePage);
}

// Follows the same steps as the web site item: full screen is left first, then the address goes to
// OpenURL as a mailto link.
void TfrmScreen::ppiEmailClick(TObject*)
{
    if (!AppDataModule)
        return;
    if (AppDataModule->Actions->HasState(stFullScreen))
        AppDataModule->Actions->actFullScreen->Execute();
    AppDataModule->OpenURL(String("mailto:") + AppConstants::SupportMail);
}

// The item's action does the work; the item's own click has nothing to add.
void TfrmScreen::ppmCompactViewClick(TObject*) {}
