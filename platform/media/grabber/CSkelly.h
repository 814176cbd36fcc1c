#pragma once
// The sample grabber's hand-shake. An input (the filter's pins, which the filter-graph layer adds)
// calls Deliver for every sample; Deliver puts the sample in hand, signals ready and waits until
// the consumer signals done, so samples reach the consumer one by one and in order. The class id
// CLSID_Skelly makes the filter of the filter-graph layer, which is a CSkelly with its inputs.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "media/grabber/QELSkelly.h"

#include <mutex>

class CSkelly : public ComObjectRoot, public ISkelly
{
public:
    using Interfaces = InterfaceList<ISkelly>;

    CSkelly();
    void FinalRelease();

    HRESULT STDMETHODCALLTYPE GetEvents(HANDLE* doneEvent, HANDLE* readyEvent) override;
    HRESULT STDMETHODCALLTYPE GetSample(LONG* streamOrValid, IMediaSample** sample) override;

    // Hands a sample to the consumer and waits up to timeoutMs for it to be done with it; false
    // when it was not taken in time (the sample is then withdrawn).
    bool Deliver(IMediaSample* sample, LONG stream, DWORD timeoutMs);

private:
    std::mutex FDeliverLock; // one delivery at a time, whichever input it comes from
    std::mutex FLock;        // guarded by FLock: FSample, FStream. Taken inside FDeliverLock
    HANDLE FDone = nullptr;
    HANDLE FReady = nullptr;
    ComPtr<IMediaSample> FSample;
    LONG FStream = 0;
};
