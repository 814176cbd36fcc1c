#pragma once
// The transport-stream demultiplexer component: class CTSDemuxer, its control interface
// ITSDemuxer and the three table interfaces got from it by QueryInterface (IPEGInfo: program
// tables, IDVBInfo: DVB service and event information, IATSCInfo: ATSC channel table).
//
// Conventions of the table interfaces:
// - Flags are VARIANT_BOOL, texts are new BSTRs (UTF-8) that the caller frees.
// - A program is named by its index n (0 .. GetProgramCount-1, in the order of the program
//   association table) or by its number id (program_number = DVB service_id).
// - Identifiers not known yet read -1 (transport stream id, original network id, table ids).
// - An index or number outside the tables answers E_INVALIDARG, with the out values zeroed;
//   a service the service description table does not (yet) describe is no error: its names
//   read "Unknown", its type 0.
// - The first argument of the DVB service members selects the transport stream: -1 (or the
//   id of the stream received) for the stream received, another transport_stream_id for a
//   stream the "other" service description table describes.
// - Event tables: GetPresentTableIds / GetScheduleTableIds give t1 = table_id (0x4E present/
//   following, 0x50 schedule), t2 = transport_stream_id, t3 = original_network_id; all three
//   -1 while no such table has arrived for the service. GetEventCount and the event members
//   take t1, t2 and the service id; events of a schedule are merged across its sections and
//   table ids and sorted by start time, each as soon as its section arrived. Event start times
//   are UTC (the out flag says so); an event whose table leaves its start undefined answers
//   S_FALSE with the start fields zeroed.
// - GetEventLanguage's last argument is the index of the language among the event's texts;
//   title and description are those of the first language.
// - The tables fill from SendData and are read while another thread sends: every member is
//   safe to call from any thread.

#include "com/Bstr.h"
#include "com/Unknown.h"
#include "com/Variant.h"

inline constexpr CLSID CLSID_CTSDemuxer = com::MakeGuid("{8E0DF393-4040-46D3-AAF0-063FC36CD0B5}");

// A received sample as the demultiplexer reads it: the media-data objects given to SendData
// answer this interface with the bytes they hold.
struct ITSDemuxerSample : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetSampleBytes(const BYTE** data, LONG* size) = 0;
};
QEL_DECLARE_IID(ITSDemuxerSample, "{5B0C2E71-93D4-4F1B-A6E2-3C8D07A41E55}");

struct ITSDemuxer : IUnknown
{
    // Forgets the tables, the partial packet and the continuity state; outputs stay attached.
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    // A new output (ITSDemuxerOutput): packets of the PIDs added to it go to its sink.
    virtual HRESULT STDMETHODCALLTYPE CreateOutput(IUnknown** output) = 0;
    // One received sample: any number of bytes of the stream, packets may be split across
    // samples. E_INVALIDARG when the object has no ITSDemuxerSample.
    virtual HRESULT STDMETHODCALLTYPE SendData(IUnknown* sample) = 0;
};
QEL_DECLARE_IID(ITSDemuxer, "{877F6385-58B5-4E46-8B98-3EC733A898BE}");

// Elementary-stream kinds of GetStreamType.
enum TSStreamKind : LONG
{
    TS_STREAM_OTHER = 0,
    TS_STREAM_VIDEO = 1,
    TS_STREAM_AUDIO = 2,
    TS_STREAM_TELETEXT = 3,
};

struct IPEGInfo : IUnknown
{
    // True once the program association table and the map of each of its programs arrived.
    virtual HRESULT STDMETHODCALLTYPE IsComplete(VARIANT_BOOL* complete) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTransportStreamId(LONG* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProgramCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProgramNumber(LONG n, LONG* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPmtPid(LONG n, LONG* pid) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsProgramComplete(LONG id, VARIANT_BOOL* complete) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPcrPid(LONG id, LONG* pid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStreamCount(LONG id, LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStreamType(LONG id, LONG stream, LONG* kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStreamPid(LONG id, LONG stream, LONG* pid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAudioStreamCount(LONG id, LONG* count) = 0;
    // The ISO 639 language code of the audio stream ("deu"); empty when the stream names none.
    virtual HRESULT STDMETHODCALLTYPE GetAudioStreamName(LONG id, LONG audio, BSTR* name) = 0;
};
QEL_DECLARE_IID(IPEGInfo, "{2A46E2FF-0C70-472F-8AEE-B9D4FDCF9476}");

struct IDVBInfo : IUnknown
{
    // transportStreamId and originalNetworkId of the stream received; -1 while unknown.
    virtual HRESULT STDMETHODCALLTYPE GetStreamIds(LONG* transportStreamId, LONG* originalNetworkId) = 0;
    // The network_id of the network information table that lists the stream; the original
    // network id (S_FALSE) when no such table arrived.
    virtual HRESULT STDMETHODCALLTYPE GetNetworkId(LONG transportStreamId, LONG originalNetworkId, LONG* networkId) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsServiceTableComplete(VARIANT_BOOL* complete) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasScheduleTable(LONG stream, LONG id, VARIANT_BOOL* has) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasPresentTable(LONG stream, LONG id, VARIANT_BOOL* has) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsScrambled(LONG stream, LONG id, VARIANT_BOOL* scrambled) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetServiceType(LONG stream, LONG id, LONG* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProviderName(LONG stream, LONG id, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetServiceName(LONG stream, LONG id, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPresentTableIds(LONG id, LONG* t1, LONG* t2, LONG* t3) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetScheduleTableIds(LONG id, LONG* t1, LONG* t2, LONG* t3) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEventCount(LONG t1, LONG t2, LONG id, LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEventStart(LONG t1, LONG t2, LONG id, LONG event, LONG* year, LONG* month,
                                                    LONG* day, LONG* hour, LONG* minute, LONG* second,
                                                    VARIANT_BOOL* utc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEventDuration(LONG t1, LONG t2, LONG id, LONG event, LONG* hours,
                                                       LONG* minutes, LONG* seconds) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEventTitle(LONG t1, LONG t2, LONG id, LONG event, BSTR* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEventDescription(LONG t1, LONG t2, LONG id, LONG event, BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEventLanguage(LONG t1, LONG t2, LONG id, LONG event, LONG language,
                                                       BSTR* code) = 0;
};
QEL_DECLARE_IID(IDVBInfo, "{AF197FF4-943A-4ADD-88AA-322609808E84}");

struct IATSCInfo : IUnknown
{
    // Channels of the virtual channel table (terrestrial or cable), in table order.
    virtual HRESULT STDMETHODCALLTYPE GetChannelCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChannelName(LONG n, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsChannelScrambled(LONG n, VARIANT_BOOL* scrambled) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChannelServiceType(LONG n, LONG* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChannelPcrPid(LONG n, LONG* pid) = 0;
};
QEL_DECLARE_IID(IATSCInfo, "{0F41181C-4470-445C-BE06-A1332FC399D1}");

// Error counts of the stream received so far (since creation or the last Reset).
struct TSDemuxerCounters
{
    ULONGLONG Packets = 0;          // whole packets taken from the samples
    ULONGLONG SyncLosses = 0;       // times the packet sync was lost and searched for again
    ULONGLONG SkippedBytes = 0;     // bytes dropped while searching for the sync byte
    ULONGLONG TransportErrors = 0;  // packets marked with transport_error_indicator
    ULONGLONG ContinuityErrors = 0; // packets whose continuity_counter broke the sequence
    ULONGLONG BadPackets = 0;       // packets whose adaptation field overruns the packet
    ULONGLONG TableErrors = 0;      // sections dropped: wrong CRC, impossible lengths or syntax, cut by damage
    ULONGLONG RefusedTables = 0;    // tables not followed because too many were announced
};

struct ITSDemuxerStatistics : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetCounters(TSDemuxerCounters* counters) = 0;
};
QEL_DECLARE_IID(ITSDemuxerStatistics, "{2F6A7D0C-51E8-4B9B-9C3E-8A0B5E7D1C42}");
