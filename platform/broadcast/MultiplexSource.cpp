/*
 * Produces the transport stream by counting pictures: FFrame is the only clock, and table times,
 * PCR and time of day are derived from it. GenerateStep points the packetizer at the caller's
 * buffer, adds the tables that are due, lets each service add its content for the same period and
 * then advances FFrame. AddTables takes PAT and PMT from the DVB builder for both kinds of
 * multiplex, then continues with either PSIP or DVB SI tables.
 */
#include "broadcast/MultiplexSource.h"

#include "broadcast/DvbTableBuilder.h"
#include "broadcast/PsipTableBuilder.h"
#include "mpeg/MpegNumbers.h"

namespace broadcast
{
namespace
{
// PCR and timestamps start here rather than at zero; presentation times run the decoder's
// buffering delay ahead of the PCR (StreamClock).
constexpr int64_t DecoderDelayTicks = StreamClock::DecoderDelayTicks;
constexpr int64_t TimestampBase = StreamClock::TimestampBase;
// The EIT schedule of all services goes round once in this time.
constexpr int64_t ScheduleCycleMs = 1000;
} // namespace

// The order matters: the picture format must be settled before the clock and the services receive
// it, and the PSIP builder needs FTables. FMultiplex is a reference, so the description must
// outlive this object.
MultiplexSource::MultiplexSource(std::shared_ptr<const Air> air, const MultiplexInfo& multiplex,
                                 std::chrono::system_clock::time_point start)
    : FAir(std::move(air)), FMultiplex(multiplex)
{
    if (multiplex.Std == Standard::ATSC)
    {
        FFormat.Height = 480;
        FFormat.FrameRateNum = 30000;
        FFormat.FrameRateDen = 1001;
    }
    FStartMilliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(start.time_since_epoch()).count();
    FStartUnix = FStartMilliseconds / 1000;
    FClock = std::make_unique<StreamClock>(FStartMilliseconds, FFormat.FrameRateNum, FFormat.FrameRateDen);
    FTables = std::make_unique<DvbTableBuilder>(*FAir, FMultiplex, FStartUnix);
    if (multiplex.Std == Standard::ATSC)
        FPsip = std::make_unique<PsipTableBuilder>(FMultiplex, *FTables);
    for (std::size_t i = 0; i < multiplex.Services.size(); ++i)
    {
        FServices.push_back(std::make_unique<ServiceGenerator>(multiplex.Services[i], i, FFormat));
        // The schedule sections are built once here and then repeated unchanged, unlike the other
        // tables, which are rebuilt whenever they are sent.
        if (!FPsip)
            for (Section& s : FTables->EitSchedule(i))
                FScheduleSections.push_back(std::move(s));
    }
}

// Defined here because the header only declares the two table builders, and unique_ptr needs their
// full types to delete them.
MultiplexSource::~MultiplexSource() = default;

int64_t MultiplexSource::StreamTimeMicroseconds() const
{
    // Multiplying before dividing avoids accumulating rounding errors: at 30000/1001, frame 30
    // gives exactly 1001000.
    return FFrame * 1000000 * FFormat.FrameRateDen / FFormat.FrameRateNum;
}

// Has a side effect: a true result also schedules the next sending. All times start at 0, so the
// first step sends every table that applies.
bool MultiplexSource::Due(int64_t& next, int64_t nowTicks, int64_t intervalMs)
{
    if (nowTicks < next)
        return false;
    // Counted from now, so intervals round up to whole steps: with 3003 ticks per picture, 100 ms
    // (9000 ticks) becomes 9009.
    next = nowTicks + intervalMs * 90;
    return true;
}

void MultiplexSource::AddTables(mpeg::TsPacketizer& ts, int64_t nowTicks)
{
    // Milliseconds are added before the division so that the second changes at the right moment: a
    // start at 10.600 s plus 36000 ticks (400 ms) gives 11.
    const int64_t nowUnix = (FStartMilliseconds + nowTicks / 90) / 1000;
    if (Due(FNextPat, nowTicks, 100))
    {
        ts.AddSection(mpeg::PidPat, FTables->Pat());
        for (std::size_t i = 0; i < FMultiplex.Services.size(); ++i)
            ts.AddSection(FMultiplex.Services[i].PmtPid, FTables->Pmt(i));
    }
    if (FPsip)
    {
        if (Due(FNextMgt, nowTicks, 150))
        {
            ts.AddSection(mpeg::PidPsip, FPsip->Mgt(nowUnix));
            ts.AddSection(mpeg::PidPsip, FPsip->Tvct());
        }
        if (Due(FNextTime, nowTicks, 1000))
            ts.AddSection(mpeg::PidPsip, FPsip->Stt(nowUnix));
        if (Due(FNextAtscEit, nowTicks, 500))
            for (int k = 0; k < AtscEitCount; ++k)
                for (const Section& s : FPsip->Eit(k, nowUnix))
                    ts.AddSection(static_cast<uint16_t>(PidAtscEitBase + k), s);
        return;
    }
    // A multiplex without an SDT sends nothing on its PID, not even the SDT of the others.
    if (FMultiplex.SendsSdt && Due(FNextSdt, nowTicks, 500))
        ts.AddSection(mpeg::PidSdt, FTables->SdtActual());
    if (FMultiplex.SendsSdt && Due(FNextSdtOther, nowTicks, 2000))
        for (const Section& s : FTables->SdtOther())
            ts.AddSection(mpeg::PidSdt, s);
    if (Due(FNextNit, nowTicks, 1000))
        ts.AddSection(mpeg::PidNit, FTables->Nit());
    if (Due(FNextEitPf, nowTicks, 500))
        for (std::size_t i = 0; i < FMultiplex.Services.size(); ++i)
            for (const Section& s : FTables->EitPresentFollowing(i, nowUnix))
                ts.AddSection(mpeg::PidEit, s);
    if (Due(FNextTime, nowTicks, 1000))
    {
        ts.AddSection(mpeg::PidTdt, FTables->Tdt(nowUnix));
        ts.AddSection(mpeg::PidTdt, FTables->Tot(nowUnix));
    }
    if (!FScheduleSections.empty())
    {
        // Spreads the schedule evenly instead of sending it in a burst. With 40 ms steps there are
        // 25 per cycle, so 60 sections need (60 + 24) / 25 = 3 per step. The inner maximum
        // prevents a division by zero.
        const int64_t stepMs = 1000LL * FFormat.FrameRateDen / FFormat.FrameRateNum;
        const int64_t stepsPerCycle = std::max<int64_t>(1, ScheduleCycleMs / std::max<int64_t>(1, stepMs));
        const auto perStep = static_cast<std::size_t>(
            (static_cast<int64_t>(FScheduleSections.size()) + stepsPerCycle - 1) / stepsPerCycle);
        for (std::size_t n = 0; n < perStep; ++n)
        {
            ts.AddSection(mpeg::PidEit, FScheduleSections[FScheduleCursor]);
            FScheduleCursor = (FScheduleCursor + 1) % FScheduleSections.size();
        }
    }
}

void MultiplexSource::GenerateStep(std::vector<uint8_t>& out)
{
    FTs.SetOutput(out);
    mpeg::TsPacketizer& ts = FTs;
    const int64_t nowTicks = FFrame * 90000 * FFormat.FrameRateDen / FFormat.FrameRateNum;
    // Computed from the next frame number, not by adding a rounded duration, so that this step
    // ends exactly where the next begins.
    const int64_t endTicks = (FFrame + 1) * 90000 * FFormat.FrameRateDen / FFormat.FrameRateNum;
    AddTables(ts, nowTicks);
    // The PCR counts at 27 MHz, 300 times the 90 kHz ticks.
    const int64_t pcr = (TimestampBase + nowTicks) * 300;
    // The card's clock shows the time of day of the picture's own time stamp.
    const std::string clock = FClock->ClockText(FFrame) + " UTC";
    for (auto& service : FServices)
        service->Step(ts, FFrame, endTicks, TimestampBase + DecoderDelayTicks, pcr, clock);
    ++FFrame;
}

// The seconds count from the start of the stream, not from this call. After Generate(2),
// Generate(3) returns about one more second, and a repeated Generate(2) returns nothing.
std::vector<uint8_t> MultiplexSource::Generate(double seconds)
{
    std::vector<uint8_t> out;
    while (StreamTimeMicroseconds() < static_cast<int64_t>(seconds * 1e6))
        GenerateStep(out);
    return out;
}
} // namespace broadcast
