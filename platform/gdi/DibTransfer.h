#pragma once
// Device-independent bitmaps: reading a bitmap's pixels into a caller's buffer and drawing a
// caller's pixel buffer. 32-bit (B, G, R, x) and 24-bit rows, BI_RGB, either row order (a
// positive height means bottom-up). Rows are padded to four bytes. Pixels drawn from a DIB are
// opaque: the fourth byte is not read as alpha.

#include "gdi/GdiTypes.h"

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage);
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan, UINT cLines,
                      const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse);
int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);
