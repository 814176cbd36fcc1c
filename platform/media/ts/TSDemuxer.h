#pragma once
// The transport-stream demultiplexer component (class CTSDemuxer): cuts the received samples
// into packets, routes the packets of chosen PIDs to its outputs and reads the program, DVB and
// ATSC tables of the stream, which its table interfaces answer from.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "com/ComObject.h"
#include "media/ts/PidRouter.h"
#include "media/ts/TSDemuxerInterfaces.h"
#include "media/ts/TSPacketSplitter.h"
#include "media/ts/TSTableCollector.h"
#include "mpeg/MpegNumbers.h"

class CTSDemuxer : public ComObjectRoot,
                   public ITSDemuxer,
                   public IPEGInfo,
                   public IDVBInfo,
                   public IATSCInfo,
                   public ITSDemuxerStatistics
{
public:
    using Interfaces = InterfaceList<ITSDemuxer, IPEGInfo, IDVBInfo, IATSCInfo, ITSDemuxerStatistics>;

    CTSDemuxer();

    // The stream itself, as SendData takes it from a sample.
    void SendBytes(const BYTE* data, std::size_t size);

    // ITSDemuxer
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE CreateOutput(IUnknown** output) override;
    HRESULT STDMETHODCALLTYPE SendData(IUnknown* sample) override;

    // IPEGInfo
    HRESULT STDMETHODCALLTYPE IsComplete(VARIANT_BOOL* complete) override;
    HRESULT STDMETHODCALLTYPE GetTransportStreamId(LONG* id) override;
    HRESULT STDMETHODCALLTYPE GetProgramCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetProgramNumber(LONG n, LONG* id) override;
    HRESULT STDMETHODCALLTYPE GetPmtPid(LONG n, LONG* pid) override;
    HRESULT STDMETHODCALLTYPE IsProgramComplete(LONG id, VARIANT_BOOL* complete) override;
    HRESULT STDMETHODCALLTYPE GetPcrPid(LONG id, LONG* pid) override;
    HRESULT STDMETHODCALLTYPE GetStreamCount(LONG id, LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetStreamType(LONG id, LONG stream, LONG* kind) override;
    HRESULT STDMETHODCALLTYPE GetStreamPid(LONG id, LONG stream, LONG* pid) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamCount(LONG id, LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamName(LONG id, LONG audio, BSTR* name) override;

    // IDVBInfo
    HRESULT STDMETHODCALLTYPE GetStreamIds(LONG* transportStreamId, LONG* originalNetworkId) override;
    HRESULT STDMETHODCALLTYPE GetNetworkId(LONG transportStreamId, LONG originalNetworkId, LONG* networkId) override;
    HRESULT STDMETHODCALLTYPE IsServiceTableComplete(VARIANT_BOOL* complete) override;
    HRESULT STDMETHODCALLTYPE HasScheduleTable(LONG stream, LONG id, VARIANT_BOOL* has) override;
    HRESULT STDMETHODCALLTYPE HasPresentTable(LONG stream, LONG id, VARIANT_BOOL* has) override;
    HRESULT STDMETHODCALLTYPE IsScrambled(LONG stream, LONG id, VARIANT_BOOL* scrambled) override;
    HRESULT STDMETHODCALLTYPE GetServiceType(LONG stream, LONG id, LONG* type) override;
    HRESULT STDMETHODCALLTYPE GetProviderName(LONG stream, LONG id, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetServiceName(LONG stream, LONG id, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetPresentTableIds(LONG id, LONG* t1, LONG* t2, LONG* t3) override;
    HRESULT STDMETHODCALLTYPE GetScheduleTableIds(LONG id, LONG* t1, LONG* t2, LONG* t3) override;
    HRESULT STDMETHODCALLTYPE GetEventCount(LONG t1, LONG t2, LONG id, LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetEventStart(LONG t1, LONG t2, LONG id, LONG event, LONG* year, LONG* month, LONG* day,
                                            LONG* hour, LONG* minute, LONG* second, VARIANT_BOOL* utc) override;
    HRESULT STDMETHODCALLTYPE GetEventDuration(LONG t1, LONG t2, LONG id, LONG event, LONG* hours, LONG* minutes,
                                               LONG* seconds) override;
    HRESULT STDMETHODCALLTYPE GetEventTitle(LONG t1, LONG t2, LONG id, LONG event, BSTR* title) override;
    HRESULT STDMETHODCALLTYPE GetEventDescription(LONG t1, LONG t2, LONG id, LONG event, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE GetEventLanguage(LONG t1, LONG t2, LONG id, LONG event, LONG language,
                                               BSTR* code) override;

    // IATSCInfo
    HRESULT STDMETHODCALLTYPE GetChannelCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetChannelName(LONG n, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE IsChannelScrambled(LONG n, VARIANT_BOOL* scrambled) override;
    HRESULT STDMETHODCALLTYPE GetChannelServiceType(LONG n, LONG* type) override;
    HRESULT STDMETHODCALLTYPE GetChannelPcrPid(LONG n, LONG* pid) override;

    // ITSDemuxerStatistics
    HRESULT STDMETHODCALLTYPE GetCounters(TSDemuxerCounters* counters) override;

private:
    struct PacketCounts
    {
        uint64_t Packets = 0, TransportErrors = 0, ContinuityErrors = 0, BadPackets = 0;
    };
    void ProcessPacket(const uint8_t* packet, media::PidRouter::Feed& feed, PacketCounts& counts);
    // Hands the outputs that follow the first programme its streams when they changed.
    void FollowFirstProgram();
    template <class F>
    HRESULT WithEvent(LONG t1, LONG t2, LONG id, LONG event, F&& f);
    // Clears *out, then sets it from the table entry find picks (E_INVALIDARG when there is none,
    // or when get refuses by returning false).
    template <class Find, class T, class F>
    HRESULT ReadEntry(Find&& find, T* out, F&& get);
    template <class T, class F>
    HRESULT ReadProgram(LONG id, T* out, F&& get);

    std::shared_ptr<media::PidRouter> FRouter;
    std::mutex FFeedLock; // one sample at a time; Reset waits for the sample being fed
    media::TSPacketSplitter FSplitter;
    media::TSTableCollector FTables;
    std::array<int8_t, mpeg::MaxPid + 1> FLastCc{}; // continuity counter of each PID, -1 before its first packet
    std::vector<int> FFirstProgramPids;             // guarded by FFeedLock: the streams followed last

    std::atomic<uint64_t> FPackets{0}, FSyncLosses{0}, FSkippedBytes{0}, FTransportErrors{0}, FContinuityErrors{0},
        FBadPackets{0};
};
