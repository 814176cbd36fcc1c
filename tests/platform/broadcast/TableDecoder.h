#pragma once
// Reads the tables of a transport stream back with libdvbpsi's decoders: SDT, NIT, EIT, TDT/TOT,
// the PAT's program order and the ATSC channel table.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support
{
struct ServiceSeen
{
    std::string Name, Provider;
    int Type = 0;
    bool FreeCa = false;
};
struct EventSeen
{
    int64_t StartUnix = 0;
    int DurationSeconds = 0;
    std::map<std::string, std::pair<std::string, std::string>> Texts; // language -> title, text
    // Extended event descriptors: language -> their texts joined in descriptor order, and how many
    // there were (only when numbered 0..last without gaps; else -1).
    std::map<std::string, std::string> Extended;
    std::map<std::string, int> ExtendedCount;
};
struct ChannelSeen
{
    std::string Name;
    int Major = 0, Minor = 0, Program = 0, Type = 0;
    bool Scrambled = false;
};

// What the decoders delivered.
struct Seen
{
    std::map<int, std::map<int, ServiceSeen>> Sdt; // SDT actual and other: tsid -> services
    std::string NetworkName;
    std::vector<int> NetworkStreams;
    std::map<int, std::vector<EventSeen>> PresentFollowing; // service -> events
    std::map<int, std::vector<EventSeen>> Schedule;
    std::vector<int64_t> Times;
    std::vector<ChannelSeen> Channels;
    std::vector<int> Programs; // program numbers in PAT order (0, the NIT's entry, left out)
};

Seen DecodeTables(const std::vector<uint8_t>& ts);
} // namespace testing_support
