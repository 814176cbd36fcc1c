/*
 * Gives the terms in which a stream is described apart from its data: numeric codec types and
 * audio tags, a compile-time FourCC packer, and two COM interfaces made of property getters and
 * setters. Calls return an HRESULT and hand values out through pointers. ProbeStream fills its
 * ProbedFormat from the same constants and packer, so changing a value here changes what probing
 * reports as well.
 */
#pragma once
// Format settings: what a video or audio stream is (size, rate, codec), as the buffers, the video
// file and the program exchange it.

#include "com/Bstr.h"
#include "com/Unknown.h"

// Internal codec types.
constexpr LONG QEL_CODEC_MPEG2 = 21;
constexpr LONG QEL_CODEC_UNCOMPRESSED = 24;
constexpr LONG QEL_CODEC_DV = 260;
constexpr LONG QEL_CODEC_MJPEG = 261;
constexpr LONG QEL_CODEC_DIVX = 262;

// A FourCC as a little-endian 32-bit value ("MPG2" is 0x3247504D).
constexpr LONG QelFourCC(const char (&text)[5])
{
    // The first character lands in the lowest byte: "H264" becomes 0x34363248. Going through
    // unsigned char keeps a character above 127 from sign-extending over the other bytes, and
    // DWORD keeps the shift by 24 out of a signed type. The array parameter accepts only five
    // chars, that is four characters and the terminator.
    return static_cast<LONG>(static_cast<DWORD>(static_cast<unsigned char>(text[0])) |
                             static_cast<DWORD>(static_cast<unsigned char>(text[1])) << 8 |
                             static_cast<DWORD>(static_cast<unsigned char>(text[2])) << 16 |
                             static_cast<DWORD>(static_cast<unsigned char>(text[3])) << 24);
}

// Callers reach these methods by their position in the vtable, so reordering, inserting or
// removing one breaks binaries built against the old layout under the same interface identifier.
struct IQELVideoFormat : IUnknown
{
    // 720 x 576, 4:3, 25 frames per second, YUY2, uncompressed.
    virtual HRESULT STDMETHODCALLTYPE SetDefaultProperties() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Width(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Width(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Height(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Height(LONG value) = 0;
    // The ratio describes the displayed picture and need not match the size: the default 720 x 576
    // reduces to 5:4 but is shown as 4:3, so each pixel is 16/15 as wide as it is high.
    virtual HRESULT STDMETHODCALLTYPE get_AspectRatioX(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_AspectRatioX(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AspectRatioY(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_AspectRatioY(LONG value) = 0;
    // A double, because rates such as 30000/1001 (about 29.97) are not whole numbers.
    virtual HRESULT STDMETHODCALLTYPE get_FrameRate(double* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_FrameRate(double value) = 0;
    // Takes the QEL_CS_ values of QELOstrel3.h; the default YUY2 is 8.
    virtual HRESULT STDMETHODCALLTYPE get_ColorSpace(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_ColorSpace(LONG value) = 0;
    // One of the QEL_CODEC_ values above, kept separately from the FourCC in fccHandler.
    virtual HRESULT STDMETHODCALLTYPE get_InternalCodecType(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_InternalCodecType(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Bitrate(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Bitrate(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_fccHandler(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_fccHandler(LONG value) = 0;
    // The codec's display name ("MPEG-2 Video", "Uncompressed", ...); the caller frees it.
    virtual HRESULT STDMETHODCALLTYPE get_CodecName(BSTR* name) = 0;
};
QEL_DECLARE_IID(IQELVideoFormat, "{AC948866-8408-4F7F-85FE-FF6CFD1F1264}");

// The same vtable rule applies here as for IQELVideoFormat. SetFormatHeader sets several of the
// properties below in one call.
struct IQELAudioFormat : IUnknown
{
    // A WAVEFORMATEX (and its extra bytes): sets tag, channels, rate and sample size from it.
    virtual HRESULT STDMETHODCALLTYPE SetFormatHeader(const BYTE* header, LONG length) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ChannelsMask(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_ChannelsMask(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FormatTag(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_FormatTag(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Bitrate(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Bitrate(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Channels(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Channels(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SampleRate(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_SampleRate(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SampleSize(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_SampleSize(LONG value) = 0;
    // By COM convention the caller owns the returned BSTR and releases it with SysFreeString.
    virtual HRESULT STDMETHODCALLTYPE get_CodecName(BSTR* name) = 0;
};
QEL_DECLARE_IID(IQELAudioFormat, "{67879F80-A4C8-4907-84FB-C79BE09C7D87}");

// Audio format tags.
constexpr LONG QEL_WAVE_FORMAT_PCM = 1;
// ProbeStream reports both MPEG layer 1 and layer 2 audio with this tag; layer 3 has its own.
constexpr LONG QEL_WAVE_FORMAT_MPEG = 80;
constexpr LONG QEL_WAVE_FORMAT_MPEGLAYER3 = 85;
constexpr LONG QEL_WAVE_FORMAT_AC3 = 0x2000;

// Class identifiers name the objects to create, while the IIDs above name the interfaces to ask
// them for.
inline constexpr CLSID CLSID_CQELVideoFormat = com::MakeGuid("{6FA90777-E844-4B62-845D-3849168BF8D4}");
inline constexpr CLSID CLSID_CQELAudioFormat = com::MakeGuid("{573912EE-8BC2-4099-B598-971635E2F602}");
