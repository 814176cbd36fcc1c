#pragma once
// The tuner as the data module reads it: the screen window's tuner wrapper and the capture
// servers behind it, seen through the few values the core needs. The windows layer implements it
// over the wrapper (the core includes nothing of the devices). Called on the user-interface
// thread; every value is the neutral one while no tuner is started.

#include "vcl/System.h"

class TAppTuner
{
public:
    virtual ~TAppTuner() = default;

    // The tuner control's `tunerType` (1 analog, 2 digital, 0 none), `tunerName`, `tunerCount`.
    virtual int TunerType() = 0;
    virtual String TunerName() = 0;
    virtual int TunerCount() = 0;
    // The current tuner's index; selecting one returns without waiting for an operation.
    virtual int GetTunerNum() = 0;
    virtual void SetTunerNum(int Index) = 0;
    // The analog device type of the started analog tuner (its server wrapper made and freed
    // again); -1 when there is no analog wrapper.
    virtual int AnalogDeviceType() = 0;
    // The standard (`digitalTVType`) of the started digital tuner; -1 when there is no digital
    // wrapper.
    virtual int DigitalTVType() = 0;
    // The current list entry's type word as far as the servers tell it without a started tuner:
    // `tunerType` in bits 0-7, the analog device type or the digital standard in bits 8-15. It
    // tells apart tuners of one name (two "Digital TV Tuner" of different standards).
    virtual int CurrentTypeWord() = 0;
    // The player's mute state and volume (0..65535), as the wrapper caches them.
    virtual bool IsMuted() = 0;
    virtual int GetVolume() = 0;
};
