#pragma once
// The file player panel: plays a recorded file inside the screen window. It hosts the file player
// control (PlayerCtrl) and keeps the image view model (BackView) that the player library pairs
// with it; it opens a file and waits until the player is ready, plays, pauses and stops with
// their waits, places the picture (own size centred, or stretched), and hands the player's mouse
// and end-of-file events to the screen window.
//
// The waits on the player's play state sleep 1 ms at a time and process messages in between; each
// ends after PlayStateWaitMs: OpenFile then fails and closes the file, Pause and Stop return.
// BackView is the image view's model only: it has no window and is never shown, so "behind the
// player" and its bounds are nothing to keep here.

#include "com/ComPtr.h"
#include "media/image/QELSivran3.h"
#include "vcl/TPanel.h"
#include "windows/TCTamrinPlayerCtrl.h"

#include <memory>

class CVFPlayerWP : public TPanel
{
public:
    // The longest wait on the play state, in ms.
    static constexpr DWORD PlayStateWaitMs = 5000;
    // The play states the panel waits for.
    static constexpr LONG PlayStateStopped = 0;
    static constexpr LONG PlayStatePaused = 2;

    // Without the player control (it cannot be made) every command does nothing. PlayerClass
    // names another implementation of the player (tests).
    explicit CVFPlayerWP(TComponent* AOwner, REFCLSID PlayerClass = CLSID_CTamrinPlayerCtrl);
    ~CVFPlayerWP() override;

    bool OpenFile(const String& Path);
    void Play();
    void Pause();
    void Stop();
    void CloseFile();

    // 1 = the picture at its own size, centred; -1 = stretched to the panel.
    void SetSizeMode(short Mode);
    void SetVolume(int Volume);
    bool GetMute() const;
    void SetMute(bool Mute);
    double GetPosition() const;
    double GetDuration() const;
    void Seek(double Position);
    // The player's current picture as a media-data frame (the caller releases it); null without a
    // player or an open file. Refresh first takes a new picture.
    ComPtr<IUnknown> GetSnapShot(bool Refresh);
    // The same cursor for the panel and the player.
    void SetCursor(TCursor Cursor);

    // Handlers receive (PlayerCtrl, x, y) in the panel's client coordinates. A null handler unhooks.
    void SetOnDblClick(const TTamrinPlayerMouseEvent& Handler);
    void SetOnLButtonDown(const TTamrinPlayerMouseEvent& Handler);
    void SetOnRButtonDown(const TTamrinPlayerMouseEvent& Handler);
    // Handed to the player's events as they are (the player's own PosX, PosY).
    void SetOnRButtonUp(const TTamrinPlayerMouseEvent& Handler);
    // Called on the user-interface thread once the player reports the end of the file.
    void SetOnPlayStop(const TTamrinPlayerNotifyEvent& Handler);

    TCTamrinPlayerCtrl* PlayerCtrl = nullptr;
    ComPtr<ISivran3> BackView;
    int VideoWidth = 0;
    int VideoHeight = 0;
    short SizeMode = 1;
    bool IsPlaying = false;
    bool IsStopped = false;
    bool IsPaused = false;
    bool IsFileOpen = false;

private:
    void PanelResize(TObject* Sender);
    // Places the player for the current mode, then PanelResize.
    void ApplySizeMode();
    // The player's rectangle for mode 1: centred at the picture's size where the panel is larger.
    TRect CentredRect() const;
    LONG PlayState() const;
    // Waits until Done(play state) holds; false when PlayStateWaitMs passed first.
    template <class Predicate>
    bool WaitForPlayState(Predicate Done);
    void ClearCommandFlags() { IsPlaying = IsStopped = IsPaused = false; }
    TPoint MouseInPanel() const;

    void PlayerDblClick(TObject* Sender, long X, long Y);
    void PlayerLButtonDown(TObject* Sender, long X, long Y);
    void PlayerRButtonDown(TObject* Sender, long X, long Y);
    void PlayerPlayStop(TObject* Sender);
    void PanelDblClick(TObject* Sender);
    void PanelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    TTamrinPlayerMouseEvent FOnDblClick;
    TTamrinPlayerMouseEvent FOnLButtonDown;
    TTamrinPlayerMouseEvent FOnRButtonDown;
    TTamrinPlayerNotifyEvent FOnPlayStop;
    // Cleared when the panel goes: an end-of-file report queued for the user-interface thread
    // then finds no panel. Read and written on the user-interface thread only.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
