// The time spin edit's inner controls: their creation, the keys and typing in the edit, the
// correction of typed text, spinning by the up-down and the wheel, layout, skin and messages.

#include "controls-extra/TKVDMaskSpin.h"

#include "controls/TKVDMaskSpinSkinData.h"
#include "skin/SkinDraw.h"
#include "skin/SkinRecordLookup.h"
#include "skin/TspSkinMaskEdit.h"
#include "skin/TspSkinUpDown.h"
#include "vcl/DateUtils.h"
#include "vcl/TFormatSettings.h"
#include "vcl/TTimer.h"
#include "vcl/VclMessages.h"
#include "win/Input.h"
#include "win/Sound.h"
#include "win/SystemMetrics.h"

#include <algorithm>
#include <cstdlib>

void TKVDMaskSpin::CreateParams(TCreateParams& Params)
{
    TspSkinCustomControl::CreateParams(Params);
    // Keeps the parent's painting out of the area covered by the edit and the up-down.
    Params.Style |= WS_CLIPCHILDREN;
}

// Creates the inner controls the first time a window exists and hands them the settings stored so
// far. When the window is created again the pointers are already set, so only skin and layout are
// renewed.
void TKVDMaskSpin::CreateWnd()
{
    TspSkinCustomControl::CreateWnd();
    if (!FEdit)
    {
        FEdit = new TspSkinMaskEdit(this);
        FEdit->SetParent(this);
        // Selecting the whole text on focus would undo the selection of a single part.
        FEdit->SetAutoSelect(false);
        FEdit->SetBounds(0, 0, Width(), Height());
        FEdit->SetEnabled(FEnabled);
        FEdit->SetSkinData(SkinData());
        FEdit->SetSkinDataName(FSkinDataName);
        FEdit->SetUseSkinFont(FUseSkinFont);
        FEdit->SetUseSkinSize(FUseSkinSize);
        FEdit->OnEnter = [this](TObject* Sender) { edEnter(Sender); };
        FEdit->OnExit = [this](TObject* Sender) { edExit(Sender); };
        FEdit->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { edKeyDown(Sender, Key, Shift); };
        FEdit->OnKeyPress = [this](TObject* Sender, char& Key) { edKeyPress(Sender, Key); };
        FEdit->OnKeyUp = [this](TObject* Sender, WORD& Key, TShiftState Shift) { edKeyUp(Sender, Key, Shift); };
        FEdit->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            edMouseUp(Sender, Button, Shift, X, Y);
        };
        FEdit->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
            edMouseMove(Sender, Shift, X, Y);
        };
        // The wheel over the edit spins the part as it does over the spin edit.
        FEdit->OnMouseWheel = [this](TObject*, TShiftState, int WheelDelta, TPoint, bool& Handled) {
            WheelBy(WheelDelta);
            Handled = true;
        };
        // False keeps a MaxValue set before the window existed; true would replace it with the
        // format's own.
        SetEditMask(false);
        ChangeTime();
        // Attached only now: the first text fires no OnChange.
        FEdit->OnChange = [this](TObject* Sender) { edChange(Sender); };
        FEdit->SetVisible(true);
    }
    if (!FUpDown)
    {
        FUpDown = new TspSkinUpDown(this);
        FUpDown->SetParent(this);
        FUpDown->SetVisible(true);
        FUpDown->SetTabStop(false);
        FUpDown->SetEnabled(FEnabled);
        FUpDown->SetOrientation(udVertical);
        FUpDown->SetUseSkinSize(false);
        // Limits first, then the position, and the handlers last, so this setup does not run
        // UDChange.
        FUpDown->SetMin(FMinValue);
        FUpDown->SetMax(FMaxValue);
        FUpDown->SetPosition(FValue);
        FUpDown->OnChange = [this](TObject* Sender) { UDChange(Sender); };
        FUpDown->OnClick = [this](TObject* Sender, TUDBtnType Button) { UDClick(Sender, Button); };
        FUpDown->SetSkinData(SkinData());
    }
    ChangeSkinData();
    ResizeComponent();
}

// Start counts from 0 as the edit does, while TTimePart::Start counts from 1; callers subtract the
// one.
void TKVDMaskSpin::SelectChars(int Start, int Length)
{
    if (!FEdit)
        return;
    FEdit->SetSelStart(Start);
    FEdit->SetSelLength(Length);
}

// A hidden part leaves both the selection and FCurrentPart alone. For the seconds of hhmmss, Start
// 7 and Length 2 select the characters at offsets 6 and 7.
void TKVDMaskSpin::SetSelection(TKVDMaskSpinSelection Part)
{
    const TTimePart& P = FTimeParts[Part & 3];
    if (!FEdit || P.Length == 0)
        return;
    SelectChars(P.Start - 1, P.Length);
    FCurrentPart = Part;
}

void TKVDMaskSpin::ChangeTime()
{
    if (!FEdit)
        return;
    // Setting the text can move the caret, so the selection is saved here and put back below;
    // spinning then leaves the same part selected.
    const int Start = FEdit->SelStart(), Length = FEdit->SelLength(), OldWidth = Width();
    FEdit->SetText(GetTimeString());
    if (Width() != OldWidth)
        SetWidth(OldWidth);
    SelectChars(Start, Length);
}

void TKVDMaskSpin::CorrectSelection(bool Select)
{
    if (!FEdit)
        return;
    const String Text = FEdit->EditText();
    int P = FEdit->SelStart() + 1;
    // A selection of two or more characters that begins on a separator belongs to the part after
    // it: in "01:02:03", a selection from offset 2 gives P = 3, the colon, and moves on to 4, the
    // minutes.
    if (FEdit->SelText().size() >= 2 && P >= 1 && P <= static_cast<int>(Text.size()) &&
        (Text[static_cast<size_t>(P - 1)] == ':' || Text[static_cast<size_t>(P - 1)] == '.'))
        ++P;
    for (int Part = msHour; Part <= msMSec; ++Part)
    {
        const TTimePart& T = FTimeParts[Part];
        // The upper bound includes the position just behind the last digit, so a bare caret at
        // offset 2 of "01:02:03" (P = 3) still counts as hours.
        if (T.Length > 0 && T.Start <= P && P <= T.Start + T.Length)
        {
            FCurrentPart = static_cast<TKVDMaskSpinSelection>(Part);
            if (Select)
                SelectChars(T.Start - 1, T.Length);
            return;
        }
    }
}

void TKVDMaskSpin::edEnter(TObject*)
{
    if (OnEnter)
        OnEnter(this);
}

void TKVDMaskSpin::edExit(TObject*)
{
    if (OnExit)
        OnExit(this);
}

// Keeps the caret on digits when a whole part is selected; setting Key to 0 stops the edit from
// moving it as well. With the hours of "01:02:03" selected, Right goes to offset 0 + 2 + 1 = 3,
// the first minute digit. With the minutes selected, Left goes to offset 3 - 2 = 1, the last hour
// digit.
void TKVDMaskSpin::edKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    const int Length = static_cast<int>(FEdit->EditText().size());
    const int Start = FEdit->SelStart(), Selected = FEdit->SelLength();
    const bool Ctrl = Shift.Contains(ssCtrl), ShiftKey = Shift.Contains(ssShift);
    if (Key == VK_LEFT || Key == VK_RIGHT)
    {
        if (Ctrl)
        {
            // Ctrl+Left goes to the first character, Ctrl+Right to the last.
            SelectChars(Key == VK_LEFT ? 0 : Length - 1, 1);
            Key = 0;
        }
        else if (ShiftKey)
            Key = 0; // no selection by keyboard
        else if (Key == VK_RIGHT && Start == Length - 1 && Selected == 1)
            Key = 0;
        else if (Key == VK_RIGHT && Selected > 1)
        {
            // To the first digit after the separator that follows, or the last character.
            SelectChars(Start + Selected == Length ? Length - 1 : Start + Selected + 1, 1);
            Key = 0;
        }
        else if (Key == VK_LEFT && Selected > 1)
        {
            // To the last digit before the separator in front.
            SelectChars(Start == 0 ? 0 : Start - 2, 1);
            Key = 0;
        }
    }
    else if (Key == VK_UP || Key == VK_DOWN)
    {
        // Only the change by one matters: the move fires UDChange, which turns it into a step of
        // the current part. The selection is corrected after the step.
        if (FUpDown)
            FUpDown->SetPosition(FUpDown->Position() + (Key == VK_UP ? 1 : -1));
        CorrectSelection(true);
    }
}

bool TKVDMaskSpin::edIsValidChar(char Key) const
{
    // Unsigned, because a plain char may be negative from 128 up and would then pass the test for
    // values below 32.
    const auto C = static_cast<unsigned char>(Key);
    if (Key == FormatSettings.DecimalSeparator || Key == '+' || Key == '-' || (Key >= '0' && Key <= '9'))
        return true;
    // Control characters (other than the carriage return) and the upper half of the code page.
    return (C < 32 && C != 13) || C >= 128;
}

void TKVDMaskSpin::edKeyPress(TObject*, char& Key)
{
    if (!edIsValidChar(Key))
    {
        Key = 0;
        MessageBeep(0);
        return;
    }
    // The running timer also marks typing as pending: until it stops, edChange stays silent and
    // reading the value commits the text. Switching it off and on restarts the 200 ms with each
    // accepted key.
    FLastEdit = Now();
    FCorrectionTimer->SetEnabled(false);
    FCorrectionTimer->SetEnabled(true);
    // The spin edit's own key-press handling (OnKeyPress), then the mask edit's.
    KeyPress(Key);
}

void TKVDMaskSpin::edKeyUp(TObject*, WORD& Key, TShiftState Shift)
{
    // Only updates the current part; selecting all of it here would break typing digit by digit.
    CorrectSelection(false);
    // With nothing selected, as when the caret stands behind the last digit, the last character is
    // selected so that there is again one to type over.
    if (FEdit->SelLength() == 0)
        SelectChars(static_cast<int>(FEdit->EditText().size()) - 1, 1);
    KeyUp(Key, Shift);
}

void TKVDMaskSpin::edMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    CorrectSelection(true);
}

void TKVDMaskSpin::edMouseMove(TObject*, TShiftState, int, int)
{
    // The qualified call runs TControl's own version, even where the edit overrides it.
    FEdit->TControl::SetCursor(crArrow);
}

void TKVDMaskSpin::edChange(TObject*)
{
    // Half-typed text is not reported; OnCorrectionTime fires OnChange once the value has been
    // clamped.
    if (!CorrectionPending() && OnChange)
        OnChange(this);
}

// Reads the typed text back into the parts, cuts and clamps them, and rewrites the edit. It runs
// from the timer, from CommitPending and from RefreshValue.
void TKVDMaskSpin::OnCorrectionTime(TObject*)
{
    // TDateTime counts days, so the factor turns the difference into milliseconds. Under 2 ms
    // after the last key nothing is taken over and the timer keeps running for a later tick.
    if ((Now().Val - FLastEdit.Val) * 86400000.0 < 2.0)
        return;
    int TypedMin = 0, TypedSec = 0;
    if (FEdit)
    {
        const String Text = FEdit->EditText();
        auto PartNumber = [&](int Part) {
            const TTimePart& T = FTimeParts[Part];
            // A hidden part, or one beyond the end of the text, reads as 0.
            if (T.Length == 0 || T.Start < 1 || T.Start - 1 + T.Length > static_cast<int>(Text.size()))
                return 0;
            return std::atoi(Text.substr(static_cast<size_t>(T.Start - 1), T.Length).c_str());
        };
        // Hidden hours and milliseconds keep their fields, whereas hidden seconds are stored as 0.
        if (FTimeParts[msHour].Length > 0)
            FHour = PartNumber(msHour);
        TypedMin = PartNumber(msMin);
        TypedSec = PartNumber(msSec);
        if (const int Length = FTimeParts[msMSec].Length; Length > 0)
        {
            // Reverses the division in TimeText: "25" in a two-digit field means 250 ms.
            int Scale = 1;
            for (int I = Length; I < 3; ++I)
                Scale *= 10;
            FMSec = PartNumber(msMSec) * Scale;
        }
    }
    // Stopped before the value is written and the events fire, since a handler that reads Value()
    // would otherwise commit again and come back here.
    FCorrectionTimer->SetEnabled(false);
    // Typed 00:75:10 becomes 00:59:10, that is 3550000; the surplus minutes are not carried into
    // the hours.
    FMin = std::min(TypedMin, FTimeParts[msMin].Max);
    FSec = std::min(TypedSec, FTimeParts[msSec].Max);
    const long long Typed = PartsValue();
    // A value outside the range is clamped and split again, also when it equals the remembered
    // one (the parts may hold typed digits that differ from it).
    if (Typed < FMinValue)
        ApplyValue(FMinValue, true);
    else if (Typed > FMaxValue)
        ApplyValue(FMaxValue, true);
    else
    {
        // Stored directly because ApplyValue without Force would skip a value equal to the
        // remembered one, and the text must be rewritten even then, to show 59 in place of a typed
        // 75.
        FValue = static_cast<int>(Typed);
        ChangeTime();
    }
    SetUpDownPosition(FValue);
    if (OnChange)
        OnChange(this);
}

// Treats the distance between the up-down's position and the value as a number of steps for the
// current part. At 3723004 with the minutes current, position 3723005 gives K = 1, so the value
// becomes 3783004 and the position follows it.
void TKVDMaskSpin::UDChange(TObject*)
{
    // Detached because the steps below set the position themselves and would enter this handler
    // again.
    FUpDown->OnChange = nullptr;
    const int K = FUpDown->Position() - Value();
    switch (FCurrentPart)
    {
    case msHour:
        IncrementHour(K);
        break;
    case msMin:
        IncrementMin(K);
        break;
    case msSec:
        IncrementSec(K);
        break;
    case msMSec:
    {
        // One step changes the last digit shown: 1 ms with three digits, 10 with two, 100 with
        // one.
        int Step = 1;
        for (int I = FTimeParts[msMSec].Length; I < 3; ++I)
            Step *= 10;
        IncrementMSec(K * Step);
        break;
    }
    }
    FUpDown->SetPosition(Value());
    FUpDown->OnChange = [this](TObject* Sender) { UDChange(Sender); };
}

void TKVDMaskSpin::UDClick(TObject*, TUDBtnType)
{
    // Moves the focus to the edit, so the arrow keys act on the part just spun.
    if (FEnabled && FEdit && !FEdit->Focused() && FEdit->CanFocus())
        FEdit->SetFocus();
}

void TKVDMaskSpin::WheelBy(int Delta)
{
    // While typing waits, the up-down still stands at the old value, so its distance from the
    // typed one would not be a count of wheel notches.
    if (CorrectionPending() || !FUpDown)
        return;
    // One wheel notch is 120, so 240 makes two steps, and a smaller movement divides to 0 and is
    // dropped.
    FUpDown->SetPosition(FUpDown->Position() + Delta / 120);
}

void TKVDMaskSpin::ResizeComponent()
{
    if (!FEdit || !FUpDown)
        return;
    const int W = GetSystemMetrics(SM_CXVSCROLL);
    const auto* Record = skin_ctl::FindRecord<TKVDMaskSpinSkinData>(SkinData(), FSkinDataName);
    if (Record && FEdit->UseSkinSize() && !skin_draw::IsEmptyRect(Record->SkinRect))
    {
        const int H = skin_draw::RectHeight(Record->SkinRect);
        // The new height can bring a WM_SIZE that calls this method again; by then the heights
        // agree, which ends the recursion.
        if (H != Height())
            TspSkinCustomControl::SetBounds(Left(), Top(), Width(), H);
    }
    FEdit->SetBounds(0, 0, Width(), Height());
    if (Record)
    {
        const int SkinW = skin_draw::RectWidth(Record->SkinRect), SkinH = skin_draw::RectHeight(Record->SkinRect);
        // Keeps the record's margins around its client rectangle. With a 100 x 22 skin, ClRect
        // 2,2,98,20, a control of 150 x 22 and W = 17, the up-down stands at left 150 - 2 - 17 =
        // 131, top 2, height 22 - 4 = 18.
        FUpDown->SetBounds(Width() - (SkinW - Record->ClRect.right) - W, Record->ClRect.top, W,
                           Height() - (SkinH - skin_draw::RectHeight(Record->ClRect)));
    }
    else
        FUpDown->SetBounds(Width() - W - 2, 1, W, Height() - 2);
}

void TKVDMaskSpin::SetUseSkinFont(bool AValue)
{
    if (AValue == FUseSkinFont)
        return;
    FUseSkinFont = AValue;
    if (FEdit)
    {
        FEdit->SetUseSkinFont(AValue);
        FEdit->Invalidate();
    }
}

void TKVDMaskSpin::SetUseSkinSize(bool AValue)
{
    if (AValue == FUseSkinSize)
        return;
    FUseSkinSize = AValue;
    if (FEdit)
        FEdit->SetUseSkinSize(AValue);
    ResizeComponent();
}

void TKVDMaskSpin::SetSkinDataName(const String& AValue)
{
    // Before the edit exists the name is only stored; CreateWnd passes it on.
    FSkinDataName = AValue;
    if (FEdit)
    {
        FEdit->SetSkinDataName(AValue);
        ChangeSkinData();
    }
}

void TKVDMaskSpin::SetSkinData(TspSkinData* AValue)
{
    TspSkinCustomControl::SetSkinData(AValue);
    // The inner controls are given the skin themselves, so a change has to be passed to each.
    if (FUpDown)
        FUpDown->SetSkinData(AValue);
    if (FEdit)
    {
        FEdit->SetSkinData(AValue);
        ResizeComponent();
    }
}

void TKVDMaskSpin::ChangeSkinData()
{
    TspSkinCustomControl::ChangeSkinData();
    // During destruction the inner controls are left alone.
    if (ComponentState().Contains(csDestroying))
        return;
    if (FEdit)
        FEdit->ChangeSkinData();
    if (const auto* Record = skin_ctl::FindRecord<TKVDMaskSpinSkinData>(SkinData(), FSkinDataName); Record && FUpDown)
    {
        // The names shift by one level: the record's up-down name becomes the control's data name,
        // and its button name becomes the up-down name. Without a record the previous names stay.
        FUpDown->SetSkinDataName(Record->SkinUpDownName);
        FUpDown->SetSkinUpDownName(Record->SkinButtonName);
        FUpDown->ChangeSkinData();
    }
    ResizeComponent();
}

void TKVDMaskSpin::SetEnabled(bool AValue)
{
    if (AValue == FEnabled)
        return;
    FEnabled = AValue;
    if (FEdit)
        FEdit->SetEnabled(AValue);
    if (FUpDown)
        FUpDown->SetEnabled(AValue);
    Invalidate();
}

void TKVDMaskSpin::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    // A click that reaches the spin edit itself gives the focus to the edit, which handles the
    // keys.
    if (FEnabled && FEdit && FEdit->CanFocus())
        FEdit->SetFocus();
    Invalidate();
}

void TKVDMaskSpin::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    Invalidate();
}

// The cases handled here do not reach the base class, so a new case that needs the default
// handling must call it itself.
void TKVDMaskSpin::Dispatch(TMessage& Message)
{
    switch (Message.Msg)
    {
    case WM_MOVE:
        if (HandleAllocated())
            Invalidate();
        break;
    case WM_SIZE:
        // A size message before the window handle exists has nothing to lay out; CreateWnd does
        // the layout at its end.
        if (HandleAllocated())
        {
            ResizeComponent();
            Invalidate();
        }
        break;
    case WM_ERASEBKGND:
        // Reports the background as erased, which avoids flicker behind the edit that covers the
        // control.
        Message.Result = 1;
        break;
    case WM_CONTEXTMENU:
        // No popup menu from the control.
        Message.Result = 0;
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        Invalidate();
        break;
    case WM_SETFOCUS:
        if (FEnabled && FEdit && FEdit->CanFocus())
            FEdit->SetFocus();
        break;
    case CM_MOUSEWHEEL:
        WheelBy(GET_WHEEL_DELTA_WPARAM(Message.WParam));
        // Marks the wheel message as handled, even when WheelBy ignored it.
        Message.Result = 1;
        break;
    default:
        TspSkinCustomControl::Dispatch(Message);
        break;
    }
}
