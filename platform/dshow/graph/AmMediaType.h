#pragma once
// Media types of the filter-graph platform: the AM_MEDIA_TYPE record that pins offer and agree on,
// the format blocks it points at, and the rules for creating, copying and freeing it. A format
// block and the record itself live in task memory (CoTaskMemAlloc), so whoever receives a record
// from an enumerator or an allocating getter frees it with DeleteMediaType.
//
// Format blocks come from devices: before a structure is read from pbFormat, cbFormat must be at
// least that structure's size. FormatBlock<T>() does that check and is the way to read them.

#include "com/Unknown.h"
#include "gdi/GdiTypes.h"
#include "media/grabber/IMediaSample.h"

#include <cstddef>

struct AM_MEDIA_TYPE
{
    GUID majortype;
    GUID subtype;
    BOOL bFixedSizeSamples;
    BOOL bTemporalCompression;
    ULONG lSampleSize;
    GUID formattype;
    IUnknown* pUnk; // unused by the devices here; released with the record
    ULONG cbFormat;
    BYTE* pbFormat;
};
using PAM_MEDIA_TYPE = AM_MEDIA_TYPE*;

// FORMAT_VideoInfo: 88 bytes.
struct VIDEOINFOHEADER
{
    RECT rcSource;
    RECT rcTarget;
    DWORD dwBitRate;
    DWORD dwBitErrorRate;
    REFERENCE_TIME AvgTimePerFrame;
    BITMAPINFOHEADER bmiHeader;
};
static_assert(sizeof(VIDEOINFOHEADER) == 88);

// FORMAT_VideoInfo2: 112 bytes.
struct VIDEOINFOHEADER2
{
    RECT rcSource;
    RECT rcTarget;
    DWORD dwBitRate;
    DWORD dwBitErrorRate;
    REFERENCE_TIME AvgTimePerFrame;
    DWORD dwInterlaceFlags;
    DWORD dwCopyProtectFlags;
    DWORD dwPictAspectRatioX;
    DWORD dwPictAspectRatioY;
    DWORD dwControlFlags;
    DWORD dwReserved2;
    BITMAPINFOHEADER bmiHeader;
};
static_assert(sizeof(VIDEOINFOHEADER2) == 112);

// FORMAT_MPEGVideo: a VIDEOINFOHEADER, then the MPEG-1 sequence header (cbSequenceHeader bytes
// from bSequenceHeader, byte 96).
struct MPEG1VIDEOINFO
{
    VIDEOINFOHEADER hdr;
    DWORD dwStartTimeCode;
    DWORD cbSequenceHeader;
    BYTE bSequenceHeader[1];
};
static_assert(offsetof(MPEG1VIDEOINFO, cbSequenceHeader) == 92);
static_assert(offsetof(MPEG1VIDEOINFO, bSequenceHeader) == 96);

// FORMAT_MPEG2Video: a VIDEOINFOHEADER2, then the MPEG-2 sequence header (cbSequenceHeader bytes
// from dwSequenceHeader, byte 132).
struct MPEG2VIDEOINFO
{
    VIDEOINFOHEADER2 hdr;
    DWORD dwStartTimeCode;
    DWORD cbSequenceHeader;
    DWORD dwProfile;
    DWORD dwLevel;
    DWORD dwFlags;
    DWORD dwSequenceHeader[1];
};
static_assert(offsetof(MPEG2VIDEOINFO, cbSequenceHeader) == 116);
static_assert(offsetof(MPEG2VIDEOINFO, dwSequenceHeader) == 132);

// FORMAT_WaveFormatEx: 18 bytes, cbSize extra bytes may follow.
#pragma pack(push, 1)
struct WAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

constexpr WORD WAVE_FORMAT_PCM = 1;

// FORMAT_DvInfo: 32 bytes; dwDVVAuxCtl (byte 20) tells the picture size.
struct DVINFO
{
    DWORD dwDVAAuxSrc;
    DWORD dwDVAAuxCtl;
    DWORD dwDVAAuxSrc1;
    DWORD dwDVAAuxCtl1;
    DWORD dwDVVAuxSrc;
    DWORD dwDVVAuxCtl;
    DWORD dwDVReserved[2];
};
static_assert(sizeof(DVINFO) == 32 && offsetof(DVINFO, dwDVVAuxCtl) == 20);

// A new record in task memory: a copy of pSrc (format block copied, pUnk AddRef'd), or a zeroed
// record when pSrc is null. Null when memory runs out.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* pSrc);
// Copies pSrc into the caller's record pDest (whose old contents are not freed). E_OUTOFMEMORY
// leaves pDest without a format block.
HRESULT CopyMediaType(AM_MEDIA_TYPE* pDest, const AM_MEDIA_TYPE* pSrc);
// Frees the format block and releases pUnk; the record itself stays (zeroed format fields).
void FreeMediaType(AM_MEDIA_TYPE& mt);
// FreeMediaType and the record itself (a record from CreateMediaType or an enumerator).
void DeleteMediaType(AM_MEDIA_TYPE* pmt);

namespace dshow
{
// The format block read as T, or null when the block is missing or shorter than minimum bytes
// (sizeof(T) by default).
template <class T>
const T* FormatBlock(const AM_MEDIA_TYPE& mt, std::size_t minimum = sizeof(T))
{
    if (!mt.pbFormat || mt.cbFormat < minimum)
        return nullptr;
    return reinterpret_cast<const T*>(mt.pbFormat);
}

// Replaces the format block of mt with a task-memory copy of size bytes (none when size is 0).
// False when memory runs out (mt then has no block).
bool SetFormatBlock(AM_MEDIA_TYPE& mt, const void* block, std::size_t size);

// Same major type, subtype and format type, and equal format blocks.
bool MediaTypesEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b);
} // namespace dshow
