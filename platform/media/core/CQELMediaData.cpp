#include "media/core/CQELMediaData.h"

#include "com/ObjectMap.h"

QEL_OBJECT_ENTRY_AUTO(CLSID_CQELMediaData, CQELMediaData);
