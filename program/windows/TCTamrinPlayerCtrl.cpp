/*
 * Wraps an automation control for a form. Properties go out through IDispatch::Invoke, with the
 * typed getters converting what GetProperty returns; events come in through InvokeEvent, which
 * picks a closure by dispatch id and passes on the mouse position. Without an interface, reads
 * give an empty variant or 0 and writes do nothing.
 */
#include "windows/TCTamrinPlayerCtrl.h"

namespace tamrin_host
{
// Argument i of a mouse event (arguments arrive last first), 0 when missing.
long MouseArgument(const DISPPARAMS& Params, UINT Index)
{
    // COM stores arguments in reverse, so with two of them X (Index 0) is rgvarg[1] and Y is
    // rgvarg[0]. An event with another argument count yields 0 for both.
    if (Params.cArgs != 2 || Index >= 2)
        return 0;
    const VARIANT& Value = Params.rgvarg[1 - Index];
    return Value.vt == VT_I4 ? Value.lVal : 0;
}
} // namespace tamrin_host

TCTamrinPlayerCtrl::TCTamrinPlayerCtrl(TComponent* AOwner, REFCLSID ClassID)
    : TOleControl(AOwner, ClassID, IID_ITamrinPlayerCtrlEvents)
{
    QueryControlInterface(IID_ITamrinPlayerCtrl, reinterpret_cast<void**>(&FIntf));
}

TCTamrinPlayerCtrl::~TCTamrinPlayerCtrl()
{
    // The closures are members and are destroyed after this body, so events have to be cut off
    // here.
    DetachEvents();
}

// The caller owns the returned variant and must clear it, as a string or an object may be inside.
VARIANT TCTamrinPlayerCtrl::GetProperty(DISPID Id) const
{
    VARIANT Result;
    VariantInit(&Result);
    if (!FIntf)
        return Result;
    DISPPARAMS None{};
    if (FAILED(FIntf->Invoke(Id, IID_NULL, 0, DISPATCH_PROPERTYGET, &None, &Result, nullptr, nullptr)))
    {
        VariantClear(&Result);
        VariantInit(&Result);
    }
    return Result;
}

LONG TCTamrinPlayerCtrl::GetLongProperty(DISPID Id) const
{
    VARIANT Value = GetProperty(Id);
    VARIANT Converted;
    VariantInit(&Converted);
    LONG Result = 0;
    // The conversion lets a control answer in another numeric type or as text; a failed one leaves
    // 0.
    if (Value.vt != VT_EMPTY && SUCCEEDED(VariantChangeType(&Converted, &Value, 0, VT_I4)))
        Result = Converted.lVal;
    VariantClear(&Value);
    VariantClear(&Converted);
    return Result;
}

double TCTamrinPlayerCtrl::GetDoubleProperty(DISPID Id) const
{
    VARIANT Value = GetProperty(Id);
    VARIANT Converted;
    VariantInit(&Converted);
    double Result = 0;
    if (Value.vt != VT_EMPTY && SUCCEEDED(VariantChangeType(&Converted, &Value, 0, VT_R8)))
        Result = Converted.dblVal;
    VariantClear(&Value);
    VariantClear(&Converted);
    return Result;
}

void TCTamrinPlayerCtrl::SetProperty(DISPID Id, const VARIANT& Value)
{
    if (!FIntf)
        return;
    VARIANT Argument = Value;
    // IDispatch requires the new value of a property put to be named DISPID_PROPERTYPUT. Argument
    // is a shallow copy and is not cleared here, so Value stays the caller's to free.
    DISPID Named = DISPID_PROPERTYPUT;
    DISPPARAMS Params{&Argument, &Named, 1, 1};
    FIntf->Invoke(Id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &Params, nullptr, nullptr, nullptr);
}

void TCTamrinPlayerCtrl::InvokeEvent(DISPID DispID, DISPPARAMS& Params)
{
    const long X = tamrin_host::MouseArgument(Params, 0);
    const long Y = tamrin_host::MouseArgument(Params, 1);
    switch (DispID)
    {
    case DISPID_TAMRINPLAYER_ONPLAYSTOP:
        if (OnPlayStop)
            OnPlayStop(this);
        break;
    case DISPID_TAMRINPLAYER_ONLBUTTONDBLCLK:
        if (OnLButtonDblClk)
            OnLButtonDblClk(this, X, Y);
        break;
    case DISPID_TAMRINPLAYER_ONLBUTTONDOWN:
        if (OnLButtonDown)
            OnLButtonDown(this, X, Y);
        break;
    case DISPID_TAMRINPLAYER_ONRBUTTONDOWN:
        if (OnRButtonDown)
            OnRButtonDown(this, X, Y);
        break;
    case DISPID_TAMRINPLAYER_ONRBUTTONUP:
        if (OnRButtonUp)
            OnRButtonUp(this, X, Y);
        break;
    default:
        break;
    }
}
