#pragma once
// The drop-down calendar of a date edit: a top-level window under the edit that shows one month
// as a grid of days (weeks from Sunday), with buttons for the previous and next month in its
// title. A click on a day hands that day to the edit; the edit keeps the keyboard and moves the
// highlighted day here. The window never takes the activation, so the edit keeps the focus.

#include "vcl/TCustomControl.h"
#include "vcl/TDateTime.h"

class TDateEdit;

class TDateEditCalendar : public TCustomControl
{
public:
    explicit TDateEditCalendar(TDateEdit* Edit);

    // Shows the month of Date with Date highlighted, its top-left corner at a screen point.
    void ShowAt(const TPoint& ScreenPos, TDateTime Date);
    void CloseUp();

    // The highlighted day.
    TDateTime Highlighted() const { return FHighlighted; }
    // Moves the highlight by a number of days (the month shown follows).
    void MoveHighlight(int Days);
    // Shows the previous (-1) or next (+1) month, keeping the day where the month has it.
    void ShiftMonth(int Months);
    WORD ShownYear() const { return FYear; }
    WORD ShownMonth() const { return FMonth; }

    // Geometry, in client coordinates: the title's month buttons and the cell of a day of the
    // month shown (empty for a day outside it).
    TRect PrevButtonRect() const;
    TRect NextButtonRect() const;
    TRect DayRect(WORD Day) const;

    static constexpr int CellWidth = 26;
    static constexpr int CellHeight = 18;
    static constexpr int TitleHeight = 22;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // Column (0 = Sunday) of the first day of the month shown.
    int FirstColumn() const;
    void SetHighlighted(TDateTime Date);

    TDateEdit* FEdit;
    TDateTime FHighlighted;
    WORD FYear = 2000;
    WORD FMonth = 1;
};
