#pragma once
// A brush: colour and style (solid or clear), and the drawing layer's brush made from them.
// Giving a clear brush a colour makes it solid again, as the class library does.

#include "gdi/GdiTypes.h"
#include "vcl/GraphicsTypes.h"
#include "vcl/TGraphicsObject.h"

class TBrush : public TGraphicsObject
{
public:
    TBrush() = default;
    ~TBrush() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);

    // The drawing layer's brush; made on first use, owned by the brush, replaced after a change.
    HBRUSH Handle();

    void Assign(TPersistent* Source) override;

private:
    void Update();

    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    HBRUSH FHandle = nullptr;
};
