#pragma once
// A window-less picker of one of eight gradient directions: a gradient preview framed by eight
// small arrows, one per direction, the current one orange; a click on an arrow takes its
// direction. While the mouse is over the preview two colour swatches show (the start colour at the
// side or corner the direction names, the end colour opposite); a click on one asks for its colour
// with the colour dialog. The arrows and swatches are drawn straight; their hit shapes are closed
// cardinal splines through the same points. A program reads the properties; there are no events.

#include "vcl/TGraphicControl.h"
#include "win/WinTypes.h"

#include <array>
#include <cstdint>
#include <memory>

class TColorDialog;

enum TKVDGradientType : std::uint8_t
{
    fromTop = 0,
    fromTopRight = 1,
    fromRight = 2,
    fromDownRight = 3,
    fromDown = 4,
    fromDownLeft = 5,
    fromLeft = 6,
    fromTopLeft = 7,
};

class TKVDGradientSelector : public TGraphicControl
{
public:
    explicit TKVDGradientSelector(TComponent* AOwner);
    ~TKVDGradientSelector() override;

    TKVDGradientType GradientType() const { return FGradientType; }
    // Stores the direction and sets the gradient line; the picture follows at the next paint.
    void SetGradientType(TKVDGradientType Value);
    TColor StartColor() const { return FStartColor; }
    void SetStartColor(TColor Value);
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor Value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);

    // Geometry at the current size: the gradient line, the preview, the three points of an arrow,
    // the four corners of the start and end swatches of the current direction (in hit-shape order),
    // whether the mouse is over the preview.
    TPoint LineStart() const { return FLineStart; }
    TPoint LineEnd() const { return FLineEnd; }
    TRect PreviewRect() const;
    std::array<TPoint, 3> ArrowPoints(int Direction) const;
    std::array<TPoint, 4> StartSwatch() const;
    std::array<TPoint, 4> EndSwatch() const;
    bool Hover() const { return FHover; }
    // The arrow whose hit shape holds the point (first in direction order), or -1.
    int ArrowAt(int X, int Y) const;

    // The dialog the swatches open.
    TColorDialog* ColorDialog() const { return FColorDialog.get(); }

protected:
    void Paint() override;
    void Resize() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMMouseLeave(TMessage& Message) override;

private:
    // The swatch at a place (0 top centre, 1 bottom centre, 2 right centre, 3 left centre, 4 top
    // right, 5 bottom left, 6 bottom right, 7 top left).
    std::array<TPoint, 4> Swatch(int Place) const;
    bool HitPreview(int X, int Y) const;

    static constexpr int m = 10; // arrow margin
    static constexpr int s = 20; // swatch size
    TKVDGradientType FGradientType = fromTop;
    TColor FStartColor = static_cast<TColor>(0xFFFFFF);
    TColor FEndColor = static_cast<TColor>(15780518);
    TColor FBorderColor = clBtnShadow;
    TPoint FLineStart;
    TPoint FLineEnd;
    bool FHover = false;
    std::unique_ptr<TColorDialog> FColorDialog;
    ULONG_PTR FGdiplusToken = 0;
};

namespace Kvdgradientselector
{
// Puts the selector on the palette page "KVDComponents".
void Register();
} // namespace Kvdgradientselector
