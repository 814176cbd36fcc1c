/*
 * Takes samples of transport stream bytes, cuts them into packets, checks each header, and passes
 * a good packet to the outputs subscribed to its PID and, if the tables want that PID, to the
 * table parser. After each sample the video and audio PIDs of the first programme go to the router
 * for the outputs that follow it. Feeding and Reset exclude each other through FFeedLock. The
 * table getters look up one entry inside FTables.Read and copy the answer out there; an unknown
 * entry gives E_INVALIDARG in some of them and a neutral value with S_OK in others.
 */
#include "media/ts/TSDemuxer.h"

#include <ctime>

#include "com/ObjectMap.h"
#include "com/Property.h"
#include "media/ts/TSDemuxerOutput.h"
#include "mpeg/MpegNumbers.h"

using media::TSChannel;
using media::TSEvent;
using media::TSEventTable;
using media::TSProgram;
using media::TSService;
using media::TSTables;

QEL_OBJECT_ENTRY_AUTO(CLSID_CTSDemuxer, CTSDemuxer);

static_assert(sizeof(std::time_t) >= 8, "event times from 2038-01-19 03:14:08 on need a 64-bit time_t");

namespace
{
// VARIANT_TRUE is -1, not 1, so a bool cannot simply be cast.
VARIANT_BOOL Flag(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT PutText(BSTR* out, const std::string& text)
{
    *out = com::StringToBstr(text);
    // A null BSTR is a valid empty string, so null means out of memory only when there was text to
    // copy.
    return *out || text.empty() ? S_OK : E_OUTOFMEMORY;
}

// Negative positions are refused before the cast, which would turn them into huge indexes. The
// pointer leads into t, so it may be used only inside the Read callback that supplied t.
const TSProgram* ProgramAt(const TSTables& t, LONG n)
{
    return n >= 0 && static_cast<std::size_t>(n) < t.Programs.size() ? &t.Programs[static_cast<std::size_t>(n)]
                                                                     : nullptr;
}

// The service table of the stream a DVB service member names: -1 or the id of the stream
// received for the stream received, else another stream's.
const media::TSServiceTable* ServiceTable(const TSTables& t, LONG stream)
{
    // Once the table of the received stream is in, its own stream id decides and
    // t.TransportStreamId is no longer compared; an id that matches only the latter is looked up
    // among the other streams. Before that, t.TransportStreamId names the received stream and the
    // answer is null.
    if (stream == -1 || (t.SdtActualReceived && stream == t.SdtActual.TransportStreamId) ||
        (!t.SdtActualReceived && stream == t.TransportStreamId))
        return t.SdtActualReceived ? &t.SdtActual : nullptr;
    auto it = t.SdtOther.find(stream);
    return it == t.SdtOther.end() ? nullptr : &it->second;
}

const TSService* FindService(const TSTables& t, LONG stream, LONG id)
{
    const media::TSServiceTable* table = ServiceTable(t, stream);
    if (!table)
        return nullptr;
    auto it = table->Services.find(id);
    return it == table->Services.end() ? nullptr : &it->second;
}

// Wider than the test in ServiceTable: either of the two known ids counts as the received stream,
// even when they differ.
bool IsActualStream(const TSTables& t, LONG stream)
{
    return stream == -1 || stream == t.TransportStreamId ||
           (t.SdtActualReceived && stream == t.SdtActual.TransportStreamId);
}

// t1 only chooses between the present/following and the schedule tables: any id in the schedule
// range finds the same entry, and the stored TableId is not compared. t2 must match the stream of
// the table unless it is -1.
const TSEventTable* FindEventTable(const TSTables& t, LONG t1, LONG t2, LONG id)
{
    const std::map<int, TSEventTable>* tables = nullptr;
    if (t1 == mpeg::TableEitPresentFollowing)
        tables = &t.PresentFollowing;
    else if (t1 >= mpeg::TableEitScheduleFirst && t1 <= mpeg::TableEitScheduleLast)
        tables = &t.Schedule;
    else
        return nullptr;
    auto it = tables->find(id);
    if (it == tables->end())
        return nullptr;
    if (t2 != -1 && t2 != it->second.TransportStreamId)
        return nullptr;
    return &it->second;
}

// Without a table all three ids are -1. Passed on to the event getters, a t1 of -1 finds no table,
// so the count is 0 and the other getters return E_INVALIDARG.
void TableIds(const TSEventTable* table, LONG* t1, LONG* t2, LONG* t3)
{
    *t1 = table ? table->TableId : -1;
    *t2 = table ? table->TransportStreamId : -1;
    *t3 = table ? table->OriginalNetworkId : -1;
}
} // namespace

CTSDemuxer::CTSDemuxer() : FRouter(std::make_shared<media::PidRouter>())
{
    // -1 means that no counter was seen on the PID yet. 0 would be a real counter value and could
    // make the first packet look like a gap.
    FLastCc.fill(-1);
}

// Starts a new stream while the outputs, their sinks and their PIDs stay as they are. Following
// outputs keep the old PIDs until a first programme is known again. FFirstProgramPids is emptied
// so that this next set is sent to the router even if it equals the old one.
HRESULT STDMETHODCALLTYPE CTSDemuxer::Reset()
{
    std::lock_guard lock(FFeedLock);
    FSplitter.Reset();
    FTables.Reset();
    FLastCc.fill(-1);
    FFirstProgramPids.clear();
    for (auto* counter : {&FPackets, &FSyncLosses, &FSkippedBytes, &FTransportErrors, &FContinuityErrors, &FBadPackets})
        *counter = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::CreateOutput(IUnknown** output)
{
    if (!output)
        return E_POINTER;
    *output = nullptr;
    ComObject<media::TSDemuxerOutput>* object = nullptr;
    const HRESULT hr = ComObject<media::TSDemuxerOutput>::CreateInstance(&object);
    if (FAILED(hr))
        return hr;
    // The output gets its router before the caller gets the output, so it cannot be used
    // unattached.
    object->Attach(FRouter);
    return object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(output));
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::SendData(IUnknown* sample)
{
    if (!sample)
        return E_POINTER;
    ITSDemuxerSample* bytes = nullptr;
    if (FAILED(sample->QueryInterface(IID_ITSDemuxerSample, reinterpret_cast<void**>(&bytes))) || !bytes)
        return E_INVALIDARG;
    const BYTE* data = nullptr;
    LONG size = 0;
    HRESULT hr = bytes->GetSampleBytes(&data, &size);
    if (SUCCEEDED(hr))
    {
        // An empty sample is accepted even with a null pointer; SendBytes then returns at once.
        if (size < 0 || (size > 0 && !data))
            hr = E_INVALIDARG;
        else
        {
            SendBytes(data, static_cast<std::size_t>(size));
            hr = S_OK;
        }
    }
    // The bytes belong to the sample, so the interface is released only after SendBytes is done
    // with them. Every path after the successful query comes through here.
    bytes->Release();
    return hr;
}

// Locks are taken in the order FFeedLock, then the router's lock inside Feed. The counts of a
// sample are gathered in locals and added to the members at the end, so GetCounters sees nothing
// of a sample still being fed.
void CTSDemuxer::SendBytes(const BYTE* data, std::size_t size)
{
    if (!data || size == 0)
        return;
    std::lock_guard lock(FFeedLock);
    media::TSPacketSplitter::Counts split;
    PacketCounts counts;
    {
        // This scope must close before FollowFirstProgram. The end of the feed delivers the staged
        // packets and releases the router's lock, which SetFollowedPids takes again; the mutex is
        // not recursive, so calling it inside the scope would deadlock.
        media::PidRouter::Feed feed(*FRouter);
        FSplitter.Split(data, size, split, [&](const uint8_t* packet) { ProcessPacket(packet, feed, counts); });
    }
    FollowFirstProgram();
    FPackets += counts.Packets;
    FTransportErrors += counts.TransportErrors;
    FContinuityErrors += counts.ContinuityErrors;
    FBadPackets += counts.BadPackets;
    FSyncLosses += split.SyncLosses;
    FSkippedBytes += split.SkippedBytes;
}

// Collects the video and audio PIDs of the first programme once its map is there. With video on
// 0x100, audio on 0x101 and a stream of another kind on 0x102, the outputs follow 0x100 and 0x101.
// Runs under FFeedLock, which guards FFirstProgramPids.
void CTSDemuxer::FollowFirstProgram()
{
    std::vector<int> pids = FTables.Read([](const media::TSTables& t) {
        std::vector<int> streams;
        if (!t.Programs.empty() && t.Programs.front().MapReceived)
            for (const media::TSElementaryStream& s : t.Programs.front().Streams)
                if (s.Kind == TS_STREAM_VIDEO || s.Kind == TS_STREAM_AUDIO)
                    streams.push_back(s.Pid);
        return streams;
    });
    // An empty list leaves the last followed set in force, so outputs do not go silent while a map
    // is awaited. An unchanged list is not sent, which spares rebuilding the routes after every
    // sample.
    if (pids.empty() || pids == FFirstProgramPids)
        return;
    FFirstProgramPids = pids;
    // Takes effect with the next sample: the packets of this one, including those that brought the
    // map, are already routed.
    FRouter->SetFollowedPids(pids);
}

void CTSDemuxer::ProcessPacket(const uint8_t* p, media::PidRouter::Feed& feed, PacketCounts& counts)
{
    ++counts.Packets;
    // In a damaged packet even the PID may be wrong, so it is dropped before anything else is
    // read. FLastCc is not advanced either: after counter 5, a damaged 6 and a good 7, one
    // transport error and one continuity error are counted.
    if (p[1] & 0x80)
    {
        ++counts.TransportErrors;
        return;
    }
    // The PID has 13 bits: 0x41 and 0x00 in bytes 1 and 2 give 0x100, the high bits being flags.
    // It cannot exceed 0x1FFF, which keeps it a valid index for FLastCc and for the router,
    // neither of which checks it.
    const int pid = ((p[1] & 0x1F) << 8) | p[2];
    const int control = (p[3] >> 4) & 0x3;
    const int cc = p[3] & 0x0F;
    if (control == 0)
    {
        ++counts.BadPackets; // reserved value
        return;
    }
    bool discontinuity = false;
    if (control & 0x2)
    {
        const int length = p[4];
        // Of 188 bytes, 4 are header and 1 is this length, which leaves 183. When a payload
        // follows too, it needs at least one byte, so the limit is 182.
        if (length > (control == 0x3 ? 182 : 183))
        {
            ++counts.BadPackets;
            return;
        }
        // The flags byte exists only when the length is not 0; otherwise p[5] is already payload
        // or the like.
        discontinuity = length > 0 && (p[5] & 0x80);
    }
    // Null packets carry no meaningful counter, and packets without payload do not advance it, so
    // neither is checked. The counter wraps at 16: 0 after 15 is in order, while 2 after 15 counts
    // one error, however many packets were lost. An announced discontinuity is accepted and its
    // counter becomes the new base.
    if (pid != mpeg::PidNull && (control & 0x1))
    {
        int8_t& last = FLastCc[static_cast<std::size_t>(pid)];
        // A repeated counter marks a duplicate packet, which is allowed once.
        if (last >= 0 && !discontinuity && cc != last && cc != ((last + 1) & 0x0F))
            ++counts.ContinuityErrors;
        last = static_cast<int8_t>(cc);
    }
    // A packet after a gap and a duplicate are still passed on; only those returned above are held
    // back.
    feed.Route(pid, p);
    if (FTables.WantsPid(pid))
        FTables.Push(pid, p);
}

// ---- program tables

HRESULT STDMETHODCALLTYPE CTSDemuxer::IsComplete(VARIANT_BOOL* complete)
{
    if (!complete)
        return E_POINTER;
    *complete = FTables.Read([](const TSTables& t) {
        // Without a PAT nothing is known, so the answer is false; a received PAT that lists no
        // programmes counts as complete.
        if (!t.PatReceived)
            return VARIANT_FALSE;
        for (const TSProgram& p : t.Programs)
            if (!p.MapReceived)
                return VARIANT_FALSE;
        return VARIANT_TRUE;
    });
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetTransportStreamId(LONG* id)
{
    return com::Out(id, FTables.Read([](const TSTables& t) { return t.TransportStreamId; }));
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetProgramCount(LONG* count)
{
    return com::Out(count, FTables.Read([](const TSTables& t) { return t.Programs.size(); }));
}

// Shared path of getters that copy one field: find picks the entry or null, and get copies the
// field and may still refuse it by returning false. *out is zeroed first, so it holds 0 when no
// entry is found, and a get may add to it without setting it.
template <class Find, class T, class F>
HRESULT CTSDemuxer::ReadEntry(Find&& find, T* out, F&& get)
{
    if (!out)
        return E_POINTER;
    *out = T{};
    return FTables.Read([&](const TSTables& t) {
        const auto* entry = find(t);
        return entry && get(*entry, *out) ? S_OK : E_INVALIDARG;
    });
}

// Looks the programme up by its id, where GetProgramNumber and GetPmtPid take a position in the
// list.
template <class T, class F>
HRESULT CTSDemuxer::ReadProgram(LONG id, T* out, F&& get)
{
    return ReadEntry([id](const TSTables& t) { return t.FindProgram(id); }, out, std::forward<F>(get));
}

// Turns a position from 0 to the programme count less one into the number that identifies the
// programme.
HRESULT STDMETHODCALLTYPE CTSDemuxer::GetProgramNumber(LONG n, LONG* id)
{
    return ReadEntry([n](const TSTables& t) { return ProgramAt(t, n); }, id,
                     [](const TSProgram& p, LONG& out) {
                         out = p.Number;
                         return true;
                     });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetPmtPid(LONG n, LONG* pid)
{
    return ReadEntry([n](const TSTables& t) { return ProgramAt(t, n); }, pid,
                     [](const TSProgram& p, LONG& out) {
                         out = p.PmtPid;
                         return true;
                     });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::IsProgramComplete(LONG id, VARIANT_BOOL* complete)
{
    return ReadProgram(id, complete, [](const TSProgram& p, VARIANT_BOOL& out) {
        out = Flag(p.MapReceived);
        return true;
    });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetPcrPid(LONG id, LONG* pid)
{
    return ReadProgram(id, pid, [](const TSProgram& p, LONG& out) {
        out = p.PcrPid;
        return true;
    });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetStreamCount(LONG id, LONG* count)
{
    return ReadProgram(id, count, [](const TSProgram& p, LONG& out) {
        out = static_cast<LONG>(p.Streams.size());
        return true;
    });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetStreamType(LONG id, LONG stream, LONG* kind)
{
    return ReadProgram(id, kind, [stream](const TSProgram& p, LONG& out) {
        // stream is a position among all streams of the programme, whatever their kind. Refusing
        // it here makes ReadEntry return E_INVALIDARG.
        if (stream < 0 || static_cast<std::size_t>(stream) >= p.Streams.size())
            return false;
        out = p.Streams[static_cast<std::size_t>(stream)].Kind;
        return true;
    });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetStreamPid(LONG id, LONG stream, LONG* pid)
{
    return ReadProgram(id, pid, [stream](const TSProgram& p, LONG& out) {
        if (stream < 0 || static_cast<std::size_t>(stream) >= p.Streams.size())
            return false;
        out = p.Streams[static_cast<std::size_t>(stream)].Pid;
        return true;
    });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetAudioStreamCount(LONG id, LONG* count)
{
    return ReadProgram(id, count, [](const TSProgram& p, LONG& out) {
        // Adds up from the 0 that ReadEntry has put into out.
        for (const auto& stream : p.Streams)
            out += stream.Kind == TS_STREAM_AUDIO ? 1 : 0;
        return true;
    });
}

// audio counts audio streams only, unlike the position taken by GetStreamType. The name given is
// the stream's language. The text is copied inside Read and turned into a BSTR afterwards, so
// nothing from the tables is used outside the callback.
HRESULT STDMETHODCALLTYPE CTSDemuxer::GetAudioStreamName(LONG id, LONG audio, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    std::string text;
    const HRESULT hr = FTables.Read([&](const TSTables& t) {
        const TSProgram* p = t.FindProgram(id);
        if (!p || audio < 0)
            return E_INVALIDARG;
        LONG index = 0;
        for (const auto& s : p->Streams)
            if (s.Kind == TS_STREAM_AUDIO && index++ == audio)
            {
                text = s.Language;
                return S_OK;
            }
        return E_INVALIDARG;
    });
    return FAILED(hr) ? hr : PutText(name, text);
}

// ---- DVB service information

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetStreamIds(LONG* transportStreamId, LONG* originalNetworkId)
{
    if (!transportStreamId || !originalNetworkId)
        return E_POINTER;
    // Until the service table of the received stream is in, the stream id comes from
    // t.TransportStreamId and the network id is -1.
    FTables.Read([&](const TSTables& t) {
        *transportStreamId = t.SdtActualReceived ? t.SdtActual.TransportStreamId : t.TransportStreamId;
        *originalNetworkId = t.SdtActualReceived ? t.SdtActual.OriginalNetworkId : -1;
        return 0;
    });
    return S_OK;
}

// Searches the streams listed by the network table for this pair of ids. If the pair is not there,
// the original network id is given instead with S_FALSE, which still passes SUCCEEDED; a caller
// that must know the difference has to compare with S_OK.
HRESULT STDMETHODCALLTYPE CTSDemuxer::GetNetworkId(LONG transportStreamId, LONG originalNetworkId, LONG* networkId)
{
    if (!networkId)
        return E_POINTER;
    return FTables.Read([&](const TSTables& t) {
        if (t.NitReceived)
            for (const auto& s : t.NetworkStreams)
                if (s.TransportStreamId == transportStreamId && s.OriginalNetworkId == originalNetworkId)
                {
                    *networkId = t.NetworkId;
                    return S_OK;
                }
        *networkId = originalNetworkId;
        return S_FALSE;
    });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::IsServiceTableComplete(VARIANT_BOOL* complete)
{
    if (!complete)
        return E_POINTER;
    *complete = FTables.Read([](const TSTables& t) { return Flag(t.SdtActualReceived); });
    return S_OK;
}

// True when the service description announces a schedule or when one has already arrived. Received
// schedules are found by service id alone, so they count only if the caller means the received
// stream; the same id on another stream would otherwise match by accident.
HRESULT STDMETHODCALLTYPE CTSDemuxer::HasScheduleTable(LONG stream, LONG id, VARIANT_BOOL* has)
{
    if (!has)
        return E_POINTER;
    *has = FTables.Read([&](const TSTables& t) {
        const TSService* s = FindService(t, stream, id);
        return Flag((s && s->ScheduleFlag) || (IsActualStream(t, stream) && t.Schedule.count(id)));
    });
    return S_OK;
}

// Same two sources as HasScheduleTable, for the present/following events.
HRESULT STDMETHODCALLTYPE CTSDemuxer::HasPresentTable(LONG stream, LONG id, VARIANT_BOOL* has)
{
    if (!has)
        return E_POINTER;
    *has = FTables.Read([&](const TSTables& t) {
        const TSService* s = FindService(t, stream, id);
        return Flag((s && s->PresentFollowingFlag) || (IsActualStream(t, stream) && t.PresentFollowing.count(id)));
    });
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::IsScrambled(LONG stream, LONG id, VARIANT_BOOL* scrambled)
{
    if (!scrambled)
        return E_POINTER;
    *scrambled = FTables.Read([&](const TSTables& t) {
        // The service description says so; without one, conditional access in the program map.
        if (const TSService* s = FindService(t, stream, id))
            return Flag(s->FreeCaMode);
        // Reached only when no service description is found: a clear FreeCaMode there has already
        // answered false, even if the map has a conditional access descriptor. Program maps are
        // known for the received stream only, so other streams give false.
        const TSProgram* p = IsActualStream(t, stream) ? t.FindProgram(id) : nullptr;
        return Flag(p && p->HasCaDescriptor);
    });
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetServiceType(LONG stream, LONG id, LONG* type)
{
    if (!type)
        return E_POINTER;
    *type = FTables.Read([&](const TSTables& t) {
        const TSService* s = FindService(t, stream, id);
        // An unknown service gives type 0 with S_OK, not an error.
        return static_cast<LONG>(s ? s->Type : 0);
    });
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetProviderName(LONG stream, LONG id, BSTR* name)
{
    if (!name)
        return E_POINTER;
    const std::string text = FTables.Read([&](const TSTables& t) {
        const TSService* s = FindService(t, stream, id);
        // The text Unknown stands for a service not found; one that is found but has an empty
        // provider gives an empty string.
        return s ? s->Provider : std::string("Unknown");
    });
    return PutText(name, text);
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetServiceName(LONG stream, LONG id, BSTR* name)
{
    if (!name)
        return E_POINTER;
    const std::string text = FTables.Read([&](const TSTables& t) {
        const TSService* s = FindService(t, stream, id);
        return s ? s->Name : std::string("Unknown");
    });
    return PutText(name, text);
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetPresentTableIds(LONG id, LONG* t1, LONG* t2, LONG* t3)
{
    if (!t1 || !t2 || !t3)
        return E_POINTER;
    FTables.Read([&](const TSTables& t) {
        // The -1 accepts a table of whichever stream, and the ids handed back are those stored in
        // the table.
        TableIds(FindEventTable(t, mpeg::TableEitPresentFollowing, -1, id), t1, t2, t3);
        return 0;
    });
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetScheduleTableIds(LONG id, LONG* t1, LONG* t2, LONG* t3)
{
    if (!t1 || !t2 || !t3)
        return E_POINTER;
    FTables.Read([&](const TSTables& t) {
        // The first schedule id only selects the schedule tables; the t1 handed back is the
        // table's own id and may be another one.
        TableIds(FindEventTable(t, mpeg::TableEitScheduleFirst, -1, id), t1, t2, t3);
        return 0;
    });
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetEventCount(LONG t1, LONG t2, LONG id, LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = FTables.Read([&](const TSTables& t) {
        const TSEventTable* table = FindEventTable(t, t1, t2, id);
        // A table not received and a table without events both give 0.
        return static_cast<LONG>(table ? table->Events.size() : 0);
    });
    return S_OK;
}

// Finds the event at a position in the table and returns whatever f returns, so f can answer
// S_FALSE or an error of its own. f runs inside Read, and its reference to the event must not be
// kept.
template <class F>
HRESULT CTSDemuxer::WithEvent(LONG t1, LONG t2, LONG id, LONG event, F&& f)
{
    return FTables.Read([&](const TSTables& t) {
        const TSEventTable* table = FindEventTable(t, t1, t2, id);
        if (!table || event < 0 || static_cast<std::size_t>(event) >= table->Events.size())
            return E_INVALIDARG;
        return f(table->Events[static_cast<std::size_t>(event)]);
    });
}

// The outputs are set to zeros and UTC before the lookup, so they are defined for an unknown event
// and for S_FALSE too.
HRESULT STDMETHODCALLTYPE CTSDemuxer::GetEventStart(LONG t1, LONG t2, LONG id, LONG event, LONG* year, LONG* month,
                                                    LONG* day, LONG* hour, LONG* minute, LONG* second,
                                                    VARIANT_BOOL* utc)
{
    if (!year || !month || !day || !hour || !minute || !second || !utc)
        return E_POINTER;
    *year = *month = *day = *hour = *minute = *second = 0;
    *utc = VARIANT_TRUE;
    return WithEvent(t1, t2, id, event, [&](const TSEvent& e) {
        if (!e.StartUnix)
            return S_FALSE; // the table leaves the start undefined
        const std::time_t start = static_cast<std::time_t>(*e.StartUnix);
        std::tm tm{};
        // gmtime_r fills the caller's tm, where gmtime would share one between threads. tm counts
        // years from 1900 and months from 0: for 1700000000 it holds 123 and 10, which become 2023
        // and 11, and the full time is 14 November 2023, 22:13:20.
        if (!gmtime_r(&start, &tm))
            return E_FAIL;
        *year = tm.tm_year + 1900;
        *month = tm.tm_mon + 1;
        *day = tm.tm_mday;
        *hour = tm.tm_hour;
        *minute = tm.tm_min;
        *second = tm.tm_sec;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetEventDuration(LONG t1, LONG t2, LONG id, LONG event, LONG* hours,
                                                       LONG* minutes, LONG* seconds)
{
    if (!hours || !minutes || !seconds)
        return E_POINTER;
    *hours = *minutes = *seconds = 0;
    // 5430 seconds give 1 hour, 90 % 60 = 30 minutes and 30 seconds. Hours are not wrapped into
    // days, so a duration of 25 hours gives 25.
    return WithEvent(t1, t2, id, event, [&](const TSEvent& e) {
        *hours = e.DurationSeconds / 3600;
        *minutes = e.DurationSeconds / 60 % 60;
        *seconds = e.DurationSeconds % 60;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetEventTitle(LONG t1, LONG t2, LONG id, LONG event, BSTR* title)
{
    if (!title)
        return E_POINTER;
    *title = nullptr;
    std::string text;
    const HRESULT hr = WithEvent(t1, t2, id, event, [&](const TSEvent& e) {
        // Only the first text is used. An event without texts is no error: the title stays empty
        // and the result is S_OK.
        if (!e.Texts.empty())
            text = e.Texts.front().Title;
        return S_OK;
    });
    return FAILED(hr) ? hr : PutText(title, text);
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetEventDescription(LONG t1, LONG t2, LONG id, LONG event, BSTR* description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    std::string text;
    // Takes the same first text as GetEventTitle, so title and description are in one language.
    const HRESULT hr = WithEvent(t1, t2, id, event, [&](const TSEvent& e) {
        if (!e.Texts.empty())
            text = e.Texts.front().Description;
        return S_OK;
    });
    return FAILED(hr) ? hr : PutText(description, text);
}

// language is a position in the texts of the event. Position 0 names the language of what
// GetEventTitle and GetEventDescription return.
HRESULT STDMETHODCALLTYPE CTSDemuxer::GetEventLanguage(LONG t1, LONG t2, LONG id, LONG event, LONG language, BSTR* code)
{
    if (!code)
        return E_POINTER;
    *code = nullptr;
    std::string text;
    const HRESULT hr = WithEvent(t1, t2, id, event, [&](const TSEvent& e) {
        if (language < 0 || static_cast<std::size_t>(language) >= e.Texts.size())
            return language == 0 ? S_OK : E_INVALIDARG; // an event without texts has no language
        text = e.Texts[static_cast<std::size_t>(language)].Language;
        return S_OK;
    });
    return FAILED(hr) ? hr : PutText(code, text);
}

// ---- ATSC channels

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetChannelCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = FTables.Read([](const TSTables& t) { return static_cast<LONG>(t.Channels.size()); });
    return S_OK;
}

namespace
{
// Same bounds rule as ProgramAt: null for a negative position or one past the end, and valid only
// inside the Read callback.
const TSChannel* ChannelAt(const TSTables& t, LONG n)
{
    return n >= 0 && static_cast<std::size_t>(n) < t.Channels.size() ? &t.Channels[static_cast<std::size_t>(n)]
                                                                     : nullptr;
}
} // namespace

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetChannelName(LONG n, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    std::string text;
    const HRESULT hr = FTables.Read([&](const TSTables& t) {
        const TSChannel* c = ChannelAt(t, n);
        if (!c)
            return E_INVALIDARG;
        text = c->Name;
        return S_OK;
    });
    return FAILED(hr) ? hr : PutText(name, text);
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::IsChannelScrambled(LONG n, VARIANT_BOOL* scrambled)
{
    return ReadEntry([n](const TSTables& t) { return ChannelAt(t, n); }, scrambled,
                     [](const TSChannel& c, VARIANT_BOOL& out) {
                         out = Flag(c.AccessControlled);
                         return true;
                     });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetChannelServiceType(LONG n, LONG* type)
{
    return ReadEntry([n](const TSTables& t) { return ChannelAt(t, n); }, type,
                     [](const TSChannel& c, LONG& out) {
                         out = c.ServiceType;
                         return true;
                     });
}

// Does not use ReadEntry because its get sees only the channel, while the fallback needs the
// programmes as well. If neither source names a PID, the result is 0 with S_OK.
HRESULT STDMETHODCALLTYPE CTSDemuxer::GetChannelPcrPid(LONG n, LONG* pid)
{
    if (!pid)
        return E_POINTER;
    *pid = 0;
    return FTables.Read([&](const TSTables& t) {
        const TSChannel* c = ChannelAt(t, n);
        if (!c)
            return E_INVALIDARG;
        // The service location descriptor names it; without one, the channel's program map.
        *pid = c->PcrPid;
        if (*pid == 0)
            if (const TSProgram* p = t.FindProgram(c->ProgramNumber))
                *pid = p->PcrPid;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CTSDemuxer::GetCounters(TSDemuxerCounters* counters)
{
    if (!counters)
        return E_POINTER;
    // The values are read one after another without FFeedLock, so a sample finishing meanwhile may
    // show in some of them and not yet in others. The last two come from FTables, which keeps its
    // own counts.
    counters->Packets = FPackets;
    counters->SyncLosses = FSyncLosses;
    counters->SkippedBytes = FSkippedBytes;
    counters->TransportErrors = FTransportErrors;
    counters->ContinuityErrors = FContinuityErrors;
    counters->BadPackets = FBadPackets;
    counters->TableErrors = FTables.TableErrors();
    counters->RefusedTables = FTables.RefusedTables();
    return S_OK;
}
