#pragma once
// A check box: a box with a tick and a caption. A click (or Space) steps the state unchecked ->
// checked -> (greyed, with AllowGrayed) -> unchecked; every state change fires OnClick.

#include "vcl/TButtonControl.h"

class TCheckBox : public TButtonControl
{
public:
    explicit TCheckBox(TComponent* AOwner);

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool Value) override { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

protected:
    bool GetChecked() const override { return Checked(); }
    // Steps the state as a user click does; OnClick follows from the state change.
    virtual void Toggle();
    void Click() override;
    void Paint() override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
    bool FToggling = false;
};
