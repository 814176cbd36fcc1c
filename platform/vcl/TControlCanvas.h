#pragma once
// A canvas that draws on a control: during painting it is handed the paint context; outside
// painting it takes a context of the control's window (a window-less control's part of its
// parent's window) when first used.

#include "vcl/TCanvas.h"

class TControl;

class TControlCanvas : public TCanvas
{
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;

    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value);
    // Gives back a context taken from the window.
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HDC FDeviceContext = nullptr;
    HWND FWindowHandle = nullptr;
};
