/*
 * Keeps the numbers that describe an audio stream, plus a block of header bytes, behind a COM
 * interface. The numeric properties go through the Get and Set helpers, which check no ranges,
 * compare no fields with each other and take no lock. Keeping the values consistent is therefore
 * up to the caller.
 */
#pragma once
// The settings of an audio stream. A fresh object reports 0 for every value.

#include "com/ComObject.h"
#include "media/QELDurnak3.h"

#include <string>
#include <vector>

class CQELAudioFormat : public ComObjectRoot, public IQELAudioFormat
{
public:
    using Interfaces = InterfaceList<IQELAudioFormat>;

    HRESULT STDMETHODCALLTYPE SetFormatHeader(const BYTE* header, LONG length) override;
    HRESULT STDMETHODCALLTYPE get_ChannelsMask(LONG* value) override { return Get(value, FChannelsMask); }
    HRESULT STDMETHODCALLTYPE set_ChannelsMask(LONG value) override { return Set(FChannelsMask, value); }
    HRESULT STDMETHODCALLTYPE get_FormatTag(LONG* value) override { return Get(value, FFormatTag); }
    HRESULT STDMETHODCALLTYPE set_FormatTag(LONG value) override { return Set(FFormatTag, value); }
    HRESULT STDMETHODCALLTYPE get_Bitrate(LONG* value) override { return Get(value, FBitrate); }
    HRESULT STDMETHODCALLTYPE set_Bitrate(LONG value) override { return Set(FBitrate, value); }
    HRESULT STDMETHODCALLTYPE get_Channels(LONG* value) override { return Get(value, FChannels); }
    HRESULT STDMETHODCALLTYPE set_Channels(LONG value) override { return Set(FChannels, value); }
    HRESULT STDMETHODCALLTYPE get_SampleRate(LONG* value) override { return Get(value, FSampleRate); }
    HRESULT STDMETHODCALLTYPE set_SampleRate(LONG value) override { return Set(FSampleRate, value); }
    HRESULT STDMETHODCALLTYPE get_SampleSize(LONG* value) override { return Get(value, FSampleSize); }
    HRESULT STDMETHODCALLTYPE set_SampleSize(LONG value) override { return Set(FSampleSize, value); }
    // By COM convention the caller owns the returned BSTR and frees it with SysFreeString.
    HRESULT STDMETHODCALLTYPE get_CodecName(BSTR* name) override;

    static std::string CodecNameOf(LONG formatTag);
    // Returns a reference, which is valid only as long as this object lives.
    const std::vector<BYTE>& Header() const { return FHeader; }

private:
    // A null out pointer gives E_POINTER and writes nothing. T is deduced from both arguments, so
    // the field must have exactly the type the pointer refers to.
    template <class T>
    static HRESULT Get(T* out, T value)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }
    // Stores whatever it is given, negative numbers included, and cannot fail.
    static HRESULT Set(LONG& field, LONG value)
    {
        field = value;
        return S_OK;
    }

    // The numeric setters do not touch these bytes, so changing FChannels, for example, leaves the
    // header as it was.
    std::vector<BYTE> FHeader;
    LONG FChannelsMask = 0;
    LONG FFormatTag = 0;
    LONG FBitrate = 0;
    LONG FChannels = 0;
    LONG FSampleRate = 0;
    LONG FSampleSize = 0;
};
