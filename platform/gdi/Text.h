#pragma once
// Text output and measurement with the context's font, text colour and background: TextOut,
// ExtTextOut (opaque fill, clipping), DrawText (alignment, word wrap, single line, ellipsis,
// measuring, '&' mnemonics), extents and metrics. Text is UTF-8; counts are in bytes, -1 for a
// NUL-terminated string where the platform allows it.

#include "gdi/GdiTypes.h"

BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx);
int DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, SIZE* psizl);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* lptm);
