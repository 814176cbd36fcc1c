/*
 * Holds a pen's normalised attributes, which drawing code reads directly.
 */
#pragma once
// Pens: style, width in pixels and colour.

#include "gdi/GdiObject.h"

struct HPEN__ : HGDIOBJ__
{
    // Style bits above the mask are dropped, and widths of zero or less become 1.
    HPEN__(int style, int width, COLORREF color)
        : Style(style & PS_STYLE_MASK), Width(width < 1 ? 1 : width), Color(color)
    {}

    DWORD ObjectType() const override { return OBJ_PEN; }
    int Describe(int cbBuffer, LPVOID lpvObject) const override;

    bool IsNull() const { return Style == PS_NULL; }

    int Style;
    int Width;
    COLORREF Color;
};

HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* plpen);
