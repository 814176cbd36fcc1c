// The screen window's tray icon: its menu (Restore, Hide, Exit), the double click by view, the
// balloons of a tray start and their time-out, and the icon's pictures.

#include "windows/TfrmScreen.h"

#include "core/AppActions.h"
#include "core/AppConstants.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "vcl/TApplication.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TImageList.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TTrayIcon.h"
#include "win/Activation.h"
#include "win/Input.h"
#include "win/TrayIcon.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"

namespace screen_tray
{
constexpr int TrayPictureSize = 16;
// This is both the size of the ring of dots and the number of pictures put into ilTrayLoad. Ring
// needs an entry for each frame, since a missing one would be zero and put the dot in the corner,
// outside the television.
constexpr int TrayLoadFrames = 8;

// The click handler or action is left to the caller, so an item such as the separator can go
// without one.
TMenuItem* TrayItem(TfrmScreen* Owner, TPopupMenu* Menu, const char* Name, const String& Caption)
{
    auto* Item = new TMenuItem(Owner);
    Item->SetName(Name);
    Item->SetCaption(Caption);
    Menu->Items()->Add(Item);
    return Item;
}

// The screen of a small television: a grey case around a dark picture.
void PaintTelevision(TCanvas* Canvas, TColor Picture)
{
    Canvas->Brush()->SetColor(clBlack);
    Canvas->FillRect(TRect(0, 0, TrayPictureSize, TrayPictureSize));
    Canvas->Brush()->SetColor(static_cast<TColor>(0xA0A0A0));
    // FillRect leaves out the right and bottom edges: the case covers columns 0 to 15 and rows 2
    // to 12, its foot rows 13 and 14, and the picture columns 2 to 13 and rows 4 to 10.
    Canvas->FillRect(TRect(0, 2, 16, 13));
    Canvas->FillRect(TRect(5, 13, 11, 15));
    Canvas->Brush()->SetColor(Picture);
    Canvas->FillRect(TRect(2, 4, 14, 11));
}

// Loading: a television with a bright dot going round its picture, one frame per step.
void PaintTrayLoad(TBitmap* Bitmap, int Frame)
{
    Bitmap->SetSize(TrayPictureSize, TrayPictureSize);
    TCanvas* Canvas = Bitmap->Canvas();
    PaintTelevision(Canvas, static_cast<TColor>(0x402010));
    // Top left corners of a dot two pixels wide and high, clockwise from the top middle. The
    // largest values, x 12 and y 9, make it end at column 13 and row 10, the last ones of the
    // picture.
    static const TPoint Ring[TrayLoadFrames] = {{7, 4}, {11, 5}, {12, 7}, {11, 9}, {7, 9}, {3, 9}, {2, 7}, {3, 5}};
    // The remainder makes frame 8 the same as frame 0. Frame must not be negative, as the index
    // would be too.
    const TPoint& P = Ring[Frame % TrayLoadFrames];
    Canvas->Brush()->SetColor(static_cast<TColor>(0x40E0FF));
    Canvas->FillRect(TRect(P.x, P.y, P.x + 2, P.y + 2));
}

// Video present: a lit green picture.
void PaintPreview(TBitmap* Bitmap)
{
    Bitmap->SetSize(TrayPictureSize, TrayPictureSize);
    PaintTelevision(Bitmap->Canvas(), static_cast<TColor>(0x40C040));
}

// Video missing: a dark picture with a red cross, alternating with the dark picture alone.
void PaintNoPreview(TBitmap* Bitmap, bool Cross)
{
    Bitmap->SetSize(TrayPictureSize, TrayPictureSize);
    TCanvas* Canvas = Bitmap->Canvas();
    PaintTelevision(Canvas, static_cast<TColor>(0x202020));
    if (!Cross)
        return;
    // TColor holds blue, green and red from the high byte down, so E0 in the lowest byte gives
    // red.
    Canvas->Brush()->SetColor(static_cast<TColor>(0x2020E0));
    // Each step sets one pixel of both strokes: step 0 sets columns 5 and 10 of row 4, step 5
    // columns 10 and 5 of row 9.
    for (int I = 0; I < 6; ++I)
    {
        Canvas->FillRect(TRect(5 + I, 4 + I, 6 + I, 5 + I));
        Canvas->FillRect(TRect(10 - I, 4 + I, 11 - I, 5 + I));
    }
}

TImageList* TrayPictures(TfrmScreen* Owner, const char* Name)
{
    auto* List = new TImageList(Owner, TrayPictureSize, TrayPictureSize);
    List->SetName(Name);
    return List;
}
} // namespace screen_tray

using namespace screen_tray;

// TrayIcon must exist before this runs, because it is used here without a check. The icon is left
// hidden, with its menu and handlers already in place.
void TfrmScreen::MakeTrayComponents()
{
    TrayPopupMenu = new TPopupMenu(this);
    TrayPopupMenu->SetName("TrayPopupMenu");
    ppmTrayRestore = TrayItem(this, TrayPopupMenu, "ppmTrayRestore", "Restore");
    ppmTrayRestore->OnClick = TNotifyEvent(this, &TfrmScreen::ppmTrayRestoreClick);
    ppmTrayHide = TrayItem(this, TrayPopupMenu, "ppmTrayHide", "Hide");
    ppmTrayHide->OnClick = TNotifyEvent(this, &TfrmScreen::ppmTrayHideClick);
    TrayItem(this, TrayPopupMenu, "ppmTraySeparator", "-");
    ppmTrayExit = TrayItem(this, TrayPopupMenu, "ppmTrayExit", "Exit");
    if (AppDataModule)
        ppmTrayExit->SetAction(AppDataModule->Actions->actAppClose);

    TrayIcon->SetHint(AppConstants::ApplicationTitle);
    TrayIcon->SetVisible(false);
    TrayIcon->SetPopupMenu(TrayPopupMenu);
    TrayIcon->OnDblClick = TNotifyEvent(this, &TfrmScreen::TrayIconDblClick);
    TrayIcon->OnBalloonHintClick = TNotifyEvent(this, &TfrmScreen::TrayIconBalloonHintClick);

    ilTrayLoad = TrayPictures(this, "ilTrayLoad");
    // Added in order, so the index of a picture in the list is its frame number.
    for (int Frame = 0; Frame < TrayLoadFrames; ++Frame)
    {
        TBitmap Picture;
        PaintTrayLoad(&Picture, Frame);
        ilTrayLoad->Add(&Picture, nullptr);
    }
    ilPreview = TrayPictures(this, "ilPreview");
    {
        TBitmap Picture;
        PaintPreview(&Picture);
        ilPreview->Add(&Picture, nullptr);
    }
    ilNoPreview = TrayPictures(this, "ilNoPreview");
    // Index 0 is the picture with the cross and index 1 the one without.
    for (const bool Cross : {true, false})
    {
        TBitmap Picture;
        PaintNoPreview(&Picture, Cross);
        ilNoPreview->Add(&Picture, nullptr);
    }
}

void TfrmScreen::TrayIconDblClick(TObject*)
{
    // A double click that arrives while the last one still runs (a message box of the view
    // switch, say) is dropped.
    if (TrayIcon->Tag != 0 || !AppDataModule)
        return;
    // Tag serves as the busy flag: 1 while a double click is being handled, 0 otherwise.
    TrayIcon->Tag = 1;
    TAppActions* Actions = AppDataModule->Actions;
    if (Actions->HasState(stFullScreen))
        Actions->actFullScreen->Execute();
    else if (Actions->HasState(stCompactView))
    {
        // A negative result means that the key is down. Shift turns the double click into the
        // menu's Hide or Show, without leaving the compact view.
        if (GetKeyState(VK_SHIFT) < 0)
            ppmTrayHideClick(this);
        else
            Actions->actCompactView->Execute();
    }
    else
    {
        Application->Restore();
        Application->BringToFront();
        SetForegroundWindow(Handle());
    }
    // The actions above may run for long and handle messages, so the icon is checked again before
    // the flag is cleared.
    if (TrayIcon)
        TrayIcon->Tag = 0;
}

// Chooses by view as the double click does, with full screen tested before compact view, but takes
// no notice of Shift or the busy flag.
void TfrmScreen::ppmTrayRestoreClick(TObject*)
{
    if (!AppDataModule)
        return;
    TAppActions* Actions = AppDataModule->Actions;
    if (Actions->HasState(stFullScreen))
        Actions->actFullScreen->Execute();
    else if (Actions->HasState(stCompactView))
        Actions->actCompactView->Execute();
    else
    {
        Application->Restore();
        Application->BringToFront();
        SetForegroundWindow(Handle());
    }
}

void TfrmScreen::ppmTrayHideClick(TObject*)
{
    if (!AppDataModule || !AppDataModule->Actions->HasState(stCompactView))
        return;
    ShowScreen = !ShowScreen;
    AppDataModule->Actions->ShowForm(this, ShowScreen, true);
    // The caption names what the next click will do: once ShowScreen has gone from true to false,
    // the item offers to show the window.
    ppmTrayHide->SetCaption(Text(ShowScreen ? "ppmTrayHide" : "ppmTrayShow"));
}

void TfrmScreen::TrayIconBalloonHintClick(TObject*)
{
    FTrayBalloons = false;
    TrayIcon->HideBalloonHint();
}

// A filled OldTrayWindowProc marks the window as hooked. Without the test a second call would save
// TrayWindowProc as its own predecessor, and each message passed on would come back to it
// endlessly.
void TfrmScreen::HookTrayWindow()
{
    if (OldTrayWindowProc)
        return;
    OldTrayWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(TrayIcon->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TfrmScreen::TrayWindowProc)));
}

void TfrmScreen::UnhookTrayWindow()
{
    if (!OldTrayWindowProc)
        return;
    SetWindowLongPtr(TrayIcon->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OldTrayWindowProc));
    // Clearing the pointer lets HookTrayWindow install the procedure again later.
    OldTrayWindowProc = nullptr;
}

// The time-out is posted to the screen window rather than handled here, so the unhooking in
// OnTrayBalloonTimeout does not happen in the middle of this call. The message itself still goes
// on to the saved procedure.
LRESULT TfrmScreen::TrayWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_TRAYNOTIFY && LParam == NIN_BALLOONTIMEOUT && frmScreen && frmScreen->HandleAllocated())
        PostMessage(frmScreen->Handle(), WM_TRAYBALLOONTIMEOUT, 0, TRAYBALLOONTIMEOUT_LPARAM);
    if (!OldTrayWindowProc)
        return DefWindowProc(Window, Msg, WParam, LParam);
    // CallWindowProc is required because the value saved from SetWindowLongPtr may be a handle
    // that cannot be called directly.
    return CallWindowProc(OldTrayWindowProc, Window, Msg, WParam, LParam);
}

void TfrmScreen::OnTrayBalloonTimeout()
{
    // Messages already waiting are handled while the hook is still in place. If another time-out
    // is among them, the nested call unhooks first and the UnhookTrayWindow below finds nothing to
    // do.
    Application->ProcessMessages();
    FTrayBalloons = false;
    UnhookTrayWindow();
}
