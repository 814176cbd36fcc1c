// The analog capture server module: its entry points and its one class.
#include "analog/CVantorATV.h"
#include "com/ServerModule.h"

QEL_COM_SERVER_MODULE();
QEL_OBJECT_ENTRY_AUTO(CLSID_CVantorATV, CVantorATV);
