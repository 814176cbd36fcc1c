// A server module without DllGetClassObject: it registers a class naming itself as the server,
// so that creating that class finds a module it cannot ask for a class object.

#include "TestServerInterfaces.h"
#include "com/Registration.h"
#include "com/ServerModule.h"

namespace
{
const ClassRegistration& Registration()
{
    static const ClassRegistration registration = [] {
        ClassRegistration r;
        r.Description = "NoClassObject Object";
        return r;
    }();
    return registration;
}
} // namespace

QEL_COM_EXPORT HRESULT DllRegisterServer()
{
    return com::RegisterClassEntries(CLSID_NoClassObject, Registration(),
                                     com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

QEL_COM_EXPORT HRESULT DllUnregisterServer()
{
    return com::UnregisterClassEntries(CLSID_NoClassObject, Registration());
}
