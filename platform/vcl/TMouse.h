#pragma once
// The mouse: pointer position in screen coordinates and the capture window.

#include "vcl/Types.h"

class TMouse
{
public:
    TPoint CursorPos() const;
    void SetCursorPos(const TPoint& Value);
    HWND Capture() const;
    void SetCapture(HWND Value);
    bool WheelPresent() const { return true; }
};

extern TMouse* Mouse;
