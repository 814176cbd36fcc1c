#pragma once
// Per-thread initialisation of the component runtime. A thread calls CoInitialize(Ex) before it
// creates or marshals objects and CoUninitialize as often when it is done. The first call on a
// thread answers S_OK, later ones S_FALSE; a call asking for the other concurrency model than the
// thread already has answers RPC_E_CHANGED_MODE and must not be paired with CoUninitialize.

#include "com/HResult.h"

enum COINIT : DWORD
{
    COINIT_MULTITHREADED = 0x0,
    COINIT_APARTMENTTHREADED = 0x2,
    COINIT_DISABLE_OLE1DDE = 0x4,
    COINIT_SPEED_OVER_MEMORY = 0x8,
};

HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize();

namespace com
{
// True while the calling thread has the runtime initialised.
bool IsThreadInitialized();
} // namespace com
