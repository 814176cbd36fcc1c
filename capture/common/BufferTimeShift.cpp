/*
 * Fetches a named value from the receiver and queries the object in it for the time-shift
 * interface.
 */
#include "common/BufferTimeShift.h"

#include "com/ValueHolders.h"

HRESULT QueryBufferTimeShift(IQELVideoReceiver* receiver, ComPtr<IUVideoTimeShift>& timeShift)
{
    com::OwnedVariant value;
    const com::OwnedBstr name("GetUVideoTimeShift");
    HRESULT hr = receiver->GetAdditionalParam(name.Get(), &value.Value);
    // With a success that carries no object, hr stays a success while timeShift is not filled, so
    // callers must test both.
    if (SUCCEEDED(hr) && (value.Value.vt == VT_UNKNOWN || value.Value.vt == VT_DISPATCH) && value.Value.punkVal)
        hr = value.Value.punkVal->QueryInterface(IID_PPV_ARGS(&timeShift));
    return hr;
}
