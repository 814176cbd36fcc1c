/*
 * Gives a windowed control a canvas bound to it and points that canvas at the paint context while
 * Paint runs.
 */
#include "vcl/TCustomControl.h"

#include "vcl/TControlCanvas.h"

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>())
{
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() const
{
    return FCanvas.get();
}

void TCustomControl::PaintWindow(HDC DC)
{
    // A context borrowed earlier is returned before the paint context takes its place.
    FCanvas->FreeHandle();
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    try
    {
        Paint();
    }
    catch (...)
    {
        // The paint context is not the canvas's to keep, even when Paint throws.
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
        throw;
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}
