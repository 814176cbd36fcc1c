#pragma once
// A pair of arrow buttons that step Position by Increment between Min and Max (wrapping with
// Wrap), fire OnClick with the button, and show the position in the Associate control's text.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCustomControl.h"

class TUpDown : public TCustomControl
{
public:
    explicit TUpDown(TComponent* AOwner);

    TWinControl* Associate() const { return FAssociate; }
    void SetAssociate(TWinControl* Value);
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { FWrap = Value; }
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation Value);
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool Value) { FArrowKeys = Value; }

    // Steps as a click on one button does.
    void Click(TUDBtnType Button);

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TRect ButtonRect(TUDBtnType Button) const;
    // The button held down, or -1.
    int PressedButton() const { return FPressed; }

private:
    void UpdateAssociate();

    TWinControl* FAssociate = nullptr;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FIncrement = 1;
    bool FWrap = false;
    bool FArrowKeys = true;
    TUDOrientation FOrientation = udVertical;
    int FPressed = -1;
};
