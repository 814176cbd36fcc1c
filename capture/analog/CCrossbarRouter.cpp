/*
 * Finds the ways a signal can reach the capture filter through a chain of crossbars, and switches
 * the chain to one of them. The constructor calls Walk, which recurses from an input pin to the
 * crossbar feeding it and stores each finished chain of hops in FRoutes. Route numbers are
 * positions in that list, which does not change once the constructor returns.
 */
#include "analog/CCrossbarRouter.h"

#include "dshow/graph/PinQueries.h"

namespace analog
{
namespace
{
constexpr int MaxChain = 8; // crossbars in a row, against wiring that loops

LONG PinPosition(IBaseFilter* filter, IPin* pin, PIN_DIRECTION direction)
{
    const std::vector<ComPtr<IPin>> pins = dshow::FilterPins(filter, direction);
    for (std::size_t i = 0; i < pins.size(); ++i)
        if (dshow::SameObject(pins[i], pin))
            return static_cast<LONG>(i);
    return -1;
}
} // namespace

CCrossbarRouter::CCrossbarRouter(IBaseFilter* filter, IPin* startPin, HRESULT& result)
{
    // A given start pin wins; the filter's input pins are then not looked at.
    if (startPin)
        Walk(startPin, {}, 0);
    else if (filter)
        for (const ComPtr<IPin>& pin : dshow::FilterPins(filter, PINDIR_INPUT))
            Walk(pin, {}, 0);
    result = FRoutes.empty() ? E_FAIL : S_OK;
}

// Adds the routes upstream of one pin; path holds the hops already taken. Depths 0 to 7 are
// walked, so a route has at most 8 hops. If input 0 of crossbar A comes from crossbar B with two
// inputs, and input 1 of A from a plain source, the list is A0-B0, A0-B1, A1, provided all can be
// routed.
void CCrossbarRouter::Walk(IPin* inputPin, const std::vector<Hop>& path, int depth)
{
    ComPtr<IPin> upstream = dshow::ConnectedPeer(inputPin);
    ComPtr<IBaseFilter> filter = upstream ? dshow::PinFilter(upstream) : nullptr;
    ComPtr<IAMCrossbar> crossbar;
    if (!filter || depth >= MaxChain || FAILED(filter->QueryInterface(IID_PPV_ARGS(&crossbar))))
        return;
    const LONG output = PinPosition(filter, upstream, PINDIR_OUTPUT);
    LONG outputs = 0, inputs = 0;
    if (output < 0 || FAILED(crossbar->get_PinCounts(&outputs, &inputs)))
        return;
    const std::vector<ComPtr<IPin>> inputPins = dshow::FilterPins(filter, PINDIR_INPUT);
    for (LONG i = 0; i < inputs; ++i)
    {
        if (crossbar->CanRoute(output, i) != S_OK)
            continue;
        // Each input extends its own copy, so sibling routes do not mix.
        std::vector<Hop> hops = path;
        hops.push_back(Hop{crossbar, output, i});
        // A route that begins at another crossbar goes on upstream.
        ComPtr<IPin> feeding = i < static_cast<LONG>(inputPins.size()) ? dshow::ConnectedPeer(inputPins[i]) : nullptr;
        ComPtr<IBaseFilter> feeder = feeding ? dshow::PinFilter(feeding) : nullptr;
        ComPtr<IAMCrossbar> next;
        if (feeder && SUCCEEDED(feeder->QueryInterface(IID_PPV_ARGS(&next))))
        {
            Walk(inputPins[i], hops, depth + 1);
            continue;
        }
        LONG related = 0, physical = 0;
        crossbar->get_CrossbarPinInfo(TRUE, i, &related, &physical);
        FRoutes.push_back(RouteEntry{std::move(hops), physical});
    }
}

LONG CCrossbarRouter::PhysicalType(LONG route) const
{
    return route >= 0 && route < RouteCount() ? FRoutes[static_cast<std::size_t>(route)].Physical : 0;
}

HRESULT CCrossbarRouter::Route(LONG route)
{
    if (route < 0 || route >= RouteCount())
        return E_INVALIDARG;
    // The first hop that fails ends the switching; the hops before it keep their new setting.
    for (const Hop& hop : FRoutes[static_cast<std::size_t>(route)].Hops)
        if (const HRESULT hr = hop.Crossbar->Route(hop.Output, hop.Input); FAILED(hr))
            return hr;
    return S_OK;
}
} // namespace analog
