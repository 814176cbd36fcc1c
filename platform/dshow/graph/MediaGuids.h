/*
 * Builds the identifiers at compile time in two ways: values with a code or tag are made by
 * FourCCGuid, which puts the number into a fixed GUID pattern, while the rest are parsed from
 * their full text by com::MakeGuid. FourCCOf runs the first way backwards, so code holding a
 * subtype can get its number back or learn that it has none. A media type is described by three of
 * these values together: a major type, a subtype within it and a format type for the block that
 * follows. Equality is that of the whole GUID, so spelling and letter case matter.
 */
#pragma once
// The identifiers of media types: major types, subtypes and format types, by the names the
// filter-graph platform gives them. Subtypes named by a four-character code are that code's GUID
// (the code as Data1, then -0000-0010-8000-00AA00389B71).

#include "com/Guid.h"

namespace dshow
{
// Packs four characters into a DWORD with the first character in the lowest byte, the order in
// which a little-endian machine stores the code in memory. "YUY2" is 59 55 59 32 in hex and gives
// 0x32595559. The parameter is a reference to an array of five, four characters and the
// terminating null, so a literal of any other length does not compile.
constexpr DWORD MakeFourCC(const char (&code)[5])
{
    // The step through unsigned char matters where plain char is signed: a character of 0x80 or
    // above would otherwise be sign-extended and fill the higher bytes with ones. Widening to
    // DWORD before the shift keeps a top character of that kind out of the sign bit of an int.
    return static_cast<DWORD>(static_cast<unsigned char>(code[0])) |
           static_cast<DWORD>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<DWORD>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<DWORD>(static_cast<unsigned char>(code[3])) << 24;
}

// The subtype GUID of a four-character code or a wave format tag.
constexpr GUID FourCCGuid(DWORD fourcc)
{
    // Only Data1 varies; the other fields are the fixed tail shared by all identifiers of this
    // family. A wave format tag goes in the same way, zero-extended: tag 0x0055 gives
    // {00000055-0000-0010-8000-00AA00389B71}.
    return GUID{fourcc, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}
// Lets the constants below be written with the code itself. A string literal selects this overload
// and a number selects the DWORD one, so FourCCGuid("vids") becomes
// {73646976-0000-0010-8000-00AA00389B71}.
constexpr GUID FourCCGuid(const char (&code)[5])
{
    return FourCCGuid(MakeFourCC(code));
}

// The four-character code of a FourCC-based subtype, 0 for any other GUID.
constexpr DWORD FourCCOf(const GUID& subtype)
{
    // Rebuilds a GUID from Data1 alone and compares it with the whole input, so a GUID that
    // differs anywhere in the tail yields 0. MEDIASUBTYPE_YUY2 gives 0x32595559,
    // MEDIASUBTYPE_RGB24 gives 0. Format tags pass the test as well: MEDIASUBTYPE_PCM gives 1, so
    // a result other than 0 need not consist of printable characters.
    return FourCCGuid(subtype.Data1) == subtype ? subtype.Data1 : 0;
}
} // namespace dshow

// Major types.
inline constexpr GUID MEDIATYPE_Video = dshow::FourCCGuid("vids");
inline constexpr GUID MEDIATYPE_Audio = dshow::FourCCGuid("auds");
inline constexpr GUID MEDIATYPE_Text = dshow::FourCCGuid("txts");
inline constexpr GUID MEDIATYPE_Midi = dshow::FourCCGuid("mids");
// A plain byte stream, such as the contents of a file before it is split; the subtype then names
// the container, for example MEDIASUBTYPE_Avi or MEDIASUBTYPE_WAVE.
inline constexpr GUID MEDIATYPE_Stream = com::MakeGuid("{E436EB83-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIATYPE_Interleaved = dshow::FourCCGuid("iavs");
inline constexpr GUID MEDIATYPE_File = dshow::FourCCGuid("file");
inline constexpr GUID MEDIATYPE_ScriptCommand = dshow::FourCCGuid("scmd");
// Closed-caption data; the MEDIASUBTYPE_Line21_ values further down tell in what form the caption
// bytes come.
inline constexpr GUID MEDIATYPE_AUXLine21Data = com::MakeGuid("{670AEA80-3A82-11D0-B79B-00AA003767A7}");
inline constexpr GUID MEDIATYPE_VBI = com::MakeGuid("{F72A76E1-EB0A-11D0-ACE4-0000C0CC16BA}");
inline constexpr GUID MEDIATYPE_Timecode = com::MakeGuid("{0482DEE3-7817-11CF-8A03-00AA006ECB65}");
inline constexpr GUID MEDIATYPE_LMRT = dshow::FourCCGuid("lmrt");
inline constexpr GUID MEDIATYPE_URL_STREAM = dshow::FourCCGuid("urls");
// Differs from FORMAT_AnalogVideo only in the last digit of Data1 (0482DDE1 here, 0482DDE0 there),
// so the two are easily mixed up when edited.
inline constexpr GUID MEDIATYPE_AnalogVideo = com::MakeGuid("{0482DDE1-7817-11CF-8A03-00AA006ECB65}");
inline constexpr GUID MEDIATYPE_AnalogAudio = com::MakeGuid("{0482DEE1-7817-11CF-8A03-00AA006ECB65}");
inline constexpr GUID MEDIATYPE_MPEG1SystemStream = com::MakeGuid("{E436EB82-524F-11CE-9F53-0020AF0BA770}");

// Subtypes: uncompressed and FourCC-coded video.
inline constexpr GUID MEDIASUBTYPE_None = com::MakeGuid("{E436EB8E-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_CLPL = dshow::FourCCGuid("CLPL");
inline constexpr GUID MEDIASUBTYPE_YUYV = dshow::FourCCGuid("YUYV");
inline constexpr GUID MEDIASUBTYPE_IYUV = dshow::FourCCGuid("IYUV");
inline constexpr GUID MEDIASUBTYPE_YVU9 = dshow::FourCCGuid("YVU9");
inline constexpr GUID MEDIASUBTYPE_Y411 = dshow::FourCCGuid("Y411");
inline constexpr GUID MEDIASUBTYPE_Y41P = dshow::FourCCGuid("Y41P");
// The same byte layout as YUYV under another code. The GUIDs differ, so a comparison with one does
// not match the other, and code that takes the layout has to test for both.
inline constexpr GUID MEDIASUBTYPE_YUY2 = dshow::FourCCGuid("YUY2");
inline constexpr GUID MEDIASUBTYPE_YVYU = dshow::FourCCGuid("YVYU");
inline constexpr GUID MEDIASUBTYPE_UYVY = dshow::FourCCGuid("UYVY");
inline constexpr GUID MEDIASUBTYPE_Y211 = dshow::FourCCGuid("Y211");
inline constexpr GUID MEDIASUBTYPE_CLJR = dshow::FourCCGuid("CLJR");
inline constexpr GUID MEDIASUBTYPE_IF09 = dshow::FourCCGuid("IF09");
inline constexpr GUID MEDIASUBTYPE_CPLA = dshow::FourCCGuid("CPLA");
inline constexpr GUID MEDIASUBTYPE_MJPG = dshow::FourCCGuid("MJPG");
inline constexpr GUID MEDIASUBTYPE_TVMJ = dshow::FourCCGuid("TVMJ");
inline constexpr GUID MEDIASUBTYPE_WAKE = dshow::FourCCGuid("WAKE");
inline constexpr GUID MEDIASUBTYPE_CFCC = dshow::FourCCGuid("CFCC");
inline constexpr GUID MEDIASUBTYPE_IJPG = dshow::FourCCGuid("IJPG");
inline constexpr GUID MEDIASUBTYPE_Plum = dshow::FourCCGuid("Plum");
inline constexpr GUID MEDIASUBTYPE_DVCS = dshow::FourCCGuid("DVCS");
inline constexpr GUID MEDIASUBTYPE_DVSD = dshow::FourCCGuid("DVSD");
inline constexpr GUID MEDIASUBTYPE_MDVF = dshow::FourCCGuid("MDVF");
// From here to RGB32 the GUIDs run on in Data1, E436EB78 to E436EB7E, and share a tail that is not
// the FourCC one, so FourCCOf returns 0 for them. RGB1, RGB4 and RGB8 hold palette indexes; the
// others hold the colours themselves.
inline constexpr GUID MEDIASUBTYPE_RGB1 = com::MakeGuid("{E436EB78-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_RGB4 = com::MakeGuid("{E436EB79-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_RGB8 = com::MakeGuid("{E436EB7A-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_RGB565 = com::MakeGuid("{E436EB7B-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_RGB555 = com::MakeGuid("{E436EB7C-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_RGB24 = com::MakeGuid("{E436EB7D-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_RGB32 = com::MakeGuid("{E436EB7E-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_ARGB1555 = com::MakeGuid("{297C55AF-E209-4CB3-B5FA-96D2FB3C7B1F}");
inline constexpr GUID MEDIASUBTYPE_ARGB4444 = com::MakeGuid("{6E6415E6-5C24-425F-93CD-80102B3D1CCA}");
// Has the same 32 bits per pixel as RGB32, but the fourth byte is alpha here, while in RGB32 it
// carries no meaning.
inline constexpr GUID MEDIASUBTYPE_ARGB32 = com::MakeGuid("{773C9AC0-3274-11D0-B724-00AA006C1A01}");
inline constexpr GUID MEDIASUBTYPE_A2R10G10B10 = com::MakeGuid("{2F8BB76D-B644-4550-ACF3-D30CAA65D5C5}");
inline constexpr GUID MEDIASUBTYPE_A2B10G10R10 = com::MakeGuid("{576F7893-BDF6-48C4-875F-AE7B81834567}");
inline constexpr GUID MEDIASUBTYPE_AYUV = dshow::FourCCGuid("AYUV");
inline constexpr GUID MEDIASUBTYPE_AI44 = dshow::FourCCGuid("AI44");
inline constexpr GUID MEDIASUBTYPE_IA44 = dshow::FourCCGuid("IA44");
// Planar 4:2:0 with the V plane before the U plane. I420 and IYUV have U first, so treating one as
// the other swaps the colour planes.
inline constexpr GUID MEDIASUBTYPE_YV12 = dshow::FourCCGuid("YV12");
inline constexpr GUID MEDIASUBTYPE_NV12 = dshow::FourCCGuid("NV12");
inline constexpr GUID MEDIASUBTYPE_IMC1 = dshow::FourCCGuid("IMC1");
inline constexpr GUID MEDIASUBTYPE_IMC2 = dshow::FourCCGuid("IMC2");
inline constexpr GUID MEDIASUBTYPE_IMC3 = dshow::FourCCGuid("IMC3");
inline constexpr GUID MEDIASUBTYPE_IMC4 = dshow::FourCCGuid("IMC4");
inline constexpr GUID MEDIASUBTYPE_S340 = dshow::FourCCGuid("S340");
inline constexpr GUID MEDIASUBTYPE_S342 = dshow::FourCCGuid("S342");
inline constexpr GUID MEDIASUBTYPE_I420 = dshow::FourCCGuid("I420");
inline constexpr GUID MEDIASUBTYPE_Overlay = com::MakeGuid("{E436EB7F-524F-11CE-9F53-0020AF0BA770}");
// Lower-case codes are subtypes of their own: "dvsd" packs to 0x64737664 and "DVSD" to 0x44535644,
// so this GUID does not equal MEDIASUBTYPE_DVSD.
inline constexpr GUID MEDIASUBTYPE_dvsd = dshow::FourCCGuid("dvsd");
inline constexpr GUID MEDIASUBTYPE_dvhd = dshow::FourCCGuid("dvhd");
inline constexpr GUID MEDIASUBTYPE_dvsl = dshow::FourCCGuid("dvsl");
inline constexpr GUID MEDIASUBTYPE_dv25 = dshow::FourCCGuid("dv25");
inline constexpr GUID MEDIASUBTYPE_dv50 = dshow::FourCCGuid("dv50");
inline constexpr GUID MEDIASUBTYPE_dvh1 = dshow::FourCCGuid("dvh1");
// This codec and the three after it are listed in both spellings, because streams may carry either
// and a GUID comparison does not ignore case.
inline constexpr GUID MEDIASUBTYPE_DIVX = dshow::FourCCGuid("DIVX");
inline constexpr GUID MEDIASUBTYPE_divx = dshow::FourCCGuid("divx");
inline constexpr GUID MEDIASUBTYPE_XVID = dshow::FourCCGuid("XVID");
inline constexpr GUID MEDIASUBTYPE_xvid = dshow::FourCCGuid("xvid");
inline constexpr GUID MEDIASUBTYPE_H263 = dshow::FourCCGuid("H263");
inline constexpr GUID MEDIASUBTYPE_h263 = dshow::FourCCGuid("h263");
inline constexpr GUID MEDIASUBTYPE_DX50 = dshow::FourCCGuid("DX50");
inline constexpr GUID MEDIASUBTYPE_dx50 = dshow::FourCCGuid("dx50");
// Not built from a four-character code, unlike H263 above: FourCCOf returns 0 for it, so it has to
// be recognised by comparing the GUID.
inline constexpr GUID MEDIASUBTYPE_H264 = com::MakeGuid("{8D2D71CB-243F-45E3-B2D8-5FD7967EC09B}");

// Subtypes: MPEG-1, files and containers.
inline constexpr GUID MEDIASUBTYPE_MPEG1Packet = com::MakeGuid("{E436EB80-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_MPEG1Payload = com::MakeGuid("{E436EB81-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_MPEG1AudioPayload = dshow::FourCCGuid(0x00000050);
inline constexpr GUID MEDIASUBTYPE_MPEG1System = com::MakeGuid("{E436EB84-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_MPEG1VideoCD = com::MakeGuid("{E436EB85-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_MPEG1Video = com::MakeGuid("{E436EB86-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_MPEG1Audio = com::MakeGuid("{E436EB87-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_Avi = com::MakeGuid("{E436EB88-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_Asf = com::MakeGuid("{3DB80F90-9412-11D1-ADED-0000F8754B99}");
inline constexpr GUID MEDIASUBTYPE_QTMovie = com::MakeGuid("{E436EB89-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_QTRpza = dshow::FourCCGuid("rpza");
// The trailing space is part of the code. It fills the fourth character, giving 0x20636D73, and
// without it the literal would be too short for MakeFourCC.
inline constexpr GUID MEDIASUBTYPE_QTSmc = dshow::FourCCGuid("smc ");
inline constexpr GUID MEDIASUBTYPE_QTRle = dshow::FourCCGuid("rle ");
inline constexpr GUID MEDIASUBTYPE_QTJpeg = dshow::FourCCGuid("jpeg");

// Subtypes: sound.
inline constexpr GUID MEDIASUBTYPE_PCM = dshow::FourCCGuid(0x00000001);
// The numbers in this group are wave format tags, the values that wFormatTag holds in a
// WAVEFORMATEX, so a subtype can be made from a wave header with FourCCGuid(tag).
inline constexpr GUID MEDIASUBTYPE_IEEE_FLOAT = dshow::FourCCGuid(0x00000003);
inline constexpr GUID MEDIASUBTYPE_DRM_Audio = dshow::FourCCGuid(0x00000009);
// AC-3 wrapped for a digital output and carried as a format tag. MEDIASUBTYPE_DOLBY_AC3 below is a
// different GUID outside the FourCC family, so a test for one misses the other.
inline constexpr GUID MEDIASUBTYPE_DOLBY_AC3_SPDIF = dshow::FourCCGuid(0x00000092);
inline constexpr GUID MEDIASUBTYPE_RAW_SPORT = dshow::FourCCGuid(0x00000240);
inline constexpr GUID MEDIASUBTYPE_SPDIF_TAG_241h = dshow::FourCCGuid(0x00000241);
inline constexpr GUID MEDIASUBTYPE_WAVE = com::MakeGuid("{E436EB8B-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_AU = com::MakeGuid("{E436EB8C-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_AIFF = com::MakeGuid("{E436EB8D-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID WMMEDIASUBTYPE_MP3 = dshow::FourCCGuid(0x00000055);
inline constexpr GUID WMMEDIASUBTYPE_MP43 = dshow::FourCCGuid("MP43");
inline constexpr GUID WMMEDIASUBTYPE_MP4S = dshow::FourCCGuid("MP4S");

// Subtypes: data lines, satellite and video-port streams, kernel-streaming formats.
inline constexpr GUID MEDIASUBTYPE_Line21_BytePair = com::MakeGuid("{6E8D4A22-310C-11D0-B79A-00AA003767A7}");
inline constexpr GUID MEDIASUBTYPE_Line21_GOPPacket = com::MakeGuid("{6E8D4A23-310C-11D0-B79A-00AA003767A7}");
inline constexpr GUID MEDIASUBTYPE_Line21_VBIRawData = com::MakeGuid("{6E8D4A24-310C-11D0-B79A-00AA003767A7}");
inline constexpr GUID MEDIASUBTYPE_TELETEXT = com::MakeGuid("{F72A76E3-EB0A-11D0-ACE4-0000C0CC16BA}");
inline constexpr GUID MEDIASUBTYPE_DssVideo = com::MakeGuid("{A0AF4F81-E163-11D0-BAD9-00609744111A}");
inline constexpr GUID MEDIASUBTYPE_DssAudio = com::MakeGuid("{A0AF4F82-E163-11D0-BAD9-00609744111A}");
inline constexpr GUID MEDIASUBTYPE_VPVideo = com::MakeGuid("{5A9B6A40-1A22-11D1-BAD9-00609744111A}");
inline constexpr GUID MEDIASUBTYPE_VPVBI = com::MakeGuid("{5A9B6A41-1A22-11D1-BAD9-00609744111A}");
inline constexpr GUID KSDATAFORMAT_SUBTYPE_RAW8 = com::MakeGuid("{CA20D9A0-3E3E-11D1-9BF9-00C04FBBDEBF}");
inline constexpr GUID KSDATAFORMAT_SUBTYPE_CC = com::MakeGuid("{33214CC1-011F-11D2-B4B1-00A0D102CFBE}");
inline constexpr GUID KSDATAFORMAT_SUBTYPE_ANALOG = com::MakeGuid("{6DBA3190-67BD-11CF-A0F7-0020AFD156E4}");
inline constexpr GUID KSDATAFORMAT_TYPE_BDA_ANTENNA = com::MakeGuid("{71985F41-1CA1-11D3-9CC8-00C04F7971E0}");
inline constexpr GUID KSDATAFORMAT_TYPE_BDA_IF_SIGNAL = com::MakeGuid("{61BE0B47-A5EB-499B-9A85-5B16C07F1258}");
inline constexpr GUID KSDATAFORMAT_SUBTYPE_ATSC_SI = com::MakeGuid("{B3C7397C-D303-414D-B33C-4ED2C9D29733}");
inline constexpr GUID KSDATAFORMAT_SUBTYPE_DVB_SI = com::MakeGuid("{E9DD31A3-221D-4ADB-8532-9AF309C1A408}");
inline constexpr GUID KSDATAFORMAT_SUBTYPE_BDA_MPEG2_TRANSPORT = com::MakeGuid(
    "{F4AEB342-0329-4FDD-A8FD-4AFF4926C978}");

// Subtypes: MPEG-2.
inline constexpr GUID MEDIASUBTYPE_MPEG2_PROGRAM = com::MakeGuid("{E06D8022-DB46-11CF-B4D1-00805F6CBBEA}");
inline constexpr GUID MEDIASUBTYPE_MPEG2_TRANSPORT = com::MakeGuid("{E06D8023-DB46-11CF-B4D1-00805F6CBBEA}");
inline constexpr GUID MEDIASUBTYPE_MPEG2_VIDEO = com::MakeGuid("{E06D8026-DB46-11CF-B4D1-00805F6CBBEA}");
inline constexpr GUID MEDIASUBTYPE_MPEG2_AUDIO = com::MakeGuid("{E06D802B-DB46-11CF-B4D1-00805F6CBBEA}");
inline constexpr GUID MEDIASUBTYPE_DOLBY_AC3 = com::MakeGuid("{E06D802C-DB46-11CF-B4D1-00805F6CBBEA}");
inline constexpr GUID MEDIASUBTYPE_DVD_SUBPICTURE = com::MakeGuid("{E06D802D-DB46-11CF-B4D1-00805F6CBBEA}");
inline constexpr GUID MEDIASUBTYPE_DVD_LPCM_AUDIO = com::MakeGuid("{E06D8032-DB46-11CF-B4D1-00805F6CBBEA}");
inline constexpr GUID MEDIASUBTYPE_DTS = com::MakeGuid("{E06D8033-DB46-11CF-B4D1-00805F6CBBEA}");
inline constexpr GUID MEDIASUBTYPE_SDDS = com::MakeGuid("{E06D8034-DB46-11CF-B4D1-00805F6CBBEA}");
// Transport packets with extra bytes around each one, so the distance from packet to packet is
// larger than the 188 bytes of MEDIASUBTYPE_MPEG2_TRANSPORT.
inline constexpr GUID MEDIASUBTYPE_MPEG2_TRANSPORT_STRIDE = com::MakeGuid("{138AA9A4-1EE2-4C5B-988E-19ABFDBC8A11}");

// Format types.
inline constexpr GUID FORMAT_None = com::MakeGuid("{0F6417D6-C318-11D0-A43F-00A0C9223196}");
// A format type tells which structure the format block starts with, and has to be checked before
// the block is cast: VIDEOINFOHEADER for this one, VIDEOINFOHEADER2 for FORMAT_VideoInfo2,
// WAVEFORMATEX for FORMAT_WaveFormatEx.
inline constexpr GUID FORMAT_VideoInfo = com::MakeGuid("{05589F80-C356-11CE-BF01-00AA0055595A}");
inline constexpr GUID FORMAT_VideoInfo2 = com::MakeGuid("{F72A76A0-EB0A-11D0-ACE4-0000C0CC16BA}");
inline constexpr GUID FORMAT_WaveFormatEx = com::MakeGuid("{05589F81-C356-11CE-BF01-00AA0055595A}");
inline constexpr GUID FORMAT_MPEGVideo = com::MakeGuid("{05589F82-C356-11CE-BF01-00AA0055595A}");
inline constexpr GUID FORMAT_MPEGStreams = com::MakeGuid("{05589F83-C356-11CE-BF01-00AA0055595A}");
inline constexpr GUID FORMAT_DvInfo = com::MakeGuid("{05589F84-C356-11CE-BF01-00AA0055595A}");
inline constexpr GUID FORMAT_MPEG2Video = com::MakeGuid("{E06D80E3-DB46-11CF-B4D1-00805F6CBBEA}");
inline constexpr GUID FORMAT_AnalogVideo = com::MakeGuid("{0482DDE0-7817-11CF-8A03-00AA006ECB65}");
