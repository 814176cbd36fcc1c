#pragma once
// Reads the tables of a transport stream: the program association and map tables, the DVB
// service, network, event and time tables and the ATSC master guide and virtual channel tables,
// decoded with libdvbpsi from the packets of their PIDs. Packets come in on one thread (Push);
// the tables are read on any other (Read), under one lock held only while a decoded table is
// stored or read.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "media/ts/TSTables.h"
#include "mpeg/MpegNumbers.h"

struct dvbpsi_s;
struct dvbpsi_pat_s;
struct dvbpsi_pmt_s;
struct dvbpsi_sdt_s;
struct dvbpsi_nit_s;
struct dvbpsi_eit_s;
struct dvbpsi_tot_s;
struct dvbpsi_atsc_mgt_s;
struct dvbpsi_atsc_vct_s;

namespace media
{
class TSTableCollector
{
public:
    TSTableCollector();
    ~TSTableCollector();
    TSTableCollector(const TSTableCollector&) = delete;
    TSTableCollector& operator=(const TSTableCollector&) = delete;

    // True for the PIDs whose packets Push wants.
    bool WantsPid(int pid) const { return FPidRole[static_cast<std::size_t>(pid & mpeg::MaxPid)] != RoleNone; }
    // One whole 188-byte packet of a PID that WantsPid.
    void Push(int pid, const uint8_t* packet);
    // Forgets every table and starts the decoders anew.
    void Reset();

    // Calls f with the tables, under the lock; f must not call back into the collector.
    template <class F>
    auto Read(F&& f) const
    {
        std::lock_guard lock(FLock);
        return f(static_cast<const TSTables&>(FTables));
    }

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
        RoleSi,
    };
    using Handle = std::unique_ptr<dvbpsi_s, void (*)(dvbpsi_s*)>;
    struct SiDecoder; // one demultiplexing handle of a fixed information PID
    struct PmtDecoder;

    void Start();
    void Stop();
    Handle NewHandle();

    static void OnPat(void* self, ::dvbpsi_pat_s* pat);
    static void OnPmt(void* decoder, ::dvbpsi_pmt_s* pmt);
    static void OnNewSubtable(dvbpsi_s* handle, uint8_t tableId, uint16_t extension, void* decoder);
    static void OnSdt(void* self, ::dvbpsi_sdt_s* sdt);
    static void OnNit(void* self, ::dvbpsi_nit_s* nit);
    static void OnEit(void* self, ::dvbpsi_eit_s* eit);
    static void OnTot(void* self, ::dvbpsi_tot_s* tot);
    static void OnMgt(void* self, ::dvbpsi_atsc_mgt_s* mgt);
    static void OnVct(void* self, ::dvbpsi_atsc_vct_s* vct);

    void FollowPrograms(const std::vector<std::pair<int, int>>& programs);

    mutable std::mutex FLock;
    TSTables FTables; // guarded by FLock

    // Decoder state: touched by the pushing thread only.
    std::array<Role, mpeg::MaxPid + 1> FPidRole{};
    Handle FPat;
    std::vector<std::unique_ptr<SiDecoder>> FSiDecoders;
    std::vector<std::unique_ptr<PmtDecoder>> FPmtDecoders;
    std::map<int, std::vector<PmtDecoder*>> FPmtByPid;
    // Schedule events per service and table id, merged into FTables.Schedule.
    std::map<int, std::map<int, std::vector<TSEvent>>> FScheduleParts;

    std::atomic<uint64_t> FTableErrors{0};
    std::atomic<uint64_t> FRefusedTables{0};
};
} // namespace media
