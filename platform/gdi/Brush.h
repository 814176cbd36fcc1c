#pragma once
// Brushes: solid or hollow. A brush handle whose value is a system colour index plus one stands
// for that system colour, as the platform allows when filling.

#include "gdi/GdiObject.h"

struct HBRUSH__ : HGDIOBJ__
{
    HBRUSH__(UINT style, COLORREF color) : Style(style), Color(color) {}

    DWORD ObjectType() const override { return OBJ_BRUSH; }
    int Describe(int cbBuffer, LPVOID lpvObject) const override;

    bool IsNull() const { return Style == BS_NULL; }

    UINT Style;
    COLORREF Color;
};

namespace gdi
{
// What a brush handle paints with: false for a hollow brush or an unknown handle.
bool ResolveBrush(HBRUSH brush, COLORREF& color);
// The same for a brush object already held (a context's selected brush).
bool ResolveBrush(const HBRUSH__& brush, COLORREF& color);
} // namespace gdi

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
HBRUSH GetSysColorBrush(int nIndex);
