#pragma once
// What the demultiplexer has read of the tables of the stream received.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace media
{
struct TSElementaryStream
{
    int StreamType = 0; // stream_type of the program map
    int Kind = 0;       // TSStreamKind: 1 video, 2 audio, 3 teletext, 0 other
    int Pid = 0;
    std::string Language; // ISO 639 code of the stream's language descriptor, else empty
};

struct TSProgram
{
    int Number = 0;
    int PmtPid = 0;
    bool MapReceived = false; // its program map table arrived
    int PcrPid = 0;
    bool HasCaDescriptor = false;
    std::vector<TSElementaryStream> Streams;
};

struct TSEventText
{
    std::string Language;
    std::string Title;
    std::string Description;
};

struct TSEvent
{
    int EventId = 0;
    std::optional<int64_t> StartUnix; // UTC; none when the table leaves it undefined
    int DurationSeconds = 0;
    std::vector<TSEventText> Texts; // in the order of the event's descriptors
};

// The events one event table holds for one service.
struct TSEventTable
{
    int TableId = 0; // 0x4E present/following, 0x50 schedule
    int TransportStreamId = 0;
    int OriginalNetworkId = 0;
    std::vector<TSEvent> Events; // present/following: in section order; schedule: by start time
    bool Complete = false;       // every section its sub-tables announce has arrived
};

struct TSService
{
    int Id = 0;
    int Type = 0;
    bool Described = false; // a service descriptor gave its names and type
    std::string Name = "Unknown";
    std::string Provider = "Unknown";
    bool FreeCaMode = false;
    bool ScheduleFlag = false;
    bool PresentFollowingFlag = false;
};

struct TSServiceTable
{
    int TransportStreamId = 0;
    int OriginalNetworkId = 0;
    std::map<int, TSService> Services;
};

struct TSChannel
{
    std::string Name;
    int Major = 0;
    int Minor = 0;
    int ProgramNumber = 0;
    int ServiceType = 0;
    bool AccessControlled = false;
    int PcrPid = 0; // from the service location descriptor; 0 when it has none
};

struct TSNetworkStream
{
    int TransportStreamId = 0;
    int OriginalNetworkId = 0;
};

struct TSTables
{
    // Program association and map tables.
    bool PatReceived = false;
    int TransportStreamId = -1;
    std::vector<TSProgram> Programs; // PAT order, program 0 (network PID) left out

    // DVB service information.
    bool SdtActualReceived = false;
    TSServiceTable SdtActual;
    std::map<int, TSServiceTable> SdtOther; // by transport_stream_id
    bool NitReceived = false;
    int NetworkId = -1;
    std::string NetworkName;
    std::vector<TSNetworkStream> NetworkStreams;
    // Event tables of the stream received, by service id: present/following and schedule.
    std::map<int, TSEventTable> PresentFollowing;
    std::map<int, TSEventTable> Schedule;
    std::optional<int64_t> UtcTimeUnix; // last time and date table (or time offset table); none before

    // ATSC program and system information.
    bool MgtReceived = false;
    std::vector<int> MgtTablePids;
    bool VctReceived = false;
    bool CableVct = false;
    std::vector<TSChannel> Channels;

    const TSProgram* FindProgram(int number) const
    {
        for (const TSProgram& p : Programs)
            if (p.Number == number)
                return &p;
        return nullptr;
    }
};
} // namespace media
