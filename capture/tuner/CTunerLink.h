#pragma once
// The route from the tuner control to the server of the current tuner: the analog and the digital
// server's device interface (not counted here: the control holds them) and the tuner list. Made
// by detection and after every change of the list; the control keeps it under its lock, and so
// does everything that calls through it.

#include "com/ComPtr.h"
#include "common/QELVantorDevice.h"
#include "tuner/CTunerList.h"

#include <string>

class CTunerLink
{
public:
    CTunerLink(IQELVantorDevice* analog, IQELVantorDevice* digital, const CTunerList* list)
        : FAnalog(analog), FDigital(digital), FList(list)
    {}

    // The device of the current entry's type with a reference for the caller; null when the
    // current index lies outside the list or that type's server does not exist.
    ComPtr<IQELVantorDevice> CurrentDevice() const;
    // The device of a tuner type (TUNER_TYPE_ATV, TUNER_TYPE_DTV), not counted; null if none.
    IQELVantorDevice* Device(LONG type) const;

    // A forwarded member: call(device) on the current device, or S_OK untouched without one.
    template <class Call>
    HRESULT Forward(Call&& call) const
    {
        ComPtr<IQELVantorDevice> device = CurrentDevice();
        return device ? call(device.Get()) : S_OK;
    }

    // The server error check: true when the device's GetLastError reports a number other than 0,
    // which is given with its text. A missing device passes.
    static bool ServerError(IQELVantorDevice* device, LONG& number, std::string& text);
    // The name of the device's selected tuner; empty without a device.
    static std::string DeviceName(IQELVantorDevice* device);

    // Named parameters passed on: "DumpFileName" and "WriteDump" to the analog device and then
    // the digital one (each when it exists), every other name to the current device only.
    void SetAdditionalParam(BSTR name, const VARIANT& value) const;

private:
    IQELVantorDevice* FAnalog;
    IQELVantorDevice* FDigital;
    const CTunerList* FList;
};
