#pragma once
// The task allocator: memory handed across component boundaries (strings and arrays returned
// through out parameters) is allocated here and freed by the receiver with CoTaskMemFree.

#include "win/WinTypes.h"

LPVOID CoTaskMemAlloc(SIZE_T cb);
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
void CoTaskMemFree(LPVOID pv);
