/*
 * Gives a bitmap a memory device context with the bitmap selected into it, made by CreateHandle
 * and dropped by FreeContext whenever the bitmap changes.
 */
#include "vcl/TBitmapCanvas.h"

#include "gdi/DeviceContext.h"
#include "vcl/TBitmap.h"

TBitmapCanvas::~TBitmapCanvas()
{
    FreeContext();
}

void TBitmapCanvas::FreeContext()
{
    if (!FOwnDC)
        return;
    // The canvas forgets the context before it is deleted.
    SetHandle(nullptr);
    DeleteDC(FOwnDC);
    FOwnDC = nullptr;
}

void TBitmapCanvas::CreateHandle()
{
    FreeContext();
    HDC DC = CreateCompatibleDC(nullptr);
    if (!DC)
        return;
    if (HBITMAP Bitmap = FBitmap->FHandle)
        SelectObject(DC, Bitmap);
    FOwnDC = DC;
    SetHandle(DC);
}
