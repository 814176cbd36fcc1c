/*
 * Holds a fixed list of formats, each with its capability bytes, and the index of the current one.
 * FCurrent changes in two ways: SetFormat picks it, reconnecting the pin if it has a peer, and
 * CompleteConnect moves it to whatever type a connection settled on. PreferredTypes and GetFormat
 * report it under the filter lock, while GetStreamCaps lists the formats by index whichever is
 * current. VideoCaps and AudioCaps make the capability bytes from a media type.
 */
#include "dshow/devices/CaptureOutputPin.h"

#include "dshow/graph/BaseFilter.h"
#include "dshow/graph/GraphErrors.h"

#include <algorithm>
#include <cstring>

namespace dshow::devices
{
// Describes exactly one format, so each minimum equals its maximum. A type without a
// VIDEOINFOHEADER keeps only its format GUID, with the rest zero.
std::vector<BYTE> VideoCaps(const MediaType& type)
{
    VIDEO_STREAM_CONFIG_CAPS caps{};
    caps.guid = type->formattype;
    if (const auto* vih = type.Format<VIDEOINFOHEADER>())
    {
        // A negative height marks a top-down picture; the size needs the plain number, so -576
        // becomes 576.
        const SIZE size{vih->bmiHeader.biWidth, std::abs(vih->bmiHeader.biHeight)};
        caps.InputSize = caps.MinCroppingSize = caps.MaxCroppingSize = size;
        caps.MinOutputSize = caps.MaxOutputSize = size;
        caps.CropGranularityX = caps.CropGranularityY = caps.OutputGranularityX = caps.OutputGranularityY = 1;
        caps.CropAlignX = caps.CropAlignY = 1;
        // In units of 100 ns: 25 pictures a second is 400000.
        caps.MinFrameInterval = caps.MaxFrameInterval = vih->AvgTimePerFrame;
        caps.MinBitsPerSecond = caps.MaxBitsPerSecond = static_cast<LONG>(vih->dwBitRate);
    }
    // Kept as raw bytes, so GetStreamCaps can hand out video and audio capabilities the same way.
    std::vector<BYTE> bytes(sizeof caps);
    std::memcpy(bytes.data(), &caps, sizeof caps);
    return bytes;
}

std::vector<BYTE> AudioCaps(const MediaType& type)
{
    AUDIO_STREAM_CONFIG_CAPS caps{};
    caps.guid = type->formattype;
    if (const auto* wfx = type.Format<WAVEFORMATEX>())
    {
        caps.MinimumChannels = caps.MaximumChannels = wfx->nChannels;
        caps.ChannelsGranularity = 1;
        caps.MinimumBitsPerSample = caps.MaximumBitsPerSample = wfx->wBitsPerSample;
        caps.BitsPerSampleGranularity = 8;
        caps.MinimumSampleFrequency = caps.MaximumSampleFrequency = wfx->nSamplesPerSec;
        caps.SampleFrequencyGranularity = 1;
    }
    std::vector<BYTE> bytes(sizeof caps);
    std::memcpy(bytes.data(), &caps, sizeof caps);
    return bytes;
}

CaptureOutputPin::CaptureOutputPin(BaseFilter& filter, std::shared_ptr<AnalogCard> card, std::string name,
                                   std::vector<Format> formats, std::size_t current)
    : BaseOutputPin(filter, std::move(name)), FCard(std::move(card)), FFormats(std::move(formats)),
      FCurrent(std::min(current, FFormats.empty() ? std::size_t{0} : FFormats.size() - 1))
{}

std::vector<MediaType> CaptureOutputPin::MediaTypes() const
{
    std::vector<MediaType> types;
    for (const Format& f : FFormats)
        types.push_back(f.Type);
    return types;
}

std::vector<MediaType> CaptureOutputPin::PreferredTypes() const
{
    std::lock_guard lock(Filter().FilterLock());
    std::vector<MediaType> types;
    if (FFormats.empty())
        return types;
    // The current format leads and the others keep their order: with index 1 of 3 the result is 1,
    // 0, 2.
    types.push_back(FFormats[FCurrent].Type);
    for (std::size_t i = 0; i < FFormats.size(); ++i)
        if (i != FCurrent)
            types.push_back(FFormats[i].Type);
    return types;
}

HRESULT CaptureOutputPin::CheckMediaType(const AM_MEDIA_TYPE& mt) const
{
    // The whole type has to equal a listed one; a partial type is not completed here.
    for (const Format& f : FFormats)
        if (MediaTypesEqual(f.Type.Get(), mt))
            return S_OK;
    return VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CaptureOutputPin::CompleteConnect(IPin* peer)
{
    const MediaType connected = ConnectionType();
    // The peer may have settled on a format other than the current one, so the index follows the
    // connection. Without a match it stays as it was.
    for (std::size_t i = 0; i < FFormats.size(); ++i)
        if (FFormats[i].Type == connected)
            FCurrent = i;
    FStreamFormat = connected;
    return BaseOutputPin::CompleteConnect(peer);
}

HRESULT CaptureOutputPin::SetFormat(AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    if (const HRESULT hr = FCard->Check(); FAILED(hr))
        return hr;
    std::lock_guard lock(Filter().FilterLock());
    auto it = std::find_if(FFormats.begin(), FFormats.end(),
                           [pmt](const Format& f) { return MediaTypesEqual(f.Type.Get(), *pmt); });
    if (it == FFormats.end())
        return VFW_E_INVALIDMEDIATYPE;
    const std::size_t index = static_cast<std::size_t>(it - FFormats.begin());
    // Comes before the state test, so asking for the format already in use succeeds even on a
    // running filter.
    if (index == FCurrent)
        return S_OK;
    if (Filter().State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    ComPtr<IPin> peer = Peer();
    if (!peer)
    {
        FCurrent = index;
        return S_OK;
    }
    // Connected: the connection is made again with the new format, or stays as it was.
    const std::size_t old = FCurrent;
    // Copied before the pins part, because it is needed to restore the connection if the new
    // format is refused.
    const MediaType oldType = ConnectionType();
    // In DirectShow a disconnect clears only the pin it is called on, so both ends need their own
    // call.
    peer->Disconnect();
    Disconnect();
    FCurrent = index;
    if (SUCCEEDED(Connect(peer, &FFormats[index].Type.Get())))
        return S_OK;
    FCurrent = old;
    Connect(peer, &oldType.Get());
    return VFW_E_INVALIDMEDIATYPE;
}

HRESULT CaptureOutputPin::GetFormat(AM_MEDIA_TYPE** ppmt)
{
    if (!ppmt)
        return E_POINTER;
    std::lock_guard lock(Filter().FilterLock());
    *ppmt = nullptr;
    if (FFormats.empty())
        return VFW_E_NOT_FOUND;
    *ppmt = FFormats[FCurrent].Type.CreateCopy();
    // The copy belongs to the caller, who has to free it.
    return *ppmt ? S_OK : E_OUTOFMEMORY;
}

// The size comes from the first format and callers allocate by it, while GetStreamCaps copies each
// format's own number of bytes. All formats of one pin must therefore have capabilities of the
// same size.
HRESULT CaptureOutputPin::GetNumberOfCapabilities(int* piCount, int* piSize)
{
    if (!piCount || !piSize)
        return E_POINTER;
    *piCount = static_cast<int>(FFormats.size());
    *piSize = FFormats.empty() ? 0 : static_cast<int>(FFormats.front().Caps.size());
    return S_OK;
}

HRESULT CaptureOutputPin::GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC)
{
    if (!ppmt || !pSCC)
        return E_POINTER;
    *ppmt = nullptr;
    // S_FALSE marks the end of the list. It passes a SUCCEEDED test, so a caller has to compare
    // with S_OK before using the type, which is null here.
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= FFormats.size())
        return S_FALSE;
    const Format& f = FFormats[static_cast<std::size_t>(iIndex)];
    *ppmt = f.Type.CreateCopy();
    if (!*ppmt)
        return E_OUTOFMEMORY;
    std::memcpy(pSCC, f.Caps.data(), f.Caps.size());
    return S_OK;
}
} // namespace dshow::devices
