// A server module whose registration fails, and which has no DllUnregisterServer at all.

#include "com/HResult.h"
#include "com/ServerModule.h"

QEL_COM_EXPORT HRESULT DllRegisterServer()
{
    return SELFREG_E_CLASS;
}
