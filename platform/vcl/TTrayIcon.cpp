/*
 * Shows an icon in the notification area and turns the area's messages into events. A hidden
 * window made in the constructor receives those messages, and its user data leads back to the
 * object. The picture comes from the image list when FIconIndex is valid there, otherwise from
 * FIcon; changes to either lead to UpdateIconHandle, which builds a new handle and sends it if the
 * icon is visible. Cycling is a timer that steps FIconIndex through the list.
 */
#include "vcl/TTrayIcon.h"

#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TChangeLink.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TIcon.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TTimer.h"
#include "win/Activation.h"
#include "win/Cursors.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/TrayIcon.h"
#include "win/WindowClass.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
constexpr const char* TrayWindowClass = "TTrayIconWindow";
constexpr UINT TrayIconId = 1;

void RegisterTrayWindowClass(WNDPROC Proc)
{
    // The window class is shared by all tray icons of the process, so only the first one registers
    // it.
    static std::once_flag Once;
    std::call_once(Once, [Proc] {
        WNDCLASS Class;
        Class.lpfnWndProc = Proc;
        Class.lpszClassName = TrayWindowClass;
        RegisterClass(&Class);
    });
}

// Copies text into a fixed field, cut at a whole UTF-8 character and always terminated.
template <std::size_t N>
void CopyField(char (&Field)[N], const String& Text)
{
    std::size_t Length = std::min(Text.size(), N - 1);
    // If the first byte left out is a continuation byte, the cut lies inside a character and moves
    // back. In a field of 5, "abc" and a two-byte character start with a length of 4 and end with
    // 3, which keeps "abc".
    while (Length > 0 && Length < Text.size() && (static_cast<unsigned char>(Text[Length]) & 0xC0) == 0x80)
        --Length;
    std::memcpy(Field, Text.data(), Length);
    Field[Length] = '\0';
}

// An icon handle with the pixels of a bitmap (bytes B, G, R, A, rows top first through ScanLine).
HICON IconFromBitmap(TBitmap& Bitmap)
{
    const int W = Bitmap.Width();
    const int H = Bitmap.Height();
    if (W <= 0 || H <= 0)
        return nullptr;
    std::vector<std::uint32_t> Pixels(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
    bool AnyAlpha = false;
    for (int Y = 0; Y < H; ++Y)
    {
        const auto* Row = static_cast<const std::uint8_t*>(Bitmap.ScanLine(Y));
        for (int X = 0; X < W; ++X)
        {
            const std::uint8_t* P = Row + static_cast<std::size_t>(X) * 4;
            // Alpha goes into the high byte and blue into the low one, so a little-endian machine
            // stores the same B, G, R, A order that was read.
            Pixels[static_cast<std::size_t>(Y) * W + X] = static_cast<std::uint32_t>(P[3]) << 24 |
                                                          static_cast<std::uint32_t>(P[2]) << 16 |
                                                          static_cast<std::uint32_t>(P[1]) << 8 | P[0];
            AnyAlpha = AnyAlpha || P[3] != 0;
        }
    }
    // Drawing that leaves alpha untouched gives an opaque picture rather than an invisible one.
    if (!AnyAlpha)
        for (auto& P : Pixels)
            P |= 0xFF000000u;
    // The caller owns the handle and must release it with DestroyIcon.
    return CreateIcon(nullptr, W, H, 1, 32, nullptr, reinterpret_cast<const BYTE*>(Pixels.data()));
}

// A transparent 32-bit bitmap of the given size.
void ClearBitmap(TBitmap& Bitmap, int W, int H)
{
    Bitmap.SetSize(W, H);
    // The zeroed alpha also tells IconFromBitmap whether later drawing wrote any alpha at all.
    for (int Y = 0; Y < H; ++Y)
        std::memset(Bitmap.ScanLine(Y), 0, static_cast<std::size_t>(W) * 4);
}
} // namespace

TTrayIcon::TTrayIcon(TComponent* AOwner)
    : TComponent(AOwner), FIcon(std::make_unique<TIcon>()), FIconsLink(std::make_unique<TChangeLink>()),
      FTimer(std::make_unique<TTimer>(nullptr))
{
    RegisterTrayWindowClass(&TTrayIcon::TrayWindowProc);
    FHandle = CreateWindowEx(0, TrayWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    // TrayWindowProc finds the object through this pointer. Only WM_TRAYNOTIFY needs it, so the
    // messages sent while the window is being created do without.
    SetWindowLongPtr(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FIcon->OnChange = [this](TObject*) { IconChanged(); };
    FIconsLink->OnChange = Bind(this, &TTrayIcon::IconsChanged);
    // A new TTimer is enabled by default; it stays off until UpdateTimer finds images to cycle
    // through.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(FCycleInterval);
    FTimer->SetOnTimer(Bind(this, &TTrayIcon::CycleTimer));
}

TTrayIcon::~TTrayIcon()
{
    FTimer->SetEnabled(false);
    // The area knows the icon by window and id, so the icon is removed while the window still
    // exists.
    SetVisible(false);
    if (FIcons)
        FIcons->UnRegisterChanges(FIconsLink.get());
    if (FHandle)
    {
        // Cleared before the window goes, so that a notice arriving during destruction finds no
        // object.
        SetWindowLongPtr(FHandle, GWLP_USERDATA, 0);
        DestroyWindow(FHandle);
    }
    if (FIconHandle)
        DestroyIcon(FIconHandle);
}

LRESULT TTrayIcon::TrayWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (Msg == WM_TRAYNOTIFY)
    {
        if (auto* Self = reinterpret_cast<TTrayIcon*>(GetWindowLongPtr(hWnd, GWLP_USERDATA));
            Self && wParam == TrayIconId)
            Self->TrayNotify(lParam);
        return 0;
    }
    return DefWindowProc(hWnd, Msg, wParam, lParam);
}

bool TTrayIcon::Notify(DWORD Message, UINT Flags)
{
    NOTIFYICONDATA Data;
    Data.hWnd = FHandle;
    Data.uID = TrayIconId;
    // The flags say which fields count, so each call can fill them all and still change only the
    // tip or only the icon.
    Data.uFlags = Flags;
    Data.uCallbackMessage = WM_TRAYNOTIFY;
    Data.hIcon = FIconHandle;
    CopyField(Data.szTip, FHint);
    return Shell_NotifyIcon(Message, &Data) != FALSE;
}

void TTrayIcon::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    if (Value)
    {
        // FVisible is still false here, so the handle is built without sending NIM_MODIFY for an
        // icon that has not been added yet.
        UpdateIconHandle();
        // If the area refuses the icon, FVisible stays false and a later SetVisible(true) tries
        // again.
        FVisible = Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    }
    else
    {
        NOTIFYICONDATA Data;
        Data.hWnd = FHandle;
        Data.uID = TrayIconId;
        Shell_NotifyIcon(NIM_DELETE, &Data);
        FVisible = false;
        FBalloonShown = false;
    }
}

void TTrayIcon::SetHint(const String& Value)
{
    FHint = Value;
    if (FVisible)
        Notify(NIM_MODIFY, NIF_TIP);
}

void TTrayIcon::SetPopupMenu(TPopupMenu* Value)
{
    if (Value == FPopupMenu)
        return;
    // Free notification is what lets Notification clear the pointer when the menu is destroyed
    // before this object.
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (FPopupMenu)
        FPopupMenu->FreeNotification(this);
}

void TTrayIcon::SetIcon(TIcon* Value)
{
    // FIcon itself is not replaced, so its OnChange handler set in the constructor stays in place.
    FIcon->Assign(Value);
}

void TTrayIcon::SetIcons(TCustomImageList* Value)
{
    if (Value == FIcons)
        return;
    if (FIcons)
    {
        // The old list must drop the link before it is forgotten, or its changes would still reach
        // IconsChanged.
        FIcons->UnRegisterChanges(FIconsLink.get());
        FIcons->RemoveFreeNotification(this);
    }
    FIcons = Value;
    if (FIcons)
    {
        FIcons->RegisterChanges(FIconsLink.get());
        FIcons->FreeNotification(this);
    }
    UpdateTimer();
    UpdateIconHandle();
}

void TTrayIcon::SetIconIndex(int Value)
{
    if (Value == FIconIndex)
        return;
    FIconIndex = Value;
    UpdateIconHandle();
}

void TTrayIcon::SetCycleIcons(bool Value)
{
    FCycleIcons = Value;
    UpdateTimer();
}

void TTrayIcon::SetCycleInterval(unsigned Value)
{
    FCycleInterval = Value;
    FTimer->SetInterval(Value);
}

void TTrayIcon::ShowBalloonHint(const String& Title, const String& Text, TBalloonHintIcon IconType, unsigned Timeout)
{
    if (!FVisible)
        return;
    NOTIFYICONDATA Data;
    Data.hWnd = FHandle;
    Data.uID = TrayIconId;
    Data.uFlags = NIF_INFO;
    CopyField(Data.szInfoTitle, Title);
    CopyField(Data.szInfo, Text);
    Data.uTimeout = Timeout;
    // Indexed by the value of TBalloonHintIcon, so the order here must follow that type.
    static constexpr DWORD Flags[] = {NIIF_NONE, NIIF_INFO, NIIF_WARNING, NIIF_ERROR};
    Data.dwInfoFlags = Flags[IconType];
    // The area takes an empty text as taking the balloon away.
    FBalloonShown = Shell_NotifyIcon(NIM_MODIFY, &Data) != FALSE && Data.szInfo[0] != '\0';
}

void TTrayIcon::HideBalloonHint()
{
    if (!FVisible)
        return;
    NOTIFYICONDATA Data;
    Data.hWnd = FHandle;
    Data.uID = TrayIconId;
    Data.uFlags = NIF_INFO;
    Shell_NotifyIcon(NIM_MODIFY, &Data);
    FBalloonShown = false;
}

void TTrayIcon::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FPopupMenu)
        FPopupMenu = nullptr;
    if (AComponent == FIcons)
    {
        // The list is past its own destructor here (it already let go of the link): only forget it.
        FIcons = nullptr;
        // Without a list the timer stops and the picture falls back to FIcon.
        UpdateTimer();
        UpdateIconHandle();
    }
}

void TTrayIcon::TrayNotify(LPARAM Notice)
{
    switch (Notice)
    {
    case WM_LBUTTONUP:
        if (OnClick)
            OnClick(this);
        break;
    case WM_LBUTTONDBLCLK:
        if (OnDblClick)
            OnDblClick(this);
        break;
    case WM_RBUTTONUP:
        DoPopupMenu();
        break;
    case NIN_BALLOONUSERCLICK:
        // Cleared before the event, so that a handler which shows another balloon does not have
        // its new state overwritten.
        FBalloonShown = false;
        if (OnBalloonHintClick)
            OnBalloonHintClick(this);
        break;
    case NIN_BALLOONTIMEOUT:
        FBalloonShown = false;
        if (OnBalloonHintTimeout)
            OnBalloonHintTimeout(this);
        break;
    default:
        break;
    }
}

void TTrayIcon::DoPopupMenu()
{
    if (!FPopupMenu || !FPopupMenu->AutoPopup())
        return;
    POINT P{};
    GetCursorPos(&P);
    // The menu closes when the user clicks elsewhere only if the icon's window is in front.
    SetForegroundWindow(FHandle);
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(P.x, P.y);
    // An empty message after the menu makes the window's thread process messages again, the
    // customary partner of SetForegroundWindow for tray menus.
    PostMessage(FHandle, WM_NULL, 0, 0);
}

void TTrayIcon::IconsChanged(TObject*)
{
    // The change may have added the first image or removed the last, which decides whether the
    // timer runs.
    UpdateTimer();
    UpdateIconHandle();
}

void TTrayIcon::IconChanged()
{
    // The reverse of the first test in UpdateIconHandle: while the list supplies the picture, a
    // change to FIcon does not show.
    if (!FIcons || FIconIndex < 0 || FIconIndex >= FIcons->Count())
        UpdateIconHandle();
}

void TTrayIcon::CycleTimer(TObject*)
{
    if (!FIcons || FIcons->Count() == 0)
        return;
    const int Next = FIconIndex + 1;
    // Wraps after the last image and also recovers from an index beyond a shortened list: with 3
    // images, both 2 and 7 go to 0.
    SetIconIndex(Next >= FIcons->Count() || Next < 0 ? 0 : Next);
    if (OnCycle)
        OnCycle(this);
}

void TTrayIcon::UpdateTimer()
{
    // TTimer ignores an unchanged value, so repeated calls do not restart the current period.
    FTimer->SetEnabled(FCycleIcons && FIcons && FIcons->Count() > 0);
}

void TTrayIcon::UpdateIconHandle()
{
    // Stays null when neither the list nor FIcon has a picture.
    HICON Handle = nullptr;
    TBitmap Bitmap;
    if (FIcons && FIconIndex >= 0 && FIconIndex < FIcons->Count())
    {
        ClearBitmap(Bitmap, FIcons->Width(), FIcons->Height());
        FIcons->Draw(Bitmap.Canvas(), 0, 0, FIconIndex);
        Handle = IconFromBitmap(Bitmap);
    }
    else if (!FIcon->Empty())
    {
        ClearBitmap(Bitmap, FIcon->Width(), FIcon->Height());
        Bitmap.Canvas()->Draw(0, 0, FIcon.get());
        Handle = IconFromBitmap(Bitmap);
    }
    // The old handle is destroyed only after the area has been given the new one, so the visible
    // icon does not refer to a destroyed handle in between.
    HICON Old = FIconHandle;
    FIconHandle = Handle;
    if (FVisible)
        Notify(NIM_MODIFY, NIF_ICON);
    if (Old)
        DestroyIcon(Old);
}
