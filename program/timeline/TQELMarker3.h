#pragma once
// One time marker of the timeline family: a position (a ruler position for the scale slider's
// markers, a pixel offset from the end of the line heads for the container's bound markers), a
// caption and a hint, whether it is fixed, shown and drawn across the line container. The setters
// tell OnChange (always the owning list's callback) only when a value really changes.

#include "vcl/Closure.h"
#include "vcl/System.h"

class TQELMarker3;
using TQELMarkerChange = TClosure<void(TQELMarker3* Marker)>;

class TQELMarker3
{
public:
    double Value = 0;
    // Written directly; nobody is told.
    String Hint;
    String Caption;
    // Written directly; nobody is told.
    bool Fixed = false;
    bool Visible = true;
    bool FullDraw = false;
    TQELMarkerChange OnChange;

    // A plain inequality of doubles: an equal value tells nobody.
    void SetValue(double AValue);
    void SetCaption(const String& AValue);
    void SetVisible(bool AValue);
    void SetFullDraw(bool AValue);

private:
    void Changed();
};
