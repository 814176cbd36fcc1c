#pragma once
// The numbers of the MPEG-2 systems layer, DVB service information and ATSC PSIP that this system
// reads and writes: packet sizes, fixed PIDs, table ids, descriptor tags, stream types and PES
// stream ids. Every layer takes them from here rather than spelling them again.
#include <cstddef>
#include <cstdint>

namespace mpeg
{
// MPEG-2 video: the sequence header's VBV buffer size counts in units of this many bits; the
// buffer a main profile at main level decoder has (ISO/IEC 13818-2, table 8-13).
constexpr int VbvBufferUnitBits = 16 * 1024;
constexpr int MainLevelVbvBufferBits = 1835008;
// The highest rate of a main profile at main level stream, bit/s (the same table).
constexpr int MainLevelMaxBitRate = 15000000;

// Transport-stream packets.
constexpr std::size_t TsPacketSize = 188;
constexpr uint8_t TsSyncByte = 0x47;
constexpr uint16_t MaxPid = 0x1FFF;

// Sections: the section_length field of a private section counts at most this many bytes.
constexpr std::size_t MaxSectionLength = 4093;
constexpr std::size_t SectionHeaderSize = 3;     // table_id and section_length
constexpr std::size_t LongSectionHeaderSize = 8; // up to last_section_number
constexpr std::size_t SectionCrcSize = 4;

// Fixed packet identifiers.
constexpr uint16_t PidPat = 0x0000;
constexpr uint16_t PidNit = 0x0010;
constexpr uint16_t PidSdt = 0x0011; // SDT and BAT
constexpr uint16_t PidEit = 0x0012;
constexpr uint16_t PidTdt = 0x0014;  // TDT and TOT
constexpr uint16_t PidPsip = 0x1FFB; // ATSC base PID: MGT, VCT, STT
constexpr uint16_t PidNull = 0x1FFF; // stuffing; also "no PCR PID" in a program map

// Table ids.
constexpr uint8_t TablePat = 0x00;
constexpr uint8_t TablePmt = 0x02;
constexpr uint8_t TableNitActual = 0x40;
constexpr uint8_t TableSdtActual = 0x42;
constexpr uint8_t TableSdtOther = 0x46;
constexpr uint8_t TableEitPresentFollowing = 0x4E; // of the stream received
constexpr uint8_t TableEitScheduleFirst = 0x50;    // schedule of the stream received: 0x50-0x5F
constexpr uint8_t TableEitScheduleLast = 0x5F;
constexpr uint8_t TableTdt = 0x70;
constexpr uint8_t TableTot = 0x73;
constexpr uint8_t TableMgt = 0xC7;
constexpr uint8_t TableTvct = 0xC8;
constexpr uint8_t TableCvct = 0xC9;
constexpr uint8_t TableAtscEit = 0xCB;
constexpr uint8_t TableStt = 0xCD;

// Descriptor tags.
constexpr uint8_t DescRegistration = 0x05;
constexpr uint8_t DescCa = 0x09;
constexpr uint8_t DescLanguage = 0x0A; // ISO 639 language
constexpr uint8_t DescNetworkName = 0x40;
constexpr uint8_t DescServiceList = 0x41;
constexpr uint8_t DescSatelliteDelivery = 0x43;
constexpr uint8_t DescCableDelivery = 0x44;
constexpr uint8_t DescVbiTeletext = 0x46;
constexpr uint8_t DescService = 0x48;
constexpr uint8_t DescShortEvent = 0x4D;
constexpr uint8_t DescExtendedEvent = 0x4E;
constexpr uint8_t DescTeletext = 0x56;
constexpr uint8_t DescLocalTimeOffset = 0x58;
constexpr uint8_t DescTerrestrialDelivery = 0x5A;
constexpr uint8_t DescAc3 = 0x6A;
constexpr uint8_t DescEnhancedAc3 = 0x7A;
constexpr uint8_t DescDts = 0x7B;
constexpr uint8_t DescAac = 0x7C;
constexpr uint8_t DescServiceLocation = 0xA1; // ATSC

// Stream types of a program map.
constexpr uint8_t StreamTypeMpeg1Video = 0x01;
constexpr uint8_t StreamTypeMpeg2Video = 0x02;
constexpr uint8_t StreamTypeMpeg1Audio = 0x03;
constexpr uint8_t StreamTypeMpeg2Audio = 0x04;
constexpr uint8_t StreamTypePrivatePes = 0x06; // what it carries says a descriptor
constexpr uint8_t StreamTypeAacAdts = 0x0F;
constexpr uint8_t StreamTypeMpeg4Video = 0x10;
constexpr uint8_t StreamTypeAacLatm = 0x11;
constexpr uint8_t StreamTypeH264 = 0x1B;
constexpr uint8_t StreamTypeH265 = 0x24;
constexpr uint8_t StreamTypeAtscAc3 = 0x81;
constexpr uint8_t StreamTypeAtscEnhancedAc3 = 0x87;
// Under the HDMV registration (Blu-ray transport streams) 0x80-0x87 are audio: LPCM, AC-3, DTS,
// TrueHD, E-AC-3 and the DTS-HD kinds.
constexpr uint8_t StreamTypeHdmvAudioFirst = 0x80;
constexpr uint8_t StreamTypeHdmvAudioLast = 0x87;

// Format identifiers of a registration descriptor.
constexpr uint32_t FormatIdentifierHdmv = 0x48444D56; // "HDMV"

// PES stream ids.
constexpr uint8_t StreamIdPrivate1 = 0xBD;
constexpr uint8_t StreamIdAudioFirst = 0xC0; // MPEG audio: 0xC0-0xDF
constexpr uint8_t StreamIdAudioLast = 0xDF;
constexpr uint8_t StreamIdVideoFirst = 0xE0; // MPEG video: 0xE0-0xEF
constexpr uint8_t StreamIdVideoLast = 0xEF;

// Start codes of MPEG video (after the prefix 00 00 01).
constexpr uint8_t StartCodeSequenceHeader = 0xB3;

// Days from the modified Julian date's origin to 1970-01-01 (DVB time stamps count in MJD).
constexpr int64_t MjdOfUnixEpoch = 40587;
// A DVB date is the MJD in 16 bits. Past 2038-04-22 (MJD 0xFFFF) it wraps: a value below
// MjdWrapBelow stands for that value plus MjdCycle, so the field covers 1948-08-05 to 2128-01-09.
constexpr int64_t MjdCycle = 0x10000;
constexpr int64_t MjdWrapBelow = 0x8000;
} // namespace mpeg
