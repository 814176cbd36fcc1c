#pragma once
// The full-screen bar: a borderless topmost window along the bottom edge of the monitor while the
// screen window is in full screen. It repeats the control panel's main buttons (bound to the data
// module's actions), a volume and a play-position track bar, a clock, a state image with a state
// text and the channel name. It only shows the state, which it learns from the event bus.

#include "vcl/Closure.h"
#include "vcl/TForm.h"

#include <cstdint>
#include <memory>

class CEventsBase;
class TImage;
class TImageList;
class TKVDMultyTrim;
class TSeekBarDriver;
class TTimer;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinPanel;
class TspSkinStdLabel;

// Display modes of the clock (the Tag of lblTime).
enum TScreenBarTimeMode : int
{
    tmWallClock = -249,
    tmTimeshiftDelay = -250,
    tmTimeshiftLength = -251,
    tmPlayPosition = -252,
    tmPlayRemaining = -253,
    tmRecordWallClock = -254,
    tmRecordElapsed = -255,
};

class TfrmScreenBar : public TForm
{
public:
    // The state texts, fixed English.
    static constexpr const char* StateRecord = "Record";
    static constexpr const char* StateTimeshift = "Timeshift";
    static constexpr const char* StatePause = "Pause";
    static constexpr const char* StatePlay = "Play";
    // A clock wider than this moves left when the bar is shown, keeping its right edge.
    static constexpr int MaxTimeWidth = 62;

    // AOwner is the screen window.
    explicit TfrmScreenBar(TComponent* AOwner);
    ~TfrmScreenBar() override;

    // The monitor rectangle (screen pixels) the bar is placed at the bottom of when it is shown.
    void SetPlacement(const TRect& Rect) { FPlacement = Rect; }
    const TRect& Placement() const { return FPlacement; }
    // Whether FormShow has run.
    bool IsShown() const { return FShown; }

    // The screen window's sound, read when the bar is shown (volume 0..65535, mute). Set by the
    // screen window that makes the bar; unset reads as 0 and not muted.
    TClosure<int()> GetScreenVolume;
    TClosure<bool()> IsScreenMuted;

    void SetChannelName(const String& Text);

    // Event-bus handlers.
    void OnFilePlayer(std::int32_t Kind, std::int32_t Value);
    void OnRecord(std::int32_t Kind, std::int32_t Value);
    void OnTimeshift(std::int32_t Kind, std::int32_t Value);

    // Form handlers.
    void FormShow(TObject* Sender);
    void OnPlayTimer(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void lblTimeClick(TObject* Sender);
    void slVolumeChange(TObject* Sender);
    void slPlayChange(TObject* Sender);
    void slPlayStartDragButton(TObject* Sender);
    void slPlayMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SliderMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    TspDynamicSkinForm* SkinForm = nullptr;
    TspSkinPanel* pnlBack = nullptr;
    TspSkinStdLabel* lblTime = nullptr;
    TImage* imgState = nullptr;
    TImageList* ilState = nullptr;
    TspSkinStdLabel* lblState = nullptr;
    TspSkinStdLabel* lblChannelName = nullptr;
    TspSkinButton* btnPlay = nullptr;
    TspSkinButton* btnPause = nullptr;
    TspSkinButton* btnStop = nullptr;
    TspSkinButton* btnRecord = nullptr;
    TspSkinButton* btnTimeshift = nullptr;
    TspSkinButton* btnMute = nullptr;
    TspSkinButton* btnChannelUp = nullptr;
    TspSkinButton* btnChannelDown = nullptr;
    TspSkinButton* btnBackChannel = nullptr;
    TspSkinButton* btnPrevFile = nullptr;
    TspSkinButton* btnNextFile = nullptr;
    TspSkinButton* btnFiles = nullptr;
    TKVDMultyTrim* slVolume = nullptr;
    TKVDMultyTrim* slPlay = nullptr;
    TTimer* PlayTimer = nullptr;
    TTimer* Timer1 = nullptr;

protected:
    // The bar takes no activation, shown or clicked: the keyboard stays with the full-screen
    // picture.
    void CreateParams(TCreateParams& Params) override;
    void DoShow() override;
    // A drag of the position bar that the bar's hiding cuts off ends as its release would: the
    // picture goes there and plays on (the bar goes with full screen, also while the drag waits).
    void DoHide() override;
    // The non-client mouse buttons are answered with 0 and go no further.
    void Dispatch(TMessage& Message) override;

private:
    // State image n (0 recording, 1 timeshift, 2 playback) with its text, both shown; the
    // channel name hidden.
    void ShowState(int ImageIndex, const char* Text);
    // State image and text hidden, the channel name shown.
    void HideState();
    void SetStateText(const char* Text);
    void SetTime(const String& Text);
    void ShowWallClock();

    std::int32_t FRecordStartTick = 0;
    bool FShown = false;
    TRect FPlacement;
    CEventsBase* FSubscriber = nullptr;
    std::unique_ptr<TSeekBarDriver> FPlayBar; // drives slPlay
};
