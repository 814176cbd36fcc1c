/*
 * Wraps COM calls on filters and pins so that callers get owned pointers or plain answers. A null
 * filter or a failed call yields an empty list, a null pointer or false instead of an error code.
 * The enumerating functions take one item at a time and stop at the first result other than S_OK.
 */
#include "dshow/graph/PinQueries.h"

namespace dshow
{
std::vector<ComPtr<IPin>> FilterPins(IBaseFilter* filter)
{
    std::vector<ComPtr<IPin>> pins;
    ComPtr<IEnumPins> pinEnum;
    if (!filter || FAILED(filter->EnumPins(&pinEnum)) || !pinEnum)
        return pins;
    IPin* pin = nullptr;
    while (pinEnum->Next(1, &pin, nullptr) == S_OK)
    {
        ComPtr<IPin> held;
        // Next already gave a reference to the caller, so it is attached and not counted again.
        held.Attach(pin);
        pins.push_back(std::move(held));
    }
    return pins;
}

std::vector<ComPtr<IPin>> FilterPins(IBaseFilter* filter, PIN_DIRECTION direction)
{
    std::vector<ComPtr<IPin>> pins = FilterPins(filter);
    std::erase_if(pins, [direction](const ComPtr<IPin>& pin) { return !PinDirectionIs(pin, direction); });
    return pins;
}

bool PinDirectionIs(IPin* pin, PIN_DIRECTION direction)
{
    PIN_DIRECTION actual = PINDIR_INPUT;
    return pin && SUCCEEDED(pin->QueryDirection(&actual)) && actual == direction;
}

ComPtr<IPin> ConnectedPeer(IPin* pin)
{
    ComPtr<IPin> peer;
    if (!pin || FAILED(pin->ConnectedTo(&peer)))
        return nullptr;
    return peer;
}

ComPtr<IBaseFilter> PinFilter(IPin* pin)
{
    PIN_INFO info{};
    if (!pin || FAILED(pin->QueryPinInfo(&info)))
        return nullptr;
    ComPtr<IBaseFilter> filter;
    // QueryPinInfo returns the filter with a reference, which the ComPtr now owns and releases.
    filter.Attach(info.pFilter);
    return filter;
}

bool SameObject(IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return a == b;
    ComPtr<IUnknown> ua, ub;
    // One object may give different pointers for different interfaces, but COM requires the same
    // one whenever IUnknown is asked for.
    if (FAILED(a->QueryInterface(IID_PPV_ARGS(&ua))) || FAILED(b->QueryInterface(IID_PPV_ARGS(&ub))))
        return false;
    return ua.Get() == ub.Get();
}

bool PinOffersMajorType(IPin* pin, const GUID* majorType)
{
    if (!majorType)
        return true;
    AM_MEDIA_TYPE connected{};
    // On a connected pin the agreed type alone decides; the offered types are looked at only when
    // there is none.
    if (SUCCEEDED(pin->ConnectionMediaType(&connected)))
    {
        const bool match = connected.majortype == *majorType;
        FreeMediaType(connected);
        return match;
    }
    ComPtr<IEnumMediaTypes> types;
    if (FAILED(pin->EnumMediaTypes(&types)) || !types)
        return false;
    AM_MEDIA_TYPE* mt = nullptr;
    bool found = false;
    while (!found && types->Next(1, &mt, nullptr) == S_OK)
    {
        found = mt->majortype == *majorType;
        DeleteMediaType(mt);
    }
    return found;
}
} // namespace dshow
