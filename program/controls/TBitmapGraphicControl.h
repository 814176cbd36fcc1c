#pragma once
// A double-buffered control drawn with the GDI+ layer: every paint goes into an off-screen bitmap
// of the client size (premultiplied ARGB), of which the part that needs painting is then copied
// to the window. Derived controls draw in Paint(graphics, clip rectangle).

#include "gdi/GdiPlus.h"
#include "vcl/TCustomControl.h"
#include "win/WinTypes.h"

#include <memory>

using TGdiDrawEvent = TClosure<void(TObject* Sender, Gdiplus::Graphics* Graphics, const Gdiplus::RectF& Rect)>;
using TCanvasDrawEvent = TClosure<void(TObject* Sender, TCanvas* Canvas)>;

class TBitmapGraphicControl : public TCustomControl
{
public:
    explicit TBitmapGraphicControl(TComponent* AOwner);
    ~TBitmapGraphicControl() override;

    void Loaded() override;

    Gdiplus::Bitmap* OffscreenBitmap() const { return FOffscreenBitmap.get(); }

    TCanvasDrawEvent OnDraw;
    TGdiDrawEvent OnDrawGdi;

protected:
    // Draws the part Rect of the control onto the off-screen bitmap's graphics.
    virtual void Paint(Gdiplus::Graphics* Graphics, const Gdiplus::RectF& Rect);
    void Paint() override;
    void Resize() override;
    void WMEraseBkgnd(TMessage& Message) override;
    void RecreateOffscreenBitmap();

private:
    std::unique_ptr<Gdiplus::Bitmap> FOffscreenBitmap;
    ULONG_PTR FGdiplusToken = 0;
};
