#pragma once
// The kernel object behind an event handle.

#include "win/WaitableObject.h"

namespace WinKernel
{
class EventObject : public WaitableObject
{
public:
    EventObject(bool manualReset, bool initialState) : FManualReset(manualReset), FSignaled(initialState) {}

    bool IsSignaledFor(DWORD threadId) const override;
    bool Acquire(DWORD threadId) override;

    // Lock held.
    void Set();
    void Reset();

private:
    const bool FManualReset;
    bool FSignaled;
};
} // namespace WinKernel
