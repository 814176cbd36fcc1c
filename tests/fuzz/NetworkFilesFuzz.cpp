// Feeds arbitrary bytes to the digital capture server as a network description file
// ("DVBS_transponders.xml", "DVBT_networks.xml", "DVBC_networks.xml", "ATSC_networks.xml"), read by
// name through the settings interface of each simulated tuner's standard. The server is the real
// module, registered into the scratch root and made by its class id, with the simulated tuners
// detected once. What a file gives is read back as the settings dialog lists it: every satellite or
// provider by name, then its transponders or networks (for ATSC, its physical channels) with their
// tuning values; at most Listed of each, since every look-up walks the list again.
#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "com/Apartment.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/ComPtr.h"
#include "com/ServerLibrary.h"
#include "common/QELVantorDevice.h"
#include "digital/IVantorDTV.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr LONG Listed = 64;

struct Server
{
    std::unique_ptr<ServerLibrary> Module;
    ComPtr<IVantorDTV> Dtv;
    ComPtr<IQELVantorDevice> Device;
    std::vector<std::pair<ULONG, LONG>> Tuners; // device number, standard
};
Server* TheServer = nullptr;

template <class Settings>
void ReadText(Settings* S, HRESULT (Settings::*Get)(BSTR*))
{
    BSTR Text = nullptr;
    (S->*Get)(&Text);
    SysFreeString(Text);
}

template <class Settings>
LONG ReadNumber(Settings* S, HRESULT (Settings::*Get)(LONG*))
{
    LONG Value = 0;
    (S->*Get)(&Value);
    return Value;
}

void ListSatellites(IDVBSSettings* S)
{
    const LONG Satellites = std::min(ReadNumber(S, &IDVBSSettings::get_satellitesCount), Listed);
    for (LONG I = 0; I < Satellites; ++I)
    {
        S->put_satelliteNum(I);
        ReadText(S, &IDVBSSettings::get_satelliteName);
        const LONG Transponders = std::min(ReadNumber(S, &IDVBSSettings::get_transpondersCount), Listed);
        for (LONG T = 0; T < Transponders; ++T)
        {
            S->put_transponderNum(T);
            ReadText(S, &IDVBSSettings::get_transponderName);
            ReadNumber(S, &IDVBSSettings::get_transponderFrequency);
            ReadNumber(S, &IDVBSSettings::get_transponderPolarization);
            ReadNumber(S, &IDVBSSettings::get_transponderSymbolRate);
        }
    }
}

// The members the terrestrial, cable and ATSC interfaces share.
template <class Settings>
void ListNetworks(Settings* S)
{
    const LONG Providers = std::min(ReadNumber(S, &Settings::get_providersCount), Listed);
    for (LONG P = 0; P < Providers; ++P)
    {
        S->put_providerNum(P);
        ReadText(S, &Settings::get_providerName);
        const LONG Networks = std::min(ReadNumber(S, &Settings::get_networksCount), Listed);
        for (LONG N = 0; N < Networks; ++N)
        {
            S->put_networkNum(N);
            ReadText(S, &Settings::get_networkName);
            ReadNumber(S, &Settings::get_networkFrequency);
        }
    }
}

void ListChannels(IATSCSettings* S)
{
    S->put_tuneByChannelNumbers(VARIANT_TRUE);
    const LONG Providers = std::min(ReadNumber(S, &IATSCSettings::get_providersCount), Listed);
    for (LONG P = 0; P < Providers; ++P)
    {
        S->put_providerNum(P);
        const LONG Min = ReadNumber(S, &IATSCSettings::get_minPhysicalChannel);
        const LONG Max = ReadNumber(S, &IATSCSettings::get_maxPhysicalChannel);
        for (LONG Step = 0; Step < Listed && Step <= static_cast<long long>(Max) - Min; ++Step)
        {
            S->put_physicalChannel(Min + Step);
            ReadNumber(S, &IATSCSettings::get_networkFrequency);
        }
    }
}

template <class Settings, class List>
void LoadAndList(Settings* S, HRESULT (Settings::*Load)(BSTR, VARIANT_BOOL*), BSTR Path, List ListAll)
{
    VARIANT_BOOL Loaded = VARIANT_FALSE;
    if (S && SUCCEEDED((S->*Load)(Path, &Loaded)) && Loaded)
        ListAll(S);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The server reads the description of the simulated air that this build installed; its
    // registration goes into the scratch root's machine hive.
    fuzz::ScratchFolder();
    fuzz::Check(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)), "the thread joins a COM apartment");
    TheServer = new Server;
    std::string Error;
    fuzz::Check(SUCCEEDED(ServerLibrary::Load(QEL_DTV_SERVER, TheServer->Module, Error)) &&
                    SUCCEEDED(TheServer->Module->RegisterServer()),
                "the digital server is registered");
    fuzz::Check(
        SUCCEEDED(CoCreateInstance(CLSID_CVantorDTV, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&TheServer->Dtv))) &&
            SUCCEEDED(TheServer->Dtv->QueryInterface(IID_PPV_ARGS(&TheServer->Device))) &&
            SUCCEEDED(TheServer->Device->DetectDevices()),
        "the digital server is made and finds the simulated tuners");
    ULONG Count = 0;
    TheServer->Device->get_deviceCount(&Count);
    for (ULONG I = 0; I < Count; ++I)
    {
        LONG Standard = 0;
        TheServer->Device->put_deviceNum(I);
        TheServer->Dtv->get_digitalTVType(&Standard);
        TheServer->Tuners.emplace_back(I, Standard);
    }
    fuzz::Check(!TheServer->Tuners.empty(), "the simulated tuners are there");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    IVantorDTV& Dtv = *TheServer->Dtv;
    BSTR Path = com::StringToBstr(fuzz::WriteScratchFile("networks.xml", Data, Size));
    for (const auto& [Number, Standard] : TheServer->Tuners)
    {
        TheServer->Device->put_deviceNum(Number);
        ComPtr<IDVBSSettings> S;
        ComPtr<IDVBTSettings> T;
        ComPtr<IDVBCSettings> C;
        ComPtr<IATSCSettings> A;
        switch (Standard)
        {
        case DTV_TYPE_DVBS:
            Dtv.GetDVBSInterface(&S);
            LoadAndList(S.Get(), &IDVBSSettings::LoadTranspondersInfoXML, Path, ListSatellites);
            break;
        case DTV_TYPE_DVBT:
            Dtv.GetDVBTInterface(&T);
            LoadAndList(T.Get(), &IDVBTSettings::LoadNetworksInfoXML, Path, ListNetworks<IDVBTSettings>);
            break;
        case DTV_TYPE_DVBC:
            Dtv.GetDVBCInterface(&C);
            LoadAndList(C.Get(), &IDVBCSettings::LoadNetworksInfoXML, Path, ListNetworks<IDVBCSettings>);
            break;
        case DTV_TYPE_ATSC:
            Dtv.GetATSCInterface(&A);
            LoadAndList(A.Get(), &IATSCSettings::LoadNetworksInfoXML, Path, [](IATSCSettings* Settings) {
                ListNetworks(Settings);
                ListChannels(Settings);
            });
            break;
        }
    }
    SysFreeString(Path);
    return 0;
}
