/*
 * Holds the parameters of an audio stream behind a COM interface. They can be set one by one or
 * taken together from a wave header, whose bytes are kept as well. A single setter leaves the
 * stored header as it was, so the header and the values can differ.
 */
#pragma once
// The settings of an audio stream. A fresh object reports 0 for every value.

#include "com/ComObject.h"
#include "com/Property.h"
#include "media/core/QELDurnak3.h"

#include <string>
#include <vector>

class CQELAudioFormat : public ComObjectRoot, public IQELAudioFormat
{
public:
    using Interfaces = InterfaceList<IQELAudioFormat>;

    // Needs at least 16 bytes; a shorter or null header is refused before any value changes. The
    // channel mask is not taken from the header.
    HRESULT STDMETHODCALLTYPE SetFormatHeader(const BYTE* header, LONG length) override;
    HRESULT STDMETHODCALLTYPE get_ChannelsMask(LONG* value) override { return FChannelsMask.Get(value); }
    HRESULT STDMETHODCALLTYPE set_ChannelsMask(LONG value) override { return FChannelsMask.Put(value); }
    HRESULT STDMETHODCALLTYPE get_FormatTag(LONG* value) override { return FFormatTag.Get(value); }
    HRESULT STDMETHODCALLTYPE set_FormatTag(LONG value) override { return FFormatTag.Put(value); }
    HRESULT STDMETHODCALLTYPE get_Bitrate(LONG* value) override { return FBitrate.Get(value); }
    HRESULT STDMETHODCALLTYPE set_Bitrate(LONG value) override { return FBitrate.Put(value); }
    HRESULT STDMETHODCALLTYPE get_Channels(LONG* value) override { return FChannels.Get(value); }
    HRESULT STDMETHODCALLTYPE set_Channels(LONG value) override { return FChannels.Put(value); }
    HRESULT STDMETHODCALLTYPE get_SampleRate(LONG* value) override { return FSampleRate.Get(value); }
    HRESULT STDMETHODCALLTYPE set_SampleRate(LONG value) override { return FSampleRate.Put(value); }
    HRESULT STDMETHODCALLTYPE get_SampleSize(LONG* value) override { return FSampleSize.Get(value); }
    HRESULT STDMETHODCALLTYPE set_SampleSize(LONG value) override { return FSampleSize.Put(value); }
    HRESULT STDMETHODCALLTYPE get_CodecName(BSTR* name) override;

    // Tag 0 gives an empty name, an unlisted tag "Unknown".
    static std::string CodecNameOf(LONG formatTag);
    // Empty until SetFormatHeader has succeeded; each later success replaces the bytes behind this
    // reference.
    const std::vector<BYTE>& Header() const { return FHeader; }

private:
    std::vector<BYTE> FHeader;
    com::Property<LONG> FChannelsMask;
    com::Property<LONG> FFormatTag;
    // In bits per second, as SetFormatHeader computes it.
    com::Property<LONG> FBitrate;
    com::Property<LONG> FChannels;
    com::Property<LONG> FSampleRate;
    com::Property<LONG> FSampleSize;
};
