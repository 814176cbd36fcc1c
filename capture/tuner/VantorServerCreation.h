#pragma once
// Making a capture server by class id for its own interface and querying its device interface
// (VantorServers.h). Included by the two files that know one server's header each: the servers'
// headers cannot share a file.

#include "com/ClassObjects.h"
#include "com/ComPtr.h"
#include "common/QELVantorDevice.h"

namespace tuner_detail
{
template <class ServerInterface>
HRESULT CreateServer(REFCLSID clsid, ComPtr<IDispatch>& server, ComPtr<IQELVantorDevice>& device)
{
    server = nullptr;
    device = nullptr;
    ComPtr<ServerInterface> made;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&made));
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
} // namespace tuner_detail

