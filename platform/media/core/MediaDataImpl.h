#pragma once
// The IQELMediaData part shared by every media-core object: an owned byte buffer, a time stamp,
// a duration and a discontinuity flag. The objects are filled by one thread and read by others
// after they were handed over, so they need no lock of their own.

#include "com/ComObject.h"
#include "com/Property.h"
#include "media/core/QELOstrel3.h"

#include <cstddef>
#include <vector>

namespace media
{
template <class Interface>
class MediaDataImpl : public ComObjectRoot, public Interface
{
public:
    HRESULT STDMETHODCALLTYPE AllocateBuffer(LONG size) override
    {
        if (size < 0)
        {
            size = FormatBufferSize();
            if (size <= 0)
                return E_INVALIDARG;
        }
        try
        {
            FBuffer.assign(static_cast<std::size_t>(size), 0);
        }
        catch (const std::bad_alloc&)
        {
            return E_OUTOFMEMORY;
        }
        OnBufferAllocated();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_BufferSize(LONG* size) override { return com::Out(size, FBuffer.size()); }
    HRESULT STDMETHODCALLTYPE get_Buffer(BYTE** buffer) override
    {
        return com::Out(buffer, FBuffer.empty() ? nullptr : FBuffer.data());
    }
    HRESULT STDMETHODCALLTYPE get_TimeStamp(double* ms) override { return com::Out(ms, FTimeStamp); }
    HRESULT STDMETHODCALLTYPE set_TimeStamp(double ms) override
    {
        FTimeStamp = ms;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsDiscontinuity(VARIANT_BOOL* value) override
    {
        return com::Out(value, FDiscontinuity);
    }
    HRESULT STDMETHODCALLTYPE set_IsDiscontinuity(VARIANT_BOOL value) override
    {
        FDiscontinuity = value ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Duration(double* ms) override { return com::Out(ms, FDuration); }
    HRESULT STDMETHODCALLTYPE set_Duration(double ms) override
    {
        FDuration = ms;
        FHasDuration = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsDurationExist(VARIANT_BOOL* value) override
    {
        return com::Out(value, FHasDuration);
    }

    // Direct access for the library's own readers.
    const std::vector<BYTE>& Bytes() const { return FBuffer; }

protected:
    // The size AllocateBuffer(-1) allocates; 0 when the object has no format to size it by.
    virtual LONG FormatBufferSize() const { return 0; }
    virtual void OnBufferAllocated() {}

    std::vector<BYTE> FBuffer;
    double FTimeStamp = 0.0;
    double FDuration = 0.0;
    bool FHasDuration = false;
    VARIANT_BOOL FDiscontinuity = VARIANT_FALSE;
};
} // namespace media
