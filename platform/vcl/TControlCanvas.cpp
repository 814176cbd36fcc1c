/*
 * Lends a canvas a device context of the control's window for drawing outside painting, and
 * returns it through FreeHandle. A control without a window borrows from its parent, with the
 * origin moved to its place there.
 */
#include "vcl/TControlCanvas.h"

#include "gdi/DeviceContext.h"
#include "vcl/TWinControl.h"
#include "win/Painting.h"

TControlCanvas::~TControlCanvas()
{
    FreeHandle();
}

void TControlCanvas::SetControl(TControl* Value)
{
    if (FControl == Value)
        return;
    FreeHandle();
    FControl = Value;
}

void TControlCanvas::FreeHandle()
{
    if (!FDeviceContext)
        return;
    // Detached before the release so that the canvas never keeps a dead context; a handle set by
    // someone else stays.
    if (Handle() == FDeviceContext)
        SetHandle(nullptr);
    ReleaseDC(FWindowHandle, FDeviceContext);
    FDeviceContext = nullptr;
    FWindowHandle = nullptr;
}

void TControlCanvas::CreateHandle()
{
    if (!FControl)
        return;
    TWinControl* Window = dynamic_cast<TWinControl*>(FControl);
    TPoint Offset(0, 0);
    if (!Window)
    {
        Window = FControl->Parent();
        if (!Window)
            return;
        const TPoint ClientOffset = Window->ClientOffset();
        // A control at (10, 20) in a parent with client offset (2, 2) gets (12, 22).
        Offset = TPoint(ClientOffset.x + FControl->Left(), ClientOffset.y + FControl->Top());
    }
    else
        Offset = Window->ClientOffset();
    FWindowHandle = Window->Handle();
    FDeviceContext = GetDC(FWindowHandle);
    if (!FDeviceContext)
        return;
    // The window's context may already carry an origin (the window's place on the surface it
    // draws on): the control's offset adds to it.
    POINT Origin{0, 0};
    GetViewportOrgEx(FDeviceContext, &Origin);
    SetViewportOrgEx(FDeviceContext, Origin.x + Offset.x, Origin.y + Offset.y, nullptr);
    SetHandle(FDeviceContext);
}
