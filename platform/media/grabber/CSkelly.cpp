/*
 * Passes samples from delivering threads to a consumer through one shared slot and two events.
 * Deliver fills the slot, raises ready and blocks on done; GetSample reads the slot in between.
 */
#include "media/grabber/CSkelly.h"

#include "win/KernelObject.h"
#include "win/Synch.h"

// Both events are manual-reset and start unsignalled, so they stay set until someone resets them.
CSkelly::CSkelly()
    : FDone(CreateEvent(nullptr, TRUE, FALSE, nullptr)), FReady(CreateEvent(nullptr, TRUE, FALSE, nullptr))
{}

void CSkelly::FinalRelease()
{
    if (FDone)
        CloseHandle(FDone);
    if (FReady)
        CloseHandle(FReady);
    FDone = FReady = nullptr;
}

HRESULT CSkelly::GetEvents(HANDLE* doneEvent, HANDLE* readyEvent)
{
    if (!doneEvent || !readyEvent)
        return E_POINTER;
    if (!FDone || !FReady)
        return E_OUTOFMEMORY;
    *doneEvent = FDone;
    *readyEvent = FReady;
    return S_OK;
}

HRESULT CSkelly::GetSample(LONG* streamOrValid, IMediaSample** sample)
{
    if (!streamOrValid || !sample)
        return E_POINTER;
    std::lock_guard lock(FLock);
    *streamOrValid = FSample ? FStream : 0;
    *sample = nullptr;
    if (!FSample)
        return S_FALSE;
    // The caller gets its own reference, which stays valid after Deliver empties the slot.
    FSample.CopyTo(sample);
    return S_OK;
}

bool CSkelly::Deliver(IMediaSample* sample, LONG stream, DWORD timeoutMs)
{
    if (!sample || !FDone || !FReady)
        return false;
    std::lock_guard delivery(FDeliverLock);
    {
        std::lock_guard lock(FLock);
        FSample = sample;
        FStream = stream;
    }
    // A done left from a consumer's time-out must not count for this sample.
    ResetEvent(FDone);
    SetEvent(FReady);
    // FLock is not held during the wait, otherwise GetSample would block and the sample could
    // never be taken.
    const bool taken = WaitForSingleObject(FDone, timeoutMs) == WAIT_OBJECT_0;
    std::lock_guard lock(FLock);
    FSample = nullptr;
    return taken;
}
