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
// TfrmScreenPages.cpp (overlay pages, info messages, event-bus handlers), TfrmScreenViews.cpp
// (full screen, compact view, always on top, sound, caption buttons) and TfrmScreenTray.cpp (the
// tray icon).

#include "controls/TQELGraphicControl.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "vcl/Types.h"
#include "vcl/VclMessages.h"
#include "windows/TStickyForm.h"

#include <cstdint>
#include <memory>
#include <vector>

class CEventsBase;
class CHestanWrapper;
class CRecordedFiles;
class CPreviewSateThread;
class CVFPlayerWP;
class CReadFormatThread;
class Exception;
class TAppTuner;
class TCHestan4;
class TImageList;
class TThread;
class TInfoPanel;
class TScreenTuner;
class CStickyDialogManager;
class TPanel;
class TFormAbout;
class TPopupMenu;
class TWinControl;
struct TWaitingInput;
class TspSkinData;
class TfrmScreenBar;
class TspSkinHint;
class TMenuItem;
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
constexpr LPARAM TRAYBALLOONTIMEOUT_LPARAM = 1050;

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
    // Kind 7 shows the radio picture, any other kind the text. While a recorded file plays the
    // page only takes the message and comes up when the playback stops.
    void ShowMessagePage(const String& Text, int Kind);
    void HideMessagePage();
    // Shows the message the page took while a recorded file played; nothing when it was hidden
    // since.
    void ShowHeldMessagePage();
    void ClearOverlayPage();
    // Kinds: 1 hide, 2 one line (row 2), 3 a title (row 1), 4 title and line split at "%01".
    void ShowInfoMessage(int Kind, const String& Text, unsigned TimeoutMs, const String& Caption);
    void ResetInfoPanel();
    void OnOverlayItemClick(TObject* Sender, TQELGraphicControl* Item);
    void OnOverlayItemStatus(TObject* Sender, TQELGraphicControl* Item, TControlStatuses OldStatuses);
    void OnOverlayMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Event-bus handlers.
    void OnChannelChange(std::int32_t Kind, std::int32_t Channel);
    void OnRecord(std::int32_t Kind, std::int32_t Value);
    // Announces a recording that started while the stream's format was being read.
    void OnFormatReady();
    void OnPreviewState(std::int32_t A, std::int32_t B);
    void OnOperationStopped(std::int32_t Source, std::int32_t KindReason);
    void OnTimeshift(std::int32_t Kind, std::int32_t Value);
    void OnSurfingSnapshot(std::int32_t A, std::int32_t B);
    void OnSurfingStarted();
    void OnSurfingStopped();
    void StopSurfingView();

    // Live view (TfrmScreenViews.cpp) and file playback.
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
    // Rebuilds the popup menu's channel submenu from the favourites window's list.
    void FillChannelsMenu();
    // The application's message handler while the window lives (TfrmScreenKeys.cpp): the
    // program-wide keyboard map, the caption double click, mouse moves and the hint's mouse
    // leave. Keys are dropped while closing.
    void OnAppMessage(MSG& Msg, bool& Handled);
    // Whether a click or key press still queued asks to close the program, as its turn would
    // (TfrmScreenKeys.cpp): Alt+F4, or a click on an enabled close button (the screen window's
    // caption button, a button of the close action, the close button of the screen window's or the
    // panel's skinned frame). The application asks it for what a busy step or a wait holds back.
    bool AsksToClose(const TWaitingInput& Input);
    void OnAppException(TObject* Sender, Exception* E);

    // The window's own WM_SYSCOMMAND handling, behind the docking manager. SC_CLOSE goes to the
    // close query like every other close path (AppClosing is set once the close is accepted); a
    // second SC_CLOSE while closing is dropped. SC_MAXIMIZE first brings the skin frame back to
    // its normal size. Then the command goes to the default window procedure.
    void OnSysCommand(HWND Window, TMessage& Message);
    // After a move or size by the frame: a non-client click at the top-left corner settles the
    // skin frame, then the mouse capture is released.
    void OnExitSizeMove(HWND Window, TMessage& Message);

    // --- Recorded files (TfrmScreenRecordedFiles.cpp) ---
    // The recordings made since the start; the control panel adds each one that ended without an
    // error, and it becomes the current file.
    CRecordedFiles* RecordedFiles() const { return FRecordedFiles.get(); }
    void AddRecordedFile(const String& Path);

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
    // One step of the start for as long as it lives: the first show, a tuner start, the preview
    // start, the refresh link's search. Their waits on the tuner control handle messages, so a
    // close asked meanwhile would run inside the step, which would then go on over a closed
    // program (the layout saved before the show placed the windows, a tuner started after the
    // close). The close query holds such a close until the outermost step has ended and then asks
    // for it again.
    class TStartStep
    {
    public:
        explicit TStartStep(TfrmScreen* Screen);
        ~TStartStep();
        TStartStep(const TStartStep&) = delete;
        TStartStep& operator=(const TStartStep&) = delete;

    private:
        TfrmScreen* FScreen;
    };

    void FormShow();
    void PreviewStart();
    // The preview start's outcome: a clean start (Answered, and no error told) makes the tuner
    // ready; anything else shows the message page.
    void EndPreviewStart(bool Answered);
    // The start tick's look at a preview start the control still worked on at the wrapper's limit:
    // ended now, it ends the start.
    void LookAtSlowPreviewStart();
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
    // The recording's announcement: how many minutes the record drive holds at the stream's rate.
    void ShowRecordInfo();
    // True while a reading of the stream's format runs (other than Ending).
    bool FormatReading(const TThread* Ending = nullptr) const;
    // A reading of the stream's format has ended (CReadFormatThread's OnEnded).
    void OnFormatReadingEnded(TObject* Sender);
    void SetTrayLoading(bool Cycling, TImageList* Images);

    bool FShownOnce = false;
    // The preview start's request was made, and the control still works on it beyond the wrapper's
    // limit: the start ends when the control has ended it.
    bool FSlowPreviewStart = false;
    // Start steps running, nested through their waits, and whether a close came meanwhile.
    int FStartSteps = 0;
    bool FCloseHeld = false;
    bool FPageMute = false;
    bool FSkipNextChannelChange = false;
    // A surfing step's change covers the picture with the empty no-preview page until it ends.
    bool FSurfingChangeCovered = false;
    // A recording started before the stream's format was known: announced at evFormatReady.
    bool FRecordInfoPending = false;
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
    // The no-preview page took a message while a recorded file played and waits to be shown.
    bool FMessagePageHeld = false;
    TsiLang* FsiLang = nullptr;
    std::unique_ptr<CHestanWrapper> FHestanWrapper;
    std::unique_ptr<TScreenTuner> FTuner;
    std::unique_ptr<CStickyDialogManager> FStickyManager;
    // The preview watch and the format readings run on the wrapper: stopped and joined before it
    // goes.
    std::unique_ptr<CPreviewSateThread> FPreviewThread;
    std::vector<std::unique_ptr<CReadFormatThread>> FFormatThreads;
    // Recorded files of this run.
    std::unique_ptr<CRecordedFiles> FRecordedFiles;

    // --- Views (full screen, compact, always on top), the cursor and the full-screen bar, sound,
    // caption buttons and the tray (TfrmScreenViews.cpp, TfrmScreenTray.cpp).
public:
    // CursorTimer phases (its Tag).
    static constexpr int ctagIdle = 0;
    static constexpr int ctagSlideOut = 108;
    static constexpr int ctagSlideIn = 109;

    void OnCursorTimer(TObject* Sender);
    void ppmOnTopClick(TObject* Sender);
    // Sound of the live picture, or of the file player while a recording plays. Volume 0..65535.
    void SetMute(bool Mute);
    bool IsMuted();
    void SetVolume(std::int32_t Volume);
    std::int32_t GetVolume();
    void ppiVolumeDownClick(TObject* Sender);
    void ppiVolumeUpClick(TObject* Sender);
    // The bar's channel name; an empty text shows "sNoChannels".
    void SetScreenBarChannelName(const String& Name);
    // The full-screen bar while in full screen, else null.
    TfrmScreenBar* ScreenBar() const { return FScreenBar; }
    // Caption buttons and the skin frame.
    void BtnClick(TObject* Sender);
    void SkinFormMaximize(TObject* Sender);
    void OnSystemMenuOpen(TObject* Sender);
    void ppiCompactStartupClick(TObject* Sender);
    // Puts a TNewTitleButton running the full-screen action in place of the skin's maximise
    // caption button.
    void ReplaceMaximizeButton();
    // Tray.
    void TrayIconDblClick(TObject* Sender);
    void ppmTrayRestoreClick(TObject* Sender);
    void ppmTrayHideClick(TObject* Sender);
    void TrayIconBalloonHintClick(TObject* Sender);
    // Replaces the tray icon window's procedure by TrayWindowProc (kept in OldTrayWindowProc)
    // and puts it back.
    void HookTrayWindow();
    void UnhookTrayWindow();
    // The tray window's procedure during a tray start: a balloon time-out is reported to the
    // screen window (WM_TRAYBALLOONTIMEOUT, lParam 1050); every message goes on to the old one.
    static LRESULT TrayWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
    bool TrayBalloons() const { return FTrayBalloons; }
    // The last value given to SetMute (the sound wished for when the file player hands back).
    bool MuteWish() const { return FMuteWish; }

    // 4000 ms in the form; 1000 ms, then 20 ms steps while the bar slides, in full screen.
    TTimer* CursorTimer = nullptr;
    TMenuItem* ppmOnTop = nullptr;
    TPopupMenu* TrayPopupMenu = nullptr;
    TMenuItem* ppmTrayRestore = nullptr;
    TMenuItem* ppmTrayHide = nullptr;
    TMenuItem* ppmTrayExit = nullptr;
    // Tray pictures: a tray start (cycling), a digital tuner with and without video (cycling).
    TImageList* ilTrayLoad = nullptr;
    TImageList* ilPreview = nullptr;
    TImageList* ilNoPreview = nullptr;

private:
    void MakeViewComponents();
    void MakeTrayComponents();
    void EnterFullScreen();
    void LeaveFullScreen();
    // When the full-screen bar has the keyboard, the full-screen picture takes it (the bar goes).
    void GiveKeyboardToPicture();
    void SetTopmost(bool Topmost);
    // The cursor of the picture (the tuner control, else the capture panel) and of the file
    // player panel.
    void SetPictureCursor(TCursor Cursor);
    TWinControl* PictureControl() const;
    // The file player panel while one exists (made by the playback of recordings).
    CVFPlayerWP* ScreenFilePlayer() const;
    // The tray balloon's time-out, posted by TrayWindowProc.
    void OnTrayBalloonTimeout();
    // The monitor nearest to the window: its whole rectangle, or its work area.
    TRect MonitorRect(bool WorkArea) const;

    TfrmScreenBar* FScreenBar = nullptr;
    bool FMuteWish = false;
    // The skin of the window outside compact view.
    TspSkinData* FNormalSkin = nullptr;

    // --- Keyboard map, mouse on the picture, the screen popup menu and its channel submenu
    // (TfrmScreenKeys.cpp, TfrmScreenMenus.cpp).
public:
    // The message handler's WM_MOUSEMOVE step (TfrmScreenViews.cpp): in full screen a move (a new
    // position, or any position with a button held) slides a hidden bar in and restarts the idle
    // time; the position is kept in any case. Pos is the message's position word, Buttons its
    // MK_* flags.
    void OnScreenMouseMove(LPARAM Pos, WPARAM Buttons);
    // The tuner control's mouse events; the no-preview page and the file player panel forward
    // theirs here too.
    void dxCaptureLButtonDown(TObject* Sender, long X, long Y);
    void dxCaptureLButtonDblClk(TObject* Sender, long X, long Y);
    void dxCaptureRButtonUp(TObject* Sender, long X, long Y);
    void lblCaptionMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The no-preview page's mouse, handed to the picture's handlers: left down, right down (as the
    // picture's right button up) and double click.
    void NoPreviewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void NoPreviewDblClick(TObject* Sender, TQELGraphicControl* Item);
    // The screen popup menu.
    void OnScreenMenuPopup(TObject* Sender);
    void ppiShowFavoritesClick(TObject* Sender);
    void ppiShowSnapshotsClick(TObject* Sender);
    void ppiShowControlsClick(TObject* Sender);
    // Leaves full screen and runs the About box modally with its documents.
    void ppiAboutClick(TObject* Sender);
    void ppiVisitwebsiteClick(TObject* Sender);
    void ppiEmailClick(TObject* Sender);
    // The hidden compact-view item does nothing of its own (its action does the work).
    void ppmCompactViewClick(TObject* Sender);
    // The About box while ppiAboutClick runs it, else null.
    TFormAbout* AboutBox() const { return FAboutBox; }

    TPopupMenu* ScreenPopupMenu = nullptr;
    TMenuItem* ppmChannels = nullptr;
    TMenuItem* ppmFullScreen = nullptr;
    TMenuItem* ppmCompactMode = nullptr;
    TMenuItem* ppmVolume = nullptr;
    TMenuItem* ppiVolumeDown = nullptr;
    TMenuItem* ppiVolumeUp = nullptr;
    TMenuItem* ppiMute = nullptr;
    TMenuItem* ppmShowPanels = nullptr;
    TMenuItem* ppiShowFavorites = nullptr;
    TMenuItem* ppiShowSnapshots = nullptr;
    TMenuItem* ppiShowControls = nullptr;
    TMenuItem* ppiPanelsShowAll = nullptr;
    TMenuItem* ppiPanelsHideAll = nullptr;
    TMenuItem* Default1 = nullptr;
    TMenuItem* ppiAbout = nullptr;
    TMenuItem* ppiVisitwebsite = nullptr;
    TMenuItem* ppiEmail = nullptr;
    TMenuItem* Exit1 = nullptr;
    // The program's skinned hint; its Tag tells whose hint shows: 1 the channel list's, 2 the
    // snapshot list's, 0 none.
    TspSkinHint* AppSkinHint = nullptr;
    // A row of the channel list or the snapshot list goes: the hint of that list goes with it.
    void EndListHint(const TWinControl* List);

private:
    void CreateScreenPopupMenu();
    bool RunKeyDown(WORD Key);
    bool RunSpaceKey();
    void RunSysKeyDown(MSG& Msg, bool& Handled);
    void OnHintMouseLeave(HWND Window);
    void OnListHintGone(TObject* Sender);
    // The favourites window's channel navigation with a code (a list index or a typed digit).
    void GoToFavoriteChannel(int Code);
    void ChannelMenuItemClick(TObject* Sender);
    // Drags the window by its caption: posted (the caption label) or sent (the form).
    void DragWindow(bool Post);
    // The full-screen bar while it exists (it is owned by the window), else null.
    TfrmScreenBar* OwnedScreenBar() const;

    TFormAbout* FAboutBox = nullptr;
    // The position word of the last WM_MOUSEMOVE the message handler saw (kept by
    // OnScreenMouseMove).
    LPARAM FLastMousePos = 0;
};

// Registers a window other than the screen window with the screen window's docking manager (once
// the screen window exists), as each of them does when it is shown.
void JoinScreenWindowDocking(TStickyForm* Form);

extern TfrmScreen* frmScreen;
// The program is closing: keys, mouse commands and menus are ignored while it is set.
extern bool AppClosing;
// The tray icon's own window procedure while the screen window has replaced it, else null.
extern WNDPROC OldTrayWindowProc;
