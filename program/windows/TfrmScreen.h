#pragma once
// The screen window, the application's main form (window class "TfrmScreen"). It carries the
// tuner control on CapturePanel, its own caption label and title buttons, and answers a second
// start of the program (WM_RESTOREINSTANCE with lParam 74) by coming back to the front.

#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "windows/TStickyForm.h"
#include "vcl/VclMessages.h"

#include <memory>

class CHestanWrapper;
class TAppTuner;
class TCHestan4;
class TScreenTuner;
class CStickyDialogManager;
class TPanel;
class TspDynamicSkinForm;

// Sent by a second start of the program to the running one's screen window.
constexpr UINT WM_RESTOREINSTANCE = 0x416;
constexpr LPARAM RESTOREINSTANCE_LPARAM = 74;

class TfrmScreen : public TStickyForm
{
public:
    explicit TfrmScreen(TComponent* AOwner);
    ~TfrmScreen() override;

    // The tuner wrapper the data module reads the tuner through.
    CHestanWrapper* HestanWrapper() const { return FHestanWrapper.get(); }
    // The tuner as the data module reads it, over the tuner wrapper.
    TAppTuner* Tuner() const;

    // Restores the application and brings the screen window to the front.
    void OnRestoreMessage(TMessage& Message);

    // Live view and file playback. These belong to the screen window's own work; until it is
    // built they change nothing and report nothing as done.
    void ToggleFullScreen();
    void SwitchCompactView();
    void PlayFile(int IndexOrCode, int Mode);
    void PlayAdjacentFile(int Code);
    void StopFilePlayback();
    void PauseFilePlayback(bool Notify);
    void ResumeFilePlayback(int Index);
    void SeekFilePlayback(double PositionMs);
    // The file player's position in ms; -1 while no file is open.
    double GetFilePlayPosition();
    void StartReadFormatThread();
    void ResetInfoPanel();
    void SetScreenBarPauseSkin(const String& SkinName);
    // The window's own WM_SYSCOMMAND handling, behind the docking manager: a second SC_CLOSE
    // after the first one set AppClosing is dropped, SC_MAXIMIZE first brings the skin frame back
    // to its normal size; then the command goes to the default window procedure.
    void OnSysCommand(HWND Window, TMessage& Message);

    // The docking manager of the program's windows; the screen window is its main window.
    CStickyDialogManager* StickyManager() const { return FStickyManager.get(); }

    // The skinned frame on the screen skin.
    TspDynamicSkinForm* SkinForm = nullptr;
    TspSkinStdLabel* lblCaption = nullptr;
    TspSkinButton* btnMinimize = nullptr;
    TspSkinButton* btnMaximize = nullptr;
    TspSkinButton* btnClose = nullptr;
    TPanel* CapturePanel = nullptr;
    // The tuner control on CapturePanel; null when it could not be created (no tuner then).
    TCHestan4* dxCapture = nullptr;

protected:
    void Dispatch(TMessage& Message) override;
    // The first show lays the windows out from the skin and the saved layout and lets the
    // application's exception handler write to the log; every show registers the window as the
    // docking manager's main window and closes the splash window.
    void DoShow() override;
    // Closing the main window stops what runs, saves the layout and logs the close.
    void DoClose(TCloseAction& Action) override;

private:
    bool FShownOnce = false;
    std::unique_ptr<CHestanWrapper> FHestanWrapper;
    std::unique_ptr<TScreenTuner> FTuner;
    std::unique_ptr<CStickyDialogManager> FStickyManager;
};

// Registers a window other than the screen window with the screen window's docking manager (once
// the screen window exists), as each of them does when it is shown.
void JoinScreenWindowDocking(TStickyForm* Form);

extern TfrmScreen* frmScreen;
// Set by the first system close command of the screen window: the program is closing.
extern bool AppClosing;
