#pragma once
// The time-shift object of a preview buffer, which its receiver hands out as the named value
// "GetUVideoTimeShift".

#include "com/ComPtr.h"
#include "media/buffer/QELPelliq.h"

// timeShift receives the buffer's IUVideoTimeShift, or stays null. The result is that of the
// receiver's GetAdditionalParam, or of the query when the value is an object.
HRESULT QueryBufferTimeShift(IQELVideoReceiver* receiver, ComPtr<IUVideoTimeShift>& timeShift);
