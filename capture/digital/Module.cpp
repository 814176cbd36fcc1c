// The module QELVantorDTV: its entry points and object map (CVantorDTV enters it in its own file).
#include "com/ServerModule.h"

QEL_COM_SERVER_MODULE();
