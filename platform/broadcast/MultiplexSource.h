#pragma once
// A whole multiplex as a transport stream: every service's content plus the tables, produced one
// picture period (a step) at a time. The stream carries the time of day from the start time
// given, advancing with the stream, so that clocks on the pictures, TDT/TOT and STT agree.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "broadcast/Air.h"
#include "broadcast/ServiceGenerator.h"
#include "broadcast/StreamClock.h"
#include "mpeg/TsPacketizer.h"

namespace broadcast
{
class DvbTableBuilder;
class PsipTableBuilder;

class MultiplexSource
{
public:
    MultiplexSource(std::shared_ptr<const Air> air, const MultiplexInfo& multiplex,
                    std::chrono::system_clock::time_point start);
    ~MultiplexSource();

    // Appends the transport-stream packets of the next step.
    void GenerateStep(std::vector<uint8_t>& out);
    // Generates until at least `seconds` of stream exist; returns all of it.
    std::vector<uint8_t> Generate(double seconds);

    int64_t StreamTimeMicroseconds() const;
    const MultiplexInfo& Multiplex() const { return FMultiplex; }
    const StreamFormat& Format() const { return FFormat; }
    // Time of day at the start of the stream, seconds since 1970 UTC.
    int64_t StartUnix() const { return FStartUnix; }
    // The stream's time base: the time stamps and the clock on the pictures.
    const StreamClock& Clock() const { return *FClock; }
    // Pictures made so far (the next step makes picture Frames()).
    int64_t Frames() const { return FFrame; }

private:
    void AddTables(mpeg::TsPacketizer& ts, int64_t nowTicks);
    bool Due(int64_t& next, int64_t nowTicks, int64_t intervalMs);

    std::shared_ptr<const Air> FAir;
    const MultiplexInfo& FMultiplex;
    StreamFormat FFormat;
    int64_t FStartUnix;
    int64_t FStartMilliseconds;
    std::unique_ptr<StreamClock> FClock;
    std::unique_ptr<DvbTableBuilder> FTables;
    std::unique_ptr<PsipTableBuilder> FPsip;
    std::vector<std::unique_ptr<ServiceGenerator>> FServices;
    std::vector<std::vector<uint8_t>> FScheduleSections; // EIT schedule of all services, sent in turns
    std::size_t FScheduleCursor = 0;
    int64_t FFrame = 0;
    mpeg::TsPacketizer FTs;
    // When each table is next due, in 90 kHz ticks of stream time.
    int64_t FNextPat = 0, FNextSdt = 0, FNextSdtOther = 0, FNextNit = 0, FNextEitPf = 0, FNextTime = 0, FNextMgt = 0,
            FNextAtscEit = 0;
};
} // namespace broadcast
