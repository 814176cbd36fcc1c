#pragma once
// The crossbar router of an analog graph: starting at an input pin of the capture filter (or at
// each of its input pins), it walks the chain of crossbars upstream and lists every input route
// in order, each with the physical type of the crossbar input where it begins; it routes the whole
// chain to one of them.

#include "com/ComPtr.h"
#include "dshow/analog/Crossbar.h"
#include "dshow/graph/FilterInterfaces.h"

#include <vector>

namespace analog
{
class CCrossbarRouter
{
public:
    // result: S_OK, or E_FAIL when no crossbar lies upstream (the router then lists no route).
    CCrossbarRouter(IBaseFilter* filter, IPin* startPin, HRESULT& result);

    LONG RouteCount() const { return static_cast<LONG>(FRoutes.size()); }
    // The PhysicalConnectorType of a route, 0 outside the list.
    LONG PhysicalType(LONG route) const;
    HRESULT Route(LONG route);

private:
    struct Hop
    {
        ComPtr<IAMCrossbar> Crossbar;
        LONG Output = 0;
        LONG Input = 0;
    };
    struct RouteEntry
    {
        std::vector<Hop> Hops; // from the capture filter upstream
        LONG Physical = 0;
    };

    void Walk(IPin* inputPin, const std::vector<Hop>& path, int depth);

    std::vector<RouteEntry> FRoutes;
};
} // namespace analog
