/*
 * Keeps a colour and a style and caches the brush object built from them. Each real change goes
 * through Update, which deletes the cached object and then calls Changed; the next Handle call
 * builds a new one, so a handle fetched before a change must not be used after it.
 */
#include "vcl/TBrush.h"

#include "gdi/Brush.h"

TBrush::~TBrush()
{
    if (FHandle)
        DeleteObject(FHandle);
}

void TBrush::Update()
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
    Changed();
}

void TBrush::SetColor(TColor Value)
{
    // A clear brush goes on even with an unchanged colour, because it has to turn solid.
    if (Value == FColor && FStyle != bsClear)
        return;
    FColor = Value;
    if (FStyle == bsClear)
        FStyle = bsSolid;
    Update();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Update();
}

HBRUSH TBrush::Handle()
{
    if (!FHandle)
    {
        LOGBRUSH lb;
        lb.lbStyle = FStyle == bsClear ? BS_NULL : BS_SOLID;
        lb.lbColor = static_cast<COLORREF>(ColorToRGB(FColor));
        FHandle = CreateBrushIndirect(&lb);
    }
    return FHandle;
}

void TBrush::Assign(TPersistent* Source)
{
    if (auto* Brush = dynamic_cast<TBrush*>(Source))
    {
        if (Brush == this)
            return;
        FColor = Brush->FColor;
        FStyle = Brush->FStyle;
        Update();
        return;
    }
    TGraphicsObject::Assign(Source);
}
