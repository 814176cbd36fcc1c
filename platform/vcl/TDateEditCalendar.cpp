/*
 * Shows one month as a popup grid and reports the chosen day to the edit that owns it.
 * SetHighlighted derives the shown year and month from the highlighted day, and the grid geometry,
 * hit testing and painting all work from those fields. ShowAt therefore sets the highlight before
 * it shows the window. Keys arrive as MoveHighlight and ShiftMonth calls from the edit, while
 * mouse clicks are handled here.
 */
#include "vcl/TDateEditCalendar.h"

#include "vcl/DateUtils.h"
#include "vcl/StdCtrlsDraw.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TCanvas.h"
#include "vcl/TDateEdit.h"
#include "vcl/TFormatSettings.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int Border = 2;
constexpr int HeaderRowHeight = 16;
// Six rows cover the worst case: a 31-day month starting in the last column needs 6 + 31 = 37
// cells, more than five rows hold.
constexpr int Rows = 6;
} // namespace

// No owner is passed because the edit holds the calendar in a unique_ptr.
TDateEditCalendar::TDateEditCalendar(TDateEdit* Edit) : TCustomControl(nullptr), FEdit(Edit)
{
    SetVisible(false);
    SetTabStop(false);
    SetColor(clWindow);
    SetBounds(0, 0, 2 * Border + 7 * CellWidth, 2 * Border + TitleHeight + HeaderRowHeight + Rows * CellHeight);
}

void TDateEditCalendar::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // Replaces the inherited style outright: a popup without a parent can extend beyond the form,
    // and WS_EX_NOACTIVATE leaves the focus in the edit when the calendar is clicked.
    Params.Style = WS_POPUP | WS_CLIPSIBLINGS;
    Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
    Params.WinClassName = "TDateEditCalendar";
}

void TDateEditCalendar::ShowAt(const TPoint& ScreenPos, TDateTime Date)
{
    SetHighlighted(Date);
    SetBounds(ScreenPos.x, ScreenPos.y, Width(), Height());
    SetWindowPos(Handle(), HWND_TOPMOST, ScreenPos.x, ScreenPos.y, Width(), Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    Repaint();
}

void TDateEditCalendar::CloseUp()
{
    SetVisible(false);
    // Without this check, asking for Handle could create a window merely to hide it.
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
}

void TDateEditCalendar::SetHighlighted(TDateTime Date)
{
    FHighlighted = std::floor(Date.Val);
    WORD Day = 1;
    // Year and month are refreshed with every highlight change, so a step from 31 January to 1
    // February also turns the page.
    DecodeDate(FHighlighted, FYear, FMonth, Day);
    Invalidate();
}

void TDateEditCalendar::MoveHighlight(int Days)
{
    SetHighlighted(FHighlighted.Val + Days);
}

void TDateEditCalendar::ShiftMonth(int Months)
{
    WORD Year = 0, Month = 0, Day = 0;
    DecodeDate(FHighlighted, Year, Month, Day);
    // Months are counted in one number so that years carry over: December 2024 is 24299, one more
    // is 24300, which divides back into 2025 and remainder 0, January. The clamp stops at January
    // of year 1 and December 9999.
    int Index = Year * 12 + (Month - 1) + Months;
    Index = std::clamp(Index, 1 * 12, 9999 * 12 + 11);
    const WORD NewYear = static_cast<WORD>(Index / 12);
    const WORD NewMonth = static_cast<WORD>(Index % 12 + 1);
    // The day is cut to the month's length, so 31 January goes to 28 or 29 February; a further
    // step keeps that shorter day.
    SetHighlighted(EncodeDate(NewYear, NewMonth, std::min(Day, DaysInAMonth(NewYear, NewMonth))));
}

int TDateEditCalendar::FirstColumn() const
{
    // DayOfWeek counts from 1 for Sunday, the grid from 0.
    return DayOfWeek(EncodeDate(FYear, FMonth, 1)) - 1;
}

TRect TDateEditCalendar::PrevButtonRect() const
{
    return TRect(Border, Border, Border + TitleHeight, Border + TitleHeight);
}

TRect TDateEditCalendar::NextButtonRect() const
{
    return TRect(Width() - Border - TitleHeight, Border, Width() - Border, Border + TitleHeight);
}

TRect TDateEditCalendar::DayRect(WORD Day) const
{
    if (Day < 1 || Day > DaysInAMonth(FYear, FMonth))
        return TRect();
    // June 2024 starts on a Saturday, column 6, so day 30 is cell 35: column 0 of the sixth row,
    // with its top at 2 + 22 + 16 + 5 * 18 = 130.
    const int Cell = FirstColumn() + Day - 1;
    const int X = Border + (Cell % 7) * CellWidth;
    const int Y = Border + TitleHeight + HeaderRowHeight + (Cell / 7) * CellHeight;
    return TRect(X, Y, X + CellWidth, Y + CellHeight);
}

void TDateEditCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    const TPoint P(X, Y);
    if (PrevButtonRect().Contains(P))
        ShiftMonth(-1);
    else if (NextButtonRect().Contains(P))
        ShiftMonth(1);
    else
        for (WORD Day = 1; Day <= DaysInAMonth(FYear, FMonth); ++Day)
            if (DayRect(Day).Contains(P))
            {
                // PickDate hides this calendar and changes the edit's date, so the handler returns
                // at once.
                FEdit->PickDate(EncodeDate(FYear, FMonth, Day));
                return;
            }
}

void TDateEditCalendar::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    vcl_stdctrls::DrawSunkenBox(C, R, Color());
    C->Font()->Assign(Font());
    // Title: month buttons and the month's name.
    for (bool Next : {false, true})
    {
        TRect B = Next ? NextButtonRect() : PrevButtonRect();
        const TRect Area = B;
        vcl_stdctrls::DrawButtonFace(C, B, clBtnFace, false);
        vcl_stdctrls::DrawArrow(
            C, Area, Next ? vcl_stdctrls::ArrowDirection::Right : vcl_stdctrls::ArrowDirection::Left, clBtnText);
    }
    const String Title = FormatSettings.LongMonthNames[FMonth - 1] + " " + IntToStr(FYear);
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(clWindowText);
    C->TextOut((Width() - C->TextWidth(Title)) / 2, Border + (TitleHeight - C->TextHeight(Title)) / 2, Title);
    // Day names.
    const int HeaderY = Border + TitleHeight;
    C->Font()->SetColor(clGrayText);
    for (int Column = 0; Column < 7; ++Column)
    {
        const String Name = FormatSettings.ShortDayNames[Column].substr(0, 2);
        const int X = Border + Column * CellWidth + (CellWidth - C->TextWidth(Name)) / 2;
        C->TextOut(X, HeaderY + (HeaderRowHeight - C->TextHeight(Name)) / 2, Name);
    }
    C->Pen()->SetColor(clBtnShadow);
    C->MoveTo(Border + 2, HeaderY + HeaderRowHeight - 1);
    C->LineTo(Width() - Border - 2, HeaderY + HeaderRowHeight - 1);
    // Days, the highlighted one filled.
    WORD Year = 0, Month = 0, HighDay = 0;
    DecodeDate(FHighlighted, Year, Month, HighDay);
    for (WORD Day = 1; Day <= DaysInAMonth(FYear, FMonth); ++Day)
    {
        const TRect Cell = DayRect(Day);
        const String Text = IntToStr(Day);
        // Comparing day numbers is enough, because the highlighted day lies in the month shown.
        const bool High = Day == HighDay;
        if (High)
        {
            // The style must be set again here, since drawing text leaves the brush clear; a clear
            // brush keeps the text from painting over the fill.
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(clHighlight);
            C->FillRect(Cell);
        }
        C->Brush()->SetStyle(bsClear);
        C->Font()->SetColor(High ? clHighlightText : clWindowText);
        C->TextOut(Cell.left + (Cell.Width() - C->TextWidth(Text)) / 2,
                   Cell.top + (Cell.Height() - C->TextHeight(Text)) / 2, Text);
    }
}
