#pragma once
// The PSI/SI tables of one DVB multiplex (and the PAT/PMT an ATSC multiplex carries too).
#include <cstdint>
#include <memory>
#include <vector>

#include "broadcast/Air.h"
#include "broadcast/ProgrammeGuide.h"

namespace broadcast
{
using Section = std::vector<uint8_t>;

// Conditional-access system named in the PMT of scrambled services, and its ECM stream.
constexpr uint16_t CaSystemId = 0x0B00;
constexpr uint16_t EcmPidBase = 0x1FF0;

class DvbTableBuilder
{
public:
    DvbTableBuilder(const Air& air, const MultiplexInfo& multiplex, int64_t airStartUnix);

    Section Pat() const;
    Section Pmt(std::size_t service) const;
    Section SdtActual() const;
    std::vector<Section> SdtOther() const;
    Section Nit() const;
    // Present (section 0) and following (section 1) event of a service at a time; empty sections
    // for a service without a schedule.
    std::vector<Section> EitPresentFollowing(std::size_t service, int64_t nowUnix) const;
    // The whole schedule of a service, one event per section, with the extended descriptions;
    // none without a schedule.
    std::vector<Section> EitSchedule(std::size_t service) const;
    Section Tdt(int64_t nowUnix) const;
    Section Tot(int64_t nowUnix) const;

    const ProgrammeGuide* Guide(std::size_t service) const { return FGuides[service].get(); }

private:
    // withExtended adds the extended event descriptors of the texts that have a long description.
    void PutEvent(std::vector<uint8_t>& body, const GuideEvent& e, int runningStatus, bool withExtended) const;
    Section Sdt(const MultiplexInfo& m, uint8_t tableId) const;

    const Air& FAir;
    const MultiplexInfo& FMultiplex;
    std::vector<std::unique_ptr<ProgrammeGuide>> FGuides;
};
} // namespace broadcast
