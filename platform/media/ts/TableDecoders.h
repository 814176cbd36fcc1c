#pragma once
// Decodes whole sub-tables of the program and service information with libdvbpsi's table
// decoders: the program association and map tables, the DVB service description and network
// information tables and the ATSC master guide and virtual channel tables. The sections come
// whole, their CRC checked, in section-number order (SectionSet); each decode uses a decoder of
// its own, so nothing of an earlier table lingers. The descriptors the system reads are read here
// from their bytes.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "media/ts/TSTables.h"

namespace media
{
using SectionList = std::vector<const std::vector<uint8_t>*>;

struct PatTable
{
    int TransportStreamId = 0;
    std::vector<std::pair<int, int>> Programs; // number and map PID, in table order; program 0 left out
};

struct NitTable
{
    int NetworkId = 0;
    std::string Name;
    std::vector<TSNetworkStream> Streams;
};

struct VctTable
{
    bool Cable = false;
    std::vector<TSChannel> Channels;
};

// Each answers nothing when the library refuses the sections; the library's error messages are
// counted in errors.
std::optional<PatTable> DecodePat(const SectionList& sections, std::atomic<uint64_t>& errors);
// The map of one program carried on pid.
std::optional<TSProgram> DecodePmt(const SectionList& sections, int pid, std::atomic<uint64_t>& errors);
std::optional<TSServiceTable> DecodeSdt(const SectionList& sections, std::atomic<uint64_t>& errors);
std::optional<NitTable> DecodeNit(const SectionList& sections, std::atomic<uint64_t>& errors);
// The PIDs the master guide table lists.
std::optional<std::vector<int>> DecodeMgt(const SectionList& sections, std::atomic<uint64_t>& errors);
std::optional<VctTable> DecodeVct(const SectionList& sections, std::atomic<uint64_t>& errors);
} // namespace media
