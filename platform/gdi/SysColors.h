#pragma once
// System colours from a fixed table (the classic light 3-D scheme), so drawing is the same on
// every machine.

#include "gdi/GdiTypes.h"

DWORD GetSysColor(int nIndex);
