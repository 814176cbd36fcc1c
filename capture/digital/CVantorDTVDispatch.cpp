// The late-bound member tables of the digital server's interfaces. Left out, so called through the
// interfaces only: the settings-interface getters (typed interface results), GetVideoPropertyPage
// (two results), the guide start time (a 64-bit FILETIME value) and the service selections
// (SAFEARRAYs).
#include "com/DispatchTable.h"
#include "digital/CVantorDTV.h"

// Builds the tables through which a late-bound caller reaches the server's interfaces: each entry
// ties a member name and a DISPID to an interface member. There is one overload per interface, and
// the unnamed pointer parameter is not read: its type alone picks the overload, so a null pointer
// of the right interface type is enough. The tables hold no object state. A call made through them
// ends in the same CVantorDTV method as a direct interface call, under the same locks and rules.
const com::DispatchTable<IVantorDTV>& QelDispatchTable(IVantorDTV*)
{
    using I = IVantorDTV;
    using namespace digital;
    // The static local is built on the first call, and the language guarantees that threads
    // arriving together wait for that one construction. A property that can be written has two
    // entries with the same id and name, one for the put and one for the get, so the kind of
    // access has to tell them apart. An entry with only a get, such as signalStrength, makes the
    // property read-only for late-bound callers.
    static const com::DispatchTable<I> table{
        com::PropertyPut<&I::put_workMode>(DISPID_workMode, "workMode"),
        com::PropertyGet<&I::get_workMode>(DISPID_workMode, "workMode"),
        com::PropertyPut<&I::put_deviceMask>(DISPID_deviceMask, "deviceMask"),
        com::PropertyGet<&I::get_deviceMask>(DISPID_deviceMask, "deviceMask"),
        com::PropertyGet<&I::get_digitalTVType>(DISPID_digitalTVType, "digitalTVType"),
        com::PropertyGet<&I::get_signalStrength>(DISPID_signalStrength, "signalStrength"),
        com::PropertyGet<&I::get_signalQuality>(DISPID_signalQuality, "signalQuality"),
        com::PropertyGet<&I::get_tunerPropertyPageAvailable>(DISPID_tunerPropertyPageAvailable,
                                                             "tunerPropertyPageAvailable"),
        com::PropertyGet<&I::get_videoPropertyPageAvailable>(DISPID_videoPropertyPageAvailable,
                                                             "videoPropertyPageAvailable"),
        com::Method<&I::SetAdditionalParam>(DISPID_DTV_SetAdditionalParam, "SetAdditionalParam"),
        com::Method<&I::GetAdditionalParam>(DISPID_DTV_GetAdditionalParam, "GetAdditionalParam"),
    };
    // Returning a reference is sound because the table has static storage: it outlasts the call
    // and does not depend on any server object. Were the table an ordinary local, the reference
    // would dangle as soon as the function returned.
    return table;
}

// Satellite settings. The member pointer in each entry is a template argument, so the compiler
// checks that it exists in the interface. The name string and the id beside it are plain arguments
// that nothing here compares with the member: a slip in either still builds and shows only when a
// caller asks for that name or id. When a property is added or renamed, keep its put and get
// entries in step.
const com::DispatchTable<IDVBSSettings>& QelDispatchTable(IDVBSSettings*)
{
    using I = IDVBSSettings;
    using namespace digital;
    // A put through this table writes the server's pending settings, not the applied ones.
    // ApplyDeviceSettings belongs to IQELVantorDevice, which has no table among these, so a purely
    // late-bound caller can prepare a tuning here but has to leave the applying to the code that
    // holds the device interface. The name getters take no index: satelliteNum and transponderNum
    // are put first to choose the entry they describe.
    static const com::DispatchTable<I> table{
        com::Method<&I::LoadTranspondersInfoXML>(DISPID_DVBS_LoadTranspondersInfoXML, "LoadTranspondersInfoXML"),
        com::PropertyGet<&I::get_satellitesCount>(DISPID_DVBS_satellitesCount, "satellitesCount"),
        com::PropertyPut<&I::put_satelliteNum>(DISPID_DVBS_satelliteNum, "satelliteNum"),
        com::PropertyGet<&I::get_satelliteNum>(DISPID_DVBS_satelliteNum, "satelliteNum"),
        com::PropertyGet<&I::get_satelliteName>(DISPID_DVBS_satelliteName, "satelliteName"),
        com::PropertyGet<&I::get_transpondersCount>(DISPID_DVBS_transpondersCount, "transpondersCount"),
        com::PropertyPut<&I::put_transponderNum>(DISPID_DVBS_transponderNum, "transponderNum"),
        com::PropertyGet<&I::get_transponderNum>(DISPID_DVBS_transponderNum, "transponderNum"),
        com::PropertyGet<&I::get_transponderName>(DISPID_DVBS_transponderName, "transponderName"),
        com::PropertyPut<&I::put_transponderFrequency>(DISPID_DVBS_transponderFrequency, "transponderFrequency"),
        com::PropertyGet<&I::get_transponderFrequency>(DISPID_DVBS_transponderFrequency, "transponderFrequency"),
        com::PropertyPut<&I::put_transponderPolarization>(DISPID_DVBS_transponderPolarization,
                                                          "transponderPolarization"),
        com::PropertyGet<&I::get_transponderPolarization>(DISPID_DVBS_transponderPolarization,
                                                          "transponderPolarization"),
        com::PropertyPut<&I::put_transponderSymbolRate>(DISPID_DVBS_transponderSymbolRate, "transponderSymbolRate"),
        com::PropertyGet<&I::get_transponderSymbolRate>(DISPID_DVBS_transponderSymbolRate, "transponderSymbolRate"),
        com::PropertyPut<&I::put_antennaDiSEqC>(DISPID_DVBS_antennaDiSEqC, "antennaDiSEqC"),
        com::PropertyGet<&I::get_antennaDiSEqC>(DISPID_DVBS_antennaDiSEqC, "antennaDiSEqC"),
        com::PropertyPut<&I::put_antennaLNBPower>(DISPID_DVBS_antennaLNBPower, "antennaLNBPower"),
        com::PropertyGet<&I::get_antennaLNBPower>(DISPID_DVBS_antennaLNBPower, "antennaLNBPower"),
        com::PropertyPut<&I::put_antennaLNBLowBand>(DISPID_DVBS_antennaLNBLowBand, "antennaLNBLowBand"),
        com::PropertyGet<&I::get_antennaLNBLowBand>(DISPID_DVBS_antennaLNBLowBand, "antennaLNBLowBand"),
        com::PropertyPut<&I::put_antennaLNBHighBand>(DISPID_DVBS_antennaLNBHighBand, "antennaLNBHighBand"),
        com::PropertyGet<&I::get_antennaLNBHighBand>(DISPID_DVBS_antennaLNBHighBand, "antennaLNBHighBand"),
        com::PropertyPut<&I::put_antennaLNBHiLoSwitch>(DISPID_DVBS_antennaLNBHiLoSwitch, "antennaLNBHiLoSwitch"),
        com::PropertyGet<&I::get_antennaLNBHiLoSwitch>(DISPID_DVBS_antennaLNBHiLoSwitch, "antennaLNBHiLoSwitch"),
        com::PropertyPut<&I::put_antennaLNBToneDataBurst>(DISPID_DVBS_antennaLNBToneDataBurst,
                                                          "antennaLNBToneDataBurst"),
        com::PropertyGet<&I::get_antennaLNBToneDataBurst>(DISPID_DVBS_antennaLNBToneDataBurst,
                                                          "antennaLNBToneDataBurst"),
        com::PropertyPut<&I::put_antennaF22KHzTone>(DISPID_DVBS_antennaF22KHzTone, "antennaF22KHzTone"),
        com::PropertyGet<&I::get_antennaF22KHzTone>(DISPID_DVBS_antennaF22KHzTone, "antennaF22KHzTone"),
    };
    return table;
}

// Terrestrial settings. The class has a single implementation of the members this interface shares
// with the cable and ATSC ones, so put_networkFrequency called through any of the three tables
// runs the same method on the same object. Only the ids and the choice of members differ between
// the tables; here inversion and bandwidth are the ones the cable table does not list.
const com::DispatchTable<IDVBTSettings>& QelDispatchTable(IDVBTSettings*)
{
    using I = IDVBTSettings;
    using namespace digital;
    // Base of this interface's ids. The DISPID_NET constants are offsets shared with the cable
    // table, so an offset n becomes 300 + n here and 400 + n there. Callers may store DISPIDs
    // instead of looking names up each time, so changing the base or an offset breaks them even
    // though the names still match.
    constexpr DISPID b = 300;
    // Every id in this table needs the base added. An entry written without it would still
    // compile, but would carry the bare offset as its id and fall out of line with the other half
    // of its put and get pair.
    static const com::DispatchTable<I> table{
        com::Method<&I::LoadNetworksInfoXML>(b + DISPID_NET_LoadNetworksInfoXML, "LoadNetworksInfoXML"),
        com::PropertyGet<&I::get_providersCount>(b + DISPID_NET_providersCount, "providersCount"),
        com::PropertyPut<&I::put_providerNum>(b + DISPID_NET_providerNum, "providerNum"),
        com::PropertyGet<&I::get_providerNum>(b + DISPID_NET_providerNum, "providerNum"),
        com::PropertyGet<&I::get_providerName>(b + DISPID_NET_providerName, "providerName"),
        com::PropertyGet<&I::get_networksCount>(b + DISPID_NET_networksCount, "networksCount"),
        com::PropertyPut<&I::put_networkNum>(b + DISPID_NET_networkNum, "networkNum"),
        com::PropertyGet<&I::get_networkNum>(b + DISPID_NET_networkNum, "networkNum"),
        com::PropertyGet<&I::get_networkName>(b + DISPID_NET_networkName, "networkName"),
        com::PropertyPut<&I::put_networkFrequency>(b + DISPID_NET_networkFrequency, "networkFrequency"),
        com::PropertyGet<&I::get_networkFrequency>(b + DISPID_NET_networkFrequency, "networkFrequency"),
        com::PropertyPut<&I::put_networkInversion>(b + DISPID_NET_networkInversion, "networkInversion"),
        com::PropertyGet<&I::get_networkInversion>(b + DISPID_NET_networkInversion, "networkInversion"),
        com::PropertyPut<&I::put_networkBandwidth>(b + DISPID_NET_networkBandwidth, "networkBandwidth"),
        com::PropertyGet<&I::get_networkBandwidth>(b + DISPID_NET_networkBandwidth, "networkBandwidth"),
    };
    return table;
}

// Cable settings, with the same provider and network members as the terrestrial table, but QAM and
// symbol rate in place of inversion and bandwidth. A member added to the shared set needs an entry
// in each table that should offer it, since nothing is inherited from one table to another.
const com::DispatchTable<IDVBCSettings>& QelDispatchTable(IDVBCSettings*)
{
    using I = IDVBCSettings;
    using namespace digital;
    // The same offsets as in the terrestrial table on a different base: the id of a shared member
    // is exactly 100 higher here. An id obtained from one interface must therefore not be used on
    // the other.
    constexpr DISPID b = 400;
    static const com::DispatchTable<I> table{
        com::Method<&I::LoadNetworksInfoXML>(b + DISPID_NET_LoadNetworksInfoXML, "LoadNetworksInfoXML"),
        com::PropertyGet<&I::get_providersCount>(b + DISPID_NET_providersCount, "providersCount"),
        com::PropertyPut<&I::put_providerNum>(b + DISPID_NET_providerNum, "providerNum"),
        com::PropertyGet<&I::get_providerNum>(b + DISPID_NET_providerNum, "providerNum"),
        com::PropertyGet<&I::get_providerName>(b + DISPID_NET_providerName, "providerName"),
        com::PropertyGet<&I::get_networksCount>(b + DISPID_NET_networksCount, "networksCount"),
        com::PropertyPut<&I::put_networkNum>(b + DISPID_NET_networkNum, "networkNum"),
        com::PropertyGet<&I::get_networkNum>(b + DISPID_NET_networkNum, "networkNum"),
        com::PropertyGet<&I::get_networkName>(b + DISPID_NET_networkName, "networkName"),
        com::PropertyPut<&I::put_networkFrequency>(b + DISPID_NET_networkFrequency, "networkFrequency"),
        com::PropertyGet<&I::get_networkFrequency>(b + DISPID_NET_networkFrequency, "networkFrequency"),
        com::PropertyPut<&I::put_networkQAM>(b + DISPID_NET_networkQAM, "networkQAM"),
        com::PropertyGet<&I::get_networkQAM>(b + DISPID_NET_networkQAM, "networkQAM"),
        com::PropertyPut<&I::put_networkSymbolRate>(b + DISPID_NET_networkSymbolRate, "networkSymbolRate"),
        com::PropertyGet<&I::get_networkSymbolRate>(b + DISPID_NET_networkSymbolRate, "networkSymbolRate"),
    };
    return table;
}

// ATSC settings. The shared provider and network members appear again, but with ids from the
// DISPID_ATSC constants instead of a base plus the DISPID_NET offsets. A change to a DISPID_NET
// offset therefore moves the terrestrial and cable ids and leaves these alone.
const com::DispatchTable<IATSCSettings>& QelDispatchTable(IATSCSettings*)
{
    using I = IATSCSettings;
    using namespace digital;
    // The limits minPhysicalChannel and maxPhysicalChannel have only a get, so a caller can read
    // the range but not change it. Modulation is networkModulation here and networkQAM in the
    // cable table: these are two separate methods of the class, not two names for one.
    static const com::DispatchTable<I> table{
        com::PropertyPut<&I::put_tuneByChannelNumbers>(DISPID_ATSC_tuneByChannelNumbers, "tuneByChannelNumbers"),
        com::PropertyGet<&I::get_tuneByChannelNumbers>(DISPID_ATSC_tuneByChannelNumbers, "tuneByChannelNumbers"),
        com::Method<&I::LoadNetworksInfoXML>(DISPID_ATSC_LoadNetworksInfoXML, "LoadNetworksInfoXML"),
        com::PropertyPut<&I::put_physicalChannel>(DISPID_ATSC_physicalChannel, "physicalChannel"),
        com::PropertyGet<&I::get_physicalChannel>(DISPID_ATSC_physicalChannel, "physicalChannel"),
        com::PropertyGet<&I::get_minPhysicalChannel>(DISPID_ATSC_minPhysicalChannel, "minPhysicalChannel"),
        com::PropertyGet<&I::get_maxPhysicalChannel>(DISPID_ATSC_maxPhysicalChannel, "maxPhysicalChannel"),
        com::PropertyGet<&I::get_providersCount>(DISPID_ATSC_providersCount, "providersCount"),
        com::PropertyPut<&I::put_providerNum>(DISPID_ATSC_providerNum, "providerNum"),
        com::PropertyGet<&I::get_providerNum>(DISPID_ATSC_providerNum, "providerNum"),
        com::PropertyGet<&I::get_providerName>(DISPID_ATSC_providerName, "providerName"),
        com::PropertyGet<&I::get_networksCount>(DISPID_ATSC_networksCount, "networksCount"),
        com::PropertyPut<&I::put_networkNum>(DISPID_ATSC_networkNum, "networkNum"),
        com::PropertyGet<&I::get_networkNum>(DISPID_ATSC_networkNum, "networkNum"),
        com::PropertyGet<&I::get_networkName>(DISPID_ATSC_networkName, "networkName"),
        com::PropertyPut<&I::put_networkFrequency>(DISPID_ATSC_networkFrequency, "networkFrequency"),
        com::PropertyGet<&I::get_networkFrequency>(DISPID_ATSC_networkFrequency, "networkFrequency"),
        com::PropertyPut<&I::put_networkModulation>(DISPID_ATSC_networkModulation, "networkModulation"),
        com::PropertyGet<&I::get_networkModulation>(DISPID_ATSC_networkModulation, "networkModulation"),
        com::PropertyPut<&I::put_networkSymbolRate>(DISPID_ATSC_networkSymbolRate, "networkSymbolRate"),
        com::PropertyGet<&I::get_networkSymbolRate>(DISPID_ATSC_networkSymbolRate, "networkSymbolRate"),
    };
    return table;
}

// Scan control, service list and programme guide. The getters take no index, so channelNum,
// channelAudioStreamIndex and channelEPGEventInfoNum act as cursors: put the number, then read the
// members that describe that entry. The cursors live in the server object, so callers sharing one
// object share them too, and a put by one changes what the others read next.
const com::DispatchTable<ITransportStreamControl>& QelDispatchTable(ITransportStreamControl*)
{
    using I = ITransportStreamControl;
    using namespace digital;
    // StopScan and scanChannelsProgress are useful while StartScan is still waiting: that wait
    // dispatches the caller's window messages, so a handler run from them can read the progress or
    // end the scan. In the guide entries the duration is readable late-bound but the start time is
    // not, so a caller that needs both must use the interface itself.
    static const com::DispatchTable<I> table{
        com::Method<&I::StartScan>(DISPID_StartScan, "StartScan"),
        com::Method<&I::StopScan>(DISPID_StopScan, "StopScan"),
        com::PropertyGet<&I::get_scanChannelsProgress>(DISPID_scanChannelsProgress, "scanChannelsProgress"),
        com::PropertyGet<&I::get_transportStreamID>(DISPID_transportStreamID, "transportStreamID"),
        com::PropertyGet<&I::get_networkID>(DISPID_networkID, "networkID"),
        com::PropertyGet<&I::get_channelsCount>(DISPID_channelsCount, "channelsCount"),
        com::PropertyPut<&I::put_channelNum>(DISPID_channelNum, "channelNum"),
        com::PropertyGet<&I::get_channelNum>(DISPID_channelNum, "channelNum"),
        com::PropertyGet<&I::get_channelName>(DISPID_channelName, "channelName"),
        com::PropertyGet<&I::get_channelProviderName>(DISPID_channelProviderName, "channelProviderName"),
        com::PropertyGet<&I::get_channelScrambled>(DISPID_channelScrambled, "channelScrambled"),
        com::PropertyGet<&I::get_channelServiceType>(DISPID_channelServiceType, "channelServiceType"),
        com::PropertyGet<&I::get_channelServiceID>(DISPID_channelServiceID, "channelServiceID"),
        com::PropertyGet<&I::get_channelPMTPID>(DISPID_channelPMTPID, "channelPMTPID"),
        com::PropertyGet<&I::get_channelPCRPID>(DISPID_channelPCRPID, "channelPCRPID"),
        com::PropertyGet<&I::get_channelTeletextPID>(DISPID_channelTeletextPID, "channelTeletextPID"),
        com::PropertyGet<&I::get_channelVideoPID>(DISPID_channelVideoPID, "channelVideoPID"),
        com::PropertyGet<&I::get_channelAudioStreamsCount>(DISPID_channelAudioStreamsCount, "channelAudioStreamsCount"),
        com::PropertyPut<&I::put_channelAudioStreamIndex>(DISPID_channelAudioStreamIndex, "channelAudioStreamIndex"),
        com::PropertyGet<&I::get_channelAudioStreamIndex>(DISPID_channelAudioStreamIndex, "channelAudioStreamIndex"),
        com::PropertyGet<&I::get_channelAudioStreamName>(DISPID_channelAudioStreamName, "channelAudioStreamName"),
        com::PropertyGet<&I::get_channelAudioPID>(DISPID_channelAudioPID, "channelAudioPID"),
        com::PropertyGet<&I::get_channelEPGEnabled>(DISPID_channelEPGEnabled, "channelEPGEnabled"),
        com::PropertyGet<&I::get_channelEPGEventInfoCount>(DISPID_channelEPGEventInfoCount, "channelEPGEventInfoCount"),
        com::PropertyPut<&I::put_channelEPGEventInfoNum>(DISPID_channelEPGEventInfoNum, "channelEPGEventInfoNum"),
        com::PropertyGet<&I::get_channelEPGEventInfoNum>(DISPID_channelEPGEventInfoNum, "channelEPGEventInfoNum"),
        com::PropertyGet<&I::get_channelEPGEventInfoDuration>(DISPID_channelEPGEventInfoDuration,
                                                              "channelEPGEventInfoDuration"),
        com::PropertyGet<&I::get_channelEPGEventInfoLanguage>(DISPID_channelEPGEventInfoLanguage,
                                                              "channelEPGEventInfoLanguage"),
        com::PropertyGet<&I::get_channelEPGEventInfoCaption>(DISPID_channelEPGEventInfoCaption,
                                                             "channelEPGEventInfoCaption"),
        com::PropertyGet<&I::get_channelEPGEventInfoDescription>(DISPID_channelEPGEventInfoDescription,
                                                                 "channelEPGEventInfoDescription"),
    };
    return table;
}
