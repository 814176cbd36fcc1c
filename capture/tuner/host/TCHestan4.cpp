/*
 * Wraps the tuner control for a form and turns its dispatch events into typed closure calls.
 * InvokeEvent picks the closure by event id, and the helpers above it unpack the arguments,
 * putting defaults in place of what does not fit.
 */
#include "tuner/host/TCHestan4.h"

#include "com/Bstr.h"

namespace
{
// Argument i of an event (arguments arrive last first).
const VARIANT* Argument(const DISPPARAMS& Params, UINT Index, UINT Count)
{
    // A wrong argument count yields null for each argument, so the handler still runs, with 0 and
    // empty text.
    if (Params.cArgs != Count || Index >= Count)
        return nullptr;
    // With three arguments, index 0 is rgvarg[2] and index 2 is rgvarg[0].
    return &Params.rgvarg[Count - 1 - Index];
}

long LongOf(const VARIANT* Value)
{
    // Nothing is converted: a VT_I2 or by-reference value also gives 0.
    return Value && Value->vt == VT_I4 ? Value->lVal : 0;
}

String TextOf(const VARIANT* Value)
{
    return Value && Value->vt == VT_BSTR ? com::BstrToString(Value->bstrVal) : String();
}
} // namespace

TCHestan4::TCHestan4(TComponent* AOwner) : TOleControl(AOwner, CLSID_CHestan4, IID__IHestan4Events)
{
    QueryControlInterface(IID_IHestan4, reinterpret_cast<void**>(&FIntf));
}

TCHestan4::~TCHestan4()
{
    // Must happen in this body, because the closures are destroyed right after it, before the base
    // destructor runs.
    DetachEvents();
}

void TCHestan4::InvokeEvent(DISPID DispID, DISPPARAMS& Params)
{
    switch (DispID)
    {
    case DISPID_HESTAN4_OnError:
        if (OnError)
            OnError(this, LongOf(Argument(Params, 0, 2)), TextOf(Argument(Params, 1, 2)));
        break;
    case DISPID_HESTAN4_OnTunerArrived:
        if (OnTunerArrived)
            OnTunerArrived(this, LongOf(Argument(Params, 0, 3)), LongOf(Argument(Params, 1, 3)),
                           TextOf(Argument(Params, 2, 3)));
        break;
    case DISPID_HESTAN4_OnTunerRemoved:
        if (OnTunerRemoved)
            OnTunerRemoved(this, LongOf(Argument(Params, 0, 1)));
        break;
    case DISPID_HESTAN4_LButtonDown:
        if (OnLButtonDown)
            OnLButtonDown(this, LongOf(Argument(Params, 0, 2)), LongOf(Argument(Params, 1, 2)));
        break;
    case DISPID_HESTAN4_LButtonDblClk:
        if (OnLButtonDblClk)
            OnLButtonDblClk(this, LongOf(Argument(Params, 0, 2)), LongOf(Argument(Params, 1, 2)));
        break;
    case DISPID_HESTAN4_RButtonUp:
        if (OnRButtonUp)
            OnRButtonUp(this, LongOf(Argument(Params, 0, 2)), LongOf(Argument(Params, 1, 2)));
        break;
    default:
        break;
    }
}
