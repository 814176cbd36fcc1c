/*
 * Keeps a number and its text in step in an edit with two arrow buttons. SetValue goes from number
 * to text and is where stepping, new limits and a new decimal count end up; Change goes the other
 * way and takes the number from the text as it is typed. Clamp guards FValue on both paths, and
 * DoExit settles text that typing left out of line with it.
 */
#include "vcl/TFloatSpinEdit.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TCanvas.h"
#include "vcl/TFormatSettings.h"
#include "win/Input.h"

#include <algorithm>
#include <cctype>

namespace
{
constexpr int ButtonWidth = 16;
}

TFloatSpinEdit::TFloatSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner)
{
    SetValue(0);
}

// The limits may be given in either order: 10 and 0 still mean 0 to 10, and std::clamp needs them
// sorted.
double TFloatSpinEdit::Clamp(double AValue) const
{
    if (FMinValue == 0 && FMaxValue == 0)
        return AValue;
    return std::clamp(AValue, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

// Scans by hand so that only the leading number reaches the conversion: "  -12.5 mm" passes on
// "-12.5", and "1e5" only "1". ".5" and "5." have digits enough, but "-" or "." alone gives false.
bool TFloatSpinEdit::ParseText(double& Result) const
{
    const String T = EditingText();
    size_t I = 0;
    while (I < T.size() && T[I] == ' ')
        ++I;
    const size_t Start = I;
    if (I < T.size() && (T[I] == '-' || T[I] == '+'))
        ++I;
    const size_t Digits = I;
    while (I < T.size() && std::isdigit(static_cast<unsigned char>(T[I])))
        ++I;
    bool HaveDigits = I > Digits;
    if (I < T.size() && T[I] == FormatSettings.DecimalSeparator)
    {
        const size_t Fraction = ++I;
        while (I < T.size() && std::isdigit(static_cast<unsigned char>(T[I])))
            ++I;
        HaveDigits = HaveDigits || I > Fraction;
    }
    if (!HaveDigits)
        return false;
    return TryStrToFloat(T.substr(Start, I - Start), Result, FormatSettings);
}

double TFloatSpinEdit::Value() const
{
    return FValue;
}

void TFloatSpinEdit::SetValue(double AValue)
{
    FValue = Clamp(AValue);
    SetText(FloatToStrF(FValue, ffFixed, 15, FDecimal, FormatSettings));
}

// The text is rewritten only if the value now falls outside the limits, so a new limit does not
// otherwise disturb what is being typed.
void TFloatSpinEdit::SetMinValue(double AValue)
{
    FMinValue = AValue;
    if (Clamp(FValue) != FValue)
        SetValue(FValue);
}

void TFloatSpinEdit::SetMaxValue(double AValue)
{
    FMaxValue = AValue;
    if (Clamp(FValue) != FValue)
        SetValue(FValue);
}

void TFloatSpinEdit::SetDecimal(int AValue)
{
    FDecimal = std::clamp(AValue, 0, 15);
    SetValue(FValue);
}

// Starts from the text, so a number just typed counts. It is clamped before the step: with a
// maximum of 10 and an increment of 1, stepping down from "50" gives 9.
void TFloatSpinEdit::Step(bool Up)
{
    double Typed = 0;
    const double From = ParseText(Typed) ? Clamp(Typed) : FValue;
    SetValue(From + (Up ? FIncrement : -FIncrement));
}

// The text is left alone here: with a minimum of 10, typing "1" sets the value to 10 but still
// lets the user go on to "15". FValue is updated first, so code run by the inherited Change reads
// the new value.
void TFloatSpinEdit::Change()
{
    double Typed = 0;
    if (ParseText(Typed))
        FValue = Clamp(Typed);
    TCustomEdit::Change();
}

void TFloatSpinEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    // Delete comes as a key and not as a character, so KeyPress could not stop it.
    if (!FEditorEnabled && Key == VK_DELETE)
    {
        // Only the editor's own handler sees it: the text is not typed into.
        TCustomControl::KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    TCustomEdit::KeyDown(Key, Shift);
    switch (Key)
    {
    case VK_UP:
    case VK_PRIOR:
        Step(true);
        Key = 0;
        break;
    case VK_DOWN:
    case VK_NEXT:
        Step(false);
        Key = 0;
        break;
    default:
        break;
    }
}

// Backspace (8) and characters from 32 up would edit the text; other control characters are passed
// on. Signs and separators are let in at any place, as ParseText judges the whole text later.
void TFloatSpinEdit::KeyPress(char& Key)
{
    const unsigned char C = static_cast<unsigned char>(Key);
    const bool Editing = C == 8 || C >= 32;
    if (Editing && !FEditorEnabled)
    {
        TCustomControl::KeyPress(Key);
        Key = 0;
        return;
    }
    if (C >= 32 && !std::isdigit(C) && Key != FormatSettings.DecimalSeparator && Key != '-' && Key != '+')
    {
        TCustomControl::KeyPress(Key);
        Key = 0;
        return;
    }
    TCustomEdit::KeyPress(Key);
}

void TFloatSpinEdit::DoExit()
{
    // A typed number outside the range, or text that is no number, is put right on leaving.
    double Typed = 0;
    // Text that reads as a number within the limits stays as typed, even with a unit behind it.
    if (!ParseText(Typed) || Clamp(Typed) != Typed)
        SetValue(FValue);
    TCustomEdit::DoExit();
}

// The buttons meet at Mid: at height 23 the upper one runs from 2 to 11 and the lower from 11 to
// 21.
TRect TFloatSpinEdit::ButtonRect(bool Up) const
{
    const int Mid = Height() / 2;
    const int L = std::max(2, Width() - 2 - ButtonWidth);
    return Up ? TRect(L, 2, Width() - 2, Mid) : TRect(L, Mid, Width() - 2, Height() - 2);
}

TRect TFloatSpinEdit::TextArea() const
{
    TRect R = TCustomEdit::TextArea();
    R.right = std::max(R.left, ButtonRect(true).left - 2);
    return R;
}

void TFloatSpinEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TPoint P(X, Y);
    if (Button == mbLeft && (ButtonRect(true).Contains(P) || ButtonRect(false).Contains(P)))
    {
        if (CanFocus() && !Focused())
            SetFocus();
        const bool Up = ButtonRect(true).Contains(P);
        FPressed = Up ? 1 : -1;
        Step(Up);
        Invalidate();
        // Skips the edit's own handler, so the press is not treated as a click in the text.
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    TCustomEdit::MouseDown(Button, Shift, X, Y);
}

void TFloatSpinEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Any release clears the pressed look, wherever the mouse is by then.
    if (FPressed != 0)
    {
        FPressed = 0;
        Invalidate();
    }
    TCustomEdit::MouseUp(Button, Shift, X, Y);
}

void TFloatSpinEdit::Paint()
{
    TCustomEdit::Paint();
    TCanvas* C = Canvas();
    const TColor Arrow = Enabled() ? clBtnText : clGrayText;
    for (bool Up : {true, false})
    {
        TRect R = ButtonRect(Up);
        // The arrow is placed by this copy, whatever DrawButtonFace does to R.
        const TRect Area = R;
        vcl_stdctrls::DrawButtonFace(C, R, clBtnFace, FPressed == (Up ? 1 : -1));
        vcl_stdctrls::DrawArrow(C, Area, Up ? vcl_stdctrls::ArrowDirection::Up : vcl_stdctrls::ArrowDirection::Down,
                                Arrow);
    }
}
