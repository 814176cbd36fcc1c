#pragma once
// The media sample of the filter-graph platform: one buffer of data with its times and flags,
// as a filter hands it downstream. Declared here, with the interface identifier the platform
// gives it, because the sample grabber's hand-shake hands samples out and this layer may not
// include the filter-graph layer (platform/dshow), which defines AM_MEDIA_TYPE and makes samples.

#include "com/Unknown.h"

using REFERENCE_TIME = LONGLONG; // 100 ns units
struct AM_MEDIA_TYPE;

struct IMediaSample : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) = 0;
    virtual LONG STDMETHODCALLTYPE GetSize() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;
    // S_OK when the sample starts a key frame, S_FALSE when not.
    virtual HRESULT STDMETHODCALLTYPE IsSyncPoint() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL syncPoint) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsPreroll() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPreroll(BOOL preroll) = 0;
    virtual LONG STDMETHODCALLTYPE GetActualDataLength() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG length) = 0;
    // S_FALSE (and null) while the media type is unchanged.
    virtual HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** mediaType) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE* mediaType) = 0;
    // S_OK when the data does not follow on from the previous sample, S_FALSE when it does.
    virtual HRESULT STDMETHODCALLTYPE IsDiscontinuity() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL discontinuity) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG* start, LONGLONG* end) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG* start, LONGLONG* end) = 0;
};
QEL_DECLARE_IID(IMediaSample, "{56A8689A-0AD4-11CE-B03A-0020AF0BA770}");
