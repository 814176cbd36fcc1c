// The first tuning of an analog tuner when no channel was selected at start: the country of the
// system locale chosen in the server's country list and its tuner settings applied.

#include "windows/TfrmScreen.h"

#include "analog/IVantorATV.h"
#include "com/Bstr.h"
#include "devices/CATVControlWrapper.h"
#include "devices/CHestanWrapper.h"
#include "windows/ScreenLocale.h"

#include <memory>

int TfrmScreen::SelectLocaleCountry()
{
    const String Country = SystemLocaleCountry();
    if (Country.empty())
        return -1;
    std::unique_ptr<CATVControlWrapper> Analog(FHestanWrapper->CreateATVWrapper());
    if (!Analog)
        return -1;
    IVantorATV* Server = Analog->Server();
    ULONG Count = 0;
    if (!Server || FAILED(Server->get_countryCodeCount(&Count)))
        return -1;
    for (ULONG i = 0; i < Count; ++i)
    {
        Server->put_countryCodeNum(i);
        BSTR Name = nullptr;
        if (FAILED(Server->get_countryCodeName(&Name)))
            continue;
        const String CountryName = com::BstrToString(Name);
        SysFreeString(Name);
        if (CountryName.find(Country) != String::npos)
        {
            Analog->ApplyTunerSettings();
            return static_cast<int>(i);
        }
    }
    return -1;
}
