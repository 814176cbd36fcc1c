#pragma once
// An edit for a number with a fixed count of decimals and a pair of arrow buttons at its right
// edge. The buttons, the Up/Down arrow keys and Page Up/Page Down step Value by Increment; typed
// text is read with the format settings' decimal separator (anything after the number, such as a
// unit, is ignored) and the value is kept between MinValue and MaxValue (no limit while both are
// 0). With EditorEnabled off the text cannot be typed, only stepped. Leaving the control writes
// the value back as text. OnChange follows every change of the text; OnKeyDown is the editor's.

#include "vcl/TCustomEdit.h"

class TFloatSpinEdit : public TCustomEdit
{
public:
    explicit TFloatSpinEdit(TComponent* AOwner);

    // The value the text holds (clamped), or the last value when the text is not a number.
    double Value() const;
    void SetValue(double AValue);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double AValue);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double AValue);
    double Increment() const { return FIncrement; }
    void SetIncrement(double AValue) { FIncrement = AValue; }
    // Digits after the decimal separator.
    int Decimal() const { return FDecimal; }
    void SetDecimal(int AValue);
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool AValue) { FEditorEnabled = AValue; }

    // Steps as a click on the upper (Up true) or lower button does.
    void Step(bool Up);

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoExit() override;
    void Change() override;
    TRect TextArea() const override;
    // The upper (Up true) or lower button, and which one is held down (1 upper, -1 lower, 0 none).
    TRect ButtonRect(bool Up) const;
    int PressedButton() const { return FPressed; }

private:
    double Clamp(double AValue) const;
    // The number at the start of the text; false when there is none.
    bool ParseText(double& Result) const;

    double FValue = 0;
    double FMinValue = 0;
    double FMaxValue = 0;
    double FIncrement = 1;
    int FDecimal = 2;
    bool FEditorEnabled = true;
    int FPressed = 0; // 1 upper, -1 lower, 0 none
};
