#pragma once
// The base of push buttons, check boxes and radio buttons: a focusable windowed control that
// clicks on the left mouse button and on Space, and whose checked state follows a linked
// action's Checked.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TCustomControl.h"

class TButtonControl : public TCustomControl
{
public:
    explicit TButtonControl(TComponent* AOwner);

protected:
    virtual bool GetChecked() const { return false; }
    virtual void SetChecked(bool) {}
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // While set, changing the checked state from code does not fire OnClick.
    bool ClicksDisabled() const { return FClicksDisabled; }
    void SetClicksDisabled(bool Value) { FClicksDisabled = Value; }
    // Draws the caption at X (vertically centred) and the focus frame around it when focused.
    void PaintCaption(int X, const TRect& Bounds);

private:
    bool FClicksDisabled = false;
};
