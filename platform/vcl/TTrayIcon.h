#pragma once
// An icon in the notification area. It owns a hidden window (Handle) that receives the area's
// notices as the callback message WM_TRAYNOTIFY (wParam: the icon id, lParam: the mouse message or
// NIN_* notice); that window's procedure may be replaced with SetWindowLongPtr(GWLP_WNDPROC) and
// the replacement chains to the old one with CallWindowProc. Notices arrive through the window's
// message queue, so every event runs on the thread that created the component.
//
// The picture shown is image IconIndex of Icons when an image list is set and the index lies in
// it, else Icon. With CycleIcons on, IconIndex steps through the image list every CycleInterval
// milliseconds and starts again at 0 after the last image. A right click pops up PopupMenu at the
// cursor; a left click fires OnClick, a double click OnDblClick. A balloon (ShowBalloonHint) ends
// with a click on it (OnBalloonHintClick), with its time-out (OnBalloonHintTimeout) or with
// HideBalloonHint.

#include "vcl/Closure.h"
#include "vcl/System.h"
#include "vcl/TComponent.h"
#include "win/WindowTypes.h"

#include <memory>

class TChangeLink;
class TCustomImageList;
class TIcon;
class TPopupMenu;
class TTimer;

// The callback message the icon's window receives.
constexpr UINT WM_TRAYNOTIFY = WM_USER + 1024;

enum TBalloonHintIcon
{
    bitNone,
    bitInfo,
    bitWarning,
    bitError
};

class TTrayIcon : public TComponent
{
public:
    explicit TTrayIcon(TComponent* AOwner);
    ~TTrayIcon() override;

    // The hidden window that receives the icon's notices.
    HWND Handle() const { return FHandle; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // The tooltip; the area keeps at most 127 bytes of it.
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);

    // The picture shown without an image list; Assign it to change it.
    TIcon* Icon() const { return FIcon.get(); }
    void SetIcon(TIcon* Value);
    TCustomImageList* Icons() const { return FIcons; }
    void SetIcons(TCustomImageList* Value);
    int IconIndex() const { return FIconIndex; }
    void SetIconIndex(int Value);
    bool CycleIcons() const { return FCycleIcons; }
    void SetCycleIcons(bool Value);
    unsigned CycleInterval() const { return FCycleInterval; }
    void SetCycleInterval(unsigned Value);

    // Shows a balloon at the icon (while it is visible); Timeout in milliseconds, which the area
    // keeps between 10 and 30 seconds.
    void ShowBalloonHint(const String& Title, const String& Text, TBalloonHintIcon IconType = bitInfo,
                         unsigned Timeout = 10000);
    void HideBalloonHint();
    bool BalloonShown() const { return FBalloonShown; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnBalloonHintClick;
    TNotifyEvent OnBalloonHintTimeout;
    // After each step of the cycle.
    TNotifyEvent OnCycle;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // A notice of the area: a mouse message or a NIN_* value.
    virtual void TrayNotify(LPARAM Notice);
    virtual void DoPopupMenu();

private:
    static LRESULT TrayWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
    void IconsChanged(TObject* Sender);
    void IconChanged();
    void CycleTimer(TObject* Sender);
    void UpdateTimer();
    // Makes the picture handle for the current picture and passes it on when shown.
    void UpdateIconHandle();
    // NIM_ADD / NIM_MODIFY with the given parts; false when the area refused.
    bool Notify(DWORD Message, UINT Flags);

    HWND FHandle = nullptr;
    bool FVisible = false;
    String FHint;
    TPopupMenu* FPopupMenu = nullptr;
    std::unique_ptr<TIcon> FIcon;
    TCustomImageList* FIcons = nullptr;
    std::unique_ptr<TChangeLink> FIconsLink;
    int FIconIndex = 0;
    bool FCycleIcons = false;
    unsigned FCycleInterval = 200;
    std::unique_ptr<TTimer> FTimer;
    HICON FIconHandle = nullptr;
    bool FBalloonShown = false;
};
