#pragma once
// The tuner as the data module reads it (TAppTuner), over the screen window's tuner wrapper: the
// control's list values, the analog device type and the digital standard of a started tuner
// (each through a server wrapper made and freed at once), and the player's sound.

#include "core/AppTuner.h"

class CHestanWrapper;

class TScreenTuner : public TAppTuner
{
public:
    // The wrapper is not owned and outlives this object.
    explicit TScreenTuner(CHestanWrapper* Wrapper) : FWrapper(Wrapper) {}

    int TunerType() override;
    String TunerName() override;
    int TunerCount() override;
    int GetTunerNum() override;
    void SetTunerNum(int Index) override;
    int AnalogDeviceType() override;
    int DigitalTVType() override;
    int CurrentTypeWord() override;
    bool IsMuted() override;
    int GetVolume() override;

private:
    CHestanWrapper* FWrapper;
};
