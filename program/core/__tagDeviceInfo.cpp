/*
 * Resets a tuner record by assigning one with the default member values.
 */
#include "core/__tagDeviceInfo.h"

void __tagDeviceInfo::Clear()
{
    *this = __tagDeviceInfo{};
}
