#pragma once
// A pen: colour, width in pixels and style, and the drawing layer's pen made from them.

#include "gdi/GdiTypes.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/TGraphicsObject.h"

class TPen : public TGraphicsObject
{
public:
    TPen() = default;
    ~TPen() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);

    // The drawing layer's pen; made on first use, owned by the pen, replaced after a change.
    HPEN Handle();

    void Assign(TPersistent* Source) override;

private:
    void Update();

    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    HPEN FHandle = nullptr;
};
