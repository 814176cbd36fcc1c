/*
 * Hosts an in-process COM control inside a window of the class library. Construction makes the
 * object, gives it a site and, when an event interface is named, connects a sink to it; creating
 * the window then activates the object in place, and destroying the window deactivates it.
 * Resizing and the site's position requests both end in UpdateObjectRects. The destructor takes
 * the parts down in an order that keeps events and site calls away from a dying host.
 */
#include "vcl/TOleControl.h"

#include "com/ClassObjects.h"
#include "com/Guid.h"
#include "vcl/EOleError.h"
#include "vcl/TEventDispatch.h"
#include "vcl/TOleControlSite.h"

TOleControl::TOleControl(TComponent* AOwner, REFCLSID ClassID, REFIID EventIID) : TWinControl(AOwner)
{
    SetBounds(Left(), Top(), 75, 50);
    HRESULT Hr = CoCreateInstance(ClassID, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&FOleObject));
    // A success code with a null pointer counts as a failure too and is reported as E_NOINTERFACE.
    if (FAILED(Hr) || !FOleObject)
        throw EOleError("Cannot create the control " + com::GuidToString(ClassID) + ": " + com::HResultMessage(Hr),
                        FAILED(Hr) ? Hr : E_NOINTERFACE);
    FOleObject->GetMiscStatus(DVASPECT_CONTENT, &FMiscStatus);
    Hr = ComObject<TOleControlSite>::CreateInstance(&FSite, this);
    if (FAILED(Hr))
        throw EOleError("Cannot create the control's site", Hr);
    // The one reference the host holds; the destructor releases it.
    FSite->AddRef();
    // A control that asks for its site first gets it before anything else; every other one gets
    // it here too, before its events are connected.
    FOleObject->SetClientSite(FSite);
    // Events are optional: a control without this connection point is still hosted, just without a
    // sink.
    if (EventIID != IID_NULL)
    {
        ComPtr<IConnectionPointContainer> Container;
        if (SUCCEEDED(FOleObject->QueryInterface(IID_PPV_ARGS(&Container))) && Container &&
            SUCCEEDED(Container->FindConnectionPoint(EventIID, &FEventsConnection)) && FEventsConnection)
        {
            FEventDispatch = TEventDispatch::Create(this, EventIID);
            // A zero cookie means "not connected", and the destructor then skips Unadvise.
            if (FEventDispatch && FAILED(FEventsConnection->Advise(FEventDispatch, &FEventsCookie)))
                FEventsCookie = 0;
        }
    }
}

TOleControl::~TOleControl()
{
    // Events stop first: a handler must never meet a half-destroyed host.
    DetachEvents();
    if (FEventsConnection && FEventsCookie)
        FEventsConnection->Unadvise(FEventsCookie);
    FEventsConnection = nullptr;
    if (FEventDispatch)
        FEventDispatch->Release();
    FEventDispatch = nullptr;
    InPlaceDeactivate();
    if (FOleObject)
    {
        FOleObject->Close(OLECLOSE_NOSAVE);
        FOleObject->SetClientSite(nullptr);
    }
    if (FSite)
    {
        // The control may still hold references to the site, so Release need not destroy it;
        // Detach first clears its pointer to this host.
        FSite->Detach();
        FSite->Release();
        FSite = nullptr;
    }
    FOleObject = nullptr;
}

void TOleControl::DetachEvents()
{
    if (FEventDispatch)
        FEventDispatch->Detach();
}

HRESULT TOleControl::QueryControlInterface(REFIID iid, void** Result) const
{
    if (!Result)
        return E_POINTER;
    *Result = nullptr;
    return FOleObject ? FOleObject->QueryInterface(iid, Result) : E_NOINTERFACE;
}

void TOleControl::InvokeEvent(DISPID, DISPPARAMS&) {}

void TOleControl::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // The control's window covers the client area: this window never paints over it.
    Params.Style |= WS_CLIPCHILDREN;
}

void TOleControl::CreateWnd()
{
    TWinControl::CreateWnd();
    InPlaceActivate();
}

void TOleControl::DestroyWnd()
{
    // Must come before the window goes, because the control's window is its child.
    InPlaceDeactivate();
    TWinControl::DestroyWnd();
}

void TOleControl::InPlaceActivate()
{
    if (!FOleObject || !FHandle)
        return;
    const TRect Client = ClientRect();
    const RECT Pos{Client.left, Client.top, Client.right, Client.bottom};
    if (FAILED(FOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, FSite, 0, FHandle, &Pos)))
        throw EOleError("The control could not be activated in its window", E_FAIL);
    // This pointer doubles as the "active" flag: while it is null, UpdateObjectRects and
    // InPlaceDeactivate return at once.
    FOleObject->QueryInterface(IID_PPV_ARGS(&FOleInPlaceObject));
}

void TOleControl::InPlaceDeactivate()
{
    if (!FOleInPlaceObject)
        return;
    // Moved out first, so a call back into the host during deactivation already finds it inactive.
    ComPtr<IOleInPlaceObject> InPlace = std::move(FOleInPlaceObject);
    InPlace->InPlaceDeactivate();
}

void TOleControl::UpdateObjectRects()
{
    if (!FOleInPlaceObject)
        return;
    const TRect Client = ClientRect();
    const RECT Pos{Client.left, Client.top, Client.right, Client.bottom};
    FOleInPlaceObject->SetObjectRects(&Pos, &Pos);
}

void TOleControl::Resize()
{
    UpdateObjectRects();
    TWinControl::Resize();
}

void TOleControl::EraseBackground(HDC)
{
    // The control's window paints the whole client area.
}
