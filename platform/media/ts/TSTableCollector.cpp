/*
 * Turns the sections of the table PIDs into the FTables snapshot that readers query. OnSection
 * sorts a section by the role of its PID: long tables gather in section sets and are decoded once
 * complete, event sections update their service's tables as they arrive, and time sections set the
 * clock directly. A decoded association table feeds back into this routing, since ApplyPat decides
 * which PIDs carry program maps. FLock guards FTables alone; roles, assemblers and section sets
 * are used without it, so calls that feed or reset the collector must not overlap.
 */
#include "media/ts/TSTableCollector.h"

#include <algorithm>

#include "media/ts/EventSection.h"
#include "media/ts/TableDecoders.h"
#include "mpeg/DvbTime.h"
#include "mpeg/MpegNumbers.h"

namespace media
{
namespace
{
// Two bytes of Modified Julian Date and three of BCD time, as DVB sections carry it.
constexpr std::size_t UtcTimeSize = 5;

// An event without a start sorts before those with one: none against 100 is true, while 100
// against none and none against none are false, which keeps the order strict as the binary search
// needs.
bool EarlierStart(const std::optional<int64_t>& a, const std::optional<int64_t>& b)
{
    return b && (!a || *a < *b);
}

// Puts an event into a schedule in start-time order, after those starting at the same time; an
// event already there (same id and start) stays as it is.
void AddScheduleEvent(std::vector<TSEvent>& events, TSEvent&& ev)
{
    // The list must already be sorted. The search lands behind entries with an equal start, so a
    // duplicate can only lie directly before it: with starts 10, 20, 20, 30 a new 20 gets position
    // 3, and the loop below checks entries 2 and 1, then stops at the 10.
    auto at = std::upper_bound(
        events.begin(), events.end(), ev.StartUnix,
        [](const std::optional<int64_t>& start, const TSEvent& e) { return EarlierStart(start, e.StartUnix); });
    for (auto same = at; same != events.begin() && (same - 1)->StartUnix == ev.StartUnix; --same)
        if ((same - 1)->EventId == ev.EventId)
            return;
    events.insert(at, std::move(ev));
}
} // namespace

TSTableCollector::TSTableCollector()
{
    Start();
}

TSTableCollector::~TSTableCollector() = default;

// Only the fixed table PIDs are set up here; map PIDs join when ApplyPat learns them.
void TSTableCollector::Start()
{
    Follow(mpeg::PidPat, RolePat);
    Follow(mpeg::PidNit, RoleNit);
    Follow(mpeg::PidSdt, RoleSdt);
    Follow(mpeg::PidEit, RoleEit);
    Follow(mpeg::PidTdt, RoleTime);
    Follow(mpeg::PidPsip, RolePsip);
}

void TSTableCollector::Reset()
{
    for (auto& a : FAssemblers)
        a.reset();
    FPidRole.fill(RoleNone);
    FSubtableCount.fill(0);
    FSubtables.clear();
    FMaps.clear();
    FEvents.clear();
    {
        std::lock_guard lock(FLock);
        FTables = TSTables{};
    }
    FTableErrors = 0;
    FRefusedTables = 0;
    // Must come last: the steps above would wipe the roles it sets, and Follow would keep an old
    // assembler together with its state.
    Start();
}

void TSTableCollector::Follow(int pid, Role role)
{
    const auto at = static_cast<std::size_t>(pid);
    FPidRole[at] = role;
    // A running assembler is kept, so a new association table does not disturb the maps whose PID
    // stays.
    if (!FAssemblers[at])
        FAssemblers[at] = std::make_unique<SectionAssembler>(pid, FTableErrors);
}

void TSTableCollector::Unfollow(int pid)
{
    const auto at = static_cast<std::size_t>(pid);
    FPidRole[at] = RoleNone;
    FAssemblers[at].reset();
}

// Counts a sub-table against the limit of its PID, so the caller must create one after a true
// answer. A place is given back only by Reset and by ApplyPat when it erases a map.
bool TSTableCollector::MaySubtable(int pid)
{
    uint16_t& count = FSubtableCount[static_cast<std::size_t>(pid)];
    if (count >= MaxSubtablesPerPid)
    {
        ++FRefusedTables;
        return false;
    }
    ++count;
    return true;
}

// Finds the sub-table a section would belong to and asks its set whether the section is there. It
// creates nothing, so an unknown sub-table is simply not held.
bool TSTableCollector::Holds(int pid, const uint8_t* s, std::size_t size)
{
    if (!(s[1] & 0x80) || size < mpeg::LongSectionHeaderSize + mpeg::SectionCrcSize)
        return false;
    const uint8_t tableId = s[0];
    // Big-endian, bytes 0x12 0x34 give 0x1234: the program number in a program map, the service id
    // in an event table.
    const auto extension = static_cast<uint16_t>((s[3] << 8) | s[4]);
    if (FPidRole[static_cast<std::size_t>(pid)] != RoleEit)
    {
        auto it = FSubtables.find({static_cast<uint16_t>(pid), tableId, extension});
        return it != FSubtables.end() && it->second.Holds(s, size);
    }
    // Event sub-tables are kept by service and table id in FEvents, not in FSubtables.
    auto service = FEvents.find(extension);
    if (service == FEvents.end())
        return false;
    const EventSubtable* sub = nullptr;
    if (tableId == mpeg::TableEitPresentFollowing)
        sub = service->second.PresentFollowing.get();
    else if (tableId >= mpeg::TableEitScheduleFirst && tableId <= mpeg::TableEitScheduleLast)
        sub = service->second.Schedule[static_cast<std::size_t>(tableId - mpeg::TableEitScheduleFirst)].get();
    return sub && sub->Sections.Holds(s, size);
}

void TSTableCollector::OnSection(int pid, const uint8_t* s, std::size_t size)
{
    const Role role = FPidRole[static_cast<std::size_t>(pid)];
    const uint8_t tableId = s[0];
    switch (role)
    {
    case RoleEit:
        // Other table ids on this PID are passed over without counting as errors.
        if (tableId == mpeg::TableEitPresentFollowing ||
            (tableId >= mpeg::TableEitScheduleFirst && tableId <= mpeg::TableEitScheduleLast))
            OnEventSection(s, size);
        break;
    case RoleTime:
        if (tableId == mpeg::TableTdt || tableId == mpeg::TableTot)
            OnTimeSection(s, size);
        break;
    case RolePat:
    case RolePmt:
    case RoleNit:
    case RoleSdt:
    case RolePsip:
        OnLongTable(pid, role, s, size);
        break;
    case RoleNone:
        break;
    }
}

void TSTableCollector::OnLongTable(int pid, Role role, const uint8_t* s, std::size_t size)
{
    const uint8_t tableId = s[0];
    const auto extension = static_cast<uint16_t>(size >= mpeg::LongSectionHeaderSize ? (s[3] << 8) | s[4] : 0);
    bool wanted = false;
    switch (role)
    {
    case RolePat:
        wanted = tableId == mpeg::TablePat;
        break;
    case RolePmt:
        // One PID may carry the maps of several programs; only pairs of PID and program number
        // announced by the association table are taken.
        wanted = tableId == mpeg::TablePmt && FMaps.count({pid, extension});
        break;
    case RoleNit:
        wanted = tableId == mpeg::TableNitActual;
        break;
    case RoleSdt:
        wanted = tableId == mpeg::TableSdtActual || tableId == mpeg::TableSdtOther;
        break;
    case RolePsip:
        wanted = tableId == mpeg::TableMgt || tableId == mpeg::TableTvct || tableId == mpeg::TableCvct;
        break;
    default:
        break;
    }
    if (!wanted)
        return;
    if (!(s[1] & 0x80) || s[6] > s[7])
    {
        ++FTableErrors; // these tables have the long header, and no section past the last
        return;
    }
    if (!(s[5] & 0x01))
        return; // the next version, not yet in force
    const SubtableKey key{static_cast<uint16_t>(pid), tableId, extension};
    auto it = FSubtables.find(key);
    if (it == FSubtables.end())
    {
        if (!MaySubtable(pid))
            return;
        it = FSubtables.emplace(key, SectionSet{}).first;
    }
    // A table is decoded only when whole: of three sections, the first two to arrive are just
    // stored and the third triggers Decode. Stations repeat their tables constantly, and such
    // repeats end here.
    const SectionSet::Arrival arrival = it->second.Add(s, size);
    if (arrival != SectionSet::Arrival::Repeat && it->second.Complete())
        Decode(key, it->second);
}

// Decoding runs outside the lock, which is taken only to store the result. When a decoder returns
// nothing, the table published before stays.
void TSTableCollector::Decode(const SubtableKey& key, const SectionSet& set)
{
    // Holds pointers to the sections inside set, so set must not change until the decoder is done.
    SectionList sections;
    set.ForEach([&](const std::vector<uint8_t>& s) { sections.push_back(&s); });
    switch (key.TableId)
    {
    case mpeg::TablePat:
        if (auto pat = DecodePat(sections, FTableErrors))
            ApplyPat(*pat);
        break;
    case mpeg::TablePmt:
        if (auto program = DecodePmt(sections, key.Pid, FTableErrors))
        {
            std::lock_guard lock(FLock);
            // Fills in an entry that ApplyPat made. Comparing the PID too keeps out a map from a
            // PID the program has moved away from.
            for (TSProgram& p : FTables.Programs)
                if (p.Number == program->Number && p.PmtPid == program->PmtPid)
                    p = *program;
        }
        break;
    case mpeg::TableSdtActual:
    case mpeg::TableSdtOther:
        if (auto sdt = DecodeSdt(sections, FTableErrors))
        {
            std::lock_guard lock(FLock);
            if (key.TableId == mpeg::TableSdtActual)
            {
                FTables.SdtActual = std::move(*sdt);
                FTables.SdtActualReceived = true;
            }
            else
                FTables.SdtOther[sdt->TransportStreamId] = std::move(*sdt);
        }
        break;
    case mpeg::TableNitActual:
        if (auto nit = DecodeNit(sections, FTableErrors))
        {
            std::lock_guard lock(FLock);
            FTables.NitReceived = true;
            FTables.NetworkId = nit->NetworkId;
            FTables.NetworkName = std::move(nit->Name);
            FTables.NetworkStreams = std::move(nit->Streams);
        }
        break;
    case mpeg::TableMgt:
        if (auto pids = DecodeMgt(sections, FTableErrors))
        {
            std::lock_guard lock(FLock);
            FTables.MgtReceived = true;
            FTables.MgtTablePids = std::move(*pids);
        }
        break;
    case mpeg::TableTvct:
    case mpeg::TableCvct:
        if (auto vct = DecodeVct(sections, FTableErrors))
        {
            // Terrestrial and cable tables share one channel list, so the one decoded last is what
            // readers see.
            std::lock_guard lock(FLock);
            FTables.VctReceived = true;
            FTables.CableVct = vct->Cable;
            FTables.Channels = std::move(vct->Channels);
        }
        break;
    default:
        break;
    }
}

// The programs of a new association table: their maps are followed from now on, those of
// programs gone are forgotten (so they are read anew should the programs come back).
void TSTableCollector::ApplyPat(const PatTable& pat)
{
    std::vector<std::pair<int, int>> programs; // number, map PID
    for (const std::pair<int, int>& program : pat.Programs)
    {
        // The first entry for a number wins: program 1 on PID 0x100 and again on 0x200 keeps
        // 0x100. Testing this before the limit keeps duplicates out of the refused count.
        if (std::any_of(programs.begin(), programs.end(), [&](auto& q) { return q.first == program.first; }))
            continue;
        if (programs.size() >= MaxPrograms)
        {
            ++FRefusedTables;
            continue;
        }
        programs.push_back(program);
    }
    {
        std::lock_guard lock(FLock);
        std::vector<TSProgram> next;
        for (auto [number, pid] : programs)
        {
            // An unchanged program keeps the map already read. It has to: its sections are still
            // in FSubtables, so their next arrival is a repeat and would not be decoded again. The
            // pointer refers to the old list, which is therefore replaced only after the loop.
            const TSProgram* old = FTables.FindProgram(number);
            if (old && old->PmtPid == pid)
                next.push_back(*old);
            else
            {
                TSProgram p;
                p.Number = number;
                p.PmtPid = pid;
                next.push_back(p);
            }
        }
        FTables.PatReceived = true;
        FTables.TransportStreamId = pat.TransportStreamId;
        FTables.Programs = std::move(next);
    }

    std::set<std::pair<int, int>> maps;
    for (auto [number, pid] : programs)
    {
        // A program announced on a fixed table PID stays in the list but gets no map.
        const Role role = FPidRole[static_cast<std::size_t>(pid)];
        if (role == RoleNone || role == RolePmt) // a fixed table PID never carries a map
            maps.emplace(pid, number);
    }
    for (const std::pair<int, int>& map : FMaps)
        if (!maps.count(map))
        {
            const int pid = map.first;
            // The count drops only if something was erased, as an announced map that never arrived
            // took no place.
            if (FSubtables.erase({static_cast<uint16_t>(pid), mpeg::TablePmt, static_cast<uint16_t>(map.second)}))
                --FSubtableCount[static_cast<std::size_t>(pid)];
            // A PID shared by several programs is followed until the last of them has gone.
            const bool pidStays = std::any_of(maps.begin(), maps.end(), [&](auto& m) { return m.first == pid; });
            if (!pidStays)
                Unfollow(pid);
        }
    for (const std::pair<int, int>& map : maps)
        Follow(map.first, RolePmt);
    // Replaced only now, because the loop above compares with the previous set.
    FMaps = std::move(maps);
}

void TSTableCollector::OnEventSection(const uint8_t* s, std::size_t size)
{
    EventSectionHeader h;
    if (!(s[1] & 0x80) || s[6] > s[7] || !ReadEventSectionHeader(s, size, h))
    {
        ++FTableErrors;
        return;
    }
    if (!(s[5] & 0x01))
        return; // the next version, not yet in force
    auto service = FEvents.find(h.ServiceId);
    if (service == FEvents.end())
        service = FEvents.emplace(h.ServiceId, EventService{}).first;
    EventService& events = service->second;
    const bool presentFollowing = h.TableId == mpeg::TableEitPresentFollowing;
    // Each schedule table id has its own slot: 0x50 is slot 0, 0x53 is slot 3.
    std::unique_ptr<EventSubtable>& slot =
        presentFollowing ? events.PresentFollowing
                         : events.Schedule[static_cast<std::size_t>(h.TableId - mpeg::TableEitScheduleFirst)];
    if (!slot)
    {
        // The sub-tables of all services share the one limit of the event PID.
        if (!MaySubtable(mpeg::PidEit))
            return;
        slot = std::make_unique<EventSubtable>();
    }
    EventSubtable& sub = *slot;
    // Another stream or network under the same service id replaces the sub-table, like a version.
    bool replaced = false;
    if (sub.TransportStreamId != h.TransportStreamId || sub.OriginalNetworkId != h.OriginalNetworkId)
    {
        // Once cleared, the set may report the next section as a plain addition. This flag
        // remembers that older events were there and must leave the merged schedule; a negative
        // version means there were none.
        replaced = sub.Sections.Version() >= 0;
        sub.Sections.Clear();
        sub.TransportStreamId = h.TransportStreamId;
        sub.OriginalNetworkId = h.OriginalNetworkId;
    }
    // DVB divides a schedule into segments of eight sections that need not be full, so section 1
    // may be followed by section 8. The segment's last number lets the set tell such gaps from
    // missing sections.
    const SectionSet::Arrival arrival = sub.Sections.Add(s, size, h.SegmentLastSection);
    if (arrival == SectionSet::Arrival::Repeat)
        return;
    if (presentFollowing)
    {
        UpdatePresentFollowing(h.ServiceId, sub);
        return;
    }
    // UpdateSchedule turns this into a range of slots, so it must be set first and lie within the
    // schedule ids: 0x51 announces slots 0 and 1, and a stray 0x4E becomes 0x50, slot 0 alone.
    events.LastTableId = std::clamp<int>(h.LastTableId, mpeg::TableEitScheduleFirst, mpeg::TableEitScheduleLast);
    if (arrival == SectionSet::Arrival::Added && !replaced)
    {
        // Usually: one more section of the guide, whose events join those there.
        std::vector<TSEvent> added;
        ReadEventSectionEvents(s, size, added);
        UpdateSchedule(h.ServiceId, events, &added);
    }
    else
        UpdateSchedule(h.ServiceId, events, nullptr); // events went away: merge all anew
}

// Rebuilds the whole table from the sections there, so events of a replaced version disappear.
// With only one of two sections in, its events are already readable while Complete is still false.
void TSTableCollector::UpdatePresentFollowing(int service, const EventSubtable& sub)
{
    TSEventTable table;
    table.TableId = mpeg::TableEitPresentFollowing;
    table.TransportStreamId = sub.TransportStreamId;
    table.OriginalNetworkId = sub.OriginalNetworkId;
    table.Complete = sub.Sections.Complete();
    sub.Sections.ForEach(
        [&](const std::vector<uint8_t>& s) { ReadEventSectionEvents(s.data(), s.size(), table.Events); });
    std::lock_guard lock(FLock);
    FTables.PresentFollowing[service] = std::move(table);
}

// Merges the schedule of a service across its table ids: with added, those events join the
// schedule kept; without, it is merged again from every section there.
void TSTableCollector::UpdateSchedule(int service, const EventService& events, std::vector<TSEvent>* added)
{
    const EventSubtable* last = nullptr;
    bool complete = true;
    for (std::size_t k = 0; k < events.Schedule.size(); ++k)
    {
        const EventSubtable* sub = events.Schedule[k].get();
        // The schedule is complete when each announced slot has sections and each slot in use is
        // whole. With 0x52 as last table id and nothing in slot 1, it is not.
        const bool announced = static_cast<int>(k) <= events.LastTableId - mpeg::TableEitScheduleFirst;
        if (sub && sub->Sections.Version() >= 0)
        {
            last = sub;
            complete = complete && sub->Sections.Complete();
        }
        else if (announced)
            complete = false;
    }
    // The full merge reads every stored section, so it is done before taking the lock to keep
    // readers from waiting.
    std::vector<TSEvent> merged;
    if (!added)
        for (const auto& sub : events.Schedule)
            if (sub)
                sub->Sections.ForEach([&](const std::vector<uint8_t>& s) {
                    std::vector<TSEvent> read;
                    ReadEventSectionEvents(s.data(), s.size(), read);
                    for (TSEvent& ev : read)
                        AddScheduleEvent(merged, std::move(ev));
                });

    std::lock_guard lock(FLock);
    TSEventTable& table = FTables.Schedule[service];
    table.TableId = mpeg::TableEitScheduleFirst;
    if (last)
    {
        table.TransportStreamId = last->TransportStreamId;
        table.OriginalNetworkId = last->OriginalNetworkId;
    }
    table.Complete = complete;
    // Joining in place relies on the published list being sorted, which holds because its events
    // only ever come through AddScheduleEvent.
    if (added)
        for (TSEvent& ev : *added)
            AddScheduleEvent(table.Events, std::move(ev));
    else
        table.Events = std::move(merged);
}

void TSTableCollector::OnTimeSection(const uint8_t* s, std::size_t size)
{
    // The time and date table holds the time alone; the time offset table adds descriptors and a CRC.
    const bool tot = s[0] == mpeg::TableTot;
    // With a 3-byte header this asks for 8 bytes, or 14 for the time offset table, whose extra 6
    // are the descriptor length and the CRC.
    if (size < mpeg::SectionHeaderSize + UtcTimeSize + (tot ? 2 + mpeg::SectionCrcSize : 0))
    {
        ++FTableErrors;
        return;
    }
    const std::optional<int64_t> utc = mpeg::ReadUtcTime(s + mpeg::SectionHeaderSize);
    // An undefined time is no error and leaves the last known one standing.
    if (!utc)
        return;
    std::lock_guard lock(FLock);
    FTables.UtcTimeUnix = utc;
}
} // namespace media
