/*
 * Each setter compares first, stores second and notifies last, so a handler that reads the marker
 * sees the new value, and setting that same value again inside the handler stops there.
 */
#include "timeline/TQELMarker3.h"

void TQELMarker3::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TQELMarker3::SetValue(double AValue)
{
    if (AValue == Value)
        return;
    Value = AValue;
    Changed();
}

void TQELMarker3::SetCaption(const String& AValue)
{
    if (AValue == Caption)
        return;
    Caption = AValue;
    Changed();
}

void TQELMarker3::SetVisible(bool AValue)
{
    if (AValue == Visible)
        return;
    Visible = AValue;
    Changed();
}

void TQELMarker3::SetFullDraw(bool AValue)
{
    if (AValue == FullDraw)
        return;
    FullDraw = AValue;
    Changed();
}
