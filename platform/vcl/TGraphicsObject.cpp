/*
 * Passes a drawing attribute's change on to OnChange, if set.
 */
#include "vcl/TGraphicsObject.h"

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}
