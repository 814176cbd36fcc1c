#pragma once
// An edit for a date with a button that drops down a calendar. The text is the date's day,
// month and two-digit year, two digits each, in the order of the format settings' short date
// pattern and joined by the date separator ("31/12/24"), so that a mask such as "!99/99/00;1; "
// fits it. Setting Date, picking a day in the calendar and typing a complete valid date change
// Date; OnChange follows every change of the text. While the calendar is down the arrow keys
// move its highlight by a day or a week, Page Up/Page Down by a month, Enter takes the
// highlighted day and Escape closes it unchanged; Alt+Down or F4 opens and closes it.

#include "vcl/TCustomMaskEdit.h"
#include "vcl/TDateTime.h"

#include <memory>

class TDateEditCalendar;

class TDateEdit : public TCustomMaskEdit
{
public:
    explicit TDateEdit(TComponent* AOwner);
    ~TDateEdit() override;

    // The date, without a time of day.
    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime Value);

    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool Value);
    // The calendar while dropped down (null otherwise).
    TDateEditCalendar* Calendar() const { return FDroppedDown ? FCalendar.get() : nullptr; }
    // Takes a day chosen in the calendar and closes it.
    void PickDate(TDateTime Value);

    // The text a date is shown as.
    static String DateText(TDateTime Value);
    // The date a text names; false when it names none.
    static bool TryTextToDate(const String& Text, TDateTime& Value);

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoExit() override;
    void Change() override;
    TRect TextArea() const override;
    TRect ButtonRect() const;

private:
    std::unique_ptr<TDateEditCalendar> FCalendar;
    TDateTime FDate;
    bool FDroppedDown = false;
};
