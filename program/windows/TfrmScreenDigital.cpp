// The first tuning of a digital tuner when no channel was selected at start: the first
// satellite and transponder through the universal Ku-band LNB, or the first provider and network
// of the standard's description, then the first service.

#include "windows/TfrmScreen.h"

#include "core/DataModule.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/CHestanWrapper.h"
#include "devices/_DVB_S_Channel.h"
#include "digital/IVantorDTV.h"

#include <memory>

namespace
{
// The ATSC modulation the first tuning asks for (8-VSB).
constexpr LONG FirstAtscModulation = 23;

void DigitalLog(const char* Line)
{
    if (AppDataModule)
        AppDataModule->WriteLog(Line);
}
} // namespace

void TfrmScreen::InitDigitalTuner()
{
    std::unique_ptr<CDTVControlWrapper> Digital(FHestanWrapper->CreateDTVWrapper());
    if (!Digital)
        return;
    switch (FDigitalSubtype)
    {
    case 2:
        DigitalLog("initialize DVBS");
        if (IDVBSSettings* Settings = Digital->GetDVBSSettings())
        {
            Settings->put_satelliteNum(0);
            Settings->put_transponderNum(0);
            // The server starts without an LNB (all frequencies 0), which tunes nothing: the first
            // tuning takes the universal Ku-band LNB, as the settings window's first LNB choice.
            Settings->put_antennaLNBLowBand(devices::KuLowBand);
            Settings->put_antennaLNBHighBand(devices::KuHighBand);
            Settings->put_antennaLNBHiLoSwitch(devices::KuSwitch);
        }
        break;
    case 3:
        DigitalLog("initialize DVBT");
        if (IDVBTSettings* Settings = Digital->GetDVBTSettings())
        {
            Settings->put_providerNum(0);
            Settings->put_networkNum(0);
        }
        break;
    case 4:
        DigitalLog("initialize DVBC");
        if (IDVBCSettings* Settings = Digital->GetDVBCSettings())
        {
            Settings->put_providerNum(0);
            Settings->put_networkNum(0);
        }
        break;
    case 1:
        DigitalLog("initialize ATSC");
        if (IATSCSettings* Settings = Digital->GetATSCSettings())
        {
            Settings->put_providerNum(0);
            Settings->put_networkModulation(FirstAtscModulation);
            Settings->put_tuneByChannelNumbers(VARIANT_TRUE);
            LONG Min = 0;
            Settings->get_minPhysicalChannel(&Min);
            Settings->put_physicalChannel(Min);
        }
        break;
    default:
        break;
    }
    Digital->ApplySettings();
    Digital->SelectService(0);
}
