#pragma once
// The sample grabber: a sink filter that hands each sample it receives to a consumer thread, one
// at a time, through two events: it signals "ready" when a sample is there and waits for "done".

#include "com/Unknown.h"
#include "media/grabber/IMediaSample.h"

struct ISkelly : IUnknown
{
    // The two events: done (the consumer signals it when finished with a sample) and ready (the
    // grabber signals it when a sample is there; the consumer resets it). Owned by the grabber.
    virtual HRESULT STDMETHODCALLTYPE GetEvents(HANDLE* doneEvent, HANDLE* readyEvent) = 0;
    // The sample in hand (a new reference, null when none) and its stream: 1 video, another
    // value sound; with one input, 1 means the sample is valid. S_FALSE when there is none.
    virtual HRESULT STDMETHODCALLTYPE GetSample(LONG* streamOrValid, IMediaSample** sample) = 0;
};
QEL_DECLARE_IID(ISkelly, "{FCB6C3DE-776E-466C-A2E1-C38DBC99C677}");

inline constexpr CLSID CLSID_Skelly = com::MakeGuid("{11596B22-4A32-422D-9195-3947F4FEC334}");
