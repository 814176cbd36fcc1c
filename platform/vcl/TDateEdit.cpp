/*
 * Turns dates into masked text and back, and runs the drop-down calendar beside that text. SetDate
 * writes the text; typing comes back through Change, which parses it into FDate. FieldOrder serves
 * both directions, so text is read in the order it was written. The calendar never has the
 * keyboard: KeyDown forwards keys to it while FDroppedDown is set, and its clicks return through
 * PickDate.
 */
#include "vcl/TDateEdit.h"

#include "vcl/DateUtils.h"
#include "vcl/StdCtrlsDraw.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TCanvas.h"
#include "vcl/TDateEditCalendar.h"
#include "vcl/TFormatSettings.h"
#include "win/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace
{
constexpr int ButtonWidth = 17;

// The order of day (0), month (1) and year (2) in the short date pattern.
std::array<int, 3> FieldOrder()
{
    // The first appearance of each letter counts, so "M/d/yyyy" gives {1, 0, 2}. A pattern lacking
    // one of the three falls back to day, month, year.
    std::array<int, 3> Order{};
    int Count = 0;
    bool Seen[3] = {false, false, false};
    for (char C : FormatSettings.ShortDateFormat)
    {
        const char L = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
        const int Field = L == 'd' ? 0 : L == 'm' ? 1 : L == 'y' ? 2 : -1;
        if (Field >= 0 && !Seen[Field] && Count < 3)
        {
            Seen[Field] = true;
            Order[Count++] = Field;
        }
    }
    if (Count < 3)
        Order = {0, 1, 2};
    return Order;
}

String TwoDigits(int Value)
{
    return String(1, static_cast<char>('0' + Value / 10 % 10)) + static_cast<char>('0' + Value % 10);
}
} // namespace

TDateEdit::TDateEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner), FCalendar(std::make_unique<TDateEditCalendar>(this))
{
    SetDate(::Date());
}

// Defined here because the unique_ptr needs the complete calendar type to delete it, and the
// header only declares that type.
TDateEdit::~TDateEdit() = default;

String TDateEdit::DateText(TDateTime Value)
{
    WORD Parts[3] = {};
    DecodeDate(Value, Parts[2], Parts[1], Parts[0]);
    String Text;
    for (int Field : FieldOrder())
    {
        if (!Text.empty())
            Text += FormatSettings.DateSeparator;
        // Parts is indexed by field number, not by position, so the order from FieldOrder picks
        // the value; 2024 is written as "24".
        Text += TwoDigits(Parts[Field] % 100);
    }
    return Text;
}

bool TDateEdit::TryTextToDate(const String& Text, TDateTime& Value)
{
    // Each run of digits is one number and anything else separates, so "31/12/24" gives 31, 12 and
    // 24. A fourth run or a fifth digit in a run fails; Value is written only on success.
    int Numbers[3] = {};
    int Digits[3] = {};
    int Count = 0;
    bool InNumber = false;
    for (char C : Text)
    {
        if (std::isdigit(static_cast<unsigned char>(C)))
        {
            if (!InNumber)
            {
                if (Count == 3)
                    return false;
                ++Count;
                InNumber = true;
            }
            if (++Digits[Count - 1] > 4)
                return false;
            Numbers[Count - 1] = Numbers[Count - 1] * 10 + (C - '0');
        }
        else
            InNumber = false;
    }
    if (Count != 3)
        return false;
    int Parts[3] = {};
    const std::array<int, 3> Order = FieldOrder();
    for (int I = 0; I < 3; ++I)
        Parts[Order[I]] = Numbers[I];
    // The year's digit count is looked up at the position the year has in the pattern, because
    // only one or two digits get a century: 24 becomes 2024, 75 becomes 1975.
    const int YearDigits = Digits[std::find(Order.begin(), Order.end(), 2) - Order.begin()];
    int Year = Parts[2];
    if (YearDigits <= 2)
        Year += Year < 50 ? 2000 : 1900; // two-digit years around the present
    TDateTime Result;
    // The range checks come before the casts to WORD; TryEncodeDate then rejects days the month
    // lacks, such as 31/04.
    if (Year < 1 || Year > 9999 || Parts[1] < 1 || Parts[1] > 12 || Parts[0] < 1 || Parts[0] > 31 ||
        !TryEncodeDate(static_cast<WORD>(Year), static_cast<WORD>(Parts[1]), static_cast<WORD>(Parts[0]), Result))
        return false;
    Value = Result;
    return true;
}

void TDateEdit::SetDate(TDateTime Value)
{
    FDate = std::floor(Value.Val);
    SetText(DateText(FDate));
}

void TDateEdit::Change()
{
    TDateTime Typed;
    // Incomplete or invalid text leaves FDate at the last valid date while the user is still
    // typing.
    if (TryTextToDate(Text(), Typed))
        FDate = Typed;
    TCustomMaskEdit::Change();
}

void TDateEdit::PickDate(TDateTime Value)
{
    SetDroppedDown(false);
    SetDate(Value);
}

void TDateEdit::SetDroppedDown(bool Value)
{
    if (Value == FDroppedDown)
        return;
    // The early return above makes repeated closing harmless, which PickDate, MouseDown and DoExit
    // rely on.
    FDroppedDown = Value;
    if (Value)
    {
        FCalendar->SetFont(Font());
        FCalendar->ShowAt(ClientToScreen(TPoint(0, Height())), FDate);
    }
    else
        FCalendar->CloseUp();
    Invalidate();
}

TRect TDateEdit::ButtonRect() const
{
    // At a width of 100 the button spans 81 to 98 and TextArea ends at 79 or before; the lower
    // bound of 2 keeps the left edge inside a very narrow edit.
    return TRect(std::max(2, Width() - 2 - ButtonWidth), 2, Width() - 2, Height() - 2);
}

TRect TDateEdit::TextArea() const
{
    TRect R = TCustomMaskEdit::TextArea();
    R.right = std::max(R.left, ButtonRect().left - 2);
    return R;
}

void TDateEdit::Dispatch(TMessage& Message)
{
    // Enter and Escape belong to the open calendar, not to the form's default and cancel buttons.
    if (Message.Msg == CM_WANTSPECIALKEY && FDroppedDown &&
        (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE))
    {
        Message.Result = 1;
        return;
    }
    TCustomMaskEdit::Dispatch(Message);
}

void TDateEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    // F4 with Alt is left alone, since Alt+F4 closes the window.
    if ((Key == VK_F4 && !Shift.Contains(ssAlt)) || (Key == VK_DOWN && Shift.Contains(ssAlt)))
    {
        TCustomControl::KeyDown(Key, Shift);
        // The base class sees the key first and can set it to 0, which suppresses the toggle.
        if (Key != 0)
            SetDroppedDown(!FDroppedDown);
        Key = 0;
        return;
    }
    if (!FDroppedDown)
    {
        TCustomMaskEdit::KeyDown(Key, Shift);
        return;
    }
    // Skips the mask edit's handling, so that arrows move the highlight and not the caret as well.
    TCustomControl::KeyDown(Key, Shift);
    switch (Key)
    {
    case VK_LEFT:
        FCalendar->MoveHighlight(-1);
        break;
    case VK_RIGHT:
        FCalendar->MoveHighlight(1);
        break;
    case VK_UP:
        FCalendar->MoveHighlight(-7);
        break;
    case VK_DOWN:
        FCalendar->MoveHighlight(7);
        break;
    case VK_PRIOR:
        FCalendar->ShiftMonth(-1);
        break;
    case VK_NEXT:
        FCalendar->ShiftMonth(1);
        break;
    case VK_RETURN:
        PickDate(FCalendar->Highlighted());
        break;
    case VK_ESCAPE:
        SetDroppedDown(false);
        break;
    default:
        return;
    }
    Key = 0;
}

void TDateEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && ButtonRect().Contains(TPoint(X, Y)))
    {
        if (CanFocus() && !Focused())
            SetFocus();
        SetDroppedDown(!FDroppedDown);
        // Calls past the mask edit, so a click on the button does not place the caret.
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    SetDroppedDown(false);
    TCustomMaskEdit::MouseDown(Button, Shift, X, Y);
}

void TDateEdit::DoExit()
{
    SetDroppedDown(false);
    TCustomMaskEdit::DoExit();
}

void TDateEdit::Paint()
{
    TCustomMaskEdit::Paint();
    TCanvas* C = Canvas();
    TRect R = ButtonRect();
    const TRect Area = R;
    vcl_stdctrls::DrawButtonFace(C, R, clBtnFace, FDroppedDown);
    vcl_stdctrls::DrawArrow(C, Area, vcl_stdctrls::ArrowDirection::Down, Enabled() ? clBtnText : clGrayText);
}
