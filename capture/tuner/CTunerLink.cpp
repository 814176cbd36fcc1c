/*
 * Picks between the analog and the digital server's device by tuner type, and reads errors and
 * names from them. The current device is looked up in the list on each call, so a new selection
 * takes effect without a new link. A null device stands for a server that is not linked.
 */
#include "tuner/CTunerLink.h"

#include "com/ValueHolders.h"
#include "tuner/IHestan4.h"

ComPtr<IQELVantorDevice> CTunerLink::CurrentDevice() const
{
    if (!FList || !FList->HasCurrent())
        return nullptr;
    return ComPtr<IQELVantorDevice>(Device(FList->CurrentType()));
}

IQELVantorDevice* CTunerLink::Device(LONG type) const
{
    switch (type)
    {
    case TUNER_TYPE_ATV:
        return FAnalog;
    case TUNER_TYPE_DTV:
        return FDigital;
    default:
        return nullptr;
    }
}

bool CTunerLink::ServerError(IQELVantorDevice* device, LONG& number, std::string& text)
{
    number = 0;
    text.clear();
    if (!device)
        return false;
    BSTR serverText = nullptr;
    // A failed query counts as no error, so the number it may have written is dropped.
    if (FAILED(device->GetLastError(&number, &serverText)))
        number = 0;
    text = com::TakeText(serverText);
    return number != 0;
}

std::string CTunerLink::DeviceName(IQELVantorDevice* device)
{
    BSTR name = nullptr;
    if (device)
        device->get_deviceName(&name);
    return com::TakeText(name);
}

void CTunerLink::SetAdditionalParam(BSTR name, const VARIANT& value) const
{
    const std::string text = com::BstrToString(name);
    // These two settings go to both servers, whichever tuner is current; any other name goes to
    // the current device alone, or nowhere without one.
    if (text == "DumpFileName" || text == "WriteDump")
    {
        if (FAnalog)
            FAnalog->SetAdditionalParam(name, value);
        if (FDigital)
            FDigital->SetAdditionalParam(name, value);
        return;
    }
    if (ComPtr<IQELVantorDevice> device = CurrentDevice())
        device->SetAdditionalParam(name, value);
}
