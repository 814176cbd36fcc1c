#pragma once
// A temporary graph of the device catalogue's probes: a filter graph and a capture graph builder
// given that graph. Whatever filters are still in it when it goes are taken out (a filter keeps
// no graph alive and no graph keeps a device running).

#include "com/ComPtr.h"
#include "dshow/graph/GraphInterfaces.h"

namespace analog
{
class ProbeGraph
{
public:
    ProbeGraph();
    ~ProbeGraph();
    ProbeGraph(const ProbeGraph&) = delete;
    ProbeGraph& operator=(const ProbeGraph&) = delete;

    // False when the graph or the builder could not be made or joined.
    bool Ok() const { return FGraph && FBuilder; }
    IGraphBuilder* Graph() const { return FGraph.Get(); }
    ICaptureGraphBuilder2* Builder() const { return FBuilder.Get(); }
    // Takes every filter out of the graph.
    void RemoveAll();

private:
    ComPtr<IGraphBuilder> FGraph;
    ComPtr<ICaptureGraphBuilder2> FBuilder;
};
} // namespace analog
