/*
 * Creates the analog or the digital capture server and hands back two interfaces of the same
 * object: its own, kept as IDispatch, and its device interface. Both creators go through one
 * template that differs only in class id and interface type. SetDigitalDeviceMask later turns the
 * kept IDispatch back into the digital interface.
 */
#include "tuner/VantorServers.h"

#include "analog/IVantorATV.h"
#include "com/ClassObjects.h"
#include "digital/IVantorDTV.h"

namespace tuner
{
namespace
{
// The server made by class id for its own interface, then asked for its device interface.
template <class ServerInterface>
HRESULT CreateServer(REFCLSID clsid, ComPtr<IDispatch>& server, ComPtr<IQELVantorDevice>& device)
{
    server = nullptr;
    device = nullptr;
    ComPtr<ServerInterface> made;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&made));
    // A success code with a null pointer becomes a failure, so S_OK guarantees a usable interface.
    if (SUCCEEDED(hr) && !made)
        hr = E_NOINTERFACE;
    if (FAILED(hr))
        return hr;
    ComPtr<IQELVantorDevice> deviceInterface;
    hr = made.As(deviceInterface);
    if (SUCCEEDED(hr) && !deviceInterface)
        hr = E_NOINTERFACE;
    if (FAILED(hr))
        return hr;
    server = static_cast<IDispatch*>(made.Get());
    device = std::move(deviceInterface);
    return S_OK;
}
} // namespace

HRESULT CreateAnalogServer(ComPtr<IDispatch>& server, ComPtr<IQELVantorDevice>& device)
{
    return CreateServer<IVantorATV>(CLSID_CVantorATV, server, device);
}

HRESULT CreateDigitalServer(ComPtr<IDispatch>& server, ComPtr<IQELVantorDevice>& device)
{
    return CreateServer<IVantorDTV>(CLSID_CVantorDTV, server, device);
}

HRESULT SetDigitalDeviceMask(IDispatch* server, LONG mask)
{
    if (!server)
        return E_POINTER;
    // The cast checks nothing at run time, so an analog server must not be passed.
    return static_cast<IVantorDTV*>(server)->put_deviceMask(mask);
}
} // namespace tuner
