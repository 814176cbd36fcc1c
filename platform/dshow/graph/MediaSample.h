#pragma once
// One buffer of an allocator, handed downstream as an IMediaSample: the data, its length, its
// times (100 ns units), flags and an optional new media type. When its last reference goes it
// returns to its allocator instead of being destroyed.

#include "dshow/graph/FilterInterfaces.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/MediaType.h"

#include <atomic>
#include <memory>
#include <vector>

namespace dshow
{
class MemAllocator;

class MediaSample final : public IMediaSample
{
public:
    MediaSample(MemAllocator* allocator, LONG size);
    MediaSample(const MediaSample&) = delete;
    MediaSample& operator=(const MediaSample&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override;
    LONG STDMETHODCALLTYPE GetSize() override;
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
    HRESULT STDMETHODCALLTYPE IsSyncPoint() override;
    HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL syncPoint) override;
    HRESULT STDMETHODCALLTYPE IsPreroll() override;
    HRESULT STDMETHODCALLTYPE SetPreroll(BOOL preroll) override;
    LONG STDMETHODCALLTYPE GetActualDataLength() override;
    HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG length) override;
    HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** mediaType) override;
    HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE* mediaType) override;
    HRESULT STDMETHODCALLTYPE IsDiscontinuity() override;
    HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL discontinuity) override;
    HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG* start, LONGLONG* end) override;
    HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG* start, LONGLONG* end) override;

    // Clears times, flags, length and media type before the allocator hands the sample out again.
    void ResetProperties();

private:
    MemAllocator* FAllocator;
    std::atomic<LONG> FRefCount{0};
    std::vector<BYTE> FBuffer;
    LONG FActual = 0;
    bool FTimeValid = false;
    bool FStopValid = false;
    REFERENCE_TIME FStart = 0;
    REFERENCE_TIME FStop = 0;
    bool FMediaTimeValid = false;
    LONGLONG FMediaStart = 0;
    LONGLONG FMediaStop = 0;
    bool FSyncPoint = false;
    bool FPreroll = false;
    bool FDiscontinuity = false;
    std::unique_ptr<MediaType> FMediaType;
};
} // namespace dshow
