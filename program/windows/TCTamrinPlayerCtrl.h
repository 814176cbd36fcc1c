#pragma once
// The file player control on a form: TCTamrinPlayerCtrl makes the control (CLSID_CTamrinPlayerCtrl
// by default) in its window, hands out its interface, reads and writes its properties by dispatch
// id, and turns its events into closures. The mouse events come on the form's thread; OnPlayStop
// comes on the control's playing thread, so its handler must not touch controls.

#include "media/player/QELKessar.h"
#include "vcl/Closure.h"
#include "vcl/TOleControl.h"

using TTamrinPlayerMouseEvent = TClosure<void(TObject* Sender, long PosX, long PosY)>;
using TTamrinPlayerNotifyEvent = TClosure<void(TObject* Sender)>;

class TCTamrinPlayerCtrl : public TOleControl
{
public:
    // Raises EOleError when the control cannot be made. ClassID names another implementation of
    // the same interface (tests).
    explicit TCTamrinPlayerCtrl(TComponent* AOwner, REFCLSID ClassID = CLSID_CTamrinPlayerCtrl);
    // The handlers below stop being called before they go.
    ~TCTamrinPlayerCtrl() override;

    // The control's interface (no added reference; valid for the life of this object).
    ITamrinPlayerCtrl* ControlInterface() const { return FIntf.Get(); }

    // A property by dispatch id; an empty variant (VT_EMPTY) when the control refuses.
    VARIANT GetProperty(DISPID Id) const;
    LONG GetLongProperty(DISPID Id) const;
    double GetDoubleProperty(DISPID Id) const;
    void SetProperty(DISPID Id, const VARIANT& Value);

    TTamrinPlayerMouseEvent OnLButtonDblClk;
    TTamrinPlayerMouseEvent OnLButtonDown;
    TTamrinPlayerMouseEvent OnRButtonDown;
    TTamrinPlayerMouseEvent OnRButtonUp;
    TTamrinPlayerNotifyEvent OnPlayStop;

    void InvokeEvent(DISPID DispID, DISPPARAMS& Params) override;

private:
    ComPtr<ITamrinPlayerCtrl> FIntf;
};
