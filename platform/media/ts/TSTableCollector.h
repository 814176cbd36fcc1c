#pragma once
// Reads the tables of a transport stream: the program association and map tables, the DVB
// service, network, event and time tables and the ATSC master guide and virtual channel tables.
// Sections are cut from the packets and their CRC checked here (SectionAssembler); each sub-table
// keeps the sections of its version (SectionSet), so a section that comes round again costs a
// compare. A new section of an event table is read at once and its events merged into the guide;
// the other tables are decoded by libdvbpsi (TableDecoders) once all their sections are there.
// Packets come in on one thread (Push); the tables are read on any other (Read), under one lock
// held only while a decoded table is stored or read.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "media/ts/SectionAssembler.h"
#include "media/ts/SectionSet.h"
#include "media/ts/TSTables.h"
#include "mpeg/MpegNumbers.h"

namespace media
{
struct PatTable;

class TSTableCollector : private SectionAssembler::Sink
{
public:
    TSTableCollector();
    ~TSTableCollector();
    TSTableCollector(const TSTableCollector&) = delete;
    TSTableCollector& operator=(const TSTableCollector&) = delete;

    // True for the PIDs whose packets Push wants.
    bool WantsPid(int pid) const { return FAssemblers[static_cast<std::size_t>(pid & mpeg::MaxPid)] != nullptr; }
    // One whole 188-byte packet of a PID that WantsPid.
    void Push(int pid, const uint8_t* packet)
    {
        FAssemblers[static_cast<std::size_t>(pid & mpeg::MaxPid)]->Push(packet, *this);
    }
    // Forgets every table and section and starts anew.
    void Reset();

    // Calls f with the tables, under the lock; f must not call back into the collector.
    template <class F>
    auto Read(F&& f) const
    {
        std::lock_guard lock(FLock);
        return f(static_cast<const TSTables&>(FTables));
    }

    // Sections dropped (CRC, lengths, syntax, cut by damage).
    uint64_t TableErrors() const { return FTableErrors.load(); }
    uint64_t RefusedTables() const { return FRefusedTables.load(); }

    // How many sub-tables (table id + extension) one PID may follow, and how many program maps.
    static constexpr std::size_t MaxSubtablesPerPid = 4096;
    static constexpr std::size_t MaxPrograms = 1024;

private:
    enum Role : uint8_t
    {
        RoleNone,
        RolePat,
        RolePmt,
        RoleNit,
        RoleSdt,
        RoleEit,
        RoleTime,
        RolePsip,
    };
    // A sub-table of the tables libdvbpsi decodes.
    struct SubtableKey
    {
        uint16_t Pid = 0;
        uint8_t TableId = 0;
        uint16_t Extension = 0;
        bool operator==(const SubtableKey&) const = default;
    };
    struct SubtableKeyHash
    {
        std::size_t operator()(const SubtableKey& k) const
        {
            return (std::size_t{k.Pid} << 24) ^ (std::size_t{k.TableId} << 16) ^ k.Extension;
        }
    };
    // An event sub-table of one service: its stream and network and its sections.
    struct EventSubtable
    {
        int TransportStreamId = -1;
        int OriginalNetworkId = -1;
        SectionSet Sections;
    };
    struct EventService
    {
        std::unique_ptr<EventSubtable> PresentFollowing;
        std::array<std::unique_ptr<EventSubtable>, mpeg::TableEitScheduleLast - mpeg::TableEitScheduleFirst + 1>
            Schedule;
        int LastTableId = mpeg::TableEitScheduleFirst; // of the schedule, as its sections say
    };

    bool Holds(int pid, const uint8_t* section, std::size_t size) override;
    void OnSection(int pid, const uint8_t* section, std::size_t size) override;
    void OnLongTable(int pid, Role role, const uint8_t* section, std::size_t size);
    void OnEventSection(const uint8_t* section, std::size_t size);
    void OnTimeSection(const uint8_t* section, std::size_t size);
    // Decodes a whole sub-table and stores what it says.
    void Decode(const SubtableKey& key, const SectionSet& sections);
    void ApplyPat(const PatTable& pat);
    void UpdatePresentFollowing(int service, const EventSubtable& sub);
    void UpdateSchedule(int service, const EventService& events, std::vector<TSEvent>* added);
    // Starts or stops cutting a PID's sections.
    void Follow(int pid, Role role);
    void Unfollow(int pid);
    // Counts a new sub-table of a PID; false (and counted as refused) past the limit.
    bool MaySubtable(int pid);
    void Start();

    mutable std::mutex FLock;
    TSTables FTables; // guarded by FLock

    // Section state: touched by the pushing thread only.
    std::array<std::unique_ptr<SectionAssembler>, mpeg::MaxPid + 1> FAssemblers;
    std::array<Role, mpeg::MaxPid + 1> FPidRole{};
    std::array<uint16_t, mpeg::MaxPid + 1> FSubtableCount{};
    std::unordered_map<SubtableKey, SectionSet, SubtableKeyHash> FSubtables;
    std::set<std::pair<int, int>> FMaps;           // map PID and program number of each program followed
    std::unordered_map<int, EventService> FEvents; // by service id

    std::atomic<uint64_t> FTableErrors{0};
    std::atomic<uint64_t> FRefusedTables{0};
};
} // namespace media
