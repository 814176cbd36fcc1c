/*
 * Lets a control without a window paint through its own canvas. Dispatch sends WM_PAINT to
 * WMPaint, which lends the context in WParam to the canvas for the length of one Paint call.
 */
#include "vcl/TGraphicControl.h"

#include "vcl/TControlCanvas.h"

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>())
{
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() const
{
    return FCanvas.get();
}

void TGraphicControl::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_PAINT)
        WMPaint(Message);
    else
        TControl::Dispatch(Message);
}

void TGraphicControl::WMPaint(TMessage& Message)
{
    HDC DC = reinterpret_cast<HDC>(Message.WParam);
    if (!DC)
        return;
    // Drops any context the canvas still holds before the lent one goes in.
    FCanvas->FreeHandle();
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    try
    {
        Paint();
    }
    catch (...)
    {
        // The context is only lent, so the canvas must let go of it and be unlocked even when
        // Paint throws.
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
        throw;
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}
