#pragma once
// A radio button: checking it unchecks the other radio buttons of the same parent. A click (or
// Space) checks it; becoming checked fires OnClick.

#include "vcl/TButtonControl.h"

class TRadioButton : public TButtonControl
{
public:
    explicit TRadioButton(TComponent* AOwner);

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) override;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

protected:
    bool GetChecked() const override { return FChecked; }
    void Click() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void Paint() override;

private:
    void TurnSiblingsOff();

    bool FChecked = false;
    TAlignment FAlignment = taRightJustify;
    bool FClicking = false;
};
