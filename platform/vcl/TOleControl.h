#pragma once
// The class library's host of an ActiveX control: a windowed control that makes the control of a
// class id, gives it a place (TOleControlSite), activates it in its own window and connects a
// sink to its event interface. The control's window is a child of this control's window filling
// its client area, so it moves, resizes, shows, hides and changes parent with it, and siblings
// above this control in z-order cover it. Deactivated when this control's window goes, activated
// again when a new one is made.
//
// A wrapper class derives from it with the control's class id and event interface, takes the
// control's default interface (DefaultInterface, through QueryInterface) and turns events into
// its handlers in InvokeEvent. Events arrive on the thread that fired them, which need not be the
// main thread: a handler that touches controls from another thread must hand over (Synchronize,
// Queue or a message).

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/ConnectionPoints.h"
#include "com/OleObject.h"
#include "vcl/TWinControl.h"

class TOleControlSite;
class TEventDispatch;

class TOleControl : public TWinControl
{
public:
    ~TOleControl() override;

    // The control's object and its in-place side (null while it is not active).
    IOleObject* OleObject() const { return FOleObject.Get(); }
    IOleInPlaceObject* OleInPlaceObject() const { return FOleInPlaceObject.Get(); }
    // The control's status bits (OLEMISC_*).
    DWORD MiscStatus() const { return FMiscStatus; }

    // Gives the control's window this control's client area again.
    void UpdateObjectRects();

    // An event of the control, as its sink received it (arguments last first, as in Invoke).
    // Does nothing here.
    virtual void InvokeEvent(DISPID DispID, DISPPARAMS& Params);

protected:
    // Makes the control of ClassID and connects to its event interface EventIID (none when it is
    // IID_NULL); raises EOleError when the control cannot be made or has no IOleObject.
    TOleControl(TComponent* AOwner, REFCLSID ClassID, REFIID EventIID);

    // The control's interface of iid (an added reference in Result), as QueryInterface answers.
    HRESULT QueryControlInterface(REFIID iid, void** Result) const;
    // No event reaches InvokeEvent from now on; returns once the events other threads deliver
    // have ended. A wrapper whose handlers are members of its own calls it first in its
    // destructor: they go before this class's destructor would stop the events.
    void DetachEvents();

    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Resize() override;
    void EraseBackground(HDC DC) override;

private:
    void InPlaceActivate();
    void InPlaceDeactivate();

    ComPtr<IOleObject> FOleObject;
    ComPtr<IOleInPlaceObject> FOleInPlaceObject;
    ComObject<TOleControlSite>* FSite = nullptr; // one reference held
    TEventDispatch* FEventDispatch = nullptr;    // one reference held
    ComPtr<IConnectionPoint> FEventsConnection;
    DWORD FEventsCookie = 0;
    DWORD FMiscStatus = 0;
};
