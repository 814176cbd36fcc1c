/*
 * Creates the analog capture server through the shared template, in a file that includes only that
 * server's header.
 */
#include "tuner/VantorServers.h"

#include "analog/IVantorATV.h"
#include "tuner/VantorServerCreation.h"

namespace tuner
{
HRESULT CreateAnalogServer(ComPtr<IDispatch>& server, ComPtr<IQELVantorDevice>& device)
{
    return tuner_detail::CreateServer<IVantorATV>(CLSID_CVantorATV, server, device);
}
} // namespace tuner
