/*
 * Fills an audio format from a raw wave header and turns format tags into display names; a name is
 * worked out from the current tag at each request.
 */
#include "media/core/CQELAudioFormat.h"

#include "com/ObjectMap.h"
#include "media/core/QELOstrel3.h"

#include <algorithm>
#include <cstring>

QEL_OBJECT_ENTRY_AUTO(CLSID_CQELAudioFormat, CQELAudioFormat);

HRESULT CQELAudioFormat::SetFormatHeader(const BYTE* header, LONG length)
{
    // The fixed part of a WAVEFORMATEX without cbSize is 16 bytes; anything shorter is no header.
    if (!header || length < 16)
        return E_INVALIDARG;
    // Zeroed first, so that a 16-byte header leaves the last field 0.
    QELWaveFormat wave{};
    std::memcpy(&wave, header, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof wave));
    // All length bytes are kept, including any codec data beyond the fixed structure.
    FHeader.assign(header, header + length);
    FFormatTag = wave.wFormatTag;
    FChannels = wave.nChannels;
    FSampleRate = static_cast<LONG>(wave.nSamplesPerSec);
    FSampleSize = wave.wBitsPerSample;
    // Bytes to bits per second: 176400 becomes 1411200.
    FBitrate = static_cast<LONG>(wave.nAvgBytesPerSec * 8);
    return S_OK;
}

std::string CQELAudioFormat::CodecNameOf(LONG formatTag)
{
    switch (formatTag)
    {
    case 0:
        return "";
    case QEL_WAVE_FORMAT_PCM:
        return "PCM";
    case QEL_WAVE_FORMAT_MPEG:
        return "MPEG Audio";
    case QEL_WAVE_FORMAT_MPEGLAYER3:
        return "MPEG Layer-3";
    case QEL_WAVE_FORMAT_AC3:
        return "AC-3";
    default:
        return "Unknown";
    }
}

HRESULT CQELAudioFormat::get_CodecName(BSTR* name)
{
    return com::Out(name, CodecNameOf(FFormatTag));
}
