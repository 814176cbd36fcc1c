/*
 * Answers a tuning request with the nearest listed carrier and a grade of its signal. Tune works
 * out the frequency for the request's standard, Nearest picks the multiplex within a tolerance,
 * and Report turns the match into signal values; TuneAnalog searches a country's stations by
 * itself. Reports and returned lists point into FInfo, so they must not outlive the Air they came
 * from.
 */
#include "broadcast/Air.h"

#include <cstdlib>
#include <mutex>

#include "broadcast/BroadcastDescription.h"
#include "broadcast/ChannelPlan.h"

namespace broadcast
{
namespace
{
// The intermediate-frequency range a satellite tuner accepts from the LNB.
constexpr int64_t MinIfKHz = 950000;
constexpr int64_t MaxIfKHz = 2150000;
// How far off a tuner may be and still find a carrier.
constexpr int64_t SatelliteToleranceKHz = 3000;
constexpr int64_t TerrestrialToleranceKHz = 250;

bool SymbolRateFits(int requested, int actual)
{
    // An unset rate fits; otherwise the difference may be up to 1 % of the actual rate. For 27500,
    // a request of 27225 fits (275 * 100 = 27500) and 27224 does not.
    return requested <= 0 || std::abs(requested - actual) * 100 <= actual;
}
} // namespace

Air::Air(AirInfo info) : FInfo(std::move(info)) {}

std::shared_ptr<const Air> Air::Instance()
{
    static std::mutex lock; // guarded by lock: air
    static std::shared_ptr<const Air> air;
    std::lock_guard guard(lock);
    // If loading throws, air stays null and the next call tries again.
    if (!air)
        air = std::make_shared<const Air>(BroadcastDescription::LoadDefault().Air());
    return air;
}

const MultiplexInfo* Air::Nearest(Standard std, int64_t frequencyKHz, int64_t toleranceKHz, Polarisation pol) const
{
    const MultiplexInfo* best = nullptr;
    // One more than the tolerance, so that the strict comparison below still accepts a carrier
    // exactly at the tolerance. Of two equally near carriers the first listed is kept.
    int64_t bestDistance = toleranceKHz + 1;
    for (const MultiplexInfo& m : FInfo.Multiplexes)
    {
        // Polarisation separates only satellite carriers; the other standards call this with
        // NotSet.
        if (m.Std != std || (std == Standard::DVBS && m.Pol != pol))
            continue;
        const int64_t distance = std::llabs(static_cast<int64_t>(m.FrequencyKHz) - frequencyKHz);
        if (distance < bestDistance)
        {
            best = &m;
            bestDistance = distance;
        }
    }
    return best;
}

SignalReport Air::Report(const MultiplexInfo* m, bool parametersFit) const
{
    SignalReport r;
    if (!m)
        return r;
    r.Present = true;
    r.Multiplex = m;
    r.StrengthDb = m->StrengthDb;
    // Wrong parameters do not hide the carrier: it stays present with its strength, but with
    // quality 0 and no lock.
    r.Quality = parametersFit ? m->Quality : 0;
    r.Locked = parametersFit && m->Locks;
    return r;
}

SignalReport Air::Tune(const TuneRequest& q) const
{
    switch (q.Std)
    {
    case Standard::DVBS:
    {
        if (q.FrequencyKHz <= 0 || q.Pol == Polarisation::NotSet)
            return {};
        // The tuner picks the band by the switch frequency and sends the 22 kHz tone for the
        // high band; it then expects the transponder at frequency minus the oscillator it was told.
        const bool highBand = q.LnbSwitchKHz > 0 && q.LnbHighKHz > 0 && q.FrequencyKHz >= q.LnbSwitchKHz;
        // Without a switch frequency and a high oscillator the request is low band, whatever its
        // frequency.
        const int64_t oscillator = highBand ? q.LnbHighKHz : q.LnbLowKHz;
        if (oscillator <= 0)
            return {};
        const int64_t intermediate = std::llabs(q.FrequencyKHz - oscillator);
        if (intermediate < MinIfKHz || intermediate > MaxIfKHz)
            return {};
        // The dish's LNB converts with its own oscillator for the band the tone selected.
        const int64_t physical = highBand ? FInfo.Lnb.HighKHz : FInfo.Lnb.LowKHz;
        // Equals the requested frequency only if the request names the dish's real oscillator.
        // With a real one of 10600000, a request for 11778000 that names 10500000 gives an
        // intermediate of 1278000 and so receives 11878000, 100 MHz off.
        const int64_t received = intermediate + physical;
        const MultiplexInfo* m = Nearest(Standard::DVBS, received, SatelliteToleranceKHz, q.Pol);
        return Report(m, m && SymbolRateFits(q.SymbolRate, m->SymbolRate));
    }
    case Standard::DVBT:
    {
        const MultiplexInfo* m = Nearest(Standard::DVBT, q.FrequencyKHz, TerrestrialToleranceKHz);
        return Report(m, m && (q.BandwidthMHz <= 0 || q.BandwidthMHz == m->BandwidthMHz));
    }
    case Standard::DVBC:
    {
        const MultiplexInfo* m = Nearest(Standard::DVBC, q.FrequencyKHz, TerrestrialToleranceKHz);
        return Report(m, m && SymbolRateFits(q.SymbolRate, m->SymbolRate));
    }
    case Standard::ATSC:
    {
        // A given frequency wins over the channel number.
        int64_t frequency = q.FrequencyKHz;
        if (frequency <= 0 && q.PhysicalChannel > 0)
            frequency = ChannelPlan::AtscCentreKHz(q.PhysicalChannel);
        const MultiplexInfo* m = Nearest(Standard::ATSC, frequency, TerrestrialToleranceKHz);
        // A request for 16-VSB finds the carrier but never locks.
        return Report(m, m && (q.Modulation <= 0 || q.Modulation == ModulationVsb8));
    }
    }
    return {};
}

AnalogReport Air::TuneAnalog(int countryCode, uint32_t videoFrequencyHz) const
{
    // Full picture within 62.5 kHz of the carrier, fading out linearly to nothing at 1 MHz.
    constexpr int64_t ExactHz = 62500;
    constexpr int64_t ReachHz = 1000000;
    AnalogReport best;
    int64_t bestDistance = ReachHz;
    for (const AnalogChannelInfo& ch : FInfo.AnalogChannels)
    {
        if (ch.CountryCode != countryCode)
            continue;
        // Widened before subtracting, since the unsigned 32-bit difference would wrap for a
        // station below the tuned frequency.
        const int64_t distance = std::llabs(static_cast<int64_t>(ch.VideoFrequencyHz) - videoFrequencyHz);
        if (distance >= bestDistance)
            continue;
        bestDistance = distance;
        best.Present = true;
        best.Channel = &ch;
        if (distance <= ExactHz)
        {
            best.Quality = ch.Quality;
            best.StrengthDb = ch.StrengthDb;
        }
        else
        {
            // Halfway through the fade, at 531250 Hz, left is 468750 of 937500: a quality of 80
            // becomes 40 and the strength drops by 15 dB. At 62500 Hz the formulas give the full
            // values, so there is no jump at the edge.
            const int64_t left = ReachHz - distance;
            best.Quality = static_cast<int>(ch.Quality * left / (ReachHz - ExactHz));
            best.StrengthDb = ch.StrengthDb - static_cast<int>(30 * (distance - ExactHz) / (ReachHz - ExactHz));
        }
    }
    return best;
}

const ScheduleInfo* Air::FindSchedule(const std::string& name) const
{
    for (const ScheduleInfo& s : FInfo.Schedules)
        if (s.Name == name)
            return &s;
    return nullptr;
}

std::vector<const MultiplexInfo*> Air::SameNetwork(const MultiplexInfo& multiplex) const
{
    std::vector<const MultiplexInfo*> others;
    // The multiplex itself is left out by address, so the argument must be an element of
    // FInfo.Multiplexes; a copy would get its original back as another multiplex.
    for (const MultiplexInfo& m : FInfo.Multiplexes)
        if (&m != &multiplex && m.Std == multiplex.Std && m.NetworkId == multiplex.NetworkId)
            others.push_back(&m);
    return others;
}
} // namespace broadcast
