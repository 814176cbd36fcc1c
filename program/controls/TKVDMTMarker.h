#pragma once
// One marker of the track bar: a value (not kept within the bar's range) and whether it is fixed
// (a fixed marker is never dragged). A change calls OnChange (the track bar repaints).

#include "vcl/Closure.h"

class TKVDMTMarker
{
public:
    int Value() const { return FValue; }
    void SetValue(int Value);
    bool Fixed() const { return FFixed; }
    void SetFixed(bool Value);

    TNotifyEvent OnChange;

private:
    int FValue = 0;
    bool FFixed = false;
};
