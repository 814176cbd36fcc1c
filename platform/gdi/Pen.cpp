/*
 * Creates pens and copies their description out in the platform's LOGPEN form.
 */
#include "gdi/Pen.h"

#include "win/LastError.h"

#include <cstring>

int HPEN__::Describe(int cbBuffer, LPVOID lpvObject) const
{
    // A null buffer asks for the size needed.
    if (!lpvObject)
        return sizeof(LOGPEN);
    // A short buffer is left untouched and 0 returned.
    if (cbBuffer < static_cast<int>(sizeof(LOGPEN)))
        return 0;
    LOGPEN pen;
    pen.lopnStyle = static_cast<UINT>(Style);
    pen.lopnWidth.x = Width;
    pen.lopnColor = Color;
    // Copying bytes puts no alignment demand on the caller's buffer.
    std::memcpy(lpvObject, &pen, sizeof pen);
    return sizeof(LOGPEN);
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color)
{
    return gdi::MakeObject<HPEN__>(iStyle, cWidth, color);
}

HPEN CreatePenIndirect(const LOGPEN* plpen)
{
    if (!plpen)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}
