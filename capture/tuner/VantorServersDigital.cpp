/*
 * Creates the digital capture server through the shared template and sets its device mask by
 * casting the kept IDispatch back to IVantorDTV.
 */
#include "tuner/VantorServers.h"

#include "digital/IVantorDTV.h"
#include "tuner/VantorServerCreation.h"

namespace tuner
{
HRESULT CreateDigitalServer(ComPtr<IDispatch>& server, ComPtr<IQELVantorDevice>& device)
{
    return tuner_detail::CreateServer<IVantorDTV>(CLSID_CVantorDTV, server, device);
}

HRESULT SetDigitalDeviceMask(IDispatch* server, LONG mask)
{
    if (!server)
        return E_POINTER;
    return static_cast<IVantorDTV*>(server)->put_deviceMask(mask);
}
} // namespace tuner
