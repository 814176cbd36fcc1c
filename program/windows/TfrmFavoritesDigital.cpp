// The favourites window's tuning of a digital favourite: the network put into the standard's
// settings interface and applied when it differs, then the service and its sound chosen. Kept
// apart from the analog tuning: the two servers' interface headers do not meet in one file.

#include "windows/TfrmFavorites.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "devices/CDTVControlWrapper.h"
#include "devices/_ATSC_Channel.h"
#include "devices/_DVB_C_Channel.h"
#include "devices/_DVB_S_Channel.h"
#include "devices/_DVB_T_Channel.h"
#include "digital/IVantorDTV.h"

#include <cstdint>
#include <exception>

namespace
{
// The ATSC modulations of the channel's network type.
constexpr LONG Atsc8Vsb = 23;
constexpr LONG Atsc16Vsb = 24;
// dtype of an audio-only service.
constexpr std::int32_t AudioOnlyService = 2;

// Reads a LONG property; Fallback when the server does not answer.
template <typename TInterface>
LONG ReadLong(TInterface* Settings, HRESULT (STDMETHODCALLTYPE TInterface::*Get)(LONG*), LONG Fallback = -1)
{
    LONG Value = Fallback;
    if (FAILED((Settings->*Get)(&Value)))
        return Fallback;
    return Value;
}

void DigitalSelectLog(const String& Line)
{
    if (AppDataModule)
        AppDataModule->WriteLog(Line);
}

// Whether the index the settings hold lies within the list the count getter gives.
template <typename TInterface>
bool Listed(TInterface* Settings, HRESULT (STDMETHODCALLTYPE TInterface::*Index)(LONG*),
            HRESULT (STDMETHODCALLTYPE TInterface::*Count)(LONG*))
{
    const LONG Value = ReadLong(Settings, Index);
    return Value >= 0 && Value < ReadLong(Settings, Count, 0);
}

// Whether the provider and the network a network standard's settings hold are listed.
template <typename TSettings>
bool ProviderAndNetworkListed(TSettings* Settings)
{
    return Listed(Settings, &TSettings::get_providerNum, &TSettings::get_providersCount) &&
           Listed(Settings, &TSettings::get_networkNum, &TSettings::get_networksCount);
}

// Whether the network the standard's settings now hold is one of the server's network file: a
// favourite that names another (the file changed since, or the record is damaged) tunes nothing.
bool NetworkListed(CDTVControlWrapper& Digital, std::uint8_t Standard)
{
    switch (Standard)
    {
    case 2:
        if (IDVBSSettings* Settings = Digital.GetDVBSSettings())
        {
            using I = IDVBSSettings;
            return Listed(Settings, &I::get_satelliteNum, &I::get_satellitesCount) &&
                   Listed(Settings, &I::get_transponderNum, &I::get_transpondersCount);
        }
        break;
    case 3:
        if (IDVBTSettings* Settings = Digital.GetDVBTSettings())
            return ProviderAndNetworkListed(Settings);
        break;
    case 4:
        if (IDVBCSettings* Settings = Digital.GetDVBCSettings())
            return ProviderAndNetworkListed(Settings);
        break;
    case 1:
        if (IATSCSettings* Settings = Digital.GetATSCSettings())
        {
            // Tuned by physical channel, the network list is not used.
            VARIANT_BOOL ByChannelNumbers = VARIANT_TRUE;
            Settings->get_tuneByChannelNumbers(&ByChannelNumbers);
            return ByChannelNumbers != VARIANT_FALSE
                       ? Listed(Settings, &IATSCSettings::get_providerNum, &IATSCSettings::get_providersCount)
                       : ProviderAndNetworkListed(Settings);
        }
        break;
    default:
        break;
    }
    return true;
}
} // namespace

bool TfrmFavorites::TuneDigital(_tagChannel* Record)
{
    TAppActions* Actions = (AppDataModule ? AppDataModule->Actions : nullptr);
    if (Actions)
    {
        Actions->ExcludeState(stRadioChannel, true);
        Actions->ExcludeState(stVideoPresent, true);
    }
    CDTVControlWrapper& Digital = *DigitalWrapper;
    bool Changed = false;
    switch (DigitalStandard)
    {
    case 2:
        if (auto* Channel = dynamic_cast<_DVB_S_Channel*>(Record))
            if (IDVBSSettings* Settings = Digital.GetDVBSSettings())
            {
                using I = IDVBSSettings;
                Changed = ReadLong(Settings, &I::get_satelliteNum) != Channel->provider ||
                          ReadLong(Settings, &I::get_transponderNum) != Channel->network ||
                          ReadLong(Settings, &I::get_antennaLNBLowBand) != Channel->lnblof1 ||
                          ReadLong(Settings, &I::get_antennaLNBHighBand) != Channel->lnblof2 ||
                          ReadLong(Settings, &I::get_antennaLNBHiLoSwitch) != Channel->lnbswitch;
                if (Changed)
                {
                    Settings->put_satelliteNum(Channel->provider);
                    Settings->put_transponderNum(Channel->network);
                    Settings->put_antennaLNBLowBand(Channel->lnblof1);
                    Settings->put_antennaLNBHighBand(Channel->lnblof2);
                    Settings->put_antennaLNBHiLoSwitch(Channel->lnbswitch);
                }
            }
        break;
    case 3:
        if (auto* Channel = dynamic_cast<_DVB_T_Channel*>(Record))
            if (IDVBTSettings* Settings = Digital.GetDVBTSettings())
            {
                using I = IDVBTSettings;
                Changed = ReadLong(Settings, &I::get_providerNum) != Channel->provider ||
                          ReadLong(Settings, &I::get_networkNum) != Channel->network;
                if (Changed)
                {
                    Settings->put_providerNum(Channel->provider);
                    Settings->put_networkNum(Channel->network);
                }
            }
        break;
    case 4:
        if (auto* Channel = dynamic_cast<_DVB_C_Channel*>(Record))
            if (IDVBCSettings* Settings = Digital.GetDVBCSettings())
            {
                using I = IDVBCSettings;
                Changed = ReadLong(Settings, &I::get_providerNum) != Channel->provider ||
                          ReadLong(Settings, &I::get_networkNum) != Channel->network;
                if (Changed)
                {
                    Settings->put_providerNum(Channel->provider);
                    Settings->put_networkNum(Channel->network);
                }
            }
        break;
    case 1:
        if (auto* Channel = dynamic_cast<_ATSC_Channel*>(Record))
            if (IATSCSettings* Settings = Digital.GetATSCSettings())
            {
                using I = IATSCSettings;
                if (ReadLong(Settings, &I::get_providerNum) != Channel->provider)
                {
                    Settings->put_providerNum(Channel->provider);
                    Changed = true;
                }
                if (Channel->tunemode)
                {
                    Settings->put_tuneByChannelNumbers(VARIANT_FALSE);
                    if (ReadLong(Settings, &I::get_networkNum) != Channel->network)
                    {
                        Settings->put_networkNum(Channel->network);
                        Changed = true;
                    }
                }
                else
                {
                    Settings->put_tuneByChannelNumbers(VARIANT_TRUE);
                    if (ReadLong(Settings, &I::get_physicalChannel) != Channel->rfch)
                    {
                        Settings->put_physicalChannel(Channel->rfch);
                        Changed = true;
                    }
                }
                const LONG Modulation = Channel->nettype ? Atsc8Vsb : Atsc16Vsb;
                if (ReadLong(Settings, &I::get_networkModulation) != Modulation)
                {
                    Settings->put_networkModulation(Modulation);
                    Changed = true;
                }
            }
        break;
    default:
        break;
    }
    auto* Channel = dynamic_cast<_tagDTVChannel*>(Record);
    if (!Channel)
        return true;
    // Nothing is tuned for a network that is not there: the caller learns that the channel was
    // not selected (the start-up then takes the tuner's first network, so one bad record cannot
    // spoil every start).
    if (!NetworkListed(Digital, DigitalStandard))
    {
        DigitalSelectLog("fv: the favourite's network is not in the network file");
        return false;
    }
    if (Changed)
    {
        DigitalSelectLog("fv: apply DTV tuner settings");
        Digital.ApplySettings();
    }
    DigitalSelectLog("fv: set channel num");
    bool Selected = true;
    try
    {
        Digital.SelectServiceAndAudio(Channel->num, Channel->audioindex);
    }
    catch (const std::exception& E)
    {
        // The selection's steps and events go on; the caller learns that the service is not there.
        DigitalSelectLog(String("fv: select service error: ") + E.what());
        Selected = false;
    }
    if (Channel->dtype == AudioOnlyService && Actions)
        Actions->IncludeState(stRadioChannel);
    return Selected;
}
