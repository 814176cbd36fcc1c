// Feeds arbitrary text to the reader of the simulated air's description ("broadcast.xml"). A
// description it refuses may only raise its own error; the air of one it accepts is tuned as the
// simulated tuners tune it: every multiplex with its own values (through the description's LNB for
// DVB-S, by physical channel too for ATSC) and every analog station at its carrier.
#include "broadcast/Air.h"
#include "broadcast/BroadcastDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    using namespace broadcast;
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    BroadcastDescription Description;
    try
    {
        Description = BroadcastDescription::LoadText(Text, "broadcast.xml");
    }
    catch (const DescriptionError&)
    {
        return 0;
    }
    const AirInfo& Info = Description.Air();
    const Air TheAir(Info);
    for (const MultiplexInfo& M : Info.Multiplexes)
    {
        TuneRequest Q;
        Q.Std = M.Std;
        Q.FrequencyKHz = M.FrequencyKHz;
        Q.Pol = M.Pol;
        Q.SymbolRate = M.SymbolRate;
        Q.LnbLowKHz = Info.Lnb.LowKHz;
        Q.LnbHighKHz = Info.Lnb.HighKHz;
        Q.LnbSwitchKHz = Info.Lnb.SwitchKHz;
        Q.BandwidthMHz = M.BandwidthMHz;
        Q.Modulation = ModulationVsb8;
        Q.PhysicalChannel = M.PhysicalChannel;
        TheAir.Tune(Q);
        Q.FrequencyKHz = -1;
        TheAir.Tune(Q);
    }
    for (const AnalogChannelInfo& Channel : Info.AnalogChannels)
        TheAir.TuneAnalog(Channel.CountryCode, Channel.VideoFrequencyHz);
    return 0;
}
