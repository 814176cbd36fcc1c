#pragma once
// The play-position bar of the control panel and of the full-screen bar: how it follows the
// playback or time shift that runs (0..10000 of the file or of the time-shift buffer) and how a
// drag or a click on it seeks. The forms keep their clocks and their handlers, which call in here.

#include "vcl/Closure.h"
#include "vcl/ControlTypes.h"
#include "vcl/TObject.h"

#include <cstdint>

class TKVDMultyTrim;
class TTimer;

class TSeekBarDriver
{
public:
    // The bar's Tag while its thumb is dragged.
    static constexpr int DragMark = -249;

    // The form's bar and play timer (the timer stops while a playback is dragged).
    TSeekBarDriver(TKVDMultyTrim* Bar, TTimer* PlayTimer);

    // Told the target (ms) of every seek of the playback, for the form's clock.
    TClosure<void(double)> OnPlaySeek;

    // Whether the program is in the state (stPlaying, stTimeshift, stRecording, stPaused...).
    static bool Running(int State);
    // The time-shift buffer's window as the tuner gives it; false when it holds nothing yet.
    static bool TimeshiftWindow(double& Begin, double& End, double& Current);
    // A track bar of the forms (the play or the volume bar): one selection from 0 (the filled
    // part), never grabbed, and no jump on a plain click.
    static void SetUpTrackBar(TKVDMultyTrim* Bar);
    // A press on a track bar (the play or the volume bar): the thumb jumps to the point and a drag
    // starts on it, through a made-up middle-button release and press.
    static void JumpAndDrag(TObject* Sender, TMouseButton Button, int X, int Y);

    // A play-timer step of a playback: the bar follows the position. False (nothing moved) while
    // the player has no position to show.
    bool FollowPlay(double& Position, double& Duration);
    // A play-timer step of a time shift over its window: the bar follows the play position within
    // the buffer, and comes alive once that position starts to move. Gives the buffer's length and
    // how far the picture is behind its live end (ms); false while the buffer is empty.
    bool FollowTimeshift(double Begin, double End, double Current, double& Length, double& Behind);
    // A new time shift: the bar waits again for the play position to move.
    void RestartTimeshift() { FLastPosition = 0; }

    // The bar's handlers: the drag starts (the playback or time shift pauses), the value changes
    // (the filled part follows; while dragged, the play position too), the button goes up (the
    // last seek, and the playback or time shift goes on unless the user paused it). A button that
    // goes up while the start still waits for the pause ends the drag once the start is done: a
    // click seeks and plays on whenever its release comes.
    void StartDrag();
    void Change();
    void EndDrag();

private:
    // Seeks the running playback or time shift to a bar value.
    void Seek(int Value);
    void SeekPlay(int Value);
    static void SeekTimeshift(int Value, double Begin, double End);

    TKVDMultyTrim* FBar;
    TTimer* FPlayTimer;
    std::int32_t FLastPosition = 0; // the time shift's last play position, while the bar is off
    bool FBusy = false;             // EndDrag runs
    bool FStarting = false;         // StartDrag waits for the pause
    bool FEndAsked = false;         // the button went up while StartDrag waited
};
