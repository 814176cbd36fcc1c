#include "devices/CATVControlWrapper.h"

CATVControlWrapper::CATVControlWrapper(IVantorATV* Server) : FServer(Server) {}

// The server's "ATV_DeviceType" is read once the analog server exists; until then the type is
// unknown.
std::uint8_t CATVControlWrapper::GetDeviceType()
{
    return 0;
}
