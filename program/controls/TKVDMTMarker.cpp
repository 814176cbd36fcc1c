/*
 * Stores a marker's value and fixed flag, and notifies only when one of them really changes.
 */
#include "controls/TKVDMTMarker.h"

void TKVDMTMarker::SetValue(int Value)
{
    if (Value == FValue)
        return;
    FValue = Value;
    if (OnChange)
        OnChange(nullptr);
}

void TKVDMTMarker::SetFixed(bool Value)
{
    if (Value == FFixed)
        return;
    FFixed = Value;
    if (OnChange)
        OnChange(nullptr);
}
