#pragma once
// The drag-and-drop state of the program: one drag at a time, started by a control's BeginDrag
// (at once, or once the mouse moved the threshold with the button down), driven by the mouse
// messages of the capturing control, ended by the button going up (drop or cancel) or Esc.

#include "vcl/VclMessages.h"

class TControl;
class TObject;

class TDragMachine
{
public:
    static void Begin(TControl* Control, bool Immediate, int Threshold);
    static bool Active();
    static TControl* Source();
    static void MouseMessage(TControl* Control, TMessage& Message);
    static void Finish(bool Drop);
    static void ControlDestroyed(TControl* Control);
};
