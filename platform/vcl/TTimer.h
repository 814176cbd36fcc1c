#pragma once
// A component that calls OnTimer every Interval milliseconds on the thread that runs it, through
// that thread's message loop. It runs while Enabled, Interval > 0 and OnTimer is assigned; any
// change restarts the period. Disabling it in the handler makes a one-shot timer. Time is the
// system clock, which tests can replace.

#include "vcl/Closure.h"
#include "vcl/TComponent.h"
#include "win/WinTypes.h"

class TTimer : public TComponent
{
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(const TNotifyEvent& Value);

protected:
    virtual void Timer();

private:
    static void TimerProc(HWND, UINT, UINT_PTR IdEvent, DWORD);
    void UpdateTimer();

    bool FEnabled = true;
    unsigned FInterval = 1000;
    TNotifyEvent FOnTimer;
    UINT_PTR FTimerId = 0;
    DWORD FThreadId = 0;
};
