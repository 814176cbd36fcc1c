/*
 * Derives events from the schedule by arithmetic alone: an event's number, start and texts follow
 * from its index. The schedule is held by reference and must outlive the guide.
 */
#include "broadcast/ProgrammeGuide.h"

namespace broadcast
{
ProgrammeGuide::ProgrammeGuide(const ScheduleInfo& schedule, int64_t airStartUnix)
    : FSchedule(schedule), FFirstStart(airStartUnix - ((airStartUnix % 86400) + 86400) % 86400),
      FCount(schedule.Days * 24 * 60 / schedule.DurationMinutes)
{}

GuideEvent ProgrammeGuide::Event(int index) const
{
    GuideEvent e;
    e.EventId = static_cast<uint16_t>(index + 1);
    e.DurationSeconds = FSchedule.DurationMinutes * 60;
    e.StartUnix = FFirstStart + static_cast<int64_t>(index) * e.DurationSeconds;
    e.Texts = &FSchedule.Programmes[static_cast<std::size_t>(index) % FSchedule.Programmes.size()];
    return e;
}

int ProgrammeGuide::EventAt(int64_t unixTime) const
{
    if (unixTime < FFirstStart)
        return -1;
    // With 60-minute programmes, 7200 seconds after the first start gives index 2.
    const int64_t index = (unixTime - FFirstStart) / (FSchedule.DurationMinutes * 60);
    return index < FCount ? static_cast<int>(index) : -1;
}
} // namespace broadcast
