/*
 * Builds a filter graph joined to a capture graph builder, and empties the graph again on
 * destruction or on request.
 */
#include "analog/ProbeGraph.h"

#include "com/ClassObjects.h"
#include "dshow/graph/DeviceGuids.h"

#include <vector>

namespace analog
{
ProbeGraph::ProbeGraph()
{
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                IID_PPV_ARGS(&FGraph))) ||
        FAILED(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                IID_PPV_ARGS(&FBuilder))) ||
        FAILED(FBuilder->SetFiltergraph(FGraph)))
    {
        // Both are dropped on any failure, so Ok() never sees a half-made pair.
        FGraph = nullptr;
        FBuilder = nullptr;
    }
}

ProbeGraph::~ProbeGraph()
{
    RemoveAll();
}

void ProbeGraph::RemoveAll()
{
    if (!FGraph)
        return;
    // Filters are collected first because removing one changes the graph and puts a running
    // enumerator out of sync, which would end the loop early.
    std::vector<ComPtr<IBaseFilter>> filters;
    ComPtr<IEnumFilters> all;
    if (SUCCEEDED(FGraph->EnumFilters(&all)))
    {
        ComPtr<IBaseFilter> filter;
        while (all->Next(1, &filter, nullptr) == S_OK)
            filters.push_back(std::move(filter));
    }
    for (const ComPtr<IBaseFilter>& filter : filters)
        FGraph->RemoveFilter(filter);
}
} // namespace analog
