/*
 * Passes cursor and capture calls to the system and creates the shared Mouse object. Setting a
 * null capture window releases the capture.
 */
#include "vcl/TMouse.h"

#include "win/Activation.h"
#include "win/Input.h"

TMouse* Mouse = new TMouse();

TPoint TMouse::CursorPos() const
{
    POINT P{0, 0};
    GetCursorPos(&P);
    return TPoint(P.x, P.y);
}

void TMouse::SetCursorPos(const TPoint& Value)
{
    ::SetCursorPos(Value.x, Value.y);
}

HWND TMouse::Capture() const
{
    return GetCapture();
}

void TMouse::SetCapture(HWND Value)
{
    if (Value)
        ::SetCapture(Value);
    else
        ReleaseCapture();
}
