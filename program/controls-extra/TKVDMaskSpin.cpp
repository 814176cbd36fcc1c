/*
 * Keeps a time both as a total in milliseconds (FValue) and as four parts, and converts between
 * the two. A new value is clamped, split into parts, handed to the up-down and written into the
 * edit; a changed part or a step ends in the same clamping. Reading first commits typing that
 * still waits for the correction timer, then sums the parts again. The format table decides which
 * parts are shown and where they stand in the text. The inner controls may not exist yet, so
 * writes to them test for null and the numbers work without a window.
 */
#include "controls-extra/TKVDMaskSpin.h"

#include "controls/TKVDMaskSpinSkinData.h"
#include "skin/TspSkinMaskEdit.h"
#include "skin/TspSkinUpDown.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TTimer.h"

#include <algorithm>
#include <cstdio>

namespace
{
// The format table: mask, the parts (start, length, max; hours, minutes, seconds, milliseconds),
// the part selected once the mask is set, and the largest value a format change sets.
struct TFormatRow
{
    const char* Mask;
    TKVDMaskSpin::TTimePart Parts[4];
    TKVDMaskSpinSelection Selected;
    int MaxValue;
};

// Indexed by FFormat, so the rows must keep the order of timeFormat. The milliseconds' largest
// value stays 999 even where one or two digits are shown, because the Increment methods take their
// step sizes from it.
constexpr TFormatRow FormatTable[] = {
    {"!99:99:99.999;1;0", {{1, 2, 99}, {4, 2, 59}, {7, 2, 59}, {10, 3, 999}}, msMSec, 359999999},
    {"!99:99:99.99;1;0", {{1, 2, 99}, {4, 2, 59}, {7, 2, 59}, {10, 2, 999}}, msMSec, 359999999},
    {"!99:99:99.9;1;0", {{1, 2, 99}, {4, 2, 59}, {7, 2, 59}, {10, 1, 999}}, msMSec, 359999999},
    {"!99:99:99;1;0", {{1, 2, 99}, {4, 2, 59}, {7, 2, 59}, {0, 0, 999}}, msSec, 359999999},
    {"!99:99;1;0", {{1, 2, 99}, {4, 2, 59}, {0, 0, 59}, {0, 0, 999}}, msMin, 359999999},
    {"!99:99.999;1;0", {{0, 0, 99}, {1, 2, 59}, {4, 2, 59}, {7, 3, 999}}, msMSec, 3599999},
    {"!99:99;1;0", {{0, 0, 99}, {1, 2, 59}, {4, 2, 59}, {0, 0, 999}}, msSec, 3599999},
};

int Power10(int N)
{
    int R = 1;
    while (N-- > 0)
        R *= 10;
    return R;
}
} // namespace

TKVDMaskSpin::TKVDMaskSpin(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    FSkinDataName = "KVDMaskSpin";
    SetTabOrder(0);
    SetTabStop(true);
    // No part is shown before a format is applied; the largest values (the step sizes) are the
    // same in every format.
    for (int I = 0; I < 4; ++I)
        FTimeParts[I].Max = FormatTable[hhmmsszzz].Parts[I].Max;
    // Created without an owner, so the unique_ptr alone deletes it.
    FCorrectionTimer = std::make_unique<TTimer>(nullptr);
    FCorrectionTimer->SetEnabled(false);
    FCorrectionTimer->SetInterval(200);
    FCorrectionTimer->SetOnTimer([this](TObject* Sender) { OnCorrectionTime(Sender); });
}

TKVDMaskSpin::~TKVDMaskSpin()
{
    // Stopped first, so no correction runs while the inner controls go away.
    FCorrectionTimer->SetEnabled(false);
    // The inner controls go first, without calling back into a spin edit that is going.
    for (TWinControl* Inner : {static_cast<TWinControl*>(FEdit), static_cast<TWinControl*>(FUpDown)})
        if (Inner)
        {
            Inner->OnEnter = nullptr;
            Inner->OnExit = nullptr;
            Inner->OnKeyDown = nullptr;
            Inner->OnKeyPress = nullptr;
            Inner->OnKeyUp = nullptr;
            Inner->OnMouseUp = nullptr;
            Inner->OnMouseMove = nullptr;
            Inner->OnMouseWheel = nullptr;
        }
    if (FEdit)
        FEdit->OnChange = nullptr;
    if (FUpDown)
    {
        FUpDown->OnChange = nullptr;
        FUpDown->OnClick = nullptr;
    }
    delete FEdit;
    delete FUpDown;
    FEdit = nullptr;
    FUpDown = nullptr;
    FCorrectionTimer.reset();
}

bool TKVDMaskSpin::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TKVDMaskSpinSkinData*>(Record) != nullptr;
}

// Summed in 64 bits: 1 h, 2 min, 3 s, 4 ms gives 3600000 + 120000 + 3000 + 4 = 3723004.
long long TKVDMaskSpin::PartsValue() const
{
    return static_cast<long long>(FHour) * 3600000 + static_cast<long long>(FMin) * 60000 +
           static_cast<long long>(FSec) * 1000 + FMSec;
}

bool TKVDMaskSpin::CorrectionPending() const
{
    return FCorrectionTimer && FCorrectionTimer->Enabled();
}

void TKVDMaskSpin::CommitPending()
{
    if (!CorrectionPending())
        return;
    FCorrectionTimer->SetEnabled(false);
    // One day back, so that the correction does not return early because the last key is too
    // recent.
    FLastEdit = FLastEdit - 1.0;
    OnCorrectionTime(nullptr);
}

int TKVDMaskSpin::Value()
{
    CommitPending();
    // Summed again from the parts, since SetPart and SetFormat change a part without touching
    // FValue.
    FValue = static_cast<int>(PartsValue());
    return FValue;
}

int TKVDMaskSpin::Hour()
{
    CommitPending();
    return FHour;
}

int TKVDMaskSpin::Min()
{
    CommitPending();
    return FMin;
}

int TKVDMaskSpin::Sec()
{
    CommitPending();
    return FSec;
}

int TKVDMaskSpin::MSec()
{
    CommitPending();
    return FMSec;
}

void TKVDMaskSpin::SetUpDownPosition(int Position)
{
    if (FUpDown)
        FUpDown->SetPosition(Position);
}

// A negative value is dropped, not raised to the minimum. The split of 3723004 gives 1 h, then
// 123004 / 60000 = 2 min, 3004 / 1000 = 3 s and 4 ms.
void TKVDMaskSpin::ApplyValue(int AValue, bool Force)
{
    if (AValue < 0 || (AValue == FValue && !Force))
        return;
    AValue = std::clamp(AValue, FMinValue, FMaxValue);
    FValue = AValue;
    FHour = AValue / 3600000;
    FMin = (AValue % 3600000) / 60000;
    FSec = (AValue % 60000) / 1000;
    FMSec = AValue % 1000;
    // The parts are stored before the up-down moves: if the move fires UDChange, it finds no
    // difference between position and value and steps nothing.
    SetUpDownPosition(AValue);
    if (FEdit)
        ChangeTime();
}

void TKVDMaskSpin::SetValue(int AValue)
{
    ApplyValue(AValue, false);
}

void TKVDMaskSpin::SetMinValue(int AValue)
{
    if (AValue == FMinValue || AValue < 0)
        return;
    // A minimum above the maximum is cut to the maximum; the maximum does not move.
    FMinValue = std::min(AValue, FMaxValue);
    // Compares the parts as they stand, so typing that still waits is not committed here. The
    // value moves into the range before the up-down gets its new limit.
    if (PartsValue() < FMinValue)
        ApplyValue(FMinValue, true);
    if (FUpDown)
        FUpDown->SetMin(FMinValue);
}

void TKVDMaskSpin::SetMaxValue(int AValue)
{
    if (AValue == FMaxValue || AValue < 0)
        return;
    // With a minimum of 5000, setting 1000 stores 5000.
    FMaxValue = std::max(AValue, FMinValue);
    if (PartsValue() > FMaxValue)
        ApplyValue(FMaxValue, true);
    if (FUpDown)
        FUpDown->SetMax(FMaxValue);
}

// Part is a reference to one of the four part fields and Which selects its row in FTimeParts, so
// the two must name the same part.
void TKVDMaskSpin::SetPart(int& Part, TKVDMaskSpinSelection Which, int AValue)
{
    if (AValue < 0 || AValue == Part || FTimeParts[Which].Length == 0)
        return;
    Part = std::min(AValue, FTimeParts[Which].Max);
    // Clamping works on the whole time, so other parts can change too: with a maximum of 5000,
    // setting the seconds of 4.500 to 6 makes 6500, which becomes 5 s and 0 ms.
    const int Current = Value();
    if (Current < FMinValue)
        ApplyValue(FMinValue, true);
    else if (Current > FMaxValue)
        ApplyValue(FMaxValue, true);
    SetUpDownPosition(FValue);
    if (FEdit)
        ChangeTime();
}

void TKVDMaskSpin::SetHour(int AValue)
{
    SetPart(FHour, msHour, AValue);
}

void TKVDMaskSpin::SetMin(int AValue)
{
    SetPart(FMin, msMin, AValue);
}

void TKVDMaskSpin::SetSec(int AValue)
{
    SetPart(FSec, msSec, AValue);
}

void TKVDMaskSpin::SetMSec(int AValue)
{
    SetPart(FMSec, msMSec, AValue);
}

bool TKVDMaskSpin::IncrementMSec(int Count)
{
    // The sum is 64 bits wide, so a large Count is still compared correctly with the limits.
    // Landing exactly on a limit returns true.
    const long long Next = static_cast<long long>(Value()) + Count;
    if (Next < FMinValue)
    {
        SetValue(FMinValue);
        return false;
    }
    if (Next > FMaxValue)
    {
        SetValue(FMaxValue);
        return false;
    }
    SetValue(static_cast<int>(Next));
    return true;
}

// The step sizes chain through Max + 1 of the smaller part: one hour is 60 minutes, each 60
// seconds, each 1000 ms, so 3600000. This also needs Max for parts that are not shown, which is
// why the constructor fills it in.
bool TKVDMaskSpin::IncrementSec(int Count)
{
    return IncrementMSec(Count * (FTimeParts[msMSec].Max + 1));
}

bool TKVDMaskSpin::IncrementMin(int Count)
{
    return IncrementSec(Count * (FTimeParts[msSec].Max + 1));
}

bool TKVDMaskSpin::IncrementHour(int Count)
{
    return IncrementMin(Count * (FTimeParts[msMin].Max + 1));
}

String TKVDMaskSpin::GetTimeFormatString(int Part) const
{
    return "%." + std::to_string(FTimeParts[Part & 3].Length) + "d";
}

// Puts a separator in front of each shown part and removes the first one at the end: ":01:02"
// becomes "01:02". Milliseconds are cut, not rounded: 987 with two digits shows 98.
String TKVDMaskSpin::TimeText(int H, int M, int S, int Ms) const
{
    String Text;
    const int Values[3] = {H, M, S};
    char Buffer[32];
    for (int Part = msHour; Part <= msSec; ++Part)
        if (FTimeParts[Part].Length > 0)
        {
            std::snprintf(Buffer, sizeof Buffer, GetTimeFormatString(Part).c_str(), Values[Part]);
            Text += ":";
            Text += Buffer;
        }
    if (const int Length = FTimeParts[msMSec].Length; Length > 0)
    {
        std::snprintf(Buffer, sizeof Buffer, GetTimeFormatString(msMSec).c_str(), Ms / Power10(3 - Length));
        Text += ".";
        Text += Buffer;
    }
    if (!Text.empty())
        Text.erase(0, 1);
    return Text;
}

String TKVDMaskSpin::GetTimeString()
{
    // Reads the fields, not Hour() and the others, so writing the text does not commit pending
    // typing.
    return TimeText(FHour, FMin, FSec, FMSec);
}

String TKVDMaskSpin::GetTimeString(int AValue)
{
    // GetNextTime past the maximum thus shows the maximum, and GetDuration with an End before the
    // current value shows the minimum.
    AValue = std::clamp(AValue, FMinValue, FMaxValue);
    return TimeText(AValue / 3600000, (AValue % 3600000) / 60000, (AValue % 60000) / 1000, AValue % 1000);
}

String TKVDMaskSpin::GetNextTime(int Delta)
{
    return GetTimeString(Value() + Delta);
}

String TKVDMaskSpin::GetDuration(int End)
{
    return GetTimeString(End - Value());
}

void TKVDMaskSpin::SetEditMask(bool ChangeMax)
{
    const TFormatRow& Row = FormatTable[std::min<int>(FFormat, mmss)];
    const int OldWidth = Width();
    // Replaced before the calls below, as a lower maximum can rewrite the text and SetSelection
    // looks up the part's place here.
    for (int I = 0; I < 4; ++I)
        FTimeParts[I] = Row.Parts[I];
    if (ChangeMax)
        SetMaxValue(Row.MaxValue);
    if (FEdit)
    {
        FEdit->SetEditMask(Row.Mask);
        SetSelection(Row.Selected);
    }
    if (Width() != OldWidth)
        SetWidth(OldWidth);
}

void TKVDMaskSpin::SetFormat(timeFormat AValue)
{
    if (AValue == FFormat)
        return;
    FFormat = AValue;
    if (ComponentState().Contains(csReading))
    {
        SetEditMask(true);
        return;
    }
    // Saved before SetEditMask, whose lower maximum may clamp and split the value again. Going
    // from 01:02:03.004 to mmss, the clamp leaves 59:59.999; the saved parts then restore 2 min
    // and 3 s, while the hidden hours and milliseconds become 0, giving 123000.
    const int Kept[4] = {FHour, FMin, FSec, FMSec};
    SetEditMask(true);
    int* Parts[4] = {&FHour, &FMin, &FSec, &FMSec};
    for (int I = 0; I < 4; ++I)
        *Parts[I] = FTimeParts[I].Length > 0 ? Kept[I] : 0;
    ChangeTime();
    SetUpDownPosition(Value());
}

void TKVDMaskSpin::RefreshValue()
{
    // Runs even when no typing waits, and fires OnChange when the correction goes through.
    OnCorrectionTime(nullptr);
}

namespace Kvdmaskspin
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDMaskSpin>("TKVDMaskSpin")});
}
} // namespace Kvdmaskspin
