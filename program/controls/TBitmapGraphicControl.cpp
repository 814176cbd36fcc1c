/*
 * Runs the paint cycle of a control that draws with GDI+: Paint has the virtual overload and
 * OnDrawGdi draw into the off-screen bitmap, copies the clip part to the window, then lets OnDraw
 * add to the canvas.
 */
#include "controls/TBitmapGraphicControl.h"

#include "vcl/TCanvas.h"

TBitmapGraphicControl::TBitmapGraphicControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    Gdiplus::GdiplusStartupInput Input;
    Gdiplus::GdiplusStartup(&FGdiplusToken, &Input, nullptr);
}

TBitmapGraphicControl::~TBitmapGraphicControl()
{
    // As a member the bitmap would outlive this body, and GDI+ objects must be gone before the
    // shutdown.
    FOffscreenBitmap.reset();
    Gdiplus::GdiplusShutdown(FGdiplusToken);
}

void TBitmapGraphicControl::Loaded()
{
    TCustomControl::Loaded();
    if (!ComponentState().Contains(csDesigning))
        RecreateOffscreenBitmap();
}

void TBitmapGraphicControl::RecreateOffscreenBitmap()
{
    const int W = ClientWidth(), H = ClientHeight();
    if (W <= 0 || H <= 0)
        FOffscreenBitmap.reset();
    else
        FOffscreenBitmap = std::make_unique<Gdiplus::Bitmap>(W, H, Gdiplus::PixelFormat32bppPARGB);
}

void TBitmapGraphicControl::Resize()
{
    RecreateOffscreenBitmap();
    TCustomControl::Resize();
}

void TBitmapGraphicControl::Paint(Gdiplus::Graphics*, const Gdiplus::RectF&) {}

void TBitmapGraphicControl::Paint()
{
    if (!FOffscreenBitmap)
        RecreateOffscreenBitmap();
    if (!FOffscreenBitmap)
        return;
    const TRect Clip = Canvas()->ClipRect();
    // One pixel more at the left and top, the far edges unchanged: a clip from 10 to 30 gives X 9
    // and width 21, still ending at 30.
    const Gdiplus::RectF Rect(static_cast<float>(Clip.left - 1), static_cast<float>(Clip.top - 1),
                              static_cast<float>(Clip.Width() + 1), static_cast<float>(Clip.Height() + 1));
    {
        Gdiplus::Graphics Offscreen(FOffscreenBitmap.get());
        Paint(&Offscreen, Rect);
        if (OnDrawGdi)
            OnDrawGdi(this, &Offscreen, Rect);
    }
    {
        // The block ends this Graphics before OnDraw uses the same device context.
        Gdiplus::Graphics Window(Canvas()->Handle());
        Window.SetPageUnit(Gdiplus::UnitPixel);
        Window.DrawImage(FOffscreenBitmap.get(), Rect, Rect.X, Rect.Y, Rect.Width, Rect.Height, Gdiplus::UnitPixel);
    }
    if (OnDraw)
        OnDraw(this, Canvas());
}

void TBitmapGraphicControl::WMEraseBkgnd(TMessage& Message)
{
    // The control paints every pixel from its bitmap.
    Message.Result = 0;
}
