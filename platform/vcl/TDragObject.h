#pragma once
// What is being dragged: by default the control that started the drag.

#include "vcl/TObject.h"

class TControl;

class TDragObject : public TObject
{
public:
    explicit TDragObject(TControl* AControl = nullptr) : FControl(AControl) {}
    TControl* Control() const { return FControl; }

private:
    TControl* FControl;
};
