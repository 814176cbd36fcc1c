/*
 * Holds the pen's attributes and makes the GDI pen lazily from them. Every effective change goes
 * through Update, which drops the old handle and notifies, so a handle obtained earlier must not
 * be kept across a change.
 */
#include "vcl/TPen.h"

#include "gdi/Pen.h"

TPen::~TPen()
{
    if (FHandle)
        DeleteObject(FHandle);
}

void TPen::Update()
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
    Changed();
}

void TPen::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Update();
}

void TPen::SetWidth(int Value)
{
    if (Value < 0 || Value == FWidth)
        return;
    FWidth = Value;
    Update();
}

void TPen::SetStyle(TPenStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Update();
}

HPEN TPen::Handle()
{
    if (!FHandle)
        FHandle = CreatePen(static_cast<int>(FStyle), FWidth, static_cast<COLORREF>(ColorToRGB(FColor)));
    return FHandle;
}

void TPen::Assign(TPersistent* Source)
{
    if (auto* Pen = dynamic_cast<TPen*>(Source))
    {
        if (Pen == this)
            return;
        // Fields are copied directly so that Update runs once, not once per attribute.
        FColor = Pen->FColor;
        FWidth = Pen->FWidth;
        FStyle = Pen->FStyle;
        Update();
        return;
    }
    TGraphicsObject::Assign(Source);
}
