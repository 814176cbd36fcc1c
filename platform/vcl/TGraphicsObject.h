#pragma once
// The base of fonts, pens and brushes: a drawing attribute that tells its owner (a canvas, a
// control) when it changes, once per change.

#include "vcl/Closure.h"
#include "vcl/TPersistent.h"

class TGraphicsObject : public TPersistent
{
public:
    TNotifyEvent OnChange;

protected:
    // Tells OnChange that the object changed.
    virtual void Changed();
};
