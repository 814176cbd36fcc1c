#pragma once
// Making the two capture servers by class id: the analog server (CVantorATV, asked for IVantorATV)
// and the digital server (CVantorDTV, asked for IVantorDTV), each with its device interface. The
// control keeps a server's own interface as the IDispatch it derives from, hands it out as it is
// (GetControlInterface 3 and 6) and calls nothing else on it but the digital server's deviceMask;
// so only VantorServers.cpp needs the servers' headers.

#include "com/ComPtr.h"
#include "common/QELVantorDevice.h"

namespace tuner
{
// S_OK with both interfaces, or the failure of the creation or of the query (both then null).
HRESULT CreateAnalogServer(ComPtr<IDispatch>& server, ComPtr<IQELVantorDevice>& device);
HRESULT CreateDigitalServer(ComPtr<IDispatch>& server, ComPtr<IQELVantorDevice>& device);

// deviceMask of the digital server (IVantorDTV) given by CreateDigitalServer.
HRESULT SetDigitalDeviceMask(IDispatch* server, LONG mask);
} // namespace tuner
