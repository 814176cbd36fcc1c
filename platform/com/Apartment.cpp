/*
 * Counts runtime initialisations per thread in thread-local state, so no lock is needed.
 */
#include "com/Apartment.h"

namespace
{
struct ThreadState
{
    int Count = 0;
    bool Apartment = false;
};

thread_local ThreadState State;
} // namespace

HRESULT CoInitializeEx(LPVOID, DWORD dwCoInit)
{
    const bool apartment = (dwCoInit & COINIT_APARTMENTTHREADED) != 0;
    if (State.Count > 0)
    {
        // A refused call leaves the count unchanged, which is why it must not be paired with
        // CoUninitialize.
        if (State.Apartment != apartment)
            return RPC_E_CHANGED_MODE;
        ++State.Count;
        return S_FALSE;
    }
    State.Count = 1;
    State.Apartment = apartment;
    return S_OK;
}

HRESULT CoInitialize(LPVOID pvReserved)
{
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize()
{
    // A surplus call is ignored, keeping the count from going negative.
    if (State.Count > 0)
        --State.Count;
}

namespace com
{
bool IsThreadInitialized()
{
    return State.Count > 0;
}
} // namespace com
