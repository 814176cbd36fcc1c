/*
 * Keeps a buffer and its description together while references to it are held, then gives the
 * sample back to the allocator for reuse. Setters record values along with validity flags, and
 * getters consult those flags before handing anything out. ResetProperties clears the description
 * between uses, while the buffer stays allocated.
 */
#include "dshow/graph/MediaSample.h"

#include "dshow/graph/MemAllocator.h"

namespace dshow
{
// A negative size gives an empty buffer. The reference count starts at 0, so a new sample is not
// yet held by anyone.
MediaSample::MediaSample(MemAllocator* allocator, LONG size)
    : FAllocator(allocator), FBuffer(static_cast<std::size_t>(size > 0 ? size : 0))
{}

HRESULT MediaSample::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown && riid != IID_IMediaSample)
        return E_NOINTERFACE;
    *ppvObject = static_cast<IMediaSample*>(this);
    AddRef();
    return S_OK;
}

ULONG MediaSample::AddRef()
{
    return static_cast<ULONG>(++FRefCount);
}

ULONG MediaSample::Release()
{
    // The result of the atomic decrement is kept in a local, so only one caller sees 0 and the
    // return value needs no access to the sample.
    const LONG count = --FRefCount;
    if (count == 0)
        FAllocator->ReturnSample(this); // may free this sample: nothing may follow
    return static_cast<ULONG>(count);
}

HRESULT MediaSample::GetPointer(BYTE** buffer)
{
    if (!buffer)
        return E_POINTER;
    *buffer = FBuffer.data();
    return S_OK;
}

LONG MediaSample::GetSize()
{
    return static_cast<LONG>(FBuffer.size());
}

HRESULT MediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end)
{
    if (!start || !end)
        return E_POINTER;
    if (!FTimeValid)
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = FStart;
    *end = FStopValid ? FStop : FStart + 1;
    // Without a stop time the end is reported as start + 1: a start of 400000 gives 400001 and
    // VFW_S_NO_STOP_TIME.
    return FStopValid ? S_OK : VFW_S_NO_STOP_TIME;
}

HRESULT MediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end)
{
    // A null start clears both times, even when an end is passed.
    FTimeValid = start != nullptr;
    FStopValid = start && end;
    if (start)
        FStart = *start;
    if (end)
        FStop = *end;
    return S_OK;
}

HRESULT MediaSample::IsSyncPoint()
{
    return FSyncPoint ? S_OK : S_FALSE;
}

HRESULT MediaSample::SetSyncPoint(BOOL syncPoint)
{
    FSyncPoint = syncPoint != FALSE;
    return S_OK;
}

HRESULT MediaSample::IsPreroll()
{
    return FPreroll ? S_OK : S_FALSE;
}

HRESULT MediaSample::SetPreroll(BOOL preroll)
{
    FPreroll = preroll != FALSE;
    return S_OK;
}

LONG MediaSample::GetActualDataLength()
{
    return FActual;
}

HRESULT MediaSample::SetActualDataLength(LONG length)
{
    // The sign is tested first, since a negative length would turn into a huge size_t.
    if (length < 0 || static_cast<std::size_t>(length) > FBuffer.size())
        return VFW_E_BUFFER_OVERFLOW;
    FActual = length;
    return S_OK;
}

HRESULT MediaSample::GetMediaType(AM_MEDIA_TYPE** mediaType)
{
    if (!mediaType)
        return E_POINTER;
    *mediaType = nullptr;
    if (!FMediaType)
        return S_FALSE;
    *mediaType = FMediaType->CreateCopy();
    // The caller owns the copy and frees it.
    return *mediaType ? S_OK : E_OUTOFMEMORY;
}

HRESULT MediaSample::SetMediaType(AM_MEDIA_TYPE* mediaType)
{
    if (!mediaType)
        FMediaType.reset();
    else
        FMediaType = std::make_unique<MediaType>(mediaType);
    return S_OK;
}

HRESULT MediaSample::IsDiscontinuity()
{
    return FDiscontinuity ? S_OK : S_FALSE;
}

HRESULT MediaSample::SetDiscontinuity(BOOL discontinuity)
{
    FDiscontinuity = discontinuity != FALSE;
    return S_OK;
}

HRESULT MediaSample::GetMediaTime(LONGLONG* start, LONGLONG* end)
{
    if (!start || !end)
        return E_POINTER;
    if (!FMediaTimeValid)
        return VFW_E_MEDIA_TIME_NOT_SET;
    *start = FMediaStart;
    *end = FMediaStop;
    return S_OK;
}

HRESULT MediaSample::SetMediaTime(LONGLONG* start, LONGLONG* end)
{
    // Both times are needed; passing just one clears the pair.
    FMediaTimeValid = start && end;
    if (FMediaTimeValid)
    {
        FMediaStart = *start;
        FMediaStop = *end;
    }
    return S_OK;
}

void MediaSample::ResetProperties()
{
    FActual = 0;
    // Old time values may stay, as the cleared flags hide them.
    FTimeValid = FStopValid = FMediaTimeValid = false;
    FSyncPoint = FPreroll = FDiscontinuity = false;
    FMediaType.reset();
}
} // namespace dshow
