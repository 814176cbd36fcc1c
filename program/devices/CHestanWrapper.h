#pragma once
// The screen window's wrapper of the tuner control. The program holds it before the tuner control
// exists; with no control attached there is no tuner: nothing is started, there is no current
// tuner and no capture server to wrap.

#include <cstdint>

class CATVControlWrapper;
class CDTVControlWrapper;
struct IHestan4;

class CHestanWrapper
{
public:
    explicit CHestanWrapper(IHestan4* Control = nullptr);
    CHestanWrapper(const CHestanWrapper&) = delete;
    CHestanWrapper& operator=(const CHestanWrapper&) = delete;

    // The tuner control's interface; null while no control is embedded.
    IHestan4* Control() const { return FControl; }

    // True when the tuner control reports a started tuner.
    bool IsTunerStarted() const;
    // Index of the current tuner in the control's list; -1 without a control.
    int GetTunerNum() const;
    // Makes an index of the list the current tuner; returns without waiting.
    void SetTunerNum(int Index);
    // A new wrapper of the analog server when an analog tuner runs, owned by the caller; else null.
    CATVControlWrapper* CreateATVWrapper() const;
    // A new wrapper of the digital server when a digital tuner runs, owned by the caller; else null.
    CDTVControlWrapper* CreateDTVWrapper() const;
    // The player's mute state and volume; without a player not muted and volume 0.
    bool IsMuted() const;
    int GetVolume() const;

private:
    IHestan4* FControl = nullptr;
};
