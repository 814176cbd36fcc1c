#pragma once
// A time spin edit: a duration or time of day in whole milliseconds, shown through a fixed edit
// mask chosen by Format (01:02:03.004 for hours, minutes, seconds and milliseconds), typed over
// digit by digit, and stepped in the part that holds the caret (hours, minutes, seconds or
// milliseconds) by an up-down pair, the Up and Down keys and the mouse wheel. The value stays in
// MinValue..MaxValue. Typed text is taken over 200 ms after the last key by the correction, which
// cuts minutes and seconds above 59 to 59 and clamps the value; reading the value takes it over at
// once. A composite skinned control: a skinned mask edit covers it and a skinned up-down stands at
// its right edge, both drawn from a "maskspin" record (TKVDMaskSpinSkinData) named SkinDataName.
//
// Value, parts, formats and stepping here; the inner controls, keys, typing, correction, layout
// and skin in TKVDMaskSpinEdit.cpp.

#include "skin/TspSkinCustomControl.h"
#include "vcl/StdCtrlsTypes.h"
#include "vcl/TDateTime.h"

#include <cstdint>
#include <memory>

class TspSkinMaskEdit;
class TspSkinUpDown;
class TTimer;

enum TKVDMaskSpinSelection : std::uint16_t
{
    msHour = 0,
    msMin = 1,
    msSec = 2,
    msMSec = 3,
};

enum timeFormat : std::uint8_t
{
    hhmmsszzz = 0, // "!99:99:99.999;1;0"
    hhmmsszz = 1,  // "!99:99:99.99;1;0"
    hhmmssz = 2,   // "!99:99:99.9;1;0"
    hhmmss = 3,    // "!99:99:99;1;0"
    hhmm = 4,      // "!99:99;1;0"
    mmsszzz = 5,   // "!99:99.999;1;0"
    mmss = 6,      // "!99:99;1;0"
};

class TKVDMaskSpin : public TspSkinCustomControl
{
public:
    // Where a part stands in the edit text (1-based Start; Length 0: not shown) and its largest value.
    struct TTimePart
    {
        std::uint16_t Start = 0;
        std::uint16_t Length = 0;
        int Max = 0;
    };

    explicit TKVDMaskSpin(TComponent* AOwner);
    ~TKVDMaskSpin() override;

    // Reading takes pending typing over first.
    int Value();
    // Negative values and the current value are ignored; clamped to MinValue..MaxValue.
    void SetValue(int Value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    // The parts; a part not shown in the format ignores writes, a value above its largest is cut.
    int Hour();
    void SetHour(int Value);
    int Min();
    void SetMin(int Value);
    int Sec();
    void SetSec(int Value);
    int MSec();
    void SetMSec(int Value);
    timeFormat Format() const { return FFormat; }
    void SetFormat(timeFormat Value);
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value);
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value);
    void SetSkinDataName(const String& Value) override;
    void SetSkinData(TspSkinData* Value) override;
    // The spin edit's own enabled flag, passed to the edit and the up-down (the class library's
    // enabled state of the control stays as it is).
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) override;

    // Adds a count of milliseconds, seconds, minutes or hours; false when the result was clamped.
    bool IncrementMSec(int Count);
    bool IncrementSec(int Count);
    bool IncrementMin(int Count);
    bool IncrementHour(int Count);
    // The text of the current parts, or of a value (clamped and split as SetValue does).
    String GetTimeString();
    String GetTimeString(int AValue);
    String ValueToTime(int AValue) { return GetTimeString(AValue); }
    String GetNextTime(int Delta);
    String GetDuration(int End);
    // "%.<Length>d" for a part.
    String GetTimeFormatString(int Part) const;
    // Takes typed text over now.
    void RefreshValue();
    // Selects a shown part in the edit and makes it the part spinning changes.
    void SetSelection(TKVDMaskSpinSelection Part);
    // Writes the text of the parts into the edit, keeping its selection.
    void ChangeTime();
    // Makes the part at the caret the current one (and selects it with Select).
    void CorrectSelection(bool Select);
    // Applies Format: the part table, with ChangeMax the format's largest value, the edit's mask.
    void SetEditMask(bool ChangeMax);
    // Places the edit over the control and the up-down at its right edge.
    void ResizeComponent();

    TspSkinMaskEdit* Edit() const { return FEdit; }
    TspSkinUpDown* UpDown() const { return FUpDown; }
    TTimer* CorrectionTimer() const { return FCorrectionTimer.get(); }
    TKVDMaskSpinSelection CurrentPart() const { return FCurrentPart; }
    const TTimePart& TimePart(TKVDMaskSpinSelection Part) const { return FTimeParts[Part]; }

    void ChangeSkinData() override;

    TNotifyEvent OnChange;
    // Fired when the inner edit gets or loses the focus, with the spin edit as the sender.
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override {}
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;

private:
    // The value of the parts as they stand, without taking typing over.
    long long PartsValue() const;
    // Clamps, remembers and splits a value; with Force also when it equals the remembered one.
    void ApplyValue(int AValue, bool Force);
    // Whether typed text waits for the correction.
    bool CorrectionPending() const;
    // Takes typed text over now when some waits (reading the value or a part).
    void CommitPending();
    void SetPart(int& Part, TKVDMaskSpinSelection Which, int Value);
    String TimeText(int H, int M, int S, int Ms) const;
    void SetUpDownPosition(int Position);
    void SelectChars(int Start, int Length);
    void WheelBy(int Delta);

    // Handlers of the inner controls (TKVDMaskSpinEdit.cpp).
    void edEnter(TObject* Sender);
    void edExit(TObject* Sender);
    void edKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void edKeyPress(TObject* Sender, char& Key);
    void edKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    void edMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void edMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void edChange(TObject* Sender);
    bool edIsValidChar(char Key) const;
    void UDChange(TObject* Sender);
    void UDClick(TObject* Sender, TUDBtnType Button);
    void OnCorrectionTime(TObject* Sender);

    int FValue = 0;
    int FMinValue = 0;
    int FMaxValue = 359999999;
    int FHour = 0;
    int FMin = 0;
    int FSec = 0;
    int FMSec = 0;
    TTimePart FTimeParts[4];
    TKVDMaskSpinSelection FCurrentPart = msHour;
    TDateTime FLastEdit = 0.0;
    timeFormat FFormat = hhmmsszzz;
    bool FUseSkinFont = true;
    bool FUseSkinSize = true;
    bool FEnabled = true;
    TspSkinMaskEdit* FEdit = nullptr; // owned as a component of the spin edit
    TspSkinUpDown* FUpDown = nullptr; // owned as a component of the spin edit
    std::unique_ptr<TTimer> FCorrectionTimer;
};

namespace Kvdmaskspin
{
// Puts the time spin edit on the palette page "KVDComponents".
void Register();
} // namespace Kvdmaskspin
