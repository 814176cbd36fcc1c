#pragma once
// Wrapper of the analog capture server's interface, created by CHestanWrapper for a running
// analog tuner.

#include <cstdint>

struct IVantorATV;

class CATVControlWrapper
{
public:
    explicit CATVControlWrapper(IVantorATV* Server);
    CATVControlWrapper(const CATVControlWrapper&) = delete;
    CATVControlWrapper& operator=(const CATVControlWrapper&) = delete;

    // The analog device type the server reports (4: separate audio capture device); 0 unknown.
    std::uint8_t GetDeviceType();

private:
    IVantorATV* FServer = nullptr;
};
