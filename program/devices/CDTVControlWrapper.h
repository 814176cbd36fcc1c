#pragma once
// Wrapper of the digital capture server's interface, created by CHestanWrapper for a running
// digital tuner. Its first member is the server's interface, read directly by the data module.

struct IVantorDTV;

class CDTVControlWrapper
{
public:
    explicit CDTVControlWrapper(IVantorDTV* Server) : VantorDTV(Server) {}
    CDTVControlWrapper(const CDTVControlWrapper&) = delete;
    CDTVControlWrapper& operator=(const CDTVControlWrapper&) = delete;

    IVantorDTV* VantorDTV = nullptr;
};
