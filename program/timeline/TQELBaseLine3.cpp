/*
 * Supplies the defaults of timeline rows: presses only set MouseState, and the update bracket
 * decides which height is reported.
 */
#include "timeline/TQELBaseLine3.h"

#include "skin/TspSkinCustomControl.h"
#include "timeline/TQELLineContainer3.h"

int TQELBaseLine3::GetHeight()
{
    // During an update, or out of view, the stored Height answers instead of the painted one.
    return IsVisible() && !Updating ? PaintRect.Height() : Height;
}

int TQELBaseLine3::HitTest(TPoint, TQELDrawItem3*)
{
    return 0;
}

void TQELBaseLine3::Zoom() {}

int TQELBaseLine3::MouseDown(TMouseButton Button, TShiftState, int, int)
{
    MouseState = Button == mbRight ? 2 : 7;
    return -1;
}

int TQELBaseLine3::MouseUp(TMouseButton, TShiftState, int, int)
{
    MouseState = 0;
    return -1;
}

int TQELBaseLine3::MouseMove(TShiftState, int, int, const TQELTryChangeCursor&, bool&)
{
    return -1;
}

TRect TQELBaseLine3::GetItemRect(bool)
{
    TRect R = DrawRect;
    // With left 0, top 40, OffsetX 10 and container top 30, the result starts at 10, 70.
    const int Top = Param && Param->Container ? Param->Container->Top() : 0;
    R.left += OffsetX;
    R.right += OffsetX;
    R.top += Top;
    R.bottom += Top;
    return R;
}

void TQELBaseLine3::SetParagraph(int) {}

void TQELBaseLine3::BeginUpdate()
{
    // A flag, not a counter: the first EndUpdate closes nested brackets too.
    Updating = 1;
}

void TQELBaseLine3::EndUpdate()
{
    Updating = 0;
}

void TQELBaseLine3::MakeVisible()
{
    if (Param)
        if (auto* Container = dynamic_cast<TQELLineContainer3*>(Param->Container))
            Container->MakeVisible(this);
}
