#pragma once
// The media core: the objects every sample travels in. A media-data object is a buffer with a
// time stamp (milliseconds) and a duration; the compressed and uncompressed video frames and the
// audio data add what their readers need to interpret the bytes.

#include "com/Unknown.h"
#include "com/Variant.h"

// Colour spaces of uncompressed frames; bit 31 marks bottom-up rows (RGB only).
constexpr LONG QEL_CS_I420 = 2;
constexpr LONG QEL_CS_YV12 = 4;
constexpr LONG QEL_CS_YUY2 = 8;
constexpr LONG QEL_CS_UYVY = 16;
constexpr LONG QEL_CS_YVYU = 32;
constexpr LONG QEL_CS_BGRA = 64;
constexpr LONG QEL_CS_BGR = 512;
constexpr LONG QEL_CS_RGB555 = 1024;
constexpr LONG QEL_CS_RGB565 = 2048;
constexpr LONG QEL_CS_ARGB = 0x8000;
constexpr LONG QEL_CS_BOTTOM_UP = static_cast<LONG>(0x80000000u);

struct IQELMediaData : IUnknown
{
    // size < 0: the size the object's format asks for (frames); other objects refuse it.
    virtual HRESULT STDMETHODCALLTYPE AllocateBuffer(LONG size) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BufferSize(LONG* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Buffer(BYTE** buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TimeStamp(double* ms) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_TimeStamp(double ms) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsDiscontinuity(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_IsDiscontinuity(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Duration(double* ms) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Duration(double ms) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsDurationExist(VARIANT_BOOL* value) = 0;
};
QEL_DECLARE_IID(IQELMediaData, "{C04D2557-D06D-406C-BA7D-27657B1F788C}");

struct IQELCompressedVideoFrame : IQELMediaData
{
    virtual HRESULT STDMETHODCALLTYPE get_fccHandler(LONG* fourcc) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_fccHandler(LONG fourcc) = 0;
    // 1 key frame (sync point), 0 other.
    virtual HRESULT STDMETHODCALLTYPE get_FrameType(LONG* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_FrameType(LONG type) = 0;
};
QEL_DECLARE_IID(IQELCompressedVideoFrame, "{5D3E8A61-2F4B-4C7E-9A0D-8B61C2E4F0A1}");

struct IQELUncompressedVideoFrame : IQELMediaData
{
    virtual HRESULT STDMETHODCALLTYPE get_Width(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Width(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Height(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Height(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AspectRatioX(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_AspectRatioX(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AspectRatioY(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_AspectRatioY(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ColorSpace(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_ColorSpace(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Interlaced(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Interlaced(VARIANT_BOOL value) = 0;
    // Planes 0..2; packed formats use plane 0 only.
    virtual HRESULT STDMETHODCALLTYPE get_Stride(LONG plane, LONG* stride) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Stride(LONG plane, LONG stride) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Plane(LONG plane, BYTE** data) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_Plane(LONG plane, BYTE* data) = 0;
    // Strides without padding for the width and colour space set.
    virtual HRESULT STDMETHODCALLTYPE SetDefaultStrides() = 0;
};
QEL_DECLARE_IID(IQELUncompressedVideoFrame, "{B78DE084-9D29-431C-B76B-B996D02F5F02}");

// The buffer starts with an 18-byte WAVEFORMATEX; the PCM samples follow it.
struct IQELAudioData : IQELMediaData
{
    virtual HRESULT STDMETHODCALLTYPE get_ChannelsMask(LONG* mask) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_ChannelsMask(LONG mask) = 0;
    // Bytes of samples after the header.
    virtual HRESULT STDMETHODCALLTYPE get_DataSize(LONG* size) = 0;
};
QEL_DECLARE_IID(IQELAudioData, "{31858644-1101-4825-A7FE-3AA261BA74AC}");

// Converts uncompressed frames into the format given (size and colour space).
struct IQELVideoFrameTransform : IUnknown
{
    // An IQELVideoFormat (Width, Height, AspectRatioX/Y, ColorSpace).
    virtual HRESULT STDMETHODCALLTYPE SetVideoFormat(IUnknown* format) = 0;
    // A new frame in the set format holding the source's picture.
    virtual HRESULT STDMETHODCALLTYPE TransformFrame(IUnknown* source, IUnknown** result) = 0;
};
QEL_DECLARE_IID(IQELVideoFrameTransform, "{DEA8B89A-6350-49E0-890A-84377006633C}");

inline constexpr CLSID CLSID_CQELMediaData = com::MakeGuid("{142B5713-0AA8-4D89-87CC-0AE636F381E9}");
inline constexpr CLSID CLSID_CQELCompressedVideoFrame = com::MakeGuid("{0E7C4B52-91D3-4F26-A8B5-3C1D9E6F7A20}");
inline constexpr CLSID CLSID_CQELUncompressedVideoFrame = com::MakeGuid("{AA742621-AE1E-41BA-B577-4A1F3D1B3417}");
inline constexpr CLSID CLSID_CQELAudioData = com::MakeGuid("{3AC2E3B2-9B92-4006-AC78-A1A376F1A212}");
inline constexpr CLSID CLSID_CQELVideoFrameTransform = com::MakeGuid("{E093D454-88E3-44B2-84DC-F4270861298D}");

// WAVEFORMATEX as it lies at the start of an audio buffer (18 bytes, packed).
#pragma pack(push, 1)
struct QELWaveFormat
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
static_assert(sizeof(QELWaveFormat) == 18);
