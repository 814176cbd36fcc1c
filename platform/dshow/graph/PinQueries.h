#pragma once
// Small questions asked of any filter or pin through their interfaces, shared by the graph and
// the capture graph builder.

#include "com/ComPtr.h"
#include "dshow/graph/FilterInterfaces.h"

#include <vector>

namespace dshow
{
std::vector<ComPtr<IPin>> FilterPins(IBaseFilter* filter);
// The pins of one direction, in the filter's order.
std::vector<ComPtr<IPin>> FilterPins(IBaseFilter* filter, PIN_DIRECTION direction);
bool PinDirectionIs(IPin* pin, PIN_DIRECTION direction);
ComPtr<IPin> ConnectedPeer(IPin* pin);
ComPtr<IBaseFilter> PinFilter(IPin* pin);
// Whether two interface pointers belong to one object (their IUnknown is the same).
bool SameObject(IUnknown* a, IUnknown* b);
// True when the pin offers a type of that major type (any major type when it is null).
bool PinOffersMajorType(IPin* pin, const GUID* majorType);
} // namespace dshow
