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

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};
