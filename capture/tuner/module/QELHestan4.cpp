// The module QELHestan4: the tuner control's class and the proxy of its interface.
#include "com/ServerModule.h"
#include "tuner/CHestan4.h"
#include "tuner/Hestan4Proxy.h"

QEL_COM_SERVER_MODULE();
QEL_OBJECT_ENTRY_AUTO(CLSID_CHestan4, CHestan4);
QEL_REGISTER_PROXY(IHestan4, Hestan4Proxy);
