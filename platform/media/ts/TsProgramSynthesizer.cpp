#include "media/ts/TsProgramSynthesizer.h"

#include "mpeg/ByteWriter.h"
#include "mpeg/SectionWriter.h"
#include "mpeg/SequenceHeader.h"

#include <utility>

namespace media
{
namespace
{
constexpr int PacketSize = static_cast<int>(mpeg::TsPacketSize);
constexpr int PmtPid = 0x1FF0;
constexpr int ProgramNumber = 1;
constexpr int TransportStreamId = 1;
// Tables again after this many packets (a few times a second at service bit rates).
constexpr int TableInterval = 400;
// Units (pictures, audio frames) held back at most while a stream kind of the service is still
// unseen: about a second of a service's sound.
constexpr int HoldUnitStarts = 40;
} // namespace

TsProgramSynthesizer::TsProgramSynthesizer(bool audioOnly) : FAudioOnly(audioOnly) {}

bool TsProgramSynthesizer::Process(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out)
{
    FPlayable = false;
    FPending.insert(FPending.end(), data, data + size);
    std::size_t pos = 0;
    while (FPending.size() - pos >= PacketSize)
    {
        if (FPending[pos] != mpeg::TsSyncByte)
        {
            ++pos; // lost sync: look for the next sync byte
            continue;
        }
        HandlePacket(FPending.data() + pos, out);
        pos += PacketSize;
    }
    FPending.erase(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(pos));
    return FPlayable;
}

void TsProgramSynthesizer::HandlePacket(const std::uint8_t* p, std::vector<std::uint8_t>& out)
{
    const int pid = ((p[1] & 0x1F) << 8) | p[2];
    if (pid == mpeg::PidPat || pid == PmtPid || pid == mpeg::PidNull)
        return; // tables are ours; padding carries nothing
    const bool unitStart = (p[1] & 0x40) != 0;
    const int adaptation = (p[3] >> 4) & 3;
    int payload = 4;
    if (adaptation & 2)
    {
        const int length = p[4];
        if (length > 0 && (p[5] & 0x10) && FPcrPid == mpeg::PidNull)
        {
            FPcrPid = pid;
            FChanged = true;
        }
        payload = 5 + length;
    }
    if (unitStart && (adaptation & 1) && payload + 4 <= PacketSize && p[payload] == 0 && p[payload + 1] == 0 &&
        p[payload + 2] == 1 && !FStreams.count(pid))
    {
        const int streamId = p[payload + 3];
        int type = 0;
        if (streamId >= mpeg::StreamIdVideoFirst && streamId <= mpeg::StreamIdVideoLast && !FAudioOnly)
            type = mpeg::StreamTypeMpeg2Video;
        else if (streamId >= mpeg::StreamIdAudioFirst && streamId <= mpeg::StreamIdAudioLast)
            type = mpeg::StreamTypeMpeg1Audio;
        if (type)
        {
            FStreams[pid] = type;
            FChanged = true;
        }
    }
    // Stream data a reader can play: a payload that is not scrambled.
    const bool playable = (adaptation & 1) && (p[3] & 0xC0) == 0;
    if (!FStreams.count(pid))
    {
        // A scrambled packet hides its stream id: it goes on as the air sent it, so that whoever
        // reads the buffer sees that the service cannot be decoded here (no table names it).
        if (p[3] & 0xC0)
            out.insert(out.end(), p, p + PacketSize);
        return;
    }
    if (!FReleased)
    {
        // A reader takes the first PMT as the whole service and looks no further: hold the
        // packets back until the service's streams are all known (or long enough to be sure
        // one kind is missing), so that the first PMT lists them all.
        FHeld.insert(FHeld.end(), p, p + PacketSize);
        FHeldPlayable = FHeldPlayable || playable;
        if (unitStart)
            ++FUnitStarts;
        bool video = false, audio = false;
        for (const auto& [streamPid, type] : FStreams)
            (type == mpeg::StreamTypeMpeg2Video ? video : audio) = true;
        if (!(audio && (video || FAudioOnly)) && FUnitStarts < HoldUnitStarts)
            return;
        FReleased = true;
        WriteTables(out);
        out.insert(out.end(), FHeld.begin(), FHeld.end());
        FPlayable = FPlayable || std::exchange(FHeldPlayable, false);
        FPacketsSinceTables = static_cast<int>(FHeld.size() / PacketSize);
        FHeld.clear();
        FHeld.shrink_to_fit();
        return;
    }
    // Tables also come right before every picture group, so that a reader can start at any of
    // them (a time shift that begins there, a player that skips ahead to it).
    const bool groupStart = unitStart && payload < PacketSize && FStreams.at(pid) == mpeg::StreamTypeMpeg2Video &&
                            mpeg::FindSequenceHeader(p + payload, static_cast<std::size_t>(PacketSize - payload));
    if (FChanged || FPacketsSinceTables >= TableInterval || groupStart)
        WriteTables(out);
    out.insert(out.end(), p, p + PacketSize);
    FPlayable = FPlayable || playable;
    ++FPacketsSinceTables;
}

void TsProgramSynthesizer::WriteTables(std::vector<std::uint8_t>& out)
{
    if (FChanged)
        FVersion = static_cast<std::uint8_t>((FVersion + 1) & 0x1F);
    FChanged = false;
    FPacketsSinceTables = 0;
    FTables.SetOutput(out);

    mpeg::ByteWriter pat;
    pat.U16(ProgramNumber);
    pat.U16(0xE000 | PmtPid);
    FTables.AddSection(mpeg::PidPat,
                       mpeg::SectionWriter::Long(mpeg::TablePat, TransportStreamId, FVersion, 0, 0, pat.Data(), false));

    int pcr = FPcrPid;
    if (pcr != mpeg::PidNull && !FStreams.count(pcr))
        pcr = mpeg::PidNull;
    mpeg::ByteWriter pmt;
    pmt.U16(0xE000 | pcr);
    pmt.U16(0xF000); // no program descriptors
    for (const auto& [pid, type] : FStreams)
    {
        pmt.U8(type);
        pmt.U16(0xE000 | pid);
        pmt.U16(0xF000); // no stream descriptors
    }
    FTables.AddSection(PmtPid,
                       mpeg::SectionWriter::Long(mpeg::TablePmt, ProgramNumber, FVersion, 0, 0, pmt.Data(), false));
}
} // namespace media
