#pragma once
// The small window that shows a hint text near the mouse.

#include "vcl/TCustomControl.h"

class THintWindow : public TCustomControl
{
public:
    explicit THintWindow(TComponent* AOwner);

    // Shows Hint in a window of rectangle Rect (screen coordinates).
    virtual void ActivateHint(TRect Rect, const String& AHint);
    void ReleaseHandle() { DestroyHandle(); }
    // The size the text needs.
    virtual TRect CalcHintRect(int MaxWidth, const String& AHint);
    // Where a hint of Size's extent shows for the mouse pointer at Cursor: 20 pixels below it, or
    // right above it where that would go past the bottom of the pointer's screen (a bar along the
    // screen's bottom edge), and moved left as far as the screen's right edge needs.
    static TRect PlaceAtPointer(const TPoint& Cursor, const TRect& Size);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};
