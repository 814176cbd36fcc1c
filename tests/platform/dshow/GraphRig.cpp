/*
 * Finds simulated devices through the system device enumerator and builds capture graphs from
 * them. ForEachDevice walks one category and hands each moniker and property bag to a callback;
 * the name, property and binding helpers are callbacks on that walk, and GraphRig adds the filters
 * they bind to its graph. Callers initialize COM on their thread first.
 */
#include "GraphRig.h"

#include "broadcast/DeviceSet.h"
#include "com/ClassObjects.h"
#include "dshow/graph/DeviceGuids.h"
#include "media/grabber/QELSkelly.h"

#include <gtest/gtest.h>

namespace dshow_test
{
namespace
{
// Calls f until it returns false or the devices run out. A device without a property bag is
// skipped, and a failure to create the enumerator looks like an empty category.
template <class F>
void ForEachDevice(const GUID& category, F&& f)
{
    ComPtr<ICreateDevEnum> devices;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices))))
        return;
    ComPtr<IEnumMoniker> monikers;
    // An empty category answers S_FALSE, a success code that comes with no enumerator, so FAILED
    // would not catch it.
    if (devices->CreateClassEnumerator(category, &monikers, 0) != S_OK)
        return;
    IMoniker* moniker = nullptr;
    while (monikers->Next(1, &moniker, nullptr) == S_OK)
    {
        ComPtr<IMoniker> held;
        held.Attach(moniker);
        ComPtr<IPropertyBag> bag;
        if (FAILED(held->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag))))
            continue;
        if (!f(held.Get(), bag.Get()))
            return;
    }
}

std::string Read(IPropertyBag* bag, const char* name)
{
    VARIANT v;
    VariantInit(&v);
    std::string text;
    // A missing property and a value that is not a string both give an empty text.
    if (SUCCEEDED(bag->Read(name, &v, nullptr)) && v.vt == VT_BSTR)
        text = com::BstrToString(v.bstrVal);
    VariantClear(&v);
    return text;
}
} // namespace

const char* const PsCardPath = "\\\\?\\pci#ven_4444&dev_0016&subsys_40090070&rev_01#4&2a3b1c0&0&20f0#{65e8773d-8f56-"
                               "11d0-a3b9-00a0c9223196}\\global";
const char* const TsCardPath = "\\\\?\\usb#vid_2040&pid_7200#4028867711#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";

std::vector<std::string> DeviceNames(const GUID& category)
{
    std::vector<std::string> names;
    ForEachDevice(category, [&](IMoniker*, IPropertyBag* bag) {
        names.push_back(Read(bag, "FriendlyName"));
        return true;
    });
    return names;
}

std::string DeviceProperty(const GUID& category, const std::string& friendlyName, const char* property)
{
    std::string value;
    ForEachDevice(category, [&](IMoniker*, IPropertyBag* bag) {
        if (Read(bag, "FriendlyName") != friendlyName)
            return true;
        value = Read(bag, property);
        return false;
    });
    return value;
}

ComPtr<IBaseFilter> BindDevice(const GUID& category, const std::string& friendlyName)
{
    ComPtr<IBaseFilter> filter;
    ForEachDevice(category, [&](IMoniker* moniker, IPropertyBag* bag) {
        if (Read(bag, "FriendlyName") != friendlyName)
            return true;
        moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&filter));
        return false;
    });
    return filter;
}

GraphRig::GraphRig()
{
    // EXPECT is used because gtest's ASSERT macros cannot return from a constructor.
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&Graph)), S_OK);
    EXPECT_EQ(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&Builder)),
              S_OK);
    if (Graph && Builder)
    {
        EXPECT_EQ(Builder->SetFiltergraph(Graph), S_OK);
        Graph.As(Control);
    }
}

GraphRig::~GraphRig()
{
    // Control is null if the graph or the builder could not be created; otherwise the graph stops
    // before its members are released.
    if (Control)
        Control->Stop();
}

ComPtr<IBaseFilter> GraphRig::Add(const GUID& category, const std::string& friendlyName)
{
    ComPtr<IBaseFilter> filter = BindDevice(category, friendlyName);
    if (filter)
    {
        EXPECT_EQ(Graph->AddFilter(filter, friendlyName.c_str()), S_OK);
    }
    return filter;
}

ComPtr<IBaseFilter> GraphRig::AddGrabber()
{
    ComPtr<IBaseFilter> grabber;
    EXPECT_EQ(CoCreateInstance(CLSID_Skelly, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&grabber)), S_OK);
    if (grabber)
    {
        // S_OK also requires a free name: a second AddGrabber on one rig would get
        // VFW_S_DUPLICATE_NAME and record a failure.
        EXPECT_EQ(Graph->AddFilter(grabber, "Skelly"), S_OK);
    }
    return grabber;
}
} // namespace dshow_test
