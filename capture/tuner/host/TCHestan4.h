#pragma once
// The tuner control on a form: TCHestan4 makes the control (CLSID_CHestan4) in its window, hands
// out its default interface IHestan4, and turns the events a host handles into closures. Events
// arrive on the thread that fired them: OnError also on the control's operation thread, so its
// handler must not touch controls; the others on the form's thread.

#include "tuner/IHestan4.h"
#include "vcl/Closure.h"
#include "vcl/TOleControl.h"

using TCHestan4OnError = TClosure<void(TObject* Sender, long pVal, const String& pSystemLastError)>;
using TCHestan4OnTunerArrived =
    TClosure<void(TObject* Sender, long deviceNum, long deviceType, const String& deviceName)>;
using TCHestan4OnTunerRemoved = TClosure<void(TObject* Sender, long deviceNum)>;
using TCHestan4MouseEvent = TClosure<void(TObject* Sender, long PosX, long PosY)>;

class TCHestan4 : public TOleControl
{
public:
    // Raises EOleError when the control cannot be made (its module not registered).
    explicit TCHestan4(TComponent* AOwner);
    // The handlers below stop being called before they go.
    ~TCHestan4() override;

    // The control's default interface (no added reference; valid for the life of this object).
    IHestan4* DefaultInterface() const { return FIntf.Get(); }
    IHestan4* ControlInterface() const { return FIntf.Get(); }

    TCHestan4OnError OnError;
    TCHestan4OnTunerArrived OnTunerArrived;
    TCHestan4OnTunerRemoved OnTunerRemoved;
    TCHestan4MouseEvent OnLButtonDown;
    TCHestan4MouseEvent OnLButtonDblClk;
    TCHestan4MouseEvent OnRButtonUp;

    void InvokeEvent(DISPID DispID, DISPPARAMS& Params) override;

private:
    ComPtr<IHestan4> FIntf;
};
