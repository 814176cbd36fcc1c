#pragma once
// The screen window, the application's main form (window class "TfrmScreen"). It carries the
// tuner control on CapturePanel, its own caption label and title buttons, and the program's one
// tuner wrapper. Its life: construction, the first show (tuner detection, the start of the
// default or chosen tuner through the two command timers), the preview start, the tuner events
// (error, arrival, removal, the restart of a lost tuner), closing and destruction. Over the
// picture it shows its overlay pages (device choice, progress, no tuner), the no-preview page and
// the info panel. A second start of the program (WM_RESTOREINSTANCE with lParam 74) brings it back
// to the front.
//
// The methods are spread by concern: TfrmScreen.cpp (life, messages, closing),
// TfrmScreenTuner.cpp (tuner start, timers, tuner events), TfrmScreenDigital.cpp and
// TfrmScreenLocale.cpp (the first tuning of a digital and of an analog tuner),
// TfrmScreenPages.cpp (overlay pages, info messages, event-bus handlers).

#include "core/CRecordedFiles.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "windows/TStickyForm.h"
#include "vcl/VclMessages.h"
#include "vcl/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class CEventsBase;
class CHestanWrapper;
class CPreviewSateThread;
class CReadFormatThread;
class CVFPlayerWP;
class Exception;
class TAppTuner;
class TCHestan4;
class TImageList;
class TInfoPanel;
class TScreenTuner;
class CStickyDialogManager;
class TPanel;
class TMenuItem;
class TQELGraphicControl;
class TQELGraphicPanel;
class TsiLang;
class TspDynamicSkinForm;
class TTimer;
class TTrayIcon;

// Sent by a second start of the program to the running one's screen window.
constexpr UINT WM_RESTOREINSTANCE = 0x416;
constexpr LPARAM RESTOREINSTANCE_LPARAM = 74;
// Posted to the screen window when the tray balloon timed out (lParam 1050).
constexpr UINT WM_TRAYBALLOONTIMEOUT = 0x41A;

class TfrmScreen : public TStickyForm
{
public:
    // StartTimer tags.
    static constexpr int stagEnumerate = 0;
    static constexpr int stagProgress = 110;
    static constexpr int stagEnumerateNow = 111;
    static constexpr int stagTrayStart = 115;
    // ActionTimer tags.
    static constexpr int atagStop = 100;
    static constexpr int atagStartPicked = 101;
    static constexpr int atagPreview = 102;
    static constexpr int atagStopSurfing = 103;
    static constexpr int atagRestart = 112;
    // Overlay page item tags.
    static constexpr int itagPrevPage = -100;
    static constexpr int itagPageNumber = -101;
    static constexpr int itagNextPage = -102;
    static constexpr int itagRefresh = -103;

    explicit TfrmScreen(TComponent* AOwner);
    ~TfrmScreen() override;

    // The tuner wrapper the data module reads the tuner through.
    CHestanWrapper* HestanWrapper() const { return FHestanWrapper.get(); }
    // The tuner as the data module reads it, over the tuner wrapper.
    TAppTuner* Tuner() const;

    // Restores the application and brings the screen window to the front.
    void OnRestoreMessage(TMessage& Message);

    // Tuner start (TfrmScreenTuner.cpp). StartTuner: 0 started (also for an index beyond the
    // list), -1 the control did not start the tuner, -2 network description files missing.
    std::int32_t StartTuner(int Index, bool First);
    // The index of the saved default tuner in the control's list, or -1.
    int FindDefaultTuner();
    // Applies the tuner settings of the system locale's country to an analog tuner; its index in
    // the country list, or -1.
    int SelectLocaleCountry();
    void StartReadFormatThread();
    void OnStartTimer(TObject* Sender);
    void OnActionTimer(TObject* Sender);
    // The tuner control's events.
    void dxCaptureError(TObject* Sender, long Code, const String& Text);
    void OnTunerArrived(TObject* Sender, long DeviceNum, long DeviceType, const String& DeviceName);
    void OnTunerRemoved(TObject* Sender, long DeviceNum);

    // Overlay pages and messages (TfrmScreenPages.cpp).
    void ShowDevicePage();
    void FillDevicePage();
    void ShowProgressPage();
    void ShowNoTunerPage(bool Lost);
    void ShowNoPreviewPage();
    // Kind 7 shows the radio picture, any other kind the text.
    void ShowMessagePage(const String& Text, int Kind);
    void HideMessagePage();
    void ClearOverlayPage();
    // Kinds: 1 hide, 2 one line (row 2), 3 a title (row 1), 4 title and line split at "%01".
    void ShowInfoMessage(int Kind, const String& Text, unsigned TimeoutMs, const String& Caption);
    void ResetInfoPanel();
    void OnOverlayItemClick(TObject* Sender, TQELGraphicControl* Item);
    void OnOverlayItemEnter(TObject* Sender, TQELGraphicControl* Item, int X, int Y, bool& MouseEnter);
    void OnOverlayMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Event-bus handlers.
    void OnChannelChange(std::int32_t Kind, std::int32_t Channel);
    void OnRecord(std::int32_t Kind, std::int32_t Value);
    void OnPreviewState(std::int32_t A, std::int32_t B);
    void OnOperationStopped(std::int32_t Source, std::int32_t KindReason);
    void OnTimeshift(std::int32_t Kind, std::int32_t Value);
    void OnSurfingSnapshot(std::int32_t A, std::int32_t B);
    void OnSurfingStarted();
    void OnSurfingStopped();
    void StopSurfingView();

    // Live view. These belong to the screen window's own work still to come: they change nothing
    // and report nothing as done.
    void ToggleFullScreen();
    void SwitchCompactView();
    // File playback (TfrmScreenPlayback.cpp). PlayFile codes: -253 the last file, -252 the current
    // one (the first when there is none), 0 the first, n > 0 index n (the first beyond the list);
    // Mode: how many files to play, -1 to the end of the list.
    void PlayFile(int IndexOrCode, int Mode);
    // -251 the previous, -250 the next file, while a file plays; other codes do nothing.
    void PlayAdjacentFile(int Code);
    void StopFilePlayback();
    void PauseFilePlayback(bool Notify);
    // Count >= 0 also sets how many files remain to play; -1 keeps it.
    void ResumeFilePlayback(int Index);
    void SeekFilePlayback(double PositionMs);
    // The file player's position in ms; -1 while no file is open.
    double GetFilePlayPosition();
    void SetScreenBarPauseSkin(const String& SkinName);
    // Rebuilds the channel menu (still to come: nothing yet).
    void RebuildChannelMenu();
    // The application's message handler while the window lives (keys are ignored while closing).
    void OnAppMessage(MSG& Msg, bool& Handled);
    void OnAppException(TObject* Sender, Exception* E);

    // The window's own WM_SYSCOMMAND handling, behind the docking manager. SC_CLOSE goes to the
    // close query like every other close path (AppClosing is set once the close is accepted); a
    // second SC_CLOSE while closing is dropped. SC_MAXIMIZE first brings the skin frame back to
    // its normal size. Then the command goes to the default window procedure.
    void OnSysCommand(HWND Window, TMessage& Message);
    // After a move or size by the frame: a non-client click at the top-left corner settles the
    // skin frame, then the mouse capture is released.
    void OnExitSizeMove(HWND Window, TMessage& Message);

    // The docking manager of the program's windows; the screen window is its main window.
    CStickyDialogManager* StickyManager() const { return FStickyManager.get(); }

    // What tests and the other windows read.
    TQELGraphicPanel* OverlayPage() const { return FOverlayPage; }
    TQELGraphicPanel* NoPreviewPage() const { return FNoPreviewPage; }
    const String& ProgressText() const { return FProgressText; }
    std::uint8_t DigitalSubtype() const { return FDigitalSubtype; }
    TsiLang* siLang() const { return FsiLang; }
    // A localised text of the window.
    String Text(const char* Key) const;

    // The skinned frame on the screen skin.
    TspDynamicSkinForm* SkinForm = nullptr;
    TspSkinStdLabel* lblCaption = nullptr;
    TspSkinButton* btnMinimize = nullptr;
    TspSkinButton* btnMaximize = nullptr;
    TspSkinButton* btnClose = nullptr;
    TPanel* CapturePanel = nullptr;
    // The tuner control on CapturePanel; null when it could not be created (no tuner then).
    TCHestan4* dxCapture = nullptr;
    // One tick every 100 ms while enabled: enumeration, tray start, progress dots.
    TTimer* StartTimer = nullptr;
    // One-shot 10 ms: the commands that must run outside the handler that asked for them.
    TTimer* ActionTimer = nullptr;
    TInfoPanel* InfoPanel = nullptr;
    TTrayIcon* TrayIcon = nullptr;
    // The device page's tuner pictures: card (2) and USB (4), each followed by its hover picture.
    TImageList* PILDevices = nullptr;
    TMenuItem* ppiCompactEnabled = nullptr;
    TMenuItem* ppmCompactView = nullptr;
    TMenuItem* ppiCompactStartup = nullptr;

    // --- File playback of the recordings made since the start (TfrmScreenPlayback.cpp) ---
    // A recording stopped without error: appended, and it becomes the current file.
    void AddRecordedFile(const String& Path);
    // The file player over the picture, made at the first file played: the live sound is muted
    // and its mute and volume go to the player. Nothing when it exists.
    void CreateFilePlayer();
    // Stops and removes the file player; the live sound takes the player's mute state.
    void DestroyFilePlayer();
    // Opens and plays the file: true when it plays. Otherwise, with NextOnFailure, the playback
    // goes on with the next file; false.
    bool OpenAndPlayFile(const String& Path, bool NextOnFailure = true);
    // Closes the current file and plays the next one while files remain to play, else asks the
    // stop action (ActionTimer Tag 100). Also the player's end-of-file handler.
    void PlayNextFile(TObject* Sender = nullptr);
    // The mouse on the picture; the file player forwards its events here. (The picture's own
    // handling comes with the picture's mouse; until then TfrmScreenPlayback.cpp holds empty
    // bodies, marked there.)
    void dxCaptureLButtonDown(TObject* Sender, long PosX, long PosY);
    void dxCaptureLButtonDblClk(TObject* Sender, long PosX, long PosY);
    void dxCaptureRButtonUp(TObject* Sender, long PosX, long PosY);
    // The recordings of this run, in the order they were made, with the current file's index
    // (-1 before any, Count() when it stands past the last).
    CRecordedFiles RecordedFiles;
    // How many more files the running playback may play; negative = to the end of the list.
    std::int32_t FilesToPlay = 0;
    // The file player panel while playback is set up, else null (owned by the window). The
    // window's sound (SetMute, SetVolume) goes to it while a file plays.
    CVFPlayerWP* FilePlayer = nullptr;
    // --- end of file playback ---

protected:
    void Dispatch(TMessage& Message) override;
    void DoShow() override;
    void DoClose(TCloseAction& Action) override;
    bool CloseQuery() override;

private:
    void FormShow();
    void PreviewStart();
    void ShowPanelWindows();
    void EndTrayStart();
    void InitDigitalTuner();
    // The common set-up of an overlay or no-preview page.
    TQELGraphicPanel* NewPage();
    TQELGraphicControl* AddPageItem(TQELGraphicPanel* Page, const String& Caption, int Size, bool Bold);
    void ShowDevicePageIndex(int PageIndex);
    void MakeDevicePictures();
    void CreateInfoPanel();
    bool IsDigital() const { return FDigitalSubtype != 0; }
    void SetTrayLoading(bool Cycling, TImageList* Images);

    bool FShownOnce = false;
    bool FPageMute = false;
    bool FSkipNextChannelChange = false;
    // Full-screen, compact and normal bounds.
    TRect FFullScreenBounds{};
    TRect FCompactBounds{};
    TRect FNormalBounds{};
    String FProgressText;
    // The progress text the progress page shows (without the dots).
    String FShownProgressText;
    // A 14-character marquee of three dots.
    String FDotsText;
    bool FDotsRight = true;
    bool FTrayBalloons = true;
    std::uint8_t FDigitalSubtype = 0;
    DWORD FLastMouseMove = 0;
    std::unique_ptr<CEventsBase> FSubscriber;
    TQELGraphicPanel* FOverlayPage = nullptr;
    TQELGraphicPanel* FNoPreviewPage = nullptr;
    TsiLang* FsiLang = nullptr;
    std::unique_ptr<CHestanWrapper> FHestanWrapper;
    std::unique_ptr<TScreenTuner> FTuner;
    std::unique_ptr<CStickyDialogManager> FStickyManager;
    // The preview watch and the format readings run on the wrapper: stopped and joined before it
    // goes.
    std::unique_ptr<CPreviewSateThread> FPreviewThread;
    std::vector<std::unique_ptr<CReadFormatThread>> FFormatThreads;
};

// Registers a window other than the screen window with the screen window's docking manager (once
// the screen window exists), as each of them does when it is shown.
void JoinScreenWindowDocking(TStickyForm* Form);

extern TfrmScreen* frmScreen;
// The program is closing: keys, mouse commands and menus are ignored while it is set.
extern bool AppClosing;
// The tray icon's own window procedure while the screen window has replaced it, else null.
extern WNDPROC OldTrayWindowProc;
