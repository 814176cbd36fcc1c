#pragma once
// What reaches an antenna: which multiplex or analog station a tuner finds with given tuning
// values, and how strong and clean its signal is.
#include <cstdint>
#include <memory>

#include "broadcast/BroadcastTypes.h"

namespace broadcast
{
// Tuning values as a digital tuner's tune request carries them. Frequencies in kHz; -1 or 0 means
// not set.
struct TuneRequest
{
    Standard Std = Standard::DVBT;
    int64_t FrequencyKHz = -1; // DVB-S: transponder frequency at the dish; else the carrier
    Polarisation Pol = Polarisation::NotSet;
    int SymbolRate = -1;   // ksymbols/s
    int64_t LnbLowKHz = 0; // DVB-S local oscillators and band switch
    int64_t LnbHighKHz = 0;
    int64_t LnbSwitchKHz = 0;
    int BandwidthMHz = -1;    // DVB-T
    int Modulation = -1;      // ATSC: 23 8-VSB, 24 16-VSB
    int PhysicalChannel = -1; // ATSC, used when FrequencyKHz is not set
};

// Modulation values of the tuning layer.
constexpr int ModulationVsb8 = 23;
constexpr int ModulationVsb16 = 24;

struct SignalReport
{
    bool Present = false; // a carrier is there
    bool Locked = false;  // the demodulator locks: the multiplex's transport stream flows
    int StrengthDb = -100;
    int Quality = 0;
    const MultiplexInfo* Multiplex = nullptr; // the carrier found, also when it does not lock
};

struct AnalogReport
{
    bool Present = false;
    int StrengthDb = -100;
    int Quality = 0;
    const AnalogChannelInfo* Channel = nullptr;
};

class Air
{
public:
    explicit Air(AirInfo info);

    // The air of this process, from the broadcast description (throws DescriptionError).
    static std::shared_ptr<const Air> Instance();

    SignalReport Tune(const TuneRequest& request) const;
    // An analog tuner set to a country's channel plan, at a video carrier frequency: the station
    // within reach, its signal falling off with the distance from its carrier. The analog air is
    // the air of one place per country: a tuner is where its country says and receives only the
    // stations the description lists for that country, so another plan's station on the same
    // carrier is not on its air.
    AnalogReport TuneAnalog(int countryCode, uint32_t videoFrequencyHz) const;

    const AirInfo& Info() const { return FInfo; }
    const ScheduleInfo* FindSchedule(const std::string& name) const;
    // The other multiplexes of the network a multiplex belongs to.
    std::vector<const MultiplexInfo*> SameNetwork(const MultiplexInfo& multiplex) const;

private:
    SignalReport Report(const MultiplexInfo* m, bool parametersFit) const;
    const MultiplexInfo* Nearest(Standard std, int64_t frequencyKHz, int64_t toleranceKHz,
                                 Polarisation pol = Polarisation::NotSet) const;

    AirInfo FInfo;
};
} // namespace broadcast
