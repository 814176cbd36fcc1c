#pragma once
// A capture graph on the simulated devices, as the capture servers build one: the filter graph,
// the capture graph builder given the graph, and the device filters bound through the system
// device enumerator by category and friendly name.

#include "com/ComPtr.h"
#include "dshow/graph/DeviceEnumInterfaces.h"
#include "dshow/graph/GraphInterfaces.h"

#include <string>
#include <vector>

namespace dshow_test
{
// Friendly names of the four simulated capture cards of the shipped broadcast description.
inline const std::string Ps = "Vexo Encorder 250 MPEG Capture";
inline const std::string Ts = "Lumatek TS Capture";
inline const std::string Raw = "Kestrel WDM Video Capture";
inline const std::string Uyvy = "Compro VideoMate Live Source";

// The friendly names a category lists now.
std::vector<std::string> DeviceNames(const GUID& category);
// A property of the device of that friendly name ("" when it has none).
std::string DeviceProperty(const GUID& category, const std::string& friendlyName, const char* property);
// A new filter of the device of that friendly name, null when there is none.
ComPtr<IBaseFilter> BindDevice(const GUID& category, const std::string& friendlyName);

struct GraphRig
{
    GraphRig();
    ~GraphRig();

    // Binds the device and adds it under its name.
    ComPtr<IBaseFilter> Add(const GUID& category, const std::string& friendlyName);
    ComPtr<IBaseFilter> AddGrabber();

    ComPtr<IGraphBuilder> Graph;
    ComPtr<ICaptureGraphBuilder2> Builder;
    ComPtr<IMediaControl> Control;
};

// The device paths of the description's cards (for plugging them in and out).
extern const char* const PsCardPath;
extern const char* const TsCardPath;
} // namespace dshow_test
