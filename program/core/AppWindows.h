#pragma once
// The program's windows as the core reaches them: what the actions call (TAppActionTargets) and
// the components that the data module places from the screen skin and the saved layout. The core
// includes nothing of the windows themselves: the windows layer implements this interface
// (TAppWindowTargets) and the program hands it to the data module when it creates the module.
// Everything here is called on the user-interface thread.

#include "core/AppActionTargets.h"
#include "vcl/Closure.h"

#include <cstdint>

class CChannelList;
class TAppTuner;
class TControl;
class TImage;
class TPanel;
struct _tagChannel;

// The control panel's components that ApplySkinLayout places; all null while the panel does not
// exist.
struct TControlPanelParts
{
    TImage* Image1 = nullptr; // the background picture
    TControl* lblTime = nullptr;
    TControl* lblRecTime = nullptr;
    TControl* lblState = nullptr;
    TControl* lblChannelName = nullptr;
    TControl* imgState = nullptr;
};

// The main window's components that ApplySkinLayout hides or places and RestoreLayout re-places;
// all null while the window does not exist.
struct TScreenWindowParts
{
    TControl* lblCaption = nullptr;
    TControl* btnMinimize = nullptr;
    TControl* btnMaximize = nullptr;
    TControl* btnClose = nullptr;
    TPanel* CapturePanel = nullptr; // carries the tuner control
};

class TAppWindows : public TAppActionTargets
{
public:
    virtual TControlPanelParts ControlPanelParts() = 0;
    virtual TScreenWindowParts ScreenWindowParts() = 0;

    // Screen window: the file player's position in ms (-1 while no file is open), a seek, and a
    // new read of the live stream's format.
    virtual double GetFilePlayPosition() = 0;
    virtual void SeekFilePlayback(double PositionMs) = 0;
    virtual void StartReadFormatThread() = 0;
    // The tuner behind the screen window's tuner wrapper; null while the window has none.
    virtual TAppTuner* Tuner() = 0;

    // Control panel: the mute state shown, the volume bar (null without the panel), its value,
    // its value setter (which fires the bar's change handler when the value changes) and its
    // change handler, exchanged for the one given.
    virtual void SetControlMute(bool Mute) = 0;
    virtual TObject* VolumeBar() = 0;
    virtual int VolumeBarValue() = 0;
    virtual void SetVolumeBarValue(int Value) = 0;
    virtual TNotifyEvent ExchangeVolumeBarHandler(TNotifyEvent Handler) = 0;
    // Tick counts of the recording start and of the last pause start; 0 while none was made.
    virtual std::uint32_t GetRecordStartTick() = 0;
    virtual std::uint32_t GetPauseStartTick() = 0;

    // Favourites window: its channel list, the channel of an item (-252 the selected one), and
    // the signal of its digital server (false, both 0, without one).
    virtual CChannelList* GetChannelList() = 0;
    virtual _tagChannel* GetItemChannel(int Code) = 0;
    virtual bool GetDigitalSignal(int& Quality, int& Strength) = 0;

    // Tells the user of an error: the program's message box with the error icon and OK.
    virtual void ShowError(const String& Text) = 0;
};
